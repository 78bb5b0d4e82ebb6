// Checksum files: which are rewritten, which are left alone, and that none
// is ever created or written through a link.
#include <sys/stat.h>

#include "elementops/ChecksumFichier.h"
#include "elementops/FichierChecksum.h"
#include "elementops/RapportChecksum.h"
#include "platform/HeldFolder.h"
#include "platform/ItemInfo.h"
#include "platform/NameCodec.h"
#include "platform/PlacedItem.h"
#include "platform/Seams.h"
#include "platform/TemporaryNames.h"
#include "tests/support/Echange.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ParChemin.h"

using ElementOps::IssueFichierChecksum;
using TestSupport::TempTree;
using TestSupport::readFile;
// Lets the enum be a QTest column (neverCreatedNorWrittenThroughALink_data) and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(ElementOps::IssueFichierChecksum)

namespace {
// The element reached as a row added now would reach it.
platform::PlacedItem place(const QString& element) { return platform::PlacedItem(element, platform::placeOf(element)); }
}  // namespace

namespace {
// The element "video.mp4" renamed "film" (column 3), its checksum file in "cs/".
struct Arbre {
  // Members are initialised in declaration order: t first, so each later path lies in its tree,
  // and sha is taken from the element before any test touches it.
  TempTree t;
  QString element = t.makeFile("video.mp4", "frames");
  QString dossier = t.makeDir("cs");
  QString fichier = t.path("cs/film-cs.txt");
  QString sha = parChemin::FichPkgInfo_Hash(element, "SHA-256");
  // The whole content a rewrite is expected to produce from nothing: header naming the base, an
  // empty line, the checksum, each ended by LF.
  QByteArray attendu = "SHA-256_Checksum film\n\n" + sha.toLatin1() + "\n";

  // The folder is held only for this one call and released when it returns.
  ElementOps::ResultatFichierChecksum verifier(const QString& base = "film") const {
    const platform::HeldFolder tenu(dossier);
    return ElementOps::verifierFichierChecksum(place(element), base, tenu, "SHA-256");
  }
};
}  // namespace

class TstElementOpsFichiers : public QObject {
  Q_OBJECT
 private slots:
  void plainBaseNamesOnly_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("valide");
    // Any plain name passes, dots, spaces and a leading dot included.
    QTest::newRow("plain") << "film" << true;
    QTest::newRow("with dots and spaces") << "mon film.v2" << true;
    QTest::newRow("hidden name") << ".film" << true;
    QTest::newRow("empty") << "" << false;
    // Ten '#' characters.
    QTest::newRow("missing-item marker") << "##########" << false;
    QTest::newRow("slash") << "../film" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("line end") << "fi\nlm" << false;
    QTest::newRow("carriage return") << "film\r" << false;
  }
  // A refused base name yields NomInvalide as a failure with no file path, before any file is
  // looked at.
  void plainBaseNamesOnly() {
    QFETCH(QString, nom);
    QFETCH(bool, valide);
    QCOMPARE(ElementOps::nomBaseValide(nom), valide);
    Arbre a;
    if (!valide) {
      const ElementOps::ResultatFichierChecksum r = a.verifier(nom);
      QCOMPARE(r.issue, IssueFichierChecksum::NomInvalide);
      QVERIFY(r.echec());
      QVERIFY(r.fichier.isEmpty());
    }
  }

  // checksumStocke takes the third line, with LF, CR LF or CR ends, a leading byte-order mark and
  // surrounding spaces dropped; with the checksum on the second line, nothing is found.
  void storedChecksum_data() {
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("stocke");
    QTest::newRow("as written") << QByteArray("MD5_Checksum a\n\nabc\n") << "abc";
    QTest::newRow("CR LF") << QByteArray("MD5_Checksum a\r\n\r\nabc\r\n") << "abc";
    QTest::newRow("CR") << QByteArray("MD5_Checksum a\r\rabc") << "abc";
    QTest::newRow("byte-order mark, spaces") << QByteArray("\xEF\xBB\xBFMD5_Checksum a\n\n  abc \n") << "abc";
    QTest::newRow("two lines") << QByteArray("MD5_Checksum a\nabc\n") << "";
    QTest::newRow("empty") << QByteArray() << "";
  }
  void storedChecksum() {
    QFETCH(QByteArray, contenu);
    QFETCH(QString, stocke);
    QCOMPARE(ElementOps::checksumStocke(contenu), stocke);
  }

  // The file name is the base plus "-cs.txt"; the content is encoded in UTF-8, so "été" keeps its
  // accents.
  void contentAndName() {
    QCOMPARE(ElementOps::nomFichierChecksum("film"), QByteArray("film-cs.txt"));
    QCOMPARE(ElementOps::contenuFichierChecksum("SHA3-512", "été", "00ff"),
             QString("SHA3-512_Checksum été\n\n00ff\n").toUtf8());
  }

  void changedChecksumIsRewritten() {
    Arbre a;
    a.t.makeFile("cs/film-cs.txt", "SHA-256_Checksum film\r\n\r\n0000\r\n");
    // Owner read-write and group read, so that keeping them across the rewrite can be checked.
    QVERIFY(QFile::setPermissions(a.fichier, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QFileDevice::Permissions droits = QFile::permissions(a.fichier);
    const ElementOps::ResultatFichierChecksum r = a.verifier();
    QCOMPARE(r.issue, IssueFichierChecksum::Reecrit);
    QVERIFY(!r.echec());
    QCOMPARE(r.fichier, a.fichier);
    QCOMPARE(r.checksum, a.sha);
    // The CR LF ends of the old file are kept around the new checksum.
    QCOMPARE(readFile(a.fichier), "SHA-256_Checksum film\r\n\r\n" + a.sha.toLatin1() + "\r\n");
    QCOMPARE(QFile::permissions(a.fichier), droits);
    // The rewrite goes through another entry in the folder; only the final name may remain.
    QCOMPARE(TestSupport::entryNames(a.dossier), QStringList{"film-cs.txt"});  // no temporary left
  }

  // The rewrite changes the lines it must and keeps every other line's bytes,
  // its end included ("SUM" stands for the element's checksum).
  void rewriteKeepsTheLinesNotChanged_data() {
    QTest::addColumn<QByteArray>("ancien");
    QTest::addColumn<QByteArray>("attendu");
    // 64 zeros: the same length as a real SHA-256, so only its value differs.
    const QByteArray zeros(64, '0');
    QTest::newRow("LF") << "SHA-256_Checksum film\n\n" + zeros + "\n" << QByteArray("SHA-256_Checksum film\n\nSUM\n");
    QTest::newRow("CR LF") << "SHA-256_Checksum film\r\n\r\n" + zeros + "\r\n"
                           << QByteArray("SHA-256_Checksum film\r\n\r\nSUM\r\n");
    QTest::newRow("CR") << "SHA-256_Checksum film\r\r" + zeros + "\r" << QByteArray("SHA-256_Checksum film\r\rSUM\r");
    // Each line keeps its own end, CR LF on one and LF on the next.
    QTest::newRow("mixed") << "SHA-256_Checksum film\r\n\n" + zeros + "\r\n"
                           << QByteArray("SHA-256_Checksum film\r\n\nSUM\r\n");
    // A missing final end is added, taken from the line before: LF here, CR LF in the next row.
    QTest::newRow("no final line end, LF") << "SHA-256_Checksum film\n\n" + zeros
                                           << QByteArray("SHA-256_Checksum film\n\nSUM\n");
    QTest::newRow("no final line end, CR LF") << "SHA-256_Checksum film\r\n\r\n" + zeros
                                              << QByteArray("SHA-256_Checksum film\r\n\r\nSUM\r\n");
    // A first line naming another algorithm or base is replaced, its CR LF end kept.
    QTest::newRow("first line changed, CR LF") << "MD5_Checksum video\r\n\r\n" + zeros + "\r\n"
                                               << QByteArray("SHA-256_Checksum film\r\n\r\nSUM\r\n");
    // The byte-order mark and every line past the third stay byte for byte, a lone CR and a
    // missing final end included.
    QTest::newRow("byte-order mark and later lines kept")
        << "\xEF\xBB\xBFSHA-256_Checksum film\r\n\r\n" + zeros + "\r\nnote\rend"
        << QByteArray("\xEF\xBB\xBFSHA-256_Checksum film\r\n\r\nSUM\r\nnote\rend");
    // With no line end anywhere, the added lines end in LF.
    QTest::newRow("one line, no end") << QByteArray("SHA-256_Checksum film")
                                      << QByteArray("SHA-256_Checksum film\n\nSUM\n");
    // With the empty line missing, one is inserted, ending like the first line.
    QTest::newRow("two lines, CR LF") << QByteArray("SHA-256_Checksum film\r\n" + zeros + "\r\n")
                                      << QByteArray("SHA-256_Checksum film\r\n\r\nSUM\r\n");
  }
  void rewriteKeepsTheLinesNotChanged() {
    QFETCH(QByteArray, ancien);
    QFETCH(QByteArray, attendu);
    Arbre a;
    a.t.makeFile("cs/film-cs.txt", ancien);
    QCOMPARE(a.verifier().issue, IssueFichierChecksum::Reecrit);
    // SUM is replaced in the expected bytes by the real checksum.
    QCOMPARE(readFile(a.fichier), attendu.replace("SUM", a.sha.toLatin1()));
  }

  void sameChecksumIsLeftAlone() {
    Arbre a;
    // Another letter case and line ends: the stored checksum is the same.
    const QByteArray ancien = "SHA-256_Checksum old name\r\n\r\n" + a.sha.toUpper().toLatin1() + "\r\n";
    a.t.makeFile("cs/film-cs.txt", ancien);
    // Comparing identities afterwards shows the file was not replaced by a new one holding the
    // same bytes.
    const platform::ItemIdentity avant = platform::itemInfo(a.fichier).identity;
    QCOMPARE(a.verifier().issue, IssueFichierChecksum::Inchange);
    QCOMPARE(readFile(a.fichier), ancien);
    QVERIFY(platform::itemInfo(a.fichier).identity.matches(avant));
  }

  void neverCreatedNorWrittenThroughALink_data() {
    QTest::addColumn<QString>("enPlace");
    QTest::addColumn<IssueFichierChecksum>("issue");
    // Each case has no regular file under the name; the error differs only between nothing there
    // and anything else.
    QTest::newRow("absent") << "" << IssueFichierChecksum::Absent;
    QTest::newRow("link to a file") << "link" << IssueFichierChecksum::PasUnFichier;
    QTest::newRow("dangling link") << "dangling" << IssueFichierChecksum::PasUnFichier;
    QTest::newRow("folder") << "folder" << IssueFichierChecksum::PasUnFichier;
    QTest::newRow("pipe") << "pipe" << IssueFichierChecksum::PasUnFichier;
  }
  void neverCreatedNorWrittenThroughALink() {
    QFETCH(QString, enPlace);
    QFETCH(IssueFichierChecksum, issue);
    Arbre a;
    const QString cible = a.t.makeFile("elsewhere.txt", "SHA-256_Checksum film\n\n0000\n");
    if (enPlace == "link") a.t.makeLink("cs/film-cs.txt", cible);
    if (enPlace == "dangling") a.t.makeLink("cs/film-cs.txt", a.t.path("nowhere.txt"));
    if (enPlace == "folder") a.t.makeDir("cs/film-cs.txt");
    // mkfifo returns 0 on success.
    if (enPlace == "pipe") QCOMPARE(::mkfifo(QFile::encodeName(a.fichier).constData(), 0644), 0);
    const ElementOps::ResultatFichierChecksum r = a.verifier();
    QCOMPARE(r.issue, issue);
    QVERIFY(r.echec());
    // The link's target keeps its old checksum: nothing is written through it.
    QCOMPARE(readFile(cible), QByteArray("SHA-256_Checksum film\n\n0000\n"));
    // The dangling link's target is never created.
    QVERIFY(!platform::exists(a.t.path("nowhere.txt")));
    QCOMPARE(platform::exists(a.fichier), !enPlace.isEmpty());
    // Nothing is added beside what was already in the folder, which stays empty when nothing was
    // there.
    QCOMPARE(TestSupport::entryNames(a.dossier).size(), enPlace.isEmpty() ? 0 : 1);
  }

  void unreadableElementIsNeverWritten() {
    // Root reads every file, so the unreadable element would be read.
    if (TestSupport::runningAsRoot()) QSKIP("root reads every file");
    Arbre a;
    a.t.makeFile("cs/film-cs.txt", "SHA-256_Checksum film\n\n0000\n");
    QVERIFY(QFile::setPermissions(a.element, QFileDevice::WriteOwner));
    const ElementOps::ResultatFichierChecksum r = a.verifier();
    // With no checksum, the old one in the file is kept as it is.
    QCOMPARE(r.issue, IssueFichierChecksum::ChecksumEchoue);
    QVERIFY(r.checksum.isEmpty());
    QCOMPARE(readFile(a.fichier), QByteArray("SHA-256_Checksum film\n\n0000\n"));
  }

  void lockedChecksumFileIsLeftAlone() {
    Arbre a;
    a.t.makeFile("cs/film-cs.txt", "SHA-256_Checksum film\n\n0000\n");
    // Owner read only: the file can be read but not written.
    QVERIFY(QFile::setPermissions(a.fichier, QFileDevice::ReadOwner));
    QCOMPARE(a.verifier().issue, IssueFichierChecksum::Verrouille);
    QCOMPARE(readFile(a.fichier), QByteArray("SHA-256_Checksum film\n\n0000\n"));
  }

  // Names are bytes: the checksum file of "solo\xff" is "solo\xff-cs.txt", and
  // its first line names those bytes; never the file whose name shows the
  // same on screen (U+FFFD), which is neither written nor made.
  void aNameThatIsNotUtf8StaysItsBytes() {
    TempTree t;
    // makeRawFile makes names from raw bytes, which a UTF-8 QString path cannot hold.
    QVERIFY(TestSupport::makeRawFile(t.root(), "solo\xff.txt", "frames"));
    // decodeName gives a QString that encodeName turns back into the same bytes.
    const QString element = t.root() + "/" + platform::decodeName("solo\xff.txt");
    const QString base = platform::decodeName("solo\xff");
    const QString dossier = t.makeDir("cs");
    QVERIFY(TestSupport::makeRawFile(dossier, "solo\xff-cs.txt", "SHA-256_Checksum solo\xff\n\n0000\n"));
    QVERIFY(TestSupport::makeRawFile(dossier, "solo\xEF\xBF\xBD-cs.txt", "the user's own file"));
    const QByteArray sha = parChemin::FichPkgInfo_Hash(element, "SHA-256").toLatin1();
    QCOMPARE(sha.size(), 64);
    {
      const platform::HeldFolder tenu(dossier);
      const ElementOps::ResultatFichierChecksum r = ElementOps::verifierFichierChecksum(place(element), base, tenu, "SHA-256");
      QCOMPARE(r.issue, IssueFichierChecksum::Reecrit);
      // The path reported encodes back to the raw byte name.
      QCOMPARE(platform::encodeName(r.fichier), QFile::encodeName(dossier) + "/solo\xff-cs.txt");
    }
    QMap<QByteArray, QByteArray> attendu{{"solo\xff-cs.txt", "SHA-256_Checksum solo\xff\n\n" + sha + "\n"},
                                         {"solo\xEF\xBF\xBD-cs.txt", "the user's own file"}};
    // The rewritten file names the raw bytes on its first line, and the look-alike keeps its own
    // content.
    QCOMPARE(TestSupport::treeState(dossier), attendu);
    // Only the look-alike there: nothing is made.
    QVERIFY(parChemin::deleteTree(dossier + "/" + platform::decodeName("solo\xff-cs.txt")));
    attendu.remove("solo\xff-cs.txt");
    const platform::HeldFolder tenu(dossier);
    QCOMPARE(ElementOps::verifierFichierChecksum(place(element), base, tenu, "SHA-256").issue, IssueFichierChecksum::Absent);
    QCOMPARE(TestSupport::treeState(dossier), attendu);
    // deleteTree can remove the raw byte names.
    QVERIFY(parChemin::deleteTree(t.root()));  // QTemporaryDir cannot remove such names
  }

  // The rewrite takes the place of the very file that was read: one put in
  // its place meanwhile (a link, another file) is left as it is, and the
  // folder chosen is the one written, whatever takes its name.
  void theFileReadIsTheFileReplaced_data() {
    QTest::addColumn<QString>("echange");
    QTest::newRow("a link to another file") << "link";
    QTest::newRow("another file") << "file";
    QTest::newRow("the folder for a link to another folder") << "folder";
  }
  void theFileReadIsTheFileReplaced() {
    QFETCH(QString, echange);
    Arbre a;
    a.t.makeFile("cs/film-cs.txt", "SHA-256_Checksum film\n\n0000\n");
    const QString autre = a.t.makeFile("elsewhere/film-cs.txt", "SHA-256_Checksum film\n\n1111\n");
    const platform::HeldFolder tenu(a.dossier);
    // The hook runs just before the replacement, given the checksum file's name.
    Seams::setFinalStepHook([&](const QByteArray& item) {
      QCOMPARE(item, QByteArray("film-cs.txt"));
      // The folder case swaps the held folder for a link to another folder holding a file of the
      // same name.
      if (echange == "folder") {
        QVERIFY(QDir().rename(a.dossier, a.t.path("cs.old")));
        a.t.makeLink("cs", a.t.path("elsewhere"));
        return;
      }
      // The file read moves to .old and a newcomer takes its name.
      QVERIFY(QFile::rename(a.fichier, a.t.path("cs/film-cs.old")));
      if (echange == "link") a.t.makeLink("cs/film-cs.txt", autre);
      else a.t.makeFile("cs/film-cs.txt", "someone else's");
    });
    const ElementOps::ResultatFichierChecksum r = ElementOps::verifierFichierChecksum(place(a.element), "film", tenu, "SHA-256");
    // The hook is cleared at once so nothing later in the test runs it.
    Seams::setFinalStepHook({});
    // The file outside the held folder keeps its old checksum.
    QCOMPARE(readFile(autre), QByteArray("SHA-256_Checksum film\n\n1111\n"));
    if (echange == "folder") {
      // The held folder was written, under its new name.
      QCOMPARE(r.issue, IssueFichierChecksum::Reecrit);
      // The write followed the held folder under its new name, not the link now named "cs".
      QCOMPARE(readFile(a.t.path("cs.old/film-cs.txt")), a.attendu);
      QCOMPARE(TestSupport::entryNames(a.t.path("cs.old")), QStringList{"film-cs.txt"});
      return;
    }
    // The rewrite fails instead of replacing the newcomer.
    QCOMPARE(r.issue, IssueFichierChecksum::EcritureEchouee);
    QVERIFY(r.echec());
    QCOMPARE(readFile(a.t.path("cs/film-cs.old")), QByteArray("SHA-256_Checksum film\n\n0000\n"));
    if (echange == "link") QCOMPARE(QFileInfo(a.fichier).symLinkTarget(), autre);
    else QCOMPARE(readFile(a.fichier), QByteArray("someone else's"));
    // Two entries only: the file read, under its .old name, and the newcomer; no temporary
    // remains.
    QCOMPARE(TestSupport::entryNames(a.dossier), (QStringList{"film-cs.old", "film-cs.txt"}));  // no temporary left
  }

  // Another item exchanged in for the checksum file while the element is
  // read, or just before the replacement (a file, a folder with content, a
  // link), is left exactly as it is, and so is the file read, now under the
  // other's name: the rewrite fails.
  void anItemExchangedInStaysAsItIs_data() {
    // Rows for each kind of item crossed with the two moments, given as genre and
    // pendantLaLecture.
    TestSupport::lignesGenresEtMoments("pendantLaLecture", "while the element is read", "before the replacement");
  }
  void anItemExchangedInStaysAsItIs() {
    QFETCH(QString, genre);
    QFETCH(bool, pendantLaLecture);
    Arbre a;
    a.t.makeFile("cs/film-cs.txt", "SHA-256_Checksum film\n\n0000\n");
    // The item of the chosen kind made outside the folder, to be exchanged with the checksum file.
    const QString dehors = TestSupport::faireDehors(a.t, "dehors/x", genre);
    bool echange = false;
    QMap<QByteArray, QByteArray> apresEchange;
    // Exchanges once only, then records the tree with its inodes, skipping entries with temporary
    // names.
    const auto echanger = [&] {
      if (echange) return;
      echange = TestSupport::echanger(a.fichier, dehors);
      apresEchange = TestSupport::etatEtInodes(a.t.root());
      // The new file, waiting under our name, is not the user's.
      apresEchange.removeIf([](auto it) { return platform::isTemporaryName(it.key().mid(it.key().lastIndexOf('/') + 1)); });
    };
    // The read hook fires during the element's read, the final-step hook just before the
    // replacement.
    if (pendantLaLecture) Seams::setChecksumReadHook([&](qint64) { echanger(); });
    else Seams::setFinalStepHook([&](const QByteArray&) { echanger(); });
    const ElementOps::ResultatFichierChecksum r = a.verifier();
    // resetAll clears both hooks before the checks.
    Seams::resetAll();
    QVERIFY(echange);
    QCOMPARE(r.issue, IssueFichierChecksum::EcritureEchouee);
    // Same names, bytes and inodes as just after the exchange: nothing exchanged was moved,
    // written or replaced.
    QCOMPARE(TestSupport::etatEtInodes(a.t.root()), apresEchange);
  }

  void farTooLargeForAChecksumFileIsLeftAlone() {
    Arbre a;
    // 100000 extra bytes on a valid start: the file is called unreadable and not touched.
    const QByteArray gros = "SHA-256_Checksum film\n\n0000\n" + QByteArray(100000, 'x');
    a.t.makeFile("cs/film-cs.txt", gros);
    QCOMPARE(a.verifier().issue, IssueFichierChecksum::Illisible);
    QCOMPARE(readFile(a.fichier), gros);
  }

  void stoppedBeforeTheEnd() {
    Arbre a;
    a.t.makeFile("cs/film-cs.txt", "x\n\n0000\n");
    // The stop flag is set before the call, so the check stops at once, even though the first line
    // "x" would be rewritten.
    std::atomic<bool> stop{true};
    const platform::HeldFolder tenu(a.dossier);
    QCOMPARE(ElementOps::verifierFichierChecksum(place(a.element), "film", tenu, "SHA-256", &stop).issue,
             IssueFichierChecksum::Arrete);
    QCOMPARE(readFile(a.fichier), QByteArray("x\n\n0000\n"));
  }

  // Where a rewrite left an item under a name the user did not give comes
  // after the files' lines, whether the rewrite went through or not (without
  // an exchange, the old file's second name may be what could not go), as
  // does what a killed rewrite left that could not be proven the program's
  // own, and makes the report a warning.
  void theReportTellsWhatWasLeft_data() {
    QTest::addColumn<ElementOps::IssueFichierChecksum>("fin");
    QTest::addColumn<QString>("laisse");
    QTest::addColumn<bool>("tue");  // left by a killed run, not by this rewrite
    QTest::addColumn<QString>("explication");
    QTest::addColumn<bool>("echec");
    // The path of an item left under a name the user did not give.
    const QString lieu = "/cs/film-cs.txt.bm-ancien-1-a";
    // With nothing left, the report lists no name and is no failure.
    QTest::newRow("rewritten") << IssueFichierChecksum::Reecrit << QString() << false << "Réécrit : film-cs.txt"
                               << false;
    // Any name left turns the report into a failure, even when the rewrite went through.
    QTest::newRow("rewritten, a name left") << IssueFichierChecksum::Reecrit << lieu << false
                                            << "Réécrit : film-cs.txt\nLaissé sous : " + lieu << true;
    QTest::newRow("failed, a name left") << IssueFichierChecksum::EcritureEchouee << lieu << false
                                         << "Non traité : film-cs.txt (écriture impossible)\nLaissé sous : " + lieu
                                         << true;
    // A killed run's name comes through the fourth argument, not through laisseSous, and gives the
    // same text.
    QTest::newRow("rewritten, a killed run's name left") << IssueFichierChecksum::Reecrit << lieu << true
                                                         << "Réécrit : film-cs.txt\nLaissé sous : " + lieu << true;
  }
  void theReportTellsWhatWasLeft() {
    QFETCH(ElementOps::IssueFichierChecksum, fin);
    QFETCH(QString, laisse);
    QFETCH(bool, tue);
    QFETCH(QString, explication);
    QFETCH(bool, echec);
    ElementOps::FichierTraite f{"/src/video.mp4", {}};
    f.resultat.issue = fin;
    f.resultat.fichier = "/cs/film-cs.txt";
    // laisseSous is filled only for a name this rewrite left.
    if (!tue) f.resultat.laisseSous = laisse;
    const ElementOps::RapportChecksums r =
        ElementOps::rapportChecksums("SHA-256", {f}, {}, tue ? QStringList{laisse} : QStringList());
    QCOMPARE(r.explication, explication);
    // Either way, the name is listed once.
    QCOMPARE(r.laisses, laisse.isEmpty() ? QStringList() : QStringList{laisse});
    QCOMPARE(r.echec, echec);
  }
};

QTEST_MAIN(TstElementOpsFichiers)
#include "tst_elementops_fichiers.moc"
