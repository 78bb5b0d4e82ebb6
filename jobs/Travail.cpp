#include "jobs/Travail.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>

// The question of a worker waiting for its answer. Shared by the worker and
// the owner: either may be the last to let it go.
struct ContexteTravail::Pont {
  std::mutex m;
  std::condition_variable cv;
  QPointer<QObject> proprietaire;  // the thread questions are asked on
  TravailBase::Question question;  // set on the owner's thread before the launch
  bool abandon = false;            // the owner stops or goes: no answer will come
  quint64 numero = 0;              // the question waited for
  quint64 repondu = 0;             // the last question answered
  int reponse = 0;
};

int ContexteTravail::confirmer(const QString& question) {
  Pont& p = *pont_;
  quint64 numero;
  {
    std::lock_guard lk(p.m);
    if (p.abandon || !p.question || arret()) return SansReponse;
    numero = ++p.numero;
  }
  // Asked on the owner's thread; dropped by Qt when the owner is gone.
  std::shared_ptr<Pont> pont = pont_;
  QMetaObject::invokeMethod(
      p.proprietaire.data(),
      [pont, question, numero] {
        const int r = pont->question(question);
        {
          std::lock_guard lk(pont->m);
          pont->reponse = r;
          pont->repondu = numero;
        }
        pont->cv.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock lk(p.m);
  p.cv.wait(lk, [&] { return p.repondu == numero || p.abandon; });
  return p.repondu == numero ? p.reponse : SansReponse;
}

TravailBase::TravailBase(const std::atomic<bool>* arretUtilisateur, QObject* parent)
    : QObject(parent), arretUtilisateur_(arretUtilisateur), pont_(std::make_shared<ContexteTravail::Pont>()) {
  pont_->proprietaire = this;
}

TravailBase::~TravailBase() { stopperEtAttendre(); }

void TravailBase::setConfirmation(Question question) {
  std::lock_guard lk(pont_->m);
  pont_->question = std::move(question);
}

void TravailBase::arreter() { arretPropre_ = true; }

void TravailBase::stopperEtAttendre() {
  if (!thread_) return;
  arretPropre_ = true;
  {
    std::lock_guard lk(pont_->m);
    pont_->abandon = true;
  }
  pont_->cv.notify_all();
  thread_->disconnect(this);
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
  enCours_ = false;
}

void TravailBase::demarrer(std::function<void(ContexteTravail&)> corps) {
  if (thread_) stopperEtAttendre();
  arretPropre_ = false;
  {
    std::lock_guard lk(pont_->m);
    pont_->abandon = false;
  }
  enCours_ = true;
  thread_ = QThread::create([this, corps = std::move(corps)] {
    ContexteTravail ctx(&arretPropre_, arretUtilisateur_, pont_);
    corps(ctx);
  });
  thread_->setObjectName(objectName());
  connect(thread_, &QThread::finished, this, &TravailBase::fini, Qt::QueuedConnection);
  thread_->start();
}

void TravailBase::fini() {
  if (!thread_) return;
  thread_->wait();  // the result written by the worker is now visible here
  thread_->deleteLater();
  thread_ = nullptr;
  enCours_ = false;
  emit termine();
}
