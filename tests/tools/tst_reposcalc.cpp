// Docking and following of the appearance window beside the main window.
#include "tests/support/TestSupport.h"
#include "tools/RePosCalc.h"

using RePosCalc::Memoire;

class TstRePosCalc : public QObject {
  Q_OBJECT
 private slots:
  // The origin is clamped to the signed 16-bit range: 70000 and INT_MAX both become 32767, and
  // -70000 and INT_MIN become -32768.
  void origineBornee_data() {
    QTest::addColumn<qint64>("gauche");
    QTest::addColumn<qint64>("haut");
    QTest::addColumn<QPoint>("attendu");
    QTest::newRow("inside") << qint64(900) << qint64(-30) << QPoint(900, -30);
    QTest::newRow("16-bit edges") << qint64(32767) << qint64(-32768) << QPoint(32767, -32768);
    QTest::newRow("32-bit extremes") << qint64(INT_MAX) << qint64(INT_MIN) << QPoint(32767, -32768);
    QTest::newRow("beyond 16 bits") << qint64(70000) << qint64(-70000) << QPoint(32767, -32768);
  }
  void origineBornee() {
    QFETCH(qint64, gauche);
    QFETCH(qint64, haut);
    QFETCH(QPoint, attendu);
    QCOMPARE(RePosCalc::origineBornee(gauche, haut), attendu);
  }

  void placer_data() {
    QTest::addColumn<bool>("suivre");
    QTest::addColumn<bool>("ancrer");
    QTest::addColumn<QRect>("principale");
    QTest::addColumn<QRect>("fenetre");
    QTest::addColumn<QSize>("ecran");
    QTest::addColumn<QList<int>>("memAvant");  // DecalageL, DecalageT, MemWMw, MemWMh
    QTest::addColumn<QPoint>("attendu");
    QTest::addColumn<bool>("deplace");
    QTest::addColumn<QList<int>>("memApres");
    const QSize grand(1920, 1080);
    const QList<int> vide{0, 0, 0, 0};
    // Docking sets x to 20 + 820 + 10 = 850. The memory holds the offsets from the main origin
    // (850 - 20 = 830, 158 - 40 = 118) and the main size.
    QTest::newRow("first launch docks beside") << false << true << QRect(20, 40, 820, 570) << QRect(0, 0, 488, 404)
                                               << grand << vide << QPoint(850, 158) << true
                                               << QList<int>{830, 118, 820, 570};
    // The dock is pulled left so the window ends at the screen edge: 900 - 488 = 412, and the
    // offset becomes 392.
    QTest::newRow("dock pulled back on a small display")
        << false << true << QRect(20, 40, 820, 570) << QRect(0, 0, 488, 404) << QSize(900, 700) << vide
        << QPoint(412, 158) << true << QList<int>{392, 118, 820, 570};
    // With neither following nor docking, a saved place is pushed to a top of at least 60 and a
    // left of at least 0. The offsets are still remembered: 900 - 20 = 880 and 60 - 40 = 20.
    QTest::newRow("saved top 5 becomes 60") << false << false << QRect(20, 40, 820, 570)
                                            << QRect(900, 5, 488, 404) << grand << vide << QPoint(900, 60) << true
                                            << QList<int>{880, 20, 820, 570};
    QTest::newRow("saved left -30 becomes 0") << false << false << QRect(20, 40, 820, 570)
                                              << QRect(-30, 100, 488, 404) << grand << vide << QPoint(0, 100)
                                              << true << QList<int>{-20, 60, 820, 570};
    // A saved place that already fits gives deplacer false.
    QTest::newRow("saved place that fits stays") << false << false << QRect(20, 40, 820, 570)
                                                 << QRect(900, 200, 488, 404) << grand << vide << QPoint(900, 200)
                                                 << false << QList<int>{880, 160, 820, 570};
    // Following moves the window by the main window's move: 850 + 50 and 158 + 30. The memory is
    // unchanged.
    QTest::newRow("main moved by +50 +30") << true << false << QRect(70, 70, 820, 570) << QRect(850, 158, 488, 404)
                                           << grand << QList<int>{830, 118, 820, 570} << QPoint(900, 188) << true
                                           << QList<int>{830, 118, 820, 570};
    // The main window grows by 100. A window whose offset is past half of the remembered width
    // (830 of 820) moves by that 100; one in the left half (280) stays.
    QTest::newRow("right half follows a wider main")
        << true << false << QRect(20, 40, 920, 570) << QRect(850, 158, 488, 404) << grand
        << QList<int>{830, 118, 820, 570} << QPoint(950, 158) << true << QList<int>{830, 118, 820, 570};
    QTest::newRow("left half stays on a wider main")
        << true << false << QRect(20, 40, 920, 570) << QRect(300, 158, 488, 404) << grand
        << QList<int>{280, 118, 820, 570} << QPoint(300, 158) << true << QList<int>{280, 118, 820, 570};
    // These three rows show the half test: an offset counts as the right half only when twice the
    // offset exceeds the width, so 822 > 821 is right and 820 is not.
    QTest::newRow("410 of 821 is the left half")
        << true << false << QRect(0, 100, 921, 570) << QRect(410, 100, 300, 300) << grand
        << QList<int>{410, 0, 821, 570} << QPoint(410, 100) << true << QList<int>{410, 0, 821, 570};
    QTest::newRow("411 of 821 is the right half")
        << true << false << QRect(0, 100, 921, 570) << QRect(411, 100, 300, 300) << grand
        << QList<int>{411, 0, 821, 570} << QPoint(511, 100) << true << QList<int>{411, 0, 821, 570};
    QTest::newRow("410 of 820 is the left half")
        << true << false << QRect(0, 100, 920, 570) << QRect(410, 100, 300, 300) << grand
        << QList<int>{410, 0, 820, 570} << QPoint(410, 100) << true << QList<int>{410, 0, 820, 570};
    // A height change does not move the window vertically.
    QTest::newRow("docked window stays when main grows taller")
        << true << false << QRect(20, 40, 820, 770) << QRect(850, 158, 488, 404) << grand
        << QList<int>{830, 118, 820, 570} << QPoint(850, 158) << true << QList<int>{830, 118, 820, 570};
    // 1300 + 830 would pass 1920 - 488 = 1432, so x is clamped to 1432 and the offset stored
    // becomes 1432 - 1300 = 132.
    QTest::newRow("main past the right edge: clamped and remembered")
        << true << false << QRect(1300, 40, 820, 570) << QRect(850, 158, 488, 404) << grand
        << QList<int>{830, 118, 820, 570} << QPoint(1432, 158) << true << QList<int>{132, 118, 820, 570};
    // Following then uses the stored smaller offset: 20 + 132 = 152.
    QTest::newRow("dragged back: follows at the smaller offset")
        << true << false << QRect(20, 40, 820, 570) << QRect(1432, 158, 488, 404) << grand
        << QList<int>{132, 118, 820, 570} << QPoint(152, 158) << true << QList<int>{132, 118, 820, 570};
    // Clamped to 1432 as well, which stores the negative offset 1432 - 2000 = -568.
    QTest::newRow("main on a second display: pulled back")
        << true << false << QRect(2000, 40, 820, 570) << QRect(850, 158, 488, 404) << grand
        << QList<int>{830, 118, 820, 570} << QPoint(1432, 158) << true << QList<int>{-568, 118, 820, 570};
    // Docking ignores the stale memory {5,5,5,5} and rewrites it from the docking place.
    QTest::newRow("dropped with Alt: docking place") << false << true << QRect(20, 40, 820, 570)
                                                     << QRect(100, 700, 488, 404) << grand << QList<int>{5, 5, 5, 5}
                                                     << QPoint(850, 158) << true << QList<int>{830, 118, 820, 570};
    // The docking sum 32000 + 820 + 10 passes 32767. The row expects x 0 and an offset of 0 -
    // 32000.
    QTest::newRow("sums beyond 16 bits wrap when stored")
        << false << true << QRect(32000, 40, 820, 570) << QRect(0, 0, 488, 404) << QSize(70000, 1080) << vide
        << QPoint(0, 158) << true << QList<int>{-32000, 118, 820, 570};
  }
  void placer() {
    QFETCH(bool, suivre);
    QFETCH(bool, ancrer);
    QFETCH(QRect, principale);
    QFETCH(QRect, fenetre);
    QFETCH(QSize, ecran);
    QFETCH(QList<int>, memAvant);
    QFETCH(QPoint, attendu);
    QFETCH(bool, deplace);
    QFETCH(QList<int>, memApres);
    // The memory fields are 16-bit, so the columns are cast to qint16. placer updates m in place.
    Memoire m{qint16(memAvant[0]), qint16(memAvant[1]), qint16(memAvant[2]), qint16(memAvant[3])};
    const auto r = RePosCalc::placer(suivre, ancrer, principale, fenetre, ecran, m);
    QCOMPARE(QPoint(r.x, r.y), attendu);
    QCOMPARE(r.deplacer, deplace);
    // Compares the memory after placer has written it, field by field, in the same order as the
    // memAvant columns.
    QCOMPARE((QList<int>{m.DecalageL, m.DecalageT, m.MemWMw, m.MemWMh}), memApres);
  }
};

// QTEST_MAIN supplies main(). The .moc include is needed because this Q_OBJECT class is defined in
// the .cpp.
QTEST_MAIN(TstRePosCalc)
#include "tst_reposcalc.moc"
