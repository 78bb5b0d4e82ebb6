#pragma once
// One row of the main list ListBoxFich. Ten text columns are shown to the view,
// but a row keeps only what it needs: the row number and the date in seconds
// are numbers, column 9 is never stored, and empty texts cost nothing.
// Columns: 0 row number, 1 display path, 2 lock mark, 3 new base name,
// 4 new extension or "ƒ" / "»" / "»!", 5 new date as text, 6 status marker,
// 7 new full name (hidden), 8 new date in seconds (hidden, sort key of 5),
// 9 not used (hidden).
// The element's kind, lock and hidden states are kept as such; the marks of
// columns 2 and 4 are made from them when the column is shown.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <utility>

struct FileListRow {
  enum class Genre : quint8 { Fichier, Dossier, Alias, AliasPerdu };  // "»!": a link that leads nowhere
  // Aucun: not read yet (column 2 empty); Inconnu: the element vanished ("?").
  enum class Verrou : quint8 { Aucun, Ouvert, Ferme, Inconnu };

  QString chemin;        // 1: display path (a folder's ends with "/")
  QString nom;           // 3: new base name
  QString extension;     // 4: new extension of a file (a folder or alias shows its kind's mark)
  QString date;          // 5: new modification date as text
  QString statut;        // 6: status marker
  QString nomComplet;    // 7: new full name
  qint64 dateSec = 0;    // 8: new modification date, seconds since 1970
  quint32 no = 0;        // 0: row number
  Genre genre = Genre::Fichier;
  Verrou verrou = Verrou::Aucun;
  bool invisible = false;
  bool manquant = false; // the element vanished: the path cell is drawn in italics

  // Column 2: "☑"/"☐" (or "?"), then "⌷" when invisible.
  QString verr() const;
  // Column 4: the new extension, or "ƒ" for a folder, "»"/"»!" for an alias.
  QString ext() const;

  enum Col { ColNo = 0, ColChemin, ColVerr, ColNom, ColExt, ColDate, ColStatut, ColNomComplet,
             ColDateSec, Col9, NbCols };

  // Text of a column as the list shows it.
  QString text(int col) const;
  // Sets a column from its text (columns 0 and 8 take the text's leading number).
  void setText(int col, const QString& t);
};
// Its texts and numbers may move by a plain copy of their bytes: a list of
// rows grows by reallocating its block (pages remapped, not rows moved one
// by one), so adding rows never costs a pass over those already there.
Q_DECLARE_TYPEINFO(FileListRow, Q_RELOCATABLE_TYPE);
using FileListRows = QList<FileListRow>;

// What a preview or a processing pass writes into a row: columns 2 to 8.
struct NouvellesColonnes {
  FileListRow::Genre genre = FileListRow::Genre::Fichier;
  FileListRow::Verrou verrou = FileListRow::Verrou::Aucun;
  bool invisible = false;
  QString nom, extension, date, statut, nomComplet;
  qint64 dateSec = 0;

  // Columns 2 to 8 of `r` take these values.
  void appliquerA(FileListRow& r) && {
    r.genre = genre;
    r.verrou = verrou;
    r.invisible = invisible;
    r.nom = std::move(nom);
    r.extension = std::move(extension);
    r.date = std::move(date);
    r.statut = std::move(statut);
    r.nomComplet = std::move(nomComplet);
    r.dateSec = dateSec;
  }
};

// The row-number format "-#################0": plain decimal digits, a minus only when negative.
QString FormatNoLigne(qint64 n);
// Numeric value of the leading number of a text ("12" -> 12, "" -> 0).
qint64 ValNombreTexte(const QString& t);
