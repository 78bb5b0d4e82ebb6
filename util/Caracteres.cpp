/*
 * Counts and cuts text by code point: a high surrogate followed directly by a low surrogate is one
 * character.
 */
#include "util/Caracteres.h"

namespace Fncts {

namespace {
// A lone surrogate, or a high surrogate at the very end, counts as one character by itself.
bool paireA(const QString& t, qsizetype i) {
  return t.at(i).isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate();
}
}  // namespace

qsizetype NbCaracteres(const QString& t) {
  qsizetype n = 0;
  for (qsizetype i = 0; i < t.size(); ++i, ++n)
    if (paireA(t, i)) ++i;
  return n;
}

qsizetype ApresCaracteres(const QString& t, qsizetype n) {
  qsizetype i = 0;
  for (qsizetype c = 0; c < n; ++c) {
    if (i >= t.size()) return -1;
    i += paireA(t, i) ? 2 : 1;
  }
  // Example: for "a😀b" (4 units) and n = 2, i moves to 1 and then to 3, and 3 is returned. For n =
  // 3, i reaches 4, so the result is -1.
  return i < t.size() ? i : -1;
}

}  // namespace Fncts
