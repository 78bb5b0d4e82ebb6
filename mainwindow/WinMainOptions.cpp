// The renaming options of the main window: the option controls' handlers, the
// numbering masks, the settings reset, and the options value the engine reads.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/App.h"
#include "engine/OptionsNombre.h"
#include "engine/TexteDate.h"
#include "mainwindow/MoteurWinMain.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/filelist/FileList.h"
#include "platform/KeyState.h"
#include "platform/Sound.h"
#include "texts/Localisation.h"
#include "tools/WinIcDoss.h"
#include "util/DevMessage.h"
#include "util/FnctsFlags.h"
#include "util/Sounds.h"
#include "widgets/BoutonSegment.h"
#include "widgets/Dialogs.h"
#include "widgets/FlechesHautBas.h"
#include "widgets/GroupeRadio.h"
#include "widgets/RoueProgression.h"
#include "widgets/WindowHelpers.h"
#include "windows/CalendPlace.h"

namespace {
// A missing group reads as its first choice (index 0), so the option builders below need no null
// checks of their own.
int indexRadio(const GroupeRadio* g) { return g ? g->selectedIndex() : 0; }
// A missing box reads as unchecked.
bool coche(const QCheckBox* c) { return c && c->isChecked(); }
}  // namespace

// The option controls' defaults and handlers, and the file list's date hooks,
// right after the engine (the order of the connections on those controls).
void WinMain::initOptions() {
  // The two masks get their starting remembered texts before any handler is connected, so that a
  // rejected first entry in the prefix or suffix field has a mask text to fall back to
  // (masqueOption uses MasqueMemorise).
  masquePrefix_.Memoriser(QStringLiteral("::-"));
  masqueSuffix_.Memoriser(QStringLiteral("-::"));
  // A remembered multiplier of 0 becomes 1; any other value, set by the preferences or tests
  // before start-up, is kept.
  if (memoires_.MtPSfix == 0) memoires_.MtPSfix = 1;
  // An invalid remembered date becomes the current one, so the date field and the settings built
  // below always read a valid date.
  if (!memoires_.DateModifFich.isValid()) memoires_.DateModifFich = QDateTime::currentDateTime();
  // Each hook is installed only when empty, so a hook set earlier by tests or other code wins over
  // the window's own.
  FileListHooks& h = fileList_->hooks;
  if (!h.RadGrpModifDate) h.RadGrpModifDate = [this] { return indexRadio(RadGrpModifDate); };
  if (!h.RedessTxtFdate) h.RedessTxtFdate = [this](int m) { RedessTxtFdate(m); };
  if (!h.SetDateModifFich) h.SetDateModifFich = [this](const QDateTime& d) { memoires_.DateModifFich = d; };
  connecterOptions();
}

// Bundles the window's services as callbacks for the engine; each one reads the controls or
// memories when the engine calls it, not when the bundle is made.
FenetreMoteur WinMain::servicesMoteur() {
  FenetreMoteur f;
  f.fenetre = this;
  f.liste = fileList_;
  f.timer = TimerTrait;
  // The options value is built on demand, once per pass or batch, from the controls as they are at
  // that moment.
  f.options = [this](bool traitement) { return optionsRenommage(traitement); };
  f.memButResReg = [this] { return int(memoires_.MemButResReg); };
  f.majIcFinder = [this] { return coche(CheckBoxMajIcFinder); };
  f.afficherRoue = [this](bool v) {
    if (ProgWheelTt) ProgWheelTt->setVisible(v);
  };
  // isHidden is the widget's own flag, so the wheel counts as shown even while its window is
  // hidden or minimised.
  f.roueVisible = [this] { return ProgWheelTt && !ProgWheelTt->isHidden(); };
  f.resetReglages = [this] { ResetReglages(); };
  return f;
}

// The engine goes before the controls: a late signal of theirs starts no pass.
void WinMain::ChangeReglage() {
  // Without an engine a settings change starts nothing.
  if (moteur_) moteur_->ChangeReglage();
}

void WinMain::connecterOptions() {
  // All five boxes share one handler, which only asks the engine for a new pass; the box that
  // changed does not matter.
  for (QCheckBox* c : {CheckBoxEpureNom, CheckBoxPrefix, CheckBoxSuffix, CheckBoxRemplTxt,
                       CheckBoxCasseSbl})
    if (c) connect(c, &QCheckBox::toggled, this, [this] { CheckBoxEpureNom_ValueChanged(); });
  // Every radio group of the name, extension and lock options likewise shares one handler that
  // starts a pass.
  for (GroupeRadio* g : {RadGrpCasseNom, RadGrpCasseExt, RadGrpMasqueExt, RadGrpAjoutExt,
                         RadGrpVerrouil})
    if (g) connect(g, &GroupeRadio::SelectionChanged, this, [this] { RadGrpCasseNom_SelectionChanged(); });
  // Connects a field's textChanged to a handler through a member pointer; an absent field is
  // skipped. textChanged also fires on the program's own setText, which is why remettre blocks
  // signals.
  auto texte = [this](QLineEdit* f, void (WinMain::*h)()) {
    if (f) connect(f, &QLineEdit::textChanged, this, [this, h] { (this->*h)(); });
  };
  texte(TextFieldRechTxt, &WinMain::TextFieldRechTxt_TextChanged);
  texte(TextFieldRemplTxt, &WinMain::TextFieldRemplTxt_TextChanged);
  texte(TextFieldAjoutExt, &WinMain::TextFieldAjoutExt_TextChanged);
  texte(TextFieldPrefix, &WinMain::TextFieldPrefix_TextChanged);
  texte(TextFieldSuffix, &WinMain::TextFieldSuffix_TextChanged);
  texte(TextFieldNivSsDoss, &WinMain::TextFieldNivSsDoss_TextChanged);
  texte(TextFieldMtPSfix, &WinMain::TextFieldMtPSfix_TextChanged);
  texte(TextFieldAjPSfix, &WinMain::TextFieldAjPSfix_TextChanged);
  texte(TextFieldSec, &WinMain::TextFieldSec_TextChanged);
  if (CheckBoxContDoss)
    connect(CheckBoxContDoss, &QCheckBox::toggled, this, [this] { CheckBoxContDoss_ValueChanged(); });
  // The up arrow calls the handler with true, the down arrow with false.
  auto fleches = [this](FlechesHautBas* f, void (WinMain::*h)(bool)) {
    if (!f) return;
    connect(f, &FlechesHautBas::UpPressed, this, [this, h] { (this->*h)(true); });
    connect(f, &FlechesHautBas::DownPressed, this, [this, h] { (this->*h)(false); });
  };
  fleches(UpDwnArrAjPSfix, &WinMain::UpDwnArrAjPSfix_Pressed);
  fleches(UpDwnArrSec, &WinMain::UpDwnArrSec_Pressed);
  fleches(UpDwnArrMtPSfix, &WinMain::UpDwnArrMtPSfix_Pressed);
  // The date mode has its own handler, outside the shared radio loop, because it also redraws the
  // date text.
  if (RadGrpModifDate)
    connect(RadGrpModifDate, &GroupeRadio::SelectionChanged, this,
            [this] { RadGrpModifDate_SelectionChanged(); });
  if (SegButtListExt)
    connect(SegButtListExt, &BoutonSegment::Pressed, this, [this] { SegButtListExt_Pressed(); });
  if (SegButtCalend)
    connect(SegButtCalend, &BoutonSegment::Pressed, this, [this] { SegButtCalend_Pressed(); });
  if (PushButtTraiter)
    connect(PushButtTraiter, &QPushButton::clicked, this, [this] { ActButtTraiter(); });
  if (PushButtResetReg) {
    connect(PushButtResetReg, &QPushButton::clicked, this, [this] { PushButtResetReg_Pressed(); });
    // The menu is built fresh on each request and runs modally; its items carry their index as
    // data, and a dismissed menu returns no action, so nothing is stored.
    connect(PushButtResetReg, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
      QMenu menu(this);
      PushButtResetReg_ConstructContextualMenu(&menu);
      if (QAction* a = menu.exec(PushButtResetReg->mapToGlobal(pos)))
        PushButtResetReg_ContextualMenuItemSelected(a->data().toInt());
    });
  }
}

// ---------------------------------------------------------------------------
// Masks and new names

QString WinMain::MemPrefix(const QString& text, qint64 n) const {
  return memPreSuffix(masquePrefix_, text, n);
}

QString WinMain::MemSuffix(const QString& text, qint64 n) const {
  return memPreSuffix(masqueSuffix_, text, n);
}

// Callable from const methods because the masks are mutable; the remembered multiplier and offset
// shape the number. On a fault the developer message shows the number, and the result is still
// returned.
QString WinMain::memPreSuffix(MasqueNumero& masque, const QString& text, qint64 n) const {
  bool fault = false;
  const QString r = MemPreSuffix(masque, text, n, memoires_.MtPSfix, memoires_.AjPSfix, &fault);
  if (fault)
    Fncts::MsgBoxDev(QStringLiteral("Error !\nPlease contact the authors.\nMemPreSuffix\nWhat to do ?   CeTexte = ''\nIndNbre = ") +
                     QString::number(n));
  return r;
}

// A snapshot of the name options; the mask and extension table pointers refer to members of this
// window, so they stay valid as long as the window lives.
OptionsNom WinMain::optionsNom() const {
  OptionsNom o;
  o.ajoutExt = indexRadio(RadGrpAjoutExt);
  o.memTextAjExt = memoires_.MemTextAjExt;
  o.remplTxt = coche(CheckBoxRemplTxt);
  // The fields hold valid texts (their handlers put the last valid one back).
  o.rechTxt = TextFieldRechTxt ? TextFieldRechTxt->text() : QString();
  o.remplTxtPar = TextFieldRemplTxt ? TextFieldRemplTxt->text() : QString();
  o.casseSbl = coche(CheckBoxCasseSbl);
  o.prefix = coche(CheckBoxPrefix);
  o.suffix = coche(CheckBoxSuffix);
  o.epureNom = coche(CheckBoxEpureNom);
  o.casseNom = indexRadio(RadGrpCasseNom);
  o.casseExt = indexRadio(RadGrpCasseExt);
  o.masquePrefix = &masquePrefix_;
  o.masqueSuffix = &masqueSuffix_;
  o.mtPSfix = memoires_.MtPSfix;
  o.ajPSfix = memoires_.AjPSfix;
  const App* app = App::instance();
  // The extension table is copied from the application settings on every call, so a pass sees the
  // table as last edited.
  tableExt_.ext = app->reglages().TabExt;
  tableExt_.type = app->reglages().TabType;
  tableExt_.creat = app->reglages().TabCreat;
  o.tableExt = &tableExt_;
  o.carFindWeb = app->reglages().CarFindWeb;
  o.carReplWeb = app->reglages().CarReplWeb;
  // The allowed-characters set is rebuilt only when the settings text differs from the cached one,
  // or when that text is empty.
  if (carAutorisesCache_.Texte() != app->reglages().CarAutorisesWeb || app->reglages().CarAutorisesWeb.isEmpty())
    carAutorisesCache_ = CarAutorises(app->reglages().CarAutorisesWeb);
  o.carAutorisesWeb = carAutorisesCache_;
  return o;
}

// ---------------------------------------------------------------------------
// The options value, made once per pass or batch

OptionsRenommage WinMain::optionsRenommage(bool traitement) const {
  // A preview pass gets a default-built ReglagesTraitement; only a real processing pass reads the
  // processing settings.
  return {optionsNom(), reglagesApercu(), traitement ? reglagesTraitement() : ReglagesTraitement()};
}

ReglagesApercu WinMain::reglagesApercu() const {
  ReglagesApercu ra;
  ra.modifDate = indexRadio(RadGrpModifDate);
  ra.verrouil = indexRadio(RadGrpVerrouil);
  ra.masqueExt = indexRadio(RadGrpMasqueExt);
  // The preview takes the date in seconds; the processing settings below take it in milliseconds.
  ra.dateModifSec = memoires_.DateModifFich.toSecsSinceEpoch();
  ra.ajSec = memoires_.AjSec;
  return ra;
}

ReglagesTraitement WinMain::reglagesTraitement() const {
  ReglagesTraitement rt;
  rt.verrouil = indexRadio(RadGrpVerrouil);
  rt.masqueExt = indexRadio(RadGrpMasqueExt);
  rt.modifDate = indexRadio(RadGrpModifDate);
  rt.dateMs = memoires_.DateModifFich.toMSecsSinceEpoch();  // a mktime: once per pass, not per row
  rt.ajSec = memoires_.AjSec;
  return rt;
}

// ---------------------------------------------------------------------------
// Option handlers

void WinMain::remettre(QLineEdit* f, const QString& t) {
  // The program's own rewrite of a field is not a new entry to validate.
  QSignalBlocker b(f);
  // With signals blocked the field's handler does not run again on this text.
  f->setText(t);
}

// Until AinitProg is set, a change starts no pass. PushButtResetReg_Pressed clears it so that the
// many toggles of a reset start nothing, then starts one pass itself.
void WinMain::CheckBoxEpureNom_ValueChanged() {
  if (Fncts::AinitProg) ChangeReglage();
}

void WinMain::RadGrpCasseNom_SelectionChanged() {
  if (Fncts::AinitProg) ChangeReglage();
}

// The text must pass both checks to become the remembered one; a pass starts only when the option
// is in use (passe). Otherwise one beep, and the field gets back the last valid text.
void WinMain::texteOption(QLineEdit* f, const QString& kind, QString& memoire, bool passe) {
  if (!Fncts::AinitProg || !f) return;
  const QString t = f->text();
  if (VerifTexteOption(t, kind) && App::VerifTexte(t, kind)) {
    memoire = t;
    if (passe) ChangeReglage();
  } else {
    Fncts::BeepNbT(1);
    remettre(f, memoire);
  }
}

void WinMain::TextFieldRechTxt_TextChanged() {
  texteOption(TextFieldRechTxt, QStringLiteral("RechTxt"), memoires_.MemTextArech,
              coche(CheckBoxRemplTxt));
}
void WinMain::TextFieldRemplTxt_TextChanged() {
  texteOption(TextFieldRemplTxt, QStringLiteral("RemplTxt"), memoires_.MemTextArempl,
              coche(CheckBoxRemplTxt));
}
void WinMain::TextFieldAjoutExt_TextChanged() {
  // The extension text matters to the names only when the "add" choice is selected.
  texteOption(TextFieldAjoutExt, QStringLiteral("Ext"), memoires_.MemTextAjExt,
              indexRadio(RadGrpAjoutExt) == ExtAjouter);
}

// An empty result from MemPreSuffix (called with n = -1) means the text is accepted. A non-empty
// result is the text to put back, with one beep. An entry failing the checks restores the mask's
// remembered text. A pass starts only when the option's box is checked.
void WinMain::masqueOption(QLineEdit* f, MasqueNumero& m, bool cocheOption) {
  if (!Fncts::AinitProg || !f) return;
  const QString t = f->text();
  QString r;
  if (VerifTexteOption(t, QStringLiteral("PreSuffix")) && App::VerifTexte(t, QStringLiteral("PreSuffix")))
    r = MemPreSuffix(m, t, -1, memoires_.MtPSfix, memoires_.AjPSfix);
  else
    r = m.MasqueMemorise();
  if (!r.isEmpty()) {
    Fncts::BeepNbT(1);
    remettre(f, r);
  } else if (cocheOption) {
    ChangeReglage();
  }
}
void WinMain::TextFieldPrefix_TextChanged() {
  masqueOption(TextFieldPrefix, masquePrefix_, coche(CheckBoxPrefix));
}
void WinMain::TextFieldSuffix_TextChanged() {
  masqueOption(TextFieldSuffix, masqueSuffix_, coche(CheckBoxSuffix));
}

// The segment works as a momentary button: pressing it shows the modal editor, then the segment is
// deselected again.
void WinMain::SegButtListExt_Pressed() {
  App* app = App::instance();
  BoutonSegment* b = SegButtListExt;
  if (!app->aModale(QStringLiteral("WinExt"))) {
    // A program without the extension table editor: the toggle does nothing.
    b->setSegmentSelectionne(false);
    return;
  }
  if (b->segmentSelectionne()) {
    app->montrerModale(QStringLiteral("WinExt"));
    // The automatic extension depends on the table.
    if (indexRadio(RadGrpAjoutExt) == ExtAjoutAuto) ChangeReglage();
    b->setSegmentSelectionne(false);
  } else {
    if (QWidget* ext = app->fenetre(QStringLiteral("WinExt"))) ext->close();
    Fncts::MsgBoxDev(
        QStringLiteral("Error ! Please contact the author, this button should not allow to close this window !"));
  }
  Fncts::WrkArrSegButBugF(this);
}

void WinMain::SegButtCalend_Pressed() {
  App* app = App::instance();
  BoutonSegment* b = SegButtCalend;
  if (!app->aChoixDate()) {
    // A program without the date chooser: the toggle does nothing.
    b->setSegmentSelectionne(false);
    return;
  }
  // The chooser returns no date when it is cancelled, and then nothing changes.
  if (b->segmentSelectionne()) {
    // The chooser opens up and left of the button.
    const QPoint position = CalendPlace::origineDemandee(pos(), b->mapTo(this, QPoint(0, 0)));
    if (const auto date = app->choisirDate(memoires_.DateModifFich, app->reglages().FermCalClic, position)) {
      memoires_.DateModifFich = *date;
      // When the mode is already the fixed date, the text is redrawn and a pass started here;
      // otherwise only the mode is switched to the fixed date.
      if (indexRadio(RadGrpModifDate) == DateFixe) {
        RedessTxtFdate(DateFixe);
        ChangeReglage();
      } else {
        RadGrpModifDate->setSelectedIndex(DateFixe);
      }
    }
  } else if (QWidget* cal = app->fenetre(QStringLiteral("WinCalend"))) {
    // Deselected while the chooser is open: it refuses to close.
    cal->close();
    Fncts::MsgBoxDev(
        QStringLiteral("Error ! Please contact the author, this button should not allow to close this window !"));
  }
  // Deselected on every path, so the toggle never stays selected.
  b->setSegmentSelectionne(false);
  Fncts::WrkArrSegButBugF(this);
}

// Enables or disables the subfolder depth and list options with the box; it starts no pass.
void WinMain::CheckBoxContDoss_ValueChanged() {
  if (!Fncts::AinitProg) return;
  const bool on = coche(CheckBoxContDoss);
  if (TextFieldNivSsDoss) TextFieldNivSsDoss->setEnabled(on);
  if (CheckBoxListSsDoss) CheckBoxListSsDoss->setEnabled(on);
  if (CheckBoxListInvis) CheckBoxListInvis->setEnabled(on);
}

void WinMain::TextFieldNivSsDoss_TextChanged() {
  QLineEdit* f = TextFieldNivSsDoss;
  if (!Fncts::AinitProg || !f) return;
  // A blank field becomes "0" first, so, for example, clearing the field checks "0" rather than an
  // empty text. A text that still fails becomes "10", with one beep.
  if (f->text().trimmed().isEmpty()) remettre(f, QStringLiteral("0"));
  if (!VerifNivSsDoss(f->text())) {
    Fncts::BeepNbT(1);
    remettre(f, QStringLiteral("10"));
  }
}

// True only when a checked prefix or suffix has a mask with digits; only then can the multiplier
// or offset change a name.
bool WinMain::masqueNumeroteEnUsage() const {
  return (coche(CheckBoxPrefix) && masquePrefix_.Chiffres() > 0) ||
         (coche(CheckBoxSuffix) && masqueSuffix_.Chiffres() > 0);
}

// The validator gets the field's text and the current remembered value. It gives a beep count,
// acceptance, the value and, when non-null, a text to show. A rejected entry is replaced by that
// text and nothing is stored.
void WinMain::champNombre(QLineEdit* f, ChampNombre champ) {
  if (!Fncts::AinitProg || !f) return;
  qint64 courant = 0;
  switch (champ) {
    case ChampNombre::Multiplicateur: courant = memoires_.MtPSfix; break;
    case ChampNombre::Decalage: courant = memoires_.AjPSfix; break;
    case ChampNombre::Secondes: courant = memoires_.AjSec; break;
  }
  const ValidationNombre v = ValiderChampNombre(champ, f->text(), courant);
  if (v.bips > 0) Fncts::BeepNbT(qint16(v.bips));
  if (!v.accepte) {
    remettre(f, v.texteChamp);
    return;
  }
  switch (champ) {
    case ChampNombre::Multiplicateur:
      memoires_.MtPSfix = qint8(v.valeur);
      // A multiplier or offset change starts a pass only when a numbering mask is in use.
      if (masqueNumeroteEnUsage()) ChangeReglage();
      break;
    case ChampNombre::Decalage:
      memoires_.AjPSfix = qint32(v.valeur);
      if (masqueNumeroteEnUsage()) ChangeReglage();
      break;
    case ChampNombre::Secondes:
      memoires_.AjSec = qint32(v.valeur);
      // The seconds matter only in the shift mode, which redraws the shown offset and starts a
      // pass.
      if (indexRadio(RadGrpModifDate) == DateDecaler) {
        RedessTxtFdate(DateDecaler);
        ChangeReglage();
      }
      break;
  }
  // An accepted value may still come with a rewritten field text, put back without re-entering
  // this handler.
  if (!v.texteChamp.isNull()) remettre(f, v.texteChamp);
}

void WinMain::TextFieldMtPSfix_TextChanged() {
  champNombre(TextFieldMtPSfix, ChampNombre::Multiplicateur);
}
void WinMain::TextFieldAjPSfix_TextChanged() {
  champNombre(TextFieldAjPSfix, ChampNombre::Decalage);
}
void WinMain::TextFieldSec_TextChanged() { champNombre(TextFieldSec, ChampNombre::Secondes); }

// The arrows do nothing while the engine keeps the options locked. The new text goes through
// setText, so it passes the same field validation as typing. The Alt key state is passed to the
// step helper.
void WinMain::UpDwnArrAjPSfix_Pressed(bool haut) {
  if (!moteur_->optionsModifiables() || !TextFieldAjPSfix) return;
  TextFieldAjPSfix->setText(FlecheDecalage(TextFieldAjPSfix->text(), haut, platform::altKeyDown()));
}
void WinMain::UpDwnArrSec_Pressed(bool haut) {
  if (!moteur_->optionsModifiables() || !TextFieldSec) return;
  TextFieldSec->setText(FlecheDecalage(TextFieldSec->text(), haut, platform::altKeyDown()));
}
void WinMain::UpDwnArrMtPSfix_Pressed(bool haut) {
  if (!moteur_->optionsModifiables() || !TextFieldMtPSfix) return;
  TextFieldMtPSfix->setText(
      FlecheMultiplicateur(TextFieldMtPSfix->text(), haut, platform::altKeyDown()));
}

// Redraws the date text for the newly selected mode before asking for the pass.
void WinMain::RadGrpModifDate_SelectionChanged() {
  if (!Fncts::AinitProg) return;
  RedessTxtFdate(indexRadio(RadGrpModifDate));
  ChangeReglage();
}

void WinMain::RedessTxtFdate(int mode) {
  // The offset text is always built, because the tooltip shows it whatever the mode.
  const QString decalage = TexteDecalageDate(memoires_.AjSec, Localisation::Txt_Jours());
  QString texte;
  switch (mode) {
    // Leaving the date unchanged shows an empty field; an unknown mode also ends with an empty
    // field, after the developer message.
    case DateLaisser: break;
    case DateFixe: texte = TexteDate(memoires_.DateModifFich); break;
    case DateDecaler: texte = decalage; break;
    default:
      Fncts::MsgBoxDev(QStringLiteral("Error !\nPlease contact the authors.\nRedessTxtFdate\nWhich radio button ? : ") +
                       QString::number(mode));
      break;
  }
  if (TextFieldDateH) TextFieldDateH->setText(texte);
  if (StaticTextSec) StaticTextSec->setToolTip(decalage);
}

// ---------------------------------------------------------------------------
// Settings reset

void WinMain::ResetReglages() {
  // Precondition: AinitProg is cleared. Otherwise there is one beep, a message, and nothing is
  // reset.
  if (Fncts::AinitProg) {
    Fncts::BeepNbT(1);
    Fncts::MsgBoxDev(QStringLiteral("Error ! Please contact the authors.\nResetReglages : AinitProg should be False!"));
    return;
  }
  // Only these four boxes are reset; the other checkboxes and the text fields keep their state.
  for (QCheckBox* c : {CheckBoxRemplTxt, CheckBoxPrefix, CheckBoxSuffix, CheckBoxEpureNom})
    if (c) c->setChecked(false);
  // Every listed group goes back to its first choice.
  for (GroupeRadio* g : {RadGrpCasseNom, RadGrpCasseExt, RadGrpMasqueExt, RadGrpAjoutExt,
                         RadGrpModifDate, RadGrpVerrouil})
    if (g) g->setSelectedIndex(0);
  // The date mode is back to "Laisser": the date field shows nothing, as it
  // would after choosing that mode by hand.
  RedessTxtFdate(DateLaisser);
  // The folder-window appearance window, shown or hidden, resets its own part.
  if (WinIcDoss* ic = WinIcDoss::instance(false)) ic->ResetReglages();
}

void WinMain::PushButtResetReg_Pressed() {
  // The sound is played only when one by that name exists.
  if (platform::Sound* s = platform::Sound::named(QStringLiteral("Zoum"))) s->play();
  Fncts::AinitProg = false;
  ResetReglages();
  Fncts::AinitProg = true;
  ChangeReglage();
}

// Three checkable items, tagged 0 to 2, with the remembered mode checked. A remembered mode
// outside 0 to 2 leaves every item unchecked and shows a developer message.
void WinMain::PushButtResetReg_ConstructContextualMenu(QMenu* menu) {
  const QStringList textes = {Localisation::Btn_Reset0(), Localisation::Btn_Reset1(), Localisation::Btn_Reset2()};
  const int mode = memoires_.MemButResReg;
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

// Stores the tag as it comes; from the menu it is always 0, 1 or 2.
void WinMain::PushButtResetReg_ContextualMenuItemSelected(int tag) { memoires_.MemButResReg = qint16(tag); }
