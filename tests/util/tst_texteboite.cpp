// What a message box shows of a text too long for the screen, and what it
// keeps for its details.
#include "util/TexteBoite.h"

#include <QtTest>

using Fncts::ColonnesBoite;
using Fncts::LignesBoite;

namespace {
// `n` lines of `largeur` characters, each its own: a line of the box each
// while they are no wider than ColonnesBoite, two up to twice that.
QStringList lignes(qsizetype n, qsizetype largeur = 20) {
  QStringList l;
  for (qsizetype i = 0; i < n; ++i) l << QString::number(i).leftJustified(largeur, u'x');
  return l;
}
QStringList courtes(qsizetype n) { return lignes(n); }
QStringList doubles(qsizetype n) { return lignes(n, ColonnesBoite + 1); }

QString repete(const QString& c, qsizetype n) { return c.repeated(n); }
}  // namespace

class TstTexteBoite : public QObject {
  Q_OBJECT
 private slots:
  void couper_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("montre");  // empty: the text whole, no details
    const QString coupe = QStringLiteral("\n…");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("fewer lines than the box") << courtes(5).join('\n') << QString();
    QTest::newRow("as many lines as the box") << courtes(LignesBoite).join('\n') << QString();
    QTest::newRow("one line more") << courtes(LignesBoite + 1).join('\n')
                                   << courtes(LignesBoite - 1).join('\n') + coupe;
    QTest::newRow("many more") << courtes(500).join('\n') << courtes(LignesBoite - 1).join('\n') + coupe;
    // A long line takes the lines it wraps to.
    QTest::newRow("wrapped lines, as many as the box") << doubles(LignesBoite / 2).join('\n') << QString();
    QTest::newRow("wrapped lines, one more") << doubles(LignesBoite / 2 + 1).join('\n')
                                             << doubles((LignesBoite - 1) / 2).join('\n') + coupe;
    // Whole lines only: a line that does not fit is left out whole.
    QTest::newRow("short lines then a wrapped one") << (courtes(LignesBoite - 1) + doubles(1)).join('\n')
                                                    << courtes(LignesBoite - 1).join('\n') + coupe;
    QTest::newRow("long single line, as long as the box") << repete("x", LignesBoite * ColonnesBoite) << QString();
    QTest::newRow("long single line") << repete("x", LignesBoite * ColonnesBoite + 1)
                                      << repete("x", (LignesBoite - 1) * ColonnesBoite) + coupe;
    // A character of two UTF-16 units is one, and stays whole.
    QTest::newRow("long single line, characters beyond the basic plane")
        << repete(QString::fromUtf16(u"😀"), LignesBoite * ColonnesBoite + 1)
        << repete(QString::fromUtf16(u"😀"), (LignesBoite - 1) * ColonnesBoite) + coupe;
    QTest::newRow("a first line too long, then short ones")
        << repete("x", LignesBoite * ColonnesBoite) + '\n' + courtes(3).join('\n')
        << repete("x", (LignesBoite - 1) * ColonnesBoite) + coupe;
  }
  void couper() {
    QFETCH(QString, texte);
    QFETCH(QString, montre);
    const Fncts::TexteBoite t = Fncts::CouperTexteBoite(texte);
    if (montre.isEmpty()) {
      QCOMPARE(t.montre, texte);
      QVERIFY(t.details.isEmpty());
      return;
    }
    QCOMPARE(t.montre, montre);
    QCOMPARE(t.details, texte);
  }
};

QTEST_GUILESS_MAIN(TstTexteBoite)
#include "tst_texteboite.moc"
