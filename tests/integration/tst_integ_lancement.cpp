// Documents handed to the program: the paths of the command line at launch,
// and those of a second launch of the real executable while it runs, a name
// that is not UTF-8 included.
#include <QLocalSocket>
#include <QProcess>

#include "Programme.h"
#include "app/OpenDocsServer.h"
#include "app/ReceptionDocs.h"
#include "platform/NameCodec.h"

using TestSupport::makeRawFile;
using TestSupport::TempTree;

class TstIntegLancement : public QObject {
  Q_OBJECT
  Integ::Programme prog;
  TempTree t;

 private slots:
  // The command line's paths reach the list once start-up has completed.
  void initTestCase() {
    Seams::installSoundSink();
    t.makeFile("lancement/un.txt", "1");
    t.makeFile("lancement/deux.txt", "2");
    prog.demarrer({t.path("lancement/un.txt"), t.path("lancement/deux.txt")});
    QTRY_COMPARE_WITH_TIMEOUT(prog.modele().nbRangees(), 2, TestSupport::kAttenteMs);
    QVERIFY(prog.attendreRepos());
    QVERIFY(prog.rangeeDe(t.path("lancement/un.txt")) >= 0);
    QVERIFY(prog.rangeeDe(t.path("lancement/deux.txt")) >= 0);
  }

  // A second launch hands its paths to the running program and leaves.
  void secondLancement() {
    t.makeFile("second/trois.txt", "3");
    t.makeDir("second/dossier");
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.setWorkingDirectory(t.path("second"));
    // One absolute path, one relative to the launch's current folder.
    p.start(QStringLiteral(BM_PROGRAMME), {t.path("second/trois.txt"), QStringLiteral("dossier")});
    QVERIFY(p.waitForStarted(TestSupport::kAttenteMs));
    QTRY_VERIFY_WITH_TIMEOUT(p.state() == QProcess::NotRunning, TestSupport::kAttenteMs);
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(prog.modele().nbRangees(), 4, TestSupport::kAttenteMs);
    QVERIFY(prog.attendreRepos());
    QVERIFY(prog.rangeeDe(t.path("second/trois.txt")) >= 0);
    QVERIFY(prog.rangeeDe(t.path("second/dossier") + "/") >= 0);
    // The running program's first rows are still there.
    QVERIFY(prog.rangeeDe(t.path("lancement/un.txt")) >= 0);
  }

  // Names that Qt would take for its own options are paths like any other:
  // "-platform aucune" would stop a launch that gave them to Qt.
  void secondLancementNomsCommeOptionsQt() {
    t.makeFile("options/-reverse", "r");
    t.makeFile("options/-platform", "p");
    t.makeFile("options/aucune", "a");
    const int avant = prog.modele().nbRangees();
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.setWorkingDirectory(t.path("options"));
    p.start(QStringLiteral(BM_PROGRAMME), {"-reverse", "-platform", "aucune"});
    QVERIFY(p.waitForStarted(TestSupport::kAttenteMs));
    QTRY_VERIFY_WITH_TIMEOUT(p.state() == QProcess::NotRunning, TestSupport::kAttenteMs);
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(prog.modele().nbRangees(), avant + 3, TestSupport::kAttenteMs);
    QVERIFY(prog.attendreRepos());
    for (const char* nom : {"options/-reverse", "options/-platform", "options/aucune"})
      QVERIFY2(prog.rangeeDe(t.path(nom)) >= 0, nom);
  }

  // A second launch hands over a name that is not UTF-8: the row finds the file.
  void secondLancementNomNonUtf8() {
    TempTree t;
    const QString d = t.makeDir("n");
    QVERIFY(makeRawFile(d, "caf\xff.txt", "ff"));
    const int avant = prog.modele().nbRangees();
    Seams::pushMessageAnswer("Ok");  // a report, should one come
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    // The byte goes through the shell's printf: a QString argument cannot carry it.
    p.start("/bin/sh", {"-c", "exec \"$0\" \"$(printf '%s/caf\\377.txt' \"$1\")\"",
                        QStringLiteral(BM_PROGRAMME), d});
    QVERIFY(p.waitForStarted(TestSupport::kAttenteMs));
    QTRY_VERIFY_WITH_TIMEOUT(p.state() == QProcess::NotRunning, TestSupport::kAttenteMs);
    QCOMPARE(p.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(prog.modele().nbRangees(), avant + 1, TestSupport::kAttenteMs);
    QVERIFY(prog.attendreRepos());
    QVERIFY(prog.rangeeDe(platform::decodeName(QFile::encodeName(d) + "/caf\xff.txt")) >= 0);
    for (const auto& m : Seams::shownMessages())
      QVERIFY2(!m.message.startsWith(QStringLiteral("Certains")), qPrintable(m.message));
  }

  // The running program's server is full (connections of this user held
  // open, silent): a second launch says on its standard error that its paths
  // were not handed over, and exits with an error; nothing reaches the list.
  // Once they are gone, a launch gets through again, and only its path
  // reaches the list.
  void serveurPlein() {
    qint64 tick = 1000;
    Seams::setTickSource([&tick] { return tick; });  // the held connections never go quiet for long
    t.makeFile("plein/refuse.txt", "r");
    t.makeFile("plein/pris.txt", "p");
    const int avant = prog.modele().nbRangees();
    std::vector<std::unique_ptr<QLocalSocket>> foule;
    for (int i = 0; i < 12; ++i) {
      foule.push_back(std::make_unique<QLocalSocket>());
      foule.back()->connectToServer(OpenDocsServer::nomServeur());
    }
    const ReceptionDocs* reception = qApp->findChild<ReceptionDocs*>();
    QVERIFY(reception);
    QTRY_COMPARE_WITH_TIMEOUT(reception->connexionsOuvertes(), ReceptionDocs::MaxConnexions, TestSupport::kAttenteMs);
    QProcess p;
    p.start(QStringLiteral(BM_PROGRAMME), {t.path("plein/refuse.txt")});
    QVERIFY(p.waitForStarted(TestSupport::kAttenteMs));
    QTRY_VERIFY_WITH_TIMEOUT(p.state() == QProcess::NotRunning, TestSupport::kAttenteMs);
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    const QString erreur = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(erreur.contains("ne lui a pas été transmis") && erreur.contains(t.path("plein/refuse.txt")),
             qPrintable(erreur));

    foule.clear();
    QTRY_COMPARE_WITH_TIMEOUT(reception->connexionsOuvertes(), 0, TestSupport::kAttenteMs);
    QProcess q;
    q.setProcessChannelMode(QProcess::ForwardedChannels);
    q.start(QStringLiteral(BM_PROGRAMME), {t.path("plein/pris.txt")});
    QVERIFY(q.waitForStarted(TestSupport::kAttenteMs));
    QTRY_VERIFY_WITH_TIMEOUT(q.state() == QProcess::NotRunning, TestSupport::kAttenteMs);
    QCOMPARE(q.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(prog.rangeeDe(t.path("plein/pris.txt")) >= 0, TestSupport::kAttenteMs);
    QVERIFY(prog.attendreRepos());
    // The refused launch's connection, had it been taken later, was taken
    // before this one: its path would be there by now.
    QCOMPARE(prog.rangeeDe(t.path("plein/refuse.txt")), -1);
    QCOMPARE(prog.modele().nbRangees(), avant + 1);
    Seams::setTickSource({});
  }
};

QTEST_MAIN(TstIntegLancement)
#include "tst_integ_lancement.moc"
