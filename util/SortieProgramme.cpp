#include "util/SortieProgramme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <cstdio>
#include <iterator>

#include "platform/NameCodec.h"
#include "util/FracTexte.h"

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

QString modeleNonEnregistre(FichierPropre fichier) {
  // Lines of the terminal the program was started from, not of its windows:
  // they stand outside the interface's table of texts.
  switch (fichier) {
    case FichierPropre::Preferences:
      return QStringLiteral("brindlemorrow : les préférences n'ont pas été enregistrées (¿%) : ¿%.");
    case FichierPropre::Polices:
      return QStringLiteral("brindlemorrow : la liste des polices n'a pas été enregistrée (¿%) : ¿%.");
  }
  return {};
}

void direNonEnregistre(FichierPropre fichier, const QString& chemin, const QString& raison) {
  const QStringList morceaux = modeleNonEnregistre(fichier).split(Fncts::PlaceholderTexte);
  QByteArray ligne;
  // Between the pieces: the path's own bytes (a name that is not UTF-8 keeps
  // them), then the reason.
  const QByteArray valeurs[] = {platform::encodeName(chemin), raison.toUtf8()};
  for (qsizetype i = 0; i < morceaux.size(); ++i) {
    ligne += morceaux[i].toUtf8();
    if (i + 1 < morceaux.size() && i < qsizetype(std::size(valeurs))) ligne += valeurs[i];
  }
  direLigne(ligne);
  if (gSansTemoin) gCode = 1;
}

void direLigne(const QByteArray& ligne) {
  const QByteArray l = ligne + '\n';
  std::fwrite(l.constData(), 1, size_t(l.size()), stderr);
  std::fflush(stderr);
}

int codeSortie(int code) { return code != 0 ? code : gCode; }

Portee::Portee(bool quitte) : avant_(gEnCours) { gEnCours = quitte; }
Portee::~Portee() { gEnCours = avant_; }

}  // namespace SortieProgramme
