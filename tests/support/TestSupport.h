#pragma once
// Shared helpers for the tests (Qt Core only): a temporary folder tree
// builder, readers that take a tree back from the system, controls by name,
// the seams and flags of a started, idle program. The helpers that need the
// windows are in TestSupportGui.h.

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <QStringList>
#include <QtTest>

namespace TestSupport {

// The longest a test waits for another thread, another process or the
// display (its window manager): what a loaded machine may need. A wait ends
// as soon as its condition holds: only a failure costs the whole of it.
inline constexpr int kAttenteMs = 120000;

// A temporary folder for one test, removed at the end (even when read-only
// entries were made inside it).
class TempTree {
 public:
  TempTree();
  ~TempTree();
  QString root() const;                 // native path, no trailing "/"
  QString path(const QString& rel) const;
  QString makeFile(const QString& rel, const QByteArray& content = {});
  QString makeDir(const QString& rel);
  QString makeLink(const QString& rel, const QString& target);  // symlink, target as given
  bool isValid() const { return dir_.isValid(); }

 private:
  QTemporaryDir dir_;
};

bool runningAsRoot();

// A window's control by its objectName; a missing one ends the test run.
template <class T>
T* ctl(const QObject& parent, const char* name) {
  T* c = parent.findChild<T*>(QString::fromLatin1(name));
  if (!c) qFatal("control %s missing", name);
  return c;
}

// A text file's lines, without the final line break ({} when unreadable).
QStringList fileLines(const QString& path);

// A file's contents, or "<absent>" when it cannot be read.
QByteArray readFile(const QString& path);

// The names in one folder (hidden ones too), sorted.
QStringList entryNames(const QString& dir);

// Each item of one folder (links not followed) as "name contents mode mtime":
// everything a renaming pass could change of them.
QStringList itemStates(const QString& dir);

// The names of one folder as the program's own listing gives them (its order,
// its name decoding).
QStringList listedNames(const QString& folder);

// Raw names in one folder, as the system holds them (bytes, not text), sorted.
QList<QByteArray> rawNames(const QString& dir);

// Makes a file under a raw byte name (names that are not UTF-8); never replaces.
bool makeRawFile(const QString& dir, const QByteArray& name, const QByteArray& content);

// Relative raw path -> content of every file under root, "<dir>" for folders
// and "-> target" for links (never followed): the whole state of a tree. Read
// with the system's calls on byte names, so that names which are not UTF-8 are
// seen as they are.
QMap<QByteArray, QByteArray> treeState(const QString& root);

// The contents alone (files and link targets), sorted: what must survive any
// batch of renames.
QList<QByteArray> treeContents(const QString& root);

// Every seam cleared, sounds counted instead of played, and the program
// started and idle: no stop asked, no dialog open.
void resetToStartedIdle();

// Scripts the next message box's answer as a table of cases writes it: a
// button's caption, "" for a person's Escape, kTitleBar for a person's close
// in the title bar, kNobody for a box the program's quit closed.
inline const QString kTitleBar = QStringLiteral("@title bar");
inline const QString kNobody = QStringLiteral("@nobody");
void answerBox(const QString& answer);

// What the program writes on standard error while this object lives, as its
// bytes (a file of its own holds it meanwhile).
class ErreurStandard {
 public:
  ErreurStandard();
  ~ErreurStandard();
  ErreurStandard(const ErreurStandard&) = delete;
  ErreurStandard& operator=(const ErreurStandard&) = delete;
  QByteArray lu() const;

 private:
  QTemporaryDir dir_;
  int sauve_ = -1;
};

}  // namespace TestSupport
