#pragma once
// The path label of a tool window (cleaner, alias keeper, permissions): a
// QLabel that shows a path in as many lines as it needs, laid out by
// MiseEnPageChemin with the label's own font. This is each window's
// StTextEcrire: the window keeps one EtatLibelleChemin for the whole run (a
// static of its class) and writes its label only through here.

#include <QString>

#include "util/PathLabelLayout.h"
#include "util/PathLabelState.h"

class QLabel;

namespace LibelleChemin {

// Sets the label up for paths: plain text (a name such as "<b>x</b>" shows as
// typed, "&" as one "&"), no word wrap, no mnemonic.
void preparer(QLabel& label);

// Lays `texte` out for the label's current width (an empty text: the last
// one again) and applies the font size and the lines. When the last
// character alone is wider than the label, the internal-check message is
// shown, as the layout has nowhere to put it.
void ecrire(QLabel& label, EtatLibelleChemin& etat, const QString& texte);

// Width measure in the label's font (any size), on the label's own device;
// valid while the label lives.
MiseEnPageChemin::Mesure mesure(const QLabel& label);

}  // namespace LibelleChemin
