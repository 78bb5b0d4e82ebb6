// The application object's preferences reader and writer: gathers the live
// settings (App, main window, WinIcDoss), runs the file's reader or writer
// and gives the results back, with the beeps and messages of a failure.
#include "app/App.h"
#include "app/FontTables.h"
#include "app/OutilFenetre.h"
#include "prefs/PrefsFichier.h"
#include "prefs/PrefsFormes.h"
#include "prefs/PrefsLien.h"
#include "texts/Localisation.h"
#include "util/DevMessage.h"
#include "util/FnctsFlags.h"
#include "util/ItemPaths.h"
#include "util/LaisseSous.h"
#include "util/SortieProgramme.h"
#include "util/Sounds.h"
#include "widgets/Dialogs.h"
#include "widgets/WindowHelpers.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

namespace {

PrefsDonnees depuisApp(const App& a) {
  PrefsDonnees d;
  d.dateDuJour = a.reglages().DateDuJour;
  d.dateDerLaunch = a.reglages().DateDerLaunch;
  d.dejaDonne = a.reglages().DejaDonne;
  d.autoCheckUpdt = a.reglages().AutoCheckUpdt;
  d.volume = App::DefVolSon(-1, false);
  d.appNapHighCpu = a.reglages().AppNapHighCpu;
  d.affHelpTag = Fncts::AffHelpTag;
  d.wExtPos = a.reglages().WExtPos;
  for (const OutilFenetre& o : a.outils()) {
    const auto c = a.reglages().CadresOutils.find(QLatin1String(o.nom));
    d.outils.append({QLatin1String(o.nom), c == a.reglages().CadresOutils.end() ? PrefsFormes::Cadre{0, 0, 0, 0} : c->second});
  }
  d.largeColListTabExt = a.reglages().LargeColListTabExt;
  d.colTriListTabExt = a.reglages().ColTriListTabExt;
  d.sortTriListTabExt = a.reglages().SortTriListTabExt;
  d.fermCalClic = a.reglages().FermCalClic;
  d.policeTexte = PrefsFormes::texteFontEcrit(Fncts::TabFontNoms, Fncts::TabFontTailles, Fncts::TabFontHauts,
                                              a.reglages().IndLstBxFont);
  d.derEltSelect = a.reglages().DerEltSelect;
  d.dossHashPath = a.reglages().DossHashPath;
  d.carAutorisesWeb = a.reglages().CarAutorisesWeb;
  d.carFindWeb = a.reglages().CarFindWeb;
  d.carReplWeb = a.reglages().CarReplWeb;
  d.tnrmCryptHash = a.reglages().TnrmCryptHash;
  d.tspcCryptHash = a.reglages().TspcCryptHash;
  d.tabExt = a.reglages().TabExt;
  d.tabType = a.reglages().TabType;
  d.tabCreat = a.reglages().TabCreat;
  d.dossAnett = a.reglages().DossAnett;
  d.nomsAnettDrp = a.reglages().NomsAnettDrp;
  d.nomsAnettTxt = PrefsFormes::nomsNettoyageStockes(a.reglages().NomsAnettTxt);  // never a raw CR
  d.winClConfSupp = a.reglages().WinClConfSupp;
  d.dossTalias = a.reglages().DossTalias;
  d.fichTalias = a.reglages().FichTalias;
  d.winAlVrifExtLnk = a.reglages().WinAlVrifExtLnk;
  d.winAlConfAlias = a.reglages().WinAlConfAlias;
  return d;
}

void versApp(const PrefsDonnees& d, App& a) {
  a.reglages().DateDerLaunch = d.dateDerLaunch;
  a.reglages().DejaDonne = d.dejaDonne;
  a.reglages().AutoCheckUpdt = d.autoCheckUpdt;
  a.reglages().AppNapHighCpu = d.appNapHighCpu;
  a.reglages().WExtPos = d.wExtPos;
  for (const PrefsOutil& o : d.outils) a.reglages().CadresOutils[o.nom] = o.cadre;
  a.reglages().LargeColListTabExt = d.largeColListTabExt;
  a.reglages().ColTriListTabExt = d.colTriListTabExt;
  a.reglages().SortTriListTabExt = d.sortTriListTabExt;
  a.reglages().FermCalClic = d.fermCalClic;
  a.reglages().DerEltSelect = d.derEltSelect;
  a.reglages().DossHashPath = d.dossHashPath;
  a.reglages().CarAutorisesWeb = d.carAutorisesWeb;
  a.reglages().CarFindWeb = d.carFindWeb;
  a.reglages().CarReplWeb = d.carReplWeb;
  a.reglages().TnrmCryptHash = d.tnrmCryptHash;
  a.reglages().TspcCryptHash = d.tspcCryptHash;
  a.reglages().TabExt = d.tabExt;
  a.reglages().TabType = d.tabType;
  a.reglages().TabCreat = d.tabCreat;
  a.reglages().DossAnett = d.dossAnett;
  a.reglages().NomsAnettDrp = d.nomsAnettDrp;
  a.reglages().NomsAnettTxt = d.nomsAnettTxt;
  a.reglages().WinClConfSupp = d.winClConfSupp;
  a.reglages().DossTalias = d.dossTalias;
  a.reglages().FichTalias = d.fichTalias;
  a.reglages().WinAlVrifExtLnk = d.winAlVrifExtLnk;
  a.reglages().WinAlConfAlias = d.winAlConfAlias;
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
  reglages_.IndLstBxFont[0] = Fncts::CreerTabFonts(PrefsFormes::champ(d.policeTexte, u'\t', 1), 0);
  reglages_.IndLstBxFont[1] = qint16(PrefsFormes::indexDansTable(Fncts::TabFontTailles, PrefsFormes::champ(d.policeTexte, u'\t', 2)));
  reglages_.IndLstBxFont[2] = qint16(PrefsFormes::indexDansTable(Fncts::TabFontHauts, PrefsFormes::champ(d.policeTexte, u'\t', 3)));
  return res.resultat;
}

void App::PrefsSauver(const QList<const OutilFenetre*>& ouverts, EchecPrefs echec) {
  if (!Fncts::PasNil_Existe_Alias(Fncts::DossierPref, true)) return;
  // The font cache first; its own failure is ignored and never stops the
  // preferences from being written.
  Fncts::CreerTabFonts(QString(), 1);
  PrefsDonnees d = depuisApp(*this);
  d.fen = PrefsLien::recueillir();
  // Shown at the quit: the tool windows open then, and no other (their
  // toggles went off as the quit closed them).
  d.fen.affOutils.clear();
  for (const OutilFenetre* o : ouverts) d.fen.affOutils[QLatin1String(o->nom)] = true;
  QString raison;
  QStringList laisses;
  const bool ecrit = PrefsFichier::ecrire(Fncts::DossierPref, d, &raison, &laisses);
  // An old file the save could neither remove nor put back is said with the
  // failure, or on its own after a save that went through.
  if (ecrit && laisses.isEmpty()) return;
  // A session save leaves the program as it was: no beep, no box.
  if (!ecrit && echec == EchecPrefs::Boite) Fncts::BeepNbT(3);
  // Nobody would answer the box at a quit asked by a signal: said on
  // standard error, and the program exits with a failure.
  if (echec == EchecPrefs::Ligne || SortieProgramme::sansTemoin()) {
    if (!ecrit)
      SortieProgramme::direNonEnregistre(SortieProgramme::FichierPropre::Preferences,
                                         QDir(Fncts::DossierPref).filePath(PrefsFichier::NomFichier), raison);
    LaisseSous::dire(laisses);
    return;
  }
  if (!ecrit)
    Fncts::MsgBoxDev(LaisseSous::avecLignes(
        QStringLiteral("Error ! Please contact the authors.\nPrefsSauver, problem while writing file!"), laisses));
  else
    Fncts::MyDialogBox(LaisseSous::lignes(laisses), QString(), Localisation::Btn_Ok(), QString(), QString(),
                       Fncts::DlgInfo, nullptr, true);
}
