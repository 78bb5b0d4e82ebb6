/*
 * Handles the extension table as lists of LigneExt rows, apart from its widgets. It converts rows
 * to and from the application object's three parallel arrays and parses and writes column-width
 * texts. It also turns dropped items into rows, decides what "-" removes and selects, and supplies
 * the text layout and conflict rules of the "Ok" check.
 */
#include "windows/TabExtCalc.h"

#include "util/VerifTexte.h"
#include "texts/Localisation.h"
#include "util/ItemPaths.h"

#include <QSet>
#include <algorithm>

namespace TabExtCalc {

QList<LigneExt> lignesDepuisTable(const QStringList& ext, const QStringList& type, const QStringList& creat) {
  // Extra elements of the longer arrays are dropped: arrays of 3, 3 and 2 entries give two rows.
  const qsizetype n = std::min({ext.size(), type.size(), creat.size()});
  QList<LigneExt> lignes;
  lignes.reserve(n);
  for (qsizetype i = 0; i < n; ++i) lignes.append({ext.at(i), type.at(i), creat.at(i)});
  return lignes;
}

void ecrireTable(const QList<LigneExt>& lignes, QStringList& ext, QStringList& type, QStringList& creat) {
  ext.clear();
  type.clear();
  creat.clear();
  ext.reserve(lignes.size());
  type.reserve(lignes.size());
  creat.reserve(lignes.size());
  for (const LigneExt& l : lignes) {
    ext.append(l.ext);
    type.append(l.type);
    creat.append(l.creat);
  }
}

// For example -1 gives 0 and 7 gives 3.
qint16 colonneTriBornee(int colonne) { return qint16(std::clamp(colonne, 0, NbColonnes - 1)); }

std::optional<QList<int>> largeursColonnes(const QString& texte, int largeurDisponible) {
  const QStringList items = texte.split(QLatin1Char(','));
  // A trailing comma counts as an item: "*,60,60,0," splits into five and is rejected.
  if (items.size() != NbColonnes) return std::nullopt;
  QList<int> largeurs(NbColonnes, 0);
  QList<int> etoiles;
  qint64 fixe = 0;
  for (int i = 0; i < NbColonnes; ++i) {
    const QString item = items.at(i).trimmed();
    if (item == QLatin1String("*")) {
      etoiles.append(i);
      continue;
    }
    bool ok = false;
    const int v = item.toInt(&ok);
    if (!ok || v < 0) return std::nullopt;
    largeurs[i] = v;
    fixe += v;
  }
  if (!etoiles.isEmpty()) {
    // Stars share what the fixed widths leave (never below 0), and the remainder goes to the first
    // star. With 205 pixels and "*,60,60,*", 85 is left: 43 for column 0 and 42 for column 3.
    const qint64 reste = std::max<qint64>(0, qint64(largeurDisponible) - fixe);
    const int part = int(reste / etoiles.size());
    const int surplus = int(reste % etoiles.size());
    for (int k = 0; k < etoiles.size(); ++k) largeurs[etoiles.at(k)] = part + (k == 0 ? surplus : 0);
  }
  // The minimum is applied after the sharing, so the widths together can exceed the available
  // width. Column 3 ends at 0 whatever the text said.
  for (int i = 0; i < NbColonnes - 1; ++i) largeurs[i] = std::max(largeurs.at(i), LargeurMinColonne);
  largeurs[NbColonnes - 1] = 0;
  return largeurs;
}

QString texteLargeurs(const QList<int>& largeurs) {
  // A missing width counts as 0 and then takes the minimum, so an empty list gives "*,10,10,0".
  auto px = [&](int i) { return QString::number(std::max(i < largeurs.size() ? largeurs.at(i) : 0, LargeurMinColonne)); };
  return QStringLiteral("*,%1,%2,0").arg(px(1), px(2));
}

LigneExt ligneDepuisElement(const QString& item) { return {Fncts::Extension_f(item), QString(), QString()}; }

Depot lignesDeposees(const QStringList& items) {
  Depot d;
  for (const QString& item : items) {
    if (Fncts::PasNil_Existe_Alias(item, false))
      d.lignes.append(ligneDepuisElement(item));
    else
      ++d.ignores;
  }
  return d;
}

Suppression suppressionSelection(const QList<int>& selection, int nbLignes) {
  const QSet<int> choisies(selection.cbegin(), selection.cend());
  Suppression s;
  int r = -1;
  // The walk goes from the bottom, and the set collapses duplicate indexes. Indexes outside 0 to
  // nbLignes - 1 are never met.
  for (int n = nbLignes - 1; n >= 0; --n) {
    if (!choisies.contains(n)) continue;
    s.retirees.append(n);
    // r follows where the row after the highest removed row lands. Selecting {1, 3} in 5 rows
    // gives r = 3, then 2: old row 4 is now row 2.
    r = r == -1 ? n : r - 1;
  }
  if (r == -1) return s;
  const int reste = nbLignes - int(s.retirees.size());
  // When the highest removed row was the last row, r equals the new count and falls back to the
  // new last row. Removing every row gives -1.
  const int ligne = std::min(r, reste - 1);
  s.aSelectionner = ligne >= 0 ? ligne : -1;
  return s;
}

DialogueDecrit dialogueReset() {
  DialogueDecrit d;
  d.message = Localisation::Txt_ResetListExt();
  d.action = Localisation::Btn_ResetList();
  d.annuler = Localisation::Btn_Annuler();
  return d;
}

QString MonFormat3(const QStringList& champs, int largeur, const QString& separateur) {
  static const QString blancs(80, QLatin1Char(' '));
  QStringList pieces;
  pieces.reserve(champs.size());
  // Fields are padded with 80 spaces and then cut to their last `largeur` characters: "ab" in 6
  // gives "    ab", and "abcdefgh" gives "cdefgh". A width of 0 or less empties the fields but
  // keeps the separators.
  for (const QString& champ : champs) pieces.append(largeur > 0 ? (blancs + champ).right(largeur) : QString());
  return pieces.join(separateur);
}

QString texteEntete(const QString& titres) {
  return QLatin1Char('\n') + QString(9, QLatin1Char(' ')) +
         MonFormat3(titres.split(QLatin1Char('\t')), 6, QStringLiteral(" /")) + QLatin1Char('\n');
}

QString texteLigne(const LigneExt& l) { return MonFormat3({l.ext, l.type, l.creat}, 6, QStringLiteral(" /")); }

bool ligneConforme(const LigneExt& l) {
  return VerifTexte::valide(l.ext, VerifTexte::Kind::Ext) && VerifTexte::valide(l.type, VerifTexte::Kind::TypeCreat) &&
         VerifTexte::valide(l.creat, VerifTexte::Kind::TypeCreat);
}

namespace {
bool codesAssortis(const QString& a, const QString& b) {
  return a == b || a == QLatin1String(Joker) || b == QLatin1String(Joker);
}
}  // namespace

int VerifCombi(const LigneExt& l, const QList<LigneExt>& lignes, int nombre) {
  // Only the first `nombre` rows are searched, capped at the list size.
  const int fin = std::min<qsizetype>(nombre, lignes.size());
  for (int i = 0; i < fin; ++i) {
    const LigneExt& li = lignes.at(i);
    if (l.ext == li.ext && codesAssortis(l.type, li.type) && codesAssortis(l.creat, li.creat)) return i;
    // This second test ignores extensions, so two rows with the same empty codes conflict even
    // when their extensions differ.
    if (l.creat == li.creat && l.type == li.type) return i;
  }
  return -1;
}

bool Proposition(const LigneExt& l1, const LigneExt& l2) {
  const QString joker = QLatin1String(Joker);
  // With the same extension, an all-wildcard row 1 proposes row 2 (true) and an all-wildcard row 2
  // proposes row 1. Otherwise row 2 is proposed only when row 1 has one wildcard code.
  if (l1.ext == l2.ext) {
    if (l1.type == joker && l1.creat == joker) return true;
    if (l2.type == joker && l2.creat == joker) return false;
    return l1.type == joker || l1.creat == joker;
  }
  if (l1.ext.size() == 4 && l2.ext.size() != 4) return true;
  if (l2.ext.size() == 4 && l1.ext.size() != 4) return false;
  // The extension without its first character, padded with spaces to four, is compared with the
  // type: ".gz" gives "gz  ".
  return l1.ext == l1.type || (l1.ext + QStringLiteral("    ")).mid(1, 4) == l1.type;
}

}  // namespace TabExtCalc
