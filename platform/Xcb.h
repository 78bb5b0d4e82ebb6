#pragma once
// The running application's X11 connection, for the few window-manager
// requests Qt offers no call for. Interface thread only.

#include <cstdint>

struct xcb_connection_t;

namespace platform::xcb {

// nullptr when the application does not run on X11.
xcb_connection_t* connexion();
// The atom of that name, interned once; 0 without X11.
std::uint32_t atome(const char* nom);
// The root window of the first screen; 0 without X11.
std::uint32_t racine();

}  // namespace platform::xcb
