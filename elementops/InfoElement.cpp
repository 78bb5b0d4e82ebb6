/*
 * Reads what the information dialog shows of one element and turns it into text. lireInfoElement
 * takes one platform::itemInfo reading and, for an alias that is not a folder, its target path.
 * The text functions only format: ligneTaille, texteGenre and texteDate each build one value, and
 * texteInformation joins nine lines with LF. Dates are shown in local time with the locale's long
 * date and a time form that carries seconds.
 */
#include "elementops/InfoElement.h"

#include <QDir>
#include <QStringList>

#include "elementops/LigneElement.h"
#include "platform/ItemInfo.h"
#include "platform/PlacedItem.h"
#include "texts/Localisation.h"
#include "util/FracTexte.h"
#include "util/ItemPaths.h"

namespace ElementOps {

namespace {
// The locale's short time form with the seconds it may leave out.
QString formeHeure(const QLocale& locale) {
  // Example: a short form "HH:mm" has no s, so ":ss" goes right after "mm", giving "HH:mm:ss". A
  // form without "mm" is returned unchanged.
  QString forme = locale.timeFormat(QLocale::ShortFormat);
  if (!forme.contains(QLatin1Char('s'))) {
    const qsizetype mm = forme.indexOf(QLatin1String("mm"));
    if (mm >= 0) forme.insert(mm + 2, QLatin1String(":ss"));
  }
  return forme;
}
}  // namespace

InfoElement lireInfoElement(const platform::PlacedItem& item, bool alias) {
  const platform::ItemInfo i = platform::itemInfo(item);
  const QString element = item.path();
  InfoElement out;
  out.dossier = i.isFolder;
  out.alias = alias;
  // A folder gets no target even when the row says alias.
  if (alias && !out.dossier) {
    // No target: a broken link, or an element that leads to nothing but itself.
    // (The target is shown and revealed by its path: it is not acted on.)
    out.cible = i.isBrokenLink ? QString() : Fncts::GetItemMoT_f(element, true);
    // A target equal to the element's own cleaned path counts as none.
    if (out.cible == QDir::cleanPath(element)) out.cible.clear();
  }
  out.verrouille = i.isLocked;
  out.invisible = i.isHidden;
  out.cree = i.created;
  out.modifieLu = i.exists && i.modified.isValid();
  // A missing element or an invalid modification time becomes the epoch in UTC, and modifieLu
  // false marks it as not read.
  out.modifie = out.modifieLu ? i.modified : QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
  out.taille = out.dossier ? 0 : i.length;
  return out;
}

QString nombreGroupe(qint64 n) {
  // Works on the digits of the absolute value, putting a space before each digit that starts a
  // group of three from the right. For example, 1234567 gives "1 234 567" and -1000 gives "-1
  // 000".
  const QString chiffres = QString::number(n < 0 ? -n : n);
  QString out;
  for (qsizetype i = 0; i < chiffres.size(); ++i) {
    if (i > 0 && (chiffres.size() - i) % 3 == 0) out += QLatin1Char(' ');
    out += chiffres.at(i);
  }
  return n < 0 ? QLatin1Char('-') + out : out;
}

QString ligneTaille(const InfoElement& info) {
  const qint64 octets = info.dossier ? 0 : info.taille;
  // Rounds to the nearest kibibyte: 1535 bytes give 1, and 1536 give 2.
  const qint64 kio = (octets + 512) / 1024;
  return Fncts::FracRemplir(Localisation::InfoF_Taille(), {nombreGroupe(kio), nombreGroupe(octets)});
}

QString texteGenre(const InfoElement& info) {
  if (info.dossier) return Localisation::InfoF_Dossier();
  if (info.alias)
    return Localisation::InfoF_Alias() +
           (info.cible.isEmpty() ? Localisation::Txt_SansCible() : Localisation::Txt_AltAffCible());
  return Localisation::InfoF_Fichier();
}

QString texteDate(const QDateTime& quand, const QLocale& locale) {
  const QDateTime local = quand.toLocalTime();
  return locale.toString(local.date(), QLocale::LongFormat) + QLatin1Char(' ') +
         locale.toString(local.time(), formeHeure(locale));
}

QString texteInformation(const QString& texteDebut, const InfoElement& info, QChar marqueVerrou,
                         const QLocale& locale) {
  const QStringList lignes{
      texteDebut,
      Localisation::InfoF_DateCreat() + texteDate(info.cree, locale),
      Localisation::InfoF_DateModif() + texteDate(info.modifie, locale),
      ligneTaille(info),
      Localisation::InfoF_Kind() + texteGenre(info),
      Localisation::InfoF_Type() + QStringLiteral("????"),
      Localisation::InfoF_Creat() + QStringLiteral("????"),
      Localisation::InfoF_Verrouil() + marqueVerrou,
      Localisation::InfoF_Invisible() + (info.invisible ? MarqueVerrouille : MarqueLibre),
  };
  return lignes.join(QLatin1Char('\n'));
}

}  // namespace ElementOps
