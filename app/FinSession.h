#pragma once
// The end of the desktop session, or a signal that ends the program
// (SIGTERM, SIGHUP, SIGINT), runs the program's ordinary quit: nobody is
// there to answer, so what waits for an answer is closed answering for
// nobody (a box answers Fncts::Reponse::Personne, and its caller does
// nothing more; a modal window closes as its cancel button would; a box
// asked for later is answered so at once, unseen), a running job is asked to
// stop and its end awaited, and once the
// interface is idle the main window is closed, which writes the preferences
// and quits (WinMain's closing protocol). Before the start-up has completed,
// the start-up goes no further and the program quits saving nothing
// (WinMain asks quitteDemandee() between its steps). The steps run on the
// interface thread, from a timer, until the protocol has accepted the quit.
// A failure nobody can see then (one of the program's own files not written)
// is said on standard error, and the program exits with 1
// (util/SortieProgramme.h).
//
// The session manager (XSMP, through Qt) speaks twice at the session's end:
// "save yourself", then "die". A save alone is also what a desktop's "save
// the session" sends, and Qt does not say which of the two a save is: so a
// save is never a quit. It writes the preferences as they stand, before Qt
// answers that the save is done (a manager may end the program right after
// that answer), and leaves everything else as it was: a box stays open, a
// job goes on, the tool windows stay where they are. "Die" reaches the
// application as a quit event the closing protocol has not accepted: that
// one runs the quit above.

#include <QObject>

class QSessionManager;
class QTimer;

class FinSession : public QObject {
  Q_OBJECT
 public:
  // Hands SIGTERM, SIGHUP and SIGINT and the session manager's save and die
  // requests to the one instance (a child of `app`). Once per process.
  static FinSession* installer(QObject* app);

  // Whether such a quit was asked, a signal still waiting for the event loop
  // included.
  static bool quitteDemandee();

  // Starts the quit; a second request while it runs changes nothing. The
  // first step runs at once: idle, the preferences are written before return.
  void demarrer();
  bool enCours() const;

 protected:
  // The application's quit event, when it comes from outside (the session
  // manager's "die"): held back, and the quit above started instead.
  bool eventFilter(QObject* cible, QEvent* e) override;

 private:
  explicit FinSession(QObject* parent);
  void etape();
  void surSauvegarde(QSessionManager& manager);

  QTimer* etapes_ = nullptr;
  bool sortie_ = false;  // the application's own end, asked by the last step
};
