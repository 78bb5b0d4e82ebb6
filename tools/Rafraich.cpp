#include "tools/Rafraich.h"

#include "texts/Localisation.h"

#include <QElapsedTimer>
#include <QThread>

namespace Rafraich {

QString RafraichFenetres() {
  // A sleep may end early on a signal: sleep again until the time is up.
  QElapsedTimer t;
  t.start();
  for (qint64 reste = DureeEtapeMs; reste > 0; reste = DureeEtapeMs - t.elapsed())
    QThread::msleep(static_cast<unsigned long>(reste));
  return QString();
}

DialogueDecrit rapportNonMaj(const QString& nonMaj) {
  DialogueDecrit d;
  d.message = Localisation::Txt_FenetresNonMaj();
  d.explication = nonMaj;
  d.action = Localisation::Btn_Ok();
  d.genre = 0;
  d.bips = 0;
  return d;
}

}  // namespace Rafraich
