// A form grown to its captions' font: the least growth across and down that
// shows the widest caption whole, the whole layout grown alike (controls in
// a group box meet those outside as designed), fixed forms fixed at their
// grown size, anchored forms grown with their anchors, and the growth again
// when the font changes, keeping a size the user gave the window.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOption>
#include <QtTest>

#include "widgets/Ancrage.h"
#include "widgets/AncrageForm.h"
#include "widgets/EchelleForme.h"
#include "widgets/GroupeRadio.h"
#include "tests/support/TestSupport.h"

namespace {
QRect dansFenetre(QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }
// The room the style gives a check box's caption.
int place(QCheckBox* c) {
  QStyleOptionButton o;
  o.initFrom(c);
  return c->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, c).width();
}
}  // namespace

class TstEchelleForme : public QObject {
  Q_OBJECT
 private slots:
  void init() { QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9)); }

  // A fixed form: the caption that needs most sets the growth; every frame
  // grows alike, in the window's coordinates.
  void formeFixe() {
    QWidget f;
    f.setFixedSize(300, 120);
    auto* c = new QCheckBox(QStringLiteral("Une légende bien plus longue que sa place"), &f);
    c->setGeometry(10, 10, 120, 20);
    auto* g = new QGroupBox(QStringLiteral("Boîte"), &f);
    g->setGeometry(10, 40, 200, 70);
    auto* dedans = new QPushButton(QStringLiteral("OK"), g);
    dedans->setGeometry(20, 30, 60, 20);  // at 30, 70 in the window
    auto* dehors = new QPushButton(QStringLiteral("Non"), &f);
    dehors->setGeometry(90, 70, 60, 20);  // meets it on its right
    auto* cache = new QLabel(QString(200, u'x'), &f);  // hidden: its caption does not count
    cache->setGeometry(0, 0, 16, 16);
    cache->hide();
    auto* donnee = new QLabel(QString(100, u'y'), &f);  // data, not a caption
    donnee->setGeometry(200, 10, 40, 20);
    EchelleForme::sansMesure(donnee);

    const EchelleForme* e = EchelleForme::installer(&f);
    const double kx = e->facteurX(), ky = e->facteurY();
    QVERIFY(kx > 1.5);
    QCOMPARE(ky, 1.0);
    // Just enough: the check box's caption shows whole, with a pixel or two to spare.
    const int texte = c->fontMetrics().horizontalAdvance(c->text());
    QVERIFY(texte <= place(c));
    QVERIFY(texte >= place(c) - 4);
    QCOMPARE(f.size(), Ancrage::echelle(QSize(300, 120), kx, ky));
    QCOMPARE(f.minimumSize(), f.maximumSize());
    QCOMPARE(dansFenetre(dedans), Ancrage::echelle(QRect(30, 70, 60, 20), kx, ky));
    QCOMPARE(dansFenetre(dedans).right() + 1, dansFenetre(dehors).left());
    QCOMPARE(cache->geometry(), Ancrage::echelle(QRect(0, 0, 16, 16), kx, ky));  // grown all the same
  }

  // A resizable form with anchors, with radio items: it grows with the font,
  // its anchors keep working, and a size the user gave it stays when the
  // font changes again.
  void formeAncreeSuitLaPolice() {
    QWidget f;
    f.setMinimumSize(200, 100);
    f.resize(240, 150);
    auto* a = new AncrageForm(&f);
    auto* l = new QLabel(QStringLiteral("Étiquette"), &f);
    a->ancrer(l, {10, 10, 80, 20}, Qt::LeftEdge | Qt::TopEdge, QSize(240, 150));
    auto* b = new QPushButton(QStringLiteral("Traiter"), &f);
    a->ancrer(b, {150, 120, 80, 20}, Qt::RightEdge | Qt::BottomEdge, QSize(240, 150));
    auto* r = new GroupeRadio(&f);
    r->setItems(QStringList{QStringLiteral("Un"), QStringLiteral("Deux")});
    a->ancrer(r, {10, 40, 100, 42}, Qt::LeftEdge | Qt::TopEdge, QSize(240, 150));

    EchelleForme* e = EchelleForme::installer(&f, a);
    QCOMPARE(e->facteurX(), 1.0);
    QCOMPARE(f.size(), QSize(240, 150));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f, TestSupport::kAttenteMs));
    f.resize(400, 300);  // the user's size
    QCOMPARE(b->geometry().bottomRight(), QPoint(400 - 10 - 1, 300 - 10 - 1));

    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 16));
    QTRY_VERIFY_WITH_TIMEOUT(e->facteurX() > 1.1, TestSupport::kAttenteMs);
    const double kx = e->facteurX(), ky = e->facteurY();
    QVERIFY(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width());
    QCOMPARE(f.minimumSize(), Ancrage::echelle(QSize(200, 100), kx, ky));
    QCOMPARE(f.size(), QSize(400, 300).expandedTo(f.minimumSize()));
    // Anchored to the right and bottom: at its grown distance from them.
    const QRect coin = Ancrage::echelle(QRect(150, 120, 80, 20), kx, ky);
    const QSize dessin = Ancrage::echelle(QSize(240, 150), kx, ky);
    QCOMPARE(f.width() - b->geometry().right(), dessin.width() - coin.right());
    QCOMPARE(f.height() - b->geometry().bottom(), dessin.height() - coin.bottom());
    // The radio items grow down with the form.
    QCOMPARE(r->bouton(1)->y(), qRound(GroupeRadio::PasItems * ky));
  }
};

QTEST_MAIN(TstEchelleForme)
#include "tst_echelleforme.moc"
