/*
 * Turns each kind of preference value into text and back. scanNombre underlies number reading:
 * nombreLenient gives a double, entier32 truncates it to 32 bits, and nombreIndex keeps the low 16
 * bits for indexes and frames. The multiplier, offset and seconds readers accept a value only when
 * formatting the number again gives back exactly the text read. The other helpers handle flags,
 * masks, frames, dates, paths, font choices and the cleaner's names.
 */
#include "prefs/PrefsFormes.h"

#include "util/ItemPaths.h"
#include "util/VerifTexte.h"

#include <QDir>
#include <QFileInfo>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <limits>

namespace PrefsFormes {

namespace {

bool estChiffre(QChar c) { return c >= u'0' && c <= u'9'; }

// Scans a number (sign, digits, fraction, exponent) from `debut`; returns the
// index just after it, or `debut` when no number starts there.
qsizetype scanNombre(QStringView s, qsizetype debut, double* valeur) {
  // texte gathers an ASCII copy of the number for strtod_l; a "+" sign is skipped and a "-" kept.
  qsizetype i = debut;
  const qsizetype n = s.size();
  QByteArray texte;
  if (i < n && (s[i] == u'+' || s[i] == u'-')) {
    if (s[i] == u'-') texte += '-';
    ++i;
  }
  qsizetype chiffres = 0;
  while (i < n && estChiffre(s[i])) {
    texte += char(s[i].unicode());
    ++i;
    ++chiffres;
  }
  // A dot counts only with digits on at least one side: "5." and ".5" are numbers, but a lone "."
  // leaves i before the dot.
  if (i < n && s[i] == u'.') {
    qsizetype j = i + 1;
    QByteArray fraction;
    while (j < n && estChiffre(s[j])) {
      fraction += char(s[j].unicode());
      ++j;
    }
    if (chiffres > 0 || !fraction.isEmpty()) {
      texte += '.';
      texte += fraction;
      chiffres += fraction.size();
      i = j;
    }
  }
  // Without digits the start index comes back with 0, even when a sign was passed, as in "-x".
  if (chiffres == 0) {
    if (valeur) *valeur = 0;
    return debut;
  }
  // An exponent is taken only when digits follow it: "2e" reads 2 and stops at the "e".
  if (i < n && (s[i] == u'e' || s[i] == u'E')) {
    qsizetype j = i + 1;
    QByteArray exposant = "e";
    if (j < n && (s[j] == u'+' || s[j] == u'-')) {
      exposant += char(s[j].unicode());
      ++j;
    }
    const qsizetype debutExposant = j;
    while (j < n && estChiffre(s[j])) {
      exposant += char(s[j].unicode());
      ++j;
    }
    if (j > debutExposant) {
      texte += exposant;
      i = j;
    }
  }
  if (valeur) {
    // strtod in the C locale: an overflow gives an infinity with its sign,
    // whatever the user's decimal separator.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    *valeur = strtod_l(texte.constData(), nullptr, c);
  }
  return i;
}

}  // namespace

QString texteBooleen(bool valeur) { return valeur ? QStringLiteral("True") : QStringLiteral("False"); }

bool lireBooleen(const QString& valeur) {
  return valeur.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

double nombreLenient(const QString& valeur) {
  // Only spaces and tabs are skipped at the start; trailing text is ignored, so "12abc" reads 12.
  qsizetype i = 0;
  while (i < valeur.size() && (valeur[i] == u' ' || valeur[i] == u'\t')) ++i;
  double v = 0;
  scanNombre(valeur, i, &v);
  return v;
}

qint32 entier32(const QString& valeur) {
  // Truncation comes before the range test: "2147483647.9" gives 2147483647, while "3e10" gives
  // the sentinel -2147483648.
  const double v = std::trunc(nombreLenient(valeur));
  if (!std::isfinite(v) || v < -2147483648.0 || v > 2147483647.0)
    return std::numeric_limits<qint32>::min();
  return static_cast<qint32>(v);
}

qint16 nombreIndex(const QString& valeur) {
  // The low 16 bits are read as signed: 70000 gives 4464, 65535 gives -1, and the sentinel
  // -2147483648 gives 0.
  return static_cast<qint16>(static_cast<quint16>(static_cast<quint32>(entier32(valeur)) & 0xFFFFu));
}

QString texteMotif(qint64 nombre) { return QString::number(nombre); }

QString texteCadre(const Cadre& cadre) {
  return QStringLiteral("%1,%2,%3,%4").arg(cadre[0]).arg(cadre[1]).arg(cadre[2]).arg(cadre[3]);
}

Cadre lireCadre(const QString& valeur) {
  Cadre cadre{0, 0, 0, 0};
  // Missing fields give empty texts, which read as 0.
  for (int i = 0; i < 4; ++i) cadre[i] = nombreIndex(champ(valeur, u',', i + 1));
  return cadre;
}

QString champ(const QString& texte, QChar separateur, int n) {
  if (n < 1) return {};
  qsizetype debut = 0;
  // Skips n-1 separators: field 2 of "a,b,c" starts after the first comma and gives "b".
  for (int k = 1; k < n; ++k) {
    const qsizetype pos = texte.indexOf(separateur, debut);
    if (pos < 0) return {};
    debut = pos + 1;
  }
  const qsizetype fin = texte.indexOf(separateur, debut);
  return texte.mid(debut, fin < 0 ? -1 : fin - debut);
}

QStringList decouper(const QString& valeur, QChar separateur) {
  // QString::split would give one empty entry for an empty text.
  if (valeur.isEmpty()) return {};
  return valeur.split(separateur);
}

QString texteDrapeaux(const QList<bool>& drapeaux) {
  QStringList textes;
  const qsizetype n = std::min<qsizetype>(drapeaux.size(), MaxDrapeaux);
  textes.reserve(n);
  for (qsizetype i = 0; i < n; ++i) textes << texteBooleen(drapeaux[i]);
  return textes.join(u'\t');
}

QList<bool> lireDrapeaux(const QString& valeur) {
  const QStringList champs = decouper(valeur, u'\t');
  const qsizetype n = std::min<qsizetype>(champs.size(), MaxDrapeaux);
  QList<bool> drapeaux;
  drapeaux.reserve(n);
  for (qsizetype i = 0; i < n; ++i) drapeaux << lireBooleen(champs[i]);
  return drapeaux;
}

std::optional<int> lireMultiplicateur(const QString& valeur) {
  const qint32 v = entier32(valeur);
  // A signed 8-bit value compared with the text: "200" gives -56, whose text differs, so it is
  // refused; "+5" and "05" are refused the same way.
  const int m = static_cast<qint8>(static_cast<quint8>(static_cast<quint32>(v) & 0xFFu));
  if (texteMotif(m) != valeur || m == 0 || m > 99 || m < -99) return std::nullopt;
  return m;
}

std::optional<qint32> lireDecalage(const QString& valeur) {
  const qint32 v = entier32(valeur);
  // An out-of-range text reads as the sentinel, whose text differs; the exact text "-2147483648"
  // still passes lireSecondes.
  if (texteMotif(v) != valeur || v > 999999 || v < -999999) return std::nullopt;
  return v;
}

std::optional<qint32> lireSecondes(const QString& valeur) {
  const qint32 v = entier32(valeur);
  if (texteMotif(v) != valeur) return std::nullopt;
  return v;
}

std::optional<int> lireIndex(const QString& valeur, int maximum) {
  return lireIndexEntre(valeur, 0, maximum);
}

std::optional<int> lireIndexEntre(const QString& valeur, int minimum, int maximum) {
  // The test runs on the wrapped value, so "65536" reads as 0 and lies in [0, maximum].
  const int n = nombreIndex(valeur);
  if (n < minimum || n > maximum) return std::nullopt;
  return n;
}

bool niveauSsDossValide(const QString& texte) {
  QString t = texte;
  // Spaces are removed anywhere, so "1 0" reads as 10.
  t.remove(u' ');
  if (t.isEmpty()) return false;
  double v = 0;
  // The whole text must be the number: "10x" is refused, "12.7" counts as 12, and "-0.5" truncates
  // to zero and is kept.
  if (scanNombre(t, 0, &v) != t.size()) return false;
  v = std::trunc(v);
  return std::isfinite(v) && v >= 0 && v <= 9999;
}

bool texteMasqueValide(const QString& texte) {
  return VerifTexte::valide(texte, VerifTexte::Kind::PreSuffix);
}

std::optional<QString> memoriserMasque(const QString& texte) {
  const qsizetype debut = texte.indexOf(u':');
  if (debut < 0) return texte;
  qsizetype fin = debut;
  while (fin < texte.size() && texte[fin] == u':') ++fin;
  if (texte.indexOf(u':', fin) >= 0) return std::nullopt;
  const qsizetype chiffres = std::min<qsizetype>(fin - debut, 30);
  return texte.left(debut) + QString(chiffres, u':') + texte.mid(fin);
}

Cadre cadreWinMainTeste(const Cadre& cadre, int largeurEcran, int hauteurEcran, int largeurMin,
                        int hauteurMin) {
  const int g = cadre[0], h = cadre[1], l = cadre[2], ht = cadre[3];
  // Refused when the left edge is negative, the top is under 20, the size is under the minimum, or
  // the right or bottom edge passes the screen.
  const bool refuse = g < 0 || h < 20 || l < largeurMin || ht < hauteurMin || g + l > largeurEcran ||
                      h + ht > hauteurEcran;
  if (refuse) return Cadre{20, 60, 860, 640};
  return cadre;
}

QString texteDate(const QDateTime& date) {
  if (!date.isValid()) return {};
  // Written in local time.
  return date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

std::optional<QDateTime> lireDate(const QString& valeur) {
  QDateTime d = QDateTime::fromString(valeur, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (d.isValid()) return d;
  // A text with only a date reads as the start of that day.
  const QDate jour = QDate::fromString(valeur, QStringLiteral("yyyy-MM-dd"));
  if (jour.isValid()) return jour.startOfDay();
  return std::nullopt;
}

QString texteChemin(const QString& chemin) { return Fncts::AbsPath_f(chemin, true); }

QString lireChemin(const QString& valeur) {
  if (valeur.contains(QChar(0))) return {};
  const QString item = Fncts::GetFitemAbsPath(valeur, false);
  // The item is returned only when ExisteLstat accepts it, else an empty text.
  return Fncts::ExisteLstat(item) ? item : QString();
}

QStringList lireNomsNettoyage(const QString& valeur) {
  QStringList noms = decouper(valeur, u'\t');
  for (QString& nom : noms)
    if (nom.contains(QChar(0))) nom.clear();
  return noms;
}

int indexDansTable(const QStringList& table, const QString& texte) {
  for (qsizetype i = 0; i < table.size(); ++i) {
    // The first match wins; an absent text and a match at index 0 both give 0.
    if (table[i].compare(texte, Qt::CaseInsensitive) == 0) return int(i);
  }
  return 0;
}

QString texteFontEcrit(const QStringList& noms, const QStringList& tailles, const QStringList& hauts,
                       const std::array<qint16, 3>& index) {
  auto entree = [](const QStringList& table, int i, const QString& design) -> QString {
    // An index outside its table gives the design value only at 0, else an empty text.
    if (i >= 0 && i < table.size()) return table[i];
    return i == 0 ? design : QString();
  };
  QString nom = entree(noms, index[0], QStringLiteral("*System"));
  // The first character, the class mark, is dropped: "*System" writes "System".
  nom = nom.mid(1);
  return nom + u'\t' + entree(tailles, index[1], QStringLiteral("0")) + u'\t' +
         entree(hauts, index[2], QStringLiteral("0"));
}

QString valeurSurUneLigne(const QString& valeur) {
  // Without line ends the value is returned as it is.
  if (!valeur.contains(u'\n') && !valeur.contains(u'\r')) return valeur;
  QString v = valeur;
  v.remove(u'\n');
  v.remove(u'\r');
  return v;
}

QStringList nomsNettoyageStockes(const QStringList& noms) {
  const QString icon = QStringLiteral("Icon\r");
  QStringList out;
  out.reserve(noms.size());
  for (qsizetype i = 0; i < noms.size(); ++i) {
    const QString& nom = noms.at(i);
    // The built-in name is written "Icon?" at entry 0 and "Icon" anywhere else.
    if (nom == icon) {
      out.append(i == 0 ? QStringLiteral("Icon?") : QStringLiteral("Icon"));
    } else if (nom.contains(QChar(0))) {
      out.append(QString());
    } else {
      QString propre = nom;
      // TAB is removed because it joins the names on the line.
      out.append(propre.remove(u'\t').remove(u'\n').remove(u'\r'));
    }
  }
  return out;
}

}  // namespace PrefsFormes
