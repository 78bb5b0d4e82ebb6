#include "mainwindow/PasseLignes.h"

#include <QStringList>
#include <QStringView>
#include <algorithm>

#include "engine/Apercu.h"
#include "platform/ItemFlags.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/PlacedItem.h"
#include "util/LaisseSous.h"
#include "util/RunReport.h"

namespace {
// Rows that follow a renamed folder along with each row of a processing pass:
// a few milliseconds at most, so a slice still ends on time.
constexpr size_t LotSuivis = 256;
// The items held by the rows done, let go of together: few enough descriptors
// open at once, and one close for them all.
constexpr size_t LotTenus = 32;

// `debut` then `texte` past its first `n` characters, in one allocation of
// the right size: 100,000 rows may follow one folder, and a string grown by
// appending spent most of that time in the allocator.
QString changerDebut(const QString& texte, qsizetype n, const QString& debut) {
  QString r;
  r.reserve(debut.size() + texte.size() - n);
  r.append(QStringView(debut)).append(QStringView(texte).mid(n));
  return r;
}
}  // namespace

PasseLignes::PasseLignes(LignesPasse& lignes, SourceOptions options)
    : lignes_(lignes), source_(std::move(options)) {}

PasseLignes::~PasseLignes() = default;

const OptionsRenommage& PasseLignes::options(std::optional<OptionsRenommage>& lues, bool traitement) const {
  // Outside a pass or a batch of new rows the options are read afresh.
  return optionsPasse_ ? *optionsPasse_ : optionsLot_ ? *optionsLot_ : lues.emplace(source_(traitement));
}

// ---------------------------------------------------------------------------
// The open folder

void PasseLignes::preparerDossier(const QString& parent) {
  // Rows of one folder follow each other: the folder is opened once for them
  // (within a pass, once per slice), and what it is then read once.
  if (parent == dernierDossier_ && dossier_.ok()) return;
  libererDeparts();
  dernierDossier_ = parent;
  dernierDossierEnc_ = Disque::Encoder(parent);
  if (!dernierDossierEnc_.endsWith('/')) dernierDossierEnc_ += '/';
  dossier_.open(parent);
}

int PasseLignes::rangeesDuDossier(int p, int n) const {
  const int fin = std::min(lignes_.nombre(), p + n);
  int q = p;
  while (q < fin && platform::parentPath(lignes_.element(q)) == dernierDossier_) ++q;
  return q - p;
}

bool PasseLignes::estEnPlace(const platform::ItemPlace& place, const Disque::Info& info, bool traitement) const {
  // Nothing known of what the row held, another folder at its folder's path,
  // another item under its name (where names own their numbers, one that
  // looks otherwise than the row's did): not the row's element.
  return platform::placeHoldsNow(place, dossier_.identity(), info.identity(), info.look(), dossier_.fd(),
                                 traitement ? platform::ItemUse::Change : platform::ItemUse::Read);
}

Disque::Info PasseLignes::lireEnPlace(const QString& elt, const platform::ItemPlace& place, bool& enPlace,
                                      bool traitement, Disque::Tenu* tenu) {
  // One path step in the open folder rather than the whole path.
  preparerDossier(platform::parentPath(elt));
  Disque::Info info;
  vuParNom_ = false;
  if (dossier_.ok()) {
    const QByteArray nom = Disque::Encoder(platform::itemName(elt));
    if (tenu) {
      *tenu = Disque::TenirDans(dossier_.fd(), nom);
      info = tenu->opened();
    } else {
      info = Disque::LireInfoDans(dossier_.fd(), nom, &vu_);
    }
    vuParNom_ = !tenu && info.exists;
  }
  enPlace = estEnPlace(place, info, traitement);
  return info;
}

void PasseLignes::fermerDossier() {
  // The folder may be renamed, removed or swapped once the work ends: it is
  // found again by its path, and checked again. The old name waiting there
  // goes first: the folders' dates are set again after it.
  libererDeparts();
  dossier_.close();
  dernierDossier_.clear();
}

// ---------------------------------------------------------------------------
// New rows

void PasseLignes::debutLotNouvelles() { optionsLot_ = source_(false); }

void PasseLignes::finLotNouvelles() {
  optionsLot_.reset();
  fermerDossier();
}

bool PasseLignes::apercuNouvelle(const QString& elt, const QString& nom, bool doss, bool alias, bool invisible,
                                 int row, const Disque::Info* lu, const platform::FolderNames* noms, int aVenir) {
  // A new row's lock flag is the element's, read with the information its preview needs.
  // What the caller has just read serves once, for this preview only; every pass reads again.
  const bool seule = !dossierOuvert();
  const platform::ItemPlace place = row >= 0 && row < lignes_.nombre() ? lignes_.place(row) : platform::ItemPlace();
  bool enPlace = false;
  Disque::Info info;
  if (lu) {
    preparerDossier(platform::parentPath(elt));
    info = *lu;
    enPlace = estEnPlace(place, info, false);
  } else {
    info = lireEnPlace(elt, place, enPlace, false);
  }
  bool probleme = true;
  // An element that could not be read when it was added gets the preview of
  // an element that cannot be read ("∆"); one whose folder or item changed
  // since is a vanished row.
  if (place.known() && !enPlace) marquerManquante(row);
  else probleme = apercu(elt, nom, doss, alias, info.isLocked, invisible, row, info, noms, aVenir);
  if (seule) fermerDossier();
  return probleme;
}

// ---------------------------------------------------------------------------
// Preview and processing of one row

bool PasseLignes::apercu(const QString& elt, const QString& nom, bool doss, bool alias, bool verrouille,
                         bool invisible, int row, const Disque::Info& info, const platform::FolderNames* noms,
                         int aVenir) {
  if (row < 0 || row >= lignes_.nombre()) return true;
  const FileListRow& r = lignes_.rangee(row);
  EntreeLigne e;
  e.nom = nom;
  e.dossier = doss;
  e.alias = alias;
  e.verrouille = verrouille;
  e.invisible = invisible;
  preparerDossier(platform::parentPath(elt));
  const QByteArray& dossier = dernierDossierEnc_;
  const int dossierFd = dossier_.fd();
  if (alias && !doss)
    e.cibleAliasTrouvee = dossierFd >= 0 ? Disque::CibleTrouveeDans(dossierFd, Disque::Encoder(platform::itemName(elt)))
                                         : Disque::CibleTrouvee(elt);
  if (info.exists) e.mtime = info.mtimeSec;
  e.numero = r.no;
  e.statutActuel = r.statut;
  std::optional<OptionsRenommage> lues;
  const OptionsRenommage& o = options(lues);
  ColonnesLigne c = ApercuLigne(e, o.nom, o.apercu, [&](const QString& f, bool casseSeule) {
    const QByteArray nomF = Disque::Encoder(f);
    // Within a preview pass, the folder's names read once answer for all its
    // rows; so they do for the rows the list still adds from its elements
    // named one by one (as many as a file manager hands over).
    if (!noms && optionsPasse_ && dossierFd >= 0)
      noms = nomsDossiers_.pour(dernierDossier_, dossierFd, [&](int n) { return rangeesDuDossier(row, n); });
    else if (!noms && aVenir > 1 && dossierFd >= 0)
      noms = nomsDossiers_.pour(dernierDossier_, dossierFd, [aVenir](int n) { return std::min(n, aVenir); });
    // Not there when the folder was listed: no item bears that name. Otherwise
    // (or not listed) the disk says, as it is now.
    if (noms && !noms->mayHold(nomF)) return false;
    if (casseSeule) {
      // Only another item (not the element seen through a case-folding disk) collides.
      const Disque::Info autre = dossierFd >= 0 ? Disque::LireInfoDans(dossierFd, nomF) : Disque::LireInfo(dossier + nomF);
      return autre.exists && !info.identity().matches(autre.identity());
    }
    // The probe looks the name up in the open folder: one path step, not the
    // whole path. (By the path only for a row that could not be read when it
    // was added: its folder may be gone.)
    if (dossierFd >= 0) return Disque::ExisteDans(dossierFd, nomF);
    return Disque::Existe(dossier + nomF);
  });
  // The row keeps the kind, lock and hidden states the preview was given; the marks are made when shown.
  using Genre = FileListRow::Genre;
  const Genre genre = doss ? Genre::Dossier : !alias ? Genre::Fichier : e.cibleAliasTrouvee ? Genre::Alias
                                                                                             : Genre::AliasPerdu;
  lignes_.appliquerColonnes(
      row, {genre, verrouille ? FileListRow::Verrou::Ferme : FileListRow::Verrou::Ouvert, invisible, std::move(c.c3),
            genre == Genre::Fichier ? std::move(c.c4) : QString(), std::move(c.c5), std::move(c.c6),
            std::move(c.c7), c.dateSec});
  return c.probleme;
}

bool PasseLignes::traiter(const QString& elt, bool doss, bool verrouille, int row, const ElementLu& lu) {
  // The folder-window settings of the appearance window are kept, not
  // applied: no Linux file manager has them, so folders get no hook.
  std::optional<OptionsRenommage> lues;
  const ReglagesTraitement& rt = options(lues, true).traitement;
  const QString W = lignes_.rangee(row).nomComplet;
  // What killed runs left in the folder is met before its rows are renamed
  // (once: a look-up for the rows after the first): a row delete or a probe
  // leaves it on any file system.
  balayage_.meet(dossier_);
  const ResultatTraitement res = TraiterFichDisque(elt, W, doss, verrouille, rt, lu);
  if (!res.autreNonRemis.isEmpty()) nonRemis_.push_back({res.autreNonRemis, platform::itemName(elt)});
  laisses_ << res.laisses;
  if (res.renomme) {
    // The row and the element follow the new name even when a later step
    // failed, so the next pass still finds it.
    lignes_.modifierRangee(row, [&](FileListRow& r) { r.chemin = Disque::CheminAffiche(res.chemin, doss); });
    lignes_.suivreRenommage(row, res.chemin, res.etat.isFolder);
    if (res.renumerote.known()) lignes_.suivreElement(row, res.renumerote, {});
    if (doss) {
      // The open folder may lie inside the renamed one: look it up again by its new path.
      fermerDossier();
      // The rows of items inside a renamed folder follow it too, so that the
      // rest of the pass still finds them.
      suivreDescendants(elt, res.chemin);
    }
  }
  // The row's folder changed (its rename, or what the ways around made and
  // removed there): a date this pass gave that folder is set again.
  if (!datesDossiers_.isEmpty()) {
    const QString parent = platform::parentPath(res.renomme ? res.chemin : elt);
    if (datesDossiers_.contains(parent)) aRedater_.insert(parent);
  }
  if (doss && res.dateFixee) datesDossiers_.insert(platform::withoutFinalSlash(res.chemin), {row, res.dateMs});
  // The date the pass gave is the one the row's item is seen with from now
  // on, as the date step read it back (whole seconds).
  if (res.dateFixee)
    lignes_.suivreElement(row, {}, lignes_.place(row).seen.modifiedAt(SecondesDeDate(res.dateMs)));
  // The lock mark follows the element's real state after the lock steps, so
  // that the next pass unlocks or locks what really is locked or not.
  // (A row found missing keeps its "?" until a preview pass reads it again.)
  const Disque::Info& apres = res.etat;
  lignes_.modifierRangee(row, [&](FileListRow& r) {
    if (res.marquer) r.statut = StatutProbleme;
    if (apres.exists) r.verrou = apres.isLocked ? FileListRow::Verrou::Ferme : FileListRow::Verrou::Ouvert;
  });
  // What had to stay under a name the user did not give is said in the
  // pass's report, even after a row that went well.
  return res.probleme || !res.laisses.isEmpty();
}

bool PasseLignes::traiterPosition(int p, bool traitement) {
  if (traitement) {
    // This row first follows the folders renamed before it, then a few others do.
    suivreEnAttente(p);
    avancerSuivis(LotSuivis);
  }
  const QString elt = lignes_.element(p);
  // The element is read in its folder, kept open for the rows of that folder
  // (one name looked up, not the whole path), and must be the item, in the
  // folder, that the row was added with; the processing steps go through the
  // same folder.
  const bool seule = !dossierOuvert();
  bool enPlace = false;
  // A processing pass that dates or locks holds each item from this read on:
  // one descriptor, checked here, serves those steps.
  Disque::Tenu tenu;
  Disque::Tenu* tenir = traitement && tenir_ ? &tenu : nullptr;
  const Disque::Info info = elt.isEmpty() ? Disque::Info() : lireEnPlace(elt, lignes_.place(p), enPlace, traitement, tenir);
  const bool probleme = traiterLue(p, traitement, elt, info, enPlace, tenu.ok() ? &tenu : nullptr);
  if (tenu.ok()) garderTenu(std::move(tenu));
  if (seule) {
    libererTenus();
    fermerDossier();
  }
  return probleme;
}

void PasseLignes::garderTenu(Disque::Tenu&& tenu) {
  tenus_.push_back(std::move(tenu));
  if (tenus_.size() >= LotTenus) libererTenus();
}

void PasseLignes::libererTenus() {
  if (!tenus_.empty()) Disque::LibererTenus(tenus_);
}

bool PasseLignes::traiterLue(int p, bool traitement, const QString& elt, const Disque::Info& info, bool enPlace,
                             Disque::Tenu* tenu) {
  const FileListRow& r = lignes_.rangee(p);
  const bool present = enPlace && Disque::CheminAffiche(elt, info.isFolder) == r.chemin;
  if (!present) {
    marquerManquante(p);
    return true;
  }
  bool doss, alias, verr, invis;
  if (r.manquant || r.verrou == FileListRow::Verrou::Inconnu) {
    // Back after having vanished: its marks were lost, read them from the disk.
    lignes_.modifierRangee(p, [](FileListRow& r) { r.manquant = false; });
    doss = info.isFolder;
    alias = info.isLink;
    verr = info.isLocked;
    invis = platform::isHidden(elt);
  } else {
    doss = r.genre == FileListRow::Genre::Dossier;
    alias = r.genre == FileListRow::Genre::Alias || r.genre == FileListRow::Genre::AliasPerdu;
    // The lock state is read from the disk, where it is free (the element was
    // just read): a lock changed by a pass or outside the program is seen.
    verr = info.isLocked;
    invis = r.invisible;
  }
  if (!traitement) return apercu(elt, platform::itemName(elt), doss, alias, verr, invis, p, info);
  if (invis) return false;
  // The whole lstat of that read, when it was one by name.
  const struct stat* vu = vuParNom_ ? &vu_ : nullptr;
  return traiter(elt, doss, verr, p, ElementLu{info, dossier_.fd(), tenu, &departs_, dossier_.identity(), vu});
}

void PasseLignes::marquerManquante(int p) {
  lignes_.modifierRangee(p, [](FileListRow& r) { r.manquant = true; });
  lignes_.appliquerColonnes(p, {FileListRow::Genre::Fichier, FileListRow::Verrou::Inconnu, false, MarqueManquant,
                                QString(), QString(), StatutProbleme, MarqueManquant, 0});
}

void PasseLignes::marquerNonAtteinte(int p) {
  lignes_.modifierRangee(p, [](FileListRow& r) {
    r.statut = StatutProbleme;
    r.nomComplet = MarqueManquant;
  });
}

// ---------------------------------------------------------------------------
// The pass's steps

void PasseLignes::debutPasse(bool traitement) {
  nomsDossiers_.vider();
  optionsPasse_ = source_(traitement);
  const ReglagesTraitement& rt = optionsPasse_->traitement;
  tenir_ = traitement && (rt.modifDate == DateFixe || rt.modifDate == DateDecaler || rt.verrouil == VerrouFermer);
  enfants_.clear();
  datesDossiers_.clear();
  aRedater_.clear();
  suivis_.clear();
  aSuivre_.clear();
  prochainSuivi_ = 0;
  attente_.clear();
  if (!traitement) return;
  nonRemis_.clear();
  laisses_.clear();
  balayage_ = {};
  const int n = lignes_.nombre();
  attente_.assign(size_t(n), 0);
  // Rows by the folder that holds their element, for the rows that must follow
  // a folder renamed by this pass.
  // Rows of one folder mostly follow each other: their folder's key is made
  // and looked up once for them, not once per row (this runs before the
  // first slice, while the interface waits).
  QString cle;
  QList<int>* rangs = nullptr;
  for (int p = 0; p < n; ++p) {
    const QString elt = lignes_.element(p);
    if (elt.isEmpty()) continue;
    const qsizetype fin = elt.lastIndexOf(u'/');
    if (!rangs || fin <= 0 || fin != cle.size() || QStringView(elt).left(fin) != cle) {
      cle = platform::parentPath(elt);
      rangs = &enfants_[cle];
    }
    rangs->append(p);
  }
}

bool PasseLignes::finTranche() {
  // Between slices other programs may move the folder: it is opened again by
  // its path, and checked again.
  libererTenus();
  const qsizetype laissesAvant = laisses_.size();
  fermerDossier();
  const bool probleme = redaterDossiers() || laisses_.size() > laissesAvant;
  lignes_.finLot();
  return probleme;
}

bool PasseLignes::redaterDossiers() {
  bool probleme = false;
  for (const QString& dossier : std::as_const(aRedater_)) {
    const auto it = datesDossiers_.constFind(dossier);
    if (it == datesDossiers_.cend()) continue;
    const int rangee = it->rangee;
    const bool valide = rangee >= 0 && rangee < lignes_.nombre();
    // Reached as its own row is: in its folder checked, never through a link.
    const platform::ItemPlace place = valide ? lignes_.place(rangee) : platform::ItemPlace();
    const platform::PlacedItem d(dossier, place, platform::ItemUse::Read);  // its date alone changes
    if (d.ok() && RefixerDate(d.folderFd(), d.name(), place.item, it->dateMs)) continue;
    probleme = true;
    if (valide) lignes_.modifierRangee(rangee, [](FileListRow& r) { r.statut = StatutProbleme; });
  }
  aRedater_.clear();
  return probleme;
}

void PasseLignes::finPasse() {
  // The rows a stopped pass did not reach still follow their folders.
  avancerSuivis(aSuivre_.size());
  libererTenus();
  fermerDossier();
  nomsDossiers_.vider();
  optionsPasse_.reset();
  enfants_.clear();
  datesDossiers_.clear();
  aRedater_.clear();
  attente_.clear();
}

QString PasseLignes::explicationProblemes() const {
  QString explication;
  if (!nonRemis_.empty()) {
    QStringList lignes;
    for (const NonRemis& n : nonRemis_)
      lignes << RapportFin::ligneChemin(QString(), n.chemin, QStringLiteral(" (son nom était « %1 »)").arg(n.nom));
    explication = QStringLiteral("Un autre programme a mis des éléments à la place d'éléments de la liste pendant "
                                 "leur renommage : ceux-ci ont reçu le nouveau nom et n'ont pas pu reprendre le "
                                 "leur.\n") +
                  RapportFin::montreLignes(lignes);
  }
  return LaisseSous::avecLignes(explication, laisses());
}

void PasseLignes::libererDeparts() {
  if (!departs_.waiting()) {
    departs_.letGo();
    return;
  }
  const QByteArray nom = departs_.name();
  QByteArray reste;
  // It could not go: back under its old name (a second name of the file
  // renamed), or still under the private name. Either is said.
  if (departs_.release(&reste) != 0)
    laisses_ << platform::joinPath(dernierDossier_, platform::decodeName(reste.isEmpty() ? nom : reste));
}

// ---------------------------------------------------------------------------
// Rows that follow a renamed folder

void PasseLignes::suivreDescendants(const QString& ancien, const QString& nouveau) {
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

void PasseLignes::suivreEnAttente(int p) {
  if (p < 0 || size_t(p) >= attente_.size() || attente_[size_t(p)] == 0) return;
  const size_t premier = size_t(attente_[size_t(p)] - 1);
  attente_[size_t(p)] = 0;
  if (p >= lignes_.nombre()) return;
  // In the order of the renames: a folder renamed inside one renamed before
  // is known by the path the first rename gave it.
  for (size_t k = premier; k < suivis_.size(); ++k) {
    const Suivi& s = suivis_[k];
    const QString elt = lignes_.element(p);
    if (!elt.startsWith(s.avant)) continue;
    // The row's own kind (its shown path ends with "/" for a folder): no need to read the disk.
    const bool dossier = lignes_.rangee(p).chemin.endsWith(u'/');
    const QString nouveau = changerDebut(elt, s.avant.size(), s.apres);
    lignes_.suivreRenommage(p, nouveau, dossier);
    // A file's shown path is its path: both share one string.
    lignes_.modifierRangee(p, [&](FileListRow& r) {
      if (r.chemin.startsWith(s.avant))
        r.chemin = r.chemin == elt ? nouveau : changerDebut(r.chemin, s.avant.size(), s.apres);
    });
  }
}

void PasseLignes::avancerSuivis(size_t lot) {
  for (size_t fait = 0; fait < lot && prochainSuivi_ < aSuivre_.size(); ++fait)
    suivreEnAttente(aSuivre_[prochainSuivi_++]);
  if (prochainSuivi_ < aSuivre_.size()) return;
  // None waits any more.
  suivis_.clear();
  aSuivre_.clear();
  prochainSuivi_ = 0;
}
