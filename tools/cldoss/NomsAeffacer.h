#pragma once
// The names a cleaning run deletes (TabNomsAeff): the ticked names of the
// list, matched against whole item names, case-sensitive, as they are: no
// pattern ("*.tmp" matches only an item literally named "*.tmp"). With the
// built-in name ticked, "Icon" + LF is matched as well as "Icon" + CR.

#include <QSet>
#include <QString>
#include <QStringList>

class NomsAeffacer {
 public:
  NomsAeffacer() = default;
  // From the program's arrays (names and ticks at the same index); entries
  // past the shorter array are ignored.
  NomsAeffacer(const QStringList& txt, const QList<bool>& drp);

  bool contient(const QString& nom) const { return ensemble_.contains(nom); }
  bool estVide() const { return ensemble_.isEmpty(); }
  // In the order of the list, "Icon" + LF first when the built-in name is ticked.
  const QStringList& noms() const { return noms_; }

 private:
  QStringList noms_;
  QSet<QString> ensemble_;
};
