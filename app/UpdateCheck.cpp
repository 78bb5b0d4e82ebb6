#include "app/UpdateCheck.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

#include "platform/UrlOpener.h"
#include "util/EncodingRepair.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"
#include "util/Sounds.h"
#include "util/VersionFile.h"
#include "widgets/Dialogs.h"

namespace Fncts {
namespace {
QString& baseStore() {
  static QString base = QStringLiteral("https://" BM_UPDATE_HOST);
  return base;
}
QList<QSslCertificate>& testCertificates() {
  static QList<QSslCertificate> certs;
  return certs;
}

QString sansFinsDeLigne(QString s) {
  s.remove(QLatin1Char('\r'));
  s.remove(QLatin1Char('\n'));
  return s;
}
}  // namespace

QString BaseVerMaJ() { return baseStore(); }
void setBaseVerMaJ(const QString& base) { baseStore() = base; }
void setCertificatsTestVerMaJ(const QList<QSslCertificate>& c) { testCertificates() = c; }

QUrl AdresseFichierVersion() { return QUrl(BaseVerMaJ() + "/Vesk/NtVers/Brindlemorrow_V.txt"); }
QUrl AdressePageFAQ() { return QUrl(BaseVerMaJ() + "/Vesk/PgAide/Brindlemorrow_FAQ.html"); }
QUrl AdressePageDon() { return QUrl(BaseVerMaJ() + "/site/PayPage.html?Brindlemorrow"); }

QNetworkReply* EnvoyerVerMaJ(QNetworkAccessManager* nam, std::function<void()> received) {
  const QUrl url = AdresseFichierVersion();
  QNetworkRequest request(url);
  request.setTransferTimeout(10000);
  if (!testCertificates().isEmpty()) {
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.addCaCertificates(testCertificates());
    request.setSslConfiguration(conf);
  }
  QNetworkReply* reply = nam->get(request);
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, url, received] {
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int code = status.isValid() ? status.toInt() : 0;
    if (reply->error() != QNetworkReply::NoError) {
      TexteVerMaJ = sansFinsDeLigne(QString::number(int(reply->error())) + QLatin1Char(' ') +
                                    reply->errorString());
    } else if (code < 200 || code > 299) {
      // An answer that is not a success is a connection error, not a version file.
      TexteVerMaJ = sansFinsDeLigne(
          QString::number(code) + QLatin1Char(' ') +
          reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    } else {
      TexteVerMaJ = url.toString() + QLatin1Char('\n') + DecodeTexteApp(reply->readAll());
    }
    if (received) received();
  });
  return reply;
}

bool VrfVerMaJ(const QString& version, const QString& txtAJour, const QString& txtNouv,
               const QString& txtImpossible, const QString& btnOk, const QString& btnHistorique,
               const QString& btnSiteWeb, const QString& btnFermer) {
  if (!DrapMenu) return true;
  Occupation::instance().setLibre(false);
  const AnalyseVerMaJ a = AnalyserVerMaJ(TexteVerMaJ, version);
  const auto ouvrir = [](const QString& page) { platform::openUrl(QUrl(page)); };
  switch (a.issue) {
    case IssueVerMaJ::ErreurServeur:
    case IssueVerMaJ::Illisible:
      if (AlertVerAjour) {
        BeepNbT(1);
        const QString expl = a.issue == IssueVerMaJ::ErreurServeur
                                 ? QStringLiteral("Server Error ") + a.texteRecu
                                 : QString();
        MyDialogBox(txtImpossible, expl, btnOk, QString(), QString(), DlgWarning);
      }
      break;
    case IssueVerMaJ::AJour:
      if (AlertVerAjour) {
        const DialogAnswer r = MyDialogBoxEx(txtAJour, a.entreeVersion, btnOk, btnHistorique,
                                             QString(), DlgInfo);
        // The history button is the cancel button here; Escape opens nothing.
        if (!r.dismissed && r.code == 2) ouvrir(a.pageHistorique);
      }
      break;
    case IssueVerMaJ::Nouvelle: {
      if (!AlertVerAjour) {
        BeepNbT(1);
        AlertVerAjour = true;
      }
      const DialogAnswer r =
          MyDialogBoxEx(txtNouv, a.entreeVersion + QLatin1Char('\n') + a.notes, btnSiteWeb,
                        btnFermer, btnHistorique, DlgInfo);
      if (r.code == 1) ouvrir(a.pageWeb);
      else if (r.code == 3) ouvrir(a.pageHistorique);
      break;
    }
  }
  AlertVerAjour = true;
  TexteVerMaJ.clear();
  Occupation::instance().setLibre(true);
  return false;
}

}  // namespace Fncts
