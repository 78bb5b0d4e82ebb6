// The single-instance socket: where it lives, that only this user's
// processes are spoken to or heard, and what a connection may hold.
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "AutreUtilisateur.h"
#include "Transmission.h"
#include "app/OpenDocsServer.h"
#include "app/ReceptionDocs.h"
#include "platform/PrivateSocket.h"
#include "platform/Seams.h"
#include "tests/support/TestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kNom = QStringLiteral("/fr.Quenby.Brindlemorrow");

QByteArray octets(const QString& chemin) { return QFile::encodeName(chemin); }

mode_t droits(const QString& chemin) {
  struct stat st {};
  return ::lstat(octets(chemin).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A server with its reception, and what the reception hands over.
struct Banc {
  QLocalServer serveur;
  ReceptionDocs reception{&serveur};
  QSignalSpy recu{&reception, &ReceptionDocs::recu};
  explicit Banc(const QString& nom) { serveur.listen(QDir::tempPath() + "/" + nom); }
  std::unique_ptr<QLocalSocket> connecter() {
    auto s = std::make_unique<QLocalSocket>();
    s->connectToServer(serveur.fullServerName());
    return s;
  }
};

// Paths as a second launch sends them, `taille` bytes in all.
QByteArray cheminsDe(qsizetype taille) {
  QByteArray d;
  d.reserve(taille);
  while (d.size() < taille) d += "/un/chemin/assez/long/pour/remplir/vite.txt";
  d.truncate(taille - 1);
  return d + '\0';
}
}  // namespace

class TstAppSocket : public QObject {
  Q_OBJECT
  QByteArray runtime_, tmpdir_;
  qint64 tick_ = 0;
  int lecturesTick_ = 0;  // readings of the scripted clock

  // A shared temporary folder, as /tmp is (anyone may write, sticky).
  static QString dossierPartage(QTemporaryDir& d) {
    ::chmod(octets(d.path()).constData(), 01777);
    return d.path();
  }
  static QString ancienNom() {
    return QDir::tempPath() + QStringLiteral("/fr.Quenby.Brindlemorrow-%1").arg(qulonglong(::geteuid()));
  }
  static QString repli() {
    return QDir::tempPath() + QStringLiteral("/brindlemorrow-%1").arg(qulonglong(::geteuid()));
  }
  // What the server takes in, before the paths wait for the end of start-up.
  static ReceptionDocs* recus(const OpenDocsServer& serveur) { return serveur.findChild<ReceptionDocs*>(); }
  static QTemporaryDir* horsBac() {  // reachable by the other user: outside the sandbox
    return new QTemporaryDir(QStringLiteral("/tmp/bm-socket-XXXXXX"));
  }

 private slots:
  void initTestCase() {
    runtime_ = qgetenv("XDG_RUNTIME_DIR");
    tmpdir_ = qgetenv("TMPDIR");
  }
  void cleanup() {
    qputenv("XDG_RUNTIME_DIR", runtime_);
    qputenv("TMPDIR", tmpdir_);
    Seams::resetAll();
  }

  // ---- Where the socket lives ----

  void dansLeDossierDExecutionDeLUtilisateur() {
    QCOMPARE(droits(QString::fromLocal8Bit(runtime_)), mode_t(0700));
    QCOMPARE(OpenDocsServer::nomServeur(), QString::fromLocal8Bit(runtime_) + kNom);
  }

  void dossierDeRepli_data() {
    QTest::addColumn<QString>("runtime");  // "<priv>" a private folder of ours, "<open>" one open to others
    QTest::addColumn<bool>("lien");        // XDG_RUNTIME_DIR is a link to that folder
    QTest::newRow("unset") << "" << false;
    QTest::newRow("relative") << "run/user" << false;
    QTest::newRow("open to others") << "<open>" << false;
    QTest::newRow("a link to a private folder") << "<priv>" << true;
    QTest::newRow("missing") << "/nonexistent/run" << false;
  }
  void dossierDeRepli() {
    QFETCH(QString, runtime);
    QFETCH(bool, lien);
    QTemporaryDir tmp, ailleurs;
    qputenv("TMPDIR", octets(tmp.path()));
    QString valeur = runtime;
    if (runtime == "<priv>" || runtime == "<open>") {
      valeur = ailleurs.path() + "/run";
      QVERIFY(QDir().mkdir(valeur));
      ::chmod(octets(valeur).constData(), runtime == "<priv>" ? 0700 : 0755);
    }
    if (lien) {
      QVERIFY(QFile::link(valeur, ailleurs.path() + "/lien"));
      valeur = ailleurs.path() + "/lien";
    }
    if (valeur.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
    else qputenv("XDG_RUNTIME_DIR", octets(valeur));
    QCOMPARE(OpenDocsServer::nomServeur(), repli() + kNom);
    QCOMPARE(droits(repli()), mode_t(0700));
    // ...and it serves a second launch.
    OpenDocsServer serveur;
    QVERIFY(serveur.ecouter());
    QSignalSpy recu(recus(serveur), &ReceptionDocs::recu);
    QCOMPARE(transmettreEnParallele({"/a/b.txt"}, OpenDocsServer::nomServeur()), OpenDocsServer::Remise::Prise);
    QTRY_COMPARE_WITH_TIMEOUT(recu.size(), 1, TestSupport::kAttenteMs);
  }

  void dossierDeRepliResserre() {
    QTemporaryDir tmp;
    qputenv("TMPDIR", octets(tmp.path()));
    qunsetenv("XDG_RUNTIME_DIR");
    QVERIFY(QDir().mkdir(repli()));
    ::chmod(octets(repli()).constData(), 0777);
    QCOMPARE(OpenDocsServer::nomServeur(), repli() + kNom);
    QCOMPARE(droits(repli()), mode_t(0700));
  }

  void repliQuiNEstPasUnDossier() {
    QTemporaryDir tmp, ailleurs;
    qputenv("TMPDIR", octets(tmp.path()));
    qunsetenv("XDG_RUNTIME_DIR");
    ::chmod(octets(ailleurs.path()).constData(), 0755);
    QVERIFY(QFile::link(ailleurs.path(), repli()));
    QCOMPARE(OpenDocsServer::nomServeur(), QString());
    QCOMPARE(OpenDocsServer::transmettre({"/a"}), OpenDocsServer::Remise::SansProgramme);
    OpenDocsServer serveur;
    QVERIFY(!serveur.ecouter());  // the program runs on, without hand-over
    QCOMPARE(droits(ailleurs.path()), mode_t(0755));  // the link's target is left as it was
  }

  // ---- Another user ----

  // Another user listening at the name we would use gets nothing of ours.
  void socketDUnAutreNeRecoitRien() {
    if (!AutreUtilisateur::possible()) QSKIP("a second user needs root");
    std::unique_ptr<QTemporaryDir> d(horsBac());
    const QString chemin = dossierPartage(*d) + "/autre";
    AutreUtilisateur autre;
    QVERIFY(autre.ecouter({octets(chemin)}));
    QCOMPARE(OpenDocsServer::transmettre({"/secret/rapport.pdf"}, chemin), OpenDocsServer::Remise::SansProgramme);
    QCOMPARE(OpenDocsServer::transmettre({}, chemin), OpenDocsServer::Remise::SansProgramme);
    QCOMPARE(autre.finir(), 0);
  }

  // A connection from another user is dropped unread; ours still get through.
  void connexionDUnAutreEstIgnoree() {
    if (!AutreUtilisateur::possible()) QSKIP("a second user needs root");
    std::unique_ptr<QTemporaryDir> d(horsBac());
    ::chmod(octets(d->path()).constData(), 0755);
    const QString chemin = d->path() + "/serveur";
    OpenDocsServer serveur;
    QVERIFY(serveur.ecouter(chemin));
    ::chmod(octets(chemin).constData(), 0777);  // as if anyone could reach it
    QSignalSpy recu(recus(serveur), &ReceptionDocs::recu);
    {
      AutreUtilisateur autre;
      QVERIFY(autre.envoyer(octets(chemin), QByteArray("/etc/shadow\0", 12)));
      AutreUtilisateur muet;
      QVERIFY(muet.envoyer(octets(chemin), {}));
    }
    QCOMPARE(transmettreEnParallele({"/a/b.txt"}, chemin), OpenDocsServer::Remise::Prise);
    // Theirs came first: had they been read, they would be here before ours.
    QTRY_VERIFY_WITH_TIMEOUT(!recu.isEmpty(), TestSupport::kAttenteMs);
    QCOMPARE(recu.size(), 1);
    QCOMPARE(recu[0][0].toByteArray(), QByteArray("/a/b.txt\0\0", 10));
  }

  // Another user holds the old fixed name in the shared temporary folder, and
  // even the fallback folder's name: the program still starts, and never
  // speaks to them.
  void demarreQuandUnAutreTientLesNoms() {
    if (!AutreUtilisateur::possible()) QSKIP("a second user needs root");
    std::unique_ptr<QTemporaryDir> d(horsBac());
    qputenv("TMPDIR", octets(dossierPartage(*d)));
    AutreUtilisateur autre;
    QVERIFY(autre.ecouter({octets(ancienNom()), octets(repli() + kNom)}, {octets(repli())}));

    // With XDG_RUNTIME_DIR: the socket lives there.
    QCOMPARE(OpenDocsServer::nomServeur(), QString::fromLocal8Bit(runtime_) + kNom);
    QCOMPARE(OpenDocsServer::transmettre({"/secret/a.txt"}), OpenDocsServer::Remise::SansProgramme);
    {
      OpenDocsServer serveur;
      QVERIFY(serveur.ecouter());
      QSignalSpy recu(recus(serveur), &ReceptionDocs::recu);
      QCOMPARE(transmettreEnParallele({"/a/b.txt"}, OpenDocsServer::nomServeur()), OpenDocsServer::Remise::Prise);
      QTRY_COMPARE_WITH_TIMEOUT(recu.size(), 1, TestSupport::kAttenteMs);
    }

    // Without: the fallback folder is theirs, so there is no hand-over at all.
    qunsetenv("XDG_RUNTIME_DIR");
    QCOMPARE(OpenDocsServer::nomServeur(), QString());
    QCOMPARE(OpenDocsServer::transmettre({"/secret/a.txt"}), OpenDocsServer::Remise::SansProgramme);
    OpenDocsServer serveur;
    QVERIFY(!serveur.ecouter());
    QCOMPARE(autre.finir(), 0);
  }

  void dossierDExecutionDUnAutreRefuse() {
    if (!AutreUtilisateur::possible()) QSKIP("a second user needs root");
    QTemporaryDir tmp, ailleurs;
    qputenv("TMPDIR", octets(tmp.path()));
    const QString run = ailleurs.path() + "/run";
    QVERIFY(QDir().mkdir(run));
    ::chmod(octets(run).constData(), 0700);
    QCOMPARE(::chown(octets(run).constData(), AutreUtilisateur::Uid, AutreUtilisateur::Uid), 0);
    qputenv("XDG_RUNTIME_DIR", octets(run));
    QCOMPARE(OpenDocsServer::nomServeur(), repli() + kNom);
  }

  // ---- What a connection may hold ----

  void tropDeConnexions() {
    Banc banc("foule");
    std::vector<std::unique_ptr<QLocalSocket>> foule;
    for (int i = 0; i < 3 * ReceptionDocs::MaxConnexions; ++i) foule.push_back(banc.connecter());
    QTRY_COMPARE_WITH_TIMEOUT(banc.reception.connexionsOuvertes(), ReceptionDocs::MaxConnexions,
                              TestSupport::kAttenteMs);
    auto ouvertes = [&] {
      return std::count_if(foule.begin(), foule.end(),
                           [](const auto& s) { return s->state() == QLocalSocket::ConnectedState; });
    };
    QTRY_COMPARE_WITH_TIMEOUT(ouvertes(), ReceptionDocs::MaxConnexions, TestSupport::kAttenteMs);
    // Once they are gone, a second launch is heard again.
    foule.clear();
    QTRY_COMPARE_WITH_TIMEOUT(banc.reception.connexionsOuvertes(), 0, TestSupport::kAttenteMs);
    QCOMPARE(banc.recu.size(), ReceptionDocs::MaxConnexions);  // each one ended with nothing sent
    QCOMPARE(transmettreEnParallele({"/a"}, banc.serveur.fullServerName()), OpenDocsServer::Remise::Prise);
    QTRY_COMPARE_WITH_TIMEOUT(banc.recu.size(), ReceptionDocs::MaxConnexions + 1, TestSupport::kAttenteMs);
    QCOMPARE(banc.recu.last()[0].toByteArray(), QByteArray("/a\0\0", 4));
  }

  // Paths past the budget: the connection is cut and nothing of it is read.
  void tropDOctets() {
    Banc banc("gros");
    auto s = banc.connecter();
    QVERIFY(s->waitForConnected(TestSupport::kAttenteMs));
    s->write(cheminsDe(ReceptionDocs::MaxOctets + 1));
    // The server cuts it before it lets it go: what it holds then is final.
    QTRY_COMPARE_WITH_TIMEOUT(s->state(), QLocalSocket::UnconnectedState, TestSupport::kAttenteMs);
    QCOMPARE(banc.recu.size(), 0);
    QCOMPARE(banc.reception.connexionsOuvertes(), 0);
    QCOMPARE(banc.reception.octetsRetenus(), 0);
  }

  // The budget is shared: of two connections that together pass it, one is
  // cut; the other one is read whole.
  void budgetCommun() {
    Banc banc("partage");
    const QByteArray moitie = cheminsDe(ReceptionDocs::MaxOctets / 2 + 1024);
    auto a = banc.connecter(), b = banc.connecter();
    for (QLocalSocket* s : {a.get(), b.get()}) {
      QVERIFY(s->waitForConnected(TestSupport::kAttenteMs));
      s->write(moitie);
    }
    QTRY_VERIFY_WITH_TIMEOUT(a->state() == QLocalSocket::UnconnectedState ||
                                 b->state() == QLocalSocket::UnconnectedState,
                             TestSupport::kAttenteMs);
    for (QLocalSocket* s : {a.get(), b.get()})
      if (s->state() == QLocalSocket::ConnectedState) {
        QTRY_COMPARE_WITH_TIMEOUT(s->bytesToWrite(), 0, TestSupport::kAttenteMs);
        s->disconnectFromServer();
      }
    QTRY_COMPARE_WITH_TIMEOUT(banc.recu.size(), 1, TestSupport::kAttenteMs);
    QCOMPARE(banc.recu[0][0].toByteArray(), moitie);
    QCOMPARE(banc.reception.octetsRetenus(), 0);
  }

  // A connection that goes quiet is dropped, and what it sent is not read.
  void silenceCoupe() {
    Seams::setTickSource([this] {
      ++lecturesTick_;
      return tick_;
    });
    Banc banc("muet");
    auto s = banc.connecter();
    QVERIFY(s->waitForConnected(TestSupport::kAttenteMs));
    s->write(QByteArray("/a/b.txt\0/c", 11));
    QTRY_COMPARE_WITH_TIMEOUT(banc.reception.octetsRetenus(), 11, TestSupport::kAttenteMs);
    tick_ += ReceptionDocs::TicksSilence;
    // A sweep has looked at the clock since: not yet past the limit.
    const int avant = lecturesTick_;
    QTRY_VERIFY_WITH_TIMEOUT(lecturesTick_ > avant, TestSupport::kAttenteMs);
    QCOMPARE(banc.reception.connexionsOuvertes(), 1);
    QCOMPARE(s->state(), QLocalSocket::ConnectedState);
    tick_ += 1;
    QTRY_COMPARE_WITH_TIMEOUT(s->state(), QLocalSocket::UnconnectedState, TestSupport::kAttenteMs);
    QCOMPARE(banc.recu.size(), 0);
    QCOMPARE(banc.reception.octetsRetenus(), 0);
  }
};

QTEST_MAIN(TstAppSocket)
#include "tst_appsocket.moc"
