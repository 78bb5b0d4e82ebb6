// Checksum files: which are rewritten, which are left alone, and that none
// is ever created or written through a link.
#include <sys/stat.h>

#include "elementops/ChecksumFichier.h"
#include "elementops/FichierChecksum.h"
#include "platform/ItemInfo.h"
#include "tests/support/TestSupport.h"

using ElementOps::IssueFichierChecksum;
using TestSupport::TempTree;
using TestSupport::readFile;
Q_DECLARE_METATYPE(ElementOps::IssueFichierChecksum)

namespace {
// The element "video.mp4" renamed "film" (column 3), its checksum file in "cs/".
struct Arbre {
  TempTree t;
  QString element = t.makeFile("video.mp4", "frames");
  QString dossier = t.makeDir("cs");
  QString fichier = t.path("cs/film-cs.txt");
  QString sha = ElementOps::FichPkgInfo_Hash(element, false, "SHA-256");
  QByteArray attendu = "SHA-256_Checksum film\n\n" + sha.toLatin1() + "\n";

  ElementOps::ResultatFichierChecksum verifier(const QString& base = "film") const {
    return ElementOps::verifierFichierChecksum(element, base, dossier, "SHA-256");
  }
};
}  // namespace

class TstElementOpsFichiers : public QObject {
  Q_OBJECT
 private slots:
  void plainBaseNamesOnly_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("valide");
    QTest::newRow("plain") << "film" << true;
    QTest::newRow("with dots and spaces") << "mon film.v2" << true;
    QTest::newRow("hidden name") << ".film" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("missing-item marker") << "##########" << false;
    QTest::newRow("slash") << "../film" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("line end") << "fi\nlm" << false;
    QTest::newRow("carriage return") << "film\r" << false;
  }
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

  void contentAndName() {
    QCOMPARE(ElementOps::nomFichierChecksum("film"), QString("film-cs.txt"));
    QCOMPARE(ElementOps::contenuFichierChecksum("SHA3-512", "été", "00ff"),
             QString("SHA3-512_Checksum été\n\n00ff\n").toUtf8());
  }

  void changedChecksumIsRewritten() {
    Arbre a;
    a.t.makeFile("cs/film-cs.txt", "SHA-256_Checksum film\r\n\r\n0000\r\n");
    QVERIFY(QFile::setPermissions(a.fichier, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QFileDevice::Permissions droits = QFile::permissions(a.fichier);
    const ElementOps::ResultatFichierChecksum r = a.verifier();
    QCOMPARE(r.issue, IssueFichierChecksum::Reecrit);
    QVERIFY(!r.echec());
    QCOMPARE(r.fichier, a.fichier);
    QCOMPARE(r.checksum, a.sha);
    QCOMPARE(readFile(a.fichier), a.attendu);
    QCOMPARE(QFile::permissions(a.fichier), droits);
    QCOMPARE(TestSupport::entryNames(a.dossier), QStringList{"film-cs.txt"});  // no temporary left
  }

  void sameChecksumIsLeftAlone() {
    Arbre a;
    // Another letter case and line ends: the stored checksum is the same.
    const QByteArray ancien = "SHA-256_Checksum old name\r\n\r\n" + a.sha.toUpper().toLatin1() + "\r\n";
    a.t.makeFile("cs/film-cs.txt", ancien);
    const ino_t avant = platform::itemInfo(a.fichier).inode;
    QCOMPARE(a.verifier().issue, IssueFichierChecksum::Inchange);
    QCOMPARE(readFile(a.fichier), ancien);
    QCOMPARE(platform::itemInfo(a.fichier).inode, avant);
  }

  void neverCreatedNorWrittenThroughALink_data() {
    QTest::addColumn<QString>("enPlace");
    QTest::addColumn<IssueFichierChecksum>("issue");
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
    if (enPlace == "pipe") QCOMPARE(::mkfifo(QFile::encodeName(a.fichier).constData(), 0644), 0);
    const ElementOps::ResultatFichierChecksum r = a.verifier();
    QCOMPARE(r.issue, issue);
    QVERIFY(r.echec());
    QCOMPARE(readFile(cible), QByteArray("SHA-256_Checksum film\n\n0000\n"));
    QVERIFY(!platform::exists(a.t.path("nowhere.txt")));
    QCOMPARE(platform::exists(a.fichier), !enPlace.isEmpty());
    QCOMPARE(TestSupport::entryNames(a.dossier).size(), enPlace.isEmpty() ? 0 : 1);
  }

  void unreadableElementIsNeverWritten() {
    if (TestSupport::runningAsRoot()) QSKIP("root reads every file");
    Arbre a;
    a.t.makeFile("cs/film-cs.txt", "SHA-256_Checksum film\n\n0000\n");
    QVERIFY(QFile::setPermissions(a.element, QFileDevice::WriteOwner));
    const ElementOps::ResultatFichierChecksum r = a.verifier();
    QCOMPARE(r.issue, IssueFichierChecksum::ChecksumEchoue);
    QVERIFY(r.checksum.isEmpty());
    QCOMPARE(readFile(a.fichier), QByteArray("SHA-256_Checksum film\n\n0000\n"));
  }

  void lockedChecksumFileIsLeftAlone() {
    Arbre a;
    a.t.makeFile("cs/film-cs.txt", "SHA-256_Checksum film\n\n0000\n");
    QVERIFY(QFile::setPermissions(a.fichier, QFileDevice::ReadOwner));
    QCOMPARE(a.verifier().issue, IssueFichierChecksum::Verrouille);
    QCOMPARE(readFile(a.fichier), QByteArray("SHA-256_Checksum film\n\n0000\n"));
  }

  void stoppedBeforeTheEnd() {
    Arbre a;
    a.t.makeFile("cs/film-cs.txt", "x\n\n0000\n");
    std::atomic<bool> stop{true};
    QCOMPARE(ElementOps::verifierFichierChecksum(a.element, "film", a.dossier, "SHA-256", &stop).issue,
             IssueFichierChecksum::Arrete);
    QCOMPARE(readFile(a.fichier), QByteArray("x\n\n0000\n"));
  }
};

QTEST_MAIN(TstElementOpsFichiers)
#include "tst_elementops_fichiers.moc"
