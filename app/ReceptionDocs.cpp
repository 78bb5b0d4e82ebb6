/*
 * Takes connections from the program's local server and buffers each one's bytes until a complete
 * message arrives, then acknowledges it with one byte and emits recu with the bytes. Connections
 * from another user, or past MaxConnexions, are dropped. One byte budget is shared by all open
 * connections. A 250 ms sweep cuts connections that have been silent for longer than TicksSilence.
 * A peer that disconnects early still has what it sent emitted.
 */
#include "app/ReceptionDocs.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include "platform/PrivateSocket.h"
#include "platform/TickClock.h"

ReceptionDocs::ReceptionDocs(QLocalServer* server, QObject* parent)
    : QObject(parent), server_(server), balayage_(new QTimer(this)) {
  server_->setMaxPendingConnections(MaxConnexions);
  balayage_->setInterval(250);
  connect(balayage_, &QTimer::timeout, this, &ReceptionDocs::balayer);
  connect(server_, &QLocalServer::newConnection, this, &ReceptionDocs::accepter);
}

void ReceptionDocs::accepter() {
  while (QLocalSocket* s = server_->nextPendingConnection()) {
    // Another user's process never hands us anything; nor does a crowd.
    if (!platform::peerIsSameUser(s->socketDescriptor()) || connexions_.size() >= MaxConnexions) {
      s->abort();
      s->deleteLater();
      continue;
    }
    s->setReadBufferSize(64 * 1024);
    connexions_.insert(s, Connexion{{}, platform::ticks()});
    connect(s, &QLocalSocket::readyRead, this, [this, s] { lire(s); });
    connect(s, &QLocalSocket::disconnected, this, [this, s] { finir(s); });
    if (!balayage_->isActive()) balayage_->start();
    // Data or the end may have come before the signals were connected.
    lire(s);
    if (connexions_.contains(s) && s->state() == QLocalSocket::UnconnectedState) finir(s);
  }
}

// A message is complete when it is a lone NUL (no fields) or ends with two NULs, the last field's
// terminator and then the empty closing field: "a\0\0" is complete, "a\0" is not.
bool ReceptionDocs::complet(const QByteArray& donnees) {
  return donnees == QByteArrayView("\0", 1) || donnees.endsWith(QByteArrayView("\0\0", 2));
}

void ReceptionDocs::lire(QLocalSocket* s) {
  auto it = connexions_.find(s);
  if (it == connexions_.end()) return;
  const QByteArray morceau = s->readAll();
  if (morceau.isEmpty()) return;
  // The test is written as a subtraction so it cannot overflow; going over the budget cuts the
  // connection and drops what it had.
  if (morceau.size() > MaxOctets - octets_) {
    couper(s);
    return;
  }
  it->donnees += morceau;
  it->dernierTick = platform::ticks();
  octets_ += morceau.size();
  if (complet(it->donnees)) accuser(s);
}

void ReceptionDocs::finir(QLocalSocket* s) {
  lire(s);
  auto it = connexions_.find(s);
  if (it == connexions_.end()) return;  // cut while reading the rest, or complete and handed over
  const QByteArray donnees = retirer(s);
  s->deleteLater();
  // The bytes are emitted even when incomplete; OpenDocsServer::recevoir treats bytes after the
  // last NUL as unknown.
  emit recu(donnees);
}

void ReceptionDocs::accuser(QLocalSocket* s) {
  // Removing the connection first also disconnects this object's lambdas, so the later disconnect
  // cannot call finir and emit the data twice.
  const QByteArray donnees = retirer(s);
  // The launch waits for this byte before it leaves.
  s->write(&Accuse, 1);
  s->flush();
  s->disconnectFromServer();
  if (s->state() == QLocalSocket::UnconnectedState) s->deleteLater();
  else connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
  emit recu(donnees);
}

void ReceptionDocs::couper(QLocalSocket* s) {
  oublier(s);
  s->abort();
}

void ReceptionDocs::oublier(QLocalSocket* s) {
  if (!connexions_.contains(s)) return;
  retirer(s);
  s->deleteLater();
}

QByteArray ReceptionDocs::retirer(QLocalSocket* s) {
  auto it = connexions_.find(s);
  if (it == connexions_.end()) return {};
  const QByteArray donnees = it->donnees;
  octets_ -= donnees.size();
  connexions_.erase(it);
  s->disconnect(this);
  if (connexions_.isEmpty()) balayage_->stop();
  return donnees;
}

void ReceptionDocs::balayer() {
  const qint64 maintenant = platform::ticks();
  QList<QLocalSocket*> muettes;
  for (auto it = connexions_.cbegin(); it != connexions_.cend(); ++it)
    if (maintenant - it->dernierTick > TicksSilence) muettes << it.key();
  for (QLocalSocket* s : muettes) couper(s);
}
