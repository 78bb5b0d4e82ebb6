#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>
#include <QWidget>
#include <QtTest>

#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "util/DevMessage.h"
#include "util/DialogFlags.h"
#include "util/FnctsFlags.h"
#include "util/SortieProgramme.h"
#include "util/TexteBoite.h"
#include "widgets/Dialogs.h"
#include "widgets/WindowHelpers.h"

using namespace Fncts;

Q_DECLARE_METATYPE(Fncts::Reponse)

namespace {
// Runs `dialogue` with the real choosers (no sandbox), `pas` called every
// 30 ms on each visible QMessageBox or QFileDialog until the chooser closes.
QString piloter(const std::function<QString()>& dialogue, const std::function<void(QWidget&)>& pas) {
  const QByteArray sandbox = qgetenv("BM_TEST_SANDBOX");
  qunsetenv("BM_TEST_SANDBOX");
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if ((qobject_cast<QMessageBox*>(w) || qobject_cast<QFileDialog*>(w)) && w->isVisible()) pas(*w);
  });
  driver.start(30);
  const QString got = dialogue();
  qputenv("BM_TEST_SANDBOX", sandbox);
  return got;
}
}  // namespace

class TstDialogs : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() {
    Seams::resetAll();
    setDialogObserver({});
    DrapMenu = false;
    DrapDiagBox = false;
  }

  void joinedText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QString>("expected");
    QTest::newRow("both") << "A" << "B" << "A\n \nB";
    QTest::newRow("explanation only") << "" << "B" << "B";
    QTest::newRow("message only") << "A" << "" << "A";
    QTest::newRow("none") << "" << "" << " ";
  }
  void joinedText() {
    QFETCH(QString, message);
    QFETCH(QString, explanation);
    QFETCH(QString, expected);
    QCOMPARE(TexteDialogue(message, explanation), expected);
  }

  // The scripted answers stand for what a person does with the real box
  // (realBoxAnswers below): Escape is the cancel button, a close in the title
  // bar is no button whatever the buttons, and a box nobody answered is its
  // own answer.
  void scriptedAnswers_data() {
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("alternate");
    QTest::addColumn<QString>("press");  // a caption, "" Escape, kTitleBar, kNobody
    QTest::addColumn<Reponse>("reponse");
    QTest::addColumn<bool>("dismissed");
    using R = Reponse;
    using TestSupport::kNobody, TestSupport::kTitleBar;
    QTest::newRow("action alone") << "" << "" << "Ok" << R::Action << false;
    QTest::newRow("cancel") << "Annuler" << "" << "Annuler" << R::Annuler << false;
    QTest::newRow("alternate") << "Annuler" << "Arrêter" << "Arrêter" << R::Alterne << false;
    QTest::newRow("escape with cancel") << "Annuler" << "Arrêter" << "" << R::Annuler << true;
    QTest::newRow("escape without cancel") << "" << "" << "" << R::Aucune << true;
    QTest::newRow("title bar, three buttons") << "Annuler" << "Arrêter" << kTitleBar << R::Aucune << true;
    QTest::newRow("title bar, cancel") << "Annuler" << "" << kTitleBar << R::Aucune << true;
    QTest::newRow("title bar, action alone") << "" << "" << kTitleBar << R::Aucune << true;
    QTest::newRow("hidden alternate is no answer") << "Annuler" << "" << "Arrêter" << R::Aucune << false;
    QTest::newRow("nobody, cancel present") << "Annuler" << "Arrêter" << kNobody << R::Personne << false;
    QTest::newRow("nobody, action alone") << "" << "" << kNobody << R::Personne << false;
  }
  void scriptedAnswers() {
    QFETCH(QString, cancel);
    QFETCH(QString, alternate);
    QFETCH(QString, press);
    QFETCH(Reponse, reponse);
    QFETCH(bool, dismissed);
    TestSupport::answerBox(press);
    const DialogAnswer a = MyDialogBoxEx("Msg", "Expl", "Ok", cancel, alternate, DlgQuestion);
    QCOMPARE(a.reponse, reponse);
    QCOMPARE(a.dismissed, dismissed);
    QCOMPARE(Seams::shownMessages().size(), 1);
    const Seams::ShownMessage& shown = Seams::shownMessages().first();
    QCOMPARE(shown.message, QString("Msg"));
    QCOMPARE(shown.explanation, QString("Expl"));
    QStringList buttons{"Ok"};
    if (!cancel.isEmpty()) buttons << cancel;
    if (!alternate.isEmpty()) buttons << alternate;
    QCOMPARE(shown.buttons, buttons);
    QCOMPARE(shown.icon, int(DlgQuestion));
  }

  void flagsWhileOpenAndAfter_data() {
    QTest::addColumn<bool>("drapMenuBefore");
    QTest::newRow("idle") << true;
    QTest::newRow("job running") << false;
  }
  void flagsWhileOpenAndAfter() {
    QFETCH(bool, drapMenuBefore);
    DrapMenu = drapMenuBefore;
    DrapDiagBox = true;  // not saved: False after every call
    bool seenDiag = false, seenMenu = true;
    setDialogObserver([&] {
      seenDiag = DrapDiagBox;
      seenMenu = DrapMenu;
    });
    Seams::pushMessageAnswer("Ok");
    QCOMPARE(MyDialogBox("m", "", "Ok", "", "", DlgInfo), Reponse::Action);
    QVERIFY(seenDiag);
    QVERIFY(!seenMenu);
    QCOMPARE(DrapMenu, drapMenuBefore);
    QVERIFY(!DrapDiagBox);
  }

  void dialogInsideAnotherKeepsFlags() {
    DrapMenu = true;
    int level = 0;
    bool innerDiag = false, afterInnerDiag = false, afterInnerMenu = true;
    setDialogObserver([&] {
      if (++level == 1) {
        // A timer action opens a second dialog while the first is open.
        Seams::pushMessageAnswer("Ok");
        MyDialogBox("inner", "", "Ok", "", "", DlgInfo);
        afterInnerDiag = DrapDiagBox;
        afterInnerMenu = DrapMenu;
      } else {
        innerDiag = DrapDiagBox;
      }
    });
    Seams::pushMessageAnswer("Ok");
    MyDialogBox("outer", "", "Ok", "", "", DlgInfo);
    QVERIFY(innerDiag);
    QVERIFY(afterInnerDiag);  // the outer dialog is still open
    QVERIFY(!afterInnerMenu);
    QVERIFY(!DrapDiagBox);
    QVERIFY(DrapMenu);

    // The same across the file dialogs.
    level = 0;
    setDialogObserver([&] {
      if (++level == 1) {
        Seams::pushMessageAnswer("Ok");
        MyDialogBox("inner", "", "Ok", "", "", DlgInfo);
        afterInnerDiag = DrapDiagBox;
      }
    });
    Seams::pushFileAnswer(std::nullopt);
    QCOMPARE(MyDialogFolder(QString(), "Dossier"), QString());
    QVERIFY(afterInnerDiag);
    QVERIFY(!DrapDiagBox);
    QVERIFY(DrapMenu);
  }

  void emptyActionCaptionReportsAndStillShows() {
    Seams::pushMessageAnswer("OK");
    QCOMPARE(MyDialogBox("m", "", "", "", "", 7), Reponse::Action);
    QCOMPARE(Seams::shownMessages().size(), 2);
    QVERIFY(Seams::shownMessages()[0].message.endsWith("My DialogBox, BtnAct = ''"));
    QCOMPARE(Seams::shownMessages()[1].buttons, QStringList{"OK"});
    QCOMPARE(Seams::shownMessages()[1].icon, 7);
  }

  void parentIsShownFirst() {
    QWidget parent;
    parent.setObjectName("WinClDoss");
    QVERIFY(!parent.isVisible());
    bool visibleDuring = false;
    setDialogObserver([&] { visibleDuring = parent.isVisible(); });
    Seams::pushMessageAnswer("Ok");
    MyDialogBox("m", "", "Ok", "", "", DlgInfo, &parent);
    QVERIFY(visibleDuring);
  }

  // The real box. A person's Escape answers cancel (without a cancel button:
  // no button); a person's close in the title bar (a close from the window
  // system) answers no button, whatever the buttons; both tell it was a
  // dismissal. A close the program asks (the quit's, under the application's
  // quit or not) is nobody's answer.
  void realBoxAnswers_data() {
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("alternate");
    QTest::addColumn<QString>("act");  // a button's caption, or how the box is closed
    QTest::addColumn<Reponse>("reponse");
    QTest::addColumn<bool>("dismissed");
    using R = Reponse;
    QTest::newRow("escape, cancel present") << "Historique" << "Site" << "@escape" << R::Annuler << true;
    QTest::newRow("escape, no cancel") << "" << "Site" << "@escape" << R::Aucune << true;
    QTest::newRow("escape, Ok alone") << "" << "" << "@escape" << R::Aucune << true;
    QTest::newRow("title bar, three buttons") << "Historique" << "Site" << "@person" << R::Aucune << true;
    QTest::newRow("title bar, cancel present") << "Réinitialiser" << "" << "@person" << R::Aucune << true;
    QTest::newRow("title bar, no cancel") << "" << "Site" << "@person" << R::Aucune << true;
    // QMessageBox alone would take its lone button for the escape button.
    QTest::newRow("title bar, Ok alone") << "" << "" << "@person" << R::Aucune << true;
    QTest::newRow("closed by the quit, cancel present") << "Historique" << "Site" << "@quit" << R::Personne << false;
    QTest::newRow("closed by the quit, no cancel") << "" << "Site" << "@quit" << R::Personne << false;
    QTest::newRow("closed by the program") << "Historique" << "Site" << "@program" << R::Personne << false;
    QTest::newRow("click cancel") << "Historique" << "Site" << "Historique" << R::Annuler << false;
    QTest::newRow("click alternate") << "Fermer" << "Site" << "Site" << R::Alterne << false;
    QTest::newRow("click action") << "Fermer" << "Site" << "Ok" << R::Action << false;
  }
  void realBoxAnswers() {
    QFETCH(QString, cancel);
    QFETCH(QString, alternate);
    QFETCH(QString, act);
    QFETCH(Reponse, reponse);
    QFETCH(bool, dismissed);
    const QByteArray sandbox = qgetenv("BM_TEST_SANDBOX");
    qunsetenv("BM_TEST_SANDBOX");
    bool driven = false;
    QTimer::singleShot(50, [&] {
      QMessageBox* box = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMessageBox*>(w); m && m->isVisible()) box = m;
      if (!box) return;
      driven = true;
      if (act == "@escape") {
        QTest::keyClick(box, Qt::Key_Escape);
      } else if (act == "@person") {
        // As the window system delivers it (sendEvent would clear the mark).
        QCloseEvent e;
        QSpontaneKeyEvent::setSpontaneous(&e);
        QCoreApplication::instance()->notify(box, &e);
      } else if (act == "@quit") {
        const SortieProgramme::Portee quitte;
        box->close();
      } else if (act == "@program") {
        box->close();
      } else {
        for (QAbstractButton* b : box->buttons())
          if (b->text() == act) b->click();
      }
    });
    const DialogAnswer a = MyDialogBoxEx("m", "e", "Ok", cancel, alternate, DlgInfo);
    qputenv("BM_TEST_SANDBOX", sandbox);
    QVERIFY(driven);
    QCOMPARE(a.reponse, reponse);
    QCOMPARE(a.dismissed, dismissed);
    QVERIFY(!DrapDiagBox);
  }

  // A text longer than the screen holds (every place a run left): the real
  // box, and the internal checks' plain box, show its first lines then "…",
  // and hold the whole text in their details; they stay within the screen,
  // their details opened too. A short text is shown whole, with no details.
  void realBoxKeepsToTheScreen_data() {
    QTest::addColumn<bool>("simple");  // the internal checks' box
    QTest::addColumn<int>("lignes");
    QTest::newRow("box, 300 lines") << false << 300;
    QTest::newRow("box, 3 lines") << false << 3;
    QTest::newRow("internal check's box, 300 lines") << true << 300;
  }
  void realBoxKeepsToTheScreen() {
    QFETCH(bool, simple);
    QFETCH(int, lignes);
    QStringList l;
    for (int i = 0; i < lignes; ++i) l << QStringLiteral("Laissé sous : /d/.bm-retrait-1-%1").arg(i);
    const QString explication = l.join('\n');
    const QString texte = simple ? explication : TexteDialogue("Fin.", explication);
    bool vue = false, dansLEcran = false;
    QString montre, details;
    piloter([&] {
      if (simple) MsgBoxDev(explication);
      else MyDialogBox("Fin.", explication, "Ok", "", "", DlgInfo);
      return QString();
    }, [&](QWidget& w) {
      if (std::exchange(vue, true)) return;
      auto& boite = static_cast<QMessageBox&>(w);
      QVERIFY(QTest::qWaitForWindowExposed(&boite));
      montre = boite.text();
      details = boite.detailedText();
      const int ecran = boite.screen()->availableGeometry().height();
      dansLEcran = boite.frameGeometry().height() <= ecran;
      for (QAbstractButton* b : boite.buttons())
        if (boite.buttonRole(b) == QMessageBox::ActionRole) b->click();  // the details button
      dansLEcran = dansLEcran && boite.frameGeometry().height() <= ecran;
      for (QAbstractButton* b : boite.buttons())
        if (boite.buttonRole(b) == QMessageBox::AcceptRole) b->click();
    });
    QVERIFY(vue);
    QVERIFY(dansLEcran);
    if (lignes <= 3) {
      QCOMPARE(montre, texte);
      QVERIFY(details.isEmpty());
      return;
    }
    QVERIFY2(montre.count('\n') < LignesBoite, qPrintable(montre));
    QVERIFY(montre.endsWith("\n…"));
    QVERIFY(texte.startsWith(montre.chopped(1)));
    QCOMPARE(details, texte);
  }

  void fileDialogStart_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("startRel");  // "-" = no start item
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("expectFolderRel");  // "@docs" = Documents or the program's folder
    QTest::addColumn<QString>("expectName");
    QTest::newRow("folder keeps empty name") << "save" << "F" << "" << "F" << "";
    QTest::newRow("file: its folder, name less ext") << "save" << "F/notes.txt" << "" << "F" << "notes";
    QTest::newRow("double extension") << "save" << "F/archive.tar.gz" << "" << "F" << "archive.tar";
    QTest::newRow("no dot") << "save" << "F/README" << "" << "F" << "README";
    QTest::newRow("dot file") << "save" << "F/.profile" << "" << "F" << ".profile";
    QTest::newRow("given name kept") << "save" << "F/notes.txt" << "Alias_List" << "F" << "Alias_List";
    QTest::newRow("no start item") << "save" << "-" << "Alias_List" << "@docs" << "Alias_List";
    QTest::newRow("open on a file") << "open" << "F/notes.txt" << "" << "F" << "";
    QTest::newRow("folder on a folder") << "folder" << "F" << "" << "F" << "";
  }
  void fileDialogStart() {
    QFETCH(QString, kind);
    QFETCH(QString, startRel);
    QFETCH(QString, suggested);
    QFETCH(QString, expectFolderRel);
    QFETCH(QString, expectName);
    TestSupport::TempTree tree;
    tree.makeDir("F");
    for (const char* f : {"F/notes.txt", "F/archive.tar.gz", "F/README", "F/.profile"})
      tree.makeFile(f);
    const QString start = startRel == "-" ? QString() : tree.path(startRel);
    DrapMenu = true;
    Seams::pushFileAnswer(tree.path("F/chosen"));
    QString got;
    if (kind == "open") got = MyDialogLoad(start, "Titre", "");
    else if (kind == "save") got = MyDialogSave(start, "Titre", "", suggested);
    else got = MyDialogFolder(start, "Titre");
    QCOMPARE(got, tree.path("F/chosen"));
    QCOMPARE(Seams::shownFileDialogs().size(), 1);
    const auto& shown = Seams::shownFileDialogs().first();
    QCOMPARE(shown.kind, kind);
    QCOMPARE(shown.title, QString("Titre"));
    if (expectFolderRel == "@docs") {
      const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
      QVERIFY(shown.startFolder == docs || shown.startFolder == RetDossCetApp());
    } else {
      QCOMPARE(shown.startFolder, tree.path(expectFolderRel));
    }
    QCOMPARE(shown.suggestedName, expectName);
    QVERIFY(DrapMenu);
    QVERIFY(!DrapDiagBox);
  }

  // The real chooser: the chosen file comes back; a rejected chooser gives nothing.
  void realFileDialog() {
    TestSupport::TempTree tree;
    const QString file = tree.makeFile("F/notes.txt", "x");
    for (const bool accept : {true, false}) {
      QString seenFolder;
      int tries = 0;
      DrapMenu = true;
      const QString got = piloter([&] { return MyDialogLoad(file, "Choisir", "Textes (*.txt)"); },
                                  [&](QWidget& w) {
                                    auto* d = qobject_cast<QFileDialog*>(&w);
                                    if (!d) return;
                                    seenFolder = d->directory().absolutePath();
                                    auto* name = d->findChild<QLineEdit*>("fileNameEdit");
                                    if (accept && name && ++tries < 100) {
                                      name->setText("notes.txt");
                                      static_cast<QDialog*>(d)->accept();
                                    } else {
                                      d->reject();  // never left open, whatever happens
                                    }
                                  });
      QCOMPARE(got, accept ? file : QString());
      QCOMPARE(seenFolder, tree.path("F"));
      QVERIFY(DrapMenu);
      QVERIFY(!DrapDiagBox);
    }
  }

  // A name kept or typed without an extension in a save dialog gets the
  // filter's; the scripted answer goes through the same rule.
  void saveSuffix_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("answerRel");
    QTest::addColumn<QString>("expectRel");
    const QString texte = "Fichiers texte (*.txt)";
    QTest::newRow("suggested name kept") << "save" << texte << "F/Alias_List" << "F/Alias_List.txt";
    QTest::newRow("own extension kept") << "save" << texte << "F/liste.txt" << "F/liste.txt";
    QTest::newRow("other extension kept") << "save" << texte << "F/liste.csv" << "F/liste.csv";
    QTest::newRow("any dot counts") << "save" << texte << "F/.liste" << "F/.liste";
    QTest::newRow("a folder stays a folder") << "save" << texte << "F/sub" << "F/sub";
    QTest::newRow("two filters: the first") << "save" << texte + ";;Tous les fichiers (*)" << "F/a" << "F/a.txt";
    QTest::newRow("every file: none") << "save" << "Tous les fichiers (*)" << "F/a" << "F/a";
    QTest::newRow("no filter") << "save" << "" << "F/a" << "F/a";
    QTest::newRow("open dialog: none") << "open" << texte << "F/a" << "F/a";
  }
  void saveSuffix() {
    QFETCH(QString, kind);
    QFETCH(QString, filter);
    QFETCH(QString, answerRel);
    QFETCH(QString, expectRel);
    TestSupport::TempTree tree;
    tree.makeDir("F/sub");
    Seams::pushFileAnswer(tree.path(answerRel));
    const QString got = kind == "save" ? MyDialogSave(tree.path("F"), "t", filter, "Alias_List")
                                       : MyDialogLoad(tree.path("F"), "t", filter);
    QCOMPARE(got, tree.path(expectRel));
    QCOMPARE(SuffixeParDefaut("Images (*.png *.jpg)"), QString("png"));
  }

  // The real save dialog: the suggested name kept comes back with the
  // filter's extension, and when a file already has that name the dialog asks
  // before replacing it ("No" leaves the dialog open).
  void realSaveDialogAddsTheExtension_data() {
    QTest::addColumn<bool>("existing");
    QTest::newRow("free name") << false;
    QTest::newRow("taken name") << true;
  }
  void realSaveDialogAddsTheExtension() {
    QFETCH(bool, existing);
    TestSupport::TempTree tree;
    tree.makeDir("F");
    tree.makeFile("F/Alias_List", "sans extension");
    if (existing) tree.makeFile("F/Alias_List.txt", "ancienne");
    QString question;
    int tries = 0;
    const QString got = piloter(
        [&] { return MyDialogSave(tree.path("F"), "Sauver", "Fichiers texte (*.txt)", "Alias_List"); },
        [&](QWidget& w) {
          if (auto* box = qobject_cast<QMessageBox*>(&w)) {
            question = box->text();
            box->button(QMessageBox::No) ? box->button(QMessageBox::No)->click() : box->reject();
            return;
          }
          auto* d = qobject_cast<QFileDialog*>(&w);
          auto* boutons = d->findChild<QDialogButtonBox*>();
          QPushButton* sauver = boutons ? boutons->button(QDialogButtonBox::Save) : nullptr;
          // Queued: the question runs its own loop, where this timer cannot fire.
          if (question.isEmpty() && sauver && ++tries < 100)
            QMetaObject::invokeMethod(sauver, &QPushButton::click, Qt::QueuedConnection);
          else
            d->reject();
        });
    if (existing) {
      QCOMPARE(got, QString());
      QVERIFY2(question.contains("Alias_List.txt"), qPrintable(question));
    } else {
      QCOMPARE(got, tree.path("F/Alias_List.txt"));
      QCOMPARE(question, QString());
    }
  }

  // The real open dialog under a filter: the whole path of an existing file
  // the filter leaves out, typed, is accepted ("Ouvrir" enabled).
  void realOpenDialogTakesATypedPath() {
    TestSupport::TempTree tree;
    tree.makeFile("F/notes.txt", "x");
    const QString liste = tree.makeFile("F/Alias_List", ":a\t:b\r\n");
    bool enabled = false;
    int tries = 0;
    const QString got = piloter(
        [&] { return MyDialogLoad(tree.path("F/notes.txt"), "Choisir", "Fichiers texte (*.txt)"); },
        [&](QWidget& w) {
          auto* d = qobject_cast<QFileDialog*>(&w);
          if (!d) return;
          auto* name = d->findChild<QLineEdit*>("fileNameEdit");
          auto* boutons = d->findChild<QDialogButtonBox*>();
          QPushButton* ouvrir = boutons ? boutons->button(QDialogButtonBox::Open) : nullptr;
          if (name && ouvrir && ++tries < 20) {
            name->setText(liste);
            enabled = ouvrir->isEnabled();
            if (enabled) ouvrir->click();
          } else {
            d->reject();
          }
        });
    QVERIFY(enabled);
    QCOMPARE(got, liste);
  }

  void cancelledFileDialogGivesNothing() {
    DrapMenu = false;
    Seams::pushFileAnswer(std::nullopt);
    QCOMPARE(MyDialogLoad(QString(), "t", "Textes (*.txt)"), QString());
    QVERIFY(!DrapMenu);
    QVERIFY(!DrapDiagBox);
  }

  // The quit key typed in the real box, or in a window the box blocks (where
  // Qt would drop it without a word, as in the moment before the box takes
  // the keyboard), asks the application's quit each time; without a route
  // it is refused as a quit is while a box waits: one beep each. The box
  // stays for its answer, and once it has gone the key is no longer its.
  void quitKeyWhileTheBoxWaits_data() {
    QTest::addColumn<bool>("dansBloquee");
    QTest::addColumn<bool>("route");
    QTest::newRow("in the box") << false << false;
    QTest::newRow("in the window it blocks") << true << false;
    QTest::newRow("in the box, the application's route") << false << true;
    QTest::newRow("in the window it blocks, the application's route") << true << true;
  }
  void quitKeyWhileTheBoxWaits() {
    QFETCH(bool, dansBloquee);
    QFETCH(bool, route);
    Seams::installSoundSink();
    QWidget principale;
    principale.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principale));
    int demandes = 0;
    if (route) setDemandeQuitter([&] { ++demandes; });
    const auto sansRoute = qScopeGuard([] { setDemandeQuitter({}); });
    int bips = -1, demandesPendant = -1;
    bool vue = false, active = false, ouverte = false;
    const QString reponse = piloter([] {
      return QString::number(int(MyDialogBox("Arrêter ?", "", "Continuer", "Arrêter", "", DlgInfo)));
    }, [&](QWidget& boite) {
      if (std::exchange(vue, true)) return;
      active = QTest::qWaitForWindowActive(&boite);
      QWidget* cible = dansBloquee ? &principale : &boite;
      QTest::keyClick(cible, Qt::Key_Q, Qt::ControlModifier);
      QTest::keyClick(cible, Qt::Key_Q, Qt::ControlModifier);
      bips = Seams::soundSink()->beeps;
      demandesPendant = demandes;
      ouverte = boite.isVisible();
      for (QAbstractButton* b : static_cast<QMessageBox&>(boite).buttons())
        if (b->text() == "Continuer") b->click();
    });
    QVERIFY(active);
    QCOMPARE(bips, route ? 0 : 2);
    QCOMPARE(demandesPendant, route ? 2 : 0);
    QVERIFY(ouverte);
    QCOMPARE(reponse, QString::number(int(Reponse::Action)));
    QTest::keyClick(&principale, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(Seams::soundSink()->beeps, bips);
    QCOMPARE(demandes, demandesPendant);
  }

  // Last: once asked, a quit nobody answers (a signal, the session's end)
  // stays asked for the rest of the run. No box or chooser shows any more:
  // each answers that nobody answered, at once (a chooser gives nothing), and
  // the interface stays as it was.
  void quitSansTemoin() {
    SortieProgramme::setSansTemoin();
    DrapMenu = true;
    int vus = 0;
    const auto fermer = [&](QWidget& w) {
      ++vus;
      w.close();
    };
    QString reponses = piloter([] {
      const DialogAnswer avecAnnuler = MyDialogBoxEx("Quitter ?", "", "Oui", "Non", "", DlgQuestion);
      const DialogAnswer sansAnnuler = MyDialogBoxEx("Fin.", "", "OK", "", "", DlgInfo);
      MsgBoxDev("Error !");
      const bool personne =
          avecAnnuler.reponse == Reponse::Personne && sansAnnuler.reponse == Reponse::Personne;
      return QStringLiteral("%1 %2 %3").arg(personne).arg(avecAnnuler.dismissed).arg(sansAnnuler.dismissed);
    }, fermer);
    QCOMPARE(reponses, QString("1 0 0"));
    QCOMPARE(piloter([] { return MyDialogFolder(QDir::tempPath(), "Dossier"); }, fermer), QString());
    QCOMPARE(vus, 0);
    QVERIFY(Seams::shownMessages().isEmpty());
    QVERIFY(DrapMenu);
    QVERIFY(!DrapDiagBox);
  }
};

QTEST_MAIN(TstDialogs)
#include "tst_dialogs.moc"
