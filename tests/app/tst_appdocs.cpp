// Documents handed over by the system: one batch per burst, nothing before
// start-up, one beep per item while busy; the hand-over from a second launch.
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <cstdio>

#include "FakeWindows.h"
#include "Transmission.h"
#include "app/App.h"
#include "app/OpenDocsServer.h"
#include "app/ReceptionDocs.h"
#include "platform/NameCodec.h"
#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"

// Tests how opened documents are gathered into batches, and how a second launch hands its paths
// over a local socket. init builds a FakeWinMain, five files and a receiver that records each
// batch and marks list work busy. That busy mark is what makes later documents get turned away.
class TstAppDocs : public QObject {
  Q_OBJECT

  FakeWinMain* main_ = nullptr;
  // Each batch the receiver got, in order of arrival.
  QList<QStringList> lots_;
  TestSupport::TempTree* tree_ = nullptr;
  QStringList fichiers_;

  App* app() { return App::instance(); }
  // A batch goes 10 ms after the last document, by this timer alone: while
  // it is off, nothing more comes.
  QTimer* minuterieLot() { return app()->findChild<QTimer*>(QStringLiteral("TimerOpenDoc")); }
  // The server's wait for the end of the start-up has looked once more,
  // and kept what it holds.
  static void attenteRegardee(const OpenDocsServer& serveur) {
    // Only direct children are searched, so a timer belonging to a deeper child is not taken for
    // the wait.
    auto* attente = serveur.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(attente);
    // The spy is made after the paths were queued, so the timeout it sees is a look taken after
    // them.
    QSignalSpy tour(attente, &QTimer::timeout);
    QVERIFY(tour.wait(TestSupport::kAttenteMs));
  }

 private slots:
  void init() {
    Seams::resetAll();
    Seams::installSoundSink();
    App::resetInstance();
    // Together these flags mark start-up as finished and no processing pass as running; cases that
    // need otherwise clear them.
    Fncts::AinitProg = true;
    Fncts::DrapMenu = true;
    Fncts::DrapDiagBox = false;
    main_ = new FakeWinMain;
    lots_.clear();
    // The list's receiving call: takes the batch and keeps the interface busy.
    app()->OpenDocsReceiver = [this](const QStringList& l) {
      lots_ << l;
      Occupation::instance().setEnCours(Occupation::Travail::Liste, true);
    };
    tree_ = new TestSupport::TempTree;
    fichiers_.clear();
    // Five real files, f0.txt to f4.txt, in creation order; batches are compared against this
    // list.
    for (int i = 0; i < 5; ++i) fichiers_ << tree_->makeFile(QStringLiteral("f%1.txt").arg(i));
  }
  void cleanup() {
    delete main_;
    delete tree_;
    App::resetInstance();
    Seams::resetAll();
    // Fncts flags are process-wide, so they are put back before the next case.
    Fncts::AinitProg = false;
    Fncts::DrapMenu = false;
  }

  // Five documents in a row make one batch in their order. The busy state, the wheel and the
  // disabled add button appear at the first document, before the batch goes.
  void burstGivesOneBatchInOrder() {
    for (const QString& f : fichiers_) app()->Event_DocumentOpened(f);
    QVERIFY(!Fncts::DrapMenu);  // the interface is busy at once
    QVERIFY(main_->w("ProgWheelTt")->isVisibleTo(main_));
    QVERIFY(!main_->w("PushButtAddFich")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(lots_.size(), 1, TestSupport::kAttenteMs);
    QCOMPARE(lots_[0], fichiers_);
    // Once the batch is sent the timer is off, so no second batch follows.
    QVERIFY(!minuterieLot()->isActive());
    QCOMPARE(lots_.size(), 1);
    QCOMPARE(Seams::soundSink()->beeps, 0);
    QVERIFY(Seams::shownMessages().isEmpty());
  }

  // Before start-up ends, documents are dropped with no beep, no timer and no wheel.
  void beforeStartupNothing() {
    Fncts::AinitProg = false;
    Fncts::DrapMenu = false;
    for (const QString& f : fichiers_) app()->Event_DocumentOpened(f);
    QVERIFY(!minuterieLot()->isActive());
    QVERIFY(lots_.isEmpty());
    QCOMPARE(Seams::soundSink()->beeps, 0);
    QVERIFY(!main_->w("ProgWheelTt")->isVisibleTo(main_));
  }

  // While a pass runs with list work busy, each document beeps once and none is kept.
  void whileBusyOneBeepEach() {
    Fncts::DrapMenu = false;  // a processing pass runs
    Occupation::instance().setEnCours(Occupation::Travail::Liste, true);
    for (const QString& f : fichiers_) app()->Event_DocumentOpened(f);
    QCOMPARE(Seams::soundSink()->beeps, 5);
    QVERIFY(!minuterieLot()->isActive());
    QVERIFY(lots_.isEmpty());
  }

  // The receiver left list work busy, so the next three documents beep and are refused.
  void secondBurstAfterHandOverIsRefused() {
    app()->Event_DocumentOpened(fichiers_[0]);
    QTRY_COMPARE_WITH_TIMEOUT(lots_.size(), 1, TestSupport::kAttenteMs);
    for (int i = 1; i < 4; ++i) app()->Event_DocumentOpened(fichiers_[i]);
    QCOMPARE(Seams::soundSink()->beeps, 3);
    QVERIFY(!minuterieLot()->isActive());
    QCOMPARE(lots_.size(), 1);
    QCOMPARE(lots_[0], QStringList{fichiers_[0]});
  }

  void itemsAreTakenWithoutFollowingLinks() {
    const QString lien = tree_->makeLink("lien", fichiers_[0]);
    const QString absent = tree_->path("absent.txt");
    app()->Event_DocumentOpened(lien);
    app()->Event_DocumentOpened(absent);
    app()->Event_DocumentOpened(tree_->root() + "/./f1.txt");
    QTRY_COMPARE_WITH_TIMEOUT(lots_.size(), 1, TestSupport::kAttenteMs);
    // The link is passed as given, not resolved to f0. The missing file is still passed on, and
    // "/./" is cleaned away so the path equals f1's.
    QCOMPARE(lots_[0], (QStringList{lien, absent, fichiers_[1]}));  // a missing item fails in the adding run
  }

  // When DropWorkerRunning reports true while DrapMenu is true, one message is shown and one beep
  // sounds, yet the document is kept: the next one joins it in the same batch.
  void brokenInvariantIsReportedAndBatchGoesOn() {
    bool running = true;
    app()->DropWorkerRunning = [&running] { return running; };
    app()->Event_DocumentOpened(fichiers_[0]);
    QCOMPARE(Seams::soundSink()->beeps, 1);
    QCOMPARE(Seams::shownMessages().size(), 1);
    QCOMPARE(Seams::shownMessages()[0].message,
             "Error ! Please contact the authors.\nApp.OpenDocument, ThreadDropElts is already running and DrapMenu is True !");
    running = false;
    app()->Event_DocumentOpened(fichiers_[1]);
    QTRY_COMPARE_WITH_TIMEOUT(lots_.size(), 1, TestSupport::kAttenteMs);
    QCOMPARE(lots_[0], (QStringList{fichiers_[0], fichiers_[1]}));
  }

  // With no receiver, the batch stays in PendingOpenDocs and the interface becomes free again,
  // with its buttons enabled.
  void withoutReceiverTheBatchIsKept() {
    app()->OpenDocsReceiver = nullptr;
    app()->Event_DocumentOpened(fichiers_[0]);
    app()->Event_DocumentOpened(fichiers_[1]);
    QTRY_VERIFY_WITH_TIMEOUT(Fncts::DrapMenu, TestSupport::kAttenteMs);
    QCOMPARE(app()->PendingOpenDocs, (QStringList{fichiers_[0], fichiers_[1]}));
    QVERIFY(main_->w("PushButtAddFich")->isEnabled());
  }

  void secondLaunchHandsOver() {
    // Each server name carries the process id, so two test processes do not meet on one socket
    // name.
    const QString nom = QStringLiteral("bm-test-%1").arg(QCoreApplication::applicationPid());
    OpenDocsServer serveur;
    QVERIFY(serveur.ecouter(nom));
    QSignalSpy recu(&serveur, &OpenDocsServer::cheminsRecus);
    // The relative path is dropped; only the absolute paths reach cheminsRecus.
    QCOMPARE(transmettreEnParallele({fichiers_[0], fichiers_[1], "relative/ignored"}, nom), OpenDocsServer::Remise::Prise);
    QTRY_COMPARE_WITH_TIMEOUT(recu.size(), 1, TestSupport::kAttenteMs);
    QCOMPARE(recu[0][0].toStringList(), (QStringList{fichiers_[0], fichiers_[1]}));
    // ...and the paths reach the batch as opened documents.
    QTRY_COMPARE_WITH_TIMEOUT(lots_.size(), 1, TestSupport::kAttenteMs);
    QCOMPARE(lots_[0], (QStringList{fichiers_[0], fichiers_[1]}));
  }

  // An empty hand-over is still taken: it shows the hidden main window, with no batch and no beep.
  void secondLaunchWithoutDocumentsShowsTheProgram() {
    const QString nom = QStringLiteral("bm-test-empty-%1").arg(QCoreApplication::applicationPid());
    OpenDocsServer serveur;
    QVERIFY(serveur.ecouter(nom));
    QVERIFY(!main_->isVisible());
    QCOMPARE(transmettreEnParallele({}, nom), OpenDocsServer::Remise::Prise);
    QTRY_VERIFY_WITH_TIMEOUT(main_->isVisible(), TestSupport::kAttenteMs);
    QVERIFY(!minuterieLot()->isActive());
    QVERIFY(lots_.isEmpty());
    QCOMPARE(Seams::soundSink()->beeps, 0);
  }

  // A second launch brings the window forward: un-minimised, with its paths
  // or without any.
  void secondLaunchBringsTheWindowForward() {
    const QString nom = QStringLiteral("bm-test-forward-%1").arg(QCoreApplication::applicationPid());
    OpenDocsServer serveur;
    QVERIFY(serveur.ecouter(nom));
    main_->show();
    main_->showMinimized();
    QVERIFY(main_->isMinimized());
    // Un-minimises with a path first, then again below without any.
    QCOMPARE(transmettreEnParallele({fichiers_[0]}, nom), OpenDocsServer::Remise::Prise);
    QTRY_COMPARE_WITH_TIMEOUT(lots_.size(), 1, TestSupport::kAttenteMs);
    QTRY_VERIFY_WITH_TIMEOUT(!main_->isMinimized(), TestSupport::kAttenteMs);
    QVERIFY(main_->isVisible());
    main_->showMinimized();
    QCOMPARE(transmettreEnParallele({}, nom), OpenDocsServer::Remise::Prise);
    QTRY_VERIFY_WITH_TIMEOUT(!main_->isMinimized(), TestSupport::kAttenteMs);
  }

  void garbageFromTheSocketIsIgnored_data() {
    QTest::addColumn<QByteArray>("donnees");
    // Literals may hold NUL bytes: their whole length, without the final NUL.
    auto octets = [](const auto& litteral) { return QByteArray(litteral, sizeof litteral - 1); };
    // In the accepted form, an entry is an absolute path ended by NUL; none of these rows holds
    // one.
    QTest::newRow("bytes, no NUL") << octets("\xff\xff\xff\x7f not a list");
    QTest::newRow("an absolute path without its final NUL") << octets("/etc/passwd");
    QTest::newRow("NUL-separated pieces, none absolute")
        << octets("\xff\xfe\0relative/path\0\0..\0~/x\0\x7f");
  }
  void garbageFromTheSocketIsIgnored() {
    QFETCH(QByteArray, donnees);
    const QString nom = QStringLiteral("bm-test-garbage-%1").arg(QCoreApplication::applicationPid());
    OpenDocsServer serveur;
    QVERIFY(serveur.ecouter(nom));
    QSignalSpy recu(&serveur, &OpenDocsServer::cheminsRecus);
    QSignalSpy vide(&serveur, &OpenDocsServer::lancementSansDocument);
    // ReceptionDocs emits recu when it has read a connection to its end, so waiting on it proves
    // the bytes were judged before nothing is found to have come out.
    QSignalSpy lu(serveur.findChild<ReceptionDocs*>(), &ReceptionDocs::recu);
    QLocalSocket s;
    s.connectToServer(nom);
    QVERIFY(s.waitForConnected(TestSupport::kAttenteMs));
    s.write(donnees);
    QVERIFY(s.waitForBytesWritten(TestSupport::kAttenteMs));
    s.disconnectFromServer();
    // The server has read the connection to its end and judged it.
    QTRY_COMPARE_WITH_TIMEOUT(lu.size(), 1, TestSupport::kAttenteMs);
    QCOMPARE(recu.size(), 0);
    QCOMPARE(vide.size(), 0);
    QVERIFY(lots_.isEmpty());
  }

  // A hand-over during start-up is taken at once, but its path waits behind the command line's.
  // Both go in one batch, command-line path first, once the flags are set.
  void secondLaunchDuringStartupWaits() {
    Fncts::AinitProg = false;
    Fncts::DrapMenu = false;
    const QString nom = QStringLiteral("bm-test-early-%1").arg(QCoreApplication::applicationPid());
    OpenDocsServer serveur;
    QVERIFY(serveur.ecouter(nom));
    serveur.livrerApresDemarrage({fichiers_[0]});  // the command line's
    QCOMPARE(transmettreEnParallele({fichiers_[1]}, nom), OpenDocsServer::Remise::Prise);
    attenteRegardee(serveur);
    QVERIFY(lots_.isEmpty());
    Fncts::DrapMenu = true;
    Fncts::AinitProg = true;
    QTRY_COMPARE_WITH_TIMEOUT(lots_.size(), 1, TestSupport::kAttenteMs);
    QCOMPARE(lots_[0], (QStringList{fichiers_[0], fichiers_[1]}));
  }

  void namesThatAreNotUtf8() {
    // The raw name ends in byte 0xff; encodeName of the batch's path must give these exact bytes
    // back.
    const QByteArray brut = platform::encodeName(tree_->root()) + "/caf\xff.txt";
    const QString chemin = platform::decodeName(brut);
    // QFile would lose the byte: make the file through the raw name.
    FILE* fp = std::fopen(brut.constData(), "w");
    QVERIFY(fp);
    std::fclose(fp);
    // From the raw command line...
    QByteArray prog("brindlemorrow");
    QByteArray arg = brut;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    // With argc 2 only argv[1] is read; argv[0] is skipped, and the bytes are decoded the same way
    // as decodeName.
    QCOMPARE(OpenDocsServer::cheminsArgv(2, argv), QStringList{chemin});
    // ...through a second launch, to the batch.
    const QString nom = QStringLiteral("bm-test-bytes-%1").arg(QCoreApplication::applicationPid());
    OpenDocsServer serveur;
    QVERIFY(serveur.ecouter(nom));
    QCOMPARE(transmettreEnParallele({chemin}, nom), OpenDocsServer::Remise::Prise);
    QTRY_COMPARE_WITH_TIMEOUT(lots_.size(), 1, TestSupport::kAttenteMs);
    QCOMPARE(lots_[0], QStringList{chemin});
    QCOMPARE(platform::encodeName(lots_[0][0]), brut);
  }

  void noRunningProgramNoHandOver() {
    // With no server listening on the name, there is no one to hand over to.
    QCOMPARE(OpenDocsServer::transmettre({fichiers_[0]}, QStringLiteral("bm-test-nobody-%1").arg(QCoreApplication::applicationPid())),
             OpenDocsServer::Remise::SansProgramme);
  }

  // Paths given before start-up ends wait until both flags are set, then go as one batch in their
  // order.
  void launchPathsWaitForStartup() {
    Fncts::AinitProg = false;
    Fncts::DrapMenu = false;
    OpenDocsServer serveur;
    serveur.livrerApresDemarrage({fichiers_[2], fichiers_[3]});
    attenteRegardee(serveur);
    QVERIFY(lots_.isEmpty());
    Fncts::DrapMenu = true;
    Fncts::AinitProg = true;
    QTRY_COMPARE_WITH_TIMEOUT(lots_.size(), 1, TestSupport::kAttenteMs);
    QCOMPARE(lots_[0], (QStringList{fichiers_[2], fichiers_[3]}));
  }

  void argumentsBecomeAbsolutePaths() {
    // Changes the process's current folder, which stays changed for the rest of the run.
    QDir::setCurrent(tree_->root());
    const QStringList out = OpenDocsServer::cheminsArguments(
        {"f0.txt", "", QUrl::fromLocalFile(fichiers_[1]).toString(), tree_->root() + "//f2.txt"});
    // A relative name resolves against the current folder, the empty argument is dropped, the file
    // URL becomes its path and the double slash is collapsed.
    QCOMPARE(out, (QStringList{fichiers_[0], fichiers_[1], fichiers_[2]}));
  }
};

QTEST_MAIN(TstAppDocs)
#include "tst_appdocs.moc"
