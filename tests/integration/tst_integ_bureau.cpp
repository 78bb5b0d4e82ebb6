// The program on a real X display with a window manager (Xvfb and openbox):
// a second launch brings a minimised main window forward with the launcher's
// startup id. Without a display the cases skip.
#include <QProcess>
#include <QWindow>
#include <xcb/xcb.h>

#include "Programme.h"
#include "platform/Xcb.h"

namespace {
bool surX11() { return qEnvironmentVariableIsSet("BM_TEST_X11") && platform::xcb::connexion(); }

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
}  // namespace

class TstIntegBureau : public QObject {
  Q_OBJECT
  Integ::Programme prog;

 private slots:
  void initTestCase() {
    if (!surX11()) QSKIP("no X display with a window manager");
    prog.demarrer();
    QVERIFY(QTest::qWaitForWindowExposed(&prog.win()));
  }
  void init() { QVERIFY(prog.commencerTest()); }
  void cleanup() { prog.finirTest(); }

  // A second launch of the real program while the window is minimised.
  void secondLancementAmeneLaFenetre() {
    WinMain& w = prog.win();
    w.showMinimized();
    QTRY_VERIFY(w.isMinimized());
    t_.makeFile("devant/a.txt", "a");
    const int avant = prog.modele().nbRangees();
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DESKTOP_STARTUP_ID", "lanceur-test-42");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(BM_PROGRAMME), {t_.path("devant/a.txt")});
    QVERIFY(p.waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(p.state() == QProcess::NotRunning, 20000);
    QCOMPARE(p.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(prog.modele().nbRangees(), avant + 1, 10000);
    QTRY_VERIFY(!w.isMinimized());
    QTRY_VERIFY(w.isActiveWindow());
    QCOMPARE(proprieteTexte(&w, "_NET_STARTUP_ID"), QByteArray("lanceur-test-42"));
    QVERIFY(prog.attendreRepos());
  }

 private:
  TestSupport::TempTree t_;
};

QTEST_MAIN(TstIntegBureau)
#include "tst_integ_bureau.moc"
