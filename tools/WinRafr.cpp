#include "tools/WinRafr.h"

#include <QLabel>
#include <QTimer>

#include "jobs/Travail.h"
#include "texts/Localisation.h"
#include "tools/Rafraich.h"
#include "util/FnctsFlags.h"
#include "widgets/EchelleForme.h"
#include "widgets/RoueProgression.h"
#include "windows/AfficherDialogue.h"

namespace {
QPointer<WinRafr> gInstance;
std::function<QString()> gEtapeTest;

// The refresh step on the worker thread. Whatever happens in it, the job
// ends and its end arms the timer on the interface thread: a step that fails
// leaves no name to report.
QString etapeRafraich(const int&, ContexteTravail&) {
  try {
    return gEtapeTest ? gEtapeTest() : Rafraich::RafraichFenetres();
  } catch (...) {
    return QString();
  }
}
}  // namespace

void WinRafr::setEtapeTest(std::function<QString()> etape) { gEtapeTest = std::move(etape); }

WinRafr* WinRafr::instance() { return gInstance.data(); }

void WinRafr::ouvrirRafr(std::function<void()> apres) {
  // Each showing starts from a fresh instance.
  if (!gInstance) gInstance = new WinRafr;
  gInstance->ouvrir(std::move(apres));
}

WinRafr::WinRafr() : FenetreModale(QStringLiteral("WinRafr"), {}) {
  // No close box, no other title-bar button: the end timer closes it.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("Brindlemorrow"));
  setFixedSize(Largeur, Hauteur);

  StaticTextRF = new QLabel(this);
  StaticTextRF->setObjectName(QStringLiteral("StaticTextRF"));
  StaticTextRF->setGeometry(20, 14, 370, 20);
  StaticTextRF->setText(Localisation::StTextRafraichFinder());

  ProgWheelRF = new RoueProgression(this);
  ProgWheelRF->setObjectName(QStringLiteral("ProgWheelRF"));
  ProgWheelRF->setGeometry(404, 14, 16, 16);

  TimerFinRafraich = new QTimer(this);
  TimerFinRafraich->setObjectName(QStringLiteral("TimerFinRafraich"));
  TimerFinRafraich->setSingleShot(true);
  TimerFinRafraich->setInterval(FinRafraich::PeriodeNormale);
  connect(TimerFinRafraich, &QTimer::timeout, this, &WinRafr::TimerFinRafraich_Action);

  // No user stop: the step is short and the window has no way to ask for one.
  ThreadRafraichFinder = new Travail<int, QString>(&etapeRafraich, this, nullptr);
  ThreadRafraichFinder->setObjectName(QStringLiteral("ThreadRafraichFinder"));
  connect(ThreadRafraichFinder, &TravailBase::termine, this, &WinRafr::etapeTerminee);
  EchelleForme::installer(this);  // the form grows to the desktop's font
}

WinRafr::~WinRafr() = default;

void WinRafr::Event_Opening() { ThreadRafraichFinder->lancer(0); }

void WinRafr::etapeTerminee() {
  // Queued from the worker's end: the timer is armed here, on the interface thread.
  fin_.etapeTerminee(ThreadRafraichFinder->prendreResultat());
  TimerFinRafraich->start(fin_.periode());
}

void WinRafr::TimerFinRafraich_Action() {
  const FinRafraich::Action action = fin_.tic(Fncts::DrapDiagBox);
  TimerFinRafraich->setInterval(fin_.periode());
  switch (action) {
    case FinRafraich::Action::Rearmer:
      TimerFinRafraich->start();
      break;
    case FinRafraich::Action::Rapporter:
      afficherDialogue(fin_.rapport());
      fermer();
      break;
    case FinRafraich::Action::Fermer:
      fermer();
      break;
    case FinRafraich::Action::Rien:
      break;
  }
}
