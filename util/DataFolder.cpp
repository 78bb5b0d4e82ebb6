/*
 * Sets DossierPref in three stages. It first takes the named child of the application-data folder
 * when it already exists (a link is followed). Otherwise it renames the older folder under the
 * preferences folder where it stands. Failing that, it creates a new folder with mode 0700. A
 * failed rename or creation throws a local marker that is caught once: it beeps three times, shows
 * the developer box and returns false. The result is true only when DossierPref ends up as a
 * usable folder.
 */
#include "util/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/ItemInfo.h"
#include "platform/NameCodec.h"
#include "platform/Rename.h"
#include "platform/SpecialFolders.h"
#include "util/DevMessage.h"
#include "util/FnctsFlags.h"
#include "util/ItemPaths.h"
#include "util/Sounds.h"

namespace Fncts {
namespace {

// An empty marker type, used only to leave the try block from the helpers.
struct ErreurDossier {};

bool dossierUtilisable(const QString& item) {
  return PasNil_Existe_Alias(item, true) && platform::isFolder(item, true);
}

// The child taken with alias resolution: a link gives its target.
QString enfantResolu(const QString& folder, const QString& name) {
  const QString child = QDir(folder).filePath(name);
  // When the link's target cannot be resolved (empty result), the link path itself is kept, so the
  // existence checks below still see the entry.
  if (!EstLien(child)) return child;
  const QString target = GetItemMoT_f(child, true);
  return target.isEmpty() ? child : target;
}

void renommerSurPlace(const QString& item, const QString& newName) {
  if (!platform::renameInPlace(item, newName)) throw ErreurDossier{};
}

}  // namespace

bool DefDossAppDataPrefDans(const QString& appDataFolder, const QString& prefsFolder) {
  try {
    if (!dossierUtilisable(appDataFolder)) {
      // With no usable application-data folder, DossierPref is left empty and false is returned
      // without any box.
      DossierPref.clear();
      return false;
    }
    DossierPref = enfantResolu(appDataFolder, QLatin1String(kNomDossierDatas));
    // Any existing entry ends the search here; the final dossierUtilisable check decides whether
    // it can be used.
    if (!ExisteLstat(DossierPref)) {
      if (dossierUtilisable(prefsFolder)) {
        // The older folder is renamed where it stands (a link keeps pointing
        // to the same data); no setting is lost.
        const QString ancien = QDir(prefsFolder).filePath(QLatin1String(kNomDossierAncien));
        if (dossierUtilisable(ancien)) renommerSurPlace(ancien, QLatin1String(kNomDossierDatas));
        // Recomputed because the renamed folder, or a link, may now resolve to a different path.
        DossierPref = enfantResolu(appDataFolder, QLatin1String(kNomDossierDatas));
      }
      if (!ExisteLstat(DossierPref)) {
        // EEXIST is accepted: an entry that appeared between the check and mkdir is not an error.
        if (::mkdir(platform::encodeName(DossierPref).constData(), 0700) != 0 && errno != EEXIST)
          throw ErreurDossier{};
        // Cleared so that the final check fails rather than returning a path that does not exist.
        if (!ExisteLstat(DossierPref)) DossierPref.clear();
      }
    }
    return dossierUtilisable(DossierPref);
  } catch (const ErreurDossier&) {
    BeepNbT(3);
    MsgBoxDev(QStringLiteral("Error ! Please contact the authors.\n"
                             "DefDossAppDataPref, problem while creating Preferences folder!"));
    return false;
  }
}

bool DefDossAppDataPref() {
  const QString appData = platform::appDataFolder();
  const QString prefs = platform::preferencesFolder();
  // A fresh account may have no configuration folder yet.
  if (!appData.isEmpty()) QDir().mkpath(appData);
  return DefDossAppDataPrefDans(appData, prefs);
}

}  // namespace Fncts
