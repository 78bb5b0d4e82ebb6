/*
 * Checks the start values of the Fncts globals, MsgBoxDev and PressPapTxt. MsgBoxDev must record a
 * message without using up a scripted answer, and must do so when called from a worker thread too.
 * PressPapTxt sets the clipboard text, or clears it when given an empty string.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

#include "app/PressPap.h"
#include "platform/Seams.h"
#include "util/DevMessage.h"
#include "util/FnctsFlags.h"
#include "tests/support/TestSupport.h"

class TstFlags : public QObject {
  Q_OBJECT
 private slots:
  // The start values the start-up relies on, before any window exists.
  void startValues() {
    QVERIFY(!Fncts::DrapMenu);
    QVERIFY(!Fncts::AinitProg);
    QVERIFY(!Fncts::DrapDiagBox);
    QVERIFY(!Fncts::ArretUrg.load());
    QVERIFY(!Fncts::AffHelpTag);
    QVERIFY(!Fncts::AlertVerAjour);
    QVERIFY(Fncts::TexteVerMaJ.isEmpty());
    QVERIFY(!Fncts::AlocaleProg.has_value());
    QVERIFY(!Fncts::DefAppEncod.has_value());
    QVERIFY(Fncts::DossierPref.isEmpty());
    QCOMPARE(Fncts::TabFontNoms.size(), 0);
    QCOMPARE(Fncts::TabFontTailles.size(), 0);
    QCOMPARE(Fncts::TabFontHauts.size(), 0);
  }

  void developerMessageIsRecordedAndLeavesScriptedAnswers() {
    Seams::pushMessageAnswer("Ok");
    Fncts::MsgBoxDev("Error ! Please contact the authors.\nX");
    QCOMPARE(Seams::shownMessages().size(), 1);
    // The recorded developer box carries icon value -1.
    QCOMPARE(Seams::shownMessages().first().icon, -1);
    // The "Ok" pushed above is still queued, so MsgBoxDev did not take a scripted answer.
    QVERIFY(Seams::hasMessageAnswer());
    Seams::resetAll();
  }

  void developerMessageFromAWorkerReachesTheInterfaceThread() {
    QThread* worker = QThread::create([] { Fncts::MsgBoxDev("from worker"); });
    worker->start();
    QVERIFY(worker->wait(TestSupport::kAttenteMs));
    delete worker;
    // The worker has already finished, yet the message shows up only as the interface thread
    // handles events, so QTRY waits for it.
    QTRY_COMPARE_WITH_TIMEOUT(Seams::shownMessages().size(), 1, TestSupport::kAttenteMs);
    QCOMPARE(Seams::shownMessages().first().message, QString("from worker"));
    Seams::resetAll();
  }

  void clipboard() {
    Fncts::PressPapTxt("ligne 1\nligne 2");
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("ligne 1\nligne 2"));
    // An empty string leaves the clipboard with empty text.
    Fncts::PressPapTxt("");
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
  }
};

QTEST_MAIN(TstFlags)
#include "tst_flags.moc"
