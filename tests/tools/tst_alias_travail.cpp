// The alias run as the job runner runs it: the shared walker's order (a
// folder's own links before those of its subfolders), questions through the
// job's bridge, stops, a chosen folder gone; and the list file saved at the
// name the user chose, whatever holds that name.
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QSignalSpy>
#include <atomic>

#include "platform/NameCodec.h"
#include "platform/NomChoisi.h"
#include "platform/Seams.h"
#include "platform/TemporaryNames.h"
#include "tests/support/Echange.h"
#include "tests/support/LiensTest.h"
#include "tests/support/NomsDuProgramme.h"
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
    if (!fin.wait(TestSupport::kAttenteMs)) qFatal("the alias job did not end");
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
    QCOMPARE(texteLien(P + "/a/l2"), QString("../cible"));
    QCOMPARE(texteLien(P + "/a/b/l3"), QString("/ancien"));
    QCOMPARE(texteLien(P + "/a/b/c/l4"), QString("/ancien"));
    // Without questions, every listed link is re-created.
    const ResultatAlias sans = j.lancer(restauration(P, kLignesChaine, false));
    QVERIFY(!sans.arrete);
    for (const char* l : {"/l1", "/a/l2", "/a/b/l3", "/a/b/c/l4"}) QCOMPARE(reel(P + l), P + "/cible");
  }

  // A question that got no answer (released as its window or job went, or
  // a box nobody answered): nothing more is done, as after "Arrêter".
  void questionSansReponse() {
    TempTree t;
    const QString P = chaine(t);
    Job j;
    int questions = 0;
    j.job.setConfirmation([&](const QString&) {
      ++questions;
      return ContexteTravail::SansReponse;
    });
    const ResultatAlias r = j.lancer(restauration(P, kLignesChaine, true));
    QVERIFY(r.arrete);
    QCOMPARE(questions, 1);
    for (const char* l : {"/l1", "/a/l2", "/a/b/l3", "/a/b/c/l4"}) QCOMPARE(texteLien(P + l), QString("/ancien"));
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

  // Only the link inspected is replaced: another item exchanged under its
  // name while the question is open, or just before the replacement without
  // a question, stays exactly as it is, and the re-creation is reported
  // failed without the other item's target.
  void echangeAvantLeRemplacement_data() { TestSupport::lignesGenresEtMoments("confirmer", "while asked", "at the act"); }
  void echangeAvantLeRemplacement() {
    QFETCH(QString, genre);
    QFETCH(bool, confirmer);
    TempTree t;
    t.makeDir("P/cible");
    t.makeLink("P/l", t.makeDir("Vieux"));  // leads elsewhere: re-created
    const QString dehors = TestSupport::faireDehors(t, "Dehors/x", genre);
    const QString P = reel(t.path("P"));
    std::atomic<bool> echange{false};
    QMap<QByteArray, QByteArray> apresEchange;
    const auto echanger = [&] {
      if (echange) return;
      echange = TestSupport::echanger(P + "/l", dehors);
      apresEchange = TestSupport::etatEtInodes(t.root());
    };
    Job j;
    int questions = 0;
    j.job.setConfirmation([&](const QString&) {
      ++questions;
      echanger();
      return TravailAlias::CreerAlias;
    });
    if (!confirmer) Seams::setFinalStepHook([&](const QByteArray&) { echanger(); });
    const ResultatAlias r = j.lancer(restauration(P, {":l\t:cible:"}, confirmer));
    Seams::setFinalStepHook({});
    QVERIFY(echange);
    QCOMPARE(questions, confirmer ? 1 : 0);
    QCOMPARE(TestSupport::etatEtInodes(t.root()), apresEchange);
    QCOMPARE(r.rapport, QStringList{Puce + "#R4\t" + P + "/l"});
  }

  // The chosen folder gone since it was chosen: the run reports it and ends.
  void dossierDisparu() {
    TempTree t;
    Job j;
    const ResultatAlias r = j.lancer(memorisation(t.path("parti")));
    QCOMPARE(r.rapport, QStringList{Puce + "#M1\t" + t.path("parti") + "/"});
    QVERIFY(r.lignesListe.isEmpty());
  }

  // What a killed restore leaves (links under our temporary names) is never
  // memorised nor reported as the user's links; the next restore removes the
  // links whose process is gone, and nothing else: a live run's link, a
  // file of that form, another tool's leftover.
  void restesDUnRunTue() {
    TempTree t;
    t.makeDir("P/cible");
    t.makeLink("P/lien", "cible");
    const QByteArray vivant = platform::temporaryName("lien");
    const auto mort = [](const char* genre, int n) {
      return QString::fromLatin1(TestSupport::nomMort(genre, "2147483646", n));
    };
    const QString reste = "sub/" + mort("lien", 3);
    const QStringList restes{"P/" + reste, "P/" + QString::fromLatin1(vivant)};
    for (const QString& r : restes) t.makeLink(r, t.path("P/cible"));
    t.makeFile("P/sub/" + mort("lien", 4), "pas un lien");
    t.makeLink("P/" + mort("copy", 1) + "/l", "../cible");
    const QString P = reel(t.path("P"));
    Job j;
    const ResultatAlias m = j.lancer(memorisation(P));
    QCOMPARE(m.lignesListe, QStringList{":lien\t:cible:"});
    QCOMPARE(m.rapport, QStringList());

    const auto avant = TestSupport::treeState(P);
    const ResultatAlias r = j.lancer(restauration(P, {":lien\t:cible:"}, false));
    QCOMPARE(r.rapport, QStringList());
    auto apres = TestSupport::treeState(P);
    QVERIFY(!apres.contains(reste.toUtf8()));
    apres.insert(reste.toUtf8(), avant.value(reste.toUtf8()));
    QCOMPARE(apres, avant);
  }

  // A chosen folder whose name is not UTF-8: its bytes are never in the
  // list, and a restored link leads to its target there (it holds the path
  // from its own folder).
  void dossierNonUtf8() {
    TempTree t;
    const QByteArray P = QFile::encodeName(reel(t.root())) + "/P\xff";
    QVERIFY(::mkdir(P.constData(), 0755) == 0 && ::mkdir(P + "/cible", 0755) == 0);
    QVERIFY(::symlink(P + "/cible", P + "/vers") == 0);
    QVERIFY(::symlink("/ancien", P + "/lien") == 0);
    const QString dossier = platform::decodeName(P);
    Job j;
    const ResultatAlias m = j.lancer(memorisation(dossier));
    QCOMPARE(m.lignesListe, QStringList{":vers\t:cible:"});
    QCOMPARE(m.rapport, QStringList{Puce + "#M2\t" + dossier + "/lien"});
    const ResultatAlias r = j.lancer(restauration(dossier, {":lien\t:cible:", m.lignesListe.first()}, false));
    QCOMPARE(r.rapport, QStringList());
    char cible[256];
    const ssize_t n = ::readlink(P + "/lien", cible, sizeof cible);
    QCOMPARE(QByteArray(cible, int(qMax<ssize_t>(n, 0))), QByteArray("cible"));
    char* mene = ::realpath(P + "/lien", nullptr);
    QCOMPARE(QByteArray(mene ? mene : "<broken>"), P + "/cible");
    std::free(mene);
  }

  // The list's separator is ":": a "/" inside a field is no separator, and
  // no name of this system either. The line is refused, whatever the field
  // would lead to with "/" taken as a separator, and the links stay.
  void barreDansUnChamp_data() {
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<QString>("rapport");
    QTest::newRow("in the target") << ":victime\t:docs/b.txt" << Puce + "#R2\t/victime\t/docs/b.txt";
    QTest::newRow("in the link") << ":docs/l\t:cible:" << Puce + "#R2\t/docs/l\t/cible/";
    QTest::newRow("alone") << ":victime\t/" << Puce + "#R2\t/victime\t/";
  }
  void barreDansUnChamp() {
    QFETCH(QString, ligne);
    QFETCH(QString, rapport);
    TempTree t;
    t.makeDir("P/cible");
    t.makeFile("P/docs/b.txt");
    t.makeLink("P/docs/l", "/ancien");
    t.makeLink("P/victime", "/ancien");
    const QString P = reel(t.path("P"));
    const auto avant = TestSupport::treeState(P);
    Job j;
    const ResultatAlias r = j.lancer(restauration(P, {ligne}, false));
    QVERIFY2(r.rapport.contains(rapport), qPrintable(r.rapport.join('|')));
    QCOMPARE(TestSupport::treeState(P), avant);
  }

  // Saving at the chosen name: the new list is whole before it takes the
  // name; a link is replaced itself, its target untouched; a folder or a
  // pipe is never touched.
  void sauvegarde_data() {
    QTest::addColumn<QString>("existant");
    QTest::addColumn<int>("issue");
    QTest::newRow("nothing there") << "rien" << int(SauvegardeListe::Issue::Ecrit);
    QTest::newRow("a file") << "fichier" << int(SauvegardeListe::Issue::Ecrit);
    QTest::newRow("a private file") << "prive" << int(SauvegardeListe::Issue::Ecrit);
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
    if (existant == "fichier" || existant == "prive") t.makeFile("L/Alias_List.txt", "ancienne liste\r\n");
    if (existant == "prive") QVERIFY(::chmod(QFile::encodeName(chemin).constData(), 0600) == 0);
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
      // A list replacing a file keeps its mode.
      if (existant == "prive") QCOMPARE(QFileInfo(chemin).permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    } else if (existant == "dossier") {
      QCOMPARE(TestSupport::readFile(chemin + "/dedans"), QByteArray("garde"));
    }
    // Nothing of ours is left beside it.
    QStringList attendus{"Alias_List.txt", "dossier"};
    attendus.sort();
    QCOMPARE(TestSupport::entryNames(t.path("L")), attendus);
  }

  // The name is held from its choice: its folder swapped for a link, or
  // another item put at the name meanwhile, and nothing but the name as
  // chosen is ever written or replaced.
  void sauvegardeDuNomTenu_data() {
    QTest::addColumn<QString>("avant");  // what holds the name when it is chosen
    QTest::addColumn<QString>("echange");
    QTest::addColumn<int>("issue");
    QTest::newRow("folder swapped for a link") << "rien" << "dossier" << int(SauvegardeListe::Issue::Ecrit);
    QTest::newRow("a file put at a free name") << "rien" << "fichier" << int(SauvegardeListe::Issue::Echec);
    QTest::newRow("a link replaced by a file") << "casse" << "fichier" << int(SauvegardeListe::Issue::Echec);
    QTest::newRow("a file replaced by another") << "fichier" << "fichier" << int(SauvegardeListe::Issue::Echec);
  }
  void sauvegardeDuNomTenu() {
    QFETCH(QString, avant);
    QFETCH(QString, echange);
    QFETCH(int, issue);
    TempTree t;
    t.makeDir("L");
    t.makeDir("Ailleurs");
    if (avant == "casse") t.makeLink("L/liste.txt", t.path("absent"));
    if (avant == "fichier") t.makeFile("L/liste.txt", "ancienne\r\n");
    const platform::NomChoisi nom(t.path("L/liste.txt"));
    if (echange == "dossier") {
      QVERIFY(::rename(QFile::encodeName(t.path("L")).constData(), QFile::encodeName(t.path("L.tenu")).constData()) == 0);
      t.makeLink("L", t.path("Ailleurs"));
    } else {
      // Made while the old item still stands: never its identity again.
      t.makeFile("L/nouveau", "à l'utilisateur");
      QVERIFY(::rename(QFile::encodeName(t.path("L/nouveau")).constData(),
                       QFile::encodeName(t.path("L/liste.txt")).constData()) == 0);
    }
    const auto ailleurs = TestSupport::treeState(t.path("Ailleurs"));
    QCOMPARE(int(SauvegardeListe::sauver(nom, {":a\t:b"}).issue), issue);
    QCOMPARE(TestSupport::treeState(t.path("Ailleurs")), ailleurs);
    if (echange == "dossier") QCOMPARE(TestSupport::readFile(t.path("L.tenu/liste.txt")), QByteArray(":a\t:b\r\n"));
    else QCOMPARE(TestSupport::entryNames(t.path("L")), QStringList{"liste.txt"});
    if (echange == "fichier") QCOMPARE(TestSupport::readFile(t.path("L/liste.txt")), QByteArray("à l'utilisateur"));
  }

  // A save removes the partial lists that killed saves left in its folder,
  // and nothing else: a live run's, another kind, a folder of that form, a
  // user's file named alike.
  void sauvegardeRetireLesRestes() {
    TempTree t;
    const QString vivant = QString::fromLatin1(platform::temporaryName("liste"));
    const auto mort = [](const char* genre, int n) {
      return QString::fromLatin1(TestSupport::nomMort(genre, "2147483646", n));
    };
    // The user's own, named as a person names a list.
    const QString sienne = ".bm-liste-2019-juin";
    for (const QString& f : {mort("liste", 1), vivant, mort("copy", 2), sienne}) t.makeFile("L/" + f, "partiel");
    t.makeFile("L/" + mort("liste", 3) + "/dedans");
    t.makeLink("L/" + mort("liste", 4), "x");
    QCOMPARE(int(SauvegardeListe::sauver(t.path("L/liste.txt"), {":a\t:b"}).issue), int(SauvegardeListe::Issue::Ecrit));
    QStringList attendus{vivant, mort("copy", 2), mort("liste", 3), mort("liste", 4), sienne, "liste.txt"};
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
