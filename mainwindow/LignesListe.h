#pragma once
// The main list's rows as a pass sees them: the model's rows, the elements
// the list keeps for them, and the list's own record of a renamed element.

#include "mainwindow/LignesPasse.h"

class FileList;

class LignesListe : public LignesPasse {
 public:
  explicit LignesListe(FileList* liste) : liste_(liste) {}
  int nombre() const override;
  const FileListRow& rangee(int p) const override;
  QString element(int p) const override;
  platform::ItemPlace place(int p) const override;
  void appliquerColonnes(int p, NouvellesColonnes&& c) override;
  void modifierRangee(int p, const std::function<void(FileListRow&)>& change) override;
  void suivreRenommage(int p, const QString& chemin, bool dossier) override;
  void suivreElement(int p, const platform::ItemIdentity& item, const platform::ItemLook& vu) override;
  void debutLot() override;
  void finLot() override;

 private:
  FileList* liste_;
};
