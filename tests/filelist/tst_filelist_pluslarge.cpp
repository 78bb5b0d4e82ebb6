// The widest extension of the list kept as rows come, change and go: a text
// held by several rows stays until its last row goes, the widest is found
// again among the others, and a new measure (a new font) measures again.
#include <QtTest>

#include "mainwindow/filelist/PlusLargeTexte.h"

class TstFileListPlusLarge : public QObject {
  Q_OBJECT
 private slots:
  void suitLesRangees() {
    int mesures = 0;
    PlusLargeTexte p;
    p.setMesure([&mesures](const QString& t) {
      ++mesures;
      return int(t.size()) * 10;
    });
    QCOMPARE(p.largeur(), 0);
    p.ajouter(".txt");
    p.ajouter(".docbook");
    p.ajouter(".docbook");
    p.ajouter(QString());  // a row without extension
    QCOMPARE(p.largeur(), 80);
    QCOMPARE(mesures, 2);  // each distinct text once
    p.retirer(".docbook");
    QCOMPARE(p.largeur(), 80);  // still held by a row
    p.remplacer(".docbook", ".md");
    QCOMPARE(p.largeur(), 40);
    p.remplacer(".txt", ".txt");  // no change, no measure
    QCOMPARE(mesures, 3);
    p.retirer(".absent");
    QCOMPARE(p.largeur(), 40);
    // Another font: every distinct text again.
    p.setMesure([](const QString& t) { return int(t.size()) * 7; });
    QCOMPARE(p.largeur(), 28);
    p.vider();
    QCOMPARE(p.largeur(), 0);
    p.ajouter(".c");
    QCOMPARE(p.largeur(), 14);
  }
};

QTEST_MAIN(TstFileListPlusLarge)
#include "tst_filelist_pluslarge.moc"
