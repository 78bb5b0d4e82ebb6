#pragma once
// Documents handed over by the system: the paths of the command line, and
// those a second launch forwards to the running program through a local
// socket that only this user can reach (ReceptionDocs takes its connections).
// The second launch also hands over the activation token its launcher gave
// it: the running program's window comes forward with it.
#include <QObject>
#include <QStringList>
#include <optional>

#include "platform/PremierPlan.h"

class QLocalServer;

class OpenDocsServer : public QObject {
  Q_OBJECT
 public:
  // What became of a second launch's paths.
  enum class Remise {
    Prise,          // a running program took them (and answered so)
    SansProgramme,  // no program of this user runs: this launch is the program
    Refusee,        // a program runs but did not take them (busy, full, gone)
  };

  // Full path of this user's socket, in a folder only this user can enter;
  // "" when there is none (the program then runs without hand-over).
  static QString nomServeur();
  // Sends `paths` (absolute) and the launch's token to a running program of
  // this user and waits for its answer. A socket held by another user gets
  // nothing (SansProgramme).
  static Remise transmettre(const QStringList& paths, const QString& serverName = nomServeur(),
                            const platform::JetonActivation& jeton = {});
  // What a launch whose paths were refused says on its standard error.
  static QByteArray texteRefus(const QStringList& paths);
  // Paths of the arguments, made absolute against the current folder.
  static QStringList cheminsArguments(const QStringList& arguments);
  // The same from the raw command line: names that are not UTF-8 are kept
  // exactly (platform::decodeName).
  static QStringList cheminsArgv(int argc, char** argv);

  explicit OpenDocsServer(QObject* parent = nullptr);
  bool ecouter(const QString& serverName = nomServeur());
  // Delivers `paths` to App::Event_DocumentOpened once start-up has completed
  // (at once when it has); paths that arrive earlier wait, in order. With
  // `jeton` (a second launch's), the main window then comes forward.
  void livrerApresDemarrage(const QStringList& paths,
                            const std::optional<platform::JetonActivation>& jeton = std::nullopt);

 signals:
  void cheminsRecus(const QStringList& paths);
  void lancementSansDocument(const platform::JetonActivation& jeton);

 private:
  void recevoir(const QByteArray& donnees);
  void livrer(const QStringList& paths);

  QLocalServer* server_ = nullptr;
  QStringList attente_;             // paths waiting for the end of start-up
  std::optional<platform::JetonActivation> amener_;  // the window comes forward after their delivery
  class QTimer* attenteTimer_ = nullptr;
};
