#pragma once
// The About window's texts and links, the donation reminder, and what the
// start-up shows after the preferences are loaded.

#include "windows/DialogueDecrit.h"

#include <QString>
#include <QStringList>
#include <QUrl>

namespace InfosCalc {

// Point size of the information text area.
inline constexpr int TailleTexteInfo = 11;

// The version line's help tag: build description, " - ", build date.
QString bulleVersion(const QString& typeCompil, const QString& dateCompil);
// The rights line: the long version text (copyright and authors) followed
// directly by Infos_StTextCopRight.
QString ligneDroits(const QString& longVersion);
// The information text: Infos_Texte, a blank line, the licence notice.
QString texteInfo();
// The licence notice shown under Infos_Texte.
QString noticeLicence();

// A text for the text area with a styled heading at its start.
struct TexteStyle {
  QString texte;               // line ends are "\n"
  qsizetype longueurTitre = 0; // the heading: characters 0 .. longueurTitre - 1
  bool gras = false;
  bool souligne = false;
  int pointsEnPlus = 0;        // added to the text area's point size
  friend bool operator==(const TexteStyle&, const TexteStyle&) = default;
};
// The donation reminder: heading Btn_FaireDon (bold, underlined, 2 points
// larger), two line ends, Infos_Text_Don.
TexteStyle texteRappelDon();

// ---- Links (build settings BM_SITE_WEB, BM_MAIL_1, BM_MAIL_2) ----
QUrl adresseSiteWeb();
// The two authors' addresses, as the window shows them.
QStringList adressesMail();
// The subject of a mail: product, version, build description.
QString sujetMail(const QString& produit, const QString& version, const QString& typeCompil);
// "mailto:" link to one address with that subject, every part encoded; an
// empty URL when the text is not exactly one valid address.
QUrl lienMail(const QString& adresse, const QString& sujet);

// ---- Start-up, once the preferences are loaded ----
enum class Accueil {
  Rien,       // the user said he has donated
  APropos,    // first launch: the About window, then dialogueLireCeci()
  RappelDon,  // the About window as the donation reminder
};
Accueil accueilDemarrage(bool premierLancement, bool dejaDonne);
// One beep, then the caution about extensions (Txt_LireCeci, "Ok").
DialogueDecrit dialogueLireCeci();

}  // namespace InfosCalc
