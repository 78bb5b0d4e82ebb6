/*
 * Qt Test cases for the widget helpers, each building throw-away widgets and checking what one
 * helper does to them: moving controls, shifting focus, ordering windows front to back, reporting
 * windows opened too early, reading the shortcut key and preparing blocking labels. Messages and
 * key state go through Seams, which records or supplies them in place of the platform. The cleanup
 * slot resets Seams after every test, so no test sees another's messages.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "widgets/BlockLabel.h"
#include "widgets/WindowHelpers.h"

using namespace Fncts;

class TstWindowHelpers : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { Seams::resetAll(); }

  // DecPosCtrl moves only some kinds of control down: the slider by 2 pixels (100 to 102) and the
  // progress bar by 3 (50 to 53). The line edit, button and list keep their y.
  void controlOffsets() {
    QWidget w;
    auto* slider = new QSlider(&w);
    slider->move(10, 100);
    auto* bar = new QProgressBar(&w);
    bar->move(10, 50);
    auto* field = new QLineEdit(&w);
    field->move(10, 20);
    auto* button = new QPushButton(&w);
    button->move(10, 70);
    auto* list = new QListWidget(&w);
    list->move(10, 200);
    DecPosCtrl(&w);
    QCOMPARE(slider->y(), 102);
    QCOMPARE(bar->y(), 53);
    QCOMPARE(field->y(), 20);
    QCOMPARE(button->y(), 70);
    QCOMPARE(list->y(), 200);
    WAcrashWinClose(&w);
  }

  void focusAfterToggle() {
    QWidget w;
    auto* toggle = new QPushButton(&w);
    toggle->setObjectName("SegButtListExt");
    auto* field = new QLineEdit(&w);
    field->setObjectName("TextFieldPrefix");
    w.show();
    QApplication::setActiveWindow(&w);
    // Focus is only reported inside the active window, so every focus check waits for activation
    // first.
    QVERIFY(QTest::qWaitForWindowActive(&w, TestSupport::kAttenteMs));

    toggle->setFocus();
    QCOMPARE(w.focusWidget(), toggle);
    // With the SegButtListExt toggle focused, the call takes focus off it. With the
    // TextFieldPrefix field focused, focus stays.
    WrkArrSegButBugF(&w);
    QVERIFY(!toggle->hasFocus());

    field->setFocus();
    WrkArrSegButBugF(&w);
    QVERIFY(field->hasFocus());
  }

  void frontOrderKeepsHiddenHidden() {
    QWidget a, b, c, hidden;
    // Tracking starts before any activation, so the activation order c, a, b is what
    // FenetresArriereAvant returns back to front.
    SuivreActivations();
    for (QWidget* w : {&a, &b, &c}) {
      w->show();
      QVERIFY(QTest::qWaitForWindowExposed(w, TestSupport::kAttenteMs));
    }
    for (QWidget* w : {&c, &a, &b}) {
      w->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(w, TestSupport::kAttenteMs));
    }
    QCOMPARE(FenetresArriereAvant(), (QList<QWidget*>{&c, &a, &b}));
    TteFenPplan(&a);
    QVERIFY(!hidden.isVisible());
    QVERIFY(a.isVisible() && b.isVisible() && c.isVisible());
  }

  void windowsOpenedTooEarly() {
    QWidget main;
    main.setWindowTitle("Brindlemorrow");
    main.show();
    // The list names the windows allowed to be open. Once Nettoyeur is also visible, one message
    // lists its title.
    CtrlFenetrOuv({&main});
    QVERIFY(Seams::shownMessages().isEmpty());
    QWidget other;
    other.setWindowTitle("Nettoyeur");
    other.show();
    CtrlFenetrOuv({&main});
    QCOMPARE(Seams::shownMessages().size(), 1);
    QCOMPARE(Seams::shownMessages().first().message,
             QString::fromUtf8("Error ! Please contact the authors, PrefsCharger, Windows launched "
                               "before read AffHelpTag !\n • 'Nettoyeur'"));
  }

  void controlKeyFromTheKeySeam() {
    Seams::setKeyState(Qt::ControlModifier);
    QVERIFY(KbAsyncShCutKey());
    Seams::setKeyState(Qt::ShiftModifier);
    QVERIFY(!KbAsyncShCutKey());
  }

  void blockingLabelSet() {
    QWidget w;
    auto* first = new QLabel("UI", &w);
    first->setObjectName("LabBlockUI");
    first->setGeometry(0, 0, 16, 16);
    first->hide();
    QList<QLabel*> set{first};
    // PreparerLabBlockUI adds a hidden LabBlockUI1 child with the first label's geometry and sets
    // both texts to a space. A second call adds nothing.
    PreparerLabBlockUI(&w, set);
    QCOMPARE(set.size(), 2);
    QCOMPARE(set[1]->objectName(), QString("LabBlockUI1"));
    QCOMPARE(set[1]->geometry(), QRect(0, 0, 16, 16));
    QCOMPARE(set[0]->text(), QString(" "));
    QCOMPARE(set[1]->text(), QString(" "));
    QVERIFY(set[1]->isHidden());
    QCOMPARE(w.findChild<QLabel*>("LabBlockUI1"), set[1]);
    PreparerLabBlockUI(&w, set);  // already prepared: nothing more
    QCOMPARE(set.size(), 2);
    QVERIFY(Seams::shownMessages().isEmpty());
    // Both calls return true, but only case 5 raises a message.
    QVERIFY(CmLabBlockUI(2, &w, nullptr, nullptr));
    QVERIFY(CmLabBlockUI(5, &w, nullptr, nullptr));
    QCOMPARE(Seams::shownMessages().size(), 1);
    QVERIFY(Seams::shownMessages().first().message.endsWith("CmLabBlockUI, Which case ? TampNbre = 5"));
  }
};

QTEST_MAIN(TstWindowHelpers)
#include "tst_windowhelpers.moc"
