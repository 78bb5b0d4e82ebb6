// The run step of the permission command list: scripted through the shell
// runner (order, first failure, stop between commands) and for real on
// temporary trees as an unprivileged user (bits changed, special bits kept,
// failures reported, nothing run after a failure, links never followed, the
// item held whatever is put at its path). The clipboard lines are run by a
// real shell on a twin tree and must leave it as the run step leaves the
// first one.
#include <sys/stat.h>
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
#include "tools/btmod/ParcoursPerm.h"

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

// A list of these commands on the real item `chemin`, as it is now.
ListePerm liste(const QList<CommandePerm>& commandes, const QString& chemin) {
  ListePerm l;
  l.commandes = commandes;
  const platform::PermItem e = platform::readPermItem(chemin);
  l.chemin = e.path;
  l.element = e.identity;
  l.vu = e.look;
  return l;
}

// The options for the real item `chemin`, as read when chosen.
OptionsPerm options(const QString& chemin) {
  OptionsPerm o;
  o.element = platform::readPermItem(chemin);
  o.dossier = o.element.isFolder;
  return o;
}

// An argument that leads to `chemin` itself (the held item's /proc path).
bool meneA(const QString& argument, const QString& chemin) {
  struct stat a, b;
  return argument.startsWith("/proc/self/fd/") && ::stat(QFile::encodeName(argument).constData(), &a) == 0 &&
         ::lstat(QFile::encodeName(chemin).constData(), &b) == 0 && platform::identityOfStat(a).matches(b);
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
    return [this](int sommetFd, const QString& sommet, const EtapeElement& etape, const DemandeArret& arret,
                  QString* erreur) {
      bool ok = true;
      for (const QString& rel : elements) {
        if (arret()) return false;
        const QString p = sommet + "/" + rel;
        QString e;
        const bool fait =
            rel.isEmpty() ? etape(sommetFd, QByteArray(), &e)
                          : TestSupport::throughFolder(p, [&](int fd, const QByteArray& nom) { return etape(fd, nom, &e); });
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

  // Scripted: each program gets its argument list as built, the held item
  // last, in order, and nothing runs after the first failure.
  void arretAuPremierEchec() {
    TempTree t;
    const QString x = t.makeFile("x");
    QList<QStringList> appels;
    bool tenu = true;
    Seams::setShellRunner([&](const QString& prog, const QStringList& args) {
      appels << (QStringList{prog} + args.mid(0, args.size() - 1));
      tenu = tenu && meneA(args.last(), x);
      return Seams::ShellResult{appels.size() == 2 ? 1 : 0, appels.size() == 2 ? "chown: invalid user" : ""};
    });
    const auto r = executerListe(liste({programme("chmod", {"--", "u+r"}), programme("chown", {"--", "zz"}),
                                        programme("chmod", {"--", "o-w"})},
                                       x),
                                 kJamais, {});
    QCOMPARE(appels, (QList<QStringList>{{"chmod", "--", "u+r"}, {"chown", "--", "zz"}}));
    QVERIFY(tenu);
    QVERIFY(!r.succes && !r.arrete);
    QCOMPARE(r.terminees, 1);
    QCOMPARE(r.ligneEchouee, QStringLiteral("chown -- zz"));
    QCOMPARE(r.erreur, QStringLiteral("chown: invalid user"));
    QCOMPARE(r.marqueur(), QStringLiteral("#Echec Cde Shell#"));
  }

  void succesQuandToutReussit() {
    TempTree t;
    const QString x = t.makeFile("x");
    int appels = 0;
    Seams::setShellRunner([&](const QString&, const QStringList&) {
      ++appels;
      return Seams::ShellResult{0, "bavard"};
    });
    const auto r = executerListe(liste({programme("chown", {"--", "a"}), programme("chmod", {"--", "u+r"})}, x),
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
    TempTree t;
    Seams::setShellRunner([&](const QString&, const QStringList&) { return Seams::ShellResult{code, ""}; });
    const auto r = executerListe(liste({programme("chmod", {"--", "u+r"})}, t.makeFile("x")), kJamais, {});
    QVERIFY(!r.succes);
    QVERIFY(!r.erreur.isEmpty());
  }

  // A stop request is honoured between commands, never in the middle of one.
  void arretEntreLesCommandes() {
    TempTree t;
    const QString x = t.makeFile("x");
    bool arret = false;
    int appels = 0;
    Seams::setShellRunner([&](const QString&, const QStringList&) {
      ++appels;
      arret = true;  // asked while the first command runs
      return Seams::ShellResult{0, ""};
    });
    const auto r = executerListe(liste({programme("chown", {"--", "a"}), programme("chmod", {"--", "u+r"})}, x),
                                 [&] { return arret; }, {});
    QCOMPARE(appels, 1);
    QVERIFY(!r.succes && r.arrete);
    QCOMPARE(r.terminees, 1);
    QVERIFY(r.ligneEchouee.isEmpty());

    appels = 0;
    const auto avant = executerListe(liste({programme("chown", {"--", "a"})}, x), [] { return true; }, {});
    QCOMPARE(appels, 0);
    QVERIFY(!avant.succes && avant.arrete);
  }

  // An argument whose bytes are not UTF-8 cannot be handed to a program as
  // it is: refused, nothing run. (The window's lists never hold one: the item
  // goes as /proc/self/fd/N, an account by its number.)
  void argumentIntransmissibleRefuse() {
    TempTree t;
    int appels = 0;
    Seams::setShellRunner([&](const QString&, const QStringList&) {
      ++appels;
      return Seams::ShellResult{0, ""};
    });
    const QString compte = platform::decodeName(QByteArray("caf\xE9"));
    const auto r = executerListe(liste({programme("chown", {"--", compte})}, t.makeFile("x")), kJamais, {});
    QVERIFY(!r.succes);
    QCOMPARE(appels, 0);
  }

  // An item whose name is not UTF-8 is changed like any other, by every
  // kind of command, and nothing else is: the item named by the text
  // spelling of its name stays as it was.
  void nomQuiNestPasDuTexte() {
    TempTree t;
    const QString d = t.makeDir("d");
    QVERIFY(TestSupport::makeRawFile(d, "\xff\xfe" "nonutf", "x"));
    const QString voisin = t.makeFile("d/??nonutf", "y");
    const QString item = d + "/" + platform::decodeName("\xff\xfe" "nonutf");
    const QString lossy = t.makeFile(QString::fromUtf8("d/\xEF\xBF\xBD\xEF\xBF\xBDnonutf"), "z");
    for (const QString& f : {item, voisin, lossy}) fixerMode(f, 0444);
    OptionsPerm o = options(item);
    QVERIFY(o.element.ok);
    o.element.uid += 1;  // as if the owner had changed: chown to this user runs
    o.possesseur = {platform::userName(::geteuid()), qint64(::geteuid())};
    o.effXattrs = o.effAcl = true;
    o.cases.fixer(0, 1, Qt::Checked);  // u+w
    const auto r = executerListe(ChgtUsrGrpPerm(o), kJamais, parcoursArbre());
    QVERIFY2(r.succes, qPrintable(r.ligneEchouee + ": " + r.erreur));
    QCOMPARE(modeOf(item), mode_t(0644));
    QCOMPARE(modeOf(voisin), mode_t(0444));
    QCOMPARE(modeOf(lossy), mode_t(0444));
  }

  // A recursive step of the program's own needs the tree walk; without one it fails.
  void etapeRecursiveSansParcours() {
    TempTree t;
    OptionsPerm o = options(t.makeDir("d"));
    o.sousRep = o.effAcl = true;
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
    OptionsPerm o = options(a.racine);
    o.sousRep = true;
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
    const auto r = executerListe(liste({programme("chmod", {"-R", "--", "o-w"}), programme("chmod", {"--", "u+x"})},
                                       a.racine),
                                 kJamais, {});
    fixerMode(ferme, 0755);
    QVERIFY(!r.succes);
    QCOMPARE(r.terminees, 0);
    QVERIFY2(r.erreur.contains(a.racine + "/ferme"), qPrintable(r.erreur));  // named by its path
    QCOMPARE(modeOf(temoin), mode_t(0600));
  }

  // chown to the current user goes through, and the set-user-ID and
  // set-group-ID bits it clears are given back, the item's and those inside;
  // to another user, an unprivileged user is refused and the run reports it.
  void chownReel_data() {
    QTest::addColumn<bool>("recursif");
    QTest::newRow("the folder and its contents") << true;
    QTest::newRow("one file") << false;
  }
  void chownReel() {
    QFETCH(bool, recursif);
    Arbre a("arbre");
    const QString f = a.fichier("f", 06755);
    const QString g = a.fichier("g", 02755);
    const QString h = a.fichier("h", 0644);
    const uid_t moi = ::geteuid();
    OptionsPerm o = options(recursif ? a.racine : f);
    o.sousRep = recursif;
    o.element.uid = moi + 1;  // as if another owned it: chown runs
    o.element.gid = ::getegid() + 1;
    o.possesseur = {platform::userName(moi), qint64(moi)};
    o.groupe = {platform::groupName(::getegid()), qint64(::getegid())};
    const auto r = executerListe(ChgtUsrGrpPerm(o), kJamais, {});
    QVERIFY2(r.succes, qPrintable(r.erreur));
    QCOMPARE(platform::readPermItem(f).uid, moi);
    QCOMPARE(modeOf(f), mode_t(06755));
    QCOMPARE(modeOf(g), mode_t(02755));
    QCOMPARE(modeOf(h), mode_t(0644));

    if (TestSupport::runningAsRoot()) return;
    o.possesseur = {QStringLiteral("root"), 0};
    o.groupe = {};
    o.cases.fixer(0, 0, Qt::Checked);
    const auto refus = executerListe(ChgtUsrGrpPerm(o), kJamais, {});
    QVERIFY(!refus.succes);
    QCOMPARE(refus.terminees, 0);
    QVERIFY(refus.ligneEchouee.contains("root"));
    QCOMPARE(platform::readPermItem(f).uid, moi);
    QCOMPARE(modeOf(f), mode_t(06755));
  }

  // Neither the programs nor the steps of the program's own reach through a
  // link inside the tree.
  void liensNonSuivis() {
    TempTree dehors;
    const QString cible = dehors.makeFile("cible");
    QVERIFY(TestSupport::setAttribute(cible, "user.garde"));
    QVERIFY(TestSupport::setfacl({"-m", "u:0:r", cible}));
    fixerMode(cible, 04444);
    const QString etatCible = QString::number(modeOf(cible), 8);
    Arbre a("arbre");
    a.fichier("f", 0444);
    a.lien("lien", cible);
    OptionsPerm o = options(a.racine);
    o.sousRep = o.deverrouiller = o.effXattrs = o.effAcl = true;
    o.element.uid += 1;  // chown to this user runs, over the tree
    o.possesseur = {platform::userName(::geteuid()), qint64(::geteuid())};
    o.cases.fixer(2, 1, Qt::Checked);  // o+w
    const auto r = executerListe(ChgtUsrGrpPerm(o), kJamais, a.visite());
    QVERIFY2(r.succes, qPrintable(r.erreur));
    QCOMPARE(modeOf(a.chemin("f")), mode_t(0646));  // unlocked, o+w
    QCOMPARE(QString::number(modeOf(cible), 8), etatCible);
    QCOMPARE(attributeNames(cible), (QStringList{"system.posix_acl_access", "user.garde"}));
  }

  // Once the run holds the item, what is put at its path meanwhile is never
  // changed: every command, programs included, acts on the item held (moved
  // away here). The swap happens when the run first asks for a stop, after
  // it took the item and before its first command.
  void echangeApresLaPrise_data() {
    QTest::addColumn<bool>("dossier");
    QTest::newRow("a folder") << true;
    QTest::newRow("a file") << false;
  }
  void echangeApresLaPrise() {
    QFETCH(bool, dossier);
    TempTree t;
    const QString x = dossier ? t.makeDir("x") : t.makeFile("x", "x");
    const QString dedans = dossier ? t.makeFile("x/dedans", "x") : QString();
    const QString ailleurs = t.makeDir("ailleurs");
    const QString ailleursDedans = t.makeFile("ailleurs/dedans", "y");
    for (const QString& p : {x, ailleurs}) fixerMode(p, 0700);
    for (const QString& p : {dedans, ailleursDedans})
      if (!p.isEmpty()) fixerMode(p, 0600);
    OptionsPerm o = options(x);
    o.sousRep = o.deverrouiller = o.effAcl = true;
    o.element.uid += 1;
    o.possesseur = {platform::userName(::geteuid()), qint64(::geteuid())};
    o.cases.fixer(2, 0, Qt::Checked);  // o+r
    bool echange = false, fait = false;
    const auto r = executerListe(ChgtUsrGrpPerm(o),
                                 [&] {
                                   if (!echange) {
                                     echange = true;
                                     fait = ::rename(QFile::encodeName(x).constData(),
                                                     QFile::encodeName(x + ".old").constData()) == 0 &&
                                            QFile::link(ailleurs, x);
                                   }
                                   return false;
                                 },
                                 parcoursArbre());
    QVERIFY(fait);
    QVERIFY2(r.succes, qPrintable(r.ligneEchouee + ": " + r.erreur));
    QCOMPARE(modeOf(ailleurs), mode_t(0700));
    QCOMPARE(modeOf(ailleursDedans), mode_t(0600));
    QCOMPARE(modeOf(x + ".old"), mode_t(0704));
    if (dossier) QCOMPARE(modeOf(x + ".old/dedans"), mode_t(0604));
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
      a->fichier("sub/setgid", 02750);
      a->lien("sub/lien", "../verrou");
      QVERIFY(TestSupport::setAttribute(a->racine, "user.a") && TestSupport::setAttribute(f, "user.b") && TestSupport::setAttribute(h, "user.c"));
      QVERIFY(TestSupport::setfacl({"-m", "u:0:rw", g}));
      QVERIFY(TestSupport::setfacl({"-m", "u:0:rwx", a->racine}));
      QVERIFY(TestSupport::setfacl({"-d", "-m", "u:0:rwx", a->racine}));
      fixerMode(f, 04555);
    }
    QCOMPARE(execute.etat(), copie.etat());
    const auto reglages = [recursif](const QString& racine) {
      OptionsPerm o = options(racine);
      o.sousRep = recursif;
      o.deverrouiller = o.effXattrs = o.effAcl = true;
      o.element.gid += 1;  // as if another group owned it: the group is changed
      o.groupe = {platform::groupName(::getegid()), qint64(::getegid())};
      o.cases = CasesPerm::indeterminees();
      o.cases.fixer(1, 1, Qt::Unchecked);  // g-w
      return o;
    };
    const auto r = executerListe(ChgtUsrGrpPerm(reglages(execute.racine)), kJamais, execute.visite());
    QVERIFY2(r.succes, qPrintable(r.erreur));
    const QString ligne = ChgtUsrGrpPerm(reglages(copie.racine)).formePressePapiers();
    QProcess sh;
    sh.start("/bin/bash", {"-c", ligne});
    QVERIFY(sh.waitForFinished(TestSupport::kAttenteMs));
    QVERIFY2(sh.exitCode() == 0, sh.readAll().constData());
    QCOMPARE(execute.etat(), copie.etat());
    QCOMPARE(modeOf(execute.chemin("verrou")), mode_t(recursif ? 04755 : 04555));
    QCOMPARE(modeOf(execute.chemin("sub/setgid")), mode_t(02750));
    QCOMPARE(execute.etat().value(""), QStringLiteral("755 "));
    QCOMPARE(execute.etat().value("sub/liste"), recursif ? QStringLiteral("640 ") : QStringLiteral("660 system.posix_acl_access"));
  }
};

QTEST_GUILESS_MAIN(TstBtmodExecution)
#include "tst_btmod_execution.moc"
