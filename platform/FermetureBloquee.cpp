/*
 * Reports X11 close requests to windows that a modal window blocks, through a native event filter
 * installed on the first call. The filter never consumes the event. It finds the top-level window
 * with the request's X id and, if fenetreBloquee says it is blocked, queues `refus` on qApp's
 * loop. That call runs after Qt has handled the request, and a QPointer skips a window destroyed
 * meanwhile.
 */
#include "platform/FermetureBloquee.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <xcb/xcb.h>

#include "platform/Xcb.h"

namespace platform {

namespace {

class Guetteur : public QAbstractNativeEventFilter {
 public:
  std::function<void(QWindow*)> refus;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || !refus) return false;
    const auto* ev = static_cast<const xcb_generic_event_t*>(message);
    // Masking the top bit also takes requests that other clients send directly.
    if ((ev->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto* cm = static_cast<const xcb_client_message_event_t*>(message);
    if (cm->format != 32 || cm->type != xcb::atome("WM_PROTOCOLS") ||
        cm->data.data32[0] != xcb::atome("WM_DELETE_WINDOW"))
      return false;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
      if (w->winId() != cm->window || !fenetreBloquee(w)) continue;
      // After Qt has dropped the request, outside the event's delivery.
      QMetaObject::invokeMethod(qApp, [f = QPointer<QWindow>(w), r = refus] {
        if (f) r(f);
      }, Qt::QueuedConnection);
      break;
    }
    return false;  // Qt's own handling goes on (it drops the request)
  }
};

Guetteur* gGuetteur = nullptr;

}  // namespace

bool fenetreBloquee(const QWindow* fenetre) {
  const QWindow* modale = QGuiApplication::modalWindow();
  if (!fenetre || !modale || modale == fenetre) return false;
  // An application-modal window blocks every other window.
  if (modale->modality() == Qt::ApplicationModal) return true;
  // Window-modal: it blocks its own parents only.
  for (const QWindow* p = modale->transientParent(); p; p = p->transientParent())
    if (p == fenetre) return true;
  return false;
}

void suivreFermeturesBloquees(std::function<void(QWindow*)> refus) {
  // Before qApp exists, nothing is installed or kept.
  if (!qApp) return;
  if (!gGuetteur) {
    gGuetteur = new Guetteur;
    qApp->installNativeEventFilter(gGuetteur);
  }
  // A later call replaces `refus` on the one filter.
  gGuetteur->refus = std::move(refus);
}

}  // namespace platform
