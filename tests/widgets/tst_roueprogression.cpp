// The busy wheel: it turns only while visible, each step changes the drawing
// until a full turn comes back to the start, in the palette's text colour.
#include <QImage>

#include "tests/support/TestSupport.h"
#include "widgets/RoueProgression.h"

class TstRoueProgression : public QObject {
  Q_OBJECT
 private slots:
  // The wheel counts as turning only when it is really on screen: its own visible flag is not
  // enough while its window is hidden.
  void tourneSeulementVisible() {
    QWidget fenetre;
    fenetre.resize(100, 100);
    auto* roue = new RoueProgression(&fenetre);
    roue->setGeometry(10, 10, 16, 16);
    // Hidden before the window is shown, so the wheel starts off screen and must not turn at
    // first.
    roue->setVisible(false);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre, TestSupport::kAttenteMs));
    QVERIFY(!roue->tourne());

    roue->setVisible(true);
    QVERIFY(roue->tourne());
    fenetre.hide();  // the wheel stays "visible" to its parent but is off screen
    QVERIFY(!roue->tourne());
    fenetre.show();
    QVERIFY(roue->tourne());
    roue->setVisible(false);
    QVERIFY(!roue->tourne());
  }

  // No step is called here: only the wheel's own timer can change pas(), and QTRY keeps processing
  // events until it does or kAttenteMs passes.
  void laMinuterieFaitTourner() {
    RoueProgression roue;
    roue.resize(16, 16);
    roue.show();
    const int depart = roue.pas();
    QTRY_VERIFY_WITH_TIMEOUT(roue.pas() != depart, TestSupport::kAttenteMs);
  }

  void chaquePasChangeLeDessin() {
    RoueProgression roue;
    roue.resize(64, 64);
    // grab() paints the wheel without showing it, so each step below comes only from avancer().
    const QImage depart = roue.grab().toImage();
    QImage precedente = depart;
    // Steps 1 to Rayons - 1 must each differ from the one before and from the start; step Rayons
    // wraps pas() back to 0.
    for (int i = 1; i < RoueProgression::Rayons; ++i) {
      roue.avancer();
      const QImage image = roue.grab().toImage();
      QVERIFY2(image != precedente, qPrintable(QString::number(i)));
      QVERIFY2(image != depart, qPrintable(QString::number(i)));
      precedente = image;
    }
    roue.avancer();
    QCOMPARE(roue.pas(), 0);
    QCOMPARE(roue.grab().toImage(), depart);  // a full turn
  }

  void couleurDuTexte_data() {
    QTest::addColumn<QColor>("fond");
    QTest::addColumn<QColor>("texte");
    QTest::newRow("clair") << QColor(239, 239, 239) << QColor(20, 20, 20);
    QTest::newRow("sombre") << QColor(45, 45, 48) << QColor(230, 230, 230);
    QTest::newRow("coloré") << QColor(255, 255, 255) << QColor(200, 30, 30);
  }
  void couleurDuTexte() {
    QFETCH(QColor, fond);
    QFETCH(QColor, texte);
    QPalette p;
    p.setColor(QPalette::Window, fond);
    p.setColor(QPalette::WindowText, texte);
    // With green as the Text colour, a wheel drawn in that role would push green above the cap
    // checked below, e.g. 255 against 239 for "clair".
    p.setColor(QPalette::Text, Qt::green);  // not the wheel's colour
    RoueProgression roue;
    roue.setPalette(p);
    roue.resize(64, 64);
    const QImage image = roue.grab().toImage();
    // Near means the red, green and blue differences add up to at most 12.
    auto proche = [](QColor a, QColor b) {
      return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) <= 12;
    };
    int pleins = 0, fondus = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // Pixels near neither colour are blends, counted as the fading spokes.
        if (proche(c, texte)) ++pleins;
        else if (!proche(c, fond)) ++fondus;
        QVERIFY(c.green() <= qMax(fond.green(), texte.green()));
      }
    QVERIFY(pleins > 0);  // the bright spoke
    QVERIFY(fondus > pleins);  // the fading ones
  }
};

QTEST_MAIN(TstRoueProgression)
#include "tst_roueprogression.moc"
