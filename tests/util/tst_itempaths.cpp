/*
 * Checks the path helpers in util/ItemPaths: extensions, display paths that end real folders with
 * a separator, and GetFitemAbsPath turning those back into absolute paths. It also covers
 * symbolic-link resolution and existence, folder and parent tests, and two text hooks that return
 * their input unchanged.
 */
#include <QtTest>

#include "tests/support/TestSupport.h"
#include "util/ItemPaths.h"

using namespace Fncts;

class TstItemPaths : public QObject {
  Q_OBJECT
 private slots:
  void extension_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ext");
    // The extension starts at the last dot, e.g. "archive.tar.gz" gives ".gz".
    QTest::newRow("report.txt") << "report.txt" << ".txt";
    QTest::newRow("archive.tar.gz") << "archive.tar.gz" << ".gz";
    QTest::newRow("README") << "README" << "";
    // A single leading dot is not an extension, but after a second dot it is: "..profile" gives
    // ".profile".
    QTest::newRow(".profile") << ".profile" << "";
    QTest::newRow("..profile") << "..profile" << ".profile";
    QTest::newRow(".config.old") << ".config.old" << ".old";
    // A trailing dot gives just ".".
    QTest::newRow("name.") << "name." << ".";
  }
  void extension() {
    QFETCH(QString, name);
    QFETCH(QString, ext);
    QCOMPARE(ExtensionNom(name), ext);
    // Given a full path, Extension_f returns the same result as ExtensionNom on the last name.
    QCOMPARE(Extension_f("/some/folder/" + name), ext);
  }

  void displayPaths() {
    TestSupport::TempTree t;
    const QString f = t.makeFile("A/B/C/f.txt");
    const QString c = t.path("A/B/C");
    QCOMPARE(AbsPath_f(f, true), f);
    QCOMPARE(AbsPath_f(f, false), f);
    // With true, a real folder gets a trailing "/"; the root stays "/" either way.
    QCOMPARE(AbsPath_f(c, true), c + "/");
    QCOMPARE(AbsPath_f(c, false), c);
    QCOMPARE(AbsPath_f("/", true), QString("/"));
    QCOMPARE(AbsPath_f("/", false), QString("/"));
    // A link to a folder is not a folder: no separator, never entered.
    const QString lk = t.makeLink("lk", c);
    // The link points at a folder but gets no "/", because a link is not treated as a folder.
    QCOMPARE(AbsPath_f(lk, true), lk);
  }

  void inverse() {
    TestSupport::TempTree t;
    const QString f = t.makeFile("A/B/C/f.txt");
    const QString c = t.path("A/B/C");
    QCOMPARE(GetFitemAbsPath(c + "/", false), c);
    QCOMPARE(GetFitemAbsPath(c, false), c);
    QCOMPARE(GetFitemAbsPath(f, false), f);
    QCOMPARE(GetFitemAbsPath("/", false), QString("/"));
    // A double slash, a relative path, an empty string or a ".." component all give an empty
    // result.
    QCOMPARE(GetFitemAbsPath(t.root() + "//A", false), QString());
    QCOMPARE(GetFitemAbsPath("A/B", false), QString());
    QCOMPARE(GetFitemAbsPath("", false), QString());
    QCOMPARE(GetFitemAbsPath(t.root() + "/A/../A/B", false), QString());
    // Missing last name on existing folders: an item that does not exist.
    QCOMPARE(GetFitemAbsPath(t.path("A/B/gone.txt"), false), t.path("A/B/gone.txt"));
    // Missing folder on the way: nothing.
    QCOMPARE(GetFitemAbsPath(t.path("A/X/f.txt"), false), QString());
    // Round trip of a file, a folder and the root.
    for (const QString& item : {f, c, QString("/")})
      QCOMPARE(GetFitemAbsPath(AbsPath_f(item, true), false), item);
  }

  void aliases() {
    TestSupport::TempTree t;
    const QString target = t.makeFile("T/target.txt");
    const QString lk = t.makeLink("D/lk", target);
    const QString broken = t.makeLink("D/broken", t.path("gone"));
    QCOMPARE(GetFitemAbsPath(lk, false), lk);
    // true follows the link to its target; for a broken link it gives an empty string.
    QCOMPARE(GetFitemAbsPath(lk, true), target);
    QCOMPARE(GetItemMoT_f(lk, true), target);
    QCOMPARE(GetItemMoT_f(lk, false), lk);
    QCOMPARE(GetItemMoT_f(broken, true), QString());
    // With true, the link's target must exist; with false, the link alone is enough. An empty or
    // absent path gives false.
    QVERIFY(!PasNil_Existe_Alias(broken, true));
    QVERIFY(PasNil_Existe_Alias(broken, false));
    QVERIFY(PasNil_Existe_Alias(lk, true));
    QVERIFY(!PasNil_Existe_Alias(QString(), false));
    QVERIFY(!PasNil_Existe_Alias(t.path("gone"), false));
    // A loop is a broken alias.
    const QString a = t.makeLink("D/a", t.path("D/b"));
    t.makeLink("D/b", a);
    // Two links pointing at each other count as broken when followed.
    QVERIFY(!PasNil_Existe_Alias(a, true));
  }

  void folderTests() {
    TestSupport::TempTree t;
    const QString d = t.makeDir("D");
    const QString f = t.makeFile("D/f");
    const QString lk = t.makeLink("lk", d);
    QVERIFY(DossPasPack_f(d));
    QVERIFY(!DossPasPack_f(f));
    // A link to a folder passes DossPasPack_f, but EstDossierReel rejects it.
    QVERIFY(DossPasPack_f(lk));
    QVERIFY(!IsPackage_f(d));
    QVERIFY(!EstDossierReel(lk));
    QCOMPARE(ParentPath(f), d);
    // The root has no parent, and "/x" has "/" as its parent.
    QCOMPARE(ParentPath("/"), QString());
    QCOMPARE(ParentPath("/x"), QString("/"));
    // NomItem ignores a trailing separator.
    QCOMPARE(NomItem(d + "/"), QString("D"));
  }

  void hooksReturnTextUnchanged() {
    for (const QString& s : {QString(), QString("Été.txt")}) {
      // Covers a null string and a name with accented letters.
      QCOMPARE(NrmStgEnc(s, quint32(-128)), s);
      QCOMPARE(Naff(s, true, false), s);
    }
  }
};

QTEST_GUILESS_MAIN(TstItemPaths)
#include "tst_itempaths.moc"
