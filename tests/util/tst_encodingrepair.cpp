/*
 * Runs table-driven checks of NettoiBadEncod, which drops byte sequences that are not valid UTF-8
 * and keeps the valid ones whole. It also checks EncodageValide, which tells whether bytes are
 * valid UTF-8, and DecodeTexteApp, which repairs before decoding. Every repaired output must
 * itself pass EncodageValide and must cause no beep.
 */
#include <QtTest>

#include "platform/Seams.h"
#include "util/EncodingRepair.h"

using namespace Fncts;

class TstEncodingRepair : public QObject {
  Q_OBJECT
 private slots:
  void init() { Seams::installSoundSink(); }
  void cleanup() { Seams::resetAll(); }

  void repair_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("valid ascii unchanged") << QByteArray("abcdef") << QByteArray("abcdef");
    QTest::newRow("valid multi-byte unchanged")
        << QByteArray("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
    // A single invalid byte is removed alone; the bytes on both sides stay, so "ab" and "cd" join.
    QTest::newRow("one bad byte inside") << QByteArray("ab\xFF" "cd") << QByteArray("abcd");
    QTest::newRow("first byte bad") << QByteArray("\x80" "abc") << QByteArray("abc");
    QTest::newRow("last byte bad") << QByteArray("abc\xFE") << QByteArray("abc");
    QTest::newRow("two bad in a row") << QByteArray("a\xFF\xFE" "b") << QByteArray("ab");
    QTest::newRow("multi-byte kept around bad byte")
        << QByteArray("\xC3\xA9\xFF\xC3\xA8") << QByteArray("\xC3\xA9\xC3\xA8");
    // A multi-byte character cut short at the end is dropped as a whole, both of its bytes.
    QTest::newRow("truncated character at the end") << QByteArray("abc\xE2\x82") << QByteArray("abc");
    // A lead byte followed by ASCII loses only the lead byte; the "x" it would have swallowed is
    // kept.
    QTest::newRow("lead byte before ascii") << QByteArray("a\xC3x" "b") << QByteArray("axb");
    // Overlong forms, surrogates and code points above U+10FFFF are dropped entirely, even though
    // their byte pattern looks well formed.
    QTest::newRow("overlong form") << QByteArray("a\xC0\xAF" "b") << QByteArray("ab");
    QTest::newRow("surrogate") << QByteArray("a\xED\xA0\x80" "b") << QByteArray("ab");
    QTest::newRow("above U+10FFFF") << QByteArray("a\xF4\x90\x80\x80" "b") << QByteArray("ab");
    // The explicit length 3 keeps the embedded NUL in the QByteArray, and the repair keeps it too.
    QTest::newRow("nul is valid") << QByteArray("a\0b", 3) << QByteArray("a\0b", 3);
  }
  void repair() {
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    const QByteArray out = NettoiBadEncod(input);
    QCOMPARE(out, expected);
    QVERIFY(EncodageValide(out));
    QCOMPARE(Seams::soundSink()->beeps, 0);
  }

  void validity_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ascii") << QByteArray("abc") << true;
    QTest::newRow("e acute") << QByteArray("\xC3\xA9") << true;
    QTest::newRow("lone continuation") << QByteArray("\xA9") << false;
    QTest::newRow("truncated") << QByteArray("\xE2\x82") << false;
  }
  void validity() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(EncodageValide(bytes), valid);
  }

  void otherEncodingsUseTheirOwnTest() {
    // Under Latin1 every byte is valid, so 0xFF survives where the UTF-8 test would drop it.
    QCOMPARE(NettoiBadEncod(QByteArray("ab\xFF"), QStringConverter::Latin1), QByteArray("ab\xFF"));
  }

  void decodeRepairsOnlyWhenNeeded() {
    QCOMPARE(DecodeTexteApp(QByteArray("Cl\xC3\xA9 :@: x")), QString::fromUtf8("Clé :@: x"));
    // The stray 0xFF is removed first, so the text decodes to "Clé" and not to a replacement
    // character.
    QCOMPARE(DecodeTexteApp(QByteArray("Cl\xFF\xC3\xA9")), QString::fromUtf8("Clé"));
  }
};

QTEST_MAIN(TstEncodingRepair)
#include "tst_encodingrepair.moc"
