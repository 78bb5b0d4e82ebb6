#pragma once
// Placeholders "¿%" in localised texts: a text with k placeholders is cut into
// k + 1 pieces, and the caller puts its values between them.

#include <QString>
#include <QStringList>

namespace Fncts {

// The placeholder: inverted question mark, percent sign.
inline const QString PlaceholderTexte = QStringLiteral("\u00BF%");

// Piece `partie` (counted from 1) of `texte` cut at "¿%". Pieces keep their
// spaces and line ends; adjacent placeholders give an empty piece. A piece
// number out of range is reported as a developer error and gives "".
QString FracTexte(const QString& texte, qint16 partie);

// Piece 1, value 1, piece 2, value 2, ... up to the last piece, each piece
// as FracTexte gives it. Missing values are empty; extra values are ignored.
QString FracRemplir(const QString& texte, const QStringList& valeurs);

}  // namespace Fncts
