#pragma once
// The folder-window appearance window: eleven icon-view settings that a
// processing pass would apply to each folder it renames. It lives for the
// whole run, its close box only hides it, and it stays docked beside the
// window it follows (the main window). It follows the busy state itself and
// tells its owner by signals when the user closes it and when a quit asks it
// to close. Its controls are private, found by objectName. On this platform
// the settings are kept and saved, not applied.

#include <QPointer>
#include <QWidget>

#include "prefs/PrefsFenetres.h"
#include "tools/RePosCalc.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSlider;
class GroupeRadio;

class WinIcDoss : public QWidget {
  Q_OBJECT
 public:
  // The single instance, made hidden on first use (create = true).
  static WinIcDoss* instance(bool create = true);
  ~WinIcDoss() override;

  static constexpr int Largeur = 488, Hauteur = 404;

  // The preferences kept in this window: gathered before a write, applied after a read.
  void recueillirPrefs(PrefsFenetres& valeurs) const;
  void appliquerPrefs(const PrefsFenetres& valeurs);

  // The window it docks beside (the main window); none: it stays where it is.
  void setFenetreSuivie(QWidget* principale);
  // Places the window against the window it follows: follow = keep the
  // remembered offset; otherwise dock = docking place, else the current place.
  void RePosFenetr(bool follow, bool dock);
  // Enables the eleven settings for the busy state (idle = Fncts::DrapMenu);
  // connected to Occupation::etatApplique.
  void appliquerEtatOccupe(bool idle);
  // The settings put back as the reset leaves them.
  void ResetReglages();

  // Placement memory (shared by the whole program run).
  static RePosCalc::Memoire& memoire();
  // The first display's full size; a test may set its own.
  static void setTailleEcranTest(const QSize& taille);  // empty size: the real display

  // Window events.
  bool Event_CancelClosing(bool appQuitting);
  void Event_Moved();
  void Event_Activated();

  void RadGrpTaillicon_SelectionChanged(int index);
  void SliderTaillicon_ValueChanged(int value);
  void RadGrpTaillTxt_SelectionChanged(int index);
  void RadGrpRang_SelectionChanged(int index);

 signals:
  // The user closed the window (it is hidden): its toggle goes off.
  void fermee();
  // The application quits and the window was asked to close first: the
  // owner starts its quit protocol.
  void quitterDemande();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  WinIcDoss();

  // The controls; every objectName is the member's name.
  QGroupBox* GroupBoxWinTB = nullptr;
  GroupeRadio* RadGrpBarOutilsF = nullptr;
  QGroupBox* GroupBoxTaillicon = nullptr;
  GroupeRadio* RadGrpTaillicon = nullptr;
  QSlider* SliderTaillicon = nullptr;
  QCheckBox* CheckBoxTicIgQDoss = nullptr;
  QGroupBox* GroupBoxPosTxt = nullptr;
  GroupeRadio* RadGrpPosTxt = nullptr;
  QGroupBox* GroupBoxTaillTxt = nullptr;
  GroupeRadio* RadGrpTaillTxt = nullptr;
  QComboBox* PopupTaillTxt = nullptr;
  QGroupBox* GroupBoxRang = nullptr;
  GroupeRadio* RadGrpRang = nullptr;
  QComboBox* PopupRang = nullptr;
  QGroupBox* GroupBoxAffInfoF = nullptr;
  GroupeRadio* RadGrpAffInfoF = nullptr;
  QGroupBox* GroupBoxApIcon = nullptr;
  GroupeRadio* RadGrpApIcon = nullptr;
  QList<QLabel*> LabBlockUI;

  void Event_Opening();
  QSize tailleEcran() const;
  bool placementEnCours_ = false;
  QPointer<QWidget> suivie_;
};
