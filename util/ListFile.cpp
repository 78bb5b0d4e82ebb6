/*
 * Reads list files into lines and makes the bytes that write them back. lire loads at most
 * tailleMax bytes through platform::readRegularFile. couper then skips the byte-order mark and
 * walks the bytes with ligneA, decoding each line with decoder, or with platform::decodeName for
 * Invalides::Garder. lignesBrutes cuts lines the same way but keeps the mark, so a rewrite can
 * reuse the bytes unchanged.
 */
#include "util/ListFile.h"

#include "platform/NameCodec.h"
#include "platform/RegularFile.h"
#include "util/EncodingRepair.h"

namespace FichierListe {

namespace {

QString decoder(const QByteArray& ligne, const std::function<QByteArray(const QByteArray&)>& reparer) {
  if (Fncts::EncodageValide(ligne)) return QString::fromUtf8(ligne);
  QByteArray repare = reparer ? reparer(ligne) : Fncts::NettoiBadEncod(ligne);
  // If the repaired line is still not valid UTF-8, it becomes an empty line, so the line count
  // does not change.
  if (!Fncts::EncodageValide(repare)) repare.clear();
  return QString::fromUtf8(repare);
}

QStringList couper(const QByteArray& octets, const std::function<QString(const QByteArray&)>& decoderLigne,
                   qsizetype lignesMax, bool* complet) {
  QStringList resultat;
  qsizetype i = tailleMarqueOrdre(octets);
  while (i < octets.size()) {
    // The limit is tested before each line is taken. Exactly lignesMax lines with nothing after
    // them report complet true, and one line more reports false. A negative lignesMax means no
    // limit.
    if (lignesMax >= 0 && resultat.size() >= lignesMax) {
      if (complet) *complet = false;
      return resultat;
    }
    const LigneBrute l = ligneA(octets, i);
    resultat << decoderLigne(l.texte.toByteArray());
    // Each step moves past at least one byte, since an empty line still has its end. A final line
    // end leaves i at the size, so no empty line is added after it.
    i += l.texte.size() + l.fin.size();
  }
  if (complet) *complet = true;
  return resultat;
}

}  // namespace

qsizetype tailleMarqueOrdre(QByteArrayView octets) { return octets.startsWith("\xEF\xBB\xBF") ? 3 : 0; }

LigneBrute ligneA(QByteArrayView octets, qsizetype debut) {
  const qsizetype n = octets.size();
  qsizetype fin = debut;
  while (fin < n && octets[fin] != '\n' && octets[fin] != '\r') ++fin;
  qsizetype apres = fin;
  // CR followed by LF is one end, while a lone CR or LF is an end of its own: "a\r\rb" gives "a",
  // "", "b".
  if (fin < n) apres = octets[fin] == '\r' && fin + 1 < n && octets[fin + 1] == '\n' ? fin + 2 : fin + 1;
  return {octets.sliced(debut, fin - debut), octets.sliced(fin, apres - fin)};
}

QList<LigneBrute> lignesBrutes(QByteArrayView octets) {
  QList<LigneBrute> lignes;
  for (qsizetype i = 0; i < octets.size();) {
    lignes << ligneA(octets, i);
    i += lignes.last().texte.size() + lignes.last().fin.size();
  }
  return lignes;
}

QStringList decouper(const QByteArray& octets, const std::function<QByteArray(const QByteArray&)>& reparer,
                     qsizetype lignesMax, bool* complet) {
  return couper(octets, [&reparer](const QByteArray& l) { return decoder(l, reparer); }, lignesMax, complet);
}

Lecture lire(const QString& chemin, qint64 tailleMax, qsizetype lignesMax, Invalides invalides) {
  Lecture l;
  const platform::RegularFileRead lu = platform::readRegularFile(chemin, tailleMax);
  if (lu.status != platform::RegularFileRead::Status::Read) {
    l.etat = lu.status == platform::RegularFileRead::Status::TooLarge ? Lecture::Etat::TropGrand
                                                                       : Lecture::Etat::Illisible;
    l.erreur = lu.error;
    return l;
  }
  bool complet = true;
  const auto garder = [](const QByteArray& ligne) {
    return Fncts::EncodageValide(ligne) ? QString::fromUtf8(ligne) : platform::decodeName(ligne);
  };
  QStringList lignes = invalides == Invalides::Garder ? couper(lu.bytes, garder, lignesMax, &complet)
                                                      : decouper(lu.bytes, {}, lignesMax, &complet);
  if (!complet) {
    // Too many lines gets the same state as an oversized file, and no lines are kept.
    l.etat = Lecture::Etat::TropGrand;
    l.erreur = QStringLiteral("Too many lines");
    return l;
  }
  l.etat = Lecture::Etat::Lu;
  l.lignes = std::move(lignes);
  return l;
}

QByteArray texte(const QStringList& lignes, FinDeLigne fin) {
  const QString separateur = fin == FinDeLigne::CrLf ? QStringLiteral("\r\n") : QStringLiteral("\n");
  QString t;
  qsizetype longueur = 0;
  // The total length is summed first so the string is reserved once. For example, ["a","bc"] with
  // CrLf gives "a\r\nbc\r\n", 7 characters.
  for (const QString& ligne : lignes) longueur += ligne.size() + separateur.size();
  t.reserve(longueur);
  for (const QString& ligne : lignes) {
    t += ligne;
    t += separateur;
  }
  return t.toUtf8();
}

}  // namespace FichierListe
