// Where a failed removal left an item under a private name, as the removal
// reports it, and the lines that tell the user.
#include <QtTest>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Delete.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/PlacedItem.h"
#include "platform/TestSteps.h"
#include "tests/support/TestSupport.h"
#include "util/LaisseSous.h"
#include "util/SortieProgramme.h"

using TestSupport::TempTree;
using Pas = platform::detail::Step;

namespace {
bool existe(const QByteArray& chemin) {
  struct stat st;
  return ::lstat(chemin.constData(), &st) == 0;
}

bool creerFichier(const QByteArray& chemin, const QByteArray& contenu) {
  const int f = ::open(chemin.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  const bool ecrit = f >= 0 && ::write(f, contenu.constData(), size_t(contenu.size())) == contenu.size();
  if (f >= 0) ::close(f);
  return ecrit;
}

bool creerDossierPlein(const QByteArray& chemin) {
  return ::mkdir(chemin.constData(), 0755) == 0 && creerFichier(chemin + "/f", "x");
}

QStringList lieux(int n) {
  QStringList l;
  for (int i = 0; i < n; ++i) l << QStringLiteral("/d/.bm-retrait-1-%1").arg(i);
  return l;
}

// The lines of the places of lieux(n).
QString lignesDe(int n) {
  QStringList l;
  for (const QString& lieu : lieux(n)) l << QStringLiteral("Laissé sous : ") + lieu;
  return l.join(u'\n');
}
}  // namespace

class TstLaisseSous : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { platform::detail::setStepHook({}); }

  // A real removal in a folder whose name may hold anything (a colon, bytes
  // that are not UTF-8): another program exchanges the item put aside for an
  // outside one, or takes the item's name, just before a step; the place
  // reported is the private name the item stands under, or none when
  // everything went back. A row's removal (deleteTree) gives its path.
  void lieuLaisse_data() {
    QTest::addColumn<QByteArray>("dossier");
    QTest::addColumn<bool>("estDossier");
    QTest::addColumn<int>("pas");  // -1: nobody acts
    QTest::addColumn<bool>("echange");  // what is aside exchanged for the outside item
    QTest::addColumn<bool>("nomPris");  // the item's name taken
    QTest::addColumn<bool>("laisse");
    for (const QByteArray& d : {QByteArray("d"), QByteArray("a: b; left under "), QByteArray("\xff\xfe")}) {
      const QByteArray lisible = d.startsWith('\xff') ? QByteArray("not UTF-8") : d;
      const char* s = lisible.constData();
      QTest::addRow("%s: file exchanged aside, its name taken", s)
          << d << false << int(Pas::RemovalCheck) << true << true << true;
      QTest::addRow("%s: folder, its name taken during the proof", s)
          << d << true << int(Pas::RemovalProveBack) << false << true << true;
      QTest::addRow("%s: file exchanged aside, put back", s)
          << d << false << int(Pas::RemovalCheck) << true << false << false;
      QTest::addRow("%s: removed", s) << d << false << -1 << false << false << false;
    }
  }
  void lieuLaisse() {
    QFETCH(QByteArray, dossier);
    QFETCH(bool, estDossier);
    QFETCH(int, pas);
    QFETCH(bool, echange);
    QFETCH(bool, nomPris);
    QFETCH(bool, laisse);
    TempTree t;
    const QByteArray d = QFile::encodeName(t.root()) + '/' + dossier;
    QCOMPARE(::mkdir(d.constData(), 0755), 0);
    // QTemporaryDir cannot remove a name that is not UTF-8.
    const auto nettoyer = qScopeGuard([&] {
      const int racine = ::open(QFile::encodeName(t.root()).constData(), O_RDONLY | O_DIRECTORY);
      platform::deleteTreeAt(racine, dossier, platform::decodeName(d));
      ::close(racine);
    });
    const QByteArray dehors = QFile::encodeName(t.path("dehors"));
    if (estDossier) QVERIFY(creerDossierPlein(d + "/element") && creerDossierPlein(dehors));
    else QVERIFY(creerFichier(d + "/element", "choisi") && creerFichier(dehors, "dehors"));
    QByteArray cote;
    platform::detail::setStepHook([&](const platform::detail::StepAt& at) {
      if (int(at.step) != pas) return;
      cote = at.other;
      if (echange)
        QCOMPARE(::renameat2(at.folderFd, at.other.constData(), AT_FDCWD, dehors.constData(), RENAME_EXCHANGE), 0);
      if (nomPris) QCOMPARE(::mkdirat(at.folderFd, at.name.constData(), 0755), 0);
    });
    const QString chemin = platform::decodeName(d + "/element");
    // As a row or a picked element is removed.
    const platform::PlacedItem element(chemin, platform::placeOf(chemin));
    QVERIFY(element.ok());
    QString lu = "unset";
    const bool fait = platform::deleteTree(element, nullptr, nullptr, &lu);
    platform::detail::setStepHook({});
    QCOMPARE(fait, pas < 0);
    if (!laisse) {
      QVERIFY(lu.isEmpty());
      return;
    }
    QCOMPARE(lu, platform::joinPath(platform::decodeName(d), platform::decodeName(cote)));
    // The place names the item as it stands, by its bytes.
    QCOMPARE(platform::encodeName(lu), d + '/' + cote);
    QVERIFY(existe(d + '/' + cote));
  }

  void lignes_data() {
    QTest::addColumn<int>("nombre");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("none") << 0 << QString();
    QTest::newRow("one") << 1 << QStringLiteral("Laissé sous : /d/.bm-retrait-1-0");
    // Every place, however many: a box too short for them has them all in its details.
    QTest::newRow("thirteen") << 13 << lignesDe(13);
    QTest::newRow("hundreds") << 300 << lignesDe(300);
  }
  void lignes() {
    QFETCH(int, nombre);
    QFETCH(QString, attendu);
    QCOMPARE(LaisseSous::lignes(lieux(nombre)), attendu);
    // After a box's own explanation, on lines of their own.
    QCOMPARE(LaisseSous::avecLignes("Rapport", lieux(nombre)), nombre ? "Rapport\n" + attendu : "Rapport");
  }

  // At a quit nobody answers no box is shown: the places go to standard
  // error, each as its bytes. (Last: that quit stays for the whole run.)
  void surErreurStandardAUneSortieSansTemoin() {
    TempTree t;
    const QString sortie = t.path("stderr");
    const int sauve = ::dup(STDERR_FILENO);
    const auto rediriger = [&] {
      const int f = ::open(QFile::encodeName(sortie).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      ::dup2(f, STDERR_FILENO);
      ::close(f);
    };
    const QString nonUtf8 = platform::decodeName("/d\xff/.bm-retrait-1-a");
    rediriger();
    LaisseSous::direSansTemoin({"/d/.bm-retrait-1-a"});  // a box will say it
    SortieProgramme::setSansTemoin();
    LaisseSous::direSansTemoin({"/d/.bm-retrait-1-a", nonUtf8});
    ::dup2(sauve, STDERR_FILENO);
    ::close(sauve);
    QCOMPARE(TestSupport::readFile(sortie),
             QByteArray("brindlemorrow : Laiss\xc3\xa9 sous : /d/.bm-retrait-1-a\n"
                        "brindlemorrow : Laiss\xc3\xa9 sous : /d\xff/.bm-retrait-1-a\n"));
  }
};

QTEST_GUILESS_MAIN(TstLaisseSous)
#include "tst_laissesous.moc"
