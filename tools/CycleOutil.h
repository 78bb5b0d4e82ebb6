#pragma once
// What the tool windows (cleaner, alias keeper, permissions) share of their
// life cycle. They reach the main window only through App and the objectNames
// of its controls: the toggle that shows each of them and the quit timer.
// The application's quit request is met on its own path (QEvent::Quit, sent
// by QCoreApplication::quit() and by the system's quit), never guessed from
// a close event, so the main window's closing protocol, which closes the tool
// windows itself, is never taken for a quit.

#include <QObject>
#include <QSize>
#include <functional>

#include "util/WindowFrame.h"

class QWidget;

namespace CycleOutil {

// Selects or unselects the main window's toggle (objectName `bascule`, such
// as "SegButtWinAlDoss") without pressing it; nothing without a main window.
void basculer(const char* bascule, bool selectionne);

// Starts the main window's quit timer once, single shot: its protocol then
// closes every window the ordinary way, saves and quits.
void lancerQuitter();

// The frame a window opens at: the stored one when it fits the first screen
// (minimum size `minimum`), else `repli`.
CadreFenetre::Cadre cadreOuverture(const CadreFenetre::Cadre& stocke, const QSize& minimum,
                                   const CadreFenetre::Cadre& repli);

// Escape in a tool window: a stop request when a job runs and none is pending
// ("Zoum" plays). True for every key but Tab, which moves the focus.
bool toucheEchap(int touche);

// While its window lives, asks `refuser` each time the application is asked
// to quit; when it answers true, that quit does not happen.
class GardeQuitter : public QObject {
  Q_OBJECT
 public:
  GardeQuitter(QWidget* fenetre, std::function<bool()> refuser);
  ~GardeQuitter() override;

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  std::function<bool()> refuser_;
};

}  // namespace CycleOutil
