// Processing passes of the real main window on a file system that refuses
// every flag of renameat2 (bindfs and sshfs, FUSE, in a private mount
// namespace: root only, skipped with the reason elsewhere), as NFS or an
// ecryptfs home do, every case on both: files and folders renamed, names
// taken (both items kept), a change of letter case, dates and locks,
// another item put under a row's name before its rename, which goes back,
// and a pass killed at each step, then run again. The tree is read below the
// mount, where it really is. On overlayfs, a folder of the lower layer,
// which cannot be renamed.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app/App.h"
#include "engine/Apercu.h"
#include "engine/Disque.h"
#include "mainwindow/MoteurWinMain.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/filelist/FileList.h"
#include "platform/FileSystemFacts.h"
#include "platform/Moved.h"
#include "platform/Seams.h"
#include "platform/TestSteps.h"
#include "tests/safety/ArbreDisque.h"
#include "tests/safety/PasseFenetre.h"
#include "tests/safety/SosiesDuProgramme.h"
#include "tests/support/MontageFuse.h"
#include "tests/support/MontageOverlay.h"
#include "tests/support/Montages.h"
#include "tests/support/TestSupportGui.h"
#include "widgets/GroupeRadio.h"

using TestSupport::ctl;
using TestSupport::readFile;
using TestSupport::treeState;
using Etat = QMap<QByteArray, QByteArray>;
using namespace PasseFenetre;

static const bool g_espace = Montages::entrerEspacePrive();

namespace {
// Folders added from now on bring their contents and sub-folders as rows.
void listerSousDossiers(WinMain& w) {
  ctl<QCheckBox>(w, "CheckBoxContDoss")->setChecked(true);
  ctl<QCheckBox>(w, "CheckBoxListSsDoss")->setChecked(true);
  ctl<QLineEdit>(w, "TextFieldNivSsDoss")->setText("5");
}

// Adds a folder through "Ajouter dossier"; true once its drop run is done.
bool ajouterDossier(WinMain& w, const QString& chemin) {
  Seams::pushFileAnswer(chemin);
  QTest::mouseClick(ctl<QPushButton>(w, "PushButtAddDoss"), Qt::LeftButton);
  return attendreRepos(w);
}

// The FUSE file systems every case runs on, named for the rows.
constexpr std::pair<Montages::Fuse, const char*> kSystemes[] = {{Montages::Fuse::Bindfs, "bindfs"},
                                                                {Montages::Fuse::Sshfs, "sshfs"}};

// One row for each file system, for the cases without a table of their own.
void parSysteme() {
  QTest::addColumn<int>("systeme");
  for (auto [s, nom] : kSystemes) QTest::newRow(nom) << int(s);
}

}  // namespace

class TstSafetyPasseMontages : public QObject {
  Q_OBJECT
 private slots:
  void init() { TestSupport::resetToStartedIdle(); }
  void cleanup() { Seams::resetAll(); }
  void fichiersEtDossiers_data() { parSysteme(); }
  void fichiersEtDossiers();
  void nomsPris_data() { parSysteme(); }
  void nomsPris();
  void remisUnParUn_data() { parSysteme(); }
  void remisUnParUn();
  void casseSeule_data() { parSysteme(); }
  void casseSeule();
  void dateEtVerrou_data() { parSysteme(); }
  void dateEtVerrou();
  void autreElementSousLAncienNom_data();
  void autreElementSousLAncienNom();
  void dossierDeLaCoucheBasse();
  void remplaceSurLeServeur_data();
  void remplaceSurLeServeur();
  void laisseSousUnAutreNom_data();
  void laisseSousUnAutreNom();
  void arretPuisNouvellePasse_data();
  void arretPuisNouvellePasse();
  void prisesLaissees_data();
  void prisesLaissees();
  void sosies_data() {
    parSysteme();
    QTest::newRow("disk") << -1;
  }
  void sosies();
};

// Files and folders, nested, all renamed: no row fails, every row follows
// its element, and nothing else changes.
void TstSafetyPasseMontages::fichiersEtDossiers() {
  BM_MONTAGES_OU_SAUT();
  QFETCH(int, systeme);
  MontageFuse b{Montages::Fuse(systeme)};
  BM_MONTE_OU_SAUT(b.ok());
  b.fichier("d/a.txt", "A");
  b.fichier("d/sous/b.txt", "B");
  b.fichier("d/sous/plus/c.txt", "C");
  b.dossier("d/vide");
  WinMain w;
  preparer(w);
  listerSousDossiers(w);
  QVERIFY(ajouterDossier(w, b.chemin("d")));
  QCOMPARE(w.fileList()->modele()->nbRangees(), 7);
  QVERIFY(traiter(w));
  QCOMPARE(rangeesEnProbleme(w).join(", "), QString());
  QVERIFY(!rapportProblemes());
  const Etat attendu{{"x-d", "<dir>"},
                     {"x-d/x-a.txt", "A"},
                     {"x-d/x-sous", "<dir>"},
                     {"x-d/x-sous/x-b.txt", "B"},
                     {"x-d/x-sous/x-plus", "<dir>"},
                     {"x-d/x-sous/x-plus/x-c.txt", "C"},
                     {"x-d/x-vide", "<dir>"}};
  QCOMPARE(b.etat(), attendu);
  QCOMPARE(rangeesPerdues(w), QStringList());
}

// Names taken before the preview, and after it (an empty folder and a
// dangling link, which a plain rename of a folder or a file would replace):
// each row fails, and every item keeps its name and contents.
void TstSafetyPasseMontages::nomsPris() {
  BM_MONTAGES_OU_SAUT();
  QFETCH(int, systeme);
  MontageFuse b{Montages::Fuse(systeme)};
  BM_MONTE_OU_SAUT(b.ok());
  b.fichier("a", "A");
  b.fichier("x-a", "pris");
  b.fichier("d/f", "D");
  b.dossier("x-d");
  b.fichier("e/f", "E");
  b.fichier("x-e/g", "pris aussi");
  b.fichier("g", "G");
  b.fichier("h/f", "H");
  WinMain w;
  preparer(w);
  for (const auto& [n, doss] : {std::pair{"a", false}, {"d", true}, {"e", true}, {"g", false}, {"h", true}})
    w.fileList()->AddElt(b.chemin(n), doss, false);
  QVERIFY(attendreRepos(w));
  QCOMPARE(rangeesEnProbleme(w).size(), 3);
  // After the preview.
  b.lien("x-g", b.dessous("nulle-part"));
  b.dossier("x-h");
  const Etat avant = b.etat();
  QVERIFY(traiter(w));
  QCOMPARE(b.etat(), avant);
  QCOMPARE(rangeesEnProbleme(w).size(), 5);
  QVERIFY(rapportProblemes());
  QCOMPARE(rangeesPerdues(w), QStringList());
}

// Files handed over one by one, as a file manager's "Open with" passes them:
// each is looked up in its folder held for the run, through the mount, and
// its row holds that item and that folder; the new names' collision tests
// (the folder's names read once, its rows outnumbering its size) mark the one
// name taken, and the pass renames every other file and leaves both items of
// the taken name as they were.
void TstSafetyPasseMontages::remisUnParUn() {
  BM_MONTAGES_OU_SAUT();
  QFETCH(int, systeme);
  MontageFuse b{Montages::Fuse(systeme)};
  BM_MONTE_OU_SAUT(b.ok());
  QStringList remis;
  Etat attendu{{"d", "<dir>"}};
  for (int i = 0; i < 24; ++i) {
    const QString n = QString("f%1").arg(i, 2, 10, QChar('0'));
    remis << b.fichier("d/" + n, n.toUtf8());
    attendu.insert(("d/x-" + n).toUtf8(), n.toUtf8());
  }
  b.fichier("d/x-f07", "pris");
  attendu.insert("d/f07", "f07");
  attendu.insert("d/x-f07", "pris");
  WinMain w;
  preparer(w);
  Seams::pushMessageAnswer("Ok");  // the run's report: a row would fail
  w.fileList()->OuvrirDocuments(remis);
  QVERIFY(attendreRepos(w));
  QCOMPARE(w.fileList()->modele()->nbRangees(), 24);
  QCOMPARE(rangeesEnProbleme(w), QStringList{b.chemin("d/f07")});
  for (int i = 0; i < 24; ++i) {
    const platform::ItemPlace vu = platform::placeOf(w.fileList()->eltDeRangee(i));
    QVERIFY2(w.fileList()->placeDeRangee(i).holds(vu.folder, vu.item), qPrintable(w.fileList()->eltDeRangee(i)));
  }
  QVERIFY(traiter(w));
  QCOMPARE(b.etat(), attendu);
  QCOMPARE(rangeesPerdues(w), QStringList());
}

// A change of letter case only, for a file and a folder.
void TstSafetyPasseMontages::casseSeule() {
  BM_MONTAGES_OU_SAUT();
  QFETCH(int, systeme);
  MontageFuse b{Montages::Fuse(systeme)};
  BM_MONTE_OU_SAUT(b.ok());
  b.fichier("Rapport.TXT", "R");
  b.fichier("DOSSIER/f", "F");
  WinMain w;
  w.fileList()->setMemButDelList(0);
  w.fileList()->AddElt(b.chemin("Rapport.TXT"), false, false);
  w.fileList()->AddElt(b.chemin("DOSSIER"), true, false);
  ctl<GroupeRadio>(w, "RadGrpCasseNom")->setSelectedIndex(1);
  ctl<GroupeRadio>(w, "RadGrpCasseExt")->setSelectedIndex(1);
  QVERIFY(attendreRepos(w));
  QVERIFY(traiter(w));
  QCOMPARE(rangeesEnProbleme(w).join(", "), QString());
  QCOMPARE(b.etat(), (Etat{{"rapport.txt", "R"}, {"dossier", "<dir>"}, {"dossier/f", "F"}}));
  QCOMPARE(rangeesPerdues(w), QStringList());
}

// A chosen date and the lock, with a rename: each file and folder gets the
// date, each file the lock; the files' access dates stay as they were.
void TstSafetyPasseMontages::dateEtVerrou() {
  BM_MONTAGES_OU_SAUT();
  QFETCH(int, systeme);
  MontageFuse b{Montages::Fuse(systeme)};
  BM_MONTE_OU_SAUT(b.ok());
  b.fichier("d/a", "A");
  b.fichier("d/b", "B");
  b.dossier("d/sous");
  // Access dates of their own, that a date step must not change.
  for (const char* n : {"d/a", "d/b"}) {
    const struct timespec dates[2] = {{1'100'000'000, 0}, {UTIME_OMIT, UTIME_OMIT}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(b.dessous(n)).constData(), dates, AT_SYMLINK_NOFOLLOW), 0);
  }
  WinMain w;
  preparer(w);
  listerSousDossiers(w);
  QVERIFY(ajouterDossier(w, b.chemin("d")));
  QCOMPARE(w.fileList()->modele()->nbRangees(), 4);
  w.memoires().DateModifFich = QDateTime(QDate(2009, 3, 13), QTime(19, 3, 2), Qt::UTC);
  ctl<GroupeRadio>(w, "RadGrpModifDate")->setSelectedIndex(1);
  ctl<GroupeRadio>(w, "RadGrpVerrouil")->setSelectedIndex(2);
  QVERIFY(attendreRepos(w));
  QVERIFY(traiter(w));
  QCOMPARE(rangeesEnProbleme(w).join(", "), QString());
  QVERIFY(!rapportProblemes());
  const qint64 voulu = w.memoires().DateModifFich.toSecsSinceEpoch();
  for (const char* n : {"x-d", "x-d/x-a", "x-d/x-b", "x-d/x-sous"}) {
    const struct stat st = lireStat(b.dessous(n));
    QVERIFY2(st.st_mtim.tv_sec == voulu, n);
    const bool fichier = S_ISREG(st.st_mode);
    if (fichier) QVERIFY2(st.st_atim.tv_sec == 1'100'000'000, n);
    QVERIFY2(fichier == !(st.st_mode & 0222), n);  // files locked, the folders never
  }
  // Unlocked and shifted by an hour.
  ctl<GroupeRadio>(w, "RadGrpVerrouil")->setSelectedIndex(1);
  ctl<GroupeRadio>(w, "RadGrpModifDate")->setSelectedIndex(2);
  ctl<QLineEdit>(w, "TextFieldSec")->setText("3600");
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(false);
  QVERIFY(attendreRepos(w));
  QVERIFY(traiter(w));
  QCOMPARE(rangeesEnProbleme(w).join(", "), QString());
  for (const char* n : {"x-d", "x-d/x-a", "x-d/x-b", "x-d/x-sous"}) {
    const struct stat st = lireStat(b.dessous(n));
    QVERIFY2(st.st_mtim.tv_sec == voulu + 3600, n);
    QVERIFY2(st.st_mode & S_IWUSR, n);
  }
}

// Another program puts another item under a row's name between the row's
// check and its rename: the rename takes it, the read-back sees it is not
// the row's, and it goes back to its name. The row fails; nothing is lost.
// (On sshfs, whose numbers belong to the names it shows, a program on the
// same machine goes through the mount: what is done below it is not seen.)
void TstSafetyPasseMontages::autreElementSousLAncienNom_data() {
  QTest::addColumn<int>("systeme");
  QTest::addColumn<bool>("dossier");
  for (auto [s, sys] : kSystemes) {
    QTest::addRow("%s, fichier", sys) << int(s) << false;
    QTest::addRow("%s, dossier", sys) << int(s) << true;
  }
}

void TstSafetyPasseMontages::autreElementSousLAncienNom() {
  BM_MONTAGES_OU_SAUT();
  QFETCH(bool, dossier);
  QFETCH(int, systeme);
  MontageFuse b{Montages::Fuse(systeme)};
  BM_MONTE_OU_SAUT(b.ok());
  b.fichier(dossier ? "a/f" : "a", "mien");
  b.fichier("b", "B");
  WinMain w;
  preparer(w);
  w.fileList()->AddElt(b.chemin("a"), dossier, false);
  w.fileList()->AddElt(b.chemin("b"), false, false);
  QVERIFY(attendreRepos(w));
  int appels = 0;
  const bool parLaVue = Montages::Fuse(systeme) == Montages::Fuse::Sshfs;
  const QString ici = parLaVue ? b.montage() : b.source();
  Seams::setFinalStepHook([&](const QByteArray& nom) {
    if (nom != "a" || ++appels != 1) return;
    QVERIFY(QFile::rename(ici + "/a", ici + "/mis-de-cote"));
    if (dossier) QVERIFY(QDir(ici).mkdir("a") && TestSupport::makeRawFile(ici + "/a", "g", "nouveau venu"));
    else QVERIFY(TestSupport::makeRawFile(ici, "a", "nouveau venu"));
  });
  QVERIFY(traiter(w));
  Seams::setFinalStepHook({});
  QCOMPARE(appels, 1);
  Etat attendu{{"x-b", "B"}};
  if (dossier) attendu.insert({{"a", "<dir>"}, {"a/g", "nouveau venu"}, {"mis-de-cote", "<dir>"}, {"mis-de-cote/f", "mien"}});
  else attendu.insert({{"a", "nouveau venu"}, {"mis-de-cote", "mien"}});
  QCOMPARE(b.etat(), attendu);
  QCOMPARE(rangeesEnProbleme(w).join(", "), b.chemin(dossier ? "a/" : "a"));
  QVERIFY(rapportProblemes());
  QCOMPARE(w.fileList()->eltDeRangee(0), b.chemin("a"));
}

// On overlayfs a folder of the lower layer cannot be renamed (EXDEV, the
// file system's refusal): its row fails ("∆") and the folder keeps its name
// and contents; a file of the lower layer and a folder of the upper layer
// alone are renamed.
void TstSafetyPasseMontages::dossierDeLaCoucheBasse() {
  BM_MONTAGES_OU_SAUT();
  MontageOverlay o;
  o.fichierBas("d/f", "F");
  o.fichierBas("g", "G");
  BM_MONTE_OU_SAUT(o.monter());
  o.fichier("d/ajout", "H");
  o.fichier("h/x", "X");
  WinMain w;
  preparer(w);
  for (const auto& [n, doss] : {std::pair{"d", true}, {"g", false}, {"h", true}})
    w.fileList()->AddElt(o.chemin(n), doss, false);
  QVERIFY(attendreRepos(w));
  QVERIFY(traiter(w));
  QCOMPARE(rangeesEnProbleme(w), QStringList{o.chemin("d/")});
  QVERIFY(rapportProblemes());
  QCOMPARE(treeState(o.montage()),
           (Etat{{"d", "<dir>"}, {"d/f", "F"}, {"d/ajout", "H"}, {"x-g", "G"}, {"x-h", "<dir>"}, {"x-h/x", "X"}}));
  QCOMPARE(rangeesPerdues(w), QStringList());
}

// A row's file replaced on the sshfs server after it was added (a new file
// renamed over its name; seen through the mount as past sshfs's 20 s cache,
// which this mount has not): the name keeps its number, the pass tells the
// new file by its size or its time, leaves it under its name and marks the
// row missing; the other row is renamed. Added again, the row takes the new
// file, which the next pass renames. A file of the same size saved within
// the same second goes unseen (platform/ItemLook.h): that case only runs.
void TstSafetyPasseMontages::remplaceSurLeServeur_data() {
  QTest::addColumn<QByteArray>("remplacant");
  QTest::addColumn<int>("secondes");  // after the file's own time
  QTest::addColumn<bool>("vu");
  QTest::newRow("another size") << QByteArray("la version du serveur") << 0 << true;
  QTest::newRow("same size, another second") << QByteArray("le sien") << 1 << true;
  QTest::newRow("same size and second") << QByteArray("le sien") << 0 << false;
}

void TstSafetyPasseMontages::remplaceSurLeServeur() {
  QFETCH(QByteArray, remplacant);
  QFETCH(int, secondes);
  QFETCH(bool, vu);
  BM_MONTAGES_OU_SAUT();
  platform::detail::forgetFileSystems();  // learned by device number, another mount's maybe
  MontageFuse b{Montages::Fuse::Sshfs, Montages::Caches::Coupes};
  BM_MONTE_OU_SAUT(b.ok());
  constexpr time_t kDate = 1'600'000'000;
  const auto dater = [&](const char* nom, time_t s, long ns) {
    const struct timespec dates[2] = {{UTIME_OMIT, UTIME_OMIT}, {s, ns}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(b.dessous(nom)).constData(), dates, AT_SYMLINK_NOFOLLOW) == 0;
  };
  b.fichier("f", "le mien");
  b.fichier("g", "G");
  QVERIFY(dater("f", kDate, 200'000'000));
  WinMain w;
  preparer(w);
  w.fileList()->AddElt(b.chemin("f"), false, false);
  w.fileList()->AddElt(b.chemin("g"), false, false);
  QVERIFY(attendreRepos(w));
  b.fichier("f.sauve", remplacant);
  QVERIFY(dater("f.sauve", kDate + secondes, 700'000'000));
  QCOMPARE(::rename(QFile::encodeName(b.dessous("f.sauve")).constData(), QFile::encodeName(b.dessous("f")).constData()),
           0);
  QVERIFY(traiter(w));
  if (!vu) {
    const Etat e = b.etat();
    QVERIFY(e.value("f") == remplacant || e.value("x-f") == remplacant);
    return;
  }
  QCOMPARE(b.etat(), (Etat{{"f", remplacant}, {"x-g", "G"}}));
  QCOMPARE(rangeesEnProbleme(w), QStringList{b.chemin("f")});
  QVERIFY(rapportProblemes());
  // Added again: the row takes the file now there, and is renamed.
  w.fileList()->AddElt(b.chemin("f"), false, false);
  QVERIFY(attendreRepos(w));
  QCOMPARE(w.fileList()->modele()->nbRangees(), 2);
  QVERIFY(!w.fileList()->erreurDoublon());
  QVERIFY(traiter(w));
  QCOMPARE(b.etat(), (Etat{{"x-f", remplacant}, {"x-g", "G"}}));
}

void TstSafetyPasseMontages::laisseSousUnAutreNom_data() {
  QTest::addColumn<int>("systeme");
  QTest::addColumn<bool>("coupe");
  for (auto [s, sys] : kSystemes) {
    QTest::addRow("%s, both names taken once it left", sys) << int(s) << false;
    QTest::addRow("%s, the server gone after the link", sys) << int(s) << true;
  }
}

// What a pass leaves under a name the user did not give is said in its
// report, with that name: the row's file, once its old name left for a
// private name, when another program takes both its new name and its old
// one before the link (it can neither go on nor go back: the row fails);
// its private name, a second name of it, when the file system's server goes
// away after the link.
void TstSafetyPasseMontages::laisseSousUnAutreNom() {
  using platform::detail::Step;
  BM_MONTAGES_OU_SAUT();
  QFETCH(int, systeme);
  QFETCH(bool, coupe);
  MontageFuse b{Montages::Fuse(systeme)};
  BM_MONTE_OU_SAUT(b.ok());
  b.fichier("a", "mien");
  WinMain w;
  preparer(w);
  w.fileList()->AddElt(b.chemin("a"), false, false);
  QVERIFY(attendreRepos(w));
  // Another program's files: through the mount on sshfs, whose numbers
  // belong to the names it shows.
  const QString ici = Montages::Fuse(systeme) == Montages::Fuse::Sshfs ? b.montage() : b.source();
  QByteArray prive;
  platform::detail::setStepHook([&](const platform::detail::StepAt& at) {
    if (at.name != "a" || !prive.isEmpty()) return;
    if (coupe && at.step == Step::MoveLinked) {
      prive = at.other;
      QVERIFY(Montages::couper(b.montage()));
    } else if (!coupe && at.step == Step::MoveChecked) {
      prive = at.other;
      QVERIFY(TestSupport::makeRawFile(ici, "a", "sauve"));
      QVERIFY(TestSupport::makeRawFile(ici, "x-a", "autre"));
    }
  });
  QVERIFY(traiter(w));
  platform::detail::setStepHook({});
  QVERIFY2(prive.startsWith(".bm-retrait-"), prive.constData());
  if (coupe) {
    QCOMPARE(b.etat(), (Etat{{"x-a", "mien"}, {prive, "mien"}}));
  } else {
    QCOMPARE(b.etat(), (Etat{{"a", "sauve"}, {"x-a", "autre"}, {prive, "mien"}}));
    QCOMPARE(rangeesEnProbleme(w).join(", "), b.chemin("a"));
  }
  QStringList explications;
  for (const auto& m : Seams::shownMessages()) explications << m.explanation;
  QVERIFY2(explications.join('\n').contains("Laissé sous : " + b.chemin(QString::fromUtf8(prive))),
           qPrintable(explications.join('\n')));
}

// A pass killed at a step of its moves (where the flags are refused: a
// file's old name renamed aside, checked there, linked under its new name,
// and left to wait for the next file's; a folder over an empty claim): the
// user's items stand whole under one of their names or under a private
// name. The next pass over the rows whose items kept their old names
// finishes the work; of what the dead run left it removes what it proves
// its own and holds nothing the user lacks, and says the rest: a file under
// a private name alone; where names own their numbers (sshfs), a second
// name, and a claim, which nothing there proves.
void TstSafetyPasseMontages::arretPuisNouvellePasse_data() {
  using Pas = platform::detail::Step;
  QTest::addColumn<int>("systeme");
  QTest::addColumn<int>("pas");
  QTest::addColumn<int>("fois");  // killed at the step's n-th call
  for (auto [s, sys] : kSystemes) {
    QTest::addRow("%s, a put aside", sys) << int(s) << int(Pas::MoveDeparted) << 1;
    QTest::addRow("%s, a checked aside", sys) << int(s) << int(Pas::MoveChecked) << 1;
    QTest::addRow("%s, a linked", sys) << int(s) << int(Pas::MoveLinked) << 1;
    QTest::addRow("%s, a waiting, b linked", sys) << int(s) << int(Pas::MoveLinked) << 2;
    QTest::addRow("%s, folder claimed", sys) << int(s) << int(Pas::MoveClaimed) << 1;
  }
}

void TstSafetyPasseMontages::arretPuisNouvellePasse() {
  using Pas = platform::detail::Step;
  BM_MONTAGES_OU_SAUT();
  QFETCH(int, systeme);
  QFETCH(int, pas);
  QFETCH(int, fois);
  platform::detail::forgetFileSystems();
  MontageFuse b{Montages::Fuse(systeme)};
  BM_MONTE_OU_SAUT(b.ok());
  b.fichier("a.txt", "A");
  b.fichier("b.txt", "B");
  b.fichier("dossier/f", "F");
  const QStringList noms{"a.txt", "b.txt", "dossier"};
  const pid_t enfant = ::fork();
  if (enfant == 0) {
    // The pass's own calls, row after row in one folder, until the kill.
    const int fd = Disque::OuvrirDossier(Disque::Encoder(b.montage()));
    platform::WaitingAside departs;
    int n = 0;
    platform::detail::setStepHook(platform::detail::Step(pas), [&](const platform::detail::StepAt&) {
      if (++n == fois) ::kill(::getpid(), SIGKILL);
    });
    for (const QString& nom : noms) {
      const Disque::Info lu = Disque::LireInfoDans(fd, Disque::Encoder(nom));
      platform::Moved moved;
      moved.expected = lu.identity();
      moved.waiting = &departs;
      moved.folder = platform::identityOfFd(fd);
      Disque::RenommerDans(fd, b.chemin(nom), "x-" + nom, moved);
    }
    ::_exit(0);
  }
  int statut = 0;
  QCOMPARE(::waitpid(enfant, &statut, 0), enfant);
  QVERIFY(WIFSIGNALED(statut) && WTERMSIG(statut) == SIGKILL);
  const Etat avant = b.etat();

  WinMain w;
  preparer(w);
  for (const QString& nom : noms)
    if (QFileInfo::exists(b.chemin(nom))) w.fileList()->AddElt(b.chemin(nom), nom == "dossier", false);
  QVERIFY(attendreRepos(w));
  QVERIFY(traiter(w));
  const bool sshfs = Montages::Fuse(systeme) == Montages::Fuse::Sshfs;
  const bool seul = Pas(pas) == Pas::MoveDeparted || Pas(pas) == Pas::MoveChecked;  // under a private name alone
  const bool prise = Pas(pas) == Pas::MoveClaimed;
  Etat attendu{{"x-a.txt", "A"}, {"x-b.txt", "B"}, {"x-dossier", "<dir>"}, {"x-dossier/f", "F"}};
  QStringList dits;  // what the report must say stays
  for (auto it = avant.cbegin(); it != avant.cend(); ++it) {
    if (!it.key().startsWith(".bm-retrait-")) continue;
    // A private name of a dead run: said where it cannot be proven a second name.
    if (seul || sshfs) {
      attendu.insert(it.key(), it.value());
      if (seul) attendu.remove(it.value() == "A" ? "x-a.txt" : "x-b.txt");
      dits << b.chemin(QString::fromUtf8(it.key()));
    }
  }
  if (prise && sshfs) {
    // The claim stays with its record, said; the folder's row fails.
    attendu.remove("x-dossier/f");
    attendu.insert("dossier", "<dir>");
    attendu.insert("dossier/f", "F");
    for (const QByteArray& n : b.etat().keys())
      if (n.startsWith(".bm-prise-")) attendu.insert(n, readFile(b.dessous(QString::fromUtf8(n))));
    dits << b.chemin("x-dossier");
  }
  QCOMPARE(b.etat(), attendu);
  // Only a row refused is a problem of the pass: what the dead run left is said all the same.
  QCOMPARE(rapportProblemes(), prise && sshfs);
  for (const QString& d : dits) QVERIFY2(explications().contains("Laissé sous : " + d), qPrintable(explications()));
  QCOMPARE(rangeesPerdues(w), QStringList());
}

void TstSafetyPasseMontages::prisesLaissees_data() {
  QTest::addColumn<int>("systeme");
  QTest::addColumn<bool>("avantApercu");
  for (auto [s, sys] : kSystemes) {
    QTest::addRow("%s, made before the preview", sys) << int(s) << true;
    QTest::addRow("%s, made after the preview", sys) << int(s) << false;
  }
}

// Under the names a pass wants, the user's own items that look exactly like
// an empty claim of the program's: an empty file of mode 000, an empty
// folder made under a umask of 077 (mode 0700), for a file row and a folder
// row. Each row is refused as on a disk that takes renameat2's flags, and
// every item keeps its name, kind and mode.
void TstSafetyPasseMontages::prisesLaissees() {
  BM_MONTAGES_OU_SAUT();
  QFETCH(int, systeme);
  QFETCH(bool, avantApercu);
  platform::detail::forgetFileSystems();
  MontageFuse b{Montages::Fuse(systeme)};
  BM_MONTE_OU_SAUT(b.ok());
  b.fichier("a.txt", "A");
  b.fichier("b.txt", "B");
  b.fichier("dossier/f", "F");
  b.fichier("d2/f", "F2");
  b.fichier("c.txt", "C");
  // The user's own, made where they stand (through the mount on sshfs).
  const QString ici = Montages::Fuse(systeme) == Montages::Fuse::Sshfs ? b.montage() : b.source();
  const auto sosies = [&] {
    const mode_t umask = ::umask(077);
    const QByteArray vide = QFile::encodeName(ici + "/x-a.txt");
    const int f = ::open(vide.constData(), O_CREAT | O_EXCL | O_WRONLY, 0);
    QVERIFY(f >= 0);
    ::close(f);
    const int g = ::open(QFile::encodeName(ici + "/x-b.txt").constData(), O_CREAT | O_EXCL | O_WRONLY, 0666);
    QVERIFY(g >= 0);
    ::close(g);
    QVERIFY(::chmod(QFile::encodeName(ici + "/x-b.txt").constData(), 0) == 0);
    QVERIFY(::mkdir(QFile::encodeName(ici + "/x-dossier").constData(), 0777) == 0);
    QVERIFY(::mkdir(QFile::encodeName(ici + "/x-d2").constData(), 0700) == 0);
    ::umask(umask);
  };
  if (avantApercu) sosies();
  WinMain w;
  preparer(w);
  for (const char* n : {"a.txt", "b.txt", "dossier", "d2", "c.txt"})
    w.fileList()->AddElt(b.chemin(n), QByteArrayView(n).startsWith("d"), false);
  QVERIFY(attendreRepos(w));
  if (!avantApercu) sosies();
  const Etat etat = b.etat();
  QVERIFY(traiter(w));
  Etat attendu = etat;
  attendu.remove("c.txt");
  attendu.insert("x-c.txt", "C");
  QCOMPARE(b.etat(), attendu);
  for (const char* n : {"x-a.txt", "x-b.txt"}) QCOMPARE(lireStat(b.dessous(n)).st_mode & 07777, mode_t(0));
  for (const char* n : {"x-dossier", "x-d2"}) {
    const struct stat st = lireStat(b.dessous(n));
    QVERIFY(S_ISDIR(st.st_mode) && (st.st_mode & 07777) == 0700);
  }
  QCOMPARE(rangeesEnProbleme(w).size(), 4);
  QVERIFY(rapportProblemes());
  QCOMPARE(rangeesPerdues(w), QStringList());
}

// A user's items whose names look like the program's
// (SosiesDuProgramme.h) beside a row's file: the pass, which clears the
// folder here first, renames the row and keeps them byte for byte, and its
// report says nothing.
void TstSafetyPasseMontages::sosies() {
  QFETCH(int, systeme);
  std::optional<MontageFuse> b;
  TestSupport::TempTree disque;
  QString vue = disque.makeDir("d"), dessous = vue;
  if (systeme >= 0) {
    BM_MONTAGES_OU_SAUT();
    platform::detail::forgetFileSystems();
    b.emplace(Montages::Fuse(systeme));
    BM_MONTE_OU_SAUT(b->ok());
    vue = b->montage();
    dessous = b->source();
  }
  QVERIFY(SosiesDuProgramme::creer(vue));
  QVERIFY(ArbreDisque::creerFichierBrut(QFile::encodeName(vue) + "/a.txt", "A"));
  WinMain w;
  preparer(w);
  w.fileList()->AddElt(vue + "/a.txt", false, false);
  QVERIFY(attendreRepos(w));
  QVERIFY(traiter(w));
  const Etat e = b ? b->etat() : treeState(dessous);
  QCOMPARE(SosiesDuProgramme::abimes(e), QList<QByteArray>());
  QCOMPARE(e.value("x-a.txt"), QByteArray("A"));
  QCOMPARE(rangeesEnProbleme(w), QStringList());
  QVERIFY(!rapportProblemes());
  QVERIFY2(!explications().contains(".bm-"), qPrintable(explications()));
}

QTEST_MAIN(TstSafetyPasseMontages)
#include "tst_safety_passe_montages.moc"
