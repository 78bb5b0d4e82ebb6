#pragma once
#include <QString>

namespace platform {
// The stored texts name keys by the other platform's symbols; what reaches the
// screen names this platform's keys: "⌘" and "⌃" -> "Ctrl", "⌥" -> "Alt",
// "⇧" -> "Maj". Two keys written together ("⌥⇧") stay apart ("Alt+Maj").
QString keySymbolsShown(const QString& text);
}  // namespace platform
