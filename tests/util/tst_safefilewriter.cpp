// The safe writer: a file is replaced whole or not at all, and every failure,
// a full disk first among them, is reported with its reason. It writes only
// where the file is: through a link only to the running user's own file; and
// reads such a file only from there.
#include "util/SafeFileWriter.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <cerrno>

#include "platform/OwnFile.h"
#include "platform/Seams.h"
#include "platform/TestSteps.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestSupport.h"

using TestSupport::LimiteTailleFichiers;
using TestSupport::TempTree;
using TestSupport::entryNames;
using TestSupport::readFile;

class TstSafeFileWriter : public QObject {
  Q_OBJECT
 private slots:
  void ecrit();
  void echecs();
  void ouSeTrouve_data();
  void ouSeTrouve();
  void lienLuEstLienVu();
  void remplaceAvantLaFin();
  void disquePlein_data();
  void disquePlein();
};

void TstSafeFileWriter::ecrit() {
  TempTree t;
  const QString f = t.path("liste.txt");
  Fncts::ResultatEcriture r = Fncts::EcrireFichierSur(f, "un\ndeux\n");
  QVERIFY(r.ok);
  QVERIFY(r.erreur.isEmpty());
  QCOMPARE(readFile(f), QByteArray("un\ndeux\n"));

  // Replaced whole, shorter or longer, and nothing else left in the folder.
  QVERIFY(Fncts::EcrireFichierSur(f, "x").ok);
  QCOMPARE(readFile(f), QByteArray("x"));
  const QByteArray grand(3 * 1024 * 1024, 'g');
  QVERIFY(Fncts::EcrireFichierSur(f, grand).ok);
  QCOMPARE(readFile(f), grand);
  QVERIFY(Fncts::EcrireFichierSur(f, QByteArray()).ok);
  QCOMPARE(readFile(f), QByteArray());
  QCOMPARE(entryNames(t.root()), QStringList{"liste.txt"});
}

void TstSafeFileWriter::echecs() {
  TempTree t;
  // No such folder: nothing is made.
  Fncts::ResultatEcriture r = Fncts::EcrireFichierSur(t.path("absent/f.txt"), "a");
  QVERIFY(!r.ok);
  QCOMPARE(r.erreur, Fncts::RaisonEcriture(ENOENT));
  QVERIFY(!QFileInfo::exists(t.path("absent")));

  // A folder in the file's place stays a folder.
  t.makeDir("d");
  r = Fncts::EcrireFichierSur(t.path("d"), "a");
  QVERIFY(!r.ok);
  QCOMPARE(r.erreur, Fncts::RaisonEcriture(EINVAL));
  QVERIFY(QFileInfo(t.path("d")).isDir());

  // A folder that cannot be written leaves the old file whole.
  if (!TestSupport::runningAsRoot()) {
    const QString ro = t.makeDir("ro");
    t.makeFile("ro/f.txt", "ancien\n");
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    r = Fncts::EcrireFichierSur(ro + "/f.txt", "nouveau\n");
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!r.ok);
    QCOMPARE(r.erreur, Fncts::RaisonEcriture(EACCES));
    QCOMPARE(readFile(ro + "/f.txt"), QByteArray("ancien\n"));
    QCOMPARE(entryNames(ro), QStringList{"f.txt"});
  }
}

namespace {

// What holds the name when the file is saved.
enum class Cas {
  Rien, Fichier, Lien, LienDeLien, LienAbsolu,                          // written
  LienVersRien, LienVersDossierAbsent, Boucle, LienVersFifo, Fifo, LienVersDossier,
  FichierAutre, LienVersFichierAutre, LienAutre, LienVersLienAutre, LienVersPeripherique,  // root only
};

constexpr uid_t kAutre = 65534;

// Every item of the tree, not followed: its identity, type, owner and mode,
// and the bytes of a file or the target of a link.
QStringList etat(const QString& dossier, const QString& prefixe = {}) {
  QStringList lignes;
  const QStringList noms = QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& n : noms) {
    const QString chemin = dossier + "/" + n;
    const QByteArray c = QFile::encodeName(chemin);
    struct stat st {};
    if (::lstat(c.constData(), &st) != 0) continue;
    QString l = QStringLiteral("%1 %2 %3 %4 ").arg(prefixe + n).arg(st.st_ino).arg(st.st_mode, 0, 8).arg(st.st_uid);
    if (S_ISREG(st.st_mode)) l += QString::fromLatin1(readFile(chemin).toHex());
    if (S_ISLNK(st.st_mode)) {
      char cible[4096];
      const ssize_t lu = ::readlink(c.constData(), cible, sizeof cible);
      l += QString::fromLocal8Bit(cible, lu < 0 ? 0 : lu);
    }
    lignes << l;
    if (S_ISDIR(st.st_mode)) lignes << etat(chemin, prefixe + n + "/");
  }
  return lignes;
}

int mode(const QString& chemin) {
  struct stat st {};
  return ::lstat(QFile::encodeName(chemin).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

}  // namespace

void TstSafeFileWriter::ouSeTrouve_data() {
  QTest::addColumn<int>("cas");
  QTest::addColumn<bool>("ecrit");
  QTest::addColumn<QString>("raison");       // the user's reason of a refusal
  QTest::addColumn<bool>("nonListables");    // the folders may be entered and written, not listed
  const QString pasFichier = Fncts::RaisonEcriture(EINVAL);
  const QString autre = Fncts::RaisonEcriture(EPERM);
  QTest::newRow("nothing: made") << int(Cas::Rien) << true << "" << false;
  QTest::newRow("own file: replaced") << int(Cas::Fichier) << true << "" << false;
  QTest::newRow("own link to own file: written through") << int(Cas::Lien) << true << "" << false;
  QTest::newRow("own links to own file: written through") << int(Cas::LienDeLien) << true << "" << false;
  QTest::newRow("absolute link to own file: written through") << int(Cas::LienAbsolu) << true << "" << false;
  QTest::newRow("unlistable folder, nothing: made") << int(Cas::Rien) << true << "" << true;
  QTest::newRow("unlistable folder, own file: replaced") << int(Cas::Fichier) << true << "" << true;
  QTest::newRow("unlistable folders, own links: written through") << int(Cas::LienDeLien) << true << "" << true;
  QTest::newRow("link to nothing") << int(Cas::LienVersRien) << false << Fncts::RaisonEcriture(ENOENT) << false;
  QTest::newRow("link into no folder") << int(Cas::LienVersDossierAbsent) << false << Fncts::RaisonEcriture(ENOENT)
                                       << false;
  QTest::newRow("link loop") << int(Cas::Boucle) << false << Fncts::RaisonEcriture(ELOOP) << false;
  QTest::newRow("link to a FIFO") << int(Cas::LienVersFifo) << false << pasFichier << false;
  QTest::newRow("FIFO") << int(Cas::Fifo) << false << pasFichier << false;
  QTest::newRow("link to a folder") << int(Cas::LienVersDossier) << false << pasFichier << false;
  QTest::newRow("another user's file") << int(Cas::FichierAutre) << false << autre << false;
  QTest::newRow("link to another user's file") << int(Cas::LienVersFichierAutre) << false << autre << false;
  QTest::newRow("another user's link to own file") << int(Cas::LienAutre) << false << autre << false;
  QTest::newRow("link through another user's link") << int(Cas::LienVersLienAutre) << false << autre << false;
  QTest::newRow("link to a device") << int(Cas::LienVersPeripherique) << false << pasFichier << false;
}

void TstSafeFileWriter::ouSeTrouve() {
  QFETCH(int, cas);
  QFETCH(bool, ecrit);
  QFETCH(QString, raison);
  QFETCH(bool, nonListables);
  const Cas c = Cas(cas);
  if (c >= Cas::FichierAutre && !TestSupport::runningAsRoot()) QSKIP("another user's items need root");
  TempTree t;
  const QString d = t.makeDir("d");
  const QString ailleurs = t.makeDir("ailleurs");
  const QString nom = t.path("d/Prefs.txt");
  const QString vrai = t.makeFile("ailleurs/vrai.txt", "ancien");
  QFile::setPermissions(vrai, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const auto lier = [&](const QString& lien, const QString& cible) { QVERIFY(t.makeLink(lien, cible).size()); };
  const auto donner = [](const QString& chemin) {
    QCOMPARE(::lchown(QFile::encodeName(chemin).constData(), kAutre, kAutre), 0);
  };
  switch (c) {
    case Cas::Rien: break;
    case Cas::Fichier:
      t.makeFile("d/Prefs.txt", "ancien");
      QFile::setPermissions(nom, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
      break;
    case Cas::Lien: lier("d/Prefs.txt", "../ailleurs/vrai.txt"); break;
    case Cas::LienDeLien:
      lier("ailleurs/l2", "vrai.txt");
      lier("d/Prefs.txt", "../ailleurs/l2");
      break;
    case Cas::LienAbsolu: lier("d/Prefs.txt", vrai); break;
    case Cas::LienVersRien: lier("d/Prefs.txt", "../ailleurs/absent"); break;
    case Cas::LienVersDossierAbsent: lier("d/Prefs.txt", "../nulle/part"); break;
    case Cas::Boucle:
      lier("d/Prefs.txt", "../ailleurs/l2");
      lier("ailleurs/l2", "../d/Prefs.txt");
      break;
    case Cas::LienVersFifo:
      QCOMPARE(::mkfifo(QFile::encodeName(t.path("ailleurs/fifo")).constData(), 0600), 0);
      lier("d/Prefs.txt", "../ailleurs/fifo");
      break;
    case Cas::Fifo: QCOMPARE(::mkfifo(QFile::encodeName(nom).constData(), 0600), 0); break;
    case Cas::LienVersDossier: lier("d/Prefs.txt", "../ailleurs"); break;
    case Cas::FichierAutre:
      t.makeFile("d/Prefs.txt", "ancien");
      donner(nom);
      break;
    case Cas::LienVersFichierAutre:
      donner(vrai);
      lier("d/Prefs.txt", "../ailleurs/vrai.txt");
      break;
    case Cas::LienAutre:
      lier("d/Prefs.txt", "../ailleurs/vrai.txt");
      donner(nom);
      break;
    case Cas::LienVersLienAutre:
      lier("ailleurs/l2", "vrai.txt");
      donner(t.path("ailleurs/l2"));
      lier("d/Prefs.txt", "../ailleurs/l2");
      break;
    case Cas::LienVersPeripherique:
      // A node of our own, as /dev/null: a fault here harms nothing.
      if (::mknod(QFile::encodeName(t.path("ailleurs/null")).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        QSKIP("device nodes cannot be made here");
      lier("d/Prefs.txt", "../ailleurs/null");
      break;
  }
  const QStringList avant = etat(t.root());

  const auto modeDossiers = [&](mode_t m) {
    for (const QString& dossier : {d, ailleurs}) ::chmod(QFile::encodeName(dossier).constData(), m);
  };
  if (nonListables) modeDossiers(0311);
  // Read as it is saved: the file found there, or nothing; never a wait.
  const platform::RegularFileRead lu = platform::readOwnFile(nom, 1024);
  const Fncts::ResultatEcriture r = Fncts::EcrireFichierSur(nom, "nouveau");
  if (nonListables) modeDossiers(0755);
  QCOMPARE(r.ok, ecrit);
  QCOMPARE(r.erreur, raison);
  QCOMPARE(lu.status == platform::RegularFileRead::Status::Read, ecrit && c != Cas::Rien);
  if (lu.status == platform::RegularFileRead::Status::Read) QCOMPARE(lu.bytes, QByteArray("ancien"));
  else QVERIFY(lu.bytes.isEmpty());
  if (c == Cas::Rien) QCOMPARE(lu.errorCode, ENOENT);
  if (!ecrit) {
    QCOMPARE(etat(t.root()), avant);  // not one item touched, nothing made
    return;
  }
  // Written where the file is, and the links stay links.
  const bool lien = c != Cas::Rien && c != Cas::Fichier;
  const QString fichier = lien ? vrai : nom;
  QCOMPARE(QFileInfo(nom).isSymLink(), lien);
  if (c == Cas::LienDeLien) QVERIFY(QFileInfo(t.path("ailleurs/l2")).isSymLink());
  QVERIFY(!QFileInfo(fichier).isSymLink());
  QCOMPARE(readFile(fichier), QByteArray("nouveau"));
  if (c != Cas::Rien) QCOMPARE(mode(fichier), c == Cas::Fichier ? 0640 : 0600);  // the mode kept
  if (lien) QCOMPARE(readFile(nom), QByteArray("nouveau"));
  QCOMPARE(entryNames(d), QStringList{"Prefs.txt"});
  QCOMPARE(entryNames(ailleurs).filter(".bm-"), QStringList());
}

void TstSafeFileWriter::lienLuEstLienVu() {
  // The link is swapped for another, toward another file, once it was looked
  // at: its target is read from the link looked at, whose owner was checked.
  TempTree t;
  const QString a = t.makeFile("ailleurs/a.txt", "ancien a");
  const QString b = t.makeFile("ailleurs/b.txt", "ancien b");
  t.makeDir("d");
  const QString nom = t.makeLink("d/Prefs.txt", "../ailleurs/a.txt");
  QVERIFY(!nom.isEmpty());
  int vus = 0;
  platform::detail::setStepHook(platform::detail::Step::OwnFileLooked, [&](const platform::detail::StepAt& at) {
    if (at.name != "Prefs.txt" || vus++ > 0) return;
    QVERIFY(QFile::remove(nom));
    QVERIFY(QFile::link("../ailleurs/b.txt", nom));
  });
  const Fncts::ResultatEcriture r = Fncts::EcrireFichierSur(nom, "nouveau");
  platform::detail::setStepHook({});
  QVERIFY2(r.ok, qPrintable(r.erreur));
  QCOMPARE(readFile(a), QByteArray("nouveau"));
  QCOMPARE(readFile(b), QByteArray("ancien b"));
}

void TstSafeFileWriter::remplaceAvantLaFin() {
  // The file looked at is swapped for a link to a FIFO just before the new
  // file takes its place: nothing is replaced, both stay as they are.
  TempTree t;
  const QString nom = t.makeFile("Prefs.txt", "ancien");
  QCOMPARE(::mkfifo(QFile::encodeName(t.path("fifo")).constData(), 0600), 0);
  Seams::setFinalStepHook([&](const QByteArray&) {
    QFile::rename(nom, t.path("ancien.txt"));
    t.makeLink("Prefs.txt", "fifo");
  });
  const Fncts::ResultatEcriture r = Fncts::EcrireFichierSur(nom, "nouveau");
  Seams::resetAll();
  QVERIFY(!r.ok);
  QVERIFY(QFileInfo(nom).isSymLink());
  QCOMPARE(readFile(t.path("ancien.txt")), QByteArray("ancien"));
  struct stat st {};
  QVERIFY(::lstat(QFile::encodeName(t.path("fifo")).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
  QCOMPARE(entryNames(t.root()), (QStringList{"Prefs.txt", "ancien.txt", "fifo"}));
}

void TstSafeFileWriter::disquePlein_data() {
  QTest::addColumn<int>("taille");
  QTest::addColumn<int>("limite");
  // A small file is the trap: buffered, it would only be written by commit().
  QTest::newRow("preferences size") << 3500 << 1000;
  QTest::newRow("nothing fits") << 3500 << 0;
  QTest::newRow("one byte short") << 3500 << 3499;
  QTest::newRow("large") << 300 * 1024 << 64 * 1024;
}

void TstSafeFileWriter::disquePlein() {
  QFETCH(int, taille);
  QFETCH(int, limite);
  TempTree t;
  QByteArray ancien;
  for (int i = 0; ancien.size() < 5000; ++i) ancien += "ancienne ligne " + QByteArray::number(i) + "\r\n";
  const QString f = t.makeFile("f.txt", ancien);
  const QString neuf = t.path("neuf.txt");

  Fncts::ResultatEcriture remplace, cree;
  {
    LimiteTailleFichiers disque{rlim_t(limite)};
    QVERIFY(disque.active());
    remplace = Fncts::EcrireFichierSur(f, QByteArray(taille, 'n'));
    cree = Fncts::EcrireFichierSur(neuf, QByteArray(taille, 'n'));
  }
  QVERIFY(!remplace.ok);
  QCOMPARE(remplace.code, EFBIG);
  QCOMPARE(remplace.erreur, Fncts::RaisonEcriture(ENOSPC));
  QVERIFY(!cree.ok);
  QCOMPARE(cree.code, EFBIG);
  QCOMPARE(cree.erreur, Fncts::RaisonEcriture(ENOSPC));
  // The old file byte-for-byte, no new file, no temporary file left behind.
  QCOMPARE(readFile(f), ancien);
  QCOMPARE(entryNames(t.root()), QStringList{"f.txt"});

  // With the room back, the same write goes through.
  QVERIFY(Fncts::EcrireFichierSur(f, QByteArray(taille, 'n')).ok);
  QCOMPARE(readFile(f), QByteArray(taille, 'n'));
}

QTEST_MAIN(TstSafeFileWriter)
#include "tst_safefilewriter.moc"
