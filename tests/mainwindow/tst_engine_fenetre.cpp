// The engine on the real main window, offscreen: option handlers, previews
// and processing passes driven through the controls, checked on disk.
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QFileInfo>
#include <QTableView>
#include <QtTest>

#include "app/App.h"
#include "engine/Apercu.h"
#include "engine/Disque.h"
#include "mainwindow/MoteurWinMain.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/filelist/FileList.h"
#include "platform/NameCodec.h"
#include "platform/Seams.h"
#include "tests/support/TestSupportGui.h"
#include "texts/Localisation.h"
#include "util/FnctsFlags.h"
#include "tools/WinClDoss.h"
#include "util/DialogFlags.h"
#include "util/Occupation.h"
#include "widgets/BoutonSegment.h"
#include "widgets/FlechesHautBas.h"
#include "widgets/GroupeRadio.h"

using TestSupport::TempTree;
using TestSupport::ctl;
using TestSupport::entryNames;
using TestSupport::readFile;

namespace {
// Waits until no job runs and the interface is idle again.
bool attendreRepos(WinMain& w) { return TestSupport::waitIdle(w, TestSupport::kAttenteMs); }

// Adds an element as the add-file or add-folder button does, the dialog answered with `chemin`.
bool ajouterParBouton(WinMain& w, const char* bouton, const QString& chemin) {
  Seams::pushFileAnswer(chemin);
  QTest::mouseClick(ctl<QPushButton>(w, bouton), Qt::LeftButton);
  return attendreRepos(w);
}
bool ajouterDossier(WinMain& w, const QString& dossier) { return ajouterParBouton(w, "PushButtAddDoss", dossier); }
bool ajouterFichier(WinMain& w, const QString& fichier) { return ajouterParBouton(w, "PushButtAddFich", fichier); }

// Switches the "p-" prefix on, the list and the settings kept after a pass.
void prefixerSansRetour(WinMain& w) {
  w.fileList()->setMemButDelList(0);
  w.memoires().MemButResReg = 0;
  ctl<QLineEdit>(w, "TextFieldPrefix")->setText("p-");
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
}

// The row of the item whose name, as bytes, is `nom`.
int rangeeBrute(WinMain& w, const QByteArray& nom) {
  for (int i = 0; i < w.fileList()->modele()->nbRangees(); ++i)
    if (platform::encodeName(w.fileList()->eltDeRangee(i)).endsWith("/" + nom)) return i;
  return -1;
}

int rangeeDe(WinMain& w, const QString& nomFin) {
  const FileListModel* m = w.fileList()->modele();
  for (int i = 0; i < m->nbRangees(); ++i)
    if (m->rangee(i).chemin.endsWith("/" + nomFin)) return i;
  return -1;
}
}  // namespace

class TstEngineFenetre : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    TestSupport::resetToStartedIdle();
  }
  void boutEnBout();
  void champsTexte();
  void champsNombre();
  void modeDate();
  void reinitialisation();
  void disparuPuisRevenu();
  void arretApercu();
  void collisionsAuTraitement();
  void tableEtPrefixe();
  void autresTravaux();
  void dossierEtContenu();
  void collisionApercu();
  void collisionsNomsDossier_data();
  void collisionsNomsDossier();
  void collisionDossierRenomme();
  void touchesPendantApercu();
  void renommeMaisEchecEnsuite();
  void verrouillerPuisDeverrouiller();
  void marquesVerrouAjout();
  void optionsChangeesPendantAjout();
  void verrouDossiersEtLiens();
  void masquerMarqueAApercu();
  void dateDossierApresSonContenu();
  void reglagesFenetresDossierGardes();
  void ajoutApresTraitementUneOccupation();
  void enregistrementEditeurPuisAjout();
  void arretAvantLaPasse_data();
  void arretAvantLaPasse();
  void fenetreDetruitePendantTravail_data();
  void fenetreDetruitePendantTravail();
  void lignesHorsDeLeurPlace_data();
  void lignesHorsDeLeurPlace();
  void rapportUneFois_data();
  void rapportUneFois();
  void depotRapporteUneFois();
  void fermeturePendantLaPasse_data();
  void fermeturePendantLaPasse();
};

void TstEngineFenetre::fermeturePendantLaPasse_data() {
  QTest::addColumn<QString>("reponse");
  QTest::addColumn<bool>("arret");
  QTest::newRow("Arrêter") << Localisation::Btn_Arreter() << true;
  QTest::newRow("Continuer") << Localisation::Btn_Cont() << false;
}

// A close refused while a pass runs asks, once the close has returned,
// whether to stop it. The pass waits from that close to the answer, as under
// the box: a turn of its timer that comes before the question shows does no
// work. So the answer is about a pass that runs: "Arrêter" stops it, nothing
// renamed, and the box that ends a stopped pass follows; "Continuer" lets it
// end.
void TstEngineFenetre::fermeturePendantLaPasse() {
  QFETCH(QString, reponse);
  QFETCH(bool, arret);
  TempTree t;
  const QString a = t.makeFile("d/a.txt", "A");
  const QString b = t.makeFile("d/b.txt", "B");
  WinMain w;
  prefixerSansRetour(w);
  w.fileList()->AddElt(a, false, false);
  w.fileList()->AddElt(b, false, false);
  QVERIFY(attendreRepos(w));
  TestSupport::answerBox(reponse);
  if (arret) TestSupport::answerBox(TestSupport::kTitleBar);  // the box that ends it: no button
  QTest::mouseClick(ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
  PasseMoteur* passe = w.moteur()->passe();
  QVERIFY(passe->enCours());
  QVERIFY(!w.close());
  QCOMPARE(Seams::soundSink()->beeps, 1);
  QVERIFY(Seams::shownMessages().isEmpty());
  passe->TimerTrait_Action();  // its timer, come before the question
  QVERIFY(passe->enCours());
  QCOMPARE(entryNames(t.path("d")), QStringList({"a.txt", "b.txt"}));
  QVERIFY(attendreRepos(w));
  QStringList boites;
  for (const Seams::ShownMessage& m : Seams::shownMessages()) boites << m.message;
  QCOMPARE(boites, arret ? QStringList({Localisation::Txt_TraitEnCours(), Localisation::Txt_Process_annule()})
                         : QStringList{Localisation::Txt_TraitEnCours()});
  QCOMPARE(entryNames(t.path("d")), arret ? QStringList({"a.txt", "b.txt"}) : QStringList({"p-a.txt", "p-b.txt"}));
  QVERIFY(!Fncts::ArretUrg);
  QVERIFY(!Fncts::DrapDiagBox);
  QVERIFY(Fncts::DrapMenu);
}

void TstEngineFenetre::rapportUneFois_data() {
  QTest::addColumn<bool>("rapportAjout");  // the box open: the addition's report, or the processing pass's
  QTest::addColumn<bool>("traiter");       // what reaches the window meanwhile: "Traiter", or an option's change
  QTest::newRow("rapport de l'ajout, option") << true << false;
  QTest::newRow("rapport de l'ajout, Traiter") << true << true;
  QTest::newRow("rapport du traitement, option") << false << false;
  QTest::newRow("rapport du traitement, Traiter") << false << true;
}

// Option clicks, an addition, "Traiter" and the reports in quick succession,
// with "Traiter" or a settings change reaching the window while a report's box
// is open. A row that would fail is listed and the addition reports it once;
// no pass starts under the box, the preview the change asks for runs once the
// box has closed, with its wheel, and the processing report comes once, never
// with the internal-check box.
void TstEngineFenetre::rapportUneFois() {
  QFETCH(bool, rapportAjout);
  QFETCH(bool, traiter);
  TempTree t;
  t.makeFile("d/a.txt", "A");
  WinMain w;
  w.fileList()->setMemButDelList(0);
  w.memoires().MemButResReg = 0;
  ctl<QCheckBox>(w, "CheckBoxContDoss")->setChecked(true);
  // "Masquer": the file's row will fail, this platform cannot hide an extension.
  QTest::mouseClick(ctl<GroupeRadio>(w, "RadGrpMasqueExt")->bouton(1), Qt::LeftButton);
  Seams::pushMessageAnswer("Ok");
  QVERIFY(ajouterDossier(w, t.path("d")));
  const FileListModel* m = w.fileList()->modele();
  QCOMPARE(m->nbRangees(), 2);
  QCOMPARE(m->rangee(rangeeDe(w, "a.txt")).statut, StatutProbleme);
  // Listed, and the addition's report says that files were not processed.
  QCOMPARE(Seams::shownMessages().size(), 1);
  QVERIFY(Seams::shownMessages().first().message.startsWith(Localisation::Txt_CertainsFichPasTraites()));
  QVERIFY(!ctl<QWidget>(w, "ProgWheelTt")->isVisibleTo(&w));
  Seams::shownMessages().clear();

  const QString rapport =
      rapportAjout ? Localisation::Txt_CertainsFichEnDouble() : Localisation::Txt_CertainsFichPasTraites();
  bool fait = false;
  Fncts::setDialogObserver([&] {
    const QList<Seams::ShownMessage>& montres = Seams::shownMessages();
    if (fait || montres.isEmpty() || !montres.last().message.startsWith(rapport)) return;
    fait = true;
    if (traiter) QTest::mouseClick(ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
    else ctl<GroupeRadio>(w, "RadGrpCasseNom")->setSelectedIndex(2);  // "Majuscule"
  });
  for (int i = 0; i < 4; ++i) Seams::pushMessageAnswer("Ok");
  if (rapportAjout) QVERIFY(ajouterDossier(w, t.path("d")));  // the same again: refused as duplicates
  else QTest::mouseClick(ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
  QVERIFY(attendreRepos(w));
  Fncts::setDialogObserver({});
  QVERIFY(fait);

  QStringList montres;
  for (const Seams::ShownMessage& s : Seams::shownMessages()) montres << s.message;
  QCOMPARE(montres.size(), 1);
  QVERIFY2(montres.first().startsWith(rapport), qPrintable(montres.first()));
  QVERIFY(!ctl<QWidget>(w, "ProgWheelTt")->isVisibleTo(&w));
  QVERIFY(!Fncts::ArretUrg);
  // The option changed under the box reached the rows; "Traiter" under it processed nothing more.
  QCOMPARE(m->rangee(rangeeDe(w, "a.txt")).nom, QString(traiter ? "a" : "A"));
  QCOMPARE(entryNames(t.path("d")), QStringList{"a.txt"});
}

// Files dropped on the list whose rows would fail ("Masquer": this platform
// cannot hide an extension): listed, marked, and the drop run's report comes
// once, after the wheel has gone, with no internal-check box.
void TstEngineFenetre::depotRapporteUneFois() {
  TempTree t;
  const QString a = t.makeFile("a.txt"), b = t.makeFile("b.txt");
  WinMain w;
  w.fileList()->setMemButDelList(0);
  QTest::mouseClick(ctl<GroupeRadio>(w, "RadGrpMasqueExt")->bouton(1), Qt::LeftButton);
  QVERIFY(attendreRepos(w));
  QWidget* vue = ctl<QAbstractItemView>(w, "ListBoxFich")->viewport();
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
  bool roueVue = true;
  Fncts::setDialogObserver([&] { roueVue = ctl<QWidget>(w, "ProgWheelTt")->isVisibleTo(&w); });
  Seams::pushMessageAnswer("Ok");
  QDragEnterEvent entre(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(vue, &entre);
  QDropEvent depot(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(vue, &depot);
  QVERIFY(attendreRepos(w));
  Fncts::setDialogObserver({});
  const FileListModel* m = w.fileList()->modele();
  QCOMPARE(m->nbRangees(), 2);
  for (int i = 0; i < 2; ++i) QCOMPARE(m->rangee(i).statut, StatutProbleme);
  QCOMPARE(Seams::shownMessages().size(), 1);
  QVERIFY(Seams::shownMessages().first().message.startsWith(Localisation::Txt_CertainsFichPasTraites()));
  QVERIFY(!roueVue);
  QVERIFY(!ctl<QWidget>(w, "ProgWheelTt")->isVisibleTo(&w));
  QCOMPARE(entryNames(t.root()), (QStringList{"a.txt", "b.txt"}));
}

// After the preview, another program swaps the rows' folder for a link to a
// folder holding files of the same names, or the second row's file for a new
// file of the same name; then a preview or a processing pass runs. What is not
// the rows' own is never touched, and those rows show "∆".
void TstEngineFenetre::lignesHorsDeLeurPlace_data() {
  QTest::addColumn<bool>("traitement");
  QTest::addColumn<int>("echange");  // 0 none, 1 folder made a link, 2 file replaced
  for (bool traitement : {false, true}) {
    const char* passe = traitement ? "Ctrl+R" : "aperçu";
    QTest::addRow("%s, témoin", passe) << traitement << 0;
    QTest::addRow("%s, dossier devenu lien", passe) << traitement << 1;
    QTest::addRow("%s, fichier remplacé", passe) << traitement << 2;
  }
}

void TstEngineFenetre::lignesHorsDeLeurPlace() {
  QFETCH(bool, traitement);
  QFETCH(int, echange);
  TempTree t;
  QStringList noms;
  for (int i = 0; i < 3; ++i) {
    noms << QString("f0000%1.txt").arg(i);
    t.makeFile("d/" + noms[i], "mien");
    t.makeFile("out/" + noms[i], "dehors");
  }
  WinMain w;
  w.fileList()->setMemButDelList(0);
  w.memoires().MemButResReg = 0;
  for (const QString& n : noms) w.fileList()->AddElt(t.path("d/" + n), false, false);
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
  QVERIFY(attendreRepos(w));
  const FileListModel* m = w.fileList()->modele();
  QVector<int> rangees;
  for (const QString& n : noms) {
    rangees << rangeeDe(w, n);
    QVERIFY(rangees.last() >= 0);
    QVERIFY(m->rangee(rangees.last()).nomComplet != n);
  }
  const QStringList dehors = TestSupport::itemStates(t.path("out"));
  if (echange == 1) {
    QVERIFY(QFile::rename(t.path("d"), t.path("d.orig")));
    t.makeLink("d", t.path("out"));
  } else if (echange == 2) {
    QVERIFY(QFile::rename(t.path("d/" + noms[1]), t.path("d/mis-de-cote")));
    t.makeFile("d/" + noms[1], "nouveau venu");
  }
  const QStringList dedans = TestSupport::itemStates(t.path(echange == 1 ? "d.orig" : "d"));
  if (echange != 0) Seams::pushMessageAnswer("Ok");  // "Certains fichiers n'ont pas été traités…"
  if (traitement) QTest::mouseClick(ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
  else w.moteur()->ChangeReglage();
  QVERIFY(attendreRepos(w));

  QCOMPARE(TestSupport::itemStates(t.path("out")), dehors);
  const QStringList apres = TestSupport::itemStates(t.path(echange == 1 ? "d.orig" : "d"));
  for (int i = 0; i < 3; ++i) {
    const FileListRow& r = m->rangee(rangees[i]);
    const bool ailleurs = echange == 1 || (echange == 2 && i == 1);
    QCOMPARE(r.statut == StatutProbleme, ailleurs);
    QCOMPARE(r.manquant, ailleurs);
  }
  if (!traitement || echange == 1) {
    QCOMPARE(apres, dedans);  // the folder swapped: nothing of the rows' own reached either
  } else {
    // The rows on their own files are renamed; the newcomer and the file put aside are left.
    const QStringList restes = echange == 2 ? QStringList{noms[1], "mis-de-cote"} : QStringList();
    QCOMPARE(entryNames(t.path("d")).size(), 3 + restes.size() / 2);
    for (const QString& n : noms) QCOMPARE(entryNames(t.path("d")).contains(n), restes.contains(n));
    if (echange == 2) {
      QCOMPARE(readFile(t.path("d/" + noms[1])), QByteArray("nouveau venu"));
      QCOMPARE(readFile(t.path("d/mis-de-cote")), QByteArray("mien"));
    }
  }
}

// Only regular files have a locked state: a lock or unlock pass over a dropped
// folder, its sub-folder and a link changes them not and fails no row.
void TstEngineFenetre::verrouDossiersEtLiens() {
  TempTree t;
  const QString f = t.makeFile("d/f.txt", "F");
  t.makeDir("d/sous");
  t.makeLink("d/lien", f);
  for (int mode : {2, 1}) {
    WinMain w;
    w.fileList()->setMemButDelList(0);
    w.memoires().MemButResReg = 0;
    ctl<QCheckBox>(w, "CheckBoxContDoss")->setChecked(true);
    ctl<QCheckBox>(w, "CheckBoxListSsDoss")->setChecked(true);
    ctl<QCheckBox>(w, "CheckBoxAliasOrg")->setChecked(true);
    QVERIFY(ajouterDossier(w, t.path("d")));
    const FileListModel* m = w.fileList()->modele();
    QCOMPARE(m->nbRangees(), 4);  // the folder itself is row 1
    ctl<GroupeRadio>(w, "RadGrpVerrouil")->setSelectedIndex(mode);
    QVERIFY(attendreRepos(w));
    for (int i = 0; i < m->nbRangees(); ++i) QVERIFY2(m->rangee(i).statut != StatutProbleme, qPrintable(m->rangee(i).chemin));
    const int bips = Seams::soundSink()->beeps;
    QTest::mouseClick(ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
    QVERIFY(attendreRepos(w));
    for (int i = 0; i < m->nbRangees(); ++i) QVERIFY2(m->rangee(i).statut != StatutProbleme, qPrintable(m->rangee(i).chemin));
    QCOMPARE(Seams::soundSink()->beeps, bips);  // no "Certains fichiers n'ont pas été traités…"
    QVERIFY(Seams::soundSink()->sounds.contains("Bop"));
    QCOMPARE(Disque::LireInfo(f).isLocked, mode == 2);
    QVERIFY(QFileInfo(t.path("d")).isWritable() && QFileInfo(t.path("d/sous")).isWritable());
    QVERIFY(QFileInfo(t.path("d/lien")).isSymLink());
  }
}

// The preview and the pass agree: hiding an extension, which this platform
// refuses, is marked on the rows of files and links before "Traiter"; a
// folder's row is not.
void TstEngineFenetre::masquerMarqueAApercu() {
  TempTree t;
  WinMain w;
  w.fileList()->setMemButDelList(0);
  const QString f = t.makeFile("a.txt", "A");
  const QString d = t.makeDir("dossier.d");
  w.fileList()->AddElt(f, false, false);
  w.fileList()->AddElt(d, true, false);
  ctl<GroupeRadio>(w, "RadGrpMasqueExt")->setSelectedIndex(1);
  QVERIFY(attendreRepos(w));
  const FileListModel* m = w.fileList()->modele();
  QCOMPARE(m->rangee(rangeeDe(w, "a.txt")).statut, StatutProbleme);
  QCOMPARE(m->rangee(rangeeDe(w, "dossier.d/")).statut, StatutInchange);
  Seams::pushMessageAnswer("Ok");
  QTest::mouseClick(ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
  QVERIFY(attendreRepos(w));
  QCOMPARE(m->rangee(rangeeDe(w, "a.txt")).statut, StatutProbleme);
  QCOMPARE(m->rangee(rangeeDe(w, "dossier.d/")).statut, StatutInchange);
}

// A folder listed before its contents keeps the date the pass gave it, though
// renaming its items afterwards changed it.
void TstEngineFenetre::dateDossierApresSonContenu() {
  TempTree t;
  t.makeFile("d/a", "A");
  t.makeFile("d/b", "B");
  t.makeFile("d/sous/c", "C");
  WinMain w;
  w.fileList()->setMemButDelList(0);
  w.memoires().MemButResReg = 0;
  ctl<QCheckBox>(w, "CheckBoxContDoss")->setChecked(true);
  ctl<QCheckBox>(w, "CheckBoxListSsDoss")->setChecked(true);
  QVERIFY(ajouterDossier(w, t.path("d")));
  const FileListModel* m = w.fileList()->modele();
  QCOMPARE(m->nbRangees(), 5);
  QVERIFY(rangeeDe(w, "d/") < rangeeDe(w, "a"));
  w.memoires().DateModifFich = QDateTime(QDate(2009, 3, 13), QTime(19, 3, 2), Qt::UTC);
  ctl<GroupeRadio>(w, "RadGrpModifDate")->setSelectedIndex(1);
  ctl<QLineEdit>(w, "TextFieldPrefix")->setText("x-");
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
  QVERIFY(attendreRepos(w));
  QTest::mouseClick(ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
  QVERIFY(attendreRepos(w));
  for (int i = 0; i < m->nbRangees(); ++i) QVERIFY2(m->rangee(i).statut != StatutProbleme, qPrintable(m->rangee(i).chemin));
  const qint64 voulu = w.memoires().DateModifFich.toSecsSinceEpoch();
  for (const char* chemin : {"x-d", "x-d/x-sous", "x-d/x-a", "x-d/x-sous/x-c"})
    QVERIFY2(Disque::LireInfo(t.path(chemin)).mtimeSec == voulu, chemin);
}

// An option changed in a dialog opened while rows are being added (Control
// held on a duplicate) applies to the rows added after it.
void TstEngineFenetre::optionsChangeesPendantAjout() {
  TempTree t;
  const QString a1 = t.makeFile("d/a1", "1");
  t.makeFile("d/a2", "2");
  WinMain w;
  ctl<QCheckBox>(w, "CheckBoxContDoss")->setChecked(true);
  ctl<QLineEdit>(w, "TextFieldPrefix")->setText("x-");
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
  QVERIFY(attendreRepos(w));
  w.fileList()->AddElt(a1, false, false);
  const FileListModel* m = w.fileList()->modele();
  QCOMPARE(m->rangee(0).nom, QStringLiteral("x-a1"));
  int dialogues = 0;
  w.fileList()->hooks.MyDialogBox = [&](const QString&, const QString&) {
    ++dialogues;
    ctl<QLineEdit>(w, "TextFieldPrefix")->setText("y-");
  };
  Seams::setKeyState(Qt::ControlModifier);
  QVERIFY(ajouterDossier(w, t.path("d")));
  Seams::setKeyState(std::nullopt);
  QVERIFY(dialogues >= 1);  // the duplicate, then the end report
  const int i2 = rangeeDe(w, "a2");
  QVERIFY(i2 >= 0);
  QCOMPARE(m->rangee(i2).nom, QStringLiteral("y-a2"));
}

// Rows added by a folder run carry the lock state their element has on disk.
void TstEngineFenetre::marquesVerrouAjout() {
  TempTree t;
  const QString verr = t.makeFile("d/verr.txt", "V");
  t.makeFile("d/libre.txt", "L");
  QVERIFY(QFile::setPermissions(verr, QFile::ReadOwner));
  WinMain w;
  ctl<QCheckBox>(w, "CheckBoxContDoss")->setChecked(true);
  QVERIFY(ajouterDossier(w, t.path("d")));
  const FileListModel* m = w.fileList()->modele();
  const int iVerr = rangeeDe(w, "verr.txt"), iLibre = rangeeDe(w, "libre.txt");
  QVERIFY(iVerr >= 0 && iLibre >= 0);
  QCOMPARE(m->rangee(iVerr).verr(), MarqueVerrou);
  QCOMPARE(m->rangee(iLibre).verr(), MarqueOuvert);
  const QString dateLibre = m->rangee(iLibre).date;
  // Changed on disk after the rows were added: the next preview reads the disk again.
  QVERIFY(QFile::setPermissions(verr, QFile::ReadOwner | QFile::WriteOwner));
  QVERIFY(QFile::setPermissions(t.path("d/libre.txt"), QFile::ReadOwner));
  QFile fl(t.path("d/libre.txt"));
  QVERIFY(fl.open(QIODevice::ReadOnly));
  QVERIFY(fl.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC), QFileDevice::FileModificationTime));
  fl.close();
  ctl<QCheckBox>(w, "CheckBoxEpureNom")->toggle();
  QVERIFY(attendreRepos(w));
  QCOMPARE(m->rangee(iVerr).verr(), MarqueOuvert);
  QCOMPARE(m->rangee(iLibre).verr(), MarqueVerrou);
  QVERIFY(m->rangee(iLibre).date != dateLibre);
  QVERIFY(m->rangee(iLibre).date.contains("2001"));
}

void TstEngineFenetre::verrouillerPuisDeverrouiller() {
  TempTree t;
  WinMain w;
  w.fileList()->setMemButDelList(0);
  w.memoires().MemButResReg = 0;
  const QString f = t.makeFile("a.txt", "A");
  w.fileList()->AddElt(f, false, false);
  const FileListModel* m = w.fileList()->modele();
  ctl<GroupeRadio>(w, "RadGrpVerrouil")->setSelectedIndex(2);
  QVERIFY(attendreRepos(w));
  QTest::mouseClick(ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
  QVERIFY(attendreRepos(w));
  QVERIFY(Disque::LireInfo(f).isLocked);
  QCOMPARE(m->rangee(0).verr(), MarqueVerrou);
  // Unlock chosen right after: the next processing pass unlocks the file.
  ctl<GroupeRadio>(w, "RadGrpVerrouil")->setSelectedIndex(1);
  QVERIFY(attendreRepos(w));
  QCOMPARE(m->rangee(0).statut, StatutInchange);
  QTest::mouseClick(ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
  QVERIFY(attendreRepos(w));
  QVERIFY(!Disque::LireInfo(f).isLocked);
  QCOMPARE(m->rangee(0).verr(), MarqueOuvert);
  // Locked outside the program: the next preview sees it.
  QVERIFY(QFile::setPermissions(f, QFile::ReadOwner));
  ctl<GroupeRadio>(w, "RadGrpVerrouil")->setSelectedIndex(0);
  QVERIFY(attendreRepos(w));
  QCOMPARE(m->rangee(0).verr(), MarqueVerrou);
}

void TstEngineFenetre::renommeMaisEchecEnsuite() {
  TempTree t;
  WinMain w;
  w.fileList()->setMemButDelList(1);
  w.fileList()->AddElt(t.makeFile("a.txt", "A"), false, false);
  ctl<QLineEdit>(w, "TextFieldRechTxt")->setText("a");
  ctl<QLineEdit>(w, "TextFieldRemplTxt")->setText("z");
  ctl<QCheckBox>(w, "CheckBoxRemplTxt")->setChecked(true);
  ctl<GroupeRadio>(w, "RadGrpMasqueExt")->setSelectedIndex(1);  // hiding is refused here
  QVERIFY(attendreRepos(w));
  Seams::pushMessageAnswer("Ok");
  QTest::mouseClick(ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
  QVERIFY(attendreRepos(w));
  const FileListModel* m = w.fileList()->modele();
  QCOMPARE(m->nbRangees(), 1);  // a problem: the list is kept
  QCOMPARE(m->rangee(0).statut, StatutProbleme);
  QCOMPARE(readFile(t.path("z.txt")), QByteArray("A"));
  // The row and the arrays follow the new name: the next pass finds the element.
  QCOMPARE(m->rangee(0).chemin, t.path("z.txt"));
  ctl<GroupeRadio>(w, "RadGrpMasqueExt")->setSelectedIndex(0);
  QVERIFY(attendreRepos(w));
  QVERIFY(!m->rangee(0).manquant);
  QCOMPARE(m->rangee(0).nomComplet, QString("z.txt"));
}

void TstEngineFenetre::collisionApercu() {
  TempTree t;
  WinMain w;
  w.fileList()->AddElt(t.makeFile("d1/a.txt"), false, false);
  t.makeFile("d1/b.txt");
  w.fileList()->AddElt(t.makeFile("d2/a.txt"), false, false);
  t.makeLink("d2/b.txt", t.path("nowhere"));  // a dangling link is an existing item
  w.fileList()->AddElt(t.makeFile("d3/a.txt"), false, false);
  ctl<QLineEdit>(w, "TextFieldRechTxt")->setText("a");
  ctl<QLineEdit>(w, "TextFieldRemplTxt")->setText("b");
  ctl<QCheckBox>(w, "CheckBoxRemplTxt")->setChecked(true);
  QVERIFY(attendreRepos(w));
  const FileListModel* m = w.fileList()->modele();
  QCOMPARE(m->rangee(rangeeDe(w, "d1/a.txt")).statut, StatutProbleme);
  QCOMPARE(m->rangee(rangeeDe(w, "d2/a.txt")).statut, StatutProbleme);
  QCOMPARE(m->rangee(rangeeDe(w, "d3/a.txt")).statut, StatutChange);
  QCOMPARE(Seams::soundSink()->beeps, 1);
}

// The collision test on real folders, where the folder's names are read once
// (by the folder run's walk for the new rows, by the preview pass where the
// folder has enough rows) and where each new name is looked up (rows added one
// by one, too few for a listing): the same marks, and a name that appears on
// disk between two previews is seen by the second.
void TstEngineFenetre::collisionsNomsDossier_data() {
  // 0: the folder added with its contents; 1: each file added alone; 2: all
  // its files handed over at once, as a file manager's "Open with" does.
  QTest::addColumn<int>("mode");
  QTest::addColumn<QByteArrayList>("noms");   // files of the folder d (bytes)
  QTest::addColumn<QString>("recherche");
  QTest::addColumn<QString>("rempl");
  QTest::addColumn<QStringList>("marques");   // one per name: its status after adding and after a preview
  QTest::addColumn<QByteArray>("nouveau");    // a file made before the next preview ("" none)
  QTest::addColumn<QStringList>("ensuite");   // the marks after that preview
  const QString P = StatutProbleme, C = StatutChange, I = StatutInchange;
  for (const int voie : {0, 1, 2}) {
    const char* nomVoie = voie == 0 ? "folder run" : voie == 1 ? "one by one" : "handed over";
    QTest::addRow("%s: a name that appears between two previews", nomVoie)
        << voie << QByteArrayList{"a.txt"} << "a" << "b" << QStringList{C} << QByteArray("b.txt")
        << QStringList{P};
    QTest::addRow("%s: a name already there", nomVoie)
        << voie << QByteArrayList{"a.txt", "b.txt"} << "a" << "b" << QStringList{P, I} << QByteArray()
        << QStringList{P, I};
    // The disk alone decides: two rows proposing one free name are both fine here
    // (the processing pass refuses the second).
    QTest::addRow("%s: two rows, one new name", nomVoie)
        << voie << QByteArrayList{"ab.txt", "aab.txt"} << ":a" << "" << QStringList{C, C} << QByteArray()
        << QStringList{C, C};
    QTest::addRow("%s: letter case only", nomVoie)
        << voie << QByteArrayList{"Photo.jpg"} << "P" << "p" << QStringList{C} << QByteArray("photo.jpg")
        << QStringList{P};
    QTest::addRow("%s: letter case only, onto another item", nomVoie)
        << voie << QByteArrayList{"Photo.jpg", "photo.jpg"} << "P" << "p" << QStringList{P, I} << QByteArray()
        << QStringList{P, I};
    // Names are bytes: "\xff" is found, and Latin-1 "\xe9" is not the UTF-8 "é".
    QTest::addRow("%s: names that are not UTF-8", nomVoie)
        << voie << QByteArrayList{"\xff" "a.txt", "\xff.txt", "\xe9" "a.txt", "\xc3\xa9.txt"} << "a" << ""
        << QStringList{P, I, C, I} << QByteArray("\xe9.txt") << QStringList{P, I, P, I};
  }
}

void TstEngineFenetre::collisionsNomsDossier() {
  QFETCH(int, mode);
  QFETCH(QByteArrayList, noms);
  QFETCH(QString, recherche);
  QFETCH(QString, rempl);
  QFETCH(QStringList, marques);
  QFETCH(QByteArray, nouveau);
  QFETCH(QStringList, ensuite);
  TempTree t;
  const QString d = t.makeDir("d");
  for (const QByteArray& n : noms) QVERIFY(TestSupport::makeRawFile(d, n, "x"));
  // Enough other rows of the folder, with new names of their own, that a
  // preview pass, or the adding of the files handed over, reads its names once.
  QStringList remis;
  for (const QByteArray& n : noms) remis << platform::decodeName(QFile::encodeName(d) + "/" + n);
  if (mode != 1)
    for (int i = 0; i < 20; ++i)
      remis << t.makeFile(QString("d/%1zz%2").arg(QString(recherche).remove(':')).arg(i, 2, 10, QChar('0')));
  WinMain w;
  ctl<QCheckBox>(w, "CheckBoxContDoss")->setChecked(true);
  ctl<QLineEdit>(w, "TextFieldRechTxt")->setText(recherche);
  ctl<QLineEdit>(w, "TextFieldRemplTxt")->setText(rempl);
  ctl<QCheckBox>(w, "CheckBoxRemplTxt")->setChecked(true);
  QVERIFY(attendreRepos(w));
  // A row with a problem is reported at the end of a run.
  if (mode != 1 && marques.contains(StatutProbleme)) Seams::pushMessageAnswer("Ok");
  if (mode == 0) {
    QVERIFY(ajouterDossier(w, d));
  } else if (mode == 1) {
    for (qsizetype i = 0; i < noms.size(); ++i) w.fileList()->AddElt(remis[i], false, false);
  } else {
    w.fileList()->OuvrirDocuments(remis);
    QVERIFY(attendreRepos(w));
  }
  const FileListModel* m = w.fileList()->modele();
  const auto verifier = [&](const QStringList& attendues, const char* quand) {
    for (qsizetype i = 0; i < noms.size(); ++i) {
      const int r = rangeeBrute(w, noms[i]);
      if (r < 0) return QString("%1: no row for %2").arg(quand, QString::fromLatin1(noms[i].toPercentEncoding()));
      if (m->rangee(r).statut != attendues[i])
        return QString("%1: %2 marked \"%3\"").arg(quand, QString::fromLatin1(noms[i].toPercentEncoding()), m->rangee(r).statut);
    }
    return QString();
  };
  QString ecart = verifier(marques, "added");
  QVERIFY2(ecart.isEmpty(), qPrintable(ecart));
  w.moteur()->ChangeReglage();
  QVERIFY(attendreRepos(w));
  ecart = verifier(marques, "first preview");
  QVERIFY2(ecart.isEmpty(), qPrintable(ecart));
  if (!nouveau.isEmpty()) QVERIFY(TestSupport::makeRawFile(d, nouveau, "n"));
  w.moteur()->ChangeReglage();
  QVERIFY(attendreRepos(w));
  ecart = verifier(ensuite, "second preview");
  QVERIFY2(ecart.isEmpty(), qPrintable(ecart));
}

// A folder and its items in one list: once the folder is renamed, the next
// preview reads the folder under its new name.
void TstEngineFenetre::collisionDossierRenomme() {
  TempTree t;
  WinMain w;
  w.fileList()->setMemButDelList(0);
  w.memoires().MemButResReg = 0;
  w.fileList()->AddElt(t.makeDir("d"), true, false);
  w.fileList()->AddElt(t.makeFile("d/a.txt", "A"), false, false);
  // Enough rows in the folder that the preview reads its names once.
  for (int i = 0; i < 20; ++i) w.fileList()->AddElt(t.makeFile(QString("d/zz%1").arg(i, 2, 10, QChar('0'))), false, false);
  t.makeFile("d/x-a.txt", "X");  // a's new name is taken
  ctl<QLineEdit>(w, "TextFieldPrefix")->setText("x-");
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
  QVERIFY(attendreRepos(w));
  const FileListModel* m = w.fileList()->modele();
  QCOMPARE(m->rangee(rangeeDe(w, "d/")).statut, StatutChange);
  QCOMPARE(m->rangee(rangeeDe(w, "d/a.txt")).statut, StatutProbleme);
  Seams::pushMessageAnswer("Ok");
  QTest::mouseClick(ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
  QVERIFY(attendreRepos(w));
  // The folder was renamed; a.txt kept its name, and x-a.txt its contents.
  QCOMPARE(readFile(t.path("x-d/a.txt")), QByteArray("A"));
  QCOMPARE(readFile(t.path("x-d/x-a.txt")), QByteArray("X"));
  // The item that held the name goes: the next preview finds the name free in x-d.
  QVERIFY(QFile::remove(t.path("x-d/x-a.txt")));
  ctl<QLineEdit>(w, "TextFieldPrefix")->setText("y-");
  QVERIFY(attendreRepos(w));
  QCOMPARE(m->rangee(rangeeDe(w, "x-d/a.txt")).statut, StatutChange);
  QCOMPARE(m->rangee(rangeeDe(w, "x-d/a.txt")).nomComplet, QString("y-a.txt"));
  // And one that appears there now is seen.
  t.makeFile("x-d/z-a.txt", "Z");
  ctl<QLineEdit>(w, "TextFieldPrefix")->setText("z-");
  QVERIFY(attendreRepos(w));
  QCOMPARE(m->rangee(rangeeDe(w, "x-d/a.txt")).statut, StatutProbleme);
}

// Keys typed in "Préfixer" while a preview pass runs over a list that takes
// many slices: the field keeps the focus, every key lands and starts the pass
// over, and the preview that ends is the one of the final text. A processing
// pass still disables the fields.
void TstEngineFenetre::touchesPendantApercu() {
  TempTree t;
  WinMain w;
  w.fileList()->setMemButDelList(0);
  w.memoires().MemButResReg = 0;
  for (int i = 0; i < 200; ++i) w.fileList()->AddElt(t.makeFile(QString("f%1").arg(i, 3, 10, QChar('0'))), false, false);
  ctl<QLineEdit>(w, "TextFieldPrefix")->setText("p-");
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
  QVERIFY(attendreRepos(w));
  w.show();
  w.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w, TestSupport::kAttenteMs));
  auto* champ = ctl<QLineEdit>(w, "TextFieldPrefix");
  champ->setFocus();
  qint64 tick = 0;
  Seams::setTickSource([&] { return tick += 2; });  // slices of four rows: 50 slices a pass
  const int bops = int(Seams::soundSink()->sounds.count("Bop"));
  for (const char c : QByteArray("XYZW")) {
    QWidget* cible = QApplication::focusWidget();
    QCOMPARE(cible, static_cast<QWidget*>(champ));
    QTest::keyClick(cible, c);
    QTest::qWait(25);
    QVERIFY(w.moteur()->passe()->apercuEnCours());
    QVERIFY(champ->isEnabled());
  }
  QVERIFY(attendreRepos(w));
  QCOMPARE(champ->text(), QString("p-XYZW"));
  const FileListModel* m = w.fileList()->modele();
  for (int i = 0; i < m->nbRangees(); ++i) QVERIFY2(m->rangee(i).nom.startsWith("p-XYZWf"), qPrintable(m->rangee(i).nom));
  // One pass ended, started over at each key.
  QCOMPARE(int(Seams::soundSink()->sounds.count("Bop")) - bops, 1);
  QTest::mouseClick(ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
  QVERIFY(w.moteur()->passe()->passeTraitement());
  QVERIFY(!champ->isEnabled());
  QVERIFY(attendreRepos(w));
  QVERIFY(champ->isEnabled());
  QCOMPARE(readFile(t.path("p-XYZWf199")), QByteArray());
}

void TstEngineFenetre::dossierEtContenu() {
  TempTree t;
  t.makeFile("photos/IMG 001.JPG", "1");
  t.makeFile("photos/sub/IMG 002.JPG", "2");
  WinMain w;
  w.fileList()->setMemButDelList(0);
  w.memoires().MemButResReg = 0;
  ctl<QCheckBox>(w, "CheckBoxContDoss")->setChecked(true);
  ctl<QCheckBox>(w, "CheckBoxListSsDoss")->setChecked(true);
  QVERIFY(ajouterDossier(w, t.path("photos")));
  const FileListModel* m = w.fileList()->modele();
  QVERIFY(m->nbRangees() >= 3);
  ctl<QLineEdit>(w, "TextFieldPrefix")->setText("x-");
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
  QVERIFY(attendreRepos(w));
  QTest::mouseClick(ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
  QVERIFY(attendreRepos(w));
  // Every row was applied, the folder first and then its contents where they now are.
  for (int i = 0; i < m->nbRangees(); ++i) QVERIFY2(m->rangee(i).statut != StatutProbleme, qPrintable(m->rangee(i).chemin));
  QCOMPARE(readFile(t.path("x-photos/x-IMG 001.JPG")), QByteArray("1"));
  QCOMPARE(readFile(t.path("x-photos/x-sub/x-IMG 002.JPG")), QByteArray("2"));
  QVERIFY(Seams::soundSink()->sounds.contains("Bop"));
  // Items listed before their folder: renamed first, then carried along with it.
  TempTree t2;
  WinMain w2;
  w2.fileList()->setMemButDelList(0);
  w2.fileList()->AddElt(t2.makeFile("p/q/f", "F"), false, false);
  w2.fileList()->AddElt(t2.path("p/q"), true, false);
  w2.fileList()->AddElt(t2.path("p"), true, false);
  ctl<QLineEdit>(w2, "TextFieldPrefix")->setText("y-");
  ctl<QCheckBox>(w2, "CheckBoxPrefix")->setChecked(true);
  QVERIFY(attendreRepos(w2));
  QTest::mouseClick(ctl<QPushButton>(w2, "PushButtTraiter"), Qt::LeftButton);
  QVERIFY(attendreRepos(w2));
  QCOMPARE(readFile(t2.path("y-p/y-q/y-f")), QByteArray("F"));
  QCOMPARE(w2.fileList()->elts()[0], t2.path("y-p/y-q/y-f"));
  QCOMPARE(w2.fileList()->modele()->rangee(0).chemin, t2.path("y-p/y-q/y-f"));
  // The list follows: a new preview finds every row in place.
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(false);
  QVERIFY(attendreRepos(w));
  for (int i = 0; i < m->nbRangees(); ++i) QVERIFY(!m->rangee(i).manquant);
}

// The folder-window settings are kept, not applied: with the appearance
// window's toggle on (as a preferences file can restore it), a pass renames
// folders and shows nothing, not one internal-error box per folder.
void TstEngineFenetre::reglagesFenetresDossierGardes() {
  TempTree t;
  for (const char* d : {"un", "deux", "trois"}) t.makeFile(QString("%1/f").arg(d), "x");
  WinMain w;
  w.fileList()->setMemButDelList(0);
  ctl<BoutonSegment>(w, "SegButtWinIcDoss")->setSegmentSelectionne(true);
  for (const char* d : {"un", "deux", "trois"}) w.fileList()->AddElt(t.path(d), true, false);
  ctl<QLineEdit>(w, "TextFieldPrefix")->setText("z-");
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
  QVERIFY(attendreRepos(w));
  QTest::mouseClick(ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
  QVERIFY(attendreRepos(w));
  QVERIFY(Seams::shownMessages().isEmpty());
  QCOMPARE(entryNames(t.root()), QStringList({"z-deux", "z-trois", "z-un"}));
  QVERIFY(Seams::soundSink()->sounds.contains("Bop"));
}

// Adding to a list that shows a processing result: the preview pass runs
// first and hands the interface on to the drop run; the windows see it busy
// until the run's end, and idle once.
void TstEngineFenetre::ajoutApresTraitementUneOccupation() {
  TempTree t;
  const QString a = t.makeFile("a.txt");
  t.makeFile("d/b.txt");
  WinMain w;
  w.fileList()->setMemButDelList(0);
  w.memoires().MemButResReg = 0;
  w.fileList()->AddElt(a, false, false);
  QVERIFY(attendreRepos(w));
  QTest::mouseClick(ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
  QVERIFY(attendreRepos(w));
  QVERIFY(w.fileList()->drapTraitFich());
  Seams::soundSink()->sounds.clear();
  QList<bool> etats;
  auto c = connect(&Occupation::instance(), &Occupation::etatApplique, this, [&](bool libre) { etats << libre; });
  QVERIFY(ajouterDossier(w, t.path("d")));
  disconnect(c);
  QCOMPARE(Seams::soundSink()->sounds.value(0), QString("Whit"));
  QCOMPARE(w.fileList()->modele()->nbRangees(), 2);
  QVERIFY(etats.size() >= 2);
  QCOMPARE(etats.count(true), 1);
  QCOMPARE(etats.last(), true);
  QVERIFY(!Occupation::instance().enCours(Occupation::Travail::Liste));
  QVERIFY(!Fncts::ArretUrg);
}

// An editor saves by writing a new file and renaming it over the old one: the
// row shows "∆". The file added again takes that row back, with no duplicate
// report, and the pass renames the new file; a file whose row still holds it
// stays a duplicate.
void TstEngineFenetre::enregistrementEditeurPuisAjout() {
  TempTree t;
  const QString a = t.makeFile("d/a.txt", "ancien"), b = t.makeFile("d/b.txt", "B");
  WinMain w;
  w.fileList()->setMemButDelList(0);
  w.memoires().MemButResReg = 0;
  ctl<QLineEdit>(w, "TextFieldPrefix")->setText("x-");
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
  QVERIFY(attendreRepos(w));
  QVERIFY(ajouterFichier(w, a));
  QVERIFY(ajouterFichier(w, b));
  const FileListModel* m = w.fileList()->modele();
  const int ra = rangeeDe(w, "a.txt");
  QCOMPARE(ra, 0);
  QCOMPARE(m->rangee(ra).nomComplet, QString("x-a.txt"));
  const QString tmp = t.makeFile("d/.a.txt.swp", "nouveau");
  QCOMPARE(::rename(platform::encodeName(tmp).constData(), platform::encodeName(a).constData()), 0);
  Seams::pushMessageAnswer("Ok");  // a row not processed, where the preview reports it
  w.moteur()->ChangeReglage();
  QVERIFY(attendreRepos(w));
  QCOMPARE(m->rangee(ra).statut, StatutProbleme);
  QVERIFY(m->rangee(ra).manquant);

  const qsizetype vus = Seams::shownMessages().size();
  Seams::pushMessageAnswer("Ok");  // a report, if one came, is seen below
  QVERIFY(ajouterFichier(w, a));
  for (qsizetype i = vus; i < Seams::shownMessages().size(); ++i)
    QVERIFY(!Seams::shownMessages()[i].message.contains(Localisation::Txt_CertainsFichEnDouble()));
  QCOMPARE(m->nbRangees(), 2);
  QCOMPARE(rangeeDe(w, "a.txt"), ra);
  QCOMPARE(m->rangee(ra).no, 1u);
  QVERIFY(!m->rangee(ra).manquant);
  QCOMPARE(m->rangee(ra).statut, StatutChange);
  QCOMPARE(m->rangee(ra).nomComplet, QString("x-a.txt"));

  Seams::pushMessageAnswer("Ok");
  QVERIFY(ajouterFichier(w, b));
  QVERIFY(Seams::shownMessages().last().message.startsWith(Localisation::Txt_CertainsFichEnDouble()));
  QCOMPARE(m->nbRangees(), 2);

  QTest::mouseClick(ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
  QVERIFY(attendreRepos(w));
  QCOMPARE(entryNames(t.path("d")), QStringList({"x-a.txt", "x-b.txt"}));
  QCOMPARE(readFile(t.path("d/x-a.txt")), QByteArray("nouveau"));
  QCOMPARE(readFile(t.path("d/x-b.txt")), QByteArray("B"));
}

void TstEngineFenetre::arretAvantLaPasse_data() {
  QTest::addColumn<int>("arret");  // 0: asked while idle, 1: Escape, 2: "Arrêter", in the spell before its pass
  QTest::addColumn<int>("rangees");
  QTest::newRow("left over from before the spell") << 0 << 2;
  QTest::newRow("Escape once the button reads Arreter") << 1 << 1;
  QTest::newRow("the button reading Arreter") << 2 << 1;
}

// Entries added to a processed list begin a busy spell whose pass starts only
// once they are read (a dialog may come first). A stop asked in that spell
// stops its pass, which touches nothing, and the entries are not added; one
// asked before the spell stops nothing.
void TstEngineFenetre::arretAvantLaPasse() {
  QFETCH(int, arret);
  QFETCH(int, rangees);
  TempTree t;
  const QString a = t.makeFile("a.txt", "A");
  t.makeFile("d/b.txt", "B");
  WinMain w;
  prefixerSansRetour(w);
  w.fileList()->AddElt(a, false, false);
  QVERIFY(attendreRepos(w));
  QTest::mouseClick(ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
  QVERIFY(attendreRepos(w));
  QCOMPARE(entryNames(t.root()), QStringList({"d", "p-a.txt"}));
  QVERIFY(w.fileList()->drapTraitFich());
  if (arret == 0) Occupation::instance().arreterTravail();
  // The refused entry's report comes between the spell's start and its pass.
  w.fileList()->hooks.MyDialogBox = [&](const QString&, const QString&) {
    QCOMPARE(ctl<QPushButton>(w, "PushButtTraiter")->text(), Localisation::Btn_Arreter());
    if (arret == 1) QTest::keyClick(&w, Qt::Key_Escape);
    if (arret == 2) QTest::mouseClick(ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
  };
  Seams::soundSink()->sounds.clear();
  w.fileList()->ListBoxFich_DropObject({QUrl::fromLocalFile(t.path("d")), QUrl::fromLocalFile(t.path("absent"))});
  QVERIFY(attendreRepos(w));
  QCOMPARE(w.fileList()->modele()->nbRangees(), rangees);
  QCOMPARE(Seams::soundSink()->sounds.contains("Zoum"), arret != 0);
  QCOMPARE(entryNames(t.root()), QStringList({"d", "p-a.txt"}));
  QCOMPARE(entryNames(t.path("d")), QStringList{"b.txt"});
  QVERIFY(Seams::shownMessages().isEmpty());
  QVERIFY(!Fncts::ArretUrg);
  QVERIFY(Fncts::DrapMenu);
}

void TstEngineFenetre::fenetreDetruitePendantTravail_data() {
  QTest::addColumn<bool>("passe");
  QTest::newRow("drop run") << false;
  QTest::newRow("preview pass") << true;
}

// The window goes while a job of its list runs: the program is not left busy
// with a job that no longer exists.
void TstEngineFenetre::fenetreDetruitePendantTravail() {
  QFETCH(bool, passe);
  TempTree t;
  for (int i = 0; i < 50; ++i) t.makeFile(QString("d/f%1").arg(i));
  auto* w = new WinMain;
  if (passe) {
    w->fileList()->AddElt(t.path("d/f0"), false, false);
    QVERIFY(attendreRepos(*w));
    w->moteur()->ChangeReglage();
    QVERIFY(w->moteur()->passe()->enCours());
  } else {
    w->fileList()->OuvrirDocuments({t.path("d")});
    QVERIFY(w->fileList()->dropEnCours());
  }
  QVERIFY(!Fncts::DrapMenu);
  QVERIFY(Occupation::instance().enCours(Occupation::Travail::Liste));
  delete w;
  QVERIFY(Fncts::DrapMenu);
  QVERIFY(!Occupation::instance().enCours(Occupation::Travail::Liste));
}

void TstEngineFenetre::autresTravaux() {
  TempTree t;
  WinMain w;
  w.fileList()->AddElt(t.makeFile("a"), false, false);
  // The extension table and calendar toggles follow the idle state.
  Occupation::instance().diffuser();
  QVERIFY(ctl<BoutonSegment>(w, "SegButtListExt")->isEnabled());
  QVERIFY(ctl<BoutonSegment>(w, "SegButtCalend")->isEnabled());
  QVERIFY(ctl<QLineEdit>(w, "TextFieldSec")->isEnabled());
  // A cleaning run of the shown cleaner window: "Traiter" is a stop request.
  Occupation::instance().setEnCours(Occupation::travailOutil<WinClDoss>(), true);
  ctl<BoutonSegment>(w, "SegButtWinClDoss")->setSegmentSelectionne(true);
  QTest::mouseClick(ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
  QVERIFY(Fncts::ArretUrg);
  QVERIFY(!w.moteur()->passe()->enCours());
  QCOMPARE(Seams::soundSink()->sounds, QStringList({"Zoum"}));
  Fncts::ArretUrg = false;
  Occupation::instance().setEnCours(Occupation::travailOutil<WinClDoss>(), false);
  // A pass without problems with the list-emptying mode on and Control held:
  // the list is emptied, the settings are kept.
  w.fileList()->setMemButDelList(1);
  w.memoires().MemButResReg = 2;
  ctl<QCheckBox>(w, "CheckBoxSuffix")->setChecked(true);
  QVERIFY(attendreRepos(w));
  Seams::setKeyState(Qt::ControlModifier);
  QTest::mouseClick(ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
  Seams::setKeyState(Qt::KeyboardModifiers());
  QVERIFY(w.moteur()->passe()->enCours());
  QVERIFY(attendreRepos(w));
  QCOMPARE(w.fileList()->modele()->nbRangees(), 0);
  QVERIFY(!w.fileList()->drapTraitFich());
  QVERIFY(ctl<QCheckBox>(w, "CheckBoxSuffix")->isChecked());
  QVERIFY(QFile::exists(t.path("a-01")));
}

void TstEngineFenetre::tableEtPrefixe() {
  TempTree t;
  App* app = App::instance();
  app->reglages().TabExt = {".TXT", ".Bin"};
  app->reglages().TabType = {"", "****"};
  app->reglages().TabCreat = {"", ""};
  WinMain w;
  // The rows the passes rewrite go through the model's checks.
  QAbstractItemModelTester testeur(w.fileList()->modele(), QAbstractItemModelTester::FailureReportingMode::QtTest);
  QVERIFY(w.moteur()->VerifListeExt());
  QCOMPARE(app->reglages().TabExt, QStringList({".txt", ".bin"}));
  w.fileList()->AddElt(t.makeFile("report.doc"), false, false);
  w.fileList()->AddElt(t.makeFile("notes"), false, false);
  QSignalSpy notes(w.fileList()->modele(), &QAbstractItemModel::dataChanged);
  ctl<QLineEdit>(w, "TextFieldMtPSfix")->setText("2");
  ctl<QLineEdit>(w, "TextFieldAjPSfix")->setText("10");
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);  // default mask "::-"
  ctl<GroupeRadio>(w, "RadGrpAjoutExt")->setSelectedIndex(2);
  QVERIFY(attendreRepos(w));
  const FileListModel* m = w.fileList()->modele();
  QCOMPARE(m->rangee(rangeeDe(w, "report.doc")).nomComplet, QString("12-report.doc.txt"));
  QCOMPARE(m->rangee(rangeeDe(w, "notes")).nomComplet, QString("14-notes.txt"));
  // The view is told about the rows a pass rewrote.
  QVERIFY(!notes.isEmpty());
  QCOMPARE(notes.last().at(0).toModelIndex().row(), 0);
  QCOMPARE(notes.last().at(1).toModelIndex().row(), 1);
  // A table that does not fit: refused, and the extensions before the bad row lower-cased.
  app->reglages().TabExt = {".A", "B", ".C"};
  app->reglages().TabType = {"", "", ""};
  app->reglages().TabCreat = {"", "", ""};
  QVERIFY(!w.moteur()->VerifListeExt());
  QCOMPARE(app->reglages().TabExt, QStringList({".a", "b", ".C"}));
}

void TstEngineFenetre::boutEnBout() {
  TempTree t;
  t.makeFile("d/Banana.TXT", "banana");
  t.makeFile("d/photo.txt", "photo");
  t.makeFile("d/keep", "keep");
  WinMain w;
  w.fileList()->setMemButDelList(0);
  w.memoires().MemButResReg = 2;
  ctl<QCheckBox>(w, "CheckBoxContDoss")->setChecked(true);
  QVERIFY(ajouterDossier(w, t.path("d")));
  // The folder and its three files.
  QCOMPARE(w.fileList()->modele()->nbRangees(), 4);

  ctl<QLineEdit>(w, "TextFieldRechTxt")->setText(":a");
  ctl<QLineEdit>(w, "TextFieldRemplTxt")->setText("o");
  ctl<QCheckBox>(w, "CheckBoxRemplTxt")->setChecked(true);
  ctl<GroupeRadio>(w, "RadGrpCasseExt")->setSelectedIndex(1);
  QVERIFY(attendreRepos(w));
  const FileListModel* m = w.fileList()->modele();
  const int rb = rangeeDe(w, "Banana.TXT");
  QVERIFY(rb >= 0);
  const QString attendu = "Bonono.txt";
  QCOMPARE(m->rangee(rb).nomComplet, attendu);
  QCOMPARE(m->rangee(rb).statut, StatutChange);

  QTest::mouseClick(ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
  QVERIFY(!Fncts::DrapMenu);
  QVERIFY(Occupation::instance().enCours(Occupation::Travail::Liste));
  QCOMPARE(ctl<QPushButton>(w, "PushButtTraiter")->text(), QString("Arrêter"));
  QVERIFY(attendreRepos(w));
  QCOMPARE(ctl<QPushButton>(w, "PushButtTraiter")->text(), QString("Traiter"));
  QCOMPARE(readFile(t.path("d/" + attendu)), QByteArray("banana"));
  QCOMPARE(entryNames(t.path("d")), QStringList({"Bonono.txt", "keep", "photo.txt"}));
  QVERIFY(Seams::soundSink()->sounds.contains("Bop"));
  // The row and the arrays follow the new name; the settings were reset (mode 2).
  QCOMPARE(m->rangee(rb).chemin, t.path("d/" + attendu));
  QCOMPARE(w.fileList()->elts()[m->rangee(rb).no - 1], t.path("d/" + attendu));
  QVERIFY(!ctl<QCheckBox>(w, "CheckBoxRemplTxt")->isChecked());
  QCOMPARE(ctl<GroupeRadio>(w, "RadGrpCasseExt")->selectedIndex(), 0);
  QCOMPARE(ctl<QLineEdit>(w, "TextFieldRechTxt")->text(), QString(":a"));
  QVERIFY(w.fileList()->drapTraitFich());

  // The next change plays "Whit" and previews the rows as they now are.
  App::instance()->reglages().CarAutorisesWeb = "abcdefghijklmnopqrstuvwxyz0123456789_-.";
  Seams::soundSink()->sounds.clear();
  ctl<QCheckBox>(w, "CheckBoxEpureNom")->setChecked(true);
  QVERIFY(attendreRepos(w));
  QCOMPARE(Seams::soundSink()->sounds.value(0), QString("Whit"));
  QVERIFY(!w.fileList()->drapTraitFich());
  QCOMPARE(m->rangee(rb).statut, StatutInchange);
}

void TstEngineFenetre::champsTexte() {
  WinMain w;
  QLineEdit* rech = ctl<QLineEdit>(w, "TextFieldRechTxt");
  rech->setText("ab");
  QCOMPARE(w.memoires().MemTextArech, QString("ab"));
  rech->setText("a\tb");
  QCOMPARE(Seams::soundSink()->beeps, 1);
  QCOMPARE(rech->text(), QString("ab"));
  rech->setText("a/b");  // "/" never enters a name
  QCOMPARE(rech->text(), QString("ab"));
  QLineEdit* ext = ctl<QLineEdit>(w, "TextFieldAjoutExt");
  ext->setText(".md");
  QCOMPARE(w.memoires().MemTextAjExt, QString(".md"));
  ext->setText("md");
  QCOMPARE(ext->text(), QString(".md"));
  QLineEdit* pre = ctl<QLineEdit>(w, "TextFieldPrefix");
  pre->setText("N°:::");
  QCOMPARE(w.MemPrefix("a", -2), QString("N°:::"));
  const int b = Seams::soundSink()->beeps;
  pre->setText("a:b:");
  QCOMPARE(pre->text(), QString("N°:::"));
  pre->setText("");
  QCOMPARE(pre->text(), QString("N°:::"));
  QCOMPARE(Seams::soundSink()->beeps, b + 2);
  // Nothing reacts while start-up has not completed.
  Fncts::AinitProg = false;
  rech->setText("x\ty");
  QCOMPARE(w.memoires().MemTextArech, QString("ab"));
  QCOMPARE(Seams::soundSink()->beeps, b + 2);
  // Sub-folder level.
  Fncts::AinitProg = true;
  QLineEdit* niv = ctl<QLineEdit>(w, "TextFieldNivSsDoss");
  niv->setText("");
  QCOMPARE(niv->text(), QString("0"));
  ctl<QCheckBox>(w, "CheckBoxContDoss")->setChecked(true);
  ctl<QCheckBox>(w, "CheckBoxContDoss")->setChecked(false);
  QVERIFY(!niv->isEnabled());
  QVERIFY(!ctl<QCheckBox>(w, "CheckBoxListInvis")->isEnabled());
}

void TstEngineFenetre::champsNombre() {
  WinMain w;
  QLineEdit* aj = ctl<QLineEdit>(w, "TextFieldAjPSfix");
  aj->setText("12");
  QCOMPARE(w.memoires().AjPSfix, 12);
  QCOMPARE(aj->text(), QString("+12"));
  aj->setText("1234567");
  QCOMPARE(w.memoires().AjPSfix, 999999);
  QCOMPARE(aj->text(), QString("+999999"));
  QCOMPARE(Seams::soundSink()->beeps, 1);
  ctl<FlechesHautBas>(w, "UpDwnArrAjPSfix")->DownPressed();
  QCOMPARE(w.memoires().AjPSfix, 999998);
  Seams::setKeyState(Qt::AltModifier);
  emit ctl<FlechesHautBas>(w, "UpDwnArrAjPSfix")->DownPressed();
  QCOMPARE(w.memoires().AjPSfix, 999988);
  QLineEdit* mt = ctl<QLineEdit>(w, "TextFieldMtPSfix");
  mt->setText("+20");
  QStringList seq;
  for (int i = 0; i < 3; ++i) {
    emit ctl<FlechesHautBas>(w, "UpDwnArrMtPSfix")->DownPressed();
    seq << mt->text();
  }
  QCOMPARE(seq, QStringList({"+10", "+1", "-9"}));
  QCOMPARE(w.memoires().MtPSfix, -9);
  Seams::setKeyState(Qt::KeyboardModifiers());
  // Busy interface: the arrows do nothing.
  Fncts::DrapMenu = false;
  emit ctl<FlechesHautBas>(w, "UpDwnArrMtPSfix")->UpPressed();
  QCOMPARE(w.memoires().MtPSfix, -9);
  Fncts::DrapMenu = true;
  QLineEdit* sec = ctl<QLineEdit>(w, "TextFieldSec");
  sec->setText("-2147483648");
  QCOMPARE(w.memoires().AjSec, std::numeric_limits<qint32>::min());
  sec->setText("12a");
  QCOMPARE(sec->text(), QString("-2147483648"));
}

void TstEngineFenetre::modeDate() {
  WinMain w;
  ctl<QLineEdit>(w, "TextFieldSec")->setText("90061");
  GroupeRadio* g = ctl<GroupeRadio>(w, "RadGrpModifDate");
  g->setSelectedIndex(2);
  QCOMPARE(ctl<QLineEdit>(w, "TextFieldDateH")->text(), QString("+1 days 1:01:01"));
  QCOMPARE(ctl<QLabel>(w, "StaticTextSec")->toolTip(), QString("+1 days 1:01:01"));
  ctl<QLineEdit>(w, "TextFieldSec")->setText("-60");
  QCOMPARE(ctl<QLineEdit>(w, "TextFieldDateH")->text(), QString("-0 days 0:01:00"));
  w.memoires().DateModifFich = QDateTime::fromSecsSinceEpoch(1236971582);
  g->setSelectedIndex(1);
  QVERIFY(ctl<QLineEdit>(w, "TextFieldDateH")->text().contains("19:13:02"));
  g->setSelectedIndex(0);
  QCOMPARE(ctl<QLineEdit>(w, "TextFieldDateH")->text(), QString());
}

void TstEngineFenetre::reinitialisation() {
  WinMain w;
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
  ctl<QCheckBox>(w, "CheckBoxCasseSbl")->setChecked(false);
  ctl<GroupeRadio>(w, "RadGrpVerrouil")->setSelectedIndex(2);
  ctl<QLineEdit>(w, "TextFieldRemplTxt")->setText("zz");
  ctl<QLineEdit>(w, "TextFieldAjPSfix")->setText("5");
  // Asked for while start-up is complete: refused.
  w.ResetReglages();
  QVERIFY(ctl<QCheckBox>(w, "CheckBoxPrefix")->isChecked());
  QCOMPARE(Seams::shownMessages().size(), 1);
  ctl<GroupeRadio>(w, "RadGrpModifDate")->setSelectedIndex(2);
  QVERIFY(!ctl<QLineEdit>(w, "TextFieldDateH")->text().isEmpty());
  QTest::mouseClick(ctl<QPushButton>(w, "PushButtResetReg"), Qt::LeftButton);
  QVERIFY(!ctl<QCheckBox>(w, "CheckBoxPrefix")->isChecked());
  QCOMPARE(ctl<GroupeRadio>(w, "RadGrpModifDate")->selectedIndex(), 0);
  QCOMPARE(ctl<QLineEdit>(w, "TextFieldDateH")->text(), QString());
  QCOMPARE(ctl<GroupeRadio>(w, "RadGrpVerrouil")->selectedIndex(), 0);
  QVERIFY(!ctl<QCheckBox>(w, "CheckBoxCasseSbl")->isChecked());
  QCOMPARE(ctl<QLineEdit>(w, "TextFieldRemplTxt")->text(), QString("zz"));
  QCOMPARE(w.memoires().AjPSfix, 5);
  QCOMPARE(Seams::soundSink()->sounds, QStringList({"Zoum"}));
  QVERIFY(Fncts::AinitProg);
  // The mode menu: three items, the current one checked; a choice sets the mode.
  w.memoires().MemButResReg = 1;
  QMenu menu;
  w.PushButtResetReg_ConstructContextualMenu(&menu);
  QCOMPARE(menu.actions().size(), 3);
  QCOMPARE(menu.actions().at(2)->text(), QString("Après traitement"));
  QVERIFY(menu.actions().at(1)->isChecked());
  QVERIFY(!menu.actions().at(0)->isChecked());
  w.PushButtResetReg_ContextualMenuItemSelected(0);
  QCOMPARE(w.memoires().MemButResReg, 0);
}

void TstEngineFenetre::disparuPuisRevenu() {
  TempTree t;
  const QString d = t.makeDir("dir");
  const QString f = t.makeFile("f.txt", "F");
  WinMain w;
  w.fileList()->AddElt(d, true, false);
  w.fileList()->AddElt(f, false, false);
  const FileListModel* m = w.fileList()->modele();
  QCOMPARE(m->rangee(0).ext(), MarqueDossier);
  QVERIFY(QFile::rename(d, t.path("moved")));
  w.moteur()->ChangeReglage();
  QVERIFY(attendreRepos(w));
  QCOMPARE(m->rangee(0).verr(), QString("?"));
  QCOMPARE(m->rangee(0).nomComplet, MarqueManquant);
  QVERIFY(m->rangee(0).manquant);
  QCOMPARE(Seams::soundSink()->beeps, 1);
  // A processing pass never applies the vanished row.
  Seams::pushMessageAnswer("Ok");
  QVERIFY(QFile::rename(t.path("moved"), d));
  w.moteur()->ActButtTraiter();
  QVERIFY(attendreRepos(w));
  QVERIFY(QFileInfo(d).isDir());
  QCOMPARE(Seams::shownMessages().last().buttons, QStringList({"Ok"}));
  // Back in place: its flags are read again from the disk, it is a folder again.
  w.moteur()->ChangeReglage();
  QVERIFY(attendreRepos(w));
  QVERIFY(!m->rangee(0).manquant);
  QCOMPARE(m->rangee(0).ext(), MarqueDossier);
  QCOMPARE(m->rangee(0).nomComplet, QString("dir"));
}

void TstEngineFenetre::arretApercu() {
  TempTree t;
  WinMain w;
  for (int i = 0; i < 50; ++i) w.fileList()->AddElt(t.makeFile(QString("f%1").arg(i)), false, false);
  qint64 tick = 0;
  Seams::setTickSource([&] { return tick += 2; });  // slices of four rows
  w.moteur()->ChangeReglage();
  TestSupport::ctl<QTimer>(w, "TimerTrait")->stop();
  w.moteur()->passe()->TimerTrait_Action();
  QTest::mouseClick(ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
  QVERIFY(Fncts::ArretUrg);
  QVERIFY(attendreRepos(w));
  const FileListModel* m = w.fileList()->modele();
  QCOMPARE(m->rangee(49).statut, StatutProbleme);
  QCOMPARE(m->rangee(49).nomComplet, MarqueManquant);
  QCOMPARE(m->rangee(0).nomComplet, QString("f0"));
  QVERIFY(!Fncts::ArretUrg);
  QVERIFY(ctl<QPushButton>(w, "PushButtAddFich")->isEnabled());
}

void TstEngineFenetre::collisionsAuTraitement() {
  TempTree t;
  // a -> b while b -> a (a swap), c -> "x" twice, a dangling link as a target.
  t.makeFile("a", "A");
  t.makeFile("b", "B");
  t.makeFile("c1", "C1");
  t.makeFile("c2", "C2");
  t.makeFile("e", "E");
  t.makeLink("E_", t.path("nowhere"));
  WinMain w;
  w.fileList()->setMemButDelList(1);
  for (const char* n : {"a", "b", "c1", "c2", "e"}) w.fileList()->AddElt(t.path(n), false, false);
  FileListModel* m = w.fileList()->modele();
  auto nouveau = [&](const char* ancien, const char* neuf) {
    const int r = rangeeDe(w, ancien);
    m->modifierRangee(r, [&](FileListRow& row) { row.nomComplet = neuf; });
  };
  nouveau("a", "b");
  nouveau("b", "a");
  nouveau("c1", "x");
  nouveau("c2", "x");
  nouveau("e", "E_");
  Seams::pushMessageAnswer("Ok");
  w.moteur()->ActButtTraiter();
  QVERIFY(attendreRepos(w));
  QCOMPARE(readFile(t.path("a")), QByteArray("A"));
  QCOMPARE(readFile(t.path("b")), QByteArray("B"));
  QCOMPARE(readFile(t.path("x")), QByteArray("C1"));
  QCOMPARE(readFile(t.path("c2")), QByteArray("C2"));
  QCOMPARE(readFile(t.path("e")), QByteArray("E"));
  QVERIFY(Disque::LireInfo(t.path("E_")).isLink);
  int marques = 0;
  for (int i = 0; i < m->nbRangees(); ++i) marques += m->rangee(i).statut == StatutProbleme;
  QCOMPARE(marques, 4);
  // The report was shown and, with problems, the list was not emptied.
  QVERIFY(Seams::shownMessages().last().message.startsWith("Certains fichiers"));
  QCOMPARE(m->nbRangees(), 5);
}

QTEST_MAIN(TstEngineFenetre)
#include "tst_engine_fenetre.moc"
