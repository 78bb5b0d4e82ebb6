#pragma once
// The refresh window shown after a pass when the user asked for the file
// manager's windows to be refreshed: a line of text and a turning wheel while
// the refresh step runs on the job runner, then the end timer
// TimerFinRafraich reports the windows left without update, if any, and
// closes the window. While a dialog of the program is open the timer checks
// again every second. Modal, fixed size, no title-bar button, no key; the
// pass that opened it goes on once it has closed. One instance per showing.

#include <QPointer>
#include <QString>
#include <functional>

#include "tools/FinRafraich.h"
#include "widgets/FenetreModale.h"

class QLabel;
class QTimer;
class RoueProgression;
class TravailBase;
template <class Entree, class Resultat>
class Travail;

class WinRafr : public FenetreModale {
  Q_OBJECT
 public:
  static constexpr int Largeur = 440, Hauteur = 64;

  // Opens a new instance; `apres` runs once it has closed.
  static void ouvrirRafr(std::function<void()> apres);
  // The instance shown now, if any.
  static WinRafr* instance();

  // Tests: the refresh step run in place of the platform's (it may throw, or
  // name windows left without update); empty: the platform's step.
  static void setEtapeTest(std::function<QString()> etape);

  const FinRafraich& fin() const { return fin_; }
  ~WinRafr() override;

 protected:
  void Event_Opening() override;

 private:
  WinRafr();

  void etapeTerminee();
  void TimerFinRafraich_Action();

  FinRafraich fin_;
  Travail<int, QString>* ThreadRafraichFinder = nullptr;

  // The controls; every objectName is the member's name.
  QLabel* StaticTextRF = nullptr;
  RoueProgression* ProgWheelRF = nullptr;
  QTimer* TimerFinRafraich = nullptr;
};
