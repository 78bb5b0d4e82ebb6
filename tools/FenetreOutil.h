#pragma once
// The base of the tool windows that run a job of their own (folder cleaner,
// alias keeper, batch permissions): what their life has in common.
//
//  - One window at a time (unique): made on first use, and no longer the
//    instance once a close has gone through, even before it is destroyed
//    (the next opening makes a new window).
//  - The program's menu bar, the hidden blocking labels ("LabBlockUI"), and
//    the open marker (Occupation::setFenetreOuverte, which the main window's
//    toggle follows) from opening to close.
//  - The close and quit protocol (FermetureOutil::decider) through
//    Event_CancelClosing, which closeEvent and the main window's protocol ask.
//  - Escape asks the running job to stop (FermetureOutil::toucheEchap); an
//    activation makes the window the menus' front window (App::FenetrFront).
//  - One rule for the frame: the client area is stored, checked against the
//    first screen at opening (ouvrirCadre) and kept at an ordinary close.
//  - A job's start and end (debutTravail, finTravail) and the end-of-run
//    wait while a dialog holds the interface (finPrete).
// The busy state reaches the window in appliquerOccupation.

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>

#include "util/Occupation.h"
#include "util/WindowFrame.h"
#include "widgets/SessionTravail.h"

struct AppReglages;
class QLabel;
class QTimer;

class FenetreOutil : public QMainWindow {
  Q_OBJECT
 public:
  ~FenetreOutil() override;

  // Every close request (close box, toggle, the main window's protocol, the
  // application's quit, `appQuitting`): true keeps the window open.
  bool Event_CancelClosing(bool appQuitting);
  // Escape asks the running job to stop; true for every key but Tab.
  bool Event_KeyDown(int key);
  void Event_Activated();

 protected:
  // `reglages`: the application's settings, which the window reads and
  // changes (its frame, its folders and options).
  FenetreOutil(const QString& nom, const QString& titre, Occupation::Travail travail, AppReglages& reglages);

  AppReglages& reglages() const { return reglages_; }

  // The window of `T` open now; made by `fabrique` when there is none and `creer`.
  template <class T, class Fabrique>
  static T* unique(bool creer, Fabrique fabrique) {
    static QPointer<T> instance;
    if (instance && static_cast<const FenetreOutil*>(instance.data())->fermee_) instance.clear();
    if (!instance && creer) instance = fabrique();
    return instance.data();
  }

  // The frame in the application's settings (client area), under the
  // window's name.
  CadreFenetre::Cadre& cadreStocke();
  // Its job kind (Occupation::travailOutil of the window's class).
  Occupation::Travail travail() const { return travail_; }
  // The window's controls follow the busy state.
  virtual void appliquerOccupation(bool libre) = 0;
  // An ordinary close (not the application's quit), after the frame is kept:
  // the window's own settings go back to the application.
  virtual void sauverReglages() {}

  // The hidden blocking labels, on the form.
  void creerLabBlockUI(QWidget* forme);
  // The control that takes the focus when the window closes.
  void setFocusFermeture(QWidget* w) { focusFermeture_ = w; }
  // The opening: the stored frame when it fits the first screen (at least
  // `minimum`), else the place 20, 60 at `minimum` (`taille`) or at the
  // stored size; the client area put there (its size only with `taille`),
  // and the open marker set.
  void ouvrirCadre(const QSize& minimum, bool taille);

  // A job of this window starts (its SessionTravail: registered, no stop
  // pending, the interface busy, every window following).
  void debutTravail();
  // The job has ended: the session's reverse.
  void finTravail();
  // The end timer's step: true once the run may end (the wheel hidden);
  // false while a dialog holds the interface (the timer tries again in
  // 200 ms), or when the wheel shows no run (an internal check).
  bool finPrete(QTimer& minuteur, QWidget& roue);
  // "Bop" plays, then `fin` runs if the window is still there.
  void apresBop(std::function<void()> fin);

  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FermFenetr();

  Occupation::Travail travail_;
  AppReglages& reglages_;
  QList<QLabel*> LabBlockUI;
  QPointer<QWidget> focusFermeture_;
  std::optional<SessionTravail> session_;  // between debutTravail and finTravail
  bool fermee_ = false;        // a close has gone through
};
