#include "elementops/CommandesLignes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <optional>

#include "app/App.h"
#include "app/PlaySound.h"
#include "app/PressPap.h"
#include "app/RevealElt.h"
#include "elementops/ChecksumFichier.h"
#include "elementops/FichierChecksum.h"
#include "elementops/InfoElement.h"
#include "elementops/LigneElement.h"
#include "elementops/OperationsElement.h"
#include "elementops/RapportChecksum.h"
#include "elementops/TravailElement.h"
#include "platform/CopyDestination.h"
#include "platform/Delete.h"
#include "platform/Leftovers.h"
#include "platform/HeldFolder.h"
#include "platform/ItemFlags.h"
#include "platform/KeyState.h"
#include "platform/PlacedItem.h"
#include "platform/PathText.h"
#include "platform/RegularFile.h"
#include "texts/Localisation.h"
#include "util/AlgosHash.h"
#include "util/DevMessage.h"
#include "util/ItemPaths.h"
#include "util/LaisseSous.h"
#include "util/Sounds.h"
#include "widgets/Dialogs.h"

namespace ElementOps {

namespace {
constexpr int ColChemin = 1, ColVerr = 2, ColNom = 3, ColExt = 4;
const QString MarqueDossier = QStringLiteral("ƒ");
const QString MarqueAlias = QStringLiteral("»");

void bip(qint16 n = 1) { Fncts::BeepNbT(n); }

// The rows' boxes end the command on "Annuler", or when nobody answered; any
// other answer goes on to the next row, a close in the title bar too.
bool suiteDemandee(Fncts::Reponse r) { return r != Fncts::Reponse::Annuler && r != Fncts::Reponse::Personne; }

QString textePressePapiers() {
  const QClipboard* c = QGuiApplication::clipboard();
  const QMimeData* m = c ? c->mimeData() : nullptr;
  return m && m->hasText() ? m->text() : QString();
}

// The normal or special algorithm of the preferences; an unknown name
// (the file is read without a check) is "SHA-256", with three beeps.
QString algoReglage(const QString& nom) {
  bool inconnu = false;
  const QString algo = AlgosHash::connu(nom, &inconnu);
  if (inconnu) bip(3);
  return algo;
}
}  // namespace

// One selected-row pass. The rows are those selected when it starts; the
// list cannot lose rows meanwhile (its dialogs are modal, and the checksum
// pass keeps the interface busy).
struct CommandesLignes::Passe {
  bool information = true;
  std::vector<int> rangees;
  size_t suivante = 0;
  EssaisChecksum essais;
};

CommandesLignes::CommandesLignes(std::unique_ptr<ListeElements> liste, QObject* parent)
    : QObject(parent), liste_(std::move(liste)) {
  setObjectName(QStringLiteral("CommandesLignes"));
}

CommandesLignes::~CommandesLignes() = default;

CommandesLignes::Cibles CommandesLignes::cibles(const std::vector<int>& rangees) const {
  Cibles c;
  for (int r : rangees) {
    const QString e = liste_->element(r);
    const platform::ItemPlace place = liste_->place(r);
    if (e.isEmpty() || !place.known()) {
      c.absentes << liste_->cellule(r, ColChemin);
      continue;
    }
    c.rangees.push_back(r);
    c.elements << e;
    c.places << place;
  }
  return c;
}

void CommandesLignes::conclure(bool echec, const char* son, const QStringList& laisses) {
  LaisseSous::direSansTemoin(laisses);
  if (echec) {
    bip();
    Fncts::MyDialogBox(Localisation::Txt_CertainsEltSelPb(), LaisseSous::lignes(laisses), Localisation::Btn_Ok(),
                       QString(), QString(), Fncts::DlgInfo, liste_->fenetre(), true);
    return;
  }
  Fncts::PlayT(QString::fromLatin1(son), true);
  // Done, yet something stays under a name the user did not give: a box of its own.
  if (!laisses.isEmpty())
    Fncts::MyDialogBox(LaisseSous::lignes(laisses), QString(), Localisation::Btn_Ok(), QString(), QString(),
                       Fncts::DlgInfo, liste_->fenetre(), true);
}

// ---------------------------------------------------------------- File menu

void CommandesLignes::EltsSelCopy() { versDossier(true, false); }

void CommandesLignes::EltsSelAlias(bool raccourci) { versDossier(false, raccourci); }

void CommandesLignes::versDossier(bool copie, bool raccourci) {
  const std::vector<int> selection = liste_->rangeesSelectionnees();
  if (selection.empty()) return bip();
  const QString dossier = Fncts::MyDialogFolder(App::instance()->reglages().DerEltSelect,
                                                Localisation::Txt_ChoisirDossDest(), nullptr, true);
  if (dossier.isEmpty()) return;
  // Every copy or link goes into the folder as chosen, held open for the whole run.
  const platform::ItemIdentity choisi = platform::identityOf(dossier, true);
  const Cibles c = cibles(selection);
  const bool absentes = !c.absentes.isEmpty();
  QPointer<CommandesLignes> self(this);
  // How many were not made, and what stays in the folder under names the user did not give.
  struct VersDossier {
    int nonFaits = 0;
    QStringList laisses;
  };
  TravailElement::occuper();
  TravailElement::lancer<VersDossier>(
      [elements = c.elements, places = c.places, dossier, choisi, copie, raccourci](ContexteTravail& ctx) {
        VersDossier v;
        std::optional<platform::CopyDestination> copies;
        platform::HeldFolder liens;
        // What killed runs left in the folder goes first, or is said.
        platform::FolderSweep balayage;
        if (copie) copies.emplace(dossier, choisi);
        else if (liens.open(dossier, choisi)) balayage.meet(liens);
        for (qsizetype i = 0; i < elements.size(); ++i) {
          // Once stopped, what is left is not done.
          if (ctx.arret()) {
            ++v.nonFaits;
            continue;
          }
          // The element as the row added it, or nothing: copied from its
          // folder held now; a link names it by its path, checked just before.
          const bool fait =
              copie ? copies->copy(platform::PlacedItem(elements[i], places[i]), {}, nullptr, TravailElement::arret())
                    : liens.ok() && creerAlias(elements[i], places[i], liens, raccourci) == 0;
          if (!fait) ++v.nonFaits;
        }
        v.laisses = copie ? copies->left() : balayage.left();
        return v;
      },
      [self, absentes](VersDossier v) {
        TravailElement::liberer();
        if (self) self->conclure(absentes || v.nonFaits > 0, "Bop", v.laisses);
      });
}

void CommandesLignes::EltsSelSupp() {
  const std::vector<int> selection = liste_->rangeesSelectionnees();
  if (selection.empty()) return bip();
  bip();
  if (Fncts::MyDialogBox(Localisation::Txt_SurEffEltsSel(), QString(), Localisation::Btn_Supp(),
                         Localisation::Btn_NePasSupp(), QString(), Fncts::DlgInfo, nullptr, true) !=
      Fncts::Reponse::Action)
    return;
  // Only the elements as their rows added them: a row whose element moved,
  // or whose folder or item is another now, is kept and nothing is touched.
  const Cibles c = cibles(selection);
  QPointer<CommandesLignes> self(this);
  TravailElement::occuper();
  // Which rows' elements went, and where removals left items under private names.
  struct Suppressions {
    std::vector<char> faites;
    QStringList laisses;
  };
  TravailElement::lancer<Suppressions>(
      [elements = c.elements, places = c.places](ContexteTravail& ctx) {
        // One after another: on a file system where every call is a round
        // trip, each removal then spares two of them (platform/Delete.h).
        platform::ChosenRemovals retraits(TravailElement::arret());
        platform::PlacedItem element;  // held once for the rows of one folder
        // What killed runs left in each folder goes first, or is said.
        platform::FolderSweep balayage;
        // Once stopped, the rows left are not done.
        for (qsizetype i = 0; i < elements.size() && !ctx.arret(); ++i) {
          element.open(elements[i], places[i]);
          balayage.meet(element.folder());
          retraits.remove(element);
        }
        retraits.finish();
        Suppressions s;
        s.faites.reserve(size_t(elements.size()));
        for (qsizetype i = 0; i < elements.size(); ++i) s.faites.push_back(retraits.gone(size_t(i)));
        s.laisses = balayage.left() + retraits.left();
        return s;
      },
      [self, c](Suppressions s) {
        TravailElement::liberer();
        if (!self) return;
        bool echec = !c.absentes.isEmpty();
        std::vector<int> retirees;
        for (size_t i = 0; i < s.faites.size(); ++i) {
          // The rows of failed deletions stay.
          if (s.faites[i] && self->liste_->element(c.rangees[i]) == c.elements[qsizetype(i)])
            retirees.push_back(c.rangees[i]);
          else
            echec = true;
        }
        if (!retirees.empty()) self->liste_->retirerRangees(retirees);
        self->conclure(echec, "Whit", s.laisses);
      });
}

void CommandesLignes::FichierInvVisSelElts() {
  const std::vector<int> selection = liste_->rangeesSelectionnees();
  if (selection.empty()) return bip();
  // Each element reached as its row added it, its folder's ".hidden"
  // rewritten once for its rows; another item or folder there is left alone.
  const Cibles c = cibles(selection);
  bool echec = !c.absentes.isEmpty();
  if (c.elements.isEmpty()) return conclure(echec, "Bop");
  QPointer<CommandesLignes> self(this);
  TravailElement::occuper();
  // Each row's answer, and where a list's rewrite left an item under a name the user did not give.
  struct Bascules {
    QList<platform::HiddenSwitch> resultats;
    QStringList laisses;
  };
  TravailElement::lancer<Bascules>(
      [chemins = c.elements, places = c.places](ContexteTravail&) {
        Bascules b;
        b.resultats = platform::switchHidden(chemins, places, &b.laisses);
        return b;
      },
      [self, rangees = c.rangees, echec](Bascules b) mutable {
        TravailElement::liberer();
        if (!self) return;
        std::vector<std::pair<int, QString>> cellules;
        cellules.reserve(rangees.size());
        for (size_t i = 0; i < rangees.size(); ++i) {
          const platform::HiddenSwitch s = b.resultats.value(qsizetype(i));
          if (!s.ok()) echec = true;
          // The mark shows the flag as it now is, taken or not.
          if (s.exists)
            cellules.emplace_back(rangees[i],
                                  colonne2Visibilite(self->liste_->cellule(rangees[i], ColVerr), s.hiddenNow));
        }
        self->liste_->ecrireColonne2(cellules);
        self->conclure(echec, "Bop", b.laisses);
      });
}

// ---------------------------------------------------------------- buttons

void CommandesLignes::PushButtInfo_Pressed() { InfoHash(true); }

void CommandesLignes::PushButtHash_Pressed() {
  // Control is read only when Alt is down.
  if (platform::altKeyDown() && platform::controlKeyDown()) CreerFichTxtHash();
  else InfoHash(false);
}

void CommandesLignes::InfoHash(bool information) {
  auto passe = std::make_shared<Passe>();
  passe->information = information;
  if (!information) {
    // Once per pass, with or without a selected row.
    const QString algo = algoReglage(App::instance()->reglages().TnrmCryptHash);
    passe->essais = preambulePressePapiers(textePressePapiers(), algo);
  }
  passe->rangees = liste_->rangeesSelectionnees();
  if (passe->rangees.empty()) return bip();
  // A checksum may take long: the checksum pass keeps the interface busy.
  if (!information) TravailElement::occuper();
  continuer(passe);
}

void CommandesLignes::continuer(const std::shared_ptr<Passe>& p) {
  while (p->suivante < p->rangees.size()) {
    const int r = p->rangees[p->suivante++];
    if (r >= liste_->nombreRangees()) continue;
    const QString e = liste_->element(r);
    const platform::ItemPlace place = liste_->place(r);
    // The element as the row added it: gone, or another in its place, is missing.
    const platform::PlacedItem element(e, place, platform::ItemUse::Read);
    if (!element.ok()) {
      bip();
      liste_->marquerManquante(r);
      continue;
    }
    if (liste_->manquante(r) && liste_->rafraichirRevenue(r)) bip();
    const QString texte = Localisation::InfoF_Nom() + Fncts::Naff(platform::itemName(e), true, true);
    if (p->information) {
      if (!etapeInformation(r, element, texte)) break;
      continue;
    }
    if (element.leadsToFolder()) {
      if (!suiteDemandee(Fncts::MyDialogBox(messageDossier(texte), QString(), Localisation::Btn_Suiv(),
                                            Localisation::Btn_Annuler(), QString(), Fncts::DlgWarning, nullptr,
                                            true)))
        break;
      continue;
    }
    // Every trial from one read of the file, on a worker; the dialog follows here.
    QPointer<CommandesLignes> self(this);
    // The file is reached again on the worker, as the row added it.
    TravailElement::lancer<std::optional<ChecksumsFichier>>(
        [e, place, essais = p->essais.essais](ContexteTravail&) -> std::optional<ChecksumsFichier> {
          const platform::PlacedItem fichier(e, place, platform::ItemUse::Read);
          if (!fichier.ok()) return std::nullopt;
          return checksumsFichier(fichier, essais, TravailElement::arret());
        },
        [self, p, r, e, texte](std::optional<ChecksumsFichier> c) {
          if (self && !c) {
            // Another item took its place meanwhile: missing, as above.
            bip();
            self->liste_->marquerManquante(r);
            return self->continuer(p);
          }
          // Stopped: this file and the rest are not done, which one beep tells.
          const bool arrete = c && c->statut == platform::FileHashes::Status::Stopped;
          if (arrete) bip();
          if (!self || arrete || !self->etapeChecksum(*p, e, texte, c->hex))
            return self ? self->terminer(p) : TravailElement::liberer();
          self->continuer(p);
        });
    return;
  }
  terminer(p);
}

void CommandesLignes::terminer(const std::shared_ptr<Passe>& p) {
  p->suivante = p->rangees.size();
  if (!p->information) TravailElement::liberer();
}

bool CommandesLignes::etapeInformation(int r, const platform::PlacedItem& element, const QString& texte) {
  const QString genre = liste_->cellule(r, ColExt);
  const QString e = liste_->element(r);
  const InfoElement info = lireInfoElement(element, genre.startsWith(MarqueAlias));
  if (!info.modifieLu) bip();
  if (info.dossier && genre != MarqueDossier)
    Fncts::MsgBoxDev(QStringLiteral("Error ! Please contact the authors: InfoHash\nEltDoss should be True !"));
  const Colonne2 c2 = reparerColonne2(liste_->cellule(r, ColVerr), info.verrouille, info.invisible);
  if (c2.change) liste_->ecrireColonne2({{r, c2.texte}});
  const Fncts::Reponse reponse =
      Fncts::MyDialogBox(texteInformation(texte, info, c2.marque), QString(), Localisation::Btn_Suiv(),
                         Localisation::Btn_Annuler(), Localisation::Btn_AffDsFind(), Fncts::DlgInfo, nullptr, true);
  if (!suiteDemandee(reponse)) return false;
  if (reponse == Fncts::Reponse::Alterne)
    Fncts::RevealEltFinder(!info.cible.isEmpty() && platform::altKeyDown() ? info.cible : e);
  return true;
}

bool CommandesLignes::etapeChecksum(const Passe& p, const QString& e, const QString& texte,
                                    const QStringList& checksums) {
  const DialogueChecksum d = issueChecksum(texte, p.essais, checksums);
  const Fncts::Reponse reponse = Fncts::MyDialogBox(d.message, d.secondTexte, Localisation::Btn_Suiv(),
                                                    Localisation::Btn_Annuler(),
                                                    d.boutonPressePap ? Localisation::Btn_PressPap() : QString(),
                                                    d.genre, nullptr, true);
  if (!suiteDemandee(reponse)) return false;
  if (reponse == Fncts::Reponse::Alterne)
    Fncts::PressPapTxt(textePressePap(Fncts::Naff(platform::itemName(e), true, true), d.secondTexte,
                                      platform::altKeyDown()));
  return true;
}

void CommandesLignes::CreerFichTxtHash() {
  const std::vector<int> selection = liste_->rangeesSelectionnees();
  if (selection.empty()) return bip();
  App* app = App::instance();
  const QString algo = algoReglage(app->reglages().TspcCryptHash);
  const QString dossier = Fncts::MyDialogFolder(platform::withoutFinalSlash(app->reglages().DossHashPath),
                                                Localisation::Txt_SelectDossier(), nullptr, true);
  if (dossier.isEmpty()) return;
  app->reglages().DossHashPath = Fncts::AbsPath_f(dossier, true);
  // The selected rows, each with its new base name (column 3); the worker
  // reaches each element as its row added it, and leaves folders out (they
  // have no checksum).
  const Cibles c = cibles(selection);
  QStringList chemins, bases;
  for (int r : c.rangees) {
    chemins << liste_->cellule(r, ColChemin);
    bases << liste_->cellule(r, ColNom);
  }
  // The folder as chosen: held from now on, whatever takes its name meanwhile.
  const auto tenu = std::make_shared<const platform::HeldFolder>(dossier);
  QPointer<CommandesLignes> self(this);
  TravailElement::occuper();
  // The files done, and where killed rewrites left what could not be proven the program's own.
  struct Faits {
    QList<FichierTraite> fichiers;
    QStringList laisses;
  };
  TravailElement::lancer<Faits>(
      [elements = c.elements, places = c.places, chemins, bases, tenu, algo](ContexteTravail& ctx) {
        Faits faits;
        if (tenu->ok()) faits.laisses = platform::removeAbandonedRewritesAt(tenu->fd(), tenu->path());
        QList<FichierTraite>& fichiers = faits.fichiers;
        for (qsizetype i = 0; i < elements.size(); ++i) {
          // A folder is left out before the stop test: once stopped, only the
          // files left count as not done.
          const platform::PlacedItem element(elements[i], places[i], platform::ItemUse::Read);
          if (element.leadsToFolder()) continue;
          FichierTraite f{chemins[i], {}};
          if (ctx.arret())
            f.resultat.issue = IssueFichierChecksum::Arrete;
          else
            f.resultat = verifierFichierChecksum(element, bases[i], *tenu, algo, TravailElement::arret());
          fichiers.append(f);
        }
        return faits;
      },
      [self, algo, absentes = c.absentes](Faits faits) {
        TravailElement::liberer();
        if (!self) return;
        const RapportChecksums rapport = rapportChecksums(algo, faits.fichiers, absentes, faits.laisses);
        if (rapport.echec) bip();
        LaisseSous::direSansTemoin(rapport.laisses);
        if (Fncts::MyDialogBox(rapport.message, rapport.explication, Localisation::Btn_Ok(), QString(),
                               Localisation::Btn_ResetList(), rapport.echec ? Fncts::DlgWarning : Fncts::DlgInfo,
                               nullptr, true) == Fncts::Reponse::Alterne)
          self->liste_->ResetListe(true);
      });
}

}  // namespace ElementOps
