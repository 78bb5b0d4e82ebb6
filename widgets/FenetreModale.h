#pragma once
// A modal window of the program (preferences, About, refresh, extension
// table, date chooser): application modal, no menu bar. Two ways to open it:
//  - ouvrir(apres) shows it and returns at once; what must follow runs from
//    `apres` once the window has closed, whichever way it closed. The
//    instance is released then, so the next showing starts fresh.
//  - executer() shows it and waits for its close in a local event loop, as
//    QDialog::exec does, for a caller that needs the answer before it goes
//    on. The caller owns the window.
//
// The options say what the window does while it is open:
//  - GardeOccupation: the interface is busy while it is open and gets back
//    the value it had when it closes (an OccupationDiscrete: the windows'
//    controls are not re-applied, the flag only has to be back for whoever
//    opened it).
//  - RefusFermetureTitre: every close but the window's own is refused with
//    one beep (the title bar, close(), accept(), reject(), done()); the
//    window closes by its own buttons (fermer()), or when the application
//    quits (SortieProgramme).
//  - EchapFerme: Escape closes it as its cancel button would (rejected).
// Every such window carries the hidden blocking label set "LabBlockUI", and
// its activation asks Fncts::CmLabBlockUI (kind 2) and ignores the answer.
// While it is open, the quit keys, typed in it or in a window it blocks, ask
// the application's quit (Fncts::GarderToucheQuitter).

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

#include "util/OccupationDiscrete.h"

class QAbstractButton;
class QLabel;

class FenetreModale : public QDialog {
  Q_OBJECT
 public:
  enum Option {
    GardeOccupation = 0x1,
    RefusFermetureTitre = 0x2,
    EchapFerme = 0x4,
  };
  Q_DECLARE_FLAGS(Options, Option)

  // Shows the window, modal, and returns at once; `apres` runs once it has
  // closed (after the busy flag is back). Asked again while it is open, it
  // brings it to the front and runs `apres` after the same close.
  void ouvrir(std::function<void()> apres = {});
  // Shows the window, modal, and returns its result (Accepted, Rejected) once
  // it has closed. Asked while it is open, it brings it to the front and
  // waits for the same close. When the application leaves its event loops
  // first, the window is closed as the application's quit closes it and the
  // answer is Rejected; destroyed meanwhile, Rejected too.
  int executer();
  // Closes the window as its own buttons do (`resultat`: Accepted, Rejected).
  void fermer(int resultat = QDialog::Accepted);

  // Between ouvrir() or executer() and the close.
  bool ouverte() const { return ouverte_; }

  // Every close ends here (accept() and reject() too, and the title bar's
  // through QDialog::closeEvent): it goes on only when Event_CancelClosing
  // lets it.
  void done(int resultat) override;

 protected:
  FenetreModale(const QString& nom, Options options, QWidget* parent = nullptr);
  ~FenetreModale() override;

  // The window opens: busy under GardeOccupation, then Event_Opening, once
  // until the close. ouvrir() and executer() run it when it has not run; a
  // window that opens as it is made calls it at the end of its constructor.
  void preparer();
  // Once when the window opens, before it shows.
  virtual void Event_Opening() {}
  // Asked by every close; true refuses it. Under RefusFermetureTitre, any
  // close but fermer()'s and the application's quit is refused with one
  // beep. A window that keeps something of itself at its close asks this
  // first, then keeps it (the window is still shown).
  virtual bool Event_CancelClosing();
  // Escape presses `bouton`, whatever keys are held (its handler reads the
  // keys it cares about).
  void setBoutonEchap(QAbstractButton* bouton);

  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void montrer(std::function<void()> apres);
  void Event_Activated();
  void finir();

  QList<QLabel*> LabBlockUI;
  Options options_;
  QPointer<QAbstractButton> boutonEchap_;
  bool preparee_ = false;  // preparer() has run since the last close
  bool ouverte_ = false;
  bool fermetureDemandee_ = false;
  bool relacher_ = false;  // opened by ouvrir(): released once closed
  int attentes_ = 0;       // executer() calls waiting for the close
  std::optional<OccupationDiscrete> occupation_;  // GardeOccupation, while open
  std::vector<std::function<void()>> apres_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FenetreModale::Options)
