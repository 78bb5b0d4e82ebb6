#pragma once
// The parsed alias list of a restore run: each listed link (relative path)
// with its listed target (relative path and identity), found by a hash
// lookup. A link listed twice keeps its first line.

#include <QHash>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

#include "platform/AliasRacine.h"

class ListeAlias {
 public:
  // Resolves a relative path against the chosen folder (AliasRacine::resoudre);
  // one resolver for the whole list.
  using Resolveur = std::function<platform::ItemIdentity(QStringView relatif)>;

  struct Entree {
    QString cible;  // relative path of the listed target ("/" the chosen folder; a folder's ends with "/")
    platform::ItemIdentity id;
  };

  // The parse step for one line of the file (without its line end): both
  // fields must be readable (AliasLigne::champLisible) and resolve, else the
  // line is refused and its report line
  // returned: " • #R2" TAB first field TAB second field (relative paths, "/"
  // separators). An empty line gives nothing. Empty when taken.
  QString ajouterLigne(QStringView ligne, const Resolveur& resoudre);

  // The listed target of a link (its relative path, no trailing "/"), or null.
  const Entree* entree(const QString& relLien) const;
  qsizetype taille() const { return table_.size(); }

 private:
  QHash<QString, Entree> table_;
  // Lists often name one target many times in a row.
  QString derniereCible_;
  platform::ItemIdentity dernierId_;  // unknown: not resolved
};
