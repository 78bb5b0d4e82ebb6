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
int indexRadio(const GroupeRadio* g) { return g ? g->selectedIndex() : 0; }
bool coche(const QCheckBox* c) { return c && c->isChecked(); }
}  // namespace

MoteurWinMain::MoteurWinMain(WinMain* win)
    : QObject(win),
      win_(win),
      liste_(win->fileList()),
      lignesListe_(liste_),
      lignes_(lignesListe_, [this](bool traitement) { return optionsRenommage(traitement); }),
      passe_(new PasseMoteur(this, &lignes_, win->TimerTrait, this)) {
  masquePrefix_.Memoriser(QStringLiteral("::-"));
  masqueSuffix_.Memoriser(QStringLiteral("-::"));
  if (win_->MtPSfix == 0) win_->MtPSfix = 1;
  if (!win_->DateModifFich.isValid()) win_->DateModifFich = QDateTime::currentDateTime();

  FileListHooks& h = liste_->hooks;
  h.TraiterLigne = [this](const QString& elt, const QString& nom, bool doss, bool alias, bool invis, int row,
                          const Disque::Info* lu, const platform::FolderNames* noms) {
    return lignes_.apercuNouvelle(elt, nom, doss, alias, invis, row, lu, noms);
  };
  h.LotLignes = [this](bool debut) {
    if (debut) lignes_.debutLotNouvelles();
    else lignes_.finLotNouvelles();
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

// The driver goes before the row work it calls.
MoteurWinMain::~MoteurWinMain() { delete passe_; }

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

bool MoteurWinMain::VerifListeExt() {
  App* app = App::instance();
  TableExt t{app->reglages().TabExt, app->reglages().TabType, app->reglages().TabCreat};
  const bool ok = ::VerifListeExt(t);
  app->reglages().TabExt = t.ext;  // the lower-casing stays, as far as the check went
  return ok;
}

// ---------------------------------------------------------------------------
// Row preview and processing

OptionsRenommage MoteurWinMain::optionsRenommage(bool traitement) const {
  return {optionsNom(), reglagesApercu(), traitement ? reglagesTraitement() : ReglagesTraitement()};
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

// ---------------------------------------------------------------------------
// Host of the pass driver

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
