// The safe writer: a file is replaced whole or not at all, and every failure,
// a full disk first among them, is reported with its reason.
#include "util/SafeFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <cerrno>
#include <cstring>

#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestSupport.h"

using TestSupport::LimiteTailleFichiers;
using TestSupport::TempTree;
using TestSupport::entryNames;
using TestSupport::readFile;

class TstSafeFileWriter : public QObject {
  Q_OBJECT
 private slots:
  void ecrit();
  void echecs();
  void lienSuivi();
  void disquePlein_data();
  void disquePlein();
};

void TstSafeFileWriter::ecrit() {
  TempTree t;
  const QString f = t.path("liste.txt");
  Fncts::ResultatEcriture r = Fncts::EcrireFichierSur(f, "un\ndeux\n");
  QVERIFY(r.ok);
  QVERIFY(r.erreur.isEmpty());
  QCOMPARE(readFile(f), QByteArray("un\ndeux\n"));

  // Replaced whole, shorter or longer, and nothing else left in the folder.
  QVERIFY(Fncts::EcrireFichierSur(f, "x").ok);
  QCOMPARE(readFile(f), QByteArray("x"));
  const QByteArray grand(3 * 1024 * 1024, 'g');
  QVERIFY(Fncts::EcrireFichierSur(f, grand).ok);
  QCOMPARE(readFile(f), grand);
  QVERIFY(Fncts::EcrireFichierSur(f, QByteArray()).ok);
  QCOMPARE(readFile(f), QByteArray());
  QCOMPARE(entryNames(t.root()), QStringList{"liste.txt"});
}

void TstSafeFileWriter::echecs() {
  TempTree t;
  // No such folder: nothing is made.
  Fncts::ResultatEcriture r = Fncts::EcrireFichierSur(t.path("absent/f.txt"), "a");
  QVERIFY(!r.ok);
  QVERIFY(!r.erreur.isEmpty());
  QVERIFY(!QFileInfo::exists(t.path("absent")));

  // A folder in the file's place stays a folder.
  t.makeDir("d");
  r = Fncts::EcrireFichierSur(t.path("d"), "a");
  QVERIFY(!r.ok);
  QVERIFY(QFileInfo(t.path("d")).isDir());

  // A folder that cannot be written leaves the old file whole.
  if (!TestSupport::runningAsRoot()) {
    const QString ro = t.makeDir("ro");
    t.makeFile("ro/f.txt", "ancien\n");
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    r = Fncts::EcrireFichierSur(ro + "/f.txt", "nouveau\n");
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!r.ok);
    QVERIFY(!r.erreur.isEmpty());
    QCOMPARE(readFile(ro + "/f.txt"), QByteArray("ancien\n"));
    QCOMPARE(entryNames(ro), QStringList{"f.txt"});
  }
}

void TstSafeFileWriter::lienSuivi() {
  // A file kept as a link (configuration under version control) is written
  // through: the link stays, the file it names gets the new content.
  TempTree t;
  t.makeFile("vrai.txt", "ancien");
  t.makeLink("lien.txt", "vrai.txt");
  QVERIFY(Fncts::EcrireFichierSur(t.path("lien.txt"), "nouveau").ok);
  QVERIFY(QFileInfo(t.path("lien.txt")).isSymLink());
  QCOMPARE(readFile(t.path("vrai.txt")), QByteArray("nouveau"));
}

void TstSafeFileWriter::disquePlein_data() {
  QTest::addColumn<int>("taille");
  QTest::addColumn<int>("limite");
  // A small file is the trap: buffered, it would only be written by commit().
  QTest::newRow("preferences size") << 3500 << 1000;
  QTest::newRow("nothing fits") << 3500 << 0;
  QTest::newRow("one byte short") << 3500 << 3499;
  QTest::newRow("large") << 300 * 1024 << 64 * 1024;
}

void TstSafeFileWriter::disquePlein() {
  QFETCH(int, taille);
  QFETCH(int, limite);
  TempTree t;
  QByteArray ancien;
  for (int i = 0; ancien.size() < 5000; ++i) ancien += "ancienne ligne " + QByteArray::number(i) + "\r\n";
  const QString f = t.makeFile("f.txt", ancien);
  const QString neuf = t.path("neuf.txt");

  Fncts::ResultatEcriture remplace, cree;
  {
    LimiteTailleFichiers disque{rlim_t(limite)};
    QVERIFY(disque.active());
    remplace = Fncts::EcrireFichierSur(f, QByteArray(taille, 'n'));
    cree = Fncts::EcrireFichierSur(neuf, QByteArray(taille, 'n'));
  }
  const QString efbig = QString::fromLocal8Bit(std::strerror(EFBIG));
  QVERIFY(!remplace.ok);
  QVERIFY2(remplace.erreur.contains(efbig), qPrintable(remplace.erreur));
  QVERIFY(!cree.ok);
  QVERIFY2(cree.erreur.contains(efbig), qPrintable(cree.erreur));
  // The old file byte-for-byte, no new file, no temporary file left behind.
  QCOMPARE(readFile(f), ancien);
  QCOMPARE(entryNames(t.root()), QStringList{"f.txt"});

  // With the room back, the same write goes through.
  QVERIFY(Fncts::EcrireFichierSur(f, QByteArray(taille, 'n')).ok);
  QCOMPARE(readFile(f), QByteArray(taille, 'n'));
}

QTEST_MAIN(TstSafeFileWriter)
#include "tst_safefilewriter.moc"
