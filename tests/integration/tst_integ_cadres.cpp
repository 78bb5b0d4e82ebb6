// The side windows' frames on a real display with a window manager (the only
// place where a window has a frame around its client area): each window
// opened and closed four times comes back exactly where it was, and where
// its stored frame says, instead of creeping by the height of its title bar.
#include "Programme.h"
#include "tools/WinAlDoss.h"
#include "tools/WinBtmod.h"
#include "tools/WinClDoss.h"
#include "tools/WinIcDoss.h"
#include "util/WindowFrame.h"
#include "windows/WinExt.h"

namespace {

CadreFenetre::Cadre& cadreStocke(const QString& nom) {
  AppReglages& r = App::instance()->reglages();
  if (nom == QLatin1String("WinClDoss")) return r.CadresOutils[QStringLiteral("WinClDoss")];
  if (nom == QLatin1String("WinAlDoss")) return r.CadresOutils[QStringLiteral("WinAlDoss")];
  if (nom == QLatin1String("WinBtmod")) return r.CadresOutils[QStringLiteral("WinBtmod")];
  return r.WExtPos;
}

// The window shown, with its frame from the window manager.
bool cadree(QWidget* w) { return TestSupport::attendreCadre(w); }

}  // namespace

class TstIntegCadres : public QObject {
  Q_OBJECT
  Integ::Programme prog;

  // Opens the window `nom` as the program does and gives its client frame
  // once shown; closes it as the user does.
  QRect ouvrirFermer(const QString& nom) {
    QRect vu;
    if (nom == QLatin1String("WinExt")) {
      TestSupport::pendantModale(nom, [&](QWidget& w) {
        if (cadree(&w)) vu = w.geometry();
        QTest::keyClick(&w, Qt::Key_Escape);
      });
      WinExt::afficher(&prog.win());
      return vu;
    }
    QWidget* w = nom == QLatin1String("WinClDoss")   ? static_cast<QWidget*>(WinClDoss::instance(true))
                 : nom == QLatin1String("WinAlDoss") ? static_cast<QWidget*>(WinAlDoss::instance(true))
                                                     : static_cast<QWidget*>(WinBtmod::instance(true));
    w->show();
    if (cadree(w)) vu = w->geometry();
    QPointer<QWidget> p(w);
    w->close();
    if (!QTest::qWaitFor([&p] { return !p || !p->isVisible(); }, TestSupport::kAttenteMs)) return {};
    return vu;
  }

 private slots:
  void initTestCase() {
    if (qEnvironmentVariableIsEmpty("BM_TEST_X11")) QSKIP("needs a real display with a window manager");
    Seams::installSoundSink();
    prog.demarrer();
  }

  void quatreOuvertures_data() {
    QTest::addColumn<QString>("fenetre");
    for (const char* f : {"WinClDoss", "WinAlDoss", "WinBtmod", "WinExt"}) QTest::newRow(f) << QString::fromLatin1(f);
  }

  void quatreOuvertures() {
    QFETCH(QString, fenetre);
    // A first opening: the fallback place.
    cadreStocke(fenetre) = {-1, -1, 0, 0};
    QList<QRect> vus;
    QList<CadreFenetre::Cadre> stockes;
    for (int i = 0; i < 4; ++i) {
      vus << ouvrirFermer(fenetre);
      QVERIFY2(vus.last().isValid(), "the window did not show with its frame");
      stockes << cadreStocke(fenetre);
    }
    // The client area where the stored frame and the fallback put it, each time.
    const QPoint repli = fenetre == QLatin1String("WinExt") ? QPoint(500, 60) : QPoint(20, 60);
    QCOMPARE(vus.first().topLeft(), repli);
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(vus[i], vus.first());
      QCOMPARE(QPoint(stockes[i][0], stockes[i][1]), repli);
      QCOMPARE(QSize(stockes[i][2], stockes[i][3]), vus.first().size());
    }
    // A place the user moved it to is kept the same way.
    const QPoint ailleurs(333, 222);
    CadreFenetre::Cadre& c = cadreStocke(fenetre);
    c[0] = qint16(ailleurs.x());
    c[1] = qint16(ailleurs.y());
    QCOMPARE(ouvrirFermer(fenetre).topLeft(), ailleurs);
    QCOMPARE(QPoint(cadreStocke(fenetre)[0], cadreStocke(fenetre)[1]), ailleurs);
  }

  // The folder-window appearance window hides and shows again in place.
  void apparenceEnPlace() {
    WinIcDoss* w = WinIcDoss::instance(true);
    w->show();
    QVERIFY(cadree(w));
    const QRect avant = w->geometry();
    for (int i = 0; i < 4; ++i) {
      w->hide();
      QTRY_VERIFY_WITH_TIMEOUT(!w->isVisible(), TestSupport::kAttenteMs);
      w->show();
      QVERIFY(cadree(w));
      QCOMPARE(w->geometry(), avant);
    }
    w->hide();
  }
};

QTEST_MAIN(TstIntegCadres)
#include "tst_integ_cadres.moc"
