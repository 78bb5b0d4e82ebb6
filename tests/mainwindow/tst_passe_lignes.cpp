// The row work of a pass without widgets, over a real temporary tree: the
// rows are plain rows given through LignesPasse, as the list gives them.
#include <QtTest>
#include <fcntl.h>
#include <stdio.h>
#include <vector>

#include "engine/Apercu.h"
#include "engine/Disque.h"
#include "mainwindow/PasseLignes.h"
#include "platform/PathText.h"
#include "platform/Seams.h"
#include "platform/TestSteps.h"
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
  void suivreElement(int p, const platform::ItemIdentity& item, const platform::ItemLook& vu) override {
    if (item.known()) places[size_t(p)].item = item;
    if (vu.known()) places[size_t(p)].seen = vu;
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

// "old" becomes "new", each file locked and dated.
constexpr qint64 DateFixee = 946'684'800;  // 2000-01-01
OptionsRenommage remplacerDaterVerrouiller(bool) {
  OptionsRenommage o = remplacerOld(false);
  o.apercu.modifDate = o.traitement.modifDate = DateFixe;
  o.apercu.verrouil = o.traitement.verrouil = VerrouFermer;
  o.apercu.dateModifSec = DateFixee;
  o.traitement.dateMs = DateFixee * 1000;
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
  void lignesHorsDeLeurPlace_data();
  void lignesHorsDeLeurPlace();
  void dossierRedateHorsDeSaPlace();
  void autreElementRenommeRemisEnPlace_data();
  void autreElementRenommeRemisEnPlace();
  void dateEtVerrouSurLElementLu_data();
  void dateEtVerrouSurLElementLu();
  // Each test's seams go with it, also when it fails halfway.
  void cleanup() {
    platform::detail::setStepHook({});
    Seams::resetAll();
  }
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

  // An element that vanished and came back (the same item) is read again from the disk.
  QVERIFY(QFile::rename(b, t.path("ailleurs")));
  QVERIFY(passer(passe, false));
  QVERIFY(l.rangees[1].manquant);
  QVERIFY(QFile::rename(t.path("ailleurs"), b));
  QVERIFY(!passer(passe, false));
  QVERIFY(!l.rangees[1].manquant);
  QCOMPARE(l.rangees[1].nomComplet, QString("newB.txt"));
  QCOMPARE(l.rangees[1].verr(), MarqueOuvert);
}

enum Echange { Aucun, DossierLien, NouveauFichier };

void TstPasseLignes::lignesHorsDeLeurPlace_data() {
  // Another program swaps, at the n-th opening of the rows' folder in the
  // pass (slices of one row: one opening per row), the folder for a link to
  // another folder holding items of the same names, or the second row's file
  // for a new file of the same name. `enPlace`: the rows still on their own
  // item when they are reached.
  QTest::addColumn<bool>("traitement");
  QTest::addColumn<int>("echange");
  QTest::addColumn<int>("ouverture");
  QTest::addColumn<QList<bool>>("enPlace");
  for (bool traitement : {false, true}) {
    const char* passe = traitement ? "traitement" : "aperçu";
    QTest::addRow("%s, témoin", passe) << traitement << int(Aucun) << 0 << QList<bool>{true, true, true};
    QTest::addRow("%s, dossier devenu lien", passe)
        << traitement << int(DossierLien) << 1 << QList<bool>{false, false, false};
    QTest::addRow("%s, dossier devenu lien entre deux tranches", passe)
        << traitement << int(DossierLien) << 2 << QList<bool>{true, false, false};
    QTest::addRow("%s, fichier remplacé", passe)
        << traitement << int(NouveauFichier) << 1 << QList<bool>{true, false, true};
    QTest::addRow("%s, fichier remplacé entre deux tranches", passe)
        << traitement << int(NouveauFichier) << 2 << QList<bool>{true, false, true};
  }
}

void TstPasseLignes::lignesHorsDeLeurPlace() {
  QFETCH(bool, traitement);
  QFETCH(int, echange);
  QFETCH(int, ouverture);
  QFETCH(QList<bool>, enPlace);
  TempTree t;
  QStringList elts;
  for (int i = 0; i < 3; ++i) {
    elts << t.makeFile(QString("d/old%1.txt").arg(i), "mien");
    t.makeFile(QString("out/old%1.txt").arg(i), "dehors");
  }
  Lignes l;
  PasseLignes passe(l, remplacerDaterVerrouiller);
  ajouterRangees(l, passe, {{elts[0], false}, {elts[1], false}, {elts[2], false}});
  for (int i = 0; i < 3; ++i) QCOMPARE(l.rangees[size_t(i)].nomComplet, QString("new%1.txt").arg(i));

  int ouvertures = 0;
  platform::detail::setStepHook(platform::detail::Step::FolderHold, [&](const platform::detail::StepAt&) {
    if (++ouvertures != ouverture) return;
    if (echange == DossierLien) {
      QVERIFY(QFile::rename(t.path("d"), t.path("d.orig")));
      t.makeLink("d", t.path("out"));
    } else {
      QVERIFY(QFile::rename(elts[1], t.path("d/old1.mis-de-cote")));
      t.makeFile("d/old1.txt", "nouveau venu");
    }
  });
  const QStringList dehors = itemStates(t.path("out"));
  const QString dossier = echange == DossierLien ? t.path("d.orig") : t.path("d");
  const QStringList avant = echange == NouveauFichier ? QStringList() : itemStates(t.path("d"));
  passer(passe, traitement, 1);
  platform::detail::setStepHook({});
  QVERIFY(ouvertures >= ouverture);

  // What is not the rows' own is never touched; each row is done only on its own item.
  QCOMPARE(itemStates(t.path("out")), dehors);
  if (echange == NouveauFichier) {
    QCOMPARE(readFile(t.path("d/old1.txt")), QByteArray("nouveau venu"));
    QVERIFY(!Disque::LireInfo(t.path("d/old1.txt")).isLocked);
    QVERIFY(Disque::LireInfo(t.path("d/old1.txt")).mtimeSec != DateFixee);
    QCOMPARE(readFile(t.path("d/old1.mis-de-cote")), QByteArray("mien"));
    QVERIFY(!Disque::LireInfo(t.path("d/old1.mis-de-cote")).isLocked);
  }
  for (int i = 0; i < 3; ++i) {
    const FileListRow& r = l.rangees[size_t(i)];
    const QString nom = QString("/new%1.txt").arg(i);
    if (!enPlace[i]) {
      QVERIFY2(r.manquant, qPrintable(nom));
      QCOMPARE(r.statut, StatutProbleme);
      QCOMPARE(r.nomComplet, MarqueManquant);
      QVERIFY(!QFileInfo::exists(dossier + nom));
      continue;
    }
    QVERIFY2(!r.manquant && r.statut != StatutProbleme, qPrintable(nom));
    if (!traitement) continue;
    QCOMPARE(readFile(dossier + nom), QByteArray("mien"));
    const Disque::Info fait = Disque::LireInfo(dossier + nom);
    QVERIFY(fait.isLocked);
    QCOMPARE(fait.mtimeSec, DateFixee);
  }
  if (!traitement && !avant.isEmpty()) QCOMPARE(itemStates(dossier), avant);
}

// A folder the pass dated has its date set again after a rename inside it, at
// the end of the slice: through the folder's own row, so a folder put in the
// place of the one holding it meanwhile is never dated.
void TstPasseLignes::dossierRedateHorsDeSaPlace() {
  for (bool echange : {false, true}) {
    TempTree t;
    const QString d = t.makeDir("p/dir");
    const QString f = t.makeFile("p/dir/old.txt", "mien");
    t.makeFile("q/dir/x", "dehors");
    Lignes l;
    PasseLignes passe(l, remplacerDaterVerrouiller);
    ajouterRangees(l, passe, {{d, true}, {f, false}});
    const QStringList dehors = itemStates(t.path("q/dir"));
    const qint64 dateDehors = Disque::LireInfo(t.path("q/dir")).mtimeSec;
    int ouvertures = 0;
    // Openings: the folder's own folder (row 0), the folder (row 1), then the re-dating's.
    platform::detail::setStepHook(platform::detail::Step::FolderHold, [&](const platform::detail::StepAt&) {
      if (++ouvertures != 3 || !echange) return;
      QVERIFY(QFile::rename(t.path("p"), t.path("p.orig")));
      t.makeLink("p", t.path("q"));
    });
    const bool probleme = passer(passe, true, 2);
    platform::detail::setStepHook({});
    QCOMPARE(ouvertures, 3);
    QCOMPARE(probleme, echange);
    QCOMPARE(l.rangees[0].statut == StatutProbleme, echange);
    QCOMPARE(itemStates(t.path("q/dir")), dehors);
    QCOMPARE(Disque::LireInfo(t.path("q/dir")).mtimeSec, dateDehors);
    const QString dossier = echange ? t.path("p.orig/dir") : d;
    QCOMPARE(readFile(dossier + "/new.txt"), QByteArray("mien"));
    if (!echange) QCOMPARE(Disque::LireInfo(d).mtimeSec, DateFixee);
  }
}

// Another program puts another item under a row's name between the pass's
// check of the row and its rename (Linux renames by name): the rename takes
// that item, the read-back sees it is not the row's and renames it back. The
// row fails ("∆") and keeps its path, nothing of that item or of the row's own
// item changes, and the other rows are done.
void TstPasseLignes::autreElementRenommeRemisEnPlace_data() {
  QTest::addColumn<bool>("lien");  // the other item: a new file, or a link to a file outside
  // Right before it goes back, the renamed item is exchanged for a third one outside.
  QTest::addColumn<bool>("echangeAuRetour");
  QTest::newRow("nouveau fichier") << false << false;
  QTest::newRow("lien vers un fichier dehors") << true << false;
  QTest::newRow("nouveau fichier, un tiers échangé avant son retour") << false << true;
  QTest::newRow("lien vers un fichier dehors, un tiers échangé avant son retour") << true << true;
}

void TstPasseLignes::autreElementRenommeRemisEnPlace() {
  QFETCH(bool, lien);
  QFETCH(bool, echangeAuRetour);
  TempTree t;
  QStringList elts;
  for (int i = 0; i < 3; ++i) elts << t.makeFile(QString("d/old%1.txt").arg(i), "mien");
  const QString dehors = t.makeFile("out/dehors", "dehors");
  t.makeFile("out/tiers", "tiers");
  Lignes l;
  PasseLignes passe(l, remplacerDaterVerrouiller);
  ajouterRangees(l, passe, {{elts[0], false}, {elts[1], false}, {elts[2], false}});
  const FileListRow rangee1 = l.rangees[1];
  QStringList etats, etatsDehors;
  int appels = 0, retours = 0;
  Seams::setFinalStepHook([&](const QByteArray& nom) {
    if (echangeAuRetour && nom == "new1.txt" && ++retours == 1) {
      QCOMPARE(::renameat2(AT_FDCWD, QFile::encodeName(t.path("d/new1.txt")).constData(), AT_FDCWD,
                           QFile::encodeName(t.path("out/tiers")).constData(), RENAME_EXCHANGE),
               0);
      etats = itemStates(t.path("d"));
      etatsDehors = itemStates(t.path("out"));
    }
    if (nom != "old1.txt" || ++appels != 1) return;
    QVERIFY(QFile::rename(elts[1], t.path("d/old1.mis-de-cote")));
    if (lien) t.makeLink("d/old1.txt", dehors);
    else t.makeFile("d/old1.txt", "nouveau venu");
    etats = itemStates(t.path("d"));
    etatsDehors = itemStates(t.path("out"));
  });
  QVERIFY(passer(passe, true, 1));
  Seams::setFinalStepHook({});
  // The row's old name is named once, at its rename: the rename failed, so no
  // date or lock step followed, and the way back goes from its new name.
  QCOMPARE(appels, 1);
  QCOMPARE(retours, echangeAuRetour ? 1 : 0);

  if (echangeAuRetour) {
    // The third item stays where the exchange put it, under the new name.
    QCOMPARE(readFile(t.path("d/new1.txt")), QByteArray("tiers"));
  } else {
    QVERIFY(!QFileInfo::exists(t.path("d/new1.txt")) && !QFileInfo(t.path("d/new1.txt")).isSymLink());
  }
  // The other rows' items aside, the folders are as the other program left them.
  const auto autres = [](const QString& e) {
    return e.startsWith("new0") || e.startsWith("new2") || e.startsWith("old2");
  };
  QStringList apres = itemStates(t.path("d"));
  apres.removeIf(autres);
  etats.removeIf(autres);
  QCOMPARE(apres, etats);
  QCOMPARE(itemStates(t.path("out")), etatsDehors);
  QCOMPARE(l.rangees[1].statut, StatutProbleme);
  // The report says where the item renamed in the row's place stands, when it did not go back.
  const QString explication = passe.explicationProblemes();
  QCOMPARE(explication.contains(t.path("d/new1.txt")), echangeAuRetour);
  QCOMPARE(explication.contains("« old1.txt »"), echangeAuRetour);
  QCOMPARE(l.elements[1], elts[1]);
  QCOMPARE(l.rangees[1].chemin, rangee1.chemin);
  for (int i : {0, 2}) {
    const QString fait = t.path(QString("d/new%1.txt").arg(i));
    QCOMPARE(readFile(fait), QByteArray("mien"));
    QVERIFY(Disque::LireInfo(fait).isLocked);
    QCOMPARE(Disque::LireInfo(fait).mtimeSec, DateFixee);
    QVERIFY(l.rangees[size_t(i)].statut != StatutProbleme);
  }
  // The next preview finds another item under the row's name: a vanished row.
  passer(passe, false);
  QVERIFY(l.rangees[1].manquant);
}

void TstPasseLignes::dateEtVerrouSurLElementLu_data() {
  QTest::addColumn<int>("etape");  // the row's step before which the exchange lands: 1 the date, 2 the lock
  QTest::newRow("avant la date") << 1;
  QTest::newRow("avant le verrou") << 2;
}

// Once renamed, the row's item is exchanged for a third item outside right
// before its date or its lock. Both reach the item the pass read, wherever it
// went; the third item under its name keeps its date and mode.
void TstPasseLignes::dateEtVerrouSurLElementLu() {
  QFETCH(int, etape);
  TempTree t;
  const QString elt = t.makeFile("d/old1.txt", "mien");
  const QString tiers = t.makeFile("out/tiers", "tiers");
  QVERIFY(QFile::setPermissions(tiers, QFile::ReadOwner | QFile::WriteOwner));
  Lignes l;
  PasseLignes passe(l, remplacerDaterVerrouiller);
  ajouterRangees(l, passe, {{elt, false}});
  const QStringList avant = itemStates(t.path("out"));
  int appels = 0;
  Seams::setFinalStepHook([&](const QByteArray& nom) {
    if (nom != "new1.txt" || ++appels != etape) return;
    QCOMPARE(::renameat2(AT_FDCWD, QFile::encodeName(t.path("d/new1.txt")).constData(), AT_FDCWD,
                         QFile::encodeName(tiers).constData(), RENAME_EXCHANGE),
             0);
  });
  passer(passe, true);
  Seams::setFinalStepHook({});
  QCOMPARE(appels, 2);  // the date, then the lock
  QCOMPARE(readFile(tiers), QByteArray("mien"));
  QCOMPARE(Disque::LireInfo(tiers).mtimeSec, DateFixee);
  QVERIFY(Disque::LireInfo(tiers).isLocked);
  QStringList apres = itemStates(t.path("d"));
  QCOMPARE(apres.size(), 1);
  QCOMPARE(apres.first(), QString(avant.first()).replace("tiers tiers", "new1.txt tiers"));
}

QTEST_GUILESS_MAIN(TstPasseLignes)
#include "tst_passe_lignes.moc"
