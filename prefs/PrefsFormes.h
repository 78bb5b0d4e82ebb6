#pragma once
// Value forms of the preferences file: how each kind of value is written as
// text and read back. Pure functions, no file and no widget.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace PrefsFormes {

using Cadre = std::array<qint16, 4>;  // left, top, width, height

// "True" / "False" on writing; True only for the whole value "True", any case.
QString texteBooleen(bool valeur);
bool lireBooleen(const QString& valeur);

// Lenient number: leading blanks, an optional sign, digits, a fractional part
// and an exponent; reading stops at the first character that cannot continue
// the number; no number at the start reads as 0.
double nombreLenient(const QString& valeur);

// The lenient number truncated toward zero to 32 bits; outside that range
// (or not finite) it gives -2147483648.
qint32 entier32(const QString& valeur);

// Index and frame numbers: the low 16 bits of entier32, as a signed number.
qint16 nombreIndex(const QString& valeur);

// Decimal text of the pattern "-#################0": "-" before a negative
// number, no "+", no leading zeros, "0" for zero.
QString texteMotif(qint64 nombre);

// Frame text: four numbers joined by ","; missing fields read as 0, fields
// after the fourth are ignored.
QString texteCadre(const Cadre& cadre);
Cadre lireCadre(const QString& valeur);

// Field n (from 1) of a text cut at a separator; "" when there are fewer fields.
QString champ(const QString& texte, QChar separateur, int n);

// A list cut at a separator. An empty value is an empty list, never one
// empty entry.
QStringList decouper(const QString& valeur, QChar separateur);

// Flag lists: Boolean texts joined by TAB. At most 32767 flags are kept on
// either side (the count is a 16-bit number in the file's history).
QString texteDrapeaux(const QList<bool>& drapeaux);
QList<bool> lireDrapeaux(const QString& valeur);
inline constexpr int MaxDrapeaux = 32767;

// Number keys. Each returns the value to store, or nullopt when refused.
// Multiplier: exact pattern text of a number -99..99 other than 0 (its low
// 8 bits, as the field keeps a signed 8-bit number).
std::optional<int> lireMultiplicateur(const QString& valeur);
// Offset: exact pattern text of a number -999999..999999.
std::optional<qint32> lireDecalage(const QString& valeur);
// Seconds shift: exact pattern text of a 32-bit number.
std::optional<qint32> lireSecondes(const QString& valeur);

// Index key: the index number when it lies in [0, maximum], else nullopt.
std::optional<int> lireIndex(const QString& valeur, int maximum);
// The same with a lower bound other than 0 (the icon-size slider).
std::optional<int> lireIndexEntre(const QString& valeur, int minimum, int maximum);

// Sub-folder depth: spaces removed, the whole text a number, its value
// truncated toward zero within 0..9999. A number beyond 16 bits is refused,
// never wrapped (70000 is not 4464).
bool niveauSsDossValide(const QString& texte);

// A prefix or suffix mask text, as the text check of kind "PreSuffix" says:
// not empty, at most 50 characters, none of NUL, "\", "/", TAB, LF, CR.
bool texteMasqueValide(const QString& texte);
// The memorised form of a mask (text before, one ":" per digit up to 30, text
// after), or nullopt when a second run of ":" follows the first.
std::optional<QString> memoriserMasque(const QString& texte);

// Main-window frame test against the first screen and the window's minimum
// size; a refused frame becomes 20, 60, 860, 640.
Cadre cadreWinMainTeste(const Cadre& cadre, int largeurEcran, int hauteurEcran,
                        int largeurMin = 820, int hauteurMin = 560);

// Date of the launch as written ("yyyy-MM-dd HH:mm:ss", local time) and its
// reading (that form, or a date alone).
QString texteDate(const QDateTime& date);
std::optional<QDateTime> lireDate(const QString& valeur);

// Paths kept in the file are display paths (native absolute paths, a folder
// ending in "/"). Writing: "" for no item. Reading: the item named (links not
// followed), or "" when the text is empty, relative, or names nothing that
// exists.
QString texteChemin(const QString& chemin);
QString lireChemin(const QString& valeur);

// Index of a text in a table, letter case ignored; 0 when absent (the
// design value of the font tables).
int indexDansTable(const QStringList& table, const QString& texte);

// The font choice as written: plain font name (the entry without its class
// mark), size text and row-height text, TAB-joined. An index outside its
// table (tables not built) writes the design entry of index 0 as "System",
// "0" and "0".
QString texteFontEcrit(const QStringList& noms, const QStringList& tailles, const QStringList& hauts,
                       const std::array<qint16, 3>& index);
// Line-end characters have no place inside a value: the writer removes them
// so a file always has one line per key.
QString valeurSurUneLigne(const QString& valeur);

// The folder cleaner's names as the file keeps them (key "Liste NomsAnettTxt",
// the names joined by TAB on one line): its built-in name "Icon" + CR at
// entry 0 becomes "Icon?", which the cleaner's opening turns back; found
// elsewhere it becomes "Icon", which that opening takes for the built-in
// name; TAB, CR and LF are removed from every other name. A name holding a
// NUL (no file name can) is refused: left empty in its place (see below).
QStringList nomsNettoyageStockes(const QStringList& noms);
// The same names as read from the file: a name holding a NUL is refused,
// left empty in its place so that each tick stays with its name (the
// cleaner's next pass from its list drops empty names). Stripping the NUL
// instead would tick a name the user never gave.
QStringList lireNomsNettoyage(const QString& valeur);

}  // namespace PrefsFormes
