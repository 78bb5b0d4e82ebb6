/*
 * Rounds the tick's lateness to whole milliseconds and shortens the next period by it, e.g. 250 ms
 * late gives 750 ms.
 */
#include "windows/CalendHorloge.h"

#include <algorithm>

namespace CalendHorloge {

Periode periodeSuivante(int periodeActuelle, qint64 fractionNs) {
  qint64 ms = (std::clamp<qint64>(fractionNs, 0, 999'999'999) + 500'000) / 1'000'000;
  if (ms >= PeriodeNormale) ms = 0;
  if (ms > 10) return {int(PeriodeNormale - ms), true};
  return {PeriodeNormale, periodeActuelle != PeriodeNormale};
}

}  // namespace CalendHorloge
