#pragma once
// The renaming options as the main window's controls set them, in one value:
// how new names are made, what the preview shows, what processing does.

#include "engine/Apercu.h"
#include "engine/NouveauNom.h"
#include "engine/Traitement.h"

struct OptionsRenommage {
  OptionsNom nom;
  ReglagesApercu apercu;
  ReglagesTraitement traitement;  // read for a processing pass only
};
