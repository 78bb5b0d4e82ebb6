/*
 * Sounds the beep or counts it in the sound-sink seam; calls from another thread are queued to the
 * application's thread, and without an application it runs on the caller's.
 */
#include "platform/Beep.h"

#include <QApplication>
#include <QThread>

#include "platform/Seams.h"
#include "platform/TemoinTest.h"

namespace platform {
namespace {
void beepHere() {
  if (auto* sink = Seams::soundSink()) {
    ++sink->beeps;
    return;
  }
  TemoinTest::dire("bip");
  // A plain QCoreApplication gets no sound.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}
}  // namespace

void beep() {
  auto* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    beepHere();
    return;
  }
  QMetaObject::invokeMethod(app, &beepHere, Qt::QueuedConnection);
}
}  // namespace platform
