/*
 * Holds the two functions the main window attaches, and a static copy. recueillir and appliquer
 * use the attached functions when present, else the held copy.
 */
#include "prefs/PrefsLien.h"

namespace PrefsLien {

namespace {
std::function<PrefsFenetres()> g_recueillir;
std::function<void(const PrefsFenetres&)> g_appliquer;
}  // namespace

void installer(std::function<PrefsFenetres()> recueillir, std::function<void(const PrefsFenetres&)> appliquer) {
  g_recueillir = std::move(recueillir);
  g_appliquer = std::move(appliquer);
}

void retirer() {
  g_recueillir = nullptr;
  g_appliquer = nullptr;
}

PrefsFenetres& enAttente() {
  static PrefsFenetres valeurs;
  return valeurs;
}

PrefsFenetres recueillir() { return g_recueillir ? g_recueillir() : enAttente(); }

void appliquer(const PrefsFenetres& valeurs) {
  // The held copy is updated first, so after retirer, recueillir gives the last applied values.
  enAttente() = valeurs;
  if (g_appliquer) g_appliquer(valeurs);
}

}  // namespace PrefsLien
