// The program's writes on a file system that refuses every flag of renameat2
// and O_TMPFILE, as NFS and an ecryptfs home do: real FUSE file systems,
// bindfs and sshfs, every case on both, in a private mount namespace. The
// preferences and the font list saved again and again, the hidden flag, the
// checksum file, the alias keeper's restore, a list saved at a chosen name,
// and the copies work as on ext4; an item put under the name between two
// steps is never replaced. Needs root (skipped with the reason elsewhere).
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSignalSpy>
#include <QtTest>
#include <atomic>
#include <functional>
#include <utility>

#include "app/App.h"
#include "app/FontTables.h"
#include "demarrage/Demarrage.h"
#include "elementops/FichierChecksum.h"
#include "jobs/Travail.h"
#include "platform/CopyDestination.h"
#include "platform/HeldFolder.h"
#include "platform/ItemFlags.h"
#include "platform/FileSystemFacts.h"
#include "platform/TestSteps.h"
#include "platform/NomChoisi.h"
#include "platform/PlacedItem.h"
#include "platform/RecreationLien.h"
#include "platform/Seams.h"
#include "prefs/PrefsFichier.h"
#include "prefs/PrefsLien.h"
#include "tests/elementops/FenetreElements.h"
#include "tests/support/LiensTest.h"
#include "tests/support/Montages.h"
#include "tests/support/NomsDuProgramme.h"
#include "tests/support/ParChemin.h"
#include "tests/support/TestSupport.h"
#include "tools/aldoss/SauvegardeListe.h"
#include "tools/aldoss/TravailAlias.h"
#include "util/FnctsFlags.h"
#include "util/FontList.h"
#include "util/SafeFileWriter.h"

using TestSupport::TempTree;
using TestSupport::entryNames;
using TestSupport::nomsDuProgramme;
using TestSupport::pidFini;
using TestSupport::readFile;

static const bool g_espace = Montages::entrerEspacePrive();

namespace {
// The FUSE file systems every case runs on, named for the rows.
constexpr std::pair<Montages::Fuse, const char*> kSystemes[] = {{Montages::Fuse::Bindfs, "bindfs"},
                                                                {Montages::Fuse::Sshfs, "sshfs"}};

// One row for each file system, for the cases without a table of their own.
void parSysteme() {
  QTest::addColumn<int>("systeme");
  for (auto [s, nom] : kSystemes) QTest::newRow(nom) << int(s);
}

// A FUSE view `vue` of the folder `dessous`, unmounted at the end.
struct Monture {
  explicit Monture(Montages::Fuse systeme) : ok(Montages::fuse(systeme, dessous, vue)) {}
  TempTree t;
  QString dessous = t.makeDir("dessous");
  QString vue = t.makeDir("vue");
  bool ok;
  ~Monture() {
    if (ok) Montages::demonter(vue);
  }
  QString dossier(const QString& rel) { return t.makeDir("vue/" + rel); }
  QString fichier(const QString& rel, const QByteArray& contenu) { return t.makeFile("vue/" + rel, contenu); }

  // The refusals this file is about, seen on the mount itself: else the
  // tests below would only repeat those on ext4.
  bool refuseLesDrapeaux() {
    const QString d = dossier(".essai");
    fichier(".essai/a", "a");
    fichier(".essai/b", "b");
    const int fd = ::open(QFile::encodeName(d).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const bool echange = ::renameat2(fd, "a", fd, "b", RENAME_EXCHANGE) != 0 && errno == EINVAL;
    const bool sansRemplacer = ::renameat2(fd, "a", fd, "c", RENAME_NOREPLACE) != 0 && errno == EINVAL;
    const int tmp = ::openat(fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    const bool sansAnonyme = tmp < 0 && errno == EOPNOTSUPP;
    if (tmp >= 0) ::close(tmp);
    ::close(fd);
    QDir(d).removeRecursively();
    return echange && sansRemplacer && sansAnonyme;
  }
};

#define MONTURE(m)                                                 \
  BM_MONTAGES_OU_SAUT();                                           \
  QFETCH(int, systeme);                                            \
  Monture m{Montages::Fuse(systeme)};                              \
  BM_MONTE_OU_SAUT(m.ok);                                          \
  QVERIFY(m.refuseLesDrapeaux())

platform::PlacedItem place(const QString& element) { return platform::PlacedItem(element, platform::placeOf(element)); }

mode_t modeDe(const QString& chemin) {
  struct stat st {};
  return ::lstat(QFile::encodeName(chemin).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

int ouvrirDossier(const QString& chemin) {
  return ::open(QFile::encodeName(chemin).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

struct Crochets {
  ~Crochets() {
    platform::detail::setStepHook({});
    Seams::resetAll();
  }
};
}  // namespace

class TstSafetyEcrituresBindfs : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    // A failed case's beeps, which come on timers, are not the next case's.
    if (QTest::currentTestFailed()) QTest::qWait(1000);
    PrefsLien::retirer();
    Fncts::DossierPref.clear();
    Seams::resetAll();
  }

  // The first save makes the file, each later one takes the place of the
  // file saved before: no box, no beep, and the last values read back.
  void preferencesEnregistreesPlusieursFois_data() { parSysteme(); }
  void preferencesEnregistreesPlusieursFois() {
    MONTURE(m);
    App::resetInstance();
    PrefsLien::retirer();
    PrefsLien::enAttente() = PrefsFenetres();
    Seams::installSoundSink();
    Fncts::DossierPref = m.dossier("Datas");
    App* app = App::instance();
    app->reglages().DateDuJour = QDateTime(QDate(2026, 12, 12), QTime(9, 0, 0));
    Demarrage::enregistrerOutils(*app);
    app->PrefsCharger();
    for (int volume : {41, 42, 43}) {
      App::DefVolSon(volume, true);
      app->PrefsSauver({});
    }
    QVERIFY(Seams::shownMessages().isEmpty());
    QCOMPARE(Seams::soundSink()->beeps, 0);
    QVERIFY(entryNames(Fncts::DossierPref).contains("Brindlemorrow Prefs.txt"));
    QCOMPARE(nomsDuProgramme(Fncts::DossierPref), QStringList());

    App::resetInstance();
    PrefsLien::enAttente() = PrefsFenetres();
    App::DefVolSon(0, true);
    app = App::instance();
    app->reglages().DateDuJour = QDateTime(QDate(2026, 12, 13), QTime(9, 0, 0));
    Demarrage::enregistrerOutils(*app);
    QVERIFY(!app->PrefsCharger());
    QCOMPARE(App::DefVolSon(-1, false), 43);
  }

  // The font list rewritten at each quit where it changed.
  void listeDesPolices_data() { parSysteme(); }
  void listeDesPolices() {
    MONTURE(m);
    Fncts::DossierPref = m.dossier("Datas");
    const QString cache = Fncts::DossierPref + '/' + Fncts::kNomCacheFonts;
    const QString P = QString(QChar(Fncts::kMarqueChifPonct)), M = QString(QChar(Fncts::kMarqueMono));
    m.fichier("Datas/" + QString(Fncts::kNomCacheFonts), (P + "System\n").toUtf8());
    for (const QString& police : {QStringLiteral("Courier"), QStringLiteral("Mono")}) {
      Fncts::CreerTabFonts(QString(), 0);
      Fncts::TabFontNoms.append(M + police);
      Fncts::CreerTabFonts(QString(), 1);
      QCOMPARE(readFile(cache), Fncts::TexteCacheFonts(Fncts::TabFontNoms).toUtf8());
    }
    QCOMPARE(readFile(cache), (P + "System\n" + M + "Courier\n" + M + "Mono\n").toUtf8());
    QCOMPARE(entryNames(Fncts::DossierPref), QStringList{"FontsList Prefs.txt"});
  }

  // "Inverser Visible" on two rows and back, with a list of CR LF lines and
  // no last line end, or with none: the list made, then rewritten.
  void drapeauCacheDesRangees_data() {
    QTest::addColumn<int>("systeme");
    QTest::addColumn<QByteArray>("liste");  // "-": none
    QTest::addColumn<QByteArray>("cachees");
    for (auto [s, sys] : kSystemes) {
      QTest::addRow("%s, .hidden there", sys)
          << int(s) << QByteArray("x\r\ny") << QByteArray("x\r\ny\r\na.txt\r\nb.txt");
      QTest::addRow("%s, no .hidden", sys) << int(s) << QByteArray("-") << QByteArray("a.txt\nb.txt\n");
    }
  }
  void drapeauCacheDesRangees() {
    QFETCH(QByteArray, liste);
    QFETCH(QByteArray, cachees);
    MONTURE(m);
    FenetreElements f;
    const QString d = m.dossier("d");
    const QString a = m.fichier("d/a.txt", "a"), b = m.fichier("d/b.txt", "b");
    if (liste != "-") m.fichier("d/.hidden", liste);
    f.selectionner({f.ajouter(a), f.ajouter(b)});
    QVERIFY(f.commande("FichierInvVisSelElts"));
    QVERIFY(f.attendreFin());
    QVERIFY(platform::isHidden(a) && platform::isHidden(b));
    QCOMPARE(readFile(d + "/.hidden"), cachees);
    QVERIFY(f.commande("FichierInvVisSelElts"));
    QVERIFY(f.attendreFin());
    QVERIFY(!platform::isHidden(a) && !platform::isHidden(b));
    QCOMPARE(readFile(d + "/.hidden"), liste == "-" ? QByteArray() : liste);
    QCOMPARE(f.bips(), 0);
    QCOMPARE(f.sons(), (QStringList{"Bop", "Bop"}));
    QVERIFY(Montages::fermeturesArrivees(m.dessous));  // sshfs's ".fuse_hidden…" of a file closed just now
    QCOMPARE(entryNames(d), (QStringList{".hidden", "a.txt", "b.txt"}));
  }

  // A checksum file rewritten, and again once its element changed.
  void fichierChecksum_data() { parSysteme(); }
  void fichierChecksum() {
    MONTURE(m);
    const QString element = m.fichier("video.mp4", "images");
    const QString cs = m.dossier("cs");
    const QString fichier = m.fichier("cs/film-cs.txt", "SHA-256_Checksum film\r\n\r\n0000\r\n");
    QVERIFY(::chmod(QFile::encodeName(fichier).constData(), 0640) == 0);
    for (const QByteArray& contenu : {QByteArray("images"), QByteArray("autres images")}) {
      QFile e(element);
      QVERIFY(e.open(QIODevice::WriteOnly) && e.write(contenu) == contenu.size());
      e.close();
      const QString sha = parChemin::FichPkgInfo_Hash(element, "SHA-256");
      const platform::HeldFolder tenu(cs);
      const ElementOps::ResultatFichierChecksum r =
          ElementOps::verifierFichierChecksum(place(element), "film", tenu, "SHA-256");
      QCOMPARE(r.issue, ElementOps::IssueFichierChecksum::Reecrit);
      QCOMPARE(readFile(fichier), "SHA-256_Checksum film\r\n\r\n" + sha.toLatin1() + "\r\n");
      QCOMPARE(modeDe(fichier), mode_t(0640));
    }
    QCOMPARE(entryNames(cs), QStringList{"film-cs.txt"});
  }

  // The alias keeper's restore: a link re-created; any other item under the
  // name, or a link swapped in before the last step, left as it is. (Relative
  // targets: sshfs with its defaults will not read an absolute one back.)
  void restaurationDesAlias_data() {
    QTest::addColumn<int>("systeme");
    QTest::addColumn<QString>("la");  // what holds the name: a link, a file, a link swapped in
    QTest::addColumn<int>("erreur");
    for (auto [s, sys] : kSystemes) {
      QTest::addRow("%s, a link", sys) << int(s) << "lien" << 0;
      QTest::addRow("%s, a file", sys) << int(s) << "fichier" << int(EPERM);
      QTest::addRow("%s, a folder", sys) << int(s) << "dossier" << int(EISDIR);
      QTest::addRow("%s, a link swapped in meanwhile", sys) << int(s) << "echange" << int(EAGAIN);
    }
  }
  void restaurationDesAlias() {
    QFETCH(QString, la);
    QFETCH(int, erreur);
    MONTURE(m);
    Crochets c;
    const QString d = m.dossier("P");
    const QString nom = d + "/vieux";
    if (la == "fichier") m.fichier("P/vieux", "à l'utilisateur");
    else if (la == "dossier") m.fichier("P/vieux/dedans", "à l'utilisateur");
    else m.t.makeLink("vue/P/vieux", "ancien");
    platform::detail::setStepHook(platform::detail::Step::LinkRecreated, [&](const platform::detail::StepAt&) {
      if (la != "echange") return;
      // Made while the old link still stands: never its identity again.
      m.t.makeLink("vue/P/leur", "de-l-utilisateur");
      QVERIFY(QFile::remove(nom));
      QVERIFY(QFile::rename(d + "/leur", nom));
    });
    const auto avant = TestSupport::treeState(d);
    const int fd = ouvrirDossier(d);
    QCOMPARE(platform::recreerLienAt(fd, "vieux", "nouveau"), erreur);
    ::close(fd);
    platform::detail::setStepHook({});
    if (la == "lien") QCOMPARE(LiensTest::texteLien(nom), QString("nouveau"));
    else if (la == "echange") QCOMPARE(LiensTest::texteLien(nom), QString("de-l-utilisateur"));
    else QCOMPARE(TestSupport::treeState(d), avant);
    QCOMPARE(nomsDuProgramme(d), QStringList());
  }

  // The alias keeper's whole restore through sshfs: each link holds its
  // target from its own folder; one whose target is at or below that folder
  // reads back through the mount, one reached through ".." (which sshfs
  // will not read) is made all the same, right on the server, and reported.
  void restaurationParSshfs() {
    BM_MONTAGES_OU_SAUT();
    Monture m{Montages::Fuse::Sshfs};
    BM_MONTE_OU_SAUT(m.ok);
    const QString serveur = m.t.path("dessous/P");
    m.t.makeFile("dessous/P/cible/f", "f");
    for (const char* l : {"P/l1", "P/cible/l2", "P/racine", "P/a/l3", "P/a/b/l4"})
      m.t.makeLink("dessous/" + QString::fromLatin1(l), "/ancien");
    EntreeAlias e;
    e.dossier = m.vue + "/P";
    e.memoriser = false;
    e.lignes = QStringList{":l1\t:cible:", ":cible:l2\t:cible:f", ":racine\t:", ":a:l3\t:cible:f", ":a:b:l4\t:"};
    std::atomic<bool> arret{false};
    Travail<EntreeAlias, ResultatAlias> job{&TravailAlias::executer, nullptr, &arret};
    QSignalSpy fin(&job, &TravailBase::termine);
    job.lancer(e);
    QVERIFY(fin.wait(TestSupport::kAttenteMs));
    const ResultatAlias r = job.prendreResultat();

    const QString V = LiensTest::reel(m.vue + "/P");
    const QString puce = QStringLiteral(" \u2022 #R9\t");
    QCOMPARE(r.rapport, (QStringList{puce + V + "/a/b/l4\t" + V + "/", puce + V + "/a/l3\t" + V + "/cible/f"}));
    const std::pair<const char*, const char*> textes[] = {
        {"/l1", "cible"}, {"/cible/l2", "f"}, {"/racine", "."}, {"/a/l3", "../cible/f"}, {"/a/b/l4", "../.."}};
    for (auto [lien, texte] : textes) QCOMPARE(LiensTest::texteLien(serveur + lien), QString(texte));
    for (const char* lien : {"/l1", "/cible/l2", "/racine"})
      QCOMPARE(LiensTest::texteLien(m.vue + "/P" + lien), LiensTest::texteLien(serveur + lien));
    // What makes the report: sshfs refuses to read those two.
    for (const char* lien : {"/a/l3", "/a/b/l4"}) QCOMPARE(LiensTest::texteLien(m.vue + "/P" + lien), QString("<none>"));
    QCOMPARE(LiensTest::reel(serveur + "/a/l3"), LiensTest::reel(serveur + "/cible/f"));
    QCOMPARE(LiensTest::reel(serveur + "/a/b/l4"), LiensTest::reel(serveur));
    QCOMPARE(nomsDuProgramme(serveur), QStringList());
  }

  // The alias keeper's list saved at a chosen name: made, then in place of
  // the file there, then of a link there (the link itself, never its target).
  void listeSauveeAuNomChoisi_data() { parSysteme(); }
  void listeSauveeAuNomChoisi() {
    MONTURE(m);
    const QString d = m.dossier("L");
    const QString chemin = d + "/Alias_List.txt";
    const QString cible = m.fichier("ailleurs.txt", "ne pas toucher");
    for (const QString& l : {QStringLiteral(":a\t:b:"), QStringLiteral(":c\t:d:")}) {
      QCOMPARE(int(SauvegardeListe::sauver(chemin, {l}).issue), int(SauvegardeListe::Issue::Ecrit));
      QCOMPARE(readFile(chemin), l.toUtf8() + "\r\n");
    }
    QVERIFY(QFile::remove(chemin));
    m.t.makeLink("vue/L/Alias_List.txt", cible);
    QCOMPARE(int(SauvegardeListe::sauver(chemin, {":e\t:f:"}).issue), int(SauvegardeListe::Issue::Ecrit));
    QCOMPARE(LiensTest::texteLien(chemin), QString("<none>"));
    QCOMPARE(readFile(chemin), QByteArray(":e\t:f:\r\n"));
    QCOMPARE(readFile(cible), QByteArray("ne pas toucher"));
    QVERIFY(Montages::fermeturesArrivees(m.dessous));  // sshfs's ".fuse_hidden…" of a file closed just now
    QCOMPARE(entryNames(d), QStringList{"Alias_List.txt"});
  }

  // A file, a link and a folder copied by the platform, then a folder by
  // "Copier un Dossier…" and by a rows copy: whole, and nothing else left.
  void copies_data() { parSysteme(); }
  void copies() {
    MONTURE(m);
    const QString src = m.dossier("src");
    m.fichier("src/a.txt", "aaa");
    m.fichier("src/rep/sous/b.txt", "bbb");
    m.t.makeLink("vue/src/lien", "a.txt");
    const QString dest = m.dossier("dest");
    for (const char* nom : {"a.txt", "lien", "rep"})
      QVERIFY(parChemin::copy(platform::CopyDestination(dest), src + '/' + nom));
    QCOMPARE(TestSupport::treeState(dest), TestSupport::treeState(src));

    FenetreElements f;
    const QString parDossier = m.dossier("parDossier"), parRangees = m.dossier("parRangees");
    Seams::pushFileAnswer(src + "/rep");
    Seams::pushFileAnswer(parDossier);
    QVERIFY(f.commande("FichierCopiDoss"));
    QVERIFY(f.attendreFin());
    f.selectionner({f.ajouter(src + "/rep"), f.ajouter(src + "/a.txt")});
    Seams::pushFileAnswer(parRangees);
    QVERIFY(f.commande("FichierCopiSelElts"));
    QVERIFY(f.attendreFin());
    QCOMPARE(f.bips(), 0);
    QCOMPARE(f.sons(), (QStringList{"Bop", "Bop"}));
    QCOMPARE(readFile(parDossier + "/rep/sous/b.txt"), QByteArray("bbb"));
    QCOMPARE(entryNames(parDossier), QStringList{"rep"});
    QCOMPARE(readFile(parRangees + "/rep/sous/b.txt"), QByteArray("bbb"));
    QCOMPARE(entryNames(parRangees), (QStringList{"a.txt", "rep"}));
  }

  // A kill at each step of a rewrite (the preferences, ".hidden", a link the
  // alias keeper re-creates) leaves a whole item under the name, the old or
  // the new, and at most the old one beside it; the next run works, and
  // removes the dead run's temporary and the old one while it is a second
  // name of the item the name holds, as the run would have. Once the new one
  // took the name, the old one alone beside it stays, and is said: nothing
  // but its name would tell it the program's. (So does an old link on sshfs.)
  void arretDansUneReecriture_data() {
    QTest::addColumn<int>("systeme");
    QTest::addColumn<QString>("ecriture");
    QTest::addColumn<bool>("apres");  // killed once the new item came in, else before
    for (auto [s, sys] : kSystemes)
      for (const char* e : {"prefs", "hidden", "alias"})
        for (bool apres : {false, true})
          QTest::addRow("%s, %s, %s", sys, e, apres ? "after the rename over" : "linked aside")
              << int(s) << QString(e) << apres;
  }
  void arretDansUneReecriture() {
    QFETCH(QString, ecriture);
    QFETCH(bool, apres);
    MONTURE(m);
    Crochets c;
    platform::detail::forgetFileSystems();
    const QString d = m.dossier("d");
    const bool prefs = ecriture == "prefs", alias = ecriture == "alias";
    const QString nom = prefs ? "Brindlemorrow Prefs.txt" : alias ? "vieux" : ".hidden";
    const QString cible = d + '/' + nom;
    const QByteArray ancien = prefs ? "ancien" : alias ? "ancien" : "x\n";
    if (alias) m.t.makeLink("vue/d/vieux", "ancien");
    else m.fichier("d/" + nom, ancien);
    const QString a = m.fichier("d/a.txt", "a"), b = m.fichier("d/b.txt", "b");
    const QByteArray nouveau = prefs || alias ? "nouveau" : "x\na.txt\n";
    // A file's content, a link's target.
    const auto contenu = [alias](const QString& chemin) {
      return alias ? LiensTest::texteLien(chemin).toUtf8() : readFile(chemin);
    };
    const pid_t enfant = ::fork();
    if (enfant == 0) {
      // Killed just before that step: the program's own calls up to there.
      const auto etape = apres ? platform::detail::Step::PlaceRenamed : platform::detail::Step::PlaceLinked;
      platform::detail::setStepHook(etape, [](const platform::detail::StepAt&) { ::kill(::getpid(), SIGKILL); });
      if (prefs) {
        Fncts::EcrireFichierSur(cible, nouveau);
      } else if (alias) {
        const int fd = ouvrirDossier(d);
        platform::recreerLienAt(fd, "vieux", "nouveau");
      } else {
        parChemin::setHidden(a, true);
      }
      ::_exit(0);
    }
    int statut = 0;
    QCOMPARE(::waitpid(enfant, &statut, 0), enfant);
    QVERIFY(WIFSIGNALED(statut) && WTERMSIG(statut) == SIGKILL);
    QCOMPARE(contenu(cible), apres ? nouveau : ancien);
    QCOMPARE(nomsDuProgramme(d).filter(nom + ".bm-ancien-").size(), 1);
    for (const QString& n : nomsDuProgramme(d)) {
      if (n.startsWith(nom + ".bm-ancien-")) QCOMPARE(contenu(d + '/' + n), ancien);
      else QVERIFY2(n.startsWith(alias ? ".bm-lien-" : ".bm-ecrit-") && !apres, qPrintable(n));
    }
    // The next run works, and leaves nothing of the dead run's, nor says anything.
    QStringList laisses;
    if (prefs) {
      const Fncts::ResultatEcriture r = Fncts::EcrireFichierSur(cible, "encore");
      QVERIFY(r.ok);
      laisses = r.laisseSous;
    } else if (alias) {
      // A restore with no list: every link stays as it is.
      std::atomic<bool> arret{false};
      Travail<EntreeAlias, ResultatAlias> job{&TravailAlias::executer, nullptr, &arret};
      QSignalSpy fin(&job, &TravailBase::termine);
      EntreeAlias e;
      e.dossier = d;
      e.memoriser = false;
      job.lancer(std::move(e));
      QVERIFY(fin.wait(TestSupport::kAttenteMs));
      laisses = job.prendreResultat().laisses;
    } else {
      const QList<platform::HiddenSwitch> s = platform::switchHidden({b}, {platform::placeOf(b)}, &laisses);
      QVERIFY(s.value(0).ok());
    }
    // The old item beside its name stays once the new one took the name; on
    // sshfs an old link stays too, its target known only from sshfs's own
    // cache: where names own their numbers no link is proven a second name.
    const bool reste = apres || (alias && Montages::Fuse(systeme) == Montages::Fuse::Sshfs);
    const QStringList ancienACote = reste ? nomsDuProgramme(d).filter(nom + ".bm-ancien-") : QStringList();
    QCOMPARE(laisses.size(), ancienACote.size());
    if (reste) {
      QCOMPARE(ancienACote.size(), 1);
      QVERIFY2(laisses.first().endsWith('/' + ancienACote.first()), qPrintable(laisses.join(", ")));
      QCOMPARE(contenu(d + '/' + ancienACote.first()), ancien);
    }
    const QByteArray apresTout = prefs ? QByteArray("encore") : alias ? (apres ? nouveau : ancien)
                                                                      : (apres ? nouveau : ancien) + "b.txt\n";
    QCOMPARE(contenu(cible), apresTout);
    QCOMPARE(nomsDuProgramme(d), ancienACote);
  }

  // A kill of an older release could leave ".hidden" and a temporary of a
  // dead run as two names of one file: the next change of the hidden flag
  // removes that temporary and still edits the list.
  void hiddenAvecUnSecondNomLaisse_data() { parSysteme(); }
  void hiddenAvecUnSecondNomLaisse() {
    MONTURE(m);
    const QString d = m.dossier("d");
    m.fichier("d/.hidden", "x\n");
    const QString a = m.fichier("d/a.txt", "a");
    const QString reste = d + '/' + QString::fromLatin1(TestSupport::nomMort("ecrit", pidFini()));
    QCOMPARE(::link(QFile::encodeName(d + "/.hidden").constData(), QFile::encodeName(reste).constData()), 0);
    QVERIFY(parChemin::setHidden(a, true));
    QCOMPARE(readFile(d + "/.hidden"), QByteArray("x\na.txt\n"));
    QVERIFY2(nomsDuProgramme(d).isEmpty(), qPrintable(nomsDuProgramme(d).join(", ")));
  }

  // Another program puts its own file under the name between two steps of a
  // write: it is never replaced. A rewrite meets it once the old item is
  // linked beside its name (their save renamed over the name, as an editor
  // saves) and leaves it; a copy meets it while the name is free. Nothing of
  // ours is left, no temporary and no beside name.
  void rienNEstRemplaceEntreDeuxEtapes_data() {
    QTest::addColumn<int>("systeme");
    QTest::addColumn<QString>("ecriture");
    QTest::addColumn<QString>("nom");  // the name written
    QTest::addColumn<QByteArray>("ancien");  // what it held ("-> text" a link; "" nothing)
    for (auto [s, sys] : kSystemes) {
      QTest::addRow("%s, preferences", sys) << int(s) << "prefs" << "Brindlemorrow Prefs.txt" << QByteArray("ancien");
      QTest::addRow("%s, .hidden", sys) << int(s) << "hidden" << ".hidden" << QByteArray("x\n");
      QTest::addRow("%s, checksum file", sys)
          << int(s) << "checksum" << "film-cs.txt" << QByteArray("SHA-256_Checksum film\n\n0000\n");
      QTest::addRow("%s, restored alias", sys) << int(s) << "alias" << "vieux" << QByteArray("-> /ancien");
      QTest::addRow("%s, list at a chosen name", sys)
          << int(s) << "liste" << "Alias_List.txt" << QByteArray("ancienne\r\n");
      QTest::addRow("%s, list at a chosen name, free", sys) << int(s) << "liste" << "Alias_List.txt" << QByteArray();
      QTest::addRow("%s, copy of a file", sys) << int(s) << "copieFichier" << "a.txt" << QByteArray();
      QTest::addRow("%s, copy of a folder", sys) << int(s) << "copieDossier" << "rep" << QByteArray();
      QTest::addRow("%s, copy of a folder, its claim taken", sys) << int(s) << "copieReclame" << "rep" << QByteArray();
    }
  }
  void rienNEstRemplaceEntreDeuxEtapes() {
    QFETCH(QString, ecriture);
    QFETCH(QString, nom);
    QFETCH(QByteArray, ancien);
    MONTURE(m);
    Crochets c;
    const QString d = m.dossier("d");
    const QString cible = d + '/' + nom;
    if (ancien.startsWith("-> ")) m.t.makeLink("vue/d/" + nom, QString::fromUtf8(ancien.mid(3)));
    else if (!ancien.isEmpty()) m.fichier("d/" + nom, ancien);
    const QString source = m.dossier("src");
    m.fichier("src/a.txt", "aaa");
    m.fichier("src/rep/b.txt", "bbb");
    const QString element = m.fichier("src/video.mp4", "images");

    // Their file, put under the name once: made there while it is free, or
    // saved over it.
    bool mis = false;
    const auto leur = [&] {
      if (!std::exchange(mis, true)) QVERIFY(TestSupport::makeRawFile(d, QFile::encodeName(nom), "le leur"));
    };
    const auto sauvegarde = [&] {
      if (std::exchange(mis, true)) return;
      QVERIFY(TestSupport::makeRawFile(d, "leur.tmp", "le leur"));
      QCOMPARE(::rename(QFile::encodeName(d + "/leur.tmp").constData(), QFile::encodeName(cible).constData()), 0);
    };
    platform::detail::setStepHook([&](const platform::detail::StepAt& at) {
      using platform::detail::Step;
      if (at.step == Step::PlaceLinked) sauvegarde();
      // Their file put in the empty folder that claims the name for the copy.
      if (ecriture == "copieReclame" && at.step == Step::MoveClaimed && !std::exchange(mis, true))
        QVERIFY(TestSupport::makeRawFile(cible, "leur", "le leur"));
      if (ecriture.startsWith("copie") && ecriture != "copieReclame" && at.step == Step::CopyFinal) leur();
    });
    // A name free when it was chosen, taken before the write.
    const platform::NomChoisi choisi(cible);
    if (ecriture == "liste" && ancien.isEmpty()) leur();

    bool fait = true;
    if (ecriture == "prefs") {
      fait = Fncts::EcrireFichierSur(cible, "nouveau").ok;
    } else if (ecriture == "hidden") {
      fait = parChemin::setHidden(m.fichier("d/a.txt", "a"), true);
    } else if (ecriture == "checksum") {
      const platform::HeldFolder tenu(d);
      fait = !ElementOps::verifierFichierChecksum(place(element), "film", tenu, "SHA-256").echec();
    } else if (ecriture == "alias") {
      const int fd = ouvrirDossier(d);
      fait = platform::recreerLienAt(fd, "vieux", "/nouveau") == 0;
      ::close(fd);
    } else if (ecriture == "liste") {
      fait = SauvegardeListe::sauver(choisi, {":a\t:b:"}).issue == SauvegardeListe::Issue::Ecrit;
    } else {
      fait = parChemin::copy(platform::CopyDestination(d), source + '/' + (ecriture == "copieFichier" ? "a.txt" : "rep"));
    }
    QVERIFY(!fait);
    QVERIFY(mis);
    if (ecriture == "copieReclame") {
      QCOMPARE(entryNames(cible), QStringList{"leur"});
      QCOMPARE(readFile(cible + "/leur"), QByteArray("le leur"));
    } else {
      QCOMPARE(readFile(cible), QByteArray("le leur"));
    }
    QStringList restent{nom};
    if (ecriture == "hidden") restent << "a.txt";
    QCOMPARE(nomsDuProgramme(d), QStringList());
    QVERIFY(Montages::fermeturesArrivees(m.dessous));  // sshfs's ".fuse_hidden…" of a file closed just now
    restent.sort();
    QCOMPARE(entryNames(d), restent);
  }
};

QTEST_MAIN(TstSafetyEcrituresBindfs)
#include "tst_safety_ecritures_bindfs.moc"
