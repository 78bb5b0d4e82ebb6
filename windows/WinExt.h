#pragma once
// The extension table editor: a modal window in which the user edits the
// application object's extension table (extension, type code, creator code
// per row) in a list. Rows are added from chosen or dropped files, deleted,
// or replaced by the built-in table; "Ok" checks every row and every pair of
// rows (ValidationTabExt) and only then writes the table back. Cancel leaves
// the table as it was. Both save the list's column widths and sort and the
// window's frame.
//
// While it is open the program counts as busy; every close but its own two
// buttons' is refused with one beep (the title bar, the system, the main
// window, QDialog::accept/reject/done), except the application's quit, which
// closes it as Cancel does. Escape is Cancel. A new window is made for each
// opening (afficher), which waits for its close (FenetreModale::executer).

#include <QList>
#include <QString>
#include <QStringList>

#include "widgets/FenetreModale.h"
#include "windows/LigneExt.h"

class AncrageForm;
class QPushButton;
class QTableWidget;
class VoileDrag;

class WinExt : public FenetreModale {
  Q_OBJECT
 public:
  explicit WinExt(QWidget* parent = nullptr);
  ~WinExt() override;

  // Opens a new editor modally over `parent`; returns once it has closed.
  static void afficher(QWidget* parent);

  // The rows as the list shows them, top to bottom.
  QList<LigneExt> lignesAffichees() const;

 protected:
  void Event_Opening() override;
  // True refuses the close; otherwise the interface state is saved.
  bool Event_CancelClosing() override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void creerControles();
  void ListBoxTabExt_Opening();

  // The list emptied and filled from the three arrays, sorting off, then
  // sorted once by the saved column and direction.
  void AfficherTabExt(const QStringList& ext, const QStringList& type, const QStringList& creat);
  // Appends a row where the sort puts it; its extension cell goes into edit
  // mode when `editer`.
  void ajouterLigne(const LigneExt& ligne, bool editer);
  // A row for a file-system item; none: one chosen in a dialog.
  void AddLigne(const QString& item);
  void editerCellule(int rangee, int colonne);
  void AffCanvDrag(int left, int top, int width, int height);
  void appliquerLargeurs(const QString& texte);
  QString texteLargeursActuelles() const;
  void selectionnerSegment(bool selectionne);

  void PushButtValFerme_Pressed();
  void PushButtAnnuler_Pressed();
  void PushButtAddExt_Pressed();
  void PushButtDelExt_Pressed();
  void PushButtDefTab_Pressed();
  void ListBoxTabExt_DropObject(const QStringList& chemins);

  // The window's own state.
  QString DefLargeColListTabExt;
  bool largeursAppliquees_ = false;

  // The controls; every objectName is the member's name.
  QTableWidget* ListBoxTabExt = nullptr;
  QPushButton* PushButtValFerme = nullptr;
  QPushButton* PushButtAnnuler = nullptr;
  VoileDrag* CanvDrag = nullptr;
  QPushButton* PushButtAddExt = nullptr;
  QPushButton* PushButtDelExt = nullptr;
  QPushButton* PushButtDefTab = nullptr;
  AncrageForm* ancrage_ = nullptr;
};
