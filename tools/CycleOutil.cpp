/*
 * Life-cycle helpers for the tool windows, which reach the main window's controls by objectName
 * through App. Each such helper does nothing when there is no App, no main window or no matching
 * control. GardeQuitter is a child of its window and filters every application event while it
 * lives, swallowing the Quit event whenever its callback says so.
 */
#include "tools/CycleOutil.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "app/App.h"
#include "app/PlaySound.h"
#include "util/Occupation.h"
#include "widgets/BoutonSegment.h"

namespace CycleOutil {

namespace {
template <class T>
T* dansFenetrePrincipale(const char* nom) {
  QWidget* m = App::exists() ? App::instance()->fenetre(QStringLiteral("WinMain")) : nullptr;
  return m ? m->findChild<T*>(QString::fromLatin1(nom)) : nullptr;
}
}  // namespace

void basculer(const char* bascule, bool selectionne) {
  // Sets the segment only when it differs from the wanted state.
  if (auto* b = dansFenetrePrincipale<BoutonSegment>(bascule); b && b->segmentSelectionne() != selectionne)
    b->setSegmentSelectionne(selectionne);
}

void lancerQuitter() {
  if (auto* t = dansFenetrePrincipale<QTimer>("TimerQuit")) {
    t->setSingleShot(true);
    t->start();
  }
}

CadreFenetre::Cadre cadreOuverture(const CadreFenetre::Cadre& stocke, const QSize& minimum,
                                   const CadreFenetre::Cadre& repli) {
  const QList<QScreen*> ecrans = QGuiApplication::screens();
  // With no screen, the check uses a 1920 by 1080 rectangle at the origin.
  const QRect ecran = ecrans.isEmpty() ? QRect(0, 0, 1920, 1080) : ecrans.first()->geometry();
  return CadreFenetre::verifier(stocke, minimum, ecran, repli);
}

bool toucheEchap(int touche) {
  // "Zoum" plays only when demanderArret returns true; Tab returns false so focus movement still
  // happens.
  if (touche == Qt::Key_Escape && Occupation::instance().demanderArret()) Fncts::PlayT(QStringLiteral("Zoum"), true);
  return touche != Qt::Key_Tab;
}

GardeQuitter::GardeQuitter(QWidget* fenetre, std::function<bool()> refuser)
    : QObject(fenetre), refuser_(std::move(refuser)) {
  if (QCoreApplication* a = QCoreApplication::instance()) a->installEventFilter(this);
}

GardeQuitter::~GardeQuitter() {
  // Removed so the application stops calling a filter that is being destroyed.
  if (QCoreApplication* a = QCoreApplication::instance()) a->removeEventFilter(this);
}

bool GardeQuitter::eventFilter(QObject* objet, QEvent* evenement) {
  // Only a Quit sent to the application object, and only with a callback set; ignoring it and
  // returning true stops its delivery.
  if (evenement->type() == QEvent::Quit && objet == QCoreApplication::instance() && refuser_ && refuser_()) {
    evenement->ignore();
    return true;
  }
  return false;
}

}  // namespace CycleOutil
