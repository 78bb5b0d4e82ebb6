#include "tools/WinAlDoss.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/PlaySound.h"
#include "app/PressPap.h"
#include "app/RevealElt.h"
#include "platform/AliasRacine.h"
#include "platform/KeyState.h"
#include "platform/LocalUrl.h"
#include "platform/NomChoisi.h"
#include "texts/Localisation.h"
#include "tools/ChoixOutil.h"
#include "tools/OccupationOutils.h"
#include "tools/aldoss/AliasRun.h"
#include "tools/aldoss/SauvegardeListe.h"
#include "tools/cldoss/NomsNettoyage.h"
#include "util/DevMessage.h"
#include "util/FnctsFlags.h"
#include "util/ItemPaths.h"
#include "util/LaisseSous.h"
#include "util/ListFile.h"
#include "util/Occupation.h"
#include "util/PathLabelState.h"
#include "util/RunReport.h"
#include "util/Sounds.h"
#include "widgets/Controle.h"
#include "widgets/DialogueRemplacer.h"
#include "widgets/Dialogs.h"
#include "widgets/EchelleForme.h"
#include "widgets/GroupeRadio.h"
#include "widgets/PathLabel.h"
#include "widgets/RoueProgression.h"
#include "widgets/VoileDrag.h"
#include "widgets/WindowHelpers.h"

namespace {

// The path label's kept base size and last text: this window's own, for the whole run.
EtatLibelleChemin& etatLibelle() {
  static EtatLibelleChemin e;
  return e;
}

QString filtreTexte() {
  const FileType* t = FileTypes::QueText();
  return t ? t->dialogFilter() : QString();
}

// The restore dialog shows the text files first; a list saved under another
// name can be shown too.
QString filtresListe() {
  const FileType* tous = FileTypes::Any();
  return tous ? filtreTexte() + QStringLiteral(";;") + tous->dialogFilter() : filtreTexte();
}

void messageOk(const QString& texte, qint16 genre, QWidget* parent, const QString& explication = {}) {
  Fncts::MyDialogBox(texte, explication, Localisation::Btn_Ok(), QString(), QString(), genre, parent, true);
}

}  // namespace

WinAlDoss* WinAlDoss::instance(bool create) {
  return unique<WinAlDoss>(create, [] { return new WinAlDoss(App::instance()->reglages()); });
}

WinAlDoss::WinAlDoss(AppReglages& reglages)
    : FenetreOutil(QStringLiteral("WinAlDoss"), Localisation::Btn_WinAl(), Occupation::travailOutil<WinAlDoss>(), reglages) {
  construireForme();
  // The form keeps its size; the window is the form and the menu bar.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  EchelleForme::installer(centralWidget());  // grown to the desktop's font
  Event_Opening();
  appliquerOccupation(Occupation::instance().libre());
}

// A run cannot outlive its window: the job stops with it, and the base gives
// its busy marks back.
WinAlDoss::~WinAlDoss() = default;

void WinAlDoss::construireForme() {
  auto* forme = new QWidget(this);
  forme->setObjectName(QStringLiteral("FormeWinAlDoss"));
  forme->setFixedSize(Largeur, Hauteur);
  setCentralWidget(forme);

  creerLabBlockUI(forme);

  GroupBoxAlDoss = creer<QGroupBox>(forme, "GroupBoxAlDoss", {20, 14, 480, 103});
  GroupBoxAlDoss->setTitle(Localisation::GrBoxAlDoss());
  GroupBoxAlDoss->setToolTip(Localisation::GrBoxDoss_HT());
  const QPoint g = GroupBoxAlDoss->pos();
  PushButtAlDoss = creer<QPushButton>(GroupBoxAlDoss, "PushButtAlDoss", {334, 82, 152, 20}, g);
  PushButtAlDoss->setText(Localisation::Btn_ChoisirDoss());
  StTextDossAlDoss = creer<QLabel>(GroupBoxAlDoss, "StTextDossAlDoss", {34, 39, 457, 40}, g);
  QFont f12 = StTextDossAlDoss->font();
  f12.setPointSize(12);
  StTextDossAlDoss->setFont(f12);
  LibelleChemin::preparer(*StTextDossAlDoss);
  StTextDossAlDoss->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  StTextDossAlDoss->setTextInteractionFlags(Qt::TextSelectableByMouse);
  StTextDossAlDoss->setText(QStringLiteral(
      "Le chemin du fichier qui sera sur 2 lignes s'il est long c'est pourquoi j'écris tout ce baratin, pour voir "
      "si les deux lignes tiennent"));

  CanvDrag = creer<VoileDrag>(forme, "CanvDrag", {20, 195, 20, 20});
  CanvDrag->setVisible(false);
  CanvDrag->setEnabled(false);
  PushButtTraitAlias = creer<QPushButton>(forme, "PushButtTraitAlias", {380, 195, 120, 20});
  PushButtTraitAlias->setText(Localisation::Btn_Traiter());
  CanvFocus = creer<QWidget>(forme, "CanvFocus", {504, 0, 16, 20});
  CanvFocus->setFocusPolicy(Qt::StrongFocus);  // a plain widget: no focus ring
  setFocusFermeture(CanvFocus);

  ThreadAlias = new Travail<EntreeAlias, ResultatAlias>(&TravailAlias::executer, this, Occupation::instance().arret());
  ThreadAlias->setObjectName(QStringLiteral("ThreadAlias"));
  ThreadAlias->setConfirmation([this](const QString& q) { return TimerConfAlias_Action(q); });
  connect(ThreadAlias, &TravailBase::termine, this, &WinAlDoss::ThreadAlias_Termine);
  ProgWheelAlias = creer<RoueProgression>(forme, "ProgWheelAlias", {357, 197, 16, 16});
  ProgWheelAlias->setVisible(false);
  TimerFinAlias = new QTimer(this);
  TimerFinAlias->setObjectName(QStringLiteral("TimerFinAlias"));
  TimerFinAlias->setSingleShot(true);
  TimerFinAlias->setInterval(10);
  connect(TimerFinAlias, &QTimer::timeout, this, &WinAlDoss::TimerFinAlias_Action);

  CheckBoxVrifExtLnk = creer<QCheckBox>(forme, "CheckBoxVrifExtLnk", {200, 128, 300, 20});
  CheckBoxVrifExtLnk->setText(Localisation::ChBoxVrifExtLnk());
  RadGrpAlias = creer<GroupeRadio>(forme, "RadGrpAlias", {20, 128, 170, 45});
  RadGrpAlias->setItems(QStringList{Localisation::RdButtMemAlias(), Localisation::RdButtRestAlias()});
  RadGrpAlias->setSelectedIndex(0);
  PushButtDebug = creer<QPushButton>(forme, "PushButtDebug", {52, 215, 80, 20});
  PushButtDebug->setText(QStringLiteral("Debug Butt"));
  PushButtDebug->setVisible(false);
  CheckBoxConfAlias = creer<QCheckBox>(forme, "CheckBoxConfAlias", {200, 150, 300, 20});
  CheckBoxConfAlias->setText(Localisation::ChBoxConfAlias());
  CheckBoxConfAlias->setEnabled(false);

  // No default button: Return and Escape reach the window.
  for (QPushButton* b : {PushButtAlDoss, PushButtTraitAlias, PushButtDebug}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  QWidget* ordre[] = {PushButtAlDoss, StTextDossAlDoss, PushButtTraitAlias, CanvFocus,
                      CheckBoxVrifExtLnk, RadGrpAlias, PushButtDebug, CheckBoxConfAlias};
  for (size_t i = 1; i < std::size(ordre); ++i) setTabOrder(ordre[i - 1], ordre[i]);

  connect(PushButtAlDoss, &QPushButton::clicked, this, &WinAlDoss::PushButtAlDoss_Pressed);
  connect(PushButtTraitAlias, &QPushButton::clicked, this, &WinAlDoss::PushButtTraitAlias_Pressed);
  connect(PushButtDebug, &QPushButton::clicked, this, &WinAlDoss::PushButtDebug_Pressed);
  connect(RadGrpAlias, &GroupeRadio::SelectionChanged, this, &WinAlDoss::RadGrpAlias_SelectionChanged);
}

// --- Life cycle -------------------------------------------------------------------


void WinAlDoss::Event_Opening() {
  // Only the place falls back: the window keeps its own size.
  ouvrirCadre(QSize(64, 64), false);
  AppReglages& r = reglages();

  GroupBoxAlDoss->setAcceptDrops(true);
  GroupBoxAlDoss->installEventFilter(this);
  RadGrpAlias->setItems(Localisation::RdButtMemAlias() + u'\n' + Localisation::RdButtRestAlias());

  // The folder: gone, moved, no longer a real folder (a link now) or another
  // one at its path, it is dropped.
  if (!r.DossTalias.isEmpty() && !ChoixOutil::dossierEnPlace(r.DossTaliasChoisi, r.DossTalias)) r.DossTalias.clear();
  StTextEcrire(r.DossTalias.isEmpty() ? Localisation::Txt_Attente() : Fncts::AbsPath_f(r.DossTalias, true));
  // The cleaner's names, as that window works with them.
  NomsNettoyage::normaliserOuverture(r.NomsAnettTxt, r.NomsAnettDrp);
  CheckBoxVrifExtLnk->setChecked(r.WinAlVrifExtLnk);
  CheckBoxConfAlias->setChecked(r.WinAlConfAlias);
}

void WinAlDoss::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  StTextEcrire(QString());
}

void WinAlDoss::sauverReglages() {
  AppReglages& r = reglages();
  r.WinAlVrifExtLnk = CheckBoxVrifExtLnk->isChecked();
  r.WinAlConfAlias = CheckBoxConfAlias->isChecked();
  // The opening brought the cleaner's first name to its working form ("Icon"
  // and a carriage return), which a line of the preferences file cannot
  // carry: it goes back to its stored form, which the cleaner reads as well.
  r.NomsAnettTxt = NomsNettoyage::formeStockee(r.NomsAnettTxt);
}

void WinAlDoss::appliquerOccupation(bool libre) {
  OccupationOutils::alias({PushButtAlDoss, RadGrpAlias, RadGrpAlias ? RadGrpAlias->selectedIndex() : -1, CheckBoxVrifExtLnk,
                           CheckBoxConfAlias, PushButtTraitAlias},
                          libre);
}

void WinAlDoss::RadGrpAlias_SelectionChanged(int index) {
  CheckBoxVrifExtLnk->setEnabled(index == 0);
  CheckBoxConfAlias->setEnabled(index == 1);
}

void WinAlDoss::PushButtDebug_Pressed() {
  // Never shown: an empty relative path names nothing.
  (void)platform::AliasRacine(reglages().DossTalias).GetSsElt(QString());
}

// --- Folder choice -------------------------------------------------------------------

void WinAlDoss::StTextEcrire(const QString& texte) { LibelleChemin::ecrire(*StTextDossAlDoss, etatLibelle(), texte); }

void WinAlDoss::PushButtAlDoss_Pressed() {
  if (platform::shiftKeyDown()) ChoixOutil::reveler(reglages().DossTalias);
  else ActButtDossAl(QString());
}

void WinAlDoss::ActButtDossAl(const QString& item) {
  QString choisi = item;
  if (choisi.isEmpty()) {
    choisi = ChoixOutil::demanderDossier(reglages().dossierDepart(reglages().DossTalias));
    if (choisi.isEmpty()) return;
  }
  // A link chosen stands for its target: a run never starts through a link.
  if (Fncts::EstLien(choisi)) choisi = Fncts::GetItemMoT_f(choisi, true);
  if (choisi.isEmpty() || !Fncts::DossPasPack_f(choisi)) {
    Fncts::BeepNbT(1);
    messageOk(Localisation::Txt_SelectQueDoss(), Fncts::DlgInfo, nullptr);
    return;
  }
  StTextEcrire(Fncts::AbsPath_f(choisi, true));
  reglages().DossTalias = Fncts::GetItemMoT_f(choisi, false);
  // The runs work on this very folder, whatever comes to its path meanwhile.
  ChoixOutil::retenirDossier(reglages().DossTaliasChoisi, reglages().DossTalias);
}

void WinAlDoss::AffCanvDrag(int gauche, int haut, int largeur, int hauteur) {
  if (largeur < 0 || hauteur < 0) CanvDrag->ranger({20, PushButtTraitAlias->y()});
  else CanvDrag->couvrir({gauche, haut, largeur, hauteur});
}

bool WinAlDoss::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet != GroupBoxAlDoss || !CanvDrag) return QMainWindow::eventFilter(objet, evenement);
  // Only a drag that carries items is taken.
  if (evenement->type() == QEvent::DragEnter) {
    const QMimeData* d = static_cast<QDragEnterEvent*>(evenement)->mimeData();
    if (!d || !d->hasUrls()) return false;
  }
  return CanvDrag->suivreGlisser(
      evenement, *GroupBoxAlDoss, [this] { AffCanvDrag(0, 0, -1, -1); },
      [this](QDropEvent* e) {
        QList<QString> items;
        if (e->mimeData())
          for (const QUrl& u : e->mimeData()->urls()) items.append(platform::localPathOf(u));
        e->acceptProposedAction();
        GroupBoxAlDoss_DropObject(items);
      });
}

void WinAlDoss::GroupBoxAlDoss_DropObject(const QList<QString>& items) {
  AffCanvDrag(0, 0, -1, -1);
  if (!Occupation::instance().libre()) {
    Fncts::BeepNbT(1);
    return;
  }
  auto refuser = [] {
    Fncts::BeepNbT(1);
    messageOk(Localisation::Txt_DropQueDoss(), Fncts::DlgInfo, nullptr);
  };
  QString item = items.value(0);
  if (item.isEmpty() || !Fncts::ExisteLstat(item)) return refuser();
  if (Fncts::EstLien(item)) {
    item = Fncts::GetItemMoT_f(item, true);
    if (item.isEmpty()) return refuser();
  }
  if (items.size() > 1 || !Fncts::DossPasPack_f(item)) return refuser();
  ActButtDossAl(item);
}

// --- The run ---------------------------------------------------------------------------

void WinAlDoss::PushButtTraitAlias_Pressed() {
  Occupation& o = Occupation::instance();
  if (o.unTravail() || o.enCours(travail())) {
    // A job runs (this one, the main list's, another tool's): the button asks it to stop, once.
    if (o.demanderArret()) Fncts::PlayT(QStringLiteral("Zoum"), true);
    return;
  }
  AppReglages& r = reglages();
  if (!ChoixOutil::dossierEnPlace(r.DossTaliasChoisi, r.DossTalias)) return sansDossier();
  L_ThreadAlias();
}

void WinAlDoss::sansDossier() {
  reglages().DossTalias.clear();
  StTextEcrire(Localisation::Txt_Attente());
  Fncts::BeepNbT(1);
  messageOk(Localisation::Txt_AucunDossSelect(), Fncts::DlgInfo, nullptr);
}

void WinAlDoss::L_ThreadAlias() {
  AppReglages& r = reglages();
  if (resultat_) {
    Fncts::MsgBoxDev(QStringLiteral(
        "Error ! Please contact the authors.\nL_ThreadAlias, TabAliasOrg and TabAliasCib should be empty."));
    resultat_.reset();
  }
  if (!TxtLogElts.isEmpty()) {
    Fncts::MsgBoxDev(QStringLiteral("Error ! Please contact the authors.\nPushButtNettoyer, TxtLogElts should be empty ''."));
    TxtLogElts.clear();
  }
  DrapMemRefAl = RadGrpAlias->selectedIndex() == 0;
  if (!DrapMemRefAl) {
    // The list to restore from; a cancelled dialog, an unreadable or empty file: no run.
    const QString fichier = Fncts::MyDialogLoad(reglages().dossierDepart(r.FichTalias), Localisation::Txt_SelectFichier(),
                                                filtresListe(), nullptr, true);
    if (fichier.isEmpty()) return;
    r.FichTalias = Fncts::GetItemMoT_f(fichier, false);
    // A line that is not UTF-8 keeps its bytes: refused, never read as other names.
    FichierListe::Lecture lu =
        FichierListe::lire(fichier, FichierListe::TailleMax, FichierListe::LignesMax, FichierListe::Invalides::Garder);
    if (!lu.ok() || lu.lignes.isEmpty()) return;
    // The folder may have gone, or another taken its path, while the list was chosen.
    if (!ChoixOutil::dossierEnPlace(r.DossTaliasChoisi, r.DossTalias)) return sansDossier();
    TxtLogElts = std::move(lu.lignes);
  }
  CanvFocus->setFocus();
  r.WinAlVrifExtLnk = CheckBoxVrifExtLnk->isChecked();
  r.WinAlConfAlias = CheckBoxConfAlias->isChecked();

  if (Occupation::instance().enCours(travail()))
    Fncts::MsgBoxDev(QStringLiteral("Error ! Please contact the authors.\nPushButtTraitAlias, AliasEnCours should be False."));
  debutTravail();

  EntreeAlias e;
  e.dossier = r.DossTalias;
  e.identite = ChoixOutil::dossierChoisi(r.DossTaliasChoisi, r.DossTalias);
  e.memoriser = DrapMemRefAl;
  e.vrifExtLnk = r.WinAlVrifExtLnk;
  e.confirmer = r.WinAlConfAlias;
  e.lignes = std::exchange(TxtLogElts, {});
  ProgWheelAlias->setVisible(true);
  ThreadAlias->lancer(std::move(e));
}

int WinAlDoss::TimerConfAlias_Action(const QString& question) {
  Fncts::BeepNbT(1);
  const Fncts::Reponse r =
      Fncts::MyDialogBox(Localisation::Txt_SurCreAlias(), question, Localisation::Btn_CreerAlias(),
                         Localisation::Btn_NePasCrAlias(), Localisation::Btn_Arreter(), Fncts::DlgInfo, this, true);
  switch (AliasRun::reponseDialogue(r)) {
    case ReponseAlias::CreerAlias:
      return TravailAlias::CreerAlias;
    case ReponseAlias::Arreter:
      return TravailAlias::Arreter;
    default:
      return TravailAlias::NePasCreer;
  }
}

void WinAlDoss::ThreadAlias_Termine() {
  resultat_ = ThreadAlias->prendreResultat();
  TimerFinAlias->setInterval(10);
  TimerFinAlias->start();
}

void WinAlDoss::TimerFinAlias_Action() {
  // A dialog is open (a question of another window, say): the report waits for it.
  if (finPrete(*TimerFinAlias, *ProgWheelAlias)) apresBop([this] { finirRun(); });
}

void WinAlDoss::finirRun() {
  finTravail();
  const ResultatAlias r = resultat_ ? std::move(*resultat_) : ResultatAlias{};
  resultat_.reset();
  rapport(r.rapport, r.laisses);
  if (DrapMemRefAl) sauverListe(r.lignesListe);
}

void WinAlDoss::rapport(const QStringList& lignes, const QStringList& laisses) {
  const RapportFin::Textes t = RapportFin::construire(lignes, Localisation::Txt_PbAlias());
  LaisseSous::direSansTemoin(laisses);
  if (t.vide()) {
    // Every link done, yet an item stays under a name the user did not give: a box of its own.
    if (!laisses.isEmpty()) messageOk(LaisseSous::lignes(laisses), Fncts::DlgInfo, this);
    return;
  }
  Fncts::BeepNbT(1);
  // An item left under such a name comes with its failed re-creation's line.
  if (Fncts::MyDialogBox(t.message, LaisseSous::avecLignes(t.explication, laisses), Localisation::Btn_PressPap(),
                         Localisation::Btn_Ok(), QString(), Fncts::DlgInfo, this, true) == Fncts::Reponse::Action)
    Fncts::PressPapTxt(LaisseSous::avecLignes(t.pressePapiers, laisses));
}

void WinAlDoss::sauverListe(const QStringList& lignes) {
  AppReglages& r = reglages();
  if (lignes.isEmpty()) {
    messageOk(Localisation::Txt_RienAenreg(), Fncts::DlgInfo, this);
    return;
  }
  // The dialog asks before replacing an existing file; a link that leads
  // nowhere is no file to it, so the question is asked here, and "No" goes
  // back to the dialog as there (a question nobody answered ends the save).
  QString depart = reglages().dossierDepart(r.FichTalias);
  std::unique_ptr<platform::NomChoisi> nom;
  while (!nom) {
    const QString fichier = Fncts::MyDialogSave(depart, Localisation::Txt_SelectDossSauv(), filtreTexte(),
                                                QStringLiteral("Alias_List"), nullptr, true);
    if (fichier.isEmpty()) return;
    nom = std::make_unique<platform::NomChoisi>(fichier);
    const Fncts::Reponse remplacer =
        nom->lienCasse() ? DialogueRemplacer::demander(fichier) : Fncts::Reponse::Action;
    if (remplacer == Fncts::Reponse::Personne) return;
    if (remplacer != Fncts::Reponse::Action) {
      nom.reset();
      depart = fichier;
      continue;
    }
    r.FichTalias = Fncts::GetItemMoT_f(fichier, false);
  }
  const SauvegardeListe::Resultat sauve = SauvegardeListe::sauver(*nom, lignes);
  // An old item the save could neither remove nor put back: said with the
  // failure, or on a box of its own after a save that went through.
  const QStringList laisses = sauve.laisseSous.isEmpty() ? QStringList() : QStringList{sauve.laisseSous};
  LaisseSous::direSansTemoin(laisses);
  switch (sauve.issue) {
    case SauvegardeListe::Issue::Ecrit:
      if (!laisses.isEmpty()) messageOk(LaisseSous::lignes(laisses), Fncts::DlgInfo, this);
      break;
    case SauvegardeListe::Issue::RemplacementImpossible:
      Fncts::BeepNbT(1);
      messageOk(Localisation::Txt_Rempl_Imposs(), Fncts::DlgWarning, this);
      break;
    case SauvegardeListe::Issue::Echec:
      Fncts::BeepNbT(1);
      messageOk(Localisation::Txt_PbSauvFich(), Fncts::DlgWarning, this, LaisseSous::lignes(laisses));
      break;
  }
}
