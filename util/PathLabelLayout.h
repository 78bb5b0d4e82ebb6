#pragma once
// Layout of the path labels of the tool windows (cleaner, alias keeper,
// permissions): the text is broken into lines by measured width, anywhere
// between two characters (a path has no words), and drawn 3 points smaller
// when at the base size it would need more than two lines. Pure computation:
// the widths come from the caller's measure.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

namespace MiseEnPageChemin {

// Width in pixels of `texte` drawn at `taillePoints`.
using Mesure = std::function<qreal(QStringView texte, int taillePoints)>;

inline constexpr int Marge = 5;      // pixels kept free at the label's right
inline constexpr int Reduction = 3;  // points taken off a text too long for two lines

struct Resultat {
  QStringList lignes;           // each the longest start of the rest that fits, at least one character
  int taille = 0;               // the font size for the label, in points
  bool reliquatVide = false;    // the last character alone was wider than the line (internal check)
  QString texte() const;        // lines joined by "\n" (and a final "\n" when reliquatVide)
};

// The usable width of a label `largeurLabel` pixels wide.
int largeurUtile(int largeurLabel);

// Lays `texte` out in lines at most `largeurUtile` pixels wide. The size is
// `tailleBase`, or `tailleBase` - Reduction when the whole text at the base
// size is wider than two lines (strictly); it is chosen once, and the text
// then takes as many lines as it needs. A "character" is what the reader sees
// as one (a letter with its accents, an emoji), never half of one. Each
// character is measured once; the lines found are checked with one measure
// each, so a font whose pairs draw wider than their parts never overflows.
Resultat mettreEnPage(const QString& texte, int largeurUtile, int tailleBase, const Mesure& mesure);

}  // namespace MiseEnPageChemin
