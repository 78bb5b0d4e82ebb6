// The path label on a real QLabel: the label's own font measures, the size
// and lines are applied, and the text shows exactly as the path is named.
#include "widgets/PathLabel.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QtTest>

#include "platform/Seams.h"

namespace {
// The alias keeper's label: 457 x 40, 12 points.
std::unique_ptr<QLabel> label(int largeur = 457) {
  auto l = std::make_unique<QLabel>();
  QFont f = l->font();
  f.setPointSize(12);
  l->setFont(f);
  l->resize(largeur, 40);
  LibelleChemin::preparer(*l);
  return l;
}

qreal largeur(const QLabel& l, const QString& t, int taille) {
  QFont f = l.font();
  f.setPointSize(taille);
  return QFontMetricsF(f, &l).horizontalAdvance(t);
}
}  // namespace

class TstPathLabel : public QObject {
  Q_OBJECT
 private slots:
  void init() { Seams::resetAll(); }
  void cheminCourt();
  void cheminLong();
  void texteTelQuel();
  void redimension();
  void reliquatVide();
};

void TstPathLabel::cheminCourt() {
  auto l = label();
  EtatLibelleChemin e;
  LibelleChemin::ecrire(*l, e, "/home/moi/Photos/");
  QCOMPARE(l->text(), QString("/home/moi/Photos/"));
  QCOMPARE(l->font().pointSize(), 12);
  QCOMPARE(l->textFormat(), Qt::PlainText);
  QVERIFY(!l->wordWrap());
  QCOMPARE(LibelleChemin::mesure(*l)(u"/home/moi/", 12), largeur(*l, "/home/moi/", 12));
}

void TstPathLabel::cheminLong() {
  // Wider than two lines at 12 points: 9 points, every line fits the usable
  // width, and the lines give the path back.
  auto l = label();
  EtatLibelleChemin e;
  QString chemin;
  while (largeur(*l, chemin, 12) <= 2 * 452) chemin += "/Documents/Photos de vacances 2023";
  LibelleChemin::ecrire(*l, e, chemin);
  QCOMPARE(l->font().pointSize(), 9);
  const QStringList lignes = l->text().split(u'\n');
  QVERIFY(lignes.size() >= 2);
  QCOMPARE(lignes.join(QString()), chemin);
  for (const QString& ligne : lignes) QVERIFY(largeur(*l, ligne, 9) <= 452);

  // A short path afterwards: back to the base size.
  LibelleChemin::ecrire(*l, e, "/a/");
  QCOMPARE(l->font().pointSize(), 12);
  QCOMPARE(e.tailleBase(), 12);
}

void TstPathLabel::texteTelQuel() {
  // Markup shows as typed and one "&" as one "&": the label draws every
  // character of the text (a rich or mnemonic reading would draw fewer).
  auto l = label();
  EtatLibelleChemin e;
  for (const QString& chemin : {QString("/<b>x</b>/"), QString("/a&b/"), QString("/&&/")}) {
    LibelleChemin::ecrire(*l, e, chemin);
    QCOMPARE(l->text(), chemin);
    QLabel brut;
    brut.setFont(l->font());
    brut.setTextFormat(Qt::PlainText);
    brut.setText(QString(chemin).remove(u'&').remove("<b>").remove("</b>"));
    QVERIFY2(l->sizeHint().width() > brut.sizeHint().width(), qPrintable(chemin));
  }
}

void TstPathLabel::redimension() {
  // A resize writes an empty text: the same path, laid out for the new width.
  auto l = label();
  EtatLibelleChemin e;
  QString chemin = "/";
  while (largeur(*l, chemin, 12) <= 400) chemin += "dossier/";
  LibelleChemin::ecrire(*l, e, chemin);
  QCOMPARE(l->text().count(u'\n'), 0);
  l->resize(361, 40);
  LibelleChemin::ecrire(*l, e, QString());
  QCOMPARE(l->text().count(u'\n'), 1);
  QCOMPARE(l->text().remove(u'\n'), chemin);
  QVERIFY(Seams::shownMessages().isEmpty());
}

void TstPathLabel::reliquatVide() {
  // A label too narrow for the last character: the internal check, and the
  // lines laid out so far, ending with a line end.
  auto l = label(4);
  EtatLibelleChemin e;
  LibelleChemin::ecrire(*l, e, "ab");
  QCOMPARE(l->text(), QString("a\nb\n"));
  QCOMPARE(Seams::shownMessages().size(), 1);
  QCOMPARE(Seams::shownMessages().first().message,
           QString("Error ! Please contact the authors.\nEcrireStText, CeDossPath shouldn't be '' !"));
}

QTEST_MAIN(TstPathLabel)
#include "tst_pathlabel.moc"
