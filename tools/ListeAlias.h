#pragma once
// The parsed alias list of a restore run: each listed link (relative path)
// with its listed target (relative path), found by a hash lookup. A link
// listed twice keeps its first line.

#include <QHash>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

class ListeAlias {
 public:
  // Resolves a relative path against the chosen folder (AliasRacine::GetSsElt).
  using Resolveur = std::function<std::optional<QString>(QStringView relatif)>;

  // The parse step for one line of the file (without its line end): both
  // fields must resolve, else the line is refused and its report line
  // returned: " • #R2" TAB first field TAB second field (relative paths, "/"
  // separators). An empty line gives nothing. Empty when taken.
  QString ajouterLigne(QStringView ligne, const Resolveur& resoudre);

  // The listed target of a link (its relative path, no trailing "/"), or null.
  const QString* cible(const QString& relLien) const;
  qsizetype taille() const { return table_.size(); }

 private:
  QHash<QString, QString> table_;
};
