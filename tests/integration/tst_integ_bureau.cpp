// The program on a real X display with a window manager (Xvfb and openbox):
// the window manager's close of the main window while the extension editor
// or the date chooser is open gives the closing protocol's one beep; its close
// of the box that ends a stopped pass presses no button; and a second launch
// brings a minimised main window forward with the launcher's startup id.
// Without a display the cases skip.
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <xcb/xcb.h>

#include "Programme.h"
#include "tests/support/BureauX.h"
#include "platform/Xcb.h"
#include "texts/Localisation.h"

namespace {
bool surX11() { return qEnvironmentVariableIsSet("BM_TEST_X11") && platform::xcb::connexion(); }

// What a pager or the title bar's close button asks for.
void demanderFermeture(QWidget* w) { QVERIFY(BureauX::demanderFermeture(static_cast<std::uint32_t>(w->winId()))); }

QByteArray proprieteTexte(QWidget* w, const char* nom) {
  xcb_connection_t* c = platform::xcb::connexion();
  xcb_get_property_reply_t* r = xcb_get_property_reply(
      c, xcb_get_property(c, 0, static_cast<xcb_window_t>(w->winId()), platform::xcb::atome(nom), XCB_ATOM_ANY, 0, 256),
      nullptr);
  QByteArray v;
  if (r) v = QByteArray(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
  std::free(r);
  return v;
}

QWidget* modaleVisible(const char* nom) {
  QWidget* m = QApplication::activeModalWidget();
  return m && m->objectName() == QLatin1String(nom) && m->isVisible() ? m : nullptr;
}
}  // namespace

class TstIntegBureau : public QObject {
  Q_OBJECT
  Integ::Programme prog;

  // Opens a modal window of the program by `ouvrir` (it returns when the
  // window has closed); meanwhile, once it shows, the window manager is asked
  // to close the main window. The beeps given before `fermer` closes it.
  int bipsSousModale(const char* nom, const std::function<void()>& ouvrir, const char* annuler) {
    int bips = -1;
    int attente = 0, apres = 0;
    QTimer pas;
    pas.setInterval(20);
    connect(&pas, &QTimer::timeout, this, [&] {
      QWidget* m = modaleVisible(nom);
      if (!m) return;
      if (attente == 0) {
        Seams::soundSink()->beeps = 0;
        demanderFermeture(&prog.win());
      }
      // The answer comes through the window manager (as slow as a loaded
      // machine makes it); a few turns more would show a second beep.
      ++attente;
      if (Seams::soundSink()->beeps > 0) ++apres;
      if (apres < 10 && attente < TestSupport::kAttenteMs / 20) return;
      bips = Seams::soundSink()->beeps;
      pas.stop();
      QTest::mouseClick(TestSupport::ctl<QPushButton>(*m, annuler), Qt::LeftButton);
    });
    pas.start();
    ouvrir();
    return bips;
  }

 private slots:
  void initTestCase() {
    if (!surX11()) QSKIP("no X display with a window manager");
    prog.demarrer();
    QVERIFY(TestSupport::attendreCadre(&prog.win()));
  }
  void init() { QVERIFY(prog.commencerTest()); }
  void cleanup() { prog.finirTest(); }

  void fermetureSousModale_data() {
    QTest::addColumn<QString>("fenetre");
    QTest::newRow("éditeur des extensions") << "WinExt";
    QTest::newRow("choix de la date") << "WinCalend";
  }
  void fermetureSousModale() {
    QFETCH(QString, fenetre);
    App* app = App::instance();
    const int bips = fenetre == "WinExt"
                         ? bipsSousModale("WinExt", [app] { app->montrerModale("WinExt"); }, "PushButtAnnuler")
                         : bipsSousModale("WinCalend", [app] {
                             app->choisirDate(QDateTime::currentDateTime(), false, QPoint(100, 100));
                           }, "PushBtnAnnul");
    QCOMPARE(bips, 1);
    QVERIFY(prog.win().isVisible());  // refused
    QVERIFY(!app->DrapOkQuit);
  }

  // The box that ends a stopped pass, the real one, closed by the window
  // manager as its title bar's close button asks: no button was pressed, so
  // the options stay ("Réinitialiser les réglages" is its cancel button).
  void boiteDeFinFermeeDansLaBarreDeTitre() {
    const QString f = t_.makeFile("arret/f.txt", "f");
    Seams::pushFileAnswer(f);
    QVERIFY(prog.commande("FichierAddFich"));
    QVERIFY(prog.attendreRepos());
    prog.saisir("TextFieldPrefix", "p-");
    prog.cocher("CheckBoxPrefix", true);
    QVERIFY(prog.attendreRepos());
    QString texte;
    bool fermee = false;
    QTimer pas;
    pas.setInterval(20);
    connect(&pas, &QTimer::timeout, this, [&] {
      QMessageBox* boite = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMessageBox*>(w); m && m->isVisible()) boite = m;
      if (!boite) return;
      pas.stop();
      texte = boite->text();
      // Once the window manager shows it, as a person sees it (its client
      // list, which it fills as it takes the window in: the frame's size Qt
      // reads may come before, or, on a loaded machine, never reach the
      // widget). A request lost all the same is asked again each second
      // until the box has gone.
      const std::uint32_t id = static_cast<std::uint32_t>(boite->winId());
      if (QTest::qWaitFor([id] { return BureauX::geree(id); }, TestSupport::kAttenteMs)) {
        QElapsedTimer depuis;
        depuis.start();
        while (!fermee && depuis.elapsed() < TestSupport::kAttenteMs) {
          demanderFermeture(boite);
          fermee = QTest::qWaitFor([boite] { return !boite->isVisible(); }, 1000);
        }
      }
      // Never left open: "Ok" keeps the options, and the case fails on `fermee`.
      if (!fermee)
        for (QAbstractButton* b : boite->buttons())
          if (b->text() == Localisation::Btn_Ok()) b->click();
    });
    // The real box: no scripted answer, out of the sandbox's reach.
    const QByteArray sandbox = qgetenv("BM_TEST_SANDBOX");
    qunsetenv("BM_TEST_SANDBOX");
    pas.start();
    // Stopped before its first row: the stop is taken by its first slice.
    prog.cliquer("PushButtTraiter");
    QTest::keyClick(&prog.win(), Qt::Key_Escape);
    const bool repos = prog.attendreRepos();
    pas.stop();
    qputenv("BM_TEST_SANDBOX", sandbox);
    QVERIFY(repos);
    QCOMPARE(texte, Localisation::Txt_Process_annule());
    QVERIFY(fermee);
    QVERIFY(prog.ctl<QAbstractButton>("CheckBoxPrefix")->isChecked());
    QCOMPARE(prog.ctl<QLineEdit>("TextFieldPrefix")->text(), QString("p-"));
    QVERIFY(QFileInfo::exists(f));
  }

  // A second launch of the real program while the window is minimised.
  void secondLancementAmeneLaFenetre() {
    WinMain& w = prog.win();
    w.showMinimized();
    QTRY_VERIFY_WITH_TIMEOUT(w.isMinimized(), TestSupport::kAttenteMs);
    t_.makeFile("devant/a.txt", "a");
    const int avant = prog.modele().nbRangees();
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DESKTOP_STARTUP_ID", "lanceur-test-42");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(BM_PROGRAMME), {t_.path("devant/a.txt")});
    QVERIFY(p.waitForStarted(TestSupport::kAttenteMs));
    QTRY_VERIFY_WITH_TIMEOUT(p.state() == QProcess::NotRunning, TestSupport::kAttenteMs);
    QCOMPARE(p.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(prog.modele().nbRangees(), avant + 1, TestSupport::kAttenteMs);
    QTRY_VERIFY_WITH_TIMEOUT(!w.isMinimized(), TestSupport::kAttenteMs);
    QTRY_VERIFY_WITH_TIMEOUT(w.isActiveWindow(), TestSupport::kAttenteMs);
    QCOMPARE(proprieteTexte(&w, "_NET_STARTUP_ID"), QByteArray("lanceur-test-42"));
    QVERIFY(prog.attendreRepos());
  }

 private:
  TestSupport::TempTree t_;
};

QTEST_MAIN(TstIntegBureau)
#include "tst_integ_bureau.moc"
