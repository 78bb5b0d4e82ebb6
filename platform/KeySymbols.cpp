#include "platform/KeySymbols.h"

namespace platform {
namespace {
QString nomTouche(QChar c) {
  switch (c.unicode()) {
    case 0x2318:  // ⌘
    case 0x2303:  // ⌃
      return QStringLiteral("Ctrl");
    case 0x2325:  // ⌥
      return QStringLiteral("Alt");
    case 0x21E7:  // ⇧
      return QStringLiteral("Maj");
    default:
      return QString();
  }
}
}  // namespace

QString keySymbolsShown(const QString& text) {
  QString out;
  bool apresTouche = false;
  for (QChar c : text) {
    const QString nom = nomTouche(c);
    if (nom.isEmpty()) {
      out += c;
      apresTouche = false;
      continue;
    }
    if (apresTouche) out += QLatin1Char('+');
    out += nom;
    apresTouche = true;
  }
  return out;
}
}  // namespace platform
