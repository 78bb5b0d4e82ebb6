// The preferences window's computations: its values and their way to and
// from the application object, the built-in settings, typing "/", the
// confirmation with unequal web lists, the font pop-up and its refresh, and
// the hash pop-up with and without Control.
#include <QtTest>

#include "app/App.h"
#include "app/AppHelpers.h"
#include "prefs/PrefsCles.h"
#include "windows/ChoixHash.h"
#include "windows/PrefsCalc.h"
#include "windows/ValeursPrefs.h"

// Registers Fncts::Reponse so choixHashAvecControle_data can put answers in a QTest column.
Q_DECLARE_METATYPE(Fncts::Reponse)

namespace {

// Stands for the engine's purge: spaces become "_", then every character
// outside the allowed ones goes. It records what it was given.
struct EpureTest {
  // Each call appends its two arguments, so a test can check how many times the purge ran and with
  // what text.
  QStringList noms, autorises;
  // Worked example: "x y:z!" with "xyz_:" becomes "x_y:z!" and then "x_y:z", because the "!" is
  // not allowed and is dropped.
  QString operator()(const QString& nom, const QString& aut) {
    noms << nom;
    autorises << aut;
    QString souligne = nom;
    souligne.replace(QLatin1Char(' '), QLatin1Char('_'));
    QString r;
    // std::as_const keeps the range-for from detaching the copy.
    for (QChar c : std::as_const(souligne))
      if (aut.contains(c)) r += c;
    return r;
  }
};

// Starts from the defaults and replaces only the three web fields, so every other field keeps its
// default value.
ValeursPrefs valeurs(const QString& find, const QString& repl, const QString& autorises) {
  ValeursPrefs v = ValeursPrefs::defauts();
  v.carFindWeb = find;
  v.carReplWeb = repl;
  v.carAutorisesWeb = autorises;
  return v;
}

}  // namespace

class TstPrefsCalc : public QObject {
  Q_OBJECT
 private slots:
  // Runs after every test function. It resets the App singleton and the sound volume, so settings
  // written by one test do not leak into the next.
  void cleanup() {
    App::resetInstance();
    AppHelpers::resetVolumeSon();
  }

  void defautsSontCeuxDuPremierLancement() {
    const ValeursPrefs v = ValeursPrefs::defauts();
    QCOMPARE(v.carFindWeb, PrefsCles::CarFindWebDefaut);
    QCOMPARE(v.carReplWeb, PrefsCles::CarReplWebDefaut);
    QCOMPARE(v.carAutorisesWeb, PrefsCles::CarAutorisesWebDefaut);
    // Both default lists split into 46 entries, so find and replace start with equal counts and
    // pass the check on Ok. The allowed set holds 80 characters.
    QCOMPARE(ValeursPrefs::decouper(v.carFindWeb).size(), 46);
    QCOMPARE(ValeursPrefs::decouper(v.carReplWeb).size(), 46);
    QCOMPARE(v.carAutorisesWeb.size(), 80);
    QVERIFY(v.fermCalClic);
    QVERIFY(!v.autoCheckUpdt);
    QVERIFY(!v.appNapHighCpu);
    QCOMPARE(v.tnrmCryptHash, "SHA-256");
    QCOMPARE(v.tspcCryptHash, "SHA-256");
    // All three font indexes are 0, which policeListe reads as the design values: no family, no
    // size, nothing added.
    QCOMPARE(v.indLstBxFont, (std::array<qint16, 3>{0, 0, 0}));
    QCOMPARE(v.volume, 80);
  }

  void chargementDepuisApp() {
    App& a = *App::instance();
    a.reglages().CarFindWeb = {"é", "ß"};
    a.reglages().CarReplWeb = {"e/", "ss"};
    a.reglages().CarAutorisesWeb = "ab/c";
    a.reglages().FermCalClic = false;
    a.reglages().AutoCheckUpdt = true;
    a.reglages().AppNapHighCpu = true;
    a.reglages().TnrmCryptHash = "MD5";
    a.reglages().TspcCryptHash = "SHA3-512";
    a.reglages().IndLstBxFont = {3, 7, 2};
    App::DefVolSon(35, true);
    const ValeursPrefs v = ValeursPrefs::depuisApp(a);
    // depuisApp joins the list entries with ":" and drops "/": {"e/","ss"} becomes "e:ss" and
    // "ab/c" becomes "abc".
    QCOMPARE(v.carFindWeb, "é:ß");
    // "/" can never be part of a name here: the fields never hold one.
    QCOMPARE(v.carReplWeb, "e:ss");
    QCOMPARE(v.carAutorisesWeb, "abc");
    QVERIFY(!v.fermCalClic);
    QVERIFY(v.autoCheckUpdt);
    QVERIFY(v.appNapHighCpu);
    QCOMPARE(v.tnrmCryptHash, "MD5");
    QCOMPARE(v.tspcCryptHash, "SHA3-512");
    QCOMPARE(v.indLstBxFont, (std::array<qint16, 3>{3, 7, 2}));
    QCOMPARE(v.volume, 35);
  }

  void confirmationVersApp() {
    App& a = *App::instance();
    App::DefVolSon(50, true);
    ValeursPrefs v = ValeursPrefs::depuisApp(a);
    v.carFindWeb = "x:y:z";
    v.carReplWeb = "1:2:3";
    v.carAutorisesWeb = "123";
    v.fermCalClic = false;
    v.autoCheckUpdt = true;
    v.appNapHighCpu = true;
    v.tnrmCryptHash = "CRC32";
    v.tspcCryptHash = "SHA1";
    v.indLstBxFont = {1, 2, 3};
    v.volume = 0;
    // versApp splits the texts at ":" into lists and sends the volume through DefVolSon, so a
    // volume of 0 is stored as 0.
    v.versApp(a);
    QCOMPARE(a.reglages().CarFindWeb, (QStringList{"x", "y", "z"}));
    QCOMPARE(a.reglages().CarReplWeb, (QStringList{"1", "2", "3"}));
    QCOMPARE(a.reglages().CarAutorisesWeb, "123");
    QVERIFY(!a.reglages().FermCalClic);
    QVERIFY(a.reglages().AutoCheckUpdt);
    QVERIFY(a.reglages().AppNapHighCpu);
    QCOMPARE(a.reglages().TnrmCryptHash, "CRC32");
    QCOMPARE(a.reglages().TspcCryptHash, "SHA1");
    QCOMPARE(a.reglages().IndLstBxFont, (std::array<qint16, 3>{1, 2, 3}));
    QCOMPARE(App::DefVolSon(-1, false), 0);
    // Reading back gives equal values, so versApp and depuisApp are inverses for texts without
    // "/".
    QCOMPARE(ValeursPrefs::depuisApp(a), v);
  }

  void listesVidesAllerRetour() {
    App& a = *App::instance();
    ValeursPrefs v = ValeursPrefs::defauts();
    v.carFindWeb.clear();
    v.carReplWeb.clear();
    // With both texts emptied, decouper gives no entries, so the stored lists stay empty rather
    // than holding one "".
    v.versApp(a);
    // An empty text is an empty list, never one empty entry.
    QVERIFY(a.reglages().CarFindWeb.isEmpty());
    QVERIFY(a.reglages().CarReplWeb.isEmpty());
  }

  void reglagesParDefautSeulLeVolumeTout() {
    App& a = *App::instance();
    a.reglages().TnrmCryptHash = "MD5";
    a.reglages().FermCalClic = false;
    App::DefVolSon(20, true);
    // reglagesParDefaut returns the defaults and also pushes the default volume of 80 into the
    // sound settings at once.
    const ValeursPrefs v = ValeursPrefs::reglagesParDefaut<App>();
    QCOMPARE(v, ValeursPrefs::defauts());
    // The volume reaches the sounds at once; the rest waits for "Ok".
    QCOMPARE(App::DefVolSon(-1, false), 80);
    QCOMPARE(a.reglages().TnrmCryptHash, "MD5");
    QVERIFY(!a.reglages().FermCalClic);
  }

  void saisie_data() {
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("bip");
    // saisie returns the typed text unless it holds a "/". In that case it keeps the previous text
    // "avant" and asks for a beep. A backslash is accepted.
    QTest::newRow("accepted") << "abc:é" << "abc:é" << false;
    QTest::newRow("emptied") << "" << "" << false;
    QTest::newRow("slash alone") << "/" << "avant" << true;
    QTest::newRow("slash inside") << "a/b" << "avant" << true;
    QTest::newRow("pasted path") << "/home/x" << "avant" << true;
    QTest::newRow("backslash is a name character here") << "a\\b" << "a\\b" << false;
  }
  void saisie() {
    QFETCH(QString, tape);
    QFETCH(QString, texte);
    QFETCH(bool, bip);
    // Saisie is compared as a pair {texte, bip}.
    QCOMPARE(PrefsCalc::saisie(tape, "avant"), (PrefsCalc::Saisie{texte, bip}));
  }

  void validerOk_data() {
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("repl");
    QTest::addColumn<QString>("autorises");
    QTest::addColumn<QString>("replApres");
    QTest::addColumn<bool>("fermer");
    // validerOk purges the replacement text against the allowed characters plus ":", so separators
    // survive. If the entry counts then differ, it resizes the replacement list to the find count
    // and refuses to close.
    QTest::newRow("equal counts") << "a:b" << "x:y" << "xy" << "x:y" << true;
    QTest::newRow("cleaned, colons kept") << "a:b" << "x y:z!" << "xyz_" << "x_y:z" << true;
    // "é:y" with only "y" allowed becomes ":y": the first entry is empty but still counts, so the
    // two counts match.
    QTest::newRow("an entry cleaned away still counts") << "a:b" << "é:y" << "y" << ":y" << true;
    QTest::newRow("both empty") << "" << "" << "x" << "" << true;
    // Three find entries against one replacement: two empty entries are appended, giving "x::".
    QTest::newRow("one short: empty entries appended") << "a:b:c" << "x" << "x" << "x::" << false;
    QTest::newRow("too many: trailing ones dropped") << "a" << "x:y:z" << "xyz" << "x" << false;
    // An empty find text has no entries, so the replacement list is cut to nothing.
    QTest::newRow("find emptied") << "" << "x:y" << "xy" << "" << false;
    QTest::newRow("cleaned, then resized") << "a:b:c" << "x!:y" << "xy" << "x:y:" << false;
  }
  void validerOk() {
    QFETCH(QString, find);
    QFETCH(QString, repl);
    QFETCH(QString, autorises);
    QFETCH(QString, replApres);
    QFETCH(bool, fermer);
    ValeursPrefs v = valeurs(find, repl, autorises);
    EpureTest e;
    const PrefsCalc::IssueOk issue = PrefsCalc::validerOk(v, std::ref(e));
    // The purge runs exactly once on the whole replacement text, never once per entry, and ":" is
    // appended to the allowed set it receives.
    QCOMPARE(e.noms, QStringList{repl});
    QCOMPARE(e.autorises, QStringList{autorises + ":"});
    QCOMPARE(v.carReplWeb, replApres);
    // The find text is never touched, only the replacement text.
    QCOMPARE(v.carFindWeb, find);
    QCOMPARE(issue.fermer, fermer);
    if (fermer) return;
    // After a refusal the counts already match, which is why a second Ok closes (see
    // validerOkDeuxFois).
    QCOMPARE(ValeursPrefs::decouper(v.carReplWeb).size(), ValeursPrefs::decouper(v.carFindWeb).size());
    QCOMPARE(issue.dialogue.message,
             "Les cellules “Cherche :” et “Caractères autorisés web :” ont été modifiées, veuillez les "
             "vérifier !\nElles doivent contenir le même nombre d'éléments.");
    QCOMPARE(issue.dialogue.action, "Ok");
    QVERIFY(issue.dialogue.annuler.isEmpty());
    QVERIFY(issue.dialogue.alterne.isEmpty());
  }

  void validerOkDeuxFois() {
    // The user checks the resized list and confirms again: now it closes.
    ValeursPrefs v = valeurs("a:b", "x", "x");
    EpureTest e;
    QVERIFY(!PrefsCalc::validerOk(v, std::ref(e)).fermer);
    QVERIFY(PrefsCalc::validerOk(v, std::ref(e)).fermer);
    // The second pass purges "x:" again; ":" is allowed, so the text stays as it was.
    QCOMPARE(v.carReplWeb, "x:");
  }

  void defautsPassentOk() {
    ValeursPrefs v = ValeursPrefs::defauts();
    EpureTest e;
    QVERIFY(PrefsCalc::validerOk(v, std::ref(e)).fermer);
    // The default replacement text survives the purge unchanged and its counts match, so defaults
    // close at once.
    QCOMPARE(v, ValeursPrefs::defauts());
  }

  void popupFont() {
    const QStringList tab{"⍯System", "⌸Courier", "⍯Sans"};
    // "Rafraîchir" follows the names. estRafraichir is true only for the index just past the last
    // name: 3 with three names, never a name's index or -1.
    QCOMPARE(PrefsCalc::itemsPopupFont(tab), (QStringList{"⍯System", "⌸Courier", "⍯Sans", "Rafraîchir"}));
    QVERIFY(PrefsCalc::estRafraichir(3, tab));
    QVERIFY(!PrefsCalc::estRafraichir(2, tab));
    QVERIFY(!PrefsCalc::estRafraichir(-1, tab));
    // nomSimple drops the entry's first character. An index outside the list gives a null string.
    QCOMPARE(PrefsCalc::nomSimple(tab, 1), "Courier");
    QCOMPARE(PrefsCalc::nomSimple(tab, 0), "System");
    QCOMPARE(PrefsCalc::nomSimple(tab, 3), QString());
    QCOMPARE(PrefsCalc::nomSimple(tab, -1), QString());
  }

  void suivreFont_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("attendu");
    // before: ⍯System ⍯Mono ⍯Sans ⍯Gone ⍯Twice
    // after:  ⌸System ⌸Mono ⍠Twice ⍯Arial ⍯Sans ⍯Twice
    QTest::newRow("design font stays") << 0 << 0;
    QTest::newRow("same place") << 1 << 1;
    QTest::newRow("moved") << 2 << 4;
    QTest::newRow("no longer installed") << 3 << 0;
    QTest::newRow("twice: the last one") << 4 << 5;
    QTest::newRow("out of range") << 9 << 0;
    QTest::newRow("negative") << -1 << 0;
  }
  // suivreFont finds the selected name, without its first character, in the new list, and takes
  // the last match: "⍯Twice" (4) goes to 5, not 2. An index that is 0, missing or out of range
  // gives 0.
  void suivreFont() {
    QFETCH(int, index);
    QFETCH(int, attendu);
    const QStringList avant{"⍯System", "⍯Mono", "⍯Sans", "⍯Gone", "⍯Twice"};
    const QStringList apres{"⌸System", "⌸Mono", "⍠Twice", "⍯Arial", "⍯Sans", "⍯Twice"};
    // The index goes in as qint16, the type kept in indLstBxFont.
    QCOMPARE(int(PrefsCalc::suivreFont(avant, apres, qint16(index))), attendu);
  }

  void policeListe_data() {
    QTest::addColumn<int>("nom");
    QTest::addColumn<int>("taille");
    QTest::addColumn<int>("haut");
    QTest::addColumn<QString>("famille");
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("enPlus");
    // Index 0 or any index outside a table gives the design values: empty family, size 0, nothing
    // added. Row 2, for example, reads "6" and "+6" as 6.0 points and 6.
    QTest::newRow("all design values") << 0 << 0 << 0 << "" << 0.0 << 0;
    QTest::newRow("font, 12 pt, +2") << 1 << 7 << 2 << "Courier New" << 12.0 << 2;
    QTest::newRow("smallest and largest") << 2 << 1 << 6 << "Sans" << 6.0 << 6;
    QTest::newRow("indexes beyond the tables") << 3 << 12 << 7 << "" << 0.0 << 0;
    QTest::newRow("negative indexes") << -1 << -1 << -1 << "" << 0.0 << 0;
  }
  void policeListe() {
    QFETCH(int, nom);
    QFETCH(int, taille);
    QFETCH(int, haut);
    QFETCH(QString, famille);
    QFETCH(double, points);
    QFETCH(int, enPlus);
    // Index 0 gives no family even though nomSimple(noms, 0) would give "System", so the first
    // entry always means the design font.
    const QStringList noms{"⍯System", "⌸Courier New", "⍯Sans"};
    const QStringList tailles{"0", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"};
    const QStringList hauts{"0", "+1", "+2", "+3", "+4", "+5", "+6"};
    const PrefsCalc::PoliceListe p =
        PrefsCalc::policeListe({qint16(nom), qint16(taille), qint16(haut)}, noms, tailles, hauts);
    QCOMPARE(p.famille, famille);
    QCOMPARE(p.taille, points);
    QCOMPARE(p.hauteurEnPlus, enPlus);
  }

  void nomsHash() {
    QCOMPARE(PrefsCalc::nomsHash(), (QStringList{"CRC32", "MD5", "SHA1", "SHA-256", "SHA-512", "SHA2-256",
                                                  "SHA2-512", "SHA3-256", "SHA3-512"}));
    // indexHash needs an exact, case-sensitive match in nomsHash and returns -1 for anything else,
    // empty included.
    QCOMPARE(PrefsCalc::indexHash("SHA-256"), 3);
    QCOMPARE(PrefsCalc::indexHash("SHA3-512"), 8);
    QCOMPARE(PrefsCalc::indexHash("sha-256"), -1);
    QCOMPARE(PrefsCalc::indexHash(""), -1);
  }

  void choixHashSansControle() {
    ValeursPrefs v = ValeursPrefs::defauts();
    // Without Control the choice goes straight into tnrmCryptHash and no dialogue opens.
    // indexPopup is MD5's position in nomsHash, which is 1.
    ChoixHash c(v, "MD5", false);
    QVERIFY(!c.dialogueEnAttente());
    QCOMPARE(v.tnrmCryptHash, "MD5");
    QCOMPARE(v.tspcCryptHash, "SHA-256");
    QCOMPARE(c.indexPopup(), 1);
  }

  void choixHashAvecControle_data() {
    QTest::addColumn<Fncts::Reponse>("reponse");
    QTest::addColumn<QString>("special");
    // Only Action confirms. Annuler and Personne both leave the special hash as it was.
    QTest::newRow("confirmed") << Fncts::Reponse::Action << "SHA3-256";
    QTest::newRow("cancelled") << Fncts::Reponse::Annuler << "SHA1";
    QTest::newRow("nobody answered") << Fncts::Reponse::Personne << "SHA1";
  }
  void choixHashAvecControle() {
    QFETCH(Fncts::Reponse, reponse);
    QFETCH(QString, special);
    ValeursPrefs v = ValeursPrefs::defauts();
    v.tnrmCryptHash = "MD5";
    v.tspcCryptHash = "SHA1";
    // With Control, two dialogues follow in order: first the information, then the confirmation.
    // Only the answer to the second can change tspcCryptHash.
    ChoixHash c(v, "SHA3-256", true);
    QVERIFY(c.dialogueEnAttente());
    // The information quotes the special hash as it stands before any change.
    QCOMPARE(c.dialogue().message, "Le type de cryptage hash de la fonction spéciale est actuellement “SHA1”.");
    QCOMPARE(c.dialogue().action, "Ok");
    QVERIFY(c.dialogue().annuler.isEmpty());
    c.repondre(Fncts::Reponse::Annuler);  // the information's answer does not matter
    QVERIFY(c.dialogueEnAttente());
    QCOMPARE(c.dialogue().message, "Êtes-vous sûr de vouloir régler à “SHA3-256” ?");
    QCOMPARE(c.dialogue().action, "Ok");
    QCOMPARE(c.dialogue().annuler, "Annuler");
    QCOMPARE(v.tspcCryptHash, "SHA1");  // nothing before the answer
    c.repondre(reponse);
    QVERIFY(!c.dialogueEnAttente());
    QCOMPARE(v.tspcCryptHash, special);
    // The pop-up goes back to the checksum button's algorithm.
    QCOMPARE(v.tnrmCryptHash, "MD5");
    // indexPopup follows tnrmCryptHash (MD5, index 1), not the special hash just chosen.
    QCOMPARE(c.indexPopup(), 1);
  }

  void choixHashRepondreApresLaFin() {
    ValeursPrefs v = ValeursPrefs::defauts();
    ChoixHash c(v, "MD5", true);
    // The first answer closes the information and the second confirms, which sets the special hash
    // to MD5.
    c.repondre(Fncts::Reponse::Action);
    c.repondre(Fncts::Reponse::Action);
    // An answer after the exchange has ended is ignored and does not undo the confirmed choice.
    c.repondre(Fncts::Reponse::Annuler);
    QVERIFY(!c.dialogueEnAttente());
    QCOMPARE(v.tspcCryptHash, "MD5");
  }

  // The information nobody answered (the quit closed it): no confirmation
  // follows, nothing changes.
  void choixHashInformationSansReponse() {
    ValeursPrefs v = ValeursPrefs::defauts();
    v.tspcCryptHash = "SHA1";
    ChoixHash c(v, "MD5", true);
    // Personne to the information ends the exchange at once, and no confirmation is asked.
    c.repondre(Fncts::Reponse::Personne);
    QVERIFY(!c.dialogueEnAttente());
    QCOMPARE(v.tspcCryptHash, "SHA1");
  }
};

QTEST_MAIN(TstPrefsCalc)
#include "tst_prefscalc.moc"
