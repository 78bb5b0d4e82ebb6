#include "windows/ValeursPrefs.h"

#include "prefs/PrefsFichier.h"
#include "prefs/PrefsFormes.h"

ValeursPrefs ValeursPrefs::defauts() {
  // What the preferences reader makes of a missing file: one source for the
  // built-in settings.
  PrefsDonnees d;
  PrefsResultat res;
  PrefsFichier::appliquer({}, d, PrefsContexte{}, res);
  ValeursPrefs v;
  v.carFindWeb = joindre(d.carFindWeb);
  v.carReplWeb = joindre(d.carReplWeb);
  v.carAutorisesWeb = d.carAutorisesWeb;
  v.fermCalClic = d.fermCalClic;
  v.autoCheckUpdt = d.autoCheckUpdt;
  v.appNapHighCpu = d.appNapHighCpu;
  v.tnrmCryptHash = d.tnrmCryptHash;
  v.tspcCryptHash = d.tspcCryptHash;
  v.indLstBxFont = {0, 0, 0};  // the lists' design font, size and row height
  v.volume = d.volume;
  return v;
}

QString ValeursPrefs::sansBarre(QString texte) { return texte.remove(QLatin1Char('/')); }

QString ValeursPrefs::joindre(const QStringList& liste) { return liste.join(QLatin1Char(':')); }

QStringList ValeursPrefs::decouper(const QString& texte) { return PrefsFormes::decouper(texte, u':'); }
