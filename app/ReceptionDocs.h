#pragma once
// The connections of second launches to the document server. Only this
// user's are taken, a few at a time, within one budget of bytes for them
// all; a connection that goes quiet or grows past the budget is cut, and
// nothing it sent is read. A message is NUL-terminated fields ended by an
// empty one: once that end has come, the connection gets one byte back
// (Accuse: the launch may leave, its paths were taken) and hands over every
// byte it sent. A connection that ends before (an older launch's way) hands
// over what it sent too, without the byte.

#include <QByteArray>
#include <QHash>
#include <QObject>

class QLocalServer;
class QLocalSocket;
class QTimer;

class ReceptionDocs : public QObject {
  Q_OBJECT
 public:
  static constexpr int MaxConnexions = 8;
  // A second launch hands over at most its command line (a few MB at most).
  static constexpr qsizetype MaxOctets = 8 * 1024 * 1024;
  // Ticks (1/60 s) a connection may stay without sending a byte.
  static constexpr qint64 TicksSilence = 5 * 60;
  // The byte a complete message is answered with.
  static constexpr char Accuse = '\x06';
  // Whether `donnees` holds a whole message (its last field is the empty one).
  static bool complet(const QByteArray& donnees);

  // Takes the connections of `server` (which stays the caller's).
  explicit ReceptionDocs(QLocalServer* server, QObject* parent = nullptr);

  int connexionsOuvertes() const { return int(connexions_.size()); }
  qsizetype octetsRetenus() const { return octets_; }

 signals:
  // The whole content of a connection that ended normally.
  void recu(const QByteArray& donnees);

 private:
  struct Connexion {
    QByteArray donnees;
    qint64 dernierTick = 0;
  };
  void accepter();
  void lire(QLocalSocket* s);
  void finir(QLocalSocket* s);
  void accuser(QLocalSocket* s);
  void couper(QLocalSocket* s);
  void oublier(QLocalSocket* s);
  QByteArray retirer(QLocalSocket* s);
  void balayer();

  QLocalServer* server_;
  QHash<QLocalSocket*, Connexion> connexions_;
  qsizetype octets_ = 0;
  QTimer* balayage_;
};
