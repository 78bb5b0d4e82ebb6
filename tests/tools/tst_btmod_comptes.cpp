// The owner and group lists: their order from fixed account lists, the uid
// range of regular accounts read from login.defs, and the account source.
#include <sys/stat.h>

#include "platform/Accounts.h"
#include "platform/NameCodec.h"
#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "tools/btmod/ListesComptes.h"

using namespace Btmod;
using TestSupport::TempTree;

namespace {
Seams::SystemAccounts comptes(const QList<Seams::SystemAccounts::User>& users, const QStringList& groups = {},
                              qint64 uidMin = 1000, qint64 uidMax = 60000) {
  Seams::SystemAccounts c;
  c.users = users;
  for (const QString& g : groups) c.groups.append({g, 100 + c.groups.size()});  // gids in the order given
  c.uidMin = uidMin;
  c.uidMax = uidMax;
  return c;
}
}  // namespace

class TstBtmodComptes : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { Seams::resetAll(); }

  void ordreDesPossesseurs() {
    const auto l = CreerPopupM(comptes({{"zed", 60000},
                                        {"daemon", 1},
                                        {"_mbsetup", 250},
                                        {"bob", 1001},
                                        {"nobody", 65534},
                                        {"root", 0},
                                        {"alice", 1000},
                                        {"over", 60001},
                                        {"-rf", 1002},
                                        {"_amavisd", 83},
                                        {"alice", 1000},  // a second database repeats her
                                        {"Carl", 1500},
                                        {"Guest", 201},  // a real Guest account: listed once
                                        {"adm", 3}}));
    QCOMPARE(l.TabUsers, (QStringList{"Carl", "alice", "bob", "zed",  // regular accounts, sorted
                                      "root", "Guest",                // then these two
                                      "adm", "daemon", "nobody", "over",  // the other users, sorted
                                      "_amavisd", "_mbsetup"}));      // the "_" users, sorted
    QVERIFY(!l.rootParmiReguliers);
    QVERIFY(!l.guestParmiReguliers);
    // Each row knows its account's number; a name given twice keeps the first one's.
    QCOMPARE(l.IdsUsers, (QList<qint64>{1500, 1000, 1001, 60000, 0, 201, 3, 1, 65534, 60001, 83, 250}));
  }

  // Names are bytes: one that is not UTF-8 is a name of its own, never the
  // name its text form would spell, and keeps its number.
  void nomsQuiNeSontPasDuTexte() {
    const QString octet = platform::decodeName(QByteArray("bm\xff"));
    const QString remplace = QString::fromUtf8("bm\xEF\xBF\xBD");  // what a lossy decoding makes of it
    const auto l = CreerPopupM(comptes({{remplace, 2102}, {octet, 2101}}, {octet, remplace}));
    QCOMPARE(l.TabUsers.size(), 4);
    QCOMPARE(rangeeCompte(l.TabUsers, octet), 1 + int(l.TabUsers.indexOf(octet)));
    QCOMPARE(l.IdsUsers[l.TabUsers.indexOf(octet)], qint64(2101));
    QCOMPARE(l.IdsUsers[l.TabUsers.indexOf(remplace)], qint64(2102));
    QCOMPARE(platform::encodeName(l.TabUsers[l.TabUsers.indexOf(octet)]), QByteArray("bm\xff"));
    QCOMPARE(l.IdsGroups[l.TabGroups.indexOf(octet)], qint64(100));
    QCOMPARE(l.IdsGroups[l.TabGroups.indexOf(remplace)], qint64(101));
  }

  // 65534 is never a regular account, even inside a wide range; root and
  // Guest inside the range stay in the first block, once.
  void plageEtNomsReserves() {
    const auto l = CreerPopupM(comptes({{"nobody", 65534}, {"Guest", 2000}, {"root", 0}, {"ann", 70000}}, {}, 0,
                                       100000));
    QCOMPARE(l.TabUsers, (QStringList{"Guest", "ann", "root", "nobody"}));
    QCOMPARE(l.IdsUsers, (QList<qint64>{2000, 70000, 0, 65534}));
    QVERIFY(l.rootParmiReguliers);
    QVERIFY(l.guestParmiReguliers);
  }

  void listesVides() {
    const auto l = CreerPopupM({});
    QCOMPARE(l.TabUsers, (QStringList{"root", "Guest"}));
    QCOMPARE(l.IdsUsers, (QList<qint64>{-1, -1}));  // no account has them
    QVERIFY(l.TabGroups.isEmpty());
  }

  void ordreDesGroupes() {
    const auto l = CreerPopupM(comptes({}, {"staff", "_www", "-x", "adm", "staff", "_appserver", "Zeta", "wheel"}));
    QCOMPARE(l.TabGroups, (QStringList{"Zeta", "adm", "staff", "wheel", "_appserver", "_www"}));
    QCOMPARE(l.IdsGroups, (QList<qint64>{106, 103, 100, 107, 105, 101}));
  }

  void rangees() {
    const QStringList tab{"alice", "bob", "alice"};
    QCOMPARE(rangeeCompte(tab, "alice"), 1);
    QCOMPARE(rangeeCompte(tab, "bob"), 2);
    QCOMPARE(rangeeCompte(tab, "carol"), 0);
    QCOMPARE(rangeeCompte(tab, "Alice"), 0);  // names are case-sensitive
    QCOMPARE(rangeeGarder(), QString::fromUtf8("\u29BB----------"));
  }

  void plageDeLoginDefs_data() {
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<qint64>("min");
    QTest::addColumn<qint64>("max");
    QTest::newRow("both set") << QByteArray("UID_MIN 500\nUID_MAX 2000\n") << qint64(500) << qint64(2000);
    QTest::newRow("tabs, comments, other keys")
        << QByteArray("# UID_MIN 1\nSYS_UID_MIN\t100\nSYS_UID_MAX 999\n  UID_MIN\t\t1200 # local\n") << qint64(1200)
        << qint64(60000);
    QTest::newRow("hexadecimal and quoted") << QByteArray("UID_MIN 0x4B0\nUID_MAX \"30000\"\n") << qint64(1200)
                                            << qint64(30000);
    QTest::newRow("unreadable value keeps the default") << QByteArray("UID_MIN abc\nUID_MAX -5\n") << qint64(1000)
                                                        << qint64(60000);
    QTest::newRow("the last setting wins") << QByteArray("UID_MAX 5000\nUID_MAX 7000\n") << qint64(1000)
                                           << qint64(7000);
    QTest::newRow("empty") << QByteArray() << qint64(1000) << qint64(60000);
  }
  void plageDeLoginDefs() {
    QFETCH(QByteArray, contenu);
    QFETCH(qint64, min);
    QFETCH(qint64, max);
    TempTree t;
    const auto plage = platform::loginUidRange(t.makeFile("login.defs", contenu));
    QCOMPARE(plage.first, min);
    QCOMPARE(plage.second, max);
  }

  // Absent, or no regular file at all: the defaults, and a pipe there never
  // blocks the reading (it would wait for a writer forever).
  void fichierLoginDefsAbsentOuSpecial() {
    TempTree t;
    const std::pair<qint64, qint64> defaut(1000, 60000);
    QCOMPARE(platform::loginUidRange(t.path("absent")), defaut);
    QCOMPARE(::mkfifo(QFile::encodeName(t.path("fifo")).constData(), 0600), 0);
    QCOMPARE(platform::loginUidRange(t.path("fifo")), defaut);
    QCOMPARE(platform::loginUidRange(t.makeDir("dossier")), defaut);
  }

  void sourceDesComptes() {
    // The system's own databases hold root, and its group.
    const auto systeme = platform::systemAccounts();
    bool root = false;
    for (const auto& u : systeme.users) root = root || (u.name == "root" && u.uid == 0);
    QVERIFY(root);
    bool groupeRoot = false;
    for (const auto& g : systeme.groups) groupeRoot = groupeRoot || (g.name == "root" && g.gid == 0);
    QVERIFY(groupeRoot);
    QVERIFY(systeme.uidMin <= systeme.uidMax);

    // A test's source wins.
    Seams::setAccountSource([] { return comptes({{"tess", 1000}}, {"testers"}); });
    const auto fixes = platform::systemAccounts();
    QCOMPARE(fixes.users.size(), 1);
    QCOMPARE(fixes.users[0].name, QStringLiteral("tess"));
    QCOMPARE(CreerPopupM(fixes).TabUsers, (QStringList{"tess", "root", "Guest"}));
    QCOMPARE(CreerPopupM(fixes).TabGroups, (QStringList{"testers"}));
  }
};

QTEST_GUILESS_MAIN(TstBtmodComptes)
#include "tst_btmod_comptes.moc"
