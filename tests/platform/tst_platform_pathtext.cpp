// The shared text rules on native paths: final "/", parent, name, the
// display form and the join, on the edge cases every caller meets.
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
};

QTEST_GUILESS_MAIN(TstPlatformPathText)
#include "tst_platform_pathtext.moc"
