// Path-label layout with a measure whose widths are known: the breaks, the
// size choice, and what each window keeps between two writes.
#include "util/PathLabelLayout.h"
#include "util/PathLabelState.h"

#include <QtTest>

namespace {

// Widths at 12 points, in pixels; other sizes scale with the size.
// "a" 10, "i" 2, "W" 30, a combining accent 1, anything else 10; an emoji
// (two UTF-16 units, one character) 20.
qreal largeur12(char32_t c) {
  switch (c) {
    case U'i': return 2;
    case U'W': return 30;
    case U'\u0301': return 1;
    case U'😀': return 20;
    default: return 10;
  }
}

qreal mesurer(QStringView t, int taille) {
  qreal l = 0;
  for (char32_t c : t.toUcs4()) l += largeur12(c);
  return l * taille / 12.0;
}

int appels = 0;
MiseEnPageChemin::Mesure mesure() {
  return [](QStringView t, int taille) {
    ++appels;
    return mesurer(t, taille);
  };
}

// Every character 10 pixels wide at any size.
MiseEnPageChemin::Mesure mesureFixe() {
  return [](QStringView t, int) { return 10.0 * t.toUcs4().size(); };
}

QList<int> longueurs(const QStringList& lignes) {
  QList<int> l;
  for (const QString& s : lignes) l << int(s.size());
  return l;
}

}  // namespace

class TstPathLabelLayout : public QObject {
  Q_OBJECT
 private slots:
  void mettreEnPage_data();
  void mettreEnPage();
  void caracteresEntiers();
  void paireMesureeEnEntier();
  void uneMesureParCaractere();
  void etat();
  void etatParFenetre();
};

void TstPathLabelLayout::mettreEnPage_data() {
  QTest::addColumn<QString>("texte");
  QTest::addColumn<int>("largeurLabel");
  QTest::addColumn<int>("taille");
  QTest::addColumn<QList<int>>("lignes");
  QTest::addColumn<bool>("reliquatVide");

  // Alias keeper: label 457, usable 452; permissions: label 361, usable 356;
  // cleaner: label 357, usable 352. Base 12 points, reduced 9.
  const QString a45 = QString(45, u'a');
  QTest::newRow("alias: 450 px, one line") << a45 << 457 << 12 << QList<int>{45} << false;
  QTest::newRow("alias: exactly 452 px, one line") << a45 + "i" << 457 << 12 << QList<int>{46} << false;
  QTest::newRow("alias: 454 px, two lines") << a45 + "ii" << 457 << 12 << QList<int>{46, 1} << false;
  QTest::newRow("alias: 400 px, one line") << QString(40, u'a') << 457 << 12 << QList<int>{40} << false;
  QTest::newRow("permissions: 400 px, two lines") << QString(40, u'a') << 361 << 12 << QList<int>{35, 5} << false;
  QTest::newRow("cleaner: 400 px, two lines") << QString(40, u'a') << 357 << 12 << QList<int>{35, 5} << false;
  // Exactly twice the usable width keeps the base size (three lines here,
  // the first ending early); any wider goes to 9 points.
  QTest::newRow("alias: exactly 904 px, base size") << QString(90, u'a') + "ii" << 457 << 12
                                                    << QList<int>{45, 46, 1} << false;
  QTest::newRow("alias: 910 px, reduced") << QString(91, u'a') << 457 << 9 << QList<int>{60, 31} << false;
  QTest::newRow("reduced, as many lines as needed") << QString(300, u'a') << 457 << 9
                                                    << QList<int>{60, 60, 60, 60, 60} << false;
  QTest::newRow("empty") << QString() << 457 << 12 << QList<int>{} << false;
  // A character wider than the line takes a line of its own; the last one
  // alone leaves nothing behind it (the internal check).
  QTest::newRow("wide character inside") << "iWi" << 25 << 12 << QList<int>{1, 1, 1} << false;
  QTest::newRow("wide last character") << "iiW" << 25 << 12 << QList<int>{2, 1} << true;
  QTest::newRow("label of 5 px") << "ab" << 5 << 9 << QList<int>{1, 1} << true;
  QTest::newRow("label narrower than 5 px") << "a" << 3 << 9 << QList<int>{1} << true;
  // Markup and "&" are plain characters of the path.
  QTest::newRow("markup and &") << "/<b>x</b>/a&b/" << 457 << 12 << QList<int>{14} << false;
}

void TstPathLabelLayout::mettreEnPage() {
  QFETCH(QString, texte);
  QFETCH(int, largeurLabel);
  QFETCH(int, taille);
  QFETCH(QList<int>, lignes);
  QFETCH(bool, reliquatVide);
  const int utile = MiseEnPageChemin::largeurUtile(largeurLabel);
  QCOMPARE(utile, largeurLabel - 5);
  const MiseEnPageChemin::Resultat r = MiseEnPageChemin::mettreEnPage(texte, utile, 12, mesure());
  QCOMPARE(r.taille, taille);
  QCOMPARE(longueurs(r.lignes), lignes);
  QCOMPARE(r.reliquatVide, reliquatVide);
  QCOMPARE(r.lignes.join(QString()), texte);
  QCOMPARE(r.texte(), r.lignes.join(u'\n') + (reliquatVide ? "\n" : ""));
  // Every line fits, unless it is one character; each is the longest that fits.
  for (qsizetype k = 0; k < r.lignes.size(); ++k) {
    const QString& l = r.lignes[k];
    QVERIFY(l.size() == 1 || mesurer(l, r.taille) <= utile);
    if (k + 1 < r.lignes.size()) QVERIFY(mesurer(l + r.lignes[k + 1].front(), r.taille) > utile);
  }
}

void TstPathLabelLayout::caracteresEntiers() {
  // 25 characters of 10 px at the size used, 100 px usable: 250 px is more
  // than two lines, so the size drops; the lines hold 10, 10 and 5.
  MiseEnPageChemin::Resultat r = MiseEnPageChemin::mettreEnPage(QString(25, u'x'), 100, 12, mesureFixe());
  QCOMPARE(r.taille, 9);
  QCOMPARE(longueurs(r.lignes), (QList<int>{10, 10, 5}));

  // A letter and its accent, and an emoji, stay whole where a break by
  // UTF-16 units would split them.
  const QString accent = QString(9, u'a') + QString::fromUtf16(u"e\u0301") + "b";  // 9 a + é = 101 px
  r = MiseEnPageChemin::mettreEnPage(accent, 100, 12, mesure());
  QCOMPARE(r.lignes, (QStringList{QString(9, u'a'), QString::fromUtf16(u"e\u0301b")}));
  const QString emoji = QString(9, u'a') + QString::fromUtf16(u"😀");  // 110 px
  r = MiseEnPageChemin::mettreEnPage(emoji, 100, 12, mesure());
  QCOMPARE(r.lignes, (QStringList{QString(9, u'a'), QString::fromUtf16(u"😀")}));
}

void TstPathLabelLayout::paireMesureeEnEntier() {
  // A font whose text draws wider than its characters side by side (1 px
  // between two characters): the summed widths would put 10 characters on a
  // line of 109 px; the measured line keeps 9 (98 px).
  auto espacee = [](QStringView t, int) {
    const qsizetype n = t.toUcs4().size();
    return 10.0 * n + (n > 0 ? n - 1 : 0);
  };
  const MiseEnPageChemin::Resultat r = MiseEnPageChemin::mettreEnPage(QString(20, u'a'), 100, 12, espacee);
  QCOMPARE(longueurs(r.lignes), (QList<int>{9, 9, 2}));
}

void TstPathLabelLayout::uneMesureParCaractere() {
  // A long path is measured once whole, once per distinct character and once
  // per line, never once per prefix.
  QString chemin;
  while (chemin.size() < 4096) chemin += "/Documents/Photos 2023/";
  chemin.truncate(4096);
  appels = 0;
  const MiseEnPageChemin::Resultat r = MiseEnPageChemin::mettreEnPage(chemin, 452, 12, mesure());
  QCOMPARE(r.taille, 9);
  QCOMPARE(r.lignes.join(QString()), chemin);
  QVERIFY2(appels <= 1 + 20 + r.lignes.size(), qPrintable(QString::number(appels)));
}

void TstPathLabelLayout::etat() {
  EtatLibelleChemin e;
  // An empty text before any write: an empty label.
  MiseEnPageChemin::Resultat r = e.ecrire(QString(), 457, 12.7, mesure());
  QVERIFY(r.lignes.isEmpty());
  QCOMPARE(e.tailleBase(), 12);  // read once, the fraction dropped

  r = e.ecrire(QString(40, u'a'), 457, 12, mesure());
  QCOMPARE(longueurs(r.lignes), QList<int>{40});
  // After a change of width, an empty text lays the same path out again;
  // twice gives the same result.
  r = e.ecrire(QString(), 361, 12, mesure());
  QCOMPARE(longueurs(r.lignes), (QList<int>{35, 5}));
  r = e.ecrire(QString(), 361, 12, mesure());
  QCOMPARE(longueurs(r.lignes), (QList<int>{35, 5}));
  QCOMPARE(e.texte(), QString(40, u'a'));

  // The label's size as set by a long path never becomes the base.
  r = e.ecrire(QString(100, u'a'), 457, 12, mesure());
  QCOMPARE(r.taille, 9);
  r = e.ecrire("/court/", 457, 9, mesure());
  QCOMPARE(r.taille, 12);
  QCOMPARE(e.tailleBase(), 12);

  // A name holding a line end is kept as it is for the next layout.
  e.ecrire("/a\nb/", 457, 12, mesure());
  QCOMPARE(e.texte(), QString("/a\nb/"));
  QCOMPARE(e.ecrire(QString(), 457, 12, mesure()).lignes.join(QString()), QString("/a\nb/"));
}

void TstPathLabelLayout::etatParFenetre() {
  // Each window has its own: an empty text lays out that window's last path.
  EtatLibelleChemin alias, permissions;
  alias.ecrire("/alias/", 457, 12, mesure());
  permissions.ecrire("/droits/", 361, 12, mesure());
  QCOMPARE(alias.ecrire(QString(), 457, 12, mesure()).lignes, QStringList{"/alias/"});
  QCOMPARE(permissions.ecrire(QString(), 361, 12, mesure()).lignes, QStringList{"/droits/"});
}

QTEST_MAIN(TstPathLabelLayout)
#include "tst_pathlabellayout.moc"
