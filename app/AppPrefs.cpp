// The application object's preferences reader and writer: gathers the live
// settings (App, main window, WinIcDoss), runs the file's reader or writer
// and gives the results back, with the beeps and messages of a failure.
#include "app/App.h"
#include "prefs/PrefsFichier.h"
#include "prefs/PrefsLien.h"
#include "util/DevMessage.h"
#include "util/FnctsFlags.h"
#include "app/FontTables.h"
#include "util/ItemPaths.h"
#include "util/Sounds.h"
#include "widgets/WindowHelpers.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

PrefsDonnees depuisApp(const App& a) {
  PrefsDonnees d;
  d.dateDuJour = a.DateDuJour;
  d.dateDerLaunch = a.DateDerLaunch;
  d.dejaDonne = a.DejaDonne;
  d.autoCheckUpdt = a.AutoCheckUpdt;
  d.volume = App::DefVolSon(-1, false);
  d.appNapHighCpu = a.AppNapHighCpu;
  d.affHelpTag = Fncts::AffHelpTag;
  d.wExtPos = a.WExtPos;
  d.wClDossPos = a.WClDossPos;
  d.wAlDossPos = a.WAlDossPos;
  d.wRozArovaPos = a.WRozArovaPos;
  d.largeColListTabExt = a.LargeColListTabExt;
  d.colTriListTabExt = a.ColTriListTabExt;
  d.sortTriListTabExt = a.SortTriListTabExt;
  d.fermCalClic = a.FermCalClic;
  d.policeTexte = PrefsFormes::texteFontEcrit(Fncts::TabFontNoms, Fncts::TabFontTailles, Fncts::TabFontHauts,
                                              a.IndLstBxFont);
  d.derEltSelect = a.DerEltSelect;
  d.dossHashPath = a.DossHashPath;
  d.carAutorisesWeb = a.CarAutorisesWeb;
  d.carFindWeb = a.CarFindWeb;
  d.carReplWeb = a.CarReplWeb;
  d.tnrmCryptHash = a.TnrmCryptHash;
  d.tspcCryptHash = a.TspcCryptHash;
  d.tabExt = a.TabExt;
  d.tabType = a.TabType;
  d.tabCreat = a.TabCreat;
  d.dossAnett = a.DossAnett;
  d.nomsAnettDrp = a.NomsAnettDrp;
  d.nomsAnettTxt = a.NomsAnettTxt;
  d.winClConfSupp = a.WinClConfSupp;
  d.dossTalias = a.DossTalias;
  d.fichTalias = a.FichTalias;
  d.winAlVrifExtLnk = a.WinAlVrifExtLnk;
  d.winAlConfAlias = a.WinAlConfAlias;
  return d;
}

void versApp(const PrefsDonnees& d, App& a) {
  a.DateDerLaunch = d.dateDerLaunch;
  a.DejaDonne = d.dejaDonne;
  a.AutoCheckUpdt = d.autoCheckUpdt;
  a.AppNapHighCpu = d.appNapHighCpu;
  a.WExtPos = d.wExtPos;
  a.WClDossPos = d.wClDossPos;
  a.WAlDossPos = d.wAlDossPos;
  a.WRozArovaPos = d.wRozArovaPos;
  a.LargeColListTabExt = d.largeColListTabExt;
  a.ColTriListTabExt = d.colTriListTabExt;
  a.SortTriListTabExt = d.sortTriListTabExt;
  a.FermCalClic = d.fermCalClic;
  a.DerEltSelect = d.derEltSelect;
  a.DossHashPath = d.dossHashPath;
  a.CarAutorisesWeb = d.carAutorisesWeb;
  a.CarFindWeb = d.carFindWeb;
  a.CarReplWeb = d.carReplWeb;
  a.TnrmCryptHash = d.tnrmCryptHash;
  a.TspcCryptHash = d.tspcCryptHash;
  a.TabExt = d.tabExt;
  a.TabType = d.tabType;
  a.TabCreat = d.tabCreat;
  a.DossAnett = d.dossAnett;
  a.NomsAnettDrp = d.nomsAnettDrp;
  a.NomsAnettTxt = d.nomsAnettTxt;
  a.WinClConfSupp = d.winClConfSupp;
  a.DossTalias = d.dossTalias;
  a.FichTalias = d.fichTalias;
  a.WinAlVrifExtLnk = d.winAlVrifExtLnk;
  a.WinAlConfAlias = d.winAlConfAlias;
}


}  // namespace

bool App::PrefsCharger() {
  PrefsDonnees d = depuisApp(*this);
  d.fen = PrefsLien::recueillir();

  PrefsContexte ctx;
  const QList<QScreen*> ecrans = QGuiApplication::screens();
  if (!ecrans.isEmpty()) {
    ctx.largeurEcran = ecrans.first()->geometry().width();
    ctx.hauteurEcran = ecrans.first()->geometry().height();
  }
  QWidget* winMain = fenetre(QStringLiteral("WinMain"));
  if (winMain) {
    if (winMain->minimumWidth() > 0) ctx.largeurMinWinMain = winMain->minimumWidth();
    if (winMain->minimumHeight() > 0) ctx.hauteurMinWinMain = winMain->minimumHeight();
  }
  ctx.tabExtDefaut = [](int colonne) { return App::RetDefTabExt(colonne); };

  const PrefsResultat res = PrefsFichier::lire(Fncts::DossierPref, d, ctx);
  if (res.erreurLecture) {
    Fncts::BeepNbT(3);
    Fncts::MsgBoxDev(QStringLiteral("Error ! Please contact the authors.\nPrefsCharger, problem while reading file!"));
  }

  // No other program window may be open yet: report any that is.
  QList<QWidget*> permises;
  if (winMain) permises << winMain;
  Fncts::CtrlFenetrOuv(permises);

  Fncts::AffHelpTag = d.affHelpTag;
  versApp(d, *this);
  App::DefVolSon(d.volume, true);
  PrefsLien::appliquer(d.fen);
  if (res.bipListesWeb) Fncts::BeepNbT(1);
  // Font step: builds the font tables (reading the font cache file) and
  // chooses the list fonts from the loaded text.
  IndLstBxFont[0] = Fncts::CreerTabFonts(PrefsFormes::champ(d.policeTexte, u'\t', 1), 0);
  IndLstBxFont[1] = qint16(PrefsFormes::indexDansTable(Fncts::TabFontTailles, PrefsFormes::champ(d.policeTexte, u'\t', 2)));
  IndLstBxFont[2] = qint16(PrefsFormes::indexDansTable(Fncts::TabFontHauts, PrefsFormes::champ(d.policeTexte, u'\t', 3)));
  return res.resultat;
}

void App::PrefsSauver(bool winClDossShown, bool winAlDossShown, bool winBtmodShown) {
  if (!Fncts::PasNil_Existe_Alias(Fncts::DossierPref, true)) return;
  // The font cache first; its own failure is ignored and never stops the
  // preferences from being written.
  Fncts::CreerTabFonts(QString(), 1);
  PrefsDonnees d = depuisApp(*this);
  d.fen = PrefsLien::recueillir();
  d.fen.affWinClDoss = winClDossShown;
  d.fen.affWinAlDoss = winAlDossShown;
  d.fen.affWinBtmod = winBtmodShown;
  if (!PrefsFichier::ecrire(Fncts::DossierPref, d)) {
    Fncts::BeepNbT(3);
    Fncts::MsgBoxDev(QStringLiteral("Error ! Please contact the authors.\nPrefsSauver, problem while writing file!"));
  }
}
