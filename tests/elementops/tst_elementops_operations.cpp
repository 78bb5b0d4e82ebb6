// Operations on elements on real trees: shortcuts and links, copy, delete,
// the hidden flag of many elements, and what the information dialog and the
// row marks show of an element.
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <thread>

#include "elementops/ChecksumFichier.h"
#include "elementops/InfoElement.h"
#include "elementops/LigneElement.h"
#include "elementops/OperationsElement.h"
#include "platform/CopyDestination.h"
#include "platform/Delete.h"
#include "platform/ItemFlags.h"
#include "platform/HeldFolder.h"
#include "platform/ItemInfo.h"
#include "platform/NameCodec.h"
#include "platform/PlacedItem.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ParChemin.h"

using TestSupport::TempTree;
using TestSupport::entryNames;
using TestSupport::readFile;

namespace {
// The item reached as a row added now would reach it.
platform::PlacedItem place(const QString& item) { return platform::PlacedItem(item, platform::placeOf(item)); }
}  // namespace

// Qt Test class whose private slots each build a throwaway tree with TempTree and then check on
// disk what link creation, copy, delete and the hidden switch leave behind. It also checks the
// pure text helpers behind a row's second column and the information dialog. Each slot with a
// _data suffix feeds rows to the slot of the same name, which reads them with QFETCH. Every slot
// makes its own TempTree, so slots share no state. The parChemin helpers take plain paths, while
// the ElementOps and platform calls take a PlacedItem or ItemPlace plus a HeldFolder.
class TstElementOpsOperations : public QObject {
  Q_OBJECT
 private slots:
  // --- Shortcuts and symbolic links ---
  void linkNames_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("raccourci");
    // The rows fix the shortcut naming rule: the part after the last dot is replaced by "lnk"
    // ("archive.tar.gz" gives "archive.tar.lnk", "notes." gives "notes.lnk"), a name with no dot
    // gets ".lnk" appended, and a leading dot like ".profile" does not count as a suffix.
    QTest::newRow("report.pdf") << "report.pdf" << "report.lnk";
    QTest::newRow("archive.tar.gz") << "archive.tar.gz" << "archive.tar.lnk";
    QTest::newRow("Makefile") << "Makefile" << "Makefile.lnk";
    QTest::newRow(".profile") << ".profile" << ".profile.lnk";
    QTest::newRow("notes.") << "notes." << "notes.lnk";
    QTest::newRow("Photos.2023") << "Photos.2023" << "Photos.lnk";
  }
  void linkNames() {
    QFETCH(QString, nom);
    QFETCH(QString, raccourci);
    // With true the shortcut name is derived; with false a symbolic link keeps the element's own
    // name unchanged.
    QCOMPARE(ElementOps::nomLien(nom, true), raccourci);
    QCOMPARE(ElementOps::nomLien(nom, false), nom);
    // Made for real: a link to the element's full path under that name.
    TempTree t;
    const QString element = nom == "Photos.2023" ? t.makeDir("src/" + nom) : t.makeFile("src/" + nom, "x");
    t.makeDir("dest");
    // Both calls target the same folder without clashing, because in every row the shortcut name
    // differs from the element's name.
    QCOMPARE(parChemin::creerAlias(element, t.path("dest"), true), 0);
    QCOMPARE(parChemin::creerAlias(element, t.path("dest"), false), 0);
    // The link stores the element's full absolute path, not a path relative to dest.
    QCOMPARE(platform::linkTarget(t.path("dest/" + raccourci)), element);
    QCOMPARE(platform::linkTarget(t.path("dest/" + nom)), element);
  }

  // The whole system, or a folder named through "..", is never an element:
  // every command refuses it where the element is reached, and leaves
  // nothing in the folder it would have written to.
  void theRootIsNeverAnElement_data() {
    QTest::addColumn<QString>("commande");
    QTest::addColumn<QString>("element");
    // Six commands times two paths make twelve rows; "d/.." names the temporary tree's own root.
    for (const char* commande : {"copie", "suppression", "lien", "raccourci", "sommes", "masquage"}) {
      QTest::addRow("%s de /", commande) << commande << "/";
      QTest::addRow("%s de d/..", commande) << commande << "d/..";
    }
  }
  void theRootIsNeverAnElement() {
    QFETCH(QString, commande);
    QFETCH(QString, element);
    TempTree t;
    t.makeFile("d/f", "f");
    t.makeDir("dest");
    // "/" is used as it is; the other row is made absolute inside the temporary tree.
    const QString chemin = element == "/" ? element : t.path(element);
    const platform::ItemPlace lieu = platform::placeOf(chemin);
    // Locating the item succeeds; the refusal must come only when it is reached, with EPERM.
    QVERIFY(lieu.known());
    const platform::PlacedItem atteint(chemin, lieu);
    QVERIFY(!atteint.ok());
    QCOMPARE(atteint.errorCode(), EPERM);
    const platform::HeldFolder dest(t.path("dest"));
    // Starting from true means a branch that did nothing would still fail the check below.
    bool fait = true;
    if (commande == "copie") fait = platform::CopyDestination(t.path("dest")).copy(atteint);
    else if (commande == "suppression") fait = platform::deleteTree(atteint);
    else if (commande == "lien") fait = ElementOps::creerAlias(chemin, lieu, dest, false) == 0;
    else if (commande == "raccourci") fait = ElementOps::creerAlias(chemin, lieu, dest, true) == 0;
    else if (commande == "sommes") fait = ElementOps::checksumsFichier(atteint, {"MD5"}).ok();
    else fait = platform::switchHidden({chemin}, {lieu}).value(0).ok();
    QVERIFY(!fait);
    // The destination stays empty and the sibling folder "d" keeps its single file.
    QVERIFY(entryNames(t.path("dest")).isEmpty());
    QCOMPARE(entryNames(t.path("d")), QStringList{"f"});
  }

  void aTakenNameIsNeverReplaced() {
    TempTree t;
    const QString pdf = t.makeFile("report.pdf", "pdf");
    const QString docx = t.makeFile("report.docx", "docx");
    t.makeDir("dest");
    QCOMPARE(parChemin::creerAlias(pdf, t.path("dest"), true), 0);
    // The docx maps to the same "report.lnk" name, so the call returns 1 and the first link keeps
    // pointing at the pdf.
    QCOMPARE(parChemin::creerAlias(docx, t.path("dest"), true), 1);
    QCOMPARE(platform::linkTarget(t.path("dest/report.lnk")), pdf);
    // A dangling link, a file and the element itself take a name too.
    t.makeLink("dest/gone.lnk", t.path("nowhere"));
    QCOMPARE(parChemin::creerAlias(t.makeFile("gone.txt"), t.path("dest"), true), 1);
    QCOMPARE(platform::linkTarget(t.path("dest/gone.lnk")), t.path("nowhere"));
    // A plain link keeps the element's name, which in its own folder is the element itself, so it
    // is refused and the pdf's bytes stay as they were.
    QCOMPARE(parChemin::creerAlias(pdf, t.root(), false), 1);
    QCOMPARE(readFile(pdf), QByteArray("pdf"));
    QCOMPARE(entryNames(t.path("dest")), (QStringList{"gone.lnk", "report.lnk"}));
  }

  // Links go into the folder as it was chosen: that folder swapped for a link
  // to another one meanwhile, the other gets nothing. A name that is not
  // UTF-8 keeps its bytes.
  void linksGoIntoTheFolderChosen() {
    TempTree t;
    // The name contains a byte that is not valid UTF-8; decodeName turns those raw bytes into the
    // QString the code works with.
    QVERIFY(TestSupport::makeRawFile(t.root(), "solo\xff.txt", "x"));
    const QString element = t.root() + "/" + platform::decodeName("solo\xff.txt");
    const QString dest = t.makeDir("dest"), ailleurs = t.makeDir("elsewhere");
    // The folder is held before the swap below, so the writes must follow the held folder, not its
    // path.
    const platform::HeldFolder tenu(dest);
    // The chosen folder is renamed away and its path replaced by a link to another folder.
    QVERIFY(QDir().rename(dest, t.path("dest.old")));
    t.makeLink("dest", ailleurs);
    QCOMPARE(ElementOps::creerAlias(element, platform::placeOf(element), tenu, false), 0);
    QCOMPARE(ElementOps::creerAlias(element, platform::placeOf(element), tenu, true), 0);
    QCOMPARE(TestSupport::rawNames(ailleurs), QList<QByteArray>());
    // Both entries land in the renamed folder with their raw bytes kept; the shortcut name swaps
    // ".txt" for ".lnk" without decoding the rest.
    QCOMPARE(TestSupport::rawNames(t.path("dest.old")), (QList<QByteArray>{"solo\xff.lnk", "solo\xff.txt"}));
    // treeState shows a link as "-> " followed by its target, here the element's encoded full
    // path.
    QCOMPARE(TestSupport::treeState(t.path("dest.old")).value("solo\xff.lnk"), "-> " + platform::encodeName(element));
    QVERIFY(parChemin::deleteTree(t.root()));  // QTemporaryDir cannot remove such names
  }

  // --- Copy ---
  void copyIntoItselfIsRefused_data() {
    QTest::addColumn<QString>("dest");
    QTest::newRow("the folder itself") << "src";
    QTest::newRow("a folder inside") << "src/sub";
    QTest::newRow("inside, through a link") << "link-to-sub";
    // Every row names src itself or a folder under it, reached directly, through a link, or with a
    // trailing slash.
    QTest::newRow("inside, with a trailing slash") << "src/sub/";
  }
  void copyIntoItselfIsRefused() {
    QFETCH(QString, dest);
    TempTree t;
    t.makeFile("src/sub/f", "x");
    t.makeLink("link-to-sub", t.path("src/sub"));
    QString error;
    // The copy must fail and fill in the error text.
    QVERIFY(!parChemin::copy(platform::CopyDestination(t.path(dest)), t.path("src"), {}, {}, &error));
    QVERIFY(!error.isEmpty());
    // src keeps exactly its one subfolder and that subfolder its one file, so no partial copy was
    // made inside it.
    QCOMPARE(entryNames(t.path("src")), QStringList{"sub"});
    QCOMPARE(entryNames(t.path("src/sub")), QStringList{"f"});
  }

  void copyOntoAnExistingNameFailsAndChangesNothing_data() {
    QTest::addColumn<QString>("source");
    // Each source kind meets an existing entry of the same name in b: a file, a folder with
    // different contents, and a plain file where the source is a link.
    for (const char* s : {"file.txt", "folder", "link"}) QTest::newRow(s) << QString(s);
  }
  void copyOntoAnExistingNameFailsAndChangesNothing() {
    QFETCH(QString, source);
    TempTree t;
    t.makeFile("a/file.txt", "new");
    t.makeFile("a/folder/inner", "new");
    // A relative link to "file.txt", copied as a link rather than as the file.
    t.makeLink("a/link", "file.txt");
    t.makeFile("b/file.txt", "old");
    t.makeFile("b/folder/other", "old");
    t.makeFile("b/link", "old");
    const auto avant = TestSupport::treeState(t.path("b"));
    QVERIFY(!parChemin::copy(platform::CopyDestination(t.path("b")), t.path("a/" + source)));
    QCOMPARE(TestSupport::treeState(t.path("b")), avant);  // no merge, no temporary left
  }

  void aFailedCopyLeavesNothing() {
    // A named pipe deep in the tree cannot be copied.
    TempTree t;
    t.makeFile("src/a/1", "1");
    t.makeFile("src/b/2", "2");
    // src/a is made read-only; since modes are kept on copy, a partial copy of it would be
    // read-only too, and the empty destination checked below requires that it is still removed.
    QVERIFY(::chmod(QFile::encodeName(t.path("src/a")).constData(), 0555) == 0);
    QCOMPARE(::mkfifo(QFile::encodeName(t.path("src/b/pipe")).constData(), 0644), 0);
    t.makeDir("dest");
    QString error;
    QVERIFY(!parChemin::copy(platform::CopyDestination(t.path("dest")), t.path("src"), {}, {}, &error));
    // The error names the entry that could not be copied.
    QVERIFY(error.contains("pipe"));
    QCOMPARE(entryNames(t.path("dest")), QStringList());
  }

  void aStoppedCopyLeavesNothing() {
    TempTree t;
    t.makeFile("src/a", "A");
    t.makeFile("big.bin", QByteArray(1 << 20, 'b'));
    t.makeDir("dest");
    // The stop flag is set before starting, so neither the folder nor the single large file may
    // leave anything in dest.
    std::atomic<bool> stop{true};
    QVERIFY(!parChemin::copy(platform::CopyDestination(t.path("dest")), t.path("src"), {}, {}, nullptr, &stop));
    QVERIFY(!parChemin::copy(platform::CopyDestination(t.path("dest")), t.path("big.bin"), {}, {}, nullptr, &stop));
    QCOMPARE(entryNames(t.path("dest")), QStringList());
  }

  void copyKeepsContentsModesDatesAndLinks() {
    TempTree t;
    // 25 178 169 bytes; each byte is i * 7 + (i >> 12) truncated to a char, so the content changes
    // with position and a misplaced or repeated block would fail the comparison.
    QByteArray gros(3 * (8 << 20) + 12345, Qt::Uninitialized);  // more than one chunk
    for (qsizetype i = 0; i < gros.size(); ++i) gros[i] = char(i * 7 + (i >> 12));
    t.makeFile("src/big.bin", gros);
    t.makeFile("src/ro/file", "R");
    // A relative link inside a read-only folder, which must be copied as a link with its text
    // unchanged.
    t.makeLink("src/ro/up", "../big.bin");
    QVERIFY(::chmod(QFile::encodeName(t.path("src/ro")).constData(), 0555) == 0);
    QVERIFY(::chmod(QFile::encodeName(t.path("src/big.bin")).constData(), 0640) == 0);
    t.makeDir("dest");
    QString error;
    QVERIFY2(parChemin::copy(platform::CopyDestination(t.path("dest")), t.path("src"), {}, {}, &error), qPrintable(error));
    QCOMPARE(TestSupport::treeState(t.path("dest/src")), TestSupport::treeState(t.path("src")));
    // The empty string compares the copied top folder itself.
    for (const char* rel : {"", "/big.bin", "/ro", "/ro/file"}) {
      const platform::ItemInfo a = platform::itemInfo(t.path(QString("src") + rel));
      const platform::ItemInfo b = platform::itemInfo(t.path(QString("dest/src") + rel));
      // Permission bits and modification times must match; the read-only folder is checked too.
      QCOMPARE(b.mode, a.mode);
      QCOMPARE(b.modified, a.modified);
    }
    // A single file, into another folder.
    QVERIFY(!parChemin::copy(platform::CopyDestination(t.path("dest/src")), t.path("src/big.bin")));  // "big.bin" is there
    t.makeDir("other");
    QVERIFY(parChemin::copy(platform::CopyDestination(t.path("other")), t.path("src/big.bin")));
    QCOMPARE(readFile(t.path("other/big.bin")), gros);
    // Only the file arrives; no folder is made around it.
    QCOMPARE(entryNames(t.path("other")), QStringList{"big.bin"});
  }

  // --- Delete ---
  void deletingALinkToAFolderRemovesTheLinkOnly() {
    TempTree t;
    t.makeFile("tree/keep", "k");
    const QString link = t.makeLink("link", t.path("tree"));
    // Removing the link must not descend into the tree it points to.
    QVERIFY(parChemin::deleteTree(link));
    QVERIFY(!platform::exists(link));
    QCOMPARE(readFile(t.path("tree/keep")), QByteArray("k"));
    // Also named with a trailing slash, as a folder chooser may give it.
    const QString link2 = t.makeLink("link2", t.path("tree"));
    // A trailing slash could resolve through the link; only the link is removed and the target
    // keeps its file.
    QVERIFY(parChemin::deleteTree(link2 + "/"));
    QVERIFY(!platform::exists(link2));
    QCOMPARE(readFile(t.path("tree/keep")), QByteArray("k"));
  }

  void aStoppedDeleteLeavesTheRest() {
    TempTree t;
    for (int i = 0; i < 5; ++i) t.makeFile(QString("tree/f%1").arg(i), "x");
    // With stop set before the call, the delete fails and all five files remain.
    std::atomic<bool> stop{true};
    QString error;
    QVERIFY(!parChemin::deleteTree(t.path("tree"), &error, &stop));
    QCOMPARE(entryNames(t.path("tree")).size(), 5);
    stop = false;
    // With the flag cleared, the same call removes the whole tree.
    QVERIFY(parChemin::deleteTree(t.path("tree"), &error, &stop));
    QVERIFY(!platform::exists(t.path("tree")));
  }

  // --- Hidden flag of many elements ---
  void hideAndShowGroupedPerFolder() {
    TempTree t;
    QStringList a;
    // Zero-padded names f000 to f199, all in one folder, so one ".hidden" file collects all 200
    // names.
    for (int i = 0; i < 200; ++i) a << t.makeFile(QString("a/f%1").arg(i, 3, 10, QChar('0')));
    const QString b1 = t.makeFile("b/one");
    const QString b2 = t.makeFile("b/two");
    // b's ".hidden" already lists "two" and a name with no file, "kept-other".
    t.makeFile("b/.hidden", "two\nkept-other\n");
    const QStringList chemins = a + QStringList{b1, b2};
    // Each element is flipped: the a files and b1 become hidden, b2, listed already, becomes
    // visible.
    const QList<platform::HiddenSwitch> r = parChemin::switchHidden(chemins);
    QCOMPARE(r.size(), chemins.size());
    for (qsizetype i = 0; i < r.size(); ++i) {
      QVERIFY(r.at(i).ok());
      // Each result's hiddenNow must match what the disk reports afterwards, in the order given.
      QCOMPARE(r.at(i).hiddenNow, platform::isHidden(chemins.at(i)));
    }
    QVERIFY(platform::isHidden(a.first()) && platform::isHidden(a.last()));
    QVERIFY(platform::isHidden(b1));
    QVERIFY(!platform::isHidden(b2));
    // "two" is gone, "one" is added, and the name with no file is kept.
    QCOMPARE(TestSupport::fileLines(t.path("b/.hidden")), (QStringList{"kept-other", "one"}));
    QCOMPARE(TestSupport::fileLines(t.path("a/.hidden")).size(), 200);
    // Again: everything back as it was; the other name stays.
    for (const platform::HiddenSwitch& s : parChemin::switchHidden(chemins)) QVERIFY(s.ok());
    QVERIFY(!platform::isHidden(a.first()) && !platform::isHidden(b1) && platform::isHidden(b2));
    QCOMPARE(TestSupport::fileLines(t.path("b/.hidden")), (QStringList{"kept-other", "two"}));
    // After the second switch every name is removed again and the file's contents are empty.
    QCOMPARE(readFile(t.path("a/.hidden")), QByteArray());
  }

  void hideKeepsItsSafetyRules() {
    TempTree t;
    const QString plain = t.makeFile("d/plain");
    const QString dot = t.makeFile("d/.dot");
    const QString twoLines = t.makeFile("d/two\nlines");
    const QString gone = t.path("d/gone");
    const QString viaLink = t.makeFile("e/x");
    const QString elsewhere = t.makeFile("elsewhere.txt", "untouched");
    t.makeLink("e/.hidden", elsewhere);
    // plain is given twice, at the first and last position.
    const QList<platform::HiddenSwitch> r = parChemin::switchHidden({plain, dot, twoLines, gone, viaLink, plain});
    QVERIFY(r.at(0).ok() && r.at(0).hiddenNow);
    // A name that starts with a dot stays hidden whatever is asked, so the result is a failure
    // with hiddenNow true.
    QVERIFY(!r.at(1).ok() && r.at(1).hiddenNow);     // a "." name cannot be made visible
    QVERIFY(!r.at(2).ok() && !r.at(2).hiddenNow);    // a line end cannot be listed
    // A missing element is reported as not existing and not done.
    QVERIFY(!r.at(3).exists && !r.at(3).ok());
    QVERIFY(!r.at(4).ok() && !r.at(4).hiddenNow);    // a ".hidden" that is a link is never written
    QVERIFY(r.at(5).ok() && r.at(5).hiddenNow);      // given twice: switched once
    // Only one line is written for plain, despite its two mentions.
    QCOMPARE(TestSupport::fileLines(t.path("d/.hidden")), QStringList{"plain"});
    QCOMPARE(readFile(elsewhere), QByteArray("untouched"));
  }

  // --- What the rows and the information dialog show ---
  void column2Repair_data() {
    QTest::addColumn<QString>("avant");
    QTest::addColumn<bool>("verrouille");
    QTest::addColumn<bool>("invisible");
    QTest::addColumn<QString>("apres");
    QTest::addColumn<QString>("marque");
    // The column text is a lock mark (☐ or ☑, or "?" for a missing row) optionally followed by ⌷
    // for hidden; marque is that first character alone.
    QTest::newRow("right already") << "☐" << false << false << "☐" << "☐";
    QTest::newRow("now locked") << "☐" << true << false << "☑" << "☑";
    QTest::newRow("now locked and hidden") << "☐" << true << true << "☑⌷" << "☑";
    QTest::newRow("now visible") << "☑⌷" << true << false << "☑" << "☑";
    QTest::newRow("now unlocked, still hidden") << "☑⌷" << false << true << "☐⌷" << "☐";
    // A "?" mark is not replaced by a lock mark; only the hidden sign is added.
    QTest::newRow("missing row back") << "?" << false << true << "?⌷" << "?";
  }
  void column2Repair() {
    QFETCH(QString, avant);
    QFETCH(bool, verrouille);
    QFETCH(bool, invisible);
    QFETCH(QString, apres);
    QFETCH(QString, marque);
    const ElementOps::Colonne2 c = ElementOps::reparerColonne2(avant, verrouille, invisible);
    QCOMPARE(c.texte, apres);
    QCOMPARE(QString(c.marque), marque);
    // change must be true exactly when the repaired text differs from the old one.
    QCOMPARE(c.change, apres != avant);
  }

  void column2AfterTheSwitch_data() {
    QTest::addColumn<QString>("avant");
    QTest::addColumn<bool>("invisible");
    QTest::addColumn<QString>("apres");
    // Only the ⌷ sign is added or removed; the lock mark is kept as it is, even when stale.
    QTest::newRow("hidden") << "☐" << true << "☐⌷";
    QTest::newRow("shown") << "☑⌷" << false << "☑";
    QTest::newRow("stale mark, hidden") << "☑⌷" << true << "☑⌷";
    QTest::newRow("missing row, hidden") << "?" << true << "?⌷";
  }
  void column2AfterTheSwitch() {
    QFETCH(QString, avant);
    QFETCH(bool, invisible);
    QFETCH(QString, apres);
    QCOMPARE(ElementOps::colonne2Visibilite(avant, invisible), apres);
  }

  void numbersAndSize_data() {
    QTest::addColumn<qint64>("octets");
    QTest::addColumn<bool>("dossier");
    QTest::addColumn<QString>("ligne");
    // Ko is bytes / 1024 rounded half up, with spaces between thousands, and a folder always shows
    // 0.
    QTest::newRow("empty") << qint64(0) << false << "Taille : 0 Ko (0 octets)";
    QTest::newRow("100 bytes") << qint64(100) << false << "Taille : 0 Ko (100 octets)";
    // 512 / 1024 is 0.5, which rounds up to 1, while 100 / 1024 rounds down to 0.
    QTest::newRow("512 bytes round up") << qint64(512) << false << "Taille : 1 Ko (512 octets)";
    // 1 234 567 / 1024 is about 1205.63, shown as 1 206.
    QTest::newRow("1 234 567") << qint64(1234567) << false << "Taille : 1 206 Ko (1 234 567 octets)";
    QTest::newRow("large") << qint64(5000000000000LL) << false << "Taille : 4 882 812 500 Ko (5 000 000 000 000 octets)";
    // A folder's 4096 bytes are ignored and shown as 0.
    QTest::newRow("folder") << qint64(4096) << true << "Taille : 0 Ko (0 octets)";
  }
  void numbersAndSize() {
    QFETCH(qint64, octets);
    QFETCH(bool, dossier);
    QFETCH(QString, ligne);
    ElementOps::InfoElement i;
    i.taille = octets;
    i.dossier = dossier;
    QCOMPARE(ElementOps::ligneTaille(i), ligne);
  }

  void informationLines_data() {
    QTest::addColumn<QString>("quoi");
    QTest::addColumn<QString>("genre");
    QTest::addColumn<QString>("taille");
    QTest::newRow("file") << "file" << "Genre : Fichier" << "Taille : 0 Ko (5 octets)";
    QTest::newRow("folder") << "folder" << "Genre : Dossier" << "Taille : 0 Ko (0 octets)";
    // A link to an existing target offers to show it; a dangling one says it has none.
    QTest::newRow("link with target") << "link" << "Genre : Alias (⌥ affiche la cible dans le Finder)" << "";
    QTest::newRow("link without target") << "dangling" << "Genre : Alias (sans cible)" << "";
  }
  void informationLines() {
    QFETCH(QString, quoi);
    QFETCH(QString, genre);
    QFETCH(QString, taille);
    TempTree t;
    t.makeFile("file", "12345");
    t.makeDir("folder");
    t.makeLink("link", t.path("file"));
    t.makeLink("dangling", t.path("gone"));
    QVERIFY(parChemin::setHidden(t.path(quoi), true));
    // The second argument marks links, the dangling one included, as aliases.
    const ElementOps::InfoElement info = ElementOps::lireInfoElement(place(t.path(quoi)), quoi.contains("link") || quoi == "dangling");
    // Only the link to an existing file gets a target.
    QCOMPARE(info.cible.isEmpty(), quoi != "link");
    const QStringList lignes =
        ElementOps::texteInformation("Nom : " + quoi, info, QChar(u'☐'), QLocale::c()).split('\n');
    QCOMPARE(lignes.size(), 9);
    QCOMPARE(lignes.at(0), "Nom : " + quoi);
    QVERIFY(lignes.at(1).startsWith("Créé : "));
    QVERIFY(lignes.at(2).startsWith("Modifié : "));
    // Links give no expected size, so their size line is not compared.
    if (!taille.isEmpty()) QCOMPARE(lignes.at(3), taille);
    QCOMPARE(lignes.at(4), genre);
    QCOMPARE(lignes.at(5), QString("Type : ????"));
    QCOMPARE(lignes.at(6), QString("Créateur : ????"));
    QCOMPARE(lignes.at(7), QString("Verrouillé : ☐"));
    QCOMPARE(lignes.at(8), QString("Invisible : ☑"));
  }

  void anAliasFlagOnAPlainFileHasNoTarget() {
    TempTree t;
    // The alias flag on a regular file gives no target and the "sans cible" kind.
    const ElementOps::InfoElement info = ElementOps::lireInfoElement(place(t.makeFile("plain", "x")), true);
    QVERIFY(info.cible.isEmpty());
    QCOMPARE(ElementOps::texteGenre(info), QString("Alias (sans cible)"));
  }

  void datesWithSecondsInTheCurrentZone() {
    const QDateTime quand = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);  // 2023-11-14 22:13:20
    const QString texte = ElementOps::texteDate(quand, QLocale::c());
    // The text must carry the year and the time down to the seconds.
    QVERIFY2(texte.contains("2023") && texte.contains("22:13:20"), qPrintable(texte));
    // An unreadable modification date shows 1970.
    ElementOps::InfoElement i = ElementOps::lireInfoElement(place("/nonexistent/path"), false);
    QVERIFY(!i.modifieLu);
    QCOMPARE(i.modifie.toSecsSinceEpoch(), qint64(0));
  }
};

// QTEST_MAIN provides main(), which creates the application object and runs every private slot in
// turn.
QTEST_MAIN(TstElementOpsOperations)
#include "tst_elementops_operations.moc"
