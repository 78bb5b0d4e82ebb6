#include "util/DevMessage.h"

#include <QCoreApplication>
#include <QThread>
#include <QtGlobal>

#include "platform/Seams.h"
#include "util/TexteBoite.h"

namespace Fncts {
namespace {
std::function<void(const QString&)>& shower() {
  static std::function<void(const QString&)> s;
  return s;
}
}  // namespace

bool InTestSandbox() { return qEnvironmentVariableIsSet("BM_TEST_SANDBOX"); }

void setDevMessageShower(std::function<void(const QString&)> s) { shower() = std::move(s); }

void MsgBoxDev(const QString& text) {
  // A box belongs to the interface thread: from a worker it is shown there, later.
  auto* app = QCoreApplication::instance();
  if (app && QThread::currentThread() != app->thread()) {
    QMetaObject::invokeMethod(app, [text] { MsgBoxDev(text); }, Qt::QueuedConnection);
    return;
  }
  // Recorded, never shown, in tests; a scripted answer is left for the dialog
  // it was meant for.
  if (Seams::hasMessageAnswer() || InTestSandbox() || !shower()) {
    Seams::shownMessages().append({text, QString(), {QStringLiteral("OK")}, -1, CouperTexteBoite(text).details});
    if (!shower() && !InTestSandbox()) qWarning("%s", qPrintable(text));
    return;
  }
  shower()(text);
}

}  // namespace Fncts
