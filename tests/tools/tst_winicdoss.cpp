// The folder-window appearance window: its form, the enabling rule, the icon
// size in the radio caption, the reset, the close box and the docking.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>

#include "app/App.h"
#include "mainwindow/WinMain.h"
#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "tools/WinIcDoss.h"
#include "util/FnctsFlags.h"
#include "widgets/BoutonSegment.h"
#include "widgets/GroupeRadio.h"

namespace {
// Where docking puts the window: 10 right of the main window, its bottom 48
// above the main window's (both as large as the desktop's font makes them).
QPoint contre(const QWidget& m, const QWidget& ic) {
  // With the main window at (20, 40) and 820 x 570, and this window 404 high, this gives x = 20 +
  // 820 + 10 = 850 and y = 40 + 570 - 404 - 48 = 158.
  const QRect g = m.geometry();
  return {g.x() + g.width() + 10, g.y() + g.height() - ic.height() - 48};
}
// The main window at (x, y), 820 x 570 or as small as its form allows.
void placer(WinMain& w, int x, int y) {
  // expandedTo keeps the larger value in each dimension, so a form whose minimum size hint is
  // larger than 820 x 570 gets that hint instead; contre reads the real geometry, so tests stay
  // right either way.
  w.setGeometry(QRect(QPoint(x, y), QSize(820, 570).expandedTo(w.minimumSizeHint())));
}
}  // namespace

// Qt Test runs each private slot as a test, calling init before it and cleanup after it; the
// window under test is a single instance shared through WinIcDoss::instance().
class TstWinIcDoss : public QObject {
  Q_OBJECT
 private slots:
  // Resets the global flags each test relies on: start-up not completed, so main-window moves are
  // not followed until a test sets AinitProg, and quitting not yet accepted.
  void init() {
    Fncts::AinitProg = false;
    Fncts::DrapMenu = true;
    App::instance()->DrapOkQuit = false;
    // Clears the remembered docking offsets, which a previous test may have changed by moving or
    // docking the window.
    WinIcDoss::memoire() = {};
    // Removes the small display size that dockedOnASmallDisplayIsPulledBack installs, so other
    // tests dock against the real desktop.
    WinIcDoss::setTailleEcranTest(QSize());
  }
  void cleanup() {
    // Destroys the window the test used, so the next test's instance() call builds a new form with
    // start values.
    delete WinIcDoss::instance(false);
    // Clears the key state set by the Alt test and any other seam overrides.
    Seams::resetAll();
  }

  // Each row gives a control's object name, the name of its parent (empty for the window itself)
  // and its rectangle in window coordinates.
  void form_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("dans");
    QTest::addColumn<QRect>("cadre");
    auto row = [](const char* n, const char* in, QRect r) { QTest::newRow(n) << QString(n) << QString(in) << r; };
    row("GroupBoxWinTB", "", {20, 7, 220, 98});
    row("RadGrpBarOutilsF", "GroupBoxWinTB", {34, 32, 120, 67});
    row("GroupBoxTaillicon", "", {20, 315, 454, 76});
    row("RadGrpTaillicon", "GroupBoxTaillicon", {34, 340, 120, 45});
    row("SliderTaillicon", "GroupBoxTaillicon", {84, 364, 371, 23});  // 2 lower once opened
    row("CheckBoxTicIgQDoss", "GroupBoxTaillicon", {166, 340, 289, 20});
    row("GroupBoxPosTxt", "", {254, 7, 220, 98});
    row("RadGrpPosTxt", "GroupBoxPosTxt", {268, 32, 120, 67});
    row("GroupBoxTaillTxt", "", {20, 227, 180, 76});
    row("RadGrpTaillTxt", "GroupBoxTaillTxt", {34, 252, 120, 45});
    row("PopupTaillTxt", "GroupBoxTaillTxt", {61, 274, 60, 20});
    row("GroupBoxRang", "", {214, 227, 260, 76});
    row("RadGrpRang", "GroupBoxRang", {228, 252, 120, 45});
    row("PopupRang", "GroupBoxRang", {255, 274, 200, 20});
    row("GroupBoxAffInfoF", "", {20, 117, 220, 98});
    row("RadGrpAffInfoF", "GroupBoxAffInfoF", {34, 142, 120, 67});
    row("GroupBoxApIcon", "", {254, 117, 220, 98});
    row("RadGrpApIcon", "GroupBoxApIcon", {268, 142, 120, 67});
    // The busy indicator sits directly in the window's top-left corner.
    row("LabBlockUI", "", {0, 0, 16, 16});
  }
  void form() {
    QFETCH(QString, nom);
    QFETCH(QString, dans);
    QFETCH(QRect, cadre);
    WinIcDoss* ic = WinIcDoss::instance();
    QWidget* c = ic->findChild<QWidget*>(nom);
    QVERIFY(c);
    // Checks the nesting as well as the position, so a control moved to another group box fails
    // even if its coordinates still match.
    QCOMPARE(c->parentWidget(), dans.isEmpty() ? static_cast<QWidget*>(ic) : ic->findChild<QWidget*>(dans));
    // mapTo adds up the offsets of all parents, so RadGrpBarOutilsF at (34, 32) is 14 right and 25
    // down inside GroupBoxWinTB at (20, 7).
    QCOMPARE(QRect(c->mapTo(ic, QPoint(0, 0)), c->size()), cadre);
  }

  void windowAndStartValues() {
    WinIcDoss* ic = WinIcDoss::instance();
    // A second call must return the same window, not build another.
    QCOMPARE(ic, WinIcDoss::instance());
    QCOMPARE(ic->objectName(), QString("WinIcDoss"));
    QCOMPARE(ic->windowTitle(), QString("Icônes fenêtres"));
    QVERIFY(!ic->isVisible());
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(ic->minimumSize(), QSize(488, 404));
    QCOMPARE(ic->maximumSize(), QSize(488, 404));
    // Every radio group starts on its first choice.
    for (GroupeRadio* g : {TestSupport::ctl<GroupeRadio>(*ic, "RadGrpBarOutilsF"), TestSupport::ctl<GroupeRadio>(*ic, "RadGrpPosTxt"), TestSupport::ctl<GroupeRadio>(*ic, "RadGrpAffInfoF"), TestSupport::ctl<GroupeRadio>(*ic, "RadGrpApIcon"),
                           TestSupport::ctl<GroupeRadio>(*ic, "RadGrpTaillTxt"), TestSupport::ctl<GroupeRadio>(*ic, "RadGrpRang"), TestSupport::ctl<GroupeRadio>(*ic, "RadGrpTaillicon")})
      QCOMPARE(g->selectedIndex(), 0);
    QCOMPARE(TestSupport::ctl<GroupeRadio>(*ic, "RadGrpPosTxt")->items(), (QStringList{"Laisser", "En bas", "À droite"}));
    // The second caption is a single space; the text for that choice comes from the popup beside
    // it.
    QCOMPARE(TestSupport::ctl<GroupeRadio>(*ic, "RadGrpTaillTxt")->items(), (QStringList{"Laisser", " "}));
    QCOMPARE(TestSupport::ctl<QComboBox>(*ic, "PopupTaillTxt")->currentText(), QString("12"));
    QCOMPARE(TestSupport::ctl<QComboBox>(*ic, "PopupTaillTxt")->count(), 7);
    QCOMPARE(TestSupport::ctl<QComboBox>(*ic, "PopupRang")->count(), 8);
    QCOMPARE(TestSupport::ctl<QComboBox>(*ic, "PopupRang")->itemText(0), QString("Aucun"));
    QCOMPARE(TestSupport::ctl<QComboBox>(*ic, "PopupRang")->itemText(7), QString("Étiquette"));
    // The icon-size slider spans 16 to 512.
    QCOMPARE(TestSupport::ctl<QSlider>(*ic, "SliderTaillicon")->minimum(), 16);
    QCOMPARE(TestSupport::ctl<QSlider>(*ic, "SliderTaillicon")->maximum(), 512);
    QVERIFY(!TestSupport::ctl<QCheckBox>(*ic, "CheckBoxTicIgQDoss")->isChecked());
    QVERIFY(TestSupport::ctl<QLabel>(*ic, "LabBlockUI")->isHidden());
  }

  // Choosing the second radio item enables the controls that belong to it; choosing the first
  // disables them again.
  void selectionEnablesItsDependents() {
    WinIcDoss* ic = WinIcDoss::instance();
    QVERIFY(!TestSupport::ctl<QSlider>(*ic, "SliderTaillicon")->isEnabled());
    TestSupport::ctl<GroupeRadio>(*ic, "RadGrpTaillicon")->setSelectedIndex(1);
    QVERIFY(TestSupport::ctl<QSlider>(*ic, "SliderTaillicon")->isEnabled());
    QVERIFY(TestSupport::ctl<QCheckBox>(*ic, "CheckBoxTicIgQDoss")->isEnabled());
    TestSupport::ctl<GroupeRadio>(*ic, "RadGrpTaillTxt")->setSelectedIndex(1);
    QVERIFY(TestSupport::ctl<QComboBox>(*ic, "PopupTaillTxt")->isEnabled());
    TestSupport::ctl<QComboBox>(*ic, "PopupTaillTxt")->setCurrentIndex(5);
    // Going back to the first choice disables the popup but does not reset it.
    TestSupport::ctl<GroupeRadio>(*ic, "RadGrpTaillTxt")->setSelectedIndex(0);
    QVERIFY(!TestSupport::ctl<QComboBox>(*ic, "PopupTaillTxt")->isEnabled());
    QCOMPARE(TestSupport::ctl<QComboBox>(*ic, "PopupTaillTxt")->currentIndex(), 5);  // keeps its row
    TestSupport::ctl<GroupeRadio>(*ic, "RadGrpRang")->setSelectedIndex(1);
    QVERIFY(TestSupport::ctl<QComboBox>(*ic, "PopupRang")->isEnabled());
  }

  // appliquerEtatOccupe(false) disables every control; passing true re-applies the same enabling
  // rule as a radio selection would.
  void busyStateDisablesAllAndIdleRestoresTheRule() {
    WinIcDoss* ic = WinIcDoss::instance();
    TestSupport::ctl<GroupeRadio>(*ic, "RadGrpTaillicon")->setSelectedIndex(1);
    ic->appliquerEtatOccupe(false);
    // Skips unnamed widgets, group boxes, the busy indicator and the inner parts of radio groups,
    // popups and the slider, and checks every other named control is disabled.
    for (QWidget* w : ic->findChildren<QWidget*>())
      if (!w->objectName().isEmpty() && !qobject_cast<QGroupBox*>(w) && !w->objectName().startsWith("LabBlockUI") &&
          !qobject_cast<GroupeRadio*>(w->parentWidget()) && w->parentWidget() != TestSupport::ctl<QComboBox>(*ic, "PopupRang") &&
          w->parentWidget() != TestSupport::ctl<QComboBox>(*ic, "PopupTaillTxt") && w->parentWidget() != TestSupport::ctl<QSlider>(*ic, "SliderTaillicon"))
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    // RadGrpTaillicon is still on its second choice, so its slider and check box come back
    // enabled, while both popups stay disabled because their groups are on the first choice.
    ic->appliquerEtatOccupe(true);
    QVERIFY(TestSupport::ctl<QSlider>(*ic, "SliderTaillicon")->isEnabled());
    QVERIFY(TestSupport::ctl<QCheckBox>(*ic, "CheckBoxTicIgQDoss")->isEnabled());
    QVERIFY(!TestSupport::ctl<QComboBox>(*ic, "PopupTaillTxt")->isEnabled());
    QVERIFY(!TestSupport::ctl<QComboBox>(*ic, "PopupRang")->isEnabled());
    QVERIFY(TestSupport::ctl<GroupeRadio>(*ic, "RadGrpBarOutilsF")->isEnabled());
  }

  // The second caption of RadGrpTaillicon shows the slider's value, and moving the slider never
  // changes which choice is selected.
  void sliderValueShowsInTheCaption() {
    WinIcDoss* ic = WinIcDoss::instance();
    TestSupport::ctl<QSlider>(*ic, "SliderTaillicon")->setValue(200);
    QCOMPARE(TestSupport::ctl<GroupeRadio>(*ic, "RadGrpTaillicon")->items(), (QStringList{"Laisser", "200"}));
    QCOMPARE(TestSupport::ctl<GroupeRadio>(*ic, "RadGrpTaillicon")->selectedIndex(), 0);
    TestSupport::ctl<GroupeRadio>(*ic, "RadGrpTaillicon")->setSelectedIndex(1);
    TestSupport::ctl<QSlider>(*ic, "SliderTaillicon")->setValue(48);
    QCOMPARE(TestSupport::ctl<GroupeRadio>(*ic, "RadGrpTaillicon")->items().value(1), QString("48"));
    QCOMPARE(TestSupport::ctl<GroupeRadio>(*ic, "RadGrpTaillicon")->selectedIndex(), 1);
  }

  // ResetReglages puts every choice, popup, check box and the slider back to start values and
  // re-applies the enabling rule.
  void resetValues() {
    WinIcDoss* ic = WinIcDoss::instance();
    TestSupport::ctl<GroupeRadio>(*ic, "RadGrpTaillicon")->setSelectedIndex(1);
    TestSupport::ctl<QSlider>(*ic, "SliderTaillicon")->setValue(200);
    TestSupport::ctl<GroupeRadio>(*ic, "RadGrpBarOutilsF")->setSelectedIndex(2);
    TestSupport::ctl<QComboBox>(*ic, "PopupTaillTxt")->setCurrentIndex(6);
    TestSupport::ctl<QComboBox>(*ic, "PopupRang")->setCurrentIndex(4);
    TestSupport::ctl<QCheckBox>(*ic, "CheckBoxTicIgQDoss")->setChecked(true);
    ic->ResetReglages();
    // The caption follows the slider, so this shows the slider was put back to 32.
    QCOMPARE(TestSupport::ctl<GroupeRadio>(*ic, "RadGrpTaillicon")->items().value(1), QString("32"));
    QCOMPARE(TestSupport::ctl<GroupeRadio>(*ic, "RadGrpTaillicon")->selectedIndex(), 0);
    QVERIFY(!TestSupport::ctl<QSlider>(*ic, "SliderTaillicon")->isEnabled());
    QVERIFY(!TestSupport::ctl<QCheckBox>(*ic, "CheckBoxTicIgQDoss")->isEnabled());
    QVERIFY(!TestSupport::ctl<QCheckBox>(*ic, "CheckBoxTicIgQDoss")->isChecked());
    QCOMPARE(TestSupport::ctl<GroupeRadio>(*ic, "RadGrpBarOutilsF")->selectedIndex(), 0);
    QCOMPARE(TestSupport::ctl<QComboBox>(*ic, "PopupTaillTxt")->currentIndex(), 2);
    QCOMPARE(TestSupport::ctl<QComboBox>(*ic, "PopupRang")->currentIndex(), 0);
  }

  // Event_CancelClosing(false) is a plain close: it returns true to refuse the close and hides the
  // window instead, so the same instance survives.
  void closeBoxHidesAndClearsTheToggle() {
    WinMain w;
    WinIcDoss* ic = WinIcDoss::instance();
    TestSupport::ctl<BoutonSegment>(w, "SegButtWinIcDoss")->setSegmentSelectionne(true);
    ic->show();
    // The main window is made the front window first, so the test can show that hiding this one
    // does not change it.
    App::instance()->FenetrFront = &w;
    QVERIFY(ic->Event_CancelClosing(false));
    QVERIFY(!ic->isVisible());
    // Hiding also clears the main window's toggle button for this window.
    QVERIFY(!TestSupport::ctl<BoutonSegment>(w, "SegButtWinIcDoss")->segmentSelectionne());
    QCOMPARE(WinIcDoss::instance(false), ic);
    QCOMPARE(App::instance()->FenetrFront.data(), static_cast<QWidget*>(&w));
  }

  // While the program has not accepted quitting, a quit close is refused and the main window's
  // single-shot quit timer is started.
  void quitRequestRefusedUntilAccepted() {
    WinMain w;
    WinIcDoss* ic = WinIcDoss::instance();
    QVERIFY(ic->Event_CancelClosing(true));
    QVERIFY(TestSupport::ctl<QTimer>(w, "TimerQuit")->isActive());
    QVERIFY(TestSupport::ctl<QTimer>(w, "TimerQuit")->isSingleShot());
    // Stopped so the quit timer cannot fire during later tests.
    TestSupport::ctl<QTimer>(w, "TimerQuit")->stop();
    App::instance()->DrapOkQuit = true;
    QVERIFY(!ic->Event_CancelClosing(true));
  }

  // Activation makes this the front window only while no quit is in progress.
  void activationRecordsTheFrontWindowOutsideAQuit() {
    WinIcDoss* ic = WinIcDoss::instance();
    App::instance()->FenetrFront = nullptr;
    App::instance()->DrapOkQuit = true;
    ic->Event_Activated();
    QVERIFY(App::instance()->FenetrFront.isNull());
    App::instance()->DrapOkQuit = false;
    ic->Event_Activated();
    QCOMPARE(App::instance()->FenetrFront.data(), static_cast<QWidget*>(ic));
  }

  // RePosFenetr(false, true) docks the window beside the main window and remembers its offset from
  // it.
  void docksBesideTheMainWindowAndFollowsIt() {
    WinMain w;
    placer(w, 20, 40);
    WinIcDoss* ic = WinIcDoss::instance();
    ic->RePosFenetr(false, true);
    const QPoint place = contre(w, *ic);
    QCOMPARE(ic->geometry().topLeft(), place);
    w.show();
    ic->show();
    // Before the start-up has completed, moves are not followed.
    w.move(w.pos() + QPoint(50, 30));
    // The first move takes the main window from (20, 40) to (70, 70).
    QTRY_COMPARE_WITH_TIMEOUT(w.geometry().topLeft(), QPoint(70, 70), TestSupport::kAttenteMs);
    QCOMPARE(ic->geometry().topLeft(), place);
    Fncts::AinitProg = true;
    w.move(w.pos() + QPoint(50, 30));
    // The offset kept at docking.
    QTRY_COMPARE_WITH_TIMEOUT(ic->geometry().topLeft(), place + QPoint(100, 60), TestSupport::kAttenteMs);
    Fncts::AinitProg = false;
  }

  // A move made on this window itself is stored as its offset from the main window, and a move
  // with Alt held docks it again.
  void userMoveIsRememberedAndAltDocks() {
    WinMain w;
    placer(w, 20, 40);
    WinIcDoss* ic = WinIcDoss::instance();
    ic->RePosFenetr(false, true);
    w.show();
    ic->show();
    // Waits until the window is on screen, so the moves below reach it as real geometry changes.
    QVERIFY(QTest::qWaitForWindowExposed(ic, TestSupport::kAttenteMs));
    Fncts::AinitProg = true;
    ic->setGeometry(QRect(QPoint(300, 500), ic->size()));
    // Moved to (300, 500) with the main window at (20, 40): offsets 280 and 460.
    QTRY_COMPARE_WITH_TIMEOUT(WinIcDoss::memoire().DecalageL, qint16(280), TestSupport::kAttenteMs);
    QCOMPARE(WinIcDoss::memoire().DecalageT, qint16(460));
    Seams::setKeyState(Qt::AltModifier);
    ic->setGeometry(QRect(QPoint(400, 520), ic->size()));
    QTRY_COMPARE_WITH_TIMEOUT(ic->geometry().topLeft(), contre(w, *ic), TestSupport::kAttenteMs);
    // Docked again, the left offset is the main window's width plus the 10 gap, 830 for an
    // 820-wide window.
    QCOMPARE(WinIcDoss::memoire().DecalageL, qint16(w.geometry().width() + 10));
    Fncts::AinitProg = false;
  }

  // With a 900 x 700 display, docking at x = 850 would put most of the 488-wide window off screen,
  // so x becomes 900 - 488 = 412 and the left offset stored is 412 - 20 = 392.
  void dockedOnASmallDisplayIsPulledBack() {
    WinMain w;
    placer(w, 20, 40);
    WinIcDoss::setTailleEcranTest(QSize(900, 700));
    WinIcDoss* ic = WinIcDoss::instance();
    ic->RePosFenetr(false, true);
    // Pulled back to the display's right edge.
    const QPoint place(900 - ic->width(), contre(w, *ic).y());
    QCOMPARE(ic->geometry().topLeft(), place);
    QCOMPARE(WinIcDoss::memoire().DecalageL, qint16(place.x() - 20));
    QCOMPARE(WinIcDoss::memoire().DecalageT, qint16(place.y() - 40));
  }

  // Event_Moved is called directly on a main window that was never shown; the hidden window still
  // moves by the same 100 pixels.
  void hiddenWindowFollowsToo() {
    WinMain w;
    placer(w, 20, 40);
    WinIcDoss* ic = WinIcDoss::instance();
    ic->RePosFenetr(false, true);
    const QPoint place = contre(w, *ic);
    Fncts::AinitProg = true;
    placer(w, 120, 40);
    w.Event_Moved();
    QCOMPARE(ic->geometry().topLeft(), place + QPoint(100, 0));
    Fncts::AinitProg = false;
  }
};

// QTEST_MAIN supplies main, creates the application object and runs every private slot of the
// class.
QTEST_MAIN(TstWinIcDoss)
#include "tst_winicdoss.moc"
