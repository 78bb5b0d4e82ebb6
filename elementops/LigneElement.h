#pragma once
// What the element commands write in a row of the main list, as pure
// functions of the row's texts and of the element's state: the lock and
// visibility marks of column 2. (A row whose element vanished is marked, and
// a returning one recomputed, by the renaming engine's row refresh.)

#include <QChar>
#include <QString>

namespace ElementOps {

inline const QChar MarqueVerrouille(u'\u2611');  // ☑ column 2: locked
inline const QChar MarqueLibre(u'\u2610');       // ☐ column 2: not locked
inline const QChar MarqueInvisible(u'\u2337');   // ⌷ after the lock mark: invisible

// Column 2 repaired to the element's state: the lock mark first (kept when
// it is right), then "⌷" when invisible. `marque` is the lock mark after the
// repair, for the information line.
struct Colonne2 {
  QString texte;
  QChar marque;
  bool change = false;
};
Colonne2 reparerColonne2(const QString& colonne2, bool verrouille, bool invisible);

// Column 2 after the hidden flag was switched: its first character alone
// when visible, followed by "⌷" when invisible ("?" stays "?").
QString colonne2Visibilite(const QString& colonne2, bool invisible);

}  // namespace ElementOps
