/*
 * Turns the places left under an unasked name into lines that share one fixed label, for a box's
 * text. dire writes each of them to standard error through SortieProgramme, and direSansTemoin
 * does so only when SortieProgramme::sansTemoin() holds.
 */
#include "util/LaisseSous.h"

#include "platform/NameCodec.h"
#include "util/SortieProgramme.h"

namespace LaisseSous {

namespace {
// A line of this program's own, beside the interface's table of texts.
QString texte() { return QStringLiteral("Laissé sous : "); }
}  // namespace

QString lignes(const QStringList& lieux) {
  QStringList l;
  const QString debut = texte();
  for (const QString& chemin : lieux) l << debut + chemin;
  return l.join(u'\n');
}

QString avecLignes(const QString& explication, const QStringList& lieux) {
  if (lieux.isEmpty()) return explication;
  return explication.isEmpty() ? lignes(lieux) : explication + u'\n' + lignes(lieux);
}

void direSansTemoin(const QStringList& lieux) {
  if (SortieProgramme::sansTemoin()) dire(lieux);
}

void dire(const QStringList& lieux) {
  const QByteArray debut = "brindlemorrow : " + texte().toUtf8();
  // The path goes through platform::encodeName, not toUtf8, so standard error gets the name's own
  // bytes.
  for (const QString& chemin : lieux) SortieProgramme::direLigne(debut + platform::encodeName(chemin));
}

}  // namespace LaisseSous
