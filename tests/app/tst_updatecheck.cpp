#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QtTest>

#include "app/UpdateCheck.h"
#include "platform/Seams.h"
#include "util/FnctsFlags.h"
#include "util/VersionFile.h"

using namespace Fncts;

namespace {
const QString kAddr = "https://h.test/Vesk/NtVers/Brindlemorrow_V.txt";
const QString kHistory = "https://h.test/Vesk/NtVers/Brindlemorrow_AffV.html";
const QString kBody =
    "Release Notes 1.9\nhttps://h.test/brindlemorrow.html\nv.1.9.0\n"
    "-- First item -- Second item\n\n\nOlder versions\nv.1.0\n";

// A small HTTPS server on 127.0.0.1 answering every request with one status and body.
class Serveur : public QObject {
 public:
  QSslServer server;
  QByteArray status = "200 OK";
  QByteArray body;
  int requests = 0;
  Serveur(const QSslCertificate& cert, const QSslKey& key) {
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setLocalCertificate(cert);
    conf.setPrivateKey(key);
    conf.setPeerVerifyMode(QSslSocket::VerifyNone);
    server.setSslConfiguration(conf);
    connect(&server, &QTcpServer::pendingConnectionAvailable, this, [this] {
      while (auto* s = qobject_cast<QSslSocket*>(server.nextPendingConnection())) {
        auto* buffer = new QByteArray;
        connect(s, &QObject::destroyed, [buffer] { delete buffer; });
        connect(s, &QSslSocket::readyRead, s, [this, s, buffer] {
          buffer->append(s->readAll());
          if (!buffer->contains("\r\n\r\n")) return;
          ++requests;
          s->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                   QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
          s->disconnectFromHost();
        });
        connect(s, &QSslSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
};
}  // namespace

class TstUpdateCheck : public QObject {
  Q_OBJECT
  QTemporaryDir certDir_;
  QSslCertificate cert_;
  QSslKey key_;

  void drapeaux(bool alert) {
    DrapMenu = true;
    AlertVerAjour = alert;
  }

  QString fetch(QNetworkAccessManager& nam) {
    bool done = false;
    TexteVerMaJ.clear();
    EnvoyerVerMaJ(&nam, [&] { done = true; });
    if (!QTest::qWaitFor([&] { return done; }, 15000)) return "timeout";
    return TexteVerMaJ;
  }

 private slots:
  void initTestCase() {
    if (!QSslSocket::supportsSsl()) QSKIP("no TLS backend");
    if (QStandardPaths::findExecutable("openssl").isEmpty()) QSKIP("openssl not installed");
    const int rc = QProcess::execute(
        "openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                    "subjectAltName=IP:127.0.0.1", "-keyout", certDir_.filePath("key.pem"), "-out",
                    certDir_.filePath("cert.pem")});
    QCOMPARE(rc, 0);
    QFile c(certDir_.filePath("cert.pem")), k(certDir_.filePath("key.pem"));
    QVERIFY(c.open(QIODevice::ReadOnly) && k.open(QIODevice::ReadOnly));
    cert_ = QSslCertificate(&c, QSsl::Pem);
    key_ = QSslKey(&k, QSsl::Ec, QSsl::Pem);
    QVERIFY(!cert_.isNull());
    QVERIFY(!key_.isNull());
  }
  void init() {
    Seams::installUrlRecorder();
    Seams::installSoundSink();
  }
  void cleanup() {
    Seams::resetAll();
    TexteVerMaJ.clear();
    setCertificatsTestVerMaJ({});
    setBaseVerMaJ("https://" BM_UPDATE_HOST);
  }

  void analysis_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("issue");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("notes");
    const int err = int(IssueVerMaJ::ErreurServeur), bad = int(IssueVerMaJ::Illisible),
              same = int(IssueVerMaJ::AJour), fresh = int(IssueVerMaJ::Nouvelle);
    const QString h = "Release Notes\nhttps://h.test/p.html\n";
    QTest::newRow("error text") << "99 Host not found" << err << "" << "";
    QTest::newRow("new, notes as bullets")
        << kAddr + "\n" + kBody << fresh << "v.1.9.0"
        << QString::fromUtf8("• First item\n• Second item");
    QTest::newRow("same version") << kAddr + "\n" + h + "v.1.8.0\n" << same << "v.1.8.0" << "";
    QTest::newRow("crlf line ends") << kAddr + "\r\nRelease Notes\r\nhttps://h.test/p\r\nv.1.8.0\r\n" << same << "v.1.8.0" << "";
    QTest::newRow("higher") << kAddr + "\n" + h + "v.1.10.0" << fresh << "v.1.10.0" << "";
    QTest::newRow("lower") << kAddr + "\n" + h + "v.1.7.9" << fresh << "v.1.7.9" << "";
    QTest::newRow("stage suffix") << kAddr + "\n" + h + "v.1.8.0 beta" << fresh << "v.1.8.0 beta" << "";
    QTest::newRow("next-version block")
        << kAddr + "\n" + h + "NextVers: 2.0\nsoon\nv.1.8.0\n-- x" << same << "v.1.8.0" << QString::fromUtf8("• x");
    QTest::newRow("older versions too early") << kAddr + "\n" + h + "Older versions\nv.1.8.0" << bad << "" << "";
    QTest::newRow("plain http page") << kAddr + "\nRelease Notes\nhttp://h.test/p\nv.1.8.0" << bad << "v.1.8.0" << "";
    QTest::newRow("https prefix without host") << kAddr + "\nRelease Notes\nhttps://\nv.1.8.0" << bad << "v.1.8.0" << "";
    QTest::newRow("no header") << kAddr + "\nNotes\nhttps://h.test/p\nv.1.8.0" << bad << "v.1.8.0" << "";
    QTest::newRow("empty body") << kAddr + "\n" << bad << "" << "";
    QTest::newRow("error page") << kAddr + "\n<html>Not found</html>" << bad << "" << "";
  }
  void analysis() {
    QFETCH(QString, text);
    QFETCH(int, issue);
    QFETCH(QString, entry);
    QFETCH(QString, notes);
    const AnalyseVerMaJ a = AnalyserVerMaJ(text, "1.8.0");
    QCOMPARE(int(a.issue), issue);
    if (issue == int(IssueVerMaJ::ErreurServeur)) return;
    QCOMPARE(a.entreeVersion, entry);
    QCOMPARE(a.notes, notes);
    QCOMPARE(a.pageHistorique, kHistory);
  }

  void busyInterfaceWaits() {
    DrapMenu = false;
    TexteVerMaJ = kAddr + "\n" + kBody;
    QVERIFY(VrfVerMaJ("1.8.0", "aj", "nv", "imp", "Ok", "Historique", "Site Web", "Fermer"));
    QCOMPARE(TexteVerMaJ, kAddr + "\n" + kBody);
    QVERIFY(Seams::shownMessages().isEmpty());
    QVERIFY(!DrapMenu);
  }

  // Outcome, the dialog shown, the button pressed and the page opened.
  void outcomes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("alert");
    QTest::addColumn<QString>("press");      // "-" = no dialog expected
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("opened");     // "" = nothing
    QTest::addColumn<int>("beeps");
    const QString same = kAddr + "\nRelease Notes\nhttps://h.test/p\nv.1.8.0\n";
    const QString fresh = kAddr + "\n" + kBody;
    const QStringList okHist{"Ok", "Historique"}, nouv{"Site Web", "Fermer", "Historique"}, ok{"Ok"};
    QTest::newRow("error, reported") << "7 Connection refused" << true << "Ok" << ok << 1 << "" << 1;
    QTest::newRow("error, silent") << "7 Connection refused" << false << "-" << QStringList() << 0 << "" << 0;
    QTest::newRow("unreadable, reported") << kAddr + "\n<html>" << true << "Ok" << ok << 1 << "" << 1;
    QTest::newRow("unreadable, silent") << kAddr + "\n<html>" << false << "-" << QStringList() << 0 << "" << 0;
    QTest::newRow("up to date, ok") << same << true << "Ok" << okHist << 0 << "" << 0;
    QTest::newRow("up to date, history") << same << true << "Historique" << okHist << 0 << kHistory << 0;
    QTest::newRow("up to date, escape") << same << true << "" << okHist << 0 << "" << 0;
    QTest::newRow("up to date, silent") << same << false << "-" << QStringList() << 0 << "" << 0;
    QTest::newRow("new, web site") << fresh << true << "Site Web" << nouv << 0 << "https://h.test/brindlemorrow.html" << 0;
    QTest::newRow("new, history") << fresh << true << "Historique" << nouv << 0 << kHistory << 0;
    QTest::newRow("new, close") << fresh << true << "Fermer" << nouv << 0 << "" << 0;
    QTest::newRow("new, escape") << fresh << true << "" << nouv << 0 << "" << 0;
    QTest::newRow("new, silent check beeps") << fresh << false << "Fermer" << nouv << 0 << "" << 1;
  }
  void outcomes() {
    QFETCH(QString, text);
    QFETCH(bool, alert);
    QFETCH(QString, press);
    QFETCH(QStringList, buttons);
    QFETCH(int, icon);
    QFETCH(QString, opened);
    QFETCH(int, beeps);
    drapeaux(alert);
    TexteVerMaJ = text;
    if (press != "-") Seams::pushMessageAnswer(press);
    QVERIFY(!VrfVerMaJ("1.8.0", "aj", "nv", "imp", "Ok", "Historique", "Site Web", "Fermer"));
    QVERIFY(TexteVerMaJ.isEmpty());
    QVERIFY(DrapMenu);
    QVERIFY(AlertVerAjour);
    QCOMPARE(Seams::soundSink()->beeps, beeps);
    if (press == "-") {
      QVERIFY(Seams::shownMessages().isEmpty());
    } else {
      QCOMPARE(Seams::shownMessages().size(), 1);
      QCOMPARE(Seams::shownMessages().first().buttons, buttons);
      QCOMPARE(Seams::shownMessages().first().icon, icon);
    }
    if (opened.isEmpty())
      QVERIFY(Seams::openedUrls()->isEmpty());
    else
      QCOMPARE(*Seams::openedUrls(), QList<QUrl>{QUrl(opened)});
  }

  void dialogTexts() {
    drapeaux(true);
    TexteVerMaJ = "99 Host brindlemorrow.invalid not found";
    Seams::pushMessageAnswer("Ok");
    VrfVerMaJ("1.8.0", "aj", "nv", "imp", "Ok", "Historique", "Site Web", "Fermer");
    QCOMPARE(Seams::shownMessages().first().message, QString("imp"));
    QCOMPARE(Seams::shownMessages().first().explanation,
             QString("Server Error 99 Host brindlemorrow.invalid not found"));
    Seams::shownMessages().clear();
    TexteVerMaJ = kAddr + "\n" + kBody;
    Seams::pushMessageAnswer("Fermer");
    VrfVerMaJ("1.8.0", "aj", "nv", "imp", "Ok", "Historique", "Site Web", "Fermer");
    QCOMPARE(Seams::shownMessages().first().message, QString("nv"));
    QCOMPARE(Seams::shownMessages().first().explanation,
             QString::fromUtf8("v.1.9.0\n• First item\n• Second item"));
  }

  void defaultHostNeverResolves() {
    QCOMPARE(AdresseFichierVersion().toString(),
             QString("https://" BM_UPDATE_HOST "/Vesk/NtVers/Brindlemorrow_V.txt"));
  }

  void httpsAgainstLocalServer() {
    Serveur srv(cert_, key_);
    QVERIFY(srv.server.listen(QHostAddress::LocalHost, 0));
    setBaseVerMaJ(QString("https://127.0.0.1:%1").arg(srv.server.serverPort()));
    setCertificatsTestVerMaJ({cert_});
    QNetworkAccessManager nam;

    // A version file, with one damaged byte.
    srv.body = kBody.toUtf8().replace("First", "Fi\xFFrst");
    const QString got = fetch(nam);
    QCOMPARE(got, AdresseFichierVersion().toString() + "\n" + kBody);
    drapeaux(true);
    Seams::pushMessageAnswer("Site Web");
    VrfVerMaJ("1.8.0", "aj", "nv", "imp", "Ok", "Historique", "Site Web", "Fermer");
    QCOMPARE(*Seams::openedUrls(), QList<QUrl>{QUrl("https://h.test/brindlemorrow.html")});

    // A status outside 2xx is a connection error, whatever its body.
    srv.status = "404 Not Found";
    srv.body = kBody.toUtf8();
    const QString notFound = fetch(nam);
    QVERIFY2(!notFound.contains('\n'), qPrintable(notFound));
    QCOMPARE(int(AnalyserVerMaJ(notFound, "1.8.0").issue), int(IssueVerMaJ::ErreurServeur));
    srv.status = "500 Internal Server Error";
    QCOMPARE(int(AnalyserVerMaJ(fetch(nam), "1.8.0").issue), int(IssueVerMaJ::ErreurServeur));
    QCOMPARE(srv.requests, 3);
  }

  void untrustedCertificateIsRefused() {
    Serveur srv(cert_, key_);
    QVERIFY(srv.server.listen(QHostAddress::LocalHost, 0));
    setBaseVerMaJ(QString("https://127.0.0.1:%1").arg(srv.server.serverPort()));
    srv.body = kBody.toUtf8();
    QNetworkAccessManager nam;
    const QString got = fetch(nam);
    QVERIFY2(!got.contains('\n'), qPrintable(got));
    QVERIFY(got.startsWith(QString::number(int(QNetworkReply::SslHandshakeFailedError)) + " "));
    QCOMPARE(srv.requests, 0);
    drapeaux(false);  // the silent check shows nothing and reports the next one
    VrfVerMaJ("1.8.0", "aj", "nv", "imp", "Ok", "Historique", "Site Web", "Fermer");
    QVERIFY(Seams::shownMessages().isEmpty());
    QVERIFY(AlertVerAjour);
  }
};

QTEST_MAIN(TstUpdateCheck)
#include "tst_updatecheck.moc"
