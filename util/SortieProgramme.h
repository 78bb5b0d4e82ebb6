#pragma once
// Whether a window is being closed by the application's quit itself, and not
// by a call of the program (a toggle, the main window's closing protocol).
// The quit path says so: the application's quit event (QCoreApplication::quit,
// which asks every open window to close first) and the quit command when it
// closes every window (Portee). A tool window's close handler reads enCours()
// as its "application quitting" argument.

#include <QByteArray>
#include <QString>

namespace SortieProgramme {

// The quit was asked by a signal or the session's end: nobody is there to
// answer a box (a box asked for then is not shown, and answers that nobody
// answered), and a start-up not yet complete goes no further. Once set, it
// stays for the rest of the run.
void setSansTemoin();
bool sansTemoin();
// The program's own files whose failed save is said on standard error.
enum class FichierPropre { Preferences, Polices };
// One of the program's own files was not saved: its line on standard error
// (French, as the interface), with the file's path, as its bytes, and the
// reason. At a quit nobody answers, the program then exits with 1.
void direNonEnregistre(FichierPropre fichier, const QString& chemin, const QString& raison);
// That line's wording: "¿%" stands for the path, then for the reason.
QString modeleNonEnregistre(FichierPropre fichier);
// One line of the program's own on standard error, as its bytes (the line
// end is added).
void direLigne(const QByteArray& ligne);
// What the program ends with once its event loop has returned `code`.
int codeSortie(int code);

// Starts watching the application's quit event (idempotent; a
// QCoreApplication must exist). Tool windows call it as they are made.
void suivre();

// True while the application's quit closes its windows.
bool enCours();

// The quit command's own closing of every window: quitting for its lifetime.
// Portee(false) is the reverse: the main window's closing protocol closes the
// tool windows the ordinary way (their settings saved before the preferences
// are written), even when the application's quit reached it first.
class Portee {
 public:
  explicit Portee(bool quitte = true);
  ~Portee();
  Portee(const Portee&) = delete;
  Portee& operator=(const Portee&) = delete;

 private:
  bool avant_;
};

}  // namespace SortieProgramme
