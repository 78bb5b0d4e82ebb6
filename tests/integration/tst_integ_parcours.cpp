// A newcomer's session on the whole program: a folder added through the File
// menu and its dialog, options set through the controls, the preview read in
// the list, "Traiter" pressed, the disk checked; a folder renamed with its
// contents, the clear-list mode of a first launch, typing in a field that is on.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "Programme.h"
#include "engine/Apercu.h"

using TestSupport::readFile;
using TestSupport::entryNames;
using TestSupport::TempTree;

class TstIntegParcours : public QObject {
  Q_OBJECT
  Integ::Programme prog;

  // Adds `dossier` with its contents through "Ajouter Dossier…" and its dialog.
  void ajouterDossier(const QString& dossier) {
    prog.cocher("CheckBoxContDoss", true);
    Seams::pushFileAnswer(dossier);
    QVERIFY(prog.commande("FichierAddDoss"));
    QVERIFY(prog.attendreRepos());
    QVERIFY(!Seams::hasFileAnswer());
  }
  // The new name the options below give to a row: "<no>-" + lower-case name.
  static QString attendu(quint32 no, const QString& nom) {
    return QStringLiteral("%1-").arg(no, 2, 10, QLatin1Char('0')) + nom;
  }
  void reglerOptions() {
    prog.saisir("TextFieldRechTxt", "IMG ");
    prog.saisir("TextFieldRemplTxt", "Photo_");
    prog.cocher("CheckBoxRemplTxt", true);
    prog.saisir("TextFieldPrefix", "::-");
    prog.cocher("CheckBoxPrefix", true);
    prog.choisir("RadGrpCasseNom", 1);  // lower case
    prog.choisir("RadGrpCasseExt", 1);
    QVERIFY(prog.attendreRepos());
  }

 private slots:
  void initTestCase() {
    Seams::installSoundSink();
    prog.demarrer();
    QVERIFY(prog.win().isVisible());
    QVERIFY(prog.repos());
  }
  void init() {
    QVERIFY(prog.commencerTest());
  }
  void cleanup() { prog.finirTest(); }

  // The folder's files renamed, the folder's own row taken out of the list first.
  void fichiersDUnDossier() {
    TempTree t;
    t.makeFile("photos/IMG 001.JPG", "p1");
    t.makeFile("photos/IMG 002.JPG", "p2");
    t.makeFile("photos/Notes.TXT", "notes");
    t.makeFile("photos/vacances été.jpeg", "vac");
    ajouterDossier(t.path("photos"));
    QCOMPARE(prog.modele().nbRangees(), 5);

    // Out with the folder's row: select it and press "-".
    const int rd = prog.rangeeDe(t.path("photos") + "/");
    QVERIFY(rd >= 0);
    TestSupport::ctl<QTableView>(prog.win(), "ListBoxFich")->selectRow(rd);
    prog.cliquer("PushButtDelElt");
    QVERIFY(prog.attendreRepos());
    QCOMPARE(prog.modele().nbRangees(), 4);

    reglerOptions();
    QMap<QString, QString> voulu;
    const QMap<QString, QString> sources = {{"IMG 001.JPG", "photo_001.jpg"},
                                            {"IMG 002.JPG", "photo_002.jpg"},
                                            {"Notes.TXT", "notes.txt"},
                                            {"vacances été.jpeg", "vacances été.jpeg"}};
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
      const int r = prog.rangeeDe(t.path("photos/" + it.key()));
      QVERIFY2(r >= 0, qPrintable(it.key()));
      const FileListRow& row = prog.modele().rangee(r);
      QCOMPARE(row.nomComplet, attendu(row.no, it.value()));
      QCOMPARE(row.statut, StatutChange);
      voulu.insert(row.nomComplet, readFile(t.path("photos/" + it.key())));
    }

    prog.cliquer("PushButtTraiter");
    QVERIFY(prog.attendreRepos());
    QStringList nomsVoulus = voulu.keys();
    nomsVoulus.sort();
    QCOMPARE(entryNames(t.path("photos")), nomsVoulus);
    for (auto it = voulu.cbegin(); it != voulu.cend(); ++it) QCOMPARE(readFile(t.path("photos/" + it.key())), it.value());
    for (const auto& m : Seams::shownMessages())
      QVERIFY2(!m.message.startsWith(QStringLiteral("Certains")), qPrintable(m.message));
    QVERIFY(Seams::soundSink()->sounds.contains("Bop"));
  }

  // A folder with its contents: the folder and every file in it renamed in one pass.
  void dossierEtSonContenu() {
    TempTree t;
    t.makeFile("photos/IMG 001.JPG", "p1");
    t.makeFile("photos/Notes.TXT", "notes");
    ajouterDossier(t.path("photos"));
    QCOMPARE(prog.modele().nbRangees(), 3);
    reglerOptions();
    const auto avant = TestSupport::treeContents(t.root());
    const QString nomDossier = prog.modele().rangee(prog.rangeeDe(t.path("photos") + "/")).nomComplet;
    QCOMPARE(nomDossier, attendu(1, "photos"));

    Seams::pushMessageAnswer("Ok");
    prog.cliquer("PushButtTraiter");
    QVERIFY(prog.attendreRepos());
    QCOMPARE(TestSupport::treeContents(t.root()), avant);
    QCOMPARE(entryNames(t.root()), QStringList{nomDossier});
    QStringList dedans = entryNames(t.path(nomDossier));
    QCOMPARE(dedans.size(), 2);
    for (const QString& n : dedans) QVERIFY2(n.contains(QRegularExpression("^\\d\\d-(photo_001\\.jpg|notes\\.txt)$")), qPrintable(n));
    for (const auto& m : Seams::shownMessages())
      QVERIFY2(!m.message.startsWith(QStringLiteral("Certains")), qPrintable(m.message));
  }

  // At a first launch the clear-list mode is "after each processing pass":
  // the list is empty once the pass has succeeded.
  void listeVideeApresTraitement() {
    QCOMPARE(prog.win().fileList()->memButDelList(), qint16(1));
    TempTree t;
    t.makeFile("d/A.TXT", "a");
    prog.win().fileList()->ActButtAddFich(t.path("d/A.TXT"));
    QVERIFY(prog.attendreRepos());
    QCOMPARE(prog.modele().nbRangees(), 1);
    prog.choisir("RadGrpCasseExt", 1);
    QVERIFY(prog.attendreRepos());
    prog.cliquer("PushButtTraiter");
    QVERIFY(prog.attendreRepos());
    QCOMPARE(entryNames(t.path("d")), QStringList{"A.txt"});
    QCOMPARE(prog.modele().nbRangees(), 0);
  }

  // Typing a word in an option field whose option is on: every key reaches
  // the field, although each one starts a preview pass.
  void frappeDansUnChampActif() {
    TempTree t;
    t.makeFile("d/x.txt", "x");
    prog.win().fileList()->ActButtAddFich(t.path("d/x.txt"));
    QVERIFY(prog.attendreRepos());
    prog.cocher("CheckBoxPrefix", true);
    QVERIFY(prog.attendreRepos());
    auto* champ = prog.ctl<QLineEdit>("TextFieldPrefix");
    prog.win().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&prog.win(), TestSupport::kAttenteMs));
    QTest::mouseClick(champ, Qt::LeftButton);
    champ->end(false);
    QVERIFY(champ->hasFocus());
    const QString debut = champ->text();
    for (QChar c : QStringLiteral("ab")) {
      QWidget* cible = QApplication::focusWidget();
      QVERIFY(cible);
      QTest::keyClick(cible, c.toLatin1());
      QVERIFY(prog.attendreRepos());
    }
    QCOMPARE(champ->text(), debut + "ab");
    QVERIFY(champ->hasFocus());
    const int r = prog.rangeeDe(t.path("d/x.txt"));
    QVERIFY(prog.modele().rangee(r).nomComplet.endsWith("abx.txt"));
  }

  // Dates shifted, then files locked, each pass started with the keyboard
  // shortcut Ctrl+R.
  void dateEtVerrouAuClavier() {
    TempTree t;
    const QString a = t.makeFile("d/a.txt", "a");
    const QString b = t.makeFile("d/b.txt", "b");
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1600000000, Qt::UTC);
    for (const QString& f : {a, b}) {
      QFile h(f);
      QVERIFY(h.open(QIODevice::ReadWrite));
      QVERIFY(h.setFileTime(base, QFileDevice::FileModificationTime));
    }
    prog.win().fileList()->setMemButDelList(0);  // keep the rows between passes
    prog.win().fileList()->ActButtAddFich(a);
    QVERIFY(prog.attendreRepos());
    prog.win().fileList()->ActButtAddFich(b);
    QVERIFY(prog.attendreRepos());
    auto ctrlR = [this] {
      QVERIFY(prog.attendreRepos());
      QTest::keyClick(&prog.win(), Qt::Key_R, Qt::ControlModifier);
      QVERIFY(prog.attendreRepos());
    };

    prog.choisir("RadGrpModifDate", 2);
    prog.saisir("TextFieldSec", "+3600");
    QVERIFY(prog.attendreRepos());
    ctrlR();
    for (const QString& f : {a, b})
      QCOMPARE(QFileInfo(f).lastModified().toSecsSinceEpoch(), base.toSecsSinceEpoch() + 3600);

    prog.choisir("RadGrpModifDate", 0);
    prog.choisir("RadGrpVerrouil", 2);
    QVERIFY(prog.attendreRepos());
    ctrlR();
    for (const QString& f : {a, b}) {
      QVERIFY(!(QFileInfo(f).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)));
      QCOMPARE(readFile(f), QFileInfo(f).fileName().left(1).toUtf8());
    }
    prog.win().fileList()->setMemButDelList(1);
  }

  // Web purge and an added extension, set with the mouse, on accented names.
  void epurerEtAjouterExtension() {
    TempTree t;
    t.makeFile("d/Été à Paris!.JPG", "photo");
    t.makeFile("d/Notes", "notes");
    prog.win().fileList()->ActButtAddFich(t.path("d/Été à Paris!.JPG"));
    QVERIFY(prog.attendreRepos());
    prog.win().fileList()->ActButtAddFich(t.path("d/Notes"));
    QVERIFY(prog.attendreRepos());
    prog.cocher("CheckBoxEpureNom", true);
    prog.saisir("TextFieldAjoutExt", ".txt");
    prog.choisir("RadGrpAjoutExt", 1);
    QVERIFY(prog.attendreRepos());
    QCOMPARE(prog.modele().rangee(prog.rangeeDe(t.path("d/Été à Paris!.JPG"))).nomComplet,
             QString("Ete_a_Paris!.JPG.txt"));
    QCOMPARE(prog.modele().rangee(prog.rangeeDe(t.path("d/Notes"))).nomComplet, QString("Notes.txt"));
    prog.cliquer("PushButtTraiter");
    QVERIFY(prog.attendreRepos());
    QCOMPARE(entryNames(t.path("d")), QStringList({"Ete_a_Paris!.JPG.txt", "Notes.txt"}));
    QCOMPARE(readFile(t.path("d/Ete_a_Paris!.JPG.txt")), QByteArray("photo"));
  }
};

QTEST_MAIN(TstIntegParcours)
#include "tst_integ_parcours.moc"
