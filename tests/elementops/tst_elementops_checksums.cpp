// Checksums of files by the program's algorithm names, and the check of a
// file's checksum against a checksum held in the clipboard.
#include <sys/stat.h>

#include "util/AlgosHash.h"
#include "elementops/ChecksumFichier.h"
#include "elementops/ChecksumPressPap.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ParChemin.h"

using ElementOps::DialogueChecksum;
using ElementOps::EssaisChecksum;
using ElementOps::IssueChecksum;
using TestSupport::TempTree;

namespace {
// Fixed bytes shared by the tests; expected digests are taken from checksum() on a file holding
// them, so no test depends on their actual digest.
const QByteArray kContenu = "Brindlemorrow\n";

// The tests count on this returning an empty string whenever the file cannot be read whole:
// missing, a pipe, a folder, or no read permission.
QString checksum(const QString& fichier, const QString& algo) {
  return parChemin::FichPkgInfo_Hash(fichier, algo);
}
}  // namespace

class TstElementOpsChecksums : public QObject {
  Q_OBJECT
 private slots:
  // Each known name gives its hex digit count, which is the digest's bits divided by 4 (SHA-512
  // gives 512 / 4 = 128), and connu gives it back unchanged; an unknown name gives 0 digits and
  // connu gives SHA-256.
  void algorithmNames_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("chiffres");
    QTest::addColumn<QString>("connu");
    QTest::newRow("CRC32") << "CRC32" << 8 << "CRC32";
    QTest::newRow("MD5") << "MD5" << 32 << "MD5";
    QTest::newRow("SHA1") << "SHA1" << 40 << "SHA1";
    QTest::newRow("SHA-256") << "SHA-256" << 64 << "SHA-256";
    QTest::newRow("SHA2-256") << "SHA2-256" << 64 << "SHA2-256";
    QTest::newRow("SHA3-256") << "SHA3-256" << 64 << "SHA3-256";
    QTest::newRow("SHA-512") << "SHA-512" << 128 << "SHA-512";
    QTest::newRow("SHA2-512") << "SHA2-512" << 128 << "SHA2-512";
    QTest::newRow("SHA3-512") << "SHA3-512" << 128 << "SHA3-512";
    QTest::newRow("empty") << "" << 0 << "SHA-256";
    // Names are matched exactly: another letter case or spelling counts as unknown.
    QTest::newRow("other case") << "sha-256" << 0 << "SHA-256";
    QTest::newRow("other spelling") << "SHA256" << 0 << "SHA-256";
    QTest::newRow("keccak") << "KECCAK-256" << 0 << "SHA-256";
  }
  // All four answers for a name must agree: digit count, connu's unknown flag, whether a digest
  // exists, and the length of a real checksum.
  void algorithmNames() {
    QFETCH(QString, nom);
    QFETCH(int, chiffres);
    QFETCH(QString, connu);
    QCOMPARE(AlgosHash::chiffres(nom), chiffres);
    bool inconnu = false;
    QCOMPARE(AlgosHash::connu(nom, &inconnu), connu);
    QCOMPARE(inconnu, chiffres == 0);
    QCOMPARE(AlgosHash::digest(nom).has_value(), chiffres != 0);
    // Only known names are run on a file; the hex length must equal the digit count, 8 for CRC32.
    if (chiffres) {
      TempTree t;
      QCOMPARE(checksum(t.makeFile("f", kContenu), nom).size(), chiffres);
    }
  }

  // SHA2-256 and SHA-256 are two names for one digest, but SHA3-256 differs while having the same
  // 64 digits, so a 64-digit clipboard value alone cannot say which digest is meant.
  void namesOfOneDigestGiveOneChecksum() {
    TempTree t;
    const QString f = t.makeFile("f", kContenu);
    QCOMPARE(checksum(f, "SHA2-256"), checksum(f, "SHA-256"));
    QCOMPARE(checksum(f, "SHA2-512"), checksum(f, "SHA-512"));
    QVERIFY(checksum(f, "SHA3-256") != checksum(f, "SHA-256"));
    // Lower-case hexadecimal; CRC32 big-endian.
    QCOMPARE(checksum(t.makeFile("check", "123456789"), "CRC32"), QString("cbf43926"));
    QCOMPARE(checksum(t.makeFile("abc", "abc"), "MD5"), QString("900150983cd24fb0d6963f7d28e17f72"));
  }

  // One call computes every trial; each entry must equal a separate run of that algorithm, at the
  // same index, two names of one digest included.
  void oneReadGivesEveryTrial() {
    TempTree t;
    // 3 * 1024 * 1024 = 3145728 bytes of 'z'.
    const QString f = t.makeFile("f", QByteArray(3 * 1024 * 1024, 'z'));
    const QStringList algos{"SHA2-256", "SHA3-256", "SHA-256", "CRC32"};
    const ElementOps::ChecksumsFichier c = parChemin::checksumsFichier(f, algos);
    QVERIFY(c.ok());
    QCOMPARE(c.hex.size(), algos.size());
    for (int i = 0; i < algos.size(); ++i) QCOMPARE(c.hex.at(i), checksum(f, algos.at(i)));
  }

  void noChecksumWithoutTheWholeFile() {
    // The checksum of zero bytes is never given for a file that was not read.
    TempTree t;
    // An empty file is read whole, so it gets the real digest; the cases after it get an empty
    // string instead.
    const QString vide = checksum(t.makeFile("empty", {}), "SHA-256");
    QCOMPARE(vide, QString("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    QCOMPARE(checksum(t.path("missing"), "SHA-256"), QString());
    // mkfifo returns 0 on success; no writer ever opens the pipe, so a read that waited for one
    // would hang the test.
    QCOMPARE(::mkfifo(QFile::encodeName(t.path("pipe")).constData(), 0644), 0);
    QCOMPARE(checksum(t.path("pipe"), "SHA-256"), QString());  // and no wait for a writer
    QCOMPARE(checksum(t.makeDir("folder"), "SHA-256"), QString());
    // Root ignores permission bits, so the unreadable case holds only for other users.
    if (!TestSupport::runningAsRoot()) {
      const QString secret = t.makeFile("secret", kContenu);
      // Write permission alone: the owner cannot read the file.
      QVERIFY(QFile::setPermissions(secret, QFileDevice::WriteOwner));
      QCOMPARE(checksum(secret, "SHA-256"), QString());
      // Several algorithms on an unreadable file give an empty list, not a list of empty strings.
      QCOMPARE(parChemin::checksumsFichier(secret, {"MD5", "CRC32"}).hex, QStringList());
    }
  }

  // The trial lists: which algorithms a clipboard text makes the check try.
  void trialLists_data() {
    QTest::addColumn<QString>("pressePapiers");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<bool>("accepte");
    QTest::addColumn<QStringList>("essais");
    QTest::addColumn<QString>("annonce");
    // 64 digits, within the hex range.
    const QString h64 = QString(64, 'a');
    // Mixed case is accepted; the trials are the candidates for that length followed by the normal
    // algorithm.
    QTest::newRow("8 digits") << "0a1B2c3D" << "SHA-256" << true << QStringList{"CRC32", "SHA-256"} << "CRC32";
    QTest::newRow("32 lower-case digits")
        << QString(32, 'f') << "SHA-256" << true << QStringList{"MD5", "SHA-256"} << "MD5";
    QTest::newRow("40 digits") << QString(40, '0') << "SHA-256" << true << QStringList{"SHA1", "SHA-256"} << "SHA1";
    // Here the announced algorithm is the normal SHA-256, not the first trial, while the 128-digit
    // row below announces its first candidate, SHA-512.
    QTest::newRow("64 digits") << h64 << "SHA-256" << true << QStringList{"SHA2-256", "SHA3-256", "SHA-256"}
                               << "SHA-256";
    QTest::newRow("64 upper-case digits") << QString(64, 'E') << "SHA-256" << true
                                          << QStringList{"SHA2-256", "SHA3-256", "SHA-256"} << "SHA-256";
    QTest::newRow("128 digits") << QString(128, '9') << "SHA-256" << true
                                << QStringList{"SHA-512", "SHA2-512", "SHA3-512", "SHA-256"} << "SHA-512";
    // When the normal algorithm is one of the candidates it leaves its place, comes last only
    // once, and is the one announced.
    QTest::newRow("128 digits, normal SHA2-512") << QString(128, '9') << "SHA2-512" << true
                                                 << QStringList{"SHA-512", "SHA3-512", "SHA2-512"} << "SHA2-512";
    QTest::newRow("8 digits, normal CRC32") << "12345678" << "CRC32" << true << QStringList{"CRC32"} << "CRC32";
    // A rejected text leaves checksumPressPap empty and only the normal algorithm to try and
    // announce.
    QTest::newRow("nothing") << "" << "SHA-256" << false << QStringList{"SHA-256"} << "SHA-256";
    // The line end is not trimmed: 33 characters match no length.
    QTest::newRow("32 digits and a line end") << QString(32, 'f') + "\n" << "SHA-256" << false
                                              << QStringList{"SHA-256"} << "SHA-256";
    QTest::newRow("64 with a letter past F") << QString(63, 'a') + "g" << "SHA-256" << false
                                             << QStringList{"SHA-256"} << "SHA-256";
    QTest::newRow("64 with a space") << " " + QString(63, 'a') << "SHA-256" << false << QStringList{"SHA-256"}
                                     << "SHA-256";
    // 16 digits match none of the lengths 8, 32, 40, 64 or 128.
    QTest::newRow("other length") << QString(16, 'a') << "MD5" << false << QStringList{"MD5"} << "MD5";
  }
  void trialLists() {
    QFETCH(QString, pressePapiers);
    QFETCH(QString, normal);
    QFETCH(bool, accepte);
    QFETCH(QStringList, essais);
    QFETCH(QString, annonce);
    const EssaisChecksum e = ElementOps::preambulePressePapiers(pressePapiers, normal);
    // An accepted text is kept exactly as given, upper case included.
    QCOMPARE(e.checksumPressPap, accepte ? pressePapiers : QString());
    QCOMPARE(e.essais, essais);
    QCOMPARE(e.algoAnnonce, annonce);
  }

  void outcomes_data() {
    // What the clipboard holds, as a function of the file's checksums.
    QTest::addColumn<QString>("pressePapiers");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<int>("issue");
    QTest::addColumn<QString>("algo");       // of the last trial looked at
    QTest::addColumn<QString>("ligne");      // the outcome line (with the algorithm named)
    QTest::addColumn<bool>("offre");         // the copy offer and "Presse-papiers"
    QTest::addColumn<int>("genre");
    // SHA2-256 is tried first and fails; SHA3-256 then matches, so algo is the matching one, with
    // no copy offer and genre 0.
    QTest::newRow("SHA3-256 matches after SHA2-256") << "sha3-256" << "SHA-256" << int(IssueChecksum::Correspond)
                                                     << "SHA3-256"
                                                     << "Le Checksum SHA3-256 de ce fichier correspond à celui qui "
                                                        "était dans presse-papiers."
                                                     << false << 0;
    QTest::newRow("upper-case clipboard matches") << "MD5-UPPER" << "SHA-256" << int(IssueChecksum::Correspond)
                                                  << "MD5"
                                                  << "Le Checksum MD5 de ce fichier correspond à celui qui était "
                                                     "dans presse-papiers."
                                                  << false << 0;
    // The same digest under its first name in the list.
    QTest::newRow("a SHA-256 checksum matches as SHA2-256") << "sha-256" << "SHA-256"
                                                            << int(IssueChecksum::Correspond) << "SHA2-256"
                                                            << "Le Checksum SHA2-256 de ce fichier correspond à "
                                                               "celui qui était dans presse-papiers."
                                                            << false << 0;
    // On no match, algo is the last trial, the normal SHA-256, while the line names SHA1, the
    // algorithm announced for 40 digits; genre becomes 1.
    QTest::newRow("40 digits that do not match") << QString(40, 'a') << "SHA-256" << int(IssueChecksum::CorrespondPas)
                                                 << "SHA-256"
                                                 << "Le Checksum SHA1 de ce fichier ne correspond pas à celui qui "
                                                    "était dans presse-papiers."
                                                 << true << 1;
    QTest::newRow("128 digits, normal SHA2-512") << QString(128, 'a') << "SHA2-512"
                                                 << int(IssueChecksum::CorrespondPas) << "SHA2-512"
                                                 << "Le Checksum SHA2-512 de ce fichier ne correspond pas à celui "
                                                    "qui était dans presse-papiers."
                                                 << true << 1;
    // A text that is no checksum still gets the copy offer, with genre 0.
    QTest::newRow("no checksum") << "hello" << "MD5" << int(IssueChecksum::Aucun) << "MD5"
                                 << "Le presse-papiers ne contenait pas un Checksum." << true << 0;
  }
  void outcomes() {
    QFETCH(QString, pressePapiers);
    QFETCH(QString, normal);
    QFETCH(int, issue);
    QFETCH(QString, algo);
    QFETCH(QString, ligne);
    QFETCH(bool, offre);
    QFETCH(int, genre);
    TempTree t;
    const QString f = t.makeFile("f.txt", kContenu);
    if (pressePapiers == "sha3-256") pressePapiers = checksum(f, "SHA3-256");
    if (pressePapiers == "sha-256") pressePapiers = checksum(f, "SHA-256");
    // Upper case tests that the comparison ignores letter case.
    if (pressePapiers == "MD5-UPPER") pressePapiers = checksum(f, "MD5").toUpper();
    const EssaisChecksum e = ElementOps::preambulePressePapiers(pressePapiers, normal);
    // Only the trial algorithms are computed, in the order preambulePressePapiers gives them.
    const ElementOps::ChecksumsFichier c = parChemin::checksumsFichier(f, e.essais);
    const DialogueChecksum d = ElementOps::issueChecksum("Nom : f.txt", e, c.hex);
    QCOMPARE(int(d.issue), issue);
    QCOMPARE(d.algo, algo);
    QCOMPARE(d.genre, genre);
    QCOMPARE(d.boutonPressePap, offre);
    // The matching checksum, or that of the normal algorithm.
    QCOMPARE(d.secondTexte, checksum(f, algo));
    // The message is the name line, a line holding one space, then the outcome; the copy question,
    // naming the normal algorithm, is added only with the offer.
    QStringList lignes{"Nom : f.txt", " ", ligne};
    if (offre)
      lignes << " "
             << "Souhaitez-vous copier le Checksum " + normal +
                    " de ce fichier dans le presse-papiers (⌥ pour copier également le nom) ?";
    QCOMPARE(d.message, lignes.join('\n'));
  }

  // An empty list and a list of empty strings both mean the file was not read: Echec, with the
  // message naming the first trial, SHA2-256.
  void anUnreadableFileEndsTheTrials() {
    const EssaisChecksum e = ElementOps::preambulePressePapiers(QString(64, 'b'), "SHA-256");
    for (const QStringList& checksums : {QStringList(), QStringList{"", "", ""}}) {
      const DialogueChecksum d = ElementOps::issueChecksum("Nom : x", e, checksums);
      QCOMPARE(d.issue, IssueChecksum::Echec);
      QCOMPARE(d.message,
               QString("Nom : x\n \nError ! Please contact the authors.\nUnable to calculate SHA2-256 Checksum !"));
      QCOMPARE(d.secondTexte, QString());
      QVERIFY(!d.boutonPressePap);
      QCOMPARE(d.genre, 1);
    }
  }

  // With the name flag the clipboard text is the name and the checksum joined by a tab; without
  // it, the checksum alone.
  void folderRefusalAndClipboardText() {
    QCOMPARE(ElementOps::messageDossier("Nom : d"),
             QString("Nom : d\n \nLe Checksum ne peut se calculer que sur un fichier (pas sur un dossier, ni sur un "
                     "package)."));
    QCOMPARE(ElementOps::textePressePap("f.txt", "abc123", false), QString("abc123"));
    QCOMPARE(ElementOps::textePressePap("f.txt", "abc123", true), QString("f.txt\tabc123"));
  }
};

QTEST_MAIN(TstElementOpsChecksums)
#include "tst_elementops_checksums.moc"
