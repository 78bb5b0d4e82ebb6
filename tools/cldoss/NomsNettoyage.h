#pragma once
// Rules of the folder cleaner's name list, without widgets: the two built-in
// names, the cell rule, the synchroniser between the list and the program's
// two arrays (FaireTabList), the "-" rule, the form a name takes on screen
// and the form the preferences file keeps.
//
// The arrays are App.NomsAnettTxt (names) and App.NomsAnettDrp (ticks), at
// the same index. Entry 0 is the built-in name "Icon" + CR, entry 1 ".DS_Store".

#include <QList>
#include <QString>
#include <QStringList>

namespace NomsNettoyage {

QString nomIcon();         // "Icon" + CR, the built-in name of row 0
QString nomIconLf();       // "Icon" + LF, typed or pasted for it
QString nomStore();        // ".DS_Store", the built-in name of row 1
QString nomIconStocke();   // "Icon?": entry 0 in the preferences file
QString nomIconAffiche();  // "Icon␍": the built-in name as a cell shows it

// One row of the list.
struct Ligne {
  QString nom;
  bool coche = false;
  bool operator==(const Ligne&) const = default;
};

// The text a cell shows for a name: the CR of the built-in name is shown as
// "␍", never as a line break. formeInterne is its exact inverse.
QString formeAffichee(const QString& nom);
QString formeInterne(const QString& texte);

// The cell rule, applied to what the user typed or pasted (in internal form):
// "Icon" + CR or LF gives the built-in name; otherwise TAB, LF, CR and NUL
// are removed, with one beep when anything was removed.
struct Cellule {
  QString texte;
  bool bip = false;
};
Cellule regleCellule(const QString& texte);

// Synchronises the arrays. Fin_iNbre -2: the arrays are rebuilt from `lignes`
// (empty names dropped, the first Icon row decides the Icon's tick, later
// ones dropped). Any other value: the last index shared by both arrays; the
// arrays are taken as they are. Then the built-in names are put in front when
// missing (unticked), and copies are merged into their first place (ticked
// when any copy was). The internal checks of a damaged input are shown
// through the program's internal-check box; arrays of unequal length, or a
// count that does not match them, are cut to their common length first.
// Returns the last index of both arrays.
int FaireTabList(int Fin_iNbre, QStringList& txt, QList<bool>& drp, const QList<Ligne>& lignes = {});

// The window's opening: both arrays cut to the shorter; a leading "Icon?"
// becomes the built-in name when at least two entries are left. Returns the
// last index of both (-1 for empty arrays), the count FaireTabList expects.
int normaliserOuverture(QStringList& txt, QList<bool>& drp);

// The names as the preferences file keeps them (its lines end at CR, LF and
// its fields at TAB): the built-in name at entry 0 becomes "Icon?"; elsewhere
// it becomes "Icon", which the next opening turns back into the built-in name
// and merges into entry 0; TAB, CR and LF are removed from every other name.
// Opening then FaireTabList gives back the list as it was before storing (a
// user name "Icon" aside: the opening takes it for the built-in name).
QStringList formeStockee(const QStringList& txt);

// The "-" button on the selected rows. Rows 0 and 1 are never removed; nor is
// a selected row named "Icon" or ".DS_Store" (refus).
struct Suppression {
  QList<int> lignesRetirees;                                           // from the highest row down
  bool refus = false;                                                  // one beep and the refusal message
  int ligneAselectionner = -1;                                         // after the removals (-1: none)
  bool whit() const { return !lignesRetirees.isEmpty(); }              // "Whit" plays
  bool bipSeul() const { return lignesRetirees.isEmpty() && !refus; }  // one beep, nothing else
};
Suppression regleSupprimer(const QList<Ligne>& lignes, const QList<int>& selection);

}  // namespace NomsNettoyage
