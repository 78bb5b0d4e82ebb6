#include "windows/WinCalend.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "platform/KeyState.h"
#include "texts/Localisation.h"
#include "util/DevMessage.h"
#include "util/Sounds.h"
#include "widgets/BlockLabel.h"
#include "widgets/EchelleForme.h"
#include "widgets/FlechesHautBas.h"
#include "widgets/WindowHelpers.h"
#include "windows/CalendDates.h"
#include "windows/CalendHorloge.h"
#include "windows/CalendPlace.h"
#include "windows/CalendSaisie.h"
#include "windows/CalendSync.h"
#include "windows/SelecteurDateHeure.h"

namespace {

// A copy of the widget's font at `points` size; the widget itself is left unchanged.
QFont police(const QWidget* w, int points) {
  QFont f = w->font();
  f.setPointSize(points);
  return f;
}

}  // namespace

WinCalend::WinCalend(QWidget* parent)
    : FenetreModale(QStringLiteral("WinCalend"), GardeOccupation | RefusFermetureTitre, parent) {
  // No close box: "✓" and "X" close it.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(Localisation::Txt_ChoisirDate());
  setFixedSize(CalendPlace::TailleFenetre);
  creerControles();
  EchelleForme::installer(this);  // the form grows to the desktop's font
  preparer();  // each call is a new window: it opens as it is made
}

// Destroyed without its close (its owner went first): the busy flag still
// goes back as it was, with the base's busy state.
WinCalend::~WinCalend() = default;

// The window lives on this stack frame only; GetDate returns after the window closes, and the
// window is destroyed on return.
std::optional<QDateTime> WinCalend::choisir(const QDateTime& DateInit, bool FermeQdClicDate, qint16 DisplMod, int x,
                                             int y, QWidget* parent) {
  WinCalend w(parent);
  return w.GetDate(DateInit, FermeQdClicDate, DisplMod, x, y);
}

// --- Form ----------------------------------------------------------------------------

void WinCalend::creerControles() {
  // Names a control after its member and sets its designed geometry in pixels.
  auto placer = [](QWidget* w, const char* nom, const QRect& r) {
    w->setObjectName(QString::fromLatin1(nom));
    w->setGeometry(r);
  };
  // autoDefault is off so that only "✓" is the dialog's default button.
  auto bouton = [&](const char* nom, const QString& texte, const QRect& r, int points) {
    auto* b = new QPushButton(texte, this);
    b->setAutoDefault(false);
    b->setFont(police(b, points));
    placer(b, nom, r);
    return b;
  };

  PopupMonth = new QComboBox(this);
  placer(PopupMonth, "PopupMonth", {14, 172, 90, 16});
  PopupMonth->setFont(police(PopupMonth, 10));
  // The localised month names come as one text with items separated by carriage returns.
  PopupMonth->addItems(Localisation::ListeMois().split(QLatin1Char('\r')));
  PopupMonth->setCurrentIndex(0);
  PopupYear = new QComboBox(this);
  placer(PopupYear, "PopupYear", {112, 172, 79, 16});
  PopupYear->setFont(police(PopupYear, 10));
  // These items only stand until Event_Opening, which clears them and lists the years from
  // AnneeMin to AnneeMax.
  PopupYear->addItems({QStringLiteral("2009"), QStringLiteral("2010"), QStringLiteral("2011")});
  PopupYear->setCurrentIndex(0);
  PushBtnDateDef = bouton("PushBtnDateDef", QStringLiteral("♢"), {48, 201, 26, 16}, 10);
  PushBtnAnnul = bouton("PushBtnAnnul", QStringLiteral("X"), {230, 201, 26, 16}, 10);
  PushBtnDateCour = bouton("PushBtnDateCour", QStringLiteral("☼"), {14, 201, 26, 16}, 16);
  UpDwnArrHrMnSc = new FlechesHautBas(this);
  placer(UpDwnArrHrMnSc, "UpDwnArrHrMnSc", {278, 167, 13, 23});
  UpDwnArrHrMnSc->setFocusPolicy(Qt::NoFocus);
  // Left edges of the hour, minute and second fields.
  const int gauches[3] = {207, 230, 253};
  for (int i = 0; i < 3; ++i) {
    auto* f = new QLineEdit(QStringLiteral("00"), this);
    placer(f, "TextFieldHrMnSc", {gauches[i], 169, 21, 18});
    // The field's position (0 hour, 1 minute, 2 second) is also kept as a property, since all
    // three fields share one objectName.
    f->setProperty("index", i);
    f->setFont(police(f, 10));
    f->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Up to three digits: a field's last two digits can then be retyped.
    f->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), f));
    f->setTextMargins(0, 0, 0, 0);
    // The window watches the fields' focus-in events; see eventFilter.
    f->installEventFilter(this);
    TextFieldHrMnSc[size_t(i)] = f;
  }
  PushBtnValid = bouton("PushBtnValid", QStringLiteral("✓"), {264, 201, 26, 16}, 10);
  PushBtnValid->setDefault(true);
  DateTimePickT = new SelecteurDateHeure(this);
  placer(DateTimePickT, "DateTimePickT", {14, 13, 280, 152});
  TimerHeurCourante = new QTimer(this);
  TimerHeurCourante->setObjectName(QStringLiteral("TimerHeurCourante"));
  // The clock does not start here; only Alt+Shift on "X" starts it.
  TimerHeurCourante->setInterval(CalendHorloge::PeriodeNormale);
  LabelDateChoisie = new QLabel(Localisation::Txt_Attente(), this);
  // All the room between "♢" and "X": a date with its time in a long locale
  // format does not fit the designed 132 pixels.
  placer(LabelDateChoisie, "LabelDateChoisie", {78, 199, 148, 20});
  LabelDateChoisie->setAlignment(Qt::AlignCenter);
  LabelDateChoisie->setFont(police(LabelDateChoisie, 10));
  EchelleForme::sansMesure(LabelDateChoisie);  // its font shrinks to its room
  // The second label set ("LabBlockUI" comes from the base).
  LabBlockHI.append(
      Fncts::NouveauLabBlock(this, QStringLiteral("LabBlockHI"), QStringLiteral("HI"), QColor(0xFF, 0x26, 0x00)));
  LabBlockHI.first()->setGeometry(288, 0, 16, 16);
  Fncts::PreparerLabBlockUI(this, LabBlockHI);

  setTabOrder(PopupMonth, PopupYear);
  setTabOrder(PopupYear, TextFieldHrMnSc[0]);
  setTabOrder(TextFieldHrMnSc[0], TextFieldHrMnSc[1]);
  setTabOrder(TextFieldHrMnSc[1], TextFieldHrMnSc[2]);
  setTabOrder(TextFieldHrMnSc[2], PushBtnDateCour);
  setTabOrder(PushBtnDateCour, PushBtnAnnul);
  setTabOrder(PushBtnAnnul, PushBtnDateDef);
  setTabOrder(PushBtnDateDef, PushBtnValid);
  setTabOrder(PushBtnValid, DateTimePickT);

  connect(PopupMonth, &QComboBox::currentIndexChanged, this, &WinCalend::PopupMonth_SelectionChanged);
  connect(PopupYear, &QComboBox::currentIndexChanged, this, &WinCalend::PopupYear_SelectionChanged);
  connect(PushBtnDateDef, &QPushButton::clicked, this, &WinCalend::PushBtnDateDef_Pressed);
  connect(PushBtnDateCour, &QPushButton::clicked, this, &WinCalend::PushBtnDateCour_Pressed);
  connect(PushBtnAnnul, &QPushButton::clicked, this, &WinCalend::PushBtnAnnul_Pressed);
  connect(PushBtnValid, &QPushButton::clicked, this, &WinCalend::PushBtnValid_Pressed);
  // Shift held during the click is passed on as the large step.
  connect(UpDwnArrHrMnSc, &FlechesHautBas::UpPressed, this, [this] { UpDwnHrMnSc(true, platform::shiftKeyDown()); });
  connect(UpDwnArrHrMnSc, &FlechesHautBas::DownPressed, this,
          [this] { UpDwnHrMnSc(false, platform::shiftKeyDown()); });
  for (int i = 0; i < 3; ++i)
    connect(TextFieldHrMnSc[size_t(i)], &QLineEdit::textChanged, this, [this, i] { TextFieldHrMnSc_TextChanged(i); });
  connect(DateTimePickT, &SelecteurDateHeure::dateChanged, this, &WinCalend::DateTimePickT_DateChanged);
  connect(TimerHeurCourante, &QTimer::timeout, this, &WinCalend::TimerHeurCourante_Action);
  // Escape presses "X".
  setBoutonEchap(PushBtnAnnul);
}

// --- Opening, GetDate, closing -----------------------------------------------------------

// Busy from here on (the base's quiet busy state).
void WinCalend::Event_Opening() {
  // The controls' own change events are ignored until GetDate's first synchronisation.
  ActualEnCours = true;
  // The picker's range is set before the years are listed, so a date the picker accepts always has
  // a year in the pop-up.
  DateTimePickT->setDateRange(CalendDates::dateMin(), CalendDates::dateMax());
  PopupYear->clear();
  // Item i stands for year AnneeMin + i; the year row index that CalendSync returns is counted the
  // same way.
  for (int annee = CalendDates::AnneeMin; annee <= CalendDates::AnneeMax; ++annee)
    PopupYear->addItem(QString::number(annee));
  // The arrows act on the hour field until another field gets focus.
  HrMnScFocus = 0;
  TextFieldHrMnSc[0]->setFocus();
}

std::optional<QDateTime> WinCalend::GetDate(const QDateTime& DateInit, bool fermeQdClicDate, qint16 displMod, int x,
                                            int y) {
  // Placed on the first screen; with no screen found, a 1024×768 desktop is assumed.
  const QScreen* ecran = QGuiApplication::screens().value(0);
  move(CalendPlace::placer({x, y}, ecran ? ecran->geometry() : QRect(0, 0, 1024, 768), size()));
  FermeQdClicDate = fermeQdClicDate;  // kept; the window closes only through its buttons
  DisplMod = displMod;
  // The mode is applied before the date, so fields it disables never take input.
  EnabDisplMode();
  // Also the date that "♢" brings back, until "✓" replaces it.
  DateRet = CalendDates::dateInitiale(DateInit);
  DateTimePickT->setDateTime(DateRet);
  // The first synchronisation; it ends by clearing the ActualEnCours that Event_Opening raised,
  // which makes the handlers live.
  ActualisTout(CalendSync::CodeTous);
  // Blocks until FermeFentr or Event_CancelClosing lets the window go.
  executer();
  // "X" and the application's quit both leave DateRet invalid.
  return CalendDates::dateRendue(DateRet);
}

void WinCalend::showEvent(QShowEvent* event) {
  FenetreModale::showEvent(event);
  // A new window is shown with the hour field focused, unless the display mode has disabled it.
  if (!fermee_ && TextFieldHrMnSc[0]->isEnabled() && !TextFieldHrMnSc[0]->hasFocus()) TextFieldHrMnSc[0]->setFocus();
}

bool WinCalend::Event_CancelClosing() {
  // Only FermeFentr lets the window go, and the application's quit, which
  // closes it as "X" does.
  if (FenetreModale::Event_CancelClosing()) return true;
  // When FermeFentr has already run, fermee_ is set and the DateRet chosen by "✓" is kept;
  // otherwise this is the application's quit, handled like "X".
  if (!fermee_) {
    TimerHeurCourante->stop();
    DateRet = QDateTime();
    fermee_ = true;
  }
  Fncts::WAcrashWinClose(this);
  return false;
}

void WinCalend::FermeFentr() {
  if (TimerHeurCourante->isActive()) TimerHeurCourante->stop();
  fermee_ = true;
  // The result code follows DateRet: a valid date is Accepted, an invalid one Rejected.
  fermer(DateRet.isValid() ? QDialog::Accepted : QDialog::Rejected);
}

void WinCalend::keyPressEvent(QKeyEvent* event) {
  // Return and Enter press "✓" (Escape presses "X", from the base); the
  // dialog's own handling of these keys is not run, so each press acts once.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    PushBtnValid->click();
    event->accept();
    return;
  }
  FenetreModale::keyPressEvent(event);
}

bool WinCalend::eventFilter(QObject* watched, QEvent* event) {
  // Each of the three fields reports its own index.
  if (event->type() == QEvent::FocusIn)
    for (int i = 0; i < 3; ++i)
      if (watched == TextFieldHrMnSc[size_t(i)]) TextFieldHrMnSc_FocusReceived(i);
  return FenetreModale::eventFilter(watched, event);
}

// --- Synchronisation ---------------------------------------------------------------------

void WinCalend::ActualisTout(qint16 code) {
  // The calculation sees only this copy of the controls' state.
  CalendSync::Controles c;
  c.date = DateTimePickT->dateTime();
  c.dateRet = DateRet;
  c.displMod = DisplMod;
  c.horlogeEnMarche = TimerHeurCourante->isActive();
  // With ActualEnCours set, CalendSync knows that a handler started this pass.
  c.actualEnCours = ActualEnCours;
  c.ligneAnnee = PopupYear->currentIndex();
  for (int i = 0; i < 3; ++i) c.champs[size_t(i)] = TextFieldHrMnSc[size_t(i)]->text();
  const CalendSync::Actualisation a = CalendSync::ActualisTout(code, c);

  // Every write below raises a change event, which the handlers ignore.
  ActualEnCours = true;
  // The picker is written only when the date has changed, so a pass with no change writes nothing
  // to it.
  if (a.dateChangee) DateTimePickT->setDateTime(a.date);
  Fncts::BeepNbT(a.bips);
  // The year row is written only when CalendSync gives one.
  if (a.ligneAnnee) PopupYear->setCurrentIndex(*a.ligneAnnee);
  PopupMonth->setCurrentIndex(a.ligneMois);
  for (int i = 0; i < 3; ++i)
    if (const auto& t = a.champs[size_t(i)]) TextFieldHrMnSc[size_t(i)]->setText(*t);
  // The label's font is fitted to its text before the text is set.
  montrerLabel(a.label);
  // Each developer check that failed is shown in its own message box.
  for (const QString& m : a.controles) Fncts::MsgBoxDev(m);
  // Handlers act again only after every write above has raised its change event.
  ActualEnCours = false;
}

void WinCalend::EnabDisplMode() {
  // Can only disable controls; a new window starts with all of them enabled.
  const CalendSync::ModeAffichage m = CalendSync::EnabDisplMode(DisplMod);
  if (!m.controle.isEmpty()) Fncts::MsgBoxDev(m.controle);
  // The mode may come back corrected, and the picker takes the corrected value.
  DisplMod = m.displMod;
  DateTimePickT->setMode(DisplMod);
  if (!m.champsActifs) {
    for (QLineEdit* f : TextFieldHrMnSc) f->setEnabled(false);
    UpDwnArrHrMnSc->setEnabled(false);
  }
  if (!m.menusActifs) {
    PopupYear->setEnabled(false);
    PopupMonth->setEnabled(false);
  }
}

void WinCalend::montrerLabel(const QString& texte) {
  // The designed size, or smaller until the whole text fits.
  QFont f = police(LabelDateChoisie, 10);
  // The font steps down one point at a time while the text is wider than the label, but never
  // below 6 points. For example, at 10 points a text 20 pixels too wide becomes 9, then 8, and so
  // on until it fits. At 6 points it stops, even if the text still does not fit.
  while (f.pointSize() > 6 && QFontMetrics(f).horizontalAdvance(texte) > LabelDateChoisie->width())
    f.setPointSize(f.pointSize() - 1);
  LabelDateChoisie->setFont(f);
  LabelDateChoisie->setText(texte);
}

// Checked at the start of every handler that the window's own writes can start.
bool WinCalend::libreDAgir() const { return !ActualEnCours && !fermee_; }

// --- Handlers ----------------------------------------------------------------------------

void WinCalend::PopupMonth_SelectionChanged(int index) {
  // index is -1 when the pop-up is emptied, as Event_Opening does.
  if (!libreDAgir() || index < 0) return;
  // Raised before the picker is written, so the picker's dateChanged signal is ignored.
  ActualEnCours = true;
  DateTimePickT->setDateTime(CalendSaisie::moisChoisi(DateTimePickT->dateTime(), index));
  ActualisTout(CalendSync::CodePicker);
}

void WinCalend::PopupYear_SelectionChanged(int index) {
  if (!libreDAgir() || index < 0) return;
  ActualEnCours = true;
  // The year is taken from the item's text, not from its index.
  DateTimePickT->setDateTime(CalendSaisie::anneeChoisie(DateTimePickT->dateTime(), PopupYear->itemText(index)));
  ActualisTout(CalendSync::CodeAnnee);
}

void WinCalend::PushBtnDateDef_Pressed() {
  if (fermee_) return;
  // A press during a synchronisation does nothing but beep once.
  if (ActualEnCours) {
    Fncts::BeepNbT(1);
    return;
  }
  ActualEnCours = true;
  // Brings back the date that GetDate was given.
  DateTimePickT->setDateTime(DateRet);
  ActualisTout(CalendSync::CodeTous);
}

void WinCalend::PushBtnDateCour_Pressed() {
  if (fermee_) return;
  if (ActualEnCours) {
    Fncts::BeepNbT(1);
    return;
  }
  ActualEnCours = true;
  // The current time is cut to the whole second, because the fields show no fractions.
  DateTimePickT->setDateTime(CalendDates::secondeEntiere(QDateTime::currentDateTime()));
  ActualisTout(CalendSync::CodeTous);
}

void WinCalend::UpDwnHrMnSc(bool haut, bool grand) {
  if (fermee_) return;
  if (ActualEnCours) {
    Fncts::BeepNbT(1);
    return;
  }
  ActualEnCours = true;
  // Steps the field that last had focus (HrMnScFocus), up or down, by the large step when `grand`
  // is set.
  const CalendSaisie::Fleche f = CalendSaisie::fleche(DateTimePickT->dateTime(), HrMnScFocus, haut, grand);
  if (!f.controle.isEmpty()) Fncts::MsgBoxDev(f.controle);
  DateTimePickT->setDateTime(f.date);
  ActualisTout(CalendSync::CodeTous);
}

void WinCalend::TextFieldHrMnSc_FocusReceived(int index) {
  HrMnScFocus = qint16(index);
  // After the field's own focus handling (a click places the cursor).
  QLineEdit* f = TextFieldHrMnSc[size_t(index)];
  // Deferred to the next event loop pass, so that a click's cursor placement does not undo the
  // selection of the field's first two digits.
  QTimer::singleShot(0, f, [f] { f->setSelection(0, 2); });
}

void WinCalend::TextFieldHrMnSc_TextChanged(int index) {
  if (!libreDAgir()) return;  // the echo of a text the window wrote
  ActualEnCours = true;
  QLineEdit* f = TextFieldHrMnSc[size_t(index)];
  // Reads the typed digits against the picker's date and gives the field's corrected text, the
  // beeps, the new date and the source code for synchronising.
  const CalendSaisie::Saisie s = CalendSaisie::saisieChamp(index, f->text(), DateTimePickT->dateTime());
  // This write raises textChanged again; ActualEnCours makes that echo return at once.
  if (s.texteChamp) f->setText(*s.texteChamp);
  if (!s.controle.isEmpty()) Fncts::MsgBoxDev(s.controle);
  Fncts::BeepNbT(s.bips);
  DateTimePickT->setDateTime(s.date);
  ActualisTout(s.code);
}

void WinCalend::DateTimePickT_DateChanged() {
  if (!libreDAgir()) return;
  ActualEnCours = true;
  ActualisTout(CalendSync::CodePicker);
}

void WinCalend::TimerHeurCourante_Action() {
  // A tick that is dropped does not restart a single-shot timer; the timer keeps its last
  // interval.
  if (!libreDAgir()) return;  // a tick during a synchronisation is dropped whole
  ActualEnCours = true;
  DateTimePickT->setDateTime(CalendDates::secondeEntiere(QDateTime::currentDateTime()));
  ActualisTout(CalendSync::CodeTous);
  // The next tick on the next whole second.
  const qint64 fraction = qint64(QDateTime::currentDateTime().time().msec()) * 1'000'000;
  const CalendHorloge::Periode p = CalendHorloge::periodeSuivante(TimerHeurCourante->interval(), fraction);
  // Restarted only when periodeSuivante asks for it, with the period it computed.
  if (p.relancer) TimerHeurCourante->start(p.ms);
}

void WinCalend::PushBtnValid_Pressed() {
  if (fermee_) return;
  // "✓" takes the picker's date, whatever its time fields show.
  DateRet = DateTimePickT->dateTime();
  FermeFentr();
}

void WinCalend::PushBtnAnnul_Pressed() {
  if (fermee_) return;
  // Alt and Shift both held: "X" starts or stops the clock and the window stays open.
  if (platform::altKeyDown() && platform::shiftKeyDown()) {
    // The live clock: started, or stopped with the initial date back.
    if (TimerHeurCourante->isActive()) {
      TimerHeurCourante->stop();
      ActualEnCours = true;
      DateTimePickT->setDateTime(DateRet);
      ActualisTout(CalendSync::CodeTous);
    } else {
      // Starts with the timer's current interval.
      TimerHeurCourante->start();
    }
    return;
  }
  // An invalid DateRet makes GetDate give back no date.
  DateRet = QDateTime();
  FermeFentr();
}
