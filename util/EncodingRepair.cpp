/*
 * Checks whether bytes are valid in an encoding and strips the bytes that are not. UTF-8 is
 * checked by a local decoder, utf8CharLen, which tests the lead byte and the bounds of the
 * following bytes. Latin-1 always passes, and other encodings go through QStringDecoder.
 * DecodeTexteApp chains the check and the repair before decoding.
 */
#include "util/EncodingRepair.h"

#include "util/FnctsFlags.h"
#include "util/Sounds.h"

namespace Fncts {
namespace {

// Length of the valid UTF-8 character that starts at i, or 0.
int utf8CharLen(const QByteArray& b, qsizetype i) {
  const auto at = [&](qsizetype k) { return static_cast<unsigned char>(b[k]); };
  const unsigned char c = at(i);
  if (c < 0x80) return 1;
  int len = 0;
  // Narrowed bounds for the second byte: E0 needs at least A0 (no overlong forms), ED at most 9F
  // (no surrogates), F0 at least 90, and F4 at most 8F (nothing above U+10FFFF). C0, C1, F5 to FF
  // and continuation bytes used as lead bytes give 0.
  unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
  if (c >= 0xC2 && c <= 0xDF) len = 2;
  else if (c == 0xE0) { len = 3; lo = 0xA0; }
  else if (c >= 0xE1 && c <= 0xEC) len = 3;
  else if (c == 0xED) { len = 3; hi = 0x9F; }
  else if (c >= 0xEE && c <= 0xEF) len = 3;
  else if (c == 0xF0) { len = 4; lo = 0x90; }
  else if (c >= 0xF1 && c <= 0xF3) len = 4;
  else if (c == 0xF4) { len = 4; hi = 0x8F; }
  else return 0;
  // A sequence cut short by the end of the bytes is invalid.
  if (i + len > b.size()) return 0;
  if (at(i + 1) < lo || at(i + 1) > hi) return 0;
  for (int k = 2; k < len; ++k)
    if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
  return len;
}

bool utf8Valid(const QByteArray& b) {
  for (qsizetype i = 0; i < b.size();) {
    const int len = utf8CharLen(b, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

bool decoderValid(const QByteArray& b, QStringConverter::Encoding e) {
  // Stateless, so each call judges the bytes alone, with no state carried over.
  QStringDecoder dec(e, QStringConverter::Flag::Stateless);
  (void)dec.decode(b);
  return !dec.hasError();
}

}  // namespace

bool EncodageValide(const QByteArray& bytes, QStringConverter::Encoding encoding) {
  switch (encoding) {
    case QStringConverter::Utf8: return utf8Valid(bytes);
    case QStringConverter::Latin1: return true;
    default: return decoderValid(bytes, encoding);
  }
}

QByteArray NettoiBadEncod(const QByteArray& bytes, QStringConverter::Encoding encoding) {
  if (bytes.isEmpty()) return {};
  QByteArray result;
  result.reserve(bytes.size());
  if (encoding == QStringConverter::Utf8) {
    qsizetype run = 0;  // start of the current run of valid characters
    for (qsizetype i = 0; i < bytes.size();) {
      const int len = utf8CharLen(bytes, i);
      // Example: for bytes 41 C3 42, C3 is followed by 42, which is out of range. "A" is appended,
      // C3 is dropped and the next run starts at 42.
      if (len == 0) {
        // The byte that starts no valid character is dropped alone.
        result.append(bytes.constData() + run, i - run);
        run = ++i;
      } else {
        i += len;
      }
    }
    // The last run of valid characters is appended.
    result.append(bytes.constData() + run, bytes.size() - run);
  } else {
    // Other encodings: grow a window while it stays valid, drop the byte that
    // breaks it, then start again after it.
    qsizetype start = 0, length = 1;
    const qsizetype n = bytes.size();
    while (start < n) {
      // The window grows one byte at a time and is decoded again from its start at each step.
      if (start + length <= n && EncodageValide(bytes.mid(start, length), encoding)) {
        if (start + length == n) {
          result.append(bytes.mid(start, length));
          break;
        }
        ++length;
      } else {
        // The window minus its last byte was valid, so that prefix is kept and the byte that broke
        // it is skipped. A single invalid byte is simply dropped.
        if (length > 1) result.append(bytes.mid(start, length - 1));
        start += length;
        length = 1;
      }
    }
  }
  if (!EncodageValide(result, encoding)) {
    BeepNbT(3);
    return {};
  }
  return result;
}

QString DecodeTexteApp(const QByteArray& bytes) {
  // With no encoding chosen, UTF-8 is used.
  const QStringConverter::Encoding enc = DefAppEncod.value_or(QStringConverter::Utf8);
  const QByteArray ok = EncodageValide(bytes, enc) ? bytes : NettoiBadEncod(bytes, enc);
  QStringDecoder dec(enc);
  return dec.decode(ok);
}

}  // namespace Fncts
