#pragma once
// The signals that end a program from outside (SIGTERM at logout or
// shutdown, SIGHUP when the terminal goes, SIGINT for Ctrl+C), handed over to
// the event loop: the handler only writes the signal's number into a pipe,
// whose reading end the interface thread watches. Whoever listens to arrive()
// runs the program's own quit there; until then the signal changes nothing.
// A signal ignored when the program was started (nohup's SIGHUP, SIGINT in a
// shell's background job) is left ignored.

#include <QObject>

class QSocketNotifier;

namespace platform {

class SignauxArret : public QObject {
  Q_OBJECT
 public:
  // The one watcher of the process, made on the first call (then its handlers
  // are in place); a child of `parent`, on its thread.
  static SignauxArret* installer(QObject* parent);
  ~SignauxArret() override;

  // One of the three signals came and waits for the event loop: a step that
  // runs before the loop hands it over can tell (nothing is taken).
  static bool enAttente();

 signals:
  // One of the three signals came (its number), on the watcher's thread.
  void arrive(int signal);

 private:
  explicit SignauxArret(QObject* parent);
  void lire();

  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace platform
