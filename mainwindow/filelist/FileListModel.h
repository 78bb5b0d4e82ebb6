#pragma once
// The model of ListBoxFich: a vector of compact rows shown as ten text columns.
// Every change goes through the model, which notifies the view itself. Within
// a batch (debutLot .. finLot: a slice of a drop run or of a pass) the rows
// added are shown, and the rows changed redrawn, with one notification each.

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <vector>

#include "mainwindow/filelist/FileListRow.h"
#include "mainwindow/filelist/PlusLargeTexte.h"

class FileListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit FileListModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Sorts by the list's rule (row-number order while a job runs, Fncts::DrapMenu False).
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  // The same with the rule of an idle list (libre) or of a running job, whatever the busy state.
  void trier(int column, Qt::SortOrder order, bool libre);

  // Number of rows, including rows of the open batch not yet shown.
  int nbRangees() const { return int(rows_.size()); }
  const FileListRow& rangee(int i) const { return rows_[i]; }
  QString celluleTexte(int row, int col) const { return rows_[row].text(col); }
  // The index of the row numbered `no`, or -1. Looked up in a table by number,
  // made again when rows have moved since: a lookup does not go through the rows.
  int indexDeNo(quint32 no) const;
  void setCelluleTexte(int row, int col, const QString& t);

  // --- Changes; each is shown at once, or at the end of the open batch ---------
  // The new columns of a row (2 to 8).
  void appliquerColonnes(int row, NouvellesColonnes&& c) {
    FileListRow& r = rows_[row];
    const QString ext = r.ext();
    std::move(c).appliquerA(r);
    if (r.ext() != ext) extensionChangee(ext, r.ext());
    rangeeChangee(row);
  }
  // Any other change of one row: `change(FileListRow&)` edits it in place.
  template <class F>
  void modifierRangee(int row, F&& change) {
    FileListRow& r = rows_[row];
    const QString ext = r.ext();
    change(r);
    if (r.ext() != ext) extensionChangee(ext, r.ext());
    rangeeChangee(row);
  }
  // Numbers the rows 1..n in display order; gives the numbers they had.
  std::vector<quint32> renumeroter();

  // Appends a row and returns its index. Outside a batch the view sees it at once.
  int ajouterRangee(FileListRow&& r);
  // A batch: its insertions and its changes reach the view as one notification each.
  void debutLot();
  void finLot();
  void supprimerRangee(int i);
  // Removes rows by index (any order, no repeats), cheaply even for many rows.
  void supprimerRangees(std::vector<int> indexes);
  void vider();
  const FileListRows& rangees() const { return rows_; }

  // Current sort column and direction (column 0 ascending after ResetListe).
  int colonneTri() const { return sortCol_; }
  Qt::SortOrder ordreTri() const { return sortOrder_; }
  void setTri(int column, Qt::SortOrder order) { sortCol_ = column; sortOrder_ = order; }

  void setTitres(const QStringList& titres);
  // Dark appearance: every row filled with alternating dark greys.
  void setApparenceSombre(bool sombre);

  // Row shading: the fill colour of a display row, or an invalid colour when it is not painted.
  static QColor ListBoxFich_PaintCellBackground(int row, bool sombre);

  // The widest extension of the rows (column 4), measured as rows come and
  // change; plusLargeExtChangee() tells when it is another, once a batch ends.
  PlusLargeTexte& extensions() { return extensions_; }

 signals:
  void plusLargeExtChangee();

 private:
  // A row changed: within a batch, noted for one notification at its end.
  void rangeeChangee(int row) {
    if (batch_ == 0) return notifierRangee(row);
    if (premiereChangee_ < 0 || row < premiereChangee_) premiereChangee_ = row;
    if (row > derniereChangee_) derniereChangee_ = row;
  }
  void notifierRangee(int row);
  void notifierChangements();
  void extensionChangee(const QString& avant, const QString& apres) {
    extensions_.remplacer(avant, apres);
    extChangees_ = true;
  }
  // Outside a batch: tells when the widest extension is another.
  void verifierExtensions();

  FileListRows rows_;
  mutable std::vector<int> indexParNo_;  // by row number: its index when last made (-1: none)
  int shown_ = 0;  // rows the view knows of
  int batch_ = 0;
  int premiereChangee_ = -1, derniereChangee_ = -1;  // rows changed in the open batch
  int sortCol_ = 0;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  QStringList titres_;
  bool sombre_ = false;
  PlusLargeTexte extensions_;
  bool extChangees_ = false;
  int largeurExtDite_ = 0;  // the widest extension's width last told
};
