// An alias run on real trees: memorise the links of a tree, copy the tree,
// restore the links of the copy so that they lead inside it; what the
// confirmation answers do; hostile list files; links that cannot be replaced.
// A few lines below stand in for the shared tree walker: they list a folder
// without following links and enter the folders the run returns.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QRandomGenerator>

#include "platform/AliasRacine.h"
#include "platform/Listing.h"
#include "platform/Seams.h"
#include "tests/support/LiensTest.h"
#include "tests/support/TestSupport.h"
#include "tools/aldoss/AliasRun.h"

using TestSupport::TempTree;

namespace {
const QString Puce = QStringLiteral(" \u2022 ");

void parcourir(AliasRun& run, const QString& dossier) {
  const platform::Listing l = platform::listChildren(dossier);
  if (!l.ok) run.dossierIllisible(dossier);
  QStringList sous;
  const int fd = ::open(QFile::encodeName(dossier).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  for (const platform::ChildEntry& e : l.entries) {
    if (!run.continuer()) break;
    if (run.enfant(fd, dossier, e.name, e.isLink, e.isFolder)) sous.append(e.name);
  }
  if (fd >= 0) ::close(fd);
  for (const QString& s : std::as_const(sous)) parcourir(run, dossier + '/' + s);
}

using LiensTest::inode;
using LiensTest::reel;
using LiensTest::texteLien;

// The shared "Photos" tree, with a name the list cannot carry and a file named "*.lnk".
struct Photos {
  TempTree t;
  Photos() {
    LiensTest::arbrePhotos(t);
    t.makeLink("Photos/a:b", "doc.txt");
    t.makeFile("Photos/f.lnk", "pas un lien");
  }
};

QStringList memoriser(const QString& choisi, QStringList* rapport = nullptr, bool vrif = false) {
  const platform::AliasRacine racine(choisi);
  AliasRun run(racine, true, vrif, {});
  parcourir(run, racine.chemin());
  if (rapport) *rapport = run.rapportTrie();
  return run.lignesListe();
}

struct Restauration {
  QStringList rapport;
};

Restauration restaurer(const QString& choisi, const QStringList& lignes, AliasOps ops = {}) {
  const platform::AliasRacine racine(choisi);
  AliasRun run(racine, false, false, std::move(ops));
  for (const QString& l : lignes) run.ligneListe(l);
  parcourir(run, racine.chemin());
  return {run.rapportTrie()};
}
}  // namespace

class TstAliasRun : public QObject {
  Q_OBJECT
 private slots:
  // Memorising through a chosen path that holds a link: every link inside
  // the tree is still inside.
  void memoriserArbre() {
    Photos p;
    QStringList rapport;
    const QStringList lignes = memoriser(p.t.path("via/Photos"), &rapport, true);
    QCOMPARE(lignes, (QStringList{":racine\t:", ":2023:Best.lnk\t:Albums:", ":2023:rel\t:Albums:img.jpg",
                                  ":Albums:chaine\t:Albums:"}));
    const QString R = reel(p.t.path("Photos"));
    // Sorted: "#M2" TAB comes before "#M2 #M4".
    QCOMPARE(rapport, (QStringList{Puce + "#M2\t" + R + "/f.lnk", Puce + "#M2 #M4\t" + R + "/boucle1",
                                   Puce + "#M2 #M4\t" + R + "/boucle2", Puce + "#M2 #M4\t" + R + "/casse",
                                   Puce + "#M3 #M4\t" + R + "/dehors\t" + reel(p.t.path("Dehors")) + "/",
                                   Puce + "#M3 #M4\t" + R + "/voisin\t" + reel(p.t.path("Photos 2023/x")),
                                   Puce + "#M4\t" + R + "/2023/rel\t" + R + "/Albums/img.jpg",
                                   Puce + "#M4\t" + R + "/Albums/chaine\t" + R + "/Albums/",
                                   Puce + "#M4\t" + R + "/racine\t" + R + "/", Puce + "#M5\t" + R + "/a:b"}));
  }

  // Memorise, copy the tree elsewhere, restore: every listed link of the copy
  // leads inside the copy; a link already right is left as it is.
  void copieRestauree() {
    Photos p;
    const QStringList lignes = memoriser(p.t.path("Photos"));
    TempTree copie;
    QCOMPARE(QProcess::execute("cp", {"-a", p.t.path("Photos"), copie.path("Photos")}), 0);
    const QString C = reel(copie.path("Photos"));
    const ino_t rel = inode(C + "/2023/rel");
    const ino_t best = inode(C + "/2023/Best.lnk");
    const Restauration r = restaurer(copie.path("Photos"), lignes);

    QCOMPARE(reel(C + "/2023/Best.lnk"), C + "/Albums");
    QCOMPARE(texteLien(C + "/2023/Best.lnk"), QString("../Albums"));
    QVERIFY(inode(C + "/2023/Best.lnk") != best);
    QCOMPARE(reel(C + "/racine"), C);
    QCOMPARE(reel(C + "/Albums/chaine"), C + "/Albums");
    QCOMPARE(inode(C + "/2023/rel"), rel);  // relative: already inside the copy
    QCOMPARE(reel(C + "/2023/rel"), C + "/Albums/img.jpg");
    QCOMPARE(r.rapport, (QStringList{Puce + "#R3\t" + C + "/boucle1", Puce + "#R3\t" + C + "/boucle2",
                                     Puce + "#R3\t" + C + "/casse", Puce + "#R3\t" + C + "/f.lnk",
                                     Puce + "#R6\t" + C + "/a:b\t" + C + "/doc.txt",
                                     Puce + "#R6\t" + C + "/dehors\t" + reel(p.t.path("Dehors")) + "/",
                                     Puce + "#R6\t" + C + "/voisin\t" + reel(p.t.path("Photos 2023/x"))}));
    // A second restore finds nothing to do.
    const ino_t fait = inode(C + "/2023/Best.lnk");
    restaurer(copie.path("Photos"), lignes);
    QCOMPARE(inode(C + "/2023/Best.lnk"), fait);
  }

  // A copy made of hard links shares its files with the old tree: a link to
  // a file of the old tree leads to the same file, yet it is re-created so
  // that it leads inside the copy.
  void copieParLiensDurs() {
    TempTree t;
    t.makeFile("P/img.jpg", "img");
    t.makeLink("P/photo", t.path("P/img.jpg"));
    const QStringList lignes = memoriser(t.path("P"));
    QCOMPARE(lignes, QStringList{":photo\t:img.jpg"});
    QCOMPARE(QProcess::execute("cp", {"-al", t.path("P"), t.path("C")}), 0);
    const QString C = reel(t.path("C"));
    QCOMPARE(inode(C + "/img.jpg"), inode(t.path("P/img.jpg")));
    QVERIFY(restaurer(t.path("C"), lignes).rapport.isEmpty());
    QCOMPARE(texteLien(C + "/photo"), QString("img.jpg"));
  }

  // The old tree gone: the links of the copy are broken, and re-created.
  void liensCassesRecrees() {
    Photos p;
    const QStringList lignes = memoriser(p.t.path("Photos"));
    TempTree copie;
    QCOMPARE(QProcess::execute("cp", {"-a", p.t.path("Photos"), copie.path("Photos")}), 0);
    QCOMPARE(QProcess::execute("rm", {"-rf", p.t.path("Photos")}), 0);
    const QString C = reel(copie.path("Photos"));
    QCOMPARE(reel(C + "/racine"), QString("<broken>"));
    restaurer(copie.path("Photos"), lignes);
    QCOMPARE(reel(C + "/racine"), C);
    QCOMPARE(reel(C + "/2023/Best.lnk"), C + "/Albums");
  }

  // Each re-created link holds its target from its own folder: the tree
  // moved (renamed) afterwards, every link still leads to its target there.
  void arbreDeplace() {
    struct Cas {
      const char* lien;
      const char* ligne;  // the list line's target
      const char* texte;  // what the link holds
      const char* mene;   // where it leads, from the tree
    };
    const Cas cas[] = {{"P/l1", ":cible:", "cible", "/cible"},
                       {"P/cible/l2", ":cible:f", "f", "/cible/f"},
                       {"P/a/b/l3", ":cible:f", "../../cible/f", "/cible/f"},
                       {"P/a/l4", ":", "..", ""},
                       {"P/racine", ":", ".", ""},
                       {"P/un dossier/l 5", ":cible:f", "../cible/f", "/cible/f"},
                       {"P/cible/l6", ":cible:", ".", "/cible"}};
    TempTree t;
    t.makeFile("P/cible/f", "f");
    QStringList lignes;
    for (const Cas& c : cas) {
      t.makeLink(c.lien, "/ancien");
      lignes << QString(c.lien).mid(1).replace('/', ':') + '\t' + c.ligne;
    }
    QVERIFY(restaurer(t.path("P"), lignes).rapport.isEmpty());
    QVERIFY(::rename(QFile::encodeName(t.path("P")).constData(), QFile::encodeName(t.path("Q")).constData()) == 0);
    const QString Q = reel(t.path("Q"));
    for (const Cas& c : cas) {
      const QString lien = t.path("Q" + QString(c.lien).mid(1));
      QCOMPARE(texteLien(lien), QString(c.texte));
      QCOMPARE(reel(lien), Q + c.mene);
    }
  }

  void confirmation() {
    TempTree t;
    t.makeDir("P/cible");
    for (const char* n : {"P/l1", "P/l2", "P/l3", "P/l4"}) t.makeLink(n, "/ancien");
    const QStringList lignes{":l1\t:cible:", ":l2\t:cible:", ":l3\t:cible:", ":l4\t:cible:"};
    QStringList questions;
    QList<ReponseAlias> reponses{ReponseAlias::NePasCreer, ReponseAlias::CreerAlias, ReponseAlias::Arreter};
    bool arret = false;
    AliasOps ops;
    ops.arretDemande = [&] { return arret; };
    ops.demanderArret = [&] { arret = true; };
    ops.confirmer = [&](const QString& q) {
      questions.append(q);
      return reponses.takeFirst();
    };
    const Restauration r = restaurer(t.path("P"), lignes, ops);
    const QString P = reel(t.path("P"));
    QCOMPARE(questions,
             (QStringList{P + "/l1\n" + P + "/cible/", P + "/l2\n" + P + "/cible/", P + "/l3\n" + P + "/cible/"}));
    QCOMPARE(texteLien(P + "/l1"), QString("/ancien"));
    QCOMPARE(texteLien(P + "/l2"), QString("cible"));
    QCOMPARE(texteLien(P + "/l3"), QString("/ancien"));
    QCOMPARE(texteLien(P + "/l4"), QString("/ancien"));  // after the stop
    QVERIFY(r.rapport.isEmpty());
  }

  // A link that cannot be replaced stays exactly as it was and is reported;
  // a listed folder or file is never replaced.
  void nonRemplacable() {
    if (TestSupport::runningAsRoot()) QSKIP("root writes in read-only folders");
    TempTree t;
    t.makeDir("P/cible");
    t.makeDir("Ailleurs");
    t.makeLink("P/ro/ailleurs", t.path("Ailleurs"));
    t.makeLink("P/ro/casse", t.path("P/manque"));
    t.makeFile("P/d.lnk/contenu", "garde");
    t.makeFile("P/f.lnk", "garde");
    const QString P = reel(t.path("P"));
    const ino_t ino = inode(P + "/ro/ailleurs");
    QVERIFY(::chmod(QFile::encodeName(P + "/ro").constData(), 0555) == 0);
    const Restauration r =
        restaurer(P, {":ro:ailleurs\t:cible:", ":ro:casse\t:cible:", ":d.lnk\t:cible:", ":f.lnk\t:cible:"});
    ::chmod(QFile::encodeName(P + "/ro").constData(), 0755);
    QCOMPARE(texteLien(P + "/ro/ailleurs"), t.path("Ailleurs"));
    QCOMPARE(inode(P + "/ro/ailleurs"), ino);
    QCOMPARE(TestSupport::entryNames(P + "/ro"), (QStringList{"ailleurs", "casse"}));
    QCOMPARE(TestSupport::readFile(P + "/d.lnk/contenu"), QByteArray("garde"));
    QCOMPARE(TestSupport::readFile(P + "/f.lnk"), QByteArray("garde"));
    QCOMPARE(r.rapport, (QStringList{Puce + "#R4\t" + P + "/d.lnk/", Puce + "#R4\t" + P + "/f.lnk",
                                     Puce + "#R4\t" + P + "/ro/casse",
                                     Puce + "#R7\t" + P + "/ro/ailleurs\t" + reel(t.path("Ailleurs")) + "/"}));
  }

  // A hostile list file: every line either refused (#R2) or kept inside the
  // chosen folder; nothing outside is touched.
  void listeHostile() {
    TempTree t;
    t.makeDir("P/cible");
    t.makeLink("P/lien", "/ancien");
    t.makeLink("P/versDehors", t.path("Dehors"));
    t.makeLink("Dehors/lien", "/ancien-dehors");
    t.makeFile("Dehors/f", "dehors");
    const auto dehorsAvant = TestSupport::treeState(t.path("Dehors"));
    QStringList lignes{":..:Dehors:lien\t:cible",
                       ":lien\t:..:Dehors:f",
                       ":versDehors:lien\t:cible",
                       ":lien\t:versDehors:f",
                       t.path("Dehors/lien").replace('/', ':') + "\t:cible",
                       QString(":lien") + QChar(u'\0') + "x\t:cible",
                       "::lien\t:cible",
                       ":lien\t" + QString(200000, 'x'),
                       QString(":a").repeated(100000) + "\t:cible",
                       ":.:lien\t:cible"};
    QRandomGenerator gen(17);
    for (int i = 0; i < 2000; ++i) {
      QString l;
      const int n = gen.bounded(40);
      for (int k = 0; k < n; ++k) {
        const char16_t c = char16_t(gen.bounded(0, 0x110));
        l += QChar(c == 0x100 ? u':' : c == 0x101 ? u'\t' : c);
      }
      lignes.append(l);
    }
    const Restauration r = restaurer(t.path("P"), lignes);
    QCOMPARE(TestSupport::treeState(t.path("Dehors")), dehorsAvant);
    QCOMPARE(texteLien(t.path("P/lien")), QString("/ancien"));
    QCOMPARE(texteLien(t.path("P/versDehors")), t.path("Dehors"));
    int r2 = 0;
    for (const QString& l : r.rapport) r2 += l.startsWith(Puce + "#R2\t");
    QVERIFY(r2 >= 10);
  }

  void dossierIllisible() {
    if (TestSupport::runningAsRoot()) QSKIP("root reads every folder");
    TempTree t;
    t.makeFile("P/ferme/x");
    QVERIFY(::chmod(QFile::encodeName(t.path("P/ferme")).constData(), 0) == 0);
    QStringList rapport;
    memoriser(t.path("P"), &rapport);
    const QString P = reel(t.path("P"));
    QCOMPARE(rapport, QStringList{Puce + "#M1\t" + P + "/ferme/"});
    const Restauration r = restaurer(t.path("P"), {});
    QCOMPARE(r.rapport, QStringList{Puce + "#R1\t" + P + "/ferme/"});
    ::chmod(QFile::encodeName(t.path("P/ferme")).constData(), 0755);
  }

  void reponsesDuDialogue() {
    using R = Fncts::Reponse;
    QCOMPARE(AliasRun::reponseDialogue(R::Action), ReponseAlias::CreerAlias);
    QCOMPARE(AliasRun::reponseDialogue(R::Annuler), ReponseAlias::NePasCreer);
    QCOMPARE(AliasRun::reponseDialogue(R::Alterne), ReponseAlias::Arreter);
    // Nobody answered (the quit closed the box): no link is made any more.
    QCOMPARE(AliasRun::reponseDialogue(R::Personne), ReponseAlias::Arreter);
    // A person closed it in its title bar: the link is left, and no
    // internal-check box says otherwise.
    Seams::resetAll();
    QCOMPARE(AliasRun::reponseDialogue(R::Aucune), ReponseAlias::NePasCreer);
    QVERIFY(Seams::shownMessages().isEmpty());
  }
};

QTEST_GUILESS_MAIN(TstAliasRun)
#include "tst_alias_run.moc"
