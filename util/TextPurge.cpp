/*
 * Text cleaning and a reversible scrambling of text. PurgeTexte strips control characters and
 * chosen characters, collapses repeats and trims. CoDec XORs the UTF-8 bytes with a key stream
 * made of SHA-256 hashes of the key and a block counter, then writes the bytes as hex, base64url
 * or base32; decoding runs the same steps backward.
 */
#include "util/TextPurge.h"

#include <QCryptographicHash>
#include <cctype>
#include <cstring>
#include <QStringList>

#include "util/DevMessage.h"

namespace Fncts {

QString PurgeTexte(const QString& text, qint16 maxLength, const QString& remove,
                   const QString& noDouble, bool trim, bool joinLines) {
  QString t = text;
  // NULs are removed first, whatever the other options are.
  t.remove(QChar(0));
  if (joinLines) {
    t.remove(QLatin1String("\r\n"));
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
  }
  QString removed;
  // Control characters 1 to 31 are removed, except tab, LF and CR, which are left to joinLines.
  for (ushort c = 1; c <= 31; ++c)
    if (c != 9 && c != 10 && c != 13) removed += QChar(c);
  removed += remove;
  for (const QChar c : std::as_const(removed)) t.remove(c);
  for (const QChar c : noDouble) {
    const QString two(2, c);
    while (t.contains(two)) t.replace(two, QString(c));
  }
  // Trimming strips the noDouble characters, so trim does nothing when noDouble is empty.
  if (trim && !noDouble.isEmpty()) {
    while (!t.isEmpty() && noDouble.contains(t.front())) t.remove(0, 1);
    while (!t.isEmpty() && noDouble.contains(t.back())) t.chop(1);
  }
  // The length cut comes last and counts QChar units.
  if (maxLength > 0) t = t.left(maxLength);
  return t;
}

namespace {
QByteArray keyStream(const QString& key, qsizetype n) {
  QByteArray out;
  const QByteArray k = key.toUtf8();
  for (quint32 block = 0; out.size() < n; ++block) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(k);
    // Each 32-byte block hashes the key followed by the counter's four bytes, so successive blocks
    // give different pieces.
    h.addData(QByteArrayView(reinterpret_cast<const char*>(&block), sizeof block));
    out += h.result();
  }
  return out.left(n);
}

// XOR with the same key stream undoes itself, so one function serves both encoding and decoding.
QByteArray xorWith(const QByteArray& data, const QString& key) {
  const QByteArray ks = keyStream(key, data.size());
  QByteArray out = data;
  for (qsizetype i = 0; i < out.size(); ++i) out[i] = char(out[i] ^ ks[i]);
  return out;
}

const char kBase32[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

QString toBase32(const QByteArray& b) {
  QString out;
  quint32 buffer = 0;
  int bits = 0;
  for (const char ch : b) {
    buffer = (buffer << 8) | quint8(ch);
    bits += 8;
    while (bits >= 5) {
      // Takes the top five of the pending bits: one byte yields one symbol and leaves 3 bits for
      // the final step.
      out += QLatin1Char(kBase32[(buffer >> (bits - 5)) & 31]);
      bits -= 5;
    }
  }
  // Leftover bits are shifted up to a full symbol with zeros below; no "=" padding is written.
  if (bits > 0) out += QLatin1Char(kBase32[(buffer << (5 - bits)) & 31]);
  return out;
}

bool fromBase32(const QString& s, QByteArray* out) {
  quint32 buffer = 0;
  int bits = 0;
  for (const QChar c : s) {
    const char* p = c.unicode() < 128 ? std::strchr(kBase32, char(c.unicode())) : nullptr;
    // A character outside the alphabet fails the decoding, and so does NUL, which strchr matches
    // at the terminator.
    if (!p || !*p) return false;
    buffer = (buffer << 5) | quint32(p - kBase32);
    bits += 5;
    // Fewer than 8 bits left at the end are the encoder's zero fill and are dropped.
    if (bits >= 8) {
      out->append(char((buffer >> (bits - 8)) & 0xFF));
      bits -= 8;
    }
  }
  return true;
}
}  // namespace

QString CoDec(const QString& text, const QString& key, bool encode, qint16 selector) {
  if (selector == 0) {
    MsgBoxDev(QStringLiteral("Error ! Please contact the authors.\nCoDec. TypeCrypt = 0 shouldn't be used !"));
    // Selector 0 is reported to the developer and then treated as 1 (hex).
    selector = 1;
  }
  // Any other selector gives an empty string, in both directions.
  if (selector < 1 || selector > 3) return QString();
  if (encode) {
    const QByteArray scrambled = xorWith(text.toUtf8(), key);
    if (selector == 1) return QString::fromLatin1(scrambled.toHex());
    if (selector == 2)
      return QString::fromLatin1(scrambled.toBase64(QByteArray::Base64UrlEncoding |
                                                    QByteArray::OmitTrailingEquals));
    return toBase32(scrambled);
  }
  QByteArray raw;
  if (selector == 1) {
    const QByteArray in = text.toLatin1();
    for (const char c : in)
      if (!std::isxdigit(static_cast<unsigned char>(c))) return QString();
    // An odd number of hex digits is refused rather than half-read.
    if (in.size() % 2) return QString();
    raw = QByteArray::fromHex(in);
  } else if (selector == 2) {
    const auto r = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    // AbortOnBase64DecodingErrors makes an invalid character give an empty result instead of being
    // skipped.
    if (!r) return QString();
    raw = *r;
  } else if (!fromBase32(text, &raw)) {
    return QString();
  }
  // Bytes that are not valid UTF-8 after unscrambling still give a string, with replacement
  // characters in their place.
  return QString::fromUtf8(xorWith(raw, key));
}

}  // namespace Fncts
