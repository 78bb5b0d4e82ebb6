#include "tests/support/BureauX.h"

#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <QThread>
#include <cstdlib>

#include "platform/Xcb.h"
#include "tests/support/TestSupport.h"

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

// The clients of process `pid` whose window type is `type`.
QList<std::uint32_t> clients(qint64 pid, const char* type) {
  QList<std::uint32_t> l;
  const std::uint32_t t = platform::xcb::atome(type);
  for (std::uint32_t f : valeurs(platform::xcb::racine(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW))
    if (valeurs(f, "_NET_WM_PID", XCB_ATOM_CARDINAL) == QList<std::uint32_t>{std::uint32_t(pid)} &&
        valeurs(f, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM).contains(t))
      l << f;
  return l;
}

// A client message of type `type` about `fenetre`, sent to `destination`
// for the clients that select `masque` there; false without X11.
bool message(xcb_window_t destination, std::uint32_t masque, xcb_window_t fenetre, const char* type,
             std::uint32_t donnee0, std::uint32_t donnee1) {
  xcb_connection_t* c = platform::xcb::connexion();
  if (!c) return false;
  xcb_client_message_event_t ev{};
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = fenetre;
  ev.type = platform::xcb::atome(type);
  ev.data.data32[0] = donnee0;
  ev.data.data32[1] = donnee1;
  xcb_send_event(c, 0, destination, masque, reinterpret_cast<const char*>(&ev));
  return true;
}
// A round trip through the window manager: it handles what it is sent in
// order, so once it has answered a request sent after ours (the frame
// extents it gives a window of the test's own, not shown) it has handled
// ours, and what they made it send is on its way. False without an answer
// within the bound.
bool parLeGestionnaire() {
  xcb_connection_t* c = platform::xcb::connexion();
  if (!c) return false;
  static xcb_window_t temoin = 0;
  if (!temoin) {
    temoin = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, temoin, platform::xcb::racine(), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
  }
  xcb_delete_property(c, temoin, platform::xcb::atome("_NET_FRAME_EXTENTS"));
  message(platform::xcb::racine(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, temoin,
          "_NET_REQUEST_FRAME_EXTENTS", 0, 0);
  xcb_flush(c);
  const QDeadlineTimer limite(TestSupport::kAttenteMs);
  while (valeurs(temoin, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL).isEmpty()) {
    if (limite.hasExpired()) return false;
    QThread::msleep(2);
  }
  return true;
}
}  // namespace

QList<std::uint32_t> dialogues(qint64 pid) { return clients(pid, "_NET_WM_WINDOW_TYPE_DIALOG"); }

QList<std::uint32_t> ordinaires(qint64 pid) { return clients(pid, "_NET_WM_WINDOW_TYPE_NORMAL"); }

bool geree(std::uint32_t fenetre) {
  return valeurs(platform::xcb::racine(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW).contains(fenetre);
}

bool demanderFermeture(std::uint32_t fenetre) {
  // Data: no timestamp, and a request from the user's tools.
  return message(platform::xcb::racine(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 fenetre, "_NET_CLOSE_WINDOW", XCB_CURRENT_TIME, 2) &&
         parLeGestionnaire();
}

void envoyerFermeture(std::uint32_t fenetre) {
  xcb_connection_t* c = platform::xcb::connexion();
  if (!message(fenetre, XCB_EVENT_MASK_NO_EVENT, fenetre, "WM_PROTOCOLS", platform::xcb::atome("WM_DELETE_WINDOW"),
               XCB_CURRENT_TIME))
    return;
  // A round trip: the display has handed the event on once it answers.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

void activer(std::uint32_t fenetre) {
  // Data: a request from the user's tools, no timestamp, no window of ours active.
  if (message(platform::xcb::racine(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
              fenetre, "_NET_ACTIVE_WINDOW", 2, XCB_CURRENT_TIME))
    xcb_flush(platform::xcb::connexion());
}

std::uint32_t active() { return valeurs(platform::xcb::racine(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW).value(0); }

QByteArray titre(std::uint32_t fenetre) {
  xcb_connection_t* c = platform::xcb::connexion();
  if (!c) return {};
  xcb_get_property_reply_t* r = xcb_get_property_reply(
      c, xcb_get_property(c, 0, fenetre, platform::xcb::atome("_NET_WM_NAME"), XCB_ATOM_ANY, 0, 256), nullptr);
  QByteArray t;
  if (r) t = QByteArray(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
  std::free(r);
  return t;
}

void taper(std::uint32_t fenetre, std::uint32_t keysym, std::uint16_t etat) {
  xcb_connection_t* c = platform::xcb::connexion();
  if (!c) return;
  // The key that gives this keysym in the display's keyboard map.
  const xcb_setup_t* setup = xcb_get_setup(c);
  const int premiere = setup->min_keycode, nombre = setup->max_keycode - setup->min_keycode + 1;
  xcb_get_keyboard_mapping_reply_t* carte =
      xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, std::uint8_t(nombre)), nullptr);
  xcb_keycode_t touche = 0;
  if (carte) {
    const xcb_keysym_t* k = xcb_get_keyboard_mapping_keysyms(carte);
    for (int i = 0; i < nombre && !touche; ++i)
      for (int j = 0; j < carte->keysyms_per_keycode; ++j)
        if (k[i * carte->keysyms_per_keycode + j] == keysym) touche = xcb_keycode_t(premiere + i);
  }
  std::free(carte);
  if (!touche) return;
  for (const std::uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
    xcb_key_press_event_t ev{};
    ev.response_type = type;
    ev.detail = touche;
    ev.time = XCB_CURRENT_TIME;
    ev.root = platform::xcb::racine();
    ev.event = fenetre;
    ev.state = etat;
    ev.same_screen = 1;
    xcb_send_event(c, 0, fenetre, type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                   reinterpret_cast<const char*>(&ev));
  }
  // A round trip: the display has handed the keys on once it answers, so a
  // program held still meanwhile finds them waiting when it goes on.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

}  // namespace BureauX
