/*
 * Builds bare main windows whose child widgets carry the object names the application shell looks
 * up with findChild, so tests can drive those controls and inspect them. ajouter names a widget
 * and puts it in its parent's layout. radioGroupe wraps a column of radio buttons under one named
 * widget. FakeWinMain fills its central widget with push, tool, check, text and radio controls,
 * and keeps its list buttons and wheel in step with Occupation and App signals. It also registers
 * five commands on App's command table that count their runs. FakeWin is an empty named window.
 */
#pragma once
// Stand-in windows carrying the controls the application shell drives, found
// by objectName exactly as in the real windows.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/App.h"
#include "platform/KeyState.h"
#include "util/Occupation.h"

// When parent has no layout the widget is only named and gets no parent, so findChild on parent
// would not find it; every parent here has a layout.
inline QWidget* ajouter(QWidget* parent, QWidget* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  if (parent->layout()) parent->layout()->addWidget(w);
  return w;
}

// Makes count radio buttons labelled 0, 1, … in one column and checks only the one at index
// selected. A selected outside 0..count-1 leaves none checked. The buttons share parent g, so Qt's
// auto-exclusivity makes them one choice. Example: count 3, selected 0 checks the button labelled
// 0.
inline QWidget* radioGroupe(QWidget* parent, const char* name, int count, int selected) {
  auto* g = new QWidget;
  auto* l = new QVBoxLayout(g);
  for (int i = 0; i < count; ++i) {
    auto* r = new QRadioButton(QString::number(i), g);
    l->addWidget(r);
    r->setChecked(i == selected);
  }
  return ajouter(parent, g, name);
}

class FakeWinMain : public QMainWindow {
  Q_OBJECT
 public:
  // How many times each registered command has run; tests read these after triggering a menu
  // command.
  int addFich = 0, addDoss = 0, traiter = 0, verMaJ = 0;
  bool ctrlTraiter = false;  // Control read as held when the command ran

  FakeWinMain() {
    setObjectName("WinMain");
    auto* c = new QWidget;
    // The layout is parented to c, so ajouter finds it through layout() and moves every control
    // into this window.
    new QVBoxLayout(c);
    setCentralWidget(c);
    for (const char* n : {"PushButtPressPapList", "PushButtReordNoList", "PushButtHash", "PushButtInfo",
                          "PushButtAddDoss", "PushButtAddFich", "PushButtDelElt", "PushButtDelList",
                          "PushButtResetReg", "PushButtTraiter"})
      ajouter(c, new QPushButton(n), n);
    for (const char* n : {"SegButtWinIcDoss", "SegButtListExt", "SegButtCalend", "SegButtWinClDoss",
                          "SegButtWinAlDoss", "SegButtWinBtmod"}) {
      auto* b = new QToolButton;
      // Checkable, so a segment's on or off state can be set and read through seg().
      b->setCheckable(true);
      ajouter(c, b, n);
    }
    for (const char* n : {"LabPopArwDelList", "LabPopArwResetReg"}) ajouter(c, new QLabel("v"), n);
    for (const char* n : {"CheckBoxAliasOrg", "CheckBoxContDoss", "CheckBoxListSsDoss", "CheckBoxListInvis",
                          "CheckBoxRemplTxt", "CheckBoxPrefix", "CheckBoxSuffix", "CheckBoxEpureNom",
                          "CheckBoxCasseSbl", "CheckBoxMajIcFinder", "CheckBoxEffTypeCreat"})
      ajouter(c, new QCheckBox(n), n);
    for (const char* n : {"TextFieldNivSsDoss", "TextFieldRechTxt", "TextFieldRemplTxt", "TextFieldMtPSfix",
                          "TextFieldAjPSfix", "TextFieldPrefix", "TextFieldSuffix", "TextFieldAjoutExt",
                          "TextFieldSec"})
      ajouter(c, new QLineEdit, n);
    for (const char* n : {"UpDwnArrMtPSfix", "UpDwnArrAjPSfix", "UpDwnArrSec"}) ajouter(c, new QWidget, n);
    auto* liste = ajouter(c, new QWidget, "ListBoxFich");
    // Strong focus lets a test give this list keyboard focus.
    liste->setFocusPolicy(Qt::StrongFocus);
    // Each group gets three buttons with the first checked, so every group starts with a defined
    // choice.
    for (const char* n : {"RadGrpCasseNom", "RadGrpModifDate", "RadGrpAjoutExt", "RadGrpCasseExt",
                          "RadGrpMasqueExt", "RadGrpVerrouil"})
      radioGroupe(c, n, 3, 0);
    auto* roue = ajouter(c, new QWidget, "ProgWheelTt");
    // Hidden at first, so a test can tell that documentsEnCollecte showed it.
    roue->hide();
    // As the real window: its list buttons follow the busy state, its wheel
    // shows while documents handed over are gathered.
    connect(&Occupation::instance(), &Occupation::etatApplique, this, [this](bool libre) {
      // Only these four buttons follow the busy state: libre true enables them, false disables
      // them.
      for (const char* n : {"PushButtAddFich", "PushButtAddDoss", "PushButtDelElt", "PushButtDelList"})
        w(n)->setEnabled(libre);
    });
    connect(App::instance(), &App::documentsEnCollecte, roue, &QWidget::show);
    // As the real window: its commands, registered by itself.
    CommandesMenu& commandes = App::instance()->commandesMenu();
    commandes.enregistrer("FichierAddFich", [this] { ++addFich; }, this);
    commandes.enregistrer("FichierAddDoss", [this] { ++addDoss; }, this);
    // FichierTraiter and FichierStop share one handler, so either raises traiter and samples the
    // Control key.
    commandes.enregistrer("FichierTraiter", [this] { ActButtTraiter(); }, this);
    commandes.enregistrer("FichierStop", [this] { ActButtTraiter(); }, this);
    commandes.enregistrer("AppleVMaJ", [this] { ++verMaJ; }, this);
  }
  // Both return null when no child has the name; seg also returns null when the named child is not
  // a QToolButton.
  QToolButton* seg(const char* n) { return findChild<QToolButton*>(n); }
  QWidget* w(const char* n) { return findChild<QWidget*>(n); }

 private:
  void ActButtTraiter() {
    ++traiter;
    // Sampled when the command runs, so a test that holds Control through the key state sees true
    // here.
    ctrlTraiter = platform::controlKeyDown();
  }
};

class FakeWin : public QMainWindow {
  Q_OBJECT
 public:
  // Has no controls, only the object name and a laid-out central widget that ajouter can fill.
  explicit FakeWin(const char* name) {
    setObjectName(name);
    auto* c = new QWidget;
    new QVBoxLayout(c);
    setCentralWidget(c);
  }
  QWidget* w(const char* n) { return findChild<QWidget*>(n); }
};
