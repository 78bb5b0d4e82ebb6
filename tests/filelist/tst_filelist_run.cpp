// Drop runs end to end: synthesised drops, the add actions, documents handed
// over, the end report, a stop, a dialog holding the consumer back, and slices.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "jobs/Travail.h"
#include "platform/NameCodec.h"
#include "tests/filelist/FileListFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ParChemin.h"

using TestSupport::TempTree;

namespace {

QList<QUrl> urls(const QStringList& chemins) {
  QList<QUrl> l;
  for (const QString& c : chemins) l << QUrl::fromLocalFile(c);
  return l;
}

const QString kSep = "\n \n";
const QString kDbl = "Certains fichiers n'ont pas été traités car leur nom existait déjà.";
const QString kAlias =
    "Certains fichiers n'ont pas été traités car ils étaient des alias pointant dans le vide.";
const QString kTip = "(Maintenir ⌘ enfoncée pour avoir une alerte à chaque élément).";

bool estRapportPasTraites(const QString& m) { return m.startsWith("Certains fichiers n'ont pas été traités car soit"); }

}  // namespace

class TstFileListRun : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() {
    Seams::resetAll();
    Fncts::ArretUrg = false;
    Fncts::DrapDiagBox = false;
    Fncts::DrapMenu = true;
  }

  void dropEventsWithFileUrls() {
    TempTree t;
    FenetreListe f;
    const QString a = t.makeFile("a.txt"), b = t.makeFile("b.txt");
    const QPoint pos(50, 20);
    auto* mime = new QMimeData;
    mime->setUrls(urls({a, b, t.path("absent")}) << QUrl("https://example.invalid/x"));
    // Drag over the list: the veil covers it; then the drop.
    QDragEnterEvent entre(pos, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.vue->viewport(), &entre);
    QVERIFY(entre.isAccepted());
    QWidget* voile = f.win->findChild<QWidget*>("CanvDrag");
    QVERIFY(voile && !voile->isHidden());
    QCOMPARE(voile->geometry(), f.vue->geometry());
    Seams::pushMessageAnswer("Ok");  // the refused items' dialog
    QSignalSpy fin(f.fl, &FileList::dropRunTermine);
    QDropEvent depot(pos, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.vue->viewport(), &depot);
    QVERIFY(voile->isHidden());
    QVERIFY(!Fncts::DrapMenu);
    QVERIFY(!f.roue->isHidden());
    QVERIFY(fin.wait(TestSupport::kAttenteMs));
    QCOMPARE(f.colonne(1), (QStringList{a, b}));
    QCOMPARE(Seams::shownMessages().size(), 1);
    QCOMPARE(Seams::shownMessages().first().message,
             QString("Certains fichiers n'ont pas été traités car non conformes."));
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(f.roue->isHidden());
    delete mime;
  }

  void dragLeaveHidesTheVeil() {
    FenetreListe f;
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/tmp")});
    QDragEnterEvent entre(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.vue->viewport(), &entre);
    QDragLeaveEvent sort;
    QCoreApplication::sendEvent(f.vue->viewport(), &sort);
    QWidget* voile = f.win->findChild<QWidget*>("CanvDrag");
    QVERIFY(voile->isHidden());
    QCOMPARE(voile->size(), QSize(20, 20));
  }

  void dropWhileBusyBeeps() {
    TempTree t;
    FenetreListe f;
    Fncts::DrapMenu = false;
    f.fl->ListBoxFich_DropObject(urls({t.makeFile("a")}));
    QCOMPARE(Seams::soundSink()->beeps, 1);
    QVERIFY(f.fl->eltsEnAttente().empty());
    QVERIFY(!f.fl->dropEnCours());
  }

  // A link dropped or handed over (the system's documents are looked up on
  // the worker, not before the run) gives its target, or itself when links
  // are kept; one that leads nowhere gives no row and the run's report.
  void linkGivesItsTarget_data() {
    QTest::addColumn<bool>("remis");
    QTest::addColumn<bool>("aliasOrg");
    QTest::addColumn<bool>("casse");
    for (bool remis : {false, true}) {
      const char* voie = remis ? "handed over" : "dropped";
      QTest::addRow("%s: target", voie) << remis << false << false;
      QTest::addRow("%s: the link itself", voie) << remis << true << false;
      QTest::addRow("%s: broken", voie) << remis << false << true;
      QTest::addRow("%s: broken, kept", voie) << remis << true << true;
    }
  }
  void linkGivesItsTarget() {
    QFETCH(bool, remis);
    QFETCH(bool, aliasOrg);
    QFETCH(bool, casse);
    TempTree t;
    FenetreListe f;
    f.aliasOrg->setChecked(aliasOrg);
    const QString cible = t.makeFile("d/cible.txt");
    const QString lien = t.makeLink("lien.txt", casse ? t.path("rien") : cible);
    if (casse && !aliasOrg) Seams::pushMessageAnswer("Ok");
    QSignalSpy fin(f.fl, &FileList::dropRunTermine);
    if (remis) f.fl->OuvrirDocuments({lien});
    else f.fl->ListBoxFich_DropObject(urls({lien}));
    QVERIFY(fin.wait(TestSupport::kAttenteMs));
    QCOMPARE(f.colonne(1), aliasOrg ? QStringList{lien} : casse ? QStringList() : QStringList{cible});
    if (casse && !aliasOrg) {
      QCOMPARE(Seams::shownMessages().size(), 1);
      QVERIFY(estRapportPasTraites(Seams::shownMessages().first().message));
    } else {
      QVERIFY(Seams::shownMessages().isEmpty());
    }
    // The row holds the item it shows, in the folder that holds it.
    if (!casse || aliasOrg) {
      const platform::ItemPlace vu = platform::placeOf(f.colonne(1).first());
      QVERIFY(f.fl->placeDeRangee(0).holds(vu.folder, vu.item));
    }
  }

  void linkChosenInADialogIsResolved() {
    TempTree t;
    FenetreListe f;
    const QString cible = t.makeFile("cible.txt");
    const QString lien = t.makeLink("lien.txt", cible);
    Seams::pushFileAnswer(lien);
    QSignalSpy fin(f.fl, &FileList::dropRunTermine);
    f.fl->ActButtAddFich();
    QVERIFY(fin.wait(TestSupport::kAttenteMs));
    QCOMPARE(f.colonne(1), QStringList{cible});
    QVERIFY(Seams::shownMessages().isEmpty());
  }

  void cancelledDialogChangesNothing() {
    FenetreListe f;
    Seams::pushFileAnswer(std::nullopt);
    f.fl->ActButtAddDoss();
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(!f.fl->dropEnCours());
    QCOMPARE(Seams::soundSink()->beeps, 0);
    QVERIFY(Seams::soundSink()->sounds.isEmpty());
  }

  void addFolderWithDepthAndSubFolders() {
    TempTree t;
    FenetreListe f;
    t.makeFile("d/f");
    t.makeFile("d/s/g");
    t.makeFile("d/s/t/h");
    f.niveau->setText("0");
    f.ssDoss->setChecked(true);
    QSignalSpy fin(f.fl, &FileList::dropRunTermine);
    f.fl->ActButtAddDoss(t.path("d"));
    QVERIFY(fin.wait(TestSupport::kAttenteMs));
    QCOMPARE(f.colonne(1), (QStringList{t.path("d/"), t.path("d/f"), t.path("d/s/")}));
  }

  // Duplicates, links pointing to nothing and elements not handled: one report in that order.
  void reportOrder() {
    TempTree t;
    FenetreListe f;
    const QString deja = t.makeFile("deja");
    QVERIFY(f.lancerEtAttendre({deja}));
    t.makeFile("d/f");
    t.makeLink("d/vide", t.path("rien"));
    Seams::pushMessageAnswer("Ok");
    QVERIFY(f.lancerEtAttendre({deja, t.path("d"), t.path("parti")}));
    QCOMPARE(Seams::shownMessages().size(), 1);
    const QString m = Seams::shownMessages().first().message;
    const QStringList parts = m.split(kSep);
    QCOMPARE(parts.size(), 4);
    QCOMPARE(parts[0], kDbl);
    QCOMPARE(parts[1], kAlias);
    QVERIFY(estRapportPasTraites(parts[2]));
    QCOMPARE(parts[3], kTip);
    QCOMPARE(Seams::soundSink()->beeps, 2);  // the vanished entry, then the report
    QCOMPARE(f.colonne(1), (QStringList{deja, t.path("d/"), t.path("d/f")}));
  }

  // A row whose preview says it would fail is listed all the same, and the
  // run's one report says that files were not processed; a duplicate of it
  // added later is reported as a duplicate only.
  void rowThatWouldFailIsListedAndReported() {
    TempTree t;
    t.makeFile("d/bon");
    const QString mauvais = t.makeFile("d/mauvais");
    FenetreListe f;
    int apercus = 0;
    f.fl->hooks.TraiterLigne = [&](const QString&, const QString& nom, bool, bool, bool, int, const platform::QuickStat*,
                                   const platform::FolderNames*, int) {
      ++apercus;
      return nom == "mauvais";
    };
    Seams::pushMessageAnswer("Ok");
    QVERIFY(f.lancerEtAttendre({t.path("d")}));
    QCOMPARE(f.colonne(1), (QStringList{t.path("d/"), t.path("d/bon"), mauvais}));
    QCOMPARE(apercus, 3);
    QCOMPARE(Seams::shownMessages().size(), 1);
    const QStringList parts = Seams::shownMessages().first().message.split(kSep);
    QCOMPARE(parts.size(), 2);
    QVERIFY(estRapportPasTraites(parts[0]));
    QCOMPARE(parts[1], kTip);
    QCOMPARE(Seams::soundSink()->beeps, 1);

    Seams::pushMessageAnswer("Ok");
    QVERIFY(f.lancerEtAttendre({mauvais}));
    QCOMPARE(Seams::shownMessages().size(), 2);
    QCOMPARE(Seams::shownMessages().last().message, kDbl + kSep + kTip);
    QCOMPARE(apercus, 3);
  }

  void controlGivesOneAlertPerElement() {
    TempTree t;
    FenetreListe f;
    t.makeLink("d/vide1", t.path("rien1"));
    t.makeLink("d/vide2", t.path("rien2"));
    Seams::setKeyState(Qt::ControlModifier);
    for (int i = 0; i < 3; ++i) Seams::pushMessageAnswer("Ok");
    QVERIFY(f.lancerEtAttendre({t.path("d")}));
    const auto& msgs = Seams::shownMessages();
    QCOMPARE(msgs.size(), 3);
    QCOMPARE(msgs[0].message, QString("Alias pointant dans le vide :"));
    QCOMPARE(msgs[0].explanation, t.path("d/vide1"));
    QCOMPARE(msgs[1].explanation, t.path("d/vide2"));
    QCOMPARE(msgs[2].message, kAlias + kSep + kTip);
    QCOMPARE(f.colonne(1), QStringList{t.path("d/")});
  }

  // Paths longer than the system takes whole: never listed, and the run says
  // that elements were not processed. Reached by a folder walk (which goes by
  // descriptors, at any depth) or handed over.
  void pathsBeyondTheSystemLimit_data() {
    QTest::addColumn<bool>("parDossier");
    QTest::newRow("found by the walk") << true;
    QTest::newRow("handed over") << false;
  }
  void pathsBeyondTheSystemLimit() {
    QFETCH(bool, parDossier);
    TempTree t;
    // Folders of 200-byte names made one inside the other through descriptors,
    // until the paths pass the limit, and a file in the last.
    const QByteArray nom(200, 'n');
    QStringList chemins{t.makeDir("long")};
    int fd = ::open(QFile::encodeName(chemins.first()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const auto fin = qScopeGuard([&] {
      if (fd >= 0) ::close(fd);
      parChemin::deleteTree(t.path("long"));
    });
    while (platform::encodeName(chemins.last()).size() < PATH_MAX + 200) {
      QCOMPARE(::mkdirat(fd, nom.constData(), 0700), 0);
      const int sous = ::openat(fd, nom.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      QVERIFY(sous >= 0);
      ::close(fd);
      fd = sous;
      chemins << chemins.last() + '/' + QString::fromLatin1(nom);
    }
    const int fich = ::openat(fd, "f", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    QVERIFY(fich >= 0);
    ::close(fich);
    chemins << chemins.last() + "/f";
    QStringList attendu;
    for (const QString& c : chemins)
      if (platform::encodeName(c).size() < PATH_MAX) attendu << c + (c.endsWith("/f") ? "" : "/");
    QVERIFY(attendu.size() >= 2 && attendu.size() <= chemins.size() - 2);
    FenetreListe f;
    f.ssDoss->setChecked(true);
    f.niveau->setText("9999");
    Seams::pushMessageAnswer("Ok");
    QVERIFY(f.lancerEtAttendre({parDossier ? chemins.first() : chemins.last()}));
    QCOMPARE(f.colonne(1), parDossier ? attendu : QStringList());
    QCOMPARE(Seams::shownMessages().size(), 1);
    QVERIFY(estRapportPasTraites(Seams::shownMessages().first().message));
  }

  void linkCycleEndsAsADuplicate() {
    TempTree t;
    FenetreListe f;
    t.makeFile("top/f");
    t.makeFile("top/sub/g");
    t.makeLink("top/sub/boucle", t.path("top"));
    f.ssDoss->setChecked(true);
    f.niveau->setText("9999");
    Seams::pushMessageAnswer("Ok");
    QVERIFY(f.lancerEtAttendre({t.path("top")}));
    QCOMPARE(f.colonne(1),
             (QStringList{t.path("top/"), t.path("top/f"), t.path("top/sub/"), t.path("top/sub/g")}));
    QCOMPARE(Seams::shownMessages().first().message, kDbl + kSep + kTip);
  }

  void brokenLinkKeptWhenAliasOrgTicked() {
    TempTree t;
    FenetreListe f;
    f.aliasOrg->setChecked(true);
    t.makeLink("d/vide", t.path("rien"));
    QVERIFY(f.lancerEtAttendre({t.path("d")}));
    QCOMPARE(f.colonne(1), (QStringList{t.path("d/"), t.path("d/vide")}));
    QVERIFY(Seams::shownMessages().isEmpty());
  }

  void sameRunDuplicates() {
    TempTree t;
    FenetreListe f;
    const QString a = t.makeFile("a");
    Seams::pushMessageAnswer("Ok");
    QVERIFY(f.lancerEtAttendre({a, a}));
    QCOMPARE(f.m()->rowCount(), 1);
    QCOMPARE(Seams::shownMessages().first().message, kDbl + kSep + kTip);
  }

  void emptyQueueEndsQuietly() {
    FenetreListe f;
    QVERIFY(f.lancerEtAttendre({}));
    QVERIFY(Seams::shownMessages().isEmpty());
    QCOMPARE(Seams::soundSink()->beeps, 0);
    QVERIFY(Fncts::DrapMenu);
  }

  void stopClearsTheWholeList() {
    TempTree t;
    FenetreListe f;
    QVERIFY(f.lancerEtAttendre({t.makeFile("avant")}));
    for (int i = 0; i < 50; ++i) t.makeFile(QString("d/f%1").arg(i));
    QSignalSpy fin(f.fl, &FileList::dropRunTermine);
    f.fl->OuvrirDocuments({t.path("d")});
    Fncts::ArretUrg = true;  // Escape during the run
    QVERIFY(fin.wait(TestSupport::kAttenteMs));
    QCOMPARE(f.m()->rowCount(), 0);
    QCOMPARE(f.fl->noElt(), 0u);
    QVERIFY(!Fncts::ArretUrg);
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(f.fl->elts().empty());
  }

  // Rows are added while the walk still hands elements over: the list ends complete, numbered
  // in the walk's order, and every row is previewed once.
  void runOfManyBatchesEndsComplete() {
    TempTree t;
    QStringList attendu{t.path("d/")};
    for (int i = 0; i < 1500; ++i) attendu << t.makeFile(QString("d/f%1").arg(i, 4, 10, QChar('0')));
    FenetreListe f;
    std::vector<int> apercus;
    int sansLaMarche = 0;
    f.fl->hooks.TraiterLigne = [&](const QString&, const QString&, bool, bool, bool, int row,
                                   const platform::QuickStat* lu, const platform::FolderNames* noms, int) {
      if (size_t(row) >= apercus.size()) apercus.resize(size_t(row) + 1);
      ++apercus[size_t(row)];
      // The walk's information reached every new row, and its listing of the
      // folder every row inside it (the queued folder is no row of its own listing).
      if (lu == nullptr || (row > 0 && (noms == nullptr || !noms->known() || noms->mayHold("zz")))) ++sansLaMarche;
      return false;
    };
    QVERIFY(f.lancerEtAttendre({t.path("d")}));
    QCOMPARE(f.colonne(1), attendu);
    QCOMPARE(f.colonne(0).last(), QString("1501"));
    QCOMPARE(apercus, std::vector<int>(1501, 1));
    QCOMPARE(sansLaMarche, 0);
    QVERIFY(Seams::shownMessages().isEmpty());
    QVERIFY(Fncts::DrapMenu);
  }

  // Files handed over one by one: each row's preview is told how many rows of
  // its folder the run still adds (its own included), against which it may
  // read the folder's names once; a walked folder's rows carry its listing.
  void namedElementsTellTheirFolderCount() {
    TempTree t;
    const QString a1 = t.makeFile("a/1"), a2 = t.makeFile("a/2"), b1 = t.makeFile("b/1"), a3 = t.makeFile("a/3");
    t.makeFile("d/x");
    FenetreListe f;
    QStringList vus;
    f.fl->hooks.TraiterLigne = [&](const QString& elt, const QString&, bool, bool, bool, int,
                                   const platform::QuickStat*, const platform::FolderNames* noms, int aVenir) {
      vus << QString("%1 %2%3").arg(elt.mid(t.root().size() + 1)).arg(aVenir).arg(noms ? " listed" : "");
      return false;
    };
    QVERIFY(f.lancerEtAttendre({a1, a2, b1, a3, t.path("d")}));
    QCOMPARE(vus, (QStringList{"a/1 3", "a/2 2", "b/1 1", "a/3 1", "d 1", "d/x 0 listed"}));
    // The next run counts afresh.
    vus.clear();
    QVERIFY(f.lancerEtAttendre({t.makeFile("a/4"), t.makeFile("a/5")}));
    QCOMPARE(vus, (QStringList{"a/4 2", "a/5 1"}));
  }

  // A stop once rows have come: the whole list goes, and nothing of the stopped run reaches the next.
  void stopWhileRowsArrive() {
    TempTree t;
    for (int i = 0; i < 600; ++i) t.makeFile(QString("d/f%1").arg(i, 3, 10, QChar('0')));
    FenetreListe f;
    // A clock that jumps 7 ticks at each reading: one row per slice.
    qint64 horloge = 0;
    Seams::setTickSource([&horloge] { return horloge += 7; });
    QSignalSpy fin(f.fl, &FileList::dropRunTermine);
    f.fl->OuvrirDocuments({t.path("d")});
    QTRY_VERIFY_WITH_TIMEOUT(f.m()->rowCount() >= 2, TestSupport::kAttenteMs);
    QVERIFY(fin.isEmpty());
    Fncts::ArretUrg = true;
    QVERIFY(fin.wait(TestSupport::kAttenteMs));
    QCOMPARE(f.m()->rowCount(), 0);
    QCOMPARE(f.fl->noElt(), 0u);
    QVERIFY(!Fncts::ArretUrg);
    QVERIFY(Fncts::DrapMenu);
    Seams::setTickSource({});
    QVERIFY(f.lancerEtAttendre({t.makeFile("apres")}));
    QCOMPARE(f.colonne(1), QStringList{t.path("apres")});
  }

  // While a dialog is open the worker's elements wait: once it has handed
  // them all over and the list's slices have polled since, no row has come
  // and the run has not ended.
  void openDialogHoldsTheConsumer() {
    TempTree t;
    FenetreListe f;
    Fncts::DrapDiagBox = true;
    QSignalSpy fin(f.fl, &FileList::dropRunTermine);
    QSignalSpy produit(f.fl->findChild<TravailBase*>("ThreadDropElts"), &TravailBase::termine);
    f.fl->OuvrirDocuments({t.makeFile("a")});
    QTRY_VERIFY_WITH_TIMEOUT(!produit.isEmpty(), TestSupport::kAttenteMs);
    QSignalSpy tours(f.fl->findChild<QTimer*>("TimerDropElts"), &QTimer::timeout);
    QTRY_VERIFY_WITH_TIMEOUT(!tours.isEmpty(), TestSupport::kAttenteMs);
    QVERIFY(fin.isEmpty());
    QCOMPARE(f.m()->rowCount(), 0);
    Fncts::DrapDiagBox = false;
    QVERIFY(fin.wait(TestSupport::kAttenteMs));
    QCOMPARE(f.m()->rowCount(), 1);
  }

  void slicesMoveAtLeastOneRow() {
    TempTree t;
    FenetreListe f;
    for (int i = 0; i < 5; ++i) t.makeFile(QString("d/f%1").arg(i));
    // A clock that jumps 7 ticks at each reading: every slice ends after its first row.
    qint64 horloge = 0;
    Seams::setTickSource([&horloge] { return horloge += 7; });
    QSignalSpy inserts(f.m(), &QAbstractItemModel::rowsInserted);
    QVERIFY(f.lancerEtAttendre({t.path("d")}));
    QCOMPARE(f.m()->rowCount(), 6);
    QCOMPARE(inserts.size(), 6);
  }

  void processedListWaitsForAPreviewPass() {
    TempTree t;
    FenetreListe f;
    int passes = 0;
    f.fl->hooks.ChangeReglage = [&] { ++passes; };
    f.fl->setDrapTraitFich(true);
    Seams::pushMessageAnswer("Ok");
    f.fl->ListBoxFich_DropObject(urls({t.path("absent")}));
    QCOMPARE(passes, 1);
    QCOMPARE(f.fl->eltsEnAttente(), std::vector<QString>{QString()});  // one empty entry makes the run happen
    QVERIFY(!f.fl->dropEnCours());
    // The end of the pass hands the queue over.
    Seams::pushMessageAnswer("Ok");
    QSignalSpy fin(f.fl, &FileList::dropRunTermine);
    f.fl->L_ThreadDropElts();
    QVERIFY(fin.wait(TestSupport::kAttenteMs));
    QVERIFY(estRapportPasTraites(Seams::shownMessages().last().message));
  }

  void documentsRefusedWhileBusy() {
    TempTree t;
    FenetreListe f;
    Fncts::DrapMenu = false;
    f.fl->OuvrirDocuments({t.makeFile("a")});
    QCOMPARE(Seams::soundSink()->beeps, 1);
    QVERIFY(f.fl->eltsEnAttente().empty());
  }
};

QTEST_MAIN(TstFileListRun)
#include "tst_filelist_run.moc"
