#pragma once
// The preferences window: the web purge's find and replacement lists and its
// allowed characters, the calendar, update-check and high-energy options, the
// hash type, the list font and the sound volume. Modal, no menu bar; the
// interface is busy while it is open. It works on its own copy of the values
// (ValeursPrefs) and hands them to the application object only on "Ok"; a new
// list font is then announced (App::policeListeChangee). "Réglages par
// défaut" puts every field back to its built-in value, to be stored on "Ok",
// and the volume at once. One instance at a time, released when it closes.

#include <QPointer>
#include <functional>

#include "widgets/FenetreModale.h"
#include "windows/ValeursPrefs.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

class WinPrefs : public FenetreModale {
  Q_OBJECT
 public:
  static constexpr int Largeur = 560, Hauteur = 464;

  // The instance; with creer, made (values read from the application object)
  // when there is none.
  static WinPrefs* instance(bool creer = true);
  // Opens it, modal; `apres` runs once it has closed.
  static void ouvrirPrefs(std::function<void()> apres);

  // The values the window holds now (what "Ok" would store, before its checks).
  const ValeursPrefs& valeurs() const { return v_; }

  void PushButtOk_Pressed();
  void PushButtAnnuler_Pressed();
  void PushButtReglDef_Pressed();
  void PopMenuHash_SelectionChanged(int index);
  void PopMenuFont_SelectionChanged(int index);

 private:
  WinPrefs();

  // The controls show the values.
  void remplir();
  void remplirPopupFont();
  // The values take what the controls show.
  void recueillir();
  // A typed text holding "/" is refused with a beep: the last accepted text comes back.
  void verifierSaisie(QLineEdit* champ, QString& dernierAdmis);

  ValeursPrefs v_;
  QString memRepl_, memAutorises_;

  // The controls; every objectName is the member's name.
  QGroupBox* GroupBoxEpureNom = nullptr;
  QLabel* StTextCarFind = nullptr;
  QLineEdit* TextFieldCarFind = nullptr;
  QLabel* StTextCarRepl = nullptr;
  QLineEdit* TextFieldCarRepl = nullptr;
  QLabel* StTextCaractWeb = nullptr;
  QLineEdit* TextFieldCaractWeb = nullptr;
  QCheckBox* CheckBoxFermCalClic = nullptr;
  QCheckBox* CheckBoxAutoUpdt = nullptr;
  QCheckBox* CheckBoxHighCpu = nullptr;
  QLabel* StText_CryptHash = nullptr;
  QComboBox* PopMenuHash = nullptr;
  QLabel* StTextFontListBox = nullptr;
  QComboBox* PopMenuFont = nullptr;
  QComboBox* PopMenuTaille = nullptr;
  QComboBox* PopMenuHaut = nullptr;
  QLabel* StText_VolSfx = nullptr;
  QSlider* SliderVolSfx = nullptr;
  QPushButton* PushButtReglDef = nullptr;
  QPushButton* PushButtAnnuler = nullptr;
  QPushButton* PushButtOk = nullptr;
};
