// Row preview and row processing on real temporary trees: status marks,
// collisions, and that nothing is ever overwritten or lost.
#include <QtTest>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Apercu.h"
#include "engine/Disque.h"
#include "engine/Traitement.h"
#include "platform/ItemDates.h"
#include "platform/ItemFlags.h"
#include "platform/PathText.h"
#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ParChemin.h"

using TestSupport::TempTree;
using TestSupport::entryNames;
using TestSupport::itemStates;
using TestSupport::readFile;

namespace {
bool existeLien(const QString& p) { return Disque::LireInfo(p).exists; }

// Previews one element the way a pass does: state read with lstat, the
// collision probe looking in the element's folder.
ColonnesLigne apercu(const QString& path, const OptionsNom& o, const ReglagesApercu& r,
                     bool locked = false, bool invisible = false) {
  const Disque::Info info = Disque::LireInfo(path);
  EntreeLigne e;
  e.nom = QFileInfo(path).fileName();
  e.dossier = info.isFolder;
  e.alias = info.isLink;
  e.cibleAliasTrouvee = info.isLink ? Disque::CibleTrouvee(path) : true;
  e.verrouille = locked;
  e.invisible = invisible;
  if (info.exists) e.mtime = info.mtimeSec;
  e.numero = 1;
  const QString dir = QFileInfo(path).path();
  return ApercuLigne(e, o, r, [&](const QString& n, bool casseSeule) {
    const Disque::Info autre = Disque::LireInfo(dir + "/" + n);
    if (!casseSeule) return Disque::Existe(Disque::Encoder(dir + "/" + n));
    return autre.exists && !autre.identity().matches(info.identity());
  });
}

// Sets a file's modification date (ms since 1970), links not followed.
bool dater(const QString& path, qint64 ms) {
  return parChemin::setModificationDate(path, QDateTime::fromMSecsSinceEpoch(ms));
}

// The element's folder held open for a row's steps, as a pass holds it.
struct DossierOuvert {
  explicit DossierOuvert(const QString& element)
      : fd(Disque::OuvrirDossier(Disque::Encoder(platform::parentPath(element)))) {}
  ~DossierOuvert() { Disque::FermerDossier(fd); }
  DossierOuvert(const DossierOuvert&) = delete;
  DossierOuvert& operator=(const DossierOuvert&) = delete;
  const int fd;
};

// One row processed as a pass does: its folder open, the element read in it.
ResultatTraitement traiter(const QString& chemin, const QString& nouveau, bool dossier, bool verrouille,
                           const ReglagesTraitement& r, const std::function<bool(const QString&)>& hook = {}) {
  const DossierOuvert d(chemin);
  const ElementLu lu{Disque::LireInfoDans(d.fd, Disque::Encoder(platform::itemName(chemin))), d.fd};
  return TraiterFichDisque(chemin, nouveau, dossier, verrouille, r, lu, hook);
}

// The rename of a row, through its folder open.
bool renommer(const QString& chemin, const QString& nouveau) {
  const DossierOuvert d(chemin);
  platform::Moved moved;
  moved.expected = Disque::LireInfoDans(d.fd, Disque::Encoder(platform::itemName(chemin))).identity();
  return Disque::RenommerDans(d.fd, chemin, nouveau, moved);
}

OptionsNom remplacer(const QString& s, const QString& r) {
  OptionsNom o;
  o.remplTxt = true;
  o.rechTxt = s;
  o.remplTxtPar = r;
  return o;
}
}  // namespace

class TstEngineDisque : public QObject {
  Q_OBJECT
 private slots:
  void verrouTenuSeulementSurLElementLu_data();
  void verrouTenuSeulementSurLElementLu();
  void autreElementSousSonNom_data();
  void autreElementSousSonNom();
  void tiersEchangeAvantLeRetour_data();
  void tiersEchangeAvantLeRetour();
  void statut_data();
  void statut();
  void apercuColonnes();
  void apercuSansDate();
  void apercuDecalage();
  void renommerNeRemplaceJamais_data();
  void renommerNeRemplaceJamais();
  void nomsRefuses_data();
  void nomsRefuses();
  void casseSeule();
  void lots_data();
  void lots();
  void dossierLectureSeule();
  void nomTropLong();
  void elementDisparu();
  void dates();
  void verrous();
  void masquerExtension();
  void renommeAlorsEchecPlusTard();
  void hookDossier();
  void dateParLeDossierOuvert();
  void verrouilleIntouche();
  void etatApresTraitement_data();
  void etatApresTraitement();
  void cleanup() { Seams::resetAll(); }
};

void TstEngineDisque::verrouilleIntouche() {
  TempTree t;
  const QString a = t.makeFile("a", "A");
  QVERIFY(dater(a, 1000000000000LL));
  QVERIFY(parChemin::setLocked(a, true));
  ReglagesTraitement r;
  r.modifDate = DateDecaler;
  r.ajSec = 60;
  // Locked and not unlocked: neither renamed nor dated.
  ResultatTraitement res = traiter(a, "b", false, true, r);
  QVERIFY(res.probleme && !res.renomme);
  QVERIFY(QFile::exists(a));
  QCOMPARE(Disque::LireInfo(a).mtimeSec, 1000000000);
  res = traiter(a, "a", false, true, r);
  QVERIFY(res.probleme);
  QCOMPARE(Disque::LireInfo(a).mtimeSec, 1000000000);
  r.verrouil = VerrouFermer;
  QVERIFY(traiter(a, "b", false, true, r).probleme);
  QVERIFY(QFile::exists(a));
  // With "Déverrouiller" it is unlocked, renamed and dated.
  r.verrouil = VerrouOuvrir;
  res = traiter(a, "b", false, true, r);
  QVERIFY(!res.probleme);
  QCOMPARE(Disque::LireInfo(t.path("b")).mtimeSec, 1000000060);
  QVERIFY(!Disque::LireInfo(t.path("b")).isLocked);
}

void TstEngineDisque::statut_data() {
  QTest::addColumn<QString>("nom");       // created as a file unless it ends with "/"
  QTest::addColumn<QString>("autre");     // another item in the folder ("" none; "@x" dangling link)
  QTest::addColumn<QString>("recherche");
  QTest::addColumn<QString>("rempl");
  QTest::addColumn<bool>("locked");
  QTest::addColumn<int>("verrouil");
  QTest::addColumn<int>("date");
  QTest::addColumn<QString>("statut");
  const QString P = StatutProbleme, C = StatutChange, I = StatutInchange;
  QTest::newRow("rename") << "a.txt" << "" << "a" << "b" << false << 0 << 0 << C;
  QTest::newRow("same name") << "a.txt" << "" << "zz" << "b" << false << 0 << 0 << I;
  QTest::newRow("collision file") << "a.txt" << "b.txt" << "a" << "b" << false << 0 << 0 << P;
  QTest::newRow("collision dangling link") << "a.txt" << "@b.txt" << "a" << "b" << false << 0 << 0 << P;
  QTest::newRow("collision folder") << "a.txt" << "b.txt/" << "a" << "b" << false << 0 << 0 << P;
  QTest::newRow("case only") << "Photo.jpg" << "" << "P" << "p" << false << 0 << 0 << C;
  QTest::newRow("case only onto another") << "Photo.jpg" << "photo.jpg" << "P" << "p" << false << 0 << 0 << P;
  QTest::newRow("locked rename leave") << "a.txt" << "" << "a" << "b" << true << 0 << 0 << P;
  QTest::newRow("locked rename lock") << "a.txt" << "" << "a" << "b" << true << 2 << 0 << P;
  QTest::newRow("locked rename unlock") << "a.txt" << "" << "a" << "b" << true << 1 << 0 << C;
  QTest::newRow("locked same date 0") << "a.txt" << "" << "zz" << "b" << true << 0 << 0 << I;
  QTest::newRow("locked same date 1") << "a.txt" << "" << "zz" << "b" << true << 0 << 1 << P;
  QTest::newRow("locked same date 2") << "a.txt" << "" << "zz" << "b" << true << 0 << 2 << P;
  QTest::newRow("slash in new name") << "a.txt" << "" << "a" << "x/y" << false << 0 << 0 << P;
  QTest::newRow("new name ..") << "ab" << "" << ":" << ".." << false << 0 << 0 << P;
  QTest::newRow("folder") << "Photos 2024.old/" << "" << "Photos" << "Pics" << false << 0 << 0 << C;
}

void TstEngineDisque::statut() {
  QFETCH(QString, nom);
  QFETCH(QString, autre);
  QFETCH(QString, recherche);
  QFETCH(QString, rempl);
  QFETCH(bool, locked);
  QFETCH(int, verrouil);
  QFETCH(int, date);
  QFETCH(QString, statut);
  TempTree t;
  QString p = nom.endsWith('/') ? t.makeDir(nom.chopped(1)) : t.makeFile(nom, "x");
  if (autre.startsWith('@')) t.makeLink(autre.mid(1), t.path("nowhere"));
  else if (autre.endsWith('/')) t.makeDir(autre.chopped(1));
  else if (!autre.isEmpty()) t.makeFile(autre, "y");
  ReglagesApercu r;
  r.verrouil = verrouil;
  r.modifDate = date;
  r.ajSec = 60;
  r.dateModifSec = 1000;
  const ColonnesLigne c = apercu(p, remplacer(recherche, rempl), r, locked);
  QCOMPARE(c.c6, statut);
  QCOMPARE(c.probleme, statut == StatutProbleme);
}

void TstEngineDisque::apercuColonnes() {
  TempTree t;
  const QString dir = t.makeDir("Photos 2024.old");
  const QString tgz = t.makeFile("archive.tar.gz");
  const QString notes = t.makeFile("notes.");
  const QString dot = t.makeFile(".bashrc");
  const QString lost = t.makeLink("lost", t.path("gone"));
  const QString good = t.makeLink("good", tgz);
  OptionsNom o;
  ReglagesApercu r;
  ColonnesLigne c = apercu(dir, o, r);
  QCOMPARE(c.c3, QString("Photos 2024.old"));
  QCOMPARE(c.c4, MarqueDossier);
  QCOMPARE(c.c7, QString("Photos 2024.old"));
  c = apercu(tgz, o, r);
  QCOMPARE(c.c3, QString("archive.tar"));
  QCOMPARE(c.c4, QString(".gz"));
  c = apercu(notes, o, r);
  QCOMPARE(c.c3, QString("notes"));
  QCOMPARE(c.c4, QString("."));
  c = apercu(dot, o, r);
  QCOMPARE(c.c3, QString(".bashrc"));
  QCOMPARE(c.c4, QString());
  c = apercu(lost, o, r);
  QCOMPARE(c.c4, MarqueAliasPerdu);
  c = apercu(good, o, r);
  QCOMPARE(c.c4, MarqueAlias);
  QCOMPARE(c.c2, MarqueOuvert);

  // Automatic extension with no table row: no extension, ◆ or ◊.
  OptionsNom a;
  a.ajoutExt = ExtAjoutAuto;
  c = apercu(tgz, a, r);
  QCOMPARE(c.c4, QString());
  QCOMPARE(c.c7, QString("archive.tar.gz"));
  QCOMPARE(c.c6, StatutMemeSansExt);
  a.remplTxt = true;
  a.rechTxt = "archive";
  a.remplTxtPar = "box";
  c = apercu(tgz, a, r);
  QCOMPARE(c.c7, QString("box.tar.gz"));
  QCOMPARE(c.c6, StatutSansExt);

  // Invisible: nothing applies, status left as it was, mark "⌷".
  OptionsNom up;
  up.casseNom = CasseMajuscule;
  r.modifDate = DateFixe;
  c = apercu(tgz, up, r, true, true);
  QCOMPARE(c.c7, QString("archive.tar.gz"));
  QCOMPARE(c.c2, MarqueVerrou + MarqueInvisible);
  QCOMPARE(c.c6, QString());
  QVERIFY(!c.probleme);
  QCOMPARE(c.dateSec, Disque::LireInfo(tgz).mtimeSec);

  // Extension visibility change with the name unchanged.
  ReglagesApercu hide;
  hide.masqueExt = MasqueCacher;  // refused here: the preview marks what the pass would fail
  QCOMPARE(apercu(tgz, o, hide).c6, StatutProbleme);
  QVERIFY(apercu(tgz, o, hide).probleme);
  hide.masqueExt = MasqueMontrer;
  QCOMPARE(apercu(tgz, o, hide).c6, StatutInchange);
}

void TstEngineDisque::apercuSansDate() {
  EntreeLigne e;
  e.nom = "x.txt";
  OptionsNom o;
  ReglagesApercu r;
  const ColonnesLigne c = ApercuLigne(e, o, r, {});
  QCOMPARE(c.dateSec, 0);
  QCOMPARE(c.c6, StatutProbleme);
  QVERIFY(c.probleme);
  QVERIFY(c.c5.contains("1970") || c.c5.contains("70"));
}

void TstEngineDisque::apercuDecalage() {
  TempTree t;
  const QString f = t.makeFile("a.txt");
  QVERIFY(dater(f, 1700000000000LL));
  ReglagesApercu r;
  r.modifDate = DateDecaler;
  r.ajSec = 3600;
  ColonnesLigne c = apercu(f, OptionsNom(), r);
  QCOMPARE(c.dateSec, 1700003600);
  // 64-bit: a shift past 2038 is not wrapped.
  r.ajSec = 2147483647;
  c = apercu(f, OptionsNom(), r);
  QCOMPARE(c.dateSec, 1700000000LL + 2147483647LL);
  r.modifDate = DateFixe;
  r.dateModifSec = 1236971582;
  c = apercu(f, OptionsNom(), r);
  QCOMPARE(c.dateSec, 1236971582);
  QVERIFY(c.c5.contains("19:13:02"));
}

void TstEngineDisque::renommerNeRemplaceJamais_data() {
  QTest::addColumn<QString>("cible");  // what is at the target: file, dir, dangling, link
  QTest::newRow("file") << "file";
  QTest::newRow("folder") << "dir";
  QTest::newRow("dangling link") << "dangling";
  QTest::newRow("link to file") << "link";
}

void TstEngineDisque::renommerNeRemplaceJamais() {
  QFETCH(QString, cible);
  TempTree t;
  t.makeFile("a", "AAA");
  if (cible == "file") t.makeFile("b", "BBB");
  else if (cible == "dir") t.makeFile("b/inside", "III");
  else if (cible == "dangling") t.makeLink("b", t.path("nowhere"));
  else t.makeLink("b", t.makeFile("other", "OOO"));
  QVERIFY(!renommer(t.path("a"), "b"));
  QCOMPARE(readFile(t.path("a")), QByteArray("AAA"));
  QVERIFY(existeLien(t.path("b")));
  if (cible == "file") QCOMPARE(readFile(t.path("b")), QByteArray("BBB"));
  if (cible == "dir") QCOMPARE(readFile(t.path("b/inside")), QByteArray("III"));
}

void TstEngineDisque::nomsRefuses_data() {
  QTest::addColumn<QString>("nom");
  QTest::newRow("slash") << "x/y";
  QTest::newRow("dot") << ".";
  QTest::newRow("dotdot") << "..";
  QTest::newRow("empty") << "";
}

void TstEngineDisque::nomsRefuses() {
  QFETCH(QString, nom);
  TempTree t;
  const QString a = t.makeFile("a", "AAA");
  t.makeDir("x");
  ReglagesTraitement r;
  const ResultatTraitement res = traiter(a, nom, false, false, r);
  QVERIFY(res.probleme);
  QVERIFY(res.marquer);
  QVERIFY(!res.renomme);
  QCOMPARE(readFile(a), QByteArray("AAA"));
  QVERIFY(!QFile::exists(t.path("x/y")));
}

void TstEngineDisque::casseSeule() {
  TempTree t;
  const QString p = t.makeFile("photo.JPG", "P");
  const ResultatTraitement res = traiter(p, "photo.jpg", false, false, {});
  QVERIFY(!res.probleme);
  QVERIFY(res.renomme);
  QCOMPARE(res.chemin, t.path("photo.jpg"));
  QCOMPARE(readFile(t.path("photo.jpg")), QByteArray("P"));
  QVERIFY(!QFile::exists(t.path("photo.JPG")));
  // With both spellings present (a case-sensitive disk), the other item is kept.
  t.makeFile("Doc", "D1");
  t.makeFile("doc", "D2");
  QVERIFY(!renommer(t.path("Doc"), "doc"));
  QCOMPARE(readFile(t.path("Doc")), QByteArray("D1"));
  QCOMPARE(readFile(t.path("doc")), QByteArray("D2"));
}

void TstEngineDisque::lots_data() {
  // rows "old>new" applied in order; expected final tree "name=content"; failed rows.
  QTest::addColumn<QStringList>("fichiers");
  QTest::addColumn<QStringList>("lignes");
  QTest::addColumn<QStringList>("final");
  QTest::addColumn<int>("echecs");
  QTest::newRow("same new name twice") << QStringList{"a=A", "b=B"} << QStringList{"a>c", "b>c"}
                                       << QStringList{"c=A", "b=B"} << 1;
  QTest::newRow("chain a->b, b->c") << QStringList{"a=A", "b=B"} << QStringList{"a>b", "b>c"}
                                    << QStringList{"a=A", "c=B"} << 1;
  QTest::newRow("swap") << QStringList{"a=A", "b=B"} << QStringList{"a>b", "b>a"}
                        << QStringList{"a=A", "b=B"} << 2;
  QTest::newRow("target exists") << QStringList{"a=A", "t=T"} << QStringList{"a>t"}
                                 << QStringList{"a=A", "t=T"} << 1;
}

void TstEngineDisque::lots() {
  QFETCH(QStringList, fichiers);
  QFETCH(QStringList, lignes);
  QFETCH(QStringList, final);
  QFETCH(int, echecs);
  TempTree t;
  for (const QString& f : fichiers) t.makeFile(f.section('=', 0, 0), f.section('=', 1).toUtf8());
  int failed = 0;
  for (const QString& l : lignes) {
    const ResultatTraitement r =
        traiter(t.path(l.section('>', 0, 0)), l.section('>', 1), false, false, {});
    if (r.probleme) ++failed;
    QCOMPARE(r.marquer, r.probleme);
  }
  QCOMPARE(failed, echecs);
  QStringList got;
  for (const QString& n : QDir(t.root()).entryList(QDir::Files | QDir::Hidden, QDir::Name))
    got << n + "=" + QString::fromUtf8(readFile(t.path(n)));
  QStringList want = final;
  want.sort();
  QCOMPARE(got, want);
}

void TstEngineDisque::dossierLectureSeule() {
  if (TestSupport::runningAsRoot()) QSKIP("root ignores folder permissions");
  TempTree t;
  const QString a = t.makeFile("ro/a", "A");
  QVERIFY(::chmod(QFile::encodeName(t.path("ro")).constData(), 0555) == 0);
  const ResultatTraitement r = traiter(a, "b", false, false, {});
  QVERIFY(r.probleme);
  QVERIFY(!r.renomme);
  QCOMPARE(r.chemin, a);
  QCOMPARE(readFile(a), QByteArray("A"));
  ::chmod(QFile::encodeName(t.path("ro")).constData(), 0755);
}

void TstEngineDisque::nomTropLong() {
  // A name the file system refuses (more than 255 bytes): the row fails, the item stays.
  TempTree t;
  const QString a = t.makeFile("a", "A");
  const ResultatTraitement r = traiter(a, QString(300, 'x'), false, false, {});
  QVERIFY(r.probleme && r.marquer && !r.renomme);
  QCOMPARE(readFile(a), QByteArray("A"));
  QCOMPARE(entryNames(t.root()), QStringList({"a"}));
}

void TstEngineDisque::elementDisparu() {
  TempTree t;
  const QString a = t.makeFile("a", "A");
  QFile::remove(a);
  ReglagesTraitement r;
  r.verrouil = VerrouFermer;
  const ResultatTraitement res = traiter(a, "b", false, false, r);
  QVERIFY(res.probleme);
  QVERIFY(!QFile::exists(t.path("b")));
  // A row already found missing: no change, nothing to mark.
  const ResultatTraitement m = traiter(t.makeFile("c", "C"), MarqueManquant, false, false, r);
  QVERIFY(m.probleme);
  QVERIFY(!m.marquer);
  QVERIFY(!Disque::LireInfo(t.path("c")).isLocked);
  // Read by the caller, then gone before the call: the rename through the
  // open folder fails, nothing appears, and the element is reported absent.
  const QString d = t.makeFile("dd/d", "D");
  const int fd = Disque::OuvrirDossier(Disque::Encoder(t.path("dd")));
  const ElementLu lu{Disque::LireInfo(d), fd};
  QVERIFY(lu.info.exists && fd >= 0);
  QVERIFY(QFile::remove(d));
  const ResultatTraitement v = TraiterFichDisque(d, "e", false, false, r, lu);
  Disque::FermerDossier(fd);
  QVERIFY(v.probleme && v.marquer && !v.renomme);
  QVERIFY(!v.etat.exists);
  QVERIFY(entryNames(t.path("dd")).isEmpty());
}

void TstEngineDisque::dates() {
  TempTree t;
  const QString a = t.makeFile("a", "A");
  ReglagesTraitement r;
  r.modifDate = DateFixe;
  r.dateMs = 1236971582700LL;  // a fraction of a second: the check compares whole seconds
  QVERIFY(!traiter(a, "a", false, false, r).probleme);
  QCOMPARE(Disque::LireInfo(a).mtimeSec, 1236971582);
  r.modifDate = DateDecaler;
  r.ajSec = -60;
  QVERIFY(!traiter(a, "a", false, false, r).probleme);
  QVERIFY(!traiter(a, "a", false, false, r).probleme);
  QCOMPARE(Disque::LireInfo(a).mtimeSec, 1236971582 - 120);
  // A link gets its own date, not its target's.
  const QString target = t.makeFile("target", "T");
  QVERIFY(dater(target, 1000000000000LL));
  const QString l = t.makeLink("l", target);
  r.modifDate = DateFixe;
  r.dateMs = 1500000000000LL;
  QVERIFY(!traiter(l, "l2", false, false, r).probleme);
  QCOMPARE(Disque::LireInfo(t.path("l2")).mtimeSec, 1500000000);
  QCOMPARE(Disque::LireInfo(target).mtimeSec, 1000000000);
}

void TstEngineDisque::verrous() {
  TempTree t;
  const QString a = t.makeFile("a", "A");
  ReglagesTraitement r;
  r.verrouil = VerrouFermer;
  QVERIFY(!traiter(a, "b", false, false, r).probleme);
  const QString b = t.path("b");
  QVERIFY(Disque::LireInfo(b).isLocked);
  QCOMPARE(QFileInfo(b).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther),
           QFile::Permissions());
  // A row that shows the element locked is not touched by the lock step.
  r.verrouil = VerrouOuvrir;
  QVERIFY(!traiter(b, "c", false, true, r).probleme);
  QVERIFY(!Disque::LireInfo(t.path("c")).isLocked);
  QCOMPARE(readFile(t.path("c")), QByteArray("A"));
  // Only regular files have a locked state: locking or unlocking a folder or a
  // link changes nothing and is no failure.
  const QString d = t.makeDir("d");
  const QString cible = t.makeFile("cible", "C");
  const QString l = t.makeLink("l", cible);
  r.verrouil = VerrouFermer;
  QVERIFY(!traiter(d, "d", true, false, r).probleme);
  QVERIFY(QFileInfo(d).isWritable());
  QVERIFY(!traiter(l, "l2", false, false, r).probleme);
  QVERIFY(QFileInfo(cible).isWritable());
  QVERIFY(QFileInfo::exists(t.path("l2")) && QFileInfo(t.path("l2")).isSymLink());
  r.verrouil = VerrouOuvrir;
  QVERIFY(!traiter(d, "d2", true, false, r).probleme);
  QVERIFY(!traiter(t.path("l2"), "l", false, false, r).probleme);
}

void TstEngineDisque::masquerExtension() {
  TempTree t;
  const QString a = t.makeFile("a.txt", "A");
  ReglagesTraitement r;
  r.masqueExt = MasqueCacher;
  r.verrouil = VerrouFermer;
  const ResultatTraitement res = traiter(a, "b.txt", false, false, r);
  // Hiding is refused here: the rename stays, the later steps are skipped.
  QVERIFY(res.probleme);
  QVERIFY(res.renomme);
  QCOMPARE(res.chemin, t.path("b.txt"));
  QVERIFY(!Disque::LireInfo(t.path("b.txt")).isLocked);
  r.masqueExt = MasqueMontrer;
  QVERIFY(!traiter(t.path("b.txt"), "b.txt", false, false, r).probleme);
  // A folder never has its extension visibility set.
  r.masqueExt = MasqueCacher;
  r.verrouil = VerrouLaisser;
  QVERIFY(!traiter(t.makeDir("f.d"), "g.d", true, false, r).probleme);
}

void TstEngineDisque::renommeAlorsEchecPlusTard() {
  TempTree t;
  const QString a = t.makeFile("a", "A");
  ReglagesTraitement r;
  r.modifDate = DateFixe;
  r.dateMs = -1500;  // before 1970; still set and read back
  r.masqueExt = MasqueCacher;
  const ResultatTraitement res = traiter(a, "z", false, false, r);
  QVERIFY(res.probleme && res.renomme);
  QCOMPARE(res.chemin, t.path("z"));
  QCOMPARE(readFile(res.chemin), QByteArray("A"));
}

void TstEngineDisque::hookDossier() {
  TempTree t;
  const QString d = t.makeDir("dd");
  ReglagesTraitement r;
  r.appelerHookDossier = true;
  int calls = 0;
  QString seen;
  const ResultatTraitement res = traiter(d, "ee", true, false, r, [&](const QString& p) {
    ++calls;
    seen = p;
    return true;
  });
  QVERIFY(!res.probleme);
  QCOMPARE(calls, 1);
  QCOMPARE(seen, t.path("ee"));
}

void TstEngineDisque::dateParLeDossierOuvert() {
  // The folder holding the element is swapped for a link to another one,
  // which holds an item of the new name, between the rename and the date
  // step: the date goes to the element renamed, never to that other item.
  TempTree t;
  const QString d = t.makeDir("lot/dd");
  const QString autre = t.makeDir("ailleurs/ee");
  QVERIFY(dater(autre, 1000000000000LL));
  const int fd = Disque::OuvrirDossier(Disque::Encoder(t.path("lot")));
  QVERIFY(fd >= 0);
  ElementLu lu{Disque::LireInfoDans(fd, "dd"), fd};
  ReglagesTraitement r;
  r.appelerHookDossier = true;
  r.modifDate = DateFixe;
  r.dateMs = 1500000000000LL;
  const ResultatTraitement res = TraiterFichDisque(d, "ee", true, false, r, lu, [&](const QString&) {
    return ::rename(QFile::encodeName(t.path("lot")), QFile::encodeName(t.path("lot.old"))) == 0 &&
           ::symlink(QFile::encodeName(t.path("ailleurs")), QFile::encodeName(t.path("lot"))) == 0;
  });
  Disque::FermerDossier(fd);
  QVERIFY(!res.probleme);
  QCOMPARE(Disque::LireInfo(autre).mtimeSec, 1000000000);
  QCOMPARE(Disque::LireInfo(t.path("lot.old/ee")).mtimeSec, 1500000000);
}

// The lock steps of a pass reach the item it read, held by a descriptor
// since: a file or a link put under its name meanwhile, and what the link
// leads to, keep their modes; the item read is the one changed, wherever it went.
void TstEngineDisque::verrouTenuSeulementSurLElementLu_data() {
  QTest::addColumn<bool>("verrou");
  QTest::addColumn<int>("echange");  // 0 none, 1 a new file, 2 a link to a file outside
  for (bool verrou : {true, false}) {
    const char* v = verrou ? "verrouiller" : "déverrouiller";
    QTest::addRow("%s, témoin", v) << verrou << 0;
    QTest::addRow("%s, nouveau fichier", v) << verrou << 1;
    QTest::addRow("%s, lien vers un fichier dehors", v) << verrou << 2;
  }
}

void TstEngineDisque::verrouTenuSeulementSurLElementLu() {
  QFETCH(bool, verrou);
  QFETCH(int, echange);
  TempTree t;
  const QString a = t.makeFile("d/a", "A");
  const QString dehors = t.makeFile("dehors", "D");
  const mode_t depart = verrou ? 0644 : 0444;
  QVERIFY(::chmod(QFile::encodeName(a).constData(), depart) == 0);
  QVERIFY(::chmod(QFile::encodeName(dehors).constData(), depart) == 0);
  const DossierOuvert d(a);
  const Disque::Tenu tenu = Disque::TenirDans(d.fd, "a");
  QVERIFY(tenu.ok() && tenu.opened().isFile);
  if (echange != 0) {
    QVERIFY(QFile::rename(a, t.path("d/a.mis-de-cote")));
    if (echange == 1) {
      t.makeFile("d/a", "nouveau");
      QVERIFY(::chmod(QFile::encodeName(a).constData(), depart) == 0);
    } else {
      t.makeLink("d/a", dehors);
    }
  }
  QVERIFY(verrou ? Disque::VerrouillerTenu(tenu) : Disque::DeverrouillerTenu(tenu));
  auto mode = [](const QString& p) {
    struct stat st;
    return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? mode_t(st.st_mode & 07777) : mode_t(-1);
  };
  QCOMPARE(mode(dehors), depart);
  QCOMPARE(Disque::LireInfo(echange == 0 ? a : t.path("d/a.mis-de-cote")).isLocked, verrou);
  QCOMPARE(Disque::LireTenu(tenu).isLocked, verrou);
  if (echange == 1) QCOMPARE(mode(a), depart);
}

// Another program puts another item under the element's name after the pass
// read it: a file, a link to a file outside, or a folder. Linux renames by
// name, so the rename takes that item; read back, it goes back to its name.
// The date and lock steps reach the element checked and leave it alone. The
// row fails, and neither that item, nor what it leads to, nor the element
// moved aside changes.
void TstEngineDisque::autreElementSousSonNom_data() {
  QTest::addColumn<QString>("nouveau");
  QTest::addColumn<int>("modifDate");
  QTest::addColumn<int>("verrouil");
  QTest::addColumn<bool>("verrouille");
  QTest::addColumn<int>("echange");  // 1 a file, 2 a link to a file outside, 3 a folder
  struct Etapes {
    const char* nom;
    const char* nouveau;
    int date, verrou;
    bool verrouille;
  };
  const Etapes etapes[] = {{"renommer", "b", DateLaisser, VerrouLaisser, false},
                           {"dater", "a", DateFixe, VerrouLaisser, false},
                           {"décaler la date", "a", DateDecaler, VerrouLaisser, false},
                           {"renommer, dater, verrouiller", "b", DateFixe, VerrouFermer, false},
                           {"verrouiller", "a", DateLaisser, VerrouFermer, false},
                           {"déverrouiller, renommer", "b", DateLaisser, VerrouOuvrir, true}};
  for (const Etapes& e : etapes)
    for (int echange : {1, 2, 3})
      QTest::addRow("%s, %s", e.nom, echange == 1 ? "fichier" : echange == 2 ? "lien dehors" : "dossier")
          << QString(e.nouveau) << e.date << e.verrou << e.verrouille << echange;
}

void TstEngineDisque::autreElementSousSonNom() {
  QFETCH(QString, nouveau);
  QFETCH(int, modifDate);
  QFETCH(int, verrouil);
  QFETCH(bool, verrouille);
  QFETCH(int, echange);
  TempTree t;
  const QString a = t.makeFile("d/a", "mien");
  const QString dehors = t.makeFile("out/dehors", "dehors");
  for (const QString& f : {a, dehors}) {
    QVERIFY(dater(f, 1000000000000LL));
    QVERIFY(parChemin::setLocked(f, verrouille));
  }
  ReglagesTraitement r;
  r.modifDate = modifDate;
  r.verrouil = verrouil;
  r.dateMs = 1500000000000LL;
  r.ajSec = 60;
  const DossierOuvert d(a);
  const ElementLu lu{Disque::LireInfoDans(d.fd, "a"), d.fd};
  QVERIFY(lu.info.exists);
  QVERIFY(QFile::rename(a, t.path("d/a.mis-de-cote")));
  if (echange == 1) {
    t.makeFile("d/a", "autre");
    QVERIFY(parChemin::setLocked(a, verrouille));
  } else if (echange == 2) {
    t.makeLink("d/a", dehors);
  } else {
    t.makeFile("d/a/dedans", "autre");
  }
  QVERIFY(dater(a, 1000000000000LL));
  const QStringList avant = itemStates(t.path("d")), avantDehors = itemStates(t.path("out"));

  const ResultatTraitement res = TraiterFichDisque(a, nouveau, false, verrouille, r, lu);
  QVERIFY(res.probleme && res.marquer && !res.renomme);
  QCOMPARE(res.chemin, a);
  QVERIFY(!res.etat.exists);
  QVERIFY(res.autreNonRemis.isEmpty());  // the other item went back to its name
  QCOMPARE(itemStates(t.path("d")), avant);
  QCOMPARE(itemStates(t.path("out")), avantDehors);
  if (echange == 3) QCOMPARE(readFile(t.path("d/a/dedans")), QByteArray("autre"));
}

void TstEngineDisque::tiersEchangeAvantLeRetour_data() {
  QTest::addColumn<bool>("dossier");  // the row's item, the newcomer and the third item are folders
  QTest::newRow("fichier") << false;
  QTest::newRow("dossier") << true;
}

// Another program puts a newcomer under the row's name right before the
// rename, which reaches it; then, right before the newcomer goes back to its
// name, exchanges it for a third item outside. The third item is never
// renamed: it stays where the exchange put it. The row fails and says that
// the item renamed in its place did not go back.
void TstEngineDisque::tiersEchangeAvantLeRetour() {
  QFETCH(bool, dossier);
  TempTree t;
  auto faire = [&](const QString& rel, const QByteArray& contenu) {
    if (!dossier) return t.makeFile(rel, contenu);
    t.makeFile(rel + "/dedans", contenu);
    return t.path(rel);
  };
  const QString a = faire("d/a", "mien");
  faire("out/tiers", "tiers");
  const DossierOuvert d(a);
  const ElementLu lu{Disque::LireInfoDans(d.fd, "a"), d.fd};
  QVERIFY(lu.info.exists);
  QMap<QByteArray, QByteArray> apresEchange;
  int appels = 0;
  Seams::setFinalStepHook([&](const QByteArray& nom) {
    ++appels;
    if (nom == "a" && appels == 1) {
      QVERIFY(QFile::rename(a, t.path("d/a.mis-de-cote")));
      faire("d/a", "nouveau venu");
    } else if (nom == "b" && appels == 2) {
      QCOMPARE(::renameat2(AT_FDCWD, QFile::encodeName(t.path("d/b")).constData(), AT_FDCWD,
                           QFile::encodeName(t.path("out/tiers")).constData(), RENAME_EXCHANGE),
               0);
      apresEchange = TestSupport::treeState(t.root());
    }
  });
  const ResultatTraitement res = TraiterFichDisque(a, "b", dossier, false, ReglagesTraitement(), lu);
  Seams::setFinalStepHook({});
  QCOMPARE(appels, 2);
  QVERIFY(res.probleme && res.marquer && !res.renomme);
  QCOMPARE(res.chemin, a);
  QVERIFY(!res.etat.exists);
  // Nothing moved since the exchange: the third item under "b", the newcomer outside.
  QCOMPARE(TestSupport::treeState(t.root()), apresEchange);
  QCOMPARE(apresEchange.value(dossier ? "d/b/dedans" : "d/b"), QByteArray("tiers"));
  QCOMPARE(apresEchange.value(dossier ? "out/tiers/dedans" : "out/tiers"), QByteArray("nouveau venu"));
  QCOMPARE(res.autreNonRemis, t.path("d/b"));
}

QTEST_MAIN(TstEngineDisque)
#include "tst_engine_disque.moc"

void TstEngineDisque::etatApresTraitement_data() {
  // The steps applied; the element's state reported at the end must be the
  // one on disk, whichever steps changed it.
  QTest::addColumn<int>("verrouil");
  QTest::addColumn<int>("modifDate");
  QTest::addColumn<bool>("verrouille");  // the file is locked, and its row says so
  QTest::addColumn<QString>("nouveau");
  QTest::newRow("rename") << int(VerrouLaisser) << int(DateLaisser) << false << "b";
  QTest::newRow("rename, lock") << int(VerrouFermer) << int(DateLaisser) << false << "b";
  QTest::newRow("unlock, rename") << int(VerrouOuvrir) << int(DateLaisser) << true << "b";
  QTest::newRow("unlock only") << int(VerrouOuvrir) << int(DateLaisser) << true << "a";
  QTest::newRow("rename, date, lock") << int(VerrouFermer) << int(DateFixe) << false << "b";
  QTest::newRow("rename, shifted date") << int(VerrouLaisser) << int(DateDecaler) << false << "b";
  QTest::newRow("locked, left") << int(VerrouLaisser) << int(DateLaisser) << true << "b";
  QTest::newRow("name taken") << int(VerrouFermer) << int(DateLaisser) << false << "t";
}

void TstEngineDisque::etatApresTraitement() {
  QFETCH(int, verrouil);
  QFETCH(int, modifDate);
  QFETCH(bool, verrouille);
  QFETCH(QString, nouveau);
  TempTree t;
  const QString a = t.makeFile("d/a", "A");
  t.makeFile("d/t", "T");
  QVERIFY(dater(a, 1000000000000LL));
  if (verrouille) QVERIFY(parChemin::setLocked(a, true));
  ReglagesTraitement r;
  r.verrouil = verrouil;
  r.modifDate = modifDate;
  r.dateMs = 1500000000000LL;
  r.ajSec = 60;
  const ResultatTraitement res = traiter(a, nouveau, false, verrouille, r);
  // A locked file left locked is neither renamed nor dated; a taken name is never replaced.
  const bool bloque = verrouille && verrouil != VerrouOuvrir;
  const bool echec = bloque || nouveau == "t";
  QCOMPARE(res.probleme, echec);
  QCOMPARE(res.chemin, echec ? a : t.path("d/" + nouveau));
  QCOMPARE(readFile(res.chemin), QByteArray("A"));
  QCOMPARE(readFile(t.path("d/t")), QByteArray("T"));
  const Disque::Info disque = Disque::LireInfo(res.chemin);
  QCOMPARE(disque.isLocked, bloque || (verrouil == VerrouFermer && !echec));
  const qint64 date = echec || modifDate == DateLaisser ? 1000000000 : modifDate == DateFixe ? 1500000000 : 1000000060;
  QCOMPARE(disque.mtimeSec, date);
  QVERIFY(res.etat.exists);
  QVERIFY(res.etat.identity().matches(disque.identity()));
  QCOMPARE(res.etat.isLocked, disque.isLocked);
  QCOMPARE(res.etat.mtimeSec, disque.mtimeSec);
}
