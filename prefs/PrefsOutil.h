#pragma once
// One tool window's share of the preferences file: its name (the key's end)
// and its frame. The application fills one per registered tool.

#include "prefs/PrefsFormes.h"

#include <QString>

struct PrefsOutil {
  QString nom;                          // "WinClDoss"
  PrefsFormes::Cadre cadre{0, 0, 0, 0};
};
