#pragma once
// Small shared helpers of the application object that need no widgets.
#include <QString>
#include <QStringList>
#include <functional>

namespace AppHelpers {

// The sound volume, 0 until a volume is applied. apply=false reads it;
// apply=true stores `volume` (80 outside 0..100), hands it to the volume
// applier (the four sounds) and returns it.
int DefVolSon(int volume, bool apply);
// Called with the stored volume each time one is applied (set by the sounds).
void setVolumeApplier(std::function<void(int)> applier);
// Back to 0, no applier (tests).
void resetVolumeSon();

// Grows (empty strings appended) or shrinks (trailing entries removed) `tab`
// from last index noDerEltR to last index noDerEltF. Equal indexes are the
// caller's fault: the array is left alone and `errorText` gets the report.
// A target below -1 is taken as -1 (empty array).
void ModifNbEltsTab(QStringList& tab, int noDerEltF, int noDerEltR, QString* errorText);

}  // namespace AppHelpers
