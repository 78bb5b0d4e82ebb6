// The alias run as the job runner runs it: the shared walker's order (a
// folder's own links before those of its subfolders), questions through the
// job's bridge, stops, a chosen folder gone; and the list file saved at the
// name the user chose, whatever holds that name.
#include <sys/stat.h>
#include <unistd.h>

#include <QSignalSpy>
#include <atomic>

#include "platform/Seams.h"
#include "tests/support/LiensTest.h"
#include "tests/support/TestSupport.h"
#include "tools/aldoss/SauvegardeListe.h"
#include "tools/aldoss/TravailAlias.h"

using LiensTest::inode;
using LiensTest::reel;
using LiensTest::texteLien;
using TestSupport::TempTree;

namespace {
const QString Puce = QStringLiteral(" \u2022 ");

struct Job {
  std::atomic<bool> arretUtilisateur{false};
  Travail<EntreeAlias, ResultatAlias> job{&TravailAlias::executer, nullptr, &arretUtilisateur};

  ResultatAlias lancer(EntreeAlias e) {
    QSignalSpy fin(&job, &TravailBase::termine);
    job.lancer(std::move(e));
    if (!fin.wait(30000)) qFatal("the alias job did not end");
    return job.prendreResultat();
  }
};

EntreeAlias memorisation(const QString& dossier) {
  EntreeAlias e;
  e.dossier = dossier;
  return e;
}

EntreeAlias restauration(const QString& dossier, const QStringList& lignes, bool confirmer) {
  EntreeAlias e;
  e.dossier = dossier;
  e.memoriser = false;
  e.confirmer = confirmer;
  e.lignes = lignes;
  return e;
}

// A chain P/l1, P/a/l2, P/a/b/l3, P/a/b/c/l4 of links to an old place: met
// in this order whatever the order of the folders' entries.
QString chaine(TempTree& t) {
  t.makeDir("P/cible");
  t.makeLink("P/l1", "/ancien");
  t.makeLink("P/a/l2", "/ancien");
  t.makeLink("P/a/b/l3", "/ancien");
  t.makeLink("P/a/b/c/l4", "/ancien");
  return reel(t.path("P"));
}
const QStringList kLignesChaine{":l1\t:cible:", ":a:l2\t:cible:", ":a:b:l3\t:cible:", ":a:b:c:l4\t:cible:"};
}  // namespace

class TstAliasTravail : public QObject {
  Q_OBJECT
 private slots:
  void init() { Seams::resetAll(); }

  // A folder's own links come before those of its subfolders, each subfolder
  // with its whole subtree before the next; a link to a folder, or a folder
  // named "*.lnk", is never entered.
  void ordreDeLaMarche() {
    TempTree t;
    t.makeFile("F/cible");
    t.makeLink("F/a", "cible");
    t.makeLink("F/S1/c", "../cible");
    t.makeLink("F/S1/T/e", "../../cible");
    t.makeLink("F/b", "cible");
    t.makeLink("F/S2/d", "../cible");
    t.makeLink("F/versS1", "S1");
    t.makeFile("F/x.lnk/dedans/f");
    t.makeLink("F/x.lnk/dedans/g", t.path("F/cible"));
    Job j;
    const ResultatAlias r = j.lancer(memorisation(t.path("F")));
    QVERIFY(!r.arrete);
    const QStringList l = r.lignesListe;
    QCOMPARE(l.size(), 6);
    const auto place = [&l](const char* lien) {
      for (int i = 0; i < l.size(); ++i)
        if (l[i].startsWith(QString::fromLatin1(lien) + '\t')) return i;
      return -1;
    };
    for (const char* propre : {":a", ":b", ":versS1"})
      for (const char* dessous : {":S1:c", ":S1:T:e", ":S2:d"}) QVERIFY(place(propre) < place(dessous));
    QVERIFY(place(":S1:c") < place(":S1:T:e"));
    QVERIFY(place(":S1:T:e") < place(":S2:d") || place(":S2:d") < place(":S1:c"));  // S1 whole, before or after S2
    QVERIFY(l.contains(":versS1\t:S1:"));
    const QString F = reel(t.path("F"));
    QCOMPARE(r.rapport, QStringList{Puce + "#M2\t" + F + "/x.lnk/"});
  }

  // Each question goes through the job's bridge to the handler on this
  // thread; its answers create, leave, or stop the run.
  void questionsParLePont() {
    TempTree t;
    const QString P = chaine(t);
    Job j;
    QStringList questions;
    QList<int> reponses{TravailAlias::NePasCreer, TravailAlias::CreerAlias, TravailAlias::Arreter};
    j.job.setConfirmation([&](const QString& q) {
      questions << q;
      return reponses.takeFirst();
    });
    const ResultatAlias r = j.lancer(restauration(P, kLignesChaine, true));
    QCOMPARE(questions, (QStringList{P + "/l1\n" + P + "/cible/", P + "/a/l2\n" + P + "/cible/",
                                     P + "/a/b/l3\n" + P + "/cible/"}));
    QVERIFY(r.arrete);
    QVERIFY(r.rapport.isEmpty());
    QCOMPARE(texteLien(P + "/l1"), QString("/ancien"));
    QCOMPARE(texteLien(P + "/a/l2"), P + "/cible");
    QCOMPARE(texteLien(P + "/a/b/l3"), QString("/ancien"));
    QCOMPARE(texteLien(P + "/a/b/c/l4"), QString("/ancien"));
    // Without questions, every listed link is re-created.
    const ResultatAlias sans = j.lancer(restauration(P, kLignesChaine, false));
    QVERIFY(!sans.arrete);
    for (const char* l : {"/l1", "/a/l2", "/a/b/l3", "/a/b/c/l4"}) QCOMPARE(reel(P + l), P + "/cible");
  }

  // The user's stop, asked while a question is on screen: the answer does not
  // count once the job is stopped, and nothing more is done.
  void arretPendantUneQuestion() {
    TempTree t;
    const QString P = chaine(t);
    Job j;
    int questions = 0;
    j.job.setConfirmation([&](const QString&) {
      ++questions;
      j.arretUtilisateur = true;
      return TravailAlias::CreerAlias;
    });
    const ResultatAlias r = j.lancer(restauration(P, kLignesChaine, true));
    QVERIFY(r.arrete);
    QCOMPARE(questions, 1);
    for (const char* l : {"/l1", "/a/l2", "/a/b/l3", "/a/b/c/l4"}) QCOMPARE(texteLien(P + l), QString("/ancien"));
    // Stopped before it starts: no line parsed, nothing walked.
    const ResultatAlias avant = j.lancer(restauration(P, {"sans\tsens"}, false));
    QVERIFY(avant.arrete && avant.rapport.isEmpty());
  }

  // The chosen folder gone since it was chosen: the run reports it and ends.
  void dossierDisparu() {
    TempTree t;
    Job j;
    const ResultatAlias r = j.lancer(memorisation(t.path("parti")));
    QCOMPARE(r.rapport, QStringList{Puce + "#M1\t" + t.path("parti") + "/"});
    QVERIFY(r.lignesListe.isEmpty());
  }

  // Saving at the chosen name: the new list is whole before it takes the
  // name; a link is replaced itself, its target untouched; a folder or a
  // pipe is never touched.
  void sauvegarde_data() {
    QTest::addColumn<QString>("existant");
    QTest::addColumn<int>("issue");
    QTest::newRow("nothing there") << "rien" << int(SauvegardeListe::Issue::Ecrit);
    QTest::newRow("a file") << "fichier" << int(SauvegardeListe::Issue::Ecrit);
    QTest::newRow("a link to a file") << "lien" << int(SauvegardeListe::Issue::Ecrit);
    QTest::newRow("a broken link") << "casse" << int(SauvegardeListe::Issue::Ecrit);
    QTest::newRow("a link to a folder") << "lienDossier" << int(SauvegardeListe::Issue::Ecrit);
    QTest::newRow("a folder") << "dossier" << int(SauvegardeListe::Issue::RemplacementImpossible);
    QTest::newRow("a pipe") << "tube" << int(SauvegardeListe::Issue::RemplacementImpossible);
  }
  void sauvegarde() {
    QFETCH(QString, existant);
    QFETCH(int, issue);
    TempTree t;
    t.makeFile("ailleurs/cible.txt", "ne pas toucher");
    t.makeFile("L/dossier/dedans", "garde");
    const QString chemin = t.path("L/Alias_List.txt");
    if (existant == "fichier") t.makeFile("L/Alias_List.txt", "ancienne liste\r\n");
    if (existant == "lien") t.makeLink("L/Alias_List.txt", t.path("ailleurs/cible.txt"));
    if (existant == "casse") t.makeLink("L/Alias_List.txt", t.path("ailleurs/absent.txt"));
    if (existant == "lienDossier") t.makeLink("L/Alias_List.txt", t.path("ailleurs"));
    if (existant == "dossier") t.makeFile("L/Alias_List.txt/dedans", "garde");
    if (existant == "tube") QVERIFY(::mkfifo(QFile::encodeName(chemin).constData(), 0644) == 0);
    const auto ailleurs = TestSupport::treeState(t.path("ailleurs"));

    const SauvegardeListe::Resultat r = SauvegardeListe::sauver(chemin, {":a\t:b:", ":c:d\t:"});
    QCOMPARE(int(r.issue), issue);
    QCOMPARE(TestSupport::treeState(t.path("ailleurs")), ailleurs);
    if (issue == int(SauvegardeListe::Issue::Ecrit)) {
      QCOMPARE(texteLien(chemin), QString("<none>"));  // a file now, never a link
      QCOMPARE(TestSupport::readFile(chemin), QByteArray(":a\t:b:\r\n:c:d\t:\r\n"));
    } else if (existant == "dossier") {
      QCOMPARE(TestSupport::readFile(chemin + "/dedans"), QByteArray("garde"));
    }
    // Nothing of ours is left beside it.
    QStringList attendus{"Alias_List.txt", "dossier"};
    attendus.sort();
    QCOMPARE(TestSupport::entryNames(t.path("L")), attendus);
  }

  // A folder that cannot be written: the old list stays whole, the link stays a link.
  void sauvegardeImpossible() {
    if (TestSupport::runningAsRoot()) QSKIP("root writes in read-only folders");
    TempTree t;
    t.makeFile("L/liste.txt", "ancienne\r\n");
    t.makeFile("ailleurs/cible.txt", "ne pas toucher");
    t.makeLink("L/lien.txt", t.path("ailleurs/cible.txt"));
    const ino_t lien = inode(t.path("L/lien.txt"));
    QVERIFY(::chmod(QFile::encodeName(t.path("L")).constData(), 0555) == 0);
    const auto fichier = SauvegardeListe::sauver(t.path("L/liste.txt"), {":a\t:b"});
    const auto parLien = SauvegardeListe::sauver(t.path("L/lien.txt"), {":a\t:b"});
    ::chmod(QFile::encodeName(t.path("L")).constData(), 0755);
    QCOMPARE(int(fichier.issue), int(SauvegardeListe::Issue::Echec));
    QCOMPARE(int(parLien.issue), int(SauvegardeListe::Issue::Echec));
    QVERIFY(!fichier.erreur.isEmpty());
    QCOMPARE(TestSupport::readFile(t.path("L/liste.txt")), QByteArray("ancienne\r\n"));
    QCOMPARE(inode(t.path("L/lien.txt")), lien);
    QCOMPARE(TestSupport::readFile(t.path("ailleurs/cible.txt")), QByteArray("ne pas toucher"));
    QCOMPARE(TestSupport::entryNames(t.path("L")), (QStringList{"lien.txt", "liste.txt"}));
  }
};

QTEST_GUILESS_MAIN(TstAliasTravail)
#include "tst_alias_travail.moc"
