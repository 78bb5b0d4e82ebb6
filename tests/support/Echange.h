#pragma once
// Another program's move between two of ours: two items swapped in one step
// (renameat2 RENAME_EXCHANGE), and the items such a test puts in the way (a
// file, a folder with content, a link), with a tree's state that tells
// whether any of them was touched; another program at the steps of a new
// item's swap into an old one's place.

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <atomic>

#include "platform/NewItems.h"
#include "platform/TemporaryNames.h"
#include "platform/TestSteps.h"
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

// Another program at both steps of a new item's swap into the place of the
// old one named `nom` (platform::takePlaceAt): just before the swap it saves
// its own file, holding `contenu`, over the name; once swapped it removes the
// name. Its file can then neither go nor go back: the program leaves it
// beside the name, and must say where. Installs the step hook (the caller
// takes it off); the hook may run on a worker. `fait` counts the acts: other
// than 2 at the end, the file system swaps no names (the test skips).
inline void sauverPuisRetirer(const QByteArray& nom, const QByteArray& contenu, std::atomic<int>& fait) {
  using Pas = platform::detail::Step;
  platform::detail::setStepHook([nom, contenu, &fait](const platform::detail::StepAt& at) {
    if (at.name != nom) return;
    if (at.step == Pas::PlaceExchange) {
      const QByteArray leur = nom + ".leur";
      const int f = ::openat(at.folderFd, leur.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
      const bool ecrit = f >= 0 && ::write(f, contenu.constData(), size_t(contenu.size())) == contenu.size();
      if (f >= 0) ::close(f);
      if (ecrit && ::renameat(at.folderFd, leur.constData(), at.folderFd, nom.constData()) == 0) ++fait;
    } else if (at.step == Pas::PlaceExchanged && ::unlinkat(at.folderFd, nom.constData(), 0) == 0) {
      ++fait;
    }
  });
}

// The paths of the items the program left beside `nom` in `dossier`
// (`nom`.bm-ancien-…, platform::takePlaceAt).
inline QStringList laissesACote(const QString& dossier, const QString& nom) {
  QStringList l;
  const QString debut = nom + QStringLiteral(".bm-") + QLatin1String(platform::kFormerKind) + u'-';
  for (const QString& n : entryNames(dossier))
    if (n.startsWith(debut)) l << dossier + u'/' + n;
  return l;
}

}  // namespace TestSupport
