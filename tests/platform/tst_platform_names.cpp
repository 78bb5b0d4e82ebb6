// Names as bytes, and the display path with its inverse.
#include <fcntl.h>
#include <unistd.h>

#include "platform/DisplayPath.h"
#include "platform/ItemInfo.h"
#include "platform/Listing.h"
#include "platform/NameCodec.h"
#include "platform/TemporaryNames.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ParChemin.h"

using TestSupport::TempTree;

class TstPlatformNames : public QObject {
  Q_OBJECT
 private slots:
  void codecRoundTrip_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QByteArray("report.txt");
    QTest::newRow("nfc") << QByteArray("caf\xc3\xa9");
    QTest::newRow("nfd") << QByteArray("cafe\xcc\x81");
    QTest::newRow("emoji") << QByteArray("\xf0\x9f\x98\x80.png");
    QTest::newRow("latin1 byte") << QByteArray("caf\xe9.txt");
    QTest::newRow("lone continuation") << QByteArray("a\x80z");
    QTest::newRow("truncated sequence") << QByteArray("a\xe2\x82");
    QTest::newRow("overlong slash") << QByteArray("a\xc0\xafz");
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xb2\x80");
    QTest::newRow("ff fe") << QByteArray("\xff\xfe");
    QTest::newRow("empty") << QByteArray();
  }
  void codecRoundTrip() {
    QFETCH(QByteArray, bytes);
    QCOMPARE(platform::encodeName(platform::decodeName(bytes)), bytes);
  }

  void codecReadsValidUtf8AsText() {
    QCOMPARE(platform::decodeName("caf\xc3\xa9"), QString::fromUtf8("caf\xc3\xa9"));
    QCOMPARE(platform::decodeName("\xf0\x9f\x98\x80"), QString::fromUtf8("\xf0\x9f\x98\x80"));
    // Distinct byte names stay distinct texts.
    QVERIFY(platform::decodeName("caf\xe9") != platform::decodeName("caf\xc3\xa9"));
  }

  void invalidUtf8NameIsListedAndReachable() {
    TempTree t;
    const QByteArray raw = QFile::encodeName(t.root()) + "/caf\xe9.txt";
    const int fd = ::creat(raw.constData(), 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    const platform::Listing list = platform::listChildren(t.root());
    QVERIFY(list.ok);
    QCOMPARE(list.entries.size(), 1);
    const QString path = t.root() + "/" + list.entries[0].name;
    QVERIFY(platform::exists(path));
    QCOMPARE(platform::encodeName(path), raw);
    QVERIFY(parChemin::deleteTree(path));  // QTemporaryDir cannot remove such a name
  }

  // Leftovers of a killed run are told from live items and from user names.
  void temporaryNames_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("temporary");
    QTest::addColumn<bool>("abandoned");
    QTest::newRow("ours, alive") << platform::temporaryName("copy") << true << false;
    QTest::newRow("pid 1 runs") << QByteArray(".bm-lien-1-0") << true << false;
    QTest::newRow("gone") << QByteArray(".bm-copy-2147483646-7") << true << true;
    // An item put aside to be removed may be the user's: never a leftover to remove.
    QTest::newRow("removal, gone") << QByteArray(".bm-retrait-2147483646-7") << true << false;
    QTest::newRow("removal-like kind, gone") << QByteArray(".bm-retraits-2147483646-7") << true << true;
    QTest::newRow("no unique part") << QByteArray(".bm-copy-2147483646-") << false << false;
    QTest::newRow("no pid") << QByteArray(".bm-copy--1") << false << false;
    QTest::newRow("kind not letters") << QByteArray(".bm-c0py-2147483646-1") << false << false;
    QTest::newRow("user name") << QByteArray(".bm-notes.txt") << false << false;
    QTest::newRow("pid too long") << QByteArray(".bm-copy-99999999999-1") << false << false;
  }
  void temporaryNames() {
    QFETCH(QByteArray, name);
    QFETCH(bool, temporary);
    QFETCH(bool, abandoned);
    QCOMPARE(platform::isTemporaryName(name), temporary);
    QCOMPARE(platform::isAbandonedTemporary(name), abandoned);
  }
  void temporaryNamesDiffer() {
    QVERIFY(platform::temporaryName("lien") != platform::temporaryName("lien"));
    QVERIFY(platform::temporaryName("lien").startsWith(".bm-lien-" + QByteArray::number(::getpid()) + '-'));
  }

  void displayPath_data() {
    QTest::addColumn<QString>("rel");
    QTest::addColumn<bool>("slash");
    QTest::addColumn<QString>("expectedRel");
    QTest::newRow("file") << "A/B/C/f.txt" << true << "A/B/C/f.txt";
    QTest::newRow("folder asked") << "A/B/C" << true << "A/B/C/";
    QTest::newRow("folder not asked") << "A/B/C" << false << "A/B/C";
    QTest::newRow("link to folder is no folder") << "linkC" << true << "linkC";
    QTest::newRow("spaces and quotes") << "A/it's \"q\" x" << true << "A/it's \"q\" x";
    QTest::newRow("leading dash") << "A/-rf" << true << "A/-rf";
    QTest::newRow("newline") << "A/line\nbreak" << true << "A/line\nbreak";
    QTest::newRow("nfd") << QString::fromUtf8("A/cafe\xcc\x81") << true << QString::fromUtf8("A/cafe\xcc\x81");
  }
  void displayPath() {
    QFETCH(QString, rel);
    QFETCH(bool, slash);
    QFETCH(QString, expectedRel);
    TempTree t;
    t.makeFile("A/B/C/f.txt");
    t.makeFile("A/it's \"q\" x");
    t.makeFile("A/-rf");
    t.makeFile("A/line\nbreak");
    t.makeFile(QString::fromUtf8("A/cafe\xcc\x81"));
    t.makeLink("linkC", t.path("A/B/C"));
    const QString shown = platform::displayPath(t.path(rel), slash);
    QCOMPARE(shown, t.path(expectedRel));
    // The exact inverse, with either form of a folder's path.
    QCOMPARE(platform::fromDisplayPath(shown), std::optional<QString>(t.path(rel)));
  }

  void rootIsTheOnlyVolume() {
    QCOMPARE(platform::displayPath("/", true), QString("/"));
    QCOMPARE(platform::displayPath("/", false), QString("/"));
    QCOMPARE(platform::fromDisplayPath("/"), std::optional<QString>("/"));
  }

  void displayPathIsCleanAndAbsolute() {
    TempTree t;
    t.makeDir("A/B");
    QCOMPARE(platform::displayPath(t.root() + "/A/./B/../B", true), t.path("A/B/"));
  }

  void fromDisplayPathGivesNothing_data() {
    QTest::addColumn<QString>("rel");
    QTest::newRow("empty name") << "A//B";
    QTest::newRow("missing folder") << "Z/f.txt";
    QTest::newRow("file as folder") << "A/f.txt/x";
  }
  void fromDisplayPathGivesNothing() {
    QFETCH(QString, rel);
    TempTree t;
    t.makeFile("A/f.txt");
    QCOMPARE(platform::fromDisplayPath(t.path(rel)), std::nullopt);
    QCOMPARE(platform::fromDisplayPath(QString()), std::nullopt);
    QCOMPARE(platform::fromDisplayPath("relative/path"), std::nullopt);
  }

  void missingLastNameGivesAnItemThatDoesNotExist() {
    TempTree t;
    t.makeDir("A");
    const auto item = platform::fromDisplayPath(t.path("A/gone.txt"));
    QCOMPARE(item, std::optional<QString>(t.path("A/gone.txt")));
    QVERIFY(!platform::exists(*item));
  }

  void linkAtTheEndFollowedOnlyWhenAsked() {
    TempTree t;
    t.makeFile("real/target.txt");
    t.makeLink("A/link", t.path("real/target.txt"));
    t.makeLink("A/broken", t.path("real/none.txt"));
    const QString canonicalTarget = QFileInfo(t.path("real/target.txt")).canonicalFilePath();
    QCOMPARE(platform::fromDisplayPath(t.path("A/link"), false), std::optional<QString>(t.path("A/link")));
    QCOMPARE(platform::fromDisplayPath(t.path("A/link"), true), std::optional<QString>(canonicalTarget));
    const auto broken = platform::fromDisplayPath(t.path("A/broken"), true);
    QVERIFY(broken.has_value());
    QVERIFY(!platform::exists(*broken));
    QVERIFY(broken->endsWith("real/none.txt"));
  }
};

QTEST_MAIN(TstPlatformNames)
#include "tst_platform_names.moc"
