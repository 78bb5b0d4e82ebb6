#include "elementops/TravailElement.h"

#include <QCoreApplication>
#include <QPointer>

#include "app/App.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"

namespace TravailElement {

namespace {
std::function<void(bool)>& indicateur() {
  static std::function<void(bool)> f;
  return f;
}

// Parent of the jobs. A job that still runs when the program goes is
// stopped: the user's stop request too, since the platform routines read it.
class Proprietaire : public QObject {
 public:
  using QObject::QObject;
  ~Proprietaire() override {
    if (!children().isEmpty()) Fncts::ArretUrg = true;
  }
};

void appliquer(bool occupe) {
  Fncts::ArretUrg = false;
  Occupation& o = Occupation::instance();
  o.setLibre(!occupe);
  o.setEnCours(Occupation::Travail::Element, occupe);
  if (indicateur()) indicateur()(occupe);
  App::instance()->EnableMenuBoutons();
}
}  // namespace

void occuper() { appliquer(true); }
void liberer() { appliquer(false); }
bool occupe() { return Occupation::instance().enCours(Occupation::Travail::Element); }

const std::atomic<bool>* arret() { return &Fncts::ArretUrg; }

void setIndicateur(std::function<void(bool)> f) { indicateur() = std::move(f); }

QObject* proprietaire() {
  static QPointer<QObject> p;
  if (!p) p = new Proprietaire(QCoreApplication::instance());
  return p;
}

}  // namespace TravailElement
