#include "util/SortieProgramme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <cstdio>

namespace SortieProgramme {

namespace {
bool gEnCours = false;
bool gSansTemoin = false;
int gCode = 0;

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

void setSansTemoin() { gSansTemoin = true; }
bool sansTemoin() { return gSansTemoin; }

void direSansTemoin(const QByteArray& texte) {
  std::fwrite(texte.constData(), 1, size_t(texte.size()), stderr);
  std::fflush(stderr);
  gCode = 1;
}

int codeSortie(int code) { return code != 0 ? code : gCode; }

Portee::Portee(bool quitte) : avant_(gEnCours) { gEnCours = quitte; }
Portee::~Portee() { gEnCours = avant_; }

}  // namespace SortieProgramme
