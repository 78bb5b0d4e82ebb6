#include "mainwindow/MoteurWinMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>

#include "app/App.h"
#include "engine/Apercu.h"
#include "engine/Disque.h"
#include "engine/TexteDate.h"
#include "engine/Traitement.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/filelist/FileList.h"
#include "platform/ItemFlags.h"
#include "platform/KeyState.h"
#include "platform/PathText.h"
#include "platform/Sound.h"
#include "texts/Localisation.h"
#include "tools/WinIcDoss.h"
#include "util/DevMessage.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"
#include "util/Sounds.h"
#include "widgets/BoutonSegment.h"
#include "widgets/Dialogs.h"
#include "widgets/FlechesHautBas.h"
#include "widgets/GroupeRadio.h"
#include "widgets/RoueProgression.h"
#include "widgets/WindowHelpers.h"
#include "windows/CalendPlace.h"

namespace {
// Rows that follow a renamed folder along with each row of a processing pass:
// a few milliseconds at most, so a slice still ends on time.
constexpr size_t LotSuivis = 256;
int indexRadio(const GroupeRadio* g) { return g ? g->selectedIndex() : 0; }
bool coche(const QCheckBox* c) { return c && c->isChecked(); }
}  // namespace

MoteurWinMain::MoteurWinMain(WinMain* win)
    : QObject(win), win_(win), liste_(win->fileList()), passe_(new PasseMoteur(this, win->TimerTrait, this)) {
  masquePrefix_.Memoriser(QStringLiteral("::-"));
  masqueSuffix_.Memoriser(QStringLiteral("-::"));
  if (win_->MtPSfix == 0) win_->MtPSfix = 1;
  if (!win_->DateModifFich.isValid()) win_->DateModifFich = QDateTime::currentDateTime();

  FileListHooks& h = liste_->hooks;
  // A new row's lock flag is the element's, read with the information its preview needs.
  // What the drop walk has just read serves once, for this preview only; every pass reads again.
  // The names of its folder as the walk listed them answer its collision test.
  h.TraiterLigne = [this](const QString& elt, const QString& nom, bool doss, bool alias, bool invis, int row,
                          const Disque::Info* lu, const platform::FolderNames* noms) {
    const Disque::Info info = lu ? *lu : lireInfoApercu(elt);
    return apercu(elt, nom, doss, alias, info.isLocked, invis, row, info, noms);
  };
  h.LotLignes = [this](bool debut) {
    if (debut) {
      optionsLot_ = optionsNom();
      reglagesLot_ = reglagesApercu();
    } else {
      optionsLot_.reset();
      reglagesLot_.reset();
      fermerDossier();
    }
  };
  h.ChangeReglage = [this] { ChangeReglage(); };
  // The interface gating is the application's.
  if (!h.EnableMenuBoutons) h.EnableMenuBoutons = [] { App::instance()->EnableMenuBoutons(); };
  if (!h.RadGrpModifDate) h.RadGrpModifDate = [this] { return indexRadio(win_->RadGrpModifDate); };
  if (!h.RedessTxtFdate) h.RedessTxtFdate = [this](int m) { RedessTxtFdate(m); };
  if (!h.SetDateModifFich) h.SetDateModifFich = [this](const QDateTime& d) { win_->DateModifFich = d; };
  connect(liste_, &FileList::dropRunTermine, passe_, &PasseMoteur::dropTermine);

  connecter();
}

MoteurWinMain::~MoteurWinMain() { Disque::FermerDossier(dernierDossierFd_); }

void MoteurWinMain::connecter() {
  WinMain* w = win_;
  for (QCheckBox* c : {w->CheckBoxEpureNom, w->CheckBoxPrefix, w->CheckBoxSuffix, w->CheckBoxRemplTxt,
                       w->CheckBoxCasseSbl})
    if (c) connect(c, &QCheckBox::toggled, this, [this] { CheckBoxEpureNom_ValueChanged(); });
  for (GroupeRadio* g : {w->RadGrpCasseNom, w->RadGrpCasseExt, w->RadGrpMasqueExt, w->RadGrpAjoutExt,
                         w->RadGrpVerrouil})
    if (g) connect(g, &GroupeRadio::SelectionChanged, this, [this] { RadGrpCasseNom_SelectionChanged(); });
  auto texte = [this](QLineEdit* f, void (MoteurWinMain::*h)()) {
    if (f) connect(f, &QLineEdit::textChanged, this, [this, h] { (this->*h)(); });
  };
  texte(w->TextFieldRechTxt, &MoteurWinMain::TextFieldRechTxt_TextChanged);
  texte(w->TextFieldRemplTxt, &MoteurWinMain::TextFieldRemplTxt_TextChanged);
  texte(w->TextFieldAjoutExt, &MoteurWinMain::TextFieldAjoutExt_TextChanged);
  texte(w->TextFieldPrefix, &MoteurWinMain::TextFieldPrefix_TextChanged);
  texte(w->TextFieldSuffix, &MoteurWinMain::TextFieldSuffix_TextChanged);
  texte(w->TextFieldNivSsDoss, &MoteurWinMain::TextFieldNivSsDoss_TextChanged);
  texte(w->TextFieldMtPSfix, &MoteurWinMain::TextFieldMtPSfix_TextChanged);
  texte(w->TextFieldAjPSfix, &MoteurWinMain::TextFieldAjPSfix_TextChanged);
  texte(w->TextFieldSec, &MoteurWinMain::TextFieldSec_TextChanged);
  if (w->CheckBoxContDoss)
    connect(w->CheckBoxContDoss, &QCheckBox::toggled, this, [this] { CheckBoxContDoss_ValueChanged(); });
  auto fleches = [this](FlechesHautBas* f, void (MoteurWinMain::*h)(bool)) {
    if (!f) return;
    connect(f, &FlechesHautBas::UpPressed, this, [this, h] { (this->*h)(true); });
    connect(f, &FlechesHautBas::DownPressed, this, [this, h] { (this->*h)(false); });
  };
  fleches(w->UpDwnArrAjPSfix, &MoteurWinMain::UpDwnArrAjPSfix_Pressed);
  fleches(w->UpDwnArrSec, &MoteurWinMain::UpDwnArrSec_Pressed);
  fleches(w->UpDwnArrMtPSfix, &MoteurWinMain::UpDwnArrMtPSfix_Pressed);
  if (w->RadGrpModifDate)
    connect(w->RadGrpModifDate, &GroupeRadio::SelectionChanged, this,
            [this] { RadGrpModifDate_SelectionChanged(); });
  if (w->SegButtListExt)
    connect(w->SegButtListExt, &BoutonSegment::Pressed, this, [this] { SegButtListExt_Pressed(); });
  if (w->SegButtCalend)
    connect(w->SegButtCalend, &BoutonSegment::Pressed, this, [this] { SegButtCalend_Pressed(); });
  if (w->PushButtTraiter)
    connect(w->PushButtTraiter, &QPushButton::clicked, this, [this] { ActButtTraiter(); });
  if (w->PushButtResetReg) {
    connect(w->PushButtResetReg, &QPushButton::clicked, this, [this] { PushButtResetReg_Pressed(); });
    connect(w->PushButtResetReg, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
      QMenu menu(win_);
      PushButtResetReg_ConstructContextualMenu(&menu);
      if (QAction* a = menu.exec(win_->PushButtResetReg->mapToGlobal(pos)))
        PushButtResetReg_ContextualMenuItemSelected(a->data().toInt());
    });
  }
}

// ---------------------------------------------------------------------------
// Masks and new names

QString MoteurWinMain::MemPrefix(const QString& text, qint64 n) {
  return memPreSuffix(masquePrefix_, text, n);
}

QString MoteurWinMain::MemSuffix(const QString& text, qint64 n) {
  return memPreSuffix(masqueSuffix_, text, n);
}

QString MoteurWinMain::memPreSuffix(MasqueNumero& masque, const QString& text, qint64 n) {
  bool fault = false;
  const QString r = MemPreSuffix(masque, text, n, win_->MtPSfix, win_->AjPSfix, &fault);
  if (fault)
    Fncts::MsgBoxDev(QStringLiteral("Error !\nPlease contact the authors.\nMemPreSuffix\nWhat to do ?   CeTexte = ''\nIndNbre = ") +
                     QString::number(n));
  return r;
}

OptionsNom MoteurWinMain::optionsNom() const {
  const WinMain* w = win_;
  OptionsNom o;
  o.ajoutExt = indexRadio(w->RadGrpAjoutExt);
  o.memTextAjExt = w->MemTextAjExt;
  o.remplTxt = coche(w->CheckBoxRemplTxt);
  // The fields hold valid texts (their handlers put the last valid one back).
  o.rechTxt = w->TextFieldRechTxt ? w->TextFieldRechTxt->text() : QString();
  o.remplTxtPar = w->TextFieldRemplTxt ? w->TextFieldRemplTxt->text() : QString();
  o.casseSbl = coche(w->CheckBoxCasseSbl);
  o.prefix = coche(w->CheckBoxPrefix);
  o.suffix = coche(w->CheckBoxSuffix);
  o.epureNom = coche(w->CheckBoxEpureNom);
  o.casseNom = indexRadio(w->RadGrpCasseNom);
  o.casseExt = indexRadio(w->RadGrpCasseExt);
  o.masquePrefix = &masquePrefix_;
  o.masqueSuffix = &masqueSuffix_;
  o.mtPSfix = w->MtPSfix;
  o.ajPSfix = w->AjPSfix;
  const App* app = App::instance();
  tableExt_.ext = app->reglages().TabExt;
  tableExt_.type = app->reglages().TabType;
  tableExt_.creat = app->reglages().TabCreat;
  o.tableExt = &tableExt_;
  o.carFindWeb = app->reglages().CarFindWeb;
  o.carReplWeb = app->reglages().CarReplWeb;
  if (carAutorisesCache_.Texte() != app->reglages().CarAutorisesWeb || app->reglages().CarAutorisesWeb.isEmpty())
    carAutorisesCache_ = CarAutorises(app->reglages().CarAutorisesWeb);
  o.carAutorisesWeb = carAutorisesCache_;
  return o;
}

NomCalcule MoteurWinMain::TraiterNom(const QString& base, const QString& ext, bool keepExt,
                                     const QString& typeCode, const QString& creatorCode, int row) const {
  qint64 numero = 0;
  if (row >= 0 && row < liste_->modele()->nbRangees()) numero = liste_->modele()->rangee(row).no;
  return ::TraiterNom(base, ext, keepExt, typeCode, creatorCode, numero, optionsNom());
}

QString MoteurWinMain::EpureNom(const QString& name, const QString& allowed) const {
  return ::EpureNom(name, allowed);
}

bool MoteurWinMain::VerifListeExt() {
  App* app = App::instance();
  TableExt t{app->reglages().TabExt, app->reglages().TabType, app->reglages().TabCreat};
  const bool ok = ::VerifListeExt(t);
  app->reglages().TabExt = t.ext;  // the lower-casing stays, as far as the check went
  return ok;
}

// ---------------------------------------------------------------------------
// Row preview and processing

bool MoteurWinMain::TraiterLigne(const QString& elt, const QString& nom, bool doss, bool alias,
                                 bool verrouille, bool invisible, int row) {
  return apercu(elt, nom, doss, alias, verrouille, invisible, row, Disque::LireInfo(elt));
}

bool MoteurWinMain::apercu(const QString& elt, const QString& nom, bool doss, bool alias, bool verrouille,
                           bool invisible, int row, const Disque::Info& info, const platform::FolderNames* noms) {
  FileListModel* m = liste_->modele();
  if (row < 0 || row >= m->nbRangees()) return true;
  const FileListRow& r = m->rangee(row);
  EntreeLigne e;
  e.nom = nom;
  e.dossier = doss;
  e.alias = alias;
  e.verrouille = verrouille;
  e.invisible = invisible;
  if (alias && !doss) e.cibleAliasTrouvee = Disque::CibleTrouvee(elt);
  if (info.exists) e.mtime = info.mtimeSec;
  e.numero = r.no;
  e.statutActuel = r.statut;
  std::optional<ReglagesApercu> reglagesLus;
  const ReglagesApercu& ra = reglagesPasse_ ? *reglagesPasse_
                             : reglagesLot_ ? *reglagesLot_
                                            : reglagesLus.emplace(reglagesApercu());
  preparerDossier(platform::parentPath(elt));
  const QByteArray& dossier = dernierDossierEnc_;
  const int dossierFd = dossierOuvert() ? dernierDossierFd_ : -1;
  // Outside a pass or a batch of new rows the options are read afresh.
  std::optional<OptionsNom> lues;
  const OptionsNom& options = optionsPasse_ ? *optionsPasse_ : optionsLot_ ? *optionsLot_ : lues.emplace(optionsNom());
  ColonnesLigne c = ApercuLigne(e, options, ra, [&](const QString& f, bool casseSeule) {
    const QByteArray nomF = Disque::Encoder(f);
    // Within a preview pass, the folder's names read once answer for all its rows.
    if (!noms && optionsPasse_ && dossierFd >= 0)
      noms = nomsDossiers_.pour(dernierDossier_, dossierFd, [&](int n) { return rangeesDuDossier(row, n); });
    // Not there when the folder was listed: no item bears that name. Otherwise
    // (or not listed) the disk says, as it is now.
    if (noms && !noms->mayHold(nomF)) return false;
    if (casseSeule) {
      // Only another item (not the element seen through a case-folding disk) collides.
      const Disque::Info autre = Disque::LireInfo(dossier + nomF);
      return autre.exists && (autre.inode != info.inode || autre.device != info.device);
    }
    // The probe looks the name up in the open folder: one path step, not the whole path.
    if (dossierFd >= 0) return Disque::ExisteDans(dossierFd, nomF);
    return Disque::Existe(dossier + nomF);
  });
  m->appliquerColonnes(row, {std::move(c.c2), std::move(c.c3), std::move(c.c4), std::move(c.c5), std::move(c.c6),
                             std::move(c.c7), c.dateSec});
  return c.probleme;
}

void MoteurWinMain::preparerDossier(const QString& parent) {
  // Rows of one folder follow each other: keep the last folder's encoded path,
  // and within a preview pass or a batch of new rows keep the folder open for
  // the lookups of its items.
  const bool ouvert = dossierOuvert();
  if (parent == dernierDossier_ && (!ouvert || dernierDossierFd_ >= 0)) return;
  dernierDossier_ = parent;
  dernierDossierEnc_ = Disque::Encoder(parent);
  if (!dernierDossierEnc_.endsWith('/')) dernierDossierEnc_ += '/';
  Disque::FermerDossier(dernierDossierFd_);
  dernierDossierFd_ = ouvert ? Disque::OuvrirDossier(dernierDossierEnc_) : -1;
}

int MoteurWinMain::rangeesDuDossier(int p, int n) const {
  const int fin = std::min(liste_->modele()->nbRangees(), p + n);
  int q = p;
  while (q < fin && platform::parentPath(liste_->eltDeRangee(q)) == dernierDossier_) ++q;
  return q - p;
}

Disque::Info MoteurWinMain::lireInfoApercu(const QString& elt) {
  if (!dossierOuvert()) return Disque::LireInfo(elt);
  // One path step in the open folder rather than the whole path.
  preparerDossier(platform::parentPath(elt));
  return dernierDossierFd_ >= 0 ? Disque::LireInfoDans(dernierDossierFd_, Disque::Encoder(platform::itemName(elt)))
                                : Disque::LireInfo(elt);
}

void MoteurWinMain::fermerDossier() {
  // The folder may be renamed or removed once the work ends: do not keep it open.
  Disque::FermerDossier(dernierDossierFd_);
  dernierDossierFd_ = -1;
  dernierDossier_.clear();
}

ReglagesApercu MoteurWinMain::reglagesApercu() const {
  ReglagesApercu ra;
  ra.modifDate = indexRadio(win_->RadGrpModifDate);
  ra.verrouil = indexRadio(win_->RadGrpVerrouil);
  ra.masqueExt = indexRadio(win_->RadGrpMasqueExt);
  ra.dateModifSec = win_->DateModifFich.toSecsSinceEpoch();
  ra.ajSec = win_->AjSec;
  return ra;
}

ReglagesTraitement MoteurWinMain::reglagesTraitement() const {
  ReglagesTraitement rt;
  rt.verrouil = indexRadio(win_->RadGrpVerrouil);
  rt.masqueExt = indexRadio(win_->RadGrpMasqueExt);
  rt.modifDate = indexRadio(win_->RadGrpModifDate);
  rt.dateMs = win_->DateModifFich.toMSecsSinceEpoch();  // a mktime: once per pass, not per row
  rt.ajSec = win_->AjSec;
  return rt;
}

void MoteurWinMain::debutPasse(bool traitement) {
  nomsDossiers_.vider();
  optionsPasse_ = optionsNom();
  reglagesPasse_ = reglagesApercu();
  if (traitement) traitementPasse_ = reglagesTraitement();
  enfants_.clear();
  datesDossiers_.clear();
  aRedater_.clear();
  suivis_.clear();
  aSuivre_.clear();
  prochainSuivi_ = 0;
  attente_.clear();
  if (!traitement) return;
  attente_.assign(size_t(liste_->modele()->nbRangees()), 0);
  // Rows by the folder that holds their element, for the rows that must follow
  // a folder renamed by this pass.
  // Rows of one folder mostly follow each other: their folder's key is made
  // and looked up once for them, not once per row (this runs before the
  // first slice, while the interface waits).
  const int n = liste_->modele()->nbRangees();
  QString cle;
  QList<int>* rangs = nullptr;
  for (int p = 0; p < n; ++p) {
    const QString elt = liste_->eltDeRangee(p);
    if (elt.isEmpty()) continue;
    const qsizetype fin = elt.lastIndexOf(u'/');
    if (!rangs || fin <= 0 || fin != cle.size() || QStringView(elt).left(fin) != cle) {
      cle = platform::parentPath(elt);
      rangs = &enfants_[cle];
    }
    rangs->append(p);
  }
}

// The rows a slice writes reach the view as one notification.
void MoteurWinMain::debutTranche() { liste_->modele()->debutLot(); }
bool MoteurWinMain::finTranche() {
  // Between slices other programs may move the folder: it is opened again by its path.
  fermerDossier();
  const bool probleme = redaterDossiers();
  liste_->modele()->finLot();
  return probleme;
}

bool MoteurWinMain::redaterDossiers() {
  bool probleme = false;
  for (const QString& dossier : std::as_const(aRedater_)) {
    const auto it = datesDossiers_.constFind(dossier);
    if (it == datesDossiers_.cend() || RefixerDate(dossier, it->dateMs)) continue;
    probleme = true;
    const int rangee = it->rangee;
    if (rangee >= 0 && rangee < liste_->modele()->nbRangees())
      liste_->modele()->modifierRangee(rangee, [](FileListRow& r) { r.statut = StatutProbleme; });
  }
  aRedater_.clear();
  return probleme;
}

void MoteurWinMain::finPasse() {
  // The rows a stopped pass did not reach still follow their folders.
  avancerSuivis(aSuivre_.size());
  fermerDossier();
  nomsDossiers_.vider();
  optionsPasse_.reset();
  reglagesPasse_.reset();
  traitementPasse_.reset();
  enfants_.clear();
  datesDossiers_.clear();
  aRedater_.clear();
  attente_.clear();
}

bool MoteurWinMain::TraiterFich(const QString& elt, bool doss, bool, bool verrouille, int row, const ElementLu* lu) {
  FileListModel* m = liste_->modele();
  if (row < 0 || row >= m->nbRangees()) return true;
  // The folder-window settings of the appearance window are kept, not
  // applied: no Linux file manager has them, so folders get no hook.
  const ReglagesTraitement rt = traitementPasse_ ? *traitementPasse_ : reglagesTraitement();
  const QString W = m->rangee(row).nomComplet;
  const ResultatTraitement res = TraiterFichDisque(elt, W, doss, verrouille, rt, {}, lu);
  if (res.renomme) {
    // The row and the element follow the new name even when a later step
    // failed, so the next pass still finds it.
    m->modifierRangee(row, [&](FileListRow& r) { r.chemin = Disque::CheminAffiche(res.chemin, doss); });
    liste_->suivreRenommage(row, res.chemin, res.etat.isFolder);
    if (doss) {
      // The open folder may lie inside the renamed one: look it up again by its new path.
      fermerDossier();
      // The rows of items inside a renamed folder follow it too, so that the
      // rest of the pass still finds them.
      suivreDescendants(elt, res.chemin);
    }
    // The rename changed its folder's date: a date this pass gave that folder is set again.
    if (!datesDossiers_.isEmpty()) {
      const QString parent = platform::parentPath(res.chemin);
      if (datesDossiers_.contains(parent)) aRedater_.insert(parent);
    }
  }
  if (doss && res.dateFixee) datesDossiers_.insert(platform::withoutFinalSlash(res.chemin), {row, res.dateMs});
  // The lock mark follows the element's real state after the lock steps, so
  // that the next pass unlocks or locks what really is locked or not.
  // (A row found missing keeps its "?" until a preview pass reads it again.)
  const Disque::Info& apres = res.etat;
  m->modifierRangee(row, [&](FileListRow& r) {
    if (res.marquer) r.statut = StatutProbleme;
    if (apres.exists) r.verr = (apres.isLocked ? MarqueVerrou : MarqueOuvert) + r.verr.mid(1);
  });
  return res.probleme;
}

void MoteurWinMain::suivreDescendants(const QString& ancien, const QString& nouveau) {
  const QString ancienSans = platform::withoutFinalSlash(ancien), nouveauSans = platform::withoutFinalSlash(nouveau);
  const QString avant = ancienSans + QLatin1Char('/');
  const QString apres = nouveauSans + QLatin1Char('/');
  // The rows are found through the folders that hold them (an index made when
  // the processing pass began), so the cost follows the folder's contents,
  // not the length of the list; they are only queued here.
  const int suivi = int(suivis_.size());
  suivis_.push_back({avant, apres});
  QStringList cles;
  for (auto it = enfants_.cbegin(); it != enfants_.cend(); ++it)
    if (it.key() == ancienSans || it.key().startsWith(avant)) cles << it.key();
  for (const QString& k : cles) {
    const QList<int> rangs = enfants_.take(k);
    for (int p : rangs) {
      if (p < 0 || size_t(p) >= attente_.size()) continue;
      if (attente_[size_t(p)] == 0) attente_[size_t(p)] = suivi + 1;
      aSuivre_.push_back(p);
    }
    enfants_[nouveauSans + k.mid(ancienSans.size())] += rangs;
  }
  // The folders dated by this pass that lie inside it follow it as well.
  auto dedans = [&](const QString& k) { return k == ancienSans || k.startsWith(avant); };
  auto renomme = [&](const QString& k) { return nouveauSans + k.mid(ancienSans.size()); };
  QStringList dates;
  for (auto it = datesDossiers_.cbegin(); it != datesDossiers_.cend(); ++it)
    if (dedans(it.key())) dates << it.key();
  for (const QString& k : dates) {
    datesDossiers_.insert(renomme(k), datesDossiers_.take(k));
    if (aRedater_.remove(k)) aRedater_.insert(renomme(k));
  }
}

void MoteurWinMain::suivreEnAttente(int p) {
  if (p < 0 || size_t(p) >= attente_.size() || attente_[size_t(p)] == 0) return;
  const size_t premier = size_t(attente_[size_t(p)] - 1);
  attente_[size_t(p)] = 0;
  FileListModel* m = liste_->modele();
  if (p >= m->nbRangees()) return;
  // In the order of the renames: a folder renamed inside one renamed before
  // is known by the path the first rename gave it.
  for (size_t k = premier; k < suivis_.size(); ++k) {
    const Suivi& s = suivis_[k];
    const QString elt = liste_->eltDeRangee(p);
    if (!elt.startsWith(s.avant)) continue;
    // The row's own kind (its shown path ends with "/" for a folder): no need to read the disk.
    const bool dossier = m->rangee(p).chemin.endsWith(u'/');
    liste_->suivreRenommage(p, s.apres + elt.mid(s.avant.size()), dossier);
    m->modifierRangee(p, [&](FileListRow& r) {
      if (r.chemin.startsWith(s.avant)) r.chemin = s.apres + r.chemin.mid(s.avant.size());
    });
  }
}

void MoteurWinMain::avancerSuivis(size_t lot) {
  for (size_t fait = 0; fait < lot && prochainSuivi_ < aSuivre_.size(); ++fait)
    suivreEnAttente(aSuivre_[prochainSuivi_++]);
  if (prochainSuivi_ < aSuivre_.size()) return;
  // None waits any more.
  suivis_.clear();
  aSuivre_.clear();
  prochainSuivi_ = 0;
}

// ---------------------------------------------------------------------------
// Host of the pass driver

int MoteurWinMain::nombreLignes() const { return liste_->modele()->nbRangees(); }

bool MoteurWinMain::traiterPosition(int p, bool traitement) {
  if (traitement) {
    // This row first follows the folders renamed before it, then a few others do.
    suivreEnAttente(p);
    avancerSuivis(LotSuivis);
  }
  FileListModel* m = liste_->modele();
  const FileListRow& r = m->rangee(p);
  const QString elt = liste_->eltDeRangee(p);
  // Within a pass the element is read in its folder, kept open for the rows of
  // that folder (one name looked up, not the whole path); the processing
  // steps read and rename through the same folder.
  const Disque::Info info = elt.isEmpty() ? Disque::Info() : lireInfoApercu(elt);
  const bool present = info.exists && Disque::CheminAffiche(elt, info.isFolder) == r.chemin;
  if (!present) {
    marquerManquante(p);
    return true;
  }
  bool doss, alias, verr, invis;
  if (r.manquant || r.verr == QLatin1String("?")) {
    // Back after having vanished: its marks were lost, read them from the disk.
    m->modifierRangee(p, [](FileListRow& r) { r.manquant = false; });
    doss = info.isFolder;
    alias = info.isLink;
    verr = info.isLocked;
    invis = platform::isHidden(elt);
  } else {
    doss = r.ext == MarqueDossier;
    alias = r.ext.startsWith(MarqueAlias);
    // The lock state is read from the disk, where it is free (the element was
    // just read): a lock changed by a pass or outside the program is seen.
    verr = info.isLocked;
    invis = r.verr.size() > 1;
  }
  bool probleme = false;
  if (!traitement) probleme = apercu(elt, platform::itemName(elt), doss, alias, verr, invis, p, info);
  else if (!invis) {
    const ElementLu lu{info, dossierOuvert() ? dernierDossierFd_ : -1};
    probleme = TraiterFich(elt, doss, alias, verr, p, &lu);
  }
  return probleme;
}

void MoteurWinMain::marquerManquante(int p) {
  FileListModel* m = liste_->modele();
  m->modifierRangee(p, [](FileListRow& r) { r.manquant = true; });
  m->appliquerColonnes(p, {QStringLiteral("?"), MarqueManquant, QString(), QString(), StatutProbleme, MarqueManquant, 0});
}

void MoteurWinMain::marquerNonAtteinte(int p) {
  liste_->modele()->modifierRangee(p, [](FileListRow& r) {
    r.statut = StatutProbleme;
    r.nomComplet = MarqueManquant;
  });
}

bool MoteurWinMain::autreTravailEnCours() const {
  return Occupation::instance().autreTravail(Occupation::Travail::Liste);
}

bool MoteurWinMain::drapTraitFich() const { return liste_->drapTraitFich(); }
void MoteurWinMain::setDrapTraitFich(bool v) { liste_->setDrapTraitFich(v); }
int MoteurWinMain::memButDelList() const { return liste_->memButDelList(); }
int MoteurWinMain::memButResReg() const { return win_->MemButResReg; }
bool MoteurWinMain::majIcFinder() const { return coche(win_->CheckBoxMajIcFinder); }
void MoteurWinMain::afficherRafraich(std::function<void()> apres) {
  App::instance()->montrerModale(QStringLiteral("WinRafr"), std::move(apres));
}
bool MoteurWinMain::traitEnCours() const { return Occupation::instance().enCours(Occupation::Travail::Liste); }
void MoteurWinMain::setTraitEnCours(bool v) { Occupation::instance().setEnCours(Occupation::Travail::Liste, v); }
void MoteurWinMain::enableMenuBoutons() { App::instance()->EnableMenuBoutons(); }
void MoteurWinMain::afficherRoue(bool v) {
  if (win_->ProgWheelTt) win_->ProgWheelTt->setVisible(v);
}
bool MoteurWinMain::roueVisible() const { return win_->ProgWheelTt && !win_->ProgWheelTt->isHidden(); }
void MoteurWinMain::beep() { Fncts::BeepNbT(1); }
void MoteurWinMain::jouer(const QString& son) {
  if (platform::Sound* s = platform::Sound::named(son)) s->play();
}
void MoteurWinMain::msgInterne(const QString& texte) { Fncts::MsgBoxDev(texte); }
bool MoteurWinMain::dialogueArret() {
  return Fncts::MyDialogBox(Localisation::Txt_Process_annule(), QString(), Localisation::Btn_Ok(),
                            Localisation::Btn_ResetReg_HT(), QString(), Fncts::DlgInfo, win_) == 2;
}
void MoteurWinMain::dialogueProblemes() {
  Fncts::MyDialogBox(Localisation::Txt_CertainsFichPasTraites(), QString(), Localisation::Btn_Ok(),
                     QString(), QString(), Fncts::DlgInfo, win_);
}
void MoteurWinMain::resetListe() { liste_->ResetListe(true); }
void MoteurWinMain::resetReglages() { ResetReglages(); }
void MoteurWinMain::trierListe() {
  FileListModel* m = liste_->modele();
  m->sort(m->colonneTri(), m->ordreTri());
  if (QTableView* v = liste_->vue()) {
    QSignalBlocker b(v->horizontalHeader());
    v->horizontalHeader()->setSortIndicator(m->colonneTri(), m->ordreTri());
  }
}
bool MoteurWinMain::eltsEnAttente() const { return !liste_->eltsEnAttente().empty(); }
void MoteurWinMain::viderEltsEnAttente() { liste_->viderEltsEnAttente(); }
void MoteurWinMain::lancerDrop() { liste_->L_ThreadDropElts(); }
bool MoteurWinMain::altEnfonce() const { return platform::altKeyDown(); }
bool MoteurWinMain::ctrlEnfonce() const { return platform::controlKeyDown(); }

void MoteurWinMain::ChangeReglage() { passe_->ChangeReglage(); }
void MoteurWinMain::ActButtTraiter() { passe_->ActButtTraiter(); }

// ---------------------------------------------------------------------------
// Option handlers

void MoteurWinMain::remettre(QLineEdit* f, const QString& t) {
  // The program's own rewrite of a field is not a new entry to validate.
  QSignalBlocker b(f);
  f->setText(t);
}

void MoteurWinMain::CheckBoxEpureNom_ValueChanged() {
  if (Fncts::AinitProg) ChangeReglage();
}

void MoteurWinMain::RadGrpCasseNom_SelectionChanged() {
  if (Fncts::AinitProg) ChangeReglage();
}

void MoteurWinMain::texteOption(QLineEdit* f, const QString& kind, QString& memoire, bool passe) {
  if (!Fncts::AinitProg || !f) return;
  const QString t = f->text();
  if (VerifTexteOption(t, kind) && App::VerifTexte(t, kind)) {
    memoire = t;
    if (passe) ChangeReglage();
  } else {
    beep();
    remettre(f, memoire);
  }
}

void MoteurWinMain::TextFieldRechTxt_TextChanged() {
  texteOption(win_->TextFieldRechTxt, QStringLiteral("RechTxt"), win_->MemTextArech,
              coche(win_->CheckBoxRemplTxt));
}
void MoteurWinMain::TextFieldRemplTxt_TextChanged() {
  texteOption(win_->TextFieldRemplTxt, QStringLiteral("RemplTxt"), win_->MemTextArempl,
              coche(win_->CheckBoxRemplTxt));
}
void MoteurWinMain::TextFieldAjoutExt_TextChanged() {
  texteOption(win_->TextFieldAjoutExt, QStringLiteral("Ext"), win_->MemTextAjExt,
              indexRadio(win_->RadGrpAjoutExt) == ExtAjouter);
}

void MoteurWinMain::masqueOption(QLineEdit* f, MasqueNumero& m, bool cocheOption) {
  if (!Fncts::AinitProg || !f) return;
  const QString t = f->text();
  QString r;
  if (VerifTexteOption(t, QStringLiteral("PreSuffix")) && App::VerifTexte(t, QStringLiteral("PreSuffix")))
    r = MemPreSuffix(m, t, -1, win_->MtPSfix, win_->AjPSfix);
  else
    r = m.MasqueMemorise();
  if (!r.isEmpty()) {
    beep();
    remettre(f, r);
  } else if (cocheOption) {
    ChangeReglage();
  }
}
void MoteurWinMain::TextFieldPrefix_TextChanged() {
  masqueOption(win_->TextFieldPrefix, masquePrefix_, coche(win_->CheckBoxPrefix));
}
void MoteurWinMain::TextFieldSuffix_TextChanged() {
  masqueOption(win_->TextFieldSuffix, masqueSuffix_, coche(win_->CheckBoxSuffix));
}

void MoteurWinMain::SegButtListExt_Pressed() {
  App* app = App::instance();
  BoutonSegment* b = win_->SegButtListExt;
  if (!app->aModale(QStringLiteral("WinExt"))) {
    // A program without the extension table editor: the toggle does nothing.
    b->setSegmentSelectionne(false);
    return;
  }
  if (b->segmentSelectionne()) {
    app->montrerModale(QStringLiteral("WinExt"));
    // The automatic extension depends on the table.
    if (indexRadio(win_->RadGrpAjoutExt) == ExtAjoutAuto) ChangeReglage();
    b->setSegmentSelectionne(false);
  } else {
    if (QWidget* ext = app->fenetre(QStringLiteral("WinExt"))) ext->close();
    Fncts::MsgBoxDev(
        QStringLiteral("Error ! Please contact the author, this button should not allow to close this window !"));
  }
  Fncts::WrkArrSegButBugF(win_);
}

void MoteurWinMain::SegButtCalend_Pressed() {
  App* app = App::instance();
  BoutonSegment* b = win_->SegButtCalend;
  if (!app->aChoixDate()) {
    // A program without the date chooser: the toggle does nothing.
    b->setSegmentSelectionne(false);
    return;
  }
  if (b->segmentSelectionne()) {
    // The chooser opens up and left of the button.
    const QPoint position = CalendPlace::origineDemandee(win_->pos(), b->mapTo(win_, QPoint(0, 0)));
    if (const auto date = app->choisirDate(win_->DateModifFich, app->reglages().FermCalClic, position)) {
      win_->DateModifFich = *date;
      if (indexRadio(win_->RadGrpModifDate) == DateFixe) {
        RedessTxtFdate(DateFixe);
        ChangeReglage();
      } else {
        win_->RadGrpModifDate->setSelectedIndex(DateFixe);
      }
    }
  } else if (QWidget* cal = app->fenetre(QStringLiteral("WinCalend"))) {
    // Deselected while the chooser is open: it refuses to close.
    cal->close();
    Fncts::MsgBoxDev(
        QStringLiteral("Error ! Please contact the author, this button should not allow to close this window !"));
  }
  b->setSegmentSelectionne(false);
  Fncts::WrkArrSegButBugF(win_);
}

void MoteurWinMain::CheckBoxContDoss_ValueChanged() {
  if (!Fncts::AinitProg) return;
  const bool on = coche(win_->CheckBoxContDoss);
  if (win_->TextFieldNivSsDoss) win_->TextFieldNivSsDoss->setEnabled(on);
  if (win_->CheckBoxListSsDoss) win_->CheckBoxListSsDoss->setEnabled(on);
  if (win_->CheckBoxListInvis) win_->CheckBoxListInvis->setEnabled(on);
}

void MoteurWinMain::TextFieldNivSsDoss_TextChanged() {
  QLineEdit* f = win_->TextFieldNivSsDoss;
  if (!Fncts::AinitProg || !f) return;
  if (f->text().trimmed().isEmpty()) remettre(f, QStringLiteral("0"));
  if (!VerifNivSsDoss(f->text())) {
    beep();
    remettre(f, QStringLiteral("10"));
  }
}

bool MoteurWinMain::masqueNumeroteEnUsage() const {
  return (coche(win_->CheckBoxPrefix) && masquePrefix_.Chiffres() > 0) ||
         (coche(win_->CheckBoxSuffix) && masqueSuffix_.Chiffres() > 0);
}

void MoteurWinMain::champNombre(QLineEdit* f, ChampNombre champ) {
  if (!Fncts::AinitProg || !f) return;
  qint64 courant = 0;
  switch (champ) {
    case ChampNombre::Multiplicateur: courant = win_->MtPSfix; break;
    case ChampNombre::Decalage: courant = win_->AjPSfix; break;
    case ChampNombre::Secondes: courant = win_->AjSec; break;
  }
  const ValidationNombre v = ValiderChampNombre(champ, f->text(), courant);
  if (v.bips > 0) Fncts::BeepNbT(qint16(v.bips));
  if (!v.accepte) {
    remettre(f, v.texteChamp);
    return;
  }
  switch (champ) {
    case ChampNombre::Multiplicateur:
      win_->MtPSfix = qint8(v.valeur);
      if (masqueNumeroteEnUsage()) ChangeReglage();
      break;
    case ChampNombre::Decalage:
      win_->AjPSfix = qint32(v.valeur);
      if (masqueNumeroteEnUsage()) ChangeReglage();
      break;
    case ChampNombre::Secondes:
      win_->AjSec = qint32(v.valeur);
      if (indexRadio(win_->RadGrpModifDate) == DateDecaler) {
        RedessTxtFdate(DateDecaler);
        ChangeReglage();
      }
      break;
  }
  if (!v.texteChamp.isNull()) remettre(f, v.texteChamp);
}

void MoteurWinMain::TextFieldMtPSfix_TextChanged() {
  champNombre(win_->TextFieldMtPSfix, ChampNombre::Multiplicateur);
}
void MoteurWinMain::TextFieldAjPSfix_TextChanged() {
  champNombre(win_->TextFieldAjPSfix, ChampNombre::Decalage);
}
void MoteurWinMain::TextFieldSec_TextChanged() { champNombre(win_->TextFieldSec, ChampNombre::Secondes); }

void MoteurWinMain::UpDwnArrAjPSfix_Pressed(bool haut) {
  if (!optionsModifiables() || !win_->TextFieldAjPSfix) return;
  win_->TextFieldAjPSfix->setText(FlecheDecalage(win_->TextFieldAjPSfix->text(), haut, platform::altKeyDown()));
}
void MoteurWinMain::UpDwnArrSec_Pressed(bool haut) {
  if (!optionsModifiables() || !win_->TextFieldSec) return;
  win_->TextFieldSec->setText(FlecheDecalage(win_->TextFieldSec->text(), haut, platform::altKeyDown()));
}
void MoteurWinMain::UpDwnArrMtPSfix_Pressed(bool haut) {
  if (!optionsModifiables() || !win_->TextFieldMtPSfix) return;
  win_->TextFieldMtPSfix->setText(
      FlecheMultiplicateur(win_->TextFieldMtPSfix->text(), haut, platform::altKeyDown()));
}

void MoteurWinMain::RadGrpModifDate_SelectionChanged() {
  if (!Fncts::AinitProg) return;
  RedessTxtFdate(indexRadio(win_->RadGrpModifDate));
  ChangeReglage();
}

void MoteurWinMain::RedessTxtFdate(int mode) {
  const QString decalage = TexteDecalageDate(win_->AjSec, Localisation::Txt_Jours());
  QString texte;
  switch (mode) {
    case DateLaisser: break;
    case DateFixe: texte = TexteDate(win_->DateModifFich); break;
    case DateDecaler: texte = decalage; break;
    default:
      Fncts::MsgBoxDev(QStringLiteral("Error !\nPlease contact the authors.\nRedessTxtFdate\nWhich radio button ? : ") +
                       QString::number(mode));
      break;
  }
  if (win_->TextFieldDateH) win_->TextFieldDateH->setText(texte);
  if (win_->StaticTextSec) win_->StaticTextSec->setToolTip(decalage);
}

// ---------------------------------------------------------------------------
// Settings reset

void MoteurWinMain::ResetReglages() {
  if (Fncts::AinitProg) {
    beep();
    Fncts::MsgBoxDev(QStringLiteral("Error ! Please contact the authors.\nResetReglages : AinitProg should be False!"));
    return;
  }
  WinMain* w = win_;
  for (QCheckBox* c : {w->CheckBoxRemplTxt, w->CheckBoxPrefix, w->CheckBoxSuffix, w->CheckBoxEpureNom})
    if (c) c->setChecked(false);
  for (GroupeRadio* g : {w->RadGrpCasseNom, w->RadGrpCasseExt, w->RadGrpMasqueExt, w->RadGrpAjoutExt,
                         w->RadGrpModifDate, w->RadGrpVerrouil})
    if (g) g->setSelectedIndex(0);
  // The date mode is back to "Laisser": the date field shows nothing, as it
  // would after choosing that mode by hand.
  RedessTxtFdate(DateLaisser);
  // The folder-window appearance window, shown or hidden, resets its own part.
  if (WinIcDoss* ic = WinIcDoss::instance(false)) ic->ResetReglages();
}

void MoteurWinMain::PushButtResetReg_Pressed() {
  jouer(QStringLiteral("Zoum"));
  Fncts::AinitProg = false;
  ResetReglages();
  Fncts::AinitProg = true;
  ChangeReglage();
}

void MoteurWinMain::PushButtResetReg_ConstructContextualMenu(QMenu* menu) {
  const QStringList textes = {Localisation::Btn_Reset0(), Localisation::Btn_Reset1(), Localisation::Btn_Reset2()};
  const int mode = win_->MemButResReg;
  for (int i = 0; i < 3; ++i) {
    QAction* a = menu->addAction(textes.at(i));
    a->setData(i);
    a->setCheckable(true);
    a->setChecked(i == mode);
  }
  if (mode < 0 || mode > 2)
    Fncts::MsgBoxDev(QStringLiteral("Error ! Please contact the authors, ConstrucContextualMenu\nMemButResReg = ") +
                     QString::number(mode));
}

void MoteurWinMain::PushButtResetReg_ContextualMenuItemSelected(int tag) { win_->MemButResReg = qint16(tag); }
