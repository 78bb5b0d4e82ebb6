// Processing passes of the real main window on real trees, under the
// conditions that go wrong: names taken, chains, a stop midway, elements
// changed after their preview, names that are not UTF-8 or too long, a
// folder that refuses changes, names computed from outside tables. After
// every pass: the multiset of contents is the same, and every row that is
// not marked missing names its element where it stands.
#include <sys/stat.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "app/App.h"
#include "engine/Apercu.h"
#include "engine/Disque.h"
#include "engine/NouveauNom.h"
#include "mainwindow/MoteurWinMain.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/filelist/FileList.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/Seams.h"
#include "tests/safety/ArbreDisque.h"
#include "tests/support/DossierFige.h"
#include "tests/support/TestSupportGui.h"
#include "util/FnctsFlags.h"
#include "widgets/GroupeRadio.h"

using TestSupport::TempTree;
using TestSupport::ctl;
namespace AD = ArbreDisque;

namespace {
bool attendreRepos(const WinMain& w) { return TestSupport::waitIdle(w, TestSupport::kAttenteMs); }

void traiter(WinMain& w) {
  Seams::pushMessageAnswer("Ok");  // for the report, should there be one
  w.moteur()->ActButtTraiter();
}

bool rapportProblemes() {
  return !Seams::shownMessages().isEmpty() &&
         Seams::shownMessages().last().message.startsWith("Certains fichiers");
}

// Rows that a pass would find missing: their path no longer names their element.
QStringList rangeesPerdues(WinMain& w) {
  QStringList out;
  const FileListModel* m = w.fileList()->modele();
  for (int i = 0; i < m->nbRangees(); ++i) {
    const FileListRow& r = m->rangee(i);
    if (r.manquant) continue;
    const QString elt = w.fileList()->elts().at(r.no - 1);
    const Disque::Info info = Disque::LireInfo(elt);
    if (!info.exists || Disque::CheminAffiche(elt, info.isFolder) != r.chemin) out << r.chemin;
  }
  return out;
}

int nbStatut(WinMain& w, const QString& statut) {
  int n = 0;
  const FileListModel* m = w.fileList()->modele();
  for (int i = 0; i < m->nbRangees(); ++i) n += m->rangee(i).statut == statut;
  return n;
}

int rangeeDe(WinMain& w, const QString& nom) {
  const FileListModel* m = w.fileList()->modele();
  for (int i = 0; i < m->nbRangees(); ++i)
    if (m->rangee(i).chemin.endsWith("/" + nom) || m->rangee(i).chemin.endsWith("/" + nom + "/")) return i;
  return -1;
}

QByteArray contenuDe(const AD::Etat& e, const QByteArray& nom) { return e.value(nom).donnees; }

// Lists the named items of the tree (a name ending in "/" is a folder) and
// turns the prefix on; true once the preview is done.
bool listerAvecPrefixe(WinMain& w, const TempTree& t, const QStringList& noms, int memButDelList) {
  w.fileList()->setMemButDelList(memButDelList);
  for (const QString& n : noms) {
    const bool doss = n.endsWith('/');
    w.fileList()->AddElt(t.path(doss ? n.chopped(1) : n), doss, false);
  }
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
  return attendreRepos(w);
}

// Adds a folder through "Ajouter dossier"; true once its drop run is done.
bool ajouterDossier(WinMain& w, const QString& chemin) {
  Seams::pushFileAnswer(chemin);
  QTest::mouseClick(ctl<QPushButton>(w, "PushButtAddDoss"), Qt::LeftButton);
  return attendreRepos(w);
}

// Folders added from now on bring their contents and sub-folders as rows,
// which stay after a pass.
void listerSousDossiers(WinMain& w) {
  w.fileList()->setMemButDelList(0);
  ctl<QCheckBox>(w, "CheckBoxContDoss")->setChecked(true);
  ctl<QCheckBox>(w, "CheckBoxListSsDoss")->setChecked(true);
  ctl<QLineEdit>(w, "TextFieldNivSsDoss")->setText("5");
}

// Folders inside folders: "a" dropped with its contents and sub-folders
// (a/, a/b/, a/b/d/ and three files).
bool listerImbriques(WinMain& w, TempTree& t) {
  t.makeFile("a/b/c.txt", "C");
  t.makeFile("a/b/d/e.txt", "E");
  t.makeFile("a/f.txt", "F");
  listerSousDossiers(w);
  return ajouterDossier(w, t.path("a"));
}

// Thirty files "f00".."f29" holding "0".."29", all in the list.
void listerTrente(WinMain& w, TempTree& t) {
  for (int i = 0; i < 30; ++i)
    w.fileList()->AddElt(t.makeFile(QString("f%1").arg(i, 2, 10, QChar('0')), QByteArray::number(i)), false, false);
}

// Entries of a flat tree that got a prefix.
int nbRenommes(const AD::Etat& e) {
  int n = 0;
  for (const QByteArray& k : e.keys()) n += k.contains('-');
  return n;
}

// Runs a pass on the previewed list and reads the tree before and after it:
// whatever happened, every content is still there, once.
void passe(WinMain& w, const QString& racine, AD::Etat& avant, AD::Etat& apres) {
  avant = AD::lire(racine);
  traiter(w);
  QVERIFY(attendreRepos(w));
  apres = AD::lire(racine);
  QCOMPARE(AD::contenus(apres), AD::contenus(avant));
}

// Runs a pass that must leave the tree exactly as it was.
void passeSansEffet(WinMain& w, const QString& racine) {
  const AD::Etat avant = AD::lire(racine);
  traiter(w);
  QVERIFY(attendreRepos(w));
  QCOMPARE(AD::lire(racine), avant);
}

// The end of a pass with problems (so many rows of them, when given): they
// are reported, and every row still names its element.
void problemesSignales(WinMain& w, int nbProblemes = -1) {
  if (nbProblemes >= 0) QCOMPARE(nbStatut(w, StatutProbleme), nbProblemes);
  QVERIFY(rapportProblemes());
  QCOMPARE(rangeesPerdues(w), QStringList());
}
}  // namespace

// The helpers above stop the test at their first failure.
#define PASSE(w, racine, avant, apres)      \
  do {                                      \
    passe(w, racine, avant, apres);         \
    if (QTest::currentTestFailed()) return; \
  } while (0)
#define PASSE_SANS_EFFET(w, racine)         \
  do {                                      \
    passeSansEffet(w, racine);              \
    if (QTest::currentTestFailed()) return; \
  } while (0)
#define PROBLEMES_SIGNALES(...)             \
  do {                                      \
    problemesSignales(__VA_ARGS__);         \
    if (QTest::currentTestFailed()) return; \
  } while (0)

class TstSafetyPasse : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    TestSupport::resetToStartedIdle();
    App* app = App::instance();
    app->reglages().CarFindWeb.clear();
    app->reglages().CarReplWeb.clear();
  }
  void chaineNaturelle();
  void memeNomPourPlusieurs();
  void casseSeuleSurUnNomPris();
  void arretEnCoursDeTraitement();
  void arretApercuPuisTraiter();
  void renommeAlorsEchecPlusTard();
  void nomsNonUtf8();
  void nomsTropLongs();
  void elementChangeApresApercu();
  void nomPrisApresApercu();
  void dossierFige();
  void tablesExterieures();
  void invisiblesIntacts();
  void lienTraite();
  void dossierAvantSesEnfants();
  void depotNonUtf8();
  void dossiersImbriques();
  void dossiersRenommesGardentLeursCles();
  void dossiersDeNomsVoisins();
  void dossiersAuxNombreuxEnfants_data();
  void dossiersAuxNombreuxEnfants();
  void casseDesNomsNonUtf8_data();
  void casseDesNomsNonUtf8();
  void verrouilleJamaisChange();
  void casseSeuleApercu();
  void champsRefusentLaBarre_data();
  void champsRefusentLaBarre();
};

void TstSafetyPasse::chaineNaturelle() {
  // "a" wants "01-a", which "01-a" holds until it becomes "02-01-a".
  TempTree t;
  t.makeFile("a", "A");
  t.makeFile("01-a", "B");
  WinMain w;
  QVERIFY(listerAvecPrefixe(w, t, {"a", "01-a"}, 0));
  const FileListModel* m = w.fileList()->modele();
  QCOMPARE(m->rangee(rangeeDe(w, "a")).statut, StatutProbleme);  // the name is taken now
  AD::Etat avant, apres;
  PASSE(w, t.root(), avant, apres);
  QCOMPARE(contenuDe(apres, "a"), QByteArray("A"));
  QCOMPARE(contenuDe(apres, "02-01-a"), QByteArray("B"));
  PROBLEMES_SIGNALES(w);
  // The next preview finds the name free, and the next pass gives it.
  w.moteur()->ChangeReglage();
  QVERIFY(attendreRepos(w));
  QCOMPARE(m->rangee(rangeeDe(w, "a")).statut, StatutChange);
  PASSE(w, t.root(), avant, apres);  // contents as before both passes
  QCOMPARE(contenuDe(apres, "01-a"), QByteArray("A"));
  QCOMPARE(rangeesPerdues(w), QStringList());
}

void TstSafetyPasse::memeNomPourPlusieurs() {
  TempTree t;
  t.makeFile("Foo.txt", "1");
  t.makeFile("FOO.txt", "2");
  t.makeFile("foo.TXT", "3");
  t.makeFile("fOo.Txt", "4");
  WinMain w;
  w.fileList()->setMemButDelList(1);
  for (const char* n : {"Foo.txt", "FOO.txt", "foo.TXT", "fOo.Txt"}) w.fileList()->AddElt(t.path(n), false, false);
  ctl<GroupeRadio>(w, "RadGrpCasseNom")->setSelectedIndex(1);
  ctl<GroupeRadio>(w, "RadGrpCasseExt")->setSelectedIndex(1);
  QVERIFY(attendreRepos(w));
  AD::Etat avant, apres;
  PASSE(w, t.root(), avant, apres);
  QCOMPARE(apres.size(), 4);
  QVERIFY(apres.contains("foo.txt"));
  // One got the name; the three others are reported, and the list is kept.
  QCOMPARE(w.fileList()->modele()->nbRangees(), 4);
  PROBLEMES_SIGNALES(w, 3);
}

void TstSafetyPasse::casseSeuleSurUnNomPris() {
  // On a disk that tells letter case apart, "a.TXT" -> "a.txt" meets another file.
  TempTree t;
  t.makeFile("a.TXT", "grand");
  t.makeFile("a.txt", "petit");
  WinMain w;
  w.fileList()->AddElt(t.path("a.TXT"), false, false);
  ctl<GroupeRadio>(w, "RadGrpCasseExt")->setSelectedIndex(1);
  QVERIFY(attendreRepos(w));
  PASSE_SANS_EFFET(w, t.root());
  QCOMPARE(w.fileList()->modele()->rangee(rangeeDe(w, "a.TXT")).statut, StatutProbleme);
  PROBLEMES_SIGNALES(w);
}

void TstSafetyPasse::arretEnCoursDeTraitement() {
  TempTree t;
  WinMain w;
  w.fileList()->setMemButDelList(1);
  listerTrente(w, t);
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
  QVERIFY(attendreRepos(w));
  const AD::Etat avant = AD::lire(t.root());
  qint64 tick = 0;
  Seams::setTickSource([&] { return tick += 2; });  // slices of four rows
  w.moteur()->ActButtTraiter();
  TestSupport::ctl<QTimer>(w, "TimerTrait")->stop();
  w.moteur()->passe()->TimerTrait_Action();
  w.moteur()->passe()->TimerTrait_Action();
  // "Arrêter" while the pass runs; the end dialog is answered "Ok".
  Seams::pushMessageAnswer("Ok");
  QTest::mouseClick(ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
  QVERIFY(Fncts::ArretUrg);
  QVERIFY(attendreRepos(w));
  const AD::Etat apres = AD::lire(t.root());
  QCOMPARE(AD::contenus(apres), AD::contenus(avant));
  const int renommes = nbRenommes(apres);
  QVERIFY(renommes > 0 && renommes < 30);
  // The rows done follow their elements, the others still name theirs; the
  // list is not emptied after a stop.
  QCOMPARE(w.fileList()->modele()->nbRangees(), 30);
  QCOMPARE(rangeesPerdues(w), QStringList());
  QVERIFY(!Fncts::ArretUrg);
  // A new preview and pass finish the work.
  Seams::setTickSource({});
  w.moteur()->ChangeReglage();
  QVERIFY(attendreRepos(w));
  QCOMPARE(nbStatut(w, StatutProbleme), 0);
}

void TstSafetyPasse::arretApercuPuisTraiter() {
  // A preview stopped midway, then "Traiter" at once: the rows the preview
  // did not reach are not applied (their new names are not known).
  TempTree t;
  WinMain w;
  w.fileList()->setMemButDelList(1);
  listerTrente(w, t);
  const AD::Etat avant = AD::lire(t.root());
  qint64 tick = 0;
  Seams::setTickSource([&] { return tick += 2; });
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
  TestSupport::ctl<QTimer>(w, "TimerTrait")->stop();
  w.moteur()->passe()->TimerTrait_Action();
  QTest::mouseClick(ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
  QVERIFY(attendreRepos(w));
  const FileListModel* m = w.fileList()->modele();
  int atteintes = 0;
  for (int i = 0; i < m->nbRangees(); ++i) atteintes += m->rangee(i).nomComplet != MarqueManquant;
  QVERIFY(atteintes > 0 && atteintes < 30);
  Seams::setTickSource({});
  traiter(w);
  QVERIFY(attendreRepos(w));
  const AD::Etat apres = AD::lire(t.root());
  QCOMPARE(AD::contenus(apres), AD::contenus(avant));
  QCOMPARE(nbRenommes(apres), atteintes);
  QCOMPARE(m->nbRangees(), 30);
  PROBLEMES_SIGNALES(w);
}

void TstSafetyPasse::renommeAlorsEchecPlusTard() {
  // Hiding an extension is refused here, after the rename has been done.
  TempTree t;
  t.makeFile("a.txt", "A");
  t.makeFile("b.txt", "B");
  WinMain w;
  w.fileList()->setMemButDelList(1);
  w.fileList()->AddElt(t.path("a.txt"), false, false);
  w.fileList()->AddElt(t.path("b.txt"), false, false);
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
  ctl<GroupeRadio>(w, "RadGrpMasqueExt")->setSelectedIndex(1);
  QVERIFY(attendreRepos(w));
  AD::Etat avant, apres;
  PASSE(w, t.root(), avant, apres);
  QCOMPARE(contenuDe(apres, "01-a.txt"), QByteArray("A"));
  QVERIFY(rapportProblemes());
  QCOMPARE(nbStatut(w, StatutProbleme), 2);
  // The rows name the elements under their new names: the next preview
  // finds them, none is shown as missing.
  QCOMPARE(rangeesPerdues(w), QStringList());
  ctl<GroupeRadio>(w, "RadGrpMasqueExt")->setSelectedIndex(0);
  QVERIFY(attendreRepos(w));
  const FileListModel* m = w.fileList()->modele();
  for (int i = 0; i < m->nbRangees(); ++i) QVERIFY(!m->rangee(i).manquant);
}

void TstSafetyPasse::nomsNonUtf8() {
  TempTree t;
  const QByteArray racine = QFile::encodeName(t.root());
  const QList<QByteArray> noms = {"caf\xe9.txt", "\xff\xfe", "mi\xc3", "ok\xe2\x82"};
  for (const QByteArray& n : noms) QVERIFY(AD::creerFichierBrut(racine + '/' + n, "<" + n + ">"));
  WinMain w;
  w.fileList()->setMemButDelList(0);
  for (const QByteArray& n : noms) w.fileList()->AddElt(platform::decodeName(racine + '/' + n), false, false);
  QCOMPARE(w.fileList()->modele()->nbRangees(), 4);
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
  ctl<GroupeRadio>(w, "RadGrpCasseNom")->setSelectedIndex(2);  // upper case
  QVERIFY(attendreRepos(w));
  AD::Etat avant, apres;
  PASSE(w, t.root(), avant, apres);
  // Every byte that is not UTF-8 is kept as it was.
  QCOMPARE(TestSupport::rawNames(t.root()),
           QList<QByteArray>({"01-CAF\xe9.txt", "02-\xff\xfe", "03-MI\xc3", "04-OK\xe2\x82"}));
  QCOMPARE(rangeesPerdues(w), QStringList());
  QVERIFY(!rapportProblemes());
  AD::effacerBrut(t.root());
}

void TstSafetyPasse::nomsTropLongs() {
  TempTree t;
  const QString n250 = QString(250, 'a');
  const QString n253 = QString(253, 'b');
  const QString e127 = QString(126, QChar(0xE9)) + "c";  // 253 bytes
  t.makeFile(n250, "250");
  t.makeFile(n253, "253");
  t.makeFile(e127, "127");
  WinMain w;
  QVERIFY(listerAvecPrefixe(w, t, {n250, n253, e127}, 0));
  const FileListModel* m = w.fileList()->modele();
  // 253 + 3 bytes will not fit: a problem already in the preview.
  QCOMPARE(m->rangee(rangeeDe(w, n250)).statut, StatutChange);
  QCOMPARE(m->rangee(rangeeDe(w, n253)).statut, StatutProbleme);
  QCOMPARE(m->rangee(rangeeDe(w, e127)).statut, StatutProbleme);
  AD::Etat avant, apres;
  PASSE(w, t.root(), avant, apres);
  QCOMPARE(contenuDe(apres, QFile::encodeName("01-" + n250)), QByteArray("250"));
  QCOMPARE(contenuDe(apres, QFile::encodeName(n253)), QByteArray("253"));
  QCOMPARE(contenuDe(apres, QFile::encodeName(e127)), QByteArray("127"));
  PROBLEMES_SIGNALES(w);
}

void TstSafetyPasse::elementChangeApresApercu() {
  TempTree t;
  t.makeFile("a", "A");
  t.makeFile("b", "B");
  t.makeFile("c", "C");
  t.makeFile("cible/dedans", "D");
  WinMain w;
  QVERIFY(listerAvecPrefixe(w, t, {"a", "b", "c"}, 0));
  // After the preview: "a" becomes a folder, "b" a link to a folder, "c" is gone.
  QVERIFY(QFile::remove(t.path("a")));
  t.makeFile("a/x", "X");
  QVERIFY(QFile::remove(t.path("b")));
  t.makeLink("b", t.path("cible"));
  QVERIFY(QFile::remove(t.path("c")));
  AD::Etat avant, apres;
  PASSE(w, t.root(), avant, apres);
  // The folder is not the previewed file: left alone, the row marked missing.
  QCOMPARE(contenuDe(apres, "a/x"), QByteArray("X"));
  const FileListModel* m = w.fileList()->modele();
  QVERIFY(m->rangee(rangeeDe(w, "a")).manquant);
  QVERIFY(m->rangee(rangeeDe(w, "c")).manquant);
  // The link took the file's place under its name: only the link moves.
  QCOMPARE(contenuDe(apres, "cible/dedans"), QByteArray("D"));
  QVERIFY(!apres.contains("02-b/dedans"));
  PROBLEMES_SIGNALES(w);
}

void TstSafetyPasse::nomPrisApresApercu() {
  TempTree t;
  t.makeFile("a", "A");
  t.makeFile("d/x", "X");
  WinMain w;
  QVERIFY(listerAvecPrefixe(w, t, {"a", "d/"}, 0));
  QCOMPARE(nbStatut(w, StatutChange), 2);
  // Other programs take the new names after the preview: an empty folder
  // (which a plain rename of a folder would replace) and a dangling link.
  t.makeDir("02-d");
  t.makeLink("01-a", t.path("nowhere"));
  PASSE_SANS_EFFET(w, t.root());
  PROBLEMES_SIGNALES(w, 2);
}

void TstSafetyPasse::dossierFige() {
  TempTree t;
  t.makeFile("d/a", "A");
  t.makeFile("d/b", "B");
  WinMain w;
  QVERIFY(listerAvecPrefixe(w, t, {"d/a", "d/b"}, 1));
  DossierFige fige(t.path("d"));
  if (!fige.ok()) QSKIP("no way to make a folder read-only here");
  PASSE_SANS_EFFET(w, t.root());
  QCOMPARE(w.fileList()->modele()->nbRangees(), 2);
  PROBLEMES_SIGNALES(w, 2);
}

void TstSafetyPasse::tablesExterieures() {
  // The web purge tables come from the preferences file: whatever they
  // hold, no name with "/" and no "." or ".." is ever applied.
  TempTree t;
  t.makeFile("axb", "1");
  t.makeFile("y", "2");
  t.makeFile("zz", "3");
  t.makeDir("a");  // "a/b" would be a place to move to
  App* app = App::instance();
  app->reglages().CarFindWeb = {"x", "y", "zz"};
  app->reglages().CarReplWeb = {"/", "..", "."};
  app->reglages().CarAutorisesWeb = "abcdefghijklmnopqrstuvwxyz./_-";
  WinMain w;
  w.fileList()->setMemButDelList(0);
  for (const char* n : {"axb", "y", "zz"}) w.fileList()->AddElt(t.path(n), false, false);
  ctl<QCheckBox>(w, "CheckBoxEpureNom")->setChecked(true);
  QVERIFY(attendreRepos(w));
  const FileListModel* m = w.fileList()->modele();
  QCOMPARE(m->rangee(rangeeDe(w, "axb")).nomComplet, QString("a/b"));
  QCOMPARE(nbStatut(w, StatutProbleme), 3);
  PASSE_SANS_EFFET(w, t.root());
  QVERIFY(rapportProblemes());
}

void TstSafetyPasse::invisiblesIntacts() {
  TempTree t;
  t.makeFile(".cache", "C");
  t.makeFile("cache", "V");
  t.makeFile(".hidden", "cache\n");
  t.makeFile("vu", "W");
  WinMain w;
  w.fileList()->setMemButDelList(0);
  for (const char* n : {".cache", "cache", "vu"}) w.fileList()->AddElt(t.path(n), false, false);
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
  ctl<GroupeRadio>(w, "RadGrpVerrouil")->setSelectedIndex(2);
  ctl<GroupeRadio>(w, "RadGrpModifDate")->setSelectedIndex(1);
  QVERIFY(attendreRepos(w));
  struct stat avantSt;
  QVERIFY(::stat(QFile::encodeName(t.path("cache")), &avantSt) == 0);
  traiter(w);
  QVERIFY(attendreRepos(w));
  QCOMPARE(TestSupport::rawNames(t.root()), QList<QByteArray>({".cache", ".hidden", "03-vu", "cache"}));
  struct stat apresSt;
  QVERIFY(::stat(QFile::encodeName(t.path("cache")), &apresSt) == 0);
  QCOMPARE(apresSt.st_mode, avantSt.st_mode);
  QCOMPARE(apresSt.st_mtim.tv_sec, avantSt.st_mtim.tv_sec);
  QCOMPARE(AD::lire(t.root()).value(".hidden").donnees, QByteArray("cache\n"));
}

void TstSafetyPasse::lienTraite() {
  // A link in the list: the link is renamed and dated, never its target.
  TempTree t;
  t.makeFile("cible.txt", "C");
  t.makeLink("lien.txt", t.path("cible.txt"));
  t.makeLink("perdu.txt", t.path("rien"));
  struct stat avantSt;
  QVERIFY(::stat(QFile::encodeName(t.path("cible.txt")), &avantSt) == 0);
  WinMain w;
  w.fileList()->setMemButDelList(0);
  w.fileList()->AddElt(t.path("lien.txt"), false, true);
  w.fileList()->AddElt(t.path("perdu.txt"), false, true);
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
  w.memoires().DateModifFich = QDateTime::fromSecsSinceEpoch(1000000000);
  ctl<GroupeRadio>(w, "RadGrpModifDate")->setSelectedIndex(1);
  QVERIFY(attendreRepos(w));
  AD::Etat avant, apres;
  PASSE(w, t.root(), avant, apres);
  QCOMPARE(apres.value("01-lien.txt"), avant.value("lien.txt"));
  QCOMPARE(apres.value("02-perdu.txt"), avant.value("perdu.txt"));
  struct stat apresSt;
  QVERIFY(::stat(QFile::encodeName(t.path("cible.txt")), &apresSt) == 0);
  QCOMPARE(apresSt.st_mtim.tv_sec, avantSt.st_mtim.tv_sec);
  QCOMPARE(apresSt.st_mode, avantSt.st_mode);
  QCOMPARE(rangeesPerdues(w), QStringList());
}

void TstSafetyPasse::champsRefusentLaBarre_data() {
  QTest::addColumn<QString>("champ");
  QTest::addColumn<QString>("texte");
  for (const char* c : {"TextFieldRechTxt", "TextFieldRemplTxt", "TextFieldPrefix", "TextFieldSuffix"}) {
    QTest::newRow(qPrintable(QString(c) + " a/b")) << c << "a/b";
    QTest::newRow(qPrintable(QString(c) + " /")) << c << "/";
  }
  QTest::newRow("TextFieldAjoutExt .a/b") << "TextFieldAjoutExt" << ".a/b";
  QTest::newRow("TextFieldAjoutExt ./") << "TextFieldAjoutExt" << "./";
}

void TstSafetyPasse::champsRefusentLaBarre() {
  QFETCH(QString, champ);
  QFETCH(QString, texte);
  WinMain w;
  QLineEdit* f = ctl<QLineEdit>(w, qPrintable(champ));
  f->setText(texte);
  QVERIFY2(!f->text().contains('/'), qPrintable(f->text()));
}

void TstSafetyPasse::dossierAvantSesEnfants() {
  // A folder and its contents in one list: the folder's row comes first and
  // is renamed first; its children's rows must still be applied.
  TempTree t;
  t.makeFile("photos/IMG 001.JPG", "1");
  t.makeFile("photos/IMG 002.JPG", "2");
  WinMain w;
  w.fileList()->setMemButDelList(0);
  ctl<QCheckBox>(w, "CheckBoxContDoss")->setChecked(true);
  QVERIFY(ajouterDossier(w, t.path("photos")));
  QCOMPARE(w.fileList()->modele()->nbRangees(), 3);
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
  QVERIFY(attendreRepos(w));
  const AD::Etat avant = AD::lire(t.root());
  traiter(w);
  QVERIFY(attendreRepos(w));
  const AD::Etat e = AD::lire(t.root());
  QCOMPARE(e.size(), 3);
  int renommes = 0;
  for (const QByteArray& k : e.keys()) renommes += k.split('/').last().contains('-');
  QVERIFY2(renommes == 3, qPrintable(AD::decrire(e)));
  QCOMPARE(AD::contenus(e), AD::contenus(avant));
  QCOMPARE(rangeesPerdues(w), QStringList());
  for (int i = 0; i < w.fileList()->modele()->nbRangees(); ++i)
    QVERIFY(w.fileList()->modele()->rangee(i).statut != StatutProbleme);
}

void TstSafetyPasse::depotNonUtf8() {
  // Names that are not UTF-8, read by the drop run from the folder itself.
  TempTree t;
  t.makeDir("d");
  const QByteArray racine = QFile::encodeName(t.path("d"));
  for (const QByteArray& n : {QByteArray("caf\xe9.txt"), QByteArray("\xff\xfe"), QByteArray("\xc3\xa9t\xe9")})
    QVERIFY(AD::creerFichierBrut(racine + '/' + n, n));
  WinMain w;
  w.fileList()->setMemButDelList(0);
  ctl<QCheckBox>(w, "CheckBoxContDoss")->setChecked(true);
  QVERIFY(ajouterDossier(w, t.path("d")));
  QCOMPARE(w.fileList()->modele()->nbRangees(), 4);
  ctl<QCheckBox>(w, "CheckBoxSuffix")->setChecked(true);  // "-::"
  QVERIFY(attendreRepos(w));
  AD::Etat avant, apres;
  PASSE(w, t.root(), avant, apres);
  QVERIFY(!rapportProblemes());
  // Each file holds its first name: the new name is that name with the
  // suffix before its extension, every other byte as it was.
  QCOMPARE(apres.size(), 4);
  for (auto it = apres.cbegin(); it != apres.cend(); ++it) {
    if (it->genre != 'f') continue;
    QByteArray n = it.key().mid(it.key().lastIndexOf('/') + 1);
    const qsizetype tiret = n.lastIndexOf('-');
    QVERIFY(tiret > 0);
    n.remove(tiret, 3);
    QCOMPARE(n, it->donnees);
  }
  QCOMPARE(rangeesPerdues(w), QStringList());
  AD::effacerBrut(t.root());
}

void TstSafetyPasse::dossiersImbriques() {
  // Folders inside folders, all renamed in one pass with the lock step on
  // (a folder has no locked state: no failure): each row still follows its
  // element, and the next preview finds every one of them.
  TempTree t;
  WinMain w;
  QVERIFY(listerImbriques(w, t));
  const FileListModel* m = w.fileList()->modele();
  QStringList chemins;
  for (int i = 0; i < m->nbRangees(); ++i) chemins << m->rangee(i).chemin.mid(t.root().size());
  QVERIFY2(m->nbRangees() == 6, qPrintable(chemins.join(' ')));
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
  ctl<GroupeRadio>(w, "RadGrpVerrouil")->setSelectedIndex(2);
  QVERIFY(attendreRepos(w));
  AD::Etat avant, apres;
  PASSE(w, t.root(), avant, apres);
  QCOMPARE(apres.size(), 6);
  for (const QByteArray& k : apres.keys()) QVERIFY2(k.split('/').last().contains('-'), k.constData());
  QCOMPARE(nbStatut(w, StatutProbleme), 0);
  QCOMPARE(m->nbRangees(), 6);
  w.moteur()->ChangeReglage();
  QVERIFY(attendreRepos(w));
  for (int i = 0; i < m->nbRangees(); ++i) QVERIFY(!m->rangee(i).manquant);
}

void TstSafetyPasse::dossiersRenommesGardentLeursCles() {
  // The rows inside renamed folders follow them without the disk being read
  // again: each element's path and its key (a folder's ending with "/") still
  // name the item on disk, so adding any of them again is refused. The inner
  // folder cannot take its new name (another program took it): it keeps the
  // key its renamed parent gave it.
  TempTree t;
  WinMain w;
  QVERIFY(listerImbriques(w, t));
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
  QVERIFY(attendreRepos(w));
  FileList* l = w.fileList();
  const FileListModel* m = l->modele();
  QCOMPARE(m->nbRangees(), 6);
  const int b = rangeeDe(w, "b");
  QVERIFY(b >= 0);
  t.makeFile("a/" + m->rangee(b).nomComplet, "pris");
  AD::Etat avant, apres;
  PASSE(w, t.root(), avant, apres);
  QCOMPARE(m->nbRangees(), 6);
  QCOMPARE(nbStatut(w, StatutProbleme), 1);
  for (int i = 0; i < m->nbRangees(); ++i) {
    const FileListRow& r = m->rangee(i);
    const QString elt = l->elts()[r.no - 1];
    QCOMPARE(l->upathElts()[r.no - 1], r.chemin);
    const Disque::Info info = Disque::LireInfo(elt);
    QVERIFY2(info.exists, qPrintable(elt));
    QCOMPARE(info.isFolder, r.chemin.endsWith('/'));
    QCOMPARE(platform::itemName(elt).contains('-'), r.statut != StatutProbleme);
  }
  for (int i = 0; i < 6; ++i) {
    const FileListRow& r = m->rangee(i);
    l->AddElt(l->elts()[r.no - 1], r.chemin.endsWith('/'), false);
    QVERIFY(l->erreurDoublon());
  }
  QCOMPARE(m->nbRangees(), 6);
}

void TstSafetyPasse::dossiersAuxNombreuxEnfants_data() {
  QTest::addColumn<int>("ordre");
  // The folders first: their rows follow while the pass reaches them.
  QTest::newRow("dossiers avant") << int(Qt::AscendingOrder);
  // The folders last: the rows already handled follow them afterwards.
  QTest::newRow("dossiers apres") << int(Qt::DescendingOrder);
}

void TstSafetyPasse::dossiersAuxNombreuxEnfants() {
  // Renamed folders holding more rows than follow them at once: every row
  // still names its element and keeps its key, wherever it lies in the list.
  QFETCH(int, ordre);
  TempTree t;
  for (int i = 0; i < 700; ++i) t.makeFile(QString("a/b/f%1").arg(i, 3, 10, QChar('0')), QByteArray::number(i));
  t.makeFile("a/g", "G");
  WinMain w;
  listerSousDossiers(w);
  QVERIFY(ajouterDossier(w, t.path("a")));
  FileList* l = w.fileList();
  FileListModel* m = l->modele();
  QCOMPARE(m->nbRangees(), 703);
  m->sort(FileListRow::ColChemin, Qt::SortOrder(ordre));
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
  QVERIFY(attendreRepos(w));
  AD::Etat avant, apres;
  PASSE(w, t.root(), avant, apres);
  QCOMPARE(nbRenommes(apres), 703);
  QCOMPARE(nbStatut(w, StatutProbleme), 0);
  QCOMPARE(rangeesPerdues(w), QStringList());
  for (int i = 0; i < m->nbRangees(); ++i) {
    const FileListRow& r = m->rangee(i);
    QCOMPARE(l->upathElts()[r.no - 1], r.chemin);
  }
}

void TstSafetyPasse::casseDesNomsNonUtf8_data() {
  QTest::addColumn<int>("casse");
  QTest::addColumn<QString>("attendu");
  const QString e9 = QString(QChar(0xDCE9));  // the byte 0xE9 of a Latin-1 name
  QTest::newRow("minuscules") << int(CasseMinuscule) << "caf" + e9 + " b" + e9;
  QTest::newRow("majuscules") << int(CasseMajuscule) << "CAF" + e9 + " B" + e9;
  QTest::newRow("capitales") << int(CasseCapitale) << "Caf" + e9 + " B" + e9;
}

void TstSafetyPasse::casseDesNomsNonUtf8() {
  // A byte that is not UTF-8 must come back as the same byte whatever the
  // case change: it must never become U+FFFD (another name on disk).
  QFETCH(int, casse);
  QFETCH(QString, attendu);
  OptionsNom o;
  o.casseNom = casse;
  const QString base = "cAF" + QString(QChar(0xDCE9)) + " b" + QString(QChar(0xDCE9));
  const NomCalcule nc = TraiterNom(base, ".txt", false, QString(), QString(), 1, o);
  QCOMPARE(platform::encodeName(nc.nom), platform::encodeName(attendu));
}

void TstSafetyPasse::verrouilleJamaisChange() {
  // A locked file, the lock choice "Laisser": the preview shows a problem,
  // so the pass must neither rename nor date the file, and must report it.
  TempTree t;
  t.makeFile("a", "A");
  t.makeFile("b", "B");
  for (const char* n : {"a", "b"}) ::chmod(QFile::encodeName(t.path(n)).constData(), 0444);
  WinMain w;
  QVERIFY(listerAvecPrefixe(w, t, {"a", "b"}, 1));
  const FileListModel* m = w.fileList()->modele();
  QCOMPARE(m->rangee(0).statut, StatutProbleme);
  const AD::Etat avant = AD::lire(t.root());
  Seams::pushMessageAnswer("Ok");
  w.moteur()->ActButtTraiter();
  QVERIFY(attendreRepos(w));
  QVERIFY2(AD::lire(t.root()) == avant, qPrintable(AD::decrire(AD::lire(t.root()))));
  QVERIFY(!Seams::shownMessages().isEmpty());
  QVERIFY(Seams::shownMessages().last().message.startsWith("Certains fichiers"));
}

void TstSafetyPasse::casseSeuleApercu() {
  // On a disk that tells letter case apart, "a.TXT" -> "a.txt" while another
  // file "a.txt" exists cannot be done: the preview must say so, as the
  // pass will fail.
  TempTree t;
  t.makeFile("a.TXT", "grand");
  t.makeFile("a.txt", "petit");
  WinMain w;
  w.fileList()->AddElt(t.path("a.TXT"), false, false);
  ctl<GroupeRadio>(w, "RadGrpCasseExt")->setSelectedIndex(1);
  QVERIFY(attendreRepos(w));
  QCOMPARE(w.fileList()->modele()->rangee(0).statut, StatutProbleme);
}

void TstSafetyPasse::dossiersDeNomsVoisins() {
  // Folders whose names begin alike: renaming "a" must not move the rows of
  // "a b" or "a.d", whose paths begin with the same letters.
  TempTree t;
  t.makeFile("a/x", "X");
  t.makeFile("a b/y", "Y");
  t.makeFile("a.d/z", "Z");
  t.makeFile("a/a/w", "W");
  WinMain w;
  listerSousDossiers(w);
  for (const char* d : {"a", "a b", "a.d"}) {
    QVERIFY(ajouterDossier(w, t.path(d)));
  }
  QCOMPARE(w.fileList()->modele()->nbRangees(), 8);
  ctl<QCheckBox>(w, "CheckBoxSuffix")->setChecked(true);
  QVERIFY(attendreRepos(w));
  AD::Etat avant, apres;
  PASSE(w, t.root(), avant, apres);
  for (const QByteArray& k : apres.keys()) QVERIFY2(k.split('/').last().contains('-'), k.constData());
  QVERIFY(!rapportProblemes());
  QCOMPARE(rangeesPerdues(w), QStringList());
}

QTEST_MAIN(TstSafetyPasse)
#include "tst_safety_passe.moc"
