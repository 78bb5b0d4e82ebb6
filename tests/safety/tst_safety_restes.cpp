// What a killed run left in a folder, met by the next command there through
// the real commands: a row's delete and its hide, "Effacer un Dossier…", the
// cleaner's window and a processing pass. What cannot be proven the program's
// own stays and the command's box says where; numbers written in names and
// equal bytes beside another name prove nothing. On the disk, bindfs and sshfs (private
// mount namespace), and on overlayfs, where a folder of the lower layer is
// removed where it stands. Mounts and flags need root (this test keeps it):
// those cases are skipped with the reason elsewhere.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <cstddef>

#include "platform/ClaimRecord.h"
#include "platform/Delete.h"
#include "platform/FileSystemFacts.h"
#include "platform/Moves.h"
#include "platform/PlacedItem.h"
#include "platform/RegularFile.h"
#include "platform/TemporaryNames.h"
#include "platform/TestSteps.h"
#include "tests/elementops/FenetreElements.h"
#include "tests/safety/ArbreDisque.h"
#include "tests/safety/PasseFenetre.h"
#include "tests/safety/SosiesDuProgramme.h"
#include "tests/safety/Terrain.h"
#include "tests/support/MontageOverlay.h"
#include "tests/support/Montages.h"
#include "tests/support/NomsDuProgramme.h"
#include "tests/support/Refus.h"
#include "tests/support/TestSupport.h"
#include "texts/Localisation.h"
#include "tools/ChoixOutil.h"
#include "tools/WinClDoss.h"
#include "util/FnctsFlags.h"

namespace AD = ArbreDisque;
using TestSupport::drapeau;
using TestSupport::nomsDuProgramme;
using TestSupport::pidFini;
using TestSupport::refusDeRenommer;
using Pas = platform::detail::Step;

static const bool g_espace = Montages::entrerEspacePrive();

namespace {

// The names of a state that begin with `debut` (top level).
QList<QByteArray> nomsEnDebut(const AD::Etat& e, const QByteArray& debut) {
  QList<QByteArray> l;
  for (const QByteArray& n : e.keys())
    if (n.startsWith(debut) && !n.contains('/')) l << n;
  return l;
}

QByteArray enc(const QString& chemin) { return QFile::encodeName(chemin); }

// Everything the command's boxes showed, one text.
QString ditParLesBoites() {
  QString dit;
  for (const Seams::ShownMessage& m : FenetreElements::messages()) dit += m.message + '\n' + m.explanation + '\n';
  return dit;
}

// A row command on the item `chemin` of the list: the delete ("Supprimer"
// answered) or the hide. The box that may follow is answered "Ok". True
// once the command has ended.
bool commandeSurRangee(FenetreElements& f, const QString& commande, const QString& chemin) {
  f.selectionner({f.ajouter(chemin)});
  if (commande == "FichierEffSelElts") Seams::pushMessageAnswer(Localisation::Btn_Supp());
  Seams::pushMessageAnswer(Localisation::Btn_Ok());
  return f.commande(commande.toLatin1().constData()) && f.attendreFin();
}

// A run in a child process, killed there by `signal`: `faire` runs, with
// `avant` called at `pas`. The child's process id once it has ended so,
// else 0.
template <class Avant, class Faire>
pid_t tuerA(Pas pas, Avant avant, Faire faire, int signal) {
  const pid_t enfant = ::fork();
  if (enfant == 0) {
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);  // no core left by the kill
    platform::detail::setStepHook(pas, [avant](const auto&) { avant(); });
    faire();
    ::_exit(0);
  }
  int statut = 0;
  if (::waitpid(enfant, &statut, 0) != enfant) return 0;
  return WIFSIGNALED(statut) && WTERMSIG(statut) == signal ? enfant : 0;
}

// The same killed with SIGKILL at `pas`.
template <class Faire>
pid_t tuerA(Pas pas, Faire faire) {
  return tuerA(pas, [] { ::kill(::getpid(), SIGKILL); }, faire, SIGKILL);
}

// A removal of `item` killed with the item aside and checked there: the
// user's only copy of it under ".bm-retrait-…" in `t`, whose name is given
// (empty when the kill left anything else).
QByteArray retraitTue(const Terrain& t, const QString& item) {
  const platform::ItemPlace place = platform::placeOf(item);
  if (!tuerA(Pas::RemovalCheck, [&] { platform::deleteTree(platform::PlacedItem(item, place)); })) return {};
  const QList<QByteArray> cote = misDeCote(t.etat());
  return cote.size() == 1 ? cote[0] : QByteArray();
}

// A processing pass over the items `chemins` (each renamed "x-<name>"),
// their preview done first; what was shown and sounded is then the pass's
// alone. True once the pass has ended.
bool traiterLesRangees(FenetreElements& f, const QStringList& chemins) {
  PasseFenetre::preparer(f.win());
  for (const QString& c : chemins) f.ajouter(c);
  if (!PasseFenetre::attendreRepos(f.win())) return false;
  Seams::installSoundSink();
  Seams::shownMessages().clear();
  return PasseFenetre::traiter(f.win());
}

// On overlayfs: "haut/.DS_Store", a folder of the lower layer with files
// and a folder inside, "haut/garder" beside it; "haut" is in the upper layer
// too (a file made there through the mount).
bool monterHaut(MontageOverlay& o) {
  for (const char* n : {"haut/.DS_Store/a", "haut/.DS_Store/s/b", "haut/garder"})
    o.fichierBas(QLatin1String(n), QByteArray(n).right(1).toUpper());
  if (!o.monter()) return false;
  o.fichier("haut/f-haut", "H");
  return true;
}

// The cleaner's window run on `dossier` for ".DS_Store", without its
// question; its report answered "Ok". The window is gone afterwards. True
// once the run has ended.
bool nettoyerParLaFenetre(const QString& dossier) {
  AppReglages& r = App::instance()->reglages();
  r.DossAnett = dossier;
  ChoixOutil::retenirDossier(r.DossAnettChoisi, dossier);
  r.NomsAnettTxt = QStringList{QStringLiteral("Icon\r"), QStringLiteral(".DS_Store")};
  r.NomsAnettDrp = QList<bool>{false, true};
  r.WinClConfSupp = false;
  WinClDoss* w = WinClDoss::instance();
  const auto fermer = qScopeGuard([] { delete WinClDoss::instance(false); });
  w->show();
  QSignalSpy fin(w, &WinClDoss::nettoyageTermine);
  Seams::pushMessageAnswer(Localisation::Btn_Ok());
  QTest::mouseClick(TestSupport::ctl<QPushButton>(*w, "PushButtNettoyer"), Qt::LeftButton);
  return fin.wait(TestSupport::kAttenteMs);
}
}  // namespace

class TstSafetyRestes : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    Fncts::ArretUrg = false;
    platform::detail::setStepHook({});
    platform::detail::forgetFileSystems();
  }
  void cleanup() {
    platform::detail::setStepHook({});
    Fncts::ArretUrg = false;
    Seams::resetAll();
  }

  // A user's items whose names look like the program's (SosiesDuProgramme.h:
  // a hidden folder of photos ".bm-copy-2019-juin", a backup
  // "rapport.odt.bm-ancien-2023-v2" made by cp -p, an earlier version's
  // shape, empty ones), in the folder of a row command: the delete or the
  // hide of another file there, or the copy of a file into it. Each stays
  // byte for byte, and no box names it.
  void sosies_data() {
    QTest::addColumn<int>("systeme");
    QTest::addColumn<QString>("commande");
    for (const int systeme : kSystemes)
      for (const char* c : {"FichierEffSelElts", "FichierInvVisSelElts", "FichierCopiSelElts"})
        QTest::addRow("%s, %s", nomSysteme(systeme), c) << systeme << QString::fromLatin1(c);
  }
  void sosies() {
    QFETCH(int, systeme);
    QFETCH(QString, commande);
    TERRAIN(t, systeme);
    QVERIFY(SosiesDuProgramme::creer(t.vue()));
    QVERIFY(AD::creerFichierBrut(enc(t.vue()) + "/liste.txt", "L"));
    FenetreElements f;
    if (commande == "FichierCopiSelElts") {
      const QString ailleurs = t.arbre().makeFile("ailleurs/copie.txt", "C");
      f.selectionner({f.ajouter(ailleurs)});
      Seams::pushFileAnswer(t.vue());
      Seams::pushMessageAnswer(Localisation::Btn_Ok());
      QVERIFY(f.commande("FichierCopiSelElts") && f.attendreFin());
    } else {
      QVERIFY(commandeSurRangee(f, commande, t.vue() + "/liste.txt"));
    }
    const QMap<QByteArray, QByteArray> e = t.arbreLu();
    QCOMPARE(SosiesDuProgramme::abimes(e), QList<QByteArray>());
    QCOMPARE(e.contains("liste.txt"), commande != "FichierEffSelElts");
    if (commande == "FichierCopiSelElts") QCOMPARE(e.value("copie.txt"), QByteArray("C"));
    const QString dit = ditParLesBoites();
    QVERIFY2(!dit.contains(".bm-"), qPrintable(dit));
  }

  // A removal killed with the user's only copy of a file aside in a folder;
  // then a copy or a link into that folder, of a row or of an element
  // picked in a chooser. The command meets what killed runs left there
  // first: the file stays whole and its place is said.
  void versUnDossierAvecUnReste_data() {
    QTest::addColumn<int>("systeme");
    QTest::addColumn<QString>("commande");
    for (const int systeme : kSystemes)
      for (const char* c : {"FichierCopiSelElts", "FichierAliasSelElts", "FichierCopiFile", "FichierS_LinkFich"})
        QTest::addRow("%s, %s", nomSysteme(systeme), c) << systeme << QString::fromLatin1(c);
  }
  void versUnDossierAvecUnReste() {
    QFETCH(int, systeme);
    QFETCH(QString, commande);
    TERRAIN(t, systeme);
    t.arbre().makeFile("d/fichier", "l'unique");
    const QByteArray reste = retraitTue(t, t.vue() + "/fichier");
    QVERIFY(!reste.isEmpty());
    const QString ailleurs = t.arbre().makeFile("ailleurs/a.txt", "A");
    FenetreElements f;
    if (commande.endsWith("SelElts")) f.selectionner({f.ajouter(ailleurs)});
    else Seams::pushFileAnswer(ailleurs);
    Seams::pushFileAnswer(t.vue());
    Seams::pushMessageAnswer(Localisation::Btn_Ok());
    QVERIFY(f.commande(commande.toLatin1().constData()) && f.attendreFin());
    const AD::Etat e = t.etat();
    QCOMPARE(e.value(reste).donnees, QByteArray("l'unique"));
    QVERIFY2(e.size() == 2, qPrintable(AD::decrire(e)));  // and the copy or link made
    const QString dit = ditParLesBoites();
    QVERIFY2(dit.contains("Laissé sous : " + t.vue() + '/' + QString::fromLatin1(reste)), qPrintable(dit));
  }

  // What a dead run left holds the user's only copy of a file: a removal
  // killed with the file aside (".bm-retrait-…"), or an old item beside its
  // name ("fichier.bm-ancien-…", named by hand as a dead run names it). The
  // user then copies it with `cp -p` (same bytes, mode, owner and times)
  // under a name of the folder: another name, or the very name the file had.
  // The next row delete in that folder leaves the copy as it was, keeps the
  // leftover and says where it is: equal bytes and looks under another item
  // prove nothing, nor, on sshfs, do numbers. Except on sshfs for the old
  // item beside the name its copy holds: where names own their numbers, that
  // copy looks as a second name of it would, and the old item goes, holding
  // nothing the name lacks (the same bytes, alike).
  void resteEtSaCopie_data() {
    QTest::addColumn<int>("systeme");
    QTest::addColumn<QByteArray>("reste");
    QTest::addColumn<QByteArray>("copie");
    QTest::addColumn<bool>("garde");
    for (const int systeme : kSystemes) {
      for (const char* c : {"copie", "fichier"})
        QTest::addRow("%s, put aside, copied as %s", nomSysteme(systeme), c)
            << systeme << QByteArray("retrait") << QByteArray(c) << true;
      QTest::addRow("%s, old item beside its name, copied as that name", nomSysteme(systeme))
          << systeme << QByteArray("ancien") << QByteArray("fichier") << (systeme != kSshfs);
    }
  }
  void resteEtSaCopie() {
    QFETCH(int, systeme);
    QFETCH(QByteArray, reste);
    QFETCH(QByteArray, copie);
    QFETCH(bool, garde);
    TERRAIN(t, systeme);
    t.arbre().makeFile("d/fichier", "l'unique");
    t.arbre().makeFile("d/autre", "A");
    const QString item = t.vue() + "/fichier";
    QByteArray laisse;
    if (reste == "retrait") {
      laisse = retraitTue(t, item);
      QVERIFY(!laisse.isEmpty());
    } else {
      laisse = "fichier.bm-ancien-" + pidFini() + "-0000000000000000000k3";
      QCOMPARE(::rename(enc(item).constData(), (enc(t.vue()) + '/' + laisse).constData()), 0);
    }
    const auto chemin = [&](const QByteArray& nom) { return t.vue() + '/' + QString::fromLatin1(nom); };
    QCOMPARE(QProcess::execute("cp", {"-p", chemin(laisse), chemin(copie)}), 0);
    const struct stat copieAvant = t.vu(copie);

    FenetreElements f;
    QVERIFY(commandeSurRangee(f, "FichierEffSelElts", t.vue() + "/autre"));
    const AD::Etat e = t.etat();
    QList<QByteArray> noms{copie};
    if (garde) noms << laisse;
    std::sort(noms.begin(), noms.end());
    QVERIFY2(e.keys() == noms, qPrintable(AD::decrire(e)));
    for (const QByteArray& n : noms) QCOMPARE(e.value(n).donnees, QByteArray("l'unique"));
    const struct stat copieApres = t.vu(copie);
    QCOMPARE(copieApres.st_mode, copieAvant.st_mode);
    QCOMPARE(copieApres.st_mtim.tv_sec, copieAvant.st_mtim.tv_sec);
    QCOMPARE(copieApres.st_mtim.tv_nsec, copieAvant.st_mtim.tv_nsec);
    const QString dit = ditParLesBoites();
    QVERIFY2(dit.contains("Laissé sous : " + chemin(laisse)) == garde, qPrintable(dit));
    QCOMPARE(f.sons(), QStringList{"Whit"});  // the row's own delete went
  }

  // On sshfs a dead run's old link beside the user's link "l", with the same
  // target, after the user listed the folder through the mount: sshfs keeps
  // the link targets it read in a cache of its own, which no look reaches.
  // On the server the user then removes "l", or points it at another target
  // of the same length. The next row delete there (after one in another
  // folder) keeps the old link and says where it is: no link is proven where names own their
  // numbers. With kernel_cache, the same for a file whose bytes the server
  // changed (same size and time) after the kernel read them: the old file
  // stays, said, the only copy of its bytes.
  void cachesSshfs_data() {
    QTest::addColumn<QString>("cas");
    QTest::newRow("link removed on the server") << "lien retire";
    QTest::newRow("link pointed elsewhere on the server") << "lien ailleurs";
    QTest::newRow("kernel_cache, bytes changed on the server") << "octets";
  }
  void cachesSshfs() {
    QFETCH(QString, cas);
    const bool lien = cas.startsWith("lien");
    TERRAIN(t, kSshfs, lien ? Montages::Caches::Defaut : Montages::Caches::Noyau);
    const QByteArray nom = lien ? "l" : "rapport.odt";
    const QByteArray ancien = TestSupport::nomMortACote(nom, "ancien", pidFini(), 3);
    const QByteArray vieux = "PK le rapport d'avant " + QByteArray(5000, 'a');
    if (lien) {
      t.arbre().makeFile("d/cible-1", "1");
      t.arbre().makeFile("d/cible-2", "2");
      for (const QByteArray& n : {nom, ancien}) QCOMPARE(::symlink("cible-1", t.iciBrut(n).constData()), 0);
    } else {
      QVERIFY(AD::creerFichierBrut(enc(t.ici(QString::fromLatin1(nom))), vieux));
      QCOMPARE(QProcess::execute("cp", {"-p", t.ici(QString::fromLatin1(nom)), t.ici(QString::fromLatin1(ancien))}), 0);
    }
    t.arbre().makeFile("d/autre", "A");
    t.arbre().makeFile("d/sous/x", "X");
    // The user lists the folder and reads what it shows, through the mount.
    for (const QString& n : TestSupport::entryNames(t.vue())) {
      struct stat st;
      QCOMPARE(::lstat(enc(t.chemin(n)).constData(), &st), 0);
      if (S_ISLNK(st.st_mode)) QVERIFY(!QFileInfo(t.chemin(n)).symLinkTarget().isEmpty());
      else QVERIFY(!TestSupport::readFile(t.chemin(n)).isEmpty());
    }
    const QString ici = t.ici(QString::fromLatin1(nom));
    if (cas == "lien retire") {
      QCOMPARE(::unlink(enc(ici).constData()), 0);
    } else if (cas == "lien ailleurs") {
      QCOMPARE(::unlink(enc(ici).constData()), 0);
      QCOMPARE(::symlink("cible-2", enc(ici).constData()), 0);
    } else {
      // Rewritten in place, same size, its time given back: a sync tool's copy.
      struct stat avant;
      QCOMPARE(::lstat(enc(ici).constData(), &avant), 0);
      QByteArray nouveau = vieux;
      nouveau.replace("d'avant", "d'apres");
      QFile f(ici);
      QVERIFY(f.open(QIODevice::ReadWrite) && f.write(nouveau) == nouveau.size());
      f.close();
      const struct timespec dates[2] = {avant.st_atim, avant.st_mtim};
      QCOMPARE(::utimensat(AT_FDCWD, enc(ici).constData(), dates, 0), 0);
      // What the test stands on: the kernel still serves the old bytes.
      QCOMPARE(TestSupport::readFile(t.chemin(QString::fromLatin1(nom))), vieux);
    }

    // A file of another folder first: what the file system gives is learned
    // there, and nothing the command does in this folder before it looks
    // there empties sshfs's cache of it.
    FenetreElements f;
    f.selectionner({f.ajouter(t.vue() + "/sous/x"), f.ajouter(t.vue() + "/autre")});
    Seams::pushMessageAnswer(Localisation::Btn_Supp());
    Seams::pushMessageAnswer(Localisation::Btn_Ok());
    QVERIFY(f.commande("FichierEffSelElts") && f.attendreFin());
    const AD::Etat e = t.etat();
    QVERIFY2(e.contains(ancien), qPrintable(AD::decrire(e)));
    QVERIFY2(!e.contains("autre") && !e.contains("sous/x"), qPrintable(AD::decrire(e)));
    QCOMPARE(e.value(ancien).donnees, lien ? QByteArray("cible-1") : vieux);
    const QString dit = ditParLesBoites();
    QVERIFY2(dit.contains("Laissé sous : " + t.chemin(QString::fromLatin1(ancien))), qPrintable(dit));
  }

  // A removal killed with its file aside (".bm-retrait-…", the user's only
  // copy of it), or that file under such a name made by hand with the number
  // of a process that has ended; then a pass over the other
  // files of that folder. The pass keeps it whole and says where it is. With
  // every row renamed, that is all it says: the sound of success, no beep,
  // no box of problems. A row refused besides (its new name is a file of the
  // user's) keeps the box of problems, which says the leftover too.
  void passeApresUnRetrait_data() {
    QTest::addColumn<int>("systeme");
    QTest::addColumn<bool>("tue");  // else named by hand as a dead run names it
    QTest::addColumn<bool>("refusee");
    for (const int systeme : kSystemes)
      for (const bool refusee : {false, true})
        QTest::addRow("%s, killed removal%s", nomSysteme(systeme), refusee ? ", a row refused" : "")
            << systeme << true << refusee;
    QTest::newRow("plain folder, named by hand") << kDossier << false << false;
  }
  void passeApresUnRetrait() {
    QFETCH(int, systeme);
    QFETCH(bool, tue);
    QFETCH(bool, refusee);
    TERRAIN(t, systeme);
    t.arbre().makeFile("d/fichier", "l'unique");
    t.arbre().makeFile("d/a", "A");
    t.arbre().makeFile("d/b", "B");
    if (refusee) t.arbre().makeFile("d/x-b", "le x-b de l'utilisateur");
    const QString item = t.vue() + "/fichier";
    QByteArray reste;
    if (tue) {
      reste = retraitTue(t, item);
      QVERIFY(!reste.isEmpty());
    } else {
      reste = TestSupport::nomMort("retrait", pidFini(), 3);
      QCOMPARE(::rename(enc(item).constData(), enc(t.vue() + '/' + QString::fromLatin1(reste)).constData()), 0);
    }

    FenetreElements f;
    QVERIFY(traiterLesRangees(f, {t.vue() + "/a", t.vue() + "/b"}));
    const AD::Etat e = t.etat();
    QList<QByteArray> noms{reste, "x-a", "x-b"};
    if (refusee) noms << "b";
    std::sort(noms.begin(), noms.end());
    QCOMPARE(e.keys(), noms);
    QCOMPARE(e.value(reste).donnees, QByteArray("l'unique"));
    const QString dit = ditParLesBoites();
    QVERIFY2(dit.contains("Laissé sous : " + t.vue() + '/' + QString::fromLatin1(reste)), qPrintable(dit));
    QCOMPARE(PasseFenetre::rapportProblemes(), refusee);
    QCOMPARE(f.messages().size(), 1);  // the leftover said with the problems, or alone
    QCOMPARE(f.bips(), refusee ? 1 : 0);
    QCOMPARE(f.sons(), refusee ? QStringList() : QStringList{"Bop"});
  }

  // Thirteen removals killed in one folder, each with its file aside under
  // this version's name, of runs that are over; then a pass over the other
  // files there. Every one stays whole, and every place reaches the box: in
  // its text, or past what it shows, in its details.
  void passeTreizeRestes() {
    TERRAIN(t, kDossier);
    t.arbre().makeFile("d/a", "A");
    t.arbre().makeFile("d/b", "B");
    const QByteArray pid = pidFini();
    QMap<QByteArray, QByteArray> restes;
    for (int i = 0; i < 13; ++i) {
      // "<run><random>": 8 and 13 base-36 digits.
      const QByteArray nom = ".bm-retrait-" + pid + "-0000k3x9" + QByteArray::number(i, 36).rightJustified(13, '0');
      restes.insert(nom, "la seule copie " + QByteArray::number(i));
      QVERIFY(AD::creerFichierBrut(enc(t.vue()) + '/' + nom, restes[nom]));
    }

    FenetreElements f;
    QVERIFY(traiterLesRangees(f, {t.vue() + "/a", t.vue() + "/b"}));
    const AD::Etat e = t.etat();
    QList<QByteArray> noms = restes.keys();
    noms << "x-a" << "x-b";
    std::sort(noms.begin(), noms.end());
    QCOMPARE(e.keys(), noms);
    for (auto it = restes.cbegin(); it != restes.cend(); ++it) QCOMPARE(e.value(it.key()).donnees, it.value());
    QCOMPARE(f.messages().size(), 1);
    const Seams::ShownMessage& m = f.messages()[0];
    const QString atteint = m.details.isEmpty() ? m.message + '\n' + m.explanation : m.details;
    const QStringList lignes = atteint.split('\n');
    for (const QByteArray& n : restes.keys())
      QVERIFY2(lignes.contains("Laissé sous : " + t.vue() + '/' + QString::fromLatin1(n)), qPrintable(atteint));
  }

  // A folder's move killed once its new name is claimed (where renameat2's
  // flags are refused): an empty folder of mode 0700 under "x-dossier", its
  // record beside. The next row delete in that folder, of another file,
  // removes the claim and its record where the record proves it (bindfs,
  // whose numbers follow the items), silently; a claim the user has since
  // changed (chmod) stays, said, and so does its record; one the user has
  // filled is theirs now: it stays, unsaid, and its record goes. On sshfs,
  // where names own their numbers, the claim stays and is said.
  void priseLaissee_data() {
    QTest::addColumn<int>("systeme");
    QTest::addColumn<QString>("cas");
    QTest::addColumn<bool>("prouvee");
    QTest::newRow("bindfs, as it was made") << kBindfs << "telle quelle" << true;
    QTest::newRow("bindfs, chmod by the user") << kBindfs << "chmod" << false;
    QTest::newRow("bindfs, filled by the user") << kBindfs << "remplie" << false;
    QTest::newRow("sshfs, as it was made") << kSshfs << "telle quelle" << false;
  }
  void priseLaissee() {
    QFETCH(int, systeme);
    QFETCH(QString, cas);
    QFETCH(bool, prouvee);
    TERRAIN(t, systeme);
    t.arbre().makeFile("d/dossier/f", "F");
    t.arbre().makeFile("d/autre", "A");
    QVERIFY(tuerA(Pas::MoveClaimed, [&] {
      platform::moveNoReplaceAt(t.fd(), "dossier", t.fd(), "x-dossier", platform::MovedKind::Folder);
    }));
    AD::Etat e = t.etat();
    const QList<QByteArray> records = nomsEnDebut(e, ".bm-prise-");
    QCOMPARE(records.size(), 1);
    QCOMPARE(e.value("x-dossier").genre, 'd');
    QVERIFY(!e.contains("x-dossier/note"));
    const QString prise = t.vue() + "/x-dossier";
    if (cas == "chmod") QCOMPARE(::chmod(enc(prise).constData(), 0755), 0);
    if (cas == "remplie") QVERIFY(AD::creerFichierBrut(enc(prise) + "/note", "N"));

    FenetreElements f;
    QVERIFY(commandeSurRangee(f, "FichierEffSelElts", t.vue() + "/autre"));
    e = t.etat();
    QVERIFY(!e.contains("autre"));
    QCOMPARE(e.value("dossier/f").donnees, QByteArray("F"));
    QCOMPARE(f.sons(), QStringList{"Whit"});
    const QString dit = ditParLesBoites();
    if (prouvee) {
      QCOMPARE(e.keys(), (QList<QByteArray>{"dossier", "dossier/f"}));
      QCOMPARE(f.messages().size(), 1);  // the question alone
      return;
    }
    QList<QByteArray> noms{"dossier", "dossier/f", "x-dossier"};
    if (cas == "remplie") noms << "x-dossier/note";
    else noms << records[0];
    std::sort(noms.begin(), noms.end());
    QCOMPARE(e.keys(), noms);
    QVERIFY2(dit.contains("Laissé sous : " + prise) == (cas != "remplie"), qPrintable(dit));
  }

  // A dead run's claim of a file's new name (an empty file of mode 000,
  // recorded, as a move makes it where a file cannot be linked), which the
  // user has since filled, behind a bindfs that keeps what the kernel was
  // told for 10 minutes, after a look through it: the kernel still shows it
  // empty. As without that look, it is the user's now: the next row delete
  // there keeps it, says nothing of it, and its record goes.
  void priseRemplieSousLeCache_data() {
    QTest::addColumn<bool>("regardee");
    QTest::newRow("looked at through the mount before") << true;
    QTest::newRow("not looked at") << false;
  }
  void priseRemplieSousLeCache() {
    QFETCH(bool, regardee);
    TERRAIN(t, kBindfs, Montages::Caches::Longues);
    t.arbre().makeFile("d/autre", "A");
    const mode_t masque = ::umask(0);
    const int c = ::open(enc(t.ici("x-fichier")).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0);
    ::umask(masque);
    QVERIFY(c >= 0);
    ::close(c);
    // Its record, as the move wrote it: the claim as the mount shows it.
    struct stat claim;
    QCOMPARE(::lstat(enc(t.ici("x-fichier")).constData(), &claim), 0);
    claim.st_dev = t.vu(".").st_dev;
    if (regardee) claim = t.vu("x-fichier");
    const QByteArray record = TestSupport::nomMort("prise", pidFini(), 3);
    QVERIFY(TestSupport::makeRawFile(t.vue(), record,
                                     platform::claimRecordName("x-fichier") + platform::claimRecordLine(claim)));
    // The user writes in it behind the mount (root: its mode lets nobody else).
    const int fd = ::open(enc(t.ici("x-fichier")).constData(), O_WRONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "N", 1), ssize_t(1));
    ::close(fd);
    if (regardee) QCOMPARE(t.vu("x-fichier").st_size, off_t(0));  // what the test stands on

    FenetreElements f;
    QVERIFY(commandeSurRangee(f, "FichierEffSelElts", t.vue() + "/autre"));
    const AD::Etat e = t.etat();
    QCOMPARE(e.keys(), QList<QByteArray>{"x-fichier"});
    QCOMPARE(e.value("x-fichier").donnees, QByteArray("N"));
    QCOMPARE(f.messages().size(), 1);  // the question alone
  }

  // The same claim, its folder then mounted again (Terrain::remonter: a new
  // device number, as a remount of a share gives): the numbers recorded
  // prove nothing on another device. The next row delete in that folder
  // keeps the empty claim and says it, and keeps its record, to say it
  // again at the next command.
  void priseApresRemontage() {
    TERRAIN(t, kBindfs);
    t.arbre().makeFile("d/dossier/f", "F");
    QVERIFY(tuerA(Pas::MoveClaimed, [&] {
      platform::moveNoReplaceAt(t.fd(), "dossier", t.fd(), "x-dossier", platform::MovedKind::Folder);
    }));
    const QList<QByteArray> records = nomsEnDebut(t.etat(), ".bm-prise-");
    QCOMPARE(records.size(), 1);
    const dev_t avant = t.vu("x-dossier").st_dev;
    QVERIFY(t.remonter());
    QVERIFY(t.vu("x-dossier").st_dev != avant);

    for (const char* autre : {"autre", "encore"}) {
      t.arbre().makeFile(QStringLiteral("d/") + QLatin1String(autre), "A");
      FenetreElements f;
      QVERIFY(commandeSurRangee(f, "FichierEffSelElts", t.vue() + '/' + QLatin1String(autre)));
      const AD::Etat e = t.etat();
      QList<QByteArray> noms{"dossier", "dossier/f", "x-dossier", records[0]};
      std::sort(noms.begin(), noms.end());
      QCOMPARE(e.keys(), noms);
      QCOMPARE(f.sons(), QStringList{"Whit"});
      const QString dit = ditParLesBoites();
      QVERIFY2(dit.contains("Laissé sous : " + t.vue() + "/x-dossier"), qPrintable(dit));
    }
  }

  // A rewrite killed on bindfs once the old file is linked beside its name:
  // one file under "a.txt" and "a.txt.bm-ancien-…". The kernel keeps what it
  // was told of names and attributes (10 minutes on this mount). The user
  // looks at "a.txt" through the mount; another program then removes it
  // behind the mount, in the folder itself. The next row delete in that
  // folder, of another file, does not take the kernel's kept look of "a.txt"
  // for a second name: the beside name, now the only name of the data,
  // stays and is said.
  void ancienDerriereLeCache() {
    TERRAIN(t, kBindfs, Montages::Caches::Longues);
    t.arbre().makeFile("d/a.txt", "l'ancien");
    t.arbre().makeFile("d/autre", "A");
    QVERIFY(tuerA(Pas::PlaceLinked, [&] {
      const platform::RegularFileRead lu = platform::readRegularFileAt(t.fd(), "a.txt", 1024);
      platform::rewriteRegularFileAt(t.fd(), "a.txt", lu.state, "le nouveau");
    }));
    const QList<QByteArray> anciens = nomsEnDebut(t.etat(), "a.txt.bm-ancien-");
    QCOMPARE(anciens.size(), 1);
    // The user's look at both names, through the mount: two names of one file.
    const ino_t numero = t.vu("a.txt").st_ino;
    QVERIFY(numero != 0);
    QCOMPARE(t.vu(anciens[0]).st_ino, numero);
    QCOMPARE(t.vu(anciens[0]).st_nlink, nlink_t(2));
    QCOMPARE(::unlink(enc(t.ici("a.txt")).constData()), 0);
    // What the kernel kept says so still.
    QCOMPARE(t.vu("a.txt").st_ino, numero);
    QCOMPARE(t.vu(anciens[0]).st_nlink, nlink_t(2));

    FenetreElements f;
    QVERIFY(commandeSurRangee(f, "FichierEffSelElts", t.vue() + "/autre"));
    const AD::Etat e = t.etat();
    QCOMPARE(e.value(anciens[0]).donnees, QByteArray("l'ancien"));
    // The rewrite's own temporary waits for the rewrites' clean-up.
    const QList<QByteArray> ecrits = nomsEnDebut(e, ".bm-ecrit-");
    QCOMPARE(ecrits.size(), 1);
    QCOMPARE(e.keys(), (QList<QByteArray>{ecrits[0], anciens[0]}));
    QCOMPARE(f.sons(), QStringList{"Whit"});
    const QString dit = ditParLesBoites();
    QVERIFY2(dit.contains("Laissé sous : " + t.vue() + '/' + QString::fromLatin1(anciens[0])), qPrintable(dit));
  }

  // A removal's ".bm-retrait-<P>-…" holding the user's only copy, where P
  // now runs another program (a `sleep`: after a reboot, or once the numbers
  // wrapped): in this version's shape, with run digits that are not that
  // process's, it is a dead run's; in an earlier version's, without them, a
  // name a person can give, the user's. The next row delete in that folder,
  // of another file, keeps it, and says where only the dead run's.
  void retraitSousUnNumeroVivant_data() {
    QTest::addColumn<int>("systeme");
    QTest::addColumn<QByteArray>("fin");  // what follows the number
    QTest::addColumn<bool>("dit");
    for (const int systeme : kSystemes) {
      QTest::addRow("%s, run digits", nomSysteme(systeme)) << systeme << QByteArray("-0000000000000000000k3") << true;
      QTest::addRow("%s, earlier version", nomSysteme(systeme)) << systeme << QByteArray("-k3") << false;
    }
  }
  void retraitSousUnNumeroVivant() {
    QFETCH(int, systeme);
    QFETCH(QByteArray, fin);
    QFETCH(bool, dit);
    TERRAIN(t, systeme);
    TestSupport::AutreProgramme sommeil;
    QVERIFY(sommeil.demarre());
    const pid_t p = sommeil.pid();
    QVERIFY(p > 0 && ::kill(p, 0) == 0);
    const std::optional<QByteArray> sesChiffres = platform::detail::runDigitsOf(p);
    QVERIFY(sesChiffres && !fin.startsWith('-' + *sesChiffres));
    const QByteArray laisse = ".bm-retrait-" + QByteArray::number(p) + fin;
    QVERIFY(AD::creerFichierBrut(enc(t.vue()) + '/' + laisse, "la seule copie"));
    QVERIFY(AD::creerFichierBrut(enc(t.vue()) + "/autre", "A"));

    FenetreElements f;
    QVERIFY(commandeSurRangee(f, "FichierEffSelElts", t.vue() + "/autre"));
    QCOMPARE(::kill(p, 0), 0);  // it ran all along
    const AD::Etat e = t.etat();
    QCOMPARE(e.keys(), QList<QByteArray>{laisse});
    QCOMPARE(e.value(laisse).donnees, QByteArray("la seule copie"));
    QCOMPARE(f.sons(), QStringList{"Whit"});
    const QString boites = ditParLesBoites();
    QVERIFY2(boites.contains("Laissé sous : " + t.vue() + '/' + QString::fromLatin1(laisse)) == dit, qPrintable(boites));
  }

  // On overlayfs, a folder of the lower layer (which goes where it stands:
  // its rename gives EXDEV) whose folder is append-only in the upper layer
  // (chattr +a there, below the mount: the overlay still lets a rename try,
  // and would let a folder be made there, never removed): the row delete,
  // "Effacer un Dossier…" and the cleaner's window refuse it, and make
  // nothing: the folder stays whole, and no ".bm-" item is left, through the
  // mount nor in the upper layer. (Immutable there, the rename itself is
  // refused: the ordinary proof, as tst_safety_retrait's dossierIndeplacable.)
  void overlayDossierAjoutSeul_data() {
    QTest::addColumn<QString>("commande");
    for (const char* c : {"FichierEffSelElts", "FichierEffDoss", "nettoyeur"}) QTest::newRow(c) << QString::fromLatin1(c);
  }
  void overlayDossierAjoutSeul() {
    QFETCH(QString, commande);
    BM_MONTAGES_OU_SAUT();
    MontageOverlay o;
    BM_MONTE_OU_SAUT(monterHaut(o));
    const QString haut = o.chemin("haut"), item = haut + "/.DS_Store";
    FenetreElements f;
    if (commande == "FichierEffSelElts") f.selectionner({f.ajouter(item)});
    if (!drapeau(o.dessus("haut"), FS_APPEND_FL, true))
      QSKIP("the tmpfs of the layers keeps no append-only flag on this kernel");
    const auto enlever = qScopeGuard([&] { drapeau(o.dessus("haut"), FS_APPEND_FL, false); });
    // The removal in place is the one asked: the rename still gives EXDEV.
    QCOMPARE(refusDeRenommer(item), EXDEV);
    const AD::Etat avant = AD::lire(o.montage()), avantDessus = AD::lire(o.dessus());

    if (commande == "nettoyeur") {
      QVERIFY(nettoyerParLaFenetre(haut));
      const QList<Seams::ShownMessage> vus = Seams::shownMessages();
      QCOMPARE(vus.size(), 1);
      QCOMPARE(vus[0].explanation, " \u2022 #E2\t" + item + '/');
    } else {
      if (commande == "FichierEffDoss") Seams::pushFileAnswer(item);
      Seams::pushMessageAnswer(Localisation::Btn_Supp());
      Seams::pushMessageAnswer(Localisation::Btn_Ok());
      QVERIFY(f.commande(commande.toLatin1().constData()));
      QVERIFY(f.attendreFin());
      if (commande == "FichierEffSelElts") {
        QCOMPARE(f.messages().value(1).message, Localisation::Txt_CertainsEltSelPb());
        QCOMPARE(f.modele().nbRangees(), 1);
      } else {
        QCOMPARE(f.bips(), 2);  // the question's, the failure's
        QVERIFY(f.sons().isEmpty());
      }
    }
    const AD::Etat apres = AD::lire(o.montage()), apresDessus = AD::lire(o.dessus());
    QCOMPARE(nomsDuProgramme(apres), QList<QByteArray>());
    QCOMPARE(nomsDuProgramme(apresDessus), QList<QByteArray>());
    QVERIFY2(apres == avant, qPrintable(AD::decrire(apres)));
    QVERIFY2(apresDessus == avantDessus, qPrintable(AD::decrire(apresDessus)));
  }

  // On overlayfs, the removal of a folder of the lower layer where it stands,
  // killed just after it made its empty folder ".bm-essai-…" beside it (to
  // learn that the file system removes a folder there), at that folder's
  // removal: the probe stays, empty. The next command that changes that
  // folder removes the probe, and says nothing of it: the row delete or
  // "Effacer un Dossier…" of the same folder, which goes too, or a pass
  // over the other items there, which reports a pass that went well.
  void overlayArretApresEssai_data() {
    QTest::addColumn<QString>("commande");
    for (const char* c : {"FichierEffSelElts", "FichierEffDoss", "Traiter"}) QTest::newRow(c) << QString::fromLatin1(c);
  }
  void overlayArretApresEssai() {
    QFETCH(QString, commande);
    BM_MONTAGES_OU_SAUT();
    MontageOverlay o;
    BM_MONTE_OU_SAUT(monterHaut(o));
    const QString haut = o.chemin("haut"), item = haut + "/.DS_Store";
    QCOMPARE(refusDeRenommer(item), EXDEV);
    const AD::Etat avant = AD::lire(o.montage());
    const platform::ItemPlace place = platform::placeOf(item);
    const pid_t enfant =
        tuerA(Pas::RemovalProbed, [&] { platform::deleteTree(platform::PlacedItem(item, place)); });
    QVERIFY(enfant);
    // The probe alone was made: an empty folder beside the folder, in the upper layer.
    AD::Etat tue = AD::lire(o.montage());
    const QList<QByteArray> essais = nomsDuProgramme(tue);
    QCOMPARE(essais.size(), 1);
    QVERIFY2(essais[0].startsWith("haut/.bm-essai-" + QByteArray::number(enfant) + '-'), essais[0].constData());
    QCOMPARE(tue.take(essais[0]).genre, 'd');
    QCOMPARE(tue, avant);
    QCOMPARE(AD::lire(o.dessus()).value(essais[0]).genre, 'd');

    FenetreElements f;
    AD::Etat attendu;
    if (commande == "Traiter") {
      QVERIFY(traiterLesRangees(f, {haut + "/garder", haut + "/f-haut"}));
      QCOMPARE(f.messages().size(), 0);
      QCOMPARE(f.bips(), 0);
      QCOMPARE(f.sons(), QStringList{"Bop"});
      for (auto it = avant.cbegin(); it != avant.cend(); ++it) {
        const QByteArray n = it.key();
        attendu.insert(n == "haut/garder" || n == "haut/f-haut" ? "haut/x-" + n.mid(5) : n, *it);
      }
    } else {
      if (commande == "FichierEffSelElts") f.selectionner({f.ajouter(item)});
      else Seams::pushFileAnswer(item);
      Seams::pushMessageAnswer(Localisation::Btn_Supp());
      Seams::pushMessageAnswer(Localisation::Btn_Ok());  // a box, should there be one
      QVERIFY(f.commande(commande.toLatin1().constData()));
      QVERIFY(f.attendreFin());
      QCOMPARE(f.messages().size(), 1);  // the question alone
      QCOMPARE(f.sons(), QStringList{"Whit"});
      for (auto it = avant.cbegin(); it != avant.cend(); ++it)
        if (!it.key().startsWith("haut/.DS_Store")) attendu.insert(it.key(), *it);
    }
    const AD::Etat apres = AD::lire(o.montage());
    QVERIFY2(apres == attendu, qPrintable(AD::decrire(apres)));
    QCOMPARE(nomsDuProgramme(AD::lire(o.dessus())), QList<QByteArray>());
  }
};

QTEST_MAIN(TstSafetyRestes)
#include "tst_safety_restes.moc"
