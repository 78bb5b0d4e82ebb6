#include "mainwindow/filelist/FileList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <algorithm>

#include "engine/TexteDate.h"
#include "jobs/Tranches.h"
#include "jobs/Travail.h"
#include "platform/Beep.h"
#include "platform/HeldFolder.h"
#include "platform/ItemInfo.h"
#include "platform/KeyState.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/PlacedItem.h"
#include "platform/QuickStat.h"
#include "platform/Reveal.h"
#include "platform/Seams.h"
#include "platform/Sound.h"
#include "platform/TickClock.h"
#include "texts/Localisation.h"
#include "util/DevMessage.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"
#include "util/Sounds.h"
#include "widgets/Dialogs.h"
#include "widgets/FondRangees.h"
#include "widgets/VoileDrag.h"

namespace {

// The name a new row's preview starts from (the root has none).
QString nomElt(const QString& chemin) {
  return chemin == u'/' ? QString() : platform::itemName(chemin);
}

platform::QuickStat etat(const QString& chemin) {
  return platform::quickStat(platform::encodeName(platform::withoutFinalSlash(chemin)));
}

// The shell form of a path: as is when it holds only safe characters, else single-quoted.
QString cheminShell(const QString& p) {
  bool sur = !p.isEmpty();
  for (QChar c : p) {
    if (!(c.isLetterOrNumber() || QStringLiteral("/._-+,:@%=").contains(c)) || c.unicode() > 127) {
      sur = false;
      break;
    }
  }
  if (sur) return p;
  QString q = p;
  q.replace(u'\'', QStringLiteral("'\\''"));
  return u'\'' + q + u'\'';
}

}  // namespace

FileList::FileList(QWidget* winMain) : QObject(winMain), win_(winMain) {
  modele_ = new FileListModel(this);
  modele_->setTitres(Localisation::ListBoxFichTitre().split(u'\t'));
  // The drop worker; destroyed with the list, it is stopped by its own token.
  drop_ = new Travail<EntreeDrop, DropRunResult>(
      [](const EntreeDrop& e, ContexteTravail& ctx) {
        return ThreadDropElts_Run(
            e.queue, e.opts, [&ctx] { return ctx.arret(); },
            [a = e.arrivage.get()](std::vector<DropElement>& lot) { a->deposer(lot); });
      },
      this, Occupation::instance().arret());
  drop_->setObjectName(QStringLiteral("ThreadDropElts"));
  connect(drop_, &TravailBase::termine, this, &FileList::threadFini);
  // The worker's results go into rows in slices; 100 ms polls while a dialog is open or a stop waits.
  tranches_ = new Tranches(this, 100, nullptr, this, Occupation::instance().arret());
  tranches_->minuterie()->setObjectName(QStringLiteral("TimerDropElts"));
}

// A job cut short by the list's going leaves nothing busy behind.
FileList::~FileList() { interrompre(); }

// ---------------------------------------------------------------------------
// Neighbours, with plain fallbacks

QWidget* FileList::enfant(const char* nom) const {
  return win_ ? win_->findChild<QWidget*>(QString::fromLatin1(nom)) : nullptr;
}

bool FileList::traitEnCours() const { return Occupation::instance().enCours(Occupation::Travail::Liste); }

void FileList::setTraitEnCours(bool v) { Occupation::instance().setEnCours(Occupation::Travail::Liste, v); }

void FileList::beep(int n) {
  if (n <= 0) return;
  if (hooks.BeepNbT) return hooks.BeepNbT(n);
  Fncts::BeepNbT(qint16(n));
}

void FileList::jouer(const QString& son) {
  if (hooks.PlayT) return hooks.PlayT(son);
  if (platform::Sound* s = platform::Sound::named(son)) s->play();
}

void FileList::dialogue(const QString& message, const QString& explication) {
  // While the dialog is open the user may change options: the batch ends before it.
  const bool enLot = lotOuvert_;
  if (enLot) lot(false);
  if (hooks.MyDialogBox) hooks.MyDialogBox(message, explication);
  else Fncts::MyDialogBox(message, explication, Localisation::Btn_Ok(), QString(), QString(), 0, win_, true);
  if (enLot) lot(true);
}

void FileList::lot(bool debut) {
  if (debut == lotOuvert_) return;
  lotOuvert_ = debut;
  if (debut) modele_->debutLot();
  else modele_->finLot();
  if (hooks.LotLignes) hooks.LotLignes(debut);
}

void FileList::msgInterne(const QString& texte) {
  msgBox(QStringLiteral("Error ! Please contact the authors.\n") + texte);
}

void FileList::msgBox(const QString& message) {
  if (hooks.MsgBox) return hooks.MsgBox(message);
  Fncts::MsgBoxDev(message);
}

void FileList::afficherRoue(bool v) {
  if (QWidget* w = enfant("ProgWheelTt")) w->setVisible(v);
}

void FileList::occuper() {
  if (session_) session_->appliquer();
  else session_.emplace(std::nullopt);
}

void FileList::liberer() {
  if (!session_) session_.emplace(SessionTravail::reprise());
  session_.reset();
}

void FileList::interrompre() {
  if (!session_) return;
  setTraitEnCours(false);
  session_.reset();
}

qint64 FileList::ticks() const {
  return platform::ticks();
}

bool FileList::aliasOrgCoche() const {
  auto* c = qobject_cast<QCheckBox*>(enfant("CheckBoxAliasOrg"));
  return c && c->isChecked();
}

DropOptions FileList::lireOptions() const {
  DropOptions o;
  auto coche = [&](const char* nom, bool defaut) {
    auto* c = qobject_cast<QCheckBox*>(enfant(nom));
    return c ? c->isChecked() : defaut;
  };
  o.aliasOrg = coche("CheckBoxAliasOrg", false);
  o.contDoss = coche("CheckBoxContDoss", true);
  o.listSsDoss = coche("CheckBoxListSsDoss", false);
  o.listInvis = coche("CheckBoxListInvis", false);
  if (auto* t = qobject_cast<QLineEdit*>(enfant("TextFieldNivSsDoss"))) {
    // Numeric value truncated toward zero, kept in 16 bits.
    const double v = t->text().trimmed().toDouble();
    o.depth = int(qint16(qint64(v)));
  }
  o.depth = std::clamp(o.depth, 0, 9999);
  return o;
}

// ---------------------------------------------------------------------------
// Rows and element arrays

void FileList::AddElt(const QString& elt, bool doss, bool alias) {
  DropElement e;
  e.chemin = platform::withoutFinalSlash(elt);
  if (refuserHorsLimite(e.chemin)) return;
  e.doss = doss;
  e.alias = alias;
  e.invisible = EltInvisible(e.chemin);
  ajouter(std::move(e));
}

bool FileList::refuserHorsLimite(const QString& chemin) {
  // Rows are read and shown by their whole path: one longer than the system
  // takes could never be previewed, so it is not processed.
  if (platform::withinPathLimit(chemin)) return false;
  ThErrGen = true;
  return true;
}

namespace {
// Whether the item found at `chemin` as `trouvee` is still the one a row
// holds as `rangee`: its numbers, and what it looks like where they cannot
// tell it. Not known when the folder cannot be held: still it.
bool tientEncore(const platform::ItemPlace& rangee, const platform::ItemPlace& trouvee, const QString& chemin) {
  if (!rangee.holds(trouvee.folder, trouvee.item)) return false;
  if (rangee.seen.matches(trouvee.seen)) return true;
  // Its number may not tell (a file replaced on the server): the folder asked.
  const platform::HeldFolder dossier(platform::parentPath(chemin));
  return !dossier.ok() ||
         platform::stillAsSeen(rangee.seen, trouvee.seen, dossier.fd(), trouvee.item, platform::ItemUse::Read);
}
}  // namespace

void FileList::ajouter(DropElement&& e) {
  // An element named by itself: how many rows of its folder, its own
  // included, are still to come (a duplicate counts as come).
  int aVenir = 0;
  if (!e.noms && !nommesParDossier_.isEmpty()) {
    const auto it = nommesParDossier_.find(platform::parentPath(e.chemin));
    if (it != nommesParDossier_.end() && (aVenir = (*it)--) <= 1) nommesParDossier_.erase(it);
  }
  // What the row will act on: the item and its folder as they are now, read
  // here only when the walk did not read them already.
  const platform::ItemPlace place = e.info.exists && e.dossier.known()
                                        ? platform::ItemPlace{e.dossier, e.info.identity(), e.info.look()}
                                        : platform::placeOf(e.chemin);
  // The element's path is moved, not copied, into its places: at 100,000 rows
  // each needless reference count change shows in the time of a drop.
  QString upath = platform::displayPathFor(e.chemin, e.doss);
  // One hash of the key: the set grows unless the element is already there.
  int idx;
  quint32 no = NoElt + 1;
  if (indexUpath_.inserer(upath, no)) {
    ++NoElt;
    TabElts.push_back(std::move(e.chemin));
    TabUpathElts.push_back(upath);
    TabPlaces.push_back(place);
    FileListRow r;
    r.no = NoElt;
    r.chemin = std::move(upath);
    idx = modele_->ajouterRangee(std::move(r));
  } else {
    no = indexUpath_.numero(upath);
    idx = renouveler(no, e.chemin, place);
    if (idx < 0) {
      ThErrDbl = true;
      if (platform::controlKeyDown()) {
        beep(1);
        dialogue(Localisation::Txt_AlertFichEnDouble(), upath);
      }
      return;
    }
  }
  const QString& elt = TabElts[no - 1];
  // A row that would fail is listed, and the run's report says so.
  if (hooks.TraiterLigne &&
      hooks.TraiterLigne(elt, nomElt(elt), e.doss, e.alias, e.invisible, idx, e.info.exists ? &e.info : nullptr,
                         e.noms.get(), aVenir))
    ThErrGen = true;
}

int FileList::renouveler(quint32 no, const QString& chemin, const platform::ItemPlace& place) {
  // Only the same path, now holding another item than its row's: an editor
  // that saved by renaming a new file over the old one. The row's item still
  // there, or nothing known of the item now, leaves it a duplicate.
  if (no == 0 || no > TabElts.size() || TabElts[no - 1] != chemin) return -1;
  if (!place.known() || tientEncore(TabPlaces[no - 1], place, chemin)) return -1;
  const int idx = modele_->indexDeNo(no);
  if (idx < 0) return -1;
  TabPlaces[no - 1] = place;
  // Its cells as a new row's, for the preview to fill: the old marks go.
  modele_->modifierRangee(idx, [&](FileListRow& r) {
    FileListRow neuve;
    neuve.no = r.no;
    neuve.chemin = std::move(r.chemin);
    r = std::move(neuve);
  });
  return idx;
}

void FileList::ResetListe(bool clearRows) {
  DrapTraitFich = false;
  NoElt = 0;
  std::vector<QString>().swap(TabElts);
  std::vector<QString>().swap(TabUpathElts);
  std::vector<platform::ItemPlace>().swap(TabPlaces);
  indexUpath_.vider();
  if (clearRows) {
    modele_->vider();
    modele_->setTri(0, Qt::AscendingOrder);
    if (vue_) vue_->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
  }
}

int FileList::indexDeNo(quint32 n) const { return modele_->indexDeNo(n); }

void FileList::suivreRenommage(int row, const QString& nouveauChemin) {
  suivreRenommage(row, nouveauChemin, etat(nouveauChemin).isFolder);
}

void FileList::suivreRenommage(int row, const QString& nouveauChemin, bool doss) {
  if (row < 0 || row >= modele_->nbRangees()) return;
  const quint32 no = modele_->rangee(row).no;
  if (no == 0) return;
  const quint32 index = no - 1;
  if (index >= TabElts.size() || index >= TabUpathElts.size()) return;
  const QString p = platform::withoutFinalSlash(nouveauChemin);
  retirerCle(no);
  TabElts[index] = p;
  TabUpathElts[index] = platform::displayPathFor(p, doss);
  // The row now holds the item at that path: the key is its own, even if a
  // stale row still shows the same path.
  indexUpath_.placer(TabUpathElts[index], no);
}

void FileList::suivreElement(int row, const platform::ItemIdentity& item, const platform::ItemLook& vu) {
  if (row < 0 || row >= modele_->nbRangees()) return;
  const quint32 no = modele_->rangee(row).no;
  if (no == 0 || no > TabPlaces.size()) return;
  if (item.known()) TabPlaces[no - 1].item = item;
  if (vu.known()) TabPlaces[no - 1].seen = vu;
}

bool FileList::rangeeEnPlace(int row) const {
  const QString elt = eltDeRangee(row);
  if (elt.isEmpty()) return false;
  const platform::QuickStat st = etat(elt);
  // The item found at its path must be the one added: another put under its
  // name, or found through a folder swapped for a link, is not the row's.
  const platform::ItemPlace place = placeDeRangee(row);
  if (!place.known() || !place.item.matches(st.identity())) return false;
  return platform::displayPathFor(elt, st.isFolder) == modele_->rangee(row).chemin;
}

void FileList::SupprimerRangees(const std::vector<int>& indexes) {
  for (int i : indexes) {
    if (i < 0 || i >= modele_->nbRangees()) continue;
    const quint32 n = modele_->rangee(i).no;
    if (n >= 1 && n <= TabElts.size()) {
      retirerCle(n);
      TabElts[n - 1].clear();
      TabUpathElts[n - 1].clear();
      TabPlaces[n - 1] = {};
    }
  }
  modele_->supprimerRangees(indexes);
}

void FileList::retirerCle(quint32 no) {
  // Another row may hold the key: it keeps it.
  const QString& cle = TabUpathElts[no - 1];
  if (!cle.isEmpty() && indexUpath_.numero(cle) == no) indexUpath_.retirer(cle);
}

void FileList::trierFinTravail() {
  modele_->trier(modele_->colonneTri(), modele_->ordreTri(), true);
  if (vue_) {
    QSignalBlocker b(vue_->horizontalHeader());
    vue_->horizontalHeader()->setSortIndicator(modele_->colonneTri(), modele_->ordreTri());
  }
}

// ---------------------------------------------------------------------------
// Drop run

bool FileList::dropEnCours() const { return runActif_; }

void FileList::L_ThreadDropElts() {
  if (!traitEnCours()) {
    msgInterne(QStringLiteral("DropElt, TraitEnCours should be True."));
    setTraitEnCours(true);
  }
  // A stop already asked was asked in this busy spell: the run takes it.
  if (!ThTabFichs.empty()) {
    msgInterne(QStringLiteral("DropElt : ThTabFichs, ThTabFalias and ThTabFdoss should be empty."));
    ThTabFichs.clear();
  }
  ThErrDbl = ThErrAlias = ThErrGen = false;
  nommesParDossier_.clear();
  for (const QString& c : EltsDrop)
    if (!c.isEmpty()) ++nommesParDossier_[platform::parentPath(c)];
  runActif_ = true;
  // The rows are added while the worker still walks: both go at the same time.
  baseThTabFichs_ = 0;
  arrivage_ = std::make_shared<Arrivage<DropElement>>();
  marcheEnCours_ = true;
  drop_->lancer(EntreeDrop{EltsDrop, lireOptions(), arrivage_});
  tranches_->demarrer();
}

void FileList::threadFini() {
  DropRunResult r = drop_->prendreResultat();
  // What the worker handed over came before what it kept.
  prendreArrivees();
  ThTabFichs.insert(ThTabFichs.end(), std::make_move_iterator(r.elts.begin()), std::make_move_iterator(r.elts.end()));
  marcheEnCours_ = false;
  if (r.errGen) ThErrGen = true;
  beep(r.beeps);
  if (!r.derEltSelect.isEmpty()) {
    derEltSelect_ = r.derEltSelect;
    if (hooks.SetDerEltSelect) hooks.SetDerEltSelect(r.derEltSelect);
  }
  EltsDrop.clear();
}

qint64 FileList::trancheMaxNs() const { return tranches_->trancheMaxNs(); }

int FileList::nombreElements() {
  prendreArrivees();
  return int(baseThTabFichs_ + ThTabFichs.size());
}

void FileList::prendreArrivees() {
  // The elements handled so far give their places back, then what the worker has handed over comes.
  if (size_t(tranches_->suivant()) == baseThTabFichs_ + ThTabFichs.size()) {
    baseThTabFichs_ += ThTabFichs.size();
    ThTabFichs.clear();
  }
  if (arrivage_) arrivage_->prendre(ThTabFichs);
  // Room for the elements to come, in steps of four times: each step moves the paths already
  // there into pages that are new to the process, and room not yet filled costs no memory.
  // (The rows themselves grow by reallocation: see FileListRows.)
  const size_t n = TabElts.size() + ThTabFichs.size();
  if (n > TabElts.capacity()) {
    const size_t c = std::max(n, 4 * TabElts.capacity());
    TabElts.reserve(c);
    TabUpathElts.reserve(c);
    TabPlaces.reserve(c);
  }
}

bool FileList::elementsAVenir() { return marcheEnCours_; }

void FileList::debutTranche() {
  aliasOrgTranche_ = aliasOrgCoche();
  lot(true);
}

void FileList::traiterElement(int i) {
  DropElement& e = ThTabFichs[size_t(i) - baseThTabFichs_];
  if (e.chemin.isEmpty() || refuserHorsLimite(e.chemin)) return;
  if (aliasOrgTranche_ || !e.alias) {
    ajouter(std::move(e));
    return;
  }
  ThErrAlias = true;
  if (platform::controlKeyDown()) {
    beep(1);
    dialogue(Localisation::Txt_AlertAliasVide(), platform::displayPathFor(e.chemin, false));
  }
}

void FileList::finTranche() { lot(false); }

void FileList::finTravail() { fermerRun(); }

void FileList::fermerRun() {
  std::vector<DropElement>().swap(ThTabFichs);
  nommesParDossier_.clear();
  baseThTabFichs_ = 0;
  arrivage_.reset();
  if (Occupation::instance().arretDemande()) {
    ResetListe(true);
    Occupation::instance().effacerArret();
  }
  afficherRoue(false);
  setTraitEnCours(false);
  runActif_ = false;
  trierFinTravail();
  liberer();

  QStringList parts;
  if (ThErrDbl) parts << Localisation::Txt_CertainsFichEnDouble();
  if (ThErrAlias) parts << Localisation::Txt_CertainsFichAliasVide();
  if (ThErrGen) parts << Localisation::Txt_CertainsFichPasTraites();
  if (!parts.isEmpty()) {
    beep(1);
    dialogue(parts.join(QStringLiteral("\n \n")) + QStringLiteral("\n \n") + Localisation::Txt_TipsErrChqElt());
  }
  emit dropRunTermine();
}

// ---------------------------------------------------------------------------
// Element entry

void FileList::rendreOccupe() {
  occuper();
  afficherRoue(true);
}

QString FileList::entreeDepuisChemin(const QString& chemin, bool* refuse) const {
  *refuse = false;
  const QString p = platform::withoutFinalSlash(chemin);
  const platform::QuickStat st = p.isEmpty() ? platform::QuickStat() : etat(p);
  if (!st.exists) {
    *refuse = true;
    return {};
  }
  if (st.isLink && !aliasOrgCoche()) {
    // A link is replaced by its target; a missing or looping target queues an empty entry.
    return platform::resolveLink(p);
  }
  return p;
}

void FileList::passerLaMain(bool regleEntreeVide) {
  if (DrapTraitFich) {
    if (regleEntreeVide && EltsDrop.empty()) EltsDrop.push_back(QString());
    if (hooks.ChangeReglage) {
      hooks.ChangeReglage();
      return;
    }
  }
  setTraitEnCours(true);
  L_ThreadDropElts();
}

void FileList::ListBoxFich_DropObject(const QList<QUrl>& urls) {
  AffCanvDrag(0, 0, -1, -1);
  if (!Fncts::DrapMenu) {
    beep(1);
    return;
  }
  if (drop_->enCours() || runActif_) {
    beep(1);
    msgInterne(QStringLiteral("DropObj, ThreadDropElts is already running and DrapMenu is True !"));
    return;
  }
  if (!EltsDrop.empty()) {
    beep(1);
    msgInterne(QStringLiteral("DropObj, EltsDrop.LastRowIndex should be -1 !"));
    EltsDrop.clear();
  }
  rendreOccupe();
  int refuses = 0;
  for (const QUrl& u : urls) {
    bool refuse = true;
    QString entree;
    if (u.isLocalFile()) entree = entreeDepuisChemin(u.toLocalFile(), &refuse);
    if (refuse) ++refuses;
    else EltsDrop.push_back(entree);
  }
  if (refuses > 0) {
    beep(1);
    dialogue(Localisation::Txt_CertainsDropPasTraites());
  }
  passerLaMain(true);
}

void FileList::ActButtAddFich(const QString& item) {
  ajouterChoisi(item, false);
}

void FileList::ActButtAddDoss(const QString& item) {
  ajouterChoisi(item, true);
}

// One file or folder: the given path, or the one the user picks when none is given.
void FileList::ajouterChoisi(const QString& item, bool dossier) {
  QString chemin = item;
  if (chemin.isEmpty()) {
    const QString depart = hooks.DerEltSelect ? hooks.DerEltSelect() : derEltSelect_;
    const QString titre = dossier ? Localisation::Txt_SelectDossier() : Localisation::Txt_SelectFichier();
    std::optional<QString> choix;
    if (hooks.DialogChoix) {
      choix = hooks.DialogChoix(dossier, depart, titre);
    } else {
      const QString f = dossier ? Fncts::MyDialogFolder(depart, titre, nullptr, true)
                                : Fncts::MyDialogLoad(depart, titre, QString(), nullptr, true);
      if (!f.isEmpty()) choix = f;
    }
    if (!choix || choix->isEmpty()) return;
    chemin = *choix;
  }
  rendreOccupe();
  bool refuse = false;
  EltsDrop.push_back(entreeDepuisChemin(chemin, &refuse));
  passerLaMain(false);
}

void FileList::OuvrirDocuments(const QStringList& chemins, std::optional<SessionTravail> collecte) {
  // Busy only for their gathering: the spell goes on into the run.
  const bool libre = Fncts::DrapMenu || (collecte && collecte->active() && !session_);
  if (!libre || drop_->enCours() || runActif_) {
    beep(1);
    return;
  }
  if (collecte) session_.emplace(std::move(*collecte));
  rendreOccupe();
  // Queued as given: the run looks each one up once, in its folder, on the
  // worker (a link replaced by its target there, as entreeDepuisChemin does),
  // not once here on the interface thread and again there.
  for (const QString& c : chemins) EltsDrop.push_back(platform::withoutFinalSlash(c));
  passerLaMain(true);
}

QWidget* FileList::voile() {
  if (!canvDrag_) {
    canvDrag_ = enfant("CanvDrag");
    if (!canvDrag_ && win_) {
      canvDrag_ = new VoileDrag(win_);
      canvDrag_->setObjectName(QStringLiteral("CanvDrag"));
      canvDrag_->hide();
    } else if (canvDrag_) {
      canvDrag_->installEventFilter(this);
    }
    // The veil lets the drag reach the list under it.
    if (canvDrag_) canvDrag_->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  return canvDrag_;
}

void FileList::AffCanvDrag(int left, int top, int width, int height) {
  if (!voile()) return;
  if (width < 0 || height < 0) {
    canvDrag_->setVisible(false);
    canvDrag_->update();
    QWidget* roue = enfant("ProgWheelTt");
    QWidget* par = canvDrag_->parentWidget();
    const QPoint o = roue && par && par->isAncestorOf(roue) ? roue->mapTo(par, QPoint(0, 0))
                                                            : QPoint(591 + 30, 546);
    canvDrag_->setGeometry(o.x() - 30, o.y(), 20, 20);
    return;
  }
  canvDrag_->setGeometry(left, top, width, height);
  canvDrag_->raise();
  canvDrag_->setVisible(true);
}

void FileList::CanvDrag_Paint(QPainter& p, const QRect& r) { VoileDrag::peindre(p, r); }

// ---------------------------------------------------------------------------
// Row commands

std::vector<int> FileList::rangeesSelectionnees() const {
  std::vector<int> sel;
  if (!vue_ || !vue_->selectionModel()) return sel;
  // From the selection's ranges: a row test per row would cost the number of
  // ranges each time.
  const int n = modele_->rowCount();
  std::vector<char> choisie(size_t(std::max(n, 0)), 0);
  for (const QItemSelectionRange& r : vue_->selectionModel()->selection())
    for (int i = std::max(r.top(), 0); i <= r.bottom() && i < n; ++i) choisie[size_t(i)] = 1;
  for (int i = 0; i < n; ++i)
    if (choisie[size_t(i)]) sel.push_back(i);
  return sel;
}

void FileList::retirerRangees(std::vector<int> sel) {
  if (sel.empty()) return;
  std::sort(sel.begin(), sel.end());
  const int a = sel.back() + 1 - int(sel.size());
  SupprimerRangees(sel);
  const int n = modele_->rowCount();
  if (vue_) vue_->selectionModel()->clearSelection();
  if (n == 0) {
    ResetListe(false);
    return;
  }
  if (vue_)
    vue_->selectionModel()->setCurrentIndex(modele_->index(std::min(a, n - 1), 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void FileList::PushButtDelElt_Pressed() {
  if (!vue_) return;
  const std::vector<int> sel = rangeesSelectionnees();
  if (sel.empty()) {
    beep(1);
    return;
  }
  jouer(QStringLiteral("Whit"));
  retirerRangees(sel);
}

void FileList::PushButtDelList_Pressed() {
  jouer(QStringLiteral("Zoum"));
  ResetListe(true);
}

void FileList::PushButtReordNoList_Pressed() {
  if (platform::altKeyDown() && platform::controlKeyDown()) {
    appliquerLargeurs(QString::fromLatin1(DefLargeColListFich));
    return;
  }
  if (TabElts.size() != TabUpathElts.size()) {
    msgInterne(QStringLiteral("PushButtReordList, they should be equal :\nTabElts.LastIndex = %1\n"
                              "TabUpathElts.LastIndex = %2")
                   .arg(qint64(TabElts.size()) - 1)
                   .arg(qint64(TabUpathElts.size()) - 1));
    TabUpathElts.resize(TabElts.size());
  }
  TabPlaces.resize(TabElts.size());
  const size_t len = TabElts.size();
  std::vector<QString> elts(len), upaths(len);
  std::vector<platform::ItemPlace> places(len);
  const std::vector<quint32> anciens = modele_->renumeroter();
  for (size_t i = 0; i < anciens.size() && i < len; ++i) {
    const quint32 no = anciens[i];
    if (no >= 1 && no <= len) {
      elts[i] = TabElts[no - 1];
      upaths[i] = TabUpathElts[no - 1];
      places[i] = TabPlaces[no - 1];
    }
  }
  // Entries past the last row are left blank: their elements are no longer in the list.
  TabElts.swap(elts);
  TabUpathElts.swap(upaths);
  TabPlaces.swap(places);
  indexUpath_.vider();
  for (size_t i = 0; i < TabUpathElts.size(); ++i)
    if (!TabUpathElts[i].isEmpty()) indexUpath_.inserer(TabUpathElts[i], quint32(i + 1));
  modele_->setTri(0, Qt::AscendingOrder);
  if (vue_) {
    QSignalBlocker b(vue_->horizontalHeader());
    vue_->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
  }
  if (hooks.ChangeReglage) hooks.ChangeReglage();
}

QMenu* FileList::PushButtDelList_ConstructContextualMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  QAction* a0 = menu->addAction(Localisation::Btn_Reset0());
  QAction* a1 = menu->addAction(Localisation::Btn_Reset2());
  a0->setData(0);
  a1->setData(1);
  a0->setCheckable(true);
  a1->setCheckable(true);
  if (MemButDelList == 0) a0->setChecked(true);
  else if (MemButDelList == 1) a1->setChecked(true);
  else
    msgBox(QStringLiteral("Error ! Please contact the authors, ConstrucContextualMenu\nMemButDelList = %1")
               .arg(MemButDelList));
  connect(menu, &QMenu::triggered, this,
          [this](QAction* a) { PushButtDelList_ContextualMenuItemSelected(a->data().toInt()); });
  return menu;
}

void FileList::PushButtDelList_ContextualMenuItemSelected(int tag) { MemButDelList = qint16(tag); }

namespace {
// Digits of a row number.
int chiffres(quint32 n) {
  int c = 1;
  while (n >= 10) n /= 10, ++c;
  return c;
}
}  // namespace

void FileList::appliquerLargeurs(const QString& largeurs) {
  QStringList parts = largeurs.split(u',');
  for (QString& p : parts) p = p.trimmed();
  while (parts.size() < FileListRow::NbCols) parts << QStringLiteral("0");
  specLargeurs_ = parts.mid(0, FileListRow::NbCols);
  appliquerSpec();
}

void FileList::appliquerSpec() {
  if (!vue_ || specLargeurs_.isEmpty()) return;
  QHeaderView* h = vue_->horizontalHeader();
  // The width the columns share: the list's inside, less its vertical scroll bar (always shown).
  // Before the list is laid out for the first time, its viewport has no size yet: estimate it.
  int total = vue_->viewport()->width();
  if (!vue_->testAttribute(Qt::WA_WState_Created) || !vue_->isVisible()) {
    const int barre = vue_->verticalScrollBar() ? vue_->verticalScrollBar()->sizeHint().width() : 0;
    total = vue_->width() - 2 * vue_->frameWidth() - barre;
  }
  total = std::max(total, 100);
  std::vector<int> w(FileListRow::NbCols, -1);
  const QStringList defaut = QString::fromLatin1(DefLargeColListFich).split(u',');
  chiffresNo_ = chiffres(NoElt);
  int fixe = 0, etoiles = 0;
  for (int c = 0; c < FileListRow::ColNomComplet; ++c) {
    const QString& p = specLargeurs_[c];
    if (p == QLatin1String("*")) {
      ++etoiles;
      continue;
    }
    if (p.endsWith(u'%')) w[size_t(c)] = int(total * p.chopped(1).toDouble() / 100.0);
    else w[size_t(c)] = p.toInt();
    // At its default width, a column of numbers, extensions or dates grows to show them whole;
    // a width the user chose stays as it is.
    if (p == defaut.value(c)) w[size_t(c)] = std::max(w[size_t(c)], largeurContenu(c));
    w[size_t(c)] = std::max(10, w[size_t(c)]);
    fixe += w[size_t(c)];
  }
  const int reste = etoiles > 0 ? std::max(10, (total - fixe) / etoiles) : 0;
  applique_ = true;
  for (int c = 0; c < FileListRow::ColNomComplet; ++c)  // 7 to 9 stay hidden
    h->resizeSection(c, w[size_t(c)] < 0 ? reste : w[size_t(c)]);
  applique_ = false;
}

int FileList::largeurContenu(int col) const {
  QString plusLarge;
  if (col == FileListRow::ColNo) plusLarge = QString(std::max(chiffresNo_, 1), u'8');
  else if (col == FileListRow::ColDate)
    plusLarge = TexteDate(QDateTime(QDate(2000, 12, 28), QTime(20, 58, 58)));  // wide digits, two-digit day and month
  else if (col != FileListRow::ColExt) return 0;
  // The text, the cell's margins on both sides and one more pixel.
  const int marge = vue_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vue_) + 1;
  const QFontMetrics fm(vue_->font());
  if (col == FileListRow::ColExt) {
    // The widest extension of the list, at least a common long one and at
    // most a very long one: an odd name does not take the path's room.
    const int large = std::clamp(modele_->extensions().largeur(), fm.horizontalAdvance(QStringLiteral(".debian")),
                                 fm.horizontalAdvance(QStringLiteral(".webmanifest")));
    return large + 2 * marge + 2;
  }
  return fm.horizontalAdvance(plusLarge) + 2 * marge + 2;
}

void FileList::mesurerExtensions() {
  modele_->extensions().setMesure([this](const QString& ext) {
    return vue_ ? QFontMetrics(vue_->font()).horizontalAdvance(ext) : 0;
  });
}

void FileList::nombreRangeesChange() {
  // One more digit in the largest row number: its column may have to grow.
  if (chiffres(NoElt) != chiffresNo_) appliquerSpec();
}

void FileList::sectionRedimensionnee(int col, int largeur) {
  if (applique_ || col < 0 || col >= FileListRow::ColNomComplet || specLargeurs_.isEmpty()) return;
  // A column the user drags keeps its width; the "*" columns take what is left.
  if (specLargeurs_[col] == QLatin1String("*")) return;
  specLargeurs_[col] = QString::number(largeur);
  appliquerSpec();
}

QString FileList::largeursColonnes() const {
  if (specLargeurs_.isEmpty()) return QString::fromLatin1(DefLargeColListFich);
  return specLargeurs_.join(u',');
}

// ---------------------------------------------------------------------------
// Clipboard and cell clicks

int FileList::modeCopie(Qt::KeyboardModifiers k, bool contextuel) {
  const bool alt = k & Qt::AltModifier, shift = k & Qt::ShiftModifier, ctrl = k & Qt::ControlModifier;
  if (alt && !shift) return 1;
  if (alt && shift) return 2;
  if (ctrl && shift) return 3;
  if (ctrl) return 4;
  if (contextuel) return 5;
  return 0;
}

QString FileList::texteCopieListe(int mode) const {
  if (!vue_) return {};
  QString texte;
  const QItemSelectionModel* sm = vue_->selectionModel();
  const int n = modele_->rowCount();
  for (int i = 0; i < n; ++i) {
    if (!sm->isRowSelected(i, {})) continue;
    if (!rangeeEnPlace(i)) continue;
    const FileListRow& r = modele_->rangee(i);
    const QString ext = r.genre == FileListRow::Genre::Fichier ? r.extension : QString();
    QString elt = eltDeRangee(i);
    switch (mode) {
      case 1: texte += cheminShell(elt); break;
      case 2: texte += elt; break;
      case 3: texte += r.nom; break;
      case 4: texte += r.nom + ext; break;
      case 5: texte += ext; break;
      default: texte += r.chemin; break;
    }
    texte += u'\n';
  }
  if (!texte.isEmpty()) texte.chop(1);
  return texte;
}

void FileList::PushButtPressPapList_Pressed(bool contextuel) {
  const QString texte = texteCopieListe(modeCopie(platform::keyState(), contextuel));
  if (texte.isEmpty()) {
    jouer(QStringLiteral("Whit"));
    return;
  }
  jouer(QStringLiteral("Bip"));
  if (hooks.PressPapTxt) hooks.PressPapTxt(texte);
  else QGuiApplication::clipboard()->setText(texte);
}

bool FileList::ListBoxFich_CellPressed(int row, int column, bool contextuel) {
  if (!Fncts::DrapMenu) return false;
  if (column != FileListRow::ColChemin && column != FileListRow::ColDate) return false;
  if (row < 0 || row >= modele_->rowCount()) return false;
  const bool ctrl = platform::controlKeyDown(), alt = platform::altKeyDown();
  const QString elt = eltDeRangee(row);
  // In place, and the path shown still leads back to that same item.
  const bool enPlace = rangeeEnPlace(row);
  if (column == FileListRow::ColChemin) {
    if (enPlace && (ctrl || contextuel)) {
      jouer(QStringLiteral("Bip"));
      const QString t = alt ? cheminShell(elt) : modele_->rangee(row).chemin;
      if (hooks.PressPapTxt) hooks.PressPapTxt(t);
      else QGuiApplication::clipboard()->setText(t);
    } else if (enPlace && alt) {
      if (hooks.RevealEltFinder) hooks.RevealEltFinder(elt);
      else platform::revealInFileManager(elt);
    } else if (!enPlace && alt) {
      beep(1);
    }
    return false;
  }
  if (enPlace && (ctrl || contextuel)) {
    // The element's present date on disk; an unreadable one gives a beep and 1970.
    std::optional<QDateTime> lue;
    if (hooks.LireDateModif) {
      lue = hooks.LireDateModif(elt);
    } else if (const platform::QuickStat st = etat(elt); st.exists) {
      lue = QDateTime::fromSecsSinceEpoch(st.mtimeSec);
    }
    if (lue) jouer(QStringLiteral("Bip"));
    else beep(1);
    const QDateTime d = lue.value_or(QDateTime::fromSecsSinceEpoch(0));
    if (hooks.SetDateModifFich) hooks.SetDateModifFich(d);
    if (hooks.RadGrpModifDate && hooks.RadGrpModifDate() == 1) {
      if (hooks.RedessTxtFdate) hooks.RedessTxtFdate(1);
      if (hooks.ChangeReglage) hooks.ChangeReglage();
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// The view

void FileList::attacherVue(QTableView* v) {
  vue_ = v;
  v->setModel(modele_);
  v->setSelectionBehavior(QAbstractItemView::SelectRows);
  v->setSelectionMode(QAbstractItemView::ExtendedSelection);
  v->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  v->setDragEnabled(false);
  v->setDragDropMode(QAbstractItemView::DropOnly);
  v->setAcceptDrops(true);
  v->viewport()->setAcceptDrops(true);
  v->verticalHeader()->setVisible(false);
  v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  v->verticalHeader()->setDefaultSectionSize(QFontMetrics(v->font()).height() + 4);
  v->installEventFilter(this);
  vueFiltree_ = v;
  v->setWordWrap(false);
  // Cut in the middle: a long path keeps its file name in view.
  v->setTextElideMode(Qt::ElideMiddle);
  connect(modele_, &QAbstractItemModel::rowsInserted, this, &FileList::nombreRangeesChange);
  connect(modele_, &QAbstractItemModel::modelReset, this, &FileList::nombreRangeesChange);
  // The extensions are measured in the list's font as they come; the column
  // follows the widest once each batch of rows is in.
  mesurerExtensions();
  connect(modele_, &FileListModel::plusLargeExtChangee, this, &FileList::appliquerSpec);
  QHeaderView* h = v->horizontalHeader();
  h->setMinimumSectionSize(10);
  h->setSectionsMovable(false);
  h->setStretchLastSection(false);
  for (int c = FileListRow::ColNomComplet; c < FileListRow::NbCols; ++c) v->setColumnHidden(c, true);
  connect(h, &QHeaderView::sectionResized, this,
          [this](int col, int, int largeur) { sectionRedimensionnee(col, largeur); });
  v->setSortingEnabled(true);
  h->setSortIndicator(0, Qt::AscendingOrder);
  appliquerLargeurs(QString::fromLatin1(DefLargeColListFich));
  const QColor fond = v->palette().color(QPalette::Window);
  modele_->setApparenceSombre(fond.lightness() < 128);
  v->viewport()->installEventFilter(this);
  viewportFiltre_ = v->viewport();

  auto bouton = [&](const char* nom) { return qobject_cast<QAbstractButton*>(enfant(nom)); };
  if (auto* b = bouton("PushButtAddFich"))
    connect(b, &QAbstractButton::clicked, this, [this] { ActButtAddFich(); });
  if (auto* b = bouton("PushButtAddDoss"))
    connect(b, &QAbstractButton::clicked, this, [this] { ActButtAddDoss(); });
  if (auto* b = bouton("PushButtReordNoList"))
    connect(b, &QAbstractButton::clicked, this, &FileList::PushButtReordNoList_Pressed);
  if (auto* b = bouton("PushButtPressPapList")) {
    connect(b, &QAbstractButton::clicked, this, [this] { PushButtPressPapList_Pressed(false); });
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(b, &QWidget::customContextMenuRequested, this, [this] { PushButtPressPapList_Pressed(true); });
  }
  if (auto* b = bouton("PushButtDelElt"))
    connect(b, &QAbstractButton::clicked, this, &FileList::PushButtDelElt_Pressed);
  if (auto* b = bouton("PushButtDelList")) {
    connect(b, &QAbstractButton::clicked, this, &FileList::PushButtDelList_Pressed);
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(b, &QWidget::customContextMenuRequested, this, [this, b](const QPoint& pos) {
      QMenu* m = PushButtDelList_ConstructContextualMenu(b);
      m->setAttribute(Qt::WA_DeleteOnClose);
      m->popup(b->mapToGlobal(pos));
    });
  }
}

bool FileList::eventFilter(QObject* obj, QEvent* ev) {
  if (obj == viewportFiltre_) {
    switch (ev->type()) {
      case QEvent::DragEnter: {
        auto* e = static_cast<QDragEnterEvent*>(ev);
        QWidget* v = voile();
        QWidget* par = v ? v->parentWidget() : nullptr;
        const QPoint o = par && par->isAncestorOf(vue_) ? vue_->mapTo(par, QPoint(0, 0)) : vue_->pos();
        AffCanvDrag(o.x(), o.y(), vue_->width(), vue_->height());
        e->acceptProposedAction();
        return true;
      }
      case QEvent::DragMove:
        static_cast<QDragMoveEvent*>(ev)->acceptProposedAction();
        return true;
      case QEvent::DragLeave:
        AffCanvDrag(0, 0, -1, -1);
        return true;
      case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(ev);
        e->acceptProposedAction();
        const QList<QUrl> urls = e->mimeData() ? e->mimeData()->urls() : QList<QUrl>();
        ListBoxFich_DropObject(urls);
        return true;
      }
      case QEvent::Resize:
        appliquerSpec();  // "*" and "%" columns follow the list's width
        return false;
      case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(ev);
        const QModelIndex ix = vue_->indexAt(e->position().toPoint());
        if (ix.isValid()) ListBoxFich_CellPressed(ix.row(), ix.column(), e->button() == Qt::RightButton);
        return false;
      }
      default: break;
    }
    return false;
  }
  if (obj == vueFiltree_ && ev->type() == QEvent::PaletteChange) {
    // Light or dark appearance: the lightness of the window colour.
    modele_->setApparenceSombre(FondRangees::sombre(vue_->palette()));
    return false;
  }
  if (obj == vueFiltree_ && ev->type() == QEvent::FontChange) {
    // The user's list font: rows follow its height.
    vue_->verticalHeader()->setDefaultSectionSize(QFontMetrics(vue_->font()).height() + 4);
    mesurerExtensions();
    appliquerSpec();  // numbers, extensions and dates in the new font
    return false;
  }
  if (obj == canvDrag_ && ev->type() == QEvent::Paint && !dynamic_cast<VoileDrag*>(canvDrag_.data())) {
    QPainter p(canvDrag_);
    CanvDrag_Paint(p, canvDrag_->rect());
    return true;
  }
  return false;
}
