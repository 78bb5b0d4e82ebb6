// The batch-permissions pieces of the platform: reading an item's owner,
// group and bits (a link replaced by its target), and the three steps the
// program does itself, on real items, never through a link.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QFileInfo>

#include "platform/PermItem.h"
#include "platform/PermSteps.h"
#include "platform/ShellRunner.h"
#include "tests/support/TestSupport.h"

using platform::PermStep;
using TestSupport::TempTree;

namespace {
QByteArray enc(const QString& p) { return QFile::encodeName(p); }

mode_t modeDe(const QString& p) {
  struct stat st {};
  ::lstat(enc(p).constData(), &st);
  return st.st_mode & 07777;
}

void fixerMode(const QString& p, mode_t m) { QVERIFY(::chmod(enc(p).constData(), m) == 0); }

// Names of the item's own extended attributes, sorted.
QStringList attributs(const QString& p) {
  QByteArray buf(65536, '\0');
  const ssize_t n = ::llistxattr(enc(p).constData(), buf.data(), buf.size());
  QStringList noms;
  if (n <= 0) return noms;
  for (const QByteArray& a : buf.left(n).split('\0'))
    if (!a.isEmpty()) noms << QString::fromUtf8(a);
  noms.sort();
  return noms;
}

bool poserAttribut(const QString& p, const char* nom) { return ::lsetxattr(enc(p).constData(), nom, "v", 1, 0) == 0; }

void setfacl(const QStringList& args) {
  const auto r = platform::runCommand("setfacl", args);
  QVERIFY2(r.exitCode == 0, qPrintable(r.output));
}

// The step through a descriptor of the folder that holds the item, as a tree walk calls it.
bool dansDossier(PermStep etape, const QString& item, QString* erreur = nullptr) {
  const int fd = ::open(enc(QFileInfo(item).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = platform::applyPermStepAt(etape, fd, enc(QFileInfo(item).fileName()), erreur);
  ::close(fd);
  return ok;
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
    QCOMPARE(modeDe(verrouille), mode_t(0644));
    QCOMPARE(modeDe(special), mode_t(04755));
    QCOMPARE(modeDe(ouvert), mode_t(0640));
    QCOMPARE(modeDe(dossier), mode_t(0555));
  }

  // No step reaches a link's target, whichever way the link is named.
  void lesLiensNeSontPasSuivis() {
    TempTree t;
    const QString cible = t.makeFile("dehors/cible");
    QVERIFY(poserAttribut(cible, "user.garde"));
    setfacl({"-m", "u:0:r", cible});
    fixerMode(cible, 0444);
    const QStringList avant = ::attributs(cible);
    const QString lien = t.makeLink("arbre/lien", cible);
    for (PermStep etape : {PermStep::Unlock, PermStep::ClearXattrs, PermStep::ClearAccessLists}) {
      QVERIFY(platform::applyPermStep(etape, lien));
      QVERIFY(dansDossier(etape, lien));
    }
    QCOMPARE(modeDe(cible), mode_t(0444));
    QCOMPARE(::attributs(cible), avant);
    QVERIFY(avant.contains("system.posix_acl_access"));
  }

  void effacerLesAttributs() {
    TempTree t;
    const QString f = t.makeFile("f");
    const QString d = t.makeDir("d");
    QVERIFY(poserAttribut(f, "user.a") && poserAttribut(f, "user.b") && poserAttribut(d, "user.c"));
    setfacl({"-m", "u:0:rw", f});
    QCOMPARE(attributs(f), (QStringList{"system.posix_acl_access", "user.a", "user.b"}));
    QString erreur;
    QVERIFY2(platform::applyPermStep(PermStep::ClearXattrs, f, &erreur), qPrintable(erreur));
    QVERIFY2(dansDossier(PermStep::ClearXattrs, d, &erreur), qPrintable(erreur));
    // The access list is the other option's.
    QCOMPARE(attributs(f), (QStringList{"system.posix_acl_access"}));
    QCOMPARE(attributs(d), QStringList());
    // Nothing to remove: success.
    QVERIFY(platform::applyPermStep(PermStep::ClearXattrs, d));
  }

  // A user attribute of a read-only file cannot be removed without the write
  // right: the step fails and says which item and attribute.
  void unAttributQuiResisteEstUnEchec() {
    if (TestSupport::runningAsRoot()) QSKIP("root removes attributes whatever the mode");
    TempTree t;
    const QString f = t.makeFile("lecture seule");
    QVERIFY(poserAttribut(f, "user.reste"));
    fixerMode(f, 0444);
    QString erreur;
    QVERIFY(!platform::applyPermStep(PermStep::ClearXattrs, f, &erreur));
    QVERIFY2(erreur.contains("lecture seule") && erreur.contains("user.reste"), qPrintable(erreur));
    QCOMPARE(attributs(f), (QStringList{"user.reste"}));
  }

  // The owning group keeps the rights of its own entry within the mask, as
  // "setfacl -b" leaves it, never the mask's wider rights; special bits and
  // user attributes stay; a folder's default list goes.
  void effacerLesListesDAcces() {
    TempTree t;
    const QString f = t.makeFile("f");
    fixerMode(f, 0640);
    setfacl({"-m", "u:0:rw", f});
    QCOMPARE(modeDe(f), mode_t(0660));  // the mask shows as group rights
    const QString d = t.makeDir("d");
    fixerMode(d, 02750);
    setfacl({"-m", "u:0:rwx,g::r-x,m::rwx", d});
    setfacl({"-d", "-m", "u:0:rwx", d});
    QVERIFY(poserAttribut(d, "user.garde"));
    QCOMPARE(attributs(d), (QStringList{"system.posix_acl_access", "system.posix_acl_default", "user.garde"}));

    QString erreur;
    QVERIFY2(platform::applyPermStep(PermStep::ClearAccessLists, f, &erreur), qPrintable(erreur));
    QVERIFY2(dansDossier(PermStep::ClearAccessLists, d, &erreur), qPrintable(erreur));
    QCOMPARE(modeDe(f), mode_t(0640));
    QCOMPARE(attributs(f), QStringList());
    QCOMPARE(modeDe(d), mode_t(02750));
    QCOMPARE(attributs(d), (QStringList{"user.garde"}));
    // No list left: nothing to do.
    QVERIFY(platform::applyPermStep(PermStep::ClearAccessLists, f));
  }

  void unElementAbsentEstUnEchec() {
    TempTree t;
    for (PermStep etape : {PermStep::Unlock, PermStep::ClearXattrs, PermStep::ClearAccessLists}) {
      QString erreur;
      QVERIFY(!platform::applyPermStep(etape, t.path("absent"), &erreur));
      QVERIFY2(erreur.contains(t.path("absent")), qPrintable(erreur));
    }
  }
};

QTEST_GUILESS_MAIN(TstPlatformPerm)
#include "tst_platform_perm.moc"
