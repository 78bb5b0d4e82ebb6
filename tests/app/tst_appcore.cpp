// Text validation, the built-in extension table, array resizing, the sound
// volume, the file-type sets and the reveal of an item.
#include <QtTest>

#include "app/App.h"
#include "app/AppHelpers.h"
#include "app/FileTypes.h"
#include "app/RevealElt.h"
#include "app/TabExtDef.h"
#include "platform/Seams.h"
#include "platform/Sound.h"
#include "tests/support/TestSupport.h"
#include "util/Occupation.h"

// Tests App's static helpers and the state of a freshly created App. Several cases count the
// messages recorded by Seams, so every case must start with none.
class TstAppCore : public QObject {
  Q_OBJECT

 private slots:
  // Resets the recorded messages and the applied volume after each case, so no case inherits
  // another's messages or volume.
  void cleanup() {
    Seams::resetAll();
    AppHelpers::resetVolumeSon();
  }

  // Each row gives a text, the kind of rule and whether App::VerifTexte should accept it. l50 and
  // l51 sit on either side of a 50-character limit. For Ext the dot is not counted: "." + l50 has
  // 51 characters yet passes.
  void verifTexte_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("valid");
    const QString l50(50, u'a'), l51(51, u'a');
    // Ext
    QTest::newRow("ext ok") << ".txt" << "Ext" << true;
    QTest::newRow("ext no dot") << "txt" << "Ext" << false;
    QTest::newRow("ext lone dot") << "." << "Ext" << false;
    // Only one dot is allowed: a second dot, as in a double extension, is refused.
    QTest::newRow("ext second dot") << ".tar.gz" << "Ext" << false;
    QTest::newRow("ext space") << ". txt" << "Ext" << false;
    QTest::newRow("ext colon") << ".t:t" << "Ext" << false;
    QTest::newRow("ext 50") << "." + l50 << "Ext" << true;
    QTest::newRow("ext 51") << "." + l51 << "Ext" << false;
    QTest::newRow("ext slash") << ".a/b" << "Ext" << false;
    QTest::newRow("ext backslash") << ".a\\b" << "Ext" << false;
    QTest::newRow("ext empty") << "" << "Ext" << false;
    // TypeCreat
    QTest::newRow("tc empty") << "" << "TypeCreat" << true;
    QTest::newRow("tc trailing blank") << "PDF " << "TypeCreat" << true;
    QTest::newRow("tc stars") << "****" << "TypeCreat" << true;
    QTest::newRow("tc three") << "PDF" << "TypeCreat" << false;
    QTest::newRow("tc five") << "PDFFF" << "TypeCreat" << false;
    QTest::newRow("tc backslash") << "PD\\F" << "TypeCreat" << false;
    QTest::newRow("tc slash") << "PD/F" << "TypeCreat" << false;
    QTest::newRow("tc tab") << "PD\tF" << "TypeCreat" << false;
    // RechTxt
    QTest::newRow("rech colon alone") << ":" << "RechTxt" << true;
    QTest::newRow("rech colon letters") << ":abc" << "RechTxt" << true;
    QTest::newRow("rech colon middle") << "ab:c" << "RechTxt" << false;
    QTest::newRow("rech two colons") << "::abc" << "RechTxt" << false;
    QTest::newRow("rech empty") << "" << "RechTxt" << true;
    QTest::newRow("rech 50 after colon") << ":" + l50 << "RechTxt" << true;
    QTest::newRow("rech 51") << l51 << "RechTxt" << false;
    QTest::newRow("rech slash") << "a/b" << "RechTxt" << false;
    QTest::newRow("rech lf") << "a\nb" << "RechTxt" << false;
    // RemplTxt
    QTest::newRow("rempl empty") << "" << "RemplTxt" << true;
    // RemplTxt refuses even the lone colon that RechTxt admits.
    QTest::newRow("rempl colon") << ":" << "RemplTxt" << false;
    QTest::newRow("rempl text") << "_x-" << "RemplTxt" << true;
    QTest::newRow("rempl slash") << "/" << "RemplTxt" << false;
    QTest::newRow("rempl 50") << l50 << "RemplTxt" << true;
    QTest::newRow("rempl 51") << l51 << "RemplTxt" << false;
    // PreSuffix
    QTest::newRow("pre empty") << "" << "PreSuffix" << false;
    QTest::newRow("pre digits hyphen") << "0001-" << "PreSuffix" << true;
    QTest::newRow("pre colon allowed") << "a:b" << "PreSuffix" << true;
    QTest::newRow("pre tab") << "a\tb" << "PreSuffix" << false;
    QTest::newRow("pre cr") << "ab\r" << "PreSuffix" << false;
    QTest::newRow("pre slash") << "a/b" << "PreSuffix" << false;
    QTest::newRow("pre 50") << l50 << "PreSuffix" << true;
    QTest::newRow("pre 51") << l51 << "PreSuffix" << false;
    // Nom
    QTest::newRow("nom empty") << "" << "Nom" << false;
    QTest::newRow("nom colon") << "a:b" << "Nom" << false;
    QTest::newRow("nom ends cr") << "abc\r" << "Nom" << false;
    QTest::newRow("nom ok") << "report 2024.pdf" << "Nom" << true;
    QTest::newRow("nom slash") << "a/b" << "Nom" << false;
    // NUL in every kind
    const QString nul = QStringLiteral("ab") + QChar(0) + QStringLiteral("c");
    for (const char* k : {"Nom", "Ext", "TypeCreat", "RechTxt", "RemplTxt", "PreSuffix"})
      QTest::newRow(qPrintable(QStringLiteral("nul %1").arg(k)))
          << (QString::fromLatin1(k) == u"Ext" ? "." + nul : (QString::fromLatin1(k) == u"TypeCreat" ? nul.left(2) + QChar(0) + "d" : nul))
          << k << false;
    // 40,000 characters
    const QString big(40000, u'x');
    for (const char* k : {"Nom", "Ext", "TypeCreat", "RechTxt", "RemplTxt", "PreSuffix"})
      QTest::newRow(qPrintable(QStringLiteral("huge %1").arg(k))) << (QString::fromLatin1(k) == u"Ext" ? "." + big : big) << k << false;
  }
  void verifTexte() {
    QFETCH(QString, text);
    QFETCH(QString, kind);
    QFETCH(bool, valid);
    QCOMPARE(App::VerifTexte(text, kind), valid);
    // Refusal of a known kind is silent: no message is shown, whether the text is valid or not.
    QVERIFY(Seams::shownMessages().isEmpty());
  }

  void verifTexteUnknownKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("empty") << "";
    QTest::newRow("other case") << "ext";
    QTest::newRow("made up") << "Chemin";
  }
  // An unknown kind, including one that differs only by case, is refused and raises exactly one
  // message ending with the kind as given.
  void verifTexteUnknownKind() {
    QFETCH(QString, kind);
    QVERIFY(!App::VerifTexte(".txt", kind));
    QCOMPARE(Seams::shownMessages().size(), 1);
    QCOMPARE(Seams::shownMessages()[0].message,
             "Error !\nPlease contact the authors.\nVerifTexte\nWhich text to verify ? : " + kind);
  }

  // Columns 0, 1 and 2 are extensions, types and creators; each has 85 rows read by the same
  // index. Row 26, for example, is .cgi with type "PDF " and an empty creator.
  void retDefTabExt() {
    const QStringList ext = App::RetDefTabExt(0), type = App::RetDefTabExt(1), creat = App::RetDefTabExt(2);
    QCOMPARE(ext.size(), 85);
    QCOMPARE(type.size(), 85);
    QCOMPARE(creat.size(), 85);
    QCOMPARE(ext[0], ".wp4");
    QCOMPARE(type[0], ".WP4");
    QCOMPARE(creat[26], "");
    QCOMPARE(ext[26], ".cgi");
    QCOMPARE(type[26], "PDF ");
    QCOMPARE(ext[84], ".taz");
    // The last two rows match in all three columns, and .doc occurs three times, so rows are not
    // unique per extension.
    QCOMPARE(ext[83], ext[84]);
    QCOMPARE(type[83], type[84]);
    QCOMPARE(creat[83], creat[84]);
    QCOMPARE(ext.count(".doc"), 3);
    QCOMPARE(type[56], "TIFF");
    QCOMPARE(creat[55], "*TEX");
    // Every built-in row passes the table's own rules.
    for (int i = 0; i < 85; ++i) {
      QVERIFY2(App::VerifTexte(ext[i], "Ext"), qPrintable(ext[i]));
      QVERIFY2(App::VerifTexte(type[i], "TypeCreat"), qPrintable(type[i]));
      QVERIFY2(App::VerifTexte(creat[i], "TypeCreat"), qPrintable(creat[i]));
    }
    QVERIFY(Seams::shownMessages().isEmpty());
  }

  // Each call returns a new list: editing and shortening one result leaves the next call with all
  // 85 rows and its first entry.
  void retDefTabExtFreshCopy() {
    QStringList a = App::RetDefTabExt(0);
    a[0] = "changed";
    a.removeLast();
    const QStringList b = App::RetDefTabExt(0);
    QCOMPARE(b.size(), 85);
    QCOMPARE(b[0], ".wp4");
  }

  void retDefTabExtBadColumn_data() {
    QTest::addColumn<int>("column");
    QTest::newRow("3") << 3;
    QTest::newRow("-1") << -1;
  }
  // A column outside 0..2 gives an empty list and one message.
  void retDefTabExtBadColumn() {
    QFETCH(int, column);
    QVERIFY(App::RetDefTabExt(column).isEmpty());
    QCOMPARE(Seams::shownMessages().size(), 1);
    QCOMPARE(Seams::shownMessages()[0].message,
             "Error ! Please contact the authors.\nRetDefTabExt, which Tab: Ext, Type or Creat ?");
  }

  // The call passes 4 as the current last index of a five-element list. The list is resized to
  // derF + 1 elements, cut from the end or padded with empty strings. Example: derF 6 gives the
  // five plus two empty strings, and derF 1 keeps a and b. Equal indices change nothing and raise
  // one message. -1 or below empties the list.
  void modifNbEltsTab_data() {
    QTest::addColumn<int>("derF");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("error");
    const QStringList five = {"a", "b", "c", "d", "e"};
    QTest::newRow("shrink to 1") << 1 << QStringList{"a", "b"} << false;
    QTest::newRow("grow to 6") << 6 << (five + QStringList{"", ""}) << false;
    QTest::newRow("equal") << 4 << five << true;
    QTest::newRow("empty") << -1 << QStringList{} << false;
    QTest::newRow("below -1") << -7 << QStringList{} << false;
  }
  void modifNbEltsTab() {
    QFETCH(int, derF);
    QFETCH(QStringList, expected);
    QFETCH(bool, error);
    QStringList tab = {"a", "b", "c", "d", "e"};
    QStringList& out = App::ModifNbEltsTab(tab, derF, 4);
    // The result is a reference to the list it changed, not a copy, as the address comparison
    // shows.
    QCOMPARE(&out, &tab);
    QCOMPARE(tab, expected);
    QCOMPARE(Seams::shownMessages().size(), error ? 1 : 0);
    if (error)
      QCOMPARE(Seams::shownMessages()[0].message,
               "Error ! Please contact the authors.\nModifNbEltsTab, shouldn't come here if equal !\n"
               "NoDerEltF = 4\nNoDerEltR = 4");
  }

  // Equal indices raise the message even when both are negative, and it prints both as -1.
  void modifNbEltsTabNegativeInMessage() {
    QStringList tab;
    App::ModifNbEltsTab(tab, -1, -1);
    QCOMPARE(Seams::shownMessages().size(), 1);
    QVERIFY(Seams::shownMessages()[0].message.endsWith("NoDerEltF = -1\nNoDerEltR = -1"));
  }

  // A volume from 0 to 100 is applied as given; any other, -1 included, falls back to 80.
  void defVolSon_data() {
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("expected");
    QTest::newRow("100") << 100 << 100;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("101") << 101 << 80;
    QTest::newRow("-5") << -5 << 80;
    QTest::newRow("-1 default") << -1 << 80;
    QTest::newRow("42") << 42 << 42;
  }
  void defVolSon() {
    QFETCH(int, volume);
    QFETCH(int, expected);
    QList<int> applied;
    AppHelpers::setVolumeApplier([&](int v) { applied << v; });
    // DefVolSon(-1, false) only reads the last applied volume, which is 0 before any call sets
    // one.
    QCOMPARE(App::DefVolSon(-1, false), 0);  // nothing applied yet
    QVERIFY(applied.isEmpty());
    // Setting applies the volume once through the applier installed above and returns it. Example:
    // 101 is out of range, so 80 is applied and then read back.
    QCOMPARE(App::DefVolSon(volume, true), expected);
    QCOMPARE(applied, QList<int>{expected});
    QCOMPARE(App::DefVolSon(-1, false), expected);
    QCOMPARE(applied.size(), 1);  // reading applies nothing
    QCOMPARE(platform::Sound::commonVolume(), expected);  // the four sounds' volume
  }

  // RetDefDoss gives a file's folder, or a folder itself. An empty path falls back to DerEltSelect
  // and gives empty when that is empty too. The root is returned as is.
  void retDefDoss() {
    TestSupport::TempTree t;
    const QString dir = t.makeDir("d");
    const QString file = t.makeFile("d/f.txt");
    App* app = App::instance();
    app->reglages().DerEltSelect.clear();
    QCOMPARE(app->RetDefDoss(file), dir);
    QCOMPARE(app->RetDefDoss(dir), dir);
    QCOMPARE(app->RetDefDoss(QString()), QString());
    app->reglages().DerEltSelect = file;
    QCOMPARE(app->RetDefDoss(QString()), dir);
    QCOMPARE(app->RetDefDoss("/"), "/");
  }

  void fileTypes() {
    FileTypes::_Initialize();
    // The second call adds nothing: three sets remain, not six.
    FileTypes::_Initialize();  // once only
    QCOMPARE(FileTypes::pAllFileTypes().size(), 3);
    QCOMPARE(FileTypes::Any()->name, "any");
    QCOMPARE(FileTypes::Folder()->name, "folder");
    QCOMPARE(FileTypes::QueText()->name, "text");
    QCOMPARE(FileTypes::QueText()->conformsTo, "public.text");
    // The choosers name the sets in French.
    QCOMPARE(FileTypes::QueText()->dialogFilter(), "Fichiers texte (*.txt)");
    QCOMPARE(FileTypes::Any()->dialogFilter(), "Tous les fichiers (*)");
    TestSupport::TempTree t;
    const QString dir = t.makeDir("d");
    const QString txt = t.makeFile("a.txt");
    const QString bin = t.makeFile("a.bin");
    // Folder accepts only folders, Any accepts files but not folders, and the text set takes the
    // .txt file but not the .bin one.
    QVERIFY(FileTypes::Folder()->accepte(dir));
    QVERIFY(!FileTypes::Folder()->accepte(txt));
    QVERIFY(FileTypes::Any()->accepte(bin));
    QVERIFY(!FileTypes::Any()->accepte(dir));
    QVERIFY(FileTypes::QueText()->accepte(txt));
    QVERIFY(!FileTypes::QueText()->accepte(bin));
  }

  void fieldsAtCreation() {
    // Resetting first means the checks see a newly made App, not state left by earlier cases.
    App::resetInstance();
    App* app = App::instance();
    QVERIFY(app->reglages().TabExt.isEmpty() && app->reglages().TabType.isEmpty() && app->reglages().TabCreat.isEmpty());
    QCOMPARE(app->reglages().WExtPos, (std::array<qint16, 4>{0, 0, 0, 0}));
    QCOMPARE(app->reglages().IndLstBxFont, (std::array<qint16, 3>{0, 0, 0}));
    QVERIFY(!app->reglages().DateDuJour.isValid());
    QVERIFY(app->reglages().DerEltSelect.isEmpty());
    QVERIFY(!Occupation::instance().enCours(Occupation::Travail::Liste) && !app->DrapOkQuit && !app->LaunchedAdmin && !app->reglages().WinClConfSupp);
    QVERIFY(app->FenetrFront.isNull());
    QCOMPARE(App::ShortVersion, "1.8.0");
  }

  void revealUsesTheFileManagerOrTheUrlOpener() {
    TestSupport::TempTree t;
    const QString f = t.makeFile("F/a.txt");
    // From here on, openedUrls lists the URLs the reveal asks to open.
    Seams::installUrlRecorder();
    Fncts::RevealEltFinder(f);  // no session bus in tests: the parent folder is opened
    QCOMPARE(Seams::openedUrls()->size(), 1);
    // The URL opened is the parent folder F, not the file itself.
    QCOMPARE(Seams::openedUrls()->first(), QUrl::fromLocalFile(t.path("F")));
  }
};

QTEST_MAIN(TstAppCore)
#include "tst_appcore.moc"
