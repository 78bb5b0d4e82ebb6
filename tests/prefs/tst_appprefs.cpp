// The application object's reader and writer over a real data folder.
#include "app/App.h"
#include "demarrage/Demarrage.h"
#include "platform/Seams.h"
#include "prefs/PrefsLien.h"
#include "tools/TableOutils.h"
#include "util/FnctsFlags.h"

#include <QtTest>

#include "tests/support/Echange.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestSupport.h"

using TestSupport::TempTree;
using TestSupport::fileLines;
using TestSupport::entryNames;
using TestSupport::readFile;

// Each slot points Fncts::DossierPref at its own temporary tree and drives App's real PrefsCharger
// and PrefsSauver against it. init and cleanup reset the App singleton, the window link and the
// seams, so no beep count, message or pending window value carries over from one slot to the next.
class TstAppPrefs : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();
  void premierLancement();
  void allerRetour();
  void fenetreAttachee();
  void echecs();
  void disquePlein();
  void laisseSousUnNomPrive();
  void fenetreDejaOuverte();
  void polices();
};

// Runs before every slot. It drops the App singleton and any installed window link, empties the
// pending window values and resets the seams, so beep and message counts start at zero. AffHelpTag
// is cleared so premierLancement can see a load set it back to true.
void TstAppPrefs::init() {
  App::resetInstance();
  PrefsLien::retirer();
  PrefsLien::enAttente() = PrefsFenetres();
  Seams::resetAll();
  Seams::installSoundSink();
  Fncts::AffHelpTag = false;
}

// Clears the step hook first: a slot that stops on a failed check before clearing its own hook
// would otherwise leave it active for the next slot. Emptying DossierPref keeps later saves out of
// a temporary tree that no longer exists.
void TstAppPrefs::cleanup() {
  platform::detail::setStepHook({});
  PrefsLien::retirer();
  Fncts::DossierPref.clear();
  Seams::resetAll();
}

// No preferences file in the folder, so every value comes from the defaults and the last launch
// date takes today's date.
void TstAppPrefs::premierLancement() {
  TempTree arbre;
  Fncts::DossierPref = arbre.root();
  App* app = App::instance();
  app->reglages().DateDuJour = QDateTime(QDate(2026, 12, 12), QTime(9, 0, 0));
  // true means the defaults stood in for a file; compare allerRetour, where reloading a written
  // file returns false.
  QVERIFY(app->PrefsCharger());
  // 85 rows in each of the three extension columns. The columns are matched by index, so their
  // sizes stay equal.
  QCOMPARE(app->reglages().TabExt.size(), 85);
  QCOMPARE(app->reglages().TabType.size(), 85);
  QCOMPARE(app->reglages().TabCreat.size(), 85);
  // Called with false it only returns the stored volume; allerRetour sets 42 with true and reads
  // it back this way.
  QCOMPARE(App::DefVolSon(-1, false), 80);
  QVERIFY(Fncts::AffHelpTag);
  QCOMPARE(app->reglages().DateDerLaunch, app->reglages().DateDuJour);
  QCOMPARE(app->reglages().CarFindWeb.size(), 46);
  QCOMPARE(app->reglages().TnrmCryptHash, QString("SHA-256"));
  QVERIFY(app->reglages().WinClConfSupp && app->reglages().WinAlVrifExtLnk && app->reglages().WinAlConfAlias && app->reglages().FermCalClic);
  // Font name, size and increment indices are all 0 when no font is stored.
  QCOMPARE(app->reglages().IndLstBxFont, (std::array<qint16, 3>{0, 0, 0}));
  // Runs even on a first launch, so the size table is filled whether or not a file was read.
  QCOMPARE(Fncts::TabFontTailles.size(), 12);  // the font step always runs
  // Each font list entry starts with one marker character, dropped here by mid(1).
  QCOMPARE(Fncts::TabFontNoms.value(0).mid(1), QString("System"));
  // No window link is installed, so the window values wait in PrefsLien::enAttente.
  QCOMPARE(PrefsLien::enAttente().cadreWinMain, (std::array<qint16, 4>{20, 60, 860, 640}));
  QCOMPARE(PrefsLien::enAttente().valTaillicon, 32);
  QCOMPARE(Seams::soundSink()->beeps, 0);
  QVERIFY(Seams::shownMessages().isEmpty());
}

// Save, drop the app, then load into a fresh instance. Every value set here must come back, except
// AppNapHighCpu, which the load never sets.
void TstAppPrefs::allerRetour() {
  TempTree arbre;
  Fncts::DossierPref = arbre.root();
  App* app = App::instance();
  app->reglages().DateDuJour = QDateTime(QDate(2026, 12, 12), QTime(9, 0, 0));
  app->PrefsCharger();
  app->reglages().DejaDonne = true;
  app->reglages().AppNapHighCpu = true;
  app->reglages().TabExt = {".txt"};
  app->reglages().TabType = {"TEXT"};
  app->reglages().TabCreat = {"****"};
  app->reglages().DossAnett = arbre.makeDir("nettoyer");
  app->reglages().CadresOutils[QStringLiteral("WinClDoss")] = {30, 80, 500, 400};
  App::DefVolSon(42, true);
  PrefsLien::enAttente().masquePrefix = "IMG_:::";
  PrefsLien::enAttente().affWinIcDoss = true;
  // The quit closed the alias keeper before the write: its toggle's state is not what counts.
  PrefsLien::enAttente().affOutils[QStringLiteral("WinAlDoss")] = true;
  Demarrage::enregistrerOutils(*app);
  app->PrefsSauver({TableOutils::parNom("WinClDoss"), TableOutils::parNom("WinBtmod")});

  const QStringList lignes = fileLines(arbre.path("Brindlemorrow Prefs.txt"));
  // 77 lines with three registered tools, the same count as the full key table in
  // tst_prefsfichier.
  QCOMPARE(lignes.size(), 77);
  QCOMPARE(lignes.first(), QString("Date Launch :@: 2026-12-12 09:00:00"));
  QCOMPARE(lignes.last(), QString("WinAl Dde ConfAlias :@: True"));
  QVERIFY(lignes.contains("Aff F WinClDoss :@: True"));
  QVERIFY(lignes.contains("Aff F WinAlDoss :@: False"));
  QVERIFY(lignes.contains("Aff F WinBtmod :@: True"));
  QVERIFY(lignes.contains("Aff F WinIcDoss :@: True"));
  // Default indices 0,0,0 write as the name System with size and increment 0.
  QVERIFY(lignes.contains("ListBoxes Police Taille Haut :@: System\t0\t0"));
  QVERIFY(lignes.contains("Dossier a nettoyer :@: " + arbre.path("nettoyer") + "/"));

  App::resetInstance();
  PrefsLien::enAttente() = PrefsFenetres();
  App::DefVolSon(0, true);
  app = App::instance();
  app->reglages().DateDuJour = QDateTime(QDate(2026, 12, 13), QTime(9, 0, 0));
  Demarrage::enregistrerOutils(*app);  // as at start-up: the tools before the load
  // false: the file existed and was read.
  QVERIFY(!app->PrefsCharger());
  QCOMPARE(app->reglages().DateDerLaunch, QDateTime(QDate(2026, 12, 12), QTime(9, 0, 0)));
  QVERIFY(app->reglages().DejaDonne);
  QVERIFY(!app->reglages().AppNapHighCpu);  // written True, off after the load
  QCOMPARE(app->reglages().TabExt, QStringList{".txt"});
  QCOMPARE(app->reglages().DossAnett, arbre.path("nettoyer"));
  QCOMPARE(app->reglages().CadresOutils[QStringLiteral("WinClDoss")], (std::array<qint16, 4>{30, 80, 500, 400}));
  QCOMPARE(App::DefVolSon(-1, false), 42);
  QCOMPARE(PrefsLien::enAttente().masquePrefix, QString("IMG_:::"));
  QVERIFY(PrefsLien::enAttente().affWinIcDoss);
  QVERIFY(PrefsLien::enAttente().affOutils.value(QStringLiteral("WinClDoss")));
  QVERIFY(!PrefsLien::enAttente().affOutils.value(QStringLiteral("WinAlDoss")));
}

// With a link installed, the load pulls the controls through the getter, applies the file, and
// pushes the result back exactly once through the setter. The save reads the controls through the
// getter again.
void TstAppPrefs::fenetreAttachee() {
  TempTree arbre;
  Fncts::DossierPref = arbre.root();
  // Only two keys, so the other window values keep the controls' values or their defaults.
  arbre.makeFile("Brindlemorrow Prefs.txt", "Casse Nom :@: 2\nFenetre WinMain :@: 100,100,900,700\n");
  PrefsFenetres controles;
  controles.aliasOrg = false;  // the form's value, kept without its key
  int appliquees = 0;
  PrefsLien::installer([&] { return controles; },
                       [&](const PrefsFenetres& v) {
                         controles = v;
                         ++appliquees;
                       });
  App::instance()->PrefsCharger();
  QCOMPARE(appliquees, 1);
  QCOMPARE(controles.casseNom, 2);
  // aliasOrg has no default, so a file without its key leaves the control's false in place.
  QCOMPARE(controles.aliasOrg, false);
  QCOMPARE(controles.cadreWinMain, (std::array<qint16, 4>{100, 100, 900, 700}));

  // Changed after the load and picked up by the save's getter call, so the file must show 3.
  controles.casseNom = 3;
  App::instance()->PrefsSauver({});
  QVERIFY(fileLines(arbre.path("Brindlemorrow Prefs.txt")).contains("Casse Nom :@: 3"));
}

void TstAppPrefs::echecs() {
  TempTree arbre;
  // No data folder at quit: nothing written, nothing said.
  Fncts::DossierPref = arbre.path("absent");
  App::instance()->PrefsSauver({});
  // The save does not create a missing data folder.
  QVERIFY(!QFileInfo::exists(arbre.path("absent")));
  QVERIFY(Seams::shownMessages().isEmpty());
  QCOMPARE(Seams::soundSink()->beeps, 0);

  // A file that cannot be read: three beeps, the message, the defaults.
  Fncts::DossierPref = arbre.makeDir("a");
  // A folder with the file's name: the name exists but cannot be read as a file.
  arbre.makeDir("a/Brindlemorrow Prefs.txt");
  // true with the defaults applied, yet TabExt stays empty: the extension tables are filled only
  // when no file exists.
  QVERIFY(App::instance()->PrefsCharger());
  // Counted with a retry up to kAttenteMs, since the beeps may be counted after PrefsCharger
  // returns.
  QTRY_COMPARE_WITH_TIMEOUT(Seams::soundSink()->beeps, 3, TestSupport::kAttenteMs);
  QCOMPARE(Seams::shownMessages().size(), 1);
  QCOMPARE(Seams::shownMessages().first().message,
           QString("Error ! Please contact the authors.\nPrefsCharger, problem while reading file!"));
  QVERIFY(App::instance()->reglages().TabExt.isEmpty());

  // A file that cannot be written: three beeps and the message.
  App::instance()->PrefsSauver({});
  QTRY_COMPARE_WITH_TIMEOUT(Seams::soundSink()->beeps, 6, TestSupport::kAttenteMs);
  QCOMPARE(Seams::shownMessages().last().message,
           QString("Error ! Please contact the authors.\nPrefsSauver, problem while writing file!"));

  // Web lists of unequal length: one beep.
  Fncts::DossierPref = arbre.makeDir("b");
  // Two find entries and no replacement line. The replacements come from the default list cut to
  // two entries ("oe", "ae"), and the unequal lengths cost one beep.
  arbre.makeFile("b/Brindlemorrow Prefs.txt", "Caract Find Web :@: a:b\n");
  App::instance()->PrefsCharger();
  QTRY_COMPARE_WITH_TIMEOUT(Seams::soundSink()->beeps, 7, TestSupport::kAttenteMs);
  QCOMPARE(App::instance()->reglages().CarReplWeb, (QStringList{"oe", "ae"}));
}

void TstAppPrefs::disquePlein() {
  // A full disk at quit: both files stay exactly as they were, and the
  // writing error is said (it used to leave an empty preferences file).
  TempTree arbre;
  Fncts::DossierPref = arbre.root();
  // The font list file is written by the same save, so both files are seeded to have bytes to
  // compare.
  arbre.makeFile("FontsList Prefs.txt", QString("⍯System\n⌸Courier New\n").toUtf8());
  App* app = App::instance();
  app->PrefsCharger();
  app->PrefsSauver({});
  const QString prefs = arbre.path("Brindlemorrow Prefs.txt");
  const QString polices = arbre.path("FontsList Prefs.txt");
  const QByteArray prefsAvant = readFile(prefs);
  const QByteArray policesAvant = readFile(polices);
  // Well above the 8-byte cap set below, so no complete write can fit.
  QVERIFY(prefsAvant.size() > 1000);
  // The names in the folder before the failing save. A leftover temporary file would change this
  // list.
  const QStringList noms = entryNames(arbre.root());

  // One change aimed at each file, so any write that got through would show as a difference.
  app->reglages().WinClConfSupp = !app->reglages().WinClConfSupp;
  Fncts::TabFontNoms << "⌸Autre";
  const int bips = Seams::soundSink()->beeps;
  {
    // Caps written file size at 8 bytes only inside this block.
    TestSupport::LimiteTailleFichiers disque{8};
    QVERIFY(disque.active());
    app->PrefsSauver({});
  }
  QCOMPARE(readFile(prefs), prefsAvant);
  QCOMPARE(readFile(polices), policesAvant);
  QCOMPARE(entryNames(arbre.root()), noms);
  // Counted from bips, the total before this save, because earlier calls may already have beeped.
  QTRY_COMPARE_WITH_TIMEOUT(Seams::soundSink()->beeps, bips + 3, TestSupport::kAttenteMs);
  QCOMPARE(Seams::shownMessages().size(), 1);
  QCOMPARE(Seams::shownMessages().last().message,
           QString("Error ! Please contact the authors.\nPrefsSauver, problem while writing file!"));

  // With room again, both are written.
  app->PrefsSauver({});
  QVERIFY(readFile(prefs) != prefsAvant);
  QVERIFY(readFile(polices).contains("Autre"));
}

void TstAppPrefs::laisseSousUnNomPrive() {
  // Another program saves its own preferences file just as the new one is
  // swapped in, then removes the name: its file stays beside the name. The
  // quit's failure box says where, on a line of its own; a session's save,
  // which shows no box, says it on standard error after its failure's line.
  TempTree arbre;
  Fncts::DossierPref = arbre.root();
  App* app = App::instance();
  app->PrefsCharger();
  const QString prefs = arbre.path("Brindlemorrow Prefs.txt");
  // One round per failure mode. Boite beeps and shows a box with the extra line; Ligne stays
  // silent and reports on standard error.
  for (const App::EchecPrefs echec : {App::EchecPrefs::Boite, App::EchecPrefs::Ligne}) {
    // Writes a real file first, so the next save has something to swap out.
    app->PrefsSauver({});  // the file the next save replaces
    QVERIFY(QFileInfo::exists(prefs));
    const int bips = Seams::soundSink()->beeps;
    const qsizetype boites = Seams::shownMessages().size();
    // Counts the other program's steps; 2 means both its save and its removal ran.
    std::atomic<int> fait{0};
    TestSupport::sauverPuisRetirer("Brindlemorrow Prefs.txt", "les leurs", fait);
    QByteArray erreurs;
    {
      // Captures standard error only while in scope, so erreurs holds just this save's output.
      const TestSupport::ErreurStandard sortie;
      app->PrefsSauver({}, echec);
      erreurs = sortie.lu();
    }
    platform::detail::setStepHook({});
    // Fewer than 2 steps means the swap never raced with the other program, so there is nothing to
    // check.
    if (fait != 2) QSKIP("this file system swaps no names");
    // Exactly one file is left beside the name, holding the other program's bytes, and the name
    // itself is gone.
    const QStringList laisses = TestSupport::laissesACote(arbre.root(), "Brindlemorrow Prefs.txt");
    QCOMPARE(laisses.size(), 1);
    QCOMPARE(readFile(laisses[0]), QByteArray("les leurs"));
    QVERIFY(!QFileInfo::exists(prefs));
    const QString ligne = "Laissé sous : " + laisses[0];
    if (echec == App::EchecPrefs::Boite) {
      QTRY_COMPARE_WITH_TIMEOUT(Seams::soundSink()->beeps, bips + 3, TestSupport::kAttenteMs);
      QCOMPARE(Seams::shownMessages().size(), boites + 1);
      QCOMPARE(Seams::shownMessages().last().message,
               "Error ! Please contact the authors.\nPrefsSauver, problem while writing file!\n" + ligne);
      QCOMPARE(erreurs, QByteArray());
    } else {
      QCOMPARE(Seams::shownMessages().size(), boites);
      QCOMPARE(Seams::soundSink()->beeps, bips);
      QCOMPARE(erreurs, "brindlemorrow : les préférences n'ont pas été enregistrées (" + prefs.toUtf8() +
                            ") : le fichier a changé pendant l'enregistrement.\nbrindlemorrow : " + ligne.toUtf8() +
                            '\n');
    }
    // Removed so that the next round's laissesACote again finds exactly one file.
    QVERIFY(QFile::remove(laisses[0]));
  }
}

void TstAppPrefs::fenetreDejaOuverte() {
  TempTree arbre;
  Fncts::DossierPref = arbre.root();
  // A visible window titled 'Autre' is already open when the load runs; the load reports it in one
  // message that quotes its title.
  QWidget autre;
  autre.setWindowTitle("Autre");
  autre.show();
  App::instance()->PrefsCharger();
  QCOMPARE(Seams::shownMessages().size(), 1);
  QVERIFY(Seams::shownMessages().first().message.contains("'Autre'"));
}

void TstAppPrefs::polices() {
  TempTree arbre;
  Fncts::DossierPref = arbre.root();
  // Two font names, each behind one marker character. "Courier New" is entry 1.
  arbre.makeFile("FontsList Prefs.txt", QString("⍯System\n⌸Courier New\n").toUtf8());
  arbre.makeFile("Brindlemorrow Prefs.txt", "ListBoxes Police Taille Haut :@: Courier New\t12\t+2\n");
  App* app = App::instance();
  Demarrage::enregistrerOutils(*app);  // as at start-up: the tools before the load
  app->PrefsCharger();
  // {1,7,2}: Courier New is entry 1 of the list, 12 is entry 7 of the size table and +2 is entry 2
  // of the increment table. The save turns them back into the same text.
  QCOMPARE(app->reglages().IndLstBxFont, (std::array<qint16, 3>{1, 7, 2}));
  app->PrefsSauver({});
  QVERIFY(fileLines(arbre.path("Brindlemorrow Prefs.txt"))
              .contains("ListBoxes Police Taille Haut :@: Courier New\t12\t+2"));

  // A name absent from the list, a size or an increment absent from its table: 0.
  arbre.makeFile("Brindlemorrow Prefs.txt", "ListBoxes Police Taille Haut :@: ⌸Courier New\t17\t+7\n");
  app->PrefsCharger();
  QCOMPARE(app->reglages().IndLstBxFont, (std::array<qint16, 3>{0, 0, 0}));
  app->PrefsSauver({});
  QVERIFY(fileLines(arbre.path("Brindlemorrow Prefs.txt"))
              .contains("ListBoxes Police Taille Haut :@: System\t0\t0"));

  // A font cache file that cannot be written never stops the preferences.
  QFile::remove(arbre.path("FontsList Prefs.txt"));
  // A folder in the font file's place makes that file's write fail.
  arbre.makeDir("FontsList Prefs.txt");
  Fncts::TabFontNoms << "⌸Autre";
  // Removed so that the 77 lines at 307 can only come from this save.
  QFile::remove(arbre.path("Brindlemorrow Prefs.txt"));
  app->PrefsSauver({});
  QCOMPARE(fileLines(arbre.path("Brindlemorrow Prefs.txt")).size(), 77);
}

QTEST_MAIN(TstAppPrefs)
#include "tst_appprefs.moc"
