/*
 * Tests CreerTabFonts, which fills the global font tables in one of several modes. Mode 0 reads
 * the cache "FontsList Prefs.txt" in DossierPref into TabFontNoms and returns the index of a given
 * name. Mode 1 writes the list back, and mode 2 rebuilds it from the installed fonts. Any other
 * mode is reported in a message. Each entry is a one-character class mark followed by the font
 * name, and a System entry comes first. The tables and DossierPref are globals kept between slots,
 * so firstRunWithoutCache relies on running first.
 */
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include "app/FontTables.h"
#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "util/FnctsFlags.h"
#include "util/FontList.h"

using namespace Fncts;

namespace {
// One string per class mark, used to build the expected entries as mark plus name.
const QString M = QString(QChar(kMarqueMono)), P = QString(QChar(kMarqueChifPonct)),
              C = QString(QChar(kMarqueChif)), N = QString(QChar(kMarquePropor));

// Writes the bytes to path, failing the running slot if the file cannot be opened.
void ecrire(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}
}  // namespace

class TstFonts : public QObject {
  Q_OBJECT
  TestSupport::TempTree tree_;
  QString cache() const { return DossierPref + "/FontsList Prefs.txt"; }
  // Each slot gets a fresh folder under tree_, so caches from different slots never mix.
  void dossierNeuf(const QString& name) { DossierPref = tree_.makeDir(name); }

 private slots:
  void cleanup() { Seams::resetAll(); }

  // First in this process: mode 0 has read no file yet.
  void firstRunWithoutCache() {
    QVERIFY(TabFontNoms.isEmpty() && TabFontTailles.isEmpty() && TabFontHauts.isEmpty());
    dossierNeuf("first");
    // With no cache, the list is just N+"System" at index 0; the sizes run "0" to "16" in 12
    // entries, and the heights run "0" to "+6".
    QCOMPARE(CreerTabFonts("Courier New", 0), qint16(0));
    QCOMPARE(TabFontNoms, QStringList{N + "System"});
    QCOMPARE(TabFontTailles.size(), 12);
    QCOMPARE(TabFontTailles.first(), QString("0"));
    QCOMPARE(TabFontTailles.last(), QString("16"));
    QCOMPARE(TabFontHauts, (QStringList{"0", "+1", "+2", "+3", "+4", "+5", "+6"}));
    // Mode 1 creates the absent cache with one line per entry.
    QCOMPARE(CreerTabFonts("", 1), qint16(0));
    QCOMPARE(TestSupport::readFile(cache()), (N + "System\n").toUtf8());
  }

  // A pipe in the cache's place: the start-up neither blocks on it nor reads
  // it (the system list), and the quit does not replace it.
  void cacheThatIsAPipe() {
    dossierNeuf("pipe");
    QCOMPARE(::mkfifo(QFile::encodeName(cache()).constData(), 0600), 0);
    // The FIFO at the cache path is not read, and nothing blocks: the list falls back to
    // N+"System".
    QCOMPARE(CreerTabFonts("Courier New", 0), qint16(0));
    QCOMPARE(TabFontNoms, QStringList{N + "System"});
    // This change gives mode 1 a reason to write, yet the FIFO is still a FIFO afterwards.
    TabFontNoms << M + "Autre";
    QCOMPARE(CreerTabFonts("", 1), qint16(0));
    struct stat st {};
    QVERIFY(::lstat(QFile::encodeName(cache()).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
  }

  void readingTheCache_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("system moved first") << M + "Courier New\n" + P + "System\n"
        << QStringList{P + "System", M + "Courier New"} << "Courier New" << 1 << true;
    QTest::newRow("name ignores case") << P + "System\n" + M + "Courier New\n"
        << QStringList{P + "System", M + "Courier New"} << "courier new" << 1 << false;
    QTest::newRow("no system line") << M + "Mono\n" + N + "Sans\n"
        << QStringList{N + "System", M + "Mono", N + "Sans"} << "Sans" << 2 << true;
    // An M-marked System is put first, ahead of the earlier N-marked one; that one stays as an
    // ordinary entry, so "B" ends at index 3.
    QTest::newRow("mono system searched first")
        << M + "A\n" + N + "System\n" + C + "B\n" + M + "System\n"
        << QStringList{M + "System", M + "A", N + "System", C + "B"} << "B" << 3 << true;
    // CR is stripped and the tab is removed, so "Cou\trier" reads as "Courier".
    QTest::newRow("crlf and tab") << P + "System\r\n" + M + "Cou\trier\r\n"
        << QStringList{P + "System", M + "Courier"} << "Courier" << 1 << true;
    // The empty line, the mark-only line and "X" are all shorter than two characters and are
    // dropped.
    QTest::newRow("short lines dropped") << P + "System\n\n" + M + "\nX\n" + C + "Zed\n"
        << QStringList{P + "System", C + "Zed"} << "Zed" << 1 << true;
    QTest::newRow("empty file") << "" << QStringList{N + "System"} << "x" << 0 << true;
    QTest::newRow("absent name") << P + "System\n" << QStringList{P + "System"} << "Nope" << 0 << false;
    QTest::newRow("system by name") << C + "Q\n" + P + "System\n" << QStringList{P + "System", C + "Q"} << "System" << 0 << true;
  }
  void readingTheCache() {
    QFETCH(QString, file);
    QFETCH(QStringList, list);
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(bool, rewritten);
    dossierNeuf(QString("r-%1").arg(QTest::currentDataTag()));
    ecrire(cache(), file.toUtf8());
    // The cache is backdated three days, so an unwanted rewrite would show in the timestamp
    // compared at 367.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
    {
      QFile f(cache());
      QVERIFY(f.open(QIODevice::ReadWrite));
      QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // The return value is the name's index in the resulting list; for "system moved first",
    // "Courier New" lands at 1 once System is put in front.
    QCOMPARE(CreerTabFonts(name, 0), qint16(index));
    QCOMPARE(TabFontNoms, list);
    CreerTabFonts("", 1);
    if (rewritten) {
      QCOMPARE(TestSupport::readFile(cache()), TexteCacheFonts(list).toUtf8());
    } else {
      QCOMPARE(TestSupport::readFile(cache()), file.toUtf8());
      QCOMPARE(QFileInfo(cache()).lastModified().toUTC().toSecsSinceEpoch(), old.toSecsSinceEpoch());
    }
  }

  void damagedBytesInCache() {
    dossierNeuf("damaged");
    ecrire(cache(), P.toUtf8() + "System\n" + M.toUtf8() + "Co\xFFurier\n");
    // The 0xFF byte is removed on reading, so "Co\xFFurier" matches "Courier" at index 1.
    QCOMPARE(CreerTabFonts("Courier", 0), qint16(1));
  }

  void unwritableCacheNeverStopsTheQuit() {
    dossierNeuf("gone-later");
    CreerTabFonts("", 0);
    TabFontNoms.append(M + "Changed");
    DossierPref = tree_.path("no/such/folder");
    // Saving into a missing folder returns 0 and does not create that folder; an empty DossierPref
    // below does the same.
    QCOMPARE(CreerTabFonts("", 1), qint16(0));
    QVERIFY(!QFileInfo::exists(DossierPref));
    DossierPref.clear();
    QCOMPARE(CreerTabFonts("", 1), qint16(0));
    // An unreadable start leaves a usable list.
    QCOMPARE(CreerTabFonts("x", 0), qint16(0));
    QCOMPARE(TabFontNoms, QStringList{N + "System"});
  }

  void otherModeIsReported() {
    dossierNeuf("mode3");
    CreerTabFonts("", 0);
    const QStringList before = TabFontNoms;
    // Mode 3 leaves the list unchanged and shows one message naming the mode.
    QCOMPARE(CreerTabFonts("x", 3), qint16(0));
    QCOMPARE(TabFontNoms, before);
    QCOMPARE(Seams::shownMessages().size(), 1);
    QCOMPARE(Seams::shownMessages().first().message,
             QString("Error ! Please contact the authors, Fncts - CreerTabFonts. CetInd = 3"));
  }

  void classes_data() {
    QTest::addColumn<QString>("differs");  // the text whose width differs from its pair
    QTest::addColumn<QString>("mark");
    QTest::newRow("all equal") << "" << M;
    QTest::newRow("digits") << "023456789" << N;
    QTest::newRow("punctuation") << "/-;" << C;
    QTest::newRow("lower case") << "abcempqw" << P;
    QTest::newRow("upper case only") << "ABCEMPQW" << P;
  }
  void classes() {
    QFETCH(QString, differs);
    QFETCH(QString, mark);
    QStringList measured;
    // The fake measure returns 10.5 for the text in "differs" and 10.0 for any other, so the mark
    // depends only on which text stands out.
    const QChar got = ClasserFont([&](const QString& t) {
      measured << t;
      return t == differs ? 10.5 : 10.0;
    });
    QCOMPARE(QString(got), mark);
    // Once lower case has decided the class, the upper-case text is never measured.
    if (differs == "abcempqw") QVERIFY(!measured.contains("ABCEMPQW"));  // step 4 not measured
  }

  void building() {
    const QMap<QString, QChar> marks{{"Mono", M[0]}, {"Sans", N[0]}, {"Tab", C[0]},
                                     {"Mono2", M[0]}, {"System", P[0]}, {"Dup", N[0]}};
    int systemMeasured = 0;
    const QStringList list = ConstruireListeFonts(
        {"Sans", "", "Mono", "System", "Tab", "Mono2", "Dup"}, [&](const QString& n) {
          if (n == "System") ++systemMeasured;
          return marks.value(n, N[0]);
        });
    // The empty name is dropped and System comes first; then come M, C and N entries, each group
    // in input order.
    QCOMPARE(list, (QStringList{P + "System", M + "Mono", M + "Mono2", C + "Tab", N + "Sans", N + "Dup"}));
    // System is measured exactly once.
    QCOMPARE(systemMeasured, 1);
    QCOMPARE(IndexFont(list, "Tab", true), qint16(3));
    QCOMPARE(IndexFont(list, "Gone", true), qint16(0));
    QCOMPARE(IndexFont(list, "System", true), qint16(0));
    // With "A" under two marks, true returns the N entry at 2 and false the M entry at 1; an
    // absent name, or System, gives 0.
    QCOMPARE(IndexFont(QStringList{N + "System", M + "A", N + "A"}, "A", true), qint16(2));
    QCOMPARE(IndexFont(QStringList{N + "System", M + "A", N + "A"}, "A", false), qint16(1));
  }

  void measuringInstalledFonts() {
    dossierNeuf("measure");
    CreerTabFonts("", 0);
    // An unknown name gives 0, and mode 2 still leaves a non-empty list.
    QCOMPARE(CreerTabFonts("No Such Font Here", 2), qint16(0));
    QVERIFY(!TabFontNoms.isEmpty());
    QVERIFY(TabFontNoms.first().endsWith("System"));
    // Exactly one System entry remains, and every entry starts with one of the four marks.
    QCOMPARE(std::count_if(TabFontNoms.begin(), TabFontNoms.end(),
                           [](const QString& e) { return e.mid(1) == "System"; }),
             1);
    for (const QString& e : TabFontNoms)
      QVERIFY(QString(M + P + C + N).contains(e[0]));
    if (TabFontNoms.size() > 1) {
      const QString plain = TabFontNoms[1].mid(1);
      // An installed font, looked up by its plain name, is found at index 1 or beyond.
      QVERIFY(CreerTabFonts(plain, 2) >= 1);
    }
    CreerTabFonts("", 1);  // the rebuilt list is saved
    QCOMPARE(TestSupport::readFile(cache()), TexteCacheFonts(TabFontNoms).toUtf8());
  }
};

QTEST_MAIN(TstFonts)
#include "tst_fonts.moc"
