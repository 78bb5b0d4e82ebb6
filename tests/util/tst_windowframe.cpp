// Stored window frames against the first screen, and the date chooser's
// placement rule.
#include "util/WindowFrame.h"

#include <QtTest>

using CadreFenetre::Cadre;
Q_DECLARE_METATYPE(Cadre)

class TstWindowFrame : public QObject {
  Q_OBJECT
 private slots:
  void verifier_data();
  void verifier();
  void grandesValeurs();
  void ramener_data();
  void ramener();
};

// Each row gives a stored frame, the window's minimum size, the first screen and the fallback
// frame. The garde column says whether the stored frame is kept; when it is false, the fallback is
// expected instead.
void TstWindowFrame::verifier_data() {
  QTest::addColumn<Cadre>("stocke");
  QTest::addColumn<QSize>("minimum");
  QTest::addColumn<QRect>("ecran");
  QTest::addColumn<Cadre>("repli");
  QTest::addColumn<bool>("garde");

  const QRect hd(0, 0, 1920, 1080);
  const QSize cl(380, 290);           // cleaner
  const Cadre repliCl{20, 60, 380, 290};
  // All zeros fails because a width of 0 is below the 380 minimum, so a first launch gets the
  // fallback.
  QTest::newRow("first launch (zeros)") << Cadre{0, 0, 0, 0} << cl << hd << repliCl << false;
  QTest::newRow("not set (-1)") << Cadre{-1, -1, -1, -1} << cl << hd << repliCl << false;
  QTest::newRow("top 20, width 380") << Cadre{0, 20, 380, 290} << cl << hd << repliCl << true;
  // With top 20 kept and top 19 refused, 20 is the lowest accepted top edge on this screen.
  QTest::newRow("top 19") << Cadre{0, 19, 380, 290} << cl << hd << repliCl << false;
  QTest::newRow("left -1") << Cadre{-1, 20, 380, 290} << cl << hd << repliCl << false;
  QTest::newRow("width 379") << Cadre{0, 20, 379, 290} << cl << hd << repliCl << false;
  QTest::newRow("height 289") << Cadre{0, 20, 380, 289} << cl << hd << repliCl << false;
  // The edge is inclusive: 1540 + 380 = 1920 lands exactly on the screen's right edge and is kept,
  // while 1541 goes one pixel past it.
  QTest::newRow("right edge on the screen's") << Cadre{1540, 20, 380, 290} << cl << hd << repliCl << true;
  QTest::newRow("right edge one past") << Cadre{1541, 20, 380, 290} << cl << hd << repliCl << false;
  // The bottom edge works the same way: 790 + 290 = 1080 is kept.
  QTest::newRow("bottom edge on the screen's") << Cadre{0, 790, 380, 290} << cl << hd << repliCl << true;
  QTest::newRow("bottom edge one past") << Cadre{0, 791, 380, 290} << cl << hd << repliCl << false;
  QTest::newRow("on a screen to the right") << Cadre{2000, 100, 380, 290} << cl << hd << repliCl << false;
  QTest::newRow("on a screen below") << Cadre{100, 1200, 380, 290} << cl << hd << repliCl << false;
  // A frame lying wholly on another screen fails, since only the first screen's rectangle counts.
  QTest::newRow("on a screen to the left") << Cadre{-1500, 100, 380, 290} << cl << hd << repliCl << false;
  // Extension table: its own fallback, 280 wide where the minimum is 260.
  QTest::newRow("extension table, width 259") << Cadre{100, 100, 259, 400} << QSize(260, 300) << hd
                                              << Cadre{500, 60, 280, 500} << false;
  // A frame of exactly 260 x 300 passes, so the minimum size is inclusive.
  QTest::newRow("extension table, 260 x 300") << Cadre{100, 100, 260, 300} << QSize(260, 300) << hd
                                              << Cadre{500, 60, 280, 500} << true;
  // Alias keeper and permissions: only the place falls back.
  QTest::newRow("permissions, top 5") << Cadre{10, 5, 424, 420} << QSize(64, 64) << hd
                                      << Cadre{20, 60, 424, 420} << false;
  // A first screen that does not start at 0, 0.
  const QRect decale(1920, 0, 1280, 1024);
  // The screen starts at x 1920, so left 2000 is inside it. Left 100 would pass on a screen at 0,
  // 0 but falls back here.
  QTest::newRow("offset screen, inside") << Cadre{2000, 20, 380, 290} << cl << decale << repliCl << true;
  QTest::newRow("offset screen, left of it") << Cadre{100, 20, 380, 290} << cl << decale << repliCl << false;
}

void TstWindowFrame::verifier() {
  QFETCH(Cadre, stocke);
  QFETCH(QSize, minimum);
  QFETCH(QRect, ecran);
  QFETCH(Cadre, repli);
  QFETCH(bool, garde);
  // Both checks must agree on every row: valide with four separate integers, and verifier, which
  // returns either the stored frame or the fallback.
  QCOMPARE(CadreFenetre::valide(stocke[0], stocke[1], stocke[2], stocke[3], minimum, ecran), garde);
  QCOMPARE(CadreFenetre::verifier(stocke, minimum, ecran, repli), garde ? stocke : repli);
}

void TstWindowFrame::grandesValeurs() {
  const QRect hd(0, 0, 1920, 1080);
  const Cadre repli{20, 60, 860, 640};
  // 30000 + 30000 wraps in 16 bits to a negative right edge: it must not pass.
  QCOMPARE(CadreFenetre::verifier(Cadre{30000, 60, 30000, 500}, QSize(820, 560), hd, repli), repli);
  // The same wrap applies to the bottom edge: top 30000 plus height 30000.
  QCOMPARE(CadreFenetre::verifier(Cadre{60, 30000, 900, 30000}, QSize(820, 560), hd, repli), repli);
  QCOMPARE(CadreFenetre::verifier(Cadre{32767, 32767, 32767, 32767}, QSize(820, 560), hd, repli), repli);
  QCOMPARE(CadreFenetre::verifier(Cadre{-32768, -32768, -32768, -32768}, QSize(820, 560), hd, repli), repli);
  // Frames kept in full-size integers (the folder-window appearance window).
  QVERIFY(!CadreFenetre::valide(INT_MAX, 60, INT_MAX, 500, QSize(10, 10), hd));
  QVERIFY(!CadreFenetre::valide(100, INT_MAX, 100, INT_MAX, QSize(10, 10), hd));
  QVERIFY(!CadreFenetre::valide(INT_MIN, INT_MIN, INT_MAX, INT_MAX, QSize(10, 10), hd));
  // An ordinary frame still passes, so the refusals above come from their values and not from a
  // check that rejects everything.
  QVERIFY(CadreFenetre::valide(100, 100, 500, 500, QSize(10, 10), hd));
}

void TstWindowFrame::ramener_data() {
  QTest::addColumn<QPoint>("voulu");
  QTest::addColumn<QSize>("fenetre");
  QTest::addColumn<QRect>("ecran");
  QTest::addColumn<QPoint>("place");
  const QRect hd(0, 0, 1920, 1080);
  const QSize cal(500, 300);
  QTest::newRow("inside") << QPoint(200, 300) << cal << hd << QPoint(200, 300);
  QTest::newRow("left of the screen") << QPoint(-40, 300) << cal << hd << QPoint(0, 300);
  QTest::newRow("above the top limit") << QPoint(200, 10) << cal << hd << QPoint(200, 60);
  // The window is 500 wide, so the right limit is 1920 - 500 = 1420.
  QTest::newRow("past the right edge") << QPoint(1800, 300) << cal << hd << QPoint(1420, 300);
  // The bottom limit is 1080 - 300 = 780.
  QTest::newRow("past the bottom edge") << QPoint(200, 1000) << cal << hd << QPoint(200, 780);
  // On a 400-wide screen the right limit is 400 - 500 = -100. It wins over the left limit of 0, so
  // the right clamp is applied after the left one.
  QTest::newRow("screen narrower than the window") << QPoint(100, 100) << cal << QRect(0, 0, 400, 1080)
                                                   << QPoint(-100, 100);
  // Extreme input clamps to 1420 and to the top limit of 60 passed in ramener, with no overflow.
  QTest::newRow("extreme values") << QPoint(INT_MAX, INT_MIN) << cal << hd << QPoint(1420, 60);
}

void TstWindowFrame::ramener() {
  QFETCH(QPoint, voulu);
  QFETCH(QSize, fenetre);
  QFETCH(QRect, ecran);
  QFETCH(QPoint, place);
  QCOMPARE(CadreFenetre::ramener(voulu, fenetre, ecran, 60), place);
}

QTEST_MAIN(TstWindowFrame)
#include "tst_windowframe.moc"
