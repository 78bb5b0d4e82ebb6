// The extension table editor as a window, driven through its controls' names
// under the dialog and key seams: its frame, the busy flag, the closes it
// refuses, the list filled and sorted once, column widths and sort saved, the
// row buttons, drops, the check on "Ok" and the keys.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <memory>

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/TabExtDef.h"
#include "platform/Seams.h"
#include "tests/support/TestSupportGui.h"
#include "texts/Localisation.h"
#include "util/FnctsFlags.h"
#include "widgets/BoutonSegment.h"
#include "windows/TabExtCalc.h"
#include "windows/WinExt.h"

using TestSupport::ctl;
using TestSupport::TempTree;

namespace {

using Rangee = QStringList;  // ext, type, creat

// Reads the first three columns of each row in display order; a missing item reads as an empty
// string, so rows can still be compared with the settings. The fourth, hidden column is never
// read.
QList<Rangee> rangees(QTableWidget* l) {
  QList<Rangee> r;
  for (int i = 0; i < l->rowCount(); ++i) {
    Rangee x;
    for (int c = 0; c < 3; ++c) x << (l->item(i, c) ? l->item(i, c)->text() : QString());
    r << x;
  }
  return r;
}

// Zips the three parallel settings lists into rows by index. It relies on TabType and TabCreat
// being at least as long as TabExt, which okLigneFautive and tableParDefautDoublon check after
// deletions.
QList<Rangee> rangeesApp() {
  const AppReglages& r = App::instance()->reglages();
  QList<Rangee> x;
  for (int i = 0; i < r.TabExt.size(); ++i) x << Rangee{r.TabExt.at(i), r.TabType.at(i), r.TabCreat.at(i)};
  return x;
}

// Replaces the whole stored table, writing each row's three codes at the same index of the three
// lists so they stay aligned.
void mettreTable(const QList<Rangee>& lignes) {
  AppReglages& r = App::instance()->reglages();
  r.TabExt.clear();
  r.TabType.clear();
  r.TabCreat.clear();
  for (const Rangee& l : lignes) {
    r.TabExt << l.at(0);
    r.TabType << l.at(1);
    r.TabCreat << l.at(2);
  }
}

// Builds the built-in table from RetDefTabExt's three lists, read in parallel by index the same
// way as the settings.
QList<Rangee> tableDefaut() {
  QList<Rangee> x;
  for (int i = 0; i < App::RetDefTabExt(0).size(); ++i)
    x << Rangee{App::RetDefTabExt(0).at(i), App::RetDefTabExt(1).at(i), App::RetDefTabExt(2).at(i)};
  return x;
}

// A cell of the list is being edited.
bool enEdition(QTableWidget* l) {
  // An open cell editor shows up as a visible QLineEdit under the viewport. Hidden leftover
  // editors are skipped so that a closed edit does not count.
  for (QLineEdit* e : l->viewport()->findChildren<QLineEdit*>())
    if (e->isVisible()) return true;
  return false;
}

// Sorts rows lexicographically by their strings so that tables can be compared whatever order the
// list shows them in.
QList<Rangee> triees(QList<Rangee> l) {
  std::sort(l.begin(), l.end());
  return l;
}

}  // namespace

class TstWinExt : public QObject {
  Q_OBJECT
  // The main window's "☰" toggle, found by name as the editor finds it.
  std::unique_ptr<QWidget> principale_;
  BoutonSegment* segment_ = nullptr;

  // Shows a fresh editor and waits until it is exposed. A timeout only warns, so the assertions
  // that follow report the real failure.
  std::unique_ptr<WinExt> ouvrir() {
    auto w = std::make_unique<WinExt>();
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get(), TestSupport::kAttenteMs)) qWarning("editor not exposed");
    return w;
  }
  // Controls are looked up by object name, the same names the editor's own code uses.
  static QTableWidget* liste(WinExt& w) { return ctl<QTableWidget>(w, "ListBoxTabExt"); }
  static void cliquer(WinExt& w, const char* nom) { QTest::mouseClick(ctl<QPushButton>(w, nom), Qt::LeftButton); }
  // Reads the cumulative beep count from the sound seam. The tests compare it with totals counted
  // since init.
  static int bips() { return Seams::soundSink()->beeps; }

 private slots:
  // Builds a parentless widget named as the main window, once for every test, and gives it the
  // segment button under the name the editor looks up. The segment is parented to it, so it is
  // destroyed along with it.
  void initTestCase() {
    FileTypes::_Initialize();
    principale_ = std::make_unique<QWidget>();
    principale_->setObjectName("WinMain");
    segment_ = new BoutonSegment(principale_.get());
    segment_->setObjectName("SegButtListExt");
  }

  // Each test starts from the same settings: a frame never saved, sort by column 0 ascending, no
  // saved widths, no last selection, a three-row table and the segment off.
  void init() {
    TestSupport::resetToStartedIdle();
    AppReglages& r = App::instance()->reglages();
    // {-1, -1, 0, 0} is the never-saved frame, which cadre expects to open at the default
    // rectangle.
    r.WExtPos = {-1, -1, 0, 0};
    r.ColTriListTabExt = 0;
    r.SortTriListTabExt = true;
    r.LargeColListTabExt.clear();
    r.DerEltSelect.clear();
    mettreTable({{".txt", "TEXT", "ttxt"}, {".jpg", "JPEG", ""}, {".pdf", "PDF ", "CARO"}});
    segment_->setSegmentSelectionne(false);
  }

  // --- Frame -------------------------------------------------------------------------

  void cadre_data() {
    // Each row pairs a stored frame with the rectangle the editor must open at. Any rejected frame
    // falls back to 500,60 280×500.
    QTest::addColumn<QList<int>>("stocke");
    QTest::addColumn<QRect>("attendu");
    const QRect defaut(500, 60, 280, 500);
    QTest::newRow("never saved") << QList<int>{-1, -1, 0, 0} << defaut;
    QTest::newRow("top 19") << QList<int>{100, 19, 300, 400} << defaut;
    // The cutoff sits between top 19 (rejected) and top 20 (kept).
    QTest::newRow("top 20") << QList<int>{100, 20, 300, 400} << QRect(100, 20, 300, 400);
    QTest::newRow("width 259") << QList<int>{100, 60, 259, 400} << defaut;
    QTest::newRow("width 260, height 300") << QList<int>{100, 60, 260, 300} << QRect(100, 60, 260, 300);
    QTest::newRow("height 299") << QList<int>{100, 60, 300, 299} << defaut;
    QTest::newRow("right edge past the screen") << QList<int>{1700, 60, 300, 500} << defaut;
    // The sums 1620+300=1920 and 580+500=1080 are kept while 1700+300=2000 is rejected. The rows
    // therefore assume a screen whose right and bottom edges those sums reach.
    QTest::newRow("right edge on the screen's") << QList<int>{1620, 60, 300, 500} << QRect(1620, 60, 300, 500);
    QTest::newRow("bottom edge on the screen's") << QList<int>{100, 580, 300, 500} << QRect(100, 580, 300, 500);
    // 30000+30000=60000 exceeds 32767, so a 16-bit right edge would wrap negative and look
    // on-screen. The expected default shows the sum is checked without wrapping.
    QTest::newRow("sums that would wrap in 16 bits") << QList<int>{30000, 60, 30000, 500} << defaut;
    QTest::newRow("extreme values") << QList<int>{32767, 32767, 32767, 32767} << defaut;
    QTest::newRow("negative") << QList<int>{-32768, -32768, 32767, 32767} << defaut;
  }
  void cadre() {
    QFETCH(QList<int>, stocke);
    QFETCH(QRect, attendu);
    // The stored frame holds 16-bit values; every row's numbers fit in qint16, so the casts keep
    // them unchanged.
    App::instance()->reglages().WExtPos = {qint16(stocke[0]), qint16(stocke[1]), qint16(stocke[2]), qint16(stocke[3])};
    auto w = ouvrir();
    QCOMPARE(w->geometry(), attendu);
    const auto& p = App::instance()->reglages().WExtPos;
    // Opening writes back the frame it settled on, so a rejected frame is replaced by the default
    // in the settings too.
    QCOMPARE(QRect(p[0], p[1], p[2], p[3]), attendu);
    // Closing stores the frame the window has.
    w->resize(330, 420);
    cliquer(*w, "PushButtAnnuler");
    // The saved frame keeps the opening position and takes the size from the resize, 330×420.
    QCOMPARE(QRect(p[0], p[1], p[2], p[3]), QRect(attendu.topLeft(), QSize(330, 420)));
  }

  void formulaire() {
    auto w = ouvrir();
    QCOMPARE(w->windowTitle(), QString("Extensions"));
    // 260×300 is the same floor that cadre accepts exactly in its "width 260, height 300" row.
    QCOMPARE(w->minimumSize(), QSize(260, 300));
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(w->windowModality(), Qt::ApplicationModal);
    QTableWidget* l = liste(*w);
    QCOMPARE(l->columnCount(), 4);
    QCOMPARE(l->horizontalHeaderItem(2)->text(), QString("Créat"));
    QVERIFY(l->isColumnHidden(3));
    QCOMPARE(l->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(l->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(ctl<QPushButton>(*w, "PushButtValFerme")->isDefault());
    QCOMPARE(ctl<QPushButton>(*w, "PushButtValFerme")->toolTip(), Localisation::Btn_OkWinExt_HT());
    QCOMPARE(ctl<QPushButton>(*w, "PushButtAddExt")->toolTip(), Localisation::Btn_AddFich_HT());
    QCOMPARE(ctl<QPushButton>(*w, "PushButtDelExt")->toolTip(), Localisation::Btn_Del_HT());
    QCOMPARE(ctl<QPushButton>(*w, "PushButtDefTab")->toolTip(), Localisation::Btn_DefTab_HT());
    QVERIFY(!ctl<QWidget>(*w, "CanvDrag")->isVisible());
    QCOMPARE(ctl<QWidget>(*w, "CanvDrag")->geometry(), QRect(50, 429, 20, 20));
    QVERIFY(!ctl<QLabel>(*w, "LabBlockUI")->isVisible());
    QCOMPARE(ctl<QLabel>(*w, "LabBlockUI1")->geometry(), ctl<QLabel>(*w, "LabBlockUI")->geometry());
    // The list follows the window's edges, the buttons its bottom.
    w->resize(400, 600);
    // QTRY waits for the layout to react to the resize. A width of 360 leaves 20-pixel margins in
    // a 400-wide window, and the list's bottom edge at 524 stays above the buttons at y 529 and
    // 560.
    QTRY_COMPARE_WITH_TIMEOUT(l->geometry(), QRect(20, 14, 360, 510), TestSupport::kAttenteMs);
    // The button's right edge, 280+100=380, keeps the same 20-pixel margin.
    QCOMPARE(ctl<QPushButton>(*w, "PushButtValFerme")->geometry(), QRect(280, 560, 100, 20));
    QCOMPARE(ctl<QPushButton>(*w, "PushButtDefTab")->geometry(), QRect(20, 529, 26, 20));
    cliquer(*w, "PushButtAnnuler");
  }

  // --- Busy flag, segment, refused closes -------------------------------------------------

  void seulsSesBoutonsLeFerment() {
    auto w = ouvrir();
    // While the editor is open the busy flag is down and the main window's segment shows as
    // selected.
    QVERIFY(!Fncts::DrapMenu);
    QVERIFY(segment_->segmentSelectionne());
    // If any refused close had saved the list's sort, this value would be overwritten with the
    // list's column, 0.
    App::instance()->reglages().ColTriListTabExt = 2;  // would be overwritten by a saving close
    int attendus = 0;
    const std::function<void()> fermetures[] = {
        [&] { w->close(); }, [&] { w->reject(); }, [&] { w->accept(); }, [&] { w->done(5); },
        [&] { QApplication::closeAllWindows(); }};
    // Each of the five closes that do not come from the editor's buttons beeps once and leaves the
    // window shown, so the expected beep count rises by one per attempt.
    for (const auto& fermer : fermetures) {
      fermer();
      QCOMPARE(bips(), ++attendus);
      QVERIFY(w->isVisible());
    }
    QCOMPARE(App::instance()->reglages().ColTriListTabExt, qint16(2));
    QVERIFY(!Fncts::DrapMenu);
    // Annuler does close, without a beep. It puts the flag back, clears the segment and saves the
    // sort column the list shows, 0 from init.
    cliquer(*w, "PushButtAnnuler");
    QVERIFY(!w->isVisible());
    QCOMPARE(bips(), attendus);
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(!segment_->segmentSelectionne());
    QCOMPARE(App::instance()->reglages().ColTriListTabExt, qint16(0));
  }

  void drapeauRendu() {
    // The flag goes back as it was, busy included.
    Fncts::DrapMenu = false;
    {
      auto w = ouvrir();
      cliquer(*w, "PushButtAnnuler");
    }
    QVERIFY(!Fncts::DrapMenu);
    Fncts::DrapMenu = true;
    // Destroyed while open (its owner went first): the flag still comes back.
    { auto w = ouvrir(); }
    QVERIFY(Fncts::DrapMenu);
  }

  void modaleRevientALaFermeture() {
    int vu = 0;
    // The callback runs once the modal window named WinExt is up. Clicking Ok on the unchanged
    // table closes it, so afficher below returns.
    TestSupport::pendantModale("WinExt", [&](QWidget& w) {
      ++vu;
      QVERIFY(!Fncts::DrapMenu);
      QTest::mouseClick(ctl<QPushButton>(w, "PushButtValFerme"), Qt::LeftButton);
    });
    WinExt::afficher(nullptr);
    QCOMPARE(vu, 1);
    QVERIFY(Fncts::DrapMenu);
    QCOMPARE(bips(), 0);
  }

  // The application's quit, or the application leaving its event loops,
  // while the editor is waited for: it closes as "Annuler" does (the table as
  // it was, the list's sort and the frame kept), and the wait ends.
  void fermeParLaSortie_data() { TestSupport::lignesFinApplication(); }
  void fermeParLaSortie() {
    // The data column chooses between the application's quit and leaving the event loops.
    QFETCH(bool, quitter);
    AppReglages& r = App::instance()->reglages();
    r.WExtPos = {100, 60, 300, 400};
    bool vu = false;
    TestSupport::pendantModale("WinExt", [&](QWidget& w) {
      vu = true;
      QVERIFY(segment_->segmentSelectionne());
      QTableWidget* l = ctl<QTableWidget>(w, "ListBoxTabExt");
      // Every change made here must be undone by the exit: the edit is dropped, while the sort and
      // frame are saved as Annuler saves them.
      l->item(0, 0)->setText(".tx2");
      l->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
      w.resize(330, 420);
      TestSupport::finirApplication(quitter);
    });
    // afficher blocks in its own modal wait inside a nested loop; the callback ends the
    // application from within that wait.
    TestSupport::sousBoucleApplication([] { WinExt::afficher(nullptr); });
    QVERIFY(vu);
    QCOMPARE(bips(), 0);
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(!segment_->segmentSelectionne());
    QCOMPARE(triees(rangeesApp()), triees({{".txt", "TEXT", "ttxt"}, {".jpg", "JPEG", ""}, {".pdf", "PDF ", "CARO"}}));
    // Type descending was set on the header inside the callback, so column 1 and false are what
    // the list showed when it closed.
    QCOMPARE(r.ColTriListTabExt, qint16(1));
    QCOMPARE(r.SortTriListTabExt, false);
    // The position comes from the stored 100,60 and the size from the resize to 330×420.
    QCOMPARE(QRect(r.WExtPos[0], r.WExtPos[1], r.WExtPos[2], r.WExtPos[3]), QRect(100, 60, 330, 420));
  }

  void touches() {
    // Escape is Cancel: the table stays, the window closes once, no beep.
    auto w = ouvrir();
    liste(*w)->item(0, 0)->setText(".tx2");
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QCOMPARE(bips(), 0);
    QCOMPARE(triees(rangeesApp()), triees({{".txt", "TEXT", "ttxt"}, {".jpg", "JPEG", ""}, {".pdf", "PDF ", "CARO"}}));
    // Return on the list is "Ok".
    w = ouvrir();
    liste(*w)->setFocus();
    liste(*w)->item(0, 0)->setText(".tx2");
    // Return goes to the list, not the window, to check that the focused list does not swallow it
    // before the default button.
    QTest::keyClick(liste(*w), Qt::Key_Return);
    QVERIFY(!w->isVisible());
    QCOMPARE(bips(), 0);
    QVERIFY(App::instance()->reglages().TabExt.contains(".tx2"));
  }

  // --- Filling and sorting -----------------------------------------------------------------

  void remplieTrieeUneFois_data() {
    // The stored sort column is expected to be clamped into 0..3, where 3 is the hidden column.
    QTest::addColumn<int>("colonne");
    QTest::addColumn<bool>("montant");
    QTest::addColumn<int>("colonneStockee");
    QTest::newRow("ext ascending") << 0 << true << 0;
    QTest::newRow("type descending") << 1 << false << 1;
    QTest::newRow("creator ascending") << 2 << true << 2;
    // 7 clamps down to 3 and -2 clamps up to 0. For the hidden column 3 the order is not checked
    // below.
    QTest::newRow("column 7 is column 3") << 7 << true << 3;
    QTest::newRow("column -2 is column 0") << -2 << false << 0;
  }
  void remplieTrieeUneFois() {
    QFETCH(int, colonne);
    QFETCH(bool, montant);
    QFETCH(int, colonneStockee);
    const QList<Rangee> defaut = tableDefaut();
    // The built-in table gives many rows, so a row whose three cells were sorted independently
    // would show up as a mismatch.
    mettreTable(defaut);
    App::instance()->reglages().ColTriListTabExt = qint16(colonne);
    App::instance()->reglages().SortTriListTabExt = montant;
    auto w = ouvrir();
    // Opening writes the clamped column back into the settings.
    QCOMPARE(App::instance()->reglages().ColTriListTabExt, qint16(colonneStockee));
    const QList<Rangee> vues = rangees(liste(*w));
    // Every row keeps its own codes: the rows shown are the table's rows.
    QCOMPARE(triees(vues), triees(defaut));
    // Compares neighbours as strings: with ascending order every cell is ≤ the next, with
    // descending order ≥ it.
    if (colonneStockee < 3)
      for (int i = 1; i < vues.size(); ++i) {
        const QString a = vues.at(i - 1).at(colonneStockee), b = vues.at(i).at(colonneStockee);
        QVERIFY2(montant ? a <= b : a >= b, qPrintable(a + " / " + b));
      }
    cliquer(*w, "PushButtAnnuler");
  }

  void triEtLargeursSauves() {
    AppReglages& r = App::instance()->reglages();
    auto w = ouvrir();
    // The width text lists the four columns: "*" for the first, 60 and 60 for Type and Créat, 0
    // for the hidden one.
    QCOMPARE(r.LargeColListTabExt, QString("*,60,60,0"));
    QHeaderView* h = liste(*w)->horizontalHeader();
    QCOMPARE(h->sectionSize(1), 60);
    QCOMPARE(h->sectionSize(2), 60);
    // The user sorts by "Type" descending and widens "Créat".
    h->setSortIndicator(1, Qt::DescendingOrder);
    h->resizeSection(2, 85);
    // In descending type order among TEXT, PDF and JPEG, TEXT comes first and JPEG last, as the
    // reopened list checks.
    QCOMPARE(rangees(liste(*w)).first().at(1), QString("TEXT"));
    cliquer(*w, "PushButtAnnuler");
    QCOMPARE(r.ColTriListTabExt, qint16(1));
    QCOMPARE(r.SortTriListTabExt, false);
    QCOMPARE(r.LargeColListTabExt, QString("*,60,85,0"));
    // The next opening shows them again.
    w = ouvrir();
    h = liste(*w)->horizontalHeader();
    QCOMPARE(h->sortIndicatorSection(), 1);
    QCOMPARE(h->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(h->sectionSize(2), 85);
    QCOMPARE(rangees(liste(*w)).last().at(1), QString("JPEG"));
    // Alt and Control on "+": the designed widths back, no row, no dialog.
    Seams::setKeyState(Qt::AltModifier | Qt::ControlModifier);
    cliquer(*w, "PushButtAddExt");
    // Only the widths are reset: 85 goes back to 60, no row is added and no file dialog is shown.
    // The next close saves the reset widths.
    QCOMPARE(h->sectionSize(2), 60);
    QCOMPARE(liste(*w)->rowCount(), 3);
    QVERIFY(Seams::shownFileDialogs().isEmpty());
    Seams::setKeyState(std::nullopt);
    cliquer(*w, "PushButtAnnuler");
    QCOMPARE(r.LargeColListTabExt, QString("*,60,60,0"));
  }

  void largeursStockees_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("l1");
    QTest::addColumn<int>("l2");
    // A width text has exactly four comma-separated items; anything else falls back to 60 and 60.
    QTest::newRow("saved") << "*,70,45,0" << 70 << 45;
    // A width of 3 is raised to the minimum of 10, and the saved text then holds 10.
    QTest::newRow("below the minimum") << "*,3,60,0" << 10 << 60;
    QTest::newRow("not a width text") << "abc" << 60 << 60;
    QTest::newRow("three items") << "*,70,45" << 60 << 60;
  }
  void largeursStockees() {
    QFETCH(QString, texte);
    QFETCH(int, l1);
    QFETCH(int, l2);
    App::instance()->reglages().LargeColListTabExt = texte;
    auto w = ouvrir();
    QCOMPARE(liste(*w)->horizontalHeader()->sectionSize(1), l1);
    QCOMPARE(liste(*w)->horizontalHeader()->sectionSize(2), l2);
    cliquer(*w, "PushButtAnnuler");
    // Whatever was read, the close writes back the widths actually applied, in the same four-item
    // form.
    QCOMPARE(App::instance()->reglages().LargeColListTabExt, QString("*,%1,%2,0").arg(l1).arg(l2));
  }

  // --- Row commands ---------------------------------------------------------------------------

  void ajouterUnFichier() {
    TempTree t;
    const QString f = t.makeFile("rapport.final.PDF");
    // DerEltSelect points elsewhere, so the test can show that picking a file does not update it.
    App::instance()->reglages().DerEltSelect = t.path("ailleurs");
    auto w = ouvrir();
    // Cancelled: nothing.
    Seams::pushFileAnswer(std::nullopt);
    cliquer(*w, "PushButtAddExt");
    QCOMPARE(liste(*w)->rowCount(), 3);
    QCOMPARE(Seams::shownFileDialogs().size(), 1);
    QCOMPARE(Seams::shownFileDialogs().first().title, Localisation::Txt_SelectFichier());
    // Chosen twice: two identical rows, the last one edited on its extension.
    for (int i = 0; i < 2; ++i) {
      Seams::pushFileAnswer(f);
      cliquer(*w, "PushButtAddExt");
    }
    QTableWidget* l = liste(*w);
    // From "rapport.final.PDF" only the last suffix is kept, with its dot and its case: ".PDF".
    // Type and creator start empty.
    QCOMPARE(rangees(l).count(Rangee{".PDF", "", ""}), 2);
    QCOMPARE(enEdition(l), true);
    QCOMPARE(l->currentItem()->text(), QString(".PDF"));
    QCOMPARE(l->currentColumn(), 0);
    QCOMPARE(App::instance()->reglages().DerEltSelect, t.path("ailleurs"));
    cliquer(*w, "PushButtAnnuler");
  }

  void fichierSansExtensionPuisOk() {
    TempTree t;
    // A file name without a dot yields a row with an empty extension.
    const QString f = t.makeFile("LISEZMOI");
    auto w = ouvrir();
    Seams::pushFileAnswer(f);
    cliquer(*w, "PushButtAddExt");
    // "Ok" without typing: the row is reported, "Éditer" stops on its type cell.
    Seams::pushMessageAnswer(Localisation::Btn_Edit());
    cliquer(*w, "PushButtValFerme");
    QVERIFY(w->isVisible());
    QCOMPARE(Seams::shownMessages().size(), 1);
    QVERIFY(Seams::shownMessages().first().message.startsWith(Localisation::Txt_CombiPasConf()));
    QTableWidget* l = liste(*w);
    QCOMPARE(enEdition(l), true);
    QCOMPARE(l->currentColumn(), 1);
    QCOMPARE(l->item(l->currentRow(), 0)->text(), QString());
    QCOMPARE(App::instance()->reglages().TabExt.size(), 3);
    cliquer(*w, "PushButtAnnuler");
  }

  void supprimer_data() {
    QTest::addColumn<QList<int>>("choisies");
    QTest::addColumn<int>("reste");
    // After a delete one row stays selected; its position and extension are given here.
    QTest::addColumn<int>("selectionnee");  // -1: none
    QTest::addColumn<QString>("extSelectionnee");
    // Removing .e2, .e5 and .e7 leaves .e0 .e1 .e3 .e4 .e6 .e8 .e9. The row that followed the last
    // deleted one, .e8, now sits at index 5 and is selected.
    QTest::newRow("rows 2, 5 and 7") << QList<int>{2, 5, 7} << 7 << 5 << ".e8";
    // Nothing follows rows 8 and 9, so the new last row, index 7 (.e7), is selected.
    QTest::newRow("the last two") << QList<int>{8, 9} << 8 << 7 << ".e7";
    QTest::newRow("every row") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << 0 << -1 << "";
  }
  void supprimer() {
    QFETCH(QList<int>, choisies);
    QFETCH(int, reste);
    QFETCH(int, selectionnee);
    QFETCH(QString, extSelectionnee);
    QList<Rangee> dix;
    for (int i = 0; i < 10; ++i) dix << Rangee{QString(".e%1").arg(i), QString("TYP%1").arg(i), "CREA"};
    mettreTable(dix);
    auto w = ouvrir();
    QTableWidget* l = liste(*w);
    l->clearSelection();
    // Whole rows are added to the selection one by one, giving the extended selection a multi-row
    // delete uses.
    for (int r : choisies) l->selectionModel()->select(l->model()->index(r, 0),
                                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    cliquer(*w, "PushButtDelExt");
    QCOMPARE(l->rowCount(), reste);
    // A delete plays one named sound instead of a beep.
    QCOMPARE(Seams::soundSink()->sounds, QStringList{"Whit"});
    QCOMPARE(bips(), 0);
    const QModelIndexList sel = l->selectionModel()->selectedRows();
    if (selectionnee < 0) {
      QVERIFY(sel.isEmpty());
    } else {
      QCOMPARE(sel.size(), 1);
      QCOMPARE(sel.first().row(), selectionnee);
      QCOMPARE(l->item(selectionnee, 0)->text(), extSelectionnee);
    }
    // Nothing selected: one beep, nothing else.
    l->clearSelection();
    cliquer(*w, "PushButtDelExt");
    QCOMPARE(l->rowCount(), reste);
    QCOMPARE(bips(), 1);
    QCOMPARE(Seams::soundSink()->sounds.size(), 1);
    cliquer(*w, "PushButtAnnuler");
    // The deletions never reach the settings, because Annuler leaves all ten stored rows.
    QCOMPARE(App::instance()->reglages().TabExt.size(), 10);
  }

  void tableParDefaut() {
    auto w = ouvrir();
    // Not confirmed: nothing changes.
    Seams::pushMessageAnswer(Localisation::Btn_Annuler());
    cliquer(*w, "PushButtDefTab");
    QCOMPARE(liste(*w)->rowCount(), 3);
    QCOMPARE(bips(), 1);
    QCOMPARE(Seams::shownMessages().last().message, Localisation::Txt_ResetListExt());
    QCOMPARE(Seams::shownMessages().last().buttons, (QStringList{Localisation::Btn_ResetList(), Localisation::Btn_Annuler()}));
    // Confirmed: the built-in rows, sorted as saved; Cancel then leaves the table.
    Seams::pushMessageAnswer(Localisation::Btn_ResetList());
    cliquer(*w, "PushButtDefTab");
    // Confirming refills the list with the built-in rows. It is compared sorted because the list
    // keeps the saved sort.
    QCOMPARE(triees(rangees(liste(*w))), triees(tableDefaut()));
    cliquer(*w, "PushButtAnnuler");
    QCOMPARE(triees(rangeesApp()), triees({{".txt", "TEXT", "ttxt"}, {".jpg", "JPEG", ""}, {".pdf", "PDF ", "CARO"}}));
  }

  // --- The check on "Ok" ---------------------------------------------------------------------

  void okTableVide() {
    // An empty table passes the Ok check: no message is shown and the three lists are saved empty.
    mettreTable({});
    auto w = ouvrir();
    cliquer(*w, "PushButtValFerme");
    QVERIFY(!w->isVisible());
    QVERIFY(Seams::shownMessages().isEmpty());
    QVERIFY(App::instance()->reglages().TabExt.isEmpty());
    QVERIFY(App::instance()->reglages().TabCreat.isEmpty());
  }

  void okEcritDansLOrdreMontre() {
    // Ok writes rows in the order shown. By creator ascending, "" < "CARO" < "ttxt", so the saved
    // order becomes jpg, pdf, txt.
    App::instance()->reglages().ColTriListTabExt = 2;  // by creator
    auto w = ouvrir();
    cliquer(*w, "PushButtValFerme");
    QVERIFY(!w->isVisible());
    QCOMPARE(rangeesApp(), (QList<Rangee>{{".jpg", "JPEG", ""}, {".pdf", "PDF ", "CARO"}, {".txt", "TEXT", "ttxt"}}));
  }

  void okLigneFautive() {
    // Unlike init's table, the jpg row has no leading dot and the pdf row's type is "PDF" rather
    // than "PDF ".
    mettreTable({{".txt", "TEXT", "ttxt"}, {"jpg", "JPEG", ""}, {".pdf", "PDF", "CARO"}});
    // Sorted by type, the rows show as jpg, pdf, txt. The pdf row is row 1, below jpg, which is
    // why it is reported first.
    App::instance()->reglages().ColTriListTabExt = 1;  // jpg, pdf, txt by type
    auto w = ouvrir();
    // Two faulty rows: the lower one first; "Supprimer" removes it and goes on.
    Seams::pushMessageAnswer(Localisation::Btn_Supp());
    Seams::pushMessageAnswer(Localisation::Btn_Supp());
    cliquer(*w, "PushButtValFerme");
    QVERIFY(!w->isVisible());
    QCOMPARE(Seams::shownMessages().size(), 2);
    // Each report is built from the notice, the header line and the row's line indented by six
    // spaces, as the expected texts are composed.
    const QString entete = TabExtCalc::texteEntete(Localisation::ListBoxExtTitre());
    QCOMPARE(Seams::shownMessages().at(0).message,
             Localisation::Txt_CombiPasConf() + entete + "      " + TabExtCalc::texteLigne({".pdf", "PDF", "CARO"}));
    QCOMPARE(Seams::shownMessages().at(1).message,
             Localisation::Txt_CombiPasConf() + entete + "      " + TabExtCalc::texteLigne({"jpg", "JPEG", ""}));
    QCOMPARE(Seams::shownMessages().at(0).buttons, (QStringList{"Supprimer", "Éditer"}));
    QCOMPARE(bips(), 2);
    QCOMPARE(rangeesApp(), (QList<Rangee>{{".txt", "TEXT", "ttxt"}}));
  }

  // The built-in table's identical rows 83 and 84: one dialog, row 2 deleted.
  void tableParDefautDoublon() {
    auto w = ouvrir();
    // After the reset the table has the built-in rows. The messages from the reset question are
    // cleared so that only the Ok check's message is counted.
    Seams::pushMessageAnswer(Localisation::Btn_ResetList());
    cliquer(*w, "PushButtDefTab");
    Seams::shownMessages().clear();
    // The duplicate dialog offers "Supprimer 2", "Éditer" and "Supprimer 1". Answering the first
    // removes the second of the pair.
    Seams::pushMessageAnswer(Localisation::Btn_Supp() + " 2");
    cliquer(*w, "PushButtValFerme");
    QVERIFY(!w->isVisible());
    QCOMPARE(Seams::shownMessages().size(), 1);
    QVERIFY(Seams::shownMessages().first().message.startsWith(Localisation::Txt_CombiExisteDeja()));
    QVERIFY(Seams::shownMessages().first().message.contains("double emploi"));
    QCOMPARE(Seams::shownMessages().first().buttons, (QStringList{"Supprimer 2", "Éditer", "Supprimer 1"}));
    QCOMPARE(App::instance()->reglages().TabExt.size(), 84);
    QCOMPARE(App::instance()->reglages().TabType.size(), 84);
    QCOMPARE(App::instance()->reglages().TabCreat.size(), 84);
    QList<Rangee> attendu = tableDefaut();
    // Index 84 is the second of the identical pair, so the saved table is the built-in one minus
    // that row: 84 rows in each list.
    attendu.removeAt(84);
    QCOMPARE(triees(rangeesApp()), triees(attendu));
  }

  void okConflitEditer() {
    // Two rows share ".txt" with different codes. The Ok check reports this as a conflict, and
    // Éditer leaves the window open.
    mettreTable({{".txt", "TEXT", "ttxt"}, {".txt", "****", "****"}});
    auto w = ouvrir();
    Seams::pushMessageAnswer(Localisation::Btn_Edit());
    cliquer(*w, "PushButtValFerme");
    QVERIFY(w->isVisible());
    QTableWidget* l = liste(*w);
    QCOMPARE(enEdition(l), true);
    QCOMPARE(l->currentColumn(), 1);
    // The row proposed for deletion (line 2) is the TEXT row.
    QCOMPARE(l->item(l->currentRow(), 1)->text(), QString("TEXT"));
    // Nothing is saved while the window stays open, so the stored table keeps both rows with TEXT
    // first.
    QCOMPARE(App::instance()->reglages().TabType.value(0), QString("TEXT"));
    QCOMPARE(App::instance()->reglages().TabType.size(), 2);
    cliquer(*w, "PushButtAnnuler");
  }

  // --- Drops --------------------------------------------------------------------------------------

  void deposer() {
    TempTree t;
    const QString a = t.makeFile("a.jpeg"), b = t.makeFile("b.tar.gz"), d = t.makeDir("dossier");
    auto w = ouvrir();
    QTableWidget* l = liste(*w);
    QWidget* voile = ctl<QWidget>(*w, "CanvDrag");
    QMimeData mime;
    // Five items: two existing files, a missing file, a non-local URL and an existing folder.
    mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(t.path("absent.png")),
                  QUrl("https://exemple.invalid/c.png"), QUrl::fromLocalFile(d), QUrl::fromLocalFile(b)});
    // Entering is accepted, and the veil covers the list exactly.
    QDragEnterEvent entree(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(l->viewport(), &entree);
    QVERIFY(entree.isAccepted());
    QVERIFY(voile->isVisible());
    QCOMPARE(voile->geometry(), l->geometry());
    // Leaving: hidden and parked beside "☷".
    QDragLeaveEvent sortie;
    QApplication::sendEvent(l->viewport(), &sortie);
    QVERIFY(!voile->isVisible());
    const QRect defTab = ctl<QPushButton>(*w, "PushButtDefTab")->geometry();
    // Once hidden, the veil is parked 30 pixels right of the "☷" button, at its size of 20×20.
    QCOMPARE(voile->geometry(), QRect(defTab.x() + 30, defTab.y(), 20, 20));
    // The drop: one row per item that exists, one beep for the two others.
    QApplication::sendEvent(l->viewport(), &entree);
    QDropEvent depot(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(l->viewport(), &depot);
    QVERIFY(!voile->isVisible());
    // The missing file and the web URL give one beep in all. The three items that exist add three
    // rows to the three already there, six in all.
    QCOMPARE(bips(), 1);
    const QList<Rangee> vues = rangees(l);
    QCOMPARE(vues.size(), 6);
    QVERIFY(vues.contains(Rangee({".jpeg", "", ""})));
    QVERIFY(vues.contains(Rangee({".gz", "", ""})));
    // The folder adds a row with all three cells empty. From "b.tar.gz" only ".gz" is kept.
    QVERIFY(vues.contains(Rangee({"", "", ""})));  // the folder
    // The last item added is being edited.
    QCOMPARE(enEdition(l), true);
    // The editor is open on the extension of b.tar.gz, the last item of the drop that exists.
    QCOMPARE(l->currentItem()->text(), QString(".gz"));
    cliquer(*w, "PushButtAnnuler");
  }

  // --- Look ---------------------------------------------------------------------------------------

  void ombrageDesRangees() {
    auto w = ouvrir();
    QTableWidget* l = liste(*w);
    // Samples a pixel just inside the right edge and under the top of the row's Type cell in a
    // fresh grab of the viewport. The edge is chosen so that the text is not sampled.
    auto fond = [l](int rangee) {
      const QRect r = l->visualRect(l->model()->index(rangee, 1));
      return l->viewport()->grab().toImage().pixelColor(r.right() - 2, r.top() + 1);
    };
    // With the default palette, rows 0 and 2 share the same light shade.
    QCOMPARE(fond(0), QColor(0xF3, 0xF6, 0xFA));
    QCOMPARE(fond(2), QColor(0xF3, 0xF6, 0xFA));
    QPalette sombre = l->palette();
    sombre.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    l->setPalette(sombre);
    // Under a dark window colour the shades follow it, and the alternate row (1) differs from row
    // 0, so the rows still alternate.
    QCOMPARE(fond(0), QColor(0x29, 0x26, 0x26));
    QCOMPARE(fond(1), QColor(0x21, 0x1E, 0x1E));
    cliquer(*w, "PushButtAnnuler");
  }
};

// Builds a QApplication and runs every private slot in order, calling init before each one.
QTEST_MAIN(TstWinExt)
#include "tst_winext.moc"
