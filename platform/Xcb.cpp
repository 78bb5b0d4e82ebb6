/*
 * Reaches the X11 connection through Qt's native interface and uses it to look up atoms and the
 * first screen's root window; each call gives nullptr or 0 when the application does not run on
 * X11.
 */
#include "platform/Xcb.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QHash>
#include <cstdlib>
#include <xcb/xcb.h>

namespace platform::xcb {

xcb_connection_t* connexion() {
  // qobject_cast gives null for a non-GUI application, and nativeInterface gives null off X11.
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

std::uint32_t atome(const char* nom) {
  xcb_connection_t* c = connexion();
  if (!c) return 0;
  // Only nonzero atoms are stored, so a failed lookup is asked again on the next call.
  static QHash<QByteArray, std::uint32_t> connus;
  const QByteArray cle(nom);
  if (auto it = connus.constFind(cle); it != connus.cend()) return *it;
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(cle.size()), cle.constData()), nullptr);
  const std::uint32_t a = r ? r->atom : 0;
  // xcb allocates the reply with malloc; free also accepts the null reply.
  std::free(r);
  if (a) connus.insert(cle, a);
  return a;
}

std::uint32_t racine() {
  xcb_connection_t* c = connexion();
  if (!c) return 0;
  const xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  // rem is 0 when the setup lists no screen.
  return it.rem ? it.data->root : 0;
}

}  // namespace platform::xcb
