#include "mainwindow/filelist/FileListSort.h"

#include <algorithm>
#include <numeric>

namespace {

int compareTexte(const QString& a, const QString& b) {
  // Case ignored so "abc" and "Abd" sort as a reader expects; ties go to the row number.
  return QString::compare(a.toCaseFolded(), b.toCaseFolded(), Qt::CaseSensitive);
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

std::vector<int> OrdreTri(const FileListRows& rows, int column, Qt::SortOrder order,
                          bool idle) {
  std::vector<int> perm(size_t(rows.size()));
  std::iota(perm.begin(), perm.end(), 0);
  auto parNo = [&](int x, int y) { return rows[x].no < rows[y].no; };
  if (!idle || column == FileListRow::ColNo) {
    // Rows come in number order: a list already in it needs no sort.
    if (!std::is_sorted(perm.begin(), perm.end(), parNo)) std::sort(perm.begin(), perm.end(), parNo);
    if (idle && order == Qt::DescendingOrder) std::reverse(perm.begin(), perm.end());
    return perm;
  }
  const bool asc = order == Qt::AscendingOrder;
  if (column == FileListRow::ColDate) {
    std::sort(perm.begin(), perm.end(), [&](int x, int y) {
      const FileListRow &a = rows[x], &b = rows[y];
      if (a.dateSec != b.dateSec) return asc ? a.dateSec < b.dateSec : a.dateSec > b.dateSec;
      return asc ? a.no < b.no : a.no > b.no;
    });
    return perm;
  }
  // Text columns: the same order as the rule, on keys folded once rather than at each comparison.
  std::vector<QString> cles(size_t(rows.size()));
  for (qsizetype i = 0; i < rows.size(); ++i) cles[size_t(i)] = rows[i].text(column).toCaseFolded();
  std::sort(perm.begin(), perm.end(), [&](int x, int y) {
    const int c = QString::compare(cles[size_t(x)], cles[size_t(y)], Qt::CaseSensitive);
    if (c != 0) return asc ? c < 0 : c > 0;
    const quint32 nx = rows[x].no, ny = rows[y].no;
    return asc ? nx < ny : nx > ny;
  });
  return perm;
}
