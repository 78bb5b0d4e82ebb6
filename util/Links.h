#pragma once
// Shortcuts and symbolic links. No shell is used, and an existing item is
// never replaced.

#include <QString>

namespace Fncts {

// A shortcut (a symbolic link named name + ".lnk") to target in folder. With
// an empty extension a name of 5 characters or more gives its last 4 as the
// extension. Nothing for an empty name, an extension other than ".lnk", an
// existing item of that name, or a refused link; else the shortcut's path.
QString MakeShortcut(const QString& target, const QString& folder, const QString& name,
                     const QString& extension);

// A symbolic link named name + suffix to target in folder. 0: made; 1: not
// attempted (empty name, or an item of that name exists); other: the
// system's error number of the refusal.
qint64 MakeSymbLk(const QString& target, const QString& folder, const QString& name,
                  const QString& suffix);

}  // namespace Fncts
