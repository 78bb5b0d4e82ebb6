#pragma once
// The renaming engine on the main window: the pass driver and its host, the
// row work on the list's rows (PasseLignes) and the extension table check. It
// reads no control: the window hands it the options value and its services
// (FenetreMoteur). WinMain makes one after its file list.

#include <QObject>
#include <QString>

#include "mainwindow/FenetreMoteur.h"
#include "mainwindow/LignesListe.h"
#include "mainwindow/PasseLignes.h"
#include "mainwindow/PasseMoteur.h"
#include "util/FnctsFlags.h"

class FileList;

class MoteurWinMain : public QObject, public HotePasse {
  Q_OBJECT
 public:
  explicit MoteurWinMain(FenetreMoteur fenetre);
  ~MoteurWinMain() override;

  // --- Services of the main window ----------------------------------------------
  void ChangeReglage();
  void ActButtTraiter();
  bool VerifListeExt();

  // The row work of the passes and of the list's new rows.
  PasseLignes* lignes() { return &lignes_; }
  PasseMoteur* passe() const { return passe_; }
  // The renaming options may be edited: the interface is idle, or a preview pass runs.
  bool optionsModifiables() const { return Fncts::DrapMenu || passe_->apercuEnCours(); }

  // --- Host of the pass driver ----------------------------------------------------
  bool drapTraitFich() const override;
  void setDrapTraitFich(bool v) override;
  int memButDelList() const override;
  int memButResReg() const override;
  bool majIcFinder() const override;
  void afficherRafraich(std::function<void()> apres) override;
  void occuper() override;
  void liberer() override;
  bool listeOccupee() const override;
  void afficherRoue(bool v) override;
  bool roueVisible() const override;
  void jouer(const QString& son) override;
  bool dialogueArret() override;
  void dialogueProblemes() override;
  void dialogueLaisses() override;
  void resetListe() override;
  void resetReglages() override;
  void trierListe() override;
  bool eltsEnAttente() const override;
  void viderEltsEnAttente() override;
  void lancerDrop() override;
  bool altEnfonce() const override;
  bool ctrlEnfonce() const override;

 private:
  FenetreMoteur fenetre_;
  FileList* liste_;
  LignesListe lignesListe_;
  PasseLignes lignes_;
  PasseMoteur* passe_;
};
