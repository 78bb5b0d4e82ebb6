/*
 * Builds a fixed-size tool window of radio groups whose first item is always the localized "leave"
 * choice; three of them have a dependent control (size popup, sort popup, or icon-size slider with
 * a checkbox) that is enabled only while their second item is selected. The window state is copied
 * out to and back in from a PrefsFenetres value through recueillirPrefs and appliquerPrefs.
 * RePosFenetr places the window against a followed main window with RePosCalc, using a placement
 * memory and screen size shared by every instance. Closing normally hides the window instead of
 * destroying it, and Escape asks the running job to stop.
 */
#include "tools/WinIcDoss.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSlider>
#include <QTimer>

#include "app/App.h"
#include "app/PlaySound.h"
#include "platform/KeyState.h"
#include "texts/Localisation.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"
#include "widgets/BlockLabel.h"
#include "widgets/Controle.h"
#include "widgets/EchelleForme.h"
#include "widgets/GroupeRadio.h"
#include "widgets/WindowHelpers.h"

namespace {
// A QPointer becomes null once the window object is destroyed, so instance() can then build a new
// one.
QPointer<WinIcDoss> gInstance;
// An invalid QSize by default, so tailleEcran uses the real screen until setTailleEcranTest stores
// a valid size.
QSize gEcranTest;
}  // namespace

// A function-local static created on the first call, so what RePosCalc::placer records survives
// the window being destroyed and rebuilt.
RePosCalc::Memoire& WinIcDoss::memoire() {
  static RePosCalc::Memoire m;
  return m;
}

void WinIcDoss::setTailleEcranTest(const QSize& taille) { gEcranTest = taille; }

// Returns the single window, building it on first use when create is true; with create false and
// no window, it returns nullptr. A new top-level widget stays hidden until it is shown.
WinIcDoss* WinIcDoss::instance(bool create) {
  if (!gInstance && create) gInstance = new WinIcDoss();
  return gInstance.data();
}

WinIcDoss::~WinIcDoss() = default;

// CustomizeWindowHint with only the title and close hints leaves the frame without minimize or
// maximize buttons.
WinIcDoss::WinIcDoss() : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                              Qt::CustomizeWindowHint) {
  setObjectName("WinIcDoss");
  // Closing must not destroy the object: Event_CancelClosing hides it instead, so gInstance keeps
  // pointing at it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(Localisation::Btn_WinIc());
  setFixedSize(Largeur, Hauteur);
  const QPoint o0(0, 0);

  // Each group box is placed with its rectangle in window coordinates, using the window origin
  // (0,0).
  auto groupe = [this, &o0](const char* nom, QRect r, const QString& titre) {
    auto* g = creer<QGroupBox>(this, nom, r, o0);
    g->setTitle(titre);
    return g;
  };
  // The children also get window-coordinate rectangles, with their group's top-left corner passed
  // as the origin, and each one starts on item 0.
  auto radios = [](QGroupBox* g, const char* nom, QRect r, const QStringList& items) {
    auto* rg = creer<GroupeRadio>(g, nom, r, g->geometry().topLeft());
    rg->setItems(items);
    rg->setSelectedIndex(0);
    return rg;
  };
  // Placeholder labels that Event_Opening replaces with the localized texts.
  const QStringList laisserMasquerAfficher{"Laisser", "Masquer", "Afficher"};

  GroupBoxWinTB = groupe("GroupBoxWinTB", {20, 7, 220, 98}, Localisation::GrBoxWinTB());
  RadGrpBarOutilsF = radios(GroupBoxWinTB, "RadGrpBarOutilsF", {34, 32, 120, 67}, laisserMasquerAfficher);
  GroupBoxTaillicon = groupe("GroupBoxTaillicon", {20, 315, 454, 76}, Localisation::GrBoxTaillicon());
  // The second item is a blank label that SliderTaillicon_ValueChanged later fills with the slider
  // value.
  RadGrpTaillicon = radios(GroupBoxTaillicon, "RadGrpTaillicon", {34, 340, 120, 45}, {"Laisser", " "});
  SliderTaillicon = creer<QSlider>(GroupBoxTaillicon, "SliderTaillicon", {84, 362, 371, 23},
                                   GroupBoxTaillicon->geometry().topLeft());
  SliderTaillicon->setOrientation(Qt::Horizontal);
  // The range is 16 to 512; the start value is 16, while ResetReglages uses 32.
  SliderTaillicon->setRange(16, 512);
  SliderTaillicon->setSingleStep(1);
  SliderTaillicon->setPageStep(12);
  SliderTaillicon->setTickPosition(QSlider::NoTicks);
  SliderTaillicon->setTracking(true);
  SliderTaillicon->setValue(16);
  CheckBoxTicIgQDoss = creer<QCheckBox>(GroupBoxTaillicon, "CheckBoxTicIgQDoss", {166, 340, 289, 20},
                                        GroupBoxTaillicon->geometry().topLeft());
  CheckBoxTicIgQDoss->setText(Localisation::ChBoxTicIgQDoss());
  GroupBoxPosTxt = groupe("GroupBoxPosTxt", {254, 7, 220, 98}, Localisation::GrBoxPosTxt());
  RadGrpPosTxt = radios(GroupBoxPosTxt, "RadGrpPosTxt", {268, 32, 120, 67}, {"Laisser", "En Bas", "À droite"});
  GroupBoxTaillTxt = groupe("GroupBoxTaillTxt", {20, 227, 180, 76}, Localisation::GrBoxTaillTxt());
  RadGrpTaillTxt = radios(GroupBoxTaillTxt, "RadGrpTaillTxt", {34, 252, 120, 45}, {"Laisser", " "});
  PopupTaillTxt = creer<QComboBox>(GroupBoxTaillTxt, "PopupTaillTxt", {61, 274, 60, 20},
                                   GroupBoxTaillTxt->geometry().topLeft());
  // The sizes run from 10 to 16, so index 2 selects "12"; ResetReglages returns to that same
  // index.
  PopupTaillTxt->addItems({"10", "11", "12", "13", "14", "15", "16"});
  PopupTaillTxt->setCurrentIndex(2);
  GroupBoxRang = groupe("GroupBoxRang", {214, 227, 260, 76}, Localisation::GrBoxRang());
  RadGrpRang = radios(GroupBoxRang, "RadGrpRang", {228, 252, 120, 45}, {"Laisser", " "});
  PopupRang = creer<QComboBox>(GroupBoxRang, "PopupRang", {255, 274, 200, 20}, GroupBoxRang->geometry().topLeft());
  // The sort choices come from a single localized string, one item per carriage-return-separated
  // part.
  PopupRang->addItems(Localisation::PopMenuRang().split('\r'));
  PopupRang->setCurrentIndex(0);
  GroupBoxAffInfoF =
      groupe("GroupBoxAffInfoF", {20, 117, 220, 98}, Localisation::GrBoxAffInfoF());
  RadGrpAffInfoF = radios(GroupBoxAffInfoF, "RadGrpAffInfoF", {34, 142, 120, 67}, laisserMasquerAfficher);
  GroupBoxApIcon = groupe("GroupBoxApIcon", {254, 117, 220, 98}, Localisation::GrBoxApIcon());
  RadGrpApIcon = radios(GroupBoxApIcon, "RadGrpApIcon", {268, 142, 120, 67}, laisserMasquerAfficher);
  LabBlockUI.append(Fncts::CreerLabBlockUI(this));
  Fncts::PreparerLabBlockUI(this, LabBlockUI);
  // The dependents stand beside the second item: keep them above the groups.
  PopupTaillTxt->raise();
  PopupRang->raise();
  SliderTaillicon->raise();
  CheckBoxTicIgQDoss->raise();

  connect(RadGrpTaillicon, &GroupeRadio::SelectionChanged, this, &WinIcDoss::RadGrpTaillicon_SelectionChanged);
  connect(SliderTaillicon, &QSlider::valueChanged, this, &WinIcDoss::SliderTaillicon_ValueChanged);
  connect(RadGrpTaillTxt, &GroupeRadio::SelectionChanged, this, &WinIcDoss::RadGrpTaillTxt_SelectionChanged);
  connect(RadGrpRang, &GroupeRadio::SelectionChanged, this, &WinIcDoss::RadGrpRang_SelectionChanged);
  // The handlers run for the form's own values too.
  RadGrpTaillicon_SelectionChanged(RadGrpTaillicon->selectedIndex());
  RadGrpTaillTxt_SelectionChanged(RadGrpTaillTxt->selectedIndex());
  RadGrpRang_SelectionChanged(RadGrpRang->selectedIndex());
  // Runs after the enable handlers, and the items it replaces keep the "leave" choice first and a
  // blank second item wherever a dependent control follows.
  Event_Opening();
  EchelleForme::installer(this);  // the form grows to the desktop's font
  // Every busy-state change re-enables or disables the controls through appliquerEtatOccupe.
  connect(&Occupation::instance(), &Occupation::etatApplique, this, &WinIcDoss::appliquerEtatOccupe);
}

void WinIcDoss::Event_Opening() {
  Fncts::DecPosCtrl(this);  // the slider goes 2 points lower
  const QString laisser = Localisation::RdButtLaisser();
  RadGrpBarOutilsF->setItems(QStringList{laisser, Localisation::RdButtMasquer(), Localisation::RdButtAfficher()});
  RadGrpPosTxt->setItems(QStringList{laisser, Localisation::RdButtPosTxtB(), Localisation::RdButtPosTxtD()});
  RadGrpAffInfoF->setItems(QStringList{laisser, Localisation::RdButtMasquer(), Localisation::RdButtAfficher()});
  RadGrpApIcon->setItems(QStringList{laisser, Localisation::RdButtMasquer(), Localisation::RdButtAfficher()});
  RadGrpTaillTxt->setItems(QStringList{laisser, " "});
  RadGrpRang->setItems(QStringList{laisser, " "});
}

// --- Settings ----------------------------------------------------------------

void WinIcDoss::RadGrpTaillicon_SelectionChanged(int index) {
  // Only the selection is checked here, not the busy state; appliquerEtatOccupe combines the two.
  SliderTaillicon->setEnabled(index == 1);
  CheckBoxTicIgQDoss->setEnabled(index == 1);
}

void WinIcDoss::RadGrpTaillTxt_SelectionChanged(int index) { PopupTaillTxt->setEnabled(index == 1); }

void WinIcDoss::RadGrpRang_SelectionChanged(int index) { PopupRang->setEnabled(index == 1); }

// Rewrites the two radio labels so the second one shows the value; for example, 48 gives {leave,
// "48"}. Because setItems can change the selection, the previous index is restored when it
// differs.
void WinIcDoss::SliderTaillicon_ValueChanged(int value) {
  const int garde = RadGrpTaillicon->selectedIndex();
  RadGrpTaillicon->setItems(QStringList{Localisation::RdButtLaisser(), QString::number(value)});
  if (RadGrpTaillicon->selectedIndex() != garde) RadGrpTaillicon->setSelectedIndex(garde);
}

// When idle is false, every control is disabled. A dependent control needs both idle and its group
// on index 1, so an idle window with RadGrpRang on 0 still leaves PopupRang disabled.
void WinIcDoss::appliquerEtatOccupe(bool idle) {
  RadGrpBarOutilsF->setEnabled(idle);
  RadGrpPosTxt->setEnabled(idle);
  RadGrpAffInfoF->setEnabled(idle);
  RadGrpApIcon->setEnabled(idle);
  RadGrpTaillTxt->setEnabled(idle);
  PopupTaillTxt->setEnabled(idle && RadGrpTaillTxt->selectedIndex() == 1);
  RadGrpRang->setEnabled(idle);
  PopupRang->setEnabled(idle && RadGrpRang->selectedIndex() == 1);
  RadGrpTaillicon->setEnabled(idle);
  CheckBoxTicIgQDoss->setEnabled(idle && RadGrpTaillicon->selectedIndex() == 1);
  SliderTaillicon->setEnabled(idle && RadGrpTaillicon->selectedIndex() == 1);
}

// The slider is set before its radio group; its value handler rewrites the radio labels but keeps
// the selection, and then index 0 is set.
void WinIcDoss::ResetReglages() {
  RadGrpBarOutilsF->setSelectedIndex(0);
  RadGrpPosTxt->setSelectedIndex(0);
  RadGrpAffInfoF->setSelectedIndex(0);
  RadGrpApIcon->setSelectedIndex(0);
  RadGrpTaillTxt->setSelectedIndex(0);
  PopupTaillTxt->setCurrentIndex(2);
  RadGrpRang->setSelectedIndex(0);
  PopupRang->setCurrentIndex(0);
  SliderTaillicon->setValue(32);
  RadGrpTaillicon->setSelectedIndex(0);
  CheckBoxTicIgQDoss->setChecked(false);
}

// --- Preferences ---------------------------------------------------------------

void WinIcDoss::recueillirPrefs(PrefsFenetres& v) const {
  // Besides the indexes, the frame, the popup row counts and the slider bounds are stored so the
  // values can be read back against them.
  const QRect f = geometry();
  v.winIcDossLeft = f.left();
  v.winIcDossTop = f.top();
  v.winIcDossWidth = f.width();
  v.winIcDossHeight = f.height();
  v.barOutilsF = RadGrpBarOutilsF->selectedIndex();
  v.posTxt = RadGrpPosTxt->selectedIndex();
  v.affInfoF = RadGrpAffInfoF->selectedIndex();
  v.apIcon = RadGrpApIcon->selectedIndex();
  v.taillTxt = RadGrpTaillTxt->selectedIndex();
  v.indTaillTxt = PopupTaillTxt->currentIndex();
  v.nbRowsTaillTxt = PopupTaillTxt->count();
  v.rang = RadGrpRang->selectedIndex();
  v.indRang = PopupRang->currentIndex();
  v.nbRowsRang = PopupRang->count();
  v.taillicon = RadGrpTaillicon->selectedIndex();
  v.valTaillicon = SliderTaillicon->value();
  v.minTaillicon = SliderTaillicon->minimum();
  v.maxTaillicon = SliderTaillicon->maximum();
  v.ticIgQDoss = CheckBoxTicIgQDoss->isChecked();
}

void WinIcDoss::appliquerPrefs(const PrefsFenetres& v) {
  RadGrpBarOutilsF->setSelectedIndex(v.barOutilsF);
  RadGrpPosTxt->setSelectedIndex(v.posTxt);
  RadGrpAffInfoF->setSelectedIndex(v.affInfoF);
  RadGrpApIcon->setSelectedIndex(v.apIcon);
  RadGrpTaillTxt->setSelectedIndex(v.taillTxt);
  // An out-of-range popup index is ignored and the current entry stays selected; radio indexes are
  // passed on unchecked.
  if (v.indTaillTxt >= 0 && v.indTaillTxt < PopupTaillTxt->count())
    PopupTaillTxt->setCurrentIndex(v.indTaillTxt);
  RadGrpRang->setSelectedIndex(v.rang);
  if (v.indRang >= 0 && v.indRang < PopupRang->count()) PopupRang->setCurrentIndex(v.indRang);
  // QSlider clamps the value to its 16–512 range, and the label handler runs if the value changes.
  SliderTaillicon->setValue(v.valTaillicon);
  RadGrpTaillicon->setSelectedIndex(v.taillicon);
  CheckBoxTicIgQDoss->setChecked(v.ticIgQDoss);
  // Placed once the main window's own frame is in force.
  if (v.cadreWinIcDossLu)
    setGeometry(QRect(RePosCalc::origineBornee(v.winIcDossLeft, v.winIcDossTop), size()));
  RePosFenetr(false, !v.cadreWinIcDossLu);
}

// --- Placement ---------------------------------------------------------------

QSize WinIcDoss::tailleEcran() const {
  // Falls back to 1920×1080 when no screen is reported.
  if (gEcranTest.isValid()) return gEcranTest;
  const QList<QScreen*> ecrans = QGuiApplication::screens();
  return ecrans.isEmpty() ? QSize(1920, 1080) : ecrans.first()->geometry().size();
}

void WinIcDoss::setFenetreSuivie(QWidget* principale) { suivie_ = principale; }

void WinIcDoss::RePosFenetr(bool follow, bool dock) {
  // Without a followed window, the window stays where it is.
  QWidget* m = suivie_.data();
  if (!m) return;
  // Bounded like a stored corner: the window may stand anywhere a frame put it.
  const QRect g = geometry();
  const QRect fen(RePosCalc::origineBornee(g.x(), g.y()), g.size());
  const auto r = RePosCalc::placer(follow, dock, m->geometry(), fen, tailleEcran(), memoire());
  if (r.deplacer) {
    // The flag makes the moveEvent caused by setGeometry return early from Event_Moved, so the
    // placement does not start itself again.
    placementEnCours_ = true;
    setGeometry(QRect(QPoint(r.x, r.y), size()));
    placementEnCours_ = false;
  }
}

// --- Window events -------------------------------------------------------------

bool WinIcDoss::Event_CancelClosing(bool appQuitting) {
  // Returns true to cancel the close. When the application is quitting with DrapOkQuit set, the
  // window goes through WAcrashWinClose and the close proceeds. When quitting without that flag,
  // quitterDemande is emitted and the close is cancelled. A close by the user emits fermee and
  // hides the window.
  App* app = App::instance();
  if (appQuitting) {
    if (app->DrapOkQuit) {
      Fncts::WAcrashWinClose(this);
      return false;
    }
    emit quitterDemande();
    return true;
  }
  emit fermee();
  hide();
  return true;
}

void WinIcDoss::closeEvent(QCloseEvent* event) {
  // A close that the user did not ask for comes from the application quitting.
  if (Event_CancelClosing(!event->spontaneous())) event->ignore();
  else event->accept();
}

void WinIcDoss::Event_Moved() {
  // Moves are ignored until AinitProg is set and during the window's own placement. Holding Alt
  // while moving asks RePosFenetr to dock.
  if (!Fncts::AinitProg || placementEnCours_) return;
  RePosFenetr(false, platform::altKeyDown());
}

void WinIcDoss::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  Event_Moved();
}

void WinIcDoss::Event_Activated() {
  App* app = App::instance();
  // Nothing is recorded while quitting. Otherwise, when CmLabBlockUI with mode 2 returns true,
  // App::FenetrFront becomes this window.
  if (app->DrapOkQuit) return;
  if (Fncts::CmLabBlockUI(2, this, nullptr, nullptr)) app->FenetrFront = this;
}

void WinIcDoss::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Only an activation change that leaves this window active counts.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Event_Activated();
}

void WinIcDoss::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // As in the main window: the running job is asked to stop, once.
    if (Occupation::instance().demanderArret()) Fncts::PlayT(QStringLiteral("Zoum"), true);
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}
