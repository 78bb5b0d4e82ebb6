#pragma once
// Another program's move between two of ours: two items swapped in one step
// (renameat2 RENAME_EXCHANGE), and the items such a test puts in the way (a
// file, a folder with content, a link), with a tree's state that tells
// whether any of them was touched.

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>

#include "tests/support/TestSupport.h"

namespace TestSupport {

// Swaps the items at `a` and `b`; true when done.
inline bool echanger(const QString& a, const QString& b) {
  return ::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
                     RENAME_EXCHANGE) == 0;
}

// The kinds of faireDehors.
inline constexpr const char* kGenresDehors[] = {"fichier", "dossier", "lien"};

// A table's rows: each kind of item put in the way (column "genre"), at two
// moments (the bool column `moment`: true for the first, named `premier`).
inline void lignesGenresEtMoments(const char* moment, const char* premier, const char* second) {
  QTest::addColumn<QString>("genre");
  QTest::addColumn<bool>(moment);
  for (const char* g : kGenresDehors) {
    QTest::addRow("%s, %s", g, premier) << QString::fromLatin1(g) << true;
    QTest::addRow("%s, %s", g, second) << QString::fromLatin1(g) << false;
  }
}

// An item of the kind `genre` made at `rel` of `t`: "fichier" (a file),
// "dossier" (a folder holding a file and a subfolder), "lien" (a link to a
// folder that exists). Its path.
inline QString faireDehors(TempTree& t, const QString& rel, const QString& genre) {
  if (genre == QLatin1String("dossier")) {
    t.makeFile(rel + "/dedans.txt", "à l'utilisateur");
    t.makeFile(rel + "/sous/f", "à l'utilisateur aussi");
    return t.path(rel);
  }
  if (genre == QLatin1String("lien")) return t.makeLink(rel, t.makeDir(rel + ".cible"));
  return t.makeFile(rel, "à l'utilisateur");
}

// The whole state of a tree (treeState) with each item's inode: an item
// replaced by a copy of itself shows too.
inline QMap<QByteArray, QByteArray> etatEtInodes(const QString& root) {
  QMap<QByteArray, QByteArray> m = treeState(root);
  for (auto it = m.begin(); it != m.end(); ++it) {
    struct stat st {};
    ::lstat((QFile::encodeName(root) + '/' + it.key()).constData(), &st);
    it.value().prepend(QByteArray::number(quint64(st.st_ino)) + ' ');
  }
  return m;
}

}  // namespace TestSupport
