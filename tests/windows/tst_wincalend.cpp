// The date and time chooser as a window, driven through its controls' names
// under the dialog and key seams while GetDate waits: placement, the busy
// flag and the closes it refuses, the keys, typing, arrows, pop-ups, the
// calendar face, the display modes and the live clock. Local time is UTC
// (the test runner's zone).
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <optional>

#include "platform/Seams.h"
#include "tests/support/TestSupportGui.h"
#include "util/FnctsFlags.h"
#include "widgets/Ancrage.h"
#include "widgets/EchelleForme.h"
#include "widgets/FlechesHautBas.h"
#include "windows/CalendCouleurs.h"
#include "windows/CalendSync.h"
#include "windows/SelecteurDateHeure.h"
#include "windows/WinCalend.h"

using TestSupport::ctl;

namespace {

// No time spec is given, so the value is in local time. ms defaults to 0, matching the chooser's
// whole seconds.
QDateTime local(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// The three edits share the object name "TextFieldHrMnSc". Sorting by their "index" property gives
// hour, minute, second, the order every test indexes by.
QList<QLineEdit*> champs(QWidget& w) {
  QList<QLineEdit*> c = w.findChildren<QLineEdit*>("TextFieldHrMnSc");
  std::sort(c.begin(), c.end(),
            [](QLineEdit* a, QLineEdit* b) { return a->property("index").toInt() < b->property("index").toInt(); });
  return c;
}
// The current texts of the three edits, in hour, minute, second order.
QStringList textes(QWidget& w) {
  QStringList t;
  for (QLineEdit* c : champs(w)) t << c->text();
  return t;
}
// The chooser's current value, read back after each action to check its effect.
QDateTime picker(QWidget& w) { return ctl<SelecteurDateHeure>(w, "DateTimePickT")->dateTime(); }
QComboBox* popup(QWidget& w, const char* nom) { return ctl<QComboBox>(w, nom); }
void cliquer(QWidget& w, const char* nom) { QTest::mouseClick(ctl<QPushButton>(w, nom), Qt::LeftButton); }
// The beeps recorded by the sound seam. Tests compare it as an absolute count.
int bips() { return Seams::soundSink()->beeps; }

// Gives field `i` the focus with its first two characters selected, as the
// window does when the user enters it, then types.
void taper(QWidget& w, int i, const QString& texte, bool selection = true) {
  QLineEdit* c = champs(w).at(i);
  c->setFocus();
  // With selection false, the cursor stays where the previous keys left it, so the new text
  // follows them.
  if (selection) c->setSelection(0, 2);
  QTest::keyClicks(c, texte);
}

// Clicks the up or down button of the arrow control. Which field it changes follows the focused
// edit, as fleches and focusSelectionneDeuxCaracteres show.
void fleche(QWidget& w, bool haut) {
  auto* f = ctl<FlechesHautBas>(w, "UpDwnArrHrMnSc");
  QTest::mouseClick(haut ? f->boutonHaut() : f->boutonBas(), Qt::LeftButton);
}

// A design size as the window shows it, grown to the font.
QSize grandi(const QWidget& w, const QSize& s) {
  // The factors come from the form's own EchelleForme, so the expected size follows whatever font
  // the run uses.
  const EchelleForme* e = EchelleForme::de(&w);
  return Ancrage::echelle(s, e->facteurX(), e->facteurY());
}

// The contrast of two colours, 1 (none) to 21 (black on white), by their
// relative luminance (WCAG).
double contraste(const QColor& a, const QColor& b) {
  const auto lum = [](const QColor& c) {
    // A channel up to 0.03928 is scaled linearly, and a brighter one goes through the 2.4 power
    // curve. Green is then weighted most.
    const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
  };
  const double la = lum(a), lb = lum(b);
  // For example, black has luminance 0 and white 1, giving (1 + 0.05) / (0 + 0.05) = 21. Two equal
  // colours give 1.
  return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// A desktop's dark colours as many themes give them: the main roles dark,
// AlternateBase left as the style's light one.
QPalette paletteSombre() {
  // Starting from the style's standard palette lets every role not listed keep the style's value.
  QPalette p = QApplication::style()->standardPalette();
  for (const auto& [role, couleur] : {std::pair{QPalette::Window, QColor(0x35, 0x35, 0x35)},
                                      {QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE)},
                                      {QPalette::Base, QColor(0x2A, 0x2A, 0x2A)},
                                      {QPalette::Text, QColor(0xEE, 0xEE, 0xEE)},
                                      {QPalette::Button, QColor(0x35, 0x35, 0x35)},
                                      {QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE)}})
    p.setColor(role, couleur);
  return p;
}

}  // namespace

class TstWinCalend : public QObject {
  Q_OBJECT

  // GetDate on `init`, with `action` run in the window while it waits.
  std::optional<QDateTime> choisir(const QDateTime& init, const std::function<void(QWidget&)>& action,
                                   qint16 mode = 0, QPoint place = {500, 400}) {
    // vu records that the modal window appeared, so a chooser that never showed is reported.
    bool vu = false;
    // pendantModale registers the lambda for the "WinCalend" window, while choisir below blocks
    // until that window closes.
    TestSupport::pendantModale("WinCalend", [&](QWidget& w) {
      vu = true;
      // Making the window active lets focus and key clicks reach its controls as they would for a
      // user.
      QApplication::setActiveWindow(&w);
      action(w);
      // A test that left the window open closes it the user's way.
      if (w.isVisible()) cliquer(w, "PushBtnAnnul");
    });
    // The arguments are the initial value, true, the display mode, then the requested position.
    // The result is empty when the window closed without giving a date.
    const auto r = WinCalend::choisir(init, true, mode, place.x(), place.y(), nullptr);
    // This is only a warning: the test goes on and fails on its own checks.
    if (!vu) qWarning("the chooser never showed");
    return r;
  }

 private slots:
  void init() { TestSupport::resetToStartedIdle(); }

  void placement_data() {
    // Beyond the screen's right or bottom edge, the window's own width or
    // height back from it (marked -1).
    QTest::addColumn<QPoint>("demande");
    QTest::addColumn<QPoint>("attendu");
    QTest::newRow("inside") << QPoint(500, 400) << QPoint(500, 400);
    QTest::newRow("left of the screen") << QPoint(-40, 400) << QPoint(0, 400);
    QTest::newRow("right of the screen") << QPoint(1800, 400) << QPoint(-1, 400);
    // A top of 10 is moved down to 60, and a negative left moves to 0.
    QTest::newRow("top 10 gives 60") << QPoint(500, 10) << QPoint(500, 60);
    QTest::newRow("below the screen") << QPoint(500, 1070) << QPoint(500, -1);
  }
  // Position and size are read while the window is open. Any -1 expectation is then resolved from
  // the measured size.
  void placement() {
    QFETCH(QPoint, demande);
    QFETCH(QPoint, attendu);
    QPoint vue;
    QSize taille, dessin;
    choisir(local(2020, 1, 1, 0, 0, 0), [&](QWidget& w) {
      vue = w.pos();
      taille = w.size();
      dessin = grandi(w, QSize(304, 228));
    }, 0, demande);
    // 1920 by 1080 is the screen these expectations take. For example, a window 400 wide asked at
    // x 1800 would land at 1520.
    if (attendu.x() < 0) attendu.setX(1920 - taille.width());
    if (attendu.y() < 0) attendu.setY(1080 - taille.height());
    QCOMPARE(vue, attendu);
    QCOMPARE(taille, dessin);  // the form's size, grown to the font
  }

  // Constructing the window, without GetDate, already clears DrapMenu. The block then checks the
  // title, the missing close button, the pop-up ranges, the hidden block labels, the idle
  // one-second timer and the default button.
  void formulaire() {
    // Before GetDate: the placeholder label, the busy flag set.
    {
      WinCalend w;
      QVERIFY(!Fncts::DrapMenu);
      QCOMPARE(ctl<QLabel>(w, "LabelDateChoisie")->text(), QString("…"));
      QCOMPARE(w.windowTitle(), QString("Choisir une date"));
      QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
      // Years run from 1904 to 2039 inclusive: 2039 − 1904 + 1 = 136 entries, with index 0 for
      // 1904.
      QCOMPARE(popup(w, "PopupYear")->count(), 136);
      QCOMPARE(popup(w, "PopupYear")->itemText(0), QString("1904"));
      QCOMPARE(popup(w, "PopupYear")->itemText(135), QString("2039"));
      QCOMPARE(popup(w, "PopupMonth")->count(), 12);
      QCOMPARE(popup(w, "PopupMonth")->itemText(0), QString("Janvier"));
      QCOMPARE(champs(w).size(), 3);
      QVERIFY(!ctl<QLabel>(w, "LabBlockUI")->isVisible());
      QVERIFY(!ctl<QLabel>(w, "LabBlockHI1")->isVisible());
      const EchelleForme* e = EchelleForme::de(&w);
      // The corner label keeps its design rectangle, 288,0 and 16×16, scaled like the rest of the
      // form.
      QCOMPARE(ctl<QLabel>(w, "LabBlockHI1")->geometry(),
               Ancrage::echelle(QRect(288, 0, 16, 16), e->facteurX(), e->facteurY()));
      QCOMPARE(ctl<QTimer>(w, "TimerHeurCourante")->interval(), 1000);
      QVERIFY(!ctl<QTimer>(w, "TimerHeurCourante")->isActive());
      QVERIFY(ctl<QPushButton>(w, "PushBtnValid")->isDefault());
    }
    // Destroyed unused: the flag is back.
    QVERIFY(Fncts::DrapMenu);
  }

  // --- The result ------------------------------------------------------------------------------

  void resultat_data() {
    // Four gestures accept and give the date; two cancel and give nothing.
    QTest::addColumn<QString>("geste");
    QTest::addColumn<bool>("rendue");
    QTest::newRow("✓") << "valider" << true;
    QTest::newRow("Return") << "retour" << true;
    QTest::newRow("Enter") << "entree" << true;
    QTest::newRow("Return in the calendar") << "retourCalendrier" << true;
    QTest::newRow("X") << "annuler" << false;
    QTest::newRow("Escape") << "echap" << false;
  }
  void resultat() {
    QFETCH(QString, geste);
    QFETCH(bool, rendue);
    // The 750 ms are there to show that the result drops the fraction.
    const QDateTime init = local(2020, 5, 6, 7, 8, 9, 750);
    QDateTime montree;
    const auto r = choisir(init, [&](QWidget& w) {
      QVERIFY(!Fncts::DrapMenu);
      fleche(w, true);  // hour 8
      // montree captures the value shown before closing, to prove the result equals what was
      // displayed.
      montree = picker(w);
      if (geste == "valider") cliquer(w, "PushBtnValid");
      if (geste == "annuler") cliquer(w, "PushBtnAnnul");
      if (geste == "retour") QTest::keyClick(champs(w).at(0), Qt::Key_Return);
      // KeypadModifier makes this the keypad's Enter rather than Return.
      if (geste == "entree") QTest::keyClick(champs(w).at(0), Qt::Key_Enter, Qt::KeypadModifier);
      if (geste == "retourCalendrier") {
        auto* cal = ctl<SelecteurDateHeure>(w, "DateTimePickT")->calendrier();
        // "qt_calendar_calendarview" is the object name Qt gives the calendar's inner view. A
        // Return there must still accept the window.
        QWidget* vue = cal->findChild<QWidget*>("qt_calendar_calendarview");
        QVERIFY(vue);
        QTest::keyClick(vue, Qt::Key_Return);
      }
      if (geste == "echap") QTest::keyClick(champs(w).at(0), Qt::Key_Escape);
      QVERIFY(!w.isVisible());
    });
    // Closing restores DrapMenu, which stayed false the whole time the window was open.
    QVERIFY(Fncts::DrapMenu);
    QCOMPARE(bips(), 0);
    if (!rendue) {
      QVERIFY(!r);
      return;
    }
    QVERIFY(r);
    // Whole seconds: the fraction of the initial date is gone.
    QCOMPARE(*r, local(2020, 5, 6, 8, 8, 9));
    QCOMPARE(*r, montree);
    QCOMPARE(r->time().msec(), 0);
  }

  void autreFuseau() {
    // The same wall-clock fields in local time.
    const QDateTime ailleurs(QDate(2021, 7, 1), QTime(10, 0, 0), Qt::OffsetFromUTC, 7200);
    const auto r = choisir(ailleurs, [](QWidget& w) { cliquer(w, "PushBtnValid"); });
    QVERIFY(r);
    // The +2 h offset is not converted. Converting 10:00 at UTC+2 to the runner's UTC would give
    // 08:00, yet 10:00 comes back.
    QCOMPARE(*r, local(2021, 7, 1, 10, 0, 0));
    QCOMPARE(r->timeSpec(), Qt::LocalTime);
  }

  // Five other ways of closing are each refused with one beep, leaving the window open and
  // DrapMenu false. Only "✓" then closes it, and the initial noon comes back.
  void seulsSesBoutonsLeFerment() {
    const auto r = choisir(local(2020, 1, 1, 12, 0, 0), [](QWidget& w) {
      auto* d = qobject_cast<QDialog*>(&w);
      int attendus = 0;
      const std::function<void()> fermetures[] = {[&] { w.close(); }, [&] { d->reject(); }, [&] { d->accept(); },
                                                   [&] { d->done(1); }, [] { QApplication::closeAllWindows(); }};
      for (const auto& fermer : fermetures) {
        fermer();
        // attendus counts the expected beeps, one per refused close, reaching 5 after the loop.
        QCOMPARE(bips(), ++attendus);
        QVERIFY(w.isVisible());
        QVERIFY(!Fncts::DrapMenu);
      }
      cliquer(w, "PushBtnValid");
      QVERIFY(!w.isVisible());
      // Nothing acts after the window closed.
      ctl<QPushButton>(w, "PushBtnAnnul")->click();
      QTest::keyClick(&w, Qt::Key_Escape);
    });
    QVERIFY(r);
    QCOMPARE(*r, local(2020, 1, 1, 12, 0, 0));
    // The button and key after closing added no beep: the count is still 5.
    QCOMPARE(bips(), 5);
    QVERIFY(Fncts::DrapMenu);
  }

  // The application's quit, or the application leaving its event loops,
  // while GetDate waits: closed as "X" closes it, nothing returned though the
  // date was changed.
  void fermeParLaSortie_data() { TestSupport::lignesFinApplication(); }
  // quitter selects between quitting and leaving the event loops. choisir runs inside a nested
  // loop so that ending the application reaches it. r starts with a value, so an empty result
  // proves choisir gave nothing.
  void fermeParLaSortie() {
    QFETCH(bool, quitter);
    std::optional<QDateTime> r = local(1999, 1, 1, 0, 0, 0);
    bool vu = false;
    TestSupport::pendantModale("WinCalend", [&](QWidget& w) {
      vu = true;
      fleche(w, true);
      // The arrow has already changed the date when the application ends, yet nothing is returned.
      TestSupport::finirApplication(quitter);
    });
    TestSupport::sousBoucleApplication(
        [&r] { r = WinCalend::choisir(local(2020, 1, 1, 12, 0, 0), true, 0, 500, 400, nullptr); });
    QVERIFY(vu);
    QVERIFY(!r);
    QCOMPARE(bips(), 0);
    QVERIFY(Fncts::DrapMenu);
  }

  // Closing gives the flag back as it found it: false here, true in resultat.
  void drapeauRenduTelQuel() {
    Fncts::DrapMenu = false;
    choisir(local(2020, 1, 1, 12, 0, 0), [](QWidget& w) { cliquer(w, "PushBtnValid"); });
    QVERIFY(!Fncts::DrapMenu);
  }

  // --- Typing -------------------------------------------------------------------------------------

  void saisie_data() {
    QTest::addColumn<int>("champ");
    QTest::addColumn<QStringList>("frappes");
    QTest::addColumn<QDateTime>("attendue");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("nbBips");
    // Every case starts from 01:30:15. "7" alone makes the hour 7, shown as "7". "2" then "4"
    // would make 24, which is refused with one beep, leaving 2 shown as "02". In the minute, "07"
    // then "5" beeps, while "00" then "7" becomes "07" silently.
    QTest::newRow("\"7\" in the hour") << 0 << QStringList{"7"} << local(2024, 5, 10, 7, 30, 15) << "7" << 0;
    QTest::newRow("\"2\" then \"4\"") << 0 << QStringList{"2", "4"} << local(2024, 5, 10, 2, 30, 15) << "02" << 1;
    QTest::newRow("\"0\", \"7\", \"5\" in the minute")
        << 1 << QStringList{"0", "7", "5"} << local(2024, 5, 10, 1, 7, 15) << "07" << 1;
    QTest::newRow("\"0\", \"0\", \"7\" in the minute")
        << 1 << QStringList{"0", "0", "7"} << local(2024, 5, 10, 1, 7, 15) << "07" << 0;
    QTest::newRow("\"59\" in the second") << 2 << QStringList{"5", "9"} << local(2024, 5, 10, 1, 30, 59) << "59" << 0;
  }
  // Only the first key replaces the two-character selection; the rest are typed at the cursor.
  void saisie() {
    QFETCH(int, champ);
    QFETCH(QStringList, frappes);
    QFETCH(QDateTime, attendue);
    QFETCH(QString, texte);
    QFETCH(int, nbBips);
    const auto r = choisir(local(2024, 5, 10, 1, 30, 15), [&](QWidget& w) {
      taper(w, champ, frappes.first());
      for (int i = 1; i < frappes.size(); ++i) taper(w, champ, frappes.at(i), false);
      QCOMPARE(picker(w), attendue);
      QCOMPARE(textes(w).at(champ), texte);
      // The other fields follow the date.
      for (int i = 0; i < 3; ++i)
        if (i != champ)
          QCOMPARE(textes(w).at(i), QString("%1").arg(std::array<int, 3>{attendue.time().hour(),
                                                                         attendue.time().minute(),
                                                                         attendue.time().second()}[size_t(i)],
                                                        2, 10, QChar('0')));
      QVERIFY(champs(w).at(champ)->hasFocus());
      cliquer(w, "PushBtnValid");
    });
    QCOMPARE(bips(), nbBips);
    QCOMPARE(*r, attendue);
  }

  // Emptying the minute field sets minute 0, but the field stays blank rather than showing "00".
  void champVide() {
    choisir(local(2024, 5, 10, 1, 30, 15), [&](QWidget& w) {
      QLineEdit* c = champs(w).at(1);
      c->setFocus();
      c->selectAll();
      QTest::keyClick(c, Qt::Key_Backspace);
      QCOMPARE(c->text(), QString());
      QCOMPARE(picker(w), local(2024, 5, 10, 1, 0, 15));
      // A fourth digit cannot be typed.
      c->setText("123");
      QTest::keyClicks(c, "4");
      // After "123" is set directly and "4" is typed, the field holds two characters.
      QCOMPARE(c->text().size(), 2);
    });
  }

  // Clicking near the right end of the seconds field still selects its first two characters, "15".
  // QTRY waits up to kAttenteMs for that selection.
  void focusSelectionneDeuxCaracteres() {
    choisir(local(2024, 5, 10, 1, 30, 15), [&](QWidget& w) {
      QLineEdit* c = champs(w).at(2);
      QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() - 2, c->height() / 2));
      QTRY_COMPARE_WITH_TIMEOUT(c->selectedText(), QString("15"), TestSupport::kAttenteMs);
      // Then the arrows act on the seconds, and leave the focus there.
      fleche(w, true);
      QCOMPARE(picker(w), local(2024, 5, 10, 1, 30, 16));
      QVERIFY(c->hasFocus());
    });
  }

  // --- Arrows --------------------------------------------------------------------------------------

  void fleches_data() {
    QTest::addColumn<QDateTime>("depart");
    QTest::addColumn<int>("champ");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QList<bool>>("pressions");  // true: up
    QTest::addColumn<QDateTime>("attendue");
    QTest::addColumn<int>("nbBips");
    // With Shift, the minutes step by 5 (10:58:30 to 11:03:30), the seconds by 5 and the hours by
    // 3. Moving the hour down crosses days, the leap day and the year. Going past 2039-12-31
    // 23:59:59 or before 1904-01-01 00:00:00 clamps with one beep. Landing exactly on the maximum
    // does not beep.
    QTest::newRow("minutes + Shift at 10:58:30")
        << local(2024, 5, 10, 10, 58, 30) << 1 << true << QList<bool>{true} << local(2024, 5, 10, 11, 3, 30) << 0;
    QTest::newRow("hour down on the 1st, once")
        << local(2024, 3, 1, 1, 30, 0) << 0 << false << QList<bool>{false} << local(2024, 3, 1, 0, 30, 0) << 0;
    QTest::newRow("hour down on the 1st, twice")
        << local(2024, 3, 1, 1, 30, 0) << 0 << false << QList<bool>{false, false} << local(2024, 2, 29, 23, 30, 0)
        << 0;
    QTest::newRow("hour down on January 1st")
        << local(2024, 1, 1, 0, 30, 0) << 0 << false << QList<bool>{false} << local(2023, 12, 31, 23, 30, 0) << 0;
    QTest::newRow("23:59:58 + 5 s")
        << local(2024, 5, 10, 23, 59, 58) << 2 << true << QList<bool>{true} << local(2024, 5, 11, 0, 0, 3) << 0;
    QTest::newRow("2039-12-31 22:30 + 3 h")
        << local(2039, 12, 31, 22, 30, 0) << 0 << true << QList<bool>{true} << local(2039, 12, 31, 23, 59, 59) << 1;
    QTest::newRow("1904 - 1 s")
        << local(1904, 1, 1, 0, 0, 0) << 2 << false << QList<bool>{false} << local(1904, 1, 1, 0, 0, 0) << 1;
    QTest::newRow("landing on the maximum")
        << local(2039, 12, 31, 23, 59, 58) << 2 << false << QList<bool>{true} << local(2039, 12, 31, 23, 59, 59) << 0;
  }
  void fleches() {
    QFETCH(QDateTime, depart);
    QFETCH(int, champ);
    QFETCH(bool, shift);
    QFETCH(QList<bool>, pressions);
    QFETCH(QDateTime, attendue);
    QFETCH(int, nbBips);
    choisir(depart, [&](QWidget& w) {
      champs(w).at(champ)->setFocus();
      // setKeyState makes the window see Shift held without a real key. It is cleared just after,
      // so later reads see no modifier.
      if (shift) Seams::setKeyState(Qt::ShiftModifier);
      for (bool haut : pressions) fleche(w, haut);
      Seams::setKeyState(std::nullopt);
      QCOMPARE(picker(w), attendue);
      QCOMPARE(bips(), nbBips);
      // Every control shows the date.
      QCOMPARE(popup(w, "PopupYear")->currentText(), QString::number(attendue.date().year()));
      QCOMPARE(popup(w, "PopupMonth")->currentIndex(), attendue.date().month() - 1);
      QCOMPARE(textes(w), (QStringList{attendue.toString("HH"), attendue.toString("mm"), attendue.toString("ss")}));
      // texteLabel with mode 0 gives the label text expected in date-and-time mode.
      QCOMPARE(ctl<QLabel>(w, "LabelDateChoisie")->text(), CalendSync::texteLabel(attendue, 0));
      QCOMPARE(ctl<SelecteurDateHeure>(w, "DateTimePickT")->calendrier()->selectedDate(), attendue.date());
      QVERIFY(champs(w).at(champ)->hasFocus());
    });
  }

  // --- Pop-ups, calendar, buttons ----------------------------------------------------------------------

  void popups() {
    // January 31 moved to February gives the 29th of leap year 2024. Year 2023 then gives the
    // 28th; its index is 2023 − 1904 = 119.
    choisir(local(2024, 1, 31, 9, 0, 0), [&](QWidget& w) {
      // February on a 31st: the platform's month arithmetic, shown by the pop-up.
      popup(w, "PopupMonth")->setCurrentIndex(1);
      QCOMPARE(picker(w), local(2024, 2, 29, 9, 0, 0));
      QCOMPARE(popup(w, "PopupMonth")->currentIndex(), 1);
      // 2023 from the 29th of February: the 28th; the year chosen stays selected.
      popup(w, "PopupYear")->setCurrentIndex(2023 - 1904);
      QCOMPARE(picker(w), local(2023, 2, 28, 9, 0, 0));
      QCOMPARE(popup(w, "PopupYear")->currentText(), QString("2023"));
      QCOMPARE(ctl<QLabel>(w, "LabelDateChoisie")->text(), CalendSync::texteLabel(local(2023, 2, 28, 9, 0, 0), 0));
      QCOMPARE(bips(), 0);
    });
  }

  void jourClique() {
    // Choosing a day in the calendar changes only the date; the time 13:14:15 carries into the
    // result.
    const auto r = choisir(local(2024, 5, 10, 13, 14, 15), [&](QWidget& w) {
      auto* cal = ctl<SelecteurDateHeure>(w, "DateTimePickT")->calendrier();
      cal->setSelectedDate(QDate(2024, 5, 22));
      QCOMPARE(picker(w), local(2024, 5, 22, 13, 14, 15));
      QCOMPARE(ctl<QLabel>(w, "LabelDateChoisie")->text(), CalendSync::texteLabel(picker(w), 0));
      cliquer(w, "PushBtnValid");
    });
    QCOMPARE(*r, local(2024, 5, 22, 13, 14, 15));
  }

  void dateInitialeEtMaintenant() {
    const QDateTime init = local(2010, 6, 7, 8, 9, 10);
    choisir(init, [&](QWidget& w) {
      fleche(w, true);
      popup(w, "PopupYear")->setCurrentIndex(0);
      // PushBtnDateDef brings back the initial value after an arrow and a year change.
      cliquer(w, "PushBtnDateDef");
      QCOMPARE(picker(w), init);
      // PushBtnDateCour gives the current time in whole seconds. The lower bound is therefore
      // taken a second early, to allow for the dropped fraction.
      const QDateTime avant = QDateTime::currentDateTime().addMSecs(-1000);
      cliquer(w, "PushBtnDateCour");
      const QDateTime apres = QDateTime::currentDateTime();
      QVERIFY(picker(w) >= avant && picker(w) <= apres);
      QCOMPARE(picker(w).time().msec(), 0);
    });
  }

  // --- Display modes -------------------------------------------------------------------------------------

  void modes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("champsActifs");
    QTest::addColumn<bool>("menusActifs");
    QTest::addColumn<int>("modeEnVigueur");
    // Mode 1 disables the time fields and arrows. Mode 2 disables the year and month pop-ups and
    // the calendar. Mode 5, unknown, acts as 0.
    QTest::newRow("date and time") << 0 << true << true << 0;
    QTest::newRow("date only") << 1 << false << true << 1;
    QTest::newRow("time only") << 2 << true << false << 2;
    QTest::newRow("unknown") << 5 << true << true << 0;
  }
  void modes() {
    QFETCH(int, mode);
    QFETCH(bool, champsActifs);
    QFETCH(bool, menusActifs);
    QFETCH(int, modeEnVigueur);
    const QDateTime init = local(2024, 5, 10, 13, 14, 15);
    choisir(init, [&](QWidget& w) {
      for (QLineEdit* c : champs(w)) QCOMPARE(c->isEnabled(), champsActifs);
      QCOMPARE(ctl<QWidget>(w, "UpDwnArrHrMnSc")->isEnabled(), champsActifs);
      QCOMPARE(popup(w, "PopupYear")->isEnabled(), menusActifs);
      QCOMPARE(popup(w, "PopupMonth")->isEnabled(), menusActifs);
      QCOMPARE(ctl<SelecteurDateHeure>(w, "DateTimePickT")->calendrier()->isEnabled(), modeEnVigueur != 2);
      QCOMPARE(ctl<QLabel>(w, "LabelDateChoisie")->text(), CalendSync::texteLabel(init, qint16(modeEnVigueur)));
    }, qint16(mode));
    // Only the unknown mode 5 shows a message, the first one shown, containing "GetDate, Which
    // DisplayMode ?".
    const bool controle = !Seams::shownMessages().isEmpty() &&
                          Seams::shownMessages().first().message.contains("GetDate, Which DisplayMode ?");
    QCOMPARE(controle, mode == 5);
  }

  // The label shows the whole date and time, in a locale with long names too.
  void labelEntier_data() {
    QTest::addColumn<QString>("langue");
    QTest::newRow("C") << "C";
    QTest::newRow("French") << "fr_FR";
    QTest::newRow("American English") << "en_US";
    QTest::newRow("German") << "de_DE";
  }
  // The locale is set as the default before the window opens, and the previous default is put back
  // afterwards. The label's text must fit within its contents width.
  void labelEntier() {
    QFETCH(QString, langue);
    const QLocale avant;
    QLocale::setDefault(QLocale(langue));
    choisir(local(2039, 12, 31, 23, 59, 59), [&](QWidget& w) {
      auto* l = ctl<QLabel>(w, "LabelDateChoisie");
      QCOMPARE(l->text(), CalendSync::texteLabel(local(2039, 12, 31, 23, 59, 59), 0));
      QVERIFY2(QFontMetrics(l->font()).horizontalAdvance(l->text()) <= l->contentsRect().width(),
               qPrintable(l->text()));
    });
    QLocale::setDefault(avant);
  }

  void heureSeuleGardeLeJour() {
    // Time only: three hours up from 23:00 stay on the initial date's day.
    const auto r = choisir(local(2024, 3, 31, 23, 0, 0), [&](QWidget& w) {
      champs(w).at(0)->setFocus();
      Seams::setKeyState(Qt::ShiftModifier);
      fleche(w, true);
      Seams::setKeyState(std::nullopt);
      // Three hours up from 23:00 reach 02:00 on 31 March, not 1 April: in time-only mode the date
      // stays fixed.
      QCOMPARE(picker(w), local(2024, 3, 31, 2, 0, 0));
      cliquer(w, "PushBtnValid");
    }, 2);
    QCOMPARE(*r, local(2024, 3, 31, 2, 0, 0));
  }

  // --- Live clock ---------------------------------------------------------------------------------------------

  // The weekday header is readable in a light palette, in a dark one (set
  // before the window opens or while it is open), and greyed with the face in
  // time-only mode; the weekend days keep their own red, readable on the
  // header and on the days.
  void enteteLisible_data() {
    QTest::addColumn<bool>("sombre");
    QTest::addColumn<bool>("pendant");  // the palette changes while the window is open
    QTest::addColumn<int>("mode");
    QTest::newRow("light") << false << false << 0;
    QTest::newRow("dark") << true << false << 0;
    QTest::newRow("dark while open") << true << true << 0;
    QTest::newRow("dark, time only") << true << false << 2;
  }
  // Row 0 of the calendar's table model is the weekday header. Each column's background must equal
  // the palette's Window colour, taken from the Disabled group in time-only mode. Weekend columns
  // are those whose text equals the Saturday format's colour.
  void enteteLisible() {
    QFETCH(bool, sombre);
    QFETCH(bool, pendant);
    QFETCH(int, mode);
    // The application palette is shared by every later test, so it is saved here and set back at
    // the end.
    const QPalette avant = QApplication::palette();
    const QPalette voulue = sombre ? paletteSombre() : QApplication::style()->standardPalette();
    // With pendant set, the window opens under the light palette and the chosen one arrives
    // afterwards.
    QApplication::setPalette(pendant ? QApplication::style()->standardPalette() : voulue);
    choisir(local(2020, 1, 1, 0, 0, 0), [&](QWidget& w) {
      if (pendant) {
        QApplication::setPalette(voulue);
        // No event loop runs in a test: the change is passed on here.
        QEvent changement(QEvent::ApplicationPaletteChange);
        QApplication::sendEvent(&w, &changement);
      }
      QCalendarWidget* c = ctl<SelecteurDateHeure>(w, "DateTimePickT")->calendrier();
      const QAbstractItemModel* m = c->findChild<QTableView*>()->model();
      const QColor weekend = c->weekdayTextFormat(Qt::Saturday).foreground().color();
      const QPalette::ColorGroup groupe = mode == 2 ? QPalette::Disabled : QPalette::Active;
      int jours = 0, finsDeSemaine = 0;
      for (int col = 0; col < m->columnCount(); ++col) {
        const QColor texte = m->index(0, col).data(Qt::ForegroundRole).value<QColor>();
        const QColor fond = m->index(0, col).data(Qt::BackgroundRole).value<QColor>();
        QCOMPARE(fond, voulue.color(groupe, QPalette::Window));
        if (texte == weekend) {
          ++finsDeSemaine;
          QVERIFY(weekend.red() > weekend.green() && weekend.green() == weekend.blue());
          // 4.5:1 is the WCAG minimum contrast for normal-size text.
          QVERIFY2(contraste(texte, fond) >= 4.5, qPrintable(QString::number(contraste(texte, fond))));
          // The weekend red is also checked against the palette's Base colour.
          const QColor jour = voulue.color(QPalette::Active, QPalette::Base);
          QVERIFY2(contraste(texte, jour) >= 4.5, qPrintable(QString::number(contraste(texte, jour))));
        } else {
          ++jours;
          QCOMPARE(texte, voulue.color(groupe, QPalette::WindowText));
          // Greyed header text in time-only mode is exempt from the contrast bound.
          if (mode != 2)
            QVERIFY2(contraste(texte, fond) >= 4.5, qPrintable(QString::number(contraste(texte, fond))));
        }
      }
      // Five weekday columns and two weekend columns account for the header's seven.
      QCOMPARE(jours, 5);
      QCOMPARE(finsDeSemaine, 2);
    }, qint16(mode));
    QApplication::setPalette(avant);
  }

  // The weekend red against window colours light, dark and mid (alone, or
  // with a day background of its own): readable at 4.5:1, still a red, and
  // the nearest to pure red that is (one step back toward it is not).
  void rougeFinDeSemaine_data() {
    QTest::addColumn<QList<QColor>>("fonds");
    // pur is true only for black, where pure red already reads at 4.5:1.
    QTest::addColumn<bool>("pur");  // pure red reads already
    const QColor clair = QApplication::style()->standardPalette().color(QPalette::Window);
    QTest::newRow("light window") << QList<QColor>{clair} << false;
    QTest::newRow("white") << QList<QColor>{Qt::white} << false;
    QTest::newRow("light window, white days") << QList<QColor>{clair, Qt::white} << false;
    QTest::newRow("dark window") << QList<QColor>{QColor(0x35, 0x35, 0x35)} << false;
    QTest::newRow("dark window, darker days") << QList<QColor>{QColor(0x35, 0x35, 0x35), QColor(0x2A, 0x2A, 0x2A)}
                                              << false;
    QTest::newRow("black") << QList<QColor>{Qt::black} << true;
    QTest::newRow("mid grey") << QList<QColor>{QColor(0x77, 0x77, 0x77)} << false;
    QTest::newRow("mid grey, lighter") << QList<QColor>{QColor(0x80, 0x80, 0x80)} << false;
    QTest::newRow("mid blue") << QList<QColor>{QColor(0x30, 0x60, 0xA0)} << false;
    QTest::newRow("pale yellow") << QList<QColor>{QColor(0xFF, 0xF8, 0xDC)} << false;
  }
  // The red must reach 4.5:1 on every background and stay a red (red above green, green equal to
  // blue). It must be pure red exactly when pur is set, and otherwise be the nearest readable red.
  void rougeFinDeSemaine() {
    QFETCH(QList<QColor>, fonds);
    QFETCH(bool, pur);
    const QColor r = CalendCouleurs::rougeFinDeSemaine(fonds);
    const auto lisible = [&](const QColor& c) {
      for (const QColor& f : fonds)
        if (contraste(c, f) < 4.5) return false;
      return true;
    };
    QVERIFY2(lisible(r), qPrintable(r.name()));
    QVERIFY2(r.red() > r.green() && r.green() == r.blue(), qPrintable(r.name()));
    QCOMPARE(r == QColor(Qt::red), pur);
    if (!pur) {
      // One step toward pure red: with green above 0, red goes to 255 while green and blue drop by
      // one, e.g. (255,40,40) to (255,39,39). With no green, red rises by one, e.g. (200,0,0) to
      // (201,0,0).
      const QColor plusPres = r.green() > 0 ? QColor(255, r.green() - 1, r.blue() - 1) : QColor(r.red() + 1, 0, 0);
      QVERIFY2(!lisible(plusPres), qPrintable(r.name()));
    }
  }

  // A window white and days mid grey: no red reads on both; the one chosen
  // reads better on the worse of them than pure red does.
  void rougeFinDeSemaineSansSolution() {
    const QList<QColor> fonds{Qt::white, QColor(0x55, 0x55, 0x55)};
    const QColor r = CalendCouleurs::rougeFinDeSemaine(fonds);
    // pire is the lower of the two contrasts, the one on the background where the colour reads
    // worse.
    const auto pire = [&](const QColor& c) { return std::min(contraste(c, fonds[0]), contraste(c, fonds[1])); };
    QVERIFY(pire(r) > pire(Qt::red));
    QVERIFY(pire(r) < 4.5);
  }

  // Alt+Shift with "X" starts the live clock instead of cancelling. A second time stops it and
  // brings back the initial value. A third time restarts it, and "✓" then returns the latest tick
  // and stops the timer.
  void horloge() {
    const QDateTime init = local(2001, 2, 3, 4, 5, 6);
    QDateTime derniere;
    const auto r = choisir(init, [&](QWidget& w) {
      auto* minuterie = ctl<QTimer>(w, "TimerHeurCourante");
      Seams::setKeyState(Qt::AltModifier | Qt::ShiftModifier);
      cliquer(w, "PushBtnAnnul");
      QVERIFY(w.isVisible());
      QVERIFY(minuterie->isActive());
      // The first tick one period later shows the current time.
      QTRY_VERIFY_WITH_TIMEOUT(picker(w).date().year() > 2001, 3000);
      // The shown time is within two seconds of now, with no milliseconds.
      QVERIFY(qAbs(picker(w).secsTo(QDateTime::currentDateTime())) <= 2);
      QCOMPARE(picker(w).time().msec(), 0);
      // Stopped: the initial date back.
      cliquer(w, "PushBtnAnnul");
      QVERIFY(!minuterie->isActive());
      QCOMPARE(picker(w), init);
      // Running again, "✓" gives its last tick.
      cliquer(w, "PushBtnAnnul");
      Seams::setKeyState(std::nullopt);
      QTRY_VERIFY_WITH_TIMEOUT(picker(w).date().year() > 2001, 3000);
      derniere = picker(w);
      cliquer(w, "PushBtnValid");
      QVERIFY(!minuterie->isActive());
    });
    QVERIFY(r);
    // The result equals the value read just before "✓", the last tick shown.
    QCOMPARE(*r, derniere);
  }
};

// QTEST_MAIN creates a full application, which the widgets, palettes and modal windows require.
QTEST_MAIN(TstWinCalend)
#include "tst_wincalend.moc"
