/*
 * Parses a numbering mask once into the text before, a digit count and the text after, then
 * formats one number per row. CpterDeuxPt measures the first run of ":" and rejects a mask with a
 * second run; FormaterNombre zero-pads the magnitude and puts the sign in front. MemPreSuffix
 * routes the callers' requests: empty text formats a row, a negative selector memorises or reports
 * the mask.
 */
#include "engine/MasqueNumero.h"

#include <limits>

// Example: "ab::c" with pos 2 stops i at 4 and returns 2; "a::b:" returns -1 because another ":"
// follows the run.
int CpterDeuxPt(int pos, const QString& text) {
  if (pos < 0) return -1;
  int i = pos + 1;
  while (i < text.size() && text.at(i) == QLatin1Char(':')) ++i;
  if (i < text.size() && text.indexOf(QLatin1Char(':'), i) >= 0) return -1;
  return i - pos;
}

QString FormaterNombre(qint64 v, int digits) {
  // Magnitude in unsigned so that the lowest 64-bit value is written right.
  const bool neg = v < 0;
  // Negating the lowest 64-bit value overflows in signed form; in unsigned it gives
  // 9223372036854775808 as wanted.
  const quint64 mag = neg ? quint64(0) - quint64(v) : quint64(v);
  QString s = QString::number(mag);
  // Padding counts digits only, so -7 with 3 digits gives "-007".
  if (s.size() < digits) s.prepend(QString(digits - s.size(), QLatin1Char('0')));
  if (neg) s.prepend(QLatin1Char('-'));
  return s;
}

bool MasqueNumero::Memoriser(const QString& text) {
  const int pos = text.indexOf(QLatin1Char(':'));
  // No ":": the whole text is a fixed prefix or suffix and TextePour returns it with no number.
  if (pos < 0) {
    debText_ = text;
    finText_.clear();
    chiffres_ = 0;
    return true;
  }
  const int run = CpterDeuxPt(pos, text);
  if (run < 0) return false;
  debText_ = text.left(pos);
  finText_ = text.mid(pos + run);
  // The text after starts past the full run while the width is capped, so 35 colons give 30 digits
  // and MasqueMemorise shows 30.
  chiffres_ = qMin(run, MaxChiffres);
  return true;
}

QString MasqueNumero::MasqueMemorise() const {
  return debText_ + QString(chiffres_, QLatin1Char(':')) + finText_;
}

// Example: item 3, mult 2, offset 1 give 7, written "007" with a three-colon mask.
QString MasqueNumero::TextePour(qint64 item, qint64 mult, qint64 offset) const {
  if (chiffres_ == 0) return debText_;
  qint64 v = 0;
  bool over = __builtin_mul_overflow(item, mult, &v);
  if (!over) over = __builtin_add_overflow(v, offset, &v);
  if (over) {
    // Only reachable with item numbers far beyond any list; saturate rather than wrap.
    const bool neg = (item < 0) != (mult < 0);
    v = neg ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
  }
  return debText_ + FormaterNombre(v, chiffres_) + finText_;
}

QString MemPreSuffix(MasqueNumero& mask, const QString& text, qint64 n, qint64 mult,
                     qint64 offset, bool* fault) {
  if (fault) *fault = false;
  if (text.isEmpty()) return mask.TextePour(n, mult, offset);
  switch (n) {
    case -1:
      // On success the result is empty; on a refused mask the stored one comes back so the caller
      // can show what is kept.
      return mask.Memoriser(text) ? QString() : mask.MasqueMemorise();
    case -2:
      return mask.MasqueMemorise();
    case -3:
      return mask.FormNbre();
    default:
      if (fault) *fault = true;
      return QString();
  }
}
