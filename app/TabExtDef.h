#pragma once
// The built-in extension table: 85 rows of extension, type code, creator code.
#include <QStringList>
#include <optional>

namespace TabExtDef {
inline constexpr int NbRows = 85;
// A fresh copy of column 0 (extensions), 1 (type codes) or 2 (creator codes);
// nullopt for any other column.
std::optional<QStringList> colonne(int column);
}  // namespace TabExtDef
