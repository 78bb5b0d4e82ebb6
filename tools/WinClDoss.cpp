/*
 * Drives a resizable folder-cleaning window. The user chooses a folder by button, dialog or drop,
 * and it is stored in AppReglages together with the identity it had when chosen (DossAnettChoisi).
 * A list of names is edited through ModeleNomsNettoyage over two settings lists, and the cleaning
 * runs on the ThreadNettoi job. A press of PushButtNettoyer checks the busy state and the folder,
 * and L_ThreadNettoi starts the job. The job asks confirmerSuppression before each deletion when
 * confirmation is on. Its end arms a 10 ms single-shot timer, whose handler takes the result once
 * finPrete allows and lets finirNettoyage show the report; the list and options go back to the
 * settings in sauverReglages.
 */
#include "tools/WinClDoss.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <utility>

#include "app/App.h"
#include "app/PlaySound.h"
#include "app/PressPap.h"
#include "app/RevealElt.h"
#include "jobs/Travail.h"
#include "platform/KeyState.h"
#include "platform/LocalUrl.h"
#include "texts/Localisation.h"
#include "tools/ChoixOutil.h"
#include "tools/OccupationOutils.h"
#include "tools/cldoss/ModeleNomsNettoyage.h"
#include "tools/cldoss/NettoiRun.h"
#include "tools/cldoss/NomsNettoyage.h"
#include "util/DevMessage.h"
#include "util/FnctsFlags.h"
#include "util/FracTexte.h"
#include "util/ItemPaths.h"
#include "util/LaisseSous.h"
#include "util/Occupation.h"
#include "util/PathLabelState.h"
#include "util/RunReport.h"
#include "util/Sounds.h"
#include "widgets/Controle.h"
#include "widgets/DelegueFondRangee.h"
#include "widgets/Dialogs.h"
#include "widgets/EchelleForme.h"
#include "widgets/PathLabel.h"
#include "widgets/RoueProgression.h"
#include "widgets/VoileDrag.h"
#include "widgets/WindowHelpers.h"

namespace {
// The path label's state lives as long as the program: its base size and
// last text outlast the window.
EtatLibelleChemin& etatLibelle() {
  static EtatLibelleChemin e;
  return e;
}

// Short edge names for the anchor masks passed to creer.
constexpr Qt::Edges L = Qt::LeftEdge, T = Qt::TopEdge, R = Qt::RightEdge, B = Qt::BottomEdge;
}  // namespace

WinClDoss* WinClDoss::instance(bool creer) {
  return unique<WinClDoss>(creer, [] { return new WinClDoss(App::instance()->reglages()); });
}

WinClDoss::WinClDoss(AppReglages& reglages)
    : FenetreOutil(QStringLiteral("WinClDoss"), Localisation::Btn_WinCl(), Occupation::travailOutil<WinClDoss>(), reglages) {
  // Controls come first, then the font scaling with their anchors, and then the opening, which
  // restores the frame and the settings.
  CreateControls();
  EchelleForme::installer(contenu_, ancrage_);  // the form grows to the desktop's font
  Event_Opening();
  appliquerOccupation(Occupation::instance().libre());
}

WinClDoss::~WinClDoss() {
  // Closed only while idle; a window that goes with a run (the program's
  // end) stops it first (the base gives the busy state back).
  if (NettoiEnCours()) {
    delete ThreadNettoi;
    ThreadNettoi = nullptr;
  }
}

// True only when the running job held by Occupation is this window's travail().
bool WinClDoss::NettoiEnCours() const { return Occupation::instance().enCours(travail()); }

// --- The form -----------------------------------------------------------------

void WinClDoss::CreateControls() {
  contenu_ = new QWidget(this);
  contenu_->setObjectName(QStringLiteral("WinClDossContenu"));
  contenu_->setMinimumSize(MinWidth, MinHeight);
  // The minimum is the design size, and the maximum is large enough not to limit the window.
  contenu_->setMaximumSize(32000, 32000);
  setCentralWidget(contenu_);
  contenu_->resize(DesignWidth, DesignHeight);
  ancrage_ = new AncrageForm(this);
  // The anchors are measured from the 420×380-style design size given here (DesignWidth ×
  // DesignHeight), so each control keeps its distance to the edges it is anchored to.
  ancrage_->setForme(contenu_, QSize(DesignWidth, DesignHeight));
  QWidget* w = contenu_;

  creerLabBlockUI(w);

  modele_ = new ModeleNomsNettoyage(this);
  // Anchored on all four edges, so the list grows in both directions with the window.
  ListboxNoms = creer<QTableView>(*ancrage_, w, "ListboxNoms", {20, 152, 380, 151}, L | T | R | B);
  ListboxNoms->setModel(modele_);
  ListboxNoms->setItemDelegate(new DelegueFondRangee(ListboxNoms));
  ListboxNoms->horizontalHeader()->hide();
  ListboxNoms->verticalHeader()->hide();
  ListboxNoms->horizontalHeader()->setMinimumSectionSize(10);
  // The check column stays fixed at 22 px and the name column takes the remaining width.
  ListboxNoms->horizontalHeader()->setSectionResizeMode(ModeleNomsNettoyage::ColCoche, QHeaderView::Fixed);
  ListboxNoms->horizontalHeader()->setSectionResizeMode(ModeleNomsNettoyage::ColNom, QHeaderView::Stretch);
  ListboxNoms->setColumnWidth(ModeleNomsNettoyage::ColCoche, 22);
  ListboxNoms->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows are one font height plus 4 px.
  ListboxNoms->verticalHeader()->setDefaultSectionSize(ListboxNoms->fontMetrics().height() + 4);
  ListboxNoms->setShowGrid(false);
  ListboxNoms->setWordWrap(false);
  ListboxNoms->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListboxNoms->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ListboxNoms->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListboxNoms->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListboxNoms->setDragEnabled(true);
  // Rows are reordered by dragging inside the list, and a drop inserts between rows without
  // overwriting one.
  ListboxNoms->setDragDropMode(QAbstractItemView::InternalMove);
  ListboxNoms->setDefaultDropAction(Qt::MoveAction);
  ListboxNoms->setDragDropOverwriteMode(false);
  ListboxNoms->setDropIndicatorShown(true);

  GroupBoxClDoss = creer<QGroupBox>(*ancrage_, w, "GroupBoxClDoss", {20, 14, 380, 103}, L | T | R);
  GroupBoxClDoss->setTitle(Localisation::GrBoxClDoss());
  GroupBoxClDoss->setToolTip(Localisation::GrBoxDoss_HT());
  GroupBoxClDoss->installEventFilter(this);
  PushButtClDoss = creer<QPushButton>(*ancrage_, GroupBoxClDoss, "PushButtClDoss", {234, 82, 152, 20}, T | R);
  PushButtClDoss->setText(Localisation::Btn_ChoisirDoss());
  StTextDossClDoss = creer<QLabel>(*ancrage_, GroupBoxClDoss, "StTextDossClDoss", {34, 39, 357, 40}, L | T | R);
  {
    QFont f = StTextDossClDoss->font();
    f.setPointSize(12);
    StTextDossClDoss->setFont(f);
  }
  LibelleChemin::preparer(*StTextDossClDoss);
  // This filter lets eventFilter lay the path out again when the label's width changes.
  StTextDossClDoss->installEventFilter(this);
  StTextDossClDoss->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  StTextDossClDoss->setTextInteractionFlags(Qt::TextSelectableByMouse);
  StTextDossClDoss->setText(QStringLiteral(
      "Le chemin du fichier qui sera sur 2 lignes s'il est long c'est pourquoi j'écris tout ce baratin, pour voir "
      "si les deux lignes tiennent"));

  // The veil is placed by AffCanvDrag only (no anchors).
  CanvDrag = new VoileDrag(w);
  CanvDrag->setObjectName(QStringLiteral("CanvDrag"));
  CanvDrag->setGeometry(20, 360, 20, 20);
  CanvDrag->setEnabled(false);

  PushButtNettoyer = creer<QPushButton>(*ancrage_, w, "PushButtNettoyer", {280, 360, 120, 20}, R | B);
  PushButtNettoyer->setText(Localisation::Btn_Nettoyer());
  LabelNettFichs = creer<QLabel>(*ancrage_, w, "LabelNettFichs", {20, 128, 280, 20}, L | T);
  LabelNettFichs->setText(Localisation::StTxt_NettFichs());
  PushButtAdd = creer<QPushButton>(*ancrage_, w, "PushButtAdd", {345, 128, 26, 20}, T | R);
  PushButtAdd->setText(QStringLiteral("+"));
  PushButtSupp = creer<QPushButton>(*ancrage_, w, "PushButtSupp", {374, 128, 26, 20}, T | R);
  PushButtSupp->setText(QStringLiteral("-"));
  CanvFocus = creer<QWidget>(*ancrage_, w, "CanvFocus", {404, 0, 16, 20}, T | R);
  CanvFocus->setFocusPolicy(Qt::StrongFocus);
  setFocusFermeture(CanvFocus);

  // The job runs ThreadNettoi_Run with Occupation's stop flag, and asks confirmerSuppression
  // whenever a deletion needs the user's answer.
  ThreadNettoi = new Travail<EntreeNettoyage, ResultatNettoyage>(&ThreadNettoi_Run, this, Occupation::instance().arret());
  ThreadNettoi->setObjectName(QStringLiteral("ThreadNettoi"));
  ThreadNettoi->setConfirmation([this](const QString& chemin) { return confirmerSuppression(chemin); });
  ProgWheelNett = creer<RoueProgression>(*ancrage_, w, "ProgWheelNett", {257, 362, 16, 16}, R | B);
  ProgWheelNett->hide();
  TimerFinNettoi = new QTimer(this);
  TimerFinNettoi->setObjectName(QStringLiteral("TimerFinNettoi"));
  // A single shot, so one job end gives at most one report.
  TimerFinNettoi->setSingleShot(true);
  TimerFinNettoi->setInterval(10);
  CheckBoxConfSupp = creer<QCheckBox>(*ancrage_, w, "CheckBoxConfSupp", {20, 315, 300, 20}, L | B);
  CheckBoxConfSupp->setText(Localisation::ChBoxConfSupp());

  // No default button: Return and Escape reach the window.
  for (QPushButton* b : {PushButtClDoss, PushButtNettoyer, PushButtAdd, PushButtSupp}) b->setAutoDefault(false);
  QWidget* ordre[] = {ListboxNoms, PushButtClDoss, StTextDossClDoss, PushButtNettoyer,
                      PushButtAdd, PushButtSupp, CanvFocus, CheckBoxConfSupp};
  // Each widget is chained to the next to fix the Tab sequence.
  for (size_t i = 1; i < std::size(ordre); ++i) setTabOrder(ordre[i - 1], ordre[i]);

  connect(PushButtClDoss, &QPushButton::clicked, this, &WinClDoss::PushButtClDoss_Pressed);
  connect(PushButtNettoyer, &QPushButton::clicked, this, &WinClDoss::PushButtNettoyer_Pressed);
  connect(PushButtAdd, &QPushButton::clicked, this, &WinClDoss::PushButtAdd_Pressed);
  connect(PushButtSupp, &QPushButton::clicked, this, &WinClDoss::PushButtSupp_Pressed);
  // The job's end does not report directly: it starts the timer, and the report comes from
  // TimerFinNettoi_Action.
  connect(ThreadNettoi, &TravailBase::termine, this, [this] { TimerFinNettoi->start(10); });
  connect(TimerFinNettoi, &QTimer::timeout, this, &WinClDoss::TimerFinNettoi_Action);
}

void WinClDoss::appliquerOccupation(bool libre) {
  // The listed inputs are locked while busy; PushButtNettoyer is passed on its own because it
  // becomes the stop button.
  OccupationOutils::nettoyeur({{PushButtClDoss, PushButtAdd, PushButtSupp, ListboxNoms, CheckBoxConfSupp}, PushButtNettoyer},
                              libre);
}

// --- Opening, closing, keys --------------------------------------------------------


void WinClDoss::Event_Opening() {
  // The stored frame, or the fallback at the smallest size.
  layout()->activate();
  // The layout is activated first so the hint is computed; the minimum is the larger of the hint
  // and the set minimum.
  const QSize minimum = minimumSizeHint().expandedTo(minimumSize());
  setMinimumSize(minimum);
  ouvrirCadre(minimum, true);
  GroupBoxClDoss->setAcceptDrops(true);

  AppReglages& r = reglages();

  // The folder: gone, moved, no longer a real folder or another one at its
  // path, it is dropped.
  if (!r.DossAnett.isEmpty() && !ChoixOutil::dossierEnPlace(r.DossAnettChoisi, r.DossAnett)) r.DossAnett.clear();
  // The label shows the waiting text when there is no folder.
  StTextEcrire(r.DossAnett.isEmpty() ? Localisation::Txt_Attente() : Fncts::AbsPath_f(r.DossAnett, true));

  // The normalised stored lists fill the model, and focus goes to CanvFocus.
  FaireTabList(NomsNettoyage::normaliserOuverture(r.NomsAnettTxt, r.NomsAnettDrp), true);
  CheckBoxConfSupp->setChecked(r.WinClConfSupp);
}

void WinClDoss::sauverReglages() {
  AppReglages& r = reglages();
  FaireTabList(-2, false);
  // The first stored name is set to nomIconStocke whatever the list shows. An empty list is left
  // as it is.
  if (!r.NomsAnettTxt.isEmpty()) r.NomsAnettTxt[0] = NomsNettoyage::nomIconStocke();
  r.WinClConfSupp = CheckBoxConfSupp->isChecked();
}

// --- Folder choice -------------------------------------------------------------------

void WinClDoss::StTextEcrire(const QString& chemin) { LibelleChemin::ecrire(*StTextDossClDoss, etatLibelle(), chemin); }

// Returns the text remembered in the label state, not the one currently laid out.
QString WinClDoss::StTextLire() { return etatLibelle().texte(); }

void WinClDoss::AffCanvDrag(int left, int top, int width, int height) {
  // A negative size is the sentinel for parking the veil beside the clean button.
  if (width < 0 || height < 0) CanvDrag->ranger({20, PushButtNettoyer->y()});
  else CanvDrag->couvrir({left, top, width, height});
}

bool WinClDoss::eventFilter(QObject* objet, QEvent* evenement) {
  // The path is laid out again for the label's new width (the window's own
  // resize comes before its controls are moved).
  if (objet == StTextDossClDoss && evenement->type() == QEvent::Resize) StTextEcrire(QString());
  if (objet == GroupBoxClDoss && CanvDrag &&
      CanvDrag->suivreGlisser(
          evenement, *GroupBoxClDoss, [this] { AffCanvDrag(0, 0, -1, -1); },
          [this](QDropEvent* e) {
            // The proposed action is accepted before the contents are checked, so the drag always
            // ends.
            e->acceptProposedAction();
            GroupBoxClDoss_DropObject(e->mimeData());
          }))
    return true;
  return QMainWindow::eventFilter(objet, evenement);
}

void WinClDoss::refuser(const QString& message) {
  Fncts::BeepNbT(1);
  Fncts::MyDialogBox(message, QString(), Localisation::Btn_Ok(), QString(), QString(), Fncts::DlgInfo, nullptr, true);
}

void WinClDoss::GroupBoxClDoss_DropObject(const QMimeData* donnees) {
  AffCanvDrag(0, 0, -1, -1);
  // While busy, a drop only beeps.
  if (!Occupation::instance().libre()) {
    Fncts::BeepNbT(1);
    return;
  }
  // Exactly one existing folder (its name's own bytes); a link stands for its target.
  const QList<QUrl> urls = donnees ? donnees->urls() : QList<QUrl>();
  // Only the first URL is read here; a second one leads to refusal below.
  QString item = urls.isEmpty() ? QString() : platform::localPathOf(urls.first());
  if (!item.isEmpty() && !Fncts::ExisteLstat(item)) item.clear();
  if (!item.isEmpty() && Fncts::EstLien(item)) item = Fncts::GetItemMoT_f(item, true);
  // Refused when nothing is left, when several URLs came, or when DossPasPack_f rejects the item.
  if (item.isEmpty() || urls.size() > 1 || !Fncts::DossPasPack_f(item)) {
    refuser(Localisation::Txt_DropQueDoss());
    return;
  }
  ActButtDossCl(item);
}

void WinClDoss::PushButtClDoss_Pressed() {
  // Shift-click shows the stored folder instead of choosing one.
  if (platform::shiftKeyDown()) ChoixOutil::reveler(reglages().DossAnett);
  else ActButtDossCl(QString());
}

void WinClDoss::ActButtDossCl(const QString& choisi) {
  QString item = choisi;
  if (item.isEmpty()) {
    // The dialog starts from a folder that dossierDepart derives from the stored one. Cancelling
    // leaves everything unchanged.
    item = ChoixOutil::demanderDossier(reglages().dossierDepart(reglages().DossAnett));
    if (item.isEmpty()) return;
  }
  // A link chosen stands for its target: a run never starts through a link.
  if (Fncts::EstLien(item)) item = Fncts::GetItemMoT_f(item, true);
  if (item.isEmpty() || !Fncts::DossPasPack_f(item)) {
    refuser(Localisation::Txt_SelectQueDoss());
    return;
  }
  StTextEcrire(Fncts::AbsPath_f(item, true));
  // The settings keep GetItemMoT_f(item, false), while the label shows the absolute form.
  reglages().DossAnett = Fncts::GetItemMoT_f(item, false);
  // The run cleans this very folder, whatever comes to its path meanwhile.
  ChoixOutil::retenirDossier(reglages().DossAnettChoisi, reglages().DossAnett);
}

// --- Name list -------------------------------------------------------------------------

void WinClDoss::FaireTabList(int Fin_iNbre, bool DrapRemplir) {
  AppReglages& r = reglages();
  // The model reads and writes both settings lists in place.
  modele_->FaireTabList(Fin_iNbre, DrapRemplir, r.NomsAnettTxt, r.NomsAnettDrp);
  // After a fill, focus goes to CanvFocus rather than to a row.
  if (DrapRemplir) CanvFocus->setFocus();
}

void WinClDoss::PushButtAdd_Pressed() {
  // Does nothing while Fncts::AinitProg is false.
  if (!Fncts::AinitProg) return;
  // The new row is made current, focused and opened for editing at once.
  const QModelIndex nom = modele_->ajouter();
  ListboxNoms->setCurrentIndex(nom);
  ListboxNoms->setFocus();
  ListboxNoms->edit(nom);
}

void WinClDoss::PushButtSupp_Pressed() {
  if (!Fncts::AinitProg) return;
  QList<int> choisies;
  // The row numbers of every selected row, in selection order.
  for (const QModelIndex& i : ListboxNoms->selectionModel()->selectedRows()) choisies.append(i.row());
  const NomsNettoyage::Suppression s = modele_->supprimer(choisies);
  // Some rows could not be removed. The message is built from three fragments of one localised
  // text, with "Icon" and the store name inserted between them.
  if (s.refus) {
    Fncts::BeepNbT(1);
    const QString t = Localisation::Txt_PasSuppNoms();
    Fncts::MyDialogBox(Fncts::FracTexte(t, 1) + QStringLiteral("Icon") + Fncts::FracTexte(t, 2) +
                           NomsNettoyage::nomStore() + Fncts::FracTexte(t, 3),
                       QString(), Localisation::Btn_Ok(), QString(), QString(), Fncts::DlgInfo, this, true);
  }
  if (s.whit()) {
    Fncts::PlayT(QStringLiteral("Whit"));
    // After a removal with a sound, the row named by the model is selected, if any.
    if (s.ligneAselectionner >= 0)
      ListboxNoms->selectionModel()->select(modele_->index(s.ligneAselectionner, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
  } else if (s.bipSeul()) {
    Fncts::BeepNbT(1);
  }
}

// --- Cleaning run ------------------------------------------------------------------------

void WinClDoss::sansDossier() {
  StTextEcrire(Localisation::Txt_Attente());
  Fncts::BeepNbT(1);
  Fncts::MyDialogBox(Localisation::Txt_AucunDossSelect(), QString(), Localisation::Btn_Ok(), QString(), QString(),
                     Fncts::DlgInfo, nullptr, true);
}

void WinClDoss::PushButtNettoyer_Pressed() {
  Occupation& o = Occupation::instance();
  if (o.unTravail()) {
    // The start button reads "Arrêter": it asks the running job to stop, once.
    if (o.demanderArret()) Fncts::PlayT(QStringLiteral("Zoum"), true);
    return;
  }
  // The interface is held by something that is not a job, so there is only a beep.
  if (!o.libre()) {
    Fncts::BeepNbT(1);
    return;
  }
  AppReglages& r = reglages();
  if (r.DossAnett.isEmpty()) {
    sansDossier();
    return;
  }
  // Gone, a link now, or another folder put at its path: not the folder picked.
  if (!ChoixOutil::dossierEnPlace(r.DossAnettChoisi, r.DossAnett)) {
    r.DossAnett.clear();
    sansDossier();
    return;
  }
  L_ThreadNettoi();
}

void WinClDoss::L_ThreadNettoi() {
  CanvFocus->setFocus();
  FaireTabList(-2, true);
  AppReglages& r = reglages();
  // The checkbox is saved to the settings first, since the job receives it from there.
  r.WinClConfSupp = CheckBoxConfSupp->isChecked();
  // A leftover report is cleared so that its lines are not mixed with this run's.
  if (!TabLogErr.isEmpty()) {
    Fncts::MsgBoxDev(QStringLiteral("Error ! Please contact the authors.\nPushButtNettoyer, TabLogErr should be empty."));
    TabLogErr.clear();
  }
  if (NettoiEnCours())
    Fncts::MsgBoxDev(QStringLiteral("Error ! Please contact the authors.\nPushButtNettoyer, NettoiEnCours should be False."));
  // The window is marked busy before the wheel shows and the job starts.
  debutTravail();
  ProgWheelNett->show();
  // The job receives the folder, its identity from when it was chosen, both name lists and the
  // confirmation flag.
  ThreadNettoi->lancer({r.DossAnett, ChoixOutil::dossierChoisi(r.DossAnettChoisi, r.DossAnett), r.NomsAnettTxt,
                        r.NomsAnettDrp, r.WinClConfSupp});
}

int WinClDoss::confirmerSuppression(const QString& chemin) {
  Fncts::BeepNbT(1);
  const Fncts::Reponse r =
      Fncts::MyDialogBox(Localisation::Txt_SurEffElt(), chemin, Localisation::Btn_Supp(), Localisation::Btn_NePasSupp(),
                         Localisation::Btn_Arreter(), Fncts::DlgInfo, this, true);
  // The answers map to 1 delete, 3 stop and 2 do not delete; 2 is also the result for any answer
  // that falls through the switch.
  switch (NettoiRun::reponseDialogue(r)) {
    case ReponseSupp::Supprimer:
      return 1;
    case ReponseSupp::Arreter:
      return 3;
    case ReponseSupp::NePasSupprimer:
      break;
  }
  return 2;
}

void WinClDoss::TimerFinNettoi_Action() {
  // A dialog of another window holds the interface: the report waits for it.
  if (!finPrete(*TimerFinNettoi, *ProgWheelNett)) return;
  // The result is moved out; its lines and left items are kept until finirNettoyage reads them.
  ResultatNettoyage resultat = ThreadNettoi->prendreResultat();
  TabLogErr = std::move(resultat.lignes);
  laisses_ = std::move(resultat.laisses);
  // finirNettoyage is handed to apresBop rather than called here.
  apresBop([this] { finirNettoyage(); });
}

void WinClDoss::finirNettoyage() {
  // The busy state is released before any dialog is shown.
  finTravail();
  const RapportFin::Textes r = RapportFin::construire(TabLogErr, Localisation::Txt_PbNettoyage());
  TabLogErr.clear();
  // An item left under a private name comes with its failed deletion's line.
  const QStringList laisses = std::exchange(laisses_, {});
  // An empty report shows nothing. Otherwise the clipboard button copies the report together with
  // the lines of the left items.
  if (!r.vide()) {
    Fncts::BeepNbT(1);
    LaisseSous::direSansTemoin(laisses);
    if (Fncts::MyDialogBox(r.message, LaisseSous::avecLignes(r.explication, laisses), Localisation::Btn_PressPap(),
                           Localisation::Btn_Ok(), QString(), Fncts::DlgInfo, this, true) == Fncts::Reponse::Action)
      Fncts::PressPapTxt(LaisseSous::avecLignes(r.pressePapiers, laisses));
  }
  // Emitted after every run, whether or not a report was shown.
  emit nettoyageTermine();
}
