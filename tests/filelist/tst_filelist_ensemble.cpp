// The list's set of display paths and their rows against QHash as a
// reference: random runs of adds, renumberings, removals and lookups on a
// small set (long probe runs, wrap-around, removals in the middle of a run),
// then growth from empty and after clearing.
#include <QHash>
#include <QRandomGenerator>
#include <QtTest>

#include "mainwindow/filelist/EnsembleTextes.h"

class TstFileListEnsemble : public QObject {
  Q_OBJECT
 private slots:
  void sameAsQHash_data() {
    QTest::addColumn<int>("pool");
    QTest::addColumn<int>("reserve");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("40 texts, grown from empty") << 40 << 0 << 1u;
    QTest::newRow("3000 texts, grown from empty") << 3000 << 0 << 2u;
    QTest::newRow("3000 texts, reserved") << 3000 << 5000 << 3u;
  }
  void sameAsQHash() {
    QFETCH(int, pool);
    QFETCH(int, reserve);
    QFETCH(quint32, seed);
    QRandomGenerator rnd(seed);
    QStringList textes;
    for (int i = 0; i < pool; ++i)
      textes << QStringLiteral("/home/user/Photos/2009/mars/dossier_%1/IMG_%2.JPG").arg(i % 7).arg(i);
    textes << QString() << QStringLiteral("é/ü/✓");
    EnsembleTextes e;
    QHash<QString, quint32> ref;
    if (reserve) e.reserver(size_t(reserve));
    for (int op = 0; op < 40000; ++op) {
      const QString& t = textes[int(rnd.bounded(quint32(textes.size())))];
      const quint32 no = quint32(op + 1);
      switch (rnd.bounded(11)) {
        case 0: case 1: case 2: case 3: {
          const bool neuf = !ref.contains(t);
          if (neuf) ref.insert(t, no);
          QCOMPARE(e.inserer(t, no), neuf);
          break;
        }
        case 4:
          ref.insert(t, no);
          e.placer(t, no);
          break;
        case 5: case 6: case 7:
          QCOMPARE(e.retirer(t), ref.remove(t));
          break;
        default:
          QCOMPARE(e.contient(t), ref.contains(t));
          QCOMPARE(e.numero(t), ref.value(t, 0));
      }
      QCOMPARE(e.taille(), size_t(ref.size()));
      if (op == 20000) {
        e.vider();
        ref.clear();
      }
    }
    for (const QString& t : textes) QCOMPARE(e.numero(t), ref.value(t, 0));
    // Everything removed leaves an empty set that still works.
    for (const QString& t : textes) e.retirer(t);
    QCOMPARE(e.taille(), size_t(0));
    QVERIFY(!e.contient(textes.first()));
    QVERIFY(e.inserer(textes.first()));
    QVERIFY(e.contient(textes.first()));
  }

  void emptySetAnswersWithoutSlots() {
    EnsembleTextes e;
    QVERIFY(!e.contient(QStringLiteral("a")));
    QCOMPARE(e.numero(QStringLiteral("a")), 0u);
    QVERIFY(!e.retirer(QStringLiteral("a")));
    e.vider();
    QVERIFY(e.inserer(QStringLiteral("a")));
    QVERIFY(!e.inserer(QStringLiteral("a")));
    QCOMPARE(e.taille(), size_t(1));
  }
};

QTEST_GUILESS_MAIN(TstFileListEnsemble)
#include "tst_filelist_ensemble.moc"
