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

bool OpenDocsServer::transmettre(const QStringList& paths, const QString& serverName) {
  if (serverName.isEmpty()) return false;
  QLocalSocket socket;
  socket.connectToServer(serverName);
  if (!socket.waitForConnected(1000)) return false;
  if (!platform::peerIsSameUser(socket.socketDescriptor())) {
    socket.abort();
    return false;
  }
  // Paths never hold a NUL: each one is sent in UTF-8 followed by a NUL.
  QByteArray data;
  for (const QString& p : paths) data += platform::encodeName(p) + '\0';
  if (!data.isEmpty()) {
    socket.write(data);
    if (!socket.waitForBytesWritten(3000)) return false;
  }
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(1000);
  return true;
}

OpenDocsServer::OpenDocsServer(QObject* parent) : QObject(parent) {
  // A second launch with nothing to open asks for the program: bring it up.
  connect(this, &OpenDocsServer::lancementSansDocument, this, [] {
    if (!Fncts::AinitProg) return;
    if (QWidget* w = App::instance()->fenetre("WinMain")) {
      w->show();
      w->raise();
      w->activateWindow();
    }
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
  const QList<QByteArray> morceaux = donnees.split('\0');
  for (qsizetype i = 0; i + 1 < morceaux.size(); ++i) {  // the last piece is what follows the final NUL
    const QString p = platform::decodeName(morceaux[i]);
    if (QDir::isAbsolutePath(p)) absolus << QDir::cleanPath(p);
  }
  if (!absolus.isEmpty()) livrerApresDemarrage(absolus);
  else if (donnees.isEmpty()) emit lancementSansDocument();
}

void OpenDocsServer::livrerApresDemarrage(const QStringList& paths) {
  if (paths.isEmpty()) return;
  if (Fncts::AinitProg && attente_.isEmpty()) {
    emit cheminsRecus(paths);
    return;
  }
  attente_ += paths;
  if (attenteTimer_) return;
  // Wait for the end of start-up by timer continuations (no nested loop).
  attenteTimer_ = new QTimer(this);
  attenteTimer_->setInterval(50);
  connect(attenteTimer_, &QTimer::timeout, this, [this] {
    if (App::instance()->DrapOkQuit) attente_.clear();
    else if (!Fncts::AinitProg) return;
    attenteTimer_->deleteLater();
    attenteTimer_ = nullptr;
    if (!attente_.isEmpty()) emit cheminsRecus(std::exchange(attente_, {}));
  });
  attenteTimer_->start();
}
