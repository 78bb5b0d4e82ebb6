#include "app/FinSession.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>
#include <QTimer>

#include "app/App.h"
#include "app/OutilFenetre.h"
#include "platform/SignauxArret.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"
#include "util/SortieProgramme.h"
#include "widgets/FenetreModale.h"

namespace {
// Between two steps: a job's stop, a dialog's close, the start-up's next step.
constexpr int kPasMs = 50;
}  // namespace

FinSession* FinSession::installer(QObject* app) {
  static QPointer<FinSession> seule;
  if (seule) return seule;
  seule = new FinSession(app);
  if (auto* signaux = platform::SignauxArret::installer(seule))
    connect(signaux, &platform::SignauxArret::arrive, seule, &FinSession::demarrer);
  // Direct: the file is written before Qt answers that the save is done.
  if (auto* gui = qobject_cast<QGuiApplication*>(app))
    connect(gui, &QGuiApplication::commitDataRequest, seule, &FinSession::surSauvegarde, Qt::DirectConnection);
  app->installEventFilter(seule);
  return seule;
}

FinSession::FinSession(QObject* parent) : QObject(parent), etapes_(new QTimer(this)) {
  etapes_->setInterval(kPasMs);
  connect(etapes_, &QTimer::timeout, this, &FinSession::etape);
}

bool FinSession::quitteDemandee() {
  return SortieProgramme::sansTemoin() || platform::SignauxArret::enAttente();
}

bool FinSession::enCours() const { return etapes_->isActive(); }

void FinSession::demarrer() {
  if (enCours()) return;
  SortieProgramme::setSansTemoin();
  etapes_->start();
  etape();
}

void FinSession::surSauvegarde(QSessionManager&) {
  App* app = App::instance();
  // Before the start-up has completed nothing has been shown to keep (the
  // quit writes nothing then either); once the closing protocol has written
  // the file, the quit owns it.
  if (!Fncts::AinitProg || app->DrapOkQuit) return;
  // The settings as they stand: nothing closed, nothing reset (a reset the
  // reset mode asks for is the quit's); the tool windows open now are the
  // ones shown at the next start.
  QList<const OutilFenetre*> ouverts;
  for (const OutilFenetre& o : app->outils())
    if (Occupation::instance().fenetreOuverte(o.travail)) ouverts.append(&o);
  app->PrefsSauver(ouverts, App::EchecPrefs::Ligne);
}

bool FinSession::eventFilter(QObject* cible, QEvent* e) {
  if (e->type() != QEvent::Quit || cible != QCoreApplication::instance()) return false;
  // The end the closing protocol (or the last step) asked for goes through.
  if (sortie_ || !App::exists() || App::instance()->DrapOkQuit) return false;
  e->ignore();
  // Started from the event loop, outside the session library's callback.
  QMetaObject::invokeMethod(this, &FinSession::demarrer, Qt::QueuedConnection);
  return true;
}

void FinSession::etape() {
  App* app = App::instance();
  if (app->DrapOkQuit) {  // the closing protocol has taken over
    etapes_->stop();
    return;
  }
  // A dialog or a modal window waits for an answer: closed as the
  // application's quit closes it (a box then answers for nobody, a modal
  // window as its cancel button would). The close runs once this step has
  // returned: what follows the window (the start-up's next step, which may
  // wait in a loop of its own) never runs inside a step, so the steps go on
  // in any loop it opens. (What follows a window of the program runs from its
  // close: outside the quit's own closes.)
  if (QWidget* modale = QApplication::activeModalWidget()) {
    QPointer<QWidget> m = modale;
    QTimer::singleShot(0, this, [m] {
      if (!m || !m->isVisible()) return;
      if (auto* f = qobject_cast<FenetreModale*>(m.data())) {
        f->fermer(QDialog::Rejected);
      } else {
        const SortieProgramme::Portee quitte;
        m->close();
      }
    });
    return;
  }
  Occupation& o = Occupation::instance();
  if (o.unTravail()) {
    o.demanderArret();  // once; the job ends at its next check
    return;
  }
  // Before the end of the start-up: the start-up, its windows dismissed
  // above, sees the quit at its next step and quits saving nothing.
  if (!Fncts::AinitProg || !o.libre()) return;
  if (QWidget* w = app->fenetre(QStringLiteral("WinMain"))) {
    w->close();
  } else {
    etapes_->stop();
    sortie_ = true;
    QCoreApplication::quit();
  }
}
