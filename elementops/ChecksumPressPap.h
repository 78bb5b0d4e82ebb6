#pragma once
// The check of a file's checksum against a checksum held in the clipboard:
// which algorithms to try (by the clipboard text's length), how the trials
// end, and the texts of the dialog that tells it. Pure logic: the caller
// reads the clipboard, computes the checksums (all trials from one read, see
// checksumsFichier) and shows the dialog.

#include <QString>
#include <QStringList>

namespace ElementOps {

// What the clipboard offers for a whole pass (read once per pass).
struct EssaisChecksum {
  QString checksumPressPap;  // the accepted clipboard text, or empty: no checksum
  QStringList essais;        // algorithms to try in order; the last is always the normal one
  QString algoAnnonce;       // the algorithm a mismatch names
};

// pressePapiers: the clipboard's text (empty when it holds none). An
// accepted checksum is the whole text: 8, 32, 40, 64 or 128 hexadecimal
// digits in either case and nothing else; its length gives the candidates
// (64: "SHA-256", "SHA2-256", "SHA3-256"; 128: the three 512-bit names).
// algoNormal must be a known name (AlgosHash::connu). It ends the list: moved
// there when it is a candidate (and then named by a mismatch), added there
// otherwise (a mismatch then names the first candidate); without a
// checksum it is the only trial.
EssaisChecksum preambulePressePapiers(const QString& pressePapiers, const QString& algoNormal);

enum class IssueChecksum { Aucun, Correspond, CorrespondPas, Echec };

// The outcome dialog of one file.
struct DialogueChecksum {
  IssueChecksum issue = IssueChecksum::Echec;
  QString message;        // the information text with the outcome's lines appended
  QString secondTexte;    // shown under the message: the last checksum computed
  int genre = 1;          // 0: information, 1: warning
  bool boutonPressePap = false;  // "Presse-papiers" offered (no checksum, or a mismatch)
  QString algo;           // the algorithm of the last trial looked at
};

// texteInfo: the text the pass started ("Nom : " and the name). checksums:
// one per trial of `essais`, in order; an empty list (or an empty entry)
// means the file could not be read. The first match ends the trials.
DialogueChecksum issueChecksum(const QString& texteInfo, const EssaisChecksum& essais,
                               const QStringList& checksums);

// The refusal of a folder (warning; buttons Suivant and Annuler).
QString messageDossier(const QString& texteInfo);

// `texte`, a line end, a line holding one space, a line end and `ajout`.
QString ajouterTexte(const QString& texte, const QString& ajout);

// What "Presse-papiers" puts on the clipboard: the checksum, or with Alt the
// element's display name, a TAB and the checksum; no line end.
QString textePressePap(const QString& nomAffiche, const QString& checksum, bool alt);

}  // namespace ElementOps
