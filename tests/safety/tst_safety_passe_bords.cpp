// Processing passes and previews of the real main window where another
// program or the file system stands in the way, on FUSE file systems that
// refuse every flag of renameat2 (bindfs; sshfs, whose names own their inode
// numbers) and on the disk: another program's save landing under a row's
// name at each step of its move, the user's hard links under the old and the
// new name, a folder the program may not write beside one it may, a preview
// that must make nothing in the user's folder, and a file replaced on the
// server while sshfs's cache still shows the old one. Mounts are made in a
// private mount namespace (root only, skipped with the reason elsewhere).
// The trees are read below the mount, where they really are.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "engine/Apercu.h"
#include "engine/Disque.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/filelist/FileList.h"
#include "platform/FileSystemFacts.h"
#include "platform/Seams.h"
#include "platform/TestSteps.h"
#include "tests/safety/PasseFenetre.h"
#include "tests/safety/Terrain.h"
#include "tests/support/MontageFuse.h"
#include "tests/support/Montages.h"
#include "tests/support/NomsDuProgramme.h"
#include "tests/support/TestSupportGui.h"
#include "widgets/GroupeRadio.h"

using TestSupport::ctl;
using TestSupport::nomsDuProgramme;
using TestSupport::treeState;
using Etat = QMap<QByteArray, QByteArray>;
using namespace PasseFenetre;
using Pas = platform::detail::Step;

static const bool g_espace = Montages::entrerEspacePrive();

namespace {
// Bytes added at the end of a file, in place, as an editor that appends does.
bool allonger(const QString& chemin, const QByteArray& ajout) {
  const int fd = ::open(QFile::encodeName(chemin).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ecrit = ::write(fd, ajout.constData(), size_t(ajout.size())) == ajout.size();
  return ::close(fd) == 0 && ecrit;
}

// Another program's save of `nom` in `dossier` that keeps what the file
// looked like when that program read it (`vu`: its size, with another
// content of that size, its mode and its times): a copy written beside the
// name and renamed over it, as cp -p and mv make it; or the name written
// again in place (made anew when it is gone), then given back its times.
bool sauvegarder(const QString& dossier, const QByteArray& nom, const QByteArray& contenu, const struct stat& vu,
                 bool copie) {
  const QByteArray d = QFile::encodeName(dossier) + '/';
  const QByteArray ecrit = d + (copie ? nom + ".sauve~" : nom);
  const int fd = ::open(ecrit.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | (copie ? O_EXCL : O_TRUNC), 0600);
  if (fd < 0) return false;
  const struct timespec dates[2] = {vu.st_atim, vu.st_mtim};
  const bool fait = ::write(fd, contenu.constData(), size_t(contenu.size())) == contenu.size() &&
                    ::fchmod(fd, vu.st_mode & 07777) == 0 && ::futimens(fd, dates) == 0;
  if (::close(fd) != 0 || !fait) return false;
  return !copie || ::rename(ecrit.constData(), (d + nom).constData()) == 0;
}

// What a save keeping the file's looks keeps: kind, mode, size, and the
// modification time to the second (what sshfs carries).
bool memeAllure(const struct stat& a, const struct stat& b) {
  return a.st_mode == b.st_mode && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec;
}
}  // namespace

class TstSafetyPasseBords : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    TestSupport::resetToStartedIdle();
    // Learned by device number: another mount's, maybe.
    platform::detail::forgetFileSystems();
  }
  void cleanup() {
    platform::detail::setStepHook({});
    Seams::resetAll();
  }
  void sauvegardePendantLeDeplacement_data();
  void sauvegardePendantLeDeplacement();
  void deuxNomsDUnFichier_data();
  void deuxNomsDUnFichier();
  void refuseePuisRenommee_data();
  void refuseePuisRenommee();
  void dossierEnLectureSeule_data();
  void dossierEnLectureSeule();
  void apercuSansTrace();
  void apercuGardeLaDateDuDossier();
  void remplaceSousLeCacheSshfs();
};

void TstSafetyPasseBords::sauvegardePendantLeDeplacement_data() {
  QTest::addColumn<int>("systeme");
  QTest::addColumn<bool>("copie");
  QTest::addColumn<int>("pas");
  const std::pair<Pas, const char*> pas[] = {{Pas::PrivateFree, "before it left"},
                                             {Pas::MoveDeparted, "left"},
                                             {Pas::MoveChecked, "checked aside"},
                                             {Pas::MoveLinked, "linked"}};
  for (int s : {int(Montages::Fuse::Bindfs), int(Montages::Fuse::Sshfs)})
    for (bool copie : {true, false})
      for (auto [p, quand] : pas)
        QTest::addRow("%s, %s, %s", nomSysteme(s), copie ? "copy renamed over" : "rewritten in place", quand)
            << s << copie << int(p);
}

// Another program saves a row's file while the pass moves it, keeping what
// the file looks like (size, mode, times): a copy renamed over the name, or
// the name rewritten in place. Once the old name has left for a private
// name (at each step after: left, checked there, linked under the new name),
// the save lands beside the move: the file ends under its new name, the save
// under the old one, the row is renamed, and nothing of ours is left. Just
// before the old name leaves, the copy takes the file's place: the move
// takes it, tells it from the row's file, and puts it back under its name
// (the row fails, said); a rewrite in place is the row's file itself, which
// moves with its new content. No save is ever lost. A second row in the
// folder takes the first one's old name where that name waits for it
// (bindfs, whose numbers follow the items).
void TstSafetyPasseBords::sauvegardePendantLeDeplacement() {
  BM_MONTAGES_OU_SAUT();
  QFETCH(int, systeme);
  QFETCH(bool, copie);
  QFETCH(int, pas);
  TERRAIN(t, systeme);
  t.fichier("a", "le mien");
  t.fichier("b", "B");
  // What the other program saw when it read the file.
  const struct stat vu = lireStat(t.autrui("a"));
  WinMain w;
  preparer(w);
  w.fileList()->AddElt(t.chemin("a"), false, false);
  w.fileList()->AddElt(t.chemin("b"), false, false);
  QVERIFY(attendreRepos(w));
  int fois = 0;
  platform::detail::setStepHook(Pas(pas), [&](const platform::detail::StepAt& at) {
    if (at.name != "a" || fois++) return;
    QVERIFY(sauvegarder(t.autrui(""), "a", "le sien", vu, copie));
  });
  QVERIFY(traiter(w));
  platform::detail::setStepHook({});
  QCOMPARE(fois, 1);
  const bool avantDepart = Pas(pas) == Pas::PrivateFree;
  Etat attendu{{"x-b", "B"}};
  if (!avantDepart) {
    attendu.insert("x-a", "le mien");
    attendu.insert("a", "le sien");
    QVERIFY(memeAllure(lireStat(t.autrui("a")), vu));
  } else {
    attendu.insert(copie ? "a" : "x-a", "le sien");
  }
  QCOMPARE(t.arbreLu(), attendu);
  const bool refusee = avantDepart && copie;
  QCOMPARE(rangeesEnProbleme(w), refusee ? QStringList{t.chemin("a")} : QStringList());
  QCOMPARE(rapportProblemes(), refusee);
  if (!refusee) QCOMPARE(rangeesPerdues(w), QStringList());
}

void TstSafetyPasseBords::deuxNomsDUnFichier_data() {
  QTest::addColumn<int>("systeme");
  QTest::addColumn<bool>("casse");
  QTest::addColumn<bool>("avantApercu");
  for (int s : kSystemes)
    for (bool casse : {false, true}) {
      const char* noms = casse ? "A and a, to lower case" : "a and x-a, prefixed";
      QTest::addRow("%s, %s, linked before the preview", nomSysteme(s), noms) << s << casse << true;
      QTest::addRow("%s, %s, linked after the preview", nomSysteme(s), noms) << s << casse << false;
    }
}

// The user's hard links, one file under two names, and a pass that would
// give the row's name the other one: "a" prefixed to "x-a", or "A" put in
// lower case to "a" (on a file system that tells case: the name is taken, by
// the file itself, not the row's item seen under another case). The new name
// is taken, so the row is refused, and both names stay, one file with its
// content. Linked before the preview or after it, when the pass alone meets
// it.
void TstSafetyPasseBords::deuxNomsDUnFichier() {
  QFETCH(int, systeme);
  QFETCH(bool, casse);
  QFETCH(bool, avantApercu);
  TERRAIN(t, systeme);
  const QString nom = casse ? "A" : "a", autre = casse ? "a" : "x-a";
  t.fichier(nom, "le mien");
  t.fichier("b", "B");
  const auto lier = [&] {
    QCOMPARE(::link(QFile::encodeName(t.autrui(nom)).constData(), QFile::encodeName(t.autrui(autre)).constData()), 0);
  };
  if (avantApercu) lier();
  WinMain w;
  preparer(w);
  if (casse) {
    ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(false);
    ctl<GroupeRadio>(w, "RadGrpCasseNom")->setSelectedIndex(1);
  }
  w.fileList()->AddElt(t.chemin(nom), false, false);
  w.fileList()->AddElt(t.chemin("b"), false, false);
  QVERIFY(attendreRepos(w));
  if (!avantApercu) lier();
  QVERIFY(traiter(w));
  const QByteArray b = casse ? "b" : "x-b";
  QCOMPARE(t.arbreLu(), (Etat{{nom.toUtf8(), "le mien"}, {autre.toUtf8(), "le mien"}, {b, "B"}}));
  // Still one file: a change through one name shows through the other.
  QVERIFY(allonger(t.ici(nom), "+"));
  QCOMPARE(TestSupport::readFile(t.ici(autre)), QByteArray("le mien+"));
  QCOMPARE(lireStat(t.ici(nom)).st_nlink, nlink_t(2));
  QCOMPARE(rangeesEnProbleme(w), QStringList{t.chemin(nom)});
  QVERIFY(rapportProblemes());
  QCOMPARE(rangeesPerdues(w), QStringList());
}

void TstSafetyPasseBords::refuseePuisRenommee_data() {
  QTest::addColumn<int>("systeme");
  QTest::addColumn<bool>("lien");
  for (int s : kSystemes) {
    QTest::addRow("%s, taken by another file", nomSysteme(s)) << s << false;
    QTest::addRow("%s, taken by a second name of the file", nomSysteme(s)) << s << true;
  }
}

// A row refused because its new name is taken (by another file, or by a
// second name of its own file) is still its file's row, as on the disk: the
// file stands under its name, and once the user has freed the new name, the
// next pass renames it.
void TstSafetyPasseBords::refuseePuisRenommee() {
  QFETCH(int, systeme);
  QFETCH(bool, lien);
  TERRAIN(t, systeme);
  t.fichier("a", "le mien");
  if (lien)
    QCOMPARE(::link(QFile::encodeName(t.autrui("a")).constData(), QFile::encodeName(t.autrui("x-a")).constData()), 0);
  else
    t.fichier("x-a", "autre");
  WinMain w;
  preparer(w);
  w.fileList()->AddElt(t.chemin("a"), false, false);
  QVERIFY(attendreRepos(w));
  QVERIFY(traiter(w));
  QCOMPARE(rangeesEnProbleme(w), QStringList{t.chemin("a")});
  QVERIFY(QFile::remove(t.autrui("x-a")));
  // Previewed again, as a change of option does: the name is free.
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(false);
  QVERIFY(attendreRepos(w));
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
  QVERIFY(attendreRepos(w));
  QCOMPARE(rangeesPerdues(w), QStringList());
  QCOMPARE(rangeesEnProbleme(w), QStringList());
  QVERIFY(traiter(w));
  QCOMPARE(t.arbreLu(), (Etat{{"x-a", "le mien"}}));
  QCOMPARE(rangeesEnProbleme(w), QStringList());
  QCOMPARE(rangeesPerdues(w), QStringList());
}

void TstSafetyPasseBords::dossierEnLectureSeule_data() {
  QTest::addColumn<int>("systeme");
  QTest::addColumn<bool>("lectureSeuleDAbord");
  for (int s : {kDossier, kTmpfs, int(Montages::Fuse::Bindfs)}) {
    QTest::addRow("%s, read-only row first", nomSysteme(s)) << s << true;
    QTest::addRow("%s, writable row first", nomSysteme(s)) << s << false;
  }
}

// Two folders of one file system, one the program may not change (a
// read-only bind mount: root's permission bits would not stop it), the
// other writable, a file listed in each, both edited after they were listed
// (their size changes). The pass renames the writable folder's file and
// refuses the other, in either order of the rows: what the read-only folder
// refuses (on bindfs, whose type does not tell what its numbers do, a probe
// that cannot be made there) says nothing of the other folder.
void TstSafetyPasseBords::dossierEnLectureSeule() {
  BM_MONTAGES_OU_SAUT();
  QFETCH(int, systeme);
  QFETCH(bool, lectureSeuleDAbord);
  TERRAIN(t, systeme);
  t.fichier("vrai/R.txt", "R");
  t.fichier("w/W.txt", "W");
  QVERIFY2(t.lectureSeule("vrai", "r"), qPrintable(Montages::raison()));
  QCOMPARE(lireStat(t.ici("r")).st_dev, lireStat(t.ici("w")).st_dev);
  // What the tests stand on: nothing can be made there.
  QVERIFY(!QDir(t.chemin("r")).mkdir("essai"));
  WinMain w;
  preparer(w);
  const QString r = t.chemin("r/R.txt"), ww = t.chemin("w/W.txt");
  for (const QString& p : lectureSeuleDAbord ? QStringList{r, ww} : QStringList{ww, r})
    w.fileList()->AddElt(p, false, false);
  QVERIFY(attendreRepos(w));
  QVERIFY(allonger(t.ici("vrai/R.txt"), " changé"));
  QVERIFY(allonger(t.ici("w/W.txt"), " changé"));
  QVERIFY(traiter(w));
  const Etat attendu{{"r", "<dir>"}, {"r/R.txt", "R changé"}, {"vrai", "<dir>"},
                     {"vrai/R.txt", "R changé"}, {"w", "<dir>"}, {"w/x-W.txt", "W changé"}};
  QCOMPARE(t.arbreLu(), attendu);
  QCOMPARE(rangeesEnProbleme(w), QStringList{r});
  QVERIFY(rapportProblemes());
}

// A preview only reads: listed, then edited (its size changes, so the
// preview cannot take the file for unchanged by its looks), a file is
// previewed again on bindfs, whose type does not tell what its numbers do.
// Nothing is made in its folder: the same names, the same modification time
// (which any item made and removed there would have changed). The row shows
// the file still, its new name previewed.
void TstSafetyPasseBords::apercuSansTrace() {
  BM_MONTAGES_OU_SAUT();
  MontageFuse b{Montages::Fuse::Bindfs};
  BM_MONTE_OU_SAUT(b.ok());
  b.fichier("d/f", "court");
  const Etat avant = b.etat();
  const struct stat dossier = lireStat(b.dessous("d"));
  WinMain w;
  preparer(w);
  w.fileList()->AddElt(b.chemin("d/f"), false, false);
  QVERIFY(attendreRepos(w));
  QVERIFY(allonger(b.dessous("d/f"), " et plus long"));
  ctl<QLineEdit>(w, "TextFieldPrefix")->setText("y-");
  QVERIFY(attendreRepos(w));
  Etat attendu = avant;
  attendu["d/f"] = "court et plus long";
  QCOMPARE(b.etat(), attendu);
  const struct stat apres = lireStat(b.dessous("d"));
  QCOMPARE(apres.st_mtim.tv_sec, dossier.st_mtim.tv_sec);
  QCOMPARE(apres.st_mtim.tv_nsec, dossier.st_mtim.tv_nsec);
  QCOMPARE(rangeesEnProbleme(w), QStringList());
  QCOMPARE(w.fileList()->modele()->rangee(0).nomComplet, QString("y-f"));
}

// A pass that dates a folder (and the file inside it) to a chosen date,
// nothing renamed; then the file is edited and a preview runs: the folder
// keeps the date the pass gave it, since the preview made nothing inside it.
void TstSafetyPasseBords::apercuGardeLaDateDuDossier() {
  BM_MONTAGES_OU_SAUT();
  MontageFuse b{Montages::Fuse::Bindfs};
  BM_MONTE_OU_SAUT(b.ok());
  b.fichier("D/f", "court");
  WinMain w;
  preparer(w);
  ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(false);
  ctl<QCheckBox>(w, "CheckBoxContDoss")->setChecked(true);
  Seams::pushFileAnswer(b.chemin("D"));
  QTest::mouseClick(ctl<QPushButton>(w, "PushButtAddDoss"), Qt::LeftButton);
  QVERIFY(attendreRepos(w));
  QCOMPARE(w.fileList()->modele()->nbRangees(), 2);
  w.memoires().DateModifFich = QDateTime(QDate(2009, 3, 13), QTime(19, 3, 2), Qt::UTC);
  ctl<GroupeRadio>(w, "RadGrpModifDate")->setSelectedIndex(1);
  QVERIFY(attendreRepos(w));
  QVERIFY(traiter(w));
  QCOMPARE(rangeesEnProbleme(w), QStringList());
  const qint64 voulu = w.memoires().DateModifFich.toSecsSinceEpoch();
  QCOMPARE(qint64(lireStat(b.dessous("D")).st_mtim.tv_sec), voulu);
  QVERIFY(allonger(b.dessous("D/f"), " et plus long"));
  ctl<GroupeRadio>(w, "RadGrpModifDate")->setSelectedIndex(0);
  QVERIFY(attendreRepos(w));
  QCOMPARE(qint64(lireStat(b.dessous("D")).st_mtim.tv_sec), voulu);
  QCOMPARE(b.etat(), (Etat{{"D", "<dir>"}, {"D/f", "court et plus long"}}));
}

// A listed file replaced on the sshfs server (a file of another size renamed
// over its name below the mount) while sshfs's cache still shows the old one
// (the mount read just before, as with sshfs's defaults): the row's check
// sees the old look, its move does not. The row is refused, and nothing the
// try made stays: no new name, no name of the program's; what had to stay is
// said in the report with its name. The other row is renamed.
void TstSafetyPasseBords::remplaceSousLeCacheSshfs() {
  BM_MONTAGES_OU_SAUT();
  MontageFuse b{Montages::Fuse::Sshfs, Montages::Caches::Defaut};
  BM_MONTE_OU_SAUT(b.ok());
  b.fichier("f", "le mien");
  b.fichier("g", "G");
  WinMain w;
  preparer(w);
  w.fileList()->AddElt(b.chemin("f"), false, false);
  w.fileList()->AddElt(b.chemin("g"), false, false);
  QVERIFY(attendreRepos(w));
  const struct stat vu = lireStat(b.chemin("f"));
  b.fichier("f.sauve", "la version du serveur");
  QCOMPARE(::rename(QFile::encodeName(b.dessous("f.sauve")).constData(), QFile::encodeName(b.dessous("f")).constData()),
           0);
  // What the test stands on: the mount still shows the old file.
  QCOMPARE(lireStat(b.chemin("f")).st_size, vu.st_size);
  QVERIFY(traiter(w));
  Etat etat = b.etat();
  for (const QByteArray& n : nomsDuProgramme(etat)) {
    QVERIFY2(explications().contains("Laissé sous : " + b.chemin(QString::fromUtf8(n))), n.constData());
    etat.remove(n);
  }
  QCOMPARE(etat, (Etat{{"f", "la version du serveur"}, {"x-g", "G"}}));
  QCOMPARE(rangeesEnProbleme(w), QStringList{b.chemin("f")});
  QVERIFY(rapportProblemes());
}

QTEST_MAIN(TstSafetyPasseBords)
#include "tst_safety_passe_bords.moc"
