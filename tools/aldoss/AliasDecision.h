#pragma once
// What an alias run does with one link it meets, as pure decisions over what
// the system reported about it. Memorise: a target inside the chosen folder
// gives a list line; otherwise a report line. Restore: a listed link that is
// broken or leads elsewhere is re-created; the others are left or reported.
//
// Report lines: a code (" • #M2"), TAB, display paths separated by TAB.
//   #M2 broken; #M3 target outside (link, target); #M4 (added to #M2 or
//   #M3, or alone after a written line) the name lacks ".lnk" while that
//   check is on; #M5 a name the list file cannot carry (the link is not
//   written); #R3 broken and not listed; #R6 not listed (link, target);
//   #R4 / #R7 the re-creation of a broken / misdirected link failed; #R9
//   a re-created link the file system does not read back as written (link,
//   listed target).

#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

#include "platform/AliasRacine.h"

class ListeAlias;

namespace AliasDecision {

// An alias here is a symbolic link, or any item whose name ends with ".lnk"
// (such an item that is not a link counts as a broken alias; a folder so
// named is never entered).
bool finLnk(QStringView nom);
bool estAlias(QStringView nom, bool estLien);

struct LienVu {
  QString chemin;  // native path, below the canonical root, no trailing "/"
  QString nom;
  bool estLien = false;     // a symbolic link (else an item named "*.lnk")
  bool estDossier = false;  // a real folder (only an item named "*.lnk" can be one)
  // The current target, canonical; nothing: broken. Memorising reads it;
  // restoring only for a report line, or to confirm a link that seems right.
  std::function<std::optional<platform::CibleLien>()> cible;
  // Restoring: the identity of the current target; unknown: broken.
  platform::ItemIdentity idCible;
  // Restoring: the alias itself as it was inspected, before its target was
  // read; only this item is ever replaced.
  platform::ItemIdentity id;
};

// Display paths: a folder's ends with "/".
QString cheminAffiche(const LienVu& l);
QString cheminAffiche(const platform::CibleLien& c);
// The current target's display path ("" when broken).
QString cibleAffichee(const LienVu& l);

struct Memorisation {
  std::optional<QString> ligne;  // the list line (file form, no line end)
  QString rapport;               // the report line, empty when none
};
// racine: the canonical chosen folder. vrifExtLnk: report names without ".lnk".
Memorisation memoriser(QStringView racine, const LienVu& l, bool vrifExtLnk);

enum class Action { Rien, Rapport, Recreer };
struct Restauration {
  Action action = Action::Rien;
  QString rapport;            // Rapport: the line
  QString relLien;            // Recreer: the link's relative path
  QString cible;              // Recreer: the listed target's native path (held from the link's folder)
  bool cibleDossier = false;  // Recreer: the listed target is a folder
  bool casse = false;         // Recreer: the link is broken (else it leads elsewhere)
};
// A link that leads to another item than the listed one is re-created at
// once; one that leads to the same item is confirmed by its canonical path.
Restauration restaurer(QStringView racine, const LienVu& l, const ListeAlias& liste);
// Recreer: the confirmation's text (the link, a line break, the listed
// target) and the report line when the re-creation fails (#R4 or #R7).
QString question(const LienVu& l, const Restauration& r);
QString ligneEchec(const LienVu& l, const Restauration& r);
// Recreer: the report line of a link made that does not read back (#R9).
QString ligneNonRelu(const LienVu& l, const Restauration& r);

}  // namespace AliasDecision
