/*
 * TempTree builds each test's fixtures inside its own QTemporaryDir. The readers take a folder or
 * tree back from the system, either through Qt or through raw calls on byte names.
 * resetToStartedIdle and answerBox set the program's flags and seams for a case. ErreurStandard
 * points descriptor 2 at a file in its own temporary folder for its lifetime and puts it back when
 * destroyed.
 */
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/Listing.h"
#include "platform/Seams.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"

namespace TestSupport {

// QTemporaryDir replaces the X's with random characters under the system's temporary folder.
TempTree::TempTree() : dir_(QDir::tempPath() + "/tree-XXXXXX") {}

TempTree::~TempTree() {
  // Restore permissions so the removal can reach everything a test locked.
  QProcess::execute("chmod", {"-R", "u+rwX", dir_.path()});
}

QString TempTree::root() const { return dir_.path(); }

// No normalisation: "a/b" gives root + "/a/b".
QString TempTree::path(const QString& rel) const { return dir_.path() + "/" + rel; }

QString TempTree::makeFile(const QString& rel, const QByteArray& content) {
  const QString p = path(rel);
  QDir().mkpath(QFileInfo(p).absolutePath());
  QFile f(p);
  // When the open fails, no file is made, but the path is still returned.
  if (f.open(QIODevice::WriteOnly)) f.write(content);
  return p;
}

QString TempTree::makeDir(const QString& rel) {
  const QString p = path(rel);
  QDir().mkpath(p);
  return p;
}

QString TempTree::makeLink(const QString& rel, const QString& target) {
  const QString p = path(rel);
  QDir().mkpath(QFileInfo(p).absolutePath());
  ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(p).constData());
  return p;
}

bool runningAsRoot() { return ::geteuid() == 0; }

QByteArray readFile(const QString& path) {
  QFile f(path);
  // The "<absent>" marker keeps an unreadable file apart from an empty one.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

QStringList fileLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QString t = QString::fromUtf8(f.readAll());
  // The final break is dropped so "a\nb\n" gives ["a","b"]; an empty file gives [""].
  if (t.endsWith(u'\n')) t.chop(1);
  return t.split(u'\n');
}

QStringList entryNames(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name);
}

QStringList itemStates(const QString& dir) {
  QStringList r;
  for (const QString& n : entryNames(dir)) {
    const QByteArray c = QFile::encodeName(dir + "/" + n);
    struct stat st;
    // Entries whose lstat fails are skipped.
    if (::lstat(c.constData(), &st) != 0) continue;
    // Contents only for regular files; the mode is printed in octal with its low 12 bits, the
    // mtime in whole seconds: e.g. "a.txt hello 644 <seconds>".
    r << QString("%1 %2 %3 %4")
             .arg(n, QString(S_ISREG(st.st_mode) ? readFile(dir + "/" + n) : QByteArray()))
             .arg(st.st_mode & 07777, 0, 8)
             .arg(qint64(st.st_mtim.tv_sec));
  }
  return r;
}

QStringList listedNames(const QString& folder) {
  QStringList names;
  for (const auto& e : platform::listChildren(folder).entries) names << e.name;
  return names;
}

QList<QByteArray> rawNames(const QString& dir) {
  QList<QByteArray> v;
  // A folder that cannot be opened gives an empty list.
  if (DIR* d = ::opendir(QFile::encodeName(dir).constData())) {
    while (dirent* e = ::readdir(d)) {
      const QByteArray n(e->d_name);
      if (n != "." && n != "..") v << n;
    }
    ::closedir(d);
  }
  // Byte order, not locale order.
  std::sort(v.begin(), v.end());
  return v;
}

bool makeRawFile(const QString& dir, const QByteArray& name, const QByteArray& content) {
  const QByteArray p = QFile::encodeName(dir) + "/" + name;
  // O_EXCL makes an existing name a failure.
  const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return false;
  // A short write counts as a failure.
  const bool ok = ::write(fd, content.constData(), size_t(content.size())) == content.size();
  ::close(fd);
  return ok;
}

namespace {
void readTree(const QByteArray& dir, const QByteArray& rel, QMap<QByteArray, QByteArray>& m) {
  DIR* d = ::opendir(dir.constData());
  if (!d) return;
  QList<QByteArray> children;
  while (dirent* e = ::readdir(d)) {
    const QByteArray n(e->d_name);
    if (n != "." && n != "..") children << n;
  }
  ::closedir(d);
  for (const QByteArray& n : children) {
    const QByteArray p = dir + "/" + n;
    // Keys are relative: "a/b" for b inside a.
    const QByteArray r = rel.isEmpty() ? n : rel + "/" + n;
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      char buf[4096];
      const ssize_t k = ::readlink(p.constData(), buf, sizeof buf);
      // readlink writes no terminator, so the length k bounds the bytes; a failed read gives "->
      // ".
      m.insert(r, "-> " + QByteArray(buf, int(qMax<ssize_t>(k, 0))));
    } else if (S_ISDIR(st.st_mode)) {
      m.insert(r, "<dir>");
      readTree(p, r, m);
    } else {
      // The marker stays only when the open fails; a read error partway keeps what was read.
      QByteArray content = "<unreadable>";
      const int fd = ::open(p.constData(), O_RDONLY);
      if (fd >= 0) {
        content.clear();
        char buf[4096];
        ssize_t k;
        while ((k = ::read(fd, buf, sizeof buf)) > 0) content.append(buf, int(k));
        ::close(fd);
      }
      m.insert(r, content);
    }
  }
}
}  // namespace

QMap<QByteArray, QByteArray> treeState(const QString& root) {
  QMap<QByteArray, QByteArray> m;
  readTree(QFile::encodeName(root), QByteArray(), m);
  return m;
}

QList<QByteArray> treeContents(const QString& root) {
  QList<QByteArray> v;
  const auto m = treeState(root);
  for (auto it = m.cbegin(); it != m.cend(); ++it)
    if (it.value() != "<dir>") v << it.value();
  std::sort(v.begin(), v.end());
  return v;
}

void resetToStartedIdle() {
  Seams::resetAll();
  Seams::installSoundSink();
  Fncts::DrapMenu = true;
  Fncts::AinitProg = true;
  Fncts::ArretUrg = false;
  Fncts::DrapDiagBox = false;
  Occupation::instance().reinitialiser();
}

void answerBox(const QString& answer) {
  // The two markers are matched first; any other text, "" included, is pushed as a button's
  // answer.
  if (answer == kTitleBar) Seams::pushMessageTitleBarClose();
  else if (answer == kNobody) Seams::pushMessageUnanswered();
  else Seams::pushMessageAnswer(answer);
}

// The copy of the real descriptor 2 is taken before the redirect, so the destructor can restore
// it.
ErreurStandard::ErreurStandard() : sauve_(::dup(STDERR_FILENO)) {
  // Flushed first so bytes already buffered go to the old target, not the file.
  std::fflush(stderr);
  const int f = ::open(QFile::encodeName(dir_.filePath("stderr")).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  ::dup2(f, STDERR_FILENO);
  ::close(f);
}

ErreurStandard::~ErreurStandard() {
  // Flushed so everything written while redirected lands in the file before descriptor 2 returns.
  std::fflush(stderr);
  ::dup2(sauve_, STDERR_FILENO);
  ::close(sauve_);
}

QByteArray ErreurStandard::lu() const {
  // Bytes still in the stdio buffer are flushed first; reading while the redirect holds is
  // allowed.
  std::fflush(stderr);
  QFile f(dir_.filePath("stderr"));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace TestSupport
