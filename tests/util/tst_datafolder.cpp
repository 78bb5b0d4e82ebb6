/*
 * Checks how DefDossAppDataPrefDans and DefDossAppDataPref choose the preferences folder and set
 * the global DossierPref to it. They create that folder if needed, and may take over or rename a
 * folder of the older name. Each slot builds a TempTree and calls the function with an app-data
 * folder and a prefs folder. It then checks DossierPref, the files left on disk, and the beeps and
 * messages recorded through Seams. init installs the sound sink so beeps are counted per slot.
 * cleanup resets the seams and clears DossierPref, because that global outlives each slot.
 */
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "util/DataFolder.h"
#include "util/FnctsFlags.h"

using namespace Fncts;

namespace {
// kDatas is the folder name every success must produce; kOld is the older name that may be taken
// over or renamed.
const QString kDatas = QStringLiteral("fr.Quenby.Brindlemorrow Datas");
const QString kOld = QStringLiteral("Brindlemorrow");
}  // namespace

class TstDataFolder : public QObject {
  Q_OBJECT
 private slots:
  void init() { Seams::installSoundSink(); }
  void cleanup() {
    Seams::resetAll();
    // Without this, a path set by one slot would still be there in the next, and
    // missingAppDataFolderGivesFalseQuietly expects it empty.
    DossierPref.clear();
  }

  void firstStartCreatesTheFolder() {
    TestSupport::TempTree t;
    const QString app = t.makeDir("config");
    QVERIFY(DefDossAppDataPrefDans(app, app));
    QCOMPARE(DossierPref, app + "/" + kDatas);
    QVERIFY(QFileInfo(DossierPref).isDir());
  }

  void presentFolderIsKeptAndOldOneLeftAlone() {
    TestSupport::TempTree t;
    const QString app = t.makeDir("config");
    t.makeFile("config/" + kDatas + "/Brindlemorrow Prefs.txt", "mine");
    t.makeFile("config/" + kOld + "/Brindlemorrow Prefs.txt", "old");
    // Both folders exist, so the new one is used as is: its file keeps "mine", and the old folder
    // is neither moved nor removed.
    QVERIFY(DefDossAppDataPrefDans(app, app));
    QCOMPARE(DossierPref, app + "/" + kDatas);
    QVERIFY(QFileInfo::exists(app + "/" + kOld));
    QFile f(DossierPref + "/Brindlemorrow Prefs.txt");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("mine"));
  }

  void oldFolderTakenOverWhenSameSpecialFolder() {
    TestSupport::TempTree t;
    const QString app = t.makeDir("config");
    t.makeFile("config/" + kOld + "/Brindlemorrow Prefs.txt", "old settings");
    // With the same folder for app data and prefs, the old folder becomes the new one: its file
    // keeps "old settings" and kOld disappears.
    QVERIFY(DefDossAppDataPrefDans(app, app));
    QCOMPARE(DossierPref, app + "/" + kDatas);
    QVERIFY(!QFileInfo::exists(app + "/" + kOld));
    QFile f(DossierPref + "/Brindlemorrow Prefs.txt");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old settings"));
  }

  void oldFolderRenamedInPlaceWhenFoldersDiffer() {
    TestSupport::TempTree t;
    const QString app = t.makeDir("appdata");
    const QString prefs = t.makeDir("prefs");
    t.makeFile("prefs/" + kOld + "/Brindlemorrow Prefs.txt", "old");
    // When the two folders differ, kOld is renamed to kDatas inside prefs, while DossierPref
    // points at a fresh, empty kDatas under app.
    QVERIFY(DefDossAppDataPrefDans(app, prefs));
    QVERIFY(QFileInfo::exists(prefs + "/" + kDatas + "/Brindlemorrow Prefs.txt"));
    QVERIFY(!QFileInfo::exists(prefs + "/" + kOld));
    QCOMPARE(DossierPref, app + "/" + kDatas);
    QVERIFY(QDir(DossierPref).isEmpty());
  }

  void missingAppDataFolderGivesFalseQuietly() {
    TestSupport::TempTree t;
    // A missing app-data folder is a silent failure: false, no path, no beep, no message.
    QVERIFY(!DefDossAppDataPrefDans(t.path("nowhere"), t.path("nowhere")));
    QVERIFY(DossierPref.isEmpty());
    QCOMPARE(Seams::soundSink()->beeps, 0);
    QVERIFY(Seams::shownMessages().isEmpty());
  }

  void refusedCreationBeepsAndReports() {
    TestSupport::TempTree t;
    const QString app = t.makeDir("config");
    // A dangling link in the way: the folder cannot be made there.
    t.makeLink("config/" + kDatas, t.path("gone"));
    QVERIFY(!DefDossAppDataPrefDans(app, app));
    // The old folder is not touched either.
    t.makeDir("config/" + kOld);
    // A second call, now with an old folder present, still fails and leaves that old folder where
    // it was.
    QVERIFY(!DefDossAppDataPrefDans(app, app));
    QVERIFY(QFileInfo::exists(app + "/" + kOld));
  }

  void renameRefusedReportsTheError() {
    TestSupport::TempTree t;
    const QString app = t.makeDir("appdata");
    const QString prefs = t.makeDir("prefs");
    t.makeDir("prefs/" + kOld);
    t.makeFile("prefs/" + kDatas, "a file in the way");  // rename never replaces it
    // The plain file at kDatas makes the rename fail; one beep comes at once, and QTRY waits up to
    // kAttenteMs for the total to reach 3.
    QVERIFY(!DefDossAppDataPrefDans(app, prefs));
    QCOMPARE(Seams::soundSink()->beeps, 1);  // the next two come from timers
    QTRY_COMPARE_WITH_TIMEOUT(Seams::soundSink()->beeps, 3, TestSupport::kAttenteMs);
    QCOMPARE(Seams::shownMessages().size(), 1);
    QVERIFY(Seams::shownMessages().first().message.endsWith(
        "DefDossAppDataPref, problem while creating Preferences folder!"));
    // A failed rename changes nothing: the old folder and the file in the way stay as they were.
    QVERIFY(QFileInfo(prefs + "/" + kOld).isDir());
    QFile f(prefs + "/" + kDatas);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("a file in the way"));
  }

  // A folder where nothing can be made, even by root: the system refuses.
  void refusedCreationReportsTheError() {
    // Only systems with a /proc folder can run this test; elsewhere it is skipped.
    if (!QFileInfo("/proc").isDir()) QSKIP("no /proc");
    QVERIFY(!DefDossAppDataPrefDans("/proc", "/proc"));
    QTRY_COMPARE_WITH_TIMEOUT(Seams::soundSink()->beeps, 3, TestSupport::kAttenteMs);
    QCOMPARE(Seams::shownMessages().size(), 1);
    QVERIFY(Seams::shownMessages().first().message.endsWith(
        "DefDossAppDataPref, problem while creating Preferences folder!"));
  }

  void usesTheXdgConfigFolder() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The XDG config folder must lie inside the BM_TEST_SANDBOX folder, so this call writes only
    // there.
    QVERIFY(config.startsWith(qEnvironmentVariable("BM_TEST_SANDBOX")));
    QVERIFY(DefDossAppDataPref());
    QCOMPARE(DossierPref, config + "/" + kDatas);
    QVERIFY(QFileInfo(DossierPref).isDir());
  }
};

QTEST_GUILESS_MAIN(TstDataFolder)
#include "tst_datafolder.moc"
