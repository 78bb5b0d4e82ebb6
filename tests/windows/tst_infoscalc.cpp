// The About window's texts and links, the donation reminder and the
// start-up's choice between the About window, the reminder and nothing.
#include <QUrlQuery>
#include <QtTest>

#include "app/App.h"
#include "texts/Localisation.h"
#include "util/TextHelpers.h"
#include "windows/InfosCalc.h"

using InfosCalc::Accueil;
// Registers Accueil with Qt's meta-type system so accueil_data can hold it in a column and accueil
// can read it back with QFETCH.
Q_DECLARE_METATYPE(InfosCalc::Accueil)

class TstInfosCalc : public QObject {
  Q_OBJECT
 private slots:
  // The whole line is compared, so a second or missing "Tous droits réservés." in the text built
  // from App::LongVersion fails here.
  void ligneDroits() {
    // The long version text holds no "reserved" of its own any more.
    QCOMPARE(InfosCalc::ligneDroits(App::LongVersion), "© 2024 The Brindlemorrow authors. Tous droits réservés.");
  }

  // The expected date has non-breaking spaces (U+00A0) between date, time and zone, so plain
  // spaces fail the comparison.
  void bulleVersion() {
    QCOMPARE(InfosCalc::bulleVersion(Fncts::TypeCompil(), App::BuildDate),
             Fncts::TypeCompil() + " - 2024-02-25\u00A010:52\u00A0CET");
    // With a bare "D" as the date, the tooltip is just the two arguments joined by " - ", with no
    // reformatting of either part.
    QCOMPARE(InfosCalc::bulleVersion("Linux 64-bit (Vesk2023r4)", "D"), "Linux 64-bit (Vesk2023r4) - D");
  }

  void texteInfo() {
    const QString t = InfosCalc::texteInfo();
    // The info text is the localised text, then a line holding a single space, then the licence
    // notice at the very end.
    QVERIFY(t.startsWith(Localisation::Infos_Texte() + "\n \n"));
    QVERIFY(t.endsWith(InfosCalc::noticeLicence()));
    // Checked on its own because endsWith with an empty notice would be true for any text.
    QVERIFY(!InfosCalc::noticeLicence().isEmpty());
    // Line ends must be "\n" only, and no U+2021 character may be left in the assembled text.
    QVERIFY(!t.contains('\r'));
    QVERIFY(!t.contains(QChar(0x2021)));
  }

  void rappelDon() {
    const InfosCalc::TexteStyle t = InfosCalc::texteRappelDon();
    QCOMPARE(t.texte,
             "Faire un don…\n\nUn don serait apprécié afin de m'aider à continuer le développement de ce "
             "programme, car cela a un coût. Outre le temps passé, je dois payer mes licences.\n \nIl suffit "
             "de cliquer le bouton PayPal ci-dessous, même si vous ne faites pas de don, pour ne plus voir "
             "apparaître cette fenêtre.\n \nMerci beaucoup.");
    // longueurTitre counts characters from the start, so the prefix it marks must be exactly the
    // donate button's label.
    QCOMPARE(t.texte.left(t.longueurTitre), Localisation::Btn_FaireDon());
    // "Faire un don…" is 13 characters, with the ellipsis as a single character, which is why
    // longueurTitre is 13.
    QCOMPARE(t.longueurTitre, 13);
    QVERIFY(t.gras);
    QVERIFY(t.souligne);
    QCOMPARE(t.pointsEnPlus, 2);
    QCOMPARE(InfosCalc::TailleTexteInfo, 11);
  }

  // Valid rows hold characters that mean something in a mailto link: "&", "=", "#", "?", "+" and
  // "%20". Invalid rows hold an empty text, a text with no "@", a comma list, a leading space and
  // a line end.
  void lienMail_data() {
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<QString>("sujet");
    QTest::addColumn<bool>("valide");
    QTest::newRow("plain") << "odile.varenne@example.org" << "Brindlemorrow 1.8.0 - Linux 64-bit (Vesk2023r4)" << true;
    QTest::newRow("subject trying another field") << "a@example.org" << "x&cc=b@example.org&body=y#z" << true;
    QTest::newRow("address with ? and =") << "a?cc=b@example.org" << "s" << true;
    QTest::newRow("accents and plus") << "a+b@example.org" << "é + ü %20" << true;
    QTest::newRow("empty") << "" << "s" << false;
    QTest::newRow("not an address") << "pas une adresse" << "s" << false;
    QTest::newRow("two addresses") << "a@example.org,b@example.org" << "s" << false;
    QTest::newRow("leading space") << " a@example.org" << "s" << false;
    QTest::newRow("line end") << "a@example.org\n" << "s" << false;
  }
  void lienMail() {
    QFETCH(QString, adresse);
    QFETCH(QString, sujet);
    QFETCH(bool, valide);
    // lienMail returns an empty QUrl for any address it refuses, and no partly built link.
    const QUrl url = InfosCalc::lienMail(adresse, sujet);
    if (!valide) {
      QVERIFY(url.isEmpty());
      return;
    }
    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), "mailto");
    // The address comes back whole as the path, so "?" and "=" inside it are encoded and never
    // start a query.
    QCOMPARE(url.path(QUrl::FullyDecoded), adresse);
    const QUrlQuery q(url);
    // Exactly one query item: an "&cc=" or "&body=" typed in the subject stays inside the
    // subject's value.
    QCOMPARE(q.queryItems().size(), 1);
    QCOMPARE(q.queryItemValue("subject", QUrl::FullyDecoded), sujet);
    // Read back from its text, as the mail program gets it.
    const QUrl relu(url.toString(QUrl::FullyEncoded), QUrl::StrictMode);
    QCOMPARE(relu.path(QUrl::FullyDecoded), adresse);
    QCOMPARE(QUrlQuery(relu).queryItems().size(), 1);
  }

  void liensDeLaConstruction() {
    QVERIFY(InfosCalc::adresseSiteWeb().isValid());
    QCOMPARE(InfosCalc::adresseSiteWeb().scheme(), "https");
    const QStringList mails = InfosCalc::adressesMail();
    QCOMPARE(mails.size(), 2);
    // Every built-in address must pass lienMail's check; the address is printed if one fails.
    for (const QString& m : mails) QVERIFY2(!InfosCalc::lienMail(m, "s").isEmpty(), qPrintable(m));
  }

  void sujetMail() {
    QCOMPARE(InfosCalc::sujetMail(App::ProductName, App::ShortVersion, "Linux 64-bit (Vesk2023r4)"),
             "Brindlemorrow 1.8.0 - Linux 64-bit (Vesk2023r4)");
  }

  // On a first launch the About window wins, whatever the donation. On later launches the reminder
  // shows only when nothing was donated, otherwise nothing shows.
  void accueil_data() {
    QTest::addColumn<bool>("premier");
    QTest::addColumn<bool>("dejaDonne");
    QTest::addColumn<Accueil>("attendu");
    QTest::newRow("first launch") << true << false << Accueil::APropos;
    QTest::newRow("first launch, donated") << true << true << Accueil::APropos;
    QTest::newRow("not donated") << false << false << Accueil::RappelDon;
    QTest::newRow("donated") << false << true << Accueil::Rien;
  }
  void accueil() {
    QFETCH(bool, premier);
    QFETCH(bool, dejaDonne);
    QFETCH(Accueil, attendu);
    QCOMPARE(InfosCalc::accueilDemarrage(premier, dejaDonne), attendu);
  }

  // Only an "Ok" button, with empty cancel and alternate texts. genre and bips are both 1.
  void lireCeci() {
    const DialogueDecrit d = InfosCalc::dialogueLireCeci();
    QCOMPARE(d.message, "ATTENTION !\n \nSoyez prudent en manipulant les extensions.");
    QCOMPARE(d.action, "Ok");
    QVERIFY(d.annuler.isEmpty());
    QVERIFY(d.alterne.isEmpty());
    QCOMPARE(d.genre, 1);
    QCOMPARE(d.bips, 1);
  }
};

QTEST_MAIN(TstInfosCalc)
#include "tst_infoscalc.moc"
