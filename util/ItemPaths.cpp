#include "util/ItemPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace Fncts {
namespace {
QString clean(const QString& item) { return QDir::cleanPath(item); }
}  // namespace

QString NomItem(const QString& item) {
  const QString c = clean(item);
  if (c == QLatin1String("/")) return QString();
  return c.mid(c.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ParentPath(const QString& item) {
  if (item.isEmpty()) return QString();
  const QString c = clean(item);
  if (c == QLatin1String("/") || !c.startsWith(QLatin1Char('/'))) return QString();
  const int cut = c.lastIndexOf(QLatin1Char('/'));
  return cut == 0 ? QStringLiteral("/") : c.left(cut);
}

bool ExisteLstat(const QString& item) {
  if (item.isEmpty()) return false;
  const QFileInfo fi(item);
  return fi.exists() || fi.isSymLink();
}

bool EstLien(const QString& item) { return !item.isEmpty() && QFileInfo(item).isSymLink(); }

bool EstDossierReel(const QString& item) {
  if (item.isEmpty()) return false;
  const QFileInfo fi(item);
  return fi.isDir() && !fi.isSymLink();
}

QString AbsPath_f(const QString& item, bool slashIfFolder) {
  if (item.isEmpty()) return QString();
  QString p = clean(QFileInfo(item).absoluteFilePath());
  if (slashIfFolder && p != QLatin1String("/") && EstDossierReel(p)) p += QLatin1Char('/');
  return p;
}

QString GetFitemAbsPath(const QString& displayPath, bool followAlias) {
  if (displayPath == QLatin1String("/")) return displayPath;
  QString text = displayPath;
  if (text.endsWith(QLatin1Char('/'))) text.chop(1);
  text = NrmStgEnc(text, quint32(-128));
  if (!text.startsWith(QLatin1Char('/'))) return QString();
  const QStringList pieces = text.mid(1).split(QLatin1Char('/'));
  for (const QString& p : pieces)
    if (p.isEmpty() || p == QLatin1String(".") || p == QLatin1String("..")) return QString();
  QString current;
  for (int i = 0; i + 1 < pieces.size(); ++i) {
    current += QLatin1Char('/') + pieces[i];
    if (!QFileInfo(current).isDir()) return QString();
  }
  const QString item = current + QLatin1Char('/') + pieces.last();
  if (followAlias && EstLien(item)) {
    const QFileInfo fi(item);
    const QString canon = fi.canonicalFilePath();
    return canon.isEmpty() ? fi.symLinkTarget() : canon;
  }
  return item;
}

QString GetItemMoT_f(const QString& item, bool resolve) {
  if (item.isEmpty()) return QString();
  const QString c = clean(item);
  if (!resolve || !EstLien(c)) {
    if (ParentPath(c).isEmpty()) return ExisteLstat(c) ? c : QString();
    return c;
  }
  const QString canon = QFileInfo(c).canonicalFilePath();  // empty when broken or looping
  if (canon.isEmpty() || canon == c) return QString();
  return canon;
}

bool PasNil_Existe_Alias(const QString& item, bool checkAlias) {
  if (!ExisteLstat(item)) return false;
  if (checkAlias && EstLien(item)) return !GetItemMoT_f(item, true).isEmpty();
  return true;
}

QString ExtensionNom(const QString& name) {
  const QStringList fields = name.split(QLatin1Char('.'));
  if (fields.size() < 2) return QString();
  if (fields.size() == 2 && fields.first().isEmpty()) return QString();
  return QLatin1Char('.') + fields.last();
}

QString Extension_f(const QString& item) { return ExtensionNom(NomItem(item)); }

bool DossPasPack_f(const QString& item) {
  return !item.isEmpty() && QFileInfo(item).isDir() && !IsPackage_f(item);
}

bool IsPackage_f(const QString&) { return false; }

QString Naff(const QString& name, bool, bool) { return name; }

QString NrmStgEnc(const QString& text, quint32) { return text; }

}  // namespace Fncts
