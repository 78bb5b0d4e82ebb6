// Names as bytes, the program's own names and what a killed run left under
// them, and the display path with its inverse.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "platform/ClaimRecord.h"
#include "platform/DisplayPath.h"
#include "platform/ItemInfo.h"
#include "platform/Leftovers.h"
#include "platform/Listing.h"
#include "platform/NameCodec.h"
#include "platform/TemporaryNames.h"
#include "tests/support/NomsDuProgramme.h"
#include "tests/support/ParChemin.h"
#include "tests/support/TestSupport.h"

using TestSupport::AutreProgramme;
using TestSupport::TempTree;
using TestSupport::chiffresDeNom;
using TestSupport::entryNames;
using TestSupport::nomMort;
using TestSupport::nomMortACote;
using TestSupport::pidFini;
using TestSupport::readFile;

namespace {
QByteArray enc(const QString& s) { return QFile::encodeName(s); }

struct stat voir(const QString& chemin) {
  struct stat st {};
  ::lstat(enc(chemin).constData(), &st);
  return st;
}

// A second name of `cible`.
void lier(const QString& cible, const QString& nom) {
  if (::link(enc(cible).constData(), enc(nom).constData()) != 0) qFatal("link refused");
}
}  // namespace

class TstPlatformNames : public QObject {
  Q_OBJECT
 private slots:
  void codecRoundTrip_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QByteArray("report.txt");
    QTest::newRow("nfc") << QByteArray("caf\xc3\xa9");
    QTest::newRow("nfd") << QByteArray("cafe\xcc\x81");
    QTest::newRow("emoji") << QByteArray("\xf0\x9f\x98\x80.png");
    QTest::newRow("latin1 byte") << QByteArray("caf\xe9.txt");
    QTest::newRow("lone continuation") << QByteArray("a\x80z");
    QTest::newRow("truncated sequence") << QByteArray("a\xe2\x82");
    QTest::newRow("overlong slash") << QByteArray("a\xc0\xafz");
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xb2\x80");
    QTest::newRow("ff fe") << QByteArray("\xff\xfe");
    QTest::newRow("empty") << QByteArray();
  }
  void codecRoundTrip() {
    QFETCH(QByteArray, bytes);
    QCOMPARE(platform::encodeName(platform::decodeName(bytes)), bytes);
  }

  void codecReadsValidUtf8AsText() {
    QCOMPARE(platform::decodeName("caf\xc3\xa9"), QString::fromUtf8("caf\xc3\xa9"));
    QCOMPARE(platform::decodeName("\xf0\x9f\x98\x80"), QString::fromUtf8("\xf0\x9f\x98\x80"));
    // Distinct byte names stay distinct texts.
    QVERIFY(platform::decodeName("caf\xe9") != platform::decodeName("caf\xc3\xa9"));
  }

  void invalidUtf8NameIsListedAndReachable() {
    TempTree t;
    const QByteArray raw = QFile::encodeName(t.root()) + "/caf\xe9.txt";
    const int fd = ::creat(raw.constData(), 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    const platform::Listing list = platform::listChildren(t.root());
    QVERIFY(list.ok);
    QCOMPARE(list.entries.size(), 1);
    const QString path = t.root() + "/" + list.entries[0].name;
    QVERIFY(platform::exists(path));
    QCOMPARE(platform::encodeName(path), raw);
    QVERIFY(parChemin::deleteTree(path));  // QTemporaryDir cannot remove such a name
  }

  // Leftovers of a killed run are told from live items and from user names.
  // Only the exact shape the program makes is its own: a name a person can
  // give, an earlier version's looser shape among them, is the user's.
  void temporaryNames_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("temporary");
    QTest::addColumn<bool>("abandoned");
    const QByteArray fini = "2147483646";
    QTest::newRow("ours, alive") << platform::temporaryName("copy") << true << false;
    // Another program's process under the number: its start is not the run's.
    QTest::newRow("pid 1, its run") << QByteArray(".bm-lien-1-" + platform::detail::runDigitsOf(1).value_or("?") +
                                                  "0000000000001")
                                    << true << false;
    QTest::newRow("pid 1, another run") << QByteArray(".bm-lien-1-zzzzzzzz0000000000001") << true << true;
    QTest::newRow("gone") << nomMort("copy", fini, 7) << true << true;
    QTest::newRow("removal, gone") << nomMort("retrait", fini, 7) << true << false;
    QTest::newRow("every bare kind") << nomMort("liste", fini) << true << true;
    QTest::newRow("a kind of no version") << nomMort("retraits", fini, 7) << false << false;
    QTest::newRow("a beside kind, bare") << nomMort("ancien", fini, 7) << false << false;
    // Names a person gives: "bm" initials, a date, a word.
    QTest::newRow("a user's copy folder") << QByteArray(".bm-copy-2019-juin") << false << false;
    QTest::newRow("a user's note") << QByteArray(".bm-ecrit-1-a") << false << false;
    QTest::newRow("a user's backup") << QByteArray(".bm-essai-20240101-backup") << false << false;
    QTest::newRow("an earlier version's shape") << QByteArray(".bm-lien-1-0") << false << false;
    QTest::newRow("an earlier version's, 13 digits") << QByteArray(".bm-copy-" + fini + "-0000000000007") << false
                                                     << false;
    QTest::newRow("one digit short") << nomMort("copy", fini, 7).chopped(1) << false << false;
    QTest::newRow("one digit more") << QByteArray(nomMort("copy", fini, 7) + "0") << false << false;
    QTest::newRow("upper case digits") << QByteArray(".bm-copy-" + fini + "-0000000000000000000K3") << false << false;
    QTest::newRow("a number with a leading zero") << nomMort("copy", "0" + fini.mid(1), 7) << false << false;
    QTest::newRow("no unique part") << QByteArray(".bm-copy-2147483646-") << false << false;
    QTest::newRow("no pid") << QByteArray(".bm-copy--" + chiffresDeNom(1)) << false << false;
    QTest::newRow("user name") << QByteArray(".bm-notes.txt") << false << false;
    QTest::newRow("pid too long") << nomMort("copy", "99999999999", 1) << false << false;
  }
  void temporaryNames() {
    QFETCH(QByteArray, name);
    QFETCH(bool, temporary);
    QFETCH(bool, abandoned);
    QCOMPARE(platform::isTemporaryName(name), temporary);
    QCOMPARE(platform::isAbandonedTemporary(name), abandoned);
  }
  // The parts of the program's names, beside a user's name too; a user's name
  // that only looks like one is none.
  void programNames_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("ours");
    QTest::addColumn<QByteArray>("beside");
    QTest::addColumn<QByteArray>("kind");
    const QByteArray n = "12";
    QTest::newRow("temporary") << nomMort("essai", n) << true << QByteArray() << QByteArray("essai");
    QTest::newRow("beside") << nomMortACote("f.txt", "ancien", n) << true << QByteArray("f.txt")
                            << QByteArray("ancien");
    QTest::newRow("a user's name before") << nomMortACote("a.bm-x", "ancien", n) << true << QByteArray("a.bm-x")
                                          << QByteArray("ancien");
    QTest::newRow("a user's name after") << QByteArray(nomMortACote("f", "ancien", n) + ".txt") << false
                                         << QByteArray() << QByteArray();
    QTest::newRow("a number after") << QByteArray(nomMortACote("f", "ancien", n) + "-1") << false << QByteArray()
                                    << QByteArray();
    QTest::newRow("an earlier version's, numbered") << QByteArray("f.bm-ancien-12-a0-2s") << false << QByteArray()
                                                    << QByteArray();
    // The user's backup, named by hand.
    QTest::newRow("a user's backup beside") << QByteArray("rapport.odt.bm-ancien-2023-v2") << false << QByteArray()
                                            << QByteArray();
    // Each kind only in the shape it is made in: a record is only ever bare,
    // an old item only beside its name.
    QTest::newRow("record beside a name") << nomMortACote("Photos", "prise", n) << false << QByteArray()
                                          << QByteArray();
    QTest::newRow("record, bare") << nomMort("prise", n) << true << QByteArray() << QByteArray("prise");
    QTest::newRow("old item, bare") << nomMort("ancien", n) << false << QByteArray() << QByteArray();
  }
  void programNames() {
    QFETCH(QByteArray, name);
    QFETCH(bool, ours);
    QFETCH(QByteArray, beside);
    QFETCH(QByteArray, kind);
    const std::optional<platform::ProgramName> p = platform::programNameOf(name);
    QCOMPARE(p.has_value(), ours);
    if (!p) return;
    QCOMPARE(p->beside.toByteArray(), beside);
    QCOMPARE(p->kind.toByteArray(), kind);
    QCOMPARE(p->pid, pid_t(12));
  }
  void besideNameIsCutToFit() {
    const QByteArray n = platform::besideName("nom", "ancien");
    const std::optional<platform::ProgramName> p = platform::programNameOf(n);
    QVERIFY(p);
    QCOMPARE(p->beside.toByteArray(), QByteArray("nom"));
    QCOMPARE(p->pid, ::getpid());
    QVERIFY(!p->besideCut);
    const QByteArray longue = platform::besideName(QByteArray(NAME_MAX, 'n'), "ancien");
    QCOMPARE(longue.size(), NAME_MAX);
    QVERIFY(platform::programNameOf(longue)->besideCut);
  }

  // What a killed run left under the program's names, in a folder: what is
  // proven its own and holds nothing the user lacks goes; what is not stays
  // and is named; a run still going, and the user's names, are not touched.
  // Looks prove nothing: the user's look-alikes are made as a user makes
  // them (a umask of 077; their copies with cp -p, through the real
  // commands and on FUSE file systems too, in tst_safety_restes).
  void leftovers_data() {
    QTest::addColumn<QString>("cas");
    QTest::addColumn<bool>("gone");   // the leftover removed
    QTest::addColumn<bool>("named");  // said as staying
    QTest::newRow("probe") << "essai" << true << false;
    QTest::newRow("probe, two names") << "essai deux" << true << false;
    QTest::newRow("probe folder") << "essai dossier" << true << false;
    QTest::newRow("probe folder, filled") << "essai dossier plein" << false << true;
    QTest::newRow("probe with content") << "essai plein" << false << true;
    QTest::newRow("probe of a run going") << "essai vivant" << false << false;
    QTest::newRow("probe, its number now another program's") << "essai autre programme" << true << false;
    QTest::newRow("second name put aside") << "retrait lien" << true << false;
    QTest::newRow("second name of a run going") << "retrait vivant" << false << false;
    QTest::newRow("item put aside alone") << "retrait seul" << false << true;
    QTest::newRow("item put aside alone, its number now another program's") << "retrait seul autre programme"
                                                                            << false << true;
    QTest::newRow("two names put aside, no other") << "retrait deux" << false << true;
    QTest::newRow("empty file of mode 000 put aside") << "retrait vide 000" << false << true;
    QTest::newRow("empty folder of mode 0700 put aside") << "retrait dossier" << false << true;
    QTest::newRow("old item linked beside") << "ancien lien" << true << false;
    // An earlier version's shape, which a person can give too: the user's.
    QTest::newRow("old item under an earlier version's name") << "ancien numero" << false << false;
    QTest::newRow("old item, another under the name") << "ancien autre" << false << true;
    QTest::newRow("old item, nothing under the name") << "ancien seul" << false << true;
    QTest::newRow("a user's name") << "nom de l'utilisateur" << false << false;
    QTest::newRow("a user's name with a record's look") << "prise de l'utilisateur" << false << false;
  }
  void leftovers() {
    QFETCH(QString, cas);
    QFETCH(bool, gone);
    QFETCH(bool, named);
    TempTree t;
    const QString d = t.makeDir("d");
    const QString f = t.makeFile("d/f", "contenu");
    // A run going (this one), another program now under the number of a
    // run that is over, or a number that runs nothing.
    std::optional<AutreProgramme> autre;
    if (cas.contains("autre programme")) QVERIFY(autre.emplace().demarre());
    const QByteArray mort = cas.contains("vivant")            ? QByteArray::number(::getpid())
                            : cas.contains("autre programme") ? QByteArray::number(autre->pid())
                                                              : pidFini();
    const QString aleatoire = cas.contains("vivant") ? QString::fromLatin1(platform::temporaryName(platform::kProbeKind).mid(9))
                                                     : "-" + mort + "-0000000000000000000k3";
    QString reste;
    QStringList autres{"f"};  // what must stay as it is, besides
    if (cas.startsWith("essai")) {
      reste = d + "/.bm-essai" + aleatoire;
      if (cas.startsWith("essai dossier")) t.makeDir("d/.bm-essai" + aleatoire);
      if (cas == "essai dossier plein") t.makeFile("d/.bm-essai" + aleatoire + "/g", "g");
      else if (cas == "essai plein") t.makeFile("d/.bm-essai" + aleatoire, "x");
      else if (!cas.startsWith("essai dossier")) t.makeFile("d/.bm-essai" + aleatoire);
      if (cas == "essai deux") lier(reste, d + '/' + nomMort("essai", mort, 4));
    } else if (cas.startsWith("retrait")) {
      reste = d + "/.bm-retrait" + aleatoire;
      if (cas == "retrait lien" || cas == "retrait vivant") {
        lier(f, reste);
      } else if (cas.startsWith("retrait seul")) {
        t.makeFile("d/.bm-retrait" + aleatoire, "le seul");
      } else if (cas == "retrait deux") {
        t.makeFile("d/.bm-retrait" + aleatoire, "le seul");
        lier(reste, d + '/' + nomMort("retrait", mort, 4));
      } else if (cas == "retrait vide 000") {
        t.makeFile("d/.bm-retrait" + aleatoire);
        ::chmod(enc(reste).constData(), 0);
      } else {
        const mode_t avant = ::umask(077);
        QVERIFY(::mkdir(enc(reste).constData(), 0777) == 0);  // a user's mkdir under a umask of 077
        ::umask(avant);
      }
    } else if (cas.startsWith("ancien")) {
      reste = d + "/f.bm-ancien" + aleatoire;
      if (cas == "ancien lien") {
        lier(f, reste);
      } else if (cas == "ancien numero") {
        // The only copy of an old file, under a name an earlier version made
        // (a person can type it), which carries the number its name's item
        // has now.
        reste = d + "/f.bm-ancien-" + mort + "-k3-" + QString::number(voir(f).st_ino, 36);
        t.makeFile(reste.mid(t.root().size() + 1), "l'ancien, seul");
      } else {
        QVERIFY(QFile::rename(f, reste));
        if (cas == "ancien autre") t.makeFile("d/f", "d'un autre");
        else autres.clear();
      }
    } else if (cas.startsWith("prise")) {
      // A user's photos, 1 MB, under a name holding a record's name.
      reste = t.makeFile("d/Photos.bm-prise" + aleatoire + "-ete", QByteArray(1 << 20, 'p'));
    } else {
      reste = t.makeFile("d/f.bm-ancien" + aleatoire + ".txt", "à moi");
    }
    const QByteArray contenuReste = QFileInfo(reste).isFile() ? readFile(reste) : QByteArray();
    const QMap<QString, QByteArray> avant = [&] {
      QMap<QString, QByteArray> m;
      for (const QString& n : autres) m[n] = readFile(d + '/' + n);
      return m;
    }();
    const int fd = ::open(enc(d).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const QStringList restent = platform::clearLeftoversAt(fd, d);
    ::close(fd);
    QCOMPARE(!QFileInfo::exists(reste) && !QFileInfo(reste).isSymLink(), gone);
    if (!gone && QFileInfo(reste).isFile()) QCOMPARE(readFile(reste), contenuReste);
    QCOMPARE(restent.contains(reste), named);
    for (const QString& n : restent) QVERIFY2(n == reste || n.startsWith(d + "/.bm-retrait-" + mort), qPrintable(n));
    for (auto it = avant.cbegin(); it != avant.cend(); ++it) QCOMPARE(readFile(d + '/' + it.key()), it.value());
    // The second probe name goes with the first.
    if (cas == "essai deux") QVERIFY(!entryNames(d).join(' ').contains(".bm-essai"));
  }

  // A claim a killed run left under a name it wanted, with its record: the
  // claim goes only when the record proves it (its number and change time),
  // and the record once its claim is gone or filled; a claim touched since,
  // or one its record cannot prove, stays and is named. A record that cannot
  // be read, or does not read as one, stays and is named.
  void claimsLeft_data() {
    QTest::addColumn<QString>("cas");
    QTest::addColumn<bool>("claimGone");
    QTest::addColumn<bool>("recordGone");
    QTest::addColumn<QString>("named");  // "claim", "record" or nothing
    QTest::newRow("folder, proven") << "dossier" << true << true << "";
    QTest::newRow("file, proven") << "fichier" << true << true << "";
    QTest::newRow("folder touched since") << "touche" << false << false << "claim";
    QTest::newRow("folder filled since") << "rempli" << false << true << "";
    QTest::newRow("a user's empty file in its place") << "remplace" << false << true << "";
    QTest::newRow("nothing under the name") << "parti" << true << true << "";
    QTest::newRow("recorded, not made: an empty folder there") << "non fait" << false << false << "claim";
    QTest::newRow("recorded, not made: a folder filled there") << "non fait rempli" << false << true << "";
    // A remount gives the file system another device number: the numbers
    // recorded prove nothing there.
    QTest::newRow("folder, remounted since") << "remonte" << false << false << "claim";
    QTest::newRow("a run going") << "vivant" << false << false << "";
    QTest::newRow("a record that does not read as one") << "illisible" << false << false << "record";
    QTest::newRow("a record that cannot be read") << "refuse" << false << false << "record";
    QTest::newRow("an empty record: killed before its first write") << "vide" << false << true << "";
  }
  void claimsLeft() {
    QFETCH(QString, cas);
    QFETCH(bool, claimGone);
    QFETCH(bool, recordGone);
    QFETCH(QString, named);
    if (cas == "refuse" && ::geteuid() == 0) QSKIP("root reads a file of mode 000");
    TempTree t;
    const QString d = t.makeDir("d");
    const QByteArray nomRecord = cas == "vivant" ? platform::temporaryName(platform::kClaimKind)
                                                 : nomMort("prise", pidFini(), 3);
    const QString record = d + '/' + QString::fromLatin1(nomRecord);
    const QString claim = d + "/x-dossier";
    const mode_t avant = ::umask(077);
    if (cas == "fichier") {
      const int c = ::open(enc(claim).constData(), O_CREAT | O_EXCL | O_WRONLY, 0);
      QVERIFY(c >= 0);
      ::close(c);
    } else if (cas != "parti") {
      QVERIFY(::mkdir(enc(claim).constData(), 0700) == 0);
    }
    ::umask(avant);
    QByteArray octets = platform::claimRecordName("x-dossier");
    if (cas == "parti") {
      struct stat ailleurs = voir(d);
      ailleurs.st_ino += 1;
      octets += platform::claimRecordLine(ailleurs);
    } else if (!cas.startsWith("non fait")) {
      struct stat st = voir(claim);
      if (cas == "remonte") st.st_dev += 1;
      octets += platform::claimRecordLine(st);
    }
    if (cas == "illisible") octets = "des notes de l'utilisateur\n";
    if (cas == "vide") octets.clear();
    QVERIFY(TestSupport::makeRawFile(d, nomRecord, octets));
    if (cas == "refuse") QVERIFY(::chmod(enc(record).constData(), 0) == 0);
    if (cas == "touche") QVERIFY(::chmod(enc(claim).constData(), 0755) == 0);
    if (cas == "rempli" || cas == "non fait rempli") t.makeFile("d/x-dossier/g", "g");
    if (cas == "remplace") {
      // The user's own empty file of mode 000 where the folder claim was.
      QVERIFY(::rmdir(enc(claim).constData()) == 0);
      const int c = ::open(enc(claim).constData(), O_CREAT | O_EXCL | O_WRONLY, 0);
      QVERIFY(c >= 0);
      ::close(c);
    }
    const int fd = ::open(enc(d).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const QStringList restent = platform::clearLeftoversAt(fd, d);
    ::close(fd);
    QCOMPARE(!QFileInfo::exists(claim), claimGone || cas == "parti");
    QCOMPARE(!QFileInfo::exists(record), recordGone);
    QCOMPARE(restent, named == "claim"    ? QStringList{claim}
                      : named == "record" ? QStringList{record}
                                          : QStringList());
    if (cas.endsWith("rempli")) QCOMPARE(readFile(d + "/x-dossier/g"), QByteArray("g"));
    if (cas == "illisible") QCOMPARE(readFile(record), octets);
  }

  void temporaryNamesDiffer() {
    QVERIFY(platform::temporaryName("lien") != platform::temporaryName("lien"));
    QVERIFY(platform::temporaryName("lien").startsWith(".bm-lien-" + QByteArray::number(::getpid()) + '-'));
  }

  void displayPath_data() {
    QTest::addColumn<QString>("rel");
    QTest::addColumn<bool>("slash");
    QTest::addColumn<QString>("expectedRel");
    QTest::newRow("file") << "A/B/C/f.txt" << true << "A/B/C/f.txt";
    QTest::newRow("folder asked") << "A/B/C" << true << "A/B/C/";
    QTest::newRow("folder not asked") << "A/B/C" << false << "A/B/C";
    QTest::newRow("link to folder is no folder") << "linkC" << true << "linkC";
    QTest::newRow("spaces and quotes") << "A/it's \"q\" x" << true << "A/it's \"q\" x";
    QTest::newRow("leading dash") << "A/-rf" << true << "A/-rf";
    QTest::newRow("newline") << "A/line\nbreak" << true << "A/line\nbreak";
    QTest::newRow("nfd") << QString::fromUtf8("A/cafe\xcc\x81") << true << QString::fromUtf8("A/cafe\xcc\x81");
  }
  void displayPath() {
    QFETCH(QString, rel);
    QFETCH(bool, slash);
    QFETCH(QString, expectedRel);
    TempTree t;
    t.makeFile("A/B/C/f.txt");
    t.makeFile("A/it's \"q\" x");
    t.makeFile("A/-rf");
    t.makeFile("A/line\nbreak");
    t.makeFile(QString::fromUtf8("A/cafe\xcc\x81"));
    t.makeLink("linkC", t.path("A/B/C"));
    const QString shown = platform::displayPath(t.path(rel), slash);
    QCOMPARE(shown, t.path(expectedRel));
    // The exact inverse, with either form of a folder's path.
    QCOMPARE(platform::fromDisplayPath(shown), std::optional<QString>(t.path(rel)));
  }

  void rootIsTheOnlyVolume() {
    QCOMPARE(platform::displayPath("/", true), QString("/"));
    QCOMPARE(platform::displayPath("/", false), QString("/"));
    QCOMPARE(platform::fromDisplayPath("/"), std::optional<QString>("/"));
  }

  void displayPathIsCleanAndAbsolute() {
    TempTree t;
    t.makeDir("A/B");
    QCOMPARE(platform::displayPath(t.root() + "/A/./B/../B", true), t.path("A/B/"));
  }

  void fromDisplayPathGivesNothing_data() {
    QTest::addColumn<QString>("rel");
    QTest::newRow("empty name") << "A//B";
    QTest::newRow("missing folder") << "Z/f.txt";
    QTest::newRow("file as folder") << "A/f.txt/x";
  }
  void fromDisplayPathGivesNothing() {
    QFETCH(QString, rel);
    TempTree t;
    t.makeFile("A/f.txt");
    QCOMPARE(platform::fromDisplayPath(t.path(rel)), std::nullopt);
    QCOMPARE(platform::fromDisplayPath(QString()), std::nullopt);
    QCOMPARE(platform::fromDisplayPath("relative/path"), std::nullopt);
  }

  void missingLastNameGivesAnItemThatDoesNotExist() {
    TempTree t;
    t.makeDir("A");
    const auto item = platform::fromDisplayPath(t.path("A/gone.txt"));
    QCOMPARE(item, std::optional<QString>(t.path("A/gone.txt")));
    QVERIFY(!platform::exists(*item));
  }

  void linkAtTheEndFollowedOnlyWhenAsked() {
    TempTree t;
    t.makeFile("real/target.txt");
    t.makeLink("A/link", t.path("real/target.txt"));
    t.makeLink("A/broken", t.path("real/none.txt"));
    const QString canonicalTarget = QFileInfo(t.path("real/target.txt")).canonicalFilePath();
    QCOMPARE(platform::fromDisplayPath(t.path("A/link"), false), std::optional<QString>(t.path("A/link")));
    QCOMPARE(platform::fromDisplayPath(t.path("A/link"), true), std::optional<QString>(canonicalTarget));
    const auto broken = platform::fromDisplayPath(t.path("A/broken"), true);
    QVERIFY(broken.has_value());
    QVERIFY(!platform::exists(*broken));
    QVERIFY(broken->endsWith("real/none.txt"));
  }
};

QTEST_MAIN(TstPlatformNames)
#include "tst_platform_names.moc"
