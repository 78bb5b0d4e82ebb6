/*
 * Names, finds and tests file-system items through the platform layer, and each routine answers
 * empty or false for an empty text before asking the platform anything. Paths go through
 * QDir::cleanPath before name, parent and link lookups, so "/a//b/" and "/a/b" name the same item.
 * GetItemMoT_f builds on ParentPath, ExisteLstat and EstLien. PasNil_Existe_Alias builds on
 * GetItemMoT_f, and Extension_f builds on NomItem.
 */
#include "util/ItemPaths.h"

#include <QDir>
#include <QStringList>

#include "platform/DisplayPath.h"
#include "platform/ItemInfo.h"
#include "platform/PathText.h"

namespace Fncts {
namespace {
QString clean(const QString& item) { return QDir::cleanPath(item); }
}  // namespace

QString NomItem(const QString& item) {
  const QString c = clean(item);
  // cleanPath keeps the root as "/", which has no name of its own.
  if (c == QLatin1String("/")) return QString();
  return platform::itemName(c);
}

QString ParentPath(const QString& item) {
  if (item.isEmpty()) return QString();
  const QString c = clean(item);
  // A relative path has no parent here: "a/b" gives an empty text, not "a".
  if (c == QLatin1String("/") || !c.startsWith(QLatin1Char('/'))) return QString();
  return platform::parentPath(c);
}

bool ExisteLstat(const QString& item) { return !item.isEmpty() && platform::exists(item); }

bool EstLien(const QString& item) { return !item.isEmpty() && platform::isSymLink(item); }

bool EstDossierReel(const QString& item) {
  return !item.isEmpty() && platform::isFolder(item, false);
}

QString AbsPath_f(const QString& item, bool slashIfFolder) {
  if (item.isEmpty()) return QString();
  return platform::displayPath(item, slashIfFolder);
}

QString GetFitemAbsPath(const QString& displayPath, bool followAlias) {
  const QString text = NrmStgEnc(displayPath, quint32(-128));
  // A display path never holds "." or ".." names: such a text names nothing.
  for (const QStringView name : QStringView(text).split(QLatin1Char('/')))
    if (name == QLatin1String(".") || name == QLatin1String("..")) return QString();
  return platform::fromDisplayPath(text, followAlias).value_or(QString());
}

QString GetItemMoT_f(const QString& item, bool resolve) {
  if (item.isEmpty()) return QString();
  const QString c = clean(item);
  if (!resolve || !EstLien(c)) {
    // After cleaning, the root and relative paths have no parent, so they are returned only when
    // they exist. Any other path is returned whether it exists or not.
    if (ParentPath(c).isEmpty()) return ExisteLstat(c) ? c : QString();
    return c;
  }
  const QString canon = platform::resolveLink(c);  // empty when broken or looping
  // A link that resolves to itself is treated like a broken one.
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
  // Two fields with an empty first one is a name such as ".profile". "a.b.c" gives ".c", and
  // "name." gives "." from its empty last field.
  if (fields.size() == 2 && fields.first().isEmpty()) return QString();
  return QLatin1Char('.') + fields.last();
}

QString Extension_f(const QString& item) { return ExtensionNom(NomItem(item)); }

bool DossPasPack_f(const QString& item) {
  return !item.isEmpty() && platform::isFolder(item, true) && !IsPackage_f(item);
}

bool IsPackage_f(const QString&) { return false; }

QString Naff(const QString& name, bool, bool) { return name; }

QString NrmStgEnc(const QString& text, quint32) { return text; }

}  // namespace Fncts
