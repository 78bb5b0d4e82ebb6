// The row work of a pass without widgets, over a real temporary tree: the
// rows are plain rows given through LignesPasse, as the list gives them.
#include <QtTest>
#include <vector>

#include "engine/Apercu.h"
#include "engine/Disque.h"
#include "mainwindow/PasseLignes.h"
#include "platform/PathText.h"
#include "tests/support/TestSupport.h"

using namespace TestSupport;

namespace {
// Rows and their elements, as the list keeps them.
struct Lignes : LignesPasse {
  std::vector<FileListRow> rangees;
  std::vector<QString> elements;
  std::vector<platform::ItemPlace> places;
  int lots = 0;

  void ajouter(const QString& elt, bool dossier) {
    FileListRow r;
    r.no = quint32(rangees.size() + 1);
    r.chemin = Disque::CheminAffiche(elt, dossier);
    rangees.push_back(r);
    elements.push_back(elt);
    places.push_back(platform::placeOf(elt));
  }
  int indexDe(const QString& elt) const {
    for (size_t i = 0; i < elements.size(); ++i)
      if (elements[i] == elt) return int(i);
    return -1;
  }
  int nombre() const override { return int(rangees.size()); }
  const FileListRow& rangee(int p) const override { return rangees[size_t(p)]; }
  QString element(int p) const override { return elements[size_t(p)]; }
  platform::ItemPlace place(int p) const override { return places[size_t(p)]; }
  void appliquerColonnes(int p, NouvellesColonnes&& c) override {
    std::move(c).appliquerA(rangees[size_t(p)]);
  }
  void modifierRangee(int p, const std::function<void(FileListRow&)>& change) override {
    change(rangees[size_t(p)]);
  }
  void suivreRenommage(int p, const QString& chemin, bool) override {
    elements[size_t(p)] = platform::withoutFinalSlash(chemin);
  }
  void debutLot() override { ++lots; }
  void finLot() override { --lots; }
};

// "old" becomes "new" in every name.
OptionsRenommage remplacerOld(bool) {
  OptionsRenommage o;
  o.nom.remplTxt = true;
  o.nom.rechTxt = QStringLiteral(":old");
  o.nom.remplTxtPar = QStringLiteral("new");
  return o;
}

// The list's new rows: added, then previewed in one batch.
void ajouterRangees(Lignes& l, PasseLignes& passe, const QList<QPair<QString, bool>>& elts) {
  passe.debutLotNouvelles();
  for (const auto& [elt, dossier] : elts) {
    l.ajouter(elt, dossier);
    const int p = l.nombre() - 1;
    passe.apercuNouvelle(elt, platform::itemName(elt), dossier, false, false, p, nullptr, nullptr);
  }
  passe.finLotNouvelles();
}

// A whole pass in slices of `tranche` rows; true when some row had a problem.
bool passer(PasseLignes& passe, bool traitement, int tranche = 2) {
  bool probleme = false;
  passe.debutPasse(traitement);
  for (int p = 0; p < passe.nombreLignes();) {
    passe.debutTranche();
    for (int fin = std::min(passe.nombreLignes(), p + tranche); p < fin; ++p)
      if (passe.traiterPosition(p, traitement)) probleme = true;
    if (passe.finTranche()) probleme = true;
  }
  passe.finPasse();
  return probleme;
}
}  // namespace

class TstPasseLignes : public QObject {
  Q_OBJECT
 private slots:
  void renommageSuiviEtErreurs_data();
  void renommageSuiviEtErreurs();
  void apercuArreteEtRetour();
};

void TstPasseLignes::renommageSuiviEtErreurs_data() {
  // Slices of one row make every row of the renamed folders follow through
  // the queue; a long slice follows them along with the rows.
  QTest::addColumn<int>("tranche");
  QTest::newRow("une rangée par tranche") << 1;
  QTest::newRow("tout en une tranche") << 100;
}

void TstPasseLignes::renommageSuiviEtErreurs() {
  QFETCH(int, tranche);
  TempTree t;
  const QString dossier = t.makeDir("oldDir");
  const QString sous = t.makeDir("oldDir/oldSub");
  const QString f1 = t.makeFile("oldDir/old1.txt", "1");
  const QString f2 = t.makeFile("oldDir/oldSub/old2.txt", "2");
  const QString f3 = t.makeFile("old3.txt", "3");
  const QString pris = t.makeFile("old4.txt", "4");
  t.makeFile("new4.txt", "already there");
  const QString parti = t.makeFile("oldGone.txt", "5");
  QVERIFY(makeRawFile(t.root(), QByteArray("old\xff.bin"), "6"));
  QString brut;
  for (const QString& n : listedNames(t.root()))
    if (n.endsWith(".bin")) brut = t.path(n);
  QVERIFY(!brut.isEmpty());

  Lignes l;
  PasseLignes passe(l, remplacerOld);
  ajouterRangees(l, passe, {{dossier, true}, {f1, false}, {sous, true}, {f2, false}, {f3, false}, {pris, false},
                            {parti, false}, {brut, false}});
  QCOMPARE(l.rangees[0].genre, FileListRow::Genre::Dossier);
  QCOMPARE(l.rangees[0].ext(), MarqueDossier);
  QCOMPARE(l.rangees[0].nomComplet, QString("newDir"));
  QCOMPARE(l.rangees[5].statut, StatutProbleme);  // "new4.txt" is taken

  // A preview pass reads the same.
  QVERIFY(passer(passe, false, tranche));
  QCOMPARE(l.rangees[5].statut, StatutProbleme);
  QCOMPARE(l.rangees[3].nomComplet, QString("new2.txt"));

  QVERIFY(QFile::remove(parti));
  QVERIFY(passer(passe, true, tranche));
  QCOMPARE(l.lots, 0);

  // The folder renamed above its children: the rows inside follow it, and
  // each child is renamed at its new place.
  const QMap<QByteArray, QByteArray> etat = treeState(t.root());
  QCOMPARE(etat.value("newDir"), QByteArray("<dir>"));
  QCOMPARE(etat.value("newDir/new1.txt"), QByteArray("1"));
  QCOMPARE(etat.value("newDir/newSub"), QByteArray("<dir>"));
  QCOMPARE(etat.value("newDir/newSub/new2.txt"), QByteArray("2"));
  QCOMPARE(etat.value("new3.txt"), QByteArray("3"));
  QCOMPARE(etat.value(QByteArray("new\xff.bin")), QByteArray("6"));
  // The taken name: nothing replaced, the element left as it was.
  QCOMPARE(etat.value("old4.txt"), QByteArray("4"));
  QCOMPARE(etat.value("new4.txt"), QByteArray("already there"));
  QVERIFY(!etat.contains("oldDir"));

  QCOMPARE(l.elements[1], t.path("newDir/new1.txt"));
  QCOMPARE(l.rangees[2].chemin, t.path("newDir/newSub") + "/");
  QCOMPARE(l.rangees[3].chemin, t.path("newDir/newSub/new2.txt"));
  QCOMPARE(l.rangees[5].statut, StatutProbleme);
  // The vanished element: its row shows it.
  const FileListRow& manquante = l.rangees[6];
  QVERIFY(manquante.manquant);
  QCOMPARE(manquante.verrou, FileListRow::Verrou::Inconnu);
  QCOMPARE(manquante.verr(), QString("?"));
  QCOMPARE(manquante.statut, StatutProbleme);
  QCOMPARE(manquante.nomComplet, MarqueManquant);
  for (int p : {0, 1, 2, 3, 4, 7}) QVERIFY2(l.rangees[size_t(p)].statut != StatutProbleme, qPrintable(QString::number(p)));
}

void TstPasseLignes::apercuArreteEtRetour() {
  TempTree t;
  const QString a = t.makeFile("old.txt", "a");
  const QString b = t.makeFile("oldB.txt", "b");
  Lignes l;
  PasseLignes passe(l, remplacerOld);
  ajouterRangees(l, passe, {{a, false}, {b, false}});

  // A stopped preview marks the rows it did not reach.
  passe.debutPasse(false);
  QVERIFY(!passe.traiterPosition(0, false));
  passe.marquerNonAtteinte(1);
  passe.finPasse();
  QCOMPARE(l.rangees[1].statut, StatutProbleme);
  QCOMPARE(l.rangees[1].nomComplet, MarqueManquant);

  // An element that vanished and came back is read again from the disk.
  const QByteArray contenu = readFile(b);
  QVERIFY(QFile::remove(b));
  QVERIFY(passer(passe, false));
  QVERIFY(l.rangees[1].manquant);
  QVERIFY(makeRawFile(t.root(), "oldB.txt", contenu));
  QVERIFY(!passer(passe, false));
  QVERIFY(!l.rangees[1].manquant);
  QCOMPARE(l.rangees[1].nomComplet, QString("newB.txt"));
  QCOMPARE(l.rangees[1].verr(), MarqueOuvert);
}

QTEST_GUILESS_MAIN(TstPasseLignes)
#include "tst_passe_lignes.moc"
