#pragma once
// A desktop session manager for one test (XSMP over ICE, with the X session
// management library): a program started with adresse() as its
// SESSION_MANAGER registers with it as it starts, and finDeSession() asks it
// to save itself for the end of the session, as a logout does. Only this
// machine's local transport is offered and accepted (a connection from
// another host is refused). It serves its clients on a thread of its own
// from construction to destruction.

#include <QByteArray>
#include <atomic>
#include <memory>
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
  // Asks every registered client to save itself before the session ends
  // (SaveYourself: shutdown, any interaction allowed). False with no client.
  bool finDeSession();

  struct Compteurs {
    std::atomic<int> inscrits{0};
    std::atomic<int> sauvegardes{0};  // "save yourself done" received
  };
  struct Etat;

 private:
  void servir();

  std::unique_ptr<Compteurs> compteurs_;
  std::unique_ptr<Etat> etat_;
  QByteArray adresse_;
  int reveil_[2] = {-1, -1};
  std::atomic<bool> demandeFin_{false};
  std::atomic<bool> arret_{false};
  std::thread fil_;
};
