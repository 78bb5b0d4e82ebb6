#pragma once
// Documents handed over by the system: the paths of the command line, and
// those a second launch forwards to the running program through a local
// socket that only this user can reach (ReceptionDocs takes its connections).
#include <QObject>
#include <QStringList>

class QLocalServer;

class OpenDocsServer : public QObject {
  Q_OBJECT
 public:
  // Full path of this user's socket, in a folder only this user can enter;
  // "" when there is none (the program then runs without hand-over).
  static QString nomServeur();
  // Sends `paths` (absolute) to a running program of this user; true when one
  // took them. A socket held by another user gets nothing.
  static bool transmettre(const QStringList& paths, const QString& serverName = nomServeur());
  // Paths of the arguments, made absolute against the current folder.
  static QStringList cheminsArguments(const QStringList& arguments);
  // The same from the raw command line: names that are not UTF-8 are kept
  // exactly (platform::decodeName).
  static QStringList cheminsArgv(int argc, char** argv);

  explicit OpenDocsServer(QObject* parent = nullptr);
  bool ecouter(const QString& serverName = nomServeur());
  // Delivers `paths` to App::Event_DocumentOpened once start-up has completed
  // (at once when it has); paths that arrive earlier wait, in order.
  void livrerApresDemarrage(const QStringList& paths);

 signals:
  void cheminsRecus(const QStringList& paths);
  void lancementSansDocument();

 private:
  void recevoir(const QByteArray& donnees);

  QLocalServer* server_ = nullptr;
  QStringList attente_;             // paths waiting for the end of start-up
  class QTimer* attenteTimer_ = nullptr;
};
