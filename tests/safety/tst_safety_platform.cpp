// Adversarial checks of the platform operations that change the disk: each
// is run on a real tree and the whole tree is compared before and after.
// A refused operation must leave every name, content and link as it was.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtTest>

#include "platform/CopyDestination.h"
#include "platform/Delete.h"
#include "platform/ItemDates.h"
#include "platform/ItemFlags.h"
#include "platform/Links.h"
#include "platform/Listing.h"
#include "platform/NameCodec.h"
#include "platform/Rename.h"
#include "tests/safety/ArbreDisque.h"
#include "tests/safety/ArbresSuppression.h"
#include "tests/support/DossierFige.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ParChemin.h"

using TestSupport::TempTree;
namespace AD = ArbreDisque;
namespace AS = ArbresSuppression;

namespace {
// One of each kind of item a name can be taken by.
void peupler(TempTree& t) {
  t.makeFile("fichier", "F");
  t.makeFile("autre", "A");
  t.makeDir("vide");
  t.makeFile("plein/dedans", "P");
  t.makeDir("dossier2");
  t.makeLink("lien-perdu", t.path("nulle-part"));
  t.makeLink("lien-fichier", t.path("autre"));
  t.makeLink("lien-dossier", t.path("plein"));
  t.makeLink("boucle", t.path("boucle"));
  ::mkfifo(QFile::encodeName(t.path("tube")).constData(), 0600);
}

QByteArray nomBrut(int octets, char c = 'n') { return QByteArray(octets, c); }

// The names of the program's items put aside for a removal, in the folder.
QList<QByteArray> misDeCote(const QString& dossier) {
  QList<QByteArray> l;
  for (const QByteArray& n : TestSupport::rawNames(dossier))
    if (n.startsWith(".bm-retrait-")) l << n;
  return l;
}
}  // namespace

class TstSafetyPlatform : public QObject {
  Q_OBJECT
 private slots:
  void renommerNeRemplaceJamais_data();
  void renommerNeRemplaceJamais();
  void nomsRefuses_data();
  void nomsRefuses();
  void nomsLongs();
  void nomsNonUtf8();
  void casseSeulement();
  void renommerParLien();
  void copieNeRemplaceJamais_data();
  void copieNeRemplaceJamais();
  void copieRatee();
  void copieLiens();
  void suppressionNEntreJamaisDansUnLien();
  void suppressionBarreFinaleSurUnLien();
  void suppressionNomsPointes();
  void suppressionNomsNonUtf8();
  void suppressionPartielle();
  void retraitArreteManquantOuPartiel();
  void retraitDansUnDossierFige();
  void liensNeRemplacentJamais();
  void fichierHidden();
  void hiddenEnLien();
  void hiddenEnLienVersUnAutreFichier();
  void verrouEtDatesDUnLien();
};

void TstSafetyPlatform::renommerNeRemplaceJamais_data() {
  QTest::addColumn<QString>("source");
  QTest::addColumn<QString>("cible");
  const QStringList sources = {"fichier", "dossier2", "lien-fichier", "lien-perdu"};
  const QStringList cibles = {"autre", "vide", "plein", "lien-perdu", "lien-fichier", "lien-dossier",
                              "boucle", "tube"};
  for (const QString& s : sources)
    for (const QString& c : cibles)
      if (s != c) QTest::newRow(qPrintable(s + "->" + c)) << s << c;
}

void TstSafetyPlatform::renommerNeRemplaceJamais() {
  QFETCH(QString, source);
  QFETCH(QString, cible);
  TempTree t;
  peupler(t);
  const AD::Etat avant = AD::lire(t.root());
  QString err;
  QVERIFY(!platform::renameInPlace(t.path(source), cible, &err));
  QVERIFY(!err.isEmpty());
  const AD::Etat apres = AD::lire(t.root());
  QVERIFY2(apres == avant, qPrintable(AD::decrire(apres)));
}

void TstSafetyPlatform::nomsRefuses_data() {
  QTest::addColumn<QString>("nom");
  QTest::newRow("vide") << QString();
  QTest::newRow("point") << ".";
  QTest::newRow("point-point") << "..";
  QTest::newRow("barre") << "a/b";
  QTest::newRow("barre seule") << "/";
  QTest::newRow("remonter") << "../dehors";
  QTest::newRow("barre finale") << "x/";
  QTest::newRow("nul") << QString("a") + QChar(0) + "b";
}

void TstSafetyPlatform::nomsRefuses() {
  QFETCH(QString, nom);
  TempTree t;
  t.makeFile("d/fichier", "F");
  t.makeDir("d/x");
  const AD::Etat avant = AD::lire(t.root());
  QVERIFY(!platform::renameInPlace(t.path("d/fichier"), nom));
  QVERIFY(!platform::renameInPlace(t.path("d/x"), nom));
  QCOMPARE(AD::lire(t.root()), avant);
}

void TstSafetyPlatform::nomsLongs() {
  TempTree t;
  t.makeFile("court", "C");
  // 255 bytes is the longest name: given whole.
  const QString n255 = QString::fromLatin1(nomBrut(255));
  QVERIFY(platform::renameInPlace(t.path("court"), n255));
  QCOMPARE(TestSupport::rawNames(t.root()), QList<QByteArray>({nomBrut(255)}));
  // 256 bytes: refused, nothing moves. Two-byte characters count double.
  const AD::Etat avant = AD::lire(t.root());
  QVERIFY(!platform::renameInPlace(t.path(n255), QString::fromLatin1(nomBrut(256))));
  QVERIFY(!platform::renameInPlace(t.path(n255), QString(128, QChar(0xE9))));
  QCOMPARE(AD::lire(t.root()), avant);
  QVERIFY(platform::renameInPlace(t.path(n255), QString(127, QChar(0xE9)) + "x"));
  QCOMPARE(AD::contenus(AD::lire(t.root())), AD::contenus(avant));
}

void TstSafetyPlatform::nomsNonUtf8() {
  TempTree t;
  // A Latin-1 name and a name cut in the middle of a character.
  const QByteArray latin1 = "caf\xe9.txt";
  const QByteArray coupe = "\xc3";
  for (const QByteArray& n : {latin1, coupe}) {
    QVERIFY(AD::creerFichierBrut(QFile::encodeName(t.root()) + '/' + n, "contenu " + n));
  }
  const AD::Etat avant = AD::lire(t.root());
  const platform::Listing l = platform::listChildren(t.root());
  QVERIFY(l.ok);
  QCOMPARE(l.entries.size(), 2);
  for (const platform::ChildEntry& e : l.entries)
    QVERIFY(platform::renameInPlace(t.root() + "/" + e.name, "ok-" + e.name));
  QCOMPARE(TestSupport::rawNames(t.root()), QList<QByteArray>({"ok-" + latin1, "ok-" + coupe}));
  QCOMPARE(AD::contenus(AD::lire(t.root())), AD::contenus(avant));
  // And back: the bytes are kept exactly.
  QVERIFY(platform::renameInPlace(t.root() + "/ok-" + platform::decodeName(latin1),
                                  platform::decodeName(latin1)));
  QVERIFY(TestSupport::rawNames(t.root()).contains(latin1));
  // Two names that decode alike must not meet: the Latin-1 byte and U+FFFD.
  t.makeFile(QString("caf") + QChar(0xFFFD) + ".txt", "fffd");
  QCOMPARE(TestSupport::rawNames(t.root()).size(), 3);
  QVERIFY(!platform::renameInPlace(t.root() + "/" + platform::decodeName(latin1),
                                   QString("caf") + QChar(0xFFFD) + ".txt"));
  QCOMPARE(AD::lire(t.root()).value(latin1).donnees, "contenu " + latin1);
}

void TstSafetyPlatform::casseSeulement() {
  TempTree t;
  // Two different files whose names differ only by case: never merged.
  t.makeFile("a.txt", "petit");
  t.makeFile("A.txt", "GRAND");
  // Two names of one file (hard links) differing by case.
  t.makeFile("h.txt", "lien dur");
  QVERIFY(::link(QFile::encodeName(t.path("h.txt")), QFile::encodeName(t.path("H.txt"))) == 0);
  const AD::Etat avant = AD::lire(t.root());
  QVERIFY(!platform::renameInPlace(t.path("a.txt"), "A.txt"));
  QVERIFY(!platform::renameInPlace(t.path("h.txt"), "H.txt"));
  QVERIFY(!parChemin::renameThroughTemporary(t.path("a.txt"), t.path("A.txt"), nullptr));
  QVERIFY2(AD::lire(t.root()) == avant, qPrintable(AD::decrire(AD::lire(t.root()))));
  // The two-step form, when free, leaves no temporary name behind.
  QVERIFY(parChemin::renameThroughTemporary(t.path("a.txt"), t.path("b.TXT"), nullptr));
  QCOMPARE(TestSupport::rawNames(t.root()), QList<QByteArray>({"A.txt", "H.txt", "b.TXT", "h.txt"}));
}

void TstSafetyPlatform::renommerParLien() {
  TempTree t;
  peupler(t);
  const AD::Etat avant = AD::lire(t.root());
  // Never onto anything.
  for (const char* c : {"autre", "vide", "lien-perdu", "boucle", "tube"})
    QVERIFY(!parChemin::renameByWayAround(t.path("fichier"), t.path(c), nullptr));
  QVERIFY(!parChemin::renameByWayAround(t.path("dossier2"), t.path("autre"), nullptr));
  QCOMPARE(AD::lire(t.root()), avant);
  // A file and a link move whole; the link is moved, not its target.
  QVERIFY(parChemin::renameByWayAround(t.path("fichier"), t.path("neuf"), nullptr));
  QVERIFY(parChemin::renameByWayAround(t.path("lien-dossier"), t.path("lien2"), nullptr));
  const AD::Etat apres = AD::lire(t.root());
  QCOMPARE(apres.value("neuf"), avant.value("fichier"));
  QCOMPARE(apres.value("lien2"), avant.value("lien-dossier"));
  QVERIFY(!apres.contains("fichier"));
  QCOMPARE(AD::contenus(apres), AD::contenus(avant));
  struct stat st;
  QVERIFY(::stat(QFile::encodeName(t.path("neuf")), &st) == 0);
  QCOMPARE(st.st_nlink, nlink_t(1));
}

void TstSafetyPlatform::copieNeRemplaceJamais_data() {
  QTest::addColumn<QString>("source");
  QTest::addColumn<QString>("cible");
  for (const char* s : {"fichier", "plein", "lien-fichier"})
    for (const char* c : {"autre", "vide", "lien-perdu", "lien-dossier", "boucle", "tube"})
      QTest::newRow(qPrintable(QString(s) + "->" + c)) << s << c;
}

void TstSafetyPlatform::copieNeRemplaceJamais() {
  QFETCH(QString, source);
  QFETCH(QString, cible);
  TempTree t;
  peupler(t);
  const AD::Etat avant = AD::lire(t.root());
  QVERIFY(!parChemin::copy(platform::CopyDestination(t.root()), t.path(source), cible));
  QCOMPARE(AD::lire(t.root()), avant);
}

void TstSafetyPlatform::copieRatee() {
  TempTree t;
  t.makeFile("src/a", "A");
  t.makeFile("src/b/c", "C");
  t.makeLink("dehors", t.path("src"));
  const AD::Etat avant = AD::lire(t.root());
  // Into itself, also through a link to it.
  QVERIFY(!parChemin::copy(platform::CopyDestination(t.path("src/b")), t.path("src"), "copie"));
  QVERIFY(!parChemin::copy(platform::CopyDestination(t.path("dehors")), t.path("src"), "copie"));
  QCOMPARE(AD::lire(t.root()), avant);
  // A child that cannot be copied (a named pipe) fails the copy, and what
  // was made is removed; the source is untouched.
  ::mkfifo(QFile::encodeName(t.path("src/b/zz-tube")).constData(), 0600);
  const AD::Etat avecTube = AD::lire(t.root());
  QVERIFY(!parChemin::copy(platform::CopyDestination(t.root()), t.path("src"), "copie"));
  QCOMPARE(AD::lire(t.root()), avecTube);
}

void TstSafetyPlatform::copieLiens() {
  TempTree t;
  t.makeFile("dehors/gros", "ne pas dupliquer");
  t.makeFile("src/a", "A");
  t.makeLink("src/vers-dehors", t.path("dehors"));
  t.makeLink("src/perdu", t.path("rien"));
  QVERIFY(parChemin::copy(platform::CopyDestination(t.root()), t.path("src"), "copie"));
  const AD::Etat e = AD::lire(t.root());
  QCOMPARE(e.value("copie/a").donnees, QByteArray("A"));
  QCOMPARE(e.value("copie/vers-dehors"), e.value("src/vers-dehors"));
  QCOMPARE(e.value("copie/perdu"), e.value("src/perdu"));
  QVERIFY(!e.contains("copie/vers-dehors/gros"));
}

void TstSafetyPlatform::suppressionNEntreJamaisDansUnLien() {
  TempTree t;
  AS::liensVersGarder(t);
  QVERIFY(parChemin::deleteTree(t.path("jeter")));
  QVERIFY(parChemin::deleteTree(t.path("lien-seul")));
  AS::seulGarderReste(t);
}

void TstSafetyPlatform::suppressionNomsPointes() {
  TempTree t;
  AS::hautEtSous(t);
  const AD::Etat avant = AD::lire(t.root());
  QVERIFY(!parChemin::deleteTree(t.path("haut/sous/..")));
  QVERIFY(!parChemin::deleteTree(t.path("haut/sous/../")));
  QVERIFY(!parChemin::deleteTree(t.path("haut/.")));
  QVERIFY(!parChemin::deleteTree(QString()));
  QCOMPARE(AD::lire(t.root()), avant);
}

void TstSafetyPlatform::suppressionNomsNonUtf8() {
  TempTree t;
  t.makeDir("jeter/sous");
  QVERIFY(AD::creerFichierBrut(QFile::encodeName(t.path("jeter")) + "/caf\xe9", "1"));
  QVERIFY(AD::creerFichierBrut(QFile::encodeName(t.path("jeter/sous")) + "/\xff\xfe", "2"));
  // A name that looks like the decoded form of another must survive.
  t.makeFile(QString("garder/caf") + QChar(0xFFFD), "3");
  QVERIFY(parChemin::deleteTree(t.path("jeter")));
  QCOMPARE(AD::lire(t.root()).keys(), QList<QByteArray>({"garder", "garder/caf\xef\xbf\xbd"}));
}

void TstSafetyPlatform::suppressionPartielle() {
  TempTree t;
  AS::jeterAvecFige(t);
  t.makeFile("jeter/z", "Z");
  DossierFige fige(t.path("jeter/fige"));
  if (!fige.ok()) QSKIP("no way to make a folder read-only here");
  QVERIFY(!parChemin::deleteTree(t.path("jeter")));
  AS::figeEtGarderRestent(t);
}

// A stop before the removal, an item gone, a folder that cannot be emptied
// whole: the removal fails, what is left stays under its own name.
void TstSafetyPlatform::retraitArreteManquantOuPartiel() {
  TempTree t;
  AS::jeterAvecFige(t);
  const int fd = ::open(QFile::encodeName(t.root()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  struct stat vu;
  QCOMPARE(::fstatat(fd, "jeter", &vu, AT_SYMLINK_NOFOLLOW), 0);
  const AD::Etat avant = AD::lire(t.root());
  QCOMPARE(platform::removeChosenAt(fd, "jeter", t.path("jeter"), vu, [] { return true; }),
           platform::DeleteOutcome::Stopped);
  QCOMPARE(AD::lire(t.root()), avant);
  QString erreur;
  QCOMPARE(platform::removeChosenAt(fd, "absent", t.path("absent"), vu, {}, &erreur), platform::DeleteOutcome::Failed);
  QVERIFY2(erreur.startsWith(t.path("absent") + ": "), qPrintable(erreur));
  {
    DossierFige fige(t.path("jeter/fige"));
    if (!fige.ok()) QSKIP("no way to make a folder read-only here");
    for (const bool continuer : {false, true})
      QCOMPARE(platform::removeChosenAt(fd, "jeter", t.path("jeter"), vu, {}, nullptr, continuer),
               platform::DeleteOutcome::Failed);
  }
  ::close(fd);
  AS::figeEtGarderRestent(t);
  QVERIFY(misDeCote(t.root()).isEmpty());
}

// A folder whose own folder cannot be written (write bits cleared, or
// immutable for root) cannot be removed: it keeps everything it holds, by
// either removal of a chosen item.
void TstSafetyPlatform::retraitDansUnDossierFige() {
  TempTree t;
  t.makeFile("haut/jeter/a", "A");
  t.makeFile("haut/jeter/sous/b", "B");
  t.makeFile("haut/garder", "G");
  const AD::Etat avant = AD::lire(t.root());
  const int fd = ::open(QFile::encodeName(t.path("haut")).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  struct stat vu;
  QCOMPARE(::fstatat(fd, "jeter", &vu, AT_SYMLINK_NOFOLLOW), 0);
  {
    DossierFige fige(t.path("haut"));
    if (!fige.ok()) QSKIP("no way to make a folder read-only here");
    for (const bool continuer : {false, true}) {
      QString erreur;
      QCOMPARE(platform::removeChosenAt(fd, "jeter", t.path("haut/jeter"), vu, {}, &erreur, continuer),
               platform::DeleteOutcome::Failed);
      QVERIFY2(erreur.startsWith(t.path("haut/jeter") + ": "), qPrintable(erreur));
    }
    QVERIFY(!parChemin::deleteTree(t.path("haut/jeter")));
  }
  ::close(fd);
  QCOMPARE(AD::lire(t.root()), avant);
}

void TstSafetyPlatform::liensNeRemplacentJamais() {
  TempTree t;
  peupler(t);
  const AD::Etat avant = AD::lire(t.root());
  for (const char* c : {"autre", "vide", "lien-perdu", "boucle", "tube"})
    QVERIFY(!parChemin::makeSymLink(t.path(c), t.path("fichier")));
  QCOMPARE(AD::lire(t.root()), avant);
}

void TstSafetyPlatform::fichierHidden() {
  TempTree t;
  t.makeFile("d/a", "A");
  t.makeFile("d/b", "B");
  // An existing list with a name that is not UTF-8, CR LF line ends and no final line end.
  t.makeFile("d/.hidden", QByteArray("autre\r\nnon-utf8-\xff\r\nb"));
  QVERIFY(parChemin::setHidden(t.path("d/a"), true));
  QByteArray h = AD::lire(t.root()).value("d/.hidden").donnees;
  QVERIFY(h.contains("non-utf8-\xff"));
  QVERIFY(h.contains("autre"));
  QVERIFY(platform::isHidden(t.path("d/a")));
  QVERIFY(parChemin::setHidden(t.path("d/b"), false));
  h = AD::lire(t.root()).value("d/.hidden").donnees;
  // The other lines keep their bytes, CR LF included; the name added took the
  // list's line end, and the list still has no final one.
  QCOMPARE(h, QByteArray("autre\r\nnon-utf8-\xff\r\na"));
  // No temporary file is left behind.
  QCOMPARE(TestSupport::rawNames(t.path("d")), QList<QByteArray>({".hidden", "a", "b"}));
  // A name holding a line end cannot be listed: refused, the list unchanged.
  t.makeFile("d/deux\nlignes", "2");
  QVERIFY(!parChemin::setHidden(t.path("d/deux\nlignes"), true));
  QCOMPARE(AD::lire(t.root()).value("d/.hidden").donnees, h);
  // A ".hidden" that is a folder is never replaced.
  t.makeFile("e/.hidden/dedans", "D");
  t.makeFile("e/f", "F");
  QVERIFY(!parChemin::setHidden(t.path("e/f"), true));
  QCOMPARE(AD::lire(t.root()).value("e/.hidden/dedans").donnees, QByteArray("D"));
}

void TstSafetyPlatform::verrouEtDatesDUnLien() {
  TempTree t;
  t.makeFile("cible", "C");
  t.makeLink("lien", t.path("cible"));
  struct stat avant;
  QVERIFY(::stat(QFile::encodeName(t.path("cible")), &avant) == 0);
  // Locking a link never locks what it leads to.
  QVERIFY(!parChemin::setLocked(t.path("lien"), true));
  QVERIFY(parChemin::setLocked(t.path("lien"), false));
  QVERIFY(parChemin::setModificationDate(t.path("lien"), QDateTime::fromSecsSinceEpoch(1000000000)));
  struct stat apres;
  QVERIFY(::stat(QFile::encodeName(t.path("cible")), &apres) == 0);
  QCOMPARE(apres.st_mode, avant.st_mode);
  QCOMPARE(apres.st_mtim.tv_sec, avant.st_mtim.tv_sec);
  QVERIFY(!platform::isLocked(t.path("cible")));
  struct stat l;
  QVERIFY(::lstat(QFile::encodeName(t.path("lien")), &l) == 0);
  QCOMPARE(qint64(l.st_mtim.tv_sec), qint64(1000000000));
}

void TstSafetyPlatform::suppressionBarreFinaleSurUnLien() {
  // A folder path often carries a final "/"; when the item is a link to a
  // folder, the system then follows the link. The target's contents must
  // not be deleted through it.
  TempTree t;
  AS::lienVersGarder(t);
  parChemin::deleteTree(t.path("lien") + "/");
  parChemin::deleteTree(t.path("lien") + "/");
  AS::precieuxReste(t);
}

void TstSafetyPlatform::hiddenEnLien() {
  // A ".hidden" that is a link to a list kept elsewhere: the link stays.
  TempTree t;
  t.makeFile("partage/hidden", "x\n");
  t.makeFile("d/a", "A");
  t.makeLink("d/.hidden", t.path("partage/hidden"));
  parChemin::setHidden(t.path("d/a"), true);
  const AD::Etat e = AD::lire(t.root());
  QVERIFY2(e.value("d/.hidden").genre == 'l', qPrintable(AD::decrire(e)));
}

void TstSafetyPlatform::hiddenEnLienVersUnAutreFichier() {
  // A folder received from elsewhere (an archive) may hold a ".hidden" that
  // links to any file of the user. Hiding or showing an item there must
  // never rewrite, replace or re-permission that file.
  TempTree t;
  t.makeFile("maison/.bashrc", "export A=1\r\n\r\nb\r\n");
  ::chmod(QFile::encodeName(t.path("maison/.bashrc")).constData(), 0600);
  t.makeFile("archive/b", "B");
  t.makeLink("archive/.hidden", t.path("maison/.bashrc"));
  const AD::Etat avant = AD::lire(t.root());
  parChemin::setHidden(t.path("archive/b"), false);
  parChemin::setHidden(t.path("archive/b"), true);
  const AD::Etat apres = AD::lire(t.root());
  QVERIFY2(apres.value("maison/.bashrc") == avant.value("maison/.bashrc"), qPrintable(AD::decrire(apres)));
  QCOMPARE(apres.value("archive/.hidden"), avant.value("archive/.hidden"));
  struct stat st;
  QVERIFY(::stat(QFile::encodeName(t.path("maison/.bashrc")), &st) == 0);
  QCOMPARE(st.st_mode & 07777, mode_t(0600));
}

QTEST_MAIN(TstSafetyPlatform)
#include "tst_safety_platform.moc"
