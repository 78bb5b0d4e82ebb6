#pragma once
// A numbering mask of the prefix or suffix option: the text before the number,
// a run of ":" giving the number's width (at most 30 digits) and the text after.
// The mask is parsed once when memorised; each row then only formats one number.

#include <QString>
#include <QtGlobal>

// Length of the run of ":" starting at pos, or -1 when another ":" follows the
// run (or pos is negative). The caller guarantees text[pos] == ':'.
int CpterDeuxPt(int pos, const QString& text);

// v written with at least `digits` digits, zero-padded, "-" in front when negative.
QString FormaterNombre(qint64 v, int digits);

class MasqueNumero {
 public:
  static constexpr int MaxChiffres = 30;

  // Takes the text as the new mask. False (and nothing changes) when a further
  // ":" follows the first run.
  bool Memoriser(const QString& text);
  // The stored form: one ":" per digit.
  QString MasqueMemorise() const;
  // One "0" per digit; empty when the mask holds no number.
  QString FormNbre() const { return QString(chiffres_, QLatin1Char('0')); }
  int Chiffres() const { return chiffres_; }
  // The text for an item: number = item * mult + offset (64-bit, saturating).
  QString TextePour(qint64 item, qint64 mult, qint64 offset) const;

 private:
  QString debText_;
  QString finText_;
  int chiffres_ = 0;
};

// The dispatch of WinMain.MemPrefix / MemSuffix: empty text gives the text for
// item n; otherwise n selects memorise (-1), stored mask (-2) or digit format
// (-3). Any other n is a caller fault: `fault` is set and the result is empty.
QString MemPreSuffix(MasqueNumero& mask, const QString& text, qint64 n, qint64 mult,
                     qint64 offset, bool* fault = nullptr);
