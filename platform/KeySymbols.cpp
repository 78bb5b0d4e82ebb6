#include "platform/KeySymbols.h"

#include <utility>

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

// Phrases whose "⌃" is a contextual click only: Control there selects
// another variant (the list's copy button: Control gives the new names).
const std::pair<const char16_t*, const char16_t*> kClicsDroits[] = {
    {u"+ \u2303 pour les Nouvelles Extensions", u"clic droit pour les Nouvelles Extensions"},
};
}  // namespace

QString keySymbolsShown(const QString& stored) {
  QString text = stored;
  for (const auto& [phrase, clic] : kClicsDroits) text.replace(QString::fromUtf16(phrase), QString::fromUtf16(clic));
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
