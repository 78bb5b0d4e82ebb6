#include "mainwindow/filelist/FileListSort.h"

#include <algorithm>
#include <numeric>

namespace {

int compareTexte(const QString& a, const QString& b) {
  // Case ignored first so "abc" and "Abd" sort as a reader expects; ties go to the row number.
  return QString::compare(a, b, Qt::CaseInsensitive);
}

}  // namespace

int ListBoxFich_RowComparison(const FileListRow& a, const FileListRow& b, int column, bool idle,
                              Qt::SortOrder order) {
  const int base = a.no > b.no ? 1 : -1;
  if (!idle) return order == Qt::AscendingOrder ? base : -base;
  switch (column) {
    case FileListRow::ColNo: return base;
    case FileListRow::ColDate:
      if (a.dateSec > b.dateSec) return 1;
      if (a.dateSec < b.dateSec) return -1;
      return base;
    default: {
      const int c = compareTexte(a.text(column), b.text(column));
      if (c > 0) return 1;
      if (c < 0) return -1;
      return base;
    }
  }
}

std::vector<int> OrdreTri(const std::vector<FileListRow>& rows, int column, Qt::SortOrder order,
                          bool idle) {
  std::vector<int> perm(rows.size());
  std::iota(perm.begin(), perm.end(), 0);
  if (!idle) {
    std::sort(perm.begin(), perm.end(), [&](int x, int y) { return rows[x].no < rows[y].no; });
    return perm;
  }
  const bool asc = order == Qt::AscendingOrder;
  auto less = [&](int x, int y) {
    const int r = ListBoxFich_RowComparison(rows[x], rows[y], column, true, order);
    return asc ? r < 0 : r > 0;
  };
  // Columns held as fields are compared directly; the text columns go through the rule.
  std::sort(perm.begin(), perm.end(), less);
  return perm;
}
