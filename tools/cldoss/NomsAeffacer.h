#pragma once
// The names a cleaning run deletes (TabNomsAeff): the ticked names of the
// list, matched against whole item names, case-sensitive, as they are: no
// pattern ("*.tmp" matches only an item literally named "*.tmp"). With the
// built-in name ticked, "Icon" + LF is matched as well as "Icon" + CR.
// A walk matches the names' bytes as the folder gives them (no text made
// for a name that does not match).

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

class NomsAeffacer {
 public:
  NomsAeffacer() = default;
  // From the program's arrays (names and ticks at the same index); entries
  // past the shorter array are ignored.
  NomsAeffacer(const QStringList& txt, const QList<bool>& drp);

  bool contient(const QString& nom) const { return ensemble_.contains(nom); }
  // The same for a name's bytes, as a folder lists them.
  bool contientOctets(std::string_view nom) const { return octets_.find(nom) != octets_.end(); }
  bool estVide() const { return ensemble_.isEmpty(); }
  // In the order of the list, "Icon" + LF first when the built-in name is ticked.
  const QStringList& noms() const { return noms_; }

 private:
  struct Hachage {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  QStringList noms_;
  QSet<QString> ensemble_;
  std::unordered_set<std::string, Hachage, std::equal_to<>> octets_;
};
