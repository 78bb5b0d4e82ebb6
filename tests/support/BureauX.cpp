#include "tests/support/BureauX.h"

#include <cstdlib>
#include <xcb/xcb.h>

#include "platform/Xcb.h"

namespace BureauX {

namespace {
// A property of 32-bit values (windows, atoms, cardinals); empty when absent.
QList<std::uint32_t> valeurs(xcb_window_t fenetre, const char* nom, xcb_atom_t type) {
  xcb_connection_t* c = platform::xcb::connexion();
  QList<std::uint32_t> l;
  if (!c) return l;
  xcb_get_property_reply_t* r = xcb_get_property_reply(
      c, xcb_get_property(c, 0, fenetre, platform::xcb::atome(nom), type, 0, 4096), nullptr);
  if (r && r->format == 32) {
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
    for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i) l << v[i];
  }
  std::free(r);
  return l;
}
}  // namespace

QList<std::uint32_t> dialogues(qint64 pid) {
  QList<std::uint32_t> l;
  const std::uint32_t dialogue = platform::xcb::atome("_NET_WM_WINDOW_TYPE_DIALOG");
  for (std::uint32_t f : valeurs(platform::xcb::racine(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW))
    if (valeurs(f, "_NET_WM_PID", XCB_ATOM_CARDINAL) == QList<std::uint32_t>{std::uint32_t(pid)} &&
        valeurs(f, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM).contains(dialogue))
      l << f;
  return l;
}

bool geree(std::uint32_t fenetre) {
  return valeurs(platform::xcb::racine(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW).contains(fenetre);
}

void demanderFermeture(std::uint32_t fenetre) {
  xcb_connection_t* c = platform::xcb::connexion();
  if (!c) return;
  xcb_client_message_event_t ev{};
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = fenetre;
  ev.type = platform::xcb::atome("_NET_CLOSE_WINDOW");
  ev.data.data32[0] = XCB_CURRENT_TIME;
  ev.data.data32[1] = 2;  // from the user's tools
  xcb_send_event(c, 0, platform::xcb::racine(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&ev));
  xcb_flush(c);
}

}  // namespace BureauX
