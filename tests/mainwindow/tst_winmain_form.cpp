// The main window's form: every control's name, kind, container, frame,
// anchors, visibility, enabled state and keyboard order.
#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QToolTip>

#include "app/App.h"
#include "jobs/Travail.h"
#include "mainwindow/MoteurWinMain.h"
#include "mainwindow/PasseMoteur.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/filelist/FileList.h"
#include "platform/KeySymbols.h"
#include "tests/support/TestSupportGui.h"
#include "widgets/BoutonSegment.h"
#include "widgets/Ancrage.h"
#include "widgets/BulleAide.h"
#include "widgets/EchelleForme.h"
#include "widgets/FlechesHautBas.h"
#include "widgets/GroupeRadio.h"

namespace {
// Maps the control's top-left corner into the content widget's coordinates and keeps its size, so
// a control inside a group box is measured in the same frame as the design coordinates. For
// example, RadGrpCasseNom sits at 34,284 in the content even though its parent is GroupBoxNom at
// 20,259.
QRect cadreFenetre(WinMain& w, QWidget* c) {
  return QRect(c->mapTo(w.contenu(), QPoint(0, 0)), c->size());
}
// A design frame or size as the form shows it, grown to the font.
QRect grandi(WinMain& w, const QRect& r) {
  // Scales a design rectangle by the horizontal and vertical factors of the EchelleForme found for
  // the content widget. Every expected frame and size in these tests goes through it, so the tests
  // hold whatever font the form was grown to.
  const EchelleForme* e = EchelleForme::de(w.contenu());
  return Ancrage::echelle(r, e->facteurX(), e->facteurY());
}
// Same scaling for a size, used for the content's 820x570 design size and its 820x560 minimum.
QSize grandi(WinMain& w, const QSize& s) {
  const EchelleForme* e = EchelleForme::de(w.contenu());
  return Ancrage::echelle(s, e->facteurX(), e->facteurY());
}
}  // namespace

// Each slot builds its own WinMain, so no window state carries from one test to the next.
class TstWinMainForm : public QObject {
  Q_OBJECT
 private slots:
  // Right after construction the window is still hidden. Its content has the scaled design size
  // rather than the raw 820x570, and the application can look the window up by its object name.
  void attributes() {
    WinMain w;
    QCOMPARE(w.objectName(), QString("WinMain"));
    QCOMPARE(w.windowTitle(), QString("Brindlemorrow"));
    QVERIFY(!w.isVisible());
    QCOMPARE(w.contenu()->size(), grandi(w, QSize(820, 570)));
    QCOMPARE(w.contenu()->minimumSize(), grandi(w, QSize(820, 560)));
    QCOMPARE(App::instance()->fenetre("WinMain"), static_cast<QWidget*>(&w));  // found by the application
  }

  // Each row gives a control's name, its exact class name and its parent. An empty parent means
  // the content widget itself. The row also gives the design frame in content coordinates and the
  // frame once the window is 200 wider and 100 higher. The difference between the two frames shows
  // the anchors. PushButtTraiter moves by 200,100, so it follows the right and bottom edges.
  // CheckBoxPrefix only moves down 100. ListBoxFich grows from 780x156 to 980x256, so it stretches
  // both ways.
  void controls_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QString>("dans");
    QTest::addColumn<QRect>("cadre");
    QTest::addColumn<QRect>("cadreAgrandi");  // window made 200 wider and 100 higher
    // The row's data tag is the control's name, so a failure names the control.
    auto row = [](const char* n, const char* cl, const char* in, QRect r, QRect g) {
      QTest::newRow(n) << QString(n) << QString(cl) << QString(in) << r << g;
    };
    // First builder
    row("ListBoxFich", "QTableView", "", {20, 14, 780, 156}, {20, 14, 980, 256});
    row("GroupBoxNom", "QGroupBox", "", {20, 259, 566, 120}, {20, 359, 766, 120});
    row("CheckBoxEpureNom", "QCheckBox", "GroupBoxNom", {176, 350, 160, 20}, {176, 450, 160, 20});
    row("CheckBoxPrefix", "QCheckBox", "GroupBoxNom", {176, 306, 104, 20}, {176, 406, 104, 20});
    row("CheckBoxSuffix", "QCheckBox", "GroupBoxNom", {176, 328, 104, 20}, {176, 428, 104, 20});
    // The prefix field keeps its left edge and top but widens by 200, from 286 to 486, so it is
    // anchored left and right as well as bottom.
    row("TextFieldPrefix", "QLineEdit", "GroupBoxNom", {288, 305, 286, 22}, {288, 405, 486, 22});
    row("TextFieldSuffix", "QLineEdit", "GroupBoxNom", {288, 327, 286, 22}, {288, 427, 486, 22});
    row("TextFieldRechTxt", "QLineEdit", "GroupBoxNom", {288, 283, 124, 22}, {288, 383, 324, 22});
    row("CheckBoxRemplTxt", "QCheckBox", "GroupBoxNom", {176, 284, 104, 20}, {176, 384, 104, 20});
    // This field shifts right 200 and down 100 with an unchanged width of 65, so it follows the
    // right and bottom edges without stretching.
    row("TextFieldAjPSfix", "QLineEdit", "GroupBoxNom", {492, 349, 65, 22}, {692, 449, 65, 22});
    row("UpDwnArrAjPSfix", "FlechesHautBas", "GroupBoxNom", {561, 349, 13, 23}, {761, 449, 13, 23});
    row("LabelPlusMoins", "QLabel", "GroupBoxNom", {478, 350, 12, 20}, {678, 450, 12, 20});
    row("TextFieldRemplTxt", "QLineEdit", "GroupBoxNom", {450, 283, 124, 22}, {650, 383, 124, 22});
    row("LabelPar", "QLabel", "GroupBoxNom", {416, 284, 30, 20}, {616, 384, 30, 20});
    row("CheckBoxCasseSbl", "QCheckBox", "GroupBoxNom", {345, 350, 45, 20}, {345, 450, 45, 20});
    row("RadGrpCasseNom", "GroupeRadio", "GroupBoxNom", {34, 284, 120, 89}, {34, 384, 120, 89});
    row("LabelMultip", "QLabel", "GroupBoxNom", {402, 350, 12, 20}, {602, 450, 12, 20});
    row("TextFieldMtPSfix", "QLineEdit", "GroupBoxNom", {416, 349, 35, 22}, {616, 449, 35, 22});
    row("UpDwnArrMtPSfix", "FlechesHautBas", "GroupBoxNom", {455, 349, 13, 23}, {655, 449, 13, 23});
    row("GroupBoxExtCasse", "QGroupBox", "", {247, 391, 150, 120}, {247, 491, 150, 120});
    row("RadGrpCasseExt", "GroupeRadio", "GroupBoxExtCasse", {261, 416, 120, 89}, {261, 516, 120, 89});
    row("GroupBoxExtMasq", "QGroupBox", "", {404, 391, 150, 98}, {404, 491, 150, 98});
    row("RadGrpMasqueExt", "GroupeRadio", "GroupBoxExtMasq", {418, 416, 120, 67}, {418, 516, 120, 67});
    row("GroupBoxExtAdd", "QGroupBox", "", {20, 391, 220, 120}, {20, 491, 220, 120});
    row("TextFieldAjoutExt", "QLineEdit", "GroupBoxExtAdd", {162, 437, 66, 22}, {162, 537, 66, 22});
    row("SegButtListExt", "BoutonSegment", "GroupBoxExtAdd", {160, 459, 24, 24}, {160, 559, 24, 24});
    row("RadGrpAjoutExt", "GroupeRadio", "GroupBoxExtAdd", {34, 416, 120, 89}, {34, 516, 120, 89});
    row("CheckBoxContDoss", "QCheckBox", "", {20, 205, 240, 20}, {20, 305, 240, 20});
    row("TextFieldNivSsDoss", "QLineEdit", "", {264, 228, 50, 22}, {264, 328, 50, 22});
    row("PushButtTraiter", "QPushButton", "", {680, 530, 120, 20}, {880, 630, 120, 20});
    // Second builder
    row("ProgWheelTt", "RoueProgression", "", {621, 532, 16, 16}, {821, 632, 16, 16});
    row("CheckBoxMajIcFinder", "QCheckBox", "", {20, 550, 350, 20}, {20, 650, 350, 20});
    row("StaticTextNivSsDoss", "QLabel", "", {20, 229, 240, 20}, {20, 329, 240, 20});
    row("CheckBoxEffTypeCreat", "QCheckBox", "", {404, 491, 206, 20}, {404, 591, 206, 20});
    row("CheckBoxAliasOrg", "QCheckBox", "", {335, 229, 240, 20}, {335, 329, 240, 20});
    row("CheckBoxListSsDoss", "QCheckBox", "", {335, 205, 240, 20}, {335, 305, 240, 20});
    row("GroupBoxDateModif", "QGroupBox", "", {600, 259, 200, 120}, {800, 359, 200, 120});
    row("TextFieldSec", "QLineEdit", "GroupBoxDateModif", {647, 327, 112, 22}, {847, 427, 112, 22});
    row("StaticTextSec", "QLabel", "GroupBoxDateModif", {763, 328, 12, 20}, {963, 428, 12, 20});
    row("TextFieldDateH", "QLineEdit", "GroupBoxDateModif", {614, 350, 174, 22}, {814, 450, 174, 22});
    row("UpDwnArrSec", "FlechesHautBas", "GroupBoxDateModif", {775, 327, 13, 23}, {975, 427, 13, 23});
    row("SegButtCalend", "BoutonSegment", "GroupBoxDateModif", {760, 305, 24, 24}, {960, 405, 24, 24});
    row("RadGrpModifDate", "GroupeRadio", "GroupBoxDateModif", {614, 284, 120, 67}, {814, 384, 120, 67});
    // The same frame in both columns means this control follows neither the right nor the bottom
    // edge; LabBlockUI further down stays at 0,0 the same way.
    row("CanvDrag", "QWidget", "", {591, 546, 20, 20}, {591, 546, 20, 20});
    row("PushButtPressPapList", "QPushButton", "", {49, 175, 26, 20}, {49, 275, 26, 20});
    row("PushButtReordNoList", "QPushButton", "", {20, 175, 26, 20}, {20, 275, 26, 20});
    row("GroupBoxVerrouill", "QGroupBox", "", {586, 391, 150, 98}, {586, 491, 150, 98});
    row("RadGrpVerrouil", "GroupeRadio", "GroupBoxVerrouill", {600, 416, 120, 67}, {600, 516, 120, 67});
    row("LabBlockUI", "QLabel", "", {0, 0, 16, 16}, {0, 0, 16, 16});
    row("PushButtHash", "QPushButton", "", {629, 175, 26, 20}, {829, 275, 26, 20});
    row("PushButtInfo", "QPushButton", "", {658, 175, 26, 20}, {858, 275, 26, 20});
    row("PushButtAddDoss", "QPushButton", "", {687, 175, 26, 20}, {887, 275, 26, 20});
    row("PushButtAddFich", "QPushButton", "", {716, 175, 26, 20}, {916, 275, 26, 20});
    row("PushButtDelElt", "QPushButton", "", {745, 175, 26, 20}, {945, 275, 26, 20});
    // Third builder
    row("SegButtWinIcDoss", "BoutonSegment", "", {676, 228, 124, 24}, {876, 328, 124, 24});
    row("PushButtDebug", "QPushButton", "", {100, 175, 80, 20}, {100, 275, 80, 20});
    row("TextFieldTest", "QLineEdit", "", {190, 174, 411, 22}, {190, 274, 611, 22});
    row("PushButtDelList", "QPushButton", "", {774, 175, 26, 20}, {974, 275, 26, 20});
    row("PushButtResetReg", "QPushButton", "", {646, 529, 26, 20}, {846, 629, 26, 20});
    row("LabPopArwDelList", "QLabel", "", {791, 184, 8, 12}, {991, 284, 8, 12});
    row("LabPopArwResetReg", "QLabel", "", {663, 538, 8, 12}, {863, 638, 8, 12});
    row("SegButtWinClDoss", "BoutonSegment", "", {20, 529, 134, 24}, {20, 629, 134, 24});
    row("CheckBoxListInvis", "QCheckBox", "", {600, 205, 200, 20}, {600, 305, 200, 20});
    row("SegButtWinAlDoss", "BoutonSegment", "", {172, 529, 134, 24}, {172, 629, 134, 24});
    row("SegButtWinBtmod", "BoutonSegment", "", {324, 529, 134, 24}, {324, 629, 134, 24});
  }
  // For each row, checks class, parent and both frames of one named control.
  void controls() {
    QFETCH(QString, nom);
    QFETCH(QString, classe);
    QFETCH(QString, dans);
    QFETCH(QRect, cadre);
    QFETCH(QRect, cadreAgrandi);
    WinMain w;
    // Exactly one match is required, so a second widget carrying the same name fails the row.
    QList<QWidget*> trouves = w.findChildren<QWidget*>(nom);
    QCOMPARE(trouves.size(), 1);
    QWidget* c = trouves.first();
    // The class name is compared as a string, so a subclass of the expected class does not pass.
    QCOMPARE(QString(c->metaObject()->className()), classe);
    QWidget* attendu = dans.isEmpty() ? w.contenu() : w.findChild<QWidget*>(dans);
    QCOMPARE(c->parentWidget(), attendu);
    // The design frames, grown with the form to the font; the anchors add
    // what the window gains.
    QCOMPARE(cadreFenetre(w, c), grandi(w, cadre));
    w.show();
    // Growing the window must grow the content by exactly 200x100, otherwise the anchor deltas
    // below would not line up.
    w.resize(w.width() + 200, w.height() + 100);
    QCOMPARE(w.contenu()->size(), grandi(w, QSize(820, 570)) + QSize(200, 100));
    const QRect g = grandi(w, cadre);
    // Expected frame: the scaled design frame with each edge moved by the unscaled gap between the
    // two design frames. For ListBoxFich the right edge moves 999-799=200 and the bottom
    // 269-169=100, while the left and top stay. The anchors thus add plain pixels on top of a
    // scaled frame.
    QCOMPARE(cadreFenetre(w, c), g.adjusted(cadreAgrandi.left() - cadre.left(), cadreAgrandi.top() - cadre.top(),
                                            cadreAgrandi.right() - cadre.right(),
                                            cadreAgrandi.bottom() - cadre.bottom()));
  }

  // Each named object must be found with its expected type, looked up on its owner: the window,
  // the application or the file list.
  void membersMatchNames() {
    WinMain w;
    // Each named object is the working one, found by its name and of its kind:
    // the drop timer and worker are the list's, the document timer the application's.
    QVERIFY(TestSupport::ctl<QTableView>(w, "ListBoxFich"));
    QVERIFY(TestSupport::ctl<QLineEdit>(w, "TextFieldSec"));
    QVERIFY(TestSupport::ctl<BoutonSegment>(w, "SegButtWinBtmod"));
    // TimerTrait is looked up here and again below, so the pass engine's timer must be this same
    // object, not a second timer of that name.
    QVERIFY(TestSupport::ctl<QTimer>(w, "TimerTrait"));
    QVERIFY(TestSupport::ctl<QTimer>(*App::instance(), "TimerOpenDoc"));
    QVERIFY(TestSupport::ctl<QTimer>(w, "TimerVerMaJ"));
    QVERIFY(TestSupport::ctl<QTimer>(w, "TimerQuit"));
    QVERIFY(TestSupport::ctl<QTimer>(*w.fileList(), "TimerDropElts"));
    QVERIFY(TestSupport::ctl<TravailBase>(*w.fileList(), "ThreadDropElts"));
    QVERIFY(TestSupport::ctl<QNetworkAccessManager>(w, "URLCnctVerMaJ"));
    QVERIFY(TestSupport::ctl<QLabel>(w, "LabBlockUI"));
    QVERIFY(TestSupport::ctl<QPushButton>(w, "PushButtTraiter"));
    QVERIFY(TestSupport::ctl<GroupeRadio>(w, "RadGrpVerrouil"));
    // The passes run on the window's TimerTrait.
    QCOMPARE(w.moteur()->passe()->timer(), TestSupport::ctl<QTimer>(w, "TimerTrait"));
  }

  // At construction, none of the timers runs and the drop worker is idle. Four timers have a 10 ms
  // interval. TimerVerMaJ has 1 ms.
  void timersAreOffWithTheirPeriods() {
    WinMain w;
    for (QTimer* t : {TestSupport::ctl<QTimer>(w, "TimerTrait"), TestSupport::ctl<QTimer>(*App::instance(), "TimerOpenDoc"),
                      TestSupport::ctl<QTimer>(w, "TimerQuit"), TestSupport::ctl<QTimer>(*w.fileList(), "TimerDropElts")}) {
      QVERIFY(!t->isActive());
      QCOMPARE(t->interval(), 10);
    }
    QVERIFY(!TestSupport::ctl<QTimer>(w, "TimerVerMaJ")->isActive());
    QCOMPARE(TestSupport::ctl<QTimer>(w, "TimerVerMaJ")->interval(), 1);
    QVERIFY(!TestSupport::ctl<TravailBase>(*w.fileList(), "ThreadDropElts")->enCours());
  }

  // Visibility and enabled state are checked on every named control right after construction,
  // without showing the window.
  void visibilityAndEnabledAtCreation() {
    WinMain w;
    // LabBlockUI1 is the hidden second member of the blocking label set, so it has no row in
    // controls_data.
    const QStringList caches = {"ProgWheelTt", "CheckBoxMajIcFinder", "CanvDrag", "LabBlockUI", "LabBlockUI1",
                                "PushButtDebug", "TextFieldTest"};
    const QStringList inactifs = {"CheckBoxEffTypeCreat", "CanvDrag"};
    // Skips unnamed widgets and Qt's internal "qt_" children. It also skips the inner parts of
    // radio groups and arrow pairs, and anything not placed directly in the content or in a group
    // box. Only the form's own controls are judged.
    for (QWidget* c : w.contenu()->findChildren<QWidget*>()) {
      if (c->objectName().isEmpty() || c->objectName().startsWith("qt_")) continue;
      if (qobject_cast<GroupeRadio*>(c->parentWidget()) || qobject_cast<FlechesHautBas*>(c->parentWidget())) continue;
      if (c->parentWidget() != w.contenu() && !qobject_cast<QGroupBox*>(c->parentWidget())) continue;
      // isHidden reads the widget's own hidden flag, so it can be tested while the window itself
      // is still hidden. isEnabled also takes the ancestors into account.
      QCOMPARE(c->isHidden(), caches.contains(c->objectName()));
      QCOMPARE(c->isEnabled(), !inactifs.contains(c->objectName()));
    }
  }

  // Checks the form's initial texts, checks and choices as they stand before any preferences are
  // applied.
  void designValues() {
    WinMain w;
    QCOMPARE(TestSupport::ctl<QLineEdit>(w, "TextFieldPrefix")->text(), QString("A-"));
    QCOMPARE(TestSupport::ctl<QLineEdit>(w, "TextFieldSuffix")->text(), QString("-B"));
    QCOMPARE(TestSupport::ctl<QLineEdit>(w, "TextFieldRechTxt")->text(), QString("ABC"));
    QCOMPARE(TestSupport::ctl<QLineEdit>(w, "TextFieldRemplTxt")->text(), QString("ABC"));
    QCOMPARE(TestSupport::ctl<QLineEdit>(w, "TextFieldAjPSfix")->text(), QString("999"));
    QCOMPARE(TestSupport::ctl<QLineEdit>(w, "TextFieldMtPSfix")->text(), QString("999"));
    QCOMPARE(TestSupport::ctl<QLineEdit>(w, "TextFieldAjoutExt")->text(), QString(".txt"));
    QCOMPARE(TestSupport::ctl<QLineEdit>(w, "TextFieldNivSsDoss")->text(), QString("10"));
    QCOMPARE(TestSupport::ctl<QLineEdit>(w, "TextFieldSec")->text(), QString("999"));
    QCOMPARE(TestSupport::ctl<QLineEdit>(w, "TextFieldDateH")->text(), QString("13/03/2009 19:03:02"));
    QVERIFY(TestSupport::ctl<QLineEdit>(w, "TextFieldDateH")->isReadOnly());
    QVERIFY(TestSupport::ctl<QCheckBox>(w, "CheckBoxCasseSbl")->isChecked());
    QVERIFY(TestSupport::ctl<QCheckBox>(w, "CheckBoxAliasOrg")->isChecked());
    // Except CheckBoxCasseSbl and CheckBoxAliasOrg above, every check box of the form starts
    // unchecked.
    for (QCheckBox* c : {TestSupport::ctl<QCheckBox>(w, "CheckBoxEpureNom"), TestSupport::ctl<QCheckBox>(w, "CheckBoxPrefix"), TestSupport::ctl<QCheckBox>(w, "CheckBoxSuffix"), TestSupport::ctl<QCheckBox>(w, "CheckBoxRemplTxt"), TestSupport::ctl<QCheckBox>(w, "CheckBoxContDoss"),
                         TestSupport::ctl<QCheckBox>(w, "CheckBoxMajIcFinder"), TestSupport::ctl<QCheckBox>(w, "CheckBoxEffTypeCreat"), TestSupport::ctl<QCheckBox>(w, "CheckBoxListSsDoss"), TestSupport::ctl<QCheckBox>(w, "CheckBoxListInvis")})
      QVERIFY2(!c->isChecked(), qPrintable(c->objectName()));
    // Every radio group starts on its first choice.
    for (GroupeRadio* g : {TestSupport::ctl<GroupeRadio>(w, "RadGrpCasseNom"), TestSupport::ctl<GroupeRadio>(w, "RadGrpCasseExt"), TestSupport::ctl<GroupeRadio>(w, "RadGrpMasqueExt"), TestSupport::ctl<GroupeRadio>(w, "RadGrpAjoutExt"),
                           TestSupport::ctl<GroupeRadio>(w, "RadGrpModifDate"), TestSupport::ctl<GroupeRadio>(w, "RadGrpVerrouil")})
      QCOMPARE(g->selectedIndex(), 0);
    QCOMPARE(TestSupport::ctl<GroupeRadio>(w, "RadGrpCasseNom")->count(), 4);
    QCOMPARE(TestSupport::ctl<GroupeRadio>(w, "RadGrpMasqueExt")->count(), 3);
    QCOMPARE(TestSupport::ctl<GroupeRadio>(w, "RadGrpAjoutExt")->count(), 4);
    QCOMPARE(TestSupport::ctl<GroupeRadio>(w, "RadGrpModifDate")->items().value(2), QString("±"));
    QCOMPARE(TestSupport::ctl<QPushButton>(w, "PushButtTraiter")->text(), QString("Traiter"));
    QCOMPARE(TestSupport::ctl<QGroupBox>(w, "GroupBoxExtCasse")->title(), QString(" "));
    QCOMPARE(TestSupport::ctl<BoutonSegment>(w, "SegButtWinIcDoss")->text(), QString("Icônes fenêtres"));
    const FileListModel* m = w.fileList()->modele();
    // The list model has ten columns, and the width string holds one entry per column: fixed
    // numbers, a "*" entry and a percentage.
    QCOMPARE(m->columnCount(), 10);
    QCOMPARE(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("No"));
    QCOMPARE(w.fileList()->largeursColonnes(), QString("40,*,40,25%,60,140,20,0,0,0"));
    QCOMPARE(TestSupport::ctl<QPushButton>(w, "PushButtDelElt")->toolTip(), QString("Supprimer les éléments sélectionnés de la liste"));
    QCOMPARE(TestSupport::ctl<FlechesHautBas>(w, "UpDwnArrSec")->toolTip(), QString("Maintenir appuyée la touche ⌥ lors du clic pour faire des pas de 10"));
  }

  // No visible text in the window may contain the character 0x2021: button and label texts, group
  // titles, field contents, tooltips and column headers.
  void noMarkInAnyCaption() {
    WinMain w;
    const QChar mark(0x2021);
    for (QWidget* c : w.findChildren<QWidget*>()) {
      QString t;
      // Only buttons, labels, group boxes and line edits give a caption. For any other widget, the
      // caption stays empty and only its tooltip is checked.
      if (auto* b = qobject_cast<QAbstractButton*>(c)) t = b->text();
      else if (auto* l = qobject_cast<QLabel*>(c)) t = l->text();
      else if (auto* g = qobject_cast<QGroupBox*>(c)) t = g->title();
      else if (auto* e = qobject_cast<QLineEdit*>(c)) t = e->text();
      QVERIFY2(!t.contains(mark), qPrintable(c->objectName()));
      QVERIFY2(!c->toolTip().contains(mark), qPrintable(c->objectName()));
    }
    // The list's column headers are read from the model, since they are not widgets.
    for (int c = 0; c < w.fileList()->modele()->columnCount(); ++c)
      QVERIFY(!w.fileList()->modele()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().contains(mark));
  }

  // The window makes long help tags wrap, once for however many windows.
  void longHelpTagsWrap() {
    // Two windows still install a single BulleAide as a direct child of the application, so the
    // wrapping is set up only once.
    WinMain w;
    WinMain autre;
    QCOMPARE(qApp->findChildren<BulleAide*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestSupport::kAttenteMs));
    // The shown tag differs from the stored tooltip and equals texteAffiche of it. The stored
    // tooltip itself stays as it was, so the wrapping only changes what is displayed.
    const QString texte = TestSupport::ctl<QCheckBox>(w, "CheckBoxListInvis")->toolTip();
    QLabel* bulle = TestSupport::showToolTip(TestSupport::ctl<QCheckBox>(w, "CheckBoxListInvis"));
    QVERIFY(bulle);
    QVERIFY(bulle->text() != texte);
    QCOMPARE(bulle->text(), BulleAide::texteAffiche(texte));
    QCOMPARE(TestSupport::ctl<QCheckBox>(w, "CheckBoxListInvis")->toolTip(), texte);
    QToolTip::hideText();
  }

  // What a screen reader reads of a control (its description, else its help
  // tag) names this platform's keys, as the tag shown does.
  void screenReadersReadKeyNames() {
    WinMain w;
    // The four key symbols that descriptions must never contain.
    static const QRegularExpression symboles(QStringLiteral("[\u2318\u2303\u2325\u21E7]"));
    int avecTouches = 0;
    for (QWidget* c : w.findChildren<QWidget*>()) {
      QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(c);
      if (!ai) continue;
      const QString lu = ai->text(QAccessible::Description);
      // Whatever a control's accessible description says, it must name keys instead of showing
      // these symbols.
      QVERIFY2(!lu.contains(symboles), qPrintable(c->objectName() + ": " + lu));
      // Where a tooltip holds key symbols, the description read aloud is exactly keySymbolsShown
      // of that tooltip. These controls are counted.
      if (c->toolTip().contains(symboles)) {
        ++avecTouches;
        QCOMPARE(lu, platform::keySymbolsShown(c->toolTip()));
      }
    }
    QVERIFY(avecTouches >= 4);  // the list's copy and renumber buttons, the checksum button, the arrows
    QAccessibleInterface* copie = QAccessible::queryAccessibleInterface(
        TestSupport::ctl<QPushButton>(w, "PushButtPressPapList"));
    // The copy button's spoken description keeps the right-click hint of its tooltip.
    QVERIFY(copie->text(QAccessible::Description).contains("clic droit pour les Nouvelles Extensions"));
  }

  // The keyboard order covers the named controls from the list down to the Traiter button. Each
  // radio group's buttons appear one by one, named after the group with their index.
  void tabOrder() {
    WinMain w;
    const QStringList attendu = {
        "ListBoxFich", "PushButtDebug", "TextFieldTest", "PushButtHash", "PushButtInfo", "PushButtAddDoss",
        "PushButtAddFich", "PushButtDelElt", "PushButtDelList", "CheckBoxContDoss", "CheckBoxListSsDoss",
        "TextFieldNivSsDoss", "CheckBoxAliasOrg", "CheckBoxListInvis",
        // name group
        "RadGrpCasseNom_0", "RadGrpCasseNom_1", "RadGrpCasseNom_2", "RadGrpCasseNom_3", "CheckBoxRemplTxt",
        "TextFieldRechTxt", "TextFieldRemplTxt", "CheckBoxPrefix", "TextFieldPrefix", "CheckBoxSuffix",
        "TextFieldSuffix", "CheckBoxEpureNom", "CheckBoxCasseSbl", "TextFieldAjPSfix", "TextFieldMtPSfix",
        // date group
        "RadGrpModifDate_0", "RadGrpModifDate_1", "RadGrpModifDate_2", "TextFieldSec", "TextFieldDateH",
        // extension groups
        "RadGrpAjoutExt_0", "RadGrpAjoutExt_1", "RadGrpAjoutExt_2", "RadGrpAjoutExt_3", "TextFieldAjoutExt",
        "RadGrpCasseExt_0", "RadGrpCasseExt_1", "RadGrpCasseExt_2", "RadGrpCasseExt_3", "RadGrpMasqueExt_0",
        "RadGrpMasqueExt_1", "RadGrpMasqueExt_2", "CheckBoxEffTypeCreat", "RadGrpVerrouil_0", "RadGrpVerrouil_1",
        "RadGrpVerrouil_2", "CheckBoxMajIcFinder", "PushButtResetReg", "PushButtTraiter"};
    QStringList chaine;
    QWidget* c = TestSupport::ctl<QTableView>(w, "ListBoxFich");
    // Walks the circular focus chain from the list back to it. Only listed names are kept, each at
    // its first occurrence, so unlisted widgets and repeated passes do not disturb the order
    // compared.
    do {
      if (attendu.contains(c->objectName()) && !chaine.contains(c->objectName())) chaine << c->objectName();
      c = c->nextInFocusChain();
    } while (c != TestSupport::ctl<QTableView>(w, "ListBoxFich"));
    QCOMPARE(chaine, attendu);
    // Never in the keyboard order.
    for (QWidget* x : QList<QWidget*>{TestSupport::ctl<BoutonSegment>(w, "SegButtWinIcDoss"), TestSupport::ctl<BoutonSegment>(w, "SegButtWinClDoss"), TestSupport::ctl<BoutonSegment>(w, "SegButtWinAlDoss"), TestSupport::ctl<BoutonSegment>(w, "SegButtWinBtmod"),
                                      TestSupport::ctl<BoutonSegment>(w, "SegButtListExt"), TestSupport::ctl<BoutonSegment>(w, "SegButtCalend"), TestSupport::ctl<QPushButton>(w, "PushButtReordNoList"),
                                      TestSupport::ctl<QPushButton>(w, "PushButtPressPapList"), TestSupport::ctl<QWidget>(w, "CanvDrag"), TestSupport::ctl<FlechesHautBas>(w, "UpDwnArrSec"), TestSupport::ctl<FlechesHautBas>(w, "UpDwnArrAjPSfix"),
                                      TestSupport::ctl<FlechesHautBas>(w, "UpDwnArrMtPSfix")})
      QVERIFY2(!(x->focusPolicy() & Qt::TabFocus), qPrintable(x->objectName()));
  }

  // A segment button toggles its selection on each click and emits Pressed for each click. The
  // first emission carries segment index 0.
  void toggleSelectsThenDeselects() {
    BoutonSegment b;
    b.show();
    QSignalSpy spy(&b, &BoutonSegment::Pressed);
    QTest::mouseClick(&b, Qt::LeftButton);
    QVERIFY(b.segmentSelectionne());
    QTest::mouseClick(&b, Qt::LeftButton);
    QVERIFY(!b.segmentSelectionne());
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
    // Setting the selection from code changes it silently: the Pressed count stays at two.
    b.setSegmentSelectionne(true);  // by code: no Pressed
    QCOMPARE(spy.size(), 2);
  }

  void depthFieldTakesFourDigits() {
    WinMain w;
    w.show();
    // The design value "10" is cleared first, so the typed keys alone decide the result.
    TestSupport::ctl<QLineEdit>(w, "TextFieldNivSsDoss")->clear();
    TestSupport::ctl<QLineEdit>(w, "TextFieldNivSsDoss")->setFocus();
    TestSupport::ctl<QLineEdit>(w, "TextFieldNivSsDoss")->setCursorPosition(0);
    // Of "12345x" only "1234" remains: neither the fifth digit nor the letter is taken.
    QTest::keyClicks(TestSupport::ctl<QLineEdit>(w, "TextFieldNivSsDoss"), "12345x");
    QCOMPARE(TestSupport::ctl<QLineEdit>(w, "TextFieldNivSsDoss")->text(), QString("1234"));
  }

  // A disabled text field looks disabled (not the white of a field that takes
  // typing), as during a pass or a drop run.
  void disabledFieldsLookDisabled() {
    WinMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestSupport::kAttenteMs));
    // Fraction of pixels in the field's rendered image that are exactly white. Enabled fields must
    // be over half white, disabled ones under a tenth.
    const auto partBlanche = [](QLineEdit* f) {
      const QImage im = f->grab().toImage();
      int blancs = 0;
      for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) blancs += QColor(im.pixel(x, y)) == QColor(Qt::white);
      return double(blancs) / (im.width() * im.height());
    };
    for (const char* nom : {"TextFieldPrefix", "TextFieldSuffix", "TextFieldNivSsDoss"}) {
      auto* f = TestSupport::ctl<QLineEdit>(w, nom);
      f->setEnabled(true);
      QVERIFY2(partBlanche(f) > 0.5, nom);
      f->setEnabled(false);
      QVERIFY2(partBlanche(f) < 0.1, nom);
      // Each field is enabled again, leaving the form as it was for the next field in the loop.
      f->setEnabled(true);
    }
  }

  // At the seconds field's centre, the topmost widget in the content is the field itself, so
  // neither the date group nor a neighbour covers it. A click there then gives it focus.
  void secondsFieldInsideDateGroupTakesClicks() {
    WinMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestSupport::kAttenteMs));
    const QPoint centre = TestSupport::ctl<QLineEdit>(w, "TextFieldSec")->mapTo(w.contenu(), TestSupport::ctl<QLineEdit>(w, "TextFieldSec")->rect().center());
    QCOMPARE(w.contenu()->childAt(centre), static_cast<QWidget*>(TestSupport::ctl<QLineEdit>(w, "TextFieldSec")));
    QTest::mouseClick(TestSupport::ctl<QLineEdit>(w, "TextFieldSec"), Qt::LeftButton);
    QVERIFY(TestSupport::ctl<QLineEdit>(w, "TextFieldSec")->hasFocus());
  }

  void blockingLabelSetHasTwoMembers() {
    WinMain w;
    // Counts the labels whose name starts with LabBlockUI: the base label and its member 1.
    const auto membres = [&w] { return w.findChildren<QLabel*>(QRegularExpression("^LabBlockUI")); };
    QCOMPARE(membres().size(), 2);
    QLabel* l0 = TestSupport::ctl<QLabel>(w, "LabBlockUI");
    QLabel* l1 = TestSupport::ctl<QLabel>(w, "LabBlockUI1");
    QCOMPARE(l1->geometry(), l0->geometry());
    QCOMPARE(l0->text(), QString(" "));
    QCOMPARE(l1->text(), QString(" "));
    QVERIFY(l1->isHidden());
    // Running the opening handler for member 1 must not add a label, so the count stays at two.
    w.LabBlockUI_Opening(l1);  // the opening of member 1 makes nothing more
    QCOMPARE(membres().size(), 2);
  }

  void arrowLabelsCoverTheirButtonsCorner() {
    WinMain w;
    // As designed (the arrow 17 right of the button's left and 9 below its
    // top, one pixel inside its right edge and one below), grown with the form.
    QCOMPARE(cadreFenetre(w, TestSupport::ctl<QPushButton>(w, "PushButtDelList")), grandi(w, QRect(774, 175, 26, 20)));
    // 791 is 774+17 and 184 is 175+9. The arrow's right edge 798 is one pixel left of the button's
    // 799. Its bottom 195 is one below the button's 194.
    QCOMPARE(cadreFenetre(w, TestSupport::ctl<QLabel>(w, "LabPopArwDelList")), grandi(w, QRect(791, 184, 8, 12)));
    // The reset button's arrow keeps the same offsets: 663 is 646+17 and 538 is 529+9.
    QCOMPARE(cadreFenetre(w, TestSupport::ctl<QPushButton>(w, "PushButtResetReg")), grandi(w, QRect(646, 529, 26, 20)));
    QCOMPARE(cadreFenetre(w, TestSupport::ctl<QLabel>(w, "LabPopArwResetReg")), grandi(w, QRect(663, 538, 8, 12)));
  }
};

// A full GUI application is created because these tests show windows, grab images and display
// tooltips.
QTEST_MAIN(TstWinMainForm)
#include "tst_winmain_form.moc"
