/*
 * Implements the list's table model over rows_, showing the view only the first shown_ rows while
 * an open batch (batch_ > 0) appends more rows out of its sight. Changes go through rangeeChangee:
 * outside a batch it notifies one row; inside a batch it widens the
 * premiereChangee_..derniereChangee_ span, which notifierChangements later sends as one
 * dataChanged. finLot then shows the hidden tail with one insertion. Each change to column 4 feeds
 * extensions_ and sets extChangees_, and verifierExtensions emits plusLargeExtChangee only outside
 * a batch and only when the width differs from the one last told. Sorting and removals flush the
 * pending span first, because it names rows by position.
 */
#include "mainwindow/filelist/FileListModel.h"

#include <QFont>
#include <algorithm>

#include "mainwindow/filelist/FileListSort.h"
#include "texts/Localisation.h"
#include "util/FnctsFlags.h"
#include "widgets/FondRangees.h"

FileListModel::FileListModel(QObject* parent) : QAbstractTableModel(parent) {
  // The headers come as one tab-separated text, one title per column; headerData leaves any
  // section past the list to the base class.
  titres_ = Localisation::ListBoxFichTitre().split(u'\t');
}

int FileListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

int FileListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FileListRow::NbCols;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
  // Rows of an open batch at or past shown_ answer nothing, because the view has not been told of
  // them yet.
  if (!index.isValid() || index.row() >= shown_) return {};
  const FileListRow& r = rows_[index.row()];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return r.text(index.column());
    case Qt::TextAlignmentRole:
      if (index.column() == FileListRow::ColNo) return int(Qt::AlignRight | Qt::AlignVCenter);
      if (index.column() == FileListRow::ColVerr) return int(Qt::AlignCenter);
      return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
      if (r.manquant && index.column() == FileListRow::ColChemin) {
        QFont f;
        f.setItalic(true);
        return f;
      }
      return {};
    case Qt::BackgroundRole: {
      // The shade depends on the display position, not on the row, so sorting or removing rows
      // repaints the stripes in order.
      const QColor c = ListBoxFich_PaintCellBackground(index.row(), sombre_);
      if (c.isValid()) return c;
      return {};
    }
    default: return {};
  }
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < titres_.size())
    return titres_.at(section);
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
  // Only the empty area (the invalid root index) accepts drops; the rows themselves can be
  // selected but not edited or dragged.
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void FileListModel::sort(int column, Qt::SortOrder order) { trier(column, order, Fncts::DrapMenu); }

void FileListModel::trier(int column, Qt::SortOrder order, bool libre) {
  // The pending span is sent before rows move, since it refers to positions that the sort is about
  // to change.
  notifierChangements();
  sortCol_ = column;
  sortOrder_ = order;
  // The column and direction are kept even when nothing is sorted, so later calls of colonneTri
  // report them.
  if (rows_.size() < 2) return;
  std::vector<int> perm = OrdreTri(rows_, column, order, libre);
  // A batch still open keeps its rows at the end, unsorted: sort only what the view knows.
  if (shown_ != int(rows_.size())) {
    // Example: 5 rows, 3 shown, OrdreTri gives {4,1,0,3,2}; dropping indexes of 3 and above leaves
    // {1,0,2}, and appending 3 and 4 gives {1,0,2,3,4}.
    perm.erase(std::remove_if(perm.begin(), perm.end(), [&](int x) { return x >= shown_; }),
               perm.end());
    for (int i = shown_; i < int(rows_.size()); ++i) perm.push_back(i);
  }
  // Already in that order (a list just added, by row number): nothing moves.
  bool enPlace = true;
  for (size_t i = 0; i < perm.size() && enPlace; ++i) enPlace = perm[i] == int(i);
  if (enPlace) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::vector<int> newPos(perm.size());
  // perm maps new position to old index; newPos inverts it so that persistent indexes such as the
  // selection follow their rows.
  for (size_t i = 0; i < perm.size(); ++i) newPos[size_t(perm[i])] = int(i);
  FileListRows sorted;
  sorted.reserve(rows_.size());
  for (int old : perm) sorted.push_back(std::move(rows_[old]));
  rows_.swap(sorted);
  const QModelIndexList from = persistentIndexList();
  QModelIndexList to;
  to.reserve(from.size());
  for (const QModelIndex& ix : from)
    to.append(index(newPos[size_t(ix.row())], ix.column()));
  changePersistentIndexList(from, to);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void FileListModel::notifierRangee(int i) {
  // A row that is not shown yet gets no notification; finLot's insertion brings it to the view.
  if (i < shown_) emit dataChanged(index(i, 0), index(i, FileListRow::NbCols - 1));
  verifierExtensions();
}

void FileListModel::verifierExtensions() {
  // Within a batch extChangees_ stays set, and the outermost finLot does the check.
  if (!extChangees_ || batch_ > 0) return;
  extChangees_ = false;
  const int l = extensions_.largeur();
  // The flag is already cleared here, so an unchanged width costs nothing until the next extension
  // change.
  if (l == largeurExtDite_) return;
  largeurExtDite_ = l;
  emit plusLargeExtChangee();
}

std::vector<quint32> FileListModel::renumeroter() {
  // Rows still hidden in a batch are numbered too. The old numbers leave indexParNo_ stale, which
  // indexDeNo detects and rebuilds.
  std::vector<quint32> anciens(size_t(rows_.size()));
  for (qsizetype i = 0; i < rows_.size(); ++i) {
    anciens[size_t(i)] = rows_[i].no;
    rows_[i].no = quint32(i + 1);
  }
  if (shown_ > 0) emit dataChanged(index(0, 0), index(shown_ - 1, 0));
  return anciens;
}

void FileListModel::setCelluleTexte(int row, int col, const QString& t) {
  // The old mark, which may be a folder or alias mark, is measured out, and t is measured in,
  // since setText turns the row into a file showing t.
  if (col == FileListRow::ColExt) extensionChangee(rows_[row].ext(), t);
  rows_[row].setText(col, t);
  // Unlike appliquerColonnes, this notifies a shown row at once, even within a batch.
  if (row < shown_) emit dataChanged(index(row, col), index(row, col));
  verifierExtensions();
}

int FileListModel::indexDeNo(quint32 no) const {
  const auto trouve = [&] {
    // An entry counts only if the row at that index still carries that number; after a sort or
    // removal a stale entry yields -1 and a rebuild.
    const int i = no < indexParNo_.size() ? indexParNo_[no] : -1;
    return i >= 0 && i < rows_.size() && rows_[i].no == no ? i : -1;
  };
  if (const int i = trouve(); i >= 0) return i;
  // Rows sorted, removed or renumbered since the table was made: made again.
  quint32 plusGrand = 0;
  for (const FileListRow& r : rows_) plusGrand = std::max(plusGrand, r.no);
  // The table is sized by the highest number, not the row count. Example: rows numbered 3 and 7
  // give 8 entries, [3]=0 and [7]=1, all others -1.
  indexParNo_.assign(size_t(plusGrand) + 1, -1);
  for (qsizetype i = 0; i < rows_.size(); ++i) indexParNo_[rows_[i].no] = int(i);
  return trouve();
}

int FileListModel::ajouterRangee(FileListRow&& r) {
  const int i = int(rows_.size());
  // A table already made follows the rows added after it.
  if (!indexParNo_.empty()) {
    // The size doubles at least, so appending rows one by one costs few reallocations. Example: 8
    // entries and row number 9 give 16.
    if (r.no >= indexParNo_.size()) indexParNo_.resize(std::max(size_t(r.no) + 1, 2 * indexParNo_.size()), -1);
    indexParNo_[r.no] = i;
  }
  extensionChangee(QString(), r.ext());
  // Within a batch the row is stored without notification; shown_ stays behind until finLot.
  if (batch_ > 0) {
    rows_.push_back(std::move(r));
    return i;
  }
  beginInsertRows({}, i, i);
  rows_.push_back(std::move(r));
  shown_ = int(rows_.size());
  endInsertRows();
  verifierExtensions();
  return i;
}

// Batches nest, and only the finLot that brings the counter back to zero publishes.
void FileListModel::debutLot() { ++batch_; }

void FileListModel::notifierChangements() {
  // The rows the view knew of and that changed: redrawn together.
  const int derniere = std::min(derniereChangee_, shown_ - 1);
  const int premiere = premiereChangee_;
  premiereChangee_ = derniereChangee_ = -1;
  if (premiere >= 0 && premiere <= derniere)
    emit dataChanged(index(premiere, 0), index(derniere, FileListRow::NbCols - 1));
}

void FileListModel::finLot() {
  // A finLot without a matching debutLot still flushes and shows any pending rows.
  if (batch_ > 0) --batch_;
  if (batch_ > 0) return;
  notifierChangements();
  if (shown_ < int(rows_.size())) {
    beginInsertRows({}, shown_, int(rows_.size()) - 1);
    shown_ = int(rows_.size());
    endInsertRows();
  }
  verifierExtensions();
}

void FileListModel::supprimerRangee(int i) {
  notifierChangements();
  if (i < 0 || i >= int(rows_.size())) return;
  extensionChangee(rows_[i].ext(), QString());
  if (i >= shown_) {
    rows_.erase(rows_.begin() + i);
    return;
  }
  beginRemoveRows({}, i, i);
  rows_.erase(rows_.begin() + i);
  --shown_;
  endRemoveRows();
  verifierExtensions();
}

void FileListModel::supprimerRangees(std::vector<int> ix) {
  notifierChangements();
  // Sorting and removing repeats and out-of-range indexes makes any input usable; the extension
  // counts are then taken out once per row.
  std::sort(ix.begin(), ix.end());
  ix.erase(std::unique(ix.begin(), ix.end()), ix.end());
  ix.erase(std::remove_if(ix.begin(), ix.end(), [&](int i) { return i < 0 || i >= int(rows_.size()); }),
           ix.end());
  if (ix.empty()) return;
  for (int i : ix) extensionChangee(rows_[i].ext(), QString());
  // Contiguous runs, removed from the bottom up.
  std::vector<std::pair<int, int>> runs;
  // Example: {2,3,4,9} makes the runs (2,4) and (9,9).
  for (int i : ix) {
    if (!runs.empty() && runs.back().second + 1 == i) runs.back().second = i;
    else runs.push_back({i, i});
  }
  // Up to 64 runs are removed one by one, from the bottom up, so the indexes of the runs still to
  // come do not move. More runs cause one model reset instead.
  if (runs.size() <= 64) {
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
      const int first = it->first, last = it->second;
      // Example: shown_ 5 and run 3..7: only rows 3 and 4 are announced, shown_ becomes 3, and
      // hidden rows 5 to 7 go silently.
      const int shownLast = std::min(last, shown_ - 1);
      if (first < shown_) beginRemoveRows({}, first, shownLast);
      rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
      if (first < shown_) {
        shown_ -= shownLast - first + 1;
        endRemoveRows();
      }
    }
    verifierExtensions();
    return;
  }
  beginResetModel();
  std::vector<char> drop(size_t(rows_.size()), 0);
  int droppedShown = 0;
  for (int i : ix) {
    drop[size_t(i)] = 1;
    if (i < shown_) ++droppedShown;
  }
  qsizetype w = 0;
  // One pass, in order: kept rows slide down over the dropped ones, then the tail is cut.
  for (qsizetype r = 0; r < rows_.size(); ++r)
    if (!drop[size_t(r)]) rows_[w++] = std::move(rows_[r]);
  rows_.resize(w);
  shown_ -= droppedShown;
  endResetModel();
  verifierExtensions();
}

void FileListModel::vider() {
  // The pending span is dropped, not emitted, because the reset redraws everything.
  premiereChangee_ = derniereChangee_ = -1;
  beginResetModel();
  FileListRows().swap(rows_);
  // With the table emptied, ajouterRangee stops maintaining it until indexDeNo builds it again.
  std::vector<int>().swap(indexParNo_);
  shown_ = 0;
  extensions_.vider();
  // Set so that verifierExtensions compares the width of the emptied measure with the last one
  // told.
  extChangees_ = true;
  endResetModel();
  verifierExtensions();
}

void FileListModel::setTitres(const QStringList& titres) {
  titres_ = titres;
  emit headerDataChanged(Qt::Horizontal, 0, FileListRow::NbCols - 1);
}

void FileListModel::setApparenceSombre(bool sombre) {
  if (sombre_ == sombre) return;
  sombre_ = sombre;
  // Only the background role is refreshed, and only for rows the view knows.
  if (shown_ > 0) emit dataChanged(index(0, 0), index(shown_ - 1, FileListRow::NbCols - 1),
                                   {Qt::BackgroundRole});
}

QColor FileListModel::ListBoxFich_PaintCellBackground(int row, bool sombre) {
  return FondRangees::couleur(row, sombre);
}
