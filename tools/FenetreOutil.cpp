/*
 * Implements the common tool window. The constructor sets the window's name, menu bar and
 * busy-state connection, and ouvrirCadre checks the stored frame and sets the open marker. Every
 * close goes through Event_CancelClosing, which applies FermetureOutil::decider and, on an
 * ordinary close, stores the frame and saves the window's settings. A job lives in an optional
 * SessionTravail from debutTravail to finTravail or the destructor. fermee_, set once a close is
 * accepted, makes unique drop the instance and spares the destructor from clearing the marker
 * again.
 */
#include "tools/FenetreOutil.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QTimer>

#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/PlaySound.h"
#include "tools/FermetureOutil.h"
#include "util/DevMessage.h"
#include "util/FnctsFlags.h"
#include "util/SortieProgramme.h"
#include "widgets/BlockLabel.h"
#include "widgets/WindowHelpers.h"

FenetreOutil::FenetreOutil(const QString& nom, const QString& titre, Occupation::Travail travail,
                           AppReglages& reglages)
    : QMainWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      travail_(travail),
      reglages_(reglages) {
  setObjectName(nom);
  // Deleted after an accepted close, which empties the QPointer that unique keeps.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(titre);
  SortieProgramme::suivre();
  setMenuBar(MenuBar1::instance()->creerPour(this));
  connect(&Occupation::instance(), &Occupation::etatApplique, this, [this](bool libre) { appliquerOccupation(libre); });
}

FenetreOutil::~FenetreOutil() {
  // The window goes with its job (the program's end): the job stopped with
  // the window's own members, and its busy marks go too.
  Occupation& o = Occupation::instance();
  // Disconnected first, so busy-state changes caused below never reach appliquerOccupation on a
  // window being destroyed.
  disconnect(&o, nullptr, this, nullptr);
  // A job still running ends here, before the open marker is touched.
  session_.reset();
  // A window closed the ordinary way has cleared its marker; a newer one
  // may have set it again since.
  if (!fermee_) o.setFenetreOuverte(travail_, false);
}

void FenetreOutil::creerLabBlockUI(QWidget* forme) {
  LabBlockUI.append(Fncts::CreerLabBlockUI(forme));
  Fncts::PreparerLabBlockUI(this, LabBlockUI);
}

// --- Frame ------------------------------------------------------------------------

void FenetreOutil::ouvrirCadre(const QSize& minimum, bool taille) {
  Fncts::DecPosCtrl(this);
  CadreFenetre::Cadre& cadre = cadreStocke();
  // With taille the fallback is 20, 60 at the minimum size, e.g. a 400×300 minimum gives {20, 60,
  // 400, 300}; otherwise it keeps the stored width and height.
  const CadreFenetre::Cadre repli = taille
                                        ? CadreFenetre::Cadre{20, 60, qint16(minimum.width()), qint16(minimum.height())}
                                        : CadreFenetre::Cadre{20, 60, cadre[2], cadre[3]};
  // The checked frame is written back into the settings, so a frame that did not fit is replaced
  // there too.
  cadre = FermetureOutil::cadreOuverture(cadre, minimum, repli);
  FermetureOutil::placer(*this, cadre, taille);
  Occupation::instance().setFenetreOuverte(travail_, true);
}

// --- Close and quit ---------------------------------------------------------------

bool FenetreOutil::Event_CancelClosing(bool appQuitting) {
  const FermetureOutil::Issue issue = FermetureOutil::decider(appQuitting);
  if (issue == FermetureOutil::Issue::Refusee) {
    // A toggle switched off before the refusal shows the window open again.
    if (!appQuitting) Occupation::instance().setFenetreOuverte(travail_, true);
    return true;
  }
  // The QPointer is null when that control is gone, and then no focus moves.
  if (focusFermeture_) focusFermeture_->setFocus(Qt::OtherFocusReason);
  Occupation::instance().setFenetreOuverte(travail_, false);
  // FermeeSansCadre skips this, so a window closed by the quit neither stores its frame nor saves
  // its settings.
  if (issue == FermetureOutil::Issue::Fermee) FermFenetr();
  Fncts::WAcrashWinClose(this);
  return false;
}

void FenetreOutil::FermFenetr() {
  cadreStocke() = FermetureOutil::cadreFenetre(*this);
  sauverReglages();
}

void FenetreOutil::closeEvent(QCloseEvent* event) {
  // True means refused: the event is ignored and fermee_ stays false.
  if (Event_CancelClosing(SortieProgramme::enCours())) {
    event->ignore();
    return;
  }
  event->accept();
  // From here unique no longer hands out this window, and the destructor leaves the marker alone.
  fermee_ = true;
}

// --- Keys and activation ----------------------------------------------------------

bool FenetreOutil::Event_KeyDown(int key) { return FermetureOutil::toucheEchap(key); }

void FenetreOutil::keyPressEvent(QKeyEvent* event) {
  // Every key but Tab is consumed; Tab goes on to QMainWindow for focus movement.
  if (Event_KeyDown(event->key())) event->accept();
  else QMainWindow::keyPressEvent(event);
}

void FenetreOutil::Event_Activated() {
  // The window becomes the front window only when CmLabBlockUI(2, this, ...) returns true.
  if (Fncts::CmLabBlockUI(2, this, nullptr, nullptr)) App::instance()->FenetrFront = this;
}

void FenetreOutil::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // ActivationChange also comes when activation is lost, so only the case that leaves this window
  // active counts.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Event_Activated();
}

// --- A job's life -----------------------------------------------------------------

void FenetreOutil::debutTravail() {
  // The session clears a stop left over; one should never be.
  if (Fncts::ArretUrg.load())
    Fncts::MsgBoxDev(QStringLiteral("Error ! Please contact the authors.\nArretUrg should be False."));
  // emplace ends any session still held before the new one is made.
  session_.emplace(travail_);
}

void FenetreOutil::finTravail() { session_.reset(); }

bool FenetreOutil::finPrete(QTimer& minuteur, QWidget& roue) {
  if (roue.isHidden()) {
    Fncts::MsgBoxDev(QStringLiteral("Error ! Please contact the authors.\nTimerFinProcess, ProgWheel is not visible, "
                                    "then Timer shouldn't have been launched."));
    return false;
  }
  // A dialog of another window holds the interface: the end waits for it.
  if (Fncts::DrapDiagBox) {
    // Re-armed for 200 ms; false keeps the wheel showing until the dialog closes.
    minuteur.start(200);
    return false;
  }
  // Only the interval is set, to 10 ms, for the timer's next start; the timer is not started here.
  minuteur.setInterval(10);
  roue.hide();
  return true;
}

void FenetreOutil::apresBop(std::function<void()> fin) {
  // The guarded pointer lets the callback skip fin when the window was deleted while "Bop" played.
  QPointer<FenetreOutil> moi(this);
  Fncts::PlayT(QStringLiteral("Bop"), true, [moi, fin = std::move(fin)] {
    if (moi) fin();
  });
}

CadreFenetre::Cadre& FenetreOutil::cadreStocke() { return reglages_.CadresOutils[objectName()]; }
