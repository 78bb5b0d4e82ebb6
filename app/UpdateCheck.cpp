#include "app/UpdateCheck.h"

#include <algorithm>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <memory>

#include "platform/UrlOpener.h"
#include "util/EncodingRepair.h"
#include "util/FnctsFlags.h"
#include "util/OccupationDiscrete.h"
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
int& delaiStore() {
  static int ms = 10000;
  return ms;
}

// A redirect stays on the server asked, over https.
bool memeServeur(const QUrl& depart, const QUrl& vers) {
  return vers.scheme() == QLatin1String("https") &&
         vers.host().compare(depart.host(), Qt::CaseInsensitive) == 0 && vers.port(443) == depart.port(443);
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
void setDelaiVerMaJ(int ms) { delaiStore() = ms; }

QUrl AdresseFichierVersion() { return QUrl(BaseVerMaJ() + "/Vesk/NtVers/Brindlemorrow_V.txt"); }
QUrl AdressePageFAQ() { return QUrl(BaseVerMaJ() + "/Vesk/PgAide/Brindlemorrow_FAQ.html"); }
QUrl AdressePageDon() { return QUrl(BaseVerMaJ() + "/site/PayPage.html?Brindlemorrow"); }

QNetworkReply* EnvoyerVerMaJ(QNetworkAccessManager* nam, std::function<void()> received) {
  const QUrl url = AdresseFichierVersion();
  QNetworkRequest request(url);
  request.setTransferTimeout(delaiStore());
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setMaximumRedirectsAllowed(5);
  if (!testCertificates().isEmpty()) {
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.addCaCertificates(testCertificates());
    request.setSslConfiguration(conf);
  }
  QNetworkReply* reply = nam->get(request);
  reply->setReadBufferSize(TailleMaxVerMaJ + 1);

  // A request cut by one of our limits: the error it reports instead of Qt's.
  struct Coupure {
    QNetworkReply::NetworkError code = QNetworkReply::NoError;
    QString message;
  };
  auto coupure = std::make_shared<Coupure>();
  auto couper = [reply, coupure](QNetworkReply::NetworkError code, const QString& message) {
    if (coupure->code != QNetworkReply::NoError) return;
    *coupure = {code, message};
    reply->abort();
  };
  QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, url, couper](const QUrl& vers) {
    if (memeServeur(url, vers)) emit reply->redirectAllowed();
    else couper(QNetworkReply::InsecureRedirectError, QStringLiteral("Redirect to another server refused"));
  });
  auto tropGrand = [couper](qint64 taille) {
    if (taille > TailleMaxVerMaJ) couper(QNetworkReply::UnknownContentError, QStringLiteral("Answer larger than 64 KB"));
  };
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                   [tropGrand](qint64 recu, qint64 total) { tropGrand(std::max(recu, total)); });
  // Progress signals are spaced out: once the read buffer is full no more may
  // come, so what waits in the buffer is checked on every arrival too.
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, tropGrand] { tropGrand(reply->bytesAvailable()); });
  // A server that drips its bytes never trips the inactivity limit: this one
  // holds for the whole request.
  auto* limite = new QTimer(reply);
  limite->setSingleShot(true);
  QObject::connect(limite, &QTimer::timeout, reply, [couper] {
    couper(QNetworkReply::TimeoutError, QStringLiteral("No complete answer in time"));
  });
  limite->start(delaiStore());

  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, url, received, coupure, limite] {
    limite->stop();
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int code = status.isValid() ? status.toInt() : 0;
    const QByteArray corps = reply->error() == QNetworkReply::NoError ? reply->read(TailleMaxVerMaJ + 1) : QByteArray();
    if (coupure->code == QNetworkReply::NoError && corps.size() > TailleMaxVerMaJ)
      *coupure = {QNetworkReply::UnknownContentError, QStringLiteral("Answer larger than 64 KB")};
    if (coupure->code != QNetworkReply::NoError) {
      TexteVerMaJ = QString::number(int(coupure->code)) + QLatin1Char(' ') + coupure->message;
    } else if (reply->error() != QNetworkReply::NoError) {
      TexteVerMaJ = sansFinsDeLigne(QString::number(int(reply->error())) + QLatin1Char(' ') +
                                    reply->errorString());
    } else if (code < 200 || code > 299) {
      // An answer that is not a success is a connection error, not a version file.
      TexteVerMaJ = sansFinsDeLigne(
          QString::number(code) + QLatin1Char(' ') +
          reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    } else {
      TexteVerMaJ = url.toString() + QLatin1Char('\n') + DecodeTexteApp(corps);
    }
    if (received) received();
  });
  return reply;
}

bool VrfVerMaJ(const QString& version, const QString& txtAJour, const QString& txtNouv,
               const QString& txtImpossible, const QString& btnOk, const QString& btnHistorique,
               const QString& btnSiteWeb, const QString& btnFermer) {
  if (!DrapMenu) return true;
  // Busy while its dialogs are open; the windows keep their look.
  const OccupationDiscrete occupe;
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
        // The answers count one up here: "Ok" does nothing and the history
        // button (the cancel button) opens the history. Neither Escape nor a
        // close in the title bar opens anything: counted one up, no button
        // would open the web page, which this box does not offer.
        if (!r.dismissed && r.reponse == Reponse::Annuler) ouvrir(a.pageHistorique);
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
      if (r.reponse == Reponse::Action) ouvrir(a.pageWeb);
      else if (r.reponse == Reponse::Alterne) ouvrir(a.pageHistorique);
      break;
    }
  }
  AlertVerAjour = true;
  TexteVerMaJ.clear();
  return false;
}

}  // namespace Fncts
