/*
 * Works out what the preferences window does with what the user types and picks, without touching
 * widgets. It refuses "/" in the purge fields and makes the replacement count match the find count
 * on confirmation. It also maps pop-up indexes to font-list entries, whose pop-up ends with a
 * refresh item, and to hash names.
 */
#include "windows/PrefsCalc.h"

#include "util/AlgosHash.h"

#include "app/AppHelpers.h"
#include "texts/Localisation.h"
#include "util/FontList.h"
#include "util/FracTexte.h"

namespace PrefsCalc {

Saisie saisie(const QString& tape, const QString& dernierAdmis) {
  // The whole new text is refused, not just the slash: typing "a/b" over "ab" gives back "ab" with
  // a beep.
  if (tape.contains(QLatin1Char('/'))) return {dernierAdmis, true};
  return {tape, false};
}

IssueOk validerOk(ValeursPrefs& v, const Epureur& epure) {
  // ":" is kept so that the entries stay apart.
  v.carReplWeb = epure(v.carReplWeb, v.carAutorisesWeb + QLatin1Char(':'));
  const QStringList find = ValeursPrefs::decouper(v.carFindWeb);
  QStringList repl = ValeursPrefs::decouper(v.carReplWeb);
  IssueOk issue;
  if (find.size() == repl.size()) {
    issue.fermer = true;
    return issue;
  }
  // Both counts are passed as last indexes: 3 find entries and 5 replacements give 2 and 4.
  AppHelpers::ModifNbEltsTab(repl, int(find.size()) - 1, int(repl.size()) - 1, nullptr);
  v.carReplWeb = ValeursPrefs::joindre(repl);
  QString message = Fncts::FracRemplir(Localisation::Txt_PbFindReplWeb(),
                                       {Localisation::StTextCarFind(), Localisation::StTextCarRepl()});
  // Each lone "\r" becomes "\n"; a "\r\n" pair would give two line ends here.
  message.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  issue.dialogue.message = message;
  issue.dialogue.action = Localisation::Btn_Ok();
  issue.dialogue.genre = 1;
  issue.dialogue.bips = 1;
  return issue;
}

QStringList itemsPopupFont(const QStringList& tabFontNoms) {
  return tabFontNoms + QStringList{Localisation::Btn_Refresh()};
}

// The refresh item sits just after the last font, so with 5 fonts it is item 5.
bool estRafraichir(int index, const QStringList& tabFontNoms) { return index == tabFontNoms.size(); }

QString nomSimple(const QStringList& tabFontNoms, int index) {
  if (index < 0 || index >= tabFontNoms.size()) return QString();
  return tabFontNoms.at(index).mid(1);
}

qint16 suivreFont(const QStringList& avant, const QStringList& apres, qint16 index) {
  // Index 0 and out-of-range indexes map to 0 without any search.
  if (index <= 0 || index >= avant.size()) return 0;
  // As the rebuild itself answers: the last entry of that name, System left out.
  return Fncts::IndexFont(apres, nomSimple(avant, index), true);
}

PoliceListe policeListe(const std::array<qint16, 3>& ind, const QStringList& tabFontNoms,
                        const QStringList& tabFontTailles, const QStringList& tabFontHauts) {
  auto entree = [](const QStringList& table, qint16 i) { return i > 0 && i < table.size() ? table.at(i) : QString(); };
  PoliceListe p;
  p.famille = entree(tabFontNoms, ind[0]).mid(1);
  bool ok = false;
  const double taille = entree(tabFontTailles, ind[1]).toDouble(&ok);
  // An unreadable or non-positive size leaves 0, the design size. A height such as "2.7" is
  // truncated to 2, and an unreadable one gives 0.
  if (ok && taille > 0) p.taille = taille;
  p.hauteurEnPlus = int(entree(tabFontHauts, ind[2]).toDouble());
  return p;
}

const QStringList& nomsHash() { return AlgosHash::noms(); }

// indexOf gives -1 for an absent name, and the cast keeps it.
int indexHash(const QString& nom) { return int(nomsHash().indexOf(nom)); }

}  // namespace PrefsCalc
