/*
 * Builds the program's three file-type sets once into a file-scope list and serves them by fixed
 * position. Each set turns into a dialog filter or a test of a dropped item. The accessors return
 * null until _Initialize has run.
 */
#include "app/FileTypes.h"

#include <QFileInfo>

namespace {
QList<FileType> gTypes;
bool gReady = false;
}  // namespace

QString FileType::dialogFilter() const {
  QStringList patterns;
  // ".*" becomes "*" and ".txt" becomes "*.txt"; a set with no extensions, such as the folder one,
  // gives "*", hence "Dossiers (*)".
  for (const QString& e : extensions) patterns << (e == u".*" ? QStringLiteral("*") : QStringLiteral("*") + e);
  if (patterns.isEmpty()) patterns << QStringLiteral("*");
  return QStringLiteral("%1 (%2)").arg(filterName.isEmpty() ? name : filterName, patterns.join(u' '));
}

bool FileType::accepte(const QString& path) const {
  const QFileInfo fi(path);
  if (isFolderType()) return fi.isDir();
  // A real folder is never a file here, but a link to a folder still goes on to be matched by
  // name.
  if (fi.isDir() && !fi.isSymLink()) return false;
  for (const QString& e : extensions)
    if (e == u".*" || path.endsWith(e, Qt::CaseInsensitive)) return true;
  return false;
}

void FileTypes::_Initialize() {
  if (gReady) return;
  gReady = true;
  gTypes.reserve(3);
  // The display names are the sets' own; the choosers show French ones.
  gTypes.append({QStringLiteral("any"), {QStringLiteral(".*")}, QStringLiteral("????"), QStringLiteral("????"),
                 QString(), true, QString(), QStringLiteral("Tous les fichiers")});
  gTypes.append({QStringLiteral("folder"), {}, QStringLiteral("fold"), QString(), QString(), true, QString(),
                 QStringLiteral("Dossiers")});
  gTypes.append({QStringLiteral("text"), {QStringLiteral(".txt")}, QString(), QString(), QString(), true,
                 QStringLiteral("public.text"), QStringLiteral("Fichiers texte")});
}

// The indexes follow the append order in _Initialize: 0 any, 1 folder, 2 text.
const FileType* FileTypes::Any() { return gReady ? &gTypes[0] : nullptr; }
const FileType* FileTypes::Folder() { return gReady ? &gTypes[1] : nullptr; }
const FileType* FileTypes::QueText() { return gReady ? &gTypes[2] : nullptr; }
const QList<FileType>& FileTypes::pAllFileTypes() { return gTypes; }
