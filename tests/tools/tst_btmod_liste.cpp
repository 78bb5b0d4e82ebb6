// The permission command list: its entries, order and clause forms; the
// quoting of paths and account names, checked by a real shell; and the
// clauses checked against GNU chmod on real files, special bits kept.
#include <QProcess>

#include "platform/NameCodec.h"
#include "platform/ShellRunner.h"
#include "tests/support/IdentiteTest.h"
#include "tests/support/ItemBits.h"
#include "tests/support/TestSupport.h"
#include "tools/btmod/CasesPerm.h"
#include "tools/btmod/ListePerm.h"

// Registers Compte with Qt's meta-type system so addColumn<Compte> and QFETCH can carry it in data
// rows.
Q_DECLARE_METATYPE(Btmod::Compte)

using namespace Btmod;
using TestSupport::TempTree;
using TestSupport::modeOf;

namespace {
// Nine boxes written as three triplets "rwx": the letter for checked, "-" for
// unchecked, "." for indeterminate (as "rw-", "r-.", "..x").
CasesPerm cases(const QString& neuf) {
  CasesPerm c;
  for (int i = 0; i < 9; ++i) {
    const QChar ch = neuf.at(i);
    // Box i goes to class i/3 (0 u, 1 g, 2 o) and bit i%3 (0 r, 1 w, 2 x). For example, i=5 is
    // class 1, bit 2, the group execute box. Any character other than '.' or '-' counts as
    // checked, so the letter is not checked against its position.
    c.fixer(i / 3, i % 3, ch == u'.' ? Qt::PartiallyChecked : ch == u'-' ? Qt::Unchecked : Qt::Checked);
  }
  return c;
}

// The path holds a single quote, so every expected line exercises quoting. kP is its quoted form:
// close the quote, add an escaped quote, reopen.
const QString kChemin = QStringLiteral("/t/it's");
const QString kP = QStringLiteral("'/t/it'\\''s'");
// The xattr-clearing script is one quoted shell word followed by "sh ". With sh -c, "sh" becomes
// the script's $0 and the paths after it become the "for f" loop's arguments.
const QString kXattrScript = QStringLiteral(
    "'for f; do getfattr -h -m \"^(user|trusted|security)\\.\" -- \"$f\" | sed -n \"/^[^#]/p\" | "
    "while IFS= read -r a; do setfattr -h -x \"$a\" -- \"$f\" || exit; done || exit; done' sh ");

// What bash (the $'\\xHH' form is bash's) makes of a word: the bytes it hands to printf.
QByteArray parShell(const QString& mot) {
  QProcess sh;
  // The word is appended unquoted to the -c string. Bash does its own quote removal and $'...'
  // expansion, and printf %s writes the result as is, with no newline.
  sh.start(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), QStringLiteral("printf %s ") + mot});
  // A hung shell ends the wait after kAttenteMs. Whatever output has arrived is returned, so the
  // comparison fails instead of the test hanging.
  sh.waitForFinished(TestSupport::kAttenteMs);
  return sh.readAllStandardOutput();
}

// The recursive chown line: the items whose special bits chown clears one
// by one, given their mode back, then the rest.
QString chownRecursif(const QString& p, const QString& compte) {
  // The first find hands non-folders with a set-user-ID or set-group-ID bit (-perm /6000) to an
  // inline loop. For each item it reads the mode with stat, runs chown, then restores that mode.
  // The account is that script's $0. The second find's "-perm /6000 -o" skips those same items and
  // passes every other one to one batched chown.
  return "find " + p +
         " ! -type d -perm /6000 -exec sh -c 'for f; do m=$(stat -c %a -- \"$f\") && chown -h -- \"$0\" \"$f\" && "
         "chmod -- \"$m\" \"$f\" || exit; done' " +
         compte + " {} + && find " + p + " ! -type d -perm /6000 -o -exec chown -h -- " + compte + " {} +";
}

// The item of the lists: a path that is not read, owned by uid 1000 ("bob"),
// group 50 ("staff").
platform::PermItem element(const QString& chemin = kChemin, mode_t mode = 0644) {
  // ok is set and the path is never read, so the builders work from these fields alone. uid 1000
  // and gid 50 match the bob and staff accounts used in the rows.
  platform::PermItem e;
  e.ok = true;
  e.path = chemin;
  e.uid = 1000;
  e.owner = QStringLiteral("bob");
  e.gid = 50;
  e.group = QStringLiteral("staff");
  e.mode = mode;
  return e;
}
}  // namespace

class TstBtmodListe : public QObject {
  Q_OBJECT
 private slots:
  void clauseDUneClasse_data() {
    QTest::addColumn<int>("classe");
    QTest::addColumn<QString>("boites");  // the class's three boxes
    QTest::addColumn<QString>("clause");
    // An indeterminate box leaves its bit alone, so a class with all three indeterminate gives no
    // clause.
    QTest::newRow("all indeterminate: none") << 0 << "..." << "";
    QTest::newRow("read and write set, execute cleared") << 0 << "rw-" << "u+rw-x";
    QTest::newRow("all set") << 0 << "rwx" << "u+rwx";
    // An all-cleared class is written with '-' for each bit, never as "u=".
    QTest::newRow("all cleared: no bare '='") << 0 << "---" << "u-rwx";
    QTest::newRow("group read set, write cleared, execute left") << 1 << "r-." << "g+r-w";
    QTest::newRow("others: only execute cleared") << 2 << "..-" << "o-x";
    QTest::newRow("others: only write set") << 2 << ".w." << "o+w";
    QTest::newRow("group: read left, write and execute set") << 1 << ".wx" << "g+wx";
  }
  void clauseDUneClasse() {
    QFETCH(int, classe);
    QFETCH(QString, boites);
    QFETCH(QString, clause);
    QString neuf = QStringLiteral(".........");
    // Only the tested class's three boxes are filled; the other six stay indeterminate and add
    // nothing. For classe 1 and "r-.", the boxes become "...r-...." and the clause is "g+r-w".
    neuf.replace(3 * classe, 3, boites);
    QCOMPARE(RetCodePerm(classe, cases(neuf)), clause);
  }

  void listeDeCommandes_data() {
    QTest::addColumn<bool>("dossier");
    QTest::addColumn<bool>("sousRep");
    QTest::addColumn<bool>("deverr");
    QTest::addColumn<bool>("xattrs");
    QTest::addColumn<bool>("acl");
    QTest::addColumn<Compte>("possesseur");
    QTest::addColumn<Compte>("groupe");
    QTest::addColumn<int>("mode");  // the item's mode when chosen
    QTest::addColumn<QString>("boites");
    QTest::addColumn<QStringList>("lignes");
    QTest::addColumn<bool>("alerte");

    const QString tout = QStringLiteral(".........");
    const QString find = QStringLiteral("find ") + kP;
    // In these rows, garder on both sides produces no chown line at all.
    const Compte garder, bob{"bob", 1000}, staff{"staff", 50}, alice{"alice", 1001}, wheel{"wheel", 10};
    // On a file the unlock step and -R are left out even with their options set. All-indeterminate
    // boxes give no chmod, so only the xattr and ACL lines remain.
    QTest::newRow("a file with every option: no unlock, no -R, no message")
        << false << true << true << true << true << garder << garder << 0644 << tout
        << QStringList{"sh -c " + kXattrScript + kP, "setfacl -b " + kP} << false;
    // The expected order is: unlock (owner write on files, through find), xattrs on every
    // non-link, ACLs, chown, chmod. Boxes "rw-r-.--." give u+rw-x, g+r-w and o-rw, with the
    // indeterminate execute bits left out.
    QTest::newRow("a folder with every option, in order")
        << true << true << true << true << true << alice << wheel << 0755 << "rw-r-.--."
        << QStringList{find + " -type f -exec chmod u+w {} +",
                       find + " ! -type l -exec sh -c " + kXattrScript + "{} +", "setfacl -R -b " + kP,
                       chownRecursif(kP, "alice:wheel"), "chmod -R u+rw-x,g+r-w,o-rw " + kP}
        << false;
    // On a folder without recursion the unlock is dropped and the message flag is raised, while
    // the other asked steps stay.
    QTest::newRow("unlock on a folder without recursion: message, rest kept")
        << true << false << true << false << true << garder << garder << 0755 << tout
        << QStringList{"setfacl -b " + kP} << true;
    QTest::newRow("unlock on a folder without recursion alone: empty list")
        << true << false << true << false << false << garder << garder << 0755 << tout << QStringList{} << true;
    QTest::newRow("nothing asked: empty list")
        << true << true << false << false << false << garder << garder << 0755 << tout << QStringList{} << false;
    QTest::newRow("group alone: argument starts with ':'")
        << false << false << false << false << false << garder << wheel << 0644 << tout
        << QStringList{"chown :wheel " + kP} << false;
    QTest::newRow("owner alone: no ':'")
        << false << false << false << false << false << alice << garder << 0644 << tout
        << QStringList{"chown alice " + kP} << false;
    // Owner and group equal to the item's uid 1000 and gid 50 give no chown. "rw-r--r--" restates
    // 0644 as a full chmod clause.
    QTest::newRow("the item's own owner and group: no chown at all")
        << false << false << false << false << false << bob << staff << 0644 << "rw-r--r--"
        << QStringList{"chmod u+rw-x,g+r-wx,o+r-wx " + kP} << false;
    QTest::newRow("the item's own owner and group, recursive: no chown")
        << true << true << false << false << false << bob << staff << 0755 << tout << QStringList{} << false;
    QTest::newRow("owner the same, group changed: the group alone")
        << false << false << false << false << false << bob << wheel << 0644 << tout
        << QStringList{"chown :wheel " + kP} << false;
    // Compte{"bob"} has no number, so it matches the item's owner by name and is dropped. "Guest"
    // differs from "staff" and stays.
    QTest::newRow("a name without a number is compared by name")
        << false << false << false << false << false << Compte{"bob"} << Compte{"Guest"} << 0644 << tout
        << QStringList{"chown :Guest " + kP} << false;
    QTest::newRow("recursion box on a file: no -R")
        << false << true << false << false << false << alice << wheel << 0644 << "rwx......"
        << QStringList{"chown alice:wheel " + kP, "chmod u+rwx " + kP} << false;
    // The lost set-user-ID bit is given back by a chmod chained with "&&" on the same line as the
    // chown.
    QTest::newRow("set-user-ID file, new owner: the bit given back")
        << false << false << false << false << false << alice << garder << 04755 << tout
        << QStringList{"chown alice " + kP + " && chmod u+s " + kP} << false;
    QTest::newRow("both special bits, new group")
        << false << true << false << false << false << garder << wheel << 06755 << tout
        << QStringList{"chown :wheel " + kP + " && chmod u+s,g+s " + kP} << false;
    // For a folder no chmod follows the chown, even with set-group-ID in 02775.
    QTest::newRow("a folder keeps its bits through chown: nothing to give back")
        << true << false << false << false << false << alice << garder << 02775 << tout
        << QStringList{"chown alice " + kP} << false;
    QTest::newRow("folder without recursion: no -R")
        << true << false << false << false << false << garder << garder << 0755 << "---------"
        << QStringList{"chmod u-rwx,g-rwx,o-rwx " + kP} << false;
    QTest::newRow("classes u and o: one ','")
        << false << false << false << false << false << garder << garder << 0644 << "r.....--."
        << QStringList{"chmod u+r,o-rw " + kP} << false;
    QTest::newRow("one class: no ','") << false << false << false << false << false << garder << garder << 0644
                                       << "...r-x..." << QStringList{"chmod g+rx-w " + kP} << false;
    QTest::newRow("mode 754 read back restates the bits")
        << false << false << false << false << false << garder << garder << 0754 << "rwxr-xr--"
        << QStringList{"chmod u+rwx,g+rx-w,o+r-wx " + kP} << false;
    // The space in one name and the quote and non-ASCII letter in the other go through
    // citerCompte's quoting inside the recursive chown line.
    QTest::newRow("account names outside the safe set are quoted")
        << true << true << false << false << false << Compte{"ma rie", 1002} << Compte{"l'équipe", 60} << 0755
        << tout << QStringList{chownRecursif(kP, "'ma rie':'l'\\''équipe'")} << false;
    // The name holds bytes that are not UTF-8, so the chown line uses each account's number,
    // prefixed by '+'.
    const QString octets = platform::decodeName("bm\xff");
    QTest::newRow("account names that are not text: their numbers")
        << false << false << false << false << false << Compte{octets, 2101} << Compte{octets, 2201} << 0644 << tout
        << QStringList{"chown +2101:+2201 " + kP} << false;
  }
  void listeDeCommandes() {
    QFETCH(bool, dossier);
    QFETCH(bool, sousRep);
    QFETCH(bool, deverr);
    QFETCH(bool, xattrs);
    QFETCH(bool, acl);
    QFETCH(Compte, possesseur);
    QFETCH(Compte, groupe);
    QFETCH(int, mode);
    QFETCH(QString, boites);
    QFETCH(QStringList, lignes);
    QFETCH(bool, alerte);
    OptionsPerm o;
    // The mode set here is what the boxes are compared against. isFolder and o.dossier both come
    // from the same row flag.
    o.element = element(kChemin, mode_t(mode));
    o.element.isFolder = dossier;
    o.dossier = dossier;
    o.sousRep = sousRep;
    o.deverrouiller = deverr;
    o.effXattrs = xattrs;
    o.effAcl = acl;
    o.possesseur = possesseur;
    o.groupe = groupe;
    o.cases = cases(boites);
    const ListePerm liste = ChgtUsrGrpPerm(o);
    QStringList obtenues;
    // Only each command's printed line is compared here; program and arguments are checked in
    // commandesAExecuter.
    for (const CommandePerm& c : liste.commandes) obtenues << c.ligne;
    QCOMPARE(obtenues, lignes);
    QCOMPARE(liste.deverrouillageSansSousRep, alerte);
    QCOMPARE(liste.estVide(), lignes.isEmpty());
    // The clipboard form joins the lines with " && ", which gives "" for an empty list.
    QCOMPARE(liste.formePressePapiers(), lignes.join(" && "));
    QCOMPARE(liste.chemin, kChemin);
  }

  // What runs: programs with "--" before their operands and accounts by
  // number; the item is added by the run (held, never its path). The three
  // other steps done by the program on the item.
  void commandesAExecuter() {
    OptionsPerm o;
    o.element = element(QStringLiteral("/t/d"), 0755);
    // The list must carry this identity so the run can check it still acts on the same item.
    o.element.identity = TestSupport::identiteFictive(7, 42);
    o.dossier = o.sousRep = o.deverrouiller = o.effXattrs = o.effAcl = true;
    o.possesseur = {QStringLiteral("ma rie"), 1002};
    o.groupe = {QStringLiteral("Guest")};  // no number: its name
    o.cases = cases("rw-......");
    const ListePerm liste = ChgtUsrGrpPerm(o);
    QCOMPARE(liste.chemin, QStringLiteral("/t/d"));
    QVERIFY(liste.element.matches(TestSupport::identiteFictive(7, 42)));
    // Five commands: the three steps the program does itself, then chown, then chmod.
    QCOMPARE(liste.commandes.size(), 5);
    const QList<platform::PermStep> etapes{platform::PermStep::Unlock, platform::PermStep::ClearXattrs,
                                           platform::PermStep::ClearAccessLists};
    for (int i = 0; i < 3; ++i) {
      const CommandePerm& c = liste.commandes[i];
      // Each internal step has no external program and is recursive, because dossier and sousRep
      // are both set.
      QCOMPARE(c.etape, std::optional(etapes[i]));
      QVERIFY(c.programme.isEmpty());
      QVERIFY(c.recursif);
    }
    const CommandePerm& chown = liste.commandes[3];
    QCOMPARE(chown.programme, QStringLiteral("chown"));
    // The owner goes by number as "+1002" because it has one, and the group by name because it has
    // none. "--" ends the options, and no path follows because the run adds the item itself.
    QCOMPARE(chown.arguments, (QStringList{"-R", "-P", "--", "+1002:Guest"}));
    QVERIFY(chown.parLeDedans && chown.garderBitsSpeciaux && chown.recursif);
    const CommandePerm& chmod = liste.commandes[4];
    QCOMPARE(chmod.programme, QStringLiteral("chmod"));
    QCOMPARE(chmod.arguments, (QStringList{"-R", "--", "u+rw-x"}));
    // Here only chown carries the parLeDedans and garderBitsSpeciaux flags.
    QVERIFY(!chmod.parLeDedans && !chmod.garderBitsSpeciaux);

    // Clearing dossier alone drops the unlock step (five commands become four), removes -R, and
    // moves chown and chmod to indexes 2 and 3.
    o.dossier = false;
    const ListePerm fichier = ChgtUsrGrpPerm(o);
    QCOMPARE(fichier.commandes.size(), 4);
    QVERIFY(!fichier.commandes[0].recursif);
    QCOMPARE(fichier.commandes[2].arguments, (QStringList{"--", "+1002:Guest"}));
    // Without recursion chown loses parLeDedans but keeps garderBitsSpeciaux, matching the file
    // rows where set-user-ID is given back.
    QVERIFY(!fichier.commandes[2].parLeDedans && fichier.commandes[2].garderBitsSpeciaux);
    QCOMPARE(fichier.commandes[3].arguments, (QStringList{"--", "u+rw-x"}));
  }

  void citations_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("chemin");  // citerChemin
    QTest::addColumn<QString>("compte");  // citerCompte
    // Every character stays inside single quotes except the quote itself, which is written as
    // '\''.
    QTest::newRow("single quote") << "/a/it's" << "'/a/it'\\''s'" << "'/a/it'\\''s'";
    QTest::newRow("plain") << "/plain" << "'/plain'" << "'/plain'";
    // An account name such as x.y_z-1 is left bare by citerCompte, while citerChemin quotes every
    // path in these rows.
    QTest::newRow("safe account") << "x.y_z-1" << "'x.y_z-1'" << "x.y_z-1";
    QTest::newRow("space") << "ma rie" << "'ma rie'" << "'ma rie'";
    QTest::newRow("shell characters") << "$(id)`x`;&|<>*\"\\" << "'$(id)`x`;&|<>*\"\\'"
                                      << "'$(id)`x`;&|<>*\"\\'";
    QTest::newRow("non-ASCII letter") << "josé" << "'josé'" << "'josé'";
    QTest::newRow("quotes only") << "''" << "''\\'''\\'''" << "''\\'''\\'''";
    // A line end stays literal inside single quotes.
    QTest::newRow("line end") << "a\nb" << "'a\nb'" << "'a\nb'";
    // Bytes that are not UTF-8: bash's form, next to the quoted text.
    const auto octets = [](const char* b) { return platform::decodeName(QByteArray(b)); };
    // Bytes that are not UTF-8 leave the single quotes and are written in bash's $'\xHH' form, one
    // escape per byte, with quoted text resumed after them.
    QTest::newRow("bytes inside") << octets("/t/\xff\xfe" "nonutf") << "'/t/'$'\\xff\\xfe''nonutf'"
                                  << "'/t/'$'\\xff\\xfe''nonutf'";
    QTest::newRow("bytes first and last, quote between")
        << octets("\x80it's\xc3") << "$'\\x80''it'\\''s'$'\\xc3'" << "$'\\x80''it'\\''s'$'\\xc3'";
    // Hex letters right after an escaped byte are kept outside the $'...' word, in their own
    // single quotes.
    QTest::newRow("a byte then hex letters") << octets("\xe9" "abc") << "$'\\xe9''abc'" << "$'\\xe9''abc'";
  }
  void citations() {
    QFETCH(QString, texte);
    QFETCH(QString, chemin);
    QFETCH(QString, compte);
    QCOMPARE(citerChemin(texte), chemin);
    QCOMPARE(citerCompte(texte), compte);
    // bash reads both forms back as the very bytes.
    QCOMPARE(parShell(chemin), platform::encodeName(texte));
    QCOMPARE(parShell(compte), platform::encodeName(texte));
    // estTexte is expected false exactly when the quoted path needed a $'...' part.
    QCOMPARE(estTexte(texte), !chemin.contains("$'"));
  }

  void casesDUnMode() {
    QCOMPARE(CasesPerm::depuisMode(0754), cases("rwxr-xr--"));
    // The 04000 bit appears in none of the nine boxes.
    QCOMPARE(CasesPerm::depuisMode(04000 | 0754), cases("rwxr-xr--"));  // special bits not shown
    QCOMPARE(CasesPerm::depuisMode(0), cases("---------"));
    QCOMPARE(CasesPerm::indeterminees(), cases("........."));
    // A fresh OptionsPerm starts with every box indeterminate, so nothing changes unless asked.
    QCOMPARE(OptionsPerm().cases, CasesPerm::indeterminees());
  }

  // Every state of one class's boxes, given to GNU chmod on a real file with
  // set-user-ID, set-group-ID and sticky bits: the asked bits change, the
  // others and the special bits stay.
  void gnuChmodGardeLesBitsSpeciaux_data() {
    QTest::addColumn<int>("classe");
    QTest::addColumn<QString>("boites");
    // Each bit takes one of three states: '.' leave, '-' clear, '+' set, where '+' is written as
    // the bit's letter.
    const QString etats = QStringLiteral(".-+");
    for (int classe = 0; classe < 3; ++classe)
      for (int n = 0; n < 27; ++n) {
        QString b;
        // k holds n's remaining base-3 digits: the lowest picks r's state, the next w's, the last
        // x's. For example, n=5 has digits 2, 1, 0 and gives "r-.".
        for (int bit = 0, k = n; bit < 3; ++bit, k /= 3)
          b += etats[k % 3] == u'+' ? QChar(u"rwx"[bit]) : etats[k % 3];
        // Rows are named like "g r-.", giving 81 rows over u, g and o.
        QTest::addRow("%c %s", "ugo"[classe], qPrintable(b)) << classe << b;
      }
  }
  void gnuChmodGardeLesBitsSpeciaux() {
    QFETCH(int, classe);
    QFETCH(QString, boites);
    TempTree t;
    const QString f = t.makeFile("f");
    // 07654 sets all three special bits and a mix of permission bits. A lost special bit or a
    // changed unasked bit both show in the final comparison.
    const mode_t depart = 07654;
    QVERIFY(TestSupport::setMode(f, depart));
    QCOMPARE(modeOf(f), depart);
    QString neuf = QStringLiteral(".........");
    neuf.replace(3 * classe, 3, boites);
    const QString clause = RetCodePerm(classe, cases(neuf));
    mode_t attendu = depart;
    for (int bit = 0; bit < 3; ++bit) {
      // 0400 is the owner read bit, and shifting right by 3*classe+bit walks through w, x and the
      // next classes. For example, classe 1, bit 2 gives 0400>>5 = 010, group execute.
      const mode_t m = mode_t(0400) >> (3 * classe + bit);
      if (boites[bit] == u'-') attendu &= ~m;
      else if (boites[bit] != u'.') attendu |= m;
    }
    // An all-indeterminate class gives no clause, so chmod is not run and the mode must stay
    // 07654.
    if (!clause.isEmpty()) {
      const auto r = platform::runCommand("chmod", {"--", clause, f});
      QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    }
    QCOMPARE(modeOf(f), attendu);
  }

  // The whole clause of a window read from a set-user-ID 4755 file, on a
  // folder with set-group-ID and sticky bits too.
  void clausesCompletesSurDossierEtFichier() {
    TempTree t;
    const QString f = t.makeFile("f");
    const QString d = t.makeDir("d");
    QVERIFY(TestSupport::setMode(f, 04755));
    QVERIFY(TestSupport::setMode(d, 03775));
    OptionsPerm o;
    // Boxes read from 0755 hold no special bits, so the clauses only set and clear rwx bits.
    o.cases = CasesPerm::depuisMode(0755);
    QString mode;
    for (int classe = 0; classe < 3; ++classe) mode += (classe ? "," : "") + RetCodePerm(classe, o.cases);
    QCOMPARE(mode, QStringLiteral("u+rwx,g+rx-w,o+rx-w"));
    QCOMPARE(platform::runCommand("chmod", {"--", mode, f, d}).exitCode, 0);
    // The file keeps set-user-ID at 04755. The folder keeps set-group-ID and sticky while its
    // group write is cleared, going from 03775 to 03755.
    QCOMPARE(modeOf(f), mode_t(04755));
    QCOMPARE(modeOf(d), mode_t(03755));
  }
};

// Runs the tests without a GUI application; only processes and files are used.
QTEST_GUILESS_MAIN(TstBtmodListe)
#include "tst_btmod_liste.moc"
