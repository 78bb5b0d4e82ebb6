// Long help tags wrap: the text shown, and the tag Qt really shows for a widget.
#include <QAccessible>
#include <QLabel>
#include <QTextDocument>
#include <QToolTip>

#include "platform/KeySymbols.h"
#include "tests/support/TestSupportGui.h"
#include "widgets/BulleAide.h"

namespace {
const QString kLong = QStringLiteral(
    "Les éléments invisibles ne subiront aucune modification, ils seront simplement listés avec un symbole "
    "dans la colonne “Verr” ; maintenir la touche ⌥ pour des pas de 10…");

// The text a rich-text tag shows, as a reader would copy it: layout frames
// are no text, paragraph and line ends read as line breaks.
QString texteLu(const QString& html) {
  QTextDocument doc;
  doc.setHtml(html);
  QString t = doc.toRawText();
  t.remove(QChar(0xfdd0)).remove(QChar(0xfdd1));
  t.replace(QChar::ParagraphSeparator, QLatin1Char('\n')).replace(QChar::LineSeparator, QLatin1Char('\n'));
  return t;
}

}  // namespace

class TstBulleAide : public QObject {
  Q_OBJECT
 private slots:
  void init() { BulleAide::installer(); }
  void cleanup() { QToolTip::hideText(); }

  void texteAffiche_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("enrobe");
    QTest::newRow("court") << QString("Aa") << false;
    QTest::newRow("court avec < et &") << QString("a < b & c") << false;
    QTest::newRow("lignes courtes nombreuses") << QString("un\ndeux\ntrois\n").repeated(20) << false;
    QTest::newRow("déjà en texte riche") << QString("<b>gras</b> ") + kLong << false;
    QTest::newRow("long") << kLong << true;
    QTest::newRow("long avec < > & et guillemets") << QString("Remplacer <nom> & \"<ext>\" par ") + kLong << true;
    QTest::newRow("saut de ligne et espaces gardés") << kLong + "\n\nsuite  à   part\n  retrait" << true;
    QTest::newRow("entité déjà écrite") << kLong + " &amp; &gt;" << true;
  }
  void texteAffiche() {
    QFETCH(QString, texte);
    QFETCH(bool, enrobe);
    const QString affiche = BulleAide::texteAffiche(texte);
    const QString touches = platform::keySymbolsShown(texte);  // this platform's key names
    if (!enrobe) {
      QCOMPARE(affiche, touches);
      return;
    }
    QVERIFY(Qt::mightBeRichText(affiche));
    QVERIFY(!affiche.contains(QChar(0x2325)));
    QCOMPARE(texteLu(affiche), touches);  // same characters, spaces and line breaks
  }

  void bulleMontree_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("depuisEnfant");  // the mouse rests on a child without a tag of its own
    QTest::newRow("longue") << kLong << false;
    QTest::newRow("longue, vue depuis un enfant") << kLong << true;
    QTest::newRow("courte, laissée à Qt") << QString("Aa <b") << false;
    QTest::newRow("courte avec une touche") << QString("Choix inversé avec ⇧ lors du clic") << false;
  }
  void bulleMontree() {
    QFETCH(QString, texte);
    QFETCH(bool, depuisEnfant);
    QWidget fenetre;
    fenetre.resize(200, 100);
    fenetre.setToolTip(texte);
    auto* enfant = new QWidget(&fenetre);
    enfant->setGeometry(10, 10, 50, 50);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre, TestSupport::kAttenteMs));

    QLabel* bulle = TestSupport::showToolTip(depuisEnfant ? enfant : &fenetre);
    QVERIFY(bulle);
    QCOMPARE(bulle->text(), BulleAide::texteAffiche(texte));
    QVERIFY(!bulle->text().contains(QChar(0x21E7)) && !bulle->text().contains(QChar(0x2325)));
    QCOMPARE(fenetre.toolTip(), texte);
    QVERIFY(enfant->toolTip().isEmpty());
    if (!Qt::mightBeRichText(bulle->text())) return;
    // Wrapped: within the width (its frame aside), on several lines.
    QVERIFY2(bulle->width() <= BulleAide::LargeurMax + 20, qPrintable(QString::number(bulle->width())));
    QVERIFY(bulle->height() >= 2 * bulle->fontMetrics().lineSpacing());
  }

  // A screen reader reads the description, else the tag: with key symbols in
  // the tag it gets this platform's key names, and follows the tag's changes;
  // a description the program set itself is kept.
  void descriptionAccessible() {
    QWidget w;
    auto lu = [&w] { return QAccessible::queryAccessibleInterface(&w)->text(QAccessible::Description); };
    w.setToolTip(QStringLiteral("+ ⌥⇧ pour ShellPath, + ⌃ pour les Nouvelles Extensions"));
    QCOMPARE(lu(), QString("+ Alt+Maj pour ShellPath, clic droit pour les Nouvelles Extensions"));
    w.setToolTip(QStringLiteral("Sans touche"));
    QCOMPARE(lu(), QString("Sans touche"));
    QVERIFY(w.accessibleDescription().isEmpty());
    w.setAccessibleDescription(QStringLiteral("La sienne"));
    w.setToolTip(QStringLiteral("⌘ clic"));
    QCOMPARE(lu(), QString("La sienne"));
  }
};

QTEST_MAIN(TstBulleAide)
#include "tst_bulleaide.moc"
