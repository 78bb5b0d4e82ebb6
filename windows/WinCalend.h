#pragma once
// The date and time chooser: a modal window whose one entry, GetDate, shows
// a date and time in a calendar face (DateTimePickT) kept in step with year
// and month pop-ups, hour, minute and second fields and a label, and gives
// back the date the user confirmed with "✓", or nothing after "X". Alt and
// Shift held on "X" start and stop a live clock instead.
//
// While it is open the program counts as busy; every close but its two
// buttons' is refused with one beep (the title bar, the system,
// QDialog::accept/reject/done), except the application's quit, which closes
// it as "X" does. Escape presses "X", Return and Enter press "✓", each once.
// A new window is made for each call, which waits for its close
// (FenetreModale::executer).
// The decisions are in CalendDates, CalendSaisie, CalendSync, CalendPlace and
// CalendHorloge; this class gathers its controls and applies them.

#include <QDateTime>
#include <QList>
#include <array>
#include <optional>

#include "widgets/FenetreModale.h"

class FlechesHautBas;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class SelecteurDateHeure;

class WinCalend : public FenetreModale {
  Q_OBJECT
 public:
  explicit WinCalend(QWidget* parent = nullptr);
  ~WinCalend() override;

  // Places the window at (x, y) kept on the first display, shows `DateInit`
  // (to the second, in local time) in display mode `DisplMod` (0 date and
  // time, 1 date only, 2 time only) and waits for the user: the date
  // confirmed, or nothing.
  std::optional<QDateTime> GetDate(const QDateTime& DateInit, bool FermeQdClicDate, qint16 DisplMod, int x, int y);
  // The same on a new window over `parent`.
  static std::optional<QDateTime> choisir(const QDateTime& DateInit, bool FermeQdClicDate, qint16 DisplMod,
                                          int x, int y, QWidget* parent);

 protected:
  void Event_Opening() override;
  bool Event_CancelClosing() override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void creerControles();
  void FermeFentr();
  // One synchronisation of the controls with the picker (update source code).
  void ActualisTout(qint16 code);
  void EnabDisplMode();
  void montrerLabel(const QString& texte);
  void UpDwnHrMnSc(bool haut, bool grand);
  // A handler may act: no synchronisation runs and the window is open.
  bool libreDAgir() const;

  void PopupMonth_SelectionChanged(int index);
  void PopupYear_SelectionChanged(int index);
  void PushBtnDateDef_Pressed();
  void PushBtnDateCour_Pressed();
  void TextFieldHrMnSc_FocusReceived(int index);
  void TextFieldHrMnSc_TextChanged(int index);
  void DateTimePickT_DateChanged();
  void TimerHeurCourante_Action();
  void PushBtnValid_Pressed();
  void PushBtnAnnul_Pressed();

  // The window's own state.
  bool ActualEnCours = false;
  QDateTime DateRet;  // invalid: null
  qint16 HrMnScFocus = 0;
  bool FermeQdClicDate = false;
  qint16 DisplMod = 0;
  bool fermee_ = false;     // FermeFentr has closed the window: nothing acts any more

  // The controls; every objectName is the member's name (the three fields
  // share theirs, told apart by their property "index").
  QComboBox* PopupMonth = nullptr;
  QComboBox* PopupYear = nullptr;
  QPushButton* PushBtnDateDef = nullptr;
  QPushButton* PushBtnAnnul = nullptr;
  QPushButton* PushBtnDateCour = nullptr;
  FlechesHautBas* UpDwnArrHrMnSc = nullptr;
  std::array<QLineEdit*, 3> TextFieldHrMnSc{};
  QPushButton* PushBtnValid = nullptr;
  SelecteurDateHeure* DateTimePickT = nullptr;
  QTimer* TimerHeurCourante = nullptr;
  QLabel* LabelDateChoisie = nullptr;
  QList<QLabel*> LabBlockHI;
};
