#include "mainwindow/MoteurWinMain.h"

#include "app/App.h"
#include "engine/Disque.h"
#include "engine/OptionsNombre.h"
#include "mainwindow/filelist/FileList.h"
#include "platform/KeyState.h"
#include "platform/Sound.h"
#include "texts/Localisation.h"
#include "util/FnctsFlags.h"
#include "util/LaisseSous.h"
#include "widgets/Dialogs.h"

MoteurWinMain::MoteurWinMain(FenetreMoteur fenetre)
    : QObject(fenetre.fenetre),
      fenetre_(std::move(fenetre)),
      liste_(fenetre_.liste),
      lignesListe_(liste_),
      lignes_(lignesListe_, fenetre_.options),
      passe_(new PasseMoteur(this, &lignes_, fenetre_.timer, this)) {
  FileListHooks& h = liste_->hooks;
  h.TraiterLigne = [this](const QString& elt, const QString& nom, bool doss, bool alias, bool invis, int row,
                          const Disque::Info* lu, const platform::FolderNames* noms, int aVenir) {
    return lignes_.apercuNouvelle(elt, nom, doss, alias, invis, row, lu, noms, aVenir);
  };
  h.LotLignes = [this](bool debut) {
    if (debut) lignes_.debutLotNouvelles();
    else lignes_.finLotNouvelles();
  };
  h.ChangeReglage = [this] { ChangeReglage(); };
  // The folders' names a run read are not kept past it, before a preview may follow.
  connect(liste_, &FileList::dropRunTermine, this, [this] { lignes_.finNouvelles(); });
  connect(liste_, &FileList::dropRunTermine, passe_, &PasseMoteur::dropTermine);
}

// The driver goes before the row work it calls.
MoteurWinMain::~MoteurWinMain() { delete passe_; }

bool MoteurWinMain::VerifListeExt() {
  App* app = App::instance();
  TableExt t{app->reglages().TabExt, app->reglages().TabType, app->reglages().TabCreat};
  const bool ok = ::VerifListeExt(t);
  app->reglages().TabExt = t.ext;  // the lower-casing stays, as far as the check went
  return ok;
}

// ---------------------------------------------------------------------------
// Host of the pass driver

bool MoteurWinMain::drapTraitFich() const { return liste_->drapTraitFich(); }
void MoteurWinMain::setDrapTraitFich(bool v) { liste_->setDrapTraitFich(v); }
int MoteurWinMain::memButDelList() const { return liste_->memButDelList(); }
int MoteurWinMain::memButResReg() const { return fenetre_.memButResReg(); }
bool MoteurWinMain::majIcFinder() const { return fenetre_.majIcFinder(); }
void MoteurWinMain::afficherRafraich(std::function<void()> apres) {
  App::instance()->montrerModale(QStringLiteral("WinRafr"), std::move(apres));
}
void MoteurWinMain::occuper() { liste_->occuper(); }
void MoteurWinMain::liberer() { liste_->liberer(); }
bool MoteurWinMain::listeOccupee() const { return liste_->occupee(); }
void MoteurWinMain::afficherRoue(bool v) { fenetre_.afficherRoue(v); }
bool MoteurWinMain::roueVisible() const { return fenetre_.roueVisible(); }
void MoteurWinMain::jouer(const QString& son) {
  if (platform::Sound* s = platform::Sound::named(son)) s->play();
}
bool MoteurWinMain::dialogueArret() {
  // What the pass left under names the user did not give is said there too.
  const QStringList laisses = lignes_.laisses();
  LaisseSous::direSansTemoin(laisses);
  return Fncts::MyDialogBox(Localisation::Txt_Process_annule(), LaisseSous::lignes(laisses), Localisation::Btn_Ok(),
                            Localisation::Btn_ResetReg_HT(), QString(), Fncts::DlgInfo,
                            fenetre_.fenetre) == Fncts::Reponse::Annuler;
}
void MoteurWinMain::dialogueProblemes() {
  // The items renamed instead of a row's and left under a name they were never given are said.
  LaisseSous::direSansTemoin(lignes_.laisses());
  Fncts::MyDialogBox(Localisation::Txt_CertainsFichPasTraites(), lignes_.explicationProblemes(),
                     Localisation::Btn_Ok(), QString(), QString(), Fncts::DlgInfo, fenetre_.fenetre);
}
void MoteurWinMain::dialogueLaisses() {
  // Every row went well: only what stays, and where, as the row commands say it.
  const QStringList laisses = lignes_.laisses();
  if (laisses.isEmpty()) return;
  LaisseSous::direSansTemoin(laisses);
  Fncts::MyDialogBox(LaisseSous::lignes(laisses), QString(), Localisation::Btn_Ok(), QString(), QString(),
                     Fncts::DlgInfo, fenetre_.fenetre);
}
void MoteurWinMain::resetListe() { liste_->ResetListe(true); }
void MoteurWinMain::resetReglages() { fenetre_.resetReglages(); }
void MoteurWinMain::trierListe() { liste_->trierFinTravail(); }
bool MoteurWinMain::eltsEnAttente() const { return !liste_->eltsEnAttente().empty(); }
void MoteurWinMain::viderEltsEnAttente() { liste_->viderEltsEnAttente(); }
void MoteurWinMain::lancerDrop() { liste_->L_ThreadDropElts(); }
bool MoteurWinMain::altEnfonce() const { return platform::altKeyDown(); }
bool MoteurWinMain::ctrlEnfonce() const { return platform::controlKeyDown(); }

void MoteurWinMain::ChangeReglage() { passe_->ChangeReglage(); }
void MoteurWinMain::ActButtTraiter() { passe_->ActButtTraiter(); }

