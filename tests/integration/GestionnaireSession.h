#pragma once
// A desktop session manager for one test (XSMP over ICE, with the X session
// management library): a program started with adresse() as its
// SESSION_MANAGER registers with it as it starts; sauvegarde() asks it to save
// itself while the session goes on, as a desktop's "save the session" does,
// and finDeSession() asks it to save itself for the end of the session, then,
// once it has answered, tells it to die (or kills it), as a logout does;
// mourir() tells it to die without a save. Each returns once the request is
// written to every client, so that a client the test holds still finds it
// waiting when it goes on. Only
// this machine's local transport is offered and accepted (a connection from
// another host is refused). It serves its clients on a thread of its own
// from construction to destruction.

#include <QByteArray>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/types.h>
#include <thread>

class GestionnaireSession {
 public:
  GestionnaireSession();
  ~GestionnaireSession();
  GestionnaireSession(const GestionnaireSession&) = delete;
  GestionnaireSession& operator=(const GestionnaireSession&) = delete;

  // SESSION_MANAGER's value for the programs it serves; empty when it could
  // not listen.
  QByteArray adresse() const { return adresse_; }
  // Clients registered so far.
  int inscrits() const { return compteurs_->inscrits; }
  // "Save yourself done" answers received so far.
  int sauvegardes() const { return compteurs_->sauvegardes; }

  // What a save asks to be saved: the data the user would lose (global), the
  // state the session restores (local), or both.
  enum class Type { Globale, Locale, LesDeux };
  // Asks every registered client to save itself while the session goes on
  // (SaveYourself: no shutdown, any interaction allowed). False with no
  // client.
  bool sauvegarde(Type type);
  // Asks every registered client to save itself before the session ends
  // (SaveYourself: shutdown, both kinds, any interaction allowed); once every
  // one has answered, each is told to die, or, with `tuer`, that process is
  // killed (SIGKILL) at once instead, as a manager that waits no longer
  // does. False with no client.
  bool finDeSession(pid_t tuer = 0);
  // Tells every registered client to die at once, with no save before (as a
  // manager that removes a client from the session). False with no client.
  bool mourir();

  struct Compteurs {
    std::atomic<int> inscrits{0};
    std::atomic<int> sauvegardes{0};  // "save yourself done" received
  };
  struct Demande {
    Type type;
    bool fin;
    pid_t tuer;
    bool sauver = true;  // false: "die" alone
  };
  struct Etat;

 private:
  bool demander(const Demande& d);
  void servir();

  std::unique_ptr<Compteurs> compteurs_;
  std::unique_ptr<Etat> etat_;
  QByteArray adresse_;
  int reveil_[2] = {-1, -1};
  std::mutex verrou_;
  std::optional<Demande> demande_;  // under verrou_
  int envoyees_ = 0;                 // requests written to the clients, under verrou_
  std::condition_variable envoyee_;  // envoyees_ has grown
  std::atomic<bool> arret_{false};
  std::thread fil_;
};
