// Cutting a text at its "¿%" placeholders, and filling them.
#include <QtTest>

#include "platform/Seams.h"
#include "util/FracTexte.h"

// Table-driven checks of Fncts::FracTexte, which returns the numbered piece of a text cut at its
// "¿%" placeholders, and of Fncts::FracRemplir, which fills those placeholders in order; errors
// are caught through Seams instead of a real box.
class TstFracTexte : public QObject {
  Q_OBJECT
 private slots:
  // Clears what Seams recorded, so each test's count of shown messages starts at zero; horsLimites
  // expects exactly one per row.
  void cleanup() { Seams::resetAll(); }

  // Pieces count from 1, and a text with n placeholders has n+1 pieces, some of them empty: in
  // "a¿%¿%b", piece 2 is the empty string between the two placeholders. Only the two characters
  // together cut the text, as the last row shows.
  void pieces_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("partie");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("first") << "a¿%b¿%c" << 1 << "a";
    QTest::newRow("middle") << "a¿%b¿%c" << 2 << "b";
    QTest::newRow("last") << "a¿%b¿%c" << 3 << "c";
    QTest::newRow("leading placeholder") << "¿%x" << 1 << "";
    QTest::newRow("trailing placeholder") << "x¿%" << 2 << "";
    QTest::newRow("side by side") << "a¿%¿%b" << 2 << "";
    QTest::newRow("no placeholder") << "‡Traiter" << 1 << "‡Traiter";
    QTest::newRow("empty text") << "" << 1 << "";
    QTest::newRow("spaces and line ends kept") << " a \r¿%\n b " << 1 << " a \r";
    QTest::newRow("lone characters are not a placeholder") << "50% ¿ %¿%x" << 1 << "50% ¿ %";
  }
  void pieces() {
    QFETCH(QString, texte);
    QFETCH(int, partie);
    QFETCH(QString, attendu);
    QCOMPARE(Fncts::FracTexte(texte, qint16(partie)), attendu);
    // A piece within range never raises the developer box.
    QVERIFY(Seams::shownMessages().isEmpty());
  }

  void horsLimites_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("partie");
    // "a¿%b¿%c" has three pieces, so 4 and 0 are both outside; a text with no placeholder has only
    // piece 1.
    QTest::newRow("beyond the last") << "a¿%b¿%c" << 4;
    QTest::newRow("zero") << "a¿%b¿%c" << 0;
    QTest::newRow("negative") << "a¿%b" << -3;
    QTest::newRow("second of a plain text") << "‡Traiter" << 2;
  }
  void horsLimites() {
    QFETCH(QString, texte);
    QFETCH(int, partie);
    // Out of range gives a null QString, not just an empty one.
    QCOMPARE(Fncts::FracTexte(texte, qint16(partie)), QString());
    // The developer box names the routine, the piece asked for and the text.
    QCOMPARE(Seams::shownMessages().size(), 1);
    const Seams::ShownMessage& m = Seams::shownMessages().first();
    QCOMPARE(m.icon, -1);
    QCOMPARE(m.message, QStringLiteral("Error ! Please contact the authors.\nFracTexte. Partie = %1\n \n%2")
                            .arg(partie)
                            .arg(texte));
  }

  void remplir_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QStringList>("valeurs");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("two values") << "Taille : ¿% Ko (¿% octets)" << QStringList{"1", "1024"}
                                << "Taille : 1 Ko (1024 octets)";
    // Inserted values are not scanned again: the first "¿%" receives the text "¿%", and the second
    // placeholder of the original text still receives "z". A missing value fills with nothing, and
    // extra values are dropped.
    QTest::newRow("value holding a placeholder is not refilled") << "<¿%>¿%" << QStringList{"¿%", "z"} << "<¿%>z";
    QTest::newRow("missing value is empty") << "a¿%b¿%c" << QStringList{"1"} << "a1bc";
    QTest::newRow("extra values ignored") << "a¿%b" << QStringList{"1", "2"} << "a1b";
    QTest::newRow("no placeholder") << "rien" << QStringList{"1"} << "rien";
  }
  void remplir() {
    QFETCH(QString, texte);
    QFETCH(QStringList, valeurs);
    QFETCH(QString, attendu);
    QCOMPARE(Fncts::FracRemplir(texte, valeurs), attendu);
  }
};

QTEST_MAIN(TstFracTexte)
#include "tst_fractexte.moc"
