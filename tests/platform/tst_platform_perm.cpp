// The batch-permissions pieces of the platform: reading an item's owner,
// group and bits (a link replaced by its target), and the three steps the
// program does itself, on real items, never through a link.
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>

#include "platform/PermItem.h"
#include "platform/PermSteps.h"
#include "tests/support/ItemBits.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ParChemin.h"

using platform::PermStep;
using TestSupport::TempTree;
using TestSupport::attributeNames;
using TestSupport::modeOf;

namespace {
void fixerMode(const QString& p, mode_t m) { QVERIFY(TestSupport::setMode(p, m)); }

// Whether the item read is the one at the path (the link itself for a link).
bool memeElement(const platform::PermItem& e, const QString& p) {
  return e.identity.matches(platform::identityOf(p, false));
}

// The step through a descriptor of the folder that holds the item, as a tree walk calls it.
bool dansDossier(PermStep etape, const QString& item, QString* erreur = nullptr) {
  return TestSupport::throughFolder(
      item, [&](int fd, const QByteArray& nom) { return platform::applyPermStepAt(etape, fd, nom, erreur); });
}
}  // namespace

class TstPlatformPerm : public QObject {
  Q_OBJECT
 private slots:
  void lireUnElement() {
    TempTree t;
    const QString f = t.makeFile("f");
    fixerMode(f, 04754);
    const auto e = platform::readPermItem(f);
    QVERIFY(e.ok);
    QCOMPARE(e.path, f);
    QVERIFY(!e.isFolder);
    QCOMPARE(e.mode, mode_t(04754));
    QCOMPARE(e.uid, ::geteuid());
    QCOMPARE(e.owner, platform::userName(::geteuid()));
    QCOMPARE(e.group, platform::groupName(::getegid()));
    QVERIFY(memeElement(e, f));

    const QString d = t.makeDir("d");
    const auto dossier = platform::readPermItem(d + "/");
    QVERIFY(dossier.ok && dossier.isFolder);
    QCOMPARE(dossier.path, d);
  }

  void unLienEstRemplaceParSaCible() {
    TempTree t;
    const QString cible = t.makeFile("sub/cible");
    fixerMode(cible, 0640);
    const QString lien = t.makeLink("lien", "sub/cible");
    const auto e = platform::readPermItem(lien);
    QVERIFY(e.ok);
    QCOMPARE(e.path, QFileInfo(cible).canonicalFilePath());
    QCOMPARE(e.mode, mode_t(0640));
    QVERIFY(memeElement(e, cible));  // the target's, not the link's

    const QString versDossier = t.makeLink("versDossier", t.path("sub"));
    const auto d = platform::readPermItem(versDossier);
    QVERIFY(d.ok && d.isFolder);
    QCOMPARE(d.path, QFileInfo(t.path("sub")).canonicalFilePath());
  }

  void unLienCasseEstRefuse_data() {
    QTest::addColumn<QString>("cible");
    QTest::newRow("missing target") << "absent";
    QTest::newRow("loop") << "boucle";
  }
  void unLienCasseEstRefuse() {
    QFETCH(QString, cible);
    TempTree t;
    const auto e = platform::readPermItem(t.makeLink("boucle", cible));
    QVERIFY(!e.ok);
    QVERIFY(e.brokenLink);
    QVERIFY(!e.error.isEmpty());

    const auto absent = platform::readPermItem(t.path("rien"));
    QVERIFY(!absent.ok && !absent.brokenLink);
    QVERIFY(absent.error.contains("rien"));
  }

  void nomsDesComptes() {
    QCOMPARE(platform::userName(0), QStringLiteral("root"));
    QCOMPARE(platform::groupName(0), QStringLiteral("root"));
    QCOMPARE(platform::userName(3999999), QStringLiteral("3999999"));
    QCOMPARE(platform::groupName(3999999), QStringLiteral("3999999"));
  }

  // Unlock sets the owner-write bit of regular files only; special bits stay.
  void deverrouiller() {
    TempTree t;
    const QString verrouille = t.makeFile("verrouille");
    const QString special = t.makeFile("special");
    const QString ouvert = t.makeFile("ouvert");
    const QString dossier = t.makeDir("dossier");
    fixerMode(verrouille, 0444);
    fixerMode(special, 04555);
    fixerMode(ouvert, 0640);
    fixerMode(dossier, 0555);
    for (const QString& p : {verrouille, special, ouvert, dossier}) {
      QString erreur;
      QVERIFY2(dansDossier(PermStep::Unlock, p, &erreur), qPrintable(erreur));
    }
    QCOMPARE(modeOf(verrouille), mode_t(0644));
    QCOMPARE(modeOf(special), mode_t(04755));
    QCOMPARE(modeOf(ouvert), mode_t(0640));
    QCOMPARE(modeOf(dossier), mode_t(0555));
  }

  // No step reaches a link's target, whichever way the link is named.
  void lesLiensNeSontPasSuivis() {
    TempTree t;
    const QString cible = t.makeFile("dehors/cible");
    QVERIFY(TestSupport::setAttribute(cible, "user.garde"));
    QVERIFY(TestSupport::setfacl({"-m", "u:0:r", cible}));
    fixerMode(cible, 0444);
    const QStringList avant = attributeNames(cible);
    const QString lien = t.makeLink("arbre/lien", cible);
    for (PermStep etape : {PermStep::Unlock, PermStep::ClearXattrs, PermStep::ClearAccessLists}) {
      QVERIFY(parChemin::applyPermStep(etape, lien));
      QVERIFY(dansDossier(etape, lien));
    }
    QCOMPARE(modeOf(cible), mode_t(0444));
    QCOMPARE(attributeNames(cible), avant);
    QVERIFY(avant.contains("system.posix_acl_access"));
  }

  void effacerLesAttributs() {
    TempTree t;
    const QString f = t.makeFile("f");
    const QString d = t.makeDir("d");
    QVERIFY(TestSupport::setAttribute(f, "user.a") && TestSupport::setAttribute(f, "user.b") && TestSupport::setAttribute(d, "user.c"));
    QVERIFY(TestSupport::setfacl({"-m", "u:0:rw", f}));
    QCOMPARE(attributeNames(f), (QStringList{"system.posix_acl_access", "user.a", "user.b"}));
    QString erreur;
    QVERIFY2(parChemin::applyPermStep(PermStep::ClearXattrs, f, &erreur), qPrintable(erreur));
    QVERIFY2(dansDossier(PermStep::ClearXattrs, d, &erreur), qPrintable(erreur));
    // The access list is the other option's.
    QCOMPARE(attributeNames(f), (QStringList{"system.posix_acl_access"}));
    QCOMPARE(attributeNames(d), QStringList());
    // Nothing to remove: success.
    QVERIFY(parChemin::applyPermStep(PermStep::ClearXattrs, d));
  }

  // A user attribute of a read-only file cannot be removed without the write
  // right: the step fails and says which item and attribute.
  void unAttributQuiResisteEstUnEchec() {
    if (TestSupport::runningAsRoot()) QSKIP("root removes attributes whatever the mode");
    TempTree t;
    const QString f = t.makeFile("lecture seule");
    QVERIFY(TestSupport::setAttribute(f, "user.reste"));
    fixerMode(f, 0444);
    QString erreur;
    QVERIFY(!parChemin::applyPermStep(PermStep::ClearXattrs, f, &erreur));
    QVERIFY2(erreur.contains("lecture seule") && erreur.contains("user.reste"), qPrintable(erreur));
    QCOMPARE(attributeNames(f), (QStringList{"user.reste"}));
  }

  // The owning group keeps the rights of its own entry within the mask, as
  // "setfacl -b" leaves it, never the mask's wider rights; special bits and
  // user attributes stay; a folder's default list goes.
  void effacerLesListesDAcces() {
    TempTree t;
    const QString f = t.makeFile("f");
    fixerMode(f, 0640);
    QVERIFY(TestSupport::setfacl({"-m", "u:0:rw", f}));
    QCOMPARE(modeOf(f), mode_t(0660));  // the mask shows as group rights
    const QString d = t.makeDir("d");
    fixerMode(d, 02750);
    QVERIFY(TestSupport::setfacl({"-m", "u:0:rwx,g::r-x,m::rwx", d}));
    QVERIFY(TestSupport::setfacl({"-d", "-m", "u:0:rwx", d}));
    QVERIFY(TestSupport::setAttribute(d, "user.garde"));
    QCOMPARE(attributeNames(d), (QStringList{"system.posix_acl_access", "system.posix_acl_default", "user.garde"}));

    // A mask narrower than the group's entry: the group keeps what the mask let through.
    const QString masque = t.makeFile("masque");
    QVERIFY(TestSupport::setfacl({"-m", "u:0:rw,g::rwx,m::r", masque}));
    QCOMPARE(modeOf(masque) & 070, mode_t(040));

    QString erreur;
    QVERIFY2(parChemin::applyPermStep(PermStep::ClearAccessLists, f, &erreur), qPrintable(erreur));
    QVERIFY2(dansDossier(PermStep::ClearAccessLists, d, &erreur), qPrintable(erreur));
    QVERIFY2(parChemin::applyPermStep(PermStep::ClearAccessLists, masque, &erreur), qPrintable(erreur));
    QCOMPARE(modeOf(masque) & 070, mode_t(040));
    QCOMPARE(attributeNames(masque), QStringList());
    QCOMPARE(modeOf(f), mode_t(0640));
    QCOMPARE(attributeNames(f), QStringList());
    QCOMPARE(modeOf(d), mode_t(02750));
    QCOMPARE(attributeNames(d), (QStringList{"user.garde"}));
    // No list left: nothing to do.
    QVERIFY(parChemin::applyPermStep(PermStep::ClearAccessLists, f));
  }

  void unElementAbsentEstUnEchec() {
    TempTree t;
    for (PermStep etape : {PermStep::Unlock, PermStep::ClearXattrs, PermStep::ClearAccessLists}) {
      QString erreur;
      QVERIFY(!parChemin::applyPermStep(etape, t.path("absent"), &erreur));
      QVERIFY2(erreur.contains(t.path("absent")), qPrintable(erreur));
    }
  }
};

QTEST_GUILESS_MAIN(TstPlatformPerm)
#include "tst_platform_perm.moc"
