// The start-up's greeting with the program's own windows registered, from a
// prepared preferences file: the About window and the caution on a first
// launch, the donation reminder while the user has not donated, nothing once
// he has; the start-up goes on only once the window has closed. And the list
// font chosen in the preferences window reaching the main list.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTextEdit>
#include <QtTest>

#include "app/App.h"
#include "demarrage/Demarrage.h"
#include "app/UpdateCheck.h"
#include "mainwindow/WinMain.h"
#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "tools/WinIcDoss.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"
#include "windows/WinInfos.h"
#include "windows/WinPrefs.h"

using TestSupport::ctl;

namespace {
QString dossierDatas() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/fr.Quenby.Brindlemorrow Datas";
}

// A preferences file of a later launch: only the donation key; every other
// setting keeps its default.
void preparerPrefs(const QString& dejaDonne) {
  QDir().mkpath(dossierDatas());
  QFile f(dossierDatas() + "/Brindlemorrow Prefs.txt");
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(QStringLiteral("Deja Envoye Don 03 :@: %1\n").arg(dejaDonne).toUtf8());
}

void cliquer(QWidget* fenetre, const char* bouton) {
  QTest::mouseClick(ctl<QPushButton>(*fenetre, bouton), Qt::LeftButton);
}

bool infosLiberee() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return WinInfos::instance(false) == nullptr;
}
}  // namespace

class TstWinMainAccueil : public QObject {
  Q_OBJECT

  void demarrer(WinMain& w) {
    w.crochets.Quitter = [] {};
    Demarrage::enregistrerFenetres(*App::instance(), w);
    w.Event_Opening();
  }

 private slots:
  void init() {
    Fncts::DrapMenu = false;
    Fncts::AinitProg = false;
    Fncts::ArretUrg = false;
    Fncts::DrapDiagBox = false;
    Fncts::DossierPref.clear();
    App::resetInstance();
    Fncts::setBaseVerMaJ("https://127.0.0.1:1");  // requests never leave this machine
    Seams::resetAll();
    Seams::installSoundSink();
    Seams::installUrlRecorder();
    QDir(dossierDatas()).removeRecursively();  // inside the test's own HOME
  }
  void cleanup() {
    if (WinInfos* w = WinInfos::instance(false)) delete w;
    if (WinPrefs* w = WinPrefs::instance(false)) delete w;
    Seams::resetAll();
    WinIcDoss::memoire() = {};
  }

  // No preferences file: the About window, then one beep and the caution.
  void premierLancement() {
    WinMain w;
    demarrer(w);
    WinInfos* infos = WinInfos::instance(false);
    QVERIFY(infos && infos->isVisible());
    QCOMPARE(ctl<QTextEdit>(*infos, "TexteInfo")->toPlainText().left(13), QString("Brindlemorrow"));
    QVERIFY(!ctl<QPushButton>(*infos, "BevButtDejDon")->isVisible());
    // The start-up waits: the interface is not open yet.
    QVERIFY(w.isVisible());
    QVERIFY(!Fncts::AinitProg);
    QVERIFY(!Fncts::DrapMenu);
    QVERIFY(Seams::shownMessages().isEmpty());
    QCOMPARE(Seams::soundSink()->beeps, 0);

    Seams::pushMessageAnswer("Ok");
    cliquer(infos, "PushButtFermer");
    QVERIFY(infosLiberee());
    QCOMPARE(Seams::soundSink()->beeps, 1);
    QCOMPARE(Seams::shownMessages().size(), 1);
    const Seams::ShownMessage m = Seams::shownMessages().first();
    QCOMPARE(m.message, QString("ATTENTION !\n \nSoyez prudent en manipulant les extensions."));
    QCOMPARE(m.buttons, QStringList{"Ok"});
    QCOMPARE(m.icon, 1);
    QVERIFY(Fncts::AinitProg);
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(!App::instance()->reglages().DejaDonne);
  }

  void rappelDon_data() {
    QTest::addColumn<QString>("bouton");
    QTest::addColumn<bool>("dejaDonne");
    QTest::newRow("J'ai déjà donné !") << "BevButtDejDon" << true;
    QTest::newRow("Fermer") << "PushButtFermer" << false;
  }
  // DejaDonne False: the donation reminder; the start-up goes on once it has closed.
  void rappelDon() {
    QFETCH(QString, bouton);
    QFETCH(bool, dejaDonne);
    preparerPrefs("False");
    WinMain w;
    demarrer(w);
    WinInfos* infos = WinInfos::instance(false);
    QVERIFY(infos && infos->isVisible());
    QVERIFY(ctl<QTextEdit>(*infos, "TexteInfo")->toPlainText().startsWith("Faire un don…\n\nUn don serait"));
    QVERIFY(ctl<QPushButton>(*infos, "BevButtDejDon")->isVisible());
    QVERIFY(!Fncts::AinitProg);
    cliquer(infos, bouton.toLatin1().constData());
    QVERIFY(infosLiberee());
    QCOMPARE(App::instance()->reglages().DejaDonne, dejaDonne);
    QVERIFY(Fncts::AinitProg);
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(Seams::shownMessages().isEmpty());
    QCOMPARE(Seams::soundSink()->beeps, 0);
  }

  // DejaDonne True: nothing is shown and the start-up completes at once.
  void dejaDonne() {
    preparerPrefs("True");
    WinMain w;
    demarrer(w);
    QVERIFY(!WinInfos::instance(false));
    QVERIFY(Fncts::AinitProg);
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(Seams::shownMessages().isEmpty());
  }

  // The list font confirmed in the preferences window reaches the main list
  // at once; back to 0, the design font comes back.
  void policeDeLaListe() {
    preparerPrefs("True");
    WinMain w;
    demarrer(w);
    auto* liste = ctl<QTableView>(w, "ListBoxFich");
    const QFont design = liste->font();
    const int hauteurDesign = liste->verticalHeader()->defaultSectionSize();
    auto choisirPolice = [&](int taille, int haut) {
      QVERIFY(App::instance()->RunMenuHandler("ApplePrefs"));
      WinPrefs* p = WinPrefs::instance(false);
      QVERIFY(p && p->isVisible());
      for (auto [nom, index] : {std::pair{"PopMenuTaille", taille}, std::pair{"PopMenuHaut", haut}}) {
        auto* popup = ctl<QComboBox>(*p, nom);
        popup->setCurrentIndex(index);
        emit popup->activated(index);
      }
      cliquer(p, "PushButtOk");
    };
    Occupation::instance().diffuser();
    choisirPolice(Fncts::TabFontTailles.indexOf("16"), Fncts::TabFontHauts.indexOf("+6"));
    QCOMPARE(liste->font().pointSize(), 16);
    QCOMPARE(liste->font().family(), design.family());
    QCOMPARE(liste->verticalHeader()->defaultSectionSize(), QFontMetrics(liste->font()).height() + 4 + 6);
    Occupation::instance().diffuser();
    choisirPolice(0, 0);
    QCOMPARE(liste->font(), design);
    QCOMPARE(liste->verticalHeader()->defaultSectionSize(), hauteurDesign);
  }
};

QTEST_MAIN(TstWinMainAccueil)
#include "tst_winmain_accueil.moc"
