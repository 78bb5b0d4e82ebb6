// Rename, copy and link creation: none of them ever replaces an existing item.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/CopyDestination.h"
#include "platform/ItemDates.h"
#include "platform/ItemFlags.h"
#include "platform/ItemInfo.h"
#include "platform/Links.h"
#include "platform/Listing.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/QuickStat.h"
#include "platform/TestSteps.h"
#include "platform/Rename.h"
#include "platform/Seams.h"
#include "platform/TemporaryNames.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ParChemin.h"

using TestSupport::TempTree;
using TestSupport::listedNames;
using TestSupport::readFile;

namespace {
// A small tree with one item of each kind as possible destinations.
void fillDestinations(TempTree& t) {
  // src.txt and srcdir are the sources; each other item is a destination of a different kind: a
  // file, a folder with content, an empty folder, a link to file.txt and a link whose target is
  // never made, so a test can check that neither a link nor its target is touched.
  t.makeFile("src.txt", "source");
  t.makeDir("srcdir");
  t.makeFile("srcdir/inner.txt", "inner");
  t.makeFile("file.txt", "keep");
  t.makeDir("folder");
  t.makeDir("emptyfolder");
  t.makeFile("folder/in.txt", "in");
  t.makeLink("link", t.path("file.txt"));
  t.makeLink("dangling", t.path("nothing-here"));
}

// A descriptor on a folder for renameInFolder, closed with the scope.
struct DossierOuvert {
  // The descriptor can be negative when the folder cannot be opened, which is why the tests check
  // fd before relying on it; it is closed when the object goes out of scope.
  explicit DossierOuvert(const QString& path) : fd(platform::openFolderForLookups(platform::encodeName(path))) {}
  ~DossierOuvert() { platform::closeFolder(fd); }
  int fd;
};
}  // namespace

class TstPlatformRename : public QObject {
  Q_OBJECT
 private slots:
  // Runs after each test function, so a hook one test sets, such as the final-step hook, never
  // acts in the next.
  void cleanup() { Seams::resetAll(); }
  // Two sources crossed with five destinations give ten rows, each a file or a folder renamed onto
  // an existing item of another kind.
  void renameNeverReplaces_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("dest");
    for (const char* src : {"src.txt", "srcdir"})
      for (const char* dst : {"file.txt", "folder", "emptyfolder", "link", "dangling"})
        QTest::addRow("%s onto %s", src, dst) << QString(src) << QString(dst);
  }
  void renameNeverReplaces() {
    QFETCH(QString, source);
    QFETCH(QString, dest);
    TempTree t;
    fillDestinations(t);
    // The identity taken before lets the test tell the same item from a new one put under the same
    // name.
    const platform::ItemInfo before = platform::itemInfo(t.path(dest));
    QString error;
    QVERIFY(!platform::renameInPlace(t.path(source), dest, &error));
    QVERIFY(!error.isEmpty());
    const DossierOuvert d(t.root());
    QVERIFY(d.fd >= 0);
    // Cleared so the next non-empty check shows that renameInFolder wrote its own message and did
    // not just leave the first one.
    error.clear();
    QVERIFY(!platform::renameInFolder(d.fd, t.path(source), dest, &error));
    QVERIFY(!error.isEmpty());
    // Both items are still there, unchanged.
    QVERIFY(platform::exists(t.path(source)));
    const platform::ItemInfo after = platform::itemInfo(t.path(dest));
    QVERIFY(after.identity.matches(before.identity));
    QCOMPARE(after.isLink, before.isLink);
    QCOMPARE(after.linkTarget, before.linkTarget);
    QCOMPARE(readFile(t.path("file.txt")), QByteArray("keep"));
    QCOMPARE(readFile(t.path("src.txt")), QByteArray("source"));
  }

  // Each name must reach the file system as one name, byte for byte, whatever shell-like or
  // Unicode shape it has.
  void renameOddNames_data() {
    QTest::addColumn<QString>("newName");
    QTest::newRow("spaces") << "a name with  spaces ";
    QTest::newRow("quotes") << "it's \"quoted\"";
    QTest::newRow("newline") << "line\nbreak";
    QTest::newRow("leading dash") << "-rf";
    QTest::newRow("nfc") << QString::fromUtf8("caf\xc3\xa9");
    QTest::newRow("nfd") << QString::fromUtf8("cafe\xcc\x81");
    // A name holding the byte 0xE9 alone, which is not UTF-8, in the QString form decodeName gives
    // it.
    QTest::newRow("not utf-8") << platform::decodeName("caf\xe9");
    QTest::newRow("leading dot") << ".hidden-now";
  }
  void renameOddNames() {
    QFETCH(QString, newName);
    TempTree t;
    t.makeFile("plain.txt", "data");
    QVERIFY(platform::renameInPlace(t.path("plain.txt"), newName));
    // Exactly one name is listed: the item moved, and no copy or leftover stays under the old
    // name.
    QCOMPARE(listedNames(t.root()), QStringList{newName});
    // NFC and NFD are different names here: renaming back to the other form works too.
    QVERIFY(platform::renameInPlace(t.path(newName), "plain.txt"));
    QCOMPARE(readFile(t.path("plain.txt")), QByteArray("data"));
    // The same through the open folder, there and back.
    const DossierOuvert d(t.root());
    QVERIFY(platform::renameInFolder(d.fd, t.path("plain.txt"), newName));
    QCOMPARE(listedNames(t.root()), QStringList{newName});
    QVERIFY(platform::renameInFolder(d.fd, t.path(newName), "plain.txt"));
    QCOMPARE(readFile(t.path("plain.txt")), QByteArray("data"));
  }

  // Renaming "other" to the NFD spelling must not land on the NFC file: two items are listed and
  // the NFC one keeps its content.
  void nfcAndNfdAreDistinctNames() {
    TempTree t;
    t.makeFile(QString::fromUtf8("caf\xc3\xa9"), "nfc");
    t.makeFile("other", "x");
    QVERIFY(platform::renameInPlace(t.path("other"), QString::fromUtf8("cafe\xcc\x81")));
    QCOMPARE(listedNames(t.root()).size(), 2);
    QCOMPARE(readFile(t.path(QString::fromUtf8("caf\xc3\xa9"))), QByteArray("nfc"));
  }

  // Each of these would not be a single new name in the same folder: nothing, a path into a
  // subfolder, the folder itself or its parent.
  void badNewNamesRefused_data() {
    QTest::addColumn<QString>("newName");
    QTest::newRow("empty") << "";
    QTest::newRow("slash") << "a/b";
    QTest::newRow("dot") << ".";
    QTest::newRow("dotdot") << "..";
  }
  void badNewNamesRefused() {
    QFETCH(QString, newName);
    TempTree t;
    t.makeDir("sub");
    t.makeFile("f.txt", "data");
    QVERIFY(!platform::renameInPlace(t.path("f.txt"), newName));
    const DossierOuvert d(t.root());
    QVERIFY(!platform::renameInFolder(d.fd, t.path("f.txt"), newName));
    QCOMPARE(readFile(t.path("f.txt")), QByteArray("data"));
    // The listing is as it was: nothing was moved into sub through "a/b" nor out to the parent.
    QCOMPARE(listedNames(t.root()), (QStringList{"f.txt", "sub"}));
  }

  void renameInFolderWorksOnTheOpenFolder() {
    // The descriptor names the folder, whatever its path has become: an item
    // moved under its folder's back is looked up where the folder now stands.
    TempTree t;
    t.makeFile("d/a", "A");
    const DossierOuvert d(t.path("d"));
    QVERIFY(d.fd >= 0);
    QVERIFY(platform::renameInFolder(d.fd, t.path("d/a"), "b"));
    QCOMPARE(readFile(t.path("d/b")), QByteArray("A"));
    // A missing item is an error, and nothing appears.
    QVERIFY(!platform::renameInFolder(d.fd, t.path("d/none"), "c"));
    QCOMPARE(listedNames(t.path("d")), QStringList{"b"});
    // Without a descriptor the path is used.
    QVERIFY(platform::renameInFolder(-1, t.path("d/b"), "c"));
    QCOMPARE(readFile(t.path("d/c")), QByteArray("A"));
    // A case-only change and the same name: as renameInPlace does them.
    QVERIFY(platform::renameInFolder(d.fd, t.path("d/c"), "C"));
    QVERIFY(platform::renameInFolder(d.fd, t.path("d/C"), "C"));
    QCOMPARE(listedNames(t.path("d")), QStringList{"C"});
  }

  // Renaming a missing item to its own name fails as well, rather than passing as a change with
  // nothing to do.
  void renameOfAMissingItemFails() {
    TempTree t;
    QVERIFY(!platform::renameInPlace(t.path("none"), "none"));
    QVERIFY(!platform::renameInPlace(t.path("none"), "other"));
    QVERIFY(!platform::exists(t.path("other")));
  }

  // The new spelling differs only by case, for a file and for a folder; both must be accepted as
  // renames and not refused as existing names.
  void caseOnlyRename() {
    TempTree t;
    t.makeFile("report.txt", "data");
    t.makeDir("folder");
    QVERIFY(platform::renameInPlace(t.path("report.txt"), "Report.TXT"));
    QVERIFY(platform::renameInPlace(t.path("folder"), "FOLDER"));
    QCOMPARE(listedNames(t.root()), (QStringList{"FOLDER", "Report.TXT"}));
  }

  // After the two steps only the new name is listed, so the temporary name in between was given
  // up.
  void twoStepRenameLeavesNothingBehind() {
    TempTree t;
    t.makeFile("report.txt", "data");
    QString error;
    QVERIFY(parChemin::renameThroughTemporary(t.path("report.txt"), t.path("REPORT.txt"), &error));
    QCOMPARE(listedNames(t.root()), QStringList{"REPORT.txt"});
    QCOMPARE(readFile(t.path("REPORT.txt")), QByteArray("data"));
  }

  void twoStepRenameNeverReplacesAndPutsBack() {
    // Two names for one file (a hard link): the case-only path must not let
    // one name replace the other.
    TempTree t;
    t.makeFile("abc", "data");
    // ABC becomes a second name of the same file, so a case-only rename of abc would meet an
    // existing item.
    QCOMPARE(::link(QFile::encodeName(t.path("abc")).constData(), QFile::encodeName(t.path("ABC")).constData()), 0);
    QVERIFY(!platform::renameInPlace(t.path("abc"), "ABC"));
    QVERIFY(!parChemin::renameThroughTemporary(t.path("abc"), t.path("ABC"), nullptr));
    const DossierOuvert d(t.root());
    QVERIFY(!platform::renameInFolder(d.fd, t.path("abc"), "ABC"));
    // Both names remain after each of the three ways refuses.
    QCOMPARE(listedNames(t.root()), (QStringList{"ABC", "abc"}));
  }

  // Another program swaps the folder for a link to another one between the
  // two steps of the two-step ways: the item ends in its own folder, and the
  // other folder's item of the same name is never touched.
  void twoStepsStayInTheFolder_data() {
    QTest::addColumn<bool>("byLink");
    QTest::newRow("through a hard link") << true;
    QTest::newRow("through a temporary name") << false;
  }
  // Between the steps the hook moves d to d.old and puts a link to outside under d's name; the
  // checks show the second step still acts in the folder the first one used.
  void twoStepsStayInTheFolder() {
    QFETCH(bool, byLink);
    TempTree t;
    t.makeFile("d/report.txt", "data");
    t.makeFile("outside/report.txt", "other");
    // A snapshot of outside, compared at the end, shows the other folder's report.txt was neither
    // moved nor replaced.
    const auto outside = TestSupport::treeState(t.path("outside"));
    const auto swap = [&] {
      QCOMPARE(::rename(QFile::encodeName(t.path("d")), QFile::encodeName(t.path("d.old"))), 0);
      QCOMPARE(::symlink(QFile::encodeName(t.path("outside")), QFile::encodeName(t.path("d"))), 0);
    };
    platform::detail::setStepHook([&](const platform::detail::StepAt& at) {
      if (at.step == platform::detail::Step::MoveLinked || at.step == platform::detail::Step::CaseBetween) swap();
    });
    const bool ok = byLink ? parChemin::renameByWayAround(t.path("d/report.txt"), t.path("d/REPORT.txt"), nullptr)
                           : parChemin::renameThroughTemporary(t.path("d/report.txt"), t.path("d/REPORT.txt"), nullptr);
    // Cleared before the checks, so no later platform call in this test meets the swap again.
    platform::detail::setStepHook({});
    QVERIFY(ok);
    QCOMPARE(listedNames(t.path("d.old")), QStringList{"REPORT.txt"});
    QCOMPARE(readFile(t.path("d.old/REPORT.txt")), QByteArray("data"));
    QCOMPARE(TestSupport::treeState(t.path("outside")), outside);
  }

  // A kill between the two steps of a case-only change leaves the user's
  // item beside its new name, visible, under a name no clean-up of the
  // program's temporary items takes (a copy into that folder keeps it).
  void killBetweenTheTwoSteps_data() {
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::newRow("short name") << QByteArray("report.txt") << QByteArray("REPORT.txt");
    // A 255-byte name leaves no room to add to it: the kept name must be cut to fit, for example
    // the first 200 A's followed by ".bm-rename-" and more, at most 255 bytes in all.
    QTest::newRow("longest name") << QByteArray(255, 'a') << QByteArray(255, 'A');
  }
  void killBetweenTheTwoSteps() {
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    TempTree t;
    // makeRawFile takes the name as bytes, so the 255-byte names are made exactly as given.
    QVERIFY(TestSupport::makeRawFile(t.root(), from, "data"));
    t.makeFile("other", "o");
    const pid_t child = ::fork();
    if (child == 0) {
      // The child leaves with _exit(9) at the step between the two moves, so the exit status shows
      // where it stopped; exit 0 would mean the rename ran to its end.
      platform::detail::setStepHook([](const platform::detail::StepAt& at) {
        if (at.step == platform::detail::Step::CaseBetween) ::_exit(9);
      });
      parChemin::renameThroughTemporary(t.root() + '/' + QString::fromLatin1(from),
                                               t.root() + '/' + QString::fromLatin1(to), nullptr);
      ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 9);
    const QList<QByteArray> left = TestSupport::rawNames(t.root());
    // Two entries: "other" and the user's item under its in-between name, so nothing else of the
    // dead run stays.
    QCOMPARE(left.size(), 2);  // "other" and the item
    const QByteArray kept = left.value(0) == "other" ? left.value(1) : left.value(0);
    QVERIFY2(kept.startsWith(to.left(200)) && kept.contains(".bm-rename-") && kept.size() <= 255, kept.constData());
    // isTemporaryName must not claim it, or a clean-up of temporaries could remove the user's only
    // copy of the file.
    QVERIFY(!platform::isTemporaryName(kept));
    t.makeFile("elsewhere/x", "x");
    // A copy into the same folder is a later run writing there; the kept item must still be there
    // with its content afterwards.
    QVERIFY(parChemin::copy(platform::CopyDestination(t.root()), t.path("elsewhere/x")));
    QCOMPARE(TestSupport::readFile(t.root() + '/' + QString::fromLatin1(kept)), QByteArray("data"));
  }

  // A rename by name reached another item X, now under "new"; it goes back
  // to its name, checked on the way, while another program exchanges items
  // or takes names right before each move (the final-step seam: at "new",
  // then at the private name). Whatever is not X goes back where it was
  // found; nothing is replaced, nothing is lost.
  void putBackChecksWhatItMoves_data() {
    QTest::addColumn<bool>("folder");   // X is a folder holding a file
    QTest::addColumn<QString>("other");  // what the other program does
    for (bool folder : {false, true})
      for (const char* other : {"nothing", "exchange at the name", "exchange aside", "name taken", "both names taken"})
        QTest::addRow("%s, %s", folder ? "folder" : "file", other) << folder << QString(other);
  }
  void putBackChecksWhatItMoves() {
    QFETCH(bool, folder);
    QFETCH(QString, other);
    TempTree t;
    // The name to go back to holds the byte 0xFF, which is not UTF-8, so the put-back has to work
    // on raw bytes.
    const QByteArray back("vieux\xff"), d = QFile::encodeName(t.path("d")), y = QFile::encodeName(t.path("out/y"));
    if (folder) t.makeFile("d/new/in", "X");
    else t.makeFile("d/new", "X");
    t.makeFile("out/y", "Y");
    // X's identity, read without following links, is what the put-back checks each item it moves
    // against.
    const platform::ItemIdentity x = platform::identityOf(t.path("d/new"), false);
    const DossierOuvert dossier(t.path("d"));
    // renameat2 with RENAME_EXCHANGE swaps d/<name> and out/y in one step, so X leaves the folder
    // and Y stands where X was.
    auto exchange = [&](const QByteArray& name) {
      QCOMPARE(::renameat2(AT_FDCWD, (d + '/' + name).constData(), AT_FDCWD, y.constData(), RENAME_EXCHANGE), 0);
    };
    QByteArray aside;
    // Called with the name about to be moved: first "new", then the private name beside it. On
    // "new" only the exchange there acts; on the private name the hook records it and may exchange
    // it, take the name to go back to, or also take "new".
    Seams::setFinalStepHook([&](const QByteArray& name) {
      if (name == "new") {
        if (other == "exchange at the name") exchange(name);
        return;
      }
      aside = name;
      if (other == "exchange aside") exchange(name);
      if (other.endsWith("taken")) QVERIFY(TestSupport::makeRawFile(t.path("d"), back, "taken"));
      if (other == "both names taken") t.makeFile("d/new", "taken too");
    });
    // Starts as "unset" so the check below proves returnTakenInFolder wrote it, empty or the
    // private name.
    QByteArray stray = "unset";
    const bool ok = platform::returnTakenInFolder(dossier.fd, "new", x, back, &stray);
    Seams::setFinalStepHook({});

    // Any interference makes the put-back fail; only the undisturbed run succeeds.
    QCOMPARE(ok, other == "nothing");
    // The private name is built from the name to go back to plus ".bm-rename-"; with the exchange
    // at "new" the hook never reached a second name, so aside stays empty.
    QVERIFY(aside.startsWith(back + ".bm-rename-") || other.startsWith("exchange at"));
    // Only when both names are taken does X have to stay under the private name, and that name is
    // what stray reports.
    QCOMPARE(stray, other == "both names taken" ? aside : QByteArray());
    // Where X and Y stand, as expected for each case.
    QMap<QByteArray, QByteArray> expected{{"d", "<dir>"}, {"out", "<dir>"}};
    auto put = [&](const QByteArray& rel, bool isX) {
      // A folder X counts as its folder entry plus the file "in" it holds.
      if (isX && folder) expected.insert(rel, "<dir>"), expected.insert(rel + "/in", "X");
      else expected.insert(rel, isX ? "X" : "Y");
    };
    if (other == "nothing") put("d/" + back, true), put("out/y", false);
    if (other == "exchange at the name") put("d/new", false), put("out/y", true);
    // Y, exchanged in under the private name, is not X and so stays there; X stays at out/y where
    // the exchange put it.
    if (other == "exchange aside") put("d/" + aside, false), put("out/y", true);
    // Their file under the name to go back to is never replaced, and Y is not touched.
    if (other.endsWith("taken")) expected.insert("d/" + back, "taken"), put("out/y", false);
    if (other == "name taken") put("d/new", true);
    // With "new" taken too, X has nowhere to go and stays under the private name.
    if (other == "both names taken") expected.insert("d/new", "taken too"), put("d/" + aside, true);
    QCOMPARE(TestSupport::treeState(t.root()), expected);
  }

  void putBackRefusesBadNames() {
    TempTree t;
    t.makeFile("new", "X");
    const DossierOuvert dossier(t.root());
    const platform::ItemIdentity x = platform::identityOf(t.path("new"), false);
    for (const QByteArray& back : {QByteArray(), QByteArray("."), QByteArray(".."), QByteArray("a/b")})
      QVERIFY(!platform::returnTakenInFolder(dossier.fd, "new", x, back));
    // Unlike renameInFolder, there is no falling back to a path here: without a descriptor the
    // put-back fails.
    QVERIFY(!platform::returnTakenInFolder(-1, "new", x, "old"));
    QCOMPARE(listedNames(t.root()), QStringList{"new"});
  }

  // Each existing destination kind is refused; the dangling link keeps its target, so the refusal
  // did not pass through it.
  void renameByWayAroundNeverReplaces() {
    TempTree t;
    fillDestinations(t);
    for (const char* dest : {"file.txt", "folder", "link", "dangling"})
      QVERIFY2(!parChemin::renameByWayAround(t.path("src.txt"), t.path(dest), nullptr), dest);
    QCOMPARE(platform::linkTarget(t.path("dangling")), t.path("nothing-here"));
    QVERIFY(parChemin::renameByWayAround(t.path("src.txt"), t.path("moved.txt"), nullptr));
    QVERIFY(!platform::exists(t.path("src.txt")));
    QCOMPARE(readFile(t.path("moved.txt")), QByteArray("source"));
    // A dangling link is moved as the link itself and stays broken under its new name.
    QVERIFY(parChemin::renameByWayAround(t.path("dangling"), t.path("dangling2"), nullptr));
    QVERIFY(platform::isBrokenLink(t.path("dangling2")));
  }

  void renameMovesALinkNotItsTarget() {
    TempTree t;
    t.makeDir("dir");
    t.makeFile("dir/f", "x");
    t.makeLink("ld", t.path("dir"));
    // The link is renamed; the folder it points to and its content stay as they were.
    QVERIFY(platform::renameInPlace(t.path("ld"), "ld2"));
    QVERIFY(platform::isSymLink(t.path("ld2")));
    QCOMPARE(readFile(t.path("dir/f")), QByteArray("x"));
  }

  // Eight rows: the two sources crossed with the four destinations other than the empty folder.
  void copyNeverReplaces_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("dest");
    for (const char* src : {"src.txt", "srcdir"})
      for (const char* dst : {"file.txt", "folder", "link", "dangling"})
        QTest::addRow("%s onto %s", src, dst) << QString(src) << QString(dst);
  }
  void copyNeverReplaces() {
    QFETCH(QString, source);
    QFETCH(QString, dest);
    TempTree t;
    fillDestinations(t);
    const platform::ItemInfo before = platform::itemInfo(t.path(dest));
    // The copy names the destination explicitly, so each row copies onto an existing item, which
    // must be refused.
    QVERIFY(!parChemin::copy(platform::CopyDestination(t.root()), t.path(source), dest));
    const platform::ItemInfo after = platform::itemInfo(t.path(dest));
    QVERIFY(after.identity.matches(before.identity));
    QCOMPARE(after.linkTarget, before.linkTarget);
    QCOMPARE(readFile(t.path("file.txt")), QByteArray("keep"));
    // The folder keeps only its own file: nothing of the source was merged into it.
    QCOMPARE(listedNames(t.path("folder")), QStringList{"in.txt"});
    // The dangling link's missing target was not made by writing through the link.
    QVERIFY(!platform::exists(t.path("nothing-here")));
  }

  void copyTreeWithLinksAsLinks() {
    TempTree t;
    t.makeFile("src/a.txt", "A");
    t.makeFile("src/sub/.hidden-file", "H");
    t.makeLink("src/to-a", "a.txt");
    t.makeLink("src/broken", t.path("gone"));
    t.makeDir("outside");
    t.makeFile("outside/big", "must not be copied");
    t.makeLink("src/to-outside", t.path("outside"));
    ::chmod(QFile::encodeName(t.path("src/a.txt")).constData(), 0444);
    // Links are copied as links: to-a keeps its relative target, broken stays broken, and
    // to-outside does not bring outside/big into the copy.
    QVERIFY(parChemin::copy(platform::CopyDestination(t.root()), t.path("src"), "copy"));
    QCOMPARE(listedNames(t.path("copy")), (QStringList{"a.txt", "broken", "sub", "to-a", "to-outside"}));
    QCOMPARE(readFile(t.path("copy/a.txt")), QByteArray("A"));
    QCOMPARE(readFile(t.path("copy/sub/.hidden-file")), QByteArray("H"));
    QCOMPARE(platform::linkTarget(t.path("copy/to-a")), QString("a.txt"));
    QVERIFY(platform::isBrokenLink(t.path("copy/broken")));
    QVERIFY(platform::isSymLink(t.path("copy/to-outside")));
    QVERIFY(platform::isLocked(t.path("copy/a.txt")));
    // The modification date is carried from the source as well as the read-only state.
    QCOMPARE(platform::modificationDate(t.path("copy/a.txt")), platform::modificationDate(t.path("src/a.txt")));
  }

  void copyRefusesADestinationInsideTheSource_data() {
    QTest::addColumn<QString>("dest");
    QTest::newRow("child") << "src/copy";
    QTest::newRow("grandchild") << "src/sub/copy";
    QTest::newRow("through a link") << "linktosub/copy";
  }
  void copyRefusesADestinationInsideTheSource() {
    QFETCH(QString, dest);
    TempTree t;
    t.makeFile("src/sub/f", "x");
    t.makeLink("linktosub", t.path("src/sub"));
    // The destination folder is the parent of each row's path; for "linktosub/copy" that is a link
    // resolving into src/sub, which must be refused like a real subfolder.
    QVERIFY(!parChemin::copy(platform::CopyDestination(platform::parentPath(t.path(dest))), t.path("src"), "copy"));
    QCOMPARE(listedNames(t.path("src")), QStringList{"sub"});
    QCOMPARE(listedNames(t.path("src/sub")), QStringList{"f"});
  }

  void copyBesideTheSourceWithASimilarName() {
    TempTree t;
    t.makeFile("src/f", "x");
    // "src2" begins with "src" yet is not inside it, so the copy must go ahead.
    QVERIFY(parChemin::copy(platform::CopyDestination(t.root()), t.path("src"), "src2"));
    QCOMPARE(readFile(t.path("src2/f")), QByteArray("x"));
  }

  void failedFolderCopyRemovesWhatItMade() {
    // A named pipe cannot be copied: the copy fails after it made the folder and "a".
    TempTree t;
    t.makeFile("src/a", "A");
    // The pipe, named to sort between a and c, makes the copy fail midway.
    QCOMPARE(::mkfifo(QFile::encodeName(t.path("src/b-pipe")).constData(), 0644), 0);
    t.makeFile("src/c", "C");
    QString error;
    QVERIFY(!parChemin::copy(platform::CopyDestination(t.root()), t.path("src"), "copy", {}, &error));
    QVERIFY(!error.isEmpty());
    // The destination folder and whatever was copied into it are gone; the source is unchanged.
    QVERIFY(!platform::exists(t.path("copy")));
    QCOMPARE(listedNames(t.path("src")), (QStringList{"a", "b-pipe", "c"}));
  }

  void symLinkNeverReplaces_data() {
    QTest::addColumn<QString>("dest");
    QTest::newRow("file") << "file.txt";
    QTest::newRow("folder") << "folder";
    QTest::newRow("link") << "link";
    QTest::newRow("dangling link") << "dangling";
  }
  void symLinkNeverReplaces() {
    QFETCH(QString, dest);
    TempTree t;
    fillDestinations(t);
    const platform::ItemInfo before = platform::itemInfo(t.path(dest));
    // makeSymLink is asked for a link at an existing name; it must fail and leave the item, or the
    // link's target, as they were.
    QVERIFY(!parChemin::makeSymLink(t.path(dest), t.path("src.txt")));
    QVERIFY(platform::itemInfo(t.path(dest)).identity.matches(before.identity));
    QCOMPARE(platform::linkTarget(t.path(dest)), before.linkTarget);
  }

  void symLinkAndShortcutNames() {
    TempTree t;
    t.makeFile("docs/report.pdf", "pdf");
    t.makeDir("docs/-folder with 'quotes'");
    // The target's name starts with a dash and holds quotes; the link must reach it as given, and
    // isFolder with true follows the link to the folder.
    QVERIFY(parChemin::makeSymLink(t.path("alias"), t.path("docs/-folder with 'quotes'")));
    QVERIFY(platform::isFolder(t.path("alias"), true));
    QCOMPARE(platform::shortcutNameFor("report.pdf"), QString("report.lnk"));
    // Only the last extension is replaced: "archive.tar.gz" gives "archive.tar.lnk", a name with
    // no extension gets ".lnk" added, and a name that only starts with a dot keeps it whole.
    QCOMPARE(platform::shortcutNameFor("archive.tar.gz"), QString("archive.tar.lnk"));
    QCOMPARE(platform::shortcutNameFor("README"), QString("README.lnk"));
    QCOMPARE(platform::shortcutNameFor(".profile"), QString(".profile.lnk"));
  }
};

QTEST_MAIN(TstPlatformRename)
#include "tst_platform_rename.moc"
