#pragma once
// The renaming engine on the main window: the option handlers, the numbering
// masks, the options read from the controls, the pass driver and its host, the
// row work on the list's rows (PasseLignes), the settings reset and the
// extension table check. WinMain makes one after its file list.

#include <QObject>
#include <QString>

#include "engine/MasqueNumero.h"
#include "engine/NouveauNom.h"
#include "engine/OptionsNombre.h"
#include "mainwindow/LignesListe.h"
#include "mainwindow/OptionsRenommage.h"
#include "mainwindow/PasseLignes.h"
#include "mainwindow/PasseMoteur.h"
#include "util/FnctsFlags.h"

class QMenu;
class QLineEdit;
class WinMain;
class FileList;

class MoteurWinMain : public QObject, public HotePasse {
  Q_OBJECT
 public:
  explicit MoteurWinMain(WinMain* win);
  ~MoteurWinMain() override;

  // --- Services of the main window ----------------------------------------------
  QString MemPrefix(const QString& text, qint64 n);
  QString MemSuffix(const QString& text, qint64 n);
  void ChangeReglage();
  void ActButtTraiter();
  void ResetReglages();
  bool VerifListeExt();
  void RedessTxtFdate(int mode);
  // The options as the controls set them (the processing settings only when asked).
  OptionsRenommage optionsRenommage(bool traitement) const;

  // The row work of the passes and of the list's new rows.
  PasseLignes* lignes() { return &lignes_; }
  PasseMoteur* passe() const { return passe_; }
  // The renaming options may be edited: the interface is idle, or a preview pass runs.
  bool optionsModifiables() const { return Fncts::DrapMenu || passe_->apercuEnCours(); }

  // --- Handlers ---------------------------------------------------------------------
  void CheckBoxEpureNom_ValueChanged();
  void RadGrpCasseNom_SelectionChanged();
  void TextFieldRechTxt_TextChanged();
  void TextFieldRemplTxt_TextChanged();
  void TextFieldAjoutExt_TextChanged();
  void TextFieldPrefix_TextChanged();
  void TextFieldSuffix_TextChanged();
  void SegButtListExt_Pressed();
  void SegButtCalend_Pressed();
  void CheckBoxContDoss_ValueChanged();
  void TextFieldNivSsDoss_TextChanged();
  void TextFieldMtPSfix_TextChanged();
  void TextFieldAjPSfix_TextChanged();
  void TextFieldSec_TextChanged();
  void UpDwnArrAjPSfix_Pressed(bool haut);
  void UpDwnArrSec_Pressed(bool haut);
  void UpDwnArrMtPSfix_Pressed(bool haut);
  void RadGrpModifDate_SelectionChanged();
  void PushButtResetReg_Pressed();
  void PushButtResetReg_ConstructContextualMenu(QMenu* menu);
  void PushButtResetReg_ContextualMenuItemSelected(int tag);

  // --- Host of the pass driver ----------------------------------------------------
  bool drapTraitFich() const override;
  void setDrapTraitFich(bool v) override;
  int memButDelList() const override;
  int memButResReg() const override;
  bool majIcFinder() const override;
  void afficherRafraich(std::function<void()> apres) override;
  bool traitEnCours() const override;
  bool autreTravailEnCours() const override;
  void setTraitEnCours(bool v) override;
  void enableMenuBoutons() override;
  void afficherRoue(bool v) override;
  bool roueVisible() const override;
  void beep() override;
  void jouer(const QString& son) override;
  void msgInterne(const QString& texte) override;
  bool dialogueArret() override;
  void dialogueProblemes() override;
  void resetListe() override;
  void resetReglages() override;
  void trierListe() override;
  bool eltsEnAttente() const override;
  void viderEltsEnAttente() override;
  void lancerDrop() override;
  bool altEnfonce() const override;
  bool ctrlEnfonce() const override;

 private:
  void connecter();
  ReglagesApercu reglagesApercu() const;
  ReglagesTraitement reglagesTraitement() const;
  OptionsNom optionsNom() const;
  QString memPreSuffix(MasqueNumero& masque, const QString& text, qint64 n);
  void texteOption(QLineEdit* f, const QString& kind, QString& memoire, bool passe);
  void masqueOption(QLineEdit* f, MasqueNumero& m, bool coche);
  void champNombre(QLineEdit* f, ChampNombre champ);
  bool masqueNumeroteEnUsage() const;
  static void remettre(QLineEdit* f, const QString& t);

  WinMain* win_;
  FileList* liste_;
  LignesListe lignesListe_;
  PasseLignes lignes_;
  PasseMoteur* passe_;
  MasqueNumero masquePrefix_;
  MasqueNumero masqueSuffix_;
  mutable CarAutorises carAutorisesCache_;
  mutable TableExt tableExt_;  // the application's extension table, as last read
};
