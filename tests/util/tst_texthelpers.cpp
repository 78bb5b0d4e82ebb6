/*
 * Checks the text helpers on hand-picked cases: ampersands in menu labels, flag lists turned to
 * text and back, date copies, comma-separated e-mail lists, e-mail labels, text purging, e-mail
 * checks and a keyed encode/decode round trip. Error boxes are recorded by Seams rather than
 * shown, so a test reads Seams::shownMessages() to tell a silent result from a reported one.
 */
#include <QtTest>

#include "platform/Seams.h"
#include "util/EmailLists.h"
#include "util/TextHelpers.h"
#include "util/TextPurge.h"

using namespace Fncts;

class TstTextHelpers : public QObject {
  Q_OBJECT
 private slots:
  // Runs after each test function; resetting the seams clears the recorded messages, so menuLabEt
  // can expect none at all.
  void cleanup() { Seams::resetAll(); }

  // Kind 3 doubles going toward and undoes going back; kind 2 doubles but is left as is going
  // back. Going back, each pair collapses: "&&&" becomes "&" for the pair plus the lone "&", so
  // "&&".
  void menuLabEt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("toward");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("toward, label") << "A & B" << true << 3 << "A && B";
    QTest::newRow("back, label") << "A && B" << false << 3 << "A & B";
    QTest::newRow("back, kind 2 unchanged") << "A && B" << false << 2 << "A && B";
    QTest::newRow("toward, kind 2") << "A&B" << true << 2 << "A&&B";
    QTest::newRow("back, three in a row") << "&&&" << false << 0 << "&&";
    QTest::newRow("back, kind 1") << "x&&y&&" << false << 1 << "x&y&";
  }
  // No valid kind may show a message.
  void menuLabEt() {
    QFETCH(QString, text);
    QFETCH(bool, toward);
    QFETCH(int, kind);
    QFETCH(QString, expected);
    QCOMPARE(MenuLabEt(text, toward, qint16(kind)), expected);
    QVERIFY(Seams::shownMessages().isEmpty());
  }
  // Kind 4 is handled by no branch: the text comes back unchanged and exactly one error message is
  // shown, in each direction; the record is cleared first so the count is per call.
  void menuLabEtBadKind() {
    for (bool toward : {true, false}) {
      Seams::shownMessages().clear();
      QCOMPARE(MenuLabEt("a&b", toward, 4), QString("a&b"));
      QCOMPARE(Seams::shownMessages().size(), 1);
      QCOMPARE(Seams::shownMessages().first().message,
               QString("Error !\nPlease contact the authors.\nMenuLabEt, CeTypObj = 4"));
    }
  }

  // The first argument is the last index written, not a count: 2 writes three flags, -1 writes
  // none, and 5 with a single flag stops at the list's end.
  void flagsToText() {
    QCOMPARE(TransfTabDrapTxt(-1, "\t", {}), QString());
    QCOMPARE(TransfTabDrapTxt(0, "\t", {true}), QString("True"));
    QCOMPARE(TransfTabDrapTxt(2, "\t", {true, false, true}), QString("True\tFalse\tTrue"));
    QCOMPARE(TransfTabDrapTxt(1, ",", {false, true, true}), QString("False,True"));
    QCOMPARE(TransfTabDrapTxt(5, "\t", {true}), QString("True"));  // never past the end
  }
  // Here the first argument is the list length: missing fields read false (3 from two fields gives
  // true, false, false), case is ignored, and only the whole word "true" reads true. The last
  // check writes up to index 3 and reads 4 flags, which is the same list.
  void textToFlags() {
    QCOMPARE(TransfTxtTabDrap(3, "\t", "True\tFalse"), (QList<bool>{true, false, false}));
    QCOMPARE(TransfTxtTabDrap(0, "\t", "True"), QList<bool>{});
    QCOMPARE(TransfTxtTabDrap(2, "\t", "true\tTRUE"), (QList<bool>{true, true}));
    QCOMPARE(TransfTxtTabDrap(2, "\t", "Truex\tyes"), (QList<bool>{false, false}));
    const QList<bool> flags{true, false, false, true};
    QCOMPARE(TransfTxtTabDrap(4, "\t", TransfTabDrapTxt(3, "\t", flags)), flags);
  }

  // An invalid date stays invalid; a valid one is copied to an equal value, and moving the copy by
  // a minute leaves the source as it was.
  void dates() {
    QVERIFY(!MemeDate(QDateTime()).isValid());
    const QDateTime d(QDate(2024, 2, 29), QTime(13, 14, 15));
    QDateTime copy = MemeDate(d);
    QCOMPARE(copy, d);
    copy = copy.addSecs(60);
    QCOMPARE(d, QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15)));
  }

  // Only the end of the build description is checked.
  void buildDescription() { QVERIFY(TypeCompil().endsWith(" 64-bit (Vesk2023r4)")); }

  // Spaces around commas and runs of commas are squeezed out; dropEmpty also removes the empty
  // last item; spaced puts " , " between items, even from "a,b"; tabs are not squeezed and stay.
  void sepEmails_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("dropEmpty");
    QTest::addColumn<bool>("spaced");
    QTest::addColumn<QString>("expected");
    QTest::newRow("runs and spaces, trailing kept") << "  a@b.fr   ,  c@d.fr , " << false << false << "a@b.fr,c@d.fr,";
    QTest::newRow("trailing removed") << "  a@b.fr   ,  c@d.fr , " << true << false << "a@b.fr,c@d.fr";
    QTest::newRow("comma runs") << ",,a,,,b,," << true << false << "a,b";
    QTest::newRow("only a comma") << "," << true << false << "";
    QTest::newRow("spaced") << "a , b" << false << true << "a , b";
    QTest::newRow("spaced from tight") << "a,b" << false << true << "a , b";
    QTest::newRow("tabs stay") << "a\t,\tb" << true << false << "a\t,\tb";
  }
  void sepEmails() {
    QFETCH(QString, text);
    QFETCH(bool, dropEmpty);
    QFETCH(bool, spaced);
    QFETCH(QString, expected);
    QCOMPARE(SepEmailsVirg(text, dropEmpty, spaced), expected);
  }

  // A label before "<address>" is put in double quotes, a backslash and a quote each escaped with
  // a backslash; addressesOnly keeps the address alone. Any misplaced angle bracket turns only its
  // own item into "#", so "x, a <b" keeps "x". Commas split items even inside a label, and
  // white-space runs in a label become one space.
  void labelEmail_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("addressesOnly");
    QTest::addColumn<QString>("expected");
    QTest::newRow("label quoted") << "Jean Dupont <jd@x.fr>" << false << "\"Jean Dupont\" <jd@x.fr>";
    QTest::newRow("addresses only") << "Jean Dupont <jd@x.fr>" << true << "jd@x.fr";
    QTest::newRow("bare bracketed") << "<jd@x.fr>" << false << "jd@x.fr";
    QTest::newRow("canonical unchanged") << "\"Jean\" <jd@x.fr>" << false << "\"Jean\" <jd@x.fr>";
    QTest::newRow("backslash doubled") << "A\\B <a@b.fr>" << false << "\"A\\\\B\" <a@b.fr>";
    QTest::newRow("inner quote escaped") << "A\"B <a@b.fr>" << false << "\"A\\\"B\" <a@b.fr>";
    QTest::newRow("space after comma kept") << "a@b.fr, Jo <j@o.fr>" << false << "a@b.fr, \"Jo\" <j@o.fr>";
    QTest::newRow("gt without lt") << "a > b" << false << "#";
    QTest::newRow("lt without gt") << "x, a <b" << false << "x, #";
    QTest::newRow("text after gt") << "a <b> c" << false << "#";
    QTest::newRow("second lt") << "a <b<c>" << false << "#";
    QTest::newRow("gt before lt") << "a >b< c" << false << "#";
    QTest::newRow("bare address unchanged") << "a@b.fr" << false << "a@b.fr";
    QTest::newRow("line break and runs") << "Jo  \n Lo <j@o.fr>" << false << "\"Jo Lo\" <j@o.fr>";
    QTest::newRow("comma in label splits") << "Lo, Jo <j@o.fr>" << false << "Lo, \"Jo\" <j@o.fr>";
  }
  void labelEmail() {
    QFETCH(QString, text);
    QFETCH(bool, addressesOnly);
    QFETCH(QString, expected);
    QCOMPARE(VrifLabelEmail(text, addressesOnly), expected);
  }

  // The length limit applies last: "a\x01-b--c" loses the control character, then the doubled
  // hyphen, giving "a-b-c", then is cut to 3 as "a-b". Tab, CR and LF are kept unless lines are
  // joined; NUL is dropped with the listed characters.
  void purge_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("remove");
    QTest::addColumn<QString>("noDouble");
    QTest::addColumn<bool>("trim");
    QTest::addColumn<bool>("joinLines");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no limit") << "abcdef" << 0 << "" << "" << false << false << "abcdef";
    QTest::newRow("limit counted last") << "a\x01-b--c" << 3 << "" << "-" << false << false << "a-b";
    QTest::newRow("tab cr lf kept") << QString("a\tb\r\nc\x02") << 0 << "" << "" << false << false << "a\tb\r\nc";
    QTest::newRow("lines joined") << QString("a\r\nb\rc\nd") << 0 << "" << "" << false << true << "abcd";
    QTest::newRow("hyphen runs") << "a---b" << 0 << "" << "-" << false << false << "a-b";
    QTest::newRow("hyphens trimmed") << "--a---b-" << 0 << "" << "-" << true << false << "a-b";
    QTest::newRow("nul and further chars") << QString::fromUtf16(u"a\0b#c", 5) << 0 << "#" << "" << false << false << "abc";
  }
  void purge() {
    QFETCH(QString, text);
    QFETCH(int, maxLength);
    QFETCH(QString, remove);
    QFETCH(QString, noDouble);
    QFETCH(bool, trim);
    QFETCH(bool, joinLines);
    QFETCH(QString, expected);
    QCOMPARE(PurgeTexte(text, qint16(maxLength), remove, noDouble, trim, joinLines), expected);
  }

  // expected is the number of addresses wanted, 0 meaning any number, yet an empty list fails even
  // then. The local part may hold 64 characters but not 65.
  void validEmails_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("valid");
    const QString local64(64, QLatin1Char('a'));
    QTest::newRow("one") << "jean.dupont@exemple.fr" << 1 << true;
    QTest::newRow("two any") << "a@b.fr , c+d@e.com," << 0 << true;
    QTest::newRow("count differs") << "a1@b.fr,c1@d.fr" << 1 << false;
    QTest::newRow("empty any") << "" << 0 << false;
    QTest::newRow("two at") << "a@b@c.fr" << 1 << false;
    QTest::newRow("at first") << "@bcd.fr" << 1 << false;
    QTest::newRow("no dot after at") << "abc.d@fr" << 1 << false;
    QTest::newRow("dot before at") << "ab.@cd.fr" << 1 << false;
    QTest::newRow("dot after at") << "ab@.cd.fr" << 1 << false;
    QTest::newRow("double dot") << "a..b@cd.fr" << 1 << false;
    QTest::newRow("ends in dot") << "ab@cd.fr." << 1 << false;
    QTest::newRow("64 local") << local64 + "@b.fr" << 1 << true;
    QTest::newRow("65 local") << local64 + "a@b.fr" << 1 << false;
    QTest::newRow("bad domain char") << "ab@c_d.fr" << 1 << false;
    QTest::newRow("capitals") << "Jean@Exemple.FR" << 1 << true;
  }
  void validEmails() {
    QFETCH(QString, list);
    QFETCH(int, expected);
    QFETCH(bool, valid);
    QCOMPARE(ValidEmails(list, qint16(expected)), valid);
  }

  // Each selector from 1 to 3 must change the text, give it back with the same key and not with
  // another.
  void coDecRoundTrip() {
    const QString text = QString::fromUtf8("Été à Noël ✓ 123");
    for (qint16 sel : {1, 2, 3}) {
      const QString enc = CoDec(text, "clé", true, sel);
      QVERIFY(enc != text);
      QCOMPARE(CoDec(enc, "clé", false, sel), text);
      QVERIFY(CoDec(enc, "autre", false, sel) != text);
    }
    // Text that cannot be decoded, and selector 9, give an empty result without any message; only
    // selector 0 is reported, once.
    QCOMPARE(CoDec("zz!", "k", false, 1), QString());
    QCOMPARE(CoDec("abc", "k", true, 9), QString());
    QVERIFY(Seams::shownMessages().isEmpty());
    CoDec("abc", "k", true, 0);
    QCOMPARE(Seams::shownMessages().size(), 1);
    QVERIFY(Seams::shownMessages().first().message.endsWith("CoDec. TypeCrypt = 0 shouldn't be used !"));
  }
};

QTEST_GUILESS_MAIN(TstTextHelpers)
#include "tst_texthelpers.moc"
