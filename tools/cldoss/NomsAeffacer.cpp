/*
 * Builds the names to match from the ticked entries, kept both as text and as encoded bytes.
 */
#include "tools/cldoss/NomsAeffacer.h"

#include <algorithm>

#include "platform/NameCodec.h"
#include "tools/cldoss/NomsNettoyage.h"

NomsAeffacer::NomsAeffacer(const QStringList& txt, const QList<bool>& drp) {
  const qsizetype n = std::min(txt.size(), drp.size());
  // Entry 0's tick, the built-in name's, also adds "Icon" + LF, first in the list.
  if (n > 0 && drp.at(0)) noms_.append(NomsNettoyage::nomIconLf());
  for (qsizetype i = 0; i < n; ++i)
    if (drp.at(i)) noms_.append(txt.at(i));
  ensemble_ = QSet<QString>(noms_.cbegin(), noms_.cend());
  for (const QString& nom : std::as_const(noms_)) {
    const QByteArray octets = platform::encodeName(nom);
    octets_.emplace(octets.constData(), size_t(octets.size()));
  }
}
