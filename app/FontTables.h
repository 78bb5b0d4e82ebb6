#pragma once
// The font tables of the list controls and their cache file
// "FontsList Prefs.txt" in the data folder.

#include <QString>

namespace Fncts {

inline constexpr const char* kNomCacheFonts = "FontsList Prefs.txt";

// mode 0 (start-up): builds the size and row-height tables, reads the font
// list from the cache file (a missing or unreadable file, or anything but a
// regular file, gives "⍯System"), returns the index of `name` (0 when absent).
// mode 1 (quit): rewrites the cache file (util/SafeFileWriter.h: never
// through another user's link) when the list differs from what mode 0 read;
// a failure to write does not stop the quit: it is said on standard error
// (util/SortieProgramme.h: at a quit nobody answers, the exit code is 1).
// Returns 0.
// mode 2 (on demand): measures every installed font and rebuilds the list;
// returns the index of the last entry named `name` (0 when absent).
// Other modes: developer message, nothing changed, 0.
qint16 CreerTabFonts(const QString& name, qint16 mode);

}  // namespace Fncts
