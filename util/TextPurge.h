#pragma once
// Text purge and the program's own scrambler.
// Nothing in the running program calls them (only a developer branch would).

#include <QString>

namespace Fncts {

// Removes NUL and the control characters 1-8, 11, 12, 14-31, then every
// character of `remove`; with joinLines every line end (CR LF, CR, LF) too.
// Each run of a character of `noDouble` becomes one; with trim those
// characters are also stripped from both ends. maxLength > 0 cuts the result.
QString PurgeTexte(const QString& text, qint16 maxLength, const QString& remove,
                   const QString& noDouble, bool trim, bool joinLines);

// Keyed scrambler: selector 1 writes hexadecimal, 2 URL-safe base 64, 3 base 32.
// Selector 0 is reported and then taken as 1; any other gives "". Decoding a
// text that is not in the selector's alphabet gives "".
QString CoDec(const QString& text, const QString& key, bool encode, qint16 selector);

}  // namespace Fncts
