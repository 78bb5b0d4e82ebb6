/*
 * Converts file names between raw bytes and QString without losing any byte. decodeName reads
 * UTF-8 one sequence at a time through utf8Sequence and turns each byte that starts no valid
 * sequence into U+DC00 plus that byte. encodeName writes UTF-8 and turns U+DC80 to U+DCFF back
 * into single bytes; holdsRawBytes looks for those units. A valid sequence never decodes to a
 * surrogate, so decoding then encoding gives the same bytes.
 */
#include "platform/NameCodec.h"

namespace platform {

namespace {
// Length of the valid UTF-8 sequence at p (0 when invalid), and its code point.
int utf8Sequence(const unsigned char* p, qsizetype left, char32_t& cp) {
  const unsigned char c = p[0];
  int len;
  char32_t min;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    len = 2, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4, cp = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (left < len) return 0;
  for (int i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    // Example: C3 A9 starts with 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  // Overlong forms fail here: C0 80 gives 0, below min 0x80, so each byte is escaped.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}
}  // namespace

QString decodeName(const QByteArray& bytes) {
  QString out;
  // Each byte yields at most one UTF-16 unit (four bytes give two), so this reserve is enough.
  out.reserve(bytes.size());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n;) {
    char32_t cp;
    const int len = utf8Sequence(p + i, n - i, cp);
    if (len == 0) {
      // Any byte below 0x80 is a valid sequence, so escapes land only in U+DC80 to U+DCFF.
      out.append(QChar(char16_t(0xDC00 + p[i])));
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      out.append(QChar(QChar::highSurrogate(cp)));
      out.append(QChar(QChar::lowSurrogate(cp)));
    } else {
      out.append(QChar(char16_t(cp)));
    }
    i += len;
  }
  return out;
}

QByteArray encodeName(const QString& name) {
  QByteArray out;
  out.reserve(name.size());
  const qsizetype n = name.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t u = name.at(i).unicode();
    char32_t cp = u;
    if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(name.at(i + 1).unicode())) {
      cp = QChar::surrogateToUcs4(u, name.at(i + 1).unicode());
      ++i;
    } else if (u >= 0xDC80 && u <= 0xDCFF) {
      out.append(char(u - 0xDC00));  // an escaped raw byte
      continue;
    } else if (QChar::isSurrogate(u)) {
      cp = 0xFFFD;  // a stray surrogate that no file name holds
    }
    if (cp < 0x80) {
      out.append(char(cp));
    } else if (cp < 0x800) {
      out.append(char(0xC0 | (cp >> 6)));
      out.append(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.append(char(0xE0 | (cp >> 12)));
      out.append(char(0x80 | ((cp >> 6) & 0x3F)));
      out.append(char(0x80 | (cp & 0x3F)));
    } else {
      out.append(char(0xF0 | (cp >> 18)));
      out.append(char(0x80 | ((cp >> 12) & 0x3F)));
      out.append(char(0x80 | ((cp >> 6) & 0x3F)));
      out.append(char(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

bool holdsRawBytes(const QString& name) {
  const qsizetype n = name.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t u = name.at(i).unicode();
    // A valid pair is skipped whole, so its low half is never read alone.
    if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(name.at(i + 1).unicode())) ++i;
    else if (u >= 0xDC80 && u <= 0xDCFF) return true;
  }
  return false;
}

}  // namespace platform
