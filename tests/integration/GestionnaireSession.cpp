#include "GestionnaireSession.h"

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

// What the library hands us: touched on the serving thread only (the
// constructor sets it up before the thread starts).
struct GestionnaireSession::Etat {
  Compteurs* compteurs = nullptr;
  IceListenObj* ecoutes = nullptr;
  int nbEcoutes = 0;
  std::vector<IceConn> connexions;
  std::vector<SmsConn> clients;
  // The session's end under way: the answers still awaited, and what follows.
  int reponsesAttendues = 0;
  bool fin = false;
  pid_t tuer = 0;
};

namespace {
using Etat = GestionnaireSession::Etat;

Etat* etatDe(SmPointer p) { return static_cast<Etat*>(p); }

// Only this machine's local transport: "local/<host>:<path>".
Bool hoteLocal(char* hote) { return hote && std::strncmp(hote, "local/", 6) == 0 ? True : False; }

// The library's default handlers end the process on a broken connection.
void erreurES(IceConn) {}
void erreurIce(IceConn, Bool, int, unsigned long, int, int, IcePointer) {}
void erreurSm(SmsConn, Bool, int, unsigned long, int, int, SmPointer) {}

Status inscrire(SmsConn c, SmPointer p, char* ancienId) {
  std::free(ancienId);
  ++etatDe(p)->compteurs->inscrits;
  // The reply keeps its own copy of the id.
  char* id = SmsGenerateClientID(c);
  const Status fait = SmsRegisterClientReply(c, id);
  std::free(id);
  return fait;
}
void interaction(SmsConn c, SmPointer, int) { SmsInteract(c); }
void interactionFinie(SmsConn, SmPointer, Bool) {}
void demandeSauvegarde(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
void phase2(SmsConn c, SmPointer) { SmsSaveYourselfPhase2(c); }
void sauvegardeFaite(SmsConn, SmPointer p, Bool) {
  Etat& e = *etatDe(p);
  // Counted before the end that follows the last answer: a test that has
  // seen the program end reads the count that ended it.
  ++e.compteurs->sauvegardes;
  if (e.reponsesAttendues > 0 && --e.reponsesAttendues == 0 && e.fin) {
    e.fin = false;
    if (e.tuer > 0) {
      ::kill(e.tuer, SIGKILL);
    } else {
      for (SmsConn c : e.clients) {
        SmsDie(c);
        IceFlush(SmsGetIceConnection(c));
      }
    }
  }
}
void fermeture(SmsConn c, SmPointer p, int n, char** raisons) {
  SmFreeReasons(n, raisons);
  std::erase(etatDe(p)->clients, c);
  SmsCleanUp(c);
}
void proprietes(SmsConn, SmPointer, int n, SmProp** props) {
  for (int i = 0; i < n; ++i) SmFreeProperty(props[i]);
  std::free(props);
}
void effacerProprietes(SmsConn, SmPointer, int n, char** noms) {
  for (int i = 0; i < n; ++i) std::free(noms[i]);
  std::free(noms);
}
void lireProprietes(SmsConn c, SmPointer) { SmsReturnProperties(c, 0, nullptr); }

Status nouveauClient(SmsConn c, SmPointer donnees, unsigned long* masque, SmsCallbacks* cb, char**) {
  etatDe(donnees)->clients.push_back(c);
  *masque = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
            SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
            SmsGetPropertiesProcMask;
  cb->register_client = {&inscrire, donnees};
  cb->interact_request = {&interaction, donnees};
  cb->interact_done = {&interactionFinie, donnees};
  cb->save_yourself_request = {&demandeSauvegarde, donnees};
  cb->save_yourself_phase2_request = {&phase2, donnees};
  cb->save_yourself_done = {&sauvegardeFaite, donnees};
  cb->close_connection = {&fermeture, donnees};
  cb->set_properties = {&proprietes, donnees};
  cb->delete_properties = {&effacerProprietes, donnees};
  cb->get_properties = {&lireProprietes, donnees};
  return 1;
}
}  // namespace

GestionnaireSession::GestionnaireSession()
    : compteurs_(std::make_unique<Compteurs>()), etat_(std::make_unique<Etat>()) {
  etat_->compteurs = compteurs_.get();
  std::signal(SIGPIPE, SIG_IGN);  // a client gone mid-write is an error, not our end
  IceSetIOErrorHandler(&erreurES);
  IceSetErrorHandler(&erreurIce);
  SmsSetErrorHandler(&erreurSm);
  char erreur[256] = {};
  if (!SmsInitialize("brindlemorrow-tests", "1", &nouveauClient, etat_.get(), &hoteLocal, sizeof erreur, erreur))
    return;
  if (!IceListenForConnections(&etat_->nbEcoutes, &etat_->ecoutes, sizeof erreur, erreur)) return;
  for (int i = 0; i < etat_->nbEcoutes; ++i) IceSetHostBasedAuthProc(etat_->ecoutes[i], &hoteLocal);
  // The address offered: the local transport's alone.
  char* liste = IceComposeNetworkIdList(etat_->nbEcoutes, etat_->ecoutes);
  for (const QByteArray& id : QByteArray(liste).split(','))
    if (id.startsWith("local/")) adresse_ = id;
  std::free(liste);
  if (adresse_.isEmpty() || ::pipe2(reveil_, O_CLOEXEC | O_NONBLOCK) != 0) {
    adresse_.clear();
    return;
  }
  fil_ = std::thread([this] { servir(); });
}

GestionnaireSession::~GestionnaireSession() {
  if (fil_.joinable()) {
    arret_ = true;
    [[maybe_unused]] const ssize_t n = ::write(reveil_[1], "x", 1);
    fil_.join();
  }
  for (IceConn c : etat_->connexions) IceCloseConnection(c);
  if (etat_->ecoutes) IceFreeListenObjs(etat_->nbEcoutes, etat_->ecoutes);
  for (int fd : reveil_)
    if (fd >= 0) ::close(fd);
}

bool GestionnaireSession::sauvegarde(Type type) { return demander({type, false, 0}); }

bool GestionnaireSession::finDeSession(pid_t tuer) { return demander({Type::LesDeux, true, tuer}); }

bool GestionnaireSession::mourir() { return demander({Type::LesDeux, true, 0, false}); }

bool GestionnaireSession::demander(const Demande& d) {
  if (inscrits() == 0) return false;
  std::unique_lock garde(verrou_);
  demande_ = d;
  const int avant = envoyees_;
  if (::write(reveil_[1], "x", 1) != 1) return false;
  // The bound only keeps a broken serving thread from hanging the test.
  return envoyee_.wait_for(garde, std::chrono::minutes(2), [&] { return envoyees_ > avant; });
}

void GestionnaireSession::servir() {
  Etat& e = *etat_;
  while (!arret_) {
    std::vector<pollfd> attente{{reveil_[0], POLLIN, 0}};
    for (int i = 0; i < e.nbEcoutes; ++i) attente.push_back({IceGetListenConnectionNumber(e.ecoutes[i]), POLLIN, 0});
    for (IceConn c : e.connexions) attente.push_back({IceConnectionNumber(c), POLLIN, 0});
    if (::poll(attente.data(), attente.size(), -1) < 0) continue;
    if (attente[0].revents) {
      char vide[16];
      while (::read(reveil_[0], vide, sizeof vide) > 0) {
      }
      std::optional<Demande> d;
      {
        const std::lock_guard garde(verrou_);
        d.swap(demande_);
      }
      if (d && !d->sauver) {
        for (SmsConn c : e.clients) {
          SmsDie(c);
          IceFlush(SmsGetIceConnection(c));
        }
      } else if (d) {
        const int type = d->type == Type::Globale ? SmSaveGlobal : d->type == Type::Locale ? SmSaveLocal : SmSaveBoth;
        e.reponsesAttendues = int(e.clients.size());
        e.fin = d->fin;
        e.tuer = d->tuer;
        for (SmsConn c : e.clients) {
          SmsSaveYourself(c, type, d->fin ? True : False, SmInteractStyleAny, False);
          IceFlush(SmsGetIceConnection(c));
        }
      }
      if (d) {
        const std::lock_guard garde(verrou_);
        ++envoyees_;
        envoyee_.notify_all();
      }
    }
    for (int i = 0; i < e.nbEcoutes; ++i)
      if (attente[size_t(1 + i)].revents) {
        IceAcceptStatus statut;
        if (IceConn c = IceAcceptConnection(e.ecoutes[i], &statut)) e.connexions.push_back(c);
      }
    // The connections polled (those accepted just now wait for the next turn).
    const size_t premiere = size_t(1 + e.nbEcoutes);
    std::vector<IceConn> cassees, parties;
    for (size_t i = premiere; i < attente.size(); ++i) {
      if (!attente[i].revents) continue;
      IceConn c = e.connexions[i - premiere];
      switch (IceProcessMessages(c, nullptr, nullptr)) {
        case IceProcessMessagesSuccess: break;
        case IceProcessMessagesIOError: cassees.push_back(c); break;
        case IceProcessMessagesConnectionClosed: parties.push_back(c); break;  // freed by the library
      }
    }
    for (IceConn c : parties) std::erase(e.connexions, c);
    for (IceConn c : cassees) {
      // Its client went without a word: forgotten, then the connection closed.
      std::erase_if(e.clients, [c](SmsConn s) {
        if (SmsGetIceConnection(s) != c) return false;
        SmsCleanUp(s);
        return true;
      });
      std::erase(e.connexions, c);
      IceSetShutdownNegotiation(c, False);
      IceCloseConnection(c);
    }
  }
}
