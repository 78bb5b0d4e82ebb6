// Adversarial checks of the shared routines that change the disk: the data
// folder set-up and the files the program writes. Whole trees are compared
// before and after.
#include <QtTest>

#include "platform/Seams.h"
#include "prefs/PrefsFichier.h"
#include "tests/safety/ArbreDisque.h"
#include "tests/support/DossierFige.h"
#include "tests/support/TestSupport.h"
#include "util/DataFolder.h"
#include "util/FnctsFlags.h"

using TestSupport::TempTree;
namespace AD = ArbreDisque;

class TstSafetyUtil : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    Seams::resetAll();
    Fncts::ArretUrg = false;
  }
  void dossierDeDonnees_data();
  void dossierDeDonnees();
  void preferencesEcrites();
};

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
    DossierFige fige(t.path("c"));
    if (fige.ok()) {
      QVERIFY(!PrefsFichier::ecrire(t.path("c"), d));
      QCOMPARE(TestSupport::rawNames(t.path("c")), QList<QByteArray>({nom}));
      QCOMPARE(AD::lire(t.root()).value("c/" + nom).donnees, QByteArray("anciens"));
    }
  }
}

QTEST_MAIN(TstSafetyUtil)
#include "tst_safety_util.moc"
