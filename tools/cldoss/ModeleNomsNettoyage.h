#pragma once
// The folder cleaner's name list as a table model: column 0 the tick (check
// state), column 1 the name, editable in every row. The built-in name
// "Icon" + CR shows as "Icon␍". An edit goes through the cell rule (TAB, CR,
// LF and NUL removed with one beep). Rows can be reordered: moveRows, and the
// default drag and drop of item views (rows dropped between rows, never on
// one). The list and the program's arrays meet only in FaireTabList.

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include "tools/cldoss/NomsNettoyage.h"

class ModeleNomsNettoyage : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Colonne { ColCoche = 0, ColNom = 1 };

  explicit ModeleNomsNettoyage(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  // Used by drag and drop: the values are taken as they are, without the cell rule.
  bool setItemData(const QModelIndex& index, const QMap<int, QVariant>& roles) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
  bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
  bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
                int destinationChild) override;
  Qt::DropActions supportedDropActions() const override;
  Qt::DropActions supportedDragActions() const override;

  const QList<NomsNettoyage::Ligne>& lignes() const { return lignes_; }
  void remplir(const QList<NomsNettoyage::Ligne>& lignes);

  // "+": a ticked row with an empty name at the end; the index of its name
  // cell, for the view to open for editing.
  QModelIndex ajouter();
  // "-" on the selected rows: removes what the rule allows and says what the
  // window must show (beep, refusal message, "Whit", the row to select).
  NomsNettoyage::Suppression supprimer(const QList<int>& lignesChoisies);

  // Fin_iNbre -2: the arrays rebuilt from the rows; otherwise the last index
  // of both arrays, taken as they are. DrapRemplir: the rows are then filled
  // from the arrays (the view should then give the focus away, so that no
  // cell stays open). Returns the arrays' last index.
  int FaireTabList(int Fin_iNbre, bool DrapRemplir, QStringList& txt, QList<bool>& drp);

 private:
  QList<NomsNettoyage::Ligne> lignes_;
};
