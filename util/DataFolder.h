#pragma once
// The program's data folder "fr.Quenby.Brindlemorrow Datas", in the XDG
// configuration folder, which is also where an older release kept its folder
// "Brindlemorrow".

#include <QString>

namespace Fncts {

inline constexpr const char* kNomDossierDatas = "fr.Quenby.Brindlemorrow Datas";
inline constexpr const char* kNomDossierAncien = "Brindlemorrow";

// Finds, takes over (the older folder is renamed where it stands) or creates
// the data folder in QStandardPaths::GenericConfigLocation, which is created
// first when missing; sets DossierPref. True when DossierPref is usable.
bool DefDossAppDataPref();

// The same with the two special folders given (the application-data folder
// and the preferences folder).
bool DefDossAppDataPrefDans(const QString& appDataFolder, const QString& prefsFolder);

}  // namespace Fncts
