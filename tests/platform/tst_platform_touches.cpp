// Key symbols of the stored texts as this platform's key names on screen.
#include <QtTest>

#include "platform/KeySymbols.h"

class TstPlatformTouches : public QObject {
  Q_OBJECT
 private slots:
  void keySymbolsShown_data() {
    QTest::addColumn<QString>("stocke");
    QTest::addColumn<QString>("affiche");
    QTest::newRow("sans touche") << "Renommer par lots" << "Renommer par lots";
    QTest::newRow("vide") << "" << "";
    QTest::newRow("commande et option")
        << "(⌘ et ⌥ clic pour fonction spéciale)" << "(Ctrl et Alt clic pour fonction spéciale)";
    QTest::newRow("contrôle") << "⌃ inverse celui de réinitialiser" << "Ctrl inverse celui de réinitialiser";
    QTest::newRow("majuscule") << "Choix inversé en pressant la touche ⇧" << "Choix inversé en pressant la touche Maj";
    QTest::newRow("deux touches collées") << "+ ⌥⇧ pour ShellPath" << "+ Alt+Maj pour ShellPath";
    QTest::newRow("en tête et en fin") << "⌥\n⌘" << "Alt\nCtrl";
  }
  void keySymbolsShown() {
    QFETCH(QString, stocke);
    QFETCH(QString, affiche);
    QCOMPARE(platform::keySymbolsShown(stocke), affiche);
  }
};

QTEST_GUILESS_MAIN(TstPlatformTouches)
#include "tst_platform_touches.moc"
