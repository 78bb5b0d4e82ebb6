#pragma once
// The sort rule of the main list, as a strict weak ordering.

#include <Qt>
#include <vector>

#include "mainwindow/filelist/FileListRow.h"

// The rule for two rows on a column: 1 when the first comes after the second
// in an ascending sort, -1 otherwise (never 0: the row number breaks ties).
// Column 0 sorts by row number, column 5 by the date in seconds (column 8),
// the others by their text; while a job runs (idle False) the column is
// ignored and the result keeps the rows in ascending row-number order.
int ListBoxFich_RowComparison(const FileListRow& a, const FileListRow& b, int column, bool idle,
                              Qt::SortOrder order);

// Display order for the rows: perm[i] is the old index of the row shown at i.
std::vector<int> OrdreTri(const FileListRows& rows, int column, Qt::SortOrder order,
                          bool idle);
