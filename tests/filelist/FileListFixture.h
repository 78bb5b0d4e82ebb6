/*
 * Builds a bare window holding a check box, line edit, progress bar, push button and table view
 * under each object name the file list looks up, then creates a FileList on that window and
 * attaches it to the table view. A QAbstractItemModelTester watches the list's model, so each row
 * change is checked by Qt Test. The constructor also resets the global Fncts flags and installs
 * the sound sink, so each test starts from the same shared state. The helpers start a drop run and
 * wait for it to end, read one column's texts, and select whole rows in the view.
 */
#pragma once
// A bare window carrying the controls the file list looks up by name, with the
// list attached; sounds go to the sound sink.

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QWidget>
#include <memory>

#include "mainwindow/filelist/FileList.h"
#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "util/FnctsFlags.h"

struct FenetreListe {
  std::unique_ptr<QWidget> win;
  QTableView* vue = nullptr;
  // These widgets have win as their Qt parent, so they are destroyed with win.
  QCheckBox *aliasOrg = nullptr, *contDoss = nullptr, *ssDoss = nullptr, *invis = nullptr;
  QLineEdit* niveau = nullptr;
  QProgressBar* roue = nullptr;
  FileList* fl = nullptr;

  FenetreListe() {
    win = std::make_unique<QWidget>();
    win->setObjectName("WinMain");
    win->resize(820, 570);
    // The lambda captures by reference and uses win after it has been created above.
    auto cb = [&](const char* nom, bool val) {
      auto* c = new QCheckBox(win.get());
      c->setObjectName(nom);
      c->setChecked(val);
      return c;
    };
    aliasOrg = cb("CheckBoxAliasOrg", false);
    contDoss = cb("CheckBoxContDoss", true);
    ssDoss = cb("CheckBoxListSsDoss", false);
    invis = cb("CheckBoxListInvis", false);
    niveau = new QLineEdit("10", win.get());
    niveau->setObjectName("TextFieldNivSsDoss");
    roue = new QProgressBar(win.get());
    roue->setObjectName("ProgWheelTt");
    roue->setGeometry(780, 530, 16, 16);
    roue->hide();
    for (const char* nom : {"PushButtAddFich", "PushButtAddDoss", "PushButtReordNoList",
                            "PushButtPressPapList", "PushButtDelElt", "PushButtDelList"}) {
      auto* b = new QPushButton(win.get());
      b->setObjectName(nom);
    }
    vue = new QTableView(win.get());
    vue->setObjectName("ListBoxFich");
    vue->setGeometry(20, 14, 780, 156);
    fl = new FileList(win.get());
    // The view is attached before the model tester is created, so the tester watches a model
    // already bound to the view.
    fl->attacherVue(vue);
    // Every change of the list's rows goes through the model's checks.
    new QAbstractItemModelTester(fl->modele(), QAbstractItemModelTester::FailureReportingMode::QtTest, win.get());
    // These are process-wide flags shared by every test, so they are set again each time a window
    // is built.
    Fncts::DrapMenu = true;
    Fncts::ArretUrg = false;
    Fncts::DrapDiagBox = false;
    Seams::installSoundSink();
  }

  // Runs a drop run over the queue as the add actions do, and waits for its end.
  bool lancerEtAttendre(const QStringList& chemins) {
    // The spy is created before OuvrirDocuments, so a dropRunTermine emitted during the call is
    // still counted.
    QSignalSpy fin(fl, &FileList::dropRunTermine);
    fl->OuvrirDocuments(chemins);
    // Gives false if the run does not end within TestSupport::kAttenteMs.
    return fin.wait(TestSupport::kAttenteMs);
  }

  FileListModel* m() const { return fl->modele(); }
  QStringList colonne(int col) const {
    QStringList l;
    for (int i = 0; i < m()->rowCount(); ++i) l << m()->celluleTexte(i, col);
    return l;
  }
  void selectionner(std::initializer_list<int> rows) {
    // Selection is cleared first, so only the rows given end up selected, each as a full row.
    vue->selectionModel()->clearSelection();
    for (int r : rows)
      vue->selectionModel()->select(m()->index(r, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
};
