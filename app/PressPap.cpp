/*
 * Copies text to the system clipboard, and does nothing when there is no clipboard.
 */
#include "app/PressPap.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Fncts {
void PressPapTxt(const QString& text) {
  if (QClipboard* c = QGuiApplication::clipboard()) c->setText(text);
}
}  // namespace Fncts
