// The list inside the real main window: a drop with the engine's previews,
// the application's busy flag, Escape during a run, and the wired buttons.
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "app/App.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/filelist/FileList.h"
#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"

using TestSupport::TempTree;

class TstFileListWinMain : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    Seams::resetAll();
    Seams::installSoundSink();
    App::instance();
    Fncts::DrapMenu = true;
    Fncts::AinitProg = true;
    Fncts::ArretUrg = false;
    Fncts::DrapDiagBox = false;
  }

  void dropGivesPreviewedRows() {
    TempTree t;
    const QString a = t.makeFile("a.txt"), b = t.makeFile("b.jpg");
    WinMain w;
    QVERIFY(TestSupport::ctl<QTableView>(w, "ListBoxFich")->isEnabled());
    QSignalSpy fin(w.fileList(), &FileList::dropRunTermine);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    // The drop reaches the widget that accepted the drag: enter first, as a real drag does.
    QDragEnterEvent entre(QPoint(30, 30), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(TestSupport::ctl<QTableView>(w, "ListBoxFich")->viewport(), &entre);
    QVERIFY(entre.isAccepted());
    QDropEvent depot(QPoint(30, 30), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(TestSupport::ctl<QTableView>(w, "ListBoxFich")->viewport(), &depot);
    QVERIFY(Occupation::instance().enCours(Occupation::Travail::Liste));
    QVERIFY(fin.wait(TestSupport::kAttenteMs));
    QVERIFY(!Occupation::instance().enCours(Occupation::Travail::Liste));
    QCOMPARE(App::instance()->reglages().DerEltSelect, b);
    const FileListModel* m = w.fileList()->modele();
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m->rangee(0).chemin, a);
    QCOMPARE(m->rangee(0).ext(), QString(".txt"));
    QCOMPARE(m->rangee(1).ext(), QString(".jpg"));
    QVERIFY(!m->rangee(0).nom.isEmpty());
  }

  void escapeDuringARunClearsTheList() {
    TempTree t;
    for (int i = 0; i < 30; ++i) t.makeFile(QString("d/f%1").arg(i));
    WinMain w;
    QSignalSpy fin(w.fileList(), &FileList::dropRunTermine);
    w.fileList()->OuvrirDocuments({t.makeFile("avant")});
    QVERIFY(fin.wait(TestSupport::kAttenteMs));
    w.fileList()->OuvrirDocuments({t.path("d")});
    w.Event_KeyDown(Qt::Key_Escape);
    QVERIFY(Fncts::ArretUrg);
    QVERIFY(fin.wait(TestSupport::kAttenteMs));
    QCOMPARE(w.fileList()->modele()->rowCount(), 0);
    QVERIFY(!Fncts::ArretUrg);
    QVERIFY(Fncts::DrapMenu);
  }

  void buttonsAreWired() {
    TempTree t;
    const QString a = t.makeFile("a.txt");
    WinMain w;
    QSignalSpy fin(w.fileList(), &FileList::dropRunTermine);
    w.fileList()->OuvrirDocuments({a});
    QVERIFY(fin.wait(TestSupport::kAttenteMs));
    TestSupport::ctl<QTableView>(w, "ListBoxFich")->selectRow(0);
    QGuiApplication::clipboard()->setText("avant");
    TestSupport::ctl<QPushButton>(w, "PushButtPressPapList")->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), a);
    TestSupport::ctl<QPushButton>(w, "PushButtDelList")->click();
    QCOMPARE(w.fileList()->modele()->rowCount(), 0);
    // The add-file button asks for a file, starting at the last element handled.
    Seams::pushFileAnswer(a);
    TestSupport::ctl<QPushButton>(w, "PushButtAddFich")->click();
    QVERIFY(fin.wait(TestSupport::kAttenteMs));
    QCOMPARE(w.fileList()->modele()->rowCount(), 1);
  }
};

QTEST_MAIN(TstFileListWinMain)
#include "tst_filelist_winmain.moc"
