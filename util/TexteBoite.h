#pragma once
// What a message box shows of its text. A box grows with its text, and a long
// one (every place a run left, a long report) would reach past the screen: it
// shows its first lines then "…", and the whole text waits in its details
// (a scrolling field behind the box's details button).

#include <QString>

namespace Fncts {

// A box shows this many lines at most, its "…" included: room is left for
// its details opened, on a screen of 620 pixels (the least the program
// starts on) in a large font. A line counts as the lines it wraps to, one
// for each ColonnesBoite characters begun: the narrowest box (about 500
// pixels) holds about that many.
inline constexpr qsizetype LignesBoite = 15;
inline constexpr qsizetype ColonnesBoite = 70;

struct TexteBoite {
  QString montre;   // the box's own text
  QString details;  // the whole text when montre leaves some out; empty otherwise
};

// `texte` whole when it fits in LignesBoite lines. Otherwise as many of its
// first lines as fit with a line "…" after them, and the whole in details.
// Lines are not cut, but a first line too long for the box alone, which is
// cut after a whole character.
TexteBoite CouperTexteBoite(const QString& texte);

}  // namespace Fncts
