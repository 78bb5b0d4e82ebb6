// The alias keeper's window in the whole program: its form and modes, the
// busy state, opening and closing (frame, folder, the cleaner's names), the
// folder choice and drops, the path label, and runs on real trees through
// the window: memorise, copy, restore, questions, stops, reports, the list
// file saved and loaded whatever it holds, and the quit protocol.
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include "app/TraductionsQt.h"
#include "tests/integration/Programme.h"
#include "tests/support/Echange.h"
#include "tests/support/LiensTest.h"
#include "tools/WinAlDoss.h"
#include "util/DialogFlags.h"
#include "util/FnctsFlags.h"
#include "util/ListFile.h"
#include "util/Occupation.h"
#include "util/PathLabelState.h"
#include "util/RunReport.h"
#include "util/SortieProgramme.h"
#include "widgets/BoutonSegment.h"
#include "widgets/PathLabel.h"
#include "widgets/RoueProgression.h"

using LiensTest::inode;
using LiensTest::reel;
using LiensTest::texteLien;
using TestSupport::TempTree;

namespace {
const QString Puce = QStringLiteral(" \u2022 ");
const auto kAlias = Occupation::travailOutil<WinAlDoss>();

AppReglages& reglages() { return App::instance()->reglages(); }

// The shared "Photos" tree, and a folder for the list files.
struct Photos {
  TempTree t;
  Photos() {
    LiensTest::arbrePhotos(t);
    t.makeDir("Listes");
  }
};

QDropEvent* evenementDepot(const QStringList& chemins, QMimeData& md) {
  QList<QUrl> urls;
  for (const QString& c : chemins) urls << QUrl::fromLocalFile(c);
  md.setUrls(urls);
  return new QDropEvent(QPointF(10, 10), Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
}

int bips() { return Seams::soundSink() ? Seams::soundSink()->beeps : 0; }

QStringList messages() {
  QStringList m;
  for (const Seams::ShownMessage& s : Seams::shownMessages()) m << s.message;
  return m;
}
}  // namespace

class TstWinAlDoss : public QObject {
  Q_OBJECT
  Integ::Programme prog;

  WinAlDoss* ouvrir() {
    if (!WinAlDoss::instance(false)) prog.cliquer("SegButtWinAlDoss");
    return WinAlDoss::instance(false);
  }
  template <class T>
  T* c(const char* nom) {
    return TestSupport::ctl<T>(*WinAlDoss::instance(false), nom);
  }
  void fermer() {
    if (WinAlDoss* w = WinAlDoss::instance(false)) {
      Fncts::DrapMenu = true;
      w->close();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!WinAlDoss::instance(false), TestSupport::kAttenteMs);
  }
  // Presses the start button and waits for the run's end (report and save included).
  bool traiter() {
    QTest::mouseClick(c<QPushButton>("PushButtTraitAlias"), Qt::LeftButton);
    return QTest::qWaitFor([] { return !Occupation::instance().enCours(kAlias) && Occupation::instance().libre(); },
                           TestSupport::kAttenteMs);
  }
  void choisirMode(int index) { c<GroupeRadio>("RadGrpAlias")->setSelectedIndex(index); }

 private slots:
  void initTestCase() {
    prog.demarrer();
    QVERIFY(TraductionsQt::installer(*qApp));  // Qt's own words in French, as the program shows them
  }
  void init() {
    QVERIFY(prog.commencerTest());
    AppReglages& r = reglages();
    r.DossTalias.clear();
    r.FichTalias.clear();
    r.CadresOutils[QStringLiteral("WinAlDoss")] = {-1, -1, 0, 0};
    r.WinAlVrifExtLnk = true;
    r.WinAlConfAlias = false;
  }
  void cleanup() {
    platform::detail::setStepHook({});
    fermer();
    prog.finirTest();
  }

  void forme_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("dans");
    QTest::addColumn<QRect>("cadre");
    auto row = [](const char* n, const char* in, QRect r) { QTest::newRow(n) << QString(n) << QString(in) << r; };
    row("LabBlockUI", "", {0, 0, 16, 16});
    row("GroupBoxAlDoss", "", {20, 14, 480, 103});
    row("PushButtAlDoss", "GroupBoxAlDoss", {334, 82, 152, 20});
    row("StTextDossAlDoss", "GroupBoxAlDoss", {34, 39, 457, 40});
    row("CanvDrag", "", {20, 195, 20, 20});
    row("PushButtTraitAlias", "", {380, 195, 120, 20});
    row("CanvFocus", "", {504, 0, 16, 20});
    row("ProgWheelAlias", "", {357, 197, 16, 16});
    row("CheckBoxVrifExtLnk", "", {200, 128, 300, 20});
    row("RadGrpAlias", "", {20, 128, 170, 45});
    row("PushButtDebug", "", {52, 215, 80, 20});
    row("CheckBoxConfAlias", "", {200, 150, 300, 20});
  }
  void forme() {
    QFETCH(QString, nom);
    QFETCH(QString, dans);
    QFETCH(QRect, cadre);
    WinAlDoss* w = ouvrir();
    QWidget* forme = w->centralWidget();
    QWidget* ctl = w->findChild<QWidget*>(nom);
    QVERIFY(ctl);
    QCOMPARE(ctl->parentWidget(), dans.isEmpty() ? forme : w->findChild<QWidget*>(dans));
    QCOMPARE(QRect(ctl->mapTo(forme, QPoint(0, 0)), ctl->size()), cadre);
  }

  // One window, made on first use and destroyed when it closes; the next use
  // gets a fresh form. Its toggle follows it; the Window menu shows it too.
  void fenetreEtCycle() {
    WinAlDoss* w = ouvrir();
    QVERIFY(w && w->isVisible());
    QCOMPARE(App::instance()->fenetre("WinAlDoss"), static_cast<QWidget*>(w));
    QCOMPARE(w->windowTitle(), QString("Mém/Rest Alias"));
    QCOMPARE(w->centralWidget()->size(), QSize(520, 235));
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QCOMPARE(w->menuBar()->objectName(), QString("MenuBar1"));
    QVERIFY(prog.ctl<BoutonSegment>("SegButtWinAlDoss")->segmentSelectionne());
    QVERIFY(Occupation::instance().fenetreOuverte(kAlias));
    QCOMPARE(w->findChildren<QLabel*>(QRegularExpression("^LabBlockUI")).size(), 2);
    QVERIFY(w->findChild<QLabel*>("LabBlockUI1"));
    for (const char* cache : {"PushButtDebug", "CanvDrag", "ProgWheelAlias"}) QVERIFY(c<QWidget>(cache)->isHidden());
    QCOMPARE(c<GroupeRadio>("RadGrpAlias")->items(), (QStringList{"Mémoriser les alias", "Restaurer les alias"}));
    QCOMPARE(c<GroupeRadio>("RadGrpAlias")->selectedIndex(), 0);
    QVERIFY(c<QCheckBox>("CheckBoxVrifExtLnk")->isEnabled());
    QVERIFY(!c<QCheckBox>("CheckBoxConfAlias")->isEnabled());
    QCOMPARE(c<QPushButton>("PushButtTraitAlias")->text(), QString("Traiter"));
    QCOMPARE(c<QLabel>("StTextDossAlDoss")->text(), QString("…"));
    choisirMode(1);
    // The toggle closes it; it is gone.
    prog.cliquer("SegButtWinAlDoss");
    QTRY_VERIFY_WITH_TIMEOUT(!WinAlDoss::instance(false), TestSupport::kAttenteMs);
    QVERIFY(!Occupation::instance().fenetreOuverte(kAlias));
    // The Window menu makes a fresh one.
    QVERIFY(prog.commande("WinAlDossMenu"));
    QVERIFY(WinAlDoss::instance(false));
    QCOMPARE(c<GroupeRadio>("RadGrpAlias")->selectedIndex(), 0);
    QVERIFY(prog.ctl<BoutonSegment>("SegButtWinAlDoss")->segmentSelectionne());
    // Keys: Tab is left to the focus chain, Escape with nothing running does nothing.
    QVERIFY(!WinAlDoss::instance(false)->Event_KeyDown(Qt::Key_Tab));
    QVERIFY(WinAlDoss::instance(false)->Event_KeyDown(Qt::Key_Escape));
    QVERIFY(!Fncts::ArretUrg);
    QVERIFY(Seams::soundSink()->sounds.isEmpty());
  }

  // Each mode's box is usable in its mode only, and none while a job runs;
  // the start button stays usable and reads "Arrêter".
  void modesEtOccupation() {
    ouvrir();
    auto* vrif = c<QCheckBox>("CheckBoxVrifExtLnk");
    auto* conf = c<QCheckBox>("CheckBoxConfAlias");
    vrif->setChecked(true);
    conf->setChecked(false);
    choisirMode(1);
    QVERIFY(!vrif->isEnabled() && conf->isEnabled());
    QVERIFY(vrif->isChecked() && !conf->isChecked());
    choisirMode(0);
    QVERIFY(vrif->isEnabled() && !conf->isEnabled());
    for (int mode : {0, 1}) {
      choisirMode(mode);
      Fncts::DrapMenu = false;
      Occupation::instance().diffuser();
      for (const char* n : {"PushButtAlDoss", "RadGrpAlias", "CheckBoxVrifExtLnk", "CheckBoxConfAlias"})
        QVERIFY2(!c<QWidget>(n)->isEnabled(), n);
      QVERIFY(c<QPushButton>("PushButtTraitAlias")->isEnabled());
      QCOMPARE(c<QPushButton>("PushButtTraitAlias")->text(), QString("Arrêter"));
      Fncts::DrapMenu = true;
      Occupation::instance().diffuser();
      QCOMPARE(c<QPushButton>("PushButtTraitAlias")->text(), QString("Traiter"));
      QCOMPARE(vrif->isEnabled(), mode == 0);
      QCOMPARE(conf->isEnabled(), mode == 1);
    }
  }

  // The stored frame is checked against the first screen (1920 x 1080); only
  // the place falls back, to 20, 60, and is written back.
  void cadre_data() {
    QTest::addColumn<QList<int>>("stocke");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("no key") << QList<int>{-1, -1, 0, 0} << QPoint(20, 60);
    QTest::newRow("zeros") << QList<int>{0, 0, 0, 0} << QPoint(20, 60);
    QTest::newRow("top 19") << QList<int>{100, 19, 520, 260} << QPoint(20, 60);
    QTest::newRow("top 20") << QList<int>{100, 20, 520, 260} << QPoint(100, 20);
    QTest::newRow("right edge on the screen's") << QList<int>{1400, 300, 520, 260} << QPoint(1400, 300);
    QTest::newRow("a second screen to the right") << QList<int>{1401, 300, 520, 260} << QPoint(20, 60);
    QTest::newRow("below the screen") << QList<int>{100, 900, 520, 260} << QPoint(20, 60);
    QTest::newRow("narrower than 64") << QList<int>{100, 100, 63, 260} << QPoint(20, 60);
    QTest::newRow("16-bit extremes") << QList<int>{32767, 32767, 32767, 32767} << QPoint(20, 60);
  }
  void cadre() {
    QFETCH(QList<int>, stocke);
    QFETCH(QPoint, place);
    reglages().CadresOutils[QStringLiteral("WinAlDoss")] = {qint16(stocke[0]), qint16(stocke[1]), qint16(stocke[2]), qint16(stocke[3])};
    WinAlDoss* w = ouvrir();
    QCOMPARE(w->geometry().topLeft(), place);  // the client area, as every tool window
    QCOMPARE(w->centralWidget()->size(), QSize(520, 235));
    const auto& r = reglages().CadresOutils[QStringLiteral("WinAlDoss")];
    QCOMPARE(QPoint(r[0], r[1]), place);
    QCOMPARE(int(r[2]), stocke[2]);
    // Closing stores the frame it has.
    w->setGeometry(QRect(QPoint(150, 160), w->size()));
    fermer();
    QCOMPARE(QPoint(reglages().CadresOutils[QStringLiteral("WinAlDoss")][0], reglages().CadresOutils[QStringLiteral("WinAlDoss")][1]), QPoint(150, 160));
    QCOMPARE(int(reglages().CadresOutils[QStringLiteral("WinAlDoss")][2]), 520);
  }

  // The stored folder at opening: shown with its final "/", or forgotten
  // when it is no longer a real folder (gone, a file, a link now).
  void dossierALOuverture_data() {
    QTest::addColumn<QString>("stocke");
    QTest::addColumn<bool>("garde");
    QTest::newRow("a folder") << "Dossier" << true;
    QTest::newRow("a path through a link") << "via/Dossier" << true;
    QTest::newRow("a file") << "fichier" << false;
    QTest::newRow("a link to a folder") << "lien" << false;
    QTest::newRow("gone") << "parti" << false;
  }
  void dossierALOuverture() {
    QFETCH(QString, stocke);
    QFETCH(bool, garde);
    TempTree t;
    t.makeDir("Dossier");
    t.makeFile("fichier");
    t.makeLink("lien", t.path("Dossier"));
    t.makeLink("via", t.root());
    reglages().DossTalias = t.path(stocke);
    ouvrir();
    QCOMPARE(c<QLabel>("StTextDossAlDoss")->text(), garde ? t.path(stocke) + "/" : QString("…"));
    QCOMPARE(reglages().DossTalias, garde ? t.path(stocke) : QString());
  }

  // The cleaner's names are brought to their working form at opening, and
  // back to the form the preferences file keeps at closing.
  void nomsDuNettoyeur_data() {
    QTest::addColumn<QStringList>("txt");
    QTest::addColumn<QList<bool>>("drp");
    QTest::addColumn<QStringList>("ouverts");
    QTest::addColumn<QList<bool>>("drpOuverts");
    const QString icon = QStringLiteral("Icon\r");
    QTest::newRow("3 names, 5 ticks") << QStringList{"Icon?", ".DS_Store", "x"} << QList<bool>{true, true, false, true, true}
                                      << QStringList{icon, ".DS_Store", "x"} << QList<bool>{true, true, false};
    QTest::newRow("one entry left alone") << QStringList{"Icon?"} << QList<bool>{true} << QStringList{"Icon?"}
                                          << QList<bool>{true};
    QTest::newRow("one array empty") << QStringList{"Icon?", ".DS_Store"} << QList<bool>{} << QStringList{}
                                     << QList<bool>{};
  }
  void nomsDuNettoyeur() {
    QFETCH(QStringList, txt);
    QFETCH(QList<bool>, drp);
    QFETCH(QStringList, ouverts);
    QFETCH(QList<bool>, drpOuverts);
    reglages().NomsAnettTxt = txt;
    reglages().NomsAnettDrp = drp;
    ouvrir();
    QCOMPARE(reglages().NomsAnettTxt, ouverts);
    QCOMPARE(reglages().NomsAnettDrp, drpOuverts);
    fermer();
    QStringList stockes = ouverts;
    if (!stockes.isEmpty() && stockes[0] == "Icon\r") stockes[0] = "Icon?";
    QCOMPARE(reglages().NomsAnettTxt, stockes);
    reglages().NomsAnettTxt = {"Icon?", ".DS_Store"};
    reglages().NomsAnettDrp = {true, true};
  }

  // The folder button: the dialog, a file refused, a cancel, Shift's reveal.
  void choixDuDossier() {
    TempTree t;
    t.makeDir("A");
    t.makeFile("f.txt");
    ouvrir();
    Seams::pushFileAnswer(t.path("A"));
    QTest::mouseClick(c<QPushButton>("PushButtAlDoss"), Qt::LeftButton);
    QCOMPARE(reglages().DossTalias, t.path("A"));
    QCOMPARE(c<QLabel>("StTextDossAlDoss")->text(), t.path("A") + "/");
    QCOMPARE(Seams::shownFileDialogs().last().kind, QString("folder"));
    QCOMPARE(Seams::shownFileDialogs().last().title, QString("Sélectionner un dossier :"));
    // A link chosen stands for its target.
    t.makeDir("B");
    t.makeLink("versB", t.path("B"));
    Seams::pushFileAnswer(t.path("versB"));
    QTest::mouseClick(c<QPushButton>("PushButtAlDoss"), Qt::LeftButton);
    QCOMPARE(reglages().DossTalias, t.path("B"));
    QCOMPARE(c<QLabel>("StTextDossAlDoss")->text(), t.path("B") + "/");
    reglages().DossTalias = t.path("A");
    // A file: one beep and the message; nothing changes.
    Seams::pushFileAnswer(t.path("f.txt"));
    Seams::pushMessageAnswer("Ok");
    QTest::mouseClick(c<QPushButton>("PushButtAlDoss"), Qt::LeftButton);
    QCOMPARE(bips(), 1);
    QCOMPARE(messages(), QStringList{"Vous pouvez seulement sélectionner un dossier."});
    QCOMPARE(reglages().DossTalias, t.path("A"));
    // Cancelled: nothing at all.
    Seams::pushFileAnswer(std::nullopt);
    QTest::mouseClick(c<QPushButton>("PushButtAlDoss"), Qt::LeftButton);
    QCOMPARE(bips(), 1);
    QCOMPARE(reglages().DossTalias, t.path("A"));
    // Shift: the folder is revealed; without a folder, one beep.
    Seams::installUrlRecorder();
    Seams::setKeyState(Qt::ShiftModifier);
    const int dialogues = Seams::shownFileDialogs().size();
    QTest::mouseClick(c<QPushButton>("PushButtAlDoss"), Qt::LeftButton);
    QCOMPARE(Seams::openedUrls()->size(), 1);
    reglages().DossTalias.clear();
    QTest::mouseClick(c<QPushButton>("PushButtAlDoss"), Qt::LeftButton);
    QCOMPARE(bips(), 2);
    QCOMPARE(Seams::shownFileDialogs().size(), dialogues);
  }

  // Drops on the folder box: one existing folder (a link's target), else
  // refused; while busy, one beep only. The veil covers the box meanwhile.
  void depot_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("choisi");
    QTest::newRow("a folder") << QStringList{"A"} << "A";
    QTest::newRow("a link to a folder") << QStringList{"lienA"} << "A";
    QTest::newRow("two folders") << QStringList{"A", "B"} << "";
    QTest::newRow("a file") << QStringList{"f.txt"} << "";
    QTest::newRow("a link to a file") << QStringList{"lienF"} << "";
    QTest::newRow("a broken link") << QStringList{"casse"} << "";
    QTest::newRow("nothing there") << QStringList{"absent"} << "";
  }
  void depot() {
    QFETCH(QStringList, items);
    QFETCH(QString, choisi);
    TempTree t;
    t.makeDir("A");
    t.makeDir("B");
    t.makeFile("f.txt");
    t.makeLink("lienA", t.path("A"));
    t.makeLink("lienF", t.path("f.txt"));
    t.makeLink("casse", t.path("absent"));
    ouvrir();
    auto* boite = c<QGroupBox>("GroupBoxAlDoss");
    QStringList chemins;
    for (const QString& i : items) chemins << t.path(i);
    QMimeData md;
    md.setUrls({QUrl::fromLocalFile(chemins.first())});
    QDragEnterEvent entree(QPoint(5, 5), Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(boite, &entree);
    QVERIFY(c<QWidget>("CanvDrag")->isVisible());
    QCOMPARE(c<QWidget>("CanvDrag")->geometry(), boite->geometry());
    if (choisi.isEmpty()) Seams::pushMessageAnswer("Ok");
    QMimeData md2;
    std::unique_ptr<QDropEvent> e(evenementDepot(chemins, md2));
    QApplication::sendEvent(boite, e.get());
    QVERIFY(c<QWidget>("CanvDrag")->isHidden());
    QCOMPARE(c<QWidget>("CanvDrag")->geometry(), QRect(20, 195, 20, 20));
    if (choisi.isEmpty()) {
      QCOMPARE(bips(), 1);
      QCOMPARE(messages(), QStringList{"Vous ne pouvez glisser déposer qu'un dossier ici."});
      QVERIFY(reglages().DossTalias.isEmpty());
      QCOMPARE(c<QLabel>("StTextDossAlDoss")->text(), QString("…"));
    } else {
      QCOMPARE(bips(), 0);
      QCOMPARE(reglages().DossTalias, t.path(choisi));
    }
    // While busy: one beep, no message, nothing chosen.
    reglages().DossTalias.clear();
    Fncts::DrapMenu = false;
    const int avant = bips();
    QMimeData md3;
    // A drop reaches the target its drag entered.
    QApplication::sendEvent(boite, &entree);
    std::unique_ptr<QDropEvent> occupe(evenementDepot({t.path("A")}, md3));
    QApplication::sendEvent(boite, occupe.get());
    Fncts::DrapMenu = true;
    QCOMPARE(bips(), avant + 1);
    QVERIFY(reglages().DossTalias.isEmpty());
  }

  // The path label: 457 px wide, so 452 px for the text, at 12 points; one
  // reduction to 9 points past two lines' worth; plain text; its own kept
  // text, apart from another window's.
  void etiquetteDuChemin() {
    ouvrir();
    auto* lab = c<QLabel>("StTextDossAlDoss");
    QCOMPARE(lab->width(), 457);
    QCOMPARE(lab->font().pointSize(), 12);
    QCOMPARE(lab->textFormat(), Qt::PlainText);
    const MiseEnPageChemin::Mesure mesure = LibelleChemin::mesure(*lab);
    // A path of about 400 px at 12 points: one line here; two in a label of
    // the permissions window's width (361 px, 356 for the text).
    QString chemin = "/";
    while (mesure(chemin + "dossier/", 12) <= 400) chemin += "dossier/";
    QVERIFY(mesure(chemin, 12) > 356 && mesure(chemin, 12) <= 452);
    WinAlDoss::instance(false)->StTextEcrire(chemin);
    QCOMPARE(lab->text(), chemin);
    QLabel autre;
    autre.setFont(lab->font());
    autre.resize(361, 40);
    LibelleChemin::preparer(autre);
    EtatLibelleChemin etatAutre;
    LibelleChemin::ecrire(autre, etatAutre, chemin);
    QCOMPARE(autre.text().count('\n'), 1);
    // Wider than 904 px at 12 points: 9 points, every line within 452 px.
    QString long_ = chemin;
    while (mesure(long_, 12) <= 904) long_ += "encore/";
    WinAlDoss::instance(false)->StTextEcrire(long_);
    QCOMPARE(lab->font().pointSize(), 9);
    for (const QString& ligne : lab->text().split('\n')) QVERIFY(mesure(ligne, 9) <= 452);
    QCOMPARE(lab->text().remove('\n'), long_);
    // A resize lays this window's own text out again, not the other's.
    LibelleChemin::ecrire(autre, etatAutre, "/ailleurs/");
    WinAlDoss::instance(false)->StTextEcrire(QString());
    QCOMPARE(lab->text().remove('\n'), long_);
    // Markup is shown as typed.
    WinAlDoss::instance(false)->StTextEcrire("/<b>x</b> & y/");
    QCOMPARE(lab->text(), QString("/<b>x</b> & y/"));
  }

  void sansDossier() {
    TempTree t;
    ouvrir();
    Seams::pushMessageAnswer("Ok");
    traiter();
    QCOMPARE(messages(), QStringList{"Vous n'avez sélectionné aucun dossier."});
    QCOMPARE(bips(), 1);
    // A folder deleted since it was chosen: forgotten.
    t.makeDir("parti");
    reglages().DossTalias = t.path("parti");
    QDir(t.path("parti")).removeRecursively();
    Seams::pushMessageAnswer("Ok");
    traiter();
    QVERIFY(reglages().DossTalias.isEmpty());
    QCOMPARE(c<QLabel>("StTextDossAlDoss")->text(), QString("…"));
    QCOMPARE(bips(), 2);
    // A folder that is a link now: forgotten too, never walked through the link.
    t.makeDir("vrai");
    t.makeLink("maintenantLien", t.path("vrai"));
    reglages().DossTalias = t.path("maintenantLien");
    Seams::pushMessageAnswer("Ok");
    traiter();
    QVERIFY(reglages().DossTalias.isEmpty());
    QCOMPARE(bips(), 3);
    QCOMPARE(messages().last(), QString("Vous n'avez sélectionné aucun dossier."));
  }

  // Memorise through a chosen path that holds a link, save the list, copy
  // the tree, restore from the list in the copy: every listed link of the
  // copy then leads inside the copy. The report is sorted, cut in the box,
  // whole on the clipboard; "Bop" ends each run.
  void memoriserCopierRestaurer() {
    Photos p;
    reglages().DossTalias = p.t.path("via/Photos");
    ouvrir();
    const QString liste = p.t.path("Listes/Alias_List.txt");
    Seams::pushMessageAnswer("Presse-papiers");
    Seams::pushFileAnswer(liste);
    QVERIFY(traiter());
    QVERIFY(Seams::soundSink()->sounds.contains("Bop"));
    QCOMPARE(bips(), 1);
    const QString R = reel(p.t.path("Photos"));
    const QStringList rapport{Puce + "#M2 #M4\t" + R + "/boucle1", Puce + "#M2 #M4\t" + R + "/boucle2",
                              Puce + "#M2 #M4\t" + R + "/casse",
                              Puce + "#M3 #M4\t" + R + "/dehors\t" + reel(p.t.path("Dehors")) + "/",
                              Puce + "#M3 #M4\t" + R + "/voisin\t" + reel(p.t.path("Photos 2023/x")),
                              Puce + "#M4\t" + R + "/2023/rel\t" + R + "/Albums/img.jpg",
                              Puce + "#M4\t" + R + "/Albums/chaine\t" + R + "/Albums/",
                              Puce + "#M4\t" + R + "/racine\t" + R + "/"};
    const Seams::ShownMessage boite = Seams::shownMessages().first();
    QCOMPARE(boite.message, QString("Il y a eu un ou des problèmes pendant le traitement des Alias.\nVoir FAQ."));
    QCOMPARE(boite.explanation, RapportFin::montre(rapport.join('\n')));
    QCOMPARE(boite.buttons, (QStringList{"Presse-papiers", "Ok"}));
    QCOMPARE(QGuiApplication::clipboard()->text(), "Voir FAQ.\n" + rapport.join('\n'));
    const QByteArray fichier = TestSupport::readFile(liste);
    QVERIFY(fichier.endsWith("\r\n"));
    QStringList lignes = FichierListe::decouper(fichier);
    lignes.sort();
    QCOMPARE(lignes, (QStringList{":2023:Best.lnk\t:Albums:", ":2023:rel\t:Albums:img.jpg", ":Albums:chaine\t:Albums:",
                                  ":racine\t:"}));
    QCOMPARE(reglages().FichTalias, liste);
    QCOMPARE(Seams::shownFileDialogs().last().kind, QString("save"));
    QCOMPARE(Seams::shownFileDialogs().last().title, QString("Sélectionner le dossier de sauvegarde :"));

    // The copy, restored with a question before each re-creation.
    TempTree copie;
    QCOMPARE(QProcess::execute("cp", {"-a", p.t.path("Photos"), copie.path("Photos")}), 0);
    const QString C = reel(copie.path("Photos"));
    const ino_t rel = inode(C + "/2023/rel");
    fermer();
    reglages().DossTalias = C;
    reglages().WinAlConfAlias = true;
    ouvrir();
    choisirMode(1);
    QVERIFY(c<QCheckBox>("CheckBoxConfAlias")->isChecked());
    Seams::resetAll();
    Seams::installSoundSink();
    Seams::pushFileAnswer(liste);
    // "chaine" leads through "2023/Best.lnk": once that link is re-created
    // (its folder walked first, in the folder's own order), "chaine" already
    // leads inside and is not asked about.
    const QStringList ordre = QDir(C).entryList({"2023", "Albums"}, QDir::Dirs, QDir::Unsorted);
    const bool chaineDemandee = ordre.first() == "Albums";
    QStringList attendues{C + "/2023/Best.lnk\n" + C + "/Albums/", C + "/racine\n" + C + "/"};
    if (chaineDemandee) attendues << C + "/Albums/chaine\n" + C + "/Albums/";
    attendues.sort();
    for (qsizetype i = 0; i < attendues.size(); ++i) Seams::pushMessageAnswer("Créer Alias");
    Seams::pushMessageAnswer("Ok");
    QVERIFY(traiter());
    QCOMPARE(Seams::shownFileDialogs().first().kind, QString("open"));
    QCOMPARE(Seams::shownFileDialogs().first().title, QString("Sélectionner un fichier :"));
    QStringList questions;
    for (const Seams::ShownMessage& m : Seams::shownMessages())
      if (m.message.startsWith("Êtes-vous sûr")) {
        questions << m.explanation;
        QCOMPARE(m.buttons, (QStringList{"Créer Alias", "Ne pas créer Alias", "Arrêter"}));
      }
    questions.sort();
    QCOMPARE(questions, attendues);
    QCOMPARE(reel(C + "/2023/Best.lnk"), C + "/Albums");
    QCOMPARE(reel(C + "/racine"), C);
    QCOMPARE(reel(C + "/Albums/chaine"), C + "/Albums");
    QCOMPARE(inode(C + "/2023/rel"), rel);  // relative, already inside the copy
    QCOMPARE(Seams::shownMessages().last().explanation.section('\n', 0, 0), Puce + "#R3\t" + C + "/boucle1");
    QCOMPARE(Seams::shownFileDialogs().size(), 1);  // no save after a restore
    QVERIFY(Seams::soundSink()->sounds.contains("Bop"));
  }

  // The answers of the question, through the window: leave, create, stop (the
  // links after the stop are not asked about); Escape in the dialog leaves.
  // A question nobody answered (the quit closed it) stops as "Arrêter" does.
  // A question closed in its title bar (no button) leaves its link too, and
  // the run goes on.
  void reponsesAuxQuestions_data() {
    QTest::addColumn<QString>("premiere");  // the first answer, as TestSupport::answerBox takes it
    QTest::addColumn<bool>("personne");
    QTest::newRow("Arrêter") << "" << false;
    QTest::newRow("nobody answered") << "" << true;
    QTest::newRow("title bar, then Arrêter") << TestSupport::kTitleBar << false;
  }
  void reponsesAuxQuestions() {
    QFETCH(QString, premiere);
    QFETCH(bool, personne);
    TempTree t;
    t.makeDir("P/cible");
    t.makeLink("P/l1", "/ancien");
    t.makeLink("P/a/l2", "/ancien");
    t.makeLink("P/a/b/l3", "/ancien");
    t.makeLink("P/a/b/c/l4", "/ancien");
    t.makeLink("P/a/b/c/d/l5", "/ancien");
    t.makeFile("liste.txt", ":l1\t:cible:\r\n:a:l2\t:cible:\r\n:a:b:c:d:l5\t:cible:\r\n:a:b:l3\t:cible:\r\n"
                            ":a:b:c:l4\t:cible:\r\n");
    const QString P = reel(t.path("P"));
    reglages().DossTalias = P;
    reglages().WinAlConfAlias = true;
    ouvrir();
    choisirMode(1);
    Seams::pushFileAnswer(t.path("liste.txt"));
    TestSupport::answerBox(premiere);
    for (const char* r : {"Créer Alias", "Ne pas créer Alias"}) Seams::pushMessageAnswer(r);
    if (personne) Seams::pushMessageUnanswered();
    else Seams::pushMessageAnswer("Arrêter");
    QVERIFY(traiter());
    QCOMPARE(Seams::shownMessages().size(), 4);
    QVERIFY(!messages().contains("Error ! Please contact the authors.\nTimerConfAlias which case?"));
    QCOMPARE(bips(), 4);  // one before each question
    QCOMPARE(texteLien(P + "/l1"), QString("/ancien"));
    QCOMPARE(texteLien(P + "/a/l2"), QString("../cible"));
    QCOMPARE(texteLien(P + "/a/b/l3"), QString("/ancien"));
    QCOMPARE(texteLien(P + "/a/b/c/l4"), QString("/ancien"));
    QCOMPARE(texteLien(P + "/a/b/c/d/l5"), QString("/ancien"));
    QVERIFY(!Fncts::ArretUrg);
  }

  // A stop (Escape, or the start button reading "Arrêter") ends the run at
  // once; a memorise run still offers the lines gathered so far.
  void arret_data() {
    QTest::addColumn<bool>("parEchap");
    QTest::newRow("Escape") << true;
    QTest::newRow("the start button") << false;
  }
  void arret() {
    QFETCH(bool, parEchap);
    TempTree t;
    t.makeFile("P/cible");
    const QString P = t.path("P");
    const int dossiers = 40, liens = 500;
    for (int d = 0; d < dossiers; ++d) {
      QDir().mkpath(P + QString("/d%1").arg(d));
      for (int l = 0; l < liens; ++l)
        QVERIFY(::symlink("../cible", QFile::encodeName(P + QString("/d%1/l%2").arg(d).arg(l)).constData()) == 0);
    }
    t.makeDir("Listes");
    reglages().DossTalias = P;
    reglages().WinAlVrifExtLnk = false;
    ouvrir();
    Seams::pushFileAnswer(t.path("Listes/liste.txt"));
    Seams::pushMessageAnswer("Ok");  // should the stop come before the first link: nothing to save
    QTest::mouseClick(c<QPushButton>("PushButtTraitAlias"), Qt::LeftButton);
    QVERIFY(Occupation::instance().enCours(kAlias));
    QCOMPARE(c<QPushButton>("PushButtTraitAlias")->text(), QString("Arrêter"));
    QVERIFY(!c<RoueProgression>("ProgWheelAlias")->isHidden());
    if (parEchap) QTest::keyClick(WinAlDoss::instance(false), Qt::Key_Escape);
    else QTest::mouseClick(c<QPushButton>("PushButtTraitAlias"), Qt::LeftButton);
    QVERIFY(Fncts::ArretUrg);
    // A second request does nothing more.
    QTest::keyClick(WinAlDoss::instance(false), Qt::Key_Escape);
    QCOMPARE(Seams::soundSink()->sounds.count("Zoum"), 1);
    QVERIFY(QTest::qWaitFor([] { return !Occupation::instance().enCours(kAlias); }, TestSupport::kAttenteMs));
    QVERIFY(!Fncts::ArretUrg);
    QVERIFY(c<RoueProgression>("ProgWheelAlias")->isHidden());
    QCOMPARE(c<QPushButton>("PushButtTraitAlias")->text(), QString("Traiter"));
    const QStringList lignes = FichierListe::lire(t.path("Listes/liste.txt")).lignes;
    QVERIFY(lignes.size() < dossiers * liens);
  }

  // Closing is refused with one beep while the interface is busy; the window
  // and its toggle stay.
  void fermetureRefusee() {
    WinAlDoss* w = ouvrir();
    Fncts::DrapMenu = false;
    QVERIFY(!w->close());
    QCOMPARE(bips(), 1);
    QVERIFY(WinAlDoss::instance(false) && w->isVisible());
    QVERIFY(prog.ctl<BoutonSegment>("SegButtWinAlDoss")->segmentSelectionne());
    Fncts::DrapMenu = true;
  }

  // A link that cannot be replaced (its folder read-only) stays exactly as it
  // was, and is reported.
  void lienIrremplacable() {
    if (TestSupport::runningAsRoot()) QSKIP("root writes in read-only folders");
    TempTree t;
    t.makeDir("P/cible");
    t.makeDir("Ailleurs");
    t.makeLink("P/ro/ailleurs", t.path("Ailleurs"));
    t.makeFile("liste.txt", ":ro:ailleurs\t:cible:\r\n");
    const QString P = reel(t.path("P"));
    const ino_t ino = inode(P + "/ro/ailleurs");
    QVERIFY(::chmod(QFile::encodeName(P + "/ro").constData(), 0555) == 0);
    reglages().DossTalias = P;
    ouvrir();
    choisirMode(1);
    c<QCheckBox>("CheckBoxConfAlias")->setChecked(false);
    Seams::pushFileAnswer(t.path("liste.txt"));
    Seams::pushMessageAnswer("Ok");
    QVERIFY(traiter());
    ::chmod(QFile::encodeName(P + "/ro").constData(), 0755);
    QCOMPARE(inode(P + "/ro/ailleurs"), ino);
    QCOMPARE(texteLien(P + "/ro/ailleurs"), t.path("Ailleurs"));
    QCOMPARE(TestSupport::entryNames(P + "/ro"), QStringList{"ailleurs"});
    QCOMPARE(Seams::shownMessages().last().explanation,
             Puce + "#R7\t" + P + "/ro/ailleurs\t" + reel(t.path("Ailleurs")) + "/");
  }

  // A hostile list file, read through the window: a byte-order mark, CR-only
  // line ends, NUL, bytes that are not UTF-8, "..", absolute paths, a link
  // on the way out, a huge line, random bytes. Nothing outside the chosen
  // folder changes, the run ends, and the refused lines are reported.
  void listeHostile() {
    TempTree t;
    t.makeDir("P/cible");
    t.makeLink("P/lien", "/ancien");
    t.makeLink("P/versDehors", t.path("Dehors"));
    t.makeLink("Dehors/lien", "/ancien-dehors");
    t.makeFile("Dehors/f", "dehors");
    const auto dehors = TestSupport::treeState(t.path("Dehors"));
    QByteArray octets("\xEF\xBB\xBF:..:Dehors:lien\t:cible\r");
    octets += ":lien\t:..:Dehors:f\n";
    octets += ":versDehors:lien\t:cible\r\n";
    octets += t.path("Dehors/lien").replace('/', ':').toUtf8() + "\t:cible\r\n";
    octets += QByteArray(":lien\0x\t:cible\r\n", 15);
    octets += ":li\xFF\xFEn\t:cible\r\n";
    octets += ":lien\t" + QByteArray(2 * 1024 * 1024, 'x') + "\r\n";
    QRandomGenerator gen(17);
    for (int i = 0; i < 4000; ++i) octets += char(gen.bounded(256));
    octets += "\r\n:lien\t:cible:\r\n";  // the one good line
    t.makeFile("hostile.txt", octets);
    const QString P = reel(t.path("P"));
    reglages().DossTalias = P;
    ouvrir();
    choisirMode(1);
    c<QCheckBox>("CheckBoxConfAlias")->setChecked(false);
    Seams::pushFileAnswer(t.path("hostile.txt"));
    Seams::pushMessageAnswer("Ok");
    QVERIFY(traiter());
    QCOMPARE(TestSupport::treeState(t.path("Dehors")), dehors);
    QCOMPARE(texteLien(P + "/versDehors"), t.path("Dehors"));
    QCOMPARE(texteLien(P + "/lien"), QString("cible"));
    QCOMPARE(TestSupport::entryNames(P), (QStringList{"cible", "lien", "versDehors"}));
    QVERIFY(Seams::shownMessages().last().explanation.startsWith(Puce + "#R2\t"));
  }

  // Saving: nothing to save; a folder at the chosen name (never touched); a
  // link there (replaced itself, its target untouched); a cancelled dialog.
  void sauvegarde() {
    TempTree t;
    t.makeDir("P");
    reglages().WinAlVrifExtLnk = false;
    reglages().DossTalias = t.path("P");
    ouvrir();
    Seams::pushMessageAnswer("Ok");
    QVERIFY(traiter());
    QCOMPARE(messages(), QStringList{"Il n'y a rien à enregistrer."});
    QVERIFY(Seams::shownFileDialogs().isEmpty());

    t.makeFile("P/cible");
    t.makeLink("P/lien", "cible");
    t.makeFile("Listes/dossier/dedans", "garde");
    t.makeFile("ailleurs/vraie.txt", "ne pas toucher");
    t.makeLink("Listes/lien.txt", t.path("ailleurs/vraie.txt"));
    Seams::resetAll();
    Seams::installSoundSink();
    Seams::pushFileAnswer(t.path("Listes/dossier"));
    Seams::pushMessageAnswer("Ok");
    QVERIFY(traiter());
    QCOMPARE(messages(), QStringList{"Remplacement impossible !"});
    QCOMPARE(Seams::shownMessages().last().icon, int(Fncts::DlgWarning));
    QCOMPARE(bips(), 1);
    QCOMPARE(TestSupport::readFile(t.path("Listes/dossier/dedans")), QByteArray("garde"));
    QCOMPARE(reglages().FichTalias, t.path("Listes/dossier"));

    Seams::pushFileAnswer(t.path("Listes/lien.txt"));
    QVERIFY(traiter());
    QCOMPARE(texteLien(t.path("Listes/lien.txt")), QString("<none>"));
    QCOMPARE(TestSupport::readFile(t.path("Listes/lien.txt")), QByteArray(":lien\t:cible\r\n"));
    QCOMPARE(TestSupport::readFile(t.path("ailleurs/vraie.txt")), QByteArray("ne pas toucher"));

    Seams::pushFileAnswer(std::nullopt);
    const int n = Seams::shownMessages().size();
    QVERIFY(traiter());
    QCOMPARE(Seams::shownMessages().size(), n);
  }

  // A list line whose bytes are not UTF-8 names those bytes: refused, never
  // read as the name that is left once they are dropped.
  void listeNonUtf8() {
    TempTree t;
    t.makeDir("P/cible");
    t.makeLink("P/caf", "/ancien");
    t.makeFile("liste.txt", QByteArray(":caf\xE9\t:cible:\r\n"));
    const QString P = reel(t.path("P"));
    const auto avant = TestSupport::treeState(P);
    reglages().DossTalias = P;
    reglages().WinAlConfAlias = false;
    ouvrir();
    choisirMode(1);
    Seams::pushFileAnswer(t.path("liste.txt"));
    Seams::pushMessageAnswer("Ok");
    QVERIFY(traiter());
    QCOMPARE(TestSupport::treeState(P), avant);
    const QStringList rapport = Seams::shownMessages().last().explanation.split('\n');
    QVERIFY2(rapport.contains(Puce + "#R2\t/caf" + QChar(char16_t(0xDCE9)) + "\t/cible/"), qPrintable(rapport.join('|')));
  }

  // The chosen folder replaced by another between the start button and the
  // run (while the list is being chosen): no run, neither is touched, and the
  // folder is forgotten with the window's message for a folder not there.
  void dossierRemplaceAvantLaRestauration() {
    TempTree t;
    t.makeDir("P/cible");
    t.makeLink("P/lien", "/ancien");
    t.makeFile("liste.txt", ":lien\t:cible:\r\n");
    const QString P = reel(t.path("P"));
    reglages().DossTalias = P;
    reglages().WinAlConfAlias = false;
    ouvrir();
    choisirMode(1);
    Fncts::setDialogObserver([&] {
      if (Seams::shownFileDialogs().isEmpty() || QFileInfo::exists(P + ".choisi")) return;
      QVERIFY(::rename(QFile::encodeName(P).constData(), QFile::encodeName(P + ".choisi").constData()) == 0);
      QVERIFY(QProcess::execute("cp", {"-a", P + ".choisi", P}) == 0);
    });
    Seams::pushFileAnswer(t.path("liste.txt"));
    Seams::pushMessageAnswer("Ok");
    QVERIFY(traiter());
    Fncts::setDialogObserver({});
    QCOMPARE(texteLien(P + "/lien"), QString("/ancien"));
    QCOMPARE(texteLien(P + ".choisi/lien"), QString("/ancien"));
    QCOMPARE(messages(), QStringList{"Vous n'avez sélectionné aucun dossier."});
    QVERIFY(reglages().DossTalias.isEmpty());
    QCOMPARE(c<QLabel>("StTextDossAlDoss")->text(), QString("…"));
  }

  // The suggested name kept as it is: the list is saved with the text
  // type's extension, so that the restore dialog shows it; a file of the
  // name without it is left alone, and a folder of the name with it is
  // never replaced.
  void nomProposeGarde() {
    TempTree t;
    t.makeFile("P/cible");
    t.makeLink("P/lien", "cible");
    t.makeFile("Listes/Alias_List", "autre chose");
    reglages().WinAlVrifExtLnk = false;
    reglages().DossTalias = t.path("P");
    ouvrir();
    Seams::pushFileAnswer(t.path("Listes/Alias_List"));
    QVERIFY(traiter());
    QCOMPARE(Seams::shownFileDialogs().last().suggestedName, QString("Alias_List"));
    QCOMPARE(TestSupport::readFile(t.path("Listes/Alias_List.txt")), QByteArray(":lien\t:cible\r\n"));
    QCOMPARE(TestSupport::readFile(t.path("Listes/Alias_List")), QByteArray("autre chose"));
    QCOMPARE(reglages().FichTalias, t.path("Listes/Alias_List.txt"));
    QVERIFY(messages().isEmpty());

    QVERIFY(QFile::remove(t.path("Listes/Alias_List.txt")));
    t.makeFile("Listes/Alias_List.txt/dedans", "garde");
    Seams::pushFileAnswer(t.path("Listes/Alias_List"));
    Seams::pushMessageAnswer("Ok");
    QVERIFY(traiter());
    QCOMPARE(messages(), QStringList{"Remplacement impossible !"});
    QCOMPARE(TestSupport::entryNames(t.path("Listes/Alias_List.txt")), QStringList{"dedans"});
    QCOMPARE(TestSupport::readFile(t.path("Listes/Alias_List.txt/dedans")), QByteArray("garde"));
    QCOMPARE(TestSupport::readFile(t.path("Listes/Alias_List")), QByteArray("autre chose"));
  }

  // Saving over a link that leads nowhere: the dialog sees no file there, so
  // the program asks as the dialog does for a file; "No" goes back to the
  // dialog, "Yes" replaces the link itself (nothing is made where it led).
  void sauvegardeSurUnLienCasse_data() {
    QTest::addColumn<bool>("remplacer");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
  }
  void sauvegardeSurUnLienCasse() {
    QFETCH(bool, remplacer);
    TempTree t;
    t.makeFile("P/cible");
    t.makeLink("P/lien", "cible");
    t.makeDir("Ailleurs");
    t.makeLink("Listes/Alias_List.txt", t.path("Ailleurs/absent.txt"));
    reglages().WinAlVrifExtLnk = false;
    reglages().DossTalias = t.path("P");
    ouvrir();
    Seams::pushFileAnswer(t.path("Listes/Alias_List.txt"));
    Seams::pushMessageAnswer(remplacer ? "Oui" : "Non");
    if (!remplacer) Seams::pushFileAnswer(std::nullopt);
    QVERIFY(traiter());
    QCOMPARE(Seams::shownMessages().size(), 1);
    const Seams::ShownMessage question = Seams::shownMessages().first();
    QCOMPARE(question.message, QString("Le fichier Alias_List.txt existe déjà\nVoulez-vous l'écraser ?"));
    QCOMPARE(question.buttons, (QStringList{"Oui", "Non"}));
    QCOMPARE(bips(), 0);
    QVERIFY(TestSupport::entryNames(t.path("Ailleurs")).isEmpty());
    if (remplacer) {
      QCOMPARE(texteLien(t.path("Listes/Alias_List.txt")), QString("<none>"));
      QCOMPARE(TestSupport::readFile(t.path("Listes/Alias_List.txt")), QByteArray(":lien\t:cible\r\n"));
      QCOMPARE(reglages().FichTalias, t.path("Listes/Alias_List.txt"));
    } else {
      QCOMPARE(Seams::shownFileDialogs().size(), 2);
      QCOMPARE(Seams::shownFileDialogs().last().startFolder, t.path("Listes"));
      QCOMPARE(texteLien(t.path("Listes/Alias_List.txt")), t.path("Ailleurs/absent.txt"));
      QVERIFY(reglages().FichTalias.isEmpty());
    }
  }

  // The name is held from the dialog on: its folder swapped for a link while
  // the question is asked, and the list is still written where it was chosen.
  void nomTenuPendantLaQuestion() {
    TempTree t;
    t.makeFile("P/cible");
    t.makeLink("P/lien", "cible");
    t.makeDir("Ailleurs");
    t.makeLink("Listes/Alias_List.txt", t.path("absent.txt"));
    reglages().WinAlVrifExtLnk = false;
    reglages().DossTalias = t.path("P");
    ouvrir();
    Fncts::setDialogObserver([&] {
      if (Seams::shownMessages().isEmpty() || QFileInfo::exists(t.path("Listes.choisi"))) return;
      QVERIFY(::rename(QFile::encodeName(t.path("Listes")).constData(),
                       QFile::encodeName(t.path("Listes.choisi")).constData()) == 0);
      t.makeLink("Listes", t.path("Ailleurs"));
    });
    Seams::pushFileAnswer(t.path("Listes/Alias_List.txt"));
    Seams::pushMessageAnswer("Oui");
    QVERIFY(traiter());
    Fncts::setDialogObserver({});
    QVERIFY(TestSupport::entryNames(t.path("Ailleurs")).isEmpty());
    QCOMPARE(TestSupport::readFile(t.path("Listes.choisi/Alias_List.txt")), QByteArray(":lien\t:cible\r\n"));
  }

  // Another program saves its own file at the name just as the new link (a
  // restore) or the new list (a save) is swapped in, then removes the name:
  // its file stays beside the name, and the failure box says where, on a
  // line of its own (the report's, after its lines, and on the clipboard).
  void laisseSousUnNomPrive_data() {
    QTest::addColumn<bool>("restaurer");
    QTest::newRow("a link restored") << true;
    QTest::newRow("the list saved") << false;
  }
  void laisseSousUnNomPrive() {
    QFETCH(bool, restaurer);
    TempTree t;
    t.makeDir("P/cible");
    t.makeLink("P/lien", restaurer ? "/ancien" : "cible");
    t.makeFile("Listes/Alias_List.txt", ":lien\t:cible:\r\n");
    const QString P = reel(t.path("P")), listes = t.path("Listes");
    reglages().WinAlVrifExtLnk = false;
    reglages().DossTalias = P;
    ouvrir();
    choisirMode(restaurer ? 1 : 0);
    c<QCheckBox>("CheckBoxConfAlias")->setChecked(false);
    std::atomic<int> fait{0};
    TestSupport::sauverPuisRetirer(restaurer ? "lien" : "Alias_List.txt", "le leur", fait);
    Seams::pushFileAnswer(t.path("Listes/Alias_List.txt"));
    Seams::pushMessageAnswer(restaurer ? "Presse-papiers" : "Ok");
    QVERIFY(traiter());
    platform::detail::setStepHook({});
    if (fait != 2) QSKIP("this file system swaps no names");
    const QStringList laisses = restaurer ? TestSupport::laissesACote(P, "lien")
                                          : TestSupport::laissesACote(listes, "Alias_List.txt");
    QCOMPARE(laisses.size(), 1);
    QCOMPARE(TestSupport::readFile(laisses[0]), QByteArray("le leur"));
    const QString ligne = "Laissé sous : " + laisses[0];
    const Seams::ShownMessage boite = Seams::shownMessages().last();
    QCOMPARE(bips(), 1);
    if (restaurer) {
      QCOMPARE(boite.message, QString("Il y a eu un ou des problèmes pendant le traitement des Alias.\nVoir FAQ."));
      QVERIFY2(boite.explanation.startsWith(Puce + "#R") && boite.explanation.endsWith('\n' + ligne),
               qPrintable(boite.explanation));
      QVERIFY(QGuiApplication::clipboard()->text().endsWith('\n' + ligne));
    } else {
      QCOMPARE(boite.message, QString("Il y a eu un problème lors de l'enregistrement du fichier."));
      QCOMPARE(boite.explanation, ligne);
      QCOMPARE(boite.icon, int(Fncts::DlgWarning));
    }
  }

  // Restore mode: a cancelled dialog, or an empty file, starts no run.
  void restaurationSansListe() {
    TempTree t;
    t.makeDir("P");
    t.makeFile("vide.txt");
    reglages().DossTalias = t.path("P");
    ouvrir();
    choisirMode(1);
    Seams::pushFileAnswer(std::nullopt);
    QTest::mouseClick(c<QPushButton>("PushButtTraitAlias"), Qt::LeftButton);
    QVERIFY(!Occupation::instance().enCours(kAlias) && Occupation::instance().libre());
    Seams::pushFileAnswer(t.path("vide.txt"));
    QTest::mouseClick(c<QPushButton>("PushButtTraitAlias"), Qt::LeftButton);
    QVERIFY(!Occupation::instance().enCours(kAlias) && Occupation::instance().libre());
    QCOMPARE(reglages().FichTalias, t.path("vide.txt"));
    QVERIFY(Seams::soundSink()->sounds.isEmpty());
  }

  // The application asked to quit while this window is open: the quit waits
  // for the main window's protocol, which closes this window the ordinary
  // way (its frame and options saved), writes the preferences (the cleaner's
  // first name in its stored form) and quits, whichever window the quit
  // reaches first. Last: the program has quit.
  void quitter_data() {
    QTest::addColumn<bool>("principaleDabord");
    QTest::newRow("the quit event") << false;
    QTest::newRow("the quit reaching the main window first") << true;
  }
  void quitter() {
    QFETCH(bool, principaleDabord);
    reglages().NomsAnettTxt = {"Icon?", ".DS_Store"};
    reglages().NomsAnettDrp = {true, true};
    reglages().WinAlVrifExtLnk = true;
    WinAlDoss* w = ouvrir();
    QCOMPARE(reglages().NomsAnettTxt.first(), QString("Icon\r"));
    c<QCheckBox>("CheckBoxVrifExtLnk")->setChecked(false);
    const int x = principaleDabord ? 230 : 200;
    w->setGeometry(QRect(QPoint(x, 210), w->size()));
    int quitte = 0;
    prog.win().crochets.Quitter = [&quitte] { ++quitte; };
    if (principaleDabord) {
      const SortieProgramme::Portee enSortie;
      QVERIFY(!prog.win().close());  // refused there, finished by the quit timer
    } else {
      QEvent quit(QEvent::Quit);
      QVERIFY(QCoreApplication::sendEvent(qApp, &quit));  // refused, handed to the quit timer
    }
    QTRY_COMPARE_WITH_TIMEOUT(quitte, 1, TestSupport::kAttenteMs);
    QTRY_VERIFY_WITH_TIMEOUT(!WinAlDoss::instance(false), TestSupport::kAttenteMs);
    QCOMPARE(QPoint(reglages().CadresOutils[QStringLiteral("WinAlDoss")][0], reglages().CadresOutils[QStringLiteral("WinAlDoss")][1]), QPoint(x, 210));
    QVERIFY(!reglages().WinAlVrifExtLnk);
    QVERIFY(App::instance()->DrapOkQuit);
    const QString prefs = QString::fromUtf8(TestSupport::readFile(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        "/fr.Quenby.Brindlemorrow Datas/Brindlemorrow Prefs.txt"));
    QVERIFY(prefs.contains("Liste NomsAnettTxt :@: Icon?\t.DS_Store"));
    QVERIFY(prefs.contains(QString("Fenetre WinAlDoss :@: %1").arg(x)));
    // The program stays for the cleanup.
    prog.win().crochets.Quitter = {};
    App::instance()->DrapOkQuit = false;
    Fncts::AinitProg = true;
    Fncts::DrapMenu = true;
  }
};

QTEST_MAIN(TstWinAlDoss)
#include "tst_winaldoss.moc"
