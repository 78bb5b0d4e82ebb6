/*
 * Keeps the program's sound volume in file-scope state, with an optional callback that receives
 * each applied value, and resizes a string list to a target last index.
 */
#include "app/AppHelpers.h"

namespace {
int gVolume = 0;
std::function<void(int)> gApplier;
}  // namespace

int AppHelpers::DefVolSon(int volume, bool apply) {
  if (!apply) return gVolume;
  // Out-of-range input falls back: 150 or -1 becomes 80.
  gVolume = (volume >= 0 && volume <= 100) ? volume : 80;
  if (gApplier) gApplier(gVolume);
  return gVolume;
}

void AppHelpers::setVolumeApplier(std::function<void(int)> applier) { gApplier = std::move(applier); }

void AppHelpers::resetVolumeSon() {
  gVolume = 0;
  gApplier = nullptr;
}

void AppHelpers::ModifNbEltsTab(QStringList& tab, int noDerEltF, int noDerEltR, QString* errorText) {
  if (noDerEltF == noDerEltR) {
    if (errorText)
      *errorText = QStringLiteral("Error ! Please contact the authors.\nModifNbEltsTab, shouldn't come here "
                                  "if equal !\nNoDerEltF = %1\nNoDerEltR = %2")
                       .arg(noDerEltF)
                       .arg(noDerEltR);
    return;
  }
  if (noDerEltF < -1) noDerEltF = -1;
  // The array's own size is the truth; the caller's index only says where it thinks it is.
  while (tab.size() - 1 > noDerEltF) tab.removeLast();
  while (tab.size() - 1 < noDerEltF) tab.append(QString());
}
