/*
 * Builds the preferences window once and edits v_, a working copy of the settings read from the
 * application object when the window is made. remplir fills the controls from v_, and recueillir
 * reads the text fields, check boxes and slider back into it. The size, row-height, font and
 * volume controls write v_ as soon as they change, and the hash popup goes through ChoixHash with
 * v_. Ok validates v_ through PrefsCalc and either shows a dialog and stays open, or writes v_ to
 * the application and closes; Cancel closes without writing. Refreshing the font list is the one
 * step that changes shared state before Ok: the global font table and the application's font
 * index.
 */
#include "windows/WinPrefs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "app/App.h"
#include "app/FontTables.h"
#include "engine/NouveauNom.h"
#include "platform/KeyState.h"
#include "texts/Localisation.h"
#include "util/FnctsFlags.h"
#include "util/Sounds.h"
#include "widgets/Controle.h"
#include "widgets/EchelleForme.h"
#include "windows/AfficherDialogue.h"
#include "windows/ChoixHash.h"
#include "windows/PrefsCalc.h"

namespace {
// A QPointer reads as null once the window is deleted, so instance() then builds a new one.
QPointer<WinPrefs> gInstance;

QLabel* etiquette(QWidget* parent, const char* nom, const QRect& cadre, const QString& texte) {
  auto* l = creer<QLabel>(parent, nom, cadre);
  l->setText(texte);
  return l;
}

QCheckBox* caseACocher(QWidget* parent, const char* nom, const QRect& cadre, const QString& texte,
                       const QString& bulle = {}) {
  auto* c = creer<QCheckBox>(parent, nom, cadre);
  c->setText(texte);
  c->setToolTip(bulle);
  return c;
}

QPushButton* bouton(QWidget* parent, const char* nom, const QRect& cadre, const QString& texte) {
  auto* b = creer<QPushButton>(parent, nom, cadre);
  b->setText(texte);
  // With autoDefault off, only the button made default (Ok) reacts to Enter.
  b->setAutoDefault(false);
  return b;
}

// Signals are blocked during the refill. An index outside the list selects nothing (-1); for
// example, index 5 with 3 items.
void remplirPopup(QComboBox* popup, const QStringList& items, int index) {
  const QSignalBlocker bloque(popup);
  popup->clear();
  popup->addItems(items);
  popup->setCurrentIndex(index >= 0 && index < items.size() ? index : -1);
}
}  // namespace

WinPrefs* WinPrefs::instance(bool creer) {
  if (!gInstance && creer) gInstance = new WinPrefs;
  return gInstance.data();
}

void WinPrefs::ouvrirPrefs(std::function<void()> apres) { instance()->ouvrir(std::move(apres)); }

WinPrefs::WinPrefs() : FenetreModale(QStringLiteral("WinPrefs"), GardeOccupation | RefusFermetureTitre | EchapFerme) {
  setWindowTitle(Localisation::WinPref_Title());
  setFixedSize(Largeur, Hauteur);

  // The web purge.
  GroupBoxEpureNom = creer<QGroupBox>(this, "GroupBoxEpureNom", {20, 10, 520, 130});
  GroupBoxEpureNom->setTitle(Localisation::ChBoxEpureNom());
  // The find and replace fields share one tooltip.
  const QString bulleListes = Localisation::StCarFindRepl_HT();
  StTextCarFind = etiquette(GroupBoxEpureNom, "StTextCarFind", {14, 30, 190, 22}, Localisation::StTextCarFind());
  TextFieldCarFind = creer<QLineEdit>(GroupBoxEpureNom, "TextFieldCarFind", {210, 28, 294, 26});
  TextFieldCarFind->setToolTip(bulleListes);
  StTextCarRepl = etiquette(GroupBoxEpureNom, "StTextCarRepl", {14, 62, 190, 22}, Localisation::StTextCarRepl());
  TextFieldCarRepl = creer<QLineEdit>(GroupBoxEpureNom, "TextFieldCarRepl", {210, 60, 294, 26});
  TextFieldCarRepl->setToolTip(bulleListes);
  StTextCaractWeb =
      etiquette(GroupBoxEpureNom, "StTextCaractWeb", {14, 94, 190, 22}, Localisation::StTextCaractWeb());
  TextFieldCaractWeb = creer<QLineEdit>(GroupBoxEpureNom, "TextFieldCaractWeb", {210, 92, 294, 26});
  for (QLabel* l : {StTextCarFind, StTextCarRepl, StTextCaractWeb}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Each of these two fields is checked on every user edit against its last accepted text.
  // textEdited is not emitted by setText, so the fills done in code skip this check.
  connect(TextFieldCarRepl, &QLineEdit::textEdited, this, [this] { verifierSaisie(TextFieldCarRepl, memRepl_); });
  connect(TextFieldCaractWeb, &QLineEdit::textEdited, this,
          [this] { verifierSaisie(TextFieldCaractWeb, memAutorises_); });

  // The options.
  CheckBoxFermCalClic = caseACocher(this, "CheckBoxFermCalClic", {20, 150, 520, 22},
                                    Localisation::ChBoxFermCalClic(), Localisation::ChBoxFermCalClic_HT());
  CheckBoxAutoUpdt = caseACocher(this, "CheckBoxAutoUpdt", {20, 176, 520, 22}, Localisation::ChBoxAutoUpdt());
  CheckBoxHighCpu = caseACocher(this, "CheckBoxHighCpu", {20, 202, 520, 22}, Localisation::ChBoxHighCpu(),
                                Localisation::ChBoxHighCpu_HT());

  // The hash type.
  StText_CryptHash = etiquette(this, "StText_CryptHash", {20, 240, 290, 22}, Localisation::StText_CryptHash());
  PopMenuHash = creer<QComboBox>(this, "PopMenuHash", {320, 238, 150, 26});
  PopMenuHash->setToolTip(Localisation::Btn_PopMenuHash_HT());
  // activated fires only on user choice, so remplirPopup's setCurrentIndex does not reach this
  // handler.
  connect(PopMenuHash, &QComboBox::activated, this, &WinPrefs::PopMenuHash_SelectionChanged);

  // The list font: name, size, row height.
  StTextFontListBox = etiquette(this, "StTextFontListBox", {20, 278, 520, 22}, Localisation::StTextFontListBox());
  PopMenuFont = creer<QComboBox>(this, "PopMenuFont", {20, 302, 300, 26});
  PopMenuTaille = creer<QComboBox>(this, "PopMenuTaille", {330, 302, 100, 26});
  PopMenuHaut = creer<QComboBox>(this, "PopMenuHaut", {440, 302, 100, 26});
  connect(PopMenuFont, &QComboBox::activated, this, &WinPrefs::PopMenuFont_SelectionChanged);
  // Size and row height are stored as indices into their tables, at slots 1 and 2 of indLstBxFont;
  // slot 0 holds the font name's index.
  connect(PopMenuTaille, &QComboBox::activated, this, [this](int i) { v_.indLstBxFont[1] = qint16(i); });
  connect(PopMenuHaut, &QComboBox::activated, this, [this](int i) { v_.indLstBxFont[2] = qint16(i); });

  // The sound volume.
  StText_VolSfx = etiquette(this, "StText_VolSfx", {20, 342, 520, 22}, Localisation::StText_VolSfx());
  SliderVolSfx = creer<QSlider>(this, "SliderVolSfx", {20, 366, 520, 22});
  SliderVolSfx->setOrientation(Qt::Horizontal);
  SliderVolSfx->setRange(0, 100);
  SliderVolSfx->setPageStep(10);
  // v_.volume follows every move of the slider, including keyboard page steps of 10.
  connect(SliderVolSfx, &QSlider::valueChanged, this, [this](int v) { v_.volume = v; });

  // The buttons.
  PushButtReglDef = bouton(this, "PushButtReglDef", {20, 416, 190, 28}, Localisation::Btn_ReglDef());
  PushButtAnnuler = bouton(this, "PushButtAnnuler", {330, 416, 100, 28}, Localisation::Btn_Annuler());
  PushButtOk = bouton(this, "PushButtOk", {440, 416, 100, 28}, Localisation::Btn_Ok());
  PushButtOk->setDefault(true);
  connect(PushButtReglDef, &QPushButton::clicked, this, &WinPrefs::PushButtReglDef_Pressed);
  connect(PushButtAnnuler, &QPushButton::clicked, this, &WinPrefs::PushButtAnnuler_Pressed);
  connect(PushButtOk, &QPushButton::clicked, this, &WinPrefs::PushButtOk_Pressed);

  // The font tables are read at start-up; a window opened before has them too.
  if (Fncts::TabFontNoms.isEmpty()) Fncts::CreerTabFonts(QString(), 0);
  // Nothing is written to the application until Ok, except for a font-list refresh.
  v_ = ValeursPrefs::depuisApp(*App::instance());
  remplir();
  EchelleForme::sansMesure(PopMenuFont);  // font names: data, not captions
  EchelleForme::installer(this);          // the form grows to the desktop's font
  TextFieldCarFind->setFocus();
}

void WinPrefs::remplir() {
  // Signals are blocked while the fields are filled. memRepl_ and memAutorises_ then take the
  // filled texts, so the next edit is compared with them.
  for (QLineEdit* champ : {TextFieldCarFind, TextFieldCarRepl, TextFieldCaractWeb}) champ->blockSignals(true);
  TextFieldCarFind->setText(v_.carFindWeb);
  TextFieldCarRepl->setText(v_.carReplWeb);
  TextFieldCaractWeb->setText(v_.carAutorisesWeb);
  for (QLineEdit* champ : {TextFieldCarFind, TextFieldCarRepl, TextFieldCaractWeb}) champ->blockSignals(false);
  memRepl_ = v_.carReplWeb;
  memAutorises_ = v_.carAutorisesWeb;
  CheckBoxFermCalClic->setChecked(v_.fermCalClic);
  CheckBoxAutoUpdt->setChecked(v_.autoCheckUpdt);
  CheckBoxHighCpu->setChecked(v_.appNapHighCpu);
  // A hash index outside the list leaves the popup with no selection.
  remplirPopup(PopMenuHash, PrefsCalc::nomsHash(), PrefsCalc::indexHash(v_.tnrmCryptHash));
  remplirPopupFont();
  remplirPopup(PopMenuTaille, Fncts::TabFontTailles, v_.indLstBxFont[1]);
  remplirPopup(PopMenuHaut, Fncts::TabFontHauts, v_.indLstBxFont[2]);
  const QSignalBlocker bloque(SliderVolSfx);
  SliderVolSfx->setValue(v_.volume);
}

void WinPrefs::remplirPopupFont() {
  // The names without the table's class mark, which no font draws.
  QStringList items = PrefsCalc::itemsPopupFont(Fncts::TabFontNoms);
  // items must have at least as many entries as TabFontNoms. Entries past the table's length, if
  // any, stay as itemsPopupFont made them.
  for (int i = 0; i < Fncts::TabFontNoms.size(); ++i) items[i] = PrefsCalc::nomSimple(Fncts::TabFontNoms, i);
  remplirPopup(PopMenuFont, items, v_.indLstBxFont[0]);
}

void WinPrefs::recueillir() {
  // Only the controls that do not already write v_ on change are read here, plus the slider.
  v_.carFindWeb = TextFieldCarFind->text();
  v_.carReplWeb = TextFieldCarRepl->text();
  v_.carAutorisesWeb = TextFieldCaractWeb->text();
  v_.fermCalClic = CheckBoxFermCalClic->isChecked();
  v_.autoCheckUpdt = CheckBoxAutoUpdt->isChecked();
  v_.appNapHighCpu = CheckBoxHighCpu->isChecked();
  v_.volume = SliderVolSfx->value();
}

void WinPrefs::verifierSaisie(QLineEdit* champ, QString& dernierAdmis) {
  // PrefsCalc::saisie judges the new text against the last accepted one. On a beep the field is
  // set back to s.texte with its signals blocked. Either way, s.texte becomes the reference for
  // the next edit.
  const PrefsCalc::Saisie s = PrefsCalc::saisie(champ->text(), dernierAdmis);
  if (s.bip) {
    Fncts::BeepNbT(1);
    const QSignalBlocker bloque(champ);
    champ->setText(s.texte);
  }
  dernierAdmis = s.texte;
}

void WinPrefs::PopMenuHash_SelectionChanged(int index) {
  // ChoixHash may need several dialogs in turn; each answer is fed back until none is pending. The
  // Control key state at the moment of selection is passed in.
  ChoixHash choix(v_, PrefsCalc::nomsHash().value(index), platform::controlKeyDown());
  while (choix.dialogueEnAttente()) choix.repondre(afficherDialogue(choix.dialogue(), this));
  const QSignalBlocker bloque(PopMenuHash);
  // The popup shows the row ChoixHash settles on, which can differ from the one clicked.
  PopMenuHash->setCurrentIndex(choix.indexPopup());
}

void WinPrefs::PopMenuFont_SelectionChanged(int index) {
  // An ordinary row only stores its index; only the refresh entry rebuilds the font table.
  if (!PrefsCalc::estRafraichir(index, Fncts::TabFontNoms)) {
    v_.indLstBxFont[0] = qint16(index);
    return;
  }
  // The font list is measured again. It is shared: the application object's
  // choice follows its font to its new place at once, as the window's does.
  const QStringList avant = Fncts::TabFontNoms;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Fncts::CreerTabFonts(PrefsCalc::nomSimple(avant, v_.indLstBxFont[0]), 2);
  QApplication::restoreOverrideCursor();
  // Both indices are mapped from the old table to the new one. If the chosen name was at index 7
  // and sits at 9 in the new table, the index becomes 9.
  v_.indLstBxFont[0] = PrefsCalc::suivreFont(avant, Fncts::TabFontNoms, v_.indLstBxFont[0]);
  qint16& choixApp = App::instance()->reglages().IndLstBxFont[0];
  choixApp = PrefsCalc::suivreFont(avant, Fncts::TabFontNoms, choixApp);
  remplirPopupFont();
}

void WinPrefs::PushButtReglDef_Pressed() {
  // Defaults replace the whole working copy and the controls are refilled; the application is
  // untouched until Ok.
  v_ = ValeursPrefs::reglagesParDefaut<App>();
  remplir();
}

void WinPrefs::PushButtAnnuler_Pressed() { fermer(QDialog::Rejected); }

void WinPrefs::PushButtOk_Pressed() {
  recueillir();
  // validerOk tests names with EpureNom and the allowed characters. The replacement field is then
  // shown from v_ whatever the outcome, so any change validerOk made to it becomes visible.
  const PrefsCalc::IssueOk issue = PrefsCalc::validerOk(
      v_, [](const QString& nom, const QString& autorises) { return EpureNom(nom, autorises); });
  {
    const QSignalBlocker bloque(TextFieldCarRepl);
    TextFieldCarRepl->setText(v_.carReplWeb);
    memRepl_ = v_.carReplWeb;
  }
  if (!issue.fermer) {
    // The user checks both lists before confirming again.
    afficherDialogue(issue.dialogue, this);
    return;
  }
  App* app = App::instance();
  // The font indices are compared before and after, so policeListeChangee is emitted only when Ok
  // changed them.
  const auto policeAvant = app->reglages().IndLstBxFont;
  v_.versApp(*app);
  if (app->reglages().IndLstBxFont != policeAvant) emit app->policeListeChangee();
  fermer(QDialog::Accepted);
}
