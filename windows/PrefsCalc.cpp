#include "windows/PrefsCalc.h"

#include "app/AppHelpers.h"
#include "texts/Localisation.h"
#include "util/FontList.h"
#include "util/FracTexte.h"

namespace PrefsCalc {

Saisie saisie(const QString& tape, const QString& dernierAdmis) {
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
  AppHelpers::ModifNbEltsTab(repl, int(find.size()) - 1, int(repl.size()) - 1, nullptr);
  v.carReplWeb = ValeursPrefs::joindre(repl);
  QString message = Fncts::FracRemplir(Localisation::Txt_PbFindReplWeb(),
                                       {Localisation::StTextCarFind(), Localisation::StTextCarRepl()});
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

bool estRafraichir(int index, const QStringList& tabFontNoms) { return index == tabFontNoms.size(); }

QString nomSimple(const QStringList& tabFontNoms, int index) {
  if (index < 0 || index >= tabFontNoms.size()) return QString();
  return tabFontNoms.at(index).mid(1);
}

qint16 suivreFont(const QStringList& avant, const QStringList& apres, qint16 index) {
  if (index <= 0 || index >= avant.size()) return 0;
  // As the rebuild itself answers: the last entry of that name, System left out.
  return Fncts::IndexFont(apres, nomSimple(avant, index), true);
}

const QStringList& nomsHash() {
  static const QStringList noms{QStringLiteral("CRC32"),    QStringLiteral("MD5"),
                                QStringLiteral("SHA1"),     QStringLiteral("SHA-256"),
                                QStringLiteral("SHA-512"),  QStringLiteral("SHA2-256"),
                                QStringLiteral("SHA2-512"), QStringLiteral("SHA3-256"),
                                QStringLiteral("SHA3-512")};
  return noms;
}

int indexHash(const QString& nom) { return int(nomsHash().indexOf(nom)); }

}  // namespace PrefsCalc
