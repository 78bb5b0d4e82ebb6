#pragma once
// Validity of user texts that become parts of names or cells of the extension
// table. "/" is refused wherever "\" is: it is this platform's path separator.
#include <QString>

namespace VerifTexte {
enum class Kind { Nom, Ext, TypeCreat, RechTxt, RemplTxt, PreSuffix, Unknown };
Kind kindFromName(const QString& kind);  // exact, case-sensitive names
bool valide(const QString& text, Kind kind);
}  // namespace VerifTexte
