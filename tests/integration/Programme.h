#pragma once
// The whole program in the test process, started by the program's own
// start-up (demarrage/Demarrage), plus the helpers the end-to-end tests share:
// controls by objectName, waiting for the idle state.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

#include "app/App.h"
#include "demarrage/Demarrage.h"
#include "mainwindow/MoteurWinMain.h"
#include "mainwindow/PasseMoteur.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/filelist/FileList.h"
#include "platform/Seams.h"
#include "tests/support/TestSupportGui.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"
#include "widgets/Dialogs.h"
#include "widgets/GroupeRadio.h"

namespace Integ {

// One running program per test executable: the singletons live as long as
// the process, as in a real run.
class Programme {
 public:
  // Starts the program; `premierLancement` answers the first-launch warning.
  // `documents` are handed over as the command line's paths would be.
  void demarrer(const QStringList& documents = {}) {
    Fncts::InstallGuiHooks();
    // A first launch shows one warning; a scripted answer keeps it from blocking.
    Seams::pushMessageAnswer(QStringLiteral("Ok"));
    win_ = Demarrage::demarrer(documents).winMain;
    // A first launch opens the About window; the start-up goes on once it is closed.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("WinInfos") && w->isVisible())
        QTest::mouseClick(TestSupport::ctl<QAbstractButton>(*w, "PushButtFermer"), Qt::LeftButton);
    while (Seams::hasMessageAnswer()) Seams::takeMessageAnswer();
    QApplication::setActiveWindow(win_);
  }

  WinMain& win() const { return *win_; }

  template <class T>
  T* ctl(const char* nom) const {
    return TestSupport::ctl<T>(*win_, nom);
  }

  // No drop run, no pass, the interface free.
  bool repos() const { return TestSupport::programIdle(*win_); }
  bool attendreRepos(int ms = TestSupport::kAttenteMs) const { return TestSupport::waitIdle(*win_, ms); }

  // A menu command as the keyboard shortcut or a click on the entry runs it:
  // the entry's state is computed first, and a disabled entry does nothing.
  bool commande(const char* entree) const {
    attendreRepos();
    Occupation::instance().diffuser();
    QAction* a = App::instance()->MenuAction(QString::fromLatin1(entree));
    if (!a || !a->isEnabled()) return false;
    a->trigger();
    return true;
  }

  // Each action waits for the idle state first, as a user sees the controls
  // come back before using them (a busy interface ignores clicks).
  void cliquer(const char* nom) const {
    attendreRepos();
    QTest::mouseClick(ctl<QAbstractButton>(nom), Qt::LeftButton);
  }
  void cocher(const char* nom, bool on) const {
    attendreRepos();
    auto* c = ctl<QAbstractButton>(nom);
    if (c->isChecked() != on) QTest::mouseClick(c, Qt::LeftButton);
  }
  void choisir(const char* groupe, int index) const {
    attendreRepos();
    ctl<GroupeRadio>(groupe)->setSelectedIndex(index);
  }
  // Replaces a field's text as a paste would (one change).
  void saisir(const char* champ, const QString& texte) const {
    attendreRepos();
    auto* f = ctl<QLineEdit>(champ);
    f->selectAll();
    f->insert(texte);
  }

  const FileListModel& modele() const { return *win_->fileList()->modele(); }
  int rangeeDe(const QString& chemin) const {
    for (int i = 0; i < modele().nbRangees(); ++i)
      if (modele().rangee(i).chemin == chemin) return i;
    return -1;
  }
  // Full new names of the rows by their display path.
  QMap<QString, QString> apercu() const {
    QMap<QString, QString> m;
    for (const FileListRow& r : modele().rangees()) m.insert(r.chemin, r.nomComplet);
    return m;
  }

  // Before each test: no scripted answer or recording left over, sounds
  // recorded, the program idle.
  bool commencerTest() const {
    Seams::resetAll();
    Seams::installSoundSink();
    return attendreRepos();
  }
  // After each test: the list emptied and the settings as at start-up.
  void finirTest() const {
    Seams::resetAll();
    attendreRepos();
    remettreAZero();
    attendreRepos();
  }

  // Empties the list through its button, resets the settings as the
  // program's reset does, and puts back the numbering's factor and offset
  // (which that reset keeps).
  void remettreAZero() const {
    if (modele().nbRangees() > 0) cliquer("PushButtDelList");
    attendreRepos();
    Fncts::AinitProg = false;
    win_->ResetReglages();
    Fncts::AinitProg = true;
    saisir("TextFieldMtPSfix", "+1");
    saisir("TextFieldAjPSfix", "0");
    attendreRepos();
  }

 private:
  WinMain* win_ = nullptr;
};

}  // namespace Integ
