// The list files: what is read from bytes of any origin, what is refused,
// and the bytes of the two formats written (CR LF alias lists, LF checksum files).
#include "util/ListFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QtTest>

#include "platform/NameCodec.h"
#include "tests/support/TestSupport.h"

using TestSupport::TempTree;
using TestSupport::readFile;

class TstListFile : public QObject {
  Q_OBJECT
 private slots:
  void decouper_data();
  void decouper();
  void lire();
  void lireEnGardantLesOctets();
  void lireRefuse();
  void bornes();
  void texte_data();
  void texte();
  void allerRetour();
};

void TstListFile::decouper_data() {
  QTest::addColumn<QByteArray>("octets");
  QTest::addColumn<QStringList>("lignes");
  QTest::newRow("empty") << QByteArray() << QStringList();
  QTest::newRow("CR LF") << QByteArray("a\tb\r\nc\r\n") << QStringList{"a\tb", "c"};
  QTest::newRow("LF") << QByteArray("a\tb\nc\n") << QStringList{"a\tb", "c"};
  QTest::newRow("CR") << QByteArray("a\tb\rc\r") << QStringList{"a\tb", "c"};
  QTest::newRow("mixed") << QByteArray("a\r\nb\rc\nd") << QStringList{"a", "b", "c", "d"};
  QTest::newRow("no final end") << QByteArray("a\nb") << QStringList{"a", "b"};
  QTest::newRow("empty lines kept") << QByteArray("a\n\n\r\n\rb\n") << QStringList{"a", "", "", "", "b"};
  QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
  QTest::newRow("BOM skipped") << QByteArray("\xEF\xBB\xBF:a\tb\r\n") << QStringList{":a\tb"};
  QTest::newRow("lone BOM") << QByteArray("\xEF\xBB\xBF") << QStringList();
  QTest::newRow("BOM later kept") << QByteArray("a\n\xEF\xBB\xBF" "b") << QStringList{"a", QString::fromUtf16(u"\uFEFFb")};
  QTest::newRow("UTF-8") << QString("é:ü\t😀\n").toUtf8() << QStringList{"é:ü\t😀"};
  QTest::newRow("invalid bytes dropped") << QByteArray("ab\xff" "cd\n\xc3\n\xe2\x82") << QStringList{"abcd", "", ""};
  QTest::newRow("NUL kept") << QByteArray("a\0b\n", 4) << QStringList{QString::fromUtf8("a\0b", 3)};
}

void TstListFile::decouper() {
  QFETCH(QByteArray, octets);
  QFETCH(QStringList, lignes);
  QCOMPARE(FichierListe::decouper(octets), lignes);
  // The file reader gives the same lines.
  TempTree t;
  const FichierListe::Lecture l = FichierListe::lire(t.makeFile("l.txt", octets));
  QVERIFY(l.ok());
  QCOMPARE(l.lignes, lignes);
}

void TstListFile::lire() {
  TempTree t;
  t.makeFile("Alias_List", ":2023:Best.lnk\t:Albums:\r\n");
  // A link to a list is followed.
  t.makeLink("lien", "Alias_List");
  for (const char* nom : {"Alias_List", "lien"}) {
    const FichierListe::Lecture l = FichierListe::lire(t.path(nom));
    QCOMPARE(l.etat, FichierListe::Lecture::Etat::Lu);
    QVERIFY(l.erreur.isEmpty());
    QCOMPARE(l.lignes, QStringList{":2023:Best.lnk\t:Albums:"});
  }
  // An empty file reads as no line.
  const FichierListe::Lecture vide = FichierListe::lire(t.makeFile("vide"));
  QVERIFY(vide.ok());
  QVERIFY(vide.lignes.isEmpty());
}

// Kept, a line that is not UTF-8 gives back its very bytes (the names it
// holds stay those names); the valid lines read as usual.
void TstListFile::lireEnGardantLesOctets() {
  TempTree t;
  const QString f = t.makeFile("l.txt", QByteArray("\xEF\xBB\xBF" "ab\xff" "cd\r\n\xc3\n\xc3\xa9t\xc3\xa9\n"));
  const FichierListe::Lecture l =
      FichierListe::lire(f, FichierListe::TailleMax, FichierListe::LignesMax, FichierListe::Invalides::Garder);
  QVERIFY(l.ok());
  QCOMPARE(l.lignes.size(), 3);
  QCOMPARE(platform::encodeName(l.lignes[0]), QByteArray("ab\xff" "cd"));
  QCOMPARE(platform::encodeName(l.lignes[1]), QByteArray("\xc3"));
  QCOMPARE(l.lignes[2], QString("été"));
}

void TstListFile::lireRefuse() {
  TempTree t;
  auto illisible = [](const QString& chemin) {
    const FichierListe::Lecture l = FichierListe::lire(chemin);
    return l.etat == FichierListe::Lecture::Etat::Illisible && l.lignes.isEmpty() && !l.erreur.isEmpty();
  };
  QVERIFY(illisible(t.path("absent")));
  QVERIFY(illisible(t.makeDir("dossier")));
  t.makeLink("casse", "absent");
  QVERIFY(illisible(t.path("casse")));
  // A pipe is refused at once, never waited on.
  QVERIFY(mkfifo(QFile::encodeName(t.path("tube")).constData(), 0600) == 0);
  QVERIFY(illisible(t.path("tube")));
  if (!TestSupport::runningAsRoot()) {
    const QString f = t.makeFile("ferme", "a\n");
    QFile::setPermissions(f, QFileDevice::WriteOwner);
    QVERIFY(illisible(f));
  }
}

void TstListFile::bornes() {
  TempTree t;
  using Etat = FichierListe::Lecture::Etat;
  const QString dix = t.makeFile("dix", "1\n2\n3\n4\n5\n");  // 10 bytes, 5 lines
  QCOMPARE(FichierListe::lire(dix, 10, 5).etat, Etat::Lu);
  QCOMPARE(FichierListe::lire(dix, 9, 5).etat, Etat::TropGrand);
  QCOMPARE(FichierListe::lire(dix, 10, 4).etat, Etat::TropGrand);
  QVERIFY(FichierListe::lire(dix, 9, 5).lignes.isEmpty());

  // Hostile files under the real limits: a huge (sparse) file is refused
  // without being read, and so is one made of line ends only, whose lines
  // would each cost far more than their byte.
  const QString enorme = t.makeFile("enorme");
  QVERIFY(::truncate(QFile::encodeName(enorme).constData(), qint64(4) << 30) == 0);
  const FichierListe::Lecture l = FichierListe::lire(enorme);
  QCOMPARE(l.etat, Etat::TropGrand);
  QVERIFY(!l.erreur.isEmpty());
  QCOMPARE(FichierListe::lire(t.makeFile("fins", QByteArray(FichierListe::TailleMax, '\n'))).etat, Etat::TropGrand);
  // One line as long as the size limit allows is still read.
  const FichierListe::Lecture longue =
      FichierListe::lire(t.makeFile("longue", QByteArray(FichierListe::TailleMax, 'x')));
  QVERIFY(longue.ok());
  QCOMPARE(longue.lignes.size(), 1);
  QCOMPARE(longue.lignes.first().size(), FichierListe::TailleMax);
}

void TstListFile::texte_data() {
  QTest::addColumn<QStringList>("lignes");
  QTest::addColumn<int>("fin");
  QTest::addColumn<QByteArray>("octets");
  QTest::newRow("alias list") << QStringList{":2023:Best.lnk\t:Albums:", ":a\t:"}
                              << int(FichierListe::FinDeLigne::CrLf)
                              << QByteArray(":2023:Best.lnk\t:Albums:\r\n:a\t:\r\n");
  QTest::newRow("checksum file") << QStringList{"SHA-256_Checksum photo", "", "ab12"}
                                 << int(FichierListe::FinDeLigne::Lf)
                                 << QByteArray("SHA-256_Checksum photo\n\nab12\n");
  QTest::newRow("no line") << QStringList() << int(FichierListe::FinDeLigne::CrLf) << QByteArray();
  QTest::newRow("UTF-8, no BOM") << QStringList{"été"} << int(FichierListe::FinDeLigne::Lf)
                                 << QString("été\n").toUtf8();
}

void TstListFile::texte() {
  QFETCH(QStringList, lignes);
  QFETCH(int, fin);
  QFETCH(QByteArray, octets);
  QCOMPARE(FichierListe::texte(lignes, FichierListe::FinDeLigne(fin)), octets);
}

void TstListFile::allerRetour() {
  // What is written reads back as the same lines, whatever the line end.
  TempTree t;
  const QStringList lignes{":dossier:lien\t:cible:", "", "\t", "é ü ß 😀 :\\:",
                            QString::fromUtf8("a\0b", 3), " fin "};
  for (auto fin : {FichierListe::FinDeLigne::CrLf, FichierListe::FinDeLigne::Lf}) {
    const QString nom = fin == FichierListe::FinDeLigne::CrLf ? "crlf" : "lf";
    const FichierListe::Lecture l = FichierListe::lire(t.makeFile(nom, FichierListe::texte(lignes, fin)));
    QVERIFY(l.ok());
    QCOMPARE(l.lignes, lignes);
  }
}

QTEST_MAIN(TstListFile)
#include "tst_listfile.moc"
