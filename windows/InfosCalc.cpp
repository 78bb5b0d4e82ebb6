/*
 * Builds the About window's texts, links and start-up choice as plain values, with no widget
 * involved. Localized texts have their line ends turned into "\n" before they are combined. A mail
 * link is made only from one exactly valid address. The start-up choice and the read-me dialog
 * come back as values for the window to act on.
 */
#include "windows/InfosCalc.h"

#include "texts/Localisation.h"
#include "util/EmailLists.h"

#include <QUrlQuery>

namespace InfosCalc {

namespace {
// "\r\n" must be replaced before lone "\r", or each CRLF pair would become two line ends;
// "a\r\nb\rc" gives "a\nb\nc".
QString finsDeLigneLf(QString texte) {
  texte.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  texte.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return texte;
}
}  // namespace

QString bulleVersion(const QString& typeCompil, const QString& dateCompil) {
  return typeCompil + QStringLiteral(" - ") + dateCompil;
}

QString ligneDroits(const QString& longVersion) { return longVersion + Localisation::Infos_StTextCopRight(); }

QString noticeLicence() {
  return QStringLiteral(
      "Licence : Brindlemorrow est fourni “tel quel”, sans aucune garantie. Il s’appuie sur les "
      "bibliothèques Qt 6 (GNU LGPL version 3), zlib (licence zlib) et OpenSSL (licence Apache 2.0), "
      "dont les licences s’appliquent à ces composants.");
}

QString texteInfo() {
  return finsDeLigneLf(Localisation::Infos_Texte()) + QStringLiteral("\n \n") + noticeLicence();
}

TexteStyle texteRappelDon() {
  TexteStyle t;
  const QString titre = Localisation::Btn_FaireDon();
  t.texte = finsDeLigneLf(titre + QStringLiteral("\n\n") + Localisation::Infos_Text_Don());
  // The length is taken from the raw heading. The styled range stays on the title as long as the
  // title holds no "\r".
  t.longueurTitre = titre.size();
  t.gras = true;
  t.souligne = true;
  t.pointsEnPlus = 2;
  return t;
}

QUrl adresseSiteWeb() { return QUrl(QStringLiteral(BM_SITE_WEB)); }

QStringList adressesMail() { return {QStringLiteral(BM_MAIL_1), QStringLiteral(BM_MAIL_2)}; }

QString sujetMail(const QString& produit, const QString& version, const QString& typeCompil) {
  return produit + QLatin1Char(' ') + version + QStringLiteral(" - ") + typeCompil;
}

QUrl lienMail(const QString& adresse, const QString& sujet) {
  // ValidEmails forgives spaces around the address: a link takes none.
  if (adresse.trimmed() != adresse || !Fncts::ValidEmails(adresse, 1)) return QUrl();
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  // The address is given decoded, so QUrl itself encodes whatever the path needs.
  url.setPath(adresse, QUrl::DecodedMode);
  // Encoded here so that no character of the subject can start another field.
  url.setQuery(QStringLiteral("subject=") + QString::fromLatin1(QUrl::toPercentEncoding(sujet)),
               QUrl::StrictMode);
  return url;
}

Accueil accueilDemarrage(bool premierLancement, bool dejaDonne) {
  // A first launch wins over the donation flag: (true, true) still gives APropos.
  if (premierLancement) return Accueil::APropos;
  return dejaDonne ? Accueil::Rien : Accueil::RappelDon;
}

DialogueDecrit dialogueLireCeci() {
  DialogueDecrit d;
  d.message = finsDeLigneLf(Localisation::Txt_LireCeci());
  d.action = Localisation::Btn_Ok();
  d.genre = 1;
  d.bips = 1;
  return d;
}

}  // namespace InfosCalc
