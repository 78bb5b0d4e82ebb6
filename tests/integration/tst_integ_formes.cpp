// Every window of the running program on a real display, under the Fusion
// style with a dark palette and at the desktop font sizes of common desktops
// (9, 10 and 11 points): each caption shows whole in its control, no control
// lies over it, its ink stands out from what is behind it, and texts and
// fields take their colours from the palette. The palette and the font are
// changed while the program runs, as a desktop's settings are. The list
// holds a few files, and its columns of numbers, extensions and dates show
// their values whole (".docbook" showed ".d…ok").
// BM_CAPTURES_FORMES=<folder> saves each window as drawn, for a look.
#include <QCalendarWidget>
#include <QDir>
#include <QStyleFactory>
#include <QTextEdit>
#include <atomic>

#include "Programme.h"
#include "mainwindow/filelist/FileListRow.h"
#include "tests/support/MesureFormes.h"
#include "tools/WinAlDoss.h"
#include "tools/WinBtmod.h"
#include "tools/WinClDoss.h"
#include "tools/WinIcDoss.h"
#include "tools/WinRafr.h"
#include "windows/WinCalend.h"
#include "windows/WinExt.h"
#include "windows/WinInfos.h"
#include "windows/WinPrefs.h"

namespace {

// The pop-ups that hold data (font names, accounts) rather than captions.
const QSet<QString> kDonnees{QStringLiteral("PopMenuFont"), QStringLiteral("PopMenuUser"),
                             QStringLiteral("PopMenuGroup")};

// What a change queued (layouts, polish, the change events themselves), delivered.
void livrerCeQuiEstEnFile() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// Shown on the display. The measures grab the window (a paint of its own):
// the window manager's frame is not needed, only what the showing queued.
void attendreAffichee(QWidget* w) {
  QVERIFY(QTest::qWaitForWindowExposed(w, TestSupport::kAttenteMs));
  livrerCeQuiEstEnFile();
}

}  // namespace

class TstIntegFormes : public QObject {
  Q_OBJECT
  Integ::Programme prog;
  TestSupport::TempTree arbre_;
  std::atomic<bool> rafrTermine_{false};

  // Opens the window `nom` as the program does, runs `verifier` on it shown,
  // and closes it.
  void avecFenetre(const QString& nom, const std::function<void(QWidget&)>& verifier) {
    if (nom == QLatin1String("WinMain")) {
      verifier(prog.win());
    } else if (nom == QLatin1String("WinIcDoss")) {
      WinIcDoss* w = WinIcDoss::instance(true);
      w->show();
      attendreAffichee(w);
      verifier(*w);
      w->hide();
    } else if (nom == QLatin1String("WinClDoss") || nom == QLatin1String("WinAlDoss") ||
               nom == QLatin1String("WinBtmod")) {
      QWidget* w = nom == QLatin1String("WinClDoss")   ? static_cast<QWidget*>(WinClDoss::instance(true))
                   : nom == QLatin1String("WinAlDoss") ? static_cast<QWidget*>(WinAlDoss::instance(true))
                                                       : static_cast<QWidget*>(WinBtmod::instance(true));
      w->show();
      attendreAffichee(w);
      verifier(*w);
      QPointer<QWidget> p(w);
      w->close();
      QTRY_VERIFY_WITH_TIMEOUT(!p || !p->isVisible(), TestSupport::kAttenteMs);
    } else if (nom == QLatin1String("WinExt") || nom == QLatin1String("WinCalend")) {
      bool vu = false;
      TestSupport::pendantModale(nom, [&](QWidget& w) {
        attendreAffichee(&w);
        verifier(w);
        vu = true;
        QTest::keyClick(&w, Qt::Key_Escape);
      });
      if (nom == QLatin1String("WinExt")) WinExt::afficher(&prog.win());
      else WinCalend::choisir(QDateTime(QDate(2024, 9, 28), QTime(23, 58, 58)), false, 0, 100, 100, &prog.win());
      QVERIFY(vu);
    } else {
      bool ferme = false;
      FenetreModale* w = nullptr;
      if (nom == QLatin1String("WinPrefs")) {
        WinPrefs::ouvrirPrefs([&] { ferme = true; });
        w = WinPrefs::instance(false);
      } else if (nom == QLatin1String("WinInfos")) {
        WinInfos::ouvrirAPropos([&] { ferme = true; });
        w = WinInfos::instance(false);
      } else if (nom == QLatin1String("WinInfosDon")) {
        WinInfos::ouvrirRappelDon([&] { ferme = true; });
        w = WinInfos::instance(false);
      } else {
        rafrTermine_ = false;
        WinRafr::setEtapeTest([this] {
          while (!rafrTermine_) QThread::msleep(5);
          return QString();
        });
        WinRafr::ouvrirRafr([&] { ferme = true; });
        w = WinRafr::instance();
      }
      QVERIFY(w);
      attendreAffichee(w);
      verifier(*w);
      if (nom == QLatin1String("WinRafr")) rafrTermine_ = true;
      else w->fermer(QDialog::Rejected);
      QTRY_VERIFY_WITH_TIMEOUT(ferme, TestSupport::kAttenteMs);
      WinRafr::setEtapeTest({});
    }
  }

  static void capturer(QWidget& w, const QString& nom, int points) {
    const QString dossier = qEnvironmentVariable("BM_CAPTURES_FORMES");
    if (dossier.isEmpty()) return;
    QDir().mkpath(dossier);
    w.grab().save(QStringLiteral("%1/%2-%3pt.png").arg(dossier, nom).arg(points));
  }

 private slots:
  void initTestCase() {
    if (qEnvironmentVariableIsEmpty("BM_TEST_X11")) QSKIP("needs a real display (run-test-x11.sh)");
    // A French desktop: the calendar's day names are the locale's.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Seams::installSoundSink();
    prog.demarrer();
    for (const char* f : {"notes.txt", "manuel.docbook", "site.webmanifest", "README"}) {
      Seams::pushFileAnswer(arbre_.makeFile(QStringLiteral("d/%1").arg(QLatin1String(f)), "x"));
      QVERIFY(prog.commande("FichierAddFich"));
      QVERIFY(prog.attendreRepos());
    }
    // The desktop turns dark while the program runs.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(MesureFormes::paletteSombre());
    livrerCeQuiEstEnFile();
  }

  void formes_data() {
    QTest::addColumn<QString>("fenetre");
    QTest::addColumn<int>("points");
    const char* fenetres[] = {"WinMain",  "WinExt",    "WinCalend", "WinPrefs", "WinInfos", "WinInfosDon",
                              "WinClDoss", "WinAlDoss", "WinBtmod",  "WinIcDoss", "WinRafr"};
    for (int points : {9, 10, 11})
      for (const char* f : fenetres)
        QTest::addRow("%s %dpt", f, points) << QString::fromLatin1(f) << points;
  }

  void formes() {
    QFETCH(QString, fenetre);
    QFETCH(int, points);
    QFont police(QStringLiteral("DejaVu Sans"));
    police.setPointSize(points);
    if (QApplication::font() != police) {
      QApplication::setFont(police);
      livrerCeQuiEstEnFile();
    }
    QStringList defauts;
    avecFenetre(fenetre, [&](QWidget& w) {
      const QList<MesureFormes::Legende> l = MesureFormes::legendes(&w, kDonnees);
      // Antialiased thin strokes ("♢") never reach the full text colour: 2.5 is
      // well above what black on dark grey gives (1.7).
      defauts << MesureFormes::coupees(l) << MesureFormes::couvertes(&w, l) << MesureFormes::illisibles(&w, l, 2.5)
              << MesureFormes::couleursFixes(&w);
      if (fenetre == QLatin1String("WinMain"))
        defauts << MesureFormes::coupees(MesureFormes::cellules(
            &w, TestSupport::ctl<QTableView>(w, "ListBoxFich"),
            {FileListRow::ColNo, FileListRow::ColExt, FileListRow::ColDate}));
      capturer(w, fenetre, points);
    });
    QVERIFY2(defauts.isEmpty(), qPrintable(defauts.join(u'\n')));
  }
};

QTEST_MAIN(TstIntegFormes)
#include "tst_integ_formes.moc"
