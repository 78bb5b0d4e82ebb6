// The folder cleaner window: its form, the busy state, the folder choice
// (dialog, Shift reveal, drop under the veil), the name list's buttons, the
// frame check, what an opening restores and a closing saves, and cleaning
// runs through the real window driven by its controls' names (confirmation
// answers, stop, report and its clipboard form).
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include "app/App.h"
#include "platform/Delete.h"
#include "platform/Seams.h"
#include "platform/Sound.h"
#include "platform/TestSteps.h"
#include "tests/support/TestSupport.h"
#include "texts/Localisation.h"
#include "tools/ChoixOutil.h"
#include "tools/WinClDoss.h"
#include "tools/cldoss/ModeleNomsNettoyage.h"
#include "util/DialogFlags.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"
#include "util/RunReport.h"
#include "util/SortieProgramme.h"
#include "widgets/DelegueFondRangee.h"
#include "widgets/FondRangees.h"
#include "widgets/Dialogs.h"

using TestSupport::TempTree;

namespace {
bool existe(const QString& p) {
  struct stat st;
  return ::lstat(QFile::encodeName(p).constData(), &st) == 0;
}

QMimeData* glisse(const QStringList& chemins) {
  auto* m = new QMimeData;
  QList<QUrl> urls;
  for (const QString& c : chemins) urls << QUrl::fromLocalFile(c);
  m->setUrls(urls);
  return m;
}

// The rows of the list as the settings' arrays hold them.
QStringList noms(const ModeleNomsNettoyage& m) {
  QStringList l;
  for (const NomsNettoyage::Ligne& r : m.lignes()) l << r.nom + (r.coche ? "+" : "");
  return l;
}
}  // namespace

class TstWinClDoss : public QObject {
  Q_OBJECT

  WinClDoss* win() const { return WinClDoss::instance(false); }
  template <class T>
  T* ctl(const char* nom) const {
    return TestSupport::ctl<T>(*win(), nom);
  }
  ModeleNomsNettoyage& modele() const { return *qobject_cast<ModeleNomsNettoyage*>(ctl<QTableView>("ListboxNoms")->model()); }
  AppReglages& reglages() const { return App::instance()->reglages(); }

  WinClDoss* ouvrir() {
    WinClDoss* w = WinClDoss::instance();
    w->show();
    return w;
  }
  void fermer() {
    if (WinClDoss* w = win()) {
      QVERIFY(w->close());
      QTRY_VERIFY_WITH_TIMEOUT(!win(), TestSupport::kAttenteMs);  // destroyed once closed
    }
  }
  // A run started by the start button, waited for until its report is done.
  bool nettoyer() {
    QSignalSpy fin(win(), &WinClDoss::nettoyageTermine);
    QTest::mouseClick(ctl<QPushButton>("PushButtNettoyer"), Qt::LeftButton);
    return fin.wait(TestSupport::kAttenteMs);
  }
  // The start button refused for want of the folder picked: its message, no run.
  void nettoyerSansDossier() {
    Seams::pushMessageAnswer("Ok");
    QTest::mouseClick(ctl<QPushButton>("PushButtNettoyer"), Qt::LeftButton);
    QCOMPARE(Seams::shownMessages().value(0).message, QString("Vous n'avez sélectionné aucun dossier."));
    QVERIFY(!win()->NettoiEnCours());
  }
  void cocher(int rangee, bool on) {
    QTableView* v = ctl<QTableView>("ListboxNoms");
    const QModelIndex i = modele().index(rangee, ModeleNomsNettoyage::ColCoche);
    if ((modele().data(i, Qt::CheckStateRole).toInt() == Qt::Checked) != on)
      QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
  }

 private slots:
  void init() {
    Fncts::AinitProg = true;
    Fncts::DrapMenu = true;
    Fncts::ArretUrg = false;
    App::resetInstance();
    App::instance()->setWindowAccess("WinClDoss", [](bool c) -> QWidget* { return WinClDoss::instance(c); });
    Seams::installSoundSink();
  }
  void cleanup() {
    platform::detail::setStepHook({});
    delete win();
    Fncts::setDialogObserver({});
    Seams::resetAll();
    Fncts::ArretUrg = false;
  }

  // --- The form ----------------------------------------------------------------

  void form_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("dans");
    QTest::addColumn<QRect>("cadre");
    auto row = [](const char* n, const char* in, QRect r) { QTest::newRow(n) << QString(n) << QString(in) << r; };
    row("LabBlockUI", "", {0, 0, 16, 16});
    row("LabBlockUI1", "", {0, 0, 16, 16});
    row("ListboxNoms", "", {20, 152, 380, 151});
    row("GroupBoxClDoss", "", {20, 14, 380, 103});
    row("PushButtClDoss", "GroupBoxClDoss", {234, 82, 152, 20});
    row("StTextDossClDoss", "GroupBoxClDoss", {34, 39, 357, 40});
    row("CanvDrag", "", {20, 360, 20, 20});
    row("PushButtNettoyer", "", {280, 360, 120, 20});
    row("LabelNettFichs", "", {20, 128, 280, 20});
    row("PushButtAdd", "", {345, 128, 26, 20});
    row("PushButtSupp", "", {374, 128, 26, 20});
    row("CanvFocus", "", {404, 0, 16, 20});
    row("ProgWheelNett", "", {257, 362, 16, 16});
    row("CheckBoxConfSupp", "", {20, 315, 300, 20});
  }
  void form() {
    QFETCH(QString, nom);
    QFETCH(QString, dans);
    QFETCH(QRect, cadre);
    WinClDoss* w = WinClDoss::instance();
    w->resize(w->width(), w->height());  // the stored frame (four zeros) gave the smallest size
    auto* contenu = w->findChild<QWidget*>("WinClDossContenu");
    contenu->resize(WinClDoss::DesignWidth, WinClDoss::DesignHeight);
    w->resize(WinClDoss::DesignWidth, WinClDoss::DesignHeight + w->menuBar()->sizeHint().height());
    QTRY_COMPARE_WITH_TIMEOUT(contenu->size(), QSize(WinClDoss::DesignWidth, WinClDoss::DesignHeight),
                              TestSupport::kAttenteMs);
    QWidget* c = w->findChild<QWidget*>(nom);
    QVERIFY(c);
    QCOMPARE(c->parentWidget(), dans.isEmpty() ? contenu : w->findChild<QWidget*>(dans));
    QCOMPARE(QRect(c->mapTo(contenu, QPoint(0, 0)), c->size()), cadre);
  }

  void windowAndStartValues() {
    WinClDoss* w = WinClDoss::instance();
    QCOMPARE(w, WinClDoss::instance());
    QCOMPARE(w->objectName(), QString("WinClDoss"));
    QCOMPARE(w->windowTitle(), QString("Nettoyer dossiers"));
    QVERIFY(!w->isVisible());
    QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(w->menuBar() && w->menuBar()->objectName() == "MenuBar1");
    QCOMPARE(w->findChildren<QLabel*>(QRegularExpression("^LabBlockUI")).size(), 2);
    QVERIFY(ctl<QLabel>("LabBlockUI")->isHidden() && ctl<QLabel>("LabBlockUI1")->isHidden());
    QCOMPARE(ctl<QGroupBox>("GroupBoxClDoss")->title(), QString("Dossier à nettoyer"));
    QVERIFY(ctl<QGroupBox>("GroupBoxClDoss")->toolTip().startsWith("Glisser déposer un dossier ici"));
    QCOMPARE(ctl<QPushButton>("PushButtClDoss")->text(), QString("Choisir dossier…"));
    QCOMPARE(ctl<QPushButton>("PushButtNettoyer")->text(), QString("Nettoyer"));
    QCOMPARE(ctl<QLabel>("LabelNettFichs")->text(), QString("Supprimer tout élément dont le nom est :"));
    QCOMPARE(ctl<QCheckBox>("CheckBoxConfSupp")->text(), QString("Confirmation avant chaque suppression"));
    QCOMPARE(ctl<QLabel>("StTextDossClDoss")->textFormat(), Qt::PlainText);
    QCOMPARE(ctl<QLabel>("StTextDossClDoss")->text(), QString("…"));  // no folder yet
    QVERIFY(ctl<QWidget>("ProgWheelNett")->isHidden() && ctl<QWidget>("CanvDrag")->isHidden());
    for (auto* b : w->findChildren<QPushButton*>()) QVERIFY(!b->autoDefault() && !b->isDefault());
    QVERIFY(w->findChild<QObject*>("ThreadNettoi"));
    QVERIFY(w->findChild<QObject*>("TimerFinNettoi"));
    // Tab order.
    // The named controls in the order the focus chain meets them.
    const QStringList attendu{"ListboxNoms", "PushButtClDoss", "StTextDossClDoss", "PushButtNettoyer",
                              "PushButtAdd",  "PushButtSupp",   "CanvFocus",        "CheckBoxConfSupp"};
    QStringList ordre;
    QWidget* f = ctl<QWidget>("ListboxNoms");
    for (int i = 0; i < 100 && ordre.size() < attendu.size(); ++i, f = f->nextInFocusChain())
      if (attendu.contains(f->objectName()) && !ordre.contains(f->objectName())) ordre << f->objectName();
    QCOMPARE(ordre, (QStringList{"ListboxNoms", "PushButtClDoss", "StTextDossClDoss", "PushButtNettoyer",
                                 "PushButtAdd", "PushButtSupp", "CanvFocus", "CheckBoxConfSupp"}));
    // The list: two columns, 22 pixels and the rest; rows reordered by dragging.
    QTableView* v = ctl<QTableView>("ListboxNoms");
    QVERIFY(v->horizontalHeader()->isHidden());
    QCOMPARE(v->columnWidth(0), 22);
    QCOMPARE(v->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(v->dragDropMode(), QAbstractItemView::InternalMove);
    QCOMPARE(v->defaultDropAction(), Qt::MoveAction);
    QCOMPARE(v->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(qobject_cast<DelegueFondRangee*>(v->itemDelegate()));
  }

  // At the smallest size the list keeps its four distances.
  void smallestSize() {
    WinClDoss* w = ouvrir();
    w->resize(w->minimumSize());
    auto* contenu = w->findChild<QWidget*>("WinClDossContenu");
    QTRY_COMPARE_WITH_TIMEOUT(contenu->size(), QSize(WinClDoss::MinWidth, WinClDoss::MinHeight),
                              TestSupport::kAttenteMs);
    QCOMPARE(ctl<QWidget>("ListboxNoms")->geometry(), QRect(20, 152, 340, 41));
    QCOMPARE(ctl<QWidget>("CheckBoxConfSupp")->y(), 205);
    QCOMPARE(ctl<QWidget>("PushButtNettoyer")->geometry(), QRect(240, 250, 120, 20));
  }

  // The rows' shading and the built-in name shown with a visible CR.
  void rowsAsShown() {
    ouvrir();
    QCOMPARE(modele().data(modele().index(0, 1)).toString(), QString("Icon\u240D"));
    QCOMPARE(FondRangees::couleur(0, false), QColor(243, 246, 250));
    QVERIFY(!FondRangees::couleur(1, false).isValid());
    QCOMPARE(FondRangees::couleur(0, true), QColor(41, 38, 38));
    QCOMPARE(FondRangees::couleur(1, true), QColor(33, 30, 30));
  }

  void busyState() {
    ouvrir();
    Fncts::DrapMenu = false;
    Occupation::instance().diffuser();
    for (const char* n : {"PushButtClDoss", "PushButtAdd", "PushButtSupp", "ListboxNoms", "CheckBoxConfSupp"})
      QVERIFY2(!ctl<QWidget>(n)->isEnabled(), n);
    QVERIFY(ctl<QPushButton>("PushButtNettoyer")->isEnabled());
    QCOMPARE(ctl<QPushButton>("PushButtNettoyer")->text(), QString("Arrêter"));
    // Closing is refused while busy, with one beep.
    QVERIFY(!win()->close());
    QCOMPARE(Seams::soundSink()->beeps, 1);
    Fncts::DrapMenu = true;
    Occupation::instance().diffuser();
    for (const char* n : {"PushButtClDoss", "PushButtAdd", "PushButtSupp", "ListboxNoms", "CheckBoxConfSupp"})
      QVERIFY(ctl<QWidget>(n)->isEnabled());
    QCOMPARE(ctl<QPushButton>("PushButtNettoyer")->text(), QString("Nettoyer"));
  }

  // --- Folder choice -------------------------------------------------------------

  void folderDialog() {
    TempTree t;
    const QString d = t.makeDir("Photos & Co");
    t.makeFile("fichier.txt");
    t.makeLink("lien", d);
    ouvrir();
    // Cancelled: nothing changes, no beep.
    Seams::pushFileAnswer(std::nullopt);
    QTest::mouseClick(ctl<QPushButton>("PushButtClDoss"), Qt::LeftButton);
    QCOMPARE(Seams::shownFileDialogs().last().title, QString("Sélectionner un dossier :"));
    QVERIFY(reglages().DossAnett.isEmpty());
    QCOMPARE(Seams::soundSink()->beeps, 0);
    // A file: refused.
    Seams::pushFileAnswer(t.path("fichier.txt"));
    Seams::pushMessageAnswer("Ok");
    QTest::mouseClick(ctl<QPushButton>("PushButtClDoss"), Qt::LeftButton);
    QCOMPARE(Seams::shownMessages().last().message, QString("Vous pouvez seulement sélectionner un dossier."));
    QVERIFY(reglages().DossAnett.isEmpty());
    // A folder; the label shows it as typed, "&" once; a link stands for its target.
    Seams::pushFileAnswer(t.path("lien"));
    QTest::mouseClick(ctl<QPushButton>("PushButtClDoss"), Qt::LeftButton);
    QCOMPARE(reglages().DossAnett, d);
    QCOMPARE(WinClDoss::StTextLire(), d + "/");
    QCOMPARE(ctl<QLabel>("StTextDossClDoss")->text().remove('\n'), d + "/");
    // The dialog opens on the stored folder.
    Seams::pushFileAnswer(std::nullopt);
    QTest::mouseClick(ctl<QPushButton>("PushButtClDoss"), Qt::LeftButton);
    QCOMPARE(Seams::shownFileDialogs().last().startFolder, d);
  }

  void shiftRevealsTheFolder() {
    TempTree t;
    ouvrir();
    Seams::setKeyState(Qt::ShiftModifier);
    QTest::mouseClick(ctl<QPushButton>("PushButtClDoss"), Qt::LeftButton);
    QCOMPARE(Seams::soundSink()->beeps, 1);  // no folder: one beep, no dialog
    QVERIFY(Seams::shownFileDialogs().isEmpty());
    reglages().DossAnett = t.makeDir("vu");
    Seams::installUrlRecorder();
    QTest::mouseClick(ctl<QPushButton>("PushButtClDoss"), Qt::LeftButton);
    QCOMPARE(Seams::soundSink()->beeps, 1);
    QVERIFY(Seams::shownFileDialogs().isEmpty());
  }

  void drop_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("pris");
    QTest::newRow("one folder") << QStringList{"d"} << true;
    QTest::newRow("a link to a folder: its target") << QStringList{"lien-d"} << true;
    QTest::newRow("two folders") << QStringList{"d", "e"} << false;
    QTest::newRow("a file") << QStringList{"f.txt"} << false;
    QTest::newRow("a link to a file") << QStringList{"lien-f"} << false;
    QTest::newRow("a broken link") << QStringList{"casse"} << false;
    QTest::newRow("missing") << QStringList{"absent"} << false;
    QTest::newRow("nothing") << QStringList{} << false;
  }
  void drop() {
    QFETCH(QStringList, items);
    QFETCH(bool, pris);
    TempTree t;
    t.makeDir("d");
    t.makeDir("e");
    t.makeFile("f.txt");
    t.makeLink("lien-d", t.path("d"));
    t.makeLink("lien-f", t.path("f.txt"));
    t.makeLink("casse", t.path("nulle-part"));
    WinClDoss* w = ouvrir();
    QStringList chemins;
    for (const QString& i : items) chemins << t.path(i);
    auto* g = ctl<QGroupBox>("GroupBoxClDoss");
    QWidget* voile = ctl<QWidget>("CanvDrag");
    std::unique_ptr<QMimeData> m(glisse(chemins));
    QDragEnterEvent entree(QPoint(5, 5), Qt::CopyAction, m.get(), Qt::LeftButton, {});
    QApplication::sendEvent(g, &entree);
    QVERIFY(entree.isAccepted());
    QVERIFY(voile->isVisible());
    QCOMPARE(voile->geometry(), g->geometry());
    if (!pris) Seams::pushMessageAnswer("Ok");
    QDropEvent depot(QPointF(5, 5), Qt::CopyAction, m.get(), Qt::LeftButton, {});
    QApplication::sendEvent(g, &depot);
    QVERIFY(!voile->isVisible());
    QCOMPARE(voile->geometry(), QRect(20, ctl<QWidget>("PushButtNettoyer")->y(), 20, 20));
    if (pris) {
      QCOMPARE(reglages().DossAnett, t.path("d"));
      QVERIFY(Seams::shownMessages().isEmpty());
    } else {
      QVERIFY(reglages().DossAnett.isEmpty());
      QCOMPARE(Seams::soundSink()->beeps, 1);
      QCOMPARE(Seams::shownMessages().size(), 1);
      QCOMPARE(Seams::shownMessages().first().message, QString("Vous ne pouvez glisser déposer qu'un dossier ici."));
      QCOMPARE(ctl<QLabel>("StTextDossClDoss")->text(), QString("…"));
    }
    Q_UNUSED(w);
  }

  void dropWhileBusyOrLeaving() {
    TempTree t;
    ouvrir();
    auto* g = ctl<QGroupBox>("GroupBoxClDoss");
    std::unique_ptr<QMimeData> m(glisse({t.makeDir("d")}));
    QDragEnterEvent entree(QPoint(5, 5), Qt::CopyAction, m.get(), Qt::LeftButton, {});
    QApplication::sendEvent(g, &entree);
    QDragLeaveEvent sortie;
    QApplication::sendEvent(g, &sortie);
    QVERIFY(!ctl<QWidget>("CanvDrag")->isVisible());
    QApplication::sendEvent(g, &entree);
    Fncts::DrapMenu = false;
    QDropEvent depot(QPointF(5, 5), Qt::CopyAction, m.get(), Qt::LeftButton, {});
    QApplication::sendEvent(g, &depot);
    Fncts::DrapMenu = true;
    QCOMPARE(Seams::soundSink()->beeps, 1);  // one beep, no message
    QVERIFY(Seams::shownMessages().isEmpty());
    QVERIFY(reglages().DossAnett.isEmpty());
  }

  // --- Name list -----------------------------------------------------------------

  void addAndRemoveRows() {
    reglages().NomsAnettTxt = QStringList{"Icon?", ".DS_Store", "a", "b", "c", "d", "e", "f"};
    reglages().NomsAnettDrp = QList<bool>(8, false);
    ouvrir();
    QTableView* v = ctl<QTableView>("ListboxNoms");
    QCOMPARE(modele().rowCount(), 8);
    // "-" on rows 3 and 5: both go, "Whit", and the row that followed the highest is selected.
    v->selectionModel()->select(modele().index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    v->selectionModel()->select(modele().index(5, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::mouseClick(ctl<QPushButton>("PushButtSupp"), Qt::LeftButton);
    QCOMPARE(noms(modele()), (QStringList{"Icon\r", ".DS_Store", "a", "c", "e", "f"}));
    QCOMPARE(Seams::soundSink()->sounds, QStringList{"Whit"});
    QCOMPARE(v->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(v->selectionModel()->selectedRows().first().row(), 4);
    // Only the built-in rows: one beep.
    v->clearSelection();
    v->selectionModel()->select(modele().index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::mouseClick(ctl<QPushButton>("PushButtSupp"), Qt::LeftButton);
    QCOMPARE(Seams::soundSink()->beeps, 1);
    QCOMPARE(modele().rowCount(), 6);
    // A user row named ".DS_Store" with another: refused with the message, the other goes.
    modele().setData(modele().index(2, 1), ".DS_Store");
    v->clearSelection();
    v->selectionModel()->select(modele().index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    v->selectionModel()->select(modele().index(5, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Seams::pushMessageAnswer("Ok");
    QTest::mouseClick(ctl<QPushButton>("PushButtSupp"), Qt::LeftButton);
    QCOMPARE(Seams::shownMessages().last().message, QString("Vous ne pouvez pas supprimer les noms “Icon” et “.DS_Store” !"));
    QCOMPARE(noms(modele()), (QStringList{"Icon\r", ".DS_Store", ".DS_Store", "c", "e"}));
    QCOMPARE(Seams::soundSink()->beeps, 2);
    // "+": a ticked empty row, its name open for editing.
    QTest::mouseClick(ctl<QPushButton>("PushButtAdd"), Qt::LeftButton);
    QCOMPARE(modele().rowCount(), 6);
    QVERIFY(modele().lignes().last().coche);
    QVERIFY(v->indexWidget(v->currentIndex()) || v->findChild<QLineEdit*>());
    QCOMPARE(v->currentIndex(), modele().index(5, 1));
    // Before the start-up is complete, neither button does anything.
    Fncts::AinitProg = false;
    QTest::mouseClick(ctl<QPushButton>("PushButtAdd"), Qt::LeftButton);
    v->selectionModel()->select(modele().index(4, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::mouseClick(ctl<QPushButton>("PushButtSupp"), Qt::LeftButton);
    QCOMPARE(modele().rowCount(), 6);
  }

  // --- Frame --------------------------------------------------------------------

  void frame_data() {
    QTest::addColumn<QList<int>>("stocke");
    QTest::addColumn<bool>("garde");
    // Heights and widths from the window's smallest size (menu bar included).
    QTest::newRow("first launch: four zeros") << QList<int>{0, 0, 0, 0} << false;
    QTest::newRow("missing key: -1, -1") << QList<int>{-1, -1, 0, 0} << false;
    QTest::newRow("top 20, smallest width") << QList<int>{0, 20, -1, 400} << true;
    QTest::newRow("top 19") << QList<int>{0, 19, -1, 400} << false;
    QTest::newRow("one pixel narrower") << QList<int>{100, 100, -2, 400} << false;
    QTest::newRow("one pixel lower") << QList<int>{100, 100, 500, -2} << false;
    QTest::newRow("right edge on the screen's") << QList<int>{1420, 100, 500, 400} << true;
    QTest::newRow("one pixel past it") << QList<int>{1421, 100, 500, 400} << false;
    QTest::newRow("bottom edge on the screen's") << QList<int>{100, 680, 500, 400} << true;
    QTest::newRow("second screen right") << QList<int>{2000, 100, 500, 400} << false;
    QTest::newRow("second screen left") << QList<int>{-600, 100, 500, 400} << false;
    QTest::newRow("second screen below") << QList<int>{100, 1200, 500, 400} << false;
    QTest::newRow("wrapping sums") << QList<int>{30000, 60, 30000, 500} << false;
  }
  void frame() {
    QFETCH(QList<int>, stocke);
    QFETCH(bool, garde);
    QCOMPARE(QGuiApplication::screens().first()->geometry(), QRect(0, 0, 1920, 1080));
    // The smallest size, from a window made once.
    QSize minimum;
    {
      WinClDoss* w = WinClDoss::instance();
      minimum = w->minimumSize();
      delete w;
    }
    QVERIFY(minimum.width() == WinClDoss::MinWidth && minimum.height() > WinClDoss::MinHeight);
    if (stocke[2] < 0) stocke[2] = minimum.width() + stocke[2] + 1;
    if (stocke[3] < 0) stocke[3] = minimum.height() + stocke[3] + 1;
    reglages().CadresOutils[QStringLiteral("WinClDoss")] = {qint16(stocke[0]), qint16(stocke[1]), qint16(stocke[2]), qint16(stocke[3])};
    WinClDoss* w = WinClDoss::instance();
    const QRect attendu = garde ? QRect(stocke[0], stocke[1], stocke[2], stocke[3])
                                : QRect(20, 60, minimum.width(), minimum.height());
    QCOMPARE(w->geometry(), attendu);
    const auto& p = reglages().CadresOutils[QStringLiteral("WinClDoss")];
    QCOMPARE(QRect(p[0], p[1], p[2], p[3]), attendu);
  }

  // --- Opening and closing --------------------------------------------------------

  void openingRestoresAndClosingSaves() {
    TempTree t;
    reglages().DossAnett = t.makeDir("garde");
    reglages().NomsAnettTxt = QStringList{"Icon?", ".DS_Store", "Thumbs.db"};
    reglages().NomsAnettDrp = QList<bool>{true, false, true, true, false};  // two ticks too many
    reglages().WinClConfSupp = true;
    reglages().CadresOutils[QStringLiteral("WinClDoss")] = {100, 100, 500, 420};
    ouvrir();
    QCOMPARE(noms(modele()), (QStringList{"Icon\r+", ".DS_Store", "Thumbs.db+"}));
    QCOMPARE(reglages().NomsAnettDrp.size(), 3);
    QVERIFY(ctl<QCheckBox>("CheckBoxConfSupp")->isChecked());
    QCOMPARE(WinClDoss::StTextLire(), t.path("garde") + "/");
    QVERIFY(ctl<QWidget>("CanvFocus")->hasFocus() || !win()->isActiveWindow());
    // Changes in the window reach the settings at the closing only.
    cocher(1, true);
    ctl<QCheckBox>("CheckBoxConfSupp")->setChecked(false);
    win()->setGeometry(QRect(QPoint(140, 150), win()->size()));
    QCOMPARE(reglages().NomsAnettDrp, (QList<bool>{true, false, true}));
    fermer();
    QCOMPARE(reglages().NomsAnettTxt, (QStringList{"Icon?", ".DS_Store", "Thumbs.db"}));
    QCOMPARE(reglages().NomsAnettDrp, (QList<bool>{true, true, true}));
    QVERIFY(!reglages().WinClConfSupp);
    QCOMPARE(reglages().CadresOutils[QStringLiteral("WinClDoss")][0], qint16(140));
    QCOMPARE(reglages().CadresOutils[QStringLiteral("WinClDoss")][2], qint16(500));
    // A fresh window at the next opening: the same rows, two labels again.
    ouvrir();
    QCOMPARE(noms(modele()), (QStringList{"Icon\r+", ".DS_Store+", "Thumbs.db+"}));
    QCOMPARE(win()->findChildren<QLabel*>(QRegularExpression("^LabBlockUI")).size(), 2);
    QCOMPARE(win()->geometry().topLeft(), QPoint(140, 150));
  }

  void openingDropsAFolderGone() {
    TempTree t;
    reglages().DossAnett = t.path("parti");
    ouvrir();
    QVERIFY(reglages().DossAnett.isEmpty());
    QCOMPARE(ctl<QLabel>("StTextDossClDoss")->text(), QString("…"));
    QCOMPARE(noms(modele()), (QStringList{"Icon\r", ".DS_Store"}));  // no arrays yet
    QVERIFY(Seams::shownMessages().isEmpty());
  }

  // The application's quit: refused until the main window's protocol has
  // accepted it (which it is asked to start), then closed without saving the
  // frame. A close by the program (the main window's protocol, a toggle) is
  // an ordinary one: frame and lists saved. The open marker follows.
  void quitProtocol() {
    int demandes = 0;
    App::instance()->DemandeQuitter = [&] { ++demandes; };
    reglages().CadresOutils[QStringLiteral("WinClDoss")] = {100, 100, 500, 420};
    ouvrir();
    QVERIFY(Occupation::instance().fenetreOuverte(Occupation::travailOutil<WinClDoss>()));
    win()->setGeometry(QRect(QPoint(150, 160), win()->size()));
    {
      SortieProgramme::Portee quitte;
      QVERIFY(!win()->close());
      QCOMPARE(demandes, 1);
      App::instance()->DrapOkQuit = true;
      QVERIFY(win()->close());
    }
    QCOMPARE(reglages().CadresOutils[QStringLiteral("WinClDoss")][0], qint16(100));  // not saved
    QVERIFY(!Occupation::instance().fenetreOuverte(Occupation::travailOutil<WinClDoss>()));
    QTRY_VERIFY_WITH_TIMEOUT(!win(), TestSupport::kAttenteMs);
    App::instance()->DrapOkQuit = false;
    ouvrir();
    win()->setGeometry(QRect(QPoint(150, 160), win()->size()));
    fermer();  // the main window's protocol closes it the ordinary way
    QCOMPARE(reglages().CadresOutils[QStringLiteral("WinClDoss")][0], qint16(150));
    QCOMPARE(demandes, 1);
  }

  void escapeKey() {
    ouvrir();
    QVERIFY(win()->Event_KeyDown(Qt::Key_Escape));  // nothing runs: handled, nothing else
    QVERIFY(!Fncts::ArretUrg.load());
    QVERIFY(Seams::soundSink()->sounds.isEmpty());
    QVERIFY(!win()->Event_KeyDown(Qt::Key_Tab));
    Occupation::instance().setEnCours(Occupation::Travail::Liste, true);
    QTest::keyClick(win(), Qt::Key_Escape);
    QVERIFY(Fncts::ArretUrg.load());
    QTest::keyClick(win(), Qt::Key_Escape);  // pending: no second sound
    QCOMPARE(Seams::soundSink()->sounds, QStringList{"Zoum"});
    Occupation::instance().setEnCours(Occupation::Travail::Liste, false);
  }

  // --- Cleaning runs ------------------------------------------------------------------

  void runWithoutAFolder() {
    ouvrir();
    Seams::pushMessageAnswer("Ok");
    QTest::mouseClick(ctl<QPushButton>("PushButtNettoyer"), Qt::LeftButton);
    QCOMPARE(Seams::shownMessages().last().message, QString("Vous n'avez sélectionné aucun dossier."));
    QCOMPARE(Seams::soundSink()->beeps, 1);
    QVERIFY(!win()->NettoiEnCours());
    // Chosen earlier, deleted since.
    TempTree t;
    reglages().DossAnett = t.path("parti");
    Seams::pushMessageAnswer("Ok");
    QTest::mouseClick(ctl<QPushButton>("PushButtNettoyer"), Qt::LeftButton);
    QVERIFY(reglages().DossAnett.isEmpty());
    QCOMPARE(ctl<QLabel>("StTextDossClDoss")->text(), QString("…"));
  }

  // The chosen folder replaced by a link since (to a folder holding a matched
  // name, to a file): forgotten at the opening and at the start of a run, the
  // label shows "…", and nothing reached through the link is deleted.
  void dossierDevenuLien_data() {
    QTest::addColumn<bool>("auLancement");
    QTest::addColumn<bool>("versDossier");
    QTest::newRow("at the opening, link to a folder") << false << true;
    QTest::newRow("at the opening, link to a file") << false << false;
    QTest::newRow("at the run's start, link to a folder") << true << true;
    QTest::newRow("at the run's start, link to a file") << true << false;
  }
  void dossierDevenuLien() {
    QFETCH(bool, auLancement);
    QFETCH(bool, versDossier);
    TempTree t;
    const QString choisi = t.makeDir("choisi");
    t.makeFile("ailleurs/.DS_Store", "garde");
    t.makeFile("fichier.txt");
    reglages().DossAnett = choisi;
    reglages().NomsAnettTxt = QStringList{"Icon\r", ".DS_Store"};
    reglages().NomsAnettDrp = QList<bool>{true, true};
    reglages().WinClConfSupp = false;
    const auto remplacer = [&] {
      QVERIFY(QDir().rmdir(choisi));
      t.makeLink("choisi", t.path(versDossier ? "ailleurs" : "fichier.txt"));
    };
    if (!auLancement) remplacer();
    ouvrir();
    if (auLancement) {
      QCOMPARE(reglages().DossAnett, choisi);
      remplacer();
      nettoyerSansDossier();
    }
    QVERIFY(reglages().DossAnett.isEmpty());
    QCOMPARE(ctl<QLabel>("StTextDossClDoss")->text(), QString("…"));
    QCOMPARE(TestSupport::readFile(t.path("ailleurs/.DS_Store")), QByteArray("garde"));
  }

  // A pick that could not read the folder it names (gone at that moment, its
  // parent not searchable) is refused at the run, though a folder stands at
  // its path by then: nothing is cleaned there.
  void aPickWithoutItsFolderIsRefusedAtTheRun_data() {
    QTest::addColumn<int>("cas");
    QTest::newRow("gone at the pick, back since") << 0;
    QTest::newRow("gone at the pick, another folder there since") << 1;
    QTest::newRow("parent not searchable at the pick") << 2;
  }
  void aPickWithoutItsFolderIsRefusedAtTheRun() {
    QFETCH(int, cas);
    if (cas == 2 && TestSupport::runningAsRoot()) QSKIP("root searches every folder");
    TempTree t;
    const QString choisi = t.path("p/choisi");
    t.makeFile("p/choisi/.DS_Store", "garde");
    reglages().NomsAnettTxt = QStringList{"Icon\r", ".DS_Store"};
    reglages().NomsAnettDrp = QList<bool>{true, true};
    reglages().WinClConfSupp = false;
    ouvrir();
    const QByteArray parent = QFile::encodeName(t.path("p"));
    if (cas == 2) QCOMPARE(::chmod(parent.constData(), 0600), 0);
    else QVERIFY(QDir().rename(choisi, t.path("ailleurs")));
    // What the window's pick keeps.
    reglages().DossAnett = choisi;
    ChoixOutil::retenirDossier(reglages().DossAnettChoisi, choisi);
    if (cas == 2) QCOMPARE(::chmod(parent.constData(), 0700), 0);
    else if (cas == 0) QVERIFY(QDir().rename(t.path("ailleurs"), choisi));
    else t.makeFile("p/choisi/.DS_Store", "autre");

    nettoyerSansDossier();
    QVERIFY(reglages().DossAnett.isEmpty());
    QCOMPARE(ctl<QLabel>("StTextDossClDoss")->text(), QString("…"));
    QCOMPARE(TestSupport::readFile(choisi + "/.DS_Store"), QByteArray(cas == 1 ? "autre" : "garde"));
  }

  // One run through the window: folder chosen with its button, names ticked
  // in the list, confirmation off; the list is cleaned up at the start.
  void runThroughTheWindow() {
    TempTree t;
    const QString r = t.makeDir("Choisi");
    t.makeFile("Choisi/.DS_Store");
    t.makeFile("Choisi/a/.DS_Store");
    t.makeFile("Choisi/a/Icon\r");
    t.makeFile("Choisi/a/garde.txt");
    t.makeFile("Choisi/b/Icon\r/dedans.txt");
    ouvrir();
    Seams::pushFileAnswer(r);
    QTest::mouseClick(ctl<QPushButton>("PushButtClDoss"), Qt::LeftButton);
    cocher(0, true);
    cocher(1, true);
    QTest::mouseClick(ctl<QPushButton>("PushButtAdd"), Qt::LeftButton);  // left empty: gone at the start
    ctl<QTableView>("ListboxNoms")->closePersistentEditor(modele().index(2, 1));
    ctl<QCheckBox>("CheckBoxConfSupp")->setChecked(false);
    QVERIFY(nettoyer());
    QVERIFY(!existe(r + "/.DS_Store"));
    QVERIFY(!existe(r + "/a/.DS_Store"));
    QVERIFY(!existe(r + "/a/Icon\r"));
    QVERIFY(!existe(r + "/b/Icon\r"));
    QVERIFY(existe(r + "/a/garde.txt"));
    QCOMPARE(modele().rowCount(), 2);
    QCOMPARE(Seams::soundSink()->sounds, QStringList{"Bop"});
    QCOMPARE(Seams::soundSink()->beeps, 0);  // no question, no report
    QVERIFY(Seams::shownMessages().isEmpty());
    QVERIFY(!win()->NettoiEnCours());
    QVERIFY(Occupation::instance().libre());
    QCOMPARE(ctl<QPushButton>("PushButtNettoyer")->text(), QString("Nettoyer"));
    QVERIFY(ctl<QWidget>("ProgWheelNett")->isHidden());
  }

  // Without an audio device the run's end does not wait for "Bop": the
  // interface is free when the end step has run, not seconds later.
  void endWithoutASoundDevice_data() {
    QTest::addColumn<bool>("reel");  // the real sounds, or the sink seam without output
    QTest::newRow("seam without output") << false;
    QTest::newRow("real sounds") << true;
  }
  void endWithoutASoundDevice() {
    QFETCH(bool, reel);
    if (reel) Seams::removeSoundSink();
    else Seams::soundSink()->sansSortie = true;
    if (reel && platform::Sound::outputAvailable()) QSKIP("this machine has an audio output");
    TempTree t;
    t.makeFile("a/.DS_Store");
    reglages().DossAnett = t.root();
    reglages().WinClConfSupp = false;
    ouvrir();
    cocher(1, true);
    // Right after the end step (the window's own handler runs first).
    bool vu = false, libreAlors = false;
    connect(win()->findChild<QTimer*>("TimerFinNettoi"), &QTimer::timeout, this, [&] {
      if (!ctl<QWidget>("ProgWheelNett")->isHidden() || vu) return;
      vu = true;
      libreAlors = Occupation::instance().libre() && !win()->NettoiEnCours();
    });
    QVERIFY(nettoyer());
    QVERIFY(vu);
    QVERIFY(libreAlors);
    QVERIFY(!existe(t.path("a/.DS_Store")));
  }

  // Questions through the dialog seam: three matches in one folder answered
  // "Supprimer", "Supprimer", then "Arrêter", or nobody (the quit closed the
  // box): the two queued stay and are reported, the fourth is never asked.
  // The report goes to the clipboard.
  void confirmationAnswers_data() {
    QTest::addColumn<bool>("personne");
    QTest::newRow("Arrêter") << false;
    QTest::newRow("nobody answered") << true;
  }
  void confirmationAnswers() {
    QFETCH(bool, personne);
    TempTree t;
    const QString r = t.root();
    for (const char* n : {"m1", "m2", "m3", "m4"}) t.makeFile(n);
    t.makeFile("sous/m1");
    reglages().DossAnett = r;
    reglages().NomsAnettTxt = QStringList{"Icon\r", ".DS_Store", "m1", "m2", "m3", "m4"};
    reglages().NomsAnettDrp = QList<bool>{false, false, true, true, true, true};
    reglages().WinClConfSupp = true;
    ouvrir();
    QVERIFY(ctl<QCheckBox>("CheckBoxConfSupp")->isChecked());
    // Busy while each question waits.
    bool occupePendant = true;
    Fncts::setDialogObserver([&] {
      if (Seams::shownMessages().size() <= 3) occupePendant = occupePendant && win()->NettoiEnCours();
    });
    Seams::pushMessageAnswer("Supprimer");
    Seams::pushMessageAnswer("Supprimer");
    if (personne) Seams::pushMessageUnanswered();
    else Seams::pushMessageAnswer("Arrêter");
    Seams::pushMessageAnswer("Presse-papiers");
    QVERIFY(nettoyer());
    const QList<Seams::ShownMessage> vus = Seams::shownMessages();
    QCOMPARE(vus.size(), 4);
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(vus[i].message, QString("Êtes-vous sûr de vouloir supprimer cet élément ?"));
      QCOMPARE(vus[i].buttons, (QStringList{"Supprimer", "Ne pas supprimer", "Arrêter"}));
    }
    QStringList attendu{" \u2022 #E2\t" + vus[0].explanation, " \u2022 #E2\t" + vus[1].explanation};
    attendu.sort();
    QCOMPARE(vus[3].message, QString("Il y a eu un ou des problèmes pendant le nettoyage du dossier.\nVoir FAQ."));
    QCOMPARE(vus[3].explanation, attendu.join('\n'));
    QCOMPARE(vus[3].buttons, (QStringList{"Presse-papiers", "Ok"}));
    QCOMPARE(QGuiApplication::clipboard()->text(), "Voir FAQ.\n" + attendu.join('\n'));
    int restants = 0;
    for (const char* n : {"m1", "m2", "m3", "m4"}) restants += existe(t.path(n));
    QCOMPARE(restants, 4);
    QVERIFY(existe(t.path("sous/m1")));
    QVERIFY(occupePendant);
    QCOMPARE(Seams::soundSink()->beeps, 4);  // one per question, one for the report
    QVERIFY(!Fncts::ArretUrg.load());
    QVERIFY(Occupation::instance().libre());
  }

  // A question closed in its title bar pressed no button: its item is kept
  // and the run goes on to the next question; nothing stops, and no
  // internal-check box blames the program.
  void questionFermeeDansLaBarreDeTitre() {
    TempTree t;
    t.makeFile("m1", "1");
    t.makeFile("m2", "2");
    reglages().DossAnett = t.root();
    reglages().NomsAnettTxt = QStringList{"Icon\r", ".DS_Store", "m1", "m2"};
    reglages().NomsAnettDrp = QList<bool>{false, false, true, true};
    reglages().WinClConfSupp = true;
    ouvrir();
    Seams::pushMessageTitleBarClose();
    Seams::pushMessageAnswer("Supprimer");
    QVERIFY(nettoyer());
    const QList<Seams::ShownMessage> vus = Seams::shownMessages();
    QCOMPARE(vus.size(), 2);
    QCOMPARE(vus[0].message, QString("Êtes-vous sûr de vouloir supprimer cet élément ?"));
    QCOMPARE(vus[1].message, vus[0].message);
    const QString garde = vus[0].explanation.endsWith("m1") ? "m1" : "m2";
    QVERIFY2(vus[1].explanation.endsWith(garde == "m1" ? "m2" : "m1"), qPrintable(vus[1].explanation));
    QVERIFY(existe(t.path(garde)));
    QVERIFY(!existe(t.path(garde == "m1" ? "m2" : "m1")));
    QVERIFY(!Fncts::ArretUrg.load());
    QVERIFY(Occupation::instance().libre());
  }

  // Another program moves a folder into the name of the file ".DS_Store"
  // while the question about that file is open; "Supprimer" then deletes
  // nothing: the folder and its files stay, the file asked about too (moved
  // away), and the report says the deletion failed.
  void unDossierPrendLeNomPendantLaQuestion() {
    TempTree t;
    TempTree dehors;
    const QString r = t.makeDir("Choisi");
    t.makeFile("Choisi/.DS_Store", "vu");
    dehors.makeFile("Photos/2023/img.jpg", "img");
    dehors.makeFile("Photos/notes.txt", "notes");
    reglages().DossAnett = r;
    reglages().WinClConfSupp = true;
    ouvrir();
    cocher(1, true);
    QMap<QByteArray, QByteArray> pendant;
    Fncts::setDialogObserver([&] {
      if (Seams::shownMessages().size() != 1) return;
      QVERIFY(QFile::rename(r + "/.DS_Store", t.path("deplace")));
      QVERIFY(QFile::rename(dehors.path("Photos"), r + "/.DS_Store"));
      pendant = TestSupport::treeState(t.root());
    });
    Seams::pushMessageAnswer("Supprimer");
    Seams::pushMessageAnswer("Ok");
    QVERIFY(nettoyer());
    QCOMPARE(Seams::shownMessages().size(), 2);
    QCOMPARE(Seams::shownMessages().first().explanation, r + "/.DS_Store");
    QVERIFY(!pendant.isEmpty());
    QCOMPARE(TestSupport::treeState(t.root()), pendant);
    QCOMPARE(TestSupport::readFile(r + "/.DS_Store/2023/img.jpg"), QByteArray("img"));
    QCOMPARE(Seams::shownMessages().last().explanation, " \u2022 #E2\t" + r + "/.DS_Store");
    QVERIFY(!Fncts::ArretUrg.load());
  }

  // A stop by Escape while a question waits: the item answered "Supprimer"
  // stays, reported; the run ends, the stop request is cleared. The close
  // box is refused meanwhile.
  void stopDuringARun() {
    TempTree t;
    t.makeFile("a/m");
    t.makeFile("a/b/m");
    reglages().DossAnett = t.root();
    reglages().NomsAnettTxt = QStringList{"Icon\r", ".DS_Store", "m"};
    reglages().NomsAnettDrp = QList<bool>{false, false, true};
    reglages().WinClConfSupp = true;
    ouvrir();
    bool refuse = false;
    Fncts::setDialogObserver([&] {
      if (Seams::shownMessages().size() != 1) return;
      refuse = !win()->close();
      QTest::keyClick(win(), Qt::Key_Escape);
    });
    Seams::pushMessageAnswer("Supprimer");
    Seams::pushMessageAnswer("Ok");
    QVERIFY(nettoyer());
    QVERIFY(refuse);
    QCOMPARE(Seams::shownMessages().size(), 2);
    QCOMPARE(Seams::shownMessages().last().explanation, " \u2022 #E2\t" + t.path("a/m"));
    QVERIFY(existe(t.path("a/m")) && existe(t.path("a/b/m")));
    QCOMPARE(Seams::soundSink()->sounds, (QStringList{"Zoum", "Bop"}));
    QVERIFY(!Fncts::ArretUrg.load());
    QVERIFY(win());
  }

  // The start button reads "Arrêter" while a job of the main window runs: it
  // asks that job to stop, once, and starts nothing.
  void startButtonStopsAnotherJob() {
    TempTree t;
    reglages().DossAnett = t.root();
    ouvrir();
    Occupation::instance().setEnCours(Occupation::Travail::Liste, true);
    QTest::mouseClick(ctl<QPushButton>("PushButtNettoyer"), Qt::LeftButton);
    QTest::mouseClick(ctl<QPushButton>("PushButtNettoyer"), Qt::LeftButton);
    QVERIFY(Fncts::ArretUrg.load());
    QCOMPARE(Seams::soundSink()->sounds, QStringList{"Zoum"});
    QVERIFY(!win()->NettoiEnCours());
    Occupation::instance().setEnCours(Occupation::Travail::Liste, false);
  }

  // A long report: cut at 200 characters in the dialog, whole on the clipboard.
  // Another program exchanges the matched item moved aside for an outside
  // one and takes its name: what was aside stays under its private name,
  // which the report's box and its clipboard form name on a line of its own.
  void reportNamesWhatWasLeftUnderAPrivateName() {
    using Pas = platform::detail::Step;
    TempTree t;
    t.makeFile("Choisi/a/.DS_Store", "choisi");
    t.makeFile("dehors", "precieux");
    const QByteArray dehors = QFile::encodeName(t.path("dehors"));
    QString laisse;  // set on the worker, read once the run has ended
    platform::detail::setStepHook([&](const platform::detail::StepAt& at) {
      const Pas p = at.step;
      const int fd = at.folderFd;
      const QByteArray& nom = at.name;
      const QByteArray& cote = at.other;
      if (p == Pas::RemovalCheck && ::renameat2(fd, cote.constData(), AT_FDCWD, dehors.constData(), RENAME_EXCHANGE) == 0 &&
          ::mkdirat(fd, nom.constData(), 0755) == 0)
        laisse = t.path("Choisi/a/") + QFile::decodeName(cote);
    });
    reglages().DossAnett = t.path("Choisi");
    reglages().WinClConfSupp = false;
    ouvrir();
    cocher(1, true);
    Seams::pushMessageAnswer("Presse-papiers");
    QVERIFY(nettoyer());
    platform::detail::setStepHook({});
    QVERIFY(!laisse.isEmpty());
    QCOMPARE(TestSupport::readFile(laisse), QByteArray("precieux"));
    const QString rapport =
        " \u2022 #E2\t" + t.path("Choisi/a/.DS_Store") + QStringLiteral("\nLaissé sous : ") + laisse;
    const Seams::ShownMessage m = Seams::shownMessages().last();
    QCOMPARE(m.message, Localisation::Txt_PbNettoyage() + "\nVoir FAQ.");
    QCOMPARE(m.explanation, rapport);
    QCOMPARE(QGuiApplication::clipboard()->text(), "Voir FAQ.\n" + rapport);
  }

  void longReport() {
    if (TestSupport::runningAsRoot()) QSKIP("root reads every folder");
    TempTree t;
    for (int i = 0; i < 12; ++i) {
      const QString d = t.makeDir(QStringLiteral("ferme-%1-avec-un-nom-assez-long").arg(i));
      QVERIFY(::chmod(QFile::encodeName(d).constData(), 0) == 0);
    }
    reglages().DossAnett = t.root();
    ouvrir();
    Seams::pushMessageAnswer("Presse-papiers");
    QVERIFY(nettoyer());
    for (int i = 0; i < 12; ++i)
      ::chmod(QFile::encodeName(t.path(QStringLiteral("ferme-%1-avec-un-nom-assez-long").arg(i))).constData(), 0755);
    const Seams::ShownMessage m = Seams::shownMessages().last();
    const QString presse = QGuiApplication::clipboard()->text();
    QVERIFY(presse.startsWith("Voir FAQ.\n \u2022 #E1\t"));
    QCOMPARE(presse.count("#E1"), 12);
    QVERIFY(m.explanation.endsWith(RapportFin::marque()));
    QCOMPARE(m.explanation, RapportFin::montre(presse.mid(QString("Voir FAQ.\n").size())));
  }
};

QTEST_MAIN(TstWinClDoss)
#include "tst_wincldoss.moc"
