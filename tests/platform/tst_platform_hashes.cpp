// Checksums of texts and of files read in chunks.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <zlib.h>

#include "platform/Hashes.h"
#include "platform/NameCodec.h"
#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ParChemin.h"

using platform::HashKind;
using TestSupport::TempTree;
Q_DECLARE_METATYPE(platform::HashKind)
Q_DECLARE_METATYPE(QList<platform::HashKind>)

namespace {
// File times come from a coarse clock: a change in the same tick as the last
// one would leave the change time as it was. Waits for the next tick.
void afterChangeTimeOf(const QByteArray& path) {
  // Reads the file's change time first, so the clock loop below has a target to pass.
  struct stat st;
  QCOMPARE(::stat(path.constData(), &st), 0);
  timespec now;
  // The loop ends only when the coarse clock is strictly past st_ctim; if both read the same tick,
  // it keeps polling until the next tick, so the caller's next write gets a later change time.
  do ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  while (now.tv_sec < st.st_ctim.tv_sec || (now.tv_sec == st.st_ctim.tv_sec && now.tv_nsec <= st.st_ctim.tv_nsec));
}
}  // namespace

// Each slot checks platform::hashBytes against fixed hex values or zlib, then checks
// parChemin::hashFile or hashFileMany over the same bytes written to a temporary file, so bytes in
// memory and bytes read from disk must give the same lowercase hex.
class TstPlatformHashes : public QObject {
  Q_OBJECT
 private slots:
  void knownValues_data() {
    QTest::addColumn<HashKind>("kind");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("hex");
    // "123456789" is the usual CRC-32 check input; the empty row shows that no input still gives
    // eight zero digits and not an empty string.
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
    // These rows name SHA3 and say "not keccak", so the kind must use SHA-3 itself; the expected
    // hex is the SHA-3 value for empty input.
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
    // The same hex must also come back through a file, so the two routes cannot differ in case,
    // padding or width.
    QCOMPARE(platform::hashBytes(kind, data), hex);
    // The same through a file.
    TempTree t;
    const QString f = t.makeFile("data.bin", data);
    // hashFile wraps a success in std::optional, so a match compares the whole optional, not just
    // the string.
    QCOMPARE(parChemin::hashFile(kind, f), std::optional<QString>(hex));
  }

  void largeFileReadInChunksMatchesTheWhole() {
    // More than one chunk, with a partial last one.
    QByteArray data;
    data.reserve(3 * 1024 * 1024 + 17);
    // The loop stops at exactly 3145745 bytes; the i >> 9 term keeps the pattern from repeating
    // too soon.
    for (int i = 0; data.size() < 3 * 1024 * 1024 + 17; ++i) data.append(char(i * 7 + (i >> 9)));
    TempTree t;
    const QString f = t.makeFile("big.bin", data);
    // One kind from each family is checked: the CRC, SHA-2 and SHA-3 kinds.
    for (HashKind kind : {HashKind::Crc32, HashKind::Sha256, HashKind::Sha3_512})
      QCOMPARE(parChemin::hashFile(kind, f), std::optional<QString>(platform::hashBytes(kind, data)));
  }

  void unreadableOrStoppedGivesNothing() {
    TempTree t;
    // A missing path gives nullopt, not an empty checksum.
    QCOMPARE(parChemin::hashFile(HashKind::Md5, t.path("none")), std::nullopt);
    const QString f = t.makeFile("f", "x");
    // The stop flag is already set before the call, so even a one-byte file gives nothing.
    std::atomic<bool> stop{true};
    QCOMPARE(parChemin::hashFile(HashKind::Md5, f, &stop), std::nullopt);
  }

  void crc32MatchesZlibAtEveryLengthAndOffset() {
    // The folded paths take 64 bytes and more (512 and more: wide registers where
    // the processor has them), in 16-byte blocks; zlib the rest.
    QByteArray data;
    for (int i = 0; i < 4100; ++i) data.append(char(i * 131 + (i >> 3)));
    // Lengths sit on each side of 16, 64 and 512, and offsets 1 and 3 move the start off
    // alignment; for example len 4099 runs at offsets 0 and 1 but is skipped at 3, since 4102
    // exceeds the 4100 bytes.
    for (qsizetype len : {0, 1, 15, 16, 63, 64, 65, 79, 80, 127, 128, 129, 255, 511, 512, 527, 575, 767, 768, 1000, 4096, 4099})
      for (qsizetype off : {0, 1, 3})
        if (off + len <= data.size()) {
          const QByteArray part = data.mid(off, len);
          // zlib's crc32 seeded with 0 is the reference; the uInt cast holds because no part is
          // longer than 4099 bytes.
          const uLong z = ::crc32(0, reinterpret_cast<const Bytef*>(part.constData()), uInt(part.size()));
          // %08lx pads the zlib value to eight lowercase digits, matching hashBytes.
          QCOMPARE(platform::hashBytes(HashKind::Crc32, part), QString::asprintf("%08lx", z));
        }
  }

  void manyDigestsFromOneReadMatchSingleOnes_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("small, read on the caller's thread") << 100000;
    QTest::newRow("large, read while digesting") << 5 * 1024 * 1024 + 333;
  }
  void manyDigestsFromOneReadMatchSingleOnes() {
    QFETCH(int, size);
    QByteArray data(size, Qt::Uninitialized);
    // The multiply and shift make neighbouring bytes differ, so a digest fed the wrong chunk would
    // not match by chance.
    for (int i = 0; i < size; ++i) data[i] = char((i * 2654435761u) >> 13);
    TempTree t;
    const QString f = t.makeFile("f.bin", data);
    // Sha256 is asked for twice: h.hex must hold one entry per request, in request order, eight in
    // all, duplicates included.
    const QList<HashKind> kinds{HashKind::Sha256, HashKind::Crc32, HashKind::Sha3_256, HashKind::Sha256,
                                HashKind::Md5,    HashKind::Sha1,  HashKind::Sha512,   HashKind::Sha3_512};
    const platform::FileHashes h = parChemin::hashFileMany(kinds, f);
    QVERIFY(h.ok());
    QCOMPARE(h.hex.size(), kinds.size());
    for (qsizetype i = 0; i < kinds.size(); ++i) QCOMPARE(h.hex.at(i), platform::hashBytes(kinds.at(i), data));
  }

  void onlyRegularFilesAreRead_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("named pipe") << "fifo";
    QTest::newRow("device") << "/dev/zero";
    QTest::newRow("folder") << "dir";
    QTest::newRow("link to a pipe") << "link-fifo";
    QTest::newRow("broken link") << "broken";
  }
  void onlyRegularFilesAreRead() {
    // A pipe with no writer would block a plain read for ever: it fails at once.
    QFETCH(QString, what);
    TempTree t;
    QCOMPARE(::mkfifo(QFile::encodeName(t.path("fifo")).constData(), 0644), 0);
    t.makeDir("dir");
    t.makeLink("link-fifo", t.path("fifo"));
    t.makeLink("broken", t.path("gone"));
    const QString path = what.startsWith('/') ? what : t.path(what);
    // Each row must end in failure with no hex. The link to a pipe still fails, even though links
    // are followed, because it leads to a pipe.
    const platform::FileHashes h = parChemin::hashFileMany({HashKind::Sha256, HashKind::Crc32}, path);
    QVERIFY(!h.ok());
    QVERIFY(h.hex.isEmpty());
  }

  void aLinkIsFollowedToItsFile() {
    TempTree t;
    t.makeFile("real", "123456789");
    t.makeLink("link", t.path("real"));
    QCOMPARE(parChemin::hashFile(HashKind::Crc32, t.path("link")), std::optional<QString>("cbf43926"));
  }

  void anUnreadableFileNeverGivesAChecksum() {
    // Root ignores permission bits, so the open would succeed and the row would prove nothing.
    if (TestSupport::runningAsRoot()) QSKIP("root reads every file");
    TempTree t;
    const QString f = t.makeFile("secret", "content");
    // With only owner write permission, opening for reading fails, and the errno EACCES is kept in
    // h.error.
    QVERIFY(QFile::setPermissions(f, QFileDevice::WriteOwner));
    const platform::FileHashes h = parChemin::hashFileMany({HashKind::Sha256}, f);
    QCOMPARE(h.status, platform::FileHashes::Status::Failed);
    QCOMPARE(h.error, EACCES);
    QVERIFY(h.hex.isEmpty());
  }

  void aStopBetweenChunksEndsALargeRead() {
    TempTree t;
    const QString f = t.makeFile("big.bin", QByteArray(8 * 1024 * 1024, 'x'));
    std::atomic<bool> stop{true};
    // A stop gives Status::Stopped, which is told apart from Failed.
    QCOMPARE(parChemin::hashFileMany({HashKind::Sha256, HashKind::Md5}, f, &stop).status,
             platform::FileHashes::Status::Stopped);
  }

  // A file changed between two chunks of its read gives no checksum: never
  // that of bytes which were never the file as a whole.
  void aFileChangedWhileReadGivesNoChecksum_data() {
    QTest::addColumn<QList<HashKind>>("kinds");
    QTest::addColumn<QString>("change");
    // By the row names, one CRC kind is read and digested in turn, while two kinds are read while
    // digested.
    const QList<HashKind> inline_{HashKind::Crc32}, pipeline{HashKind::Sha3_512, HashKind::Crc32};
    for (const auto& [mode, kinds] : {std::pair{"read and digested in turn", inline_}, {"read while digested", pipeline}})
      for (const char* change : {"truncated", "appended", "rewritten in place", "replaced by another file"})
        QTest::addRow("%s, %s", mode, change) << kinds << QString(change);
  }
  void aFileChangedWhileReadGivesNoChecksum() {
    QFETCH(QList<HashKind>, kinds);
    QFETCH(QString, change);
    TempTree t;
    const qint64 size = 6 * 1024 * 1024;
    const QString f = t.makeFile("big.bin", QByteArray(size, 'a'));
    const QByteArray p = QFile::encodeName(f);
    int calls = 0;
    // The hook gets the bytes read so far; only its first call changes the file.
    Seams::setChecksumReadHook([&](qint64 read) {
      if (calls++ != 0) return;
      QVERIFY(read > 0 && read < size);
      // Truncating to read+100 leaves the file shorter than at the start but longer than what was
      // already read.
      if (change == "truncated") QCOMPARE(::truncate(p.constData(), read + 100), 0);
      // Rewriting the last byte keeps the size, so only a later change time can show the rewrite.
      if (change == "rewritten in place") afterChangeTimeOf(p);
      if (change == "appended" || change == "rewritten in place") {
        const int fd = ::open(p.constData(), O_WRONLY | (change == "appended" ? O_APPEND : 0));
        QVERIFY(fd >= 0);
        // With O_APPEND, Linux pwrite adds at the end whatever the offset, so "appended" grows the
        // file by one byte; the other case puts 'b' over the last 'a'.
        QCOMPARE(::pwrite(fd, "b", 1, change == "appended" ? 0 : size - 1), ssize_t(1));
        ::close(fd);
      }
      if (change == "replaced by another file") {
        QVERIFY(QFile::remove(f));
        // The name now points to a new five-byte file, while the open descriptor still reads the
        // old one.
        t.makeFile("big.bin", "other");
      }
    });
    const platform::FileHashes h = parChemin::hashFileMany(kinds, f);
    Seams::setChecksumReadHook({});
    // More than one call shows the read went on past the change, so the failure comes from the
    // change being found and not from stopping early.
    QVERIFY(calls > 1);
    QCOMPARE(h.status, platform::FileHashes::Status::Failed);
    // The change is reported as ESTALE, with no partial hex.
    QCOMPARE(h.error, ESTALE);
    QVERIFY(h.hex.isEmpty());
  }

  void fileWithANameThatIsNotUtf8() {
    TempTree t;
    // decodeName turns the raw bytes into a QString that encodeName turns back into the same bytes
    // for creat.
    const QString f = t.root() + "/" + platform::decodeName("\xff\xfe.bin");
    const int fd = ::creat(platform::encodeName(f).constData(), 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "123456789", 9), ssize_t(9));
    ::close(fd);
    QCOMPARE(parChemin::hashFile(HashKind::Crc32, f), std::optional<QString>("cbf43926"));
    QVERIFY(parChemin::deleteTree(f));  // QTemporaryDir cannot remove such a name
  }
};

QTEST_MAIN(TstPlatformHashes)
#include "tst_platform_hashes.moc"
