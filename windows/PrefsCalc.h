#pragma once
// The preferences window's computations: typing in the web-purge fields, the
// confirmation, the list-font pop-up and its refresh item, the hash pop-up.

#include "windows/DialogueDecrit.h"
#include "windows/ValeursPrefs.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace PrefsCalc {

// ---- Typing in the allowed-characters and replacement fields ----
struct Saisie {
  QString texte;     // what the field shows now (and the new last accepted text)
  bool bip = false;  // refused: one beep
  friend bool operator==(const Saisie&, const Saisie&) = default;
};
// A text that holds "/" is refused: the last accepted text comes back.
Saisie saisie(const QString& tape, const QString& dernierAdmis);

// ---- Confirmation ("Ok") ----
// The main window's web purge of a name (engine: EpureNom): spaces become
// "_", characters outside `autorises` are removed.
using Epureur = std::function<QString(const QString& nom, const QString& autorises)>;

struct IssueOk {
  // True: the values are ready to be stored (ValeursPrefs::versApp) and the
  // window closes. False: the replacement list was resized and written back
  // into the values; the window shows `dialogue` and stays open.
  bool fermer = false;
  DialogueDecrit dialogue;
};
// The replacement list is cleaned with epure(text, allowed + ":"); when its
// count then differs from the find list's, it gets the find list's count
// (trailing entries removed, or empty ones appended) and the user is asked to
// check both. `v.carReplWeb` holds the cleaned text in both cases.
IssueOk validerOk(ValeursPrefs& v, const Epureur& epure);

// ---- List font ----
// The font-name pop-up: the font list's entries as they are (class marks
// shown), then the refresh item Btn_Refresh.
QStringList itemsPopupFont(const QStringList& tabFontNoms);
// The item chosen is the refresh item.
bool estRafraichir(int index, const QStringList& tabFontNoms);
// An entry's plain name (without its class mark); "" out of range.
QString nomSimple(const QStringList& tabFontNoms, int index);
// After the font list was rebuilt (CreerTabFonts mode 2), the index that
// names the same font in the new list: 0 stays 0 (the design font); a font
// no longer listed gives 0. Both the window's choice and the application
// object's must follow, since the list is shared and changes at once.
qint16 suivreFont(const QStringList& avant, const QStringList& apres, qint16 index);

// What the three indexes ask of a list control (WinMain's list, WinExt's).
// Index 0, or one outside its table, keeps the design value: start from the
// design font each time, so that going back to 0 really goes back.
struct PoliceListe {
  QString famille;        // "": the design font
  double taille = 0;      // 0: the design size (points)
  int hauteurEnPlus = 0;  // added to the automatic row height
  friend bool operator==(const PoliceListe&, const PoliceListe&) = default;
};
PoliceListe policeListe(const std::array<qint16, 3>& ind, const QStringList& tabFontNoms,
                        const QStringList& tabFontTailles, const QStringList& tabFontHauts);

// ---- Hash type ----
// The nine names the pop-up offers, in its order.
const QStringList& nomsHash();
// A name's item in the pop-up; -1 for a name that is not offered.
int indexHash(const QString& nom);

}  // namespace PrefsCalc
