#pragma once
// A modal window of the program (preferences, About, refresh): application
// modal with no parent and no menu bar, opened without a nested event loop.
// ouvrir() shows it and returns; what must follow runs from `apres` once the
// window has closed, whichever way it closed. The instance is released then,
// so the next showing starts fresh.
//
// The options say what the window does while it is open:
//  - GardeOccupation: the interface is busy while it is open and gets back
//    the value it had when it closes (an OccupationDiscrete: the windows'
//    controls are not re-applied, the flag only has to be back for whoever
//    opened it).
//  - RefusFermetureTitre: the title bar's close is refused with one beep; the
//    window closes by its own buttons (fermer()), or when the application
//    quits (SortieProgramme).
//  - EchapFerme: Escape closes it as its cancel button would (rejected).
// Every such window carries the hidden blocking label set "LabBlockUI", and
// its activation asks Fncts::CmLabBlockUI (kind 2) and ignores the answer.

#include <QDialog>
#include <QList>
#include <functional>
#include <optional>
#include <vector>

#include "util/OccupationDiscrete.h"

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
  // Closes the window as its own buttons do (`resultat`: Accepted, Rejected).
  void fermer(int resultat = QDialog::Accepted);

  // Between ouvrir() and the close.
  bool ouverte() const { return ouverte_; }

 protected:
  FenetreModale(const QString& nom, Options options);
  ~FenetreModale() override;

  // Once when the window opens, before it shows (Event_Opening).
  virtual void Event_Opening() {}

  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Event_Activated();
  void finir();

  QList<QLabel*> LabBlockUI;
  Options options_;
  bool ouverte_ = false;
  bool fermetureDemandee_ = false;
  std::optional<OccupationDiscrete> occupation_;  // GardeOccupation, while open
  std::vector<std::function<void()>> apres_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FenetreModale::Options)
