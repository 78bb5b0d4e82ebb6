#pragma once
// Characters counted as a person counts them: a character outside the basic
// plane (two UTF-16 units) is one, and a cut never splits it.

#include <QString>

namespace Fncts {

// The number of characters (code points) of `t`.
qsizetype NbCaracteres(const QString& t);

// Index in UTF-16 units just after the first `n` characters of `t`, or -1
// when it has no more than `n`.
qsizetype ApresCaracteres(const QString& t, qsizetype n);

}  // namespace Fncts
