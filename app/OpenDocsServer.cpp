#include "app/OpenDocsServer.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QUrl>

#include "app/App.h"
#include "app/ReceptionDocs.h"
#include "platform/NameCodec.h"
#include "platform/PrivateSocket.h"
#include "util/FnctsFlags.h"

QString OpenDocsServer::nomServeur() {
  const QString dossier = platform::privateSocketFolder();
  return dossier.isEmpty() ? QString() : dossier + QStringLiteral("/fr.Quenby.Brindlemorrow");
}

QStringList OpenDocsServer::cheminsArguments(const QStringList& arguments) {
  QStringList out;
  for (const QString& a : arguments) {
    if (a.isEmpty()) continue;
    QString p = a;
    if (p.startsWith(u"file://")) p = QUrl(p).toLocalFile();
    out << QDir::cleanPath(QFileInfo(p).absoluteFilePath());
  }
  return out;
}

QStringList OpenDocsServer::cheminsArgv(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << platform::decodeName(QByteArray(argv[i]));
  return cheminsArguments(args);
}

namespace {
// How long a second launch waits for the running program's answer: it has
// the whole interface thread's time, slices of work included.
constexpr int kAttenteReponseMs = 10000;

// The fields that carry the launch's token; the paths are the absolute ones.
constexpr QByteArrayView kChampWayland = "xdg-activation:";
constexpr QByteArrayView kChampX11 = "startup-id:";
}  // namespace

OpenDocsServer::Remise OpenDocsServer::transmettre(const QStringList& paths, const QString& serverName,
                                                   const platform::JetonActivation& jeton) {
  if (serverName.isEmpty()) return Remise::SansProgramme;
  QLocalSocket socket;
  socket.connectToServer(serverName);
  if (!socket.waitForConnected(1000)) {
    // Nobody listens there: this launch is the program. Anything else (a
    // server too busy to accept) means a program runs and took nothing.
    const auto e = socket.error();
    return e == QLocalSocket::ServerNotFoundError || e == QLocalSocket::ConnectionRefusedError
               ? Remise::SansProgramme
               : Remise::Refusee;
  }
  if (!platform::peerIsSameUser(socket.socketDescriptor())) {
    socket.abort();
    return Remise::SansProgramme;
  }
  // Fields never hold a NUL: each one is sent in UTF-8 followed by a NUL, and
  // an empty field ends the message.
  QByteArray data;
  if (!jeton.xdgActivation.isEmpty()) data += kChampWayland.toByteArray() + jeton.xdgActivation + '\0';
  if (!jeton.startupId.isEmpty()) data += kChampX11.toByteArray() + jeton.startupId + '\0';
  for (const QString& p : paths) data += platform::encodeName(p) + '\0';
  data += '\0';
  socket.write(data);
  // The answer: one byte once the whole message was taken.
  bool prise = false;
  while (!prise && socket.waitForReadyRead(kAttenteReponseMs)) prise = socket.readAll().contains(ReceptionDocs::Accuse);
  socket.abort();
  return prise ? Remise::Prise : Remise::Refusee;
}

QByteArray OpenDocsServer::texteRefus(const QStringList& paths) {
  QByteArray t = "brindlemorrow : le programme déjà ouvert ne répond pas";
  if (paths.isEmpty()) return t + ".\n";
  t += paths.size() == 1 ? ", cet élément ne lui a pas été transmis :\n" : ", ces éléments ne lui ont pas été transmis :\n";
  for (const QString& p : paths) t += "  " + platform::encodeName(p) + '\n';
  return t;
}

OpenDocsServer::OpenDocsServer(QObject* parent) : QObject(parent) {
  // A second launch with nothing to open asks for the program: bring it up.
  connect(this, &OpenDocsServer::lancementSansDocument, this, [](const platform::JetonActivation& jeton) {
    if (!Fncts::AinitProg) return;
    platform::amenerAuPremierPlan(App::instance()->fenetre("WinMain"), jeton);
  });
  connect(this, &OpenDocsServer::cheminsRecus, this, [](const QStringList& paths) {
    for (const QString& p : paths) App::instance()->Event_DocumentOpened(p);
  });
}

bool OpenDocsServer::ecouter(const QString& serverName) {
  if (serverName.isEmpty()) return false;
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(serverName)) {
    // A socket left by a program that ended badly: nobody answered, take it over.
    QLocalServer::removeServer(serverName);
    if (!server_->listen(serverName)) return false;
  }
  connect(new ReceptionDocs(server_, server_), &ReceptionDocs::recu, this, &OpenDocsServer::recevoir);
  return true;
}

void OpenDocsServer::recevoir(const QByteArray& donnees) {
  QStringList absolus;
  platform::JetonActivation jeton;
  // A field that is neither a token nor an absolute path, or bytes after the last NUL.
  bool autre = !donnees.isEmpty() && !donnees.endsWith('\0');
  const QList<QByteArray> champs = donnees.split('\0');
  for (qsizetype i = 0; i + 1 < champs.size(); ++i) {  // the last piece is what follows the final NUL
    const QByteArray& champ = champs[i];
    if (champ.isEmpty()) break;  // the end of the message
    if (champ.startsWith(kChampWayland)) {
      jeton.xdgActivation = champ.mid(kChampWayland.size());
    } else if (champ.startsWith(kChampX11)) {
      jeton.startupId = champ.mid(kChampX11.size());
    } else if (const QString p = platform::decodeName(champ); QDir::isAbsolutePath(p)) {
      absolus << QDir::cleanPath(p);
    } else {
      autre = true;
    }
  }
  if (!absolus.isEmpty()) livrerApresDemarrage(absolus, jeton);
  else if (!autre) emit lancementSansDocument(jeton);  // nothing to open: the program is asked for
}

void OpenDocsServer::livrerApresDemarrage(const QStringList& paths,
                                          const std::optional<platform::JetonActivation>& jeton) {
  if (paths.isEmpty()) return;
  if (jeton) amener_ = jeton;
  if (Fncts::AinitProg && attente_.isEmpty()) {
    livrer(paths);
    return;
  }
  attente_ += paths;
  if (attenteTimer_) return;
  // Wait for the end of start-up by timer continuations (no nested loop).
  attenteTimer_ = new QTimer(this);
  attenteTimer_->setInterval(50);
  connect(attenteTimer_, &QTimer::timeout, this, [this] {
    if (App::instance()->DrapOkQuit) {
      attente_.clear();
      amener_.reset();
    } else if (!Fncts::AinitProg) {
      return;
    }
    attenteTimer_->deleteLater();
    attenteTimer_ = nullptr;
    if (!attente_.isEmpty()) livrer(std::exchange(attente_, {}));
  });
  attenteTimer_->start();
}

void OpenDocsServer::livrer(const QStringList& paths) {
  emit cheminsRecus(paths);
  // A second launch's paths: the user is looking for the program.
  if (const auto jeton = std::exchange(amener_, std::nullopt))
    platform::amenerAuPremierPlan(App::instance()->fenetre("WinMain"), *jeton);
}
