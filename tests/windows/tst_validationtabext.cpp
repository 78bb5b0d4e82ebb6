// The check of the extension table on "Ok": the two sweeps, their dialogs
// with their exact texts, the answers, and the rows written back.
#include "app/TabExtDef.h"
#include "tests/support/TestSupport.h"
#include "windows/TabExtCalc.h"
#include "windows/ValidationTabExt.h"

#include <algorithm>

Q_DECLARE_METATYPE(LigneExt)

using Etat = ValidationTabExt::Etat;
using R = Fncts::Reponse;
Q_DECLARE_METATYPE(Fncts::Reponse)

namespace {

// The three arguments fill the row in the order the tests use them: extension, type, creator.
// fromUtf8 keeps accented literals intact.
LigneExt L(const char* e, const char* t, const char* c) {
  return {QString::fromUtf8(e), QString::fromUtf8(t), QString::fromUtf8(c)};
}

// This is the exact opening of every non-conformity dialog. Tests append Entete, six spaces and
// the row text to rebuild the full message.
const QString PasConf = QStringLiteral(
    "Une combinaison n'est pas conforme. L'extension doit être précédée d'un point (.) et le type et le créateur "
    "doivent comporter 0 ou 4 caractères (attention aux caractères invisibles).\r ");
// This is the exact opening of every duplicate dialog. The full message adds Entete, "1-   " and
// the first row of the pair, while the second row goes into the explanation.
const QString DoubleEmploi = QStringLiteral("Cette combinaison fait double emploi.\r ");
// The column header sits between either opening and the row text, in both kinds of dialog.
const QString Entete = QStringLiteral("\n            Ext /  Type / Créat /     3\n");

// Drives a check to its end with a list of answers, as the window would,
// mirroring each removal on its own copy of the rows.
struct Deroulement {
  // Every dialog met, in order, including the one left open when the answers ran out.
  QList<DialogueDecrit> dialogues;
  // The row index each removing answer took out, counted in the list as it stood just before that
  // answer.
  QList<int> retirees;
  // Starts as the input rows and loses each removed row, so it can be compared with the check's
  // own rows at the end.
  QList<LigneExt> liste;
  // The state when the run stopped; it is still Dialogue only if the answers ran out while a
  // question was open.
  Etat fin = Etat::Dialogue;
  // The row the check hands to edit mode, as read from ligneAEditer; -1 when there is none.
  int aEditer = -1;
};
// Each dialog is recorded before it is answered. A non-negative return from repondre names the
// removed row, and the copy drops the row at that same index. After the loop a still-open dialog
// is recorded too, which lets a test count a question it did not answer.
Deroulement derouler(const QList<LigneExt>& lignes, QList<R> reponses) {
  Deroulement d;
  d.liste = lignes;
  ValidationTabExt v(lignes);
  while (v.etat() == Etat::Dialogue && !reponses.isEmpty()) {
    d.dialogues.append(v.dialogue());
    // takeFirst consumes the answers in order; any left once the check leaves Dialogue are
    // ignored.
    const int r = v.repondre(reponses.takeFirst());
    if (r >= 0) {
      d.retirees.append(r);
      d.liste.removeAt(r);
    }
  }
  if (v.etat() == Etat::Dialogue) d.dialogues.append(v.dialogue());
  d.fin = v.etat();
  d.aEditer = v.ligneAEditer();
  // A mismatch means the index repondre returned was not the row it removed. qFatal then ends the
  // whole run rather than one case.
  if (d.liste != v.lignes()) qFatal("the window's rows and the check's rows differ");
  return d;
}

// Rows built from the built-in table's first three columns, taken as extension, type and creator.
QList<LigneExt> tableParDefaut() {
  return TabExtCalc::lignesDepuisTable(*TabExtDef::colonne(0), *TabExtDef::colonne(1), *TabExtDef::colonne(2));
}

}  // namespace

class TstValidationTabExt : public QObject {
  Q_OBJECT
 private slots:
  // An empty table finishes at once with nothing to ask. Writing it back empties lists that
  // already held entries, here ".old" and two empty strings.
  void tableVideAcceptee() {
    ValidationTabExt v({});
    QCOMPARE(v.etat(), Etat::Terminee);
    QVERIFY(v.lignes().isEmpty());
    QCOMPARE(v.repondre(R::Action), -1);  // nothing to answer
    QStringList ext{QStringLiteral(".old")}, type{QString()}, creat{QString()};
    TabExtCalc::ecrireTable(v.lignes(), ext, type, creat);
    QVERIFY(ext.isEmpty() && type.isEmpty() && creat.isEmpty());
  }

  // Rows differing in any field, even only by case as "TEXT" and "text", are neither faulty nor
  // duplicates. No dialog shows and the rows stay as given.
  void tableSaineSansDialogue() {
    const QList<LigneExt> lignes{L(".txt", "TEXT", "ttxt"), L(".txt", "TEXT", "R*ch"), L(".txt", "text", "ttxt")};
    ValidationTabExt v(lignes);
    QCOMPARE(v.etat(), Etat::Terminee);
    QCOMPARE(v.lignes(), lignes);
  }

  // A row's text is the extension right-aligned in 6 characters, then type and creator each
  // right-aligned in 5, joined by " / ". For example ".pdf" with "PDF " gives "  .pdf /  PDF  /
  // ...". Each case breaks one rule of PasConf: no leading dot, a second dot, an empty extension,
  // a 3-character type, a 5-character creator.
  void ligneFautive_data() {
    QTest::addColumn<LigneExt>("ligne");
    QTest::addColumn<QString>("texteLigne");
    QTest::newRow("no leading dot") << L("txt", "TEXT", "ttxt") << QStringLiteral("   txt /  TEXT /  ttxt");
    QTest::newRow("second dot") << L(".tar.gz", "", "") << QStringLiteral("tar.gz /       /      ");
    QTest::newRow("empty extension from a file") << L("", "", "") << QStringLiteral("       /       /      ");
    QTest::newRow("type of 3") << L(".pdf", "PDF", "") << QStringLiteral("  .pdf /   PDF /      ");
    QTest::newRow("creator of 5") << L(".pdf", "PDF ", "CARO5") << QStringLiteral("  .pdf /  PDF  / CARO5");
  }
  // A conforming ".ok" row sits above the faulty one. The action answer removes index 1, and the
  // check ends with ".ok" alone.
  void ligneFautive() {
    QFETCH(LigneExt, ligne);
    QFETCH(QString, texteLigne);
    const Deroulement d = derouler({L(".ok", "OKOK", ""), ligne}, {R::Action});
    QCOMPARE(d.dialogues.size(), 1);
    QCOMPARE(d.dialogues.first().message, PasConf + Entete + QStringLiteral("      ") + texteLigne);
    // The expected dialog has no explanation, "Supprimer" as action, "Éditer" as the other button
    // and no alternate label. The message is taken from the actual dialog because it was compared
    // just above.
    const DialogueDecrit attendu{d.dialogues.first().message, QString(), QStringLiteral("Supprimer"),
                                 QStringLiteral("Éditer"), QString(), 0, 1};
    QVERIFY(d.dialogues.first() == attendu);
    QCOMPARE(d.retirees, QList<int>{1});
    QCOMPARE(d.fin, Etat::Terminee);
    QCOMPARE(d.liste, QList<LigneExt>{L(".ok", "OKOK", "")});
  }

  // The first sweep runs from the last row upward. "bas" at index 2 is asked first, then "haut" at
  // index 0; the conforming middle row is never asked about.
  void deuxLignesFautivesDeBasEnHaut() {
    const QList<LigneExt> lignes{L("haut", "", ""), L(".ok", "", ""), L("bas", "", "")};
    const Deroulement d = derouler(lignes, {R::Action, R::Action});
    QCOMPARE(d.dialogues.size(), 2);
    QVERIFY(d.dialogues.at(0).message.endsWith(QStringLiteral("   bas /       /      ")));
    QVERIFY(d.dialogues.at(1).message.endsWith(QStringLiteral("  haut /       /      ")));
    QCOMPARE(d.retirees, (QList<int>{2, 0}));
    QCOMPARE(d.fin, Etat::Terminee);
    QCOMPARE(d.liste, QList<LigneExt>{L(".ok", "", "")});
  }

  // Both the edit button and a dialog closed without choice end the first sweep in edit mode.
  void editerArreteLePremierBalayage_data() {
    QTest::addColumn<R>("reponse");
    QTest::newRow("edit button") << R::Annuler;
    QTest::newRow("dialog closed") << R::Aucune;
  }
  void editerArreteLePremierBalayage() {
    QFETCH(R, reponse);
    // The lower faulty row is removed, then the upper one is kept for editing;
    // the duplicate pair below is never reached.
    const QList<LigneExt> lignes{L(".a", "", ""), L("b", "", ""), L(".a", "", ""), L("c", "", "")};
    // Traced bottom-up: the action removes "c" at index 3, then "b" at index 1 gets the edit
    // answer. So aEditer is 1, and both ".a" rows are still there.
    const Deroulement d = derouler(lignes, {R::Action, reponse});
    QCOMPARE(d.dialogues.size(), 2);
    QCOMPARE(d.fin, Etat::Edition);
    QCOMPARE(d.aEditer, 1);
    QCOMPARE(d.liste, (QList<LigneExt>{L(".a", "", ""), L("b", "", ""), L(".a", "", "")}));
  }

  // A dialog nobody answered (the quit closed it) removes no row and puts
  // none in edit mode: the check stops there, nothing written.
  void personneNaRepondu_data() {
    QTest::addColumn<QList<LigneExt>>("lignes");
    QTest::newRow("faulty row") << QList<LigneExt>{L(".a", "", ""), L("b", "", "")};
    QTest::newRow("duplicate pair") << QList<LigneExt>{L(".a", "", ""), L(".a", "", "")};
  }
  // Personne leaves the check in Edition with aEditer at -1 and the rows unchanged, whether the
  // open dialog was about a faulty row or a duplicate.
  void personneNaRepondu() {
    QFETCH(QList<LigneExt>, lignes);
    const Deroulement d = derouler(lignes, {R::Personne});
    QCOMPARE(d.dialogues.size(), 1);
    QCOMPARE(d.fin, Etat::Edition);
    QCOMPARE(d.aEditer, -1);
    QCOMPARE(d.liste, lignes);
  }

  void conflitTxt_data() {
    QTest::addColumn<QList<LigneExt>>("lignes");
    QTest::addColumn<QString>("ligne1");
    QTest::addColumn<QString>("ligne2");
    QTest::addColumn<int>("retireeParAction");
    QTest::addColumn<int>("retireeParAlterne");
    const LigneExt texte = L(".txt", "TEXT", "ttxt");
    const LigneExt jokers = L(".txt", "****", "****");
    // The TEXT row is line 2 in both orders: the action button deletes it.
    QTest::newRow("TEXT row above") << QList<LigneExt>{texte, jokers} << QStringLiteral("  .txt /  **** /  ****")
                                    << QStringLiteral("  .txt /  TEXT /  ttxt") << 0 << 1;
    QTest::newRow("TEXT row below") << QList<LigneExt>{jokers, texte} << QStringLiteral("  .txt /  **** /  ****")
                                    << QStringLiteral("  .txt /  TEXT /  ttxt") << 1 << 0;
    // .jpeg is proposed for deletion: .jpg has three letters.
    QTest::newRow(".jpg above .jpeg") << QList<LigneExt>{L(".jpg", "JPEG", ""), L(".jpeg", "JPEG", "")}
                                      << QStringLiteral("  .jpg /  JPEG /      ")
                                      << QStringLiteral(" .jpeg /  JPEG /      ") << 1 << 0;
    QTest::newRow(".jpeg above .jpg") << QList<LigneExt>{L(".jpeg", "JPEG", ""), L(".jpg", "JPEG", "")}
                                      << QStringLiteral("  .jpg /  JPEG /      ")
                                      << QStringLiteral(" .jpeg /  JPEG /      ") << 0 << 1;
    QTest::newRow("two rows from files") << QList<LigneExt>{L(".a", "", ""), L(".b", "", "")}
                                         << QStringLiteral("    .a /       /      ")
                                         << QStringLiteral("    .b /       /      ") << 1 << 0;
  }
  // Each answer gets its own run from the same starting rows, so the two removals are checked
  // independently.
  void conflitTxt() {
    QFETCH(QList<LigneExt>, lignes);
    QFETCH(QString, ligne1);
    QFETCH(QString, ligne2);
    QFETCH(int, retireeParAction);
    QFETCH(int, retireeParAlterne);
    for (R reponse : {R::Action, R::Alterne}) {
      const Deroulement d = derouler(lignes, {reponse});
      QCOMPARE(d.dialogues.size(), 1);
      const DialogueDecrit& dlg = d.dialogues.first();
      QCOMPARE(dlg.message, DoubleEmploi + Entete + QStringLiteral("1-   ") + ligne1);
      QCOMPARE(dlg.explication, QStringLiteral(" 2-     ") + ligne2);
      // A duplicate dialog carries three labels: "Supprimer 2" for the action, "Éditer", and
      // "Supprimer 1" for the alternate.
      const DialogueDecrit attendu{dlg.message, dlg.explication, QStringLiteral("Supprimer 2"),
                                   QStringLiteral("Éditer"), QStringLiteral("Supprimer 1"), 0, 1};
      QVERIFY(dlg == attendu);
      QCOMPARE(d.retirees, QList<int>{reponse == R::Action ? retireeParAction : retireeParAlterne});
      QCOMPARE(d.fin, Etat::Terminee);
      QCOMPARE(d.liste.size(), 1);
    }
  }

  void editerDansLeSecondBalayage() {
    // Line 2 (the row proposed for deletion) goes into edit mode: here the
    // upper TEXT row.
    const QList<LigneExt> lignes{L(".txt", "TEXT", "ttxt"), L(".txt", "****", "****")};
    // The edit answer removes nothing, so liste equals the input rows.
    const Deroulement d = derouler(lignes, {R::Annuler});
    QCOMPARE(d.fin, Etat::Edition);
    QCOMPARE(d.aEditer, 0);
    QCOMPARE(d.liste, lignes);
  }

  void troisLignesIdentiques_data() {
    QTest::addColumn<R>("reponse");
    QTest::addColumn<QList<int>>("retirees");
    QTest::newRow("delete line 2 each time") << R::Action << QList<int>{2, 1};
    // Removing the upper row moves the row under test up: it is tested again.
    QTest::newRow("delete line 1 each time") << R::Alterne << QList<int>{0, 0};
  }
  // Three equal rows need two answers, and either answer leaves exactly one copy.
  void troisLignesIdentiques() {
    QFETCH(R, reponse);
    QFETCH(QList<int>, retirees);
    const LigneExt l = L(".txt", "TEXT", "ttxt");
    const Deroulement d = derouler({l, l, l}, {reponse, reponse});
    QCOMPARE(d.dialogues.size(), 2);
    QCOMPARE(d.retirees, retirees);
    QCOMPARE(d.fin, Etat::Terminee);
    QCOMPARE(d.liste, QList<LigneExt>{l});
  }

  void lignesFautivesPuisDoublons() {
    // The first sweep ends before the second starts; the second sees the rows
    // as they stand after the first.
    const QList<LigneExt> lignes{L(".a", "", ""), L("x", "", ""), L(".b", "", "")};
    const Deroulement d = derouler(lignes, {R::Action, R::Action});
    QCOMPARE(d.dialogues.size(), 2);
    QVERIFY(d.dialogues.at(0).message.startsWith(PasConf));
    QVERIFY(d.dialogues.at(1).message.startsWith(DoubleEmploi));
    QCOMPARE(d.retirees, (QList<int>{1, 1}));
    QCOMPARE(d.liste, QList<LigneExt>{L(".a", "", "")});
  }

  void tableParDefautLignes83Et84_data() {
    QTest::addColumn<bool>("triee");
    QTest::newRow("built-in order") << false;
    QTest::newRow("sorted by extension, descending") << true;
  }
  void tableParDefautLignes83Et84() {
    QFETCH(bool, triee);
    QList<LigneExt> lignes = tableParDefaut();
    if (triee)
      std::stable_sort(lignes.begin(), lignes.end(), [](const LigneExt& a, const LigneExt& b) { return a.ext > b.ext; });
    const Deroulement d = derouler(lignes, {R::Action});
    QCOMPARE(d.dialogues.size(), 1);  // exactly one "double emploi" dialog
    QCOMPARE(d.dialogues.first().message, DoubleEmploi + Entete + QStringLiteral("1-   ") +
                                              QStringLiteral("  .taz /  ZIVU /  SITx"));
    QCOMPARE(d.dialogues.first().explication, QStringLiteral(" 2-     ") + QStringLiteral("  .taz /  ZIVU /  SITx"));
    QCOMPARE(d.fin, Etat::Terminee);
    QStringList ext, type, creat;
    TabExtCalc::ecrireTable(d.liste, ext, type, creat);
    QCOMPARE(ext.size(), 84);
    QCOMPARE(type.size(), 84);
    QCOMPARE(creat.size(), 84);
    QCOMPARE(ext.count(QStringLiteral(".taz")), 1);
    // In built-in order the action removes index 84; the index is only checked in that order.
    if (!triee) QCOMPARE(d.retirees, QList<int>{84});
  }

  void fichierChoisiDeuxFois() {
    // The same file added twice by "+" gives two identical rows; the check
    // reports them once.
    TestSupport::TempTree t;
    const QString f = t.makeFile(QStringLiteral("doc.odt"));
    // ligneDepuisElement derives a row from a real path, hence the temporary file.
    const LigneExt l = TabExtCalc::ligneDepuisElement(f);
    // The two file rows sit at indexes 1 and 2. The action removes index 2 and leaves the ".txt"
    // row untouched.
    const Deroulement d = derouler({L(".txt", "TEXT", "ttxt"), l, l}, {R::Action});
    QCOMPARE(d.dialogues.size(), 1);
    QCOMPARE(d.retirees, QList<int>{2});
    QCOMPARE(d.fin, Etat::Terminee);
  }
};

// QTEST_GUILESS_MAIN starts a non-GUI application. That is enough here, since the check only
// describes its dialogs and shows no window.
QTEST_GUILESS_MAIN(TstValidationTabExt)
#include "tst_validationtabext.moc"
