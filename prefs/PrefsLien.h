#pragma once
// How the preferences store reaches the main window's controls: the main
// window attaches two functions when it is built. Until then (or without a
// main window, as in tests) the values are held here.

#include "prefs/PrefsFenetres.h"

#include <functional>

namespace PrefsLien {

// `recueillir` gives the controls' current values; `appliquer` sets them.
void installer(std::function<PrefsFenetres()> recueillir, std::function<void(const PrefsFenetres&)> appliquer);
void retirer();

// The current values: the attached window's, else the held ones.
PrefsFenetres recueillir();
// Sets the values into the attached window, or holds them.
void appliquer(const PrefsFenetres& valeurs);

// The held values (used while no window is attached).
PrefsFenetres& enAttente();

}  // namespace PrefsLien
