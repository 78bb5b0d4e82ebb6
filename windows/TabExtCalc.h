#pragma once
// The computations of the extension table editor, apart from its widgets:
// the rows the list shows and how they go back to the application object,
// the rows that chosen or dropped files give, the "-" button's selection
// rule, the column-width text, and the routines of the check on "Ok"
// (row and header texts, conflicting rows, which of two rows to delete).
//
// Text equality is case-sensitive everywhere here: the program compares
// without a locale, and type and creator codes are always exact.

#include "windows/DialogueDecrit.h"
#include "windows/LigneExt.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace TabExtCalc {

inline constexpr int NbColonnes = 4;                 // ext, type, creator, hidden "3"
inline constexpr int LargeurMinColonne = 10;          // columns 0 to 2
inline constexpr char LargeursDessin[] = "*,60,60,0"; // the list's designed widths
inline constexpr char Joker[] = "****";               // a code that matches any code

// --- Table <-> list ----------------------------------------------------------

// The rows the list shows for the application object's three arrays: row i
// is element i of each, as far as the shortest array reaches; texts are
// copied as they are.
QList<LigneExt> lignesDepuisTable(const QStringList& ext, const QStringList& type, const QStringList& creat);

// The write-back on "Ok": the three arrays are emptied in place and refilled
// from the rows in the order given (the order shown). Nothing is checked.
void ecrireTable(const QList<LigneExt>& lignes, QStringList& ext, QStringList& type, QStringList& creat);

// The saved sort column kept within the list's columns (0 to 3).
qint16 colonneTriBornee(int colonne);

// --- Column widths ---------------------------------------------------------------

// Pixel widths of the four columns from a width text: comma-separated items,
// each a number of pixels or "*" (several "*" share what the numbers leave).
// Columns 0 to 2 get at least LargeurMinColonne; column 3 is always 0. A
// text that is not of that form (a wrong count, a negative or unreadable
// item) gives nothing: the caller falls back on LargeursDessin.
std::optional<QList<int>> largeursColonnes(const QString& texte, int largeurDisponible);

// The width text that restores the list: column 0 "*" (it takes the room
// left), columns 1 and 2 their pixels, column 3 "0".
QString texteLargeurs(const QList<int>& largeurs);

// --- Rows from files (the "+" button and drops) ----------------------------------

// The row a file-system item gives: its name's extension (empty when it has
// none), empty type and creator codes. The item's own codes are not read.
LigneExt ligneDepuisElement(const QString& item);

// A drop: one row per item that exists (native paths; an empty text stands
// for something that is not a file-system item), in drag order, and how many
// were skipped (one beep when there are any). Duplicates are kept: the check
// on "Ok" reports them.
struct Depot {
  QList<LigneExt> lignes;
  int ignores = 0;
};
Depot lignesDeposees(const QStringList& items);

// The "-" button: the selected rows to remove, highest first, and the row to
// select afterwards (the one that followed the highest removed row, or the
// new last row; -1 for none). Nothing selected: nothing to remove (one beep).
struct Suppression {
  QList<int> retirees;
  int aSelectionner = -1;
};
Suppression suppressionSelection(const QList<int>& selection, int nbLignes);

// The confirmation of the "☷" button (answer 1 resets the list).
DialogueDecrit dialogueReset();

// --- The check on "Ok" -------------------------------------------------------------

// Fields right-aligned in columns of `largeur` characters (a longer field
// keeps its last characters), joined by the separator.
QString MonFormat3(const QStringList& champs, int largeur, const QString& separateur);

// The column-title block of the check's messages, from the TAB-separated
// titles of the list's header line.
QString texteEntete(const QString& titres);

// One row laid out under the titles.
QString texteLigne(const LigneExt& ligne);

// The row passes the table's rules: extension kind "Ext", codes "TypeCreat".
bool ligneConforme(const LigneExt& ligne);

// The first of rows 0 to nombre - 1 whose combination conflicts with `ligne`,
// or -1. Same extension and matching codes ("****" matches any), or the same
// two codes whatever the extensions.
int VerifCombi(const LigneExt& ligne, const QList<LigneExt>& lignes, int nombre);

// Of two conflicting rows, True when row 2 is proposed for deletion, False
// for row 1: the row with wildcards, a three-letter extension, or an
// extension that spells its type code stays.
bool Proposition(const LigneExt& ligne1, const LigneExt& ligne2);

}  // namespace TabExtCalc
