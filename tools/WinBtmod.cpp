/*
 * Builds and drives a fixed-size permissions window: an item is chosen by button, dialog or drop,
 * its owner, group and mode bits are read into two menus and nine tristate boxes, and the choices
 * then become a command list that is either copied to the clipboard or run. Two Travail jobs do
 * the slow parts. comptes_ lists the system accounts as soon as the window opens, and comptesLus
 * fills the menus with them. execution_ runs the list, and Occupation's stop flag can end it
 * early; executionFinie reports the outcome. Because an item may be chosen before the accounts
 * arrive, possesseurLu_, groupeLu_ and comptesAselectionner_ hold the menu selection until
 * comptesLus can make it.
 */
#include "tools/WinBtmod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

#include "app/App.h"
#include "app/PlaySound.h"
#include "app/PressPap.h"
#include "app/RevealElt.h"
#include "platform/Accounts.h"
#include "platform/KeyState.h"
#include "platform/LocalUrl.h"
#include "texts/Localisation.h"
#include "tools/ChoixOutil.h"
#include "tools/OccupationOutils.h"
#include "tools/btmod/ListePerm.h"
#include "tools/btmod/ParcoursPerm.h"
#include "util/DevMessage.h"
#include "util/FnctsFlags.h"
#include "util/ItemPaths.h"
#include "util/Occupation.h"
#include "util/PathLabelState.h"
#include "util/Sounds.h"
#include "widgets/Controle.h"
#include "widgets/Dialogs.h"
#include "widgets/EchelleForme.h"
#include "widgets/PathLabel.h"
#include "widgets/RoueProgression.h"
#include "widgets/VoileDrag.h"
#include "widgets/WindowHelpers.h"

namespace {

// A name or path for the screen: the bytes of a name that is not UTF-8 (held
// as U+DC80..U+DCFF, see NameCodec.h) show as U+FFFD. For display only: the
// window keeps and uses the names themselves.
QString affichable(QString texte) {
  for (QChar& c : texte)
    if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF) c = QChar(QChar::ReplacementCharacter);
  return texte;
}

// Each entry starts with a space. The label text is " R", while kLettresBits[bit] + 1 skips the
// space for the objectName, so class 0, bit 0 gives "LabelU" + "R" = "LabelUR". Index 0 is read, 1
// write, 2 execute in all three tables.
const char* const kLettresBits[] = {" R", " W", " X"};
// Indexed by class: 0 owner, 1 group, 2 others, matching the order of the ChBoxRd/ChBoxWr/ChBoxXc
// lists.
const char* const kClasses[] = {"U", "G", "T"};
// The objectName prefix of each box set, indexed by bit.
const char* const kSets[] = {"ChBoxRd", "ChBoxWr", "ChBoxXc"};

}  // namespace

EtatLibelleChemin& WinBtmod::etatLibelle() {
  // A function-local static, built on first call and kept for the program's life, so a window
  // created after an earlier one was destroyed finds the same label memory.
  static EtatLibelleChemin e;
  return e;
}

WinBtmod* WinBtmod::instance(bool creer) {
  return unique<WinBtmod>(creer, [] { return new WinBtmod(App::instance()->reglages()); });
}

WinBtmod::WinBtmod(AppReglages& reglages)
    : FenetreOutil(QStringLiteral("WinBtmod"), Localisation::Btn_WinBm(), Occupation::travailOutil<WinBtmod>(), reglages) {
  // Layout must run first: it creates contenu_, which is the parent of every control that
  // CreateControls makes.
  Layout();
  CreateControls();
  EchelleForme::sansMesure(PopMenuUser);  // account names: data, not captions
  EchelleForme::sansMesure(PopMenuGroup);
  EchelleForme::installer(contenu_);  // the form grows to the desktop's font
  // The accounts job ignores its int input (CreerPopupM starts it with 0) and receives no stop
  // flag, so it always runs to the end.
  comptes_ = new Travail<int, Btmod::ListesComptes>(
      [](const int&, ContexteTravail&) { return Btmod::CreerPopupM(platform::systemAccounts()); }, this, nullptr);
  connect(comptes_, &TravailBase::termine, this, &WinBtmod::comptesLus);
  // The run job receives Occupation's stop flag; ctx.arret() is handed to executerListe as a
  // predicate so that the list can stop early.
  execution_ = new Travail<Btmod::ListePerm, Btmod::ResultatExecution>(
      [](const Btmod::ListePerm& liste, ContexteTravail& ctx) {
        return Btmod::executerListe(liste, [&ctx] { return ctx.arret(); }, Btmod::parcoursArbre());
      },
      this, Occupation::instance().arret());
  // Both end signals are connected before Event_Opening starts the accounts job, so its termine
  // already has a receiver.
  connect(execution_, &TravailBase::termine, this, &WinBtmod::executionFinie);
  Event_Opening();
}

WinBtmod::~WinBtmod() {
  // The jobs go first: they wait for their threads.
  delete execution_;
  delete comptes_;
}

// --- Form --------------------------------------------------------------------------

void WinBtmod::Layout() {
  contenu_ = new QWidget(this);
  contenu_->setObjectName("WinBtmodContenu");
  // The fixed content size together with SetFixedSize keeps the window at 424×420 whatever the
  // user does.
  contenu_->setFixedSize(Largeur, Hauteur);
  setCentralWidget(contenu_);
  layout()->setSizeConstraint(QLayout::SetFixedSize);  // the user cannot resize it
  // The full-screen button hint is cleared because a fixed-size form has no use for it.
  setWindowFlag(Qt::WindowFullscreenButtonHint, false);
}

void WinBtmod::CreateControls() {
  QWidget* w = contenu_;
  creerLabBlockUI(w);
  GroupBoxRozArova = creer<QGroupBox>(w, "GroupBoxRozArova", {20, 14, 384, 103});
  GroupBoxRozArova->setTitle(Localisation::GrBoxRozArova());
  GroupBoxRozArova->setToolTip(Localisation::GrBoxElt_HT());
  // The filter routes drag and drop events on the box to eventFilter, which hands them to
  // CanvDrag.
  GroupBoxRozArova->installEventFilter(this);
  // Controls inside the group box also receive g, the box's top-left corner on the form.
  const QPoint g = GroupBoxRozArova->pos();
  PushButtBmDoss = creer<QPushButton>(GroupBoxRozArova, "PushButtBmDoss", {238, 82, 152, 20}, g);
  PushButtBmDoss->setText(Localisation::Btn_ChoisirDoss());
  StTextDossRozArova = creer<QLabel>(GroupBoxRozArova, "StTextDossRozArova", {34, 39, 361, 40}, g);
  {
    QFont f = StTextDossRozArova->font();
    f.setPointSize(12);
    StTextDossRozArova->setFont(f);
  }
  LibelleChemin::preparer(*StTextDossRozArova);
  StTextDossRozArova->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The path can be selected with the mouse or keyboard for copying, but not edited.
  StTextDossRozArova->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  PushButtBmFich = creer<QPushButton>(GroupBoxRozArova, "PushButtBmFich", {74, 82, 152, 20}, g);
  PushButtBmFich->setText(Localisation::Btn_ChoisirFich());

  // The drag veil starts parked next to the run button; AffCanvDrag moves it and parks it again.
  CanvDrag = creer<VoileDrag>(w, "CanvDrag", {20, 380, 20, 20});
  PushButtTrait = creer<QPushButton>(w, "PushButtTrait", {284, 380, 120, 20});
  PushButtTrait->setText(Localisation::Btn_Traiter());
  CanvFocus = creer<QWidget>(w, "CanvFocus", {408, 0, 16, 20});
  // A focusable widget with no content, used as the focus target of closing (setFocusFermeture).
  CanvFocus->setFocusPolicy(Qt::StrongFocus);
  CanvFocus->setAttribute(Qt::WA_MacShowFocusRect, false);
  setFocusFermeture(CanvFocus);
  ProgWheelNett = creer<RoueProgression>(w, "ProgWheelNett", {261, 382, 16, 16});
  ProgWheelNett->setVisible(false);
  CheckBoxSsRep = creer<QCheckBox>(w, "CheckBoxSsRep", {20, 271, 384, 20});
  CheckBoxSsRep->setText(Localisation::ChBoxSsRep());
  PopMenuUser = creer<QComboBox>(w, "PopMenuUser", {20, 152, 120, 20});
  PopMenuGroup = creer<QComboBox>(w, "PopMenuGroup", {152, 152, 120, 20});
  LabelUser = creer<QLabel>(w, "LabelUser", {20, 129, 120, 20});
  LabelUser->setText(Localisation::StTextUser());
  LabelGroup = creer<QLabel>(w, "LabelGroup", {152, 129, 120, 20});
  LabelGroup->setText(Localisation::StTextGroup());
  LabelTous = creer<QLabel>(w, "LabelTous", {284, 129, 120, 20});
  LabelTous->setText(Localisation::StTextTous());
  // The nine boxes, class by class, each under its column label.
  QList<QCheckBox*>* sets[] = {&ChBoxRd, &ChBoxWr, &ChBoxXc};
  for (int classe = 0; classe < 3; ++classe)
    for (int bit = 0; bit < 3; ++bit) {
      // Worked example: class 1 (group), bit 1 (write) gives 32 + 132 + 36 = 200. Boxes of one
      // class are 36 px apart and classes are 132 px apart, so the last box (others, execute)
      // starts at 368 and ends at 398, inside the 424 px form.
      const int gauche = 32 + classe * 132 + bit * 36;
      auto* c = creer<QCheckBox>(w, QString("%1_%2").arg(kSets[bit]).arg(classe), {gauche, 199, 30, 20});
      // Tristate gives each bit its three choices, and the partial state is the one InitChBoxRWX
      // sets for every box.
      c->setTristate(true);
      // The dynamic property "Index" records the box's class.
      c->setProperty("Index", classe);
      // Appended in class order, so ChBoxWr[1] is the group's write box, which is what caseBit
      // relies on.
      sets[bit]->append(c);
      auto* l = creer<QLabel>(w, QString("Label%1%2").arg(kClasses[classe], kLettresBits[bit] + 1), {gauche, 180, 30, 20});
      l->setText(QString::fromLatin1(kLettresBits[bit]));
      l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      LabelsRwx.append(l);
    }
  CheckBoxEffACL = creer<QCheckBox>(w, "CheckBoxEffACL", {20, 335, 174, 20});
  CheckBoxEffACL->setText(Localisation::ChBoxEffACL());
  CheckBoxEffXattrs = creer<QCheckBox>(w, "CheckBoxEffXattrs", {230, 335, 174, 20});
  CheckBoxEffXattrs->setText(Localisation::ChBoxEffXattrs());
  CheckBoxDeVerr = creer<QCheckBox>(w, "CheckBoxDeVerr", {20, 303, 384, 20});
  CheckBoxDeVerr->setText(Localisation::ChBoxDeVerr());
  PushButtPasUGrwx = creer<QPushButton>(w, "PushButtPasUGrwx", {20, 231, 384, 20});
  PushButtPasUGrwx->setText(Localisation::Btn_PasUGrwx());
  CheckBoxPressPap = creer<QCheckBox>(w, "CheckBoxPressPap", {88, 380, 160, 20});
  CheckBoxPressPap->setText(Localisation::Btn_PressPap());
  CheckBoxPressPap->setToolTip(Localisation::Btn_PressPapBtmod_HT());

  // Keyboard focus in the order of the form's tab column.
  QList<QWidget*> ordre{PushButtBmDoss, StTextDossRozArova, PushButtBmFich, PushButtTrait, CanvFocus,
                        CheckBoxSsRep,  PopMenuUser,        PopMenuGroup};
  // Within each class the order is read, write, execute, so Tab walks the owner's three boxes
  // before the group's.
  for (int classe = 0; classe < 3; ++classe) ordre << ChBoxRd[classe] << ChBoxWr[classe] << ChBoxXc[classe];
  ordre << CheckBoxEffACL << CheckBoxEffXattrs << CheckBoxDeVerr << PushButtPasUGrwx << CheckBoxPressPap;
  // Chaining each widget to the next fixes the whole Tab sequence.
  for (int i = 1; i < ordre.size(); ++i) QWidget::setTabOrder(ordre[i - 1], ordre[i]);

  connect(PushButtBmDoss, &QPushButton::clicked, this, &WinBtmod::PushButtBmDoss_Pressed);
  connect(PushButtBmFich, &QPushButton::clicked, this, &WinBtmod::PushButtBmFich_Pressed);
  connect(PushButtTrait, &QPushButton::clicked, this, &WinBtmod::PushButtTrait_Pressed);
  connect(CheckBoxSsRep, &QCheckBox::toggled, this, &WinBtmod::CheckBoxSsRep_ValueChanged);
  connect(CheckBoxEffXattrs, &QCheckBox::toggled, this, &WinBtmod::CheckBoxEffXattrs_ValueChanged);
  connect(PushButtPasUGrwx, &QPushButton::clicked, this, &WinBtmod::PushButtPasUGrwx_Pressed);
}

QCheckBox* WinBtmod::caseBit(int bit, int classe) const {
  const QList<QCheckBox*>* sets[] = {&ChBoxRd, &ChBoxWr, &ChBoxXc};
  // Both bit and classe must lie in 0..2.
  return sets[bit]->at(classe);
}

// --- Life cycle ----------------------------------------------------------------------


void WinBtmod::Event_Opening() {
  // The stored place when the stored frame fits the first screen, else the
  // default place; the size stays the form's.
  ouvrirCadre({LargeurMin, HauteurMin}, false);
  // Drops are accepted only once the form is complete.
  GroupBoxRozArova->setAcceptDrops(true);
  StTextEcrire(Localisation::Txt_Attente());
  // Adds the keep rows and starts the accounts job; the names arrive later in comptesLus.
  CreerPopupM();
  InitChBoxRWX();
  // Applies the busy state as it stands at opening, since a job of another window may already be
  // running.
  appliquerOccupation(Occupation::instance().libre());
}

void WinBtmod::appliquerOccupation(bool libre) {
  // The inputs that are locked while busy; all nine bit boxes are appended below.
  QList<QWidget*> saisies = {PushButtBmFich, PushButtBmDoss, PopMenuUser, PopMenuGroup, PushButtPasUGrwx,
                             CheckBoxEffACL, CheckBoxEffXattrs, CheckBoxPressPap};
  for (const QList<QCheckBox*>* bits : {&ChBoxRd, &ChBoxWr, &ChBoxXc})
    for (QCheckBox* c : *bits) saisies << c;
  // DpEltPermDoss and the recursion box's state are passed so that the folder-only options follow
  // the chosen item. The null check covers a call made before the controls exist.
  OccupationOutils::permissions(
      {saisies, DpEltPermDoss, CheckBoxSsRep, CheckBoxSsRep && CheckBoxSsRep->isChecked(), CheckBoxDeVerr, PushButtTrait},
      libre);
}

void WinBtmod::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // An empty text makes the label lay out its stored text again for the new width.
  StTextEcrire(QString());
}

// --- Path label ------------------------------------------------------------------------

void WinBtmod::StTextEcrire(const QString& texte) { LibelleChemin::ecrire(*StTextDossRozArova, etatLibelle(), texte); }

// --- Choosing the item -------------------------------------------------------------------

void WinBtmod::PushButtBmDoss_Pressed() {
  // Shift-click shows the current item instead of choosing a new one; the file button behaves the
  // same way.
  if (platform::shiftKeyDown()) ChoixOutil::reveler(EltPerm);
  else ActButtEltBm(QString(), true);
}

void WinBtmod::PushButtBmFich_Pressed() {
  if (platform::shiftKeyDown()) ChoixOutil::reveler(EltPerm);
  else ActButtEltBm(QString(), false);
}

// With an empty item a dialog opens, and dossier only picks which one. The item's real kind comes
// from readPermItem. Cancelling returns an empty string and leaves the window unchanged.
void WinBtmod::ActButtEltBm(const QString& item, bool dossier) {
  QString choisi = item;
  if (choisi.isEmpty()) {
    choisi = dossier ? ChoixOutil::demanderDossier(reglages().dossierDepart(EltPerm))
                     : Fncts::MyDialogLoad(reglages().dossierDepart(EltPerm), Localisation::Txt_SelectFichier(),
                                           QString(), nullptr, true);
    if (choisi.isEmpty()) return;
  }
  // What the commands will change: a link is replaced by its target, and a
  // link that leads nowhere (or an item gone meanwhile) is refused.
  const platform::PermItem lu = platform::readPermItem(choisi);
  // An unreadable item only beeps and shows the refusal; the previous choice stays.
  if (!lu.ok) {
    refuserDepot();
    return;
  }
  // The label shows the displayable form, while EltPerm keeps the path with its original units for
  // the commands.
  StTextEcrire(affichable(Fncts::AbsPath_f(lu.path, true)));
  EltPerm = lu.path;
  elementLu_ = lu;
  // The item's own kind decides whether recursion and unlock are offered.
  DpEltPermDoss = lu.isFolder;
  activerOptionsDossier();
  LireUsrGrpPerm(lu);
}

void WinBtmod::activerOptionsDossier() {
  CheckBoxSsRep->setEnabled(DpEltPermDoss);
  // Unlock is offered only for a folder with recursion checked.
  CheckBoxDeVerr->setEnabled(DpEltPermDoss && CheckBoxSsRep->isChecked());
}

void WinBtmod::refuserDepot() {
  Fncts::BeepNbT(1);
  Fncts::MyDialogBox(Localisation::Txt_DropQueFichDoss(), QString(), Localisation::Btn_Ok(), QString(), QString(),
                     Fncts::DlgInfo, nullptr, true);
}

bool WinBtmod::eventFilter(QObject* cible, QEvent* event) {
  // suivreGlisser returns true when it has handled the event. The first lambda parks the veil and
  // the second handles a drop.
  if (cible == GroupBoxRozArova && CanvDrag &&
      CanvDrag->suivreGlisser(
          event, *GroupBoxRozArova, [this] { AffCanvDrag(0, 0, -1, -1); },
          [this](QDropEvent* e) { GroupBoxRozArova_DropObject(e); }))
    return true;
  return QMainWindow::eventFilter(cible, event);
}

void WinBtmod::GroupBoxRozArova_DropObject(QDropEvent* event) {
  AffCanvDrag(0, 0, -1, -1);
  // The item is only looked at: the source keeps it whatever it proposed.
  event->setDropAction((event->possibleActions() & Qt::LinkAction) ? Qt::LinkAction : Qt::CopyAction);
  // The drop is accepted even while busy so that the drag ends; in that case there is only a beep.
  event->accept();
  if (!Occupation::instance().libre()) {
    Fncts::BeepNbT(1);
    return;
  }
  const QList<QUrl> urls = event->mimeData() ? event->mimeData()->urls() : QList<QUrl>();
  // The dropped item's own bytes, never the text spelling of its name.
  const QString chemin = urls.size() == 1 ? platform::localPathOf(urls.first()) : QString();
  if (chemin.isEmpty()) {
    refuserDepot();
    return;
  }
  // The path is never empty here, so no dialog opens and the true argument has no effect.
  ActButtEltBm(chemin, true);
}

void WinBtmod::AffCanvDrag(int gauche, int haut, int largeur, int hauteur) {
  // A negative width or height is the sentinel for parking the veil at (20, run button's y).
  if (largeur < 0 || hauteur < 0) CanvDrag->ranger({20, PushButtTrait->y()});
  else CanvDrag->couvrir({gauche, haut, largeur, hauteur});
}

// --- Owner, group and bits ----------------------------------------------------------------

void WinBtmod::LireUsrGrpPerm(const platform::PermItem& item) {
  possesseurLu_ = item.owner;
  groupeLu_ = item.group;
  // When the lists have not arrived yet, comptesLus selects the rows later. The call below still
  // sets the rows as they stand now.
  comptesAselectionner_ = !comptesCharges_;
  selectionnerComptes();
  // Converts the item's mode into the nine check states.
  const Btmod::CasesPerm cases = Btmod::CasesPerm::depuisMode(item.mode);
  for (int classe = 0; classe < 3; ++classe)
    for (int bit = 0; bit < 3; ++bit) caseBit(bit, classe)->setCheckState(cases.etat(classe, bit));
}

void WinBtmod::selectionnerComptes() {
  // Row 0 is the keep row; rangeeCompte finds the row of the account's name.
  PopMenuUser->setCurrentIndex(Btmod::rangeeCompte(TabUsers, possesseurLu_));
  PopMenuGroup->setCurrentIndex(Btmod::rangeeCompte(TabGroups, groupeLu_));
}

void WinBtmod::InitChBoxRWX() {
  // Cleared so that a late comptesLus does not select the old item's accounts over this reset.
  comptesAselectionner_ = false;
  PopMenuUser->setCurrentIndex(0);
  PopMenuGroup->setCurrentIndex(0);
  for (int classe = 0; classe < 3; ++classe)
    for (int bit = 0; bit < 3; ++bit) caseBit(bit, classe)->setCheckState(Qt::PartiallyChecked);
}

void WinBtmod::PushButtPasUGrwx_Pressed() { InitChBoxRWX(); }

// The unlock box follows the recursion box directly.
void WinBtmod::CheckBoxSsRep_ValueChanged(bool coche) { CheckBoxDeVerr->setEnabled(coche); }

void WinBtmod::CheckBoxEffXattrs_ValueChanged(bool coche) {
  // Only turning the option on shows the warning.
  if (!coche) return;
  Fncts::MyDialogBox(Localisation::Txt_AlertXattrs(), QString(), Localisation::Btn_Ok(), QString(), QString(),
                     Fncts::DlgWarning, this, true);
}

// --- Account lists --------------------------------------------------------------------------

void WinBtmod::CreerPopupM() {
  // The keep rows now; the accounts come from the worker (a directory
  // service may take its time to list them).
  PopMenuUser->addItem(Btmod::rangeeGarder());
  // The keep row takes index 0 in both menus, so names start at row 1, which is what the r - 1 in
  // ChgtUsrGrpPerm assumes.
  PopMenuGroup->addItem(Btmod::rangeeGarder());
  comptes_->lancer(0);
}

void WinBtmod::comptesLus() {
  // Takes the job's result; the four lists are then moved into the window.
  Btmod::ListesComptes l = comptes_->prendreResultat();
  TabUsers = std::move(l.TabUsers);
  TabGroups = std::move(l.TabGroups);
  IdsUsers = std::move(l.IdsUsers);
  IdsGroups = std::move(l.IdsGroups);
  // A name that is not text shows with its number: "bm\xff" and the account
  // really named "bm\uFFFD" look alike otherwise.
  const auto rangee = [](const QString& nom, qint64 id) {
    return Btmod::estTexte(nom) || id < 0 ? nom : affichable(nom) + QStringLiteral(" (%1)").arg(id);
  };
  // value(i, -1) gives -1 when the id list is shorter than the name list.
  for (qsizetype i = 0; i < TabUsers.size(); ++i) PopMenuUser->addItem(rangee(TabUsers[i], IdsUsers.value(i, -1)));
  for (qsizetype i = 0; i < TabGroups.size(); ++i) PopMenuGroup->addItem(rangee(TabGroups[i], IdsGroups.value(i, -1)));
  comptesCharges_ = true;
  // Makes the selection that LireUsrGrpPerm deferred, then clears the flag so it happens only
  // once.
  if (comptesAselectionner_) selectionnerComptes();
  comptesAselectionner_ = false;
  // Only a login range that starts at 0 puts root among the regular accounts.
  if (l.rootParmiReguliers)
    Fncts::MsgBoxDev(QStringLiteral("Error ! Please contact the authors.\nCreerPopupM, 'root' is a normal user ?\?\?!!!"));
  emit listesComptesPretes();
}

// --- The command list ------------------------------------------------------------------------

void WinBtmod::PushButtTrait_Pressed() {
  Occupation& o = Occupation::instance();
  // While a job runs, this button is the stop button.
  if (o.unTravail()) {
    // The button reads "Arrêter": the running job is asked to stop, once.
    if (o.demanderArret()) Fncts::PlayT(QStringLiteral("Zoum"), true);
    return;
  }
  // With no item, the label and the folder options return to their empty state before the message.
  if (EltPerm.isEmpty()) {
    StTextEcrire(Localisation::Txt_Attente());
    DpEltPermDoss = false;
    CheckBoxSsRep->setEnabled(false);
    CheckBoxDeVerr->setEnabled(false);
    Fncts::BeepNbT(1);
    Fncts::MyDialogBox(Localisation::Txt_AucunEltSelect(), QString(), Localisation::Btn_Ok(), QString(), QString(),
                       Fncts::DlgInfo, nullptr, true);
    return;
  }
  // The item may have changed kind since it was chosen.
  const bool dossier = Fncts::EstDossierReel(EltPerm);
  if (dossier != DpEltPermDoss) {
    DpEltPermDoss = dossier;
    activerOptionsDossier();
  }
  ChgtUsrGrpPerm(EltPerm, DpEltPermDoss);
}

void WinBtmod::ChgtUsrGrpPerm(const QString& chemin, bool dossier) {
  Btmod::OptionsPerm options;
  // Starts from the item as it was read when chosen, with the path replaced by EltPerm.
  options.element = elementLu_;
  options.element.path = chemin;
  options.dossier = dossier;
  options.sousRep = CheckBoxSsRep->isChecked();
  options.deverrouiller = CheckBoxDeVerr->isChecked();
  options.effXattrs = CheckBoxEffXattrs->isChecked();
  options.effAcl = CheckBoxEffACL->isChecked();
  // The rows' accounts, by index: the names keep their bytes and their numbers.
  if (const int r = PopMenuUser->currentIndex(); r > 0 && r <= TabUsers.size())
    options.possesseur = {TabUsers[r - 1], IdsUsers.value(r - 1, -1)};
  if (const int r = PopMenuGroup->currentIndex(); r > 0 && r <= TabGroups.size())
    options.groupe = {TabGroups[r - 1], IdsGroups.value(r - 1, -1)};
  for (int classe = 0; classe < 3; ++classe)
    for (int bit = 0; bit < 3; ++bit) options.cases.fixer(classe, bit, caseBit(bit, classe)->checkState());

  const Btmod::ListePerm liste = Btmod::ChgtUsrGrpPerm(options);
  if (liste.deverrouillageSansSousRep)
    Fncts::MsgBoxDev(QStringLiteral("Error ! Please contact the authors.\nChgtUsrGrpPerm, UnLock items should not be "
                                    "True if not apply to include items !"));
  // An empty list runs nothing and only informs the user.
  if (liste.estVide()) {
    Fncts::MyDialogBox(Localisation::Txt_AucuneOpEffect(), QString(), Localisation::Btn_Ok(), QString(), QString(),
                       Fncts::DlgInfo, this, true);
    return;
  }
  // Any answer other than the Traiter button cancels.
  if (Fncts::MyDialogBox(Localisation::Txt_AlertTraitBtmod(), QString(), Localisation::Btn_Traiter(),
                         Localisation::Btn_Annuler(), QString(), Fncts::DlgInfo, this, true) !=
      Fncts::Reponse::Action)
    return;
  // With the clipboard option the list is copied and nothing is run.
  if (CheckBoxPressPap->isChecked()) {
    Fncts::PressPapTxt(liste.formePressePapiers());
    return;
  }
  // The run: on the job runner, the interface busy, stoppable between commands.
  debutTravail();
  execution_->lancer(liste);
}

void WinBtmod::executionFinie() {
  const Btmod::ResultatExecution r = execution_->prendreResultat();
  // The busy state is released before any message is shown.
  finTravail();
  // Success only when the result's marker equals the success marker.
  const bool succes = r.marqueur() == Btmod::marqueurSucces();
  if (!succes)
    Fncts::MyDialogBox(Localisation::Txt_PbBtmod(), QString(), Localisation::Btn_Ok(), QString(), QString(),
                       Fncts::DlgInfo, this, true);
  emit executionTerminee(succes);
}
