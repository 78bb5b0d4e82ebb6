#pragma once
// Small text jobs shared by the windows and the preferences file.

#include <QDateTime>
#include <QList>
#include <QString>

namespace Fncts {

// "&" between the stored text and a control's text (where "&" marks a
// mnemonic and "&&" stands for "&"). kind 0 to 3; toward the control every
// "&" becomes "&&"; back from it every "&&" becomes "&" (kind 2: unchanged).
// Another kind: developer message, text unchanged.
QString MenuLabEt(const QString& text, bool towardControl, qint16 kind);

// Booleans <-> one line of "True"/"False" fields joined by the separator.
// lastIndex below 0 gives ""; it never reads past the end of flags.
QString TransfTabDrapTxt(qint16 lastIndex, const QString& separator, const QList<bool>& flags);
// count fields (missing ones are False); a field is True when it equals
// "True" ignoring letter case. count below 1 gives an empty list.
QList<bool> TransfTxtTabDrap(qint16 count, const QString& separator, const QString& text);

// The leading whole number of a text: blanks, an optional sign, then the
// digits that follow ("12", " 7.5" -> 7, "-3x" -> -3); no digits read as 0.
// Digits past the 64-bit range are not read.
qint64 ValeurEntiere(const QString& text);

// An independent copy of a date-time value (an invalid value stands for nothing).
QDateTime MemeDate(const QDateTime& date);

// The build description shown by the help command and the About window.
QString TypeCompil();

}  // namespace Fncts
