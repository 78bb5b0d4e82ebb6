#include "elementops/TravailElement.h"

#include <QCoreApplication>
#include <QPointer>

#include <optional>

#include "util/Occupation.h"
#include "widgets/SessionTravail.h"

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
    if (!children().isEmpty()) Occupation::instance().arreterTravail();
  }
};

std::optional<SessionTravail>& session() {
  static std::optional<SessionTravail> s;
  return s;
}
}  // namespace

void occuper() {
  if (session()) return;
  if (indicateur()) indicateur()(true);
  session().emplace(Occupation::Travail::Element);
}

void liberer() {
  if (!session()) return;
  if (indicateur()) indicateur()(false);
  session().reset();
}

bool occupe() { return Occupation::instance().enCours(Occupation::Travail::Element); }

const std::atomic<bool>* arret() { return Occupation::instance().arret(); }

void setIndicateur(std::function<void(bool)> f) { indicateur() = std::move(f); }

QObject* proprietaire() {
  static QPointer<QObject> p;
  if (!p) p = new Proprietaire(QCoreApplication::instance());
  return p;
}

}  // namespace TravailElement
