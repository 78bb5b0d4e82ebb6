/*
 * Picks the algorithms to try against a clipboard checksum, then turns the computed checksums into
 * the outcome dialog's text, severity and copy button. preambulePressePapiers runs first; its
 * result is passed with one checksum per trial to issueChecksum. Every appended line goes through
 * ajouterTexte.
 */
#include "elementops/ChecksumPressPap.h"

#include "util/AlgosHash.h"
#include "texts/Localisation.h"
#include "util/FracTexte.h"

namespace ElementOps {

namespace {
// Returns true for an empty text because the loop never runs; the caller only asks after the
// length matched a known digit count.
bool hexadecimal(const QString& texte) {
  static const QString chiffres = QStringLiteral("0123456789ABCDEF");
  for (const QChar c : texte)
    if (!chiffres.contains(c, Qt::CaseInsensitive)) return false;
  return true;
}

QString autour(const QString& texteLoc, const QString& algo) {
  return Fncts::FracRemplir(texteLoc, {algo});
}
}  // namespace

EssaisChecksum preambulePressePapiers(const QString& pressePapiers, const QString& algoNormal) {
  EssaisChecksum out;
  QStringList candidats;
  const int longueur = int(pressePapiers.size());
  for (const QString& nom : AlgosHash::noms())
    if (AlgosHash::chiffres(nom) == longueur) candidats << nom;
  if (!candidats.isEmpty() && hexadecimal(pressePapiers)) out.checksumPressPap = pressePapiers;

  if (out.checksumPressPap.isEmpty()) {
    out.essais = {algoNormal};
    out.algoAnnonce = algoNormal;
  } else if (candidats.contains(algoNormal)) {
    candidats.removeAll(algoNormal);
    out.essais = candidats << algoNormal;
    out.algoAnnonce = algoNormal;
  } else {
    // The normal name is not a candidate: a mismatch names the first candidate, and the normal
    // name is still tried last.
    out.algoAnnonce = candidats.first();
    out.essais = candidats << algoNormal;
  }
  return out;
}

DialogueChecksum issueChecksum(const QString& texteInfo, const EssaisChecksum& essais, const QStringList& checksums) {
  DialogueChecksum d;
  d.message = texteInfo;
  const qsizetype dernier = essais.essais.size() - 1;
  for (qsizetype i = 0; i <= dernier; ++i) {
    const QString& algo = essais.essais.at(i);
    const QString checksum = checksums.value(i);
    d.algo = algo;
    // value(i) gives an empty string past the end, so a short list fails at the first missing
    // trial.
    if (checksum.isEmpty()) {
      d.message = ajouterTexte(d.message, QStringLiteral("Error ! Please contact the authors.\nUnable to calculate ") +
                                              algo + QStringLiteral(" Checksum !"));
      d.issue = IssueChecksum::Echec;
      d.secondTexte.clear();
      d.genre = 1;
      return d;
    }
    d.secondTexte = checksum;
    // Without a clipboard checksum there is a single trial; break leads to the copy offer after
    // the loop.
    if (essais.checksumPressPap.isEmpty()) {
      d.message = ajouterTexte(d.message, Localisation::Txt_ChkHashPasPressPap());
      d.issue = IssueChecksum::Aucun;
      d.genre = 0;
      break;
    }
    if (checksum.compare(essais.checksumPressPap, Qt::CaseInsensitive) == 0) {
      d.message = ajouterTexte(d.message, autour(Localisation::Txt_ChkHashCorresp(), algo));
      d.issue = IssueChecksum::Correspond;
      d.genre = 0;
      return d;
    }
    // Earlier mismatches move on to the next algorithm; only the last one writes the mismatch
    // text.
    if (i == dernier) {
      d.message = ajouterTexte(d.message, autour(Localisation::Txt_ChkHashCoresPas(), essais.algoAnnonce));
      d.issue = IssueChecksum::CorrespondPas;
      d.genre = 1;
    }
  }
  // No checksum in the clipboard, or a mismatch: offer the normal algorithm's checksum.
  d.message = ajouterTexte(d.message, autour(Localisation::Txt_ChkHashCopPressPap(), d.algo));
  d.boutonPressePap = true;
  return d;
}

QString messageDossier(const QString& texteInfo) {
  return ajouterTexte(texteInfo, Localisation::Txt_ChkHashQueFich());
}

QString ajouterTexte(const QString& texte, const QString& ajout) {
  return texte + QStringLiteral("\n \n") + ajout;
}

QString textePressePap(const QString& nomAffiche, const QString& checksum, bool alt) {
  return alt ? nomAffiche + QLatin1Char('\t') + checksum : checksum;
}

}  // namespace ElementOps
