#pragma once
// The font list of the list controls: each entry is a class mark and a font
// name ("⌸Courier New"), entry 0 being the "System" entry; its cache file
// text; the width classes.

#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>

namespace Fncts {

inline constexpr char16_t kMarqueMono = u'\u2338';       // ⌸ monospaced
inline constexpr char16_t kMarqueChifPonct = u'\u2360';  // ⍠ tabular digits and punctuation
inline constexpr char16_t kMarqueChif = u'\u233B';       // ⌻ tabular digits only
inline constexpr char16_t kMarquePropor = u'\u236F';     // ⍯ proportional digits

QStringList TaillesFonts();  // "0", "6" ... "16" (12 entries)
QStringList HautsFonts();    // "0", "+1" ... "+6" (7 entries)

// The cache file's text with line ends made LF and TAB characters removed.
QString NormaliserTexteCacheFonts(const QString& fileText);
// The list read from that normalised text: lines shorter than 2 characters
// dropped, the "System" entry (searched ⌸, ⍠, ⌻, ⍯ in this order) moved to
// index 0, "⍯System" put there when there is none.
QStringList ListeFontsDepuisTexte(const QString& normalisedText);
// The list as the cache file holds it: entries joined by LF, one LF after the last.
QString TexteCacheFonts(const QStringList& list);

// The class mark of a font from its text widths (exact comparisons):
// "023456789" / "111111111", "/-;" / ".,:", "abcempqw" / "dfijlstu",
// "ABCEMPQW" / "DFIJLSTU"; the first pair that differs decides.
QChar ClasserFont(const std::function<qreal(const QString&)>& width);

// Builds the list: the "System" entry first, then the fonts of each class
// in the order ⌸ ⍠ ⌻ ⍯, each class keeping the given order. Names "" and
// "System" in `installed` are skipped. classer(name) gives the mark.
QStringList ConstruireListeFonts(const QStringList& installed,
                                 const std::function<QChar(const QString&)>& classer);

// Index of the first (or, with last and the System entry left out, the last)
// entry whose plain name equals name, ignoring letter case; 0 when none.
qint16 IndexFont(const QStringList& list, const QString& name, bool last);

}  // namespace Fncts
