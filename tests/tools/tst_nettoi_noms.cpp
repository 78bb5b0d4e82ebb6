// The folder cleaner's name list: the cell rule, the synchroniser between the
// list and the program's arrays, the "-" rule, the display form of the
// built-in "Icon" + CR, its stored form, and the table model.
#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QRandomGenerator>
#include <QSignalSpy>

#include "platform/Seams.h"
#include "prefs/PrefsFichier.h"
#include "tests/support/TestSupport.h"
#include "tools/cldoss/ModeleNomsNettoyage.h"
#include "tools/cldoss/NomsAeffacer.h"
#include "tools/cldoss/NomsNettoyage.h"

using NomsNettoyage::Ligne;

namespace {
// Rows and arrays are written "+name" (ticked) or "-name" (not ticked); "^"
// stands for the built-in "Icon" + CR, "^n" for "Icon" + LF.
QString nom(const QString& s) {
  const QString n = s.mid(1);
  if (n == "^") return NomsNettoyage::nomIcon();
  if (n == "^n") return NomsNettoyage::nomIconLf();
  return n;
}
// Builds table rows from the test notation; only a leading '+' ticks a row, so any other first
// character gives an unticked row.
QList<Ligne> lignes(const QStringList& l) {
  QList<Ligne> out;
  for (const QString& s : l) out.append(Ligne{nom(s), s.startsWith('+')});
  return out;
}
// Fills the two parallel arrays the program keeps, always the same length here; the tests that
// need unequal lengths build them by hand.
void tableaux(const QStringList& l, QStringList& txt, QList<bool>& drp) {
  txt.clear();
  // Strips the leading sign, so "+" or "-" alone gives an empty name; "^" and "^n" map to the two
  // Icon spellings, and any other text is kept as it stands.
  drp.clear();
  for (const QString& s : l) {
    txt.append(nom(s));
    drp.append(s.startsWith('+'));
  }
}
// Inverse of tableaux for checking results: only "Icon" + CR is written back as "^". drp.value(i)
// yields false past the end of drp, so a name without a tick prints as "-".
QStringList ecrire(const QStringList& txt, const QList<bool>& drp) {
  QStringList out;
  for (qsizetype i = 0; i < txt.size(); ++i) {
    QString n = txt.at(i);
    if (n == NomsNettoyage::nomIcon()) n = "^";
    out.append((drp.value(i) ? "+" : "-") + n);
  }
  return out;
}
// Counts only the internal-check boxes whose text starts with the FaireTabList prefix, so the
// sound sink or other messages do not disturb the count.
int messagesInternes() {
  int n = 0;
  for (const Seams::ShownMessage& m : Seams::shownMessages())
    if (m.message.startsWith("Error ! Please contact the authors.\nFaireTabList")) ++n;
  return n;
}
}  // namespace

class TstNettoiNoms : public QObject {
  Q_OBJECT
 private slots:
  // Each test starts from fresh seams with a sound sink installed, so beeps and shown messages
  // counted later belong to that test alone.
  void init() {
    Seams::resetAll();
    Seams::installSoundSink();
  }
  void cleanup() { Seams::resetAll(); }

  // Columns: the typed text, the text the cell keeps, and whether a beep is expected. A beep comes
  // when characters are removed. Turning "Icon\n" into the built-in name gives no beep, while
  // "Icon\r\n" loses its CR LF and does beep.
  void regleCellule_data() {
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QString>("attendu");
    QTest::addColumn<bool>("bip");
    QTest::newRow("plain name") << "Thumbs.db" << "Thumbs.db" << false;
    QTest::newRow("spaces and case kept") << " Desktop.INI " << " Desktop.INI " << false;
    QTest::newRow("pattern kept as text") << "*.tmp" << "*.tmp" << false;
    QTest::newRow("empty") << "" << "" << false;
    QTest::newRow("tab removed") << "a\tb" << "ab" << true;
    QTest::newRow("cr lf removed") << "a\r\nb\n" << "ab" << true;
    QTest::newRow("NUL removed") << QStringLiteral("Thumbs\0.db\0") << "Thumbs.db" << true;
    QTest::newRow("Icon LF becomes the built-in name") << "Icon\n" << "Icon\r" << false;
    QTest::newRow("Icon CR stays") << "Icon\r" << "Icon\r" << false;
    QTest::newRow("Icon CR LF is only Icon") << "Icon\r\n" << "Icon" << true;
    QTest::newRow("icon in lower case is a plain name") << "icon\n" << "icon" << true;
  }
  void regleCellule() {
    QFETCH(QString, tape);
    QFETCH(QString, attendu);
    QFETCH(bool, bip);
    const NomsNettoyage::Cellule c = NomsNettoyage::regleCellule(tape);
    QCOMPARE(c.texte, attendu);
    QCOMPARE(c.bip, bip);
  }

  // The built-in name is shown with U+240D in place of its CR, and formeInterne reverses that.
  // Names without that exact form, including one already holding U+240D, pass through both
  // functions unchanged.
  void formeAffichee() {
    QCOMPARE(NomsNettoyage::formeAffichee("Icon\r"), QString("Icon\u240D"));
    QVERIFY(!NomsNettoyage::formeAffichee("Icon\r").contains('\r'));
    QCOMPARE(NomsNettoyage::formeInterne(NomsNettoyage::formeAffichee("Icon\r")), QString("Icon\r"));
    for (const QString& n : {QString(".DS_Store"), QString("Icon"), QString("a\u240Db"), QString("")}) {
      QCOMPARE(NomsNettoyage::formeAffichee(n), n);
      QCOMPARE(NomsNettoyage::formeInterne(n), n);
    }
  }

  void depuisListe_data() {
    QTest::addColumn<QStringList>("rangees");
    QTest::addColumn<QStringList>("attendu");
    // An empty list still yields the two built-in names, both unticked.
    QTest::newRow("empty list") << QStringList{} << QStringList{"-^", "-.DS_Store"};
    QTest::newRow("in order") << QStringList{"+^", "-.DS_Store", "+a"} << QStringList{"+^", "-.DS_Store", "+a"};
    // The rows are read in their dragged order, and the two built-ins are pulled to the front. For
    // example, "+.DS_Store" from the end lands at index 1 with its tick, and "-a", "+b" follow in
    // their own order.
    QTest::newRow("store dragged to the end") << QStringList{"+^", "-a", "+b", "+.DS_Store"}
        << QStringList{"+^", "+.DS_Store", "-a", "+b"};
    QTest::newRow("both built-ins dragged down") << QStringList{"-a", "+.DS_Store", "-b", "+^"}
        << QStringList{"+^", "+.DS_Store", "-a", "-b"};
    // Row 1 holds "x" rather than the store name, so an unticked ".DS_Store" is inserted at index
    // 1 and "x" moves to index 2.
    QTest::newRow("row 1 renamed") << QStringList{"-^", "+x", "-a"} << QStringList{"-^", "-.DS_Store", "+x", "-a"};
    QTest::newRow("empty rows dropped") << QStringList{"-^", "-.DS_Store", "+", "-a", "-"}
        << QStringList{"-^", "-.DS_Store", "-a"};
    // Duplicate names keep the position of the first copy, and the tick is set if any copy is
    // ticked: the last "+a" ticks the "a" at index 3.
    QTest::newRow("copies merged at the first, ticked by a later copy")
        << QStringList{"-^", "-.DS_Store", "-x", "-a", "-y", "-z", "+a"}
        << QStringList{"-^", "-.DS_Store", "-x", "+a", "-y", "-z"};
    QTest::newRow("three copies") << QStringList{"-^", "-.DS_Store", "-a", "+a", "-a"}
        << QStringList{"-^", "-.DS_Store", "+a"};
    // Unlike the store row on the next case, a second built-in Icon row is dropped and its tick is
    // lost: entry 0 stays unticked.
    QTest::newRow("second Icon row dropped with its tick") << QStringList{"-^", "-.DS_Store", "+^"}
        << QStringList{"-^", "-.DS_Store"};
    QTest::newRow("second store row merged with its tick") << QStringList{"-^", "-.DS_Store", "+.DS_Store"}
        << QStringList{"-^", "+.DS_Store"};
    QTest::newRow("Icon LF row is the built-in name") << QStringList{"+^n", "-.DS_Store"}
        << QStringList{"+^", "-.DS_Store"};
    QTest::newRow("plain Icon is a user name") << QStringList{"-^", "-.DS_Store", "+Icon"}
        << QStringList{"-^", "-.DS_Store", "+Icon"};
    QTest::newRow("case differs, no merge") << QStringList{"-^", "-.DS_Store", "+a", "-A"}
        << QStringList{"-^", "-.DS_Store", "+a", "-A"};
  }
  void depuisListe() {
    QFETCH(QStringList, rangees);
    QFETCH(QStringList, attendu);
    // The arrays start with stale content, so the test shows the list pass replaces them rather
    // than appending.
    QStringList txt{"old"};
    QList<bool> drp{true};
    // A count of -2 selects the pass driven by the row list. The return value is the last index,
    // so the next comparison expects size - 1.
    const int dernier = NomsNettoyage::FaireTabList(-2, txt, drp, lignes(rangees));
    QCOMPARE(ecrire(txt, drp), attendu);
    QCOMPARE(dernier, int(attendu.size()) - 1);
    QCOMPARE(messagesInternes(), 0);
  }

  void depuisTableaux_data() {
    QTest::addColumn<QStringList>("avant");
    QTest::addColumn<int>("compte");
    QTest::addColumn<QStringList>("attendu");
    QTest::addColumn<int>("messages");
    // Count -1 with empty arrays still seeds the two built-in entries.
    QTest::newRow("nothing yet") << QStringList{} << -1 << QStringList{"-^", "-.DS_Store"} << 0;
    QTest::newRow("as stored") << QStringList{"+^", "-.DS_Store", "+a"} << 2 << QStringList{"+^", "-.DS_Store", "+a"}
        << 0;
    // Reading from the arrays, a plain "Icon" later on is taken as the built-in name. It merges
    // into entry 0 and passes on its tick, unlike the list pass, which keeps "+Icon" as a user
    // name.
    QTest::newRow("plain Icon later merged into entry 0 with its tick")
        << QStringList{"-^", "-.DS_Store", "-a", "-b", "+Icon"} << 4 << QStringList{"+^", "-.DS_Store", "-a", "-b"}
        << 0;
    // A single "Icon?" entry is not treated as the stored Icon, so it stays a user name after the
    // two built-ins.
    QTest::newRow("one entry Icon? stays a user name") << QStringList{"+Icon?"} << 0
        << QStringList{"-^", "-.DS_Store", "+Icon?"} << 0;
    // ".DS_Store" found only at the end raises one message. Icon is inserted in front and the
    // existing order is kept, so the store stays last.
    QTest::newRow("store out of place: message 2, order kept") << QStringList{"-a", "-b", "-c", "+.DS_Store"} << 3
        << QStringList{"-^", "-a", "-b", "-c", "+.DS_Store"} << 1;
    // A count past the end of the arrays raises one message; the result equals the three entries
    // actually present.
    QTest::newRow("count beyond the arrays: message 1, nothing read past them") << QStringList{"-^", "-.DS_Store", "+a"}
        << 40 << QStringList{"-^", "-.DS_Store", "+a"} << 1;
    QTest::newRow("count below the arrays: message 1, every entry kept") << QStringList{"-^", "-.DS_Store", "+a", "+b"}
        << 1 << QStringList{"-^", "-.DS_Store", "+a", "+b"} << 1;
  }
  void depuisTableaux() {
    QFETCH(QStringList, avant);
    QFETCH(int, compte);
    QFETCH(QStringList, attendu);
    QFETCH(int, messages);
    QStringList txt;
    QList<bool> drp;
    tableaux(avant, txt, drp);
    NomsNettoyage::FaireTabList(compte, txt, drp);
    QCOMPARE(ecrire(txt, drp), attendu);
    QCOMPARE(messagesInternes(), messages);
  }

  // Names 5, ticks 3, count 2: the result is cut to the three entries both arrays have. The
  // message ends with the three lengths reported as last indexes.
  void depuisTableauxInegaux() {
    QStringList txt{"Icon\r", ".DS_Store", "a", "b", "c"};
    QList<bool> drp{true, false, true};
    NomsNettoyage::FaireTabList(2, txt, drp);
    QCOMPARE(ecrire(txt, drp), (QStringList{"+^", "-.DS_Store", "+a"}));
    QCOMPARE(messagesInternes(), 1);
    QVERIFY(Seams::shownMessages().constLast().message.endsWith(
        "Fin_iNbre = 2\nApp.NomsAnettDrp.LastIndex = 2\nApp.NomsAnettTxt.LastIndex = 4"));
  }

  // Columns: the stored names, how many ticks are present (all set), the names expected after
  // normalising, and the last index returned. Both arrays are cut to the shorter length, with -1
  // when either is empty. "Icon?" becomes "Icon" + CR only at index 0 of a list with at least two
  // entries.
  void ouverture_data() {
    QTest::addColumn<QStringList>("txt");
    QTest::addColumn<int>("nDrp");
    QTest::addColumn<QStringList>("attendu");
    QTest::addColumn<int>("dernier");
    QTest::newRow("5 ticks for 3 names") << QStringList{"Icon?", ".DS_Store", "a"} << 5
        << QStringList{"Icon\r", ".DS_Store", "a"} << 2;
    QTest::newRow("2 ticks for 3 names") << QStringList{"Icon?", ".DS_Store", "a"} << 2
        << QStringList{"Icon\r", ".DS_Store"} << 1;
    QTest::newRow("both empty") << QStringList{} << 0 << QStringList{} << -1;
    QTest::newRow("one array empty") << QStringList{"Icon?", ".DS_Store"} << 0 << QStringList{} << -1;
    QTest::newRow("one entry Icon? not converted") << QStringList{"Icon?"} << 1 << QStringList{"Icon?"} << 0;
    QTest::newRow("Icon? elsewhere untouched") << QStringList{"x", "Icon?"} << 2 << QStringList{"x", "Icon?"} << 1;
  }
  void ouverture() {
    QFETCH(QStringList, txt);
    QFETCH(int, nDrp);
    QFETCH(QStringList, attendu);
    QFETCH(int, dernier);
    // Every tick is true; only the length of the tick array matters to these cases.
    QList<bool> drp(nDrp, true);
    QCOMPARE(NomsNettoyage::normaliserOuverture(txt, drp), dernier);
    QCOMPARE(txt, attendu);
    QCOMPARE(drp.size(), attendu.size());
  }

  // Close then open again: the rows come back with their ticks, the Icon's
  // tick included, through the preferences file itself.
  void fermetureOuverture() {
    // Close and reopen: the rows are turned into arrays, written as preferences text, parsed back,
    // normalised and passed again. The final arrays must match the first ones.
    const QList<Ligne> avant = lignes({"+^", "-.DS_Store", "+Thumbs.db", "-desktop.ini", "+.directory"});
    QStringList txt;
    QList<bool> drp;
    NomsNettoyage::FaireTabList(-2, txt, drp, avant);
    PrefsDonnees d;
    d.nomsAnettTxt = NomsNettoyage::formeStockee(txt);
    d.nomsAnettDrp = drp;
    // In stored form, the built-in name at index 0 is written as "Icon?", with no CR.
    QCOMPARE(d.nomsAnettTxt.first(), QString("Icon?"));
    PrefsDonnees lu;
    PrefsResultat res;
    PrefsContexte ctx;
    // Supplies an empty list for any index asked, so applying the parsed text has a default to
    // call on.
    ctx.tabExtDefaut = [](int) { return QStringList{}; };
    PrefsFichier::appliquer(PrefsFichier::lignes(PrefsFichier::texte(d)), lu, ctx, res);
    QCOMPARE(lu.nomsAnettTxt, d.nomsAnettTxt);
    // Normalising converts the stored "Icon?" back before the array pass, and its result is used
    // as the count.
    const int n = NomsNettoyage::normaliserOuverture(lu.nomsAnettTxt, lu.nomsAnettDrp);
    NomsNettoyage::FaireTabList(n, lu.nomsAnettTxt, lu.nomsAnettDrp);
    QCOMPARE(ecrire(lu.nomsAnettTxt, lu.nomsAnettDrp), ecrire(txt, drp));
    QCOMPARE(messagesInternes(), 0);
  }

  // "Icon" + CR becomes "Icon?" only at index 0; at index 3 it becomes "Icon". Tabs and CR LF are
  // stripped, a later "Icon?" is left as it is, and a name holding a NUL becomes empty.
  void formeStockee() {
    const QStringList stocke =
        NomsNettoyage::formeStockee({"Icon\r", ".DS_Store", "a\tb", "Icon\r", "c\r\nd", "Icon?", QStringLiteral("e\0f")});
    // A name with a NUL is refused, its place kept (stripped, it would be another name).
    QCOMPARE(stocke, (QStringList{"Icon?", ".DS_Store", "ab", "Icon", "cd", "Icon?", ""}));
  }

  // Damaged preferences: arrays of any length, "Icon?" anywhere, empty names,
  // built-in names repeated or missing. Restoring never fails, and once the
  // list has been read back the arrays keep every rule; storing them and
  // restoring again changes nothing.
  void fuzzRestauration() {
    // A fixed seed makes every one of the 3000 trials reproducible.
    QRandomGenerator gen(1617);
    // The bricks mix each stored and typed spelling of Icon, empty and blank names, control
    // characters, and a lower-case "icon?".
    const QStringList briques{"Icon?", "Icon", "Icon\r", "Icon\n", ".DS_Store", "",           "Thumbs.db", "a",
                              "b",     "x\ty", "c\rd",   "\n",     "  ",        ".directory", "icon?"};
    for (int essai = 0; essai < 3000; ++essai) {
      QStringList txt;
      QList<bool> drp;
      // Each length is drawn on its own, from 0 to 11, so the name and tick arrays are often
      // unequal.
      const int nt = gen.bounded(12), nd = gen.bounded(12);
      for (int i = 0; i < nt; ++i) txt.append(briques.at(gen.bounded(briques.size())));
      for (int i = 0; i < nd; ++i) drp.append(gen.bounded(2) == 1);
      const int n = NomsNettoyage::normaliserOuverture(txt, drp);
      // One trial in four passes a count shifted by -3 to 29 from the true one, to exercise the
      // message paths.
      NomsNettoyage::FaireTabList(gen.bounded(4) == 0 ? n + gen.bounded(-3, 30) : n, txt, drp);
      QCOMPARE(txt.size(), drp.size());
      // Rows are rebuilt through the cell rule, so control characters are stripped before the list
      // pass.
      QList<Ligne> rangees;
      for (qsizetype i = 0; i < txt.size(); ++i)
        rangees.append(Ligne{NomsNettoyage::regleCellule(txt.at(i)).texte, drp.at(i)});
      NomsNettoyage::FaireTabList(-2, txt, drp, rangees);
      QCOMPARE(txt.size(), drp.size());
      // After a list pass, the invariants hold: at least the two built-ins in front, names unique,
      // none empty.
      QVERIFY(txt.size() >= 2);
      QCOMPARE(txt.at(0), NomsNettoyage::nomIcon());
      QCOMPARE(txt.at(1), NomsNettoyage::nomStore());
      QCOMPARE(QSet<QString>(txt.cbegin(), txt.cend()).size(), txt.size());
      QVERIFY(!txt.contains(QString()));

      const QStringList stocke = NomsNettoyage::formeStockee(txt);
      for (const QString& s : stocke) QVERIFY(!s.contains('\r') && !s.contains('\n') && !s.contains('\t'));
      // A user name "Icon" is taken for the built-in name at the next opening.
      if (txt.contains("Icon")) continue;
      QStringList txt2 = stocke;
      QList<bool> drp2 = drp;
      // Reopening goes through the same normalise-then-pass order as fermetureOuverture.
      NomsNettoyage::FaireTabList(NomsNettoyage::normaliserOuverture(txt2, drp2), txt2, drp2);
      QCOMPARE(ecrire(txt2, drp2), ecrire(txt, drp));
    }
  }

  // Columns: the rows, the selected rows, the rows removed (in selection order, as {5, 3} shows),
  // whether a row was refused, the row to select afterwards (-1 for none), and whether only a beep
  // results.
  void regleSupprimer_data() {
    QTest::addColumn<QStringList>("rangees");
    QTest::addColumn<QList<int>>("choix");
    QTest::addColumn<QList<int>>("retirees");
    QTest::addColumn<bool>("refus");
    QTest::addColumn<int>("selection");
    QTest::addColumn<bool>("bipSeul");
    const QStringList huit{"-^", "-.DS_Store", "-a", "-b", "-c", "-d", "-e", "-f"};
    // Rows 0 and 1 are out of reach by position: selecting only them removes nothing and just
    // beeps, with no refusal.
    QTest::newRow("rows 0 and 1 only") << huit << QList<int>{0, 1} << QList<int>{} << false << -1 << true;
    QTest::newRow("nothing selected") << huit << QList<int>{} << QList<int>{} << false << -1 << true;
    QTest::newRow("rows 3 and 5") << huit << QList<int>{5, 3} << QList<int>{5, 3} << false << 4 << false;
    QTest::newRow("last row") << huit << QList<int>{7} << QList<int>{7} << false << 6 << false;
    // A user row named ".DS_Store" at row 2 is refused by its name. Row 3 is removed, and row 3 is
    // then selected.
    QTest::newRow("user row named .DS_Store refused, the other removed")
        << QStringList{"-^", "-.DS_Store", "-.DS_Store", "-a", "-b"} << QList<int>{2, 3} << QList<int>{3} << true << 3
        << false;
    QTest::newRow("user row named Icon refused alone") << QStringList{"-^", "-.DS_Store", "-Icon"} << QList<int>{2}
        << QList<int>{} << true << -1 << false;
    // Here the built-in Icon sits at row 2, out of the protected positions, and is removed.
    QTest::newRow("built-in Icon dragged below is removed") << QStringList{"-.DS_Store", "-a", "-^"} << QList<int>{2}
        << QList<int>{2} << false << 1 << false;
  }
  void regleSupprimer() {
    QFETCH(QStringList, rangees);
    QFETCH(QList<int>, choix);
    QFETCH(QList<int>, retirees);
    QFETCH(bool, refus);
    QFETCH(int, selection);
    QFETCH(bool, bipSeul);
    const NomsNettoyage::Suppression s = NomsNettoyage::regleSupprimer(lignes(rangees), choix);
    QCOMPARE(s.lignesRetirees, retirees);
    QCOMPARE(s.refus, refus);
    QCOMPARE(s.ligneAselectionner, selection);
    QCOMPARE(s.bipSeul(), bipSeul);
    // whit() is checked to be true exactly when at least one row was removed.
    QCOMPARE(s.whit(), !retirees.isEmpty());
  }

  void nomsAeffacer() {
    // Five names but four ticks: "x" lies past the ticks and is ignored. Icon + CR, when ticked,
    // also adds "Icon" + LF, listed before it.
    const NomsAeffacer n({"Icon\r", ".DS_Store", "*.tmp", "Thumbs.db", "x"}, {true, false, true, true});
    QCOMPARE(n.noms(), (QStringList{"Icon\n", "Icon\r", "*.tmp", "Thumbs.db"}));
    QVERIFY(n.contient("Icon\r") && n.contient("Icon\n") && n.contient("*.tmp"));
    QVERIFY(!n.contient(".DS_Store"));  // not ticked
    QVERIFY(!n.contient("a.tmp"));      // no patterns
    QVERIFY(!n.contient("thumbs.db"));  // case counts
    QVERIFY(!n.contient("x"));          // past the ticks
    // With Icon unticked, its LF spelling does not match either.
    QVERIFY(!NomsAeffacer({"Icon\r", ".DS_Store"}, {false, true}).contient("Icon\n"));
  }

  void modele() {
    ModeleNomsNettoyage m;
    // The model tester checks the model's consistency after every change and fails the test on any
    // breach.
    QAbstractItemModelTester testeur(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList txt;
    QList<bool> drp;
    tableaux({"+^", "-.DS_Store", "+Thumbs.db"}, txt, drp);
    // The model's pass from the arrays returns the last index, 2 for three rows.
    QCOMPARE(m.FaireTabList(2, true, txt, drp), 2);
    QCOMPARE(m.rowCount(), 3);
    // Column 1 holds the display form of the name, and column 0 holds the check state.
    QCOMPARE(m.data(m.index(0, 1)).toString(), QString("Icon\u240D"));
    QCOMPARE(m.data(m.index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);
    QVERIFY(m.flags(m.index(0, 0)) & Qt::ItemIsUserCheckable);
    QVERIFY(!(m.flags(m.index(0, 1)) & Qt::ItemIsDropEnabled));

    // Editing: the visible form keeps the built-in name; the cell rule beeps.
    QSignalSpy change(&m, &QAbstractItemModel::dataChanged);
    QVERIFY(m.setData(m.index(0, 1), "Icon\u240D"));
    QCOMPARE(m.lignes().at(0).nom, QString("Icon\r"));
    QCOMPARE(Seams::soundSink()->beeps, 0);
    // A tab typed into a name is removed by the cell rule, and that costs one beep.
    QVERIFY(m.setData(m.index(2, 1), "Thumbs\t.db"));
    QCOMPARE(m.lignes().at(2).nom, QString("Thumbs.db"));
    QCOMPARE(Seams::soundSink()->beeps, 1);
    QVERIFY(m.setData(m.index(2, 0), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(!m.lignes().at(2).coche);
    // Each of the three setData calls emits dataChanged once.
    QCOMPARE(change.size(), 3);

    // "+": a ticked empty row at the end; left empty, the next pass drops it.
    const QModelIndex ajoute = m.ajouter();
    QCOMPARE(ajoute, m.index(3, 1));
    QVERIFY(m.lignes().at(3).coche && m.lignes().at(3).nom.isEmpty());
    // With true, the model's own rows follow the result: the empty ticked row from "+" is dropped,
    // and rowCount goes back to 3.
    m.FaireTabList(-2, true, txt, drp);
    QCOMPARE(ecrire(txt, drp), (QStringList{"+^", "-.DS_Store", "-Thumbs.db"}));
    QCOMPARE(m.rowCount(), 3);

    // Reordering, then a pass from the list puts the built-in names back in front.
    QVERIFY(m.moveRows({}, 1, 1, {}, 3));
    QCOMPARE(m.lignes().at(2).nom, QString(".DS_Store"));
    // With false, the arrays are rebuilt with the built-ins in front, but the model's rows keep
    // the moved order.
    m.FaireTabList(-2, false, txt, drp);
    QCOMPARE(ecrire(txt, drp), (QStringList{"+^", "-.DS_Store", "-Thumbs.db"}));
    QCOMPARE(m.lignes().at(2).nom, QString(".DS_Store"));  // the list itself untouched

    // "-" removes what the rule allows.
    const NomsNettoyage::Suppression s = m.supprimer({0, 1, 2});
    QCOMPARE(s.lignesRetirees, QList<int>{});
    QVERIFY(s.refus);
    QCOMPARE(m.rowCount(), 3);
  }

  // A row dragged in a view: the view encodes it, drops it between two rows
  // and removes the source row; the built-in name survives the trip.
  void modeleGlisser() {
    ModeleNomsNettoyage m;
    QAbstractItemModelTester testeur(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // remplir loads the rows straight into the model, without the array pass.
    m.remplir(lignes({"+^", "-.DS_Store", "-a", "+b"}));
    // Row 0 is encoded from both columns, as a view dragging a whole row would.
    QMimeData* donnees = m.mimeData({m.index(0, 0), m.index(0, 1)});
    QVERIFY(donnees);
    QVERIFY(m.canDropMimeData(donnees, Qt::MoveAction, 3, 0, {}));
    // Dropping before row 3 inserts a copy there. After row 0 is removed, the built-in Icon sits
    // at index 2 with its tick.
    QVERIFY(m.dropMimeData(donnees, Qt::MoveAction, 3, 0, {}));
    // The caller owns the object returned by mimeData, so the test frees it after the drop.
    delete donnees;
    QVERIFY(m.removeRows(0, 1));
    QCOMPARE(m.lignes(), lignes({"-.DS_Store", "-a", "+^", "+b"}));
    QCOMPARE(Seams::soundSink()->beeps, 0);
  }
};

// Runs the tests without a GUI application object, since only models and plain functions are
// exercised.
QTEST_GUILESS_MAIN(TstNettoiNoms)
#include "tst_nettoi_noms.moc"
