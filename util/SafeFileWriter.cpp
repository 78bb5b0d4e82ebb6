#include "util/SafeFileWriter.h"

#include <QSaveFile>

namespace Fncts {

namespace {

QString raison(const QSaveFile& f) {
  return f.errorString().isEmpty() ? QStringLiteral("Unknown write error") : f.errorString();
}

ResultatEcriture abandon(QSaveFile& f) {
  ResultatEcriture r{false, raison(f)};
  f.cancelWriting();  // the temporary file goes, the old file stays
  return r;
}

}  // namespace

ResultatEcriture EcrireFichierSur(const QString& chemin, const QByteArray& octets) {
  QSaveFile f(chemin);
  // Unbuffered: each write reaches the file at once, so a short write is seen
  // here with its reason. Buffered, a small file would only be written by the
  // flush inside commit(), whose failure Qt 6.4 does not report: the empty
  // temporary file would then replace the old one.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return abandon(f);
  qint64 ecrits = 0;
  while (ecrits < octets.size()) {
    const qint64 n = f.write(octets.constData() + ecrits, octets.size() - ecrits);
    if (n <= 0) return abandon(f);
    ecrits += n;
  }
  // Nothing should be left in a buffer; checked all the same before the
  // temporary file may replace the target.
  if (!f.flush()) return abandon(f);
  if (!f.commit()) return {false, raison(f)};
  return {true, QString()};
}

}  // namespace Fncts
