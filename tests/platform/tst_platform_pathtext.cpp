// The shared text rules on native paths: final "/", parent, name, the
// display form and the join, on the edge cases every caller meets; the
// system's path limit counted in bytes.
#include <QtTest>

#include "platform/PathText.h"

class TstPlatformPathText : public QObject {
  Q_OBJECT
 private slots:
  void rules_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("sansSlash");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("nom");
    QTest::newRow("file") << "/a/b/c.txt" << "/a/b/c.txt" << "/a/b" << "c.txt";
    QTest::newRow("folder with slash") << "/a/b/" << "/a/b" << "/a" << "b";
    QTest::newRow("several slashes") << "/a/b///" << "/a/b" << "/a" << "b";
    QTest::newRow("item of the root") << "/a" << "/a" << "/" << "a";
    QTest::newRow("root") << "/" << "/" << "/" << "/";
    QTest::newRow("root, twice") << "//" << "/" << "/" << "/";
    QTest::newRow("bare name") << "nom" << "nom" << "." << "nom";
    QTest::newRow("empty") << "" << "" << "." << "";
    QTest::newRow("hidden name") << "/a/.cache/" << "/a/.cache" << "/a" << ".cache";
    const QString octet = QString(QChar(0xDCFF));  // a name byte that is not UTF-8
    QTest::newRow("not UTF-8 byte") << "/a/b" + octet + "/" << "/a/b" + octet << "/a" << "b" + octet;
  }
  void rules() {
    QFETCH(QString, path);
    QFETCH(QString, sansSlash);
    QFETCH(QString, parent);
    QFETCH(QString, nom);
    QCOMPARE(platform::withoutFinalSlash(path), sansSlash);
    QCOMPARE(platform::parentPath(path), parent);
    QCOMPARE(platform::itemName(path), nom);
  }

  void displayAndJoin() {
    QCOMPARE(platform::displayPathFor("/a/b", true), "/a/b/");
    QCOMPARE(platform::displayPathFor("/a/b/", true), "/a/b/");
    QCOMPARE(platform::displayPathFor("/a/b", false), "/a/b");
    QCOMPARE(platform::displayPathFor("/", true), "/");
    QCOMPARE(platform::joinPath("/a", "b"), "/a/b");
    QCOMPARE(platform::joinPath("/a/", "b"), "/a/b");
    QCOMPARE(platform::joinPath("/", "b"), "/b");
    QCOMPARE(platform::joinPath("/a", QString()), "/a/");
  }

  // The limit is on the bytes the system is handed: a character of two or
  // three bytes counts so, a byte kept from a name that is not UTF-8 one.
  void pathLimitInBytes_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("dedans");
    const auto chemin = [](const QString& motif, int fois, const QString& fin = {}) {
      return '/' + motif.repeated(fois) + fin;
    };
    QTest::newRow("4095 bytes") << chemin("a", 4094) << true;
    QTest::newRow("4096 bytes") << chemin("a", 4095) << false;
    QTest::newRow("é, 4095 bytes") << chemin("é", 2047) << true;
    QTest::newRow("é, 4097 bytes") << chemin("é", 2048) << false;
    QTest::newRow("€, 4096 bytes") << chemin("€", 1365) << false;
    QTest::newRow("€, 4093 bytes") << chemin("€", 1364) << true;
    QTest::newRow("raw bytes, 4095") << chemin(QString(QChar(0xDCFF)), 4094) << true;
    QTest::newRow("raw bytes, 4096") << chemin(QString(QChar(0xDCFF)), 4095) << false;
  }
  void pathLimitInBytes() {
    QFETCH(QString, path);
    QFETCH(bool, dedans);
    QCOMPARE(platform::withinPathLimit(path), dedans);
  }
};

QTEST_GUILESS_MAIN(TstPlatformPathText)
#include "tst_platform_pathtext.moc"
