/*
 * Finds the program's resource files by plain name in candidate folders tried in a fixed order.
 * picture caches each loaded pixmap by name in a static hash, and iconApp builds the program icon
 * once from the sizes that exist.
 */
#include "resources/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPalette>
#include <QStandardPaths>

namespace Resources {

namespace {

// Where the resource files may stand, in the order they are tried.
QStringList dossiers() {
  QStringList l;
  const QString appDir = QCoreApplication::applicationDirPath();
  // First the share folder beside the executable's directory, then the build-time folder, then
  // each generic data location.
  if (!appDir.isEmpty()) l << QDir(appDir).absoluteFilePath(QStringLiteral("../share/brindlemorrow"));
  l << QStringLiteral(BM_RESOURCES_DIR);
  for (const QString& d : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
    l << d + QStringLiteral("/brindlemorrow");
  return l;
}

bool nomSimple(const QString& nom) {
  // A plain name has no path separator and is not "." or "..", so lookups stay inside the
  // candidate folders.
  return !nom.isEmpty() && !nom.contains(u'/') && !nom.contains(u'\\') && nom != u"." && nom != u"..";
}

}  // namespace

QString resourcePath(const QString& nom) {
  if (!nomSimple(nom)) return QString();
  for (const QString& d : dossiers()) {
    const QFileInfo fi(QDir(d), nom);
    // The first folder holding a regular file of that name wins.
    if (fi.isFile()) return QDir::cleanPath(fi.absoluteFilePath());
  }
  return QString();
}

const QPixmap& picture(const QString& nom) {
  static QHash<QString, QPixmap> cache;
  auto it = cache.find(nom);
  if (it == cache.end()) {
    QPixmap p;
    const QString chemin = resourcePath(nom);
    // QPixmap picks "name@2x.png" by itself on a high-density screen.
    if (!chemin.isEmpty()) p.load(chemin);
    // A missing picture is cached as a null pixmap, so its folders are not searched again.
    it = cache.insert(nom, p);
  }
  return *it;
}

const QIcon& iconApp() {
  static const QIcon icone = [] {
    QIcon i;
    for (const char* nom : {"IconApp_128.png", "IconApp_128@2x.png", "IconApp_128@3x.png"}) {
      const QString chemin = resourcePath(QString::fromLatin1(nom));
      if (!chemin.isEmpty()) i.addFile(chemin);
    }
    return i;
  }();
  return icone;
}

const QPixmap& logo(bool fondSombre) {
  return picture(fondSombre ? QStringLiteral("Logo_Dark.png") : QStringLiteral("Logo_Light.png"));
}

// A window colour with a lightness under 128, on a 0 to 255 scale, counts as dark.
bool modeSombre() { return QGuiApplication::palette().color(QPalette::Window).lightness() < 128; }

}  // namespace Resources
