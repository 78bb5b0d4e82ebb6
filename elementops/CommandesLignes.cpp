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
#include "platform/HeldFolder.h"
#include "platform/ItemFlags.h"
#include "platform/KeyState.h"
#include "platform/PathText.h"
#include "texts/Localisation.h"
#include "util/AlgosHash.h"
#include "util/DevMessage.h"
#include "util/ItemPaths.h"
#include "util/Sounds.h"
#include "widgets/Dialogs.h"

namespace ElementOps {

namespace {
constexpr int ColChemin = 1, ColVerr = 2, ColNom = 3, ColExt = 4;
const QString MarqueDossier = QStringLiteral("ƒ");
const QString MarqueAlias = QStringLiteral("»");

void bip(qint16 n = 1) { Fncts::BeepNbT(n); }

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

CommandesLignes::Cibles CommandesLignes::ciblesEnPlace(const std::vector<int>& rangees) const {
  Cibles c;
  for (int r : rangees) {
    const QString e = elementEnPlace(liste_->element(r), liste_->cellule(r, ColChemin));
    if (e.isEmpty()) {
      c.absentes << liste_->cellule(r, ColChemin);
      continue;
    }
    c.rangees.push_back(r);
    c.elements << e;
  }
  return c;
}

void CommandesLignes::conclure(bool echec, const char* son) {
  if (!echec) return Fncts::PlayT(QString::fromLatin1(son), true);
  bip();
  Fncts::MyDialogBox(Localisation::Txt_CertainsEltSelPb(), QString(), Localisation::Btn_Ok(), QString(), QString(),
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
  const Cibles cibles = ciblesEnPlace(selection);
  const bool absentes = !cibles.absentes.isEmpty();
  QPointer<CommandesLignes> self(this);
  TravailElement::occuper();
  TravailElement::lancer<int>(
      [elements = cibles.elements, dossier, choisi, copie, raccourci](ContexteTravail& ctx) {
        int nonFaits = 0;
        std::optional<platform::CopyDestination> copies;
        platform::HeldFolder liens;
        if (copie) copies.emplace(dossier, choisi);
        else liens.open(dossier, choisi);
        for (const QString& e : elements) {
          // Once stopped, what is left is not done.
          const bool fait = !ctx.arret() && (copie ? copies->copy(e, {}, {}, nullptr, TravailElement::arret())
                                                   : liens.ok() && creerAlias(e, liens, raccourci) == 0);
          if (!fait) ++nonFaits;
        }
        return nonFaits;
      },
      [self, absentes](int nonFaits) {
        TravailElement::liberer();
        if (self) self->conclure(absentes || nonFaits > 0, "Bop");
      });
}

void CommandesLignes::EltsSelSupp() {
  const std::vector<int> selection = liste_->rangeesSelectionnees();
  if (selection.empty()) return bip();
  bip();
  if (Fncts::MyDialogBox(Localisation::Txt_SurEffEltsSel(), QString(), Localisation::Btn_Supp(),
                         Localisation::Btn_NePasSupp(), QString(), Fncts::DlgInfo, nullptr, true) != 1)
    return;
  // Only the elements still in place: a row whose element moved is kept.
  const Cibles cibles = ciblesEnPlace(selection);
  QPointer<CommandesLignes> self(this);
  TravailElement::occuper();
  TravailElement::lancer<std::vector<char>>(
      [elements = cibles.elements](ContexteTravail& ctx) {
        std::vector<char> supprimes;
        supprimes.reserve(size_t(elements.size()));
        for (const QString& e : elements)
          supprimes.push_back(!ctx.arret() && platform::deleteTree(e, nullptr, TravailElement::arret()));
        return supprimes;
      },
      [self, cibles](std::vector<char> supprimes) {
        TravailElement::liberer();
        if (!self) return;
        bool echec = !cibles.absentes.isEmpty();
        std::vector<int> retirees;
        for (size_t i = 0; i < supprimes.size(); ++i) {
          // The rows of failed deletions stay.
          if (supprimes[i] && self->liste_->element(cibles.rangees[i]) == cibles.elements[qsizetype(i)])
            retirees.push_back(cibles.rangees[i]);
          else
            echec = true;
        }
        if (!retirees.empty()) self->liste_->retirerRangees(retirees);
        self->conclure(echec, "Whit");
      });
}

void CommandesLignes::FichierInvVisSelElts() {
  const std::vector<int> selection = liste_->rangeesSelectionnees();
  if (selection.empty()) return bip();
  // The element as the list holds it: neither fetched again nor compared with column 1.
  bool echec = false;
  std::vector<int> rangees;
  QStringList chemins;
  for (int r : selection) {
    const QString e = liste_->element(r);
    if (!Fncts::PasNil_Existe_Alias(e, false)) {
      echec = true;
      continue;
    }
    rangees.push_back(r);
    chemins << e;
  }
  if (chemins.isEmpty()) return conclure(echec, "Bop");
  QPointer<CommandesLignes> self(this);
  TravailElement::occuper();
  TravailElement::lancer<QList<platform::HiddenSwitch>>(
      [chemins](ContexteTravail&) { return platform::switchHidden(chemins); },
      [self, rangees, echec](QList<platform::HiddenSwitch> resultats) mutable {
        TravailElement::liberer();
        if (!self) return;
        std::vector<std::pair<int, QString>> cellules;
        cellules.reserve(rangees.size());
        for (size_t i = 0; i < rangees.size(); ++i) {
          const platform::HiddenSwitch s = resultats.value(qsizetype(i));
          if (!s.ok()) echec = true;
          // The mark shows the flag as it now is, taken or not.
          if (s.exists)
            cellules.emplace_back(rangees[i],
                                  colonne2Visibilite(self->liste_->cellule(rangees[i], ColVerr), s.hiddenNow));
        }
        self->liste_->ecrireColonne2(cellules);
        self->conclure(echec, "Bop");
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
    const QString e = elementEnPlace(liste_->element(r), liste_->cellule(r, ColChemin));
    if (e.isEmpty()) {
      bip();
      liste_->marquerManquante(r);
      continue;
    }
    if (liste_->manquante(r) && liste_->rafraichirRevenue(r)) bip();
    const QString texte = Localisation::InfoF_Nom() + Fncts::Naff(platform::itemName(e), true, true);
    if (p->information) {
      if (!etapeInformation(r, e, texte)) break;
      continue;
    }
    if (Fncts::DossPasPack_f(e)) {
      if (Fncts::MyDialogBox(messageDossier(texte), QString(), Localisation::Btn_Suiv(), Localisation::Btn_Annuler(),
                             QString(), Fncts::DlgWarning, nullptr, true) == 2)
        break;
      continue;
    }
    // Every trial from one read of the file, on a worker; the dialog follows here.
    QPointer<CommandesLignes> self(this);
    TravailElement::lancer<ChecksumsFichier>(
        [e, essais = p->essais.essais](ContexteTravail&) {
          return checksumsFichier(e, essais, TravailElement::arret());
        },
        [self, p, e, texte](ChecksumsFichier c) {
          // Stopped: this file and the rest are not done, which one beep tells.
          const bool arrete = c.statut == platform::FileHashes::Status::Stopped;
          if (arrete) bip();
          if (!self || arrete || !self->etapeChecksum(*p, e, texte, c.hex))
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

bool CommandesLignes::etapeInformation(int r, const QString& e, const QString& texte) {
  const QString genre = liste_->cellule(r, ColExt);
  const InfoElement info = lireInfoElement(e, genre.startsWith(MarqueAlias));
  if (!info.modifieLu) bip();
  if (info.dossier && genre != MarqueDossier)
    Fncts::MsgBoxDev(QStringLiteral("Error ! Please contact the authors: InfoHash\nEltDoss should be True !"));
  const Colonne2 c2 = reparerColonne2(liste_->cellule(r, ColVerr), info.verrouille, info.invisible);
  if (c2.change) liste_->ecrireColonne2({{r, c2.texte}});
  const qint16 reponse =
      Fncts::MyDialogBox(texteInformation(texte, info, c2.marque), QString(), Localisation::Btn_Suiv(),
                         Localisation::Btn_Annuler(), Localisation::Btn_AffDsFind(), Fncts::DlgInfo, nullptr, true);
  if (reponse == 2) return false;
  if (reponse == 3) Fncts::RevealEltFinder(!info.cible.isEmpty() && platform::altKeyDown() ? info.cible : e);
  return true;
}

bool CommandesLignes::etapeChecksum(const Passe& p, const QString& e, const QString& texte,
                                    const QStringList& checksums) {
  const DialogueChecksum d = issueChecksum(texte, p.essais, checksums);
  const qint16 reponse = Fncts::MyDialogBox(d.message, d.secondTexte, Localisation::Btn_Suiv(),
                                            Localisation::Btn_Annuler(),
                                            d.boutonPressePap ? Localisation::Btn_PressPap() : QString(), d.genre,
                                            nullptr, true);
  if (reponse == 2) return false;
  if (reponse == 3)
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
  // The selected files in place, each with its new base name (column 3);
  // folders have no checksum.
  const Cibles cibles = ciblesEnPlace(selection);
  QList<FichierTraite> fichiers;
  QStringList elements, bases;
  for (size_t i = 0; i < cibles.rangees.size(); ++i) {
    const QString& e = cibles.elements[qsizetype(i)];
    if (Fncts::DossPasPack_f(e)) continue;
    fichiers.append({Fncts::AbsPath_f(e, true), {}});
    elements << e;
    bases << liste_->cellule(cibles.rangees[i], ColNom);
  }
  QPointer<CommandesLignes> self(this);
  TravailElement::occuper();
  TravailElement::lancer<QList<FichierTraite>>(
      [fichiers, elements, bases, dossier, algo](ContexteTravail& ctx) mutable {
        for (qsizetype i = 0; i < fichiers.size(); ++i) {
          ResultatFichierChecksum& r = fichiers[i].resultat;
          if (ctx.arret()) r.issue = IssueFichierChecksum::Arrete;
          else r = verifierFichierChecksum(elements[i], bases[i], dossier, algo, TravailElement::arret());
        }
        return fichiers;
      },
      [self, algo, absentes = cibles.absentes](QList<FichierTraite> faits) {
        TravailElement::liberer();
        if (!self) return;
        const RapportChecksums rapport = rapportChecksums(algo, faits, absentes);
        if (rapport.echec) bip();
        if (Fncts::MyDialogBox(rapport.message, rapport.explication, Localisation::Btn_Ok(), QString(),
                               Localisation::Btn_ResetList(), rapport.echec ? Fncts::DlgWarning : Fncts::DlgInfo,
                               nullptr, true) == 3)
          self->liste_->ResetListe(true);
      });
}

}  // namespace ElementOps
