// Checksums of texts and of files read in chunks.
#include <fcntl.h>
#include <unistd.h>

#include "platform/Delete.h"
#include "platform/Hashes.h"
#include "platform/NameCodec.h"
#include "tests/support/TestSupport.h"

using platform::HashKind;
using TestSupport::TempTree;
Q_DECLARE_METATYPE(platform::HashKind)

class TstPlatformHashes : public QObject {
  Q_OBJECT
 private slots:
  void knownValues_data() {
    QTest::addColumn<HashKind>("kind");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("hex");
    QTest::newRow("crc32 check") << HashKind::Crc32 << QByteArray("123456789") << "cbf43926";
    QTest::newRow("crc32 empty") << HashKind::Crc32 << QByteArray() << "00000000";
    QTest::newRow("crc32 leading zero") << HashKind::Crc32 << QByteArray("a") << "e8b7be43";
    QTest::newRow("md5 abc") << HashKind::Md5 << QByteArray("abc") << "900150983cd24fb0d6963f7d28e17f72";
    QTest::newRow("sha1 abc") << HashKind::Sha1 << QByteArray("abc") << "a9993e364706816aba3e25717850c26c9cd0d89d";
    QTest::newRow("sha256 abc") << HashKind::Sha256 << QByteArray("abc")
                                << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    QTest::newRow("sha512 abc")
        << HashKind::Sha512 << QByteArray("abc")
        << "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd"
           "454d4423643ce80e2a9ac94fa54ca49f";
    QTest::newRow("sha3-256 empty (not keccak)")
        << HashKind::Sha3_256 << QByteArray()
        << "a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a";
    QTest::newRow("sha3-512 empty (not keccak)")
        << HashKind::Sha3_512 << QByteArray()
        << "a69f73cca23a9ac5c8b567dc185a756e97c982164fe25859e0d1dcc1475c80a615b2123af1f5f94c11e3e9402c3ac558"
           "f500199d95b6d3e301758586281dcd26";
  }
  void knownValues() {
    QFETCH(HashKind, kind);
    QFETCH(QByteArray, data);
    QFETCH(QString, hex);
    QCOMPARE(platform::hashBytes(kind, data), hex);
    // The same through a file.
    TempTree t;
    const QString f = t.makeFile("data.bin", data);
    QCOMPARE(platform::hashFile(kind, f), std::optional<QString>(hex));
  }

  void largeFileReadInChunksMatchesTheWhole() {
    // More than one chunk, with a partial last one.
    QByteArray data;
    data.reserve(3 * 1024 * 1024 + 17);
    for (int i = 0; data.size() < 3 * 1024 * 1024 + 17; ++i) data.append(char(i * 7 + (i >> 9)));
    TempTree t;
    const QString f = t.makeFile("big.bin", data);
    for (HashKind kind : {HashKind::Crc32, HashKind::Sha256, HashKind::Sha3_512})
      QCOMPARE(platform::hashFile(kind, f), std::optional<QString>(platform::hashBytes(kind, data)));
  }

  void unreadableOrStoppedGivesNothing() {
    TempTree t;
    QCOMPARE(platform::hashFile(HashKind::Md5, t.path("none")), std::nullopt);
    const QString f = t.makeFile("f", "x");
    std::atomic<bool> stop{true};
    QCOMPARE(platform::hashFile(HashKind::Md5, f, &stop), std::nullopt);
  }

  void fileWithANameThatIsNotUtf8() {
    TempTree t;
    const QString f = t.root() + "/" + platform::decodeName("\xff\xfe.bin");
    const int fd = ::creat(platform::encodeName(f).constData(), 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "123456789", 9), ssize_t(9));
    ::close(fd);
    QCOMPARE(platform::hashFile(HashKind::Crc32, f), std::optional<QString>("cbf43926"));
    QVERIFY(platform::deleteItem(f));  // QTemporaryDir cannot remove such a name
  }
};

QTEST_MAIN(TstPlatformHashes)
#include "tst_platform_hashes.moc"
