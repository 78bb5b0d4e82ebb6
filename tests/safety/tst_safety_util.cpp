// Adversarial checks of the shared routines that change the disk: the
// recursive delete, links and shortcuts, the data folder set-up and the
// files the program writes. Whole trees are compared before and after.
#include <QtTest>

#include "platform/NameCodec.h"
#include "platform/Seams.h"
#include "prefs/PrefsFichier.h"
#include "tests/safety/ArbreDisque.h"
#include "tests/safety/ArbresSuppression.h"
#include "tests/support/TestSupport.h"
#include "util/DataFolder.h"
#include "util/FnctsFlags.h"
#include "util/Links.h"
#include "util/RecursiveDelete.h"

using TestSupport::TempTree;
namespace AD = ArbreDisque;
namespace AS = ArbresSuppression;

class TstSafetyUtil : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    Seams::resetAll();
    Fncts::ArretUrg = false;
  }
  void suppressionNEntreJamaisDansUnLien();
  void suppressionRecursiveBarreFinaleSurUnLien();
  void suppressionRecursiveNomsPointes();
  void suppressionNomsNonUtf8();
  void suppressionArretee();
  void suppressionPartielle();
  void liensEtRaccourcis();
  void dossierDeDonnees_data();
  void dossierDeDonnees();
  void preferencesEcrites();
};

void TstSafetyUtil::suppressionNEntreJamaisDansUnLien() {
  TempTree t;
  AS::liensVersGarder(t);
  t.makeLink("jeter/sous/perdu", t.path("rien"));
  QVERIFY(!Fncts::RemoveFileOrFolder(t.path("jeter"), false));
  QVERIFY(!Fncts::RemoveFileOrFolder(t.path("lien-seul"), false));
  AS::seulGarderReste(t);
}

void TstSafetyUtil::suppressionNomsNonUtf8() {
  TempTree t;
  t.makeDir("jeter/sous");
  QVERIFY(AD::creerFichierBrut(QFile::encodeName(t.path("jeter")) + "/caf\xe9", "1"));
  QVERIFY(AD::creerFichierBrut(QFile::encodeName(t.path("jeter/sous")) + "/\xff\xfe", "2"));
  // A name that looks like the decoded form of another must survive.
  t.makeFile(QString("garder/caf") + QChar(0xFFFD), "3");
  QVERIFY(!Fncts::RemoveFileOrFolder(t.path("jeter"), false));
  const AD::Etat e = AD::lire(t.root());
  QCOMPARE(e.keys(), QList<QByteArray>({"garder", "garder/caf\xef\xbf\xbd"}));
}

void TstSafetyUtil::suppressionArretee() {
  TempTree t;
  t.makeFile("jeter/a", "A");
  t.makeFile("jeter/b/c", "C");
  const AD::Etat avant = AD::lire(t.root());
  // A stop request before the start: nothing is touched.
  Fncts::ArretUrg = true;
  QVERIFY(Fncts::RemoveFileOrFolder(t.path("jeter"), true));
  QCOMPARE(AD::lire(t.root()), avant);
}

void TstSafetyUtil::suppressionPartielle() {
  TempTree t;
  AS::jeterAvecFige(t);
  AD::DossierFige fige(t.path("jeter/fige"));
  if (!fige.ok()) QSKIP("no way to make a folder read-only here");
  // Reported as not deleted, and the stop flag is raised for the caller.
  QVERIFY(Fncts::RemoveFileOrFolder(t.path("jeter"), true));
  QVERIFY(Fncts::ArretUrg);
  AS::figeEtGarderRestent(t);
}

void TstSafetyUtil::liensEtRaccourcis() {
  TempTree t;
  t.makeFile("d/cible", "C");
  t.makeFile("d/pris.lnk", "P");
  t.makeLink("d/perdu.lnk", t.path("rien"));
  t.makeLink("d/perdu-s", t.path("rien"));
  const AD::Etat avant = AD::lire(t.root());
  const QString d = t.path("d");
  QVERIFY(Fncts::MakeShortcut(t.path("d/cible"), d, "pris", ".lnk").isEmpty());
  QVERIFY(Fncts::MakeShortcut(t.path("d/cible"), d, "perdu", ".lnk").isEmpty());
  QVERIFY(Fncts::MakeShortcut(t.path("d/cible"), d, "../dehors", ".lnk").isEmpty());
  QVERIFY(Fncts::MakeShortcut(t.path("d/cible"), d, "a/b", ".lnk").isEmpty());
  QVERIFY(Fncts::MakeShortcut(t.path("d/cible"), d, "cible", ".txt").isEmpty());
  QCOMPARE(Fncts::MakeSymbLk(t.path("d/cible"), d, "perdu", "-s"), qint64(1));
  QCOMPARE(Fncts::MakeSymbLk(t.path("d/cible"), d, "cible", ""), qint64(1));
  QCOMPARE(Fncts::MakeSymbLk(t.path("d/cible"), d, "..", ""), qint64(1));
  QCOMPARE(Fncts::MakeSymbLk(t.path("d/cible"), d, "x", "/../../dehors"), qint64(1));
  QCOMPARE(AD::lire(t.root()), avant);
  // When the name is free, a link is made and nothing else changes.
  QCOMPARE(Fncts::MakeSymbLk(t.path("d/cible"), d, "neuf", ""), qint64(0));
  const AD::Etat apres = AD::lire(t.root());
  QCOMPARE(apres.size(), avant.size() + 1);
  QCOMPARE(apres.value("d/neuf").genre, 'l');
}

void TstSafetyUtil::dossierDeDonnees_data() {
  QTest::addColumn<QString>("neuf");  // what already stands under the new name
  QTest::newRow("libre") << "";
  QTest::newRow("fichier") << "fichier";
  QTest::newRow("lien perdu") << "lien-perdu";
  QTest::newRow("dossier") << "dossier";
}

void TstSafetyUtil::dossierDeDonnees() {
  QFETCH(QString, neuf);
  TempTree t;
  const QString ancien = QString::fromLatin1(Fncts::kNomDossierAncien);
  const QString nouveau = QString::fromLatin1(Fncts::kNomDossierDatas);
  t.makeFile(ancien + "/Brindlemorrow Prefs.txt", "anciens reglages");
  if (neuf == "fichier") t.makeFile(nouveau, "un fichier");
  if (neuf == "lien-perdu") t.makeLink(nouveau, t.path("rien"));
  if (neuf == "dossier") t.makeFile(nouveau + "/a", "deja la");
  const AD::Etat avant = AD::lire(t.root());
  Seams::pushMessageAnswer("OK");
  Fncts::DefDossAppDataPrefDans(t.root(), t.root());
  const AD::Etat apres = AD::lire(t.root());
  // Nothing is ever lost, whatever stood there.
  QCOMPARE(AD::contenus(apres), AD::contenus(avant));
  if (neuf.isEmpty()) {
    QCOMPARE(apres.value(QFile::encodeName(nouveau) + "/Brindlemorrow Prefs.txt").donnees,
             QByteArray("anciens reglages"));
    QCOMPARE(Fncts::DossierPref, t.path(nouveau));
  } else {
    QCOMPARE(apres, avant);
  }
}

void TstSafetyUtil::preferencesEcrites() {
  TempTree t;
  PrefsDonnees d;
  const QByteArray nom = QFile::encodeName(PrefsFichier::NomFichier);
  // Written in one piece, with no temporary file left.
  QVERIFY(PrefsFichier::ecrire(t.path("a"), d) == false);  // no such folder: nothing made
  QVERIFY(AD::lire(t.root()).isEmpty());
  t.makeDir("a");
  QVERIFY(PrefsFichier::ecrire(t.path("a"), d));
  QCOMPARE(TestSupport::rawNames(t.path("a")), QList<QByteArray>({nom}));
  // A folder standing under the file's name is never replaced.
  t.makeFile("b/" + PrefsFichier::NomFichier + "/dedans", "D");
  const AD::Etat avantB = AD::lire(t.root());
  QVERIFY(!PrefsFichier::ecrire(t.path("b"), d));
  QCOMPARE(AD::lire(t.root()), avantB);
  // A folder where nothing can be written: the old file stays whole.
  t.makeFile("c/" + PrefsFichier::NomFichier, "anciens");
  {
    AD::DossierFige fige(t.path("c"));
    if (fige.ok()) {
      QVERIFY(!PrefsFichier::ecrire(t.path("c"), d));
      QCOMPARE(TestSupport::rawNames(t.path("c")), QList<QByteArray>({nom}));
      QCOMPARE(AD::lire(t.root()).value("c/" + nom).donnees, QByteArray("anciens"));
    }
  }
}

void TstSafetyUtil::suppressionRecursiveBarreFinaleSurUnLien() {
  TempTree t;
  AS::lienVersGarder(t);
  Fncts::RemoveFileOrFolder(t.path("lien") + "/", false);
  AS::precieuxReste(t);
}

void TstSafetyUtil::suppressionRecursiveNomsPointes() {
  // A path whose last name is "." or ".." names another folder than it
  // seems to: refused, as the platform's recursive delete does.
  TempTree t;
  AS::hautEtSous(t);
  const AD::Etat avant = AD::lire(t.root());
  QVERIFY(Fncts::RemoveFileOrFolder(t.path("haut/sous/.."), false));
  QVERIFY(Fncts::RemoveFileOrFolder(t.path("haut/sous/."), false));
  QCOMPARE(AD::lire(t.root()), avant);
}

QTEST_MAIN(TstSafetyUtil)
#include "tst_safety_util.moc"
