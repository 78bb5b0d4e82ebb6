/*
 * Installs one application-wide event filter that marks a Quit event until the event loop next
 * runs, and reaches the main window's toggle and quit timer by object name. quitEnCours combines
 * that mark with the App flag.
 */
#include "tools/VieOutil.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include "app/App.h"
#include "widgets/BoutonSegment.h"

namespace {
// Sees the application's Quit event before Qt closes the windows for it; the
// mark lasts until the event loop runs again.
class SuiviQuit : public QObject {
 public:
  bool dansQuit = false;

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    if (objet == QCoreApplication::instance() && evenement->type() == QEvent::Quit && !dansQuit) {
      dansQuit = true;
      // A zero-delay timer clears the mark when control next returns to the event loop.
      QTimer::singleShot(0, this, [this] { dansQuit = false; });
    }
    // Returns false so the Quit still reaches the application.
    return false;
  }
};

SuiviQuit* gSuivi = nullptr;
}  // namespace

namespace VieOutil {

void suivreQuit() {
  QCoreApplication* app = QCoreApplication::instance();
  if (gSuivi || !app) return;
  gSuivi = new SuiviQuit;
  gSuivi->setParent(app);
  // Clears the pointer when the application destroys the filter, so a later call can install one
  // again.
  QObject::connect(gSuivi, &QObject::destroyed, [] { gSuivi = nullptr; });
  app->installEventFilter(gSuivi);
}

bool quitEnCours() { return (gSuivi && gSuivi->dansQuit) || (App::exists() && App::instance()->DrapOkQuit); }

void selectionnerBascule(const char* nom, bool selectionne) {
  QWidget* m = App::exists() ? App::instance()->fenetre(QStringLiteral("WinMain")) : nullptr;
  if (auto* b = m ? m->findChild<BoutonSegment*>(QString::fromLatin1(nom)) : nullptr)
    if (b->segmentSelectionne() != selectionne) b->setSegmentSelectionne(selectionne);
}

void demarrerQuitPrincipale() {
  QWidget* m = App::exists() ? App::instance()->fenetre(QStringLiteral("WinMain")) : nullptr;
  if (auto* t = m ? m->findChild<QTimer*>(QStringLiteral("TimerQuit")) : nullptr) {
    t->setSingleShot(true);
    t->start();
  }
}

}  // namespace VieOutil
