#pragma once
// Whether a window is being closed by the application's quit itself, and not
// by a call of the program (a toggle, the main window's closing protocol).
// The quit path says so: the application's quit event (QCoreApplication::quit,
// which asks every open window to close first) and the quit command when it
// closes every window (Portee). A tool window's close handler reads enCours()
// as its "application quitting" argument.

namespace SortieProgramme {

// Starts watching the application's quit event (idempotent; a
// QCoreApplication must exist). Tool windows call it as they are made.
void suivre();

// True while the application's quit closes its windows.
bool enCours();

// The quit command's own closing of every window: quitting for its lifetime.
class Portee {
 public:
  Portee();
  ~Portee();
  Portee(const Portee&) = delete;
  Portee& operator=(const Portee&) = delete;

 private:
  bool avant_;
};

}  // namespace SortieProgramme
