#include "util/SortieProgramme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace SortieProgramme {

namespace {
bool gEnCours = false;

// Sees the quit event before the application handles it, and delivers it
// itself with the flag set, so the flag spans exactly the closes it asks for.
class Guetteur : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* cible, QEvent* e) override {
    if (e->type() != QEvent::Quit || cible != QCoreApplication::instance() || gEnCours) return false;
    const Portee quitte;
    QCoreApplication::sendEvent(cible, e);
    return true;
  }
};

QPointer<Guetteur> gGuetteur;
}  // namespace

void suivre() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || gGuetteur) return;
  gGuetteur = new Guetteur(app);
  app->installEventFilter(gGuetteur);
}

bool enCours() { return gEnCours; }

Portee::Portee() : avant_(gEnCours) { gEnCours = true; }
Portee::~Portee() { gEnCours = avant_; }

}  // namespace SortieProgramme
