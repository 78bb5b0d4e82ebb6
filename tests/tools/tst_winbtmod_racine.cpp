// The batch-permissions window as root, on real accounts whose names are not
// all text: a private /etc/passwd and /etc/group, bound over the system's in
// a mount namespace of this test's own, add "bm\xff" (uid and gid 2101) and
// "bm\xEF\xBF\xBD" (2102), the spelling that a lossy decoding makes of the
// first. Owners really change here, so the set-user-ID and set-group-ID bits
// that chown clears are seen to come back.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QClipboard>
#include <QComboBox>
#include <QDirIterator>
#include <QGuiApplication>
#include <QProcess>

#include "app/App.h"
#include "platform/NameCodec.h"
#include "platform/PermItem.h"
#include "tests/support/ItemBits.h"
#include "tests/support/Montages.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/PiloteBtmod.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"

using namespace PiloteBtmod;
using TestSupport::TempTree;
using TestSupport::ctl;
using TestSupport::modeOf;

static const bool gEspacePrive = Montages::entrerEspacePrive();

namespace {
const QByteArray kOctets("bm\xff");
const QByteArray kRemplace("bm\xEF\xBF\xBD");

bool posseder(const QString& p, uid_t uid, gid_t gid) {
  return ::lchown(platform::encodeName(p).constData(), uid, gid) == 0;
}

// Each item of a tree (the top included, links not followed): its mode and
// its owner and group numbers.
QMap<QString, QString> etat(const QString& racine) {
  QMap<QString, QString> m;
  QStringList chemins{racine};
  QDirIterator it(racine, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) chemins << it.next();
  for (const QString& p : chemins) {
    struct stat st;
    if (::lstat(platform::encodeName(p).constData(), &st) != 0) continue;
    m.insert(p.mid(racine.size()),
             QStringLiteral("%1 %2:%3").arg(st.st_mode & 07777, 0, 8).arg(st.st_uid).arg(st.st_gid));
  }
  return m;
}

// The row of a name in a menu's list (0: not there).
int rangee(const QStringList& tab, const QByteArray& nom) { return int(tab.indexOf(platform::decodeName(nom))) + 1; }
}  // namespace

class TstWinBtmodRacine : public QObject {
  Q_OBJECT
  TempTree* bases_ = nullptr;

 private slots:
  void initTestCase() {
    BM_MONTAGES_OU_SAUT();
    bases_ = new TempTree;
    const QByteArray passwd = TestSupport::readFile("/etc/passwd") + kOctets +
                              ":x:2101:2101::/nonexistent:/usr/sbin/nologin\n" + kRemplace +
                              ":x:2102:2102::/nonexistent:/usr/sbin/nologin\n";
    const QByteArray group = TestSupport::readFile("/etc/group") + kOctets + ":x:2101:\n" + kRemplace + ":x:2102:\n";
    QVERIFY(Montages::lier(bases_->makeFile("passwd", passwd), "/etc/passwd"));
    QVERIFY(Montages::lier(bases_->makeFile("group", group), "/etc/group"));
    const struct passwd* pw = ::getpwuid(2101);
    QVERIFY(pw && QByteArray(pw->pw_name) == kOctets);
  }
  void cleanupTestCase() {
    Montages::demonter("/etc/group");
    Montages::demonter("/etc/passwd");
    delete bases_;
  }
  void init() { TestSupport::resetToStartedIdle(); }
  void cleanup() {
    delete WinBtmod::instance(false);
    Seams::resetAll();
    Fncts::ArretUrg = false;
    Occupation::instance().reinitialiser();
    Fncts::DrapMenu = true;
  }

  // The owner and group of an item owned by "bm\xff" show as its own rows:
  // ticking one bit changes that bit alone, never the owner to the account
  // that the text spelling names. Chosen for another item, the account goes
  // by its number, in the lines and in the run.
  void compteQuiNestPasDuTexte() {
    TempTree t;
    const QString f = t.makeFile("f", "x");
    QVERIFY(posseder(f, 2101, 2101) && TestSupport::setMode(f, 0644));
    WinBtmod* w = ouvrir();
    choisir(w, f, false);
    cocher(w, "........+");  // o+x
    QVERIFY(traiter(w));
    QCOMPARE(etat(f).value(""), QStringLiteral("645 2101:2101"));
    // Both accounts are listed, each under its own bytes; the item's are selected.
    QVERIFY(rangee(w->tabUsers(), kOctets) > 0 && rangee(w->tabUsers(), kRemplace) > 0);
    QCOMPARE(ctl<QComboBox>(*w, "PopMenuUser")->currentIndex(), rangee(w->tabUsers(), kOctets));
    QCOMPARE(ctl<QComboBox>(*w, "PopMenuGroup")->currentIndex(), rangee(w->tabGroups(), kOctets));
    // On screen, its number tells it from the account really named so.
    QCOMPARE(ctl<QComboBox>(*w, "PopMenuUser")->currentText(), QString::fromUtf8("bm\uFFFD (2101)"));
    QCOMPARE(ctl<QComboBox>(*w, "PopMenuUser")->itemText(rangee(w->tabUsers(), kRemplace)), QString::fromUtf8("bm\uFFFD"));

    const QString g = t.makeFile("g", "x");
    QVERIFY(TestSupport::setMode(g, 0600));
    choisir(w, g, false);
    ctl<QComboBox>(*w, "PopMenuUser")->setCurrentIndex(rangee(w->tabUsers(), kOctets));
    ctl<QComboBox>(*w, "PopMenuGroup")->setCurrentIndex(rangee(w->tabGroups(), kOctets));
    ctl<QCheckBox>(*w, "CheckBoxPressPap")->setChecked(true);
    Seams::pushMessageAnswer("Traiter");
    ctl<QPushButton>(*w, "PushButtTrait")->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), "chown +2101:+2101 '" + g + "' && chmod u+rw-x,g-rwx,o-rwx '" + g + "'");
    ctl<QCheckBox>(*w, "CheckBoxPressPap")->setChecked(false);
    QVERIFY(traiter(w));
    QCOMPARE(etat(g).value(""), QStringLiteral("600 2101:2101"));
  }

  // A new owner or group keeps the set-user-ID and set-group-ID bits that
  // chown clears, on the item and, recursive, on every item inside; a link
  // is changed itself, never its target. The clipboard lines, run by bash on
  // a twin tree, leave it as the run leaves the first.
  void nouveauPossesseurGardeLesBitsSpeciaux_data() {
    QTest::addColumn<bool>("dossier");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("possesseur");  // else the group
    QTest::newRow("set-user-ID file, new owner") << false << 04755 << true;
    QTest::newRow("set-group-ID file, new group") << false << 02755 << false;
    QTest::newRow("both, new owner") << false << 06711 << true;
    QTest::newRow("a folder and its contents, new owner") << true << 02775 << true;
    QTest::newRow("a folder and its contents, new group") << true << 0755 << false;
  }
  void nouveauPossesseurGardeLesBitsSpeciaux() {
    QFETCH(bool, dossier);
    QFETCH(int, mode);
    QFETCH(bool, possesseur);
    TempTree dehors;
    const QString cible = dehors.makeFile("cible", "x");
    QVERIFY(TestSupport::setMode(cible, 04755));
    const auto faire = [&](TempTree& t) {
      const QString x = dossier ? t.makeDir("x") : t.makeFile("x", "x");
      if (dossier) {
        QVERIFY(TestSupport::setMode(t.makeFile("x/setuid", "x"), 04755));
        QVERIFY(TestSupport::setMode(t.makeFile("x/sous/setgid", "x"), 02710));
        QVERIFY(TestSupport::setMode(t.makeFile("x/sous/simple", "x"), 0644));
        t.makeLink("x/sous/lien", cible);
      }
      QVERIFY(TestSupport::setMode(x, mode_t(mode)));
    };
    TempTree execute, copie;
    faire(execute);
    faire(copie);
    const QMap<QString, QString> avant = etat(execute.path("x"));
    QCOMPARE(etat(copie.path("x")), avant);

    WinBtmod* w = ouvrir();
    const auto regler = [&](const QString& x) {
      choisir(w, x, dossier);
      ctl<QCheckBox>(*w, "CheckBoxSsRep")->setChecked(true);
      ctl<QPushButton>(*w, "PushButtPasUGrwx")->click();  // the bits left as they are: chown alone
      ctl<QComboBox>(*w, possesseur ? "PopMenuUser" : "PopMenuGroup")
          ->setCurrentIndex(rangee(possesseur ? w->tabUsers() : w->tabGroups(), kOctets));
    };
    regler(execute.path("x"));
    QVERIFY(traiter(w));
    const QMap<QString, QString> apres = etat(execute.path("x"));
    for (auto it = avant.cbegin(); it != avant.cend(); ++it) {
      const QString modeAvant = it.value().section(u' ', 0, 0);
      QCOMPARE(apres.value(it.key()).section(u' ', 0, 0), modeAvant);
      QCOMPARE(apres.value(it.key()).section(u' ', 1), possesseur ? QStringLiteral("2101:0") : QStringLiteral("0:2101"));
    }
    QCOMPARE(etat(cible).value(""), QStringLiteral("4755 0:0"));

    regler(copie.path("x"));
    ctl<QCheckBox>(*w, "CheckBoxPressPap")->setChecked(true);
    Seams::pushMessageAnswer("Traiter");
    ctl<QPushButton>(*w, "PushButtTrait")->click();
    QProcess bash;
    bash.start("/bin/bash", {"-c", QGuiApplication::clipboard()->text()});
    QVERIFY(bash.waitForFinished(TestSupport::kAttenteMs));
    QVERIFY2(bash.exitCode() == 0, bash.readAll().constData());
    QCOMPARE(etat(copie.path("x")), apres);
    QCOMPARE(etat(cible).value(""), QStringLiteral("4755 0:0"));
  }
};

QTEST_MAIN(TstWinBtmodRacine)
#include "tst_winbtmod_racine.moc"
