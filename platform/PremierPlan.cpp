#include "platform/PremierPlan.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <cstring>
#include <xcb/xcb.h>

#include "platform/Xcb.h"

namespace platform {

JetonActivation JetonActivation::duLancement() {
  return {qgetenv("XDG_ACTIVATION_TOKEN"), qgetenv("DESKTOP_STARTUP_ID")};
}

quint32 tempsDuLancement(const QByteArray& startupId) {
  const qsizetype at = startupId.lastIndexOf("_TIME");
  if (at < 0) return 0;
  bool ok = false;
  const quint32 t = startupId.mid(at + 5).toUInt(&ok);
  return ok ? t : 0;
}

namespace {

// "remove: ID=<id>" to the launcher: the launch's feedback ends (startup
// notification: 20 bytes per client message, the first one of type _BEGIN).
void finirNotification(xcb_connection_t* c, const QByteArray& id) {
  QByteArray valeur = id;
  if (valeur.contains(' ') || valeur.contains('"') || valeur.contains('\\'))
    valeur = '"' + valeur.replace("\\", "\\\\").replace("\"", "\\\"") + '"';
  const QByteArray message = "remove: ID=" + valeur;
  const qsizetype longueur = message.size() + 1;  // with its final NUL
  const std::uint32_t racine = xcb::racine();
  xcb_client_message_event_t ev{};
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 8;
  ev.window = racine;
  ev.type = xcb::atome("_NET_STARTUP_INFO_BEGIN");
  for (qsizetype envoye = 0; envoye < longueur; envoye += 20) {
    if (envoye > 0) ev.type = xcb::atome("_NET_STARTUP_INFO");
    std::memset(ev.data.data8, 0, sizeof ev.data.data8);
    std::memcpy(ev.data.data8, message.constData() + envoye, size_t(qMin<qsizetype>(20, longueur - envoye)));
    xcb_send_event(c, 0, racine, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&ev));
  }
}

// The activation the launch asked for: the window carries the launch's id,
// and asks the window manager with the launch's time (its focus-stealing
// rule compares that time with the user's last action).
bool activerX11(QWidget* fenetre, const QByteArray& startupId) {
  xcb_connection_t* c = xcb::connexion();
  if (!c || startupId.isEmpty()) return false;
  const auto id = static_cast<xcb_window_t>(fenetre->winId());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, xcb::atome("_NET_STARTUP_ID"), xcb::atome("UTF8_STRING"), 8,
                      std::uint32_t(startupId.size()), startupId.constData());
  const quint32 temps = tempsDuLancement(startupId);
  if (temps != 0) {
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = id;
    ev.type = xcb::atome("_NET_ACTIVE_WINDOW");
    ev.data.data32[0] = 1;  // asked by an application
    ev.data.data32[1] = temps;
    ev.data.data32[2] = XCB_NONE;
    xcb_send_event(c, 0, xcb::racine(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ev));
  }
  finirNotification(c, startupId);
  xcb_flush(c);
  return temps != 0;
}

void activer(QWidget* fenetre, const JetonActivation& jeton) {
  fenetre->raise();
  if (activerX11(fenetre, jeton.startupId)) return;
  // Under Wayland Qt hands this variable to the compositor at the next activation.
  if (!jeton.xdgActivation.isEmpty() && QGuiApplication::platformName() == QLatin1String("wayland"))
    qputenv("XDG_ACTIVATION_TOKEN", jeton.xdgActivation);
  fenetre->activateWindow();
}

}  // namespace

void amenerAuPremierPlan(QWidget* fenetre, const JetonActivation& jeton) {
  if (!fenetre) return;
  if (fenetre->isMinimized()) fenetre->setWindowState((fenetre->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  fenetre->show();
  QWidget* modale = QApplication::activeModalWidget();
  if (modale && modale != fenetre) {
    fenetre->raise();
    if (modale->isMinimized()) modale->setWindowState(modale->windowState() & ~Qt::WindowMinimized);
    activer(modale, jeton);
    return;
  }
  activer(fenetre, jeton);
}

}  // namespace platform
