#pragma once
// The report that ends a run of the cleaner or the alias keeper: one line per
// problem (a code such as " • #E1", TAB, one or two paths), shown sorted in a
// message box cut to its first 200 characters, the whole of it one button
// away on the clipboard.

#include <QString>
#include <QStringList>

namespace RapportFin {

inline constexpr qsizetype LongueurMontree = 200;  // characters shown in the box

// What follows a cut report in the box.
QString marque();  // " … … …" + "\n" + "… … … … …"

struct Textes {
  QString complet;        // the lines sorted and joined by LF; empty: nothing to report
  QString message;        // the window's problem text, a line end, "Voir FAQ."
  QString explication;    // the report as the box shows it
  QString pressePapiers;  // "Voir FAQ.", a line end, the whole report
  bool vide() const { return complet.isEmpty(); }
};

// The texts of the report of `lignes` (in any order); `probleme` is the
// window's text ("Il y a eu un ou des problèmes pendant …").
Textes construire(QStringList lignes, const QString& probleme);

// The box's text of a whole report: the report itself up to 200 characters;
// a longer one cut after its 200th character, then the marker. One LF that
// ends the text before the marker is dropped. Characters are whole (a cut
// never splits one).
QString montre(const QString& complet);

}  // namespace RapportFin
