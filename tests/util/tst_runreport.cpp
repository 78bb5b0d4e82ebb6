// The end-of-run report of the cleaner and the alias keeper.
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

QTEST_MAIN(TstRunReport)
#include "tst_runreport.moc"
