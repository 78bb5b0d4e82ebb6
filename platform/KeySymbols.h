#pragma once
#include <QString>

namespace platform {
// The stored texts name keys by the other platform's symbols; what reaches the
// screen (and the screen readers) names what does the thing here: "⌘", the
// shortcut key, and "⌃", Control held, -> "Ctrl"; "⌥" -> "Alt"; "⇧" -> "Maj".
// Where a "⌃" stands for the other platform's Control-click alone, the
// contextual click that the code answers, it becomes "clic droit". Two keys
// written together ("⌥⇧") stay apart ("Alt+Maj").
QString keySymbolsShown(const QString& text);
}  // namespace platform
