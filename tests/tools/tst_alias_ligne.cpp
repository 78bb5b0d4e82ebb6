// The alias list line and the decisions of an alias run, as tables: the
// codec (with the names the file cannot carry), the inside test on one
// canonical root, what memorising and restoring do with one link, and the
// parsed list.
#include "tests/support/IdentiteTest.h"
#include "tests/support/TestSupport.h"
#include "tools/aldoss/AliasDecision.h"
#include "tools/aldoss/AliasLigne.h"
#include "tools/aldoss/ListeAlias.h"

using AliasDecision::LienVu;
// Lets LienVu values fill a QTest data column.
Q_DECLARE_METATYPE(AliasDecision::LienVu)

namespace {
// Rows compare results through value_or(Casse), so a row expecting this text expects an empty
// optional.
const QString Casse = QStringLiteral("<none>");
const QString Octet = QString(QChar(char16_t(0xDCE9)));  // the byte 0xE9 of a name that is not UTF-8

// Identities of the tests: one per path, unless a test says otherwise.
platform::ItemIdentity id(const QString& chemin) { return TestSupport::identiteFictive(1, qHash(chemin)); }

// Resolves every relative path below "/n/P".
platform::ItemIdentity accepte(QStringView relatif) {
  // Every listed target resolves in ListeAlias::ajouterLigne: its path below "/n/P" gets the
  // per-path identity.
  return id(AliasLigne::absolu(u"/n/P", relatif));
}

// A link whose current target is `cible` ("" : broken); `idCible` gives its
// identity when it is not the target's own.
LienVu lien(const QString& chemin, const QString& cible, bool cibleDossier, bool estLien = true,
            bool estDossier = false, const QString& idCible = {}) {
  LienVu l;
  l.chemin = chemin;
  // The name is what follows the last '/'.
  l.nom = chemin.mid(chemin.lastIndexOf('/') + 1);
  l.estLien = estLien;
  l.estDossier = estDossier;
  // The target is read through a function when the decision asks for it; an empty target makes it
  // return nullopt, a broken link.
  l.cible = [cible, cibleDossier]() -> std::optional<platform::CibleLien> {
    if (cible.isEmpty()) return std::nullopt;
    return platform::CibleLien{cible, cibleDossier};
  };
  // A broken link has no target identity; otherwise the identity comes from the target's path, or
  // from idCible to show the same file reached under another path.
  if (!cible.isEmpty()) l.idCible = id(idCible.isEmpty() ? cible : idCible);
  return l;
}
}  // namespace

class TstAliasLigne : public QObject {
  Q_OBJECT
 private slots:
  // '/' becomes ':' in the file; a name holding ':', a tab, a line end, or something that cannot
  // be written as UTF-8 has no field, so the result is empty.
  void versFichier_data() {
    QTest::addColumn<QString>("relatif");
    QTest::addColumn<QString>("champ");
    QTest::newRow("file") << "/2023/Best.lnk" << ":2023:Best.lnk";
    QTest::newRow("folder") << "/Albums/" << ":Albums:";
    QTest::newRow("the chosen folder") << "/" << ":";
    QTest::newRow("backslash is a plain character here") << "/a\\b" << ":a\\b";
    QTest::newRow("accents and emoji") << "/été/\U0001F600" << ":été:\U0001F600";
    QTest::newRow("colon in a name") << "/a:b/c" << Casse;
    QTest::newRow("tab") << "/a\tb" << Casse;
    QTest::newRow("cr") << "/a\rb" << Casse;
    QTest::newRow("lf") << "/d\n/c" << Casse;
    QTest::newRow("byte not UTF-8") << "/caf" + Octet << Casse;
    QTest::newRow("lone high surrogate") << "/a" + QString(QChar(char16_t(0xD83D))) << Casse;
  }
  void versFichier() {
    QFETCH(QString, relatif);
    QFETCH(QString, champ);
    const auto r = AliasLigne::versFichier(relatif);
    QCOMPARE(r.value_or(Casse), champ);
    // Every field that was written reads back to the same relative path.
    if (r) QCOMPARE(AliasLigne::depuisFichier(*r), relatif);
  }

  void ligne() {
    // A line is the link's field, a tab, then the target's field; it fails when either side cannot
    // be written.
    QCOMPARE(AliasLigne::ligne(u"/2023/Best.lnk", u"/Albums/").value_or(Casse), QString(":2023:Best.lnk\t:Albums:"));
    QVERIFY(!AliasLigne::ligne(u"/ok", u"/a:b"));
    QVERIFY(!AliasLigne::ligne(u"/a\tb", u"/ok"));
  }

  // Fields are cut at tabs: a line without a tab has an empty target, and a third field is
  // ignored. A lone ":" is the chosen folder, "/".
  void decouper_data() {
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<QString>("lien");
    QTest::addColumn<QString>("cible");
    QTest::newRow("two fields") << ":2023:Best.lnk\t:Albums:" << "/2023/Best.lnk" << "/Albums/";
    QTest::newRow("no tab") << ":a:b" << "/a/b" << "";
    QTest::newRow("third field ignored") << ":a\t:b\t:c" << "/a" << "/b";
    QTest::newRow("the chosen folder") << ":l\t:" << "/l" << "/";
    QTest::newRow("empty line") << "" << "" << "";
    QTest::newRow("tab only") << "\t" << "" << "";
    QTest::newRow("list from another system") << ":Photos:Best.lnk\t:Albums:2023:" << "/Photos/Best.lnk"
        << "/Albums/2023/";
  }
  void decouper() {
    QFETCH(QString, ligne);
    QFETCH(QString, lien);
    QFETCH(QString, cible);
    const AliasLigne::Champs c = AliasLigne::decouper(ligne);
    QCOMPARE(c.lien, lien);
    QCOMPARE(c.cible, cible);
  }

  // The relative path keeps a leading '/' and gains a trailing '/' for folders. The root counts
  // only when followed by '/' or the path's end, so "Photos 2023" and "PhotosX" stay outside; the
  // system root contains every path.
  void dedans_data() {
    QTest::addColumn<QString>("racine");
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<bool>("dossier");
    QTest::addColumn<QString>("relatif");
    QTest::newRow("below") << "/x/Photos" << "/x/Photos/a/b" << false << "/a/b";
    QTest::newRow("folder below") << "/x/Photos" << "/x/Photos/a" << true << "/a/";
    QTest::newRow("the root itself") << "/x/Photos" << "/x/Photos" << true << "/";
    QTest::newRow("sibling sharing the prefix") << "/x/Photos" << "/x/Photos 2023/a" << false << Casse;
    QTest::newRow("sibling glued to the prefix") << "/x/Photos" << "/x/PhotosX" << true << Casse;
    QTest::newRow("parent") << "/x/Photos" << "/x" << true << Casse;
    QTest::newRow("elsewhere") << "/x/Photos" << "/y/Photos/a" << false << Casse;
    QTest::newRow("root of the system") << "/" << "/a/b" << false << "/a/b";
    QTest::newRow("root of the system itself") << "/" << "/" << true << "/";
  }
  void dedans() {
    QFETCH(QString, racine);
    QFETCH(QString, chemin);
    QFETCH(bool, dossier);
    QFETCH(QString, relatif);
    QCOMPARE(AliasLigne::relatifDedans(racine, chemin, dossier).value_or(Casse), relatif);
  }

  // Joins root and relative path and drops the trailing '/'; "/" as relative path gives the root
  // itself, and a "/" root is not doubled.
  void absolu() {
    QCOMPARE(AliasLigne::absolu(u"/x/P", u"/"), QString("/x/P"));
    QCOMPARE(AliasLigne::absolu(u"/x/P", u"/a/b/"), QString("/x/P/a/b"));
    QCOMPARE(AliasLigne::absolu(u"/", u"/a"), QString("/a"));
    QCOMPARE(AliasLigne::absolu(u"/", u"/"), QString("/"));
  }

  // Each row gives the chosen folder, the link, whether the check is on, the expected line and the
  // report line. Reports start with " • ", then codes, then tab-separated paths, folder targets
  // ending with '/'. In these rows #M2 goes with broken links and plain items named .lnk, #M3 with
  // targets outside the folder, #M4 with a name without .lnk when the check is on, and #M5 with
  // names that cannot be written; "outside, no .lnk" carries both #M3 and #M4.
  void memoriser_data() {
    QTest::addColumn<QString>("racine");
    QTest::addColumn<LienVu>("l");
    QTest::addColumn<bool>("vrif");
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<QString>("rapport");
    const QString R = "/r/Photos";
    const QString b = " \u2022 ";
    QTest::newRow("inside, folder target") << R << lien(R + "/2023/Best.lnk", R + "/Albums", true) << true
        << ":2023:Best.lnk\t:Albums:" << "";
    QTest::newRow("inside, file target") << R << lien(R + "/l", R + "/doc.txt", false) << false << ":l\t:doc.txt" << "";
    QTest::newRow("inside, no .lnk, check on") << R << lien(R + "/a/l", R + "/b", true) << true << ":a:l\t:b:"
        << b + "#M4\t" + R + "/a/l\t" + R + "/b/";
    QTest::newRow("inside, no .lnk, check off") << R << lien(R + "/a/l", R + "/b", true) << false << ":a:l\t:b:" << "";
    QTest::newRow("to the chosen folder") << R << lien(R + "/a/l.lnk", R, true) << true << ":a:l.lnk\t:" << "";
    QTest::newRow("sibling sharing the prefix") << R << lien(R + "/l.lnk", "/r/Photos 2023/x", false) << true << Casse
        << b + "#M3\t" + R + "/l.lnk\t/r/Photos 2023/x";
    QTest::newRow("outside, no .lnk") << R << lien(R + "/l", "/etc", true) << true << Casse
        << b + "#M3 #M4\t" + R + "/l\t/etc/";
    QTest::newRow("broken") << R << lien(R + "/l.lnk", "", false) << true << Casse << b + "#M2\t" + R + "/l.lnk";
    QTest::newRow("broken, no .lnk") << R << lien(R + "/l", "", false) << true << Casse << b + "#M2 #M4\t" + R + "/l";
    QTest::newRow("file named .lnk") << R << lien(R + "/f.lnk", "", false, false) << true << Casse
        << b + "#M2\t" + R + "/f.lnk";
    QTest::newRow("folder named .lnk") << R << lien(R + "/d.lnk", "", false, false, true) << true << Casse
        << b + "#M2\t" + R + "/d.lnk/";
    QTest::newRow("colon in the link's name") << R << lien(R + "/a:b", R + "/t", false) << true << Casse
        << b + "#M5\t" + R + "/a:b";
    QTest::newRow("tab in the target's folder") << R << lien(R + "/l", R + "/x\ty/t", false) << true << Casse
        << b + "#M5\t" + R + "/l";
    QTest::newRow("line break in a folder") << R << lien(R + "/a\nb/l", R + "/t", false) << false << Casse
        << b + "#M5\t" + R + "/a\nb/l";
    QTest::newRow("byte not UTF-8") << R << lien(R + "/caf" + Octet, R + "/t", false) << false << Casse
        << b + "#M5\t" + R + "/caf" + Octet;
    // With the system root chosen, every target is inside.
    QTest::newRow("root of the system chosen") << "/" << lien("/a/l", "/b", true) << false << ":a:l\t:b:" << "";
  }
  void memoriser() {
    QFETCH(QString, racine);
    QFETCH(LienVu, l);
    QFETCH(bool, vrif);
    QFETCH(QString, ligne);
    QFETCH(QString, rapport);
    const AliasDecision::Memorisation m = AliasDecision::memoriser(racine, l, vrif);
    QCOMPARE(m.ligne.value_or(Casse), ligne);
    QCOMPARE(m.rapport, rapport);
  }

  // Decisions against the five lines listed in restaurer, all resolved below "/n/P". For example,
  // "elsewhere, listed": the link points to /o/P/dir, but the list names ":dir:", so the decision
  // is to recreate it towards /n/P/dir, and the question names the link and "/n/P/dir/". Unlisted
  // links only give a report line (#R3 broken, #R6 elsewhere).
  void restaurer_data() {
    QTest::addColumn<LienVu>("l");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("rapport");
    QTest::addColumn<QString>("cible");
    QTest::addColumn<QString>("question");
    const QString R = "/n/P";
    const QString b = " \u2022 ";
    const int rien = int(AliasDecision::Action::Rien), rapport = int(AliasDecision::Action::Rapport),
              recreer = int(AliasDecision::Action::Recreer);
    QTest::newRow("right") << lien(R + "/a/ok.lnk", R + "/t1", false) << rien << "" << "" << "";
    QTest::newRow("broken, listed") << lien(R + "/a/casse", "", false) << recreer << b + "#R4\t" + R + "/a/casse"
        << R + "/t1" << R + "/a/casse\n" + R + "/t1";
    QTest::newRow("elsewhere, listed") << lien(R + "/a/ailleurs", "/o/P/dir", true) << recreer
        << b + "#R7\t" + R + "/a/ailleurs\t/o/P/dir/" << R + "/dir" << R + "/a/ailleurs\n" + R + "/dir/";
    QTest::newRow("to the old chosen folder") << lien(R + "/racine", "/o/P", true) << recreer
        << b + "#R7\t" + R + "/racine\t/o/P/" << R << R + "/racine\n" + R + "/";
    QTest::newRow("to the chosen folder") << lien(R + "/racine", R, true) << rien << "" << "" << "";
    QTest::newRow("broken, not listed") << lien(R + "/x", "", false) << rapport << b + "#R3\t" + R + "/x" << "" << "";
    QTest::newRow("not listed") << lien(R + "/y", "/etc", true) << rapport << b + "#R6\t" + R + "/y\t/etc/" << "" << "";
    QTest::newRow("listed file named .lnk") << lien(R + "/f.lnk", "", false, false) << recreer
        << b + "#R4\t" + R + "/f.lnk" << R + "/t1" << R + "/f.lnk\n" + R + "/t1";
    // The identity matches the listed target, but the path does not, and the link is still
    // recreated.
    QTest::newRow("the same file through another path (hard link)")
        << lien(R + "/a/ok.lnk", "/o/P/t1", false, true, false, R + "/t1") << recreer
        << b + "#R7\t" + R + "/a/ok.lnk\t/o/P/t1" << R + "/t1" << R + "/a/ok.lnk\n" + R + "/t1";
  }
  void restaurer() {
    QFETCH(LienVu, l);
    QFETCH(int, action);
    QFETCH(QString, rapport);
    QFETCH(QString, cible);
    QFETCH(QString, question);
    ListeAlias liste;
    // Each of the five lines must be accepted with no report line.
    for (const char* ligne : {":a:ok.lnk\t:t1", ":a:casse\t:t1", ":a:ailleurs\t:dir:", ":racine\t:", ":f.lnk\t:t1"})
      QVERIFY(liste.ajouterLigne(QString(ligne), accepte).isEmpty());
    const AliasDecision::Restauration r = AliasDecision::restaurer(u"/n/P", l, liste);
    QCOMPARE(int(r.action), action);
    QCOMPARE(r.cible, cible);
    // Without a recreation, the report comes with the decision; with one, ligneEchec builds it.
    if (r.action != AliasDecision::Action::Recreer) {
      QCOMPARE(r.rapport, rapport);
      return;
    }
    QCOMPARE(AliasDecision::ligneEchec(l, r), rapport);
    QCOMPARE(AliasDecision::question(l, r), question);
    // The link's path with "/n/P", four characters, removed.
    QCOMPARE(r.relLien, l.chemin.mid(4));
  }

  void liste() {
    ListeAlias liste;
    QStringList resolus;
    // Records each path it is asked for; only paths starting with "/ok", and "/" itself, resolve
    // to an identity.
    const auto resoudre = [&](QStringView r) -> platform::ItemIdentity {
      resolus.append(r.toString());
      if (r.startsWith(u"/ok") || r == u"/") return id(r.toString());
      return {};
    };
    QCOMPARE(liste.ajouterLigne(u":ok1\t:ok", resoudre), QString());
    // A link listed twice keeps its first target, "/ok", checked below.
    QCOMPARE(liste.ajouterLigne(u":ok1\t:ok2", resoudre), QString());  // listed twice: the first stays
    QCOMPARE(liste.ajouterLigne(u":ok3:\t:", resoudre), QString());
    // An empty line and a tab-only line are skipped without any report line.
    QCOMPARE(liste.ajouterLigne(u"", resoudre), QString());
    QCOMPARE(liste.ajouterLigne(u"\t", resoudre), QString());
    // A missing target field gives an #R2 line with an empty target.
    QCOMPARE(liste.ajouterLigne(u":ok4", resoudre), QString(" \u2022 #R2\t/ok4\t"));
    // The link's path does not resolve here, so the line is refused with #R2.
    QCOMPARE(liste.ajouterLigne(u":non\t:ok", resoudre), QString(" \u2022 #R2\t/non\t/ok"));
    // The empty name between the two colons shows as "//" in the report line.
    QCOMPARE(liste.ajouterLigne(u":ok5\t:a::b", resoudre), QString(" \u2022 #R2\t/ok5\t/a//b"));
    // Only /ok1 and /ok3 were kept.
    QCOMPARE(liste.taille(), 2);
    QCOMPARE(liste.entree("/ok1")->cible, QString("/ok"));
    QVERIFY(liste.entree("/ok1")->id.matches(id("/ok")));
    QCOMPARE(liste.entree("/ok3")->cible, QString("/"));
    QVERIFY(!liste.entree("/ok4"));
    // One target named on many lines in a row is resolved once.
    resolus.clear();
    for (const char* l : {":ok6\t:okc", ":ok7\t:okc", ":ok8\t:okc"}) liste.ajouterLigne(QString(l), resoudre);
    // The link is resolved before its target, and the target /okc, repeated on three lines in a
    // row, is asked only on the first.
    QCOMPARE(resolus, (QStringList{"/ok6", "/okc", "/ok7", "/ok8"}));
  }
};

QTEST_GUILESS_MAIN(TstAliasLigne)
#include "tst_alias_ligne.moc"
