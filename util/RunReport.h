#pragma once
// The report that ends a run of the cleaner or the alias keeper: one line per
// problem (a code such as " • #E1", TAB, one or two paths), shown sorted in a
// message box cut to its first 200 characters, the whole of it one button
// away on the clipboard. A report with no clipboard copy (the checksum files)
// shows whole lines only, each path shortened so that its reason stays.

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

// `debut`, `chemin` and `fin` as one line of at most LongueurMontree
// characters: when longer, the path loses characters from its middle, where
// "…" stands for them; `debut` and `fin` stay whole.
QString ligneChemin(const QString& debut, const QString& chemin, const QString& fin);

// The box's text of a report of whole lines (sorted here): as many lines as
// fit in LongueurMontree characters, joined by LF, then the marker when some
// are left out. Lines are never cut (a first line too long for the box is
// cut as montre cuts).
QString montreLignes(QStringList lignes);

}  // namespace RapportFin
