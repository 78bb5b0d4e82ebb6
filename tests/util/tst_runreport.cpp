// The end-of-run report of the cleaner and the alias keeper, and the whole
// lines of the checksum-file report.
#include "util/RunReport.h"

#include <QtTest>

namespace {
const QString Pb = QStringLiteral("Il y a eu un ou des problèmes pendant le nettoyage du dossier.");
const QString Marque = QString::fromUtf16(u" … … …\n… … … … …");

// A report line of exactly `n` characters.
QString ligne(const QString& code, int n) {
  QString l = code + u'\t';
  return l + QString(n - l.size(), u'x');
}
}  // namespace

class TstRunReport : public QObject {
  Q_OBJECT
 private slots:
  void vide();
  void textes();
  void montre_data();
  void montre();
  void ligneChemin_data();
  void ligneChemin();
  void montreLignes_data();
  void montreLignes();
};

void TstRunReport::vide() {
  const RapportFin::Textes t = RapportFin::construire({}, Pb);
  QVERIFY(t.vide());
  QVERIFY(t.message.isEmpty() && t.explication.isEmpty() && t.pressePapiers.isEmpty());
}

void TstRunReport::textes() {
  // Sorted, whatever the order met: every #E1 before every #E2.
  const QStringList lignes{QString::fromUtf16(u" • #E2\t/a/Icon\r"), QString::fromUtf16(u" • #E1\t/b/"), QString::fromUtf16(u" • #E2\t/a/.DS_Store"),
                           QString::fromUtf16(u" • #E1\t/a/")};
  const RapportFin::Textes t = RapportFin::construire(lignes, Pb);
  const QString complet =
      QString::fromUtf16(u" • #E1\t/a/\n • #E1\t/b/\n • #E2\t/a/.DS_Store\n • #E2\t/a/Icon\r");
  QVERIFY(!t.vide());
  QCOMPARE(t.complet, complet);
  QCOMPARE(t.message, Pb + "\nVoir FAQ.");
  // Short enough to be shown whole, names as they are (the CR of "Icon" too).
  QCOMPARE(t.explication, complet);
  QCOMPARE(t.pressePapiers, "Voir FAQ.\n" + complet);
}

void TstRunReport::montre_data() {
  QTest::addColumn<QString>("complet");
  QTest::addColumn<QString>("explication");
  const QString l200 = ligne(QString::fromUtf16(u" • #R1"), 200);
  QTest::newRow("200 characters, whole") << l200 << l200;
  const QString l201 = ligne(QString::fromUtf16(u" • #R1"), 201);
  QTest::newRow("201 characters, cut") << l201 << l201.left(200) + Marque;
  // A cut that ends with a line end drops that one line end.
  const QString deux = ligne(QString::fromUtf16(u" • #E1"), 199) + "\n" + ligne(QString::fromUtf16(u" • #E2"), 50);
  QTest::newRow("cut on a line end") << deux << deux.left(199) + Marque;
  const QString deuxFins = ligne(QString::fromUtf16(u" • #E1"), 198) + "\n\n" + ligne(QString::fromUtf16(u" • #E2"), 50);
  QTest::newRow("only one line end dropped") << deuxFins << deuxFins.left(199) + Marque;
  // Characters are counted whole: 200 emoji are 400 UTF-16 units, never split.
  const QString emoji = QString::fromUtf16(u"😀").repeated(201);
  QTest::newRow("200 emoji and one more") << emoji << QString::fromUtf16(u"😀").repeated(200) + Marque;
  QTest::newRow("200 emoji") << emoji.left(400) << emoji.left(400);
}

void TstRunReport::montre() {
  QFETCH(QString, complet);
  QFETCH(QString, explication);
  QCOMPARE(RapportFin::montre(complet), explication);
  const RapportFin::Textes t = RapportFin::construire({complet}, Pb);
  QCOMPARE(t.explication, explication);
  QCOMPARE(t.pressePapiers, "Voir FAQ.\n" + complet);  // never cut
}

// A long path loses its middle, never the words around it; the line is then
// exactly as long as the box shows, characters counted whole.
void TstRunReport::ligneChemin_data() {
  QTest::addColumn<QString>("chemin");
  QTest::addColumn<QString>("attendu");  // the path as the line shows it
  const QString debut = QStringLiteral("Non traité : "), fin = QStringLiteral(" (arrêté avant d'être traité)");
  const qsizetype place = RapportFin::LongueurMontree - debut.size() - fin.size();
  const QString juste = "/" + QString(place - 1, u'a');
  QTest::newRow("fits") << juste << juste;
  const QString long_ = "/" + QString(100, u'a') + "/" + QString(100, u'b') + "/fichier.txt";
  const qsizetype tete = (place - 1) / 2, queue = place - 1 - tete;
  QTest::newRow("one too many") << juste + "z" << juste.left(tete) + u'…' + (juste + "z").right(queue);
  QTest::newRow("long: start and name kept") << long_ << long_.left(tete) + u'…' + long_.right(queue);
  // Emoji are two UTF-16 units each: never split, each counted as one.
  const QString e = QString::fromUtf16(u"😀");
  const QString emoji = e.repeated(place + 1);
  QTest::newRow("emoji") << emoji << e.repeated(tete) + u'…' + e.repeated(queue);
}

void TstRunReport::ligneChemin() {
  QFETCH(QString, chemin);
  QFETCH(QString, attendu);
  const QString debut = QStringLiteral("Non traité : "), fin = QStringLiteral(" (arrêté avant d'être traité)");
  const QString l = RapportFin::ligneChemin(debut, chemin, fin);
  QCOMPARE(l, debut + attendu + fin);
  QVERIFY(l.toUcs4().size() <= RapportFin::LongueurMontree);
  // Words longer than the box keep them whole all the same, with "…" for the path.
  const QString mots(RapportFin::LongueurMontree, u'x');
  QCOMPARE(RapportFin::ligneChemin(mots, chemin, fin), mots + u'…' + fin);
}

// Whole lines, sorted, as many as the box holds; never a line cut.
void TstRunReport::montreLignes_data() {
  QTest::addColumn<QStringList>("lignes");
  QTest::addColumn<QString>("explication");
  const QString a = ligne("A", 99), b = ligne("B", 100), c = ligne("C", 10);
  QTest::newRow("none") << QStringList{} << QString();
  QTest::newRow("200 characters in two lines") << QStringList{b, a} << a + "\n" + b;
  QTest::newRow("the third left out") << QStringList{c, b, a} << a + "\n" + b + Marque;
  // A line that does not fit ends the shown part, even when a later one would.
  const QString d = ligne("B", 150);
  QTest::newRow("no line after a left-out one") << QStringList{c, d, a} << a + Marque;
  const QString l200 = ligne("A", 200);
  QTest::newRow("one line of 200, and more") << QStringList{l200, c} << l200 + Marque;
  const QString l201 = ligne("A", 201);
  QTest::newRow("a first line too long is cut") << QStringList{l201} << l201.left(200) + Marque;
}

void TstRunReport::montreLignes() {
  QFETCH(QStringList, lignes);
  QFETCH(QString, explication);
  QCOMPARE(RapportFin::montreLignes(lignes), explication);
}

QTEST_MAIN(TstRunReport)
#include "tst_runreport.moc"
