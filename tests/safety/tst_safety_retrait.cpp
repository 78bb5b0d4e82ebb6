// The removal of a chosen item (a row, a picked element, an entry the
// cleaner matched) while another program acts at each of its steps, in a
// plain folder and on real file systems without the flags of renameat2
// (bindfs and sshfs: every flag EINVAL, as NFS and an ecryptfs home); and
// folders whose own folder refuses their removal, which keep their contents;
// and a removal killed with its item aside, then the next one in its folder.
// Mounts and the user nobody need root (this test keeps it): those cases are
// skipped with the reason elsewhere.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtTest>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/Delete.h"
#include "platform/FileSystemFacts.h"
#include "platform/NameCodec.h"
#include "platform/PlacedItem.h"
#include "platform/TestSteps.h"
#include "tests/elementops/FenetreElements.h"
#include "tests/safety/ArbreDisque.h"
#include "tests/safety/Terrain.h"
#include "tests/support/DossierFige.h"
#include "tests/support/MontageOverlay.h"
#include "tests/support/Montages.h"
#include "tests/support/Refus.h"
#include "tests/support/TestSupport.h"
#include "texts/Localisation.h"
#include "tools/cldoss/NettoiRun.h"
#include "tools/cldoss/NomsAeffacer.h"
#include "util/FnctsFlags.h"

using TestSupport::TempTree;
using TestSupport::drapeau;
using TestSupport::refusDeRenommer;
namespace AD = ArbreDisque;
using Pas = platform::detail::Step;

static const bool g_espace = Montages::entrerEspacePrive();

namespace {
// The steps of a removal itself, not of the walks and moves inside it.
bool pasDuRetrait(Pas p) {
  return p == Pas::RemovalProve || p == Pas::RemovalProveBack || p == Pas::RemovalMoveAside ||
         p == Pas::RemovalCheck || p == Pas::RemovalRemove;
}

// A tree state less `nom` and everything below it.
AD::Etat sans(AD::Etat e, const QByteArray& nom) {
  for (auto it = e.begin(); it != e.end();)
    it = it.key() == nom || it.key().startsWith(nom + '/') ? e.erase(it) : std::next(it);
  return e;
}

// A tree state with `de` and everything below it named `vers`.
AD::Etat renomme(const AD::Etat& e, const QByteArray& de, const QByteArray& vers) {
  AD::Etat r;
  for (auto it = e.cbegin(); it != e.cend(); ++it) {
    const QByteArray& k = it.key();
    r.insert(k == de ? vers : k.startsWith(de + '/') ? vers + k.mid(de.size()) : k, *it);
  }
  return r;
}

// One of each kind of item the removal meets, and the outside items another
// program exchanges in.
void peupler(Terrain& t) {
  TempTree& a = t.arbre();
  a.makeFile("d/fichier", "F");
  a.makeFile("d/autre", "A");
  a.makeDir("d/vide");
  a.makeFile("d/plein/dedans", "P");
  a.makeFile("d/plein/sous/profond", "P2");
  a.makeLink("d/lien-dossier", t.ici("plein"));
  ::mkfifo(QFile::encodeName(t.ici("tube")).constData(), 0600);
  AD::creerFichierBrut(t.iciBrut("\xff\xfe"), "brut");
  a.makeFile("d/dehors-f", "DF");
  a.makeDir("d/dehors-vide");
  a.makeFile("d/dehors/precieux", "D");
  a.makeFile("d/dehors/sous/aussi", "D2");
}

// The user nobody, for a while: the effective ids and the groups (root comes
// back at the end). Every thread of the process acts as nobody meanwhile.
class CommeNobody {
 public:
  static constexpr uid_t Id = 65534;
  CommeNobody() {
    nbGroupes_ = ::getgroups(int(std::size(groupes_)), groupes_);
    ok_ = nbGroupes_ >= 0 && ::setgroups(0, nullptr) == 0 && ::setegid(Id) == 0 && ::seteuid(Id) == 0;
  }
  ~CommeNobody() {
    ::seteuid(0);
    ::setegid(0);
    ::setgroups(size_t(std::max(nbGroupes_, 0)), groupes_);
  }
  bool ok() const { return ok_; }

 private:
  gid_t groupes_[64];
  int nbGroupes_ = 0;
  bool ok_ = false;
};

bool posseder(const QString& p, uid_t id) { return ::lchown(QFile::encodeName(p).constData(), id, id) == 0; }
bool mode(const QString& p, mode_t m) { return ::chmod(QFile::encodeName(p).constData(), m) == 0; }

// The folders from the tree's root up to the sandbox opened to everyone's
// search, so that the user nobody reaches the tree.
void ouvrirLeChemin(const QString& racine) {
  const QString bac = qEnvironmentVariable("BM_TEST_SANDBOX");
  for (QString p = racine; (!bac.isEmpty() && p.startsWith(bac)) || p.startsWith(QDir::tempPath() + '/');
       p = QFileInfo(p).path()) {
    struct stat st;
    if (::stat(QFile::encodeName(p).constData(), &st) == 0 && (st.st_mode & 0055) != 0055)
      mode(p, (st.st_mode & 07777) | 0055);
  }
}

NomsAeffacer nomsCoches() {
  return NomsAeffacer({QStringLiteral("Icon\r"), QStringLiteral(".DS_Store")}, {true, true});
}

NettoiOps opsNettoyage() {
  NettoiOps ops;
  ops.arretDemande = [] { return Fncts::ArretUrg.load(); };
  ops.demanderArret = [] { Fncts::ArretUrg = true; };
  return ops;
}

// The places of the items `noms` of the folder, taken now, as rows of the list.
std::vector<platform::ItemPlace> placesDe(const Terrain& t, const QList<QByteArray>& noms) {
  std::vector<platform::ItemPlace> places;
  for (const QByteArray& n : noms) places.push_back(platform::placeOf(t.vue() + '/' + n));
  return places;
}

// The items removed one after another, as the selected rows' command does.
void retirerEnSuite(const Terrain& t, const QList<QByteArray>& noms, const std::vector<platform::ItemPlace>& places,
                    platform::ChosenRemovals& retraits) {
  platform::PlacedItem element;
  for (qsizetype i = 0; i < noms.size(); ++i) {
    QVERIFY(element.open(t.vue() + '/' + noms[i], places[size_t(i)]));
    retraits.remove(element);
  }
  retraits.finish();
}

// On overlayfs: ".DS_Store", a folder of the lower layer, holds files and
// folders of both layers (after the mount: added in the upper layer, a
// folder of the upper layer alone too); beside it, items of both layers.
// Every folder of the lower layer refuses a rename there (EXDEV).
void peuplerOverlay(MontageOverlay& o) {
  for (const char* n : {"garder", "garder-d/f", "f-bas", ".DS_Store/a", ".DS_Store/s/b", ".DS_Store/s/t/c"})
    o.fichierBas(QLatin1String(n), QByteArray(n).toUpper());
  o.dossierBas(".DS_Store/vide");
}
bool monterOverlay(MontageOverlay& o) {
  if (!o.monter()) return false;
  for (const char* n : {"f-haut", ".DS_Store/ajout", ".DS_Store/s/ajout", ".DS_Store/neuf/x"})
    o.fichier(QLatin1String(n), QByteArray(n).toUpper());
  return true;
}

}  // namespace

class TstSafetyRetrait : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    Fncts::ArretUrg = false;
    platform::detail::setStepHook({});
  }
  void cleanup() {
    platform::detail::setStepHook({});
    Fncts::ArretUrg = false;
    Seams::resetAll();
  }

  // Another program acts just before each step of the removal: the item's
  // name exchanged with an outside item of its kind, the item moved aside
  // exchanged, something moved into the name freed, a file written into a
  // folder being removed, the private name taken first (once, or every
  // time), and on bindfs between the two steps of the ways around the
  // missing flags. Only the item checked is ever removed, everything else
  // stays whole, and what was moved aside goes back under the item's name,
  // or the error says where it is.
  void etapes_data() {
    QTest::addColumn<int>("systeme");
    QTest::addColumn<QByteArray>("nom");
    QTest::addColumn<int>("pas");  // -1: nobody acts
    QTest::addColumn<QString>("acte");
    // "retire" (removed), "remis" (what was aside put back), "laisse" (left
    // aside, the error says where), "garde" (nothing moved: the item stays)
    QTest::addColumn<QString>("fin");
    QTest::addColumn<QByteArray>("dehors");  // the outside item exchanged
    const QList<QByteArray> noms{"fichier", "plein", "vide", "lien-dossier", "tube", "\xff\xfe"};
    for (const int systeme : kSystemes) {
      const bool fuse = systeme != kDossier;
      const char* sys = nomSysteme(systeme);
      for (const QByteArray& nom : noms) {
        const QByteArray lisible = nom.startsWith('\xff') ? QByteArray("\\xff\\xfe") : nom;
        const char* s = lisible.constData();
        const bool dossier = nom == "plein" || nom == "vide";
        const QByteArray d = dossier ? "dehors-vide" : "dehors-f";
        QTest::addRow("%s, %s, nobody acts", sys, s) << systeme << nom << -1 << QString() << "retire" << d;
        QTest::addRow("%s, %s, its name exchanged before the move aside", sys, s)
            << systeme << nom << int(Pas::RemovalMoveAside) << "echange nom" << "remis" << d;
        QTest::addRow("%s, %s, exchanged once aside", sys, s)
            << systeme << nom << int(Pas::RemovalCheck) << "echange cote" << "remis" << d;
        QTest::addRow("%s, %s, exchanged once aside, its name taken", sys, s)
            << systeme << nom << int(Pas::RemovalCheck) << "echange cote, nom pris" << "laisse" << d;
        QTest::addRow("%s, %s, an item moved into its name before the last call", sys, s)
            << systeme << nom << int(Pas::RemovalRemove) << "occupe nom" << "retire" << d;
        QTest::addRow("%s, %s, its private name taken", sys, s)
            << systeme << nom << int(Pas::RemovalMoveAside) << "prend cote" << "retire" << d;
        QTest::addRow("%s, %s, every private name taken", sys, s)
            << systeme << nom << int(Pas::RemovalMoveAside) << "prend tous" << "garde" << d;
        // Where the flags are refused: between the look that the private
        // name is free and the plain rename to it.
        if (fuse)
          QTest::addRow("%s, %s, its name exchanged between the look and the move aside", sys, s)
              << systeme << nom << int(Pas::PrivateFree) << "echange nom" << "remis" << d;
      }
      // An item of another kind put under the name: the ways around the
      // missing flags are those of what is there, not of the item expected.
      QTest::addRow("%s, fichier, its name exchanged with a folder before the move aside", sys)
          << systeme << QByteArray("fichier") << int(Pas::RemovalMoveAside) << "echange nom" << "remis"
          << QByteArray("dehors");
      QTest::addRow("%s, vide, its name exchanged with a file before the move aside", sys)
          << systeme << QByteArray("vide") << int(Pas::RemovalMoveAside) << "echange nom" << "remis"
          << QByteArray("dehors-f");
      QTest::addRow("%s, plein, its name exchanged with a file before the proof", sys)
          << systeme << QByteArray("plein") << int(Pas::RemovalProve) << "echange nom" << "remis" << QByteArray("dehors-f");
      // rmdir refuses a folder that is not empty: neither the outside folder
      // nor a file written into the folder meanwhile is lost. The proof
      // that the folder may go (moved aside and back) meets the same.
      for (const char* n : {"plein", "vide"}) {
        const QByteArray nom(n);
        QTest::addRow("%s, %s, exchanged before the last call", sys, n)
            << systeme << nom << int(Pas::RemovalRemove) << "echange cote" << "remis" << QByteArray("dehors");
        QTest::addRow("%s, %s, a file written into it before the last call", sys, n)
            << systeme << nom << int(Pas::RemovalRemove) << "ecrit dedans" << "remis" << QByteArray("dehors");
        QTest::addRow("%s, %s, its name exchanged before the proof", sys, n)
            << systeme << nom << int(Pas::RemovalProve) << "echange nom" << "remis" << QByteArray("dehors");
        QTest::addRow("%s, %s, the proof's private name taken", sys, n)
            << systeme << nom << int(Pas::RemovalProve) << "prend cote" << "retire" << QByteArray("dehors");
        QTest::addRow("%s, %s, exchanged aside during the proof", sys, n)
            << systeme << nom << int(Pas::RemovalProveBack) << "echange cote" << "remis" << QByteArray("dehors");
        QTest::addRow("%s, %s, its name taken during the proof", sys, n)
            << systeme << nom << int(Pas::RemovalProveBack) << "occupe nom" << "laisse" << QByteArray("dehors");
      }
    }
  }
  void etapes() {
    QFETCH(int, systeme);
    QFETCH(QByteArray, nom);
    QFETCH(int, pas);
    QFETCH(QString, acte);
    QFETCH(QString, fin);
    QFETCH(QByteArray, dehors);
    const bool fuse = systeme != kDossier;
    TERRAIN(t, systeme);
    peupler(t);
    const struct stat vu = t.vu(nom);
    QVERIFY(vu.st_ino != 0);
    const AD::Etat avant = t.etat();
    const int d = t.fdDessous();

    AD::Etat apresActe;
    QByteArray cote;
    QList<QByteArray> pris;  // private names taken by the other program
    int fois = 0;
    const auto agir = [&](const QByteArray& n, const QByteArray& a) {
      const char* cible = acte == "echange nom" ? n.constData() : a.constData();
      if (acte.startsWith("echange")) QVERIFY(t.echanger(cible, dehors.constData()));
      if (acte.endsWith("nom pris") || acte == "occupe nom") QCOMPARE(::renameat(d, "autre", d, n.constData()), 0);
      if (acte == "ecrit dedans") QVERIFY(AD::creerFichierBrut(t.iciBrut(a) + "/ecrit", "E"));
      if (acte.startsWith("prend")) {
        QVERIFY(AD::creerFichierBrut(t.iciBrut(a), "pris " + QByteArray::number(pris.size())));
        pris << a;
      }
    };
    // The ways around the missing flags taken: a look that the private name
    // is free, then a plain rename to it. A put-back never claims its name.
    int detours = 0, prises = 0;
    platform::detail::setStepHook([&](const platform::detail::StepAt& at) {
      if (at.step == Pas::PrivateFree) ++detours;
      if (at.step == Pas::ClaimMade || at.step == Pas::MoveClaimed) ++prises;
      if (!pasDuRetrait(at.step) && at.step != Pas::PrivateFree) return;
      QCOMPARE(at.name, nom);
      if (at.step != Pas::PrivateFree) cote = at.other;
      if (int(at.step) == pas && (fois++ == 0 || acte == "prend tous")) agir(at.name, at.other);
      apresActe = t.etat();
    });
    QString erreur;
    const platform::DeleteOutcome issue =
        platform::removeChosenAt(t.fd(), nom, t.vue() + '/' + QFile::decodeName(nom), vu, {}, &erreur);
    platform::detail::setStepHook({});

    const AD::Etat apres = t.etat();
    QVERIFY2(pas < 0 || fois > 0, "the other program never acted");
    // FUSE refused the flags, and the moves went around them; never on the disk.
    if (!fuse) QCOMPARE(detours, 0);
    else if (fin != "garde") QVERIFY(detours > 0);
    QCOMPARE(prises, 0);
    if (fin == "retire") {
      QCOMPARE(issue, platform::DeleteOutcome::Gone);
      QCOMPARE(apres, sans(apresActe, cote));
      if (pas < 0) QCOMPARE(apres, sans(avant, nom));
    } else if (fin == "remis") {
      QCOMPARE(issue, platform::DeleteOutcome::Failed);
      // What was found aside is back under the name, whole.
      QCOMPARE(apres, renomme(apresActe, cote, nom));
      // Found to be another item, whatever its kind.
      if (acte.startsWith("echange") && pas != int(Pas::RemovalRemove))
        QVERIFY2(erreur.contains(QString::fromLocal8Bit(strerror(ESTALE))), qPrintable(erreur));
    } else {
      QCOMPARE(issue, platform::DeleteOutcome::Failed);
      QCOMPARE(apres, apresActe);
      if (fin == "laisse") QVERIFY2(erreur.contains(QFile::decodeName(cote)), qPrintable(erreur));
      if (fin == "garde") QVERIFY(apres.contains(nom));
    }
    // No private name is left but those the other program took, and what
    // was left aside.
    QList<QByteArray> attendus = pris;
    if (fin == "laisse") attendus << cote;
    std::sort(attendus.begin(), attendus.end());
    QCOMPARE(misDeCote(apres), attendus);
    QVERIFY2(!erreur.isEmpty() || issue == platform::DeleteOutcome::Gone, qPrintable(erreur));
    // Nothing of the outside items was lost, wherever it stands now.
    for (const char* c : {"f:D", "f:D2", "f:DF", "f:A"}) QVERIFY2(AD::contenus(apres).contains(c), c);
  }

  // On bindfs, which refuses renameat2's flags, what a removal moved aside
  // goes back under its name by a link, then its private name's unlink,
  // which the folder, made append-only meanwhile, refuses: a file found to
  // be another once aside, or the last of a run of removals, waiting aside,
  // whose own unlink is refused. It stands under its name again and under
  // the private name too, which the removal names.
  void remisSecondNomDit_data() {
    QTest::addColumn<bool>("enSuite");
    QTest::newRow("another file found aside") << false;
    QTest::newRow("the last of a run, waiting aside") << true;
  }
  void remisSecondNomDit() {
    QFETCH(bool, enSuite);
    // Learned by device number: another mount's before, maybe (a probe
    // refused in a folder that had this one's numbers included).
    platform::detail::forgetFileSystems();
    TERRAIN(t, int(Montages::Fuse::Bindfs));
    peupler(t);
    if (!drapeau(t.dessous(), FS_APPEND_FL, true) || !drapeau(t.dessous(), FS_APPEND_FL, false))
      QSKIP("no append-only folders here");
    const auto rouvrir = qScopeGuard([&] { drapeau(t.dessous(), FS_APPEND_FL, false); });
    QByteArray cote;
    QStringList laisses;
    if (enSuite) {
      // The first removal learns that the flags are refused; the second waits.
      const QList<QByteArray> noms{"autre", "fichier"};
      const std::vector<platform::ItemPlace> places = placesDe(t, noms);
      platform::ChosenRemovals retraits;
      platform::PlacedItem element;
      for (qsizetype i = 0; i < noms.size(); ++i) {
        QVERIFY(element.open(t.vue() + '/' + noms[i], places[size_t(i)]));
        retraits.remove(element);
      }
      cote = misDeCote(t.etat()).value(0);
      QVERIFY(!cote.isEmpty());
      QVERIFY(drapeau(t.dessous(), FS_APPEND_FL, true));
      retraits.finish();
      QVERIFY(retraits.gone(0));
      QVERIFY(!retraits.gone(1));
      laisses = retraits.left();
    } else {
      platform::detail::setStepHook(Pas::RemovalCheck, [&](const platform::detail::StepAt& at) {
        cote = at.other;
        QVERIFY(t.echanger(at.other.constData(), "dehors-f"));
        QVERIFY(drapeau(t.dessous(), FS_APPEND_FL, true));
      });
      QByteArray laisse;
      QString erreur;
      QCOMPARE(platform::removeChosenAt(t.fd(), "fichier", t.chemin("fichier"), t.vu("fichier"), {}, &erreur, false,
                                        &laisse),
               platform::DeleteOutcome::Failed);
      platform::detail::setStepHook({});
      QVERIFY2(erreur.contains(QString::fromLocal8Bit(strerror(ESTALE))), qPrintable(erreur));
      if (!laisse.isEmpty()) laisses << t.chemin(QFile::decodeName(laisse));
    }
    QVERIFY(drapeau(t.dessous(), FS_APPEND_FL, false));
    QCOMPARE(laisses, QStringList{t.chemin(QFile::decodeName(cote))});
    const AD::Etat apres = t.etat();
    // The item, or the other file found aside, under both names.
    const AD::Element fichier{'f', enSuite ? "F" : "DF"};
    QVERIFY2(apres.value("fichier") == fichier && apres.value(cote) == fichier, qPrintable(AD::decrire(apres)));
    QCOMPARE(misDeCote(apres), QList<QByteArray>{cote});
  }

  // Another thread keeps creating files of its own (never replacing) under
  // the name of the item being removed and under every private name the
  // removal shows, and an editor saves over the item's name now and then,
  // while items are removed one after the other; half of the removals are
  // given another item's identity, so that they put what they moved aside
  // back, and a name taken meanwhile must stop that put-back. None of the
  // thread's files is lost (but where the editor saved over them), nor the
  // editor's last save of a name, an item whose removal failed is still
  // there, and nothing else is touched. In a run of removals (files one
  // after another, as the rows' command), one item in four is given another
  // item's place, which ends the run of renames over the item waiting; an
  // item said to be gone is gone.
  void concurrence_data() {
    QTest::addColumn<int>("systeme");
    QTest::addColumn<bool>("dossier");
    QTest::addColumn<bool>("enSuite");
    for (const int systeme : kSystemes) {
      for (const bool dossier : {false, true})
        QTest::addRow("%s, %s", nomSysteme(systeme), dossier ? "folders" : "files") << systeme << dossier << false;
      QTest::addRow("%s, files one after another", nomSysteme(systeme)) << systeme << false << true;
    }
  }
  void concurrence() {
    QFETCH(int, systeme);
    QFETCH(bool, dossier);
    QFETCH(bool, enSuite);
    TERRAIN(t, systeme);
    t.arbre().makeFile("d/temoin/dedans", "T");
    t.arbre().makeFile("d/temoin-f", "T2");
    const struct stat autreItem = t.vu(dossier ? "temoin" : "temoin-f");

    std::mutex verrou;
    QList<QByteArray> cibles;  // the names the other thread aims at
    // The private name is shown to the other thread once it holds the item,
    // as a program watching the folder would see it appear.
    platform::detail::setStepHook([&](const platform::detail::StepAt& at) {
      if (at.step != Pas::RemovalCheck) return;
      const std::lock_guard l(verrou);
      cibles = {at.name, at.other};
    });
    std::atomic<bool> finir{false};
    QList<std::pair<QByteArray, QByteArray>> siens;  // the files it made: name, contents
    QHash<QByteArray, QByteArray> sauvees;           // each name's last save by the editor
    std::thread autre, editeur;
    const auto arreter = qScopeGuard([&] {
      finir = true;
      if (autre.joinable()) autre.join();
      if (editeur.joinable()) editeur.join();
    });
    autre = std::thread([&] {
      // Each private name is tried once, one time in two: a removal whose
      // names were all taken (a program watching the folder can do that)
      // would not get as far as its put-back.
      quint32 hasard = 2463534242u;
      QByteArray dernier;
      for (int k = 0; !finir.load(); ++k) {
        QList<QByteArray> noms;
        {
          const std::lock_guard l(verrou);
          noms = cibles;
        }
        if (noms.size() > 1) {
          hasard ^= hasard << 13, hasard ^= hasard >> 17, hasard ^= hasard << 5;
          const bool essayer = noms[1] != dernier && (hasard & 1);
          dernier = noms[1];
          if (!essayer) noms.removeLast();
        }
        for (const QByteArray& n : noms) {
          const QByteArray contenu = "autre " + QByteArray::number(k) + ' ' + n;
          if (!n.isEmpty() && AD::creerFichierBrut(t.iciBrut(n), contenu)) {
            const std::lock_guard l(verrou);
            siens.append({n, contenu});
          }
        }
      }
    });
    // An editor saves over the item's name now and then (a new file renamed
    // over it): its last save of each name is never lost.
    if (!dossier)
      editeur = std::thread([&] {
        for (int k = 0; !finir.load(); ++k) {
          QByteArray nom;
          {
            const std::lock_guard l(verrou);
            nom = cibles.value(0);
          }
          const QByteArray contenu = "sauve " + QByteArray::number(k) + ' ' + nom;
          if (nom.isEmpty() || !AD::creerFichierBrut(t.iciBrut("~sauve"), contenu)) continue;
          if (::renameat(t.fdDessous(), "~sauve", t.fdDessous(), nom.constData()) == 0) {
            const std::lock_guard l(verrou);
            sauvees.insert(nom, contenu);
          } else {
            ::unlinkat(t.fdDessous(), "~sauve", 0);
          }
          std::this_thread::sleep_for(std::chrono::microseconds(200 + k % 7 * 150));
        }
      });
    const int tours = 300;
    int echecs = 0, laisses = 0;
    QList<std::pair<QByteArray, QByteArray>> restent;  // items whose removal failed: name, contents
    QList<QByteArray> partis;                          // the contents of the items gone
    platform::ChosenRemovals retraits;
    platform::PlacedItem element;
    const platform::ItemPlace autrePlace = platform::placeOf(t.vue() + "/temoin-f");
    for (int r = 0; r < tours && enSuite; ++r) {
      const QByteArray nom = "x" + QByteArray::number(r);
      t.arbre().makeFile("d/" + nom, "item " + QByteArray::number(r));
      const QString chemin = t.vue() + '/' + nom;
      const platform::ItemPlace place = r % 4 ? platform::placeOf(chemin) : autrePlace;
      // The item chosen is read before the other programs know its name.
      element.open(chemin, place);
      {
        const std::lock_guard l(verrou);
        cibles = {nom};
      }
      retraits.remove(element);
    }
    retraits.finish();
    for (int r = 0; r < tours && enSuite; ++r) {
      const QByteArray nom = "x" + QByteArray::number(r), contenu = "item " + QByteArray::number(r);
      // Another item's place: never removed.
      if (r % 4 == 0) QVERIFY2(!retraits.gone(size_t(r)), nom.constData());
      if (retraits.gone(size_t(r))) {
        partis << contenu;
        continue;
      }
      ++echecs;
      restent.append({nom, contenu});
    }
    laisses = int(retraits.left().size());
    for (int r = 0; r < tours && !enSuite; ++r) {
      const QByteArray nom = "x" + QByteArray::number(r), contenu = "item " + QByteArray::number(r);
      if (dossier) {
        t.arbre().makeFile("d/" + nom + "/a", contenu);
        t.arbre().makeFile("d/" + nom + "/s/b", "b");
      } else {
        t.arbre().makeFile("d/" + nom, contenu);
      }
      // The item chosen is read before the other programs know its name.
      const struct stat vu = r % 2 ? t.vu(nom) : autreItem;
      {
        const std::lock_guard l(verrou);
        cibles = {nom};
      }
      QString erreur;
      const platform::DeleteOutcome issue =
          platform::removeChosenAt(t.fd(), nom, t.vue() + '/' + nom, vu, {}, &erreur, true);
      if (issue != platform::DeleteOutcome::Gone) {
        ++echecs;
        // A folder's removal that failed after its emptying (its private
        // names all taken) leaves the folder empty, as asked.
        if (!dossier || r % 2 == 0) restent.append({nom, contenu});
        if (erreur.contains(QStringLiteral("left under"))) ++laisses;
      }
      // Another identity is never removed; the item's own may meet private
      // names all taken by the other thread, which watches them, or the
      // editor's save in its place.
      if (r % 2 == 0) QCOMPARE(issue, platform::DeleteOutcome::Failed);
      else
        QVERIFY2(issue == platform::DeleteOutcome::Gone || erreur.contains(QString::fromLocal8Bit(strerror(EEXIST))) ||
                     erreur.contains(QString::fromLocal8Bit(strerror(ESTALE))),
                 qPrintable(erreur));
    }
    finir = true;
    autre.join();
    if (editeur.joinable()) editeur.join();
    const QList<QByteArray> contenus = AD::contenus(t.etat());
    // What the editor saved over a name replaced what stood there, by its own doing.
    for (const auto& [n, c] : std::as_const(siens))
      if (!sauvees.contains(n)) QVERIFY2(contenus.contains("f:" + c), c.constData());
    for (const auto& [n, c] : std::as_const(restent))
      if (!sauvees.contains(n)) QVERIFY2(contenus.contains("f:" + c), c.constData());
    for (const QByteArray& c : std::as_const(sauvees)) QVERIFY2(contenus.contains("f:" + c), c.constData());
    for (const QByteArray& c : std::as_const(partis)) QVERIFY2(!contenus.contains("f:" + c), c.constData());
    QVERIFY(contenus.contains("f:T"));
    QVERIFY(contenus.contains("f:T2"));
    qInfo("%lld files made by the other thread, %lld names saved over by the editor; %d removals failed, %d of them "
          "left aside (their name taken)",
          qint64(siens.size()), qint64(sauvees.size()), echecs, laisses);
  }

  // A run of removals one after another, as the selected rows' command makes
  // it: files, a link, two names of one file, a folder in the middle. Every
  // item goes and nothing else is touched, on every file system. Where the
  // flags are refused and names keep their numbers (bindfs), the next file
  // is renamed over the private name of the one before: no look that a new
  // private name is free for it; sshfs, whose names own their numbers, and
  // two names of one file take the ordinary way. Each item takes each step
  // once.
  void suite_data() {
    QTest::addColumn<int>("systeme");
    for (const int systeme : kSystemes) QTest::addRow("%s", nomSysteme(systeme)) << systeme;
  }
  void suite() {
    QFETCH(int, systeme);
    platform::detail::forgetFileSystems();
    TERRAIN(t, systeme);
    TempTree& a = t.arbre();
    for (const char* n : {"r0", "r1", "r2", "r3", "l1", "garder"}) a.makeFile(QStringLiteral("d/") + n, n);
    QCOMPARE(::link(QFile::encodeName(t.ici("l1")).constData(), QFile::encodeName(t.ici("l2")).constData()), 0);
    a.makeFile("d/plein/dedans", "P");
    a.makeLink("d/lien", "plein");
    const QList<QByteArray> rangees{"r0", "r1", "lien", "l1", "l2", "plein", "r2", "r3"};
    const std::vector<platform::ItemPlace> places = placesDe(t, rangees);

    QHash<QByteArray, QList<int>> pas;  // each item's steps
    QSet<QByteArray> regardes;          // the items for which a private name was looked at
    platform::detail::setStepHook([&](const platform::detail::StepAt& at) {
      if (at.step == Pas::PrivateFree) regardes.insert(at.name);
      if (pasDuRetrait(at.step)) pas[at.name] << int(at.step);
    });
    platform::ChosenRemovals retraits;
    retirerEnSuite(t, rangees, places, retraits);
    platform::detail::setStepHook({});

    for (qsizetype i = 0; i < rangees.size(); ++i) QVERIFY2(retraits.gone(size_t(i)), rangees[i].constData());
    QVERIFY(retraits.left().isEmpty());
    const AD::Etat e = t.etat();
    QCOMPARE(e.keys(), QList<QByteArray>{"garder"});
    const QList<int> fichier{int(Pas::RemovalMoveAside), int(Pas::RemovalCheck), int(Pas::RemovalRemove)};
    const QList<int> dossier = QList<int>{int(Pas::RemovalProve), int(Pas::RemovalProveBack)} + fichier;
    for (const QByteArray& n : rangees) QCOMPARE(pas.value(n), n == "plein" ? dossier : fichier);
    if (systeme == kDossier) QVERIFY(regardes.isEmpty());
    else if (systeme == int(Montages::Fuse::Sshfs))
      QCOMPARE(regardes, (QSet<QByteArray>{rangees.begin(), rangees.end()}));
    else
      // r0 learns that the flags are refused; l1 has two names, and plein is
      // a folder: each ends the run of renames over, and the next begins one.
      QCOMPARE(regardes, (QSet<QByteArray>{"r0", "r1", "l1", "l2", "plein", "r2"}));
  }

  // Another program acts at the steps of a run of removals of "a", "b" and
  // "c" (files): an editor saves over a name, the item waiting aside is
  // exchanged with an outside file, a name is taken away, something is
  // moved into a name freed. Only the items checked go, nothing else is
  // lost, and no private name is left.
  void suiteEtapes_data() {
    QTest::addColumn<int>("systeme");
    QTest::addColumn<int>("pas");
    QTest::addColumn<QByteArray>("nom");  // the item at whose step it acts
    QTest::addColumn<QString>("acte");
    QTest::addColumn<QList<QByteArray>>("restent");  // the items whose removal failed
    QTest::addColumn<QByteArray>("fin");             // what the folder holds then: name:contents …
    for (const int systeme : kSystemes) {
      const char* sys = nomSysteme(systeme);
      QTest::addRow("%s, a save over b before its move aside", sys)
          << systeme << int(Pas::RemovalMoveAside) << QByteArray("b") << "sauve" << QList<QByteArray>{"b"}
          << QByteArray("autre:O b:S dehors-f:DF");
      QTest::addRow("%s, a save over b once it is aside", sys)
          << systeme << int(Pas::RemovalCheck) << QByteArray("b") << "sauve" << QList<QByteArray>{}
          << QByteArray("autre:O b:S dehors-f:DF");
      QTest::addRow("%s, b exchanged once aside", sys)
          << systeme << int(Pas::RemovalCheck) << QByteArray("b") << "echange cote" << QList<QByteArray>{"b"}
          << QByteArray("autre:O b:DF dehors-f:B");
      QTest::addRow("%s, b taken away before its move aside", sys)
          << systeme << int(Pas::RemovalMoveAside) << QByteArray("b") << "enleve" << QList<QByteArray>{"b"}
          << QByteArray("ailleurs:B autre:O dehors-f:DF");
      QTest::addRow("%s, an item moved into a's name before its last call", sys)
          << systeme << int(Pas::RemovalRemove) << QByteArray("a") << "occupe nom" << QList<QByteArray>{}
          << QByteArray("a:O dehors-f:DF");
      QTest::addRow("%s, an item moved into c's name before the last call", sys)
          << systeme << int(Pas::RemovalRemove) << QByteArray("c") << "occupe nom" << QList<QByteArray>{}
          << QByteArray("c:O dehors-f:DF");
    }
  }
  void suiteEtapes() {
    QFETCH(int, systeme);
    QFETCH(int, pas);
    QFETCH(QByteArray, nom);
    QFETCH(QString, acte);
    QFETCH(QList<QByteArray>, restent);
    QFETCH(QByteArray, fin);
    TERRAIN(t, systeme);
    for (const char* n : {"a", "b", "c"}) t.arbre().makeFile(QStringLiteral("d/") + n, QByteArray(n).toUpper());
    t.arbre().makeFile("d/dehors-f", "DF");
    t.arbre().makeFile("d/autre", "O");
    const QList<QByteArray> rangees{"a", "b", "c"};
    const std::vector<platform::ItemPlace> places = placesDe(t, rangees);
    const int d = t.fdDessous();
    int fois = 0;
    platform::detail::setStepHook([&](const platform::detail::StepAt& at) {
      if (int(at.step) != pas || at.name != nom || fois++ != 0) return;
      if (acte == "sauve")
        QVERIFY(AD::creerFichierBrut(t.iciBrut("~s"), "S") && ::renameat(d, "~s", d, nom.constData()) == 0);
      if (acte == "echange cote") QVERIFY(t.echanger(at.other.constData(), "dehors-f"));
      if (acte == "enleve") QCOMPARE(::renameat(d, nom.constData(), d, "ailleurs"), 0);
      if (acte == "occupe nom") QCOMPARE(::renameat(d, "autre", d, nom.constData()), 0);
    });
    platform::ChosenRemovals retraits;
    retirerEnSuite(t, rangees, places, retraits);
    platform::detail::setStepHook({});
    QVERIFY(fois >= 1);  // a removal that falls back on the ordinary way takes its steps again
    for (qsizetype i = 0; i < rangees.size(); ++i)
      QVERIFY2(retraits.gone(size_t(i)) != restent.contains(rangees[i]), rangees[i].constData());
    QVERIFY(retraits.left().isEmpty());
    AD::Etat attendu;
    for (const QByteArray& e : fin.split(' ')) {
      const qsizetype deux = e.indexOf(':');
      attendu.insert(e.left(deux), {'f', e.mid(deux + 1)});
    }
    QCOMPARE(t.etat(), attendu);
  }

  // A run of removals over rows of two and three folders (two files each),
  // one of them refused at its check (the file grows while it is checked,
  // as a log being written): at each position, or none. Every other file
  // goes, the refused one stays whole under its own name in its own folder,
  // nothing moves from one folder to another and no private name is left,
  // whatever descriptor number each folder is given as the run goes.
  void suiteDossiers_data() {
    QTest::addColumn<int>("systeme");
    QTest::addColumn<int>("dossiers");
    QTest::addColumn<int>("refuse");  // the row refused (-1: none)
    for (const int systeme : kSystemes)
      for (int dossiers : {2, 3})
        for (int refuse = -1; refuse < 2 * dossiers; ++refuse) {
          const QByteArray quoi = refuse < 0 ? "none refused" : "row " + QByteArray::number(refuse) + " refused";
          QTest::addRow("%s, %d folders, %s", nomSysteme(systeme), dossiers, quoi.constData())
              << systeme << dossiers << refuse;
        }
  }
  void suiteDossiers() {
    QFETCH(int, systeme);
    QFETCH(int, dossiers);
    QFETCH(int, refuse);
    platform::detail::forgetFileSystems();
    TERRAIN(t, systeme);
    QList<QByteArray> rangees;
    AD::Etat attendu;
    const QList<QByteArray> tous{"X", "Y", "Z"};
    for (const QByteArray& d : tous.mid(0, dossiers)) {
      attendu.insert(d, {'d', {}});
      attendu.insert(d + "/garder", {'f', "G"});
      t.arbre().makeFile(QStringLiteral("d/") + d + "/garder", "G");
      for (const char* n : {"1", "2"}) {
        const QByteArray nom = d.toLower() + n;
        t.arbre().makeFile(QStringLiteral("d/") + d + '/' + nom, nom);
        rangees << d + '/' + nom;
      }
    }
    const QByteArray grandi = refuse < 0 ? QByteArray() : rangees[refuse].mid(rangees[refuse].indexOf('/') + 1);
    if (refuse >= 0) attendu.insert(rangees[refuse], {'f', grandi + " et plus"});
    const std::vector<platform::ItemPlace> places = placesDe(t, rangees);
    platform::detail::setStepHook(Pas::RemovalCheck, [&](const platform::detail::StepAt& at) {
      if (at.name != grandi) return;
      const int fd = ::openat(at.folderFd, at.other.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
      QVERIFY(fd >= 0);
      QCOMPARE(::write(fd, " et plus", 8), ssize_t(8));
      ::close(fd);
    });
    platform::ChosenRemovals retraits;
    retirerEnSuite(t, rangees, places, retraits);
    platform::detail::setStepHook({});
    for (qsizetype i = 0; i < rangees.size(); ++i)
      QVERIFY2(retraits.gone(size_t(i)) == (i != refuse), rangees[i].constData());
    QCOMPARE(retraits.left(), QStringList());
    const AD::Etat e = t.etat();
    QVERIFY2(e == attendu, qPrintable("found\n" + AD::decrire(e) + "\nexpected\n" + AD::decrire(attendu)));
  }

  // The commands on a FUSE mount: a row of the list, "Effacer un
  // Fichier…" and "Effacer un Dossier…", and the cleaner, each on a file
  // and on a folder holding files; an item another program moves into the
  // freed name just before the last call survives, and nothing else is
  // touched.
  void commandesSurFuse_data() {
    QTest::addColumn<int>("systeme");
    QTest::addColumn<QString>("commande");
    QTest::addColumn<bool>("dossier");
    for (const int systeme : kSystemes) {
      if (systeme == kDossier) continue;
      for (const char* c : {"FichierEffSelElts", "FichierEffFich", "FichierEffDoss", "nettoyeur"})
        for (const bool d : {false, true}) {
          if ((QByteArray(c) == "FichierEffFich" && d) || (QByteArray(c) == "FichierEffDoss" && !d)) continue;
          QTest::addRow("%s, %s, %s", nomSysteme(systeme), c, d ? "folder" : "file")
              << systeme << QString::fromLatin1(c) << d;
        }
    }
  }
  void commandesSurFuse() {
    QFETCH(int, systeme);
    QFETCH(QString, commande);
    QFETCH(bool, dossier);
    BM_MONTAGES_OU_SAUT();
    Terrain t(systeme);
    BM_MONTE_OU_SAUT(t.ok());
    t.arbre().makeFile("d/garder.txt", "G");
    t.arbre().makeFile("d/.DS_Store.txt", "pas le nom");
    t.arbre().makeFile("d/venu", "V");
    if (dossier) {
      t.arbre().makeFile("d/.DS_Store/a", "A");
      t.arbre().makeFile("d/.DS_Store/s/b", "B");
    } else {
      t.arbre().makeFile("d/.DS_Store", "F");
    }
    const QString item = t.vue() + "/.DS_Store";
    int etapes = 0;
    platform::detail::setStepHook([&](const platform::detail::StepAt& at) {
      const Pas p = at.step;
      const QByteArray& n = at.name;
      if (!pasDuRetrait(p)) return;
      ++etapes;
      if (p == Pas::RemovalRemove) QCOMPARE(::renameat(t.fdDessous(), "venu", t.fdDessous(), n.constData()), 0);
    });
    if (commande == "nettoyeur") {
      NettoiRun run(nomsCoches(), opsNettoyage());
      run.parcourir(t.vue());
      QCOMPARE(run.lignes(), QStringList());
    } else {
      FenetreElements f;
      if (commande == "FichierEffSelElts") f.selectionner({f.ajouter(item)});
      else Seams::pushFileAnswer(item);
      Seams::pushMessageAnswer(Localisation::Btn_Supp());
      QVERIFY(f.commande(commande.toLatin1().constData()));
      QVERIFY(f.attendreFin());
      QCOMPARE(f.bips(), 1);  // the question's
      QCOMPARE(f.sons(), QStringList{"Whit"});
      if (commande == "FichierEffSelElts") QCOMPARE(f.modele().nbRangees(), 0);
    }
    platform::detail::setStepHook({});
    QCOMPARE(etapes, dossier ? 5 : 3);
    const AD::Etat e = t.etat();
    QCOMPARE(e.keys(), (QList<QByteArray>{".DS_Store", ".DS_Store.txt", "garder.txt"}));
    QCOMPARE(e.value(".DS_Store").donnees, QByteArray("V"));
  }

  // On overlayfs, a folder of the lower layer cannot be renamed (EXDEV), nor
  // put aside: a row of the list (with a file of each layer beside it),
  // "Effacer un Dossier…" and the cleaner delete it where it stands, with
  // everything inside from both layers, as `rm -r` does; nothing else is
  // touched and no private name is left.
  void overlayCommandes_data() {
    QTest::addColumn<QString>("commande");
    for (const char* c : {"FichierEffSelElts", "FichierEffDoss", "nettoyeur"})
      QTest::newRow(c) << QString::fromLatin1(c);
  }
  void overlayCommandes() {
    QFETCH(QString, commande);
    BM_MONTAGES_OU_SAUT();
    MontageOverlay o;
    peuplerOverlay(o);
    BM_MONTE_OU_SAUT(monterOverlay(o));
    const QString item = o.chemin(".DS_Store");
    QCOMPARE(refusDeRenommer(item), EXDEV);
    QList<int> pas;
    platform::detail::setStepHook([&](const platform::detail::StepAt& at) {
      if (at.name == ".DS_Store" && (pasDuRetrait(at.step) || at.step == Pas::RemovalHold)) pas << int(at.step);
    });
    const bool rangees = commande == "FichierEffSelElts";
    if (commande == "nettoyeur") {
      NettoiRun run(nomsCoches(), opsNettoyage());
      run.parcourir(o.montage());
      QCOMPARE(run.lignes(), QStringList());
    } else {
      FenetreElements f;
      if (rangees) f.selectionner({f.ajouter(o.chemin("f-bas")), f.ajouter(item), f.ajouter(o.chemin("f-haut"))});
      else Seams::pushFileAnswer(item);
      Seams::pushMessageAnswer(Localisation::Btn_Supp());
      Seams::pushMessageAnswer(Localisation::Btn_Ok());  // a failure's box, should there be one
      QVERIFY(f.commande(commande.toLatin1().constData()));
      QVERIFY(f.attendreFin());
      QCOMPARE(f.bips(), 1);  // the question's
      QCOMPARE(f.sons(), QStringList{"Whit"});
      if (rangees) QCOMPARE(f.modele().nbRangees(), 0);
    }
    platform::detail::setStepHook({});
    QCOMPARE(pas, (QList<int>{int(Pas::RemovalProve), int(Pas::RemovalHold), int(Pas::RemovalCheck),
                              int(Pas::RemovalRemove)}));
    QList<QByteArray> restent{"garder", "garder-d", "garder-d/f"};
    if (!rangees) restent << "f-bas" << "f-haut";
    std::sort(restent.begin(), restent.end());
    QCOMPARE(AD::lire(o.montage()).keys(), restent);
  }

  // On overlayfs, another program replaces the folder of the lower layer
  // being removed where it stands (it deletes it and renames its own folder,
  // of the upper layer, or a file, to the name), or writes a file into it,
  // at each step after the proof: nothing of the other program's item is
  // removed, and the removal fails.
  void overlayEchanges_data() {
    QTest::addColumn<int>("pas");  // -1: nobody acts
    QTest::addColumn<QString>("acte");
    QTest::newRow("nobody acts") << -1 << QString();
    for (const auto& [p, nom] : {std::pair{Pas::RemovalHold, "before it is held"},
                                 std::pair{Pas::DeleteWalk, "held, before its walk"},
                                 std::pair{Pas::RemovalCheck, "emptied, before the look at its name"},
                                 std::pair{Pas::RemovalRemove, "found under its name, before the rmdir"}})
      QTest::addRow("replaced by a folder with a file, %s", nom) << int(p) << "dossier";
    // An empty one only before the look: put there after it, it would go (Delete.h).
    QTest::newRow("replaced by an empty folder, emptied, before the look at its name")
        << int(Pas::RemovalCheck) << "dossier vide";
    QTest::newRow("replaced by a file before it is held") << int(Pas::RemovalHold) << "fichier";
    QTest::newRow("a file written into it before the rmdir") << int(Pas::RemovalRemove) << "ecrit dedans";
  }
  void overlayEchanges() {
    QFETCH(int, pas);
    QFETCH(QString, acte);
    BM_MONTAGES_OU_SAUT();
    MontageOverlay o;
    peuplerOverlay(o);
    BM_MONTE_OU_SAUT(monterOverlay(o));
    o.fichier("autre/y", "Y");
    o.fichier("autre-f", "Y");
    o.dossier("autre-vide");
    const QString item = o.chemin(".DS_Store");
    const QByteArray brut = QFile::encodeName(item);
    const int fd = ::open(QFile::encodeName(o.montage()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    const auto fermer = qScopeGuard([fd] { ::close(fd); });
    struct stat vu;
    QCOMPARE(::fstatat(fd, ".DS_Store", &vu, AT_SYMLINK_NOFOLLOW), 0);
    AD::Etat attendu = sans(AD::lire(o.montage()), ".DS_Store");
    const QString autre = acte == "dossier" ? "autre" : acte == "fichier" ? "autre-f" : "autre-vide";
    int fois = 0;
    platform::detail::setStepHook([&](const platform::detail::StepAt& at) {
      if (int(at.step) != pas || at.name != ".DS_Store" || fois++ != 0) return;
      if (acte == "ecrit dedans") {
        QVERIFY(AD::creerFichierBrut(brut + "/ecrit", "E"));
        return;
      }
      AD::effacerBrut(item);
      QCOMPARE(::rmdir(brut.constData()), 0);
      QCOMPARE(::renameat(fd, qPrintable(autre), fd, ".DS_Store"), 0);
    });
    QString erreur;
    const platform::DeleteOutcome issue = platform::removeChosenAt(fd, ".DS_Store", item, vu, {}, &erreur, true);
    platform::detail::setStepHook({});
    if (pas < 0) {
      QCOMPARE(issue, platform::DeleteOutcome::Gone);
      QCOMPARE(AD::lire(o.montage()), attendu);
      return;
    }
    QCOMPARE(fois, 1);
    QCOMPARE(issue, platform::DeleteOutcome::Failed);
    // Found to be another item before the rmdir; the rmdir refuses a folder with anything inside.
    const int attendue = pas == int(Pas::RemovalRemove) ? ENOTEMPTY : ESTALE;
    QVERIFY2(erreur.contains(QString::fromLocal8Bit(strerror(attendue))), qPrintable(erreur));
    if (acte == "ecrit dedans") {
      attendu.insert(".DS_Store", {'d', {}});
      attendu.insert(".DS_Store/ecrit", {'f', "E"});
    } else {
      attendu = renomme(attendu, QFile::encodeName(autre), ".DS_Store");
    }
    QCOMPARE(AD::lire(o.montage()), attendu);
  }

  // On overlayfs, a folder of the lower layer holding a sub-folder that
  // cannot be emptied (immutable): the rest goes, as `rm -r` takes it, and
  // the row stays, its failure told.
  void overlaySousDossierFige() {
    BM_MONTAGES_OU_SAUT();
    MontageOverlay o;
    peuplerOverlay(o);
    BM_MONTE_OU_SAUT(monterOverlay(o));
    const QString item = o.chemin(".DS_Store");
    const DossierFige fige(item + "/s");
    if (!fige.ok()) QSKIP("no immutable flag here");
    const AD::Etat avant = AD::lire(o.montage());
    FenetreElements f;
    f.selectionner({f.ajouter(item)});
    Seams::pushMessageAnswer(Localisation::Btn_Supp());
    Seams::pushMessageAnswer(Localisation::Btn_Ok());
    QVERIFY(f.commande("FichierEffSelElts"));
    QVERIFY(f.attendreFin());
    QCOMPARE(f.messages().value(1).message, Localisation::Txt_CertainsEltSelPb());
    QCOMPARE(f.modele().nbRangees(), 1);
    // The sub-folder keeps what it holds itself, of both layers, its own
    // sub-folder included; what lies below that one may go.
    const QByteArray profond = ".DS_Store/s/t/c";
    AD::Etat attendu = sans(avant, ".DS_Store");
    for (auto it = avant.cbegin(); it != avant.cend(); ++it)
      if (it.key() == ".DS_Store" || it.key().startsWith(".DS_Store/s"))
        attendu.insert(it.key(), *it);
    attendu.remove(profond);
    AD::Etat apres = AD::lire(o.montage());
    apres.remove(profond);
    QVERIFY2(apres == attendu, qPrintable(AD::decrire(apres)));
  }

  // A file of a row, or picked for "Effacer un Fichier…", replaced on the
  // sshfs server after it was added or picked (a new file renamed over its
  // name, as an editor or a sync tool saves there; seen through the mount as
  // past sshfs's 20 s cache, which this mount has not): the name keeps its
  // number, and the command tells the new file by its size or its time, and
  // leaves it. A file of the same size saved within the same second goes
  // unseen (platform/ItemLook.h): that case runs, and only leaves nothing of
  // ours behind.
  void remplaceSurLeServeur_data() {
    QTest::addColumn<QString>("commande");
    QTest::addColumn<QByteArray>("remplacant");
    QTest::addColumn<int>("secondes");  // after the file's own time
    QTest::addColumn<bool>("vu");
    for (const char* c : {"FichierEffSelElts", "FichierEffFich"}) {
      QTest::addRow("%s, another size", c) << QString::fromLatin1(c) << QByteArray("la version du serveur") << 0 << true;
      QTest::addRow("%s, same size, another second", c) << QString::fromLatin1(c) << QByteArray("le sien") << 1 << true;
      QTest::addRow("%s, same size and second", c) << QString::fromLatin1(c) << QByteArray("le sien") << 0 << false;
    }
  }
  void remplaceSurLeServeur() {
    QFETCH(QString, commande);
    QFETCH(QByteArray, remplacant);
    QFETCH(int, secondes);
    QFETCH(bool, vu);
    BM_MONTAGES_OU_SAUT();
    platform::detail::forgetFileSystems();  // learned by device number, another mount's maybe
    Terrain t(int(Montages::Fuse::Sshfs), Montages::Caches::Coupes);
    BM_MONTE_OU_SAUT(t.ok());
    constexpr time_t kDate = 1'600'000'000;
    const auto dater = [](const QString& chemin, time_t s, long ns) {
      const struct timespec dates[2] = {{UTIME_OMIT, UTIME_OMIT}, {s, ns}};
      return ::utimensat(AT_FDCWD, QFile::encodeName(chemin).constData(), dates, AT_SYMLINK_NOFOLLOW) == 0;
    };
    t.arbre().makeFile("d/f", "le mien");
    QVERIFY(dater(t.ici("f"), kDate, 200'000'000));
    const QString item = t.vue() + "/f";
    // The server's save: a new file, renamed over the name.
    const auto remplacer = [&] {
      QVERIFY(AD::creerFichierBrut(QFile::encodeName(t.ici("f.sauve")), remplacant));
      QVERIFY(dater(t.ici("f.sauve"), kDate + secondes, 700'000'000));
      QCOMPARE(::rename(QFile::encodeName(t.ici("f.sauve")).constData(), QFile::encodeName(t.ici("f")).constData()), 0);
    };
    FenetreElements f;
    if (commande == "FichierEffSelElts") {
      f.selectionner({f.ajouter(item)});
      remplacer();
    } else {
      // Picked, then replaced once the question is answered, before the removal.
      Seams::pushFileAnswer(item);
      platform::detail::setStepHook(Pas::FolderHold, [&, fait = false](const platform::detail::StepAt&) mutable {
        if (!std::exchange(fait, true)) remplacer();
      });
    }
    Seams::pushMessageAnswer(Localisation::Btn_Supp());
    Seams::pushMessageAnswer(Localisation::Btn_Ok());  // for the rows' failure
    QVERIFY(f.commande(commande.toLatin1().constData()));
    QVERIFY(f.attendreFin());
    platform::detail::setStepHook({});
    const AD::Etat e = t.etat();
    QVERIFY2(misDeCote(e).isEmpty(), qPrintable(AD::decrire(e)));
    if (!vu) {
      qInfo("a save of the same size within the same second: %s", e.contains("f") ? "kept" : "removed");
      return;
    }
    QCOMPARE(e.keys(), QList<QByteArray>{"f"});
    QCOMPARE(e.value("f").donnees, remplacant);
    if (commande == "FichierEffSelElts") {
      QCOMPARE(f.modele().nbRangees(), 1);
      QCOMPARE(f.messages().value(1).message, Localisation::Txt_CertainsEltSelPb());
    } else {
      QCOMPARE(f.bips(), 2);  // the question's, and the failure's
      QCOMPARE(f.sons(), QStringList());
    }
  }

  // A removal killed once its item is aside (the selected rows', and
  // "Effacer un Fichier…"'s): nothing is lost, and the next removal in that
  // folder removes the item aside where another name there holds it too, the
  // same number read under both (not where names own their numbers: there a
  // look or equal bytes prove nothing); otherwise the item stays aside, and
  // the command's box says where.
  void arretPuisRetrait_data() {
    QTest::addColumn<int>("systeme");
    QTest::addColumn<QString>("commande");
    QTest::addColumn<bool>("lie");  // the item has a second name in its folder
    for (const int systeme : kSystemes) {
      for (const char* c : {"FichierEffSelElts", "FichierEffFich"})
        QTest::addRow("%s, %s, alone", nomSysteme(systeme), c) << systeme << QString::fromLatin1(c) << false;
      QTest::addRow("%s, FichierEffSelElts, a second name", nomSysteme(systeme))
          << systeme << QStringLiteral("FichierEffSelElts") << true;
    }
  }
  void arretPuisRetrait() {
    QFETCH(int, systeme);
    QFETCH(QString, commande);
    QFETCH(bool, lie);
    if (systeme != kDossier) BM_MONTAGES_OU_SAUT();
    platform::detail::forgetFileSystems();
    Terrain t(systeme);
    BM_MONTE_OU_SAUT(t.ok());
    t.arbre().makeFile("d/fichier", "F");
    t.arbre().makeFile("d/autre", "A");
    if (lie) QCOMPARE(::link(QFile::encodeName(t.ici("fichier")), QFile::encodeName(t.ici("lien"))), 0);
    const QString item = t.vue() + "/fichier";
    const platform::ItemPlace place = platform::placeOf(item);
    const pid_t enfant = ::fork();
    if (enfant == 0) {
      platform::detail::setStepHook(Pas::RemovalCheck, [](const auto&) { ::kill(::getpid(), SIGKILL); });
      const platform::PlacedItem element(item, place);
      if (commande == "FichierEffFich") {
        platform::deleteTree(element);
      } else {
        platform::ChosenRemovals retraits;
        retraits.remove(element);
      }
      ::_exit(0);
    }
    int statut = 0;
    QCOMPARE(::waitpid(enfant, &statut, 0), enfant);
    QVERIFY(WIFSIGNALED(statut) && WTERMSIG(statut) == SIGKILL);
    QCOMPARE(misDeCote(t.etat()).size(), 1);

    // The same command, for another item of the folder.
    FenetreElements f;
    const QString autre = t.vue() + "/autre";
    if (commande == "FichierEffSelElts") f.selectionner({f.ajouter(autre)});
    else Seams::pushFileAnswer(autre);
    const bool prouve = lie && systeme != int(Montages::Fuse::Sshfs);
    Seams::pushMessageAnswer(Localisation::Btn_Supp());
    if (!prouve) Seams::pushMessageAnswer(Localisation::Btn_Ok());  // the box that says where it stays
    QVERIFY(f.commande(commande.toLatin1().constData()));
    QVERIFY(f.attendreFin());
    AD::Etat e = t.etat();
    QVERIFY(!e.contains("autre"));
    if (lie) QCOMPARE(e.take("lien").donnees, QByteArray("F"));
    const QList<QByteArray> aside = misDeCote(e);
    QCOMPARE(aside.size(), prouve ? 0 : 1);
    QCOMPARE(e.size(), aside.size());
    QString dit;
    for (const Seams::ShownMessage& m : f.messages()) dit += m.message + '\n' + m.explanation + '\n';
    for (const QByteArray& n : aside) {
      QCOMPARE(e.value(n).donnees, QByteArray("F"));
      QVERIFY2(dit.contains("Laissé sous : " + t.vue() + '/' + QString::fromLatin1(n)), qPrintable(dit));
    }
  }

  // A folder whose own folder refuses its removal keeps everything it holds:
  // the removal fails before anything inside is touched, for a row of the
  // list, "Effacer un Dossier…" and a folder the cleaner matched. The folder
  // holding it cannot be written (seen as the user nobody); it is sticky and
  // the folder is another user's (as nobody); it is immutable; it is seen
  // through a read-only mount. The same on overlayfs, for a folder of its
  // lower layer, which cannot be moved aside (EXDEV).
  void dossierIndeplacable_data() {
    QTest::addColumn<QString>("cas");
    QTest::addColumn<QString>("commande");
    QTest::addColumn<bool>("superpose");
    for (const bool superpose : {false, true})
      for (const char* cas : {"0555", "collant", "immuable", "lecture seule"})
        for (const char* c : {"FichierEffSelElts", "FichierEffDoss", "nettoyeur"})
          QTest::addRow("%s%s, %s", superpose ? "overlay, " : "", cas, c)
              << QString::fromLatin1(cas) << QString::fromLatin1(c) << superpose;
  }
  void dossierIndeplacable() {
    QFETCH(QString, cas);
    QFETCH(QString, commande);
    QFETCH(bool, superpose);
    if (::geteuid() != 0) QSKIP("another user, an immutable folder or a mount needs root");
    TempTree t;
    ouvrirLeChemin(t.root());
    // racine/haut/.DS_Store holds files and a folder, each of which the
    // user acting could remove: only its own folder refuses. On overlayfs,
    // racine is the mount, and the tree its lower layer.
    std::optional<MontageOverlay> o;
    if (superpose) {
      BM_MONTAGES_OU_SAUT();
      o.emplace();
      for (const char* n : {"haut/.DS_Store/a", "haut/.DS_Store/s/b", "haut/garder"})
        o->fichierBas(QLatin1String(n), QByteArray(n).right(1).toUpper());
      BM_MONTE_OU_SAUT(o->monter());
      ouvrirLeChemin(QFileInfo(o->montage()).path());
    } else {
      t.makeFile("haut/.DS_Store/a", "A");
      t.makeFile("haut/.DS_Store/s/b", "B");
      t.makeFile("haut/garder", "G");
    }
    const QString racine = superpose ? o->montage() : t.root();
    const QString haut = racine + "/haut";
    const QString item = haut + "/.DS_Store";
    if (superpose) QCOMPARE(refusDeRenommer(item), EXDEV);
    const bool nobody = cas == "0555" || cas == "collant";
    QString vue = haut;  // where the commands see it
    bool demonter = false;
    if (cas == "0555") {
      for (const QString& p : {racine, haut, item, item + "/s", item + "/a", item + "/s/b", haut + "/garder"})
        QVERIFY(posseder(p, CommeNobody::Id));
      QVERIFY(mode(haut, 0555));
    } else if (cas == "collant") {
      // haut: root's, sticky, open to all; the folder root's too, open to all.
      QVERIFY(mode(haut, 01777));
      for (const QString& p : {item, item + "/s"}) QVERIFY(mode(p, 0777));
      QVERIFY(mode(racine, 0755));
    } else if (cas == "immuable") {
      if (!drapeau(haut, FS_IMMUTABLE_FL, true)) QSKIP("this file system keeps no immutable flag");
    } else if (cas == "lecture seule") {
      BM_MONTAGES_OU_SAUT();
      vue = t.makeDir("vue");
      QVERIFY(Montages::lier(haut, vue));
      demonter = true;
      QCOMPARE(::mount(nullptr, QFile::encodeName(vue).constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr),
               0);
    }
    // Whatever happens, the tree can be removed at the end.
    const auto remettre = qScopeGuard([&] {
      if (cas == "immuable") drapeau(haut, FS_IMMUTABLE_FL, false);
      if (demonter) Montages::demonter(vue);
      mode(haut, 0755);
    });
    const AD::Etat avant = AD::lire(haut);
    const QString element = vue + "/.DS_Store";
    {
      std::optional<FenetreElements> f;
      if (commande != "nettoyeur") {
        f.emplace();
        if (commande == "FichierEffSelElts") f->selectionner({f->ajouter(element)});
      }
      std::optional<CommeNobody> comme;
      if (nobody) {
        comme.emplace();
        QVERIFY(comme->ok());
      }
      if (commande == "nettoyeur") {
        NettoiRun run(nomsCoches(), opsNettoyage());
        run.parcourir(vue);
        QCOMPARE(run.lignes(), QStringList{QStringLiteral(" \u2022 #E2\t") + element + '/'});
      } else {
        if (commande == "FichierEffDoss") Seams::pushFileAnswer(element);
        Seams::pushMessageAnswer(Localisation::Btn_Supp());
        Seams::pushMessageAnswer(Localisation::Btn_Ok());
        QVERIFY(f->commande(commande.toLatin1().constData()));
        QVERIFY(f->attendreFin());
        if (commande == "FichierEffSelElts") {
          QCOMPARE(f->messages().value(1).message, Localisation::Txt_CertainsEltSelPb());
          QCOMPARE(f->modele().nbRangees(), 1);
        } else {
          QCOMPARE(f->bips(), 2);  // the question's, the failure's
          QVERIFY(f->sons().isEmpty());
        }
      }
    }
    QCOMPARE(AD::lire(haut), avant);
  }

};

QTEST_MAIN(TstSafetyRetrait)
#include "tst_safety_retrait.moc"
