/*
 * Catches X11 close requests and quit keys with one native event filter, created on first use,
 * that sees each xcb event before Qt does. prendreFermetures and prendreToucheQuitter only fill
 * the filter's callbacks. A WM_PROTOCOLS / WM_DELETE_WINDOW message is taken for a top-level
 * window that `prise` accepts. A key press is taken when the current modal window blocks its
 * window and it matches one of `touches`. A taken event is kept from Qt, and its callback is
 * queued on qApp's event loop.
 */
#include "platform/DemandeFermeture.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <cstdlib>
#include <vector>
#include <xcb/xcb.h>

#include "platform/Xcb.h"

namespace platform {

namespace {

// The program's window of that X id.
QWindow* fenetreDe(xcb_window_t id) {
  // handle() is tested first because winId() on a window with no native window would create one.
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (w->handle() && w->winId() == id) return w;
  return nullptr;
}

// Whether the modal window open now blocks `w` (an application-modal window
// blocks every window but itself and those it leads to).
bool bloquee(const QWindow* w) {
  const QWindow* modale = QGuiApplication::modalWindow();
  if (!modale || !w) return false;
  // Climbs through transient parents, else plain parents; meeting the modal window means `w` is it
  // or leads to it, so it is not blocked.
  for (const QWindow* p = w; p; p = p->transientParent() ? p->transientParent() : p->parent())
    if (p == modale) return false;
  return true;
}

class Guetteur : public QAbstractNativeEventFilter {
 public:
  std::function<bool(const QWindow*)> prise;
  std::function<void(QWindow*)> demande;
  QList<QKeySequence> touches;
  std::function<void()> demandeQuitter;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* ev = static_cast<const xcb_generic_event_t*>(message);
    // The top bit of response_type marks an event sent by another client, so masking it also takes
    // a close request sent directly.
    switch (ev->response_type & 0x7f) {
      case XCB_CLIENT_MESSAGE:
        return fermeture(static_cast<const xcb_client_message_event_t*>(message));
      case XCB_KEY_PRESS:
        return touche(static_cast<const xcb_key_press_event_t*>(message));
      case XCB_MAPPING_NOTIFY:
        carte_.clear();  // read again at the next key taken
        return false;
      default:
        return false;
    }
  }

 private:
  bool fermeture(const xcb_client_message_event_t* cm) {
    if (!prise || !demande) return false;
    if (cm->format != 32 || cm->type != xcb::atome("WM_PROTOCOLS") ||
        cm->data.data32[0] != xcb::atome("WM_DELETE_WINDOW"))
      return false;
    QWindow* w = fenetreDe(cm->window);
    // Returning false leaves the event to Qt unchanged.
    if (!w || !prise(w)) return false;
    // Outside the event's delivery: the program's answer may open a box.
    QMetaObject::invokeMethod(qApp, [f = QPointer<QWindow>(w), d = demande] {
      // `f` is null when the window was destroyed before the queued call ran.
      if (f) d(f);
    }, Qt::QueuedConnection);
    return true;  // kept from Qt
  }

  bool touche(const xcb_key_press_event_t* k) {
    // Only while some modal window is open; otherwise the key is left to Qt.
    if (!demandeQuitter || touches.isEmpty() || !QGuiApplication::modalWindow()) return false;
    if (!bloquee(fenetreDe(k->event)) || !estQuitter(k->detail, k->state)) return false;
    QMetaObject::invokeMethod(qApp, [d = demandeQuitter] { d(); }, Qt::QueuedConnection);
    return true;
  }

  bool estQuitter(xcb_keycode_t code, std::uint16_t etat) {
    Qt::KeyboardModifiers mods;
    if (etat & XCB_MOD_MASK_SHIFT) mods |= Qt::ShiftModifier;
    if (etat & XCB_MOD_MASK_CONTROL) mods |= Qt::ControlModifier;
    if (etat & XCB_MOD_MASK_1) mods |= Qt::AltModifier;
    if (etat & XCB_MOD_MASK_4) mods |= Qt::MetaModifier;
    // Mod1 is read as Alt and Mod4 as Meta, and the match needs exactly these modifiers: Ctrl+Q
    // does not match while Shift is held too.
    const int cle = cleDe(code, etat & XCB_MOD_MASK_SHIFT);
    if (!cle) return false;
    // A sequence of more than one combination never matches.
    for (const QKeySequence& s : std::as_const(touches))
      if (s.count() == 1 && s[0].key() == Qt::Key(cle) && s[0].keyboardModifiers() == mods) return true;
    return false;
  }

  // The Qt key of a letter, digit or sign key (0 for any other).
  int cleDe(xcb_keycode_t code, bool majuscule) {
    xcb_connection_t* c = xcb::connexion();
    if (!c) return 0;
    // The server's keyboard map is read once and kept until a mapping change clears it.
    if (carte_.empty()) {
      const xcb_setup_t* setup = xcb_get_setup(c);
      premiere_ = setup->min_keycode;
      const int nombre = setup->max_keycode - setup->min_keycode + 1;
      xcb_get_keyboard_mapping_reply_t* r = xcb_get_keyboard_mapping_reply(
          c, xcb_get_keyboard_mapping(c, setup->min_keycode, std::uint8_t(nombre)), nullptr);
      if (!r) return 0;
      parCle_ = r->keysyms_per_keycode;
      const xcb_keysym_t* s = xcb_get_keyboard_mapping_keysyms(r);
      carte_.assign(s, s + xcb_get_keyboard_mapping_keysyms_length(r));
      std::free(r);
    }
    if (code < premiere_) return 0;
    // Each keycode owns parCle_ keysyms in a row, column 1 being the shifted one. For example,
    // with min_keycode 8, parCle_ 7 and code 24 with Shift, i = 16*7+1 = 113.
    const std::size_t i = std::size_t(code - premiere_) * std::size_t(parCle_) + (majuscule && parCle_ > 1 ? 1 : 0);
    if (i >= carte_.size()) return 0;
    const xcb_keysym_t sym = carte_[i];
    // Only printable ASCII keysyms, whose values equal their characters, give a key.
    if (sym < 0x20 || sym > 0x7e) return 0;
    // Uppercased so that the letter q gives Qt::Key_Q with or without Shift.
    return QChar(char16_t(sym)).toUpper().unicode();
  }

  std::vector<xcb_keysym_t> carte_;
  xcb_keycode_t premiere_ = 0;
  int parCle_ = 0;
};

Guetteur* guetteur() {
  // One filter per process, made on the first call once qApp exists; before that it stays null and
  // both setters do nothing.
  static Guetteur* g = nullptr;
  if (!g && qApp) {
    g = new Guetteur;
    qApp->installNativeEventFilter(g);
  }
  return g;
}

}  // namespace

void prendreFermetures(std::function<bool(const QWindow*)> prise, std::function<void(QWindow*)> demande) {
  Guetteur* g = guetteur();
  if (!g) return;
  g->prise = std::move(prise);
  g->demande = std::move(demande);
}

void prendreToucheQuitter(QList<QKeySequence> touches, std::function<void()> demande) {
  Guetteur* g = guetteur();
  if (!g) return;
  g->touches = std::move(touches);
  g->demandeQuitter = std::move(demande);
}

}  // namespace platform
