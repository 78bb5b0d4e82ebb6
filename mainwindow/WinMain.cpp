/*
 * Builds the main window's form: each control is created at its design frame through the anchoring
 * helper, and its tab index is recorded in a per-window table so the keyboard order can be rebuilt
 * once every control exists. The constructor then joins the file list to the table view, creates
 * the renaming engine after the list, and links the preferences, the busy state and the
 * folder-window appearance tool window. appliquerOccupation turns controls on or off as the busy
 * state changes; the renaming options stay editable during a preview pass. An event filter on two
 * buttons hides their pop-up arrow labels while the pointer is over them. The destructor tears
 * down in reverse: the pending request, the list's job, the engine, the list, then this window's
 * tab records.
 */
#include "mainwindow/WinMain.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "app/App.h"
#include "mainwindow/MoteurWinMain.h"
#include "mainwindow/filelist/FileList.h"
#include "prefs/PrefsLien.h"
#include "texts/Localisation.h"
#include "tools/TableOutils.h"
#include "tools/WinIcDoss.h"
#include "util/Occupation.h"
#include "widgets/AncrageForm.h"
#include "widgets/BoutonSegment.h"
#include "widgets/BulleAide.h"
#include "widgets/Controle.h"
#include "widgets/EchelleForme.h"
#include "widgets/FlechesHautBas.h"
#include "widgets/GroupeRadio.h"
#include "widgets/RoueProgression.h"

namespace {
// Short names for the edge masks each control hands the anchoring helper as its locks.
constexpr Qt::Edges L = Qt::LeftEdge, T = Qt::TopEdge, R = Qt::RightEdge, B = Qt::BottomEdge;

// Tab position of each control within its container.
struct Tab {
  // The widget the control was created in; a group box's controls name the group box here.
  QWidget* container;
  // Order among the controls of the same container only; each group box starts its own count from
  // 0.
  int index;
  QWidget* w;
};
// One tab list per window, kept in a function-local static and built on first use; the destructor
// removes this window's entry.
QHash<const WinMain*, QList<Tab>>& tabs() {
  static QHash<const WinMain*, QList<Tab>> t;
  return t;
}
}  // namespace

WinMain::WinMain(QWidget* parent) : QMainWindow(parent) {
  BulleAide::installer();  // long help tags wrap, in this window and every later one
  // Must run first: it creates contenu_ and ancrage_, which every factory call in CreateControls
  // uses.
  Layout();
  CreateControls();
  EchelleForme::installer(contenu_, ancrage_);  // the form grows to the desktop's font
  fileList_ = new FileList(this);
  fileList_->attacherVue(ListBoxFich);
  // The titles were split from the localised tab-separated string in _CreateControls0.
  fileList_->modele()->setTitres(TitresColonnes);
  // The hooks read and write the last selected element in the application settings; with no App,
  // reading gives an empty string and writing drops the value.
  fileList_->hooks.DerEltSelect = [] { return App::exists() ? App::instance()->reglages().DerEltSelect : QString(); };
  fileList_->hooks.SetDerEltSelect = [](const QString& e) { if (App::exists()) App::instance()->reglages().DerEltSelect = e; };
  moteur_ = new MoteurWinMain(servicesMoteur());  // the renaming engine, after the list
  initOptions();
  // Keeps the list's font as created (the 11-point font set in _CreateControls0).
  policeListeDesign_ = ListBoxFich->font();
  // LabBlockUI holds the single label appended in _CreateControls1.
  LabBlockUI_Opening(LabBlockUI.first());
  // A getter and a setter bound to this window; the destructor removes them through
  // PrefsLien::retirer.
  PrefsLien::installer([this] { return recueillirPrefs(); },
                       [this](const PrefsFenetres& v) { appliquerPrefs(v); });
  App* app = App::instance();
  Occupation& occupation = Occupation::instance();
  // Each busy state the Occupation singleton applies reaches appliquerOccupation, which enables or
  // disables the controls.
  connect(&occupation, &Occupation::etatApplique, this, &WinMain::appliquerOccupation);
  suivreBascules();
  enregistrerCommandes();
  // The progress wheel is shown as soon as documents are being collected.
  connect(app, &App::documentsEnCollecte, this, [this] { ProgWheelTt->setVisible(true); });
  connect(app, &App::policeListeChangee, this, &WinMain::appliquerPoliceListe);
  // The folder-window appearance window lives as long as this window, docked beside it.
  WinIcDoss* ic = WinIcDoss::instance(true);
  ic->setFenetreSuivie(this);
  // Closing the tool window unselects its toggle, so the two never disagree.
  connect(ic, &WinIcDoss::fermee, this, [this] { SegButtWinIcDoss->setSegmentSelectionne(false); });
  // A quit asked by the tool window goes through TimerQuit: TimerQuit_Action then runs later from
  // the event loop, not inside the tool window's signal.
  connect(ic, &WinIcDoss::quitterDemande, this, [this] {
    TimerQuit->setSingleShot(true);
    TimerQuit->start();
  });
}

WinMain::~WinMain() {
  // A request still on its way must not answer a window that is going.
  if (repVerMaJ_) {
    // Disconnected before abort, because abort makes the reply emit finished, which must reach no
    // slot of this window.
    repVerMaJ_->disconnect();
    repVerMaJ_->abort();
  }
  // A job of the list cut short frees the interface while the window is whole.
  fileList_->interrompre();
  // The engine and the list watch some of the controls: they go before them.
  delete moteur_;
  // appliquerOccupation tests moteur_ for null, so any later call skips the engine instead of
  // touching a deleted one.
  moteur_ = nullptr;
  delete fileList_;
  fileList_ = nullptr;
  // Drops the getter and setter bound to this window.
  PrefsLien::retirer();
  // Deletes the tool window whose life began with instance(true) in the constructor.
  delete WinIcDoss::instance(false);
  // Without this the static table would keep records pointing at this window's deleted controls.
  tabs().remove(this);
}

void WinMain::Layout() {
  setObjectName("WinMain");
  setWindowTitle("Brindlemorrow");
  contenu_ = new QWidget(this);
  contenu_->setObjectName("WinMainContenu");
  // The form cannot shrink below MinWidth by MinHeight; the maximum is left very large.
  contenu_->setMinimumSize(MinWidth, MinHeight);
  contenu_->setMaximumSize(32000, 32000);
  setCentralWidget(contenu_);
  // Content and window both start at the design size, so the reference size given below matches
  // the first geometry.
  contenu_->resize(DesignWidth, DesignHeight);
  resize(DesignWidth, DesignHeight);
  // The title bar's full-screen button is hidden.
  setWindowFlag(Qt::WindowFullscreenButtonHint, false);
  ancrage_ = new AncrageForm(this);
  // Every control's frame is given against this design size; the helper repositions controls from
  // there according to their locks.
  ancrage_->setForme(contenu_, QSize(DesignWidth, DesignHeight));
}

namespace {
// The shared factory, with the control's place in its container's tab order.
template <class W>
W* creer(WinMain* win, AncrageForm* anc, const char* nom, QWidget* container, const QRect& cadreFenetre,
         Qt::Edges locks, int tab) {
  // The global factory; qualifying it with :: selects it over this overload. Frames are in window
  // coordinates even for a group box's child: CheckBoxPrefix at x 176 sits inside GroupBoxNom,
  // which starts at x 20.
  W* w = ::creer<W>(*anc, container, nom, cadreFenetre, locks);
  // Recorded for ordreTabulation, which runs once all three creation steps have added theirs.
  tabs()[win].append(Tab{container, tab, w});
  return w;
}

// Fields and labels take their colours from the palette (a dark desktop stays
// readable), where the form had white fields and black text.
QLineEdit* champ(QLineEdit* f, const QString& texte, Qt::Alignment align) {
  f->setText(texte);
  // Vertical centring is always added to the caller's horizontal alignment.
  f->setAlignment(align | Qt::AlignVCenter);
  f->setFrame(true);
  return f;
}

QLabel* etiquette(QLabel* l, const QString& texte, Qt::Alignment align) {
  l->setText(texte);
  l->setAlignment(align | Qt::AlignVCenter);
  // Labels take no selection or link clicks.
  l->setTextInteractionFlags(Qt::NoTextInteraction);
  return l;
}

void segment(BoutonSegment* b, const QString& caption) {
  b->setText(caption);
  // Every segment button starts unselected.
  b->setSegmentSelectionne(false);
}

QPushButton* bouton(QPushButton* b, const QString& caption, const QString& aide = {}) {
  b->setText(caption);
  if (!aide.isEmpty()) b->setToolTip(aide);
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}
}  // namespace

void WinMain::CreateControls() {
  _CreateControls0();
  _CreateControls1();
  _CreateControls2();
  // Runs last: it needs the tab records of every control made by the three steps above.
  ordreTabulation();
}

void WinMain::_CreateControls0() {
  QWidget* w = contenu_;
  // One help text shared by the up-down arrows created in this step.
  const QString upDownHT = Localisation::UpDownArr_HT();

  // The only control here locked to all four edges: the list takes both the form's width and
  // height changes.
  ListBoxFich = creer<QTableView>(this, ancrage_, "ListBoxFich", w, {20, 14, 780, 156}, L | T | R | B, 0);
  // The localised titles come as one tab-separated string, one title per column.
  TitresColonnes = Localisation::ListBoxFichTitre().split('\t');
  ListBoxFich->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListBoxFich->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListBoxFich->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ListBoxFich->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListBoxFich->setShowGrid(false);
  ListBoxFich->setDragDropMode(QAbstractItemView::NoDragDrop);
  ListBoxFich->setDragEnabled(false);
  ListBoxFich->setAcceptDrops(false);  // switched on at opening
  ListBoxFich->verticalHeader()->hide();
  ListBoxFich->horizontalHeader()->setSectionsMovable(false);
  ListBoxFich->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Clicking a header does not re-sort; rows keep the list's own order.
  ListBoxFich->setSortingEnabled(false);
  {
    QFont f = ListBoxFich->font();
    // A fixed 11-point list font, whatever the desktop's default.
    f.setPointSize(11);
    ListBoxFich->setFont(f);
  }

  // Window tab index 20; its own controls use indexes 0 to 16, which ordreTabulation inserts where
  // index 20 falls.
  GroupBoxNom = creer<QGroupBox>(this, ancrage_, "GroupBoxNom", w, {20, 259, 566, 120}, L | R | B, 20);
  GroupBoxNom->setTitle(Localisation::GrBoxNom());
  QGroupBox* g = GroupBoxNom;
  CheckBoxEpureNom = creer<QCheckBox>(this, ancrage_, "CheckBoxEpureNom", g, {176, 350, 160, 20}, L | T, 9);
  CheckBoxEpureNom->setText(Localisation::ChBoxEpureNom());
  CheckBoxPrefix = creer<QCheckBox>(this, ancrage_, "CheckBoxPrefix", g, {176, 306, 104, 20}, L | T, 5);
  CheckBoxPrefix->setText(Localisation::ChBoxPrefix());
  CheckBoxSuffix = creer<QCheckBox>(this, ancrage_, "CheckBoxSuffix", g, {176, 328, 104, 20}, L | T, 7);
  CheckBoxSuffix->setText(Localisation::ChBoxSuffix());
  // Fields use the palette's colours, so a dark desktop stays readable.
  TextFieldPrefix = champ(creer<QLineEdit>(this, ancrage_, "TextFieldPrefix", g, {288, 305, 286, 22}, L | T | R, 6),
                          "A-", Qt::AlignLeft);
  TextFieldSuffix = champ(creer<QLineEdit>(this, ancrage_, "TextFieldSuffix", g, {288, 327, 286, 22}, L | T | R, 8),
                          "-B", Qt::AlignLeft);
  TextFieldRechTxt = champ(
      creer<QLineEdit>(this, ancrage_, "TextFieldRechTxt", g, {288, 283, 124, 22}, L | T | R, 2), "ABC", Qt::AlignLeft);
  CheckBoxRemplTxt = creer<QCheckBox>(this, ancrage_, "CheckBoxRemplTxt", g, {176, 284, 104, 20}, L | T, 1);
  CheckBoxRemplTxt->setText(Localisation::ChBoxRemplTxt());
  // Locked to top and right: the count field and its arrows follow the group's right side, not its
  // left.
  TextFieldAjPSfix =
      champ(creer<QLineEdit>(this, ancrage_, "TextFieldAjPSfix", g, {492, 349, 65, 22}, T | R, 12), "999", Qt::AlignRight);
  TextFieldAjPSfix->setToolTip(Localisation::TxtFieldAjPSfix_HT());
  UpDwnArrAjPSfix = creer<FlechesHautBas>(this, ancrage_, "UpDwnArrAjPSfix", g, {561, 349, 13, 23}, T | R, 13);
  UpDwnArrAjPSfix->setToolTip(upDownHT);
  LabelPlusMoins =
      etiquette(creer<QLabel>(this, ancrage_, "LabelPlusMoins", g, {478, 350, 12, 20}, T | R, 11), "±", Qt::AlignRight);
  TextFieldRemplTxt = champ(
      creer<QLineEdit>(this, ancrage_, "TextFieldRemplTxt", g, {450, 283, 124, 22}, T | R, 4), "ABC", Qt::AlignLeft);
  LabelPar = etiquette(creer<QLabel>(this, ancrage_, "LabelPar", g, {416, 284, 30, 20}, T | R, 3),
                       Localisation::StTextPar(), Qt::AlignHCenter);
  CheckBoxCasseSbl = creer<QCheckBox>(this, ancrage_, "CheckBoxCasseSbl", g, {345, 350, 45, 20}, L | T, 10);
  CheckBoxCasseSbl->setText(Localisation::ChBoxCasseSbl());
  CheckBoxCasseSbl->setToolTip(Localisation::ChBoxCasseSbl_HT());
  CheckBoxCasseSbl->setChecked(true);
  RadGrpCasseNom = creer<GroupeRadio>(this, ancrage_, "RadGrpCasseNom", g, {34, 284, 120, 89}, L | T, 0);
  // These captions are fixed strings, not fetched through Localisation.
  RadGrpCasseNom->setItems(QStringList{"Laisser", "Minuscule", "Majuscule", "Capitale"});
  RadGrpCasseNom->setSelectedIndex(0);
  LabelMultip =
      etiquette(creer<QLabel>(this, ancrage_, "LabelMultip", g, {402, 350, 12, 20}, T | R, 14), "×", Qt::AlignRight);
  TextFieldMtPSfix =
      champ(creer<QLineEdit>(this, ancrage_, "TextFieldMtPSfix", g, {416, 349, 35, 22}, T | R, 15), "999", Qt::AlignRight);
  TextFieldMtPSfix->setToolTip(Localisation::TxtFieldMtPSfix_HT());
  UpDwnArrMtPSfix = creer<FlechesHautBas>(this, ancrage_, "UpDwnArrMtPSfix", g, {455, 349, 13, 23}, T | R, 16);
  UpDwnArrMtPSfix->setToolTip(upDownHT);

  GroupBoxExtCasse = creer<QGroupBox>(this, ancrage_, "GroupBoxExtCasse", w, {247, 391, 150, 120}, L | B, 23);
  GroupBoxExtCasse->setTitle(" ");
  // In window coordinates: x 261 is 14 to the right of the box's 247.
  RadGrpCasseExt =
      creer<GroupeRadio>(this, ancrage_, "RadGrpCasseExt", GroupBoxExtCasse, {261, 416, 120, 89}, L | T, 4);
  RadGrpCasseExt->setItems(QStringList{"Laisser", "Minuscule", "Majuscule", "Capitale"});
  RadGrpCasseExt->setSelectedIndex(0);
  GroupBoxExtMasq = creer<QGroupBox>(this, ancrage_, "GroupBoxExtMasq", w, {404, 391, 150, 98}, L | B, 24);
  GroupBoxExtMasq->setTitle(" ");
  RadGrpMasqueExt =
      creer<GroupeRadio>(this, ancrage_, "RadGrpMasqueExt", GroupBoxExtMasq, {418, 416, 120, 67}, L | T, 3);
  RadGrpMasqueExt->setItems(QStringList{"Laisser", "Masquer", "Afficher"});
  RadGrpMasqueExt->setSelectedIndex(0);
  GroupBoxExtAdd = creer<QGroupBox>(this, ancrage_, "GroupBoxExtAdd", w, {20, 391, 220, 120}, L | B, 22);
  GroupBoxExtAdd->setTitle(Localisation::GrBoxExt());
  TextFieldAjoutExt = champ(
      creer<QLineEdit>(this, ancrage_, "TextFieldAjoutExt", GroupBoxExtAdd, {162, 437, 66, 22}, L | T, 1), ".txt",
      Qt::AlignLeft);
  SegButtListExt = creer<BoutonSegment>(this, ancrage_, "SegButtListExt", GroupBoxExtAdd, {160, 459, 24, 24}, L | T, 2);
  SegButtListExt->setToolTip(Localisation::Btn_AffListExt_HT());
  segment(SegButtListExt, "☰");
  RadGrpAjoutExt = creer<GroupeRadio>(this, ancrage_, "RadGrpAjoutExt", GroupBoxExtAdd, {34, 416, 120, 89}, L | T, 0);
  RadGrpAjoutExt->setItems(QStringList{"Laisser", "Ajouter", "Ajout auto", "Supprimer"});
  RadGrpAjoutExt->setSelectedIndex(0);

  CheckBoxContDoss = creer<QCheckBox>(this, ancrage_, "CheckBoxContDoss", w, {20, 205, 240, 20}, L | B, 13);
  CheckBoxContDoss->setText(Localisation::ChBoxContDoss());
  TextFieldNivSsDoss = champ(
      creer<QLineEdit>(this, ancrage_, "TextFieldNivSsDoss", w, {264, 228, 50, 22}, L | B, 16), "10", Qt::AlignRight);
  // At most four digits; the text is set again after the mask so the field shows 10 under it.
  TextFieldNivSsDoss->setInputMask("9999");
  TextFieldNivSsDoss->setText("10");
  // Its caption switches between the process and stop texts in appliquerOccupation.
  PushButtTraiter = bouton(creer<QPushButton>(this, ancrage_, "PushButtTraiter", w, {680, 530, 120, 20}, R | B, 33),
                           Localisation::Btn_Traiter());
}

void WinMain::_CreateControls1() {
  QWidget* w = contenu_;
  ProgWheelTt = creer<RoueProgression>(this, ancrage_, "ProgWheelTt", w, {621, 532, 16, 16}, R | B, 30);
  // Hidden until documents are being collected.
  ProgWheelTt->setVisible(false);
  CheckBoxMajIcFinder = creer<QCheckBox>(this, ancrage_, "CheckBoxMajIcFinder", w, {20, 550, 350, 20}, L | B, 29);
  CheckBoxMajIcFinder->setText(Localisation::ChBoxMajIcFinder());
  // Hidden here and kept disabled by appliquerOccupation.
  CheckBoxMajIcFinder->setVisible(false);
  StaticTextNivSsDoss = etiquette(
      creer<QLabel>(this, ancrage_, "StaticTextNivSsDoss", w, {20, 229, 240, 20}, L | B, 15),
      Localisation::StTextNivSsDoss(), Qt::AlignLeft);
  CheckBoxEffTypeCreat = creer<QCheckBox>(this, ancrage_, "CheckBoxEffTypeCreat", w, {404, 491, 206, 20}, L | B, 25);
  CheckBoxEffTypeCreat->setText(Localisation::ChBoxEffTypeCreat());
  CheckBoxEffTypeCreat->setEnabled(false);
  CheckBoxAliasOrg = creer<QCheckBox>(this, ancrage_, "CheckBoxAliasOrg", w, {335, 229, 240, 20}, L | B, 17);
  CheckBoxAliasOrg->setText(Localisation::ChBoxAliasOrg());
  CheckBoxAliasOrg->setChecked(true);
  CheckBoxListSsDoss = creer<QCheckBox>(this, ancrage_, "CheckBoxListSsDoss", w, {335, 205, 240, 20}, L | B, 14);
  CheckBoxListSsDoss->setText(Localisation::ChBoxListSsDoss());

  GroupBoxDateModif = creer<QGroupBox>(this, ancrage_, "GroupBoxDateModif", w, {600, 259, 200, 120}, R | B, 21);
  GroupBoxDateModif->setTitle(Localisation::GrBoxDateModif());
  QGroupBox* g = GroupBoxDateModif;
  TextFieldSec =
      champ(creer<QLineEdit>(this, ancrage_, "TextFieldSec", g, {647, 327, 112, 22}, L | T, 2), "999", Qt::AlignRight);
  StaticTextSec = etiquette(creer<QLabel>(this, ancrage_, "StaticTextSec", g, {763, 328, 12, 20}, L | T, 3),
                            Localisation::StTextSec(), Qt::AlignLeft);
  TextFieldDateH = champ(creer<QLineEdit>(this, ancrage_, "TextFieldDateH", g, {614, 350, 174, 22}, L | T, 5),
                         "13/03/2009 19:03:02", Qt::AlignLeft);
  TextFieldDateH->setReadOnly(true);
  UpDwnArrSec = creer<FlechesHautBas>(this, ancrage_, "UpDwnArrSec", g, {775, 327, 13, 23}, L | T, 4);
  UpDwnArrSec->setToolTip(Localisation::UpDownArr_HT());
  SegButtCalend = creer<BoutonSegment>(this, ancrage_, "SegButtCalend", g, {760, 305, 24, 24}, L | T, 1);
  // The form's "⧲" is in no font this platform ships: a calendar-like grid instead.
  segment(SegButtCalend, "▦");
  RadGrpModifDate = creer<GroupeRadio>(this, ancrage_, "RadGrpModifDate", g, {614, 284, 120, 67}, L | T, 0);
  RadGrpModifDate->setItems(QStringList{"Laisser", "Date et heure", "±"});
  RadGrpModifDate->setSelectedIndex(0);
  // The seconds field lies over the radio group's area: keep it (and the
  // controls beside it) above the group so they take their own clicks.
  TextFieldSec->raise();
  StaticTextSec->raise();
  UpDwnArrSec->raise();
  SegButtCalend->raise();
  TextFieldDateH->raise();

  // Every timer made here is single-shot: each fires once per start.
  auto minuterie = [this](const char* nom, int periode) {
    auto* t = new QTimer(this);
    t->setObjectName(QString::fromLatin1(nom));
    t->setInterval(periode);
    t->setSingleShot(true);
    return t;
  };
  TimerTrait = minuterie("TimerTrait", 10);
  // No edges locked; being NoFocus, it is left out of the keyboard order.
  CanvDrag = creer<QWidget>(this, ancrage_, "CanvDrag", w, {591, 546, 20, 20}, Qt::Edges(), 35);
  CanvDrag->setVisible(false);
  CanvDrag->setEnabled(false);
  CanvDrag->setAttribute(Qt::WA_TranslucentBackground);
  CanvDrag->setFocusPolicy(Qt::NoFocus);
  // Connected to TimerVerMaJ_Action in _CreateControls2.
  TimerVerMaJ = minuterie("TimerVerMaJ", 1);
  PushButtPressPapList = bouton(
      // "⧉" is in no font this platform ships: a shadowed square reads as "copy".
      creer<QPushButton>(this, ancrage_, "PushButtPressPapList", w, {49, 175, 26, 20}, L | B, 3), "❐",
      Localisation::Btn_PressPapList_HT());
  // Click focus only: lacking TabFocus, ordreTabulation leaves it out of the keyboard order.
  PushButtPressPapList->setFocusPolicy(Qt::ClickFocus);
  PushButtReordNoList = bouton(
      creer<QPushButton>(this, ancrage_, "PushButtReordNoList", w, {20, 175, 26, 20}, L | B, 2), "⇅",
      Localisation::Btn_ReordNoList_HT());
  PushButtReordNoList->setFocusPolicy(Qt::ClickFocus);
  GroupBoxVerrouill = creer<QGroupBox>(this, ancrage_, "GroupBoxVerrouill", w, {586, 391, 150, 98}, L | B, 26);
  GroupBoxVerrouill->setTitle(Localisation::GrBoxVerrouill());
  RadGrpVerrouil =
      creer<GroupeRadio>(this, ancrage_, "RadGrpVerrouil", GroupBoxVerrouill, {600, 416, 120, 67}, L | T, 3);
  RadGrpVerrouil->setItems(QStringList{"Laisser", "Déverrouiller", "Verrouiller"});
  RadGrpVerrouil->setSelectedIndex(0);
  // Started by the tool window's quit request; its timeout runs TimerQuit_Action.
  TimerQuit = minuterie("TimerQuit", 10);
  {
    QLabel* lab = etiquette(creer<QLabel>(this, ancrage_, "LabBlockUI", w, {0, 0, 16, 16}, L | T, 34), "UI",
                            Qt::AlignHCenter);
    QPalette p = lab->palette();
    // Pure red text; the label stays hidden at the form's top left corner.
    p.setColor(QPalette::WindowText, QColor(0xFF, 0, 0));
    lab->setPalette(p);
    lab->setVisible(false);
    LabBlockUI.append(lab);
  }
  // The row of small buttons at y 175 is locked right and bottom, next to PushButtDelList.
  PushButtHash = bouton(creer<QPushButton>(this, ancrage_, "PushButtHash", w, {629, 175, 26, 20}, R | B, 6), "※",
                        Localisation::Btn_Hash_HT());
  PushButtInfo = bouton(creer<QPushButton>(this, ancrage_, "PushButtInfo", w, {658, 175, 26, 20}, R | B, 7), "?",
                        Localisation::Btn_Info_HT());
  PushButtAddDoss = bouton(creer<QPushButton>(this, ancrage_, "PushButtAddDoss", w, {687, 175, 26, 20}, R | B, 8), "ƒ",
                           Localisation::Btn_AddDoss_HT());
  PushButtAddFich = bouton(creer<QPushButton>(this, ancrage_, "PushButtAddFich", w, {716, 175, 26, 20}, R | B, 9), "+",
                           Localisation::Btn_AddFich_HT());
  PushButtDelElt = bouton(creer<QPushButton>(this, ancrage_, "PushButtDelElt", w, {745, 175, 26, 20}, R | B, 10), "-",
                          Localisation::Btn_Del_HT());
}

void WinMain::_CreateControls2() {
  QWidget* w = contenu_;
  SegButtWinIcDoss = creer<BoutonSegment>(this, ancrage_, "SegButtWinIcDoss", w, {676, 228, 124, 24}, R | B, 19);
  segment(SegButtWinIcDoss, Localisation::Btn_WinIc());
  // Pressing the toggle opens or closes the tool window through SegButtWinIcDoss_Pressed.
  connect(SegButtWinIcDoss, &BoutonSegment::Pressed, this, &WinMain::SegButtWinIcDoss_Pressed);
  PushButtDebug = bouton(creer<QPushButton>(this, ancrage_, "PushButtDebug", w, {100, 175, 80, 20}, L | B, 4),
                         "Debug Butt");
  PushButtDebug->setVisible(false);
  connect(PushButtDebug, &QPushButton::clicked, this, &WinMain::PushButtDebug_Pressed);
  TextFieldTest =
      champ(creer<QLineEdit>(this, ancrage_, "TextFieldTest", w, {190, 174, 411, 22}, L | R | B, 5), "", Qt::AlignLeft);
  TextFieldTest->setVisible(false);
  PushButtDelList = bouton(creer<QPushButton>(this, ancrage_, "PushButtDelList", w, {774, 175, 26, 20}, R | B, 11), "Ø",
                           Localisation::Btn_DelList_HT());
  // A right click emits customContextMenuRequested instead of showing Qt's default menu.
  PushButtDelList->setContextMenuPolicy(Qt::CustomContextMenu);
  PushButtResetReg = bouton(creer<QPushButton>(this, ancrage_, "PushButtResetReg", w, {646, 529, 26, 20}, R | B, 31),
                            "◀", Localisation::Btn_ResetReg_HT());
  PushButtResetReg->setContextMenuPolicy(Qt::CustomContextMenu);
  // Owned by the window; the destructor aborts its pending reply, repVerMaJ_.
  URLCnctVerMaJ = new QNetworkAccessManager(this);
  URLCnctVerMaJ->setObjectName("URLCnctVerMaJ");
  connect(TimerVerMaJ, &QTimer::timeout, this, &WinMain::TimerVerMaJ_Action);
  connect(TimerQuit, &QTimer::timeout, this, &WinMain::TimerQuit_Action);
  // Makes the small pop-up arrow labels drawn over their buttons' corners.
  auto fleche = [this, w](const char* nom, const QRect& r, int tab) {
    QLabel* l = etiquette(creer<QLabel>(this, ancrage_, nom, w, r, R | B, tab), "▼", Qt::AlignLeft);
    QFont f = l->font();
    f.setPointSize(8);
    l->setFont(f);
    // Clicks go through the arrow to its button; the button's hover tells
    // when the pointer is over the arrow.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
  };
  // At 791 to 799 across and 184 to 196 down, it lies on the lower right of PushButtDelList, which
  // spans 774 to 800 by 175 to 195.
  LabPopArwDelList = fleche("LabPopArwDelList", {791, 184, 8, 12}, 12);
  // Spans 663 to 671 by 538 to 550, over the lower right of PushButtResetReg (646 to 672 by 529 to
  // 549).
  LabPopArwResetReg = fleche("LabPopArwResetReg", {663, 538, 8, 12}, 32);
  // The tool toggles are created here, before CheckBoxListInvis.
  creerBascules();
  CheckBoxListInvis = creer<QCheckBox>(this, ancrage_, "CheckBoxListInvis", w, {600, 205, 200, 20}, L | B, 18);
  CheckBoxListInvis->setText(Localisation::ChBoxListInvis());
  CheckBoxListInvis->setToolTip(Localisation::ChBoxListInvis_HT());
  // The arrow labels lie over their buttons' corners.
  LabPopArwDelList->raise();
  LabPopArwResetReg->raise();
  // Hover events let eventFilter follow the pointer across each button, where its arrow lies.
  for (QPushButton* b : {PushButtDelList, PushButtResetReg}) {
    b->setAttribute(Qt::WA_Hover);
    b->installEventFilter(this);
  }
}

// One toggle per tool window, where its row puts it.
void WinMain::creerBascules() {
  // One toggle per TableOutils row, placed with that row's frame and tab index.
  for (const OutilFenetre& o : TableOutils::lignes()) {
    auto* b = creer<BoutonSegment>(this, ancrage_, o.bascule, contenu_, o.cadreBascule, L | B, o.ordreBascule);
    segment(b, o.titre(QString()));
    bascules_.append({&o, b});
    // The lambda captures the index, not the element: a later append may move bascules_'s storage,
    // while the index keeps reaching the right entry.
    connect(b, &BoutonSegment::Pressed, this, [this, i = bascules_.size() - 1] { basculerFenetre(bascules_[i]); });
  }
}

void WinMain::ordreTabulation() {
  // Keyboard order: the window's controls by tab index; a group box's own
  // controls come, by their tab index, where the group box stands.
  const QList<Tab>& all = tabs().value(this);
  // A std::function, so the lambda can call itself for group boxes nested in the container.
  std::function<void(QWidget*, QList<QWidget*>&)> aplatir = [&](QWidget* container, QList<QWidget*>& out) {
    QList<Tab> ici;
    for (const Tab& t : all)
      if (t.container == container) ici.append(t);
    // Stable: equal indexes keep their creation order.
    std::stable_sort(ici.begin(), ici.end(), [](const Tab& a, const Tab& b) { return a.index < b.index; });
    for (const Tab& t : ici) {
      // A group box itself never joins the order; its controls take its place. In GroupBoxNom this
      // gives the four case radio buttons (0), CheckBoxRemplTxt (1), TextFieldRechTxt (2), then
      // LabelPar (3) is skipped as a label.
      if (qobject_cast<QGroupBox*>(t.w)) {
        aplatir(t.w, out);
      } else if (auto* rg = qobject_cast<GroupeRadio*>(t.w)) {
        // A radio group gives each of its buttons in item order.
        for (int i = 0; i < rg->count(); ++i) out.append(rg->bouton(i));
      } else if (t.w->focusPolicy() & Qt::TabFocus) {
        out.append(t.w);
      }
    }
  };
  QList<QWidget*> ordre;
  aplatir(contenu_, ordre);
  // Chains each widget to the next; with fewer than two widgets, nothing is set.
  for (int i = 1; i < ordre.size(); ++i) QWidget::setTabOrder(ordre[i - 1], ordre[i]);
}

bool WinMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PushButtDelList || watched == PushButtResetReg) {
    auto* b = static_cast<QPushButton*>(watched);
    // Each watched button has its own arrow label.
    QLabel* l = b == PushButtDelList ? LabPopArwDelList : LabPopArwResetReg;
    const auto t = event->type();
    if (t == QEvent::HoverEnter || t == QEvent::HoverMove) {
      // The hover position is in the button's coordinates; it is mapped into the label's parent,
      // where the label's geometry is given.
      const QPoint p = b->mapTo(l->parentWidget(), static_cast<QHoverEvent*>(event)->position().toPoint());
      // Visibility changes only on a crossing: hide when the pointer is over a shown arrow, show
      // again when it is away from a hidden one, so moves within one side change nothing.
      const bool dessus = l->geometry().contains(p);
      if (dessus && l->isVisible()) LabPopArw_MouseEnter(l);
      else if (!dessus && !l->isVisible()) LabPopArw_MouseExit(l);
    } else if (t == QEvent::HoverLeave && !l->isVisible()) {
      LabPopArw_MouseExit(l);
    }
  }
  // The event goes on to the base filter.
  return QMainWindow::eventFilter(watched, event);
}

void WinMain::LabPopArw_MouseEnter(QLabel* label) { label->setVisible(false); }

void WinMain::LabPopArw_MouseExit(QLabel* label) {
  // A disabled arrow stays hidden: appliquerOccupation disables and hides both arrows while the
  // list is busy.
  if (label->isEnabled()) label->setVisible(true);
}

void WinMain::ActButtAddFich(const QString& item) { fileList_->ActButtAddFich(item); }
void WinMain::ActButtAddDoss(const QString& item) { fileList_->ActButtAddDoss(item); }
void WinMain::ActButtTraiter() { moteur_->ActButtTraiter(); }

void WinMain::appliquerOccupation(bool D) {
  // D is true while the list is free; these list and folder controls simply follow it.
  for (QWidget* c : {static_cast<QWidget*>(PushButtPressPapList), static_cast<QWidget*>(PushButtReordNoList),
                     static_cast<QWidget*>(PushButtHash), static_cast<QWidget*>(PushButtInfo),
                     static_cast<QWidget*>(PushButtAddDoss), static_cast<QWidget*>(PushButtAddFich),
                     static_cast<QWidget*>(PushButtDelElt), static_cast<QWidget*>(PushButtDelList),
                     static_cast<QWidget*>(CheckBoxAliasOrg), static_cast<QWidget*>(CheckBoxContDoss)})
    c->setEnabled(D);
  // The folder-window appearance toggle and its refresh option stay off on this platform.
  SegButtWinIcDoss->setEnabled(false);
  CheckBoxMajIcFinder->setEnabled(false);
  // The subfolder depth field and the two listing options also need CheckBoxContDoss checked: a
  // free list with the box unchecked leaves them off.
  const bool X = D && CheckBoxContDoss->isChecked();
  for (QWidget* c : {static_cast<QWidget*>(TextFieldNivSsDoss), static_cast<QWidget*>(CheckBoxListSsDoss),
                     static_cast<QWidget*>(CheckBoxListInvis)})
    c->setEnabled(X);
  // The renaming options stay editable while a preview pass runs: an edit
  // starts the pass over, and no key typed meanwhile is lost.
  const bool options = D || (moteur_ && moteur_->optionsModifiables());
  for (QWidget* c : std::initializer_list<QWidget*>{
           CheckBoxRemplTxt, TextFieldRechTxt, TextFieldRemplTxt, UpDwnArrMtPSfix, TextFieldMtPSfix, UpDwnArrAjPSfix,
           TextFieldAjPSfix, CheckBoxPrefix, TextFieldPrefix, CheckBoxSuffix, TextFieldSuffix, CheckBoxEpureNom,
           CheckBoxCasseSbl, RadGrpCasseNom, RadGrpModifDate, RadGrpAjoutExt, RadGrpCasseExt, RadGrpMasqueExt,
           RadGrpVerrouil, TextFieldAjoutExt, UpDwnArrSec, TextFieldSec})
    c->setEnabled(options);
  // These buttons follow D even while a preview pass runs.
  for (QWidget* c : std::initializer_list<QWidget*>{PushButtResetReg, SegButtListExt, SegButtCalend})
    c->setEnabled(D);
  for (const Bascule& b : bascules_) b.bouton->setEnabled(D);
  // Disabling and hiding the arrows together means LabPopArw_MouseExit cannot show one again while
  // the list is busy.
  for (QLabel* l : {LabPopArwDelList, LabPopArwResetReg}) {
    l->setEnabled(D);
    l->setVisible(D);
  }
  // Free: the process caption; busy: the stop caption, the same button then asking for a stop.
  PushButtTraiter->setText(D ? Localisation::Btn_Traiter() : Localisation::Btn_Arreter());
}
