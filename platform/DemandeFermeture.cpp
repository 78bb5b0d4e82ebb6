#include "platform/DemandeFermeture.h"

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
  std::function<bool(const QWindow*)> prise;
  std::function<void(QWindow*)> demande;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || !prise || !demande) return false;
    const auto* ev = static_cast<const xcb_generic_event_t*>(message);
    if ((ev->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto* cm = static_cast<const xcb_client_message_event_t*>(message);
    if (cm->format != 32 || cm->type != xcb::atome("WM_PROTOCOLS") ||
        cm->data.data32[0] != xcb::atome("WM_DELETE_WINDOW"))
      return false;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
      if (!w->handle() || w->winId() != cm->window || !prise(w)) continue;
      // Outside the event's delivery: the program's answer may open a box.
      QMetaObject::invokeMethod(qApp, [f = QPointer<QWindow>(w), d = demande] {
        if (f) d(f);
      }, Qt::QueuedConnection);
      return true;  // kept from Qt
    }
    return false;
  }
};

Guetteur* gGuetteur = nullptr;

}  // namespace

void prendreFermetures(std::function<bool(const QWindow*)> prise, std::function<void(QWindow*)> demande) {
  if (!qApp) return;
  if (!gGuetteur) {
    gGuetteur = new Guetteur;
    qApp->installNativeEventFilter(gGuetteur);
  }
  gGuetteur->prise = std::move(prise);
  gGuetteur->demande = std::move(demande);
}

}  // namespace platform
