#pragma once
// Worker jobs: a pure function run on a QThread of its own.
//
//   Resultat run(const Entree& entree, ContexteTravail& ctx);
//
// The job gets a copy of its input when it is launched (nothing it reads can
// change under it), never touches a widget or a model, and hands its result
// back by a queued signal (termine) on the thread that launched it. Between
// elements it tests ctx.arret(): true once its owner stopped it (arreter(),
// or the owner being destroyed) or once the user asked for a stop (the stop
// token the owner hands in, Occupation::arret(), only read). A step the user must confirm
// first goes through ctx.confirmer(question): the question is asked on the
// owner's thread by the owner's handler while the worker waits.
//
//   Travail<Entree, Resultat> job(&run, this, Occupation::instance().arret());
//   job.setConfirmation([this](const QString& q) { return askTheUser(q); });  // an int answer
//   connect(&job, &TravailBase::termine, this, [&] { use(job.prendreResultat()); });
//   job.lancer(entree);
//
// Destroying a job that runs stops it (its own token, never the user's flag),
// releases a question waiting for its answer, and waits for the thread.

#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

class QThread;

// What a running job may use: the stop test and the confirmation bridge.
class ContexteTravail {
 public:
  // The answer of a question nobody answered: the job was stopped before it
  // got one (its owner stopped it, or is going), or the handler says so for
  // a box closed for the user. The job then does nothing more.
  static constexpr int SansReponse = 0;

  // True once the job must stop: its owner's token or the user's stop request.
  bool arret() const noexcept {
    return propre_->load(std::memory_order_relaxed) ||
           (utilisateur_ && utilisateur_->load(std::memory_order_relaxed));
  }
  // Asks `question` on the owner's thread and waits for the answer (the
  // owner's handler's return value). Without a handler, or once the job is
  // stopped, answers SansReponse without asking. Worker thread only.
  int confirmer(const QString& question);

 private:
  friend class TravailBase;
  struct Pont;
  ContexteTravail(const std::atomic<bool>* propre, const std::atomic<bool>* utilisateur,
                  std::shared_ptr<Pont> pont)
      : propre_(propre), utilisateur_(utilisateur), pont_(std::move(pont)) {}
  const std::atomic<bool>* propre_;
  const std::atomic<bool>* utilisateur_;
  std::shared_ptr<Pont> pont_;
};

// The part of a job that does not depend on its types.
class TravailBase : public QObject {
  Q_OBJECT
 public:
  ~TravailBase() override;

  // Between lancer() and the emission of termine().
  bool enCours() const { return enCours_; }
  // Stops the job at its next test of ctx.arret(); its result still comes
  // (as far as it went) through termine(). The user's flag is left alone.
  void arreter();
  // The handler of the job's questions, run on this object's thread.
  using Question = std::function<int(const QString& question)>;
  void setConfirmation(Question question);

 signals:
  // The job has ended and its result is in place (on this object's thread).
  void termine();

 protected:
  // arretUtilisateur: the user's stop request the job also obeys (read only).
  TravailBase(const std::atomic<bool>* arretUtilisateur, QObject* parent);
  // Runs corps on a new worker thread.
  void demarrer(std::function<void(ContexteTravail&)> corps);
  // Stops the job, releases its question and waits for its thread: the
  // destructor of a derived job calls it before its members go.
  void stopperEtAttendre();

 private:
  void fini();

  const std::atomic<bool>* arretUtilisateur_;
  std::atomic<bool> arretPropre_{false};
  std::shared_ptr<ContexteTravail::Pont> pont_;
  QThread* thread_ = nullptr;
  bool enCours_ = false;
};

template <class Entree, class Resultat>
class Travail : public TravailBase {
 public:
  using Run = std::function<Resultat(const Entree&, ContexteTravail&)>;

  // arretUtilisateur: the user's stop token (nullptr: the job obeys its owner only).
  Travail(Run run, QObject* parent, const std::atomic<bool>* arretUtilisateur)
      : TravailBase(arretUtilisateur, parent), run_(std::move(run)) {}
  ~Travail() override { stopperEtAttendre(); }

  // Starts the job on a copy of `entree`. A job runs once at a time.
  void lancer(Entree entree) {
    resultat_.reset();
    demarrer([this, e = std::move(entree)](ContexteTravail& ctx) { resultat_.emplace(run_(e, ctx)); });
  }
  // The result, once termine() has been emitted; taken out of the job.
  Resultat prendreResultat() {
    Resultat r = resultat_ ? std::move(*resultat_) : Resultat{};
    resultat_.reset();
    return r;
  }

 private:
  const Run run_;
  std::optional<Resultat> resultat_;
};
