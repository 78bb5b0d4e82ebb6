/*
 * Turns the cleaner's rows and the program's arrays into one another while keeping "Icon" + CR at
 * entry 0 and ".DS_Store" at entry 1, and holds the cell, opening and removal rules. FaireTabList
 * either rebuilds the arrays from the rows or cuts the given ones to a common length, puts missing
 * built-in names in front, then merges copies. Its internal checks report through the program's
 * internal-check box.
 */
#include "tools/cldoss/NomsNettoyage.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "prefs/PrefsFormes.h"
#include "util/DevMessage.h"

namespace NomsNettoyage {

QString nomIcon() { return QStringLiteral("Icon\r"); }
QString nomIconLf() { return QStringLiteral("Icon\n"); }
QString nomStore() { return QStringLiteral(".DS_Store"); }
QString nomIconStocke() { return QStringLiteral("Icon?"); }
QString nomIconAffiche() { return QStringLiteral("Icon\u240D"); }

QString formeAffichee(const QString& nom) { return nom == nomIcon() ? nomIconAffiche() : nom; }

QString formeInterne(const QString& texte) { return texte == nomIconAffiche() ? nomIcon() : texte; }

Cellule regleCellule(const QString& texte) {
  // Either Icon form gives the built-in CR name without a beep, before any character is removed.
  if (texte == nomIcon() || texte == nomIconLf()) return {nomIcon(), false};
  QString propre = texte;
  // A NUL goes too: no file name can hold one.
  propre.remove(u'\t').remove(u'\n').remove(u'\r').remove(QChar(0));
  // bip is set when anything was removed: "a" CR LF "b" gives "ab" and a beep.
  return {propre, propre != texte};
}

namespace {

QString entree(const QStringList& txt, int i) { return i >= 0 && i < txt.size() ? txt.at(i) : QString(); }

// Copies merged into their first place; a tick on any copy counts. Linear, so
// that a damaged preferences file with many names stays quick.
void fusionnerCopies(QStringList& txt, QList<bool>& drp) {
  QHash<QString, qsizetype> premiere;
  QStringList noms;
  QList<bool> coches;
  noms.reserve(txt.size());
  coches.reserve(txt.size());
  for (qsizetype i = 0; i < txt.size(); ++i) {
    const auto trouve = premiere.constFind(txt.at(i));
    if (trouve != premiere.constEnd()) {
      // A later copy's tick is carried to its first place; a later copy without a tick changes
      // nothing.
      if (drp.at(i)) coches[*trouve] = true;
      continue;
    }
    premiere.insert(txt.at(i), noms.size());
    noms.append(txt.at(i));
    coches.append(drp.at(i));
  }
  txt = std::move(noms);
  drp = std::move(coches);
}

}  // namespace

int FaireTabList(int Fin_iNbre, QStringList& txt, QList<bool>& drp, const QList<Ligne>& lignes) {
  bool iconManque = true;
  bool storeManque = true;
  bool compteFaux = false;
  qsizetype dernierDrp = 0, dernierTxt = 0;

  if (Fin_iNbre == -2) {
    txt.clear();
    drp.clear();
    for (const Ligne& l : lignes) {
      if (l.nom == nomIcon() || l.nom == nomIconLf()) {
        if (iconManque) {
          drp.insert(0, l.coche);
          txt.insert(0, nomIcon());
          iconManque = false;
        }
      } else if (l.nom == nomStore()) {
        // ".DS_Store" goes to 0 while no Icon row has been met and to 1 after it; an Icon row met
        // later is inserted at 0 and pushes it to 1.
        const qsizetype at = iconManque ? 0 : 1;
        drp.insert(at, l.coche);
        txt.insert(at, nomStore());
        storeManque = false;
      } else if (!l.nom.isEmpty()) {
        drp.append(l.coche);
        txt.append(l.nom);
      }
    }
  } else {
    // The count must be the last index of both arrays; whatever it says,
    // nothing past the shorter array is ever read.
    dernierDrp = drp.size() - 1;
    dernierTxt = txt.size() - 1;
    // For example, Fin_iNbre 3 with 4 names and 3 ticks sets compteFaux, and both arrays are cut
    // to 3.
    compteFaux = Fin_iNbre != dernierDrp || Fin_iNbre != dernierTxt;
    const qsizetype n = std::min(txt.size(), drp.size());
    txt.resize(n);
    drp.resize(n);
    // The first plain "Icon" becomes the built-in name where it stands; when entry 0 already holds
    // it, fusionnerCopies below merges the two.
    const qsizetype icon = txt.indexOf(QStringLiteral("Icon"));
    if (icon >= 0) {
      txt[icon] = nomIcon();
      iconManque = false;
    }
    storeManque = !txt.contains(nomStore());
  }

  // Missing built-in names go in front, unticked: Icon at 0, then ".DS_Store" at 1.
  if (iconManque) {
    drp.insert(0, false);
    txt.insert(0, nomIcon());
  }
  if (storeManque) {
    drp.insert(1, false);
    txt.insert(1, nomStore());
  }

  if (compteFaux)
    Fncts::MsgBoxDev(QStringLiteral("Error ! Please contact the authors.\nFaireTabList, they should be equals:\n"
                                    "Fin_iNbre = %1\nApp.NomsAnettDrp.LastIndex = %2\nApp.NomsAnettTxt.LastIndex = %3")
                         .arg(Fin_iNbre)
                         .arg(dernierDrp)
                         .arg(dernierTxt));

  fusionnerCopies(txt, drp);
  const int dernier = int(txt.size()) - 1;

  if (dernier < 1 || txt.at(0) != nomIcon() || txt.at(1) != nomStore())
    Fncts::MsgBoxDev(QStringLiteral("Error ! Please contact the authors.\n"
                                    "FaireTabList, should be \u2265 1, 'icon ' and '.DS_Store'\n"
                                    "Fin_iNbre = %1\nApp.NomsAnettTxt(0) = '%2'\nApp.NomsAnettTxt(1) = '%3'")
                         .arg(dernier)
                         .arg(entree(txt, 0), entree(txt, 1)));
  return dernier;
}

int normaliserOuverture(QStringList& txt, QList<bool>& drp) {
  const qsizetype n = std::min(txt.size(), drp.size());
  drp.resize(n);
  txt.resize(n);
  // The file keeps "Icon?" at entry 0; with fewer than two entries it is left as it is.
  if (n >= 2 && txt.at(0) == nomIconStocke()) txt[0] = nomIcon();
  return int(n) - 1;
}

QStringList formeStockee(const QStringList& txt) { return PrefsFormes::nomsNettoyageStockes(txt); }

Suppression regleSupprimer(const QList<Ligne>& lignes, const QList<int>& selection) {
  Suppression s;
  const QSet<int> choisies(selection.cbegin(), selection.cend());
  int suivante = -1;
  // Rows 0 and 1 are never examined; going down lists the removals from the highest row.
  for (int r = int(lignes.size()) - 1; r >= 2; --r) {
    if (!choisies.contains(r)) continue;
    const QString& nom = lignes.at(r).nom;
    if (nom == QLatin1String("Icon") || nom == nomStore()) {
      s.refus = true;
      continue;
    }
    s.lignesRetirees.append(r);
    // suivante ends as the highest removed row minus the other removals: removing rows 5 and 3 of
    // 7 gives 4, and the min with the new last row (7 − 2 − 1 = 4) keeps it in range.
    suivante = suivante == -1 ? r : suivante - 1;
  }
  if (suivante != -1) {
    const int dernier = int(lignes.size() - s.lignesRetirees.size()) - 1;
    s.ligneAselectionner = std::min(suivante, dernier);
  }
  return s;
}

}  // namespace NomsNettoyage
