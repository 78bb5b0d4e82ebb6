/*
 * Tests the update check in three parts: AnalyserVerMaJ, which parses the version text against the
 * running version; VrfVerMaJ, which shows the outcome and opens pages; and EnvoyerVerMaJ, which
 * fetches the file over HTTPS. The fetch leaves its result in the shared TexteVerMaJ: on success
 * the requested address, a newline and the body, and on failure an error number, a space and a
 * message with no newline. VrfVerMaJ acts on that text according to DrapMenu and AlertVerAjour,
 * and the seams record the dialogs, beeps and opened URLs. Certificates are generated once in
 * initTestCase, and each network test starts its own loopback server and points the check at it
 * with viser.
 */
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QtTest>

#include "app/UpdateCheck.h"
#include "tests/support/TestSupport.h"
#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "util/FnctsFlags.h"
#include "util/VersionFile.h"

using namespace Fncts;

namespace {
// The success text starts with this address, and in every analysis row pageHistorique equals
// kHistory, so the history page follows from this first line.
const QString kAddr = "https://h.test/Vesk/NtVers/Brindlemorrow_V.txt";
const QString kHistory = "https://h.test/Vesk/NtVers/Brindlemorrow_AffV.html";
// The lines are a header, the page link, the version entry, then notes split on "--": "-- First
// item -- Second item" becomes "• First item\n• Second item". The "Older versions" block that
// follows is not part of the notes.
const QString kBody =
    "Release Notes 1.9\nhttps://h.test/brindlemorrow.html\nv.1.9.0\n"
    "-- First item -- Second item\n\n\nOlder versions\nv.1.0\n";

// A small HTTPS server on a loopback address answering every request with
// one status and body; or sending a redirect to requests outside "/moved/";
// or dripping its body one byte at a time.
class Serveur : public QObject {
 public:
  QSslServer server;
  QByteArray status = "200 OK";
  QByteArray body;
  // An empty value turns redirection off.
  QByteArray redirection;   // Location for requests outside "/moved/"
  bool sansLongueur = false;  // no Content-Length: the body ends with the connection
  bool goutte = false;        // one byte every 50 ms
  // Counts requests whose headers arrived in full; a TLS failure leaves it at zero.
  int requests = 0;
  Serveur(const QSslCertificate& cert, const QSslKey& key) {
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setLocalCertificate(cert);
    conf.setPrivateKey(key);
    conf.setPeerVerifyMode(QSslSocket::VerifyNone);
    server.setSslConfiguration(conf);
    // Each accepted socket gets its own heap buffer, freed when the socket is destroyed; sockets
    // delete themselves on disconnect.
    connect(&server, &QTcpServer::pendingConnectionAvailable, this, [this] {
      while (auto* s = qobject_cast<QSslSocket*>(server.nextPendingConnection())) {
        auto* buffer = new QByteArray;
        connect(s, &QObject::destroyed, [buffer] { delete buffer; });
        connect(s, &QSslSocket::readyRead, s, [this, s, buffer] {
          buffer->append(s->readAll());
          // Waits until the blank line that ends the headers has arrived, because a request can
          // come in several reads.
          if (!buffer->contains("\r\n\r\n")) return;
          ++requests;
          const QByteArray ligne = buffer->left(buffer->indexOf("\r\n"));
          // Only the request line is checked, so the follow-up request to "/moved/" is answered
          // normally; this is why a followed redirect counts two requests.
          if (!redirection.isEmpty() && !ligne.contains(" /moved/")) {
            s->write("HTTP/1.1 302 Found\r\nLocation: " + redirection +
                     "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            s->disconnectFromHost();
            return;
          }
          QByteArray entete = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\n";
          if (!sansLongueur) entete += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
          s->write(entete + "Connection: close\r\n\r\n");
          if (!goutte) {
            s->write(body);
            s->disconnectFromHost();
            return;
          }
          // The timer is a child of the socket, so it dies with it; n counts bytes already sent,
          // one every 50 ms.
          auto* t = new QTimer(s);
          connect(t, &QTimer::timeout, s, [this, s, t, n = qsizetype(0)]() mutable {
            if (n < body.size()) s->write(body.mid(n++, 1));
            else t->stop();
          });
          t->start(50);
        });
        connect(s, &QSslSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
};

// A self-signed certificate and its key for `names` ("IP:127.0.0.1,DNS:x").
bool certificat(const QString& dossier, const QString& cn, const QString& noms, QSslCertificate& cert,
                QSslKey& key) {
  // The files are named after cn inside the temporary folder.
  const QString c = dossier + "/" + cn + ".pem", k = dossier + "/" + cn + ".key";
  // The -nodes flag leaves the key unencrypted so that QSslKey can read it without a passphrase,
  // and subjectAltName carries the names that hostname checks use.
  const int rc = QProcess::execute(
      "openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                  "-days", "2", "-subj", "/CN=" + cn, "-addext", "subjectAltName=" + noms, "-keyout", k,
                  "-out", c});
  QFile fc(c), fk(k);
  // Returns false when openssl fails or either file cannot be opened.
  if (rc != 0 || !fc.open(QIODevice::ReadOnly) || !fk.open(QIODevice::ReadOnly)) return false;
  cert = QSslCertificate(&fc, QSsl::Pem);
  key = QSslKey(&fk, QSsl::Ec, QSsl::Pem);
  return !cert.isNull() && !key.isNull();
}
}  // namespace

class TstUpdateCheck : public QObject {
  Q_OBJECT
  QTemporaryDir certDir_;
  QSslCertificate cert_, certAutre_;
  QSslKey key_, keyAutre_;

  // AlertVerAjour true is a reported check and false a silent one; DrapMenu true is the idle state
  // VrfVerMaJ needs in order to act.
  void drapeaux(bool alert) {
    DrapMenu = true;
    AlertVerAjour = alert;
  }

  // Points the check at `srv`, listening on 127.0.0.1, with `confiance` trusted.
  bool viser(Serveur& srv, const QList<QSslCertificate>& confiance) {
    // Port 0 lets the system choose a free port, which then becomes part of the base address; an
    // empty trust list trusts neither generated certificate.
    if (!srv.server.listen(QHostAddress::LocalHost, 0)) return false;
    setBaseVerMaJ(QString("https://127.0.0.1:%1").arg(srv.server.serverPort()));
    setCertificatsTestVerMaJ(confiance);
    return true;
  }

  // TexteVerMaJ is cleared first so that an old result cannot pass for this one, and "timeout" is
  // returned when the callback never comes.
  QString fetch(QNetworkAccessManager& nam) {
    bool done = false;
    TexteVerMaJ.clear();
    EnvoyerVerMaJ(&nam, [&] { done = true; });
    if (!QTest::qWaitFor([&] { return done; }, TestSupport::kAttenteMs)) return "timeout";
    return TexteVerMaJ;
  }

 private slots:
  void initTestCase() {
    // Both skips cover the whole test case, since every network test needs TLS and the generated
    // certificates.
    if (!QSslSocket::supportsSsl()) QSKIP("no TLS backend");
    if (QStandardPaths::findExecutable("openssl").isEmpty()) QSKIP("openssl not installed");
    QVERIFY(certificat(certDir_.path(), "127.0.0.1", "IP:127.0.0.1,IP:127.0.0.2", cert_, key_));
    QVERIFY(certificat(certDir_.path(), "autre.test", "DNS:autre.test", certAutre_, keyAutre_));
  }
  void init() {
    Seams::installUrlRecorder();
    Seams::installSoundSink();
    // A request's whole time, however loaded the machine, and still within
    // the test's wait.
    setDelaiVerMaJ(TestSupport::kAttenteMs / 2);
  }
  void cleanup() {
    // Restores the shared state this file changes: the recorded seams, the text, the trusted list,
    // the built-in host and the default time limit.
    Seams::resetAll();
    TexteVerMaJ.clear();
    setCertificatsTestVerMaJ({});
    setBaseVerMaJ("https://" BM_UPDATE_HOST);
    setDelaiVerMaJ(10000);
  }

  // Each row is parsed against running version 1.8.0, and any entry that differs from it counts as
  // new, including a lower one or one with a stage suffix. A text without the address line is a
  // server error, and a bad header, page link or block order makes the text unreadable, even when
  // an entry was found.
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
    // The NextVers block is skipped up to the "v." line, and the notes after the entry are still
    // read.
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
    // For a server error only the outcome is defined.
    if (issue == int(IssueVerMaJ::ErreurServeur)) return;
    QCOMPARE(a.entreeVersion, entry);
    QCOMPARE(a.notes, notes);
    QCOMPARE(a.pageHistorique, kHistory);
  }

  // While busy, VrfVerMaJ returns true and leaves the text and flags untouched, so the same result
  // can be handled once the interface is idle.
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
    QTest::addColumn<QString>("press");      // as TestSupport::answerBox takes it; "-" = no dialog expected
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
    // The answers count one up in this box, but a close opens no page the box does not offer.
    QTest::newRow("up to date, title bar") << same << true << TestSupport::kTitleBar << okHist << 0 << "" << 0;
    QTest::newRow("up to date, nobody") << same << true << TestSupport::kNobody << okHist << 0 << "" << 0;
    QTest::newRow("up to date, silent") << same << false << "-" << QStringList() << 0 << "" << 0;
    QTest::newRow("new, web site") << fresh << true << "Site Web" << nouv << 0 << "https://h.test/brindlemorrow.html" << 0;
    QTest::newRow("new, history") << fresh << true << "Historique" << nouv << 0 << kHistory << 0;
    QTest::newRow("new, close") << fresh << true << "Fermer" << nouv << 0 << "" << 0;
    QTest::newRow("new, escape") << fresh << true << "" << nouv << 0 << "" << 0;
    QTest::newRow("new, title bar") << fresh << true << TestSupport::kTitleBar << nouv << 0 << "" << 0;
    QTest::newRow("new, nobody") << fresh << true << TestSupport::kNobody << nouv << 0 << "" << 0;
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
    if (press != "-") TestSupport::answerBox(press);
    // Once idle, VrfVerMaJ returns false, consumes the text and ends with AlertVerAjour set even
    // after a silent check.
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

  // The error box uses the third text with "Server Error " and the raw text as its explanation;
  // the new-version box uses "nv" with the entry followed by the bulleted notes.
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

  // The 0xFF byte is dropped when decoding: "Fi\xFFrst" comes back as "First", so the text equals
  // the clean body.
  void httpsAgainstLocalServer() {
    Serveur srv(cert_, key_);
    QVERIFY(viser(srv, {cert_}));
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

  // A certificate the program trusts, but issued for another name.
  void certificateForAnotherHostIsRefused() {
    Serveur srv(certAutre_, keyAutre_);
    QVERIFY(viser(srv, {certAutre_}));
    srv.body = kBody.toUtf8();
    QNetworkAccessManager nam;
    const QString got = fetch(nam);
    QVERIFY2(got.startsWith(QString::number(int(QNetworkReply::SslHandshakeFailedError)) + " "), qPrintable(got));
    QCOMPARE(srv.requests, 0);
  }

  // The version file is small: a larger answer is refused, whether or not it
  // says its length.
  void answerLargerThan64KBIsRefused_data() {
    QTest::addColumn<bool>("sansLongueur");
    QTest::addColumn<qsizetype>("taille");
    QTest::addColumn<bool>("accepte");
    QTest::newRow("64 KB with its length") << false << qsizetype(TailleMaxVerMaJ) << true;
    QTest::newRow("64 KB + 1 with its length") << false << qsizetype(TailleMaxVerMaJ + 1) << false;
    QTest::newRow("64 KB without length") << true << qsizetype(TailleMaxVerMaJ) << true;
    QTest::newRow("1 MB without length") << true << qsizetype(1 << 20) << false;
  }
  void answerLargerThan64KBIsRefused() {
    QFETCH(bool, sansLongueur);
    QFETCH(qsizetype, taille);
    QFETCH(bool, accepte);
    Serveur srv(cert_, key_);
    QVERIFY(viser(srv, {cert_}));
    srv.sansLongueur = sansLongueur;
    srv.body = kBody.toUtf8();
    // The body is padded with 'x' to exactly taille bytes.
    srv.body += QByteArray(taille - srv.body.size(), 'x');
    QNetworkAccessManager nam;
    const QString got = fetch(nam);
    if (accepte) {
      // The kept text is the address, one newline and the full body, since every byte is ASCII.
      QCOMPARE(got.size(), AdresseFichierVersion().toString().size() + 1 + taille);
    } else {
      QVERIFY2(got.startsWith(QString::number(int(QNetworkReply::UnknownContentError)) + " "), qPrintable(got));
      QVERIFY(!got.contains('\n'));
    }
  }

  // The time limit holds for the whole request, not only between two bytes.
  void drippingServerHitsTheLimit() {
    Serveur srv(cert_, key_);
    QVERIFY(viser(srv, {cert_}));
    // About 100 bytes at 50 ms each take some 5 s, well past the 1500 limit, even though a byte
    // keeps arriving every 50 ms.
    setDelaiVerMaJ(1500);
    srv.goutte = true;
    srv.body = kBody.toUtf8();  // some 100 bytes: 5 s at 50 ms each
    QNetworkAccessManager nam;
    const QString got = fetch(nam);
    QVERIFY2(got.startsWith(QString::number(int(QNetworkReply::TimeoutError)) + " "), qPrintable(got));
  }

  // Redirects are followed on the same server over https only.
  void redirects_data() {
    QTest::addColumn<QString>("vers");  // <ici>: this server's port, <autre>: the other server's
    QTest::addColumn<bool>("suivie");
    QTest::newRow("same server") << "https://127.0.0.1:<ici>/moved/v.txt" << true;
    QTest::newRow("relative") << "/moved/v.txt" << true;
    QTest::newRow("another host") << "https://127.0.0.2:<autre>/moved/v.txt" << false;
    QTest::newRow("same host, another port") << "https://127.0.0.1:<autre>/moved/v.txt" << false;
    QTest::newRow("plain http") << "http://127.0.0.1:<ici>/moved/v.txt" << false;
  }
  void redirects() {
    QFETCH(QString, vers);
    QFETCH(bool, suivie);
    // Both servers present cert_, whose names cover both loopback addresses.
    Serveur srv(cert_, key_), autre(cert_, key_);
    QVERIFY(viser(srv, {cert_}));
    QVERIFY(autre.server.listen(QHostAddress(QStringLiteral("127.0.0.2")), 0) ||
            autre.server.listen(QHostAddress::LocalHost, 0));
    srv.redirection = vers.replace("<ici>", QString::number(srv.server.serverPort()))
                          .replace("<autre>", QString::number(autre.server.serverPort()))
                          .toLatin1();
    srv.body = autre.body = kBody.toUtf8();
    QNetworkAccessManager nam;
    const QString got = fetch(nam);
    if (suivie) {
      QCOMPARE(got, AdresseFichierVersion().toString() + "\n" + kBody);
      // A followed redirect is the first request plus the one to "/moved/", both on this server.
      QCOMPARE(srv.requests, 2);
    } else {
      // A refused redirect stops after the first request and reports InsecureRedirectError.
      QVERIFY2(got.startsWith(QString::number(int(QNetworkReply::InsecureRedirectError)) + " "), qPrintable(got));
      QCOMPARE(srv.requests, 1);
    }
    QCOMPARE(autre.requests, 0);
  }

  void untrustedCertificateIsRefused() {
    Serveur srv(cert_, key_);
    QVERIFY(viser(srv, {}));
    srv.body = kBody.toUtf8();
    QNetworkAccessManager nam;
    const QString got = fetch(nam);
    QVERIFY2(!got.contains('\n'), qPrintable(got));
    QVERIFY(got.startsWith(QString::number(int(QNetworkReply::SslHandshakeFailedError)) + " "));
    QCOMPARE(srv.requests, 0);
    // A silent check after a failure shows no dialog and sets AlertVerAjour, so the next check is
    // reported.
    drapeaux(false);  // the silent check shows nothing and reports the next one
    VrfVerMaJ("1.8.0", "aj", "nv", "imp", "Ok", "Historique", "Site Web", "Fermer");
    QVERIFY(Seams::shownMessages().isEmpty());
    QVERIFY(AlertVerAjour);
  }
};

QTEST_MAIN(TstUpdateCheck)
#include "tst_updatecheck.moc"
