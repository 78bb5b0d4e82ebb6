// The run step of the permission command list: scripted through the shell
// runner (order, first failure, stop between commands) and for real on
// temporary trees as an unprivileged user (bits changed, special bits kept,
// failures reported, nothing run after a failure, links never followed). The
// clipboard lines are run by a real shell on a twin tree and must leave it
// as the run step leaves the first one.
#include <unistd.h>

#include <QMap>
#include <QProcess>

#include "platform/NameCodec.h"
#include "platform/PermItem.h"
#include "platform/Seams.h"
#include "platform/ShellRunner.h"
#include "tests/support/ItemBits.h"
#include "tests/support/TestSupport.h"
#include "tools/btmod/ExecutionPerm.h"

using namespace Btmod;
using TestSupport::TempTree;
using TestSupport::attributeNames;
using TestSupport::modeOf;

namespace {
void fixerMode(const QString& p, mode_t m) { QVERIFY(TestSupport::setMode(p, m)); }

CommandePerm programme(const QString& nom, const QStringList& args) {
  CommandePerm c;
  c.programme = nom;
  c.arguments = args;
  c.ligne = nom + " " + args.join(" ");
  return c;
}

ListePerm liste(const QList<CommandePerm>& commandes) {
  ListePerm l;
  l.commandes = commandes;
  return l;
}

const DemandeArret kJamais = [] { return false; };

// A tree that the tests know item by item. Its visit hands each item to the
// step as a tree walk does (folder descriptor and name), the top first, so
// the steps can be run over it; links are among the items it lists.
struct Arbre {
  TempTree t;
  QString racine;
  QStringList elements;  // relative paths, the top "" first

  explicit Arbre(const QString& nom) : racine(t.makeDir(nom)) {
    TestSupport::setMode(racine, 0755);
    elements << QString();
  }
  QString chemin(const QString& rel) const { return rel.isEmpty() ? racine : racine + "/" + rel; }
  QString fichier(const QString& rel, mode_t mode = 0644) {
    const QString p = t.makeFile(QFileInfo(racine).fileName() + "/" + rel, "x");
    TestSupport::setMode(p, mode);
    elements << rel;
    return p;
  }
  QString dossier(const QString& rel) {
    elements << rel;
    return t.makeDir(QFileInfo(racine).fileName() + "/" + rel);
  }
  QString lien(const QString& rel, const QString& cible) {
    elements << rel;
    return t.makeLink(QFileInfo(racine).fileName() + "/" + rel, cible);
  }
  ParcoursArbre visite() const {
    return [this](const QString& sommet, const EtapeElement& etape, const DemandeArret& arret, QString* erreur) {
      bool ok = true;
      for (const QString& rel : elements) {
        if (arret()) return false;
        const QString p = rel.isEmpty() ? sommet : sommet + "/" + rel;
        QString e;
        const bool fait =
            TestSupport::throughFolder(p, [&](int fd, const QByteArray& nom) { return etape(fd, nom, &e); });
        if (!fait && ok) *erreur = e;
        ok = ok && fait;
      }
      return ok;
    };
  }
  // Mode and extended attributes of every item, links themselves included.
  QMap<QString, QString> etat() const {
    QMap<QString, QString> m;
    for (const QString& rel : elements) {
      const QString p = chemin(rel);
      m.insert(rel, QString::number(modeOf(p), 8) + " " + attributeNames(p).join(u' '));
    }
    return m;
  }
};

}  // namespace

class TstBtmodExecution : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { Seams::resetAll(); }

  // Scripted: each program gets its argument list as built, in order, and
  // nothing runs after the first failure.
  void arretAuPremierEchec() {
    QList<QStringList> appels;
    Seams::setShellRunner([&](const QString& prog, const QStringList& args) {
      appels << (QStringList{prog} + args);
      return Seams::ShellResult{appels.size() == 2 ? 1 : 0, appels.size() == 2 ? "chown: invalid user" : ""};
    });
    const auto r = executerListe(liste({programme("chmod", {"--", "u+r", "/x"}),
                                        programme("chown", {"--", "zz", "/x"}),
                                        programme("chmod", {"--", "o-w", "/x"})}),
                                 kJamais, {});
    QCOMPARE(appels, (QList<QStringList>{{"chmod", "--", "u+r", "/x"}, {"chown", "--", "zz", "/x"}}));
    QVERIFY(!r.succes && !r.arrete);
    QCOMPARE(r.terminees, 1);
    QCOMPARE(r.ligneEchouee, QStringLiteral("chown -- zz /x"));
    QCOMPARE(r.erreur, QStringLiteral("chown: invalid user"));
    QCOMPARE(r.marqueur(), QStringLiteral("#Echec Cde Shell#"));
  }

  void succesQuandToutReussit() {
    int appels = 0;
    Seams::setShellRunner([&](const QString&, const QStringList&) {
      ++appels;
      return Seams::ShellResult{0, "bavard"};
    });
    const auto r = executerListe(liste({programme("chown", {"--", "a", "/x"}), programme("chmod", {"--", "u+r", "/x"})}),
                                 {}, {});  // no stop token at all
    QCOMPARE(appels, 2);
    QVERIFY(r.succes);
    QCOMPARE(r.terminees, 2);
    QCOMPARE(r.marqueur(), QStringLiteral("#Succes Cde Shell#"));
    QVERIFY(executerListe({}, kJamais, {}).succes);
  }

  void programmeIntrouvableOuInterrompu_data() {
    QTest::addColumn<int>("code");
    QTest::newRow("cannot start") << -1;
    QTest::newRow("exit 1 with no output") << 1;
  }
  void programmeIntrouvableOuInterrompu() {
    QFETCH(int, code);
    Seams::setShellRunner([&](const QString&, const QStringList&) { return Seams::ShellResult{code, ""}; });
    const auto r = executerListe(liste({programme("chmod", {"--", "u+r", "/x"})}), kJamais, {});
    QVERIFY(!r.succes);
    QVERIFY(!r.erreur.isEmpty());
  }

  // A stop request is honoured between commands, never in the middle of one.
  void arretEntreLesCommandes() {
    bool arret = false;
    int appels = 0;
    Seams::setShellRunner([&](const QString&, const QStringList&) {
      ++appels;
      arret = true;  // asked while the first command runs
      return Seams::ShellResult{0, ""};
    });
    const auto r = executerListe(liste({programme("chown", {"--", "a", "/x"}), programme("chmod", {"--", "u+r", "/x"})}),
                                 [&] { return arret; }, {});
    QCOMPARE(appels, 1);
    QVERIFY(!r.succes && r.arrete);
    QCOMPARE(r.terminees, 1);
    QVERIFY(r.ligneEchouee.isEmpty());

    appels = 0;
    const auto avant = executerListe(liste({programme("chown", {"--", "a", "/x"})}), [] { return true; }, {});
    QCOMPARE(appels, 0);
    QVERIFY(!avant.succes && avant.arrete);
  }

  // A name whose bytes are not UTF-8 cannot be handed to a program as it is:
  // refused, nothing run.
  void nomIntransmissibleRefuse() {
    int appels = 0;
    Seams::setShellRunner([&](const QString&, const QStringList&) {
      ++appels;
      return Seams::ShellResult{0, ""};
    });
    const QString chemin = platform::decodeName(QByteArray("/t/caf\xE9"));
    const auto r = executerListe(liste({programme("chmod", {"--", "u+r", chemin})}), kJamais, {});
    QVERIFY(!r.succes);
    QCOMPARE(appels, 0);
  }

  // A recursive step of the program's own needs the tree walk; without one it fails.
  void etapeRecursiveSansParcours() {
    TempTree t;
    OptionsPerm o;
    o.chemin = t.makeDir("d");
    o.dossier = o.sousRep = o.effAcl = true;
    const auto r = executerListe(ChgtUsrGrpPerm(o), kJamais, {});
    QVERIFY(!r.succes);
    QVERIFY(!r.erreur.isEmpty());
  }

  // For real: the bits asked change over the whole tree, the set-user-ID bit stays.
  void chmodRecursifReel() {
    Arbre a("arbre");
    const QString outil = a.fichier("outil", 04700);
    a.dossier("sub");
    const QString texte = a.fichier("sub/texte", 0600);
    OptionsPerm o;
    o.chemin = a.racine;
    o.dossier = o.sousRep = true;
    o.cases = CasesPerm::depuisMode(0755);
    const auto r = executerListe(ChgtUsrGrpPerm(o), kJamais, {});
    QVERIFY2(r.succes, qPrintable(r.erreur));
    QCOMPARE(modeOf(outil), mode_t(04755));
    QCOMPARE(modeOf(texte), mode_t(0755));
    QCOMPARE(modeOf(a.racine) & 0777, mode_t(0755));
  }

  // A recursive chmod that meets a folder it cannot read exits 1: a failure,
  // and the command after it does not run.
  void dossierIlliseibleEchecEtRienApres() {
    if (TestSupport::runningAsRoot()) QSKIP("root reads every folder");
    Arbre a("arbre");
    const QString ferme = a.dossier("ferme");
    a.fichier("ferme/dedans", 0644);
    const QString temoin = a.fichier("temoin", 0600);
    fixerMode(ferme, 0);
    const auto r = executerListe(liste({programme("chmod", {"-R", "--", "o-w", a.racine}),
                                        programme("chmod", {"--", "u+x", temoin})}),
                                 kJamais, {});
    fixerMode(ferme, 0755);
    QVERIFY(!r.succes);
    QCOMPARE(r.terminees, 0);
    QVERIFY2(r.erreur.contains("ferme"), qPrintable(r.erreur));
    QCOMPARE(modeOf(temoin), mode_t(0600));
  }

  // chown to the current user goes through; to another, an unprivileged user
  // is refused and the run reports it.
  void chownReel() {
    Arbre a("arbre");
    const QString f = a.fichier("f", 0644);
    const QString moi = platform::userName(::geteuid());
    const QString monGroupe = platform::groupName(::getegid());
    OptionsPerm o;
    o.chemin = a.racine;
    o.dossier = o.sousRep = true;
    o.possesseur = moi;
    o.groupe = monGroupe;
    const auto r = executerListe(ChgtUsrGrpPerm(o), kJamais, {});
    QVERIFY2(r.succes, qPrintable(r.erreur));
    QCOMPARE(platform::readPermItem(f).owner, moi);

    if (TestSupport::runningAsRoot()) return;
    o.possesseur = QStringLiteral("root");
    o.groupe.clear();
    o.cases.fixer(0, 0, Qt::Checked);
    const auto refus = executerListe(ChgtUsrGrpPerm(o), kJamais, {});
    QVERIFY(!refus.succes);
    QCOMPARE(refus.terminees, 0);
    QVERIFY(refus.ligneEchouee.startsWith("chown -R root "));
    QCOMPARE(platform::readPermItem(f).owner, moi);
  }

  // Neither the programs nor the steps of the program's own reach through a
  // link inside the tree.
  void liensNonSuivis() {
    TempTree dehors;
    const QString cible = dehors.makeFile("cible");
    QVERIFY(TestSupport::setAttribute(cible, "user.garde"));
    QVERIFY(TestSupport::setfacl({"-m", "u:0:r", cible}));
    fixerMode(cible, 0444);
    const QString etatCible = QString::number(modeOf(cible), 8);
    Arbre a("arbre");
    a.fichier("f", 0444);
    a.lien("lien", cible);
    OptionsPerm o;
    o.chemin = a.racine;
    o.dossier = o.sousRep = o.deverrouiller = o.effXattrs = o.effAcl = true;
    o.possesseur = platform::userName(::geteuid());
    o.cases.fixer(2, 1, Qt::Checked);  // o+w
    const auto r = executerListe(ChgtUsrGrpPerm(o), kJamais, a.visite());
    QVERIFY2(r.succes, qPrintable(r.erreur));
    QCOMPARE(modeOf(a.chemin("f")), mode_t(0646));  // unlocked, o+w
    QCOMPARE(QString::number(modeOf(cible), 8), etatCible);
    QCOMPARE(attributeNames(cible), (QStringList{"system.posix_acl_access", "user.garde"}));
  }

  // The clipboard lines, run by a shell on a twin tree, leave it as the run
  // step leaves the first: the Linux lines shown do what the program does.
  void lignesDuPressePapiersCommeLExecution_data() {
    QTest::addColumn<bool>("recursif");
    QTest::newRow("folder and its contents") << true;
    QTest::newRow("the folder alone") << false;
  }
  void lignesDuPressePapiersCommeLExecution() {
    QFETCH(bool, recursif);
    Arbre execute("it's a tree"), copie("it's a tree");
    for (Arbre* a : {&execute, &copie}) {
      const QString f = a->fichier("verrou");
      a->dossier("sub");
      const QString g = a->fichier("sub/liste", 0640);
      const QString h = a->fichier("sub/o'dd name", 0600);
      a->lien("sub/lien", "../verrou");
      QVERIFY(TestSupport::setAttribute(a->racine, "user.a") && TestSupport::setAttribute(f, "user.b") && TestSupport::setAttribute(h, "user.c"));
      QVERIFY(TestSupport::setfacl({"-m", "u:0:rw", g}));
      QVERIFY(TestSupport::setfacl({"-m", "u:0:rwx", a->racine}));
      QVERIFY(TestSupport::setfacl({"-d", "-m", "u:0:rwx", a->racine}));
      fixerMode(f, 04555);
    }
    QCOMPARE(execute.etat(), copie.etat());
    OptionsPerm o;
    o.dossier = true;
    o.sousRep = recursif;
    o.deverrouiller = o.effXattrs = o.effAcl = true;
    o.cases = CasesPerm::indeterminees();
    o.cases.fixer(1, 1, Qt::Unchecked);  // g-w
    o.chemin = execute.racine;
    const auto r = executerListe(ChgtUsrGrpPerm(o), kJamais, execute.visite());
    QVERIFY2(r.succes, qPrintable(r.erreur));
    o.chemin = copie.racine;
    const QString ligne = ChgtUsrGrpPerm(o).formePressePapiers();
    QProcess sh;
    sh.start("/bin/sh", {"-c", ligne});
    QVERIFY(sh.waitForFinished());
    QVERIFY2(sh.exitCode() == 0, sh.readAll().constData());
    QCOMPARE(execute.etat(), copie.etat());
    QCOMPARE(modeOf(execute.chemin("verrou")), mode_t(recursif ? 04755 : 04555));
    QCOMPARE(execute.etat().value(""), QStringLiteral("755 "));
    QCOMPARE(execute.etat().value("sub/liste"), recursif ? QStringLiteral("640 ") : QStringLiteral("660 system.posix_acl_access"));
  }
};

QTEST_GUILESS_MAIN(TstBtmodExecution)
#include "tst_btmod_execution.moc"
