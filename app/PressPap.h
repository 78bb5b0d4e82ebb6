#pragma once
#include <QString>

namespace Fncts {
// Puts the text on the system clipboard, replacing what it held.
void PressPapTxt(const QString& text);
}  // namespace Fncts
