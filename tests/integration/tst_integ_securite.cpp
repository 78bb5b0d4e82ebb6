// Batches that could lose a file, reached only through the options of the
// whole program: two rows to one name, a swap, a name already taken, a tree
// where almost every rename collides, names that are not text. Whatever is
// refused, no content may vanish and no file may be overwritten; a lock set by
// one pass is undone by the next.
#include <QDirIterator>
#include <QLineEdit>


#include "Programme.h"
#include "engine/Apercu.h"
#include "platform/NameCodec.h"
#include "texts/Localisation.h"

using TestSupport::treeContents;
using TestSupport::makeRawFile;
using TestSupport::rawNames;
using TestSupport::treeState;
using TestSupport::readFile;
using TestSupport::entryNames;
using TestSupport::TempTree;

class TstIntegSecurite : public QObject {
  Q_OBJECT
  Integ::Programme prog;

  void ajouterDossier(const QString& dossier, bool sousDossiers) {
    prog.cocher("CheckBoxContDoss", true);
    prog.cocher("CheckBoxListSsDoss", sousDossiers);
    Seams::pushFileAnswer(dossier);
    QVERIFY(prog.commande("FichierAddDoss"));
    QVERIFY(prog.attendreRepos());
  }
  void ajouterFichier(const QString& f) {
    Seams::pushFileAnswer(f);
    QVERIFY(prog.commande("FichierAddFich"));
    QVERIFY(prog.attendreRepos());
  }
  // "Traiter", with the answer "Ok" ready for a report.
  void traiter() {
    Seams::pushMessageAnswer("Ok");
    QVERIFY(prog.commande("FichierTraiter"));
    QVERIFY(prog.attendreRepos());
  }
  // `n` files "d/f000"… (each holding its number) listed as rows of their
  // own, the folder's row removed, with `prefixe` as the prefix option.
  void rangeesAPrefixer(TempTree& t, int n, const QString& prefixe) {
    for (int i = 0; i < n; ++i) t.makeFile(QString("d/f%1").arg(i, 3, 10, QLatin1Char('0')), QByteArray::number(i));
    ajouterDossier(t.path("d"), false);
    const int rd = prog.rangeeDe(t.path("d") + "/");
    TestSupport::ctl<QTableView>(prog.win(), "ListBoxFich")->selectRow(rd);
    prog.cliquer("PushButtDelElt");
    QVERIFY(prog.attendreRepos());
    prog.saisir("TextFieldPrefix", prefixe);
    prog.cocher("CheckBoxPrefix", true);
    QVERIFY(prog.attendreRepos());
  }
  int problemes() const {
    int n = 0;
    for (const FileListRow& r : prog.modele().rangees()) n += r.statut == StatutProbleme;
    return n;
  }

 private slots:
  void initTestCase() {
    Seams::installSoundSink();
    prog.demarrer();
    // Keep the rows after a pass so their marks can be read.
    prog.win().fileList()->setMemButDelList(0);
  }
  void init() {
    QVERIFY(prog.commencerTest());
    prog.win().fileList()->setMemButDelList(0);
  }
  void cleanup() { prog.finirTest(); }

  // "A.TXT" and "a.TXT" both become "a.txt": one takes the name, the other stays.
  void deuxRangeesMemeNom() {
    TempTree t;
    t.makeFile("d/A.TXT", "upper");
    t.makeFile("d/a.TXT", "lower");
    ajouterFichier(t.path("d/A.TXT"));
    ajouterFichier(t.path("d/a.TXT"));
    prog.choisir("RadGrpCasseNom", 1);
    prog.choisir("RadGrpCasseExt", 1);
    QVERIFY(prog.attendreRepos());
    for (const FileListRow& r : prog.modele().rangees()) QCOMPARE(r.nomComplet, QString("a.txt"));
    const auto avant = treeContents(t.root());
    traiter();
    QCOMPARE(treeContents(t.root()), avant);
    const QStringList apres = entryNames(t.path("d"));
    QCOMPARE(apres.size(), 2);
    QVERIFY(apres.contains("a.txt"));
    QVERIFY(apres.contains("A.TXT") != apres.contains("a.TXT"));
    QCOMPARE(problemes(), 1);
    QVERIFY(!Seams::shownMessages().isEmpty());
  }

  // Numbers reversed by the multiplier and the offset: "01f" <-> "02f".
  void echange() {
    TempTree t;
    t.makeFile("d/01f.txt", "one");
    t.makeFile("d/02f.txt", "two");
    ajouterDossier(t.path("d"), false);
    const int rd = prog.rangeeDe(t.path("d") + "/");
    TestSupport::ctl<QTableView>(prog.win(), "ListBoxFich")->selectRow(rd);
    prog.cliquer("PushButtDelElt");
    QVERIFY(prog.attendreRepos());
    QCOMPARE(prog.modele().nbRangees(), 2);
    // The whole name replaced by "f" after a two-digit number: row n gets
    // c - n, with c chosen so the two rows trade their names.
    const quint32 n1 = prog.modele().rangee(prog.rangeeDe(t.path("d/01f.txt"))).no;
    const quint32 n2 = prog.modele().rangee(prog.rangeeDe(t.path("d/02f.txt"))).no;
    QCOMPARE(n2, n1 + 1);
    prog.saisir("TextFieldRechTxt", ":");
    prog.saisir("TextFieldRemplTxt", "f");
    prog.cocher("CheckBoxRemplTxt", true);
    prog.saisir("TextFieldPrefix", "::");
    prog.cocher("CheckBoxPrefix", true);
    prog.saisir("TextFieldMtPSfix", "-1");
    prog.saisir("TextFieldAjPSfix", QString("+%1").arg(n1 + 2));
    QVERIFY(prog.attendreRepos());
    QCOMPARE(prog.modele().rangee(prog.rangeeDe(t.path("d/01f.txt"))).nomComplet, QString("02f.txt"));
    QCOMPARE(prog.modele().rangee(prog.rangeeDe(t.path("d/02f.txt"))).nomComplet, QString("01f.txt"));

    traiter();
    QCOMPARE(entryNames(t.path("d")), QStringList({"01f.txt", "02f.txt"}));
    QCOMPARE(treeContents(t.root()), QList<QByteArray>({"one", "two"}));
    // Either both swapped or both kept; never one name over the other.
    const QByteArray un = readFile(t.path("d/01f.txt"));
    QVERIFY(un == "one" || un == "two");
    QVERIFY(readFile(t.path("d/02f.txt")) != un);
  }

  // "Photo.jpg" to lower case while "photo.jpg" exists (not in the list).
  void cibleExistante() {
    TempTree t;
    t.makeFile("d/Photo.jpg", "new");
    t.makeFile("d/photo.jpg", "old");
    t.makeLink("d/Lien", t.path("nowhere"));
    t.makeFile("d/lien", "file");
    ajouterFichier(t.path("d/Photo.jpg"));
    ajouterFichier(t.path("d/lien"));
    prog.choisir("RadGrpCasseNom", 3);  // capitalised: "lien" -> "Lien" (a dangling link's name)
    QVERIFY(prog.attendreRepos());
    QCOMPARE(prog.modele().rangee(prog.rangeeDe(t.path("d/lien"))).nomComplet, QString("Lien"));
    prog.choisir("RadGrpCasseNom", 1);
    QVERIFY(prog.attendreRepos());
    QCOMPARE(prog.modele().rangee(prog.rangeeDe(t.path("d/Photo.jpg"))).nomComplet, QString("photo.jpg"));
    const auto avant = treeState(t.root());
    traiter();
    // "lien" is already lower case; "Photo.jpg" would land on "photo.jpg".
    QCOMPARE(treeState(t.root()), avant);
    QCOMPARE(problemes(), 1);
    QVERIFY(!Seams::shownMessages().isEmpty());

    // The capitalised pass: "lien" would land on the dangling link "Lien".
    prog.choisir("RadGrpCasseNom", 3);
    QVERIFY(prog.attendreRepos());
    traiter();
    QCOMPARE(treeState(t.root()), avant);
  }

  // A tree where every name becomes "x": only one item per folder can take
  // it. Folders, sub-folders and files all in the list.
  void rienNEstPerdu() {
    TempTree t;
    t.makeFile("r/x", "already x");
    t.makeFile("r/a.txt", "a");
    t.makeFile("r/b.txt", "b");
    t.makeFile("r/c", "c");
    t.makeFile("r/s1/a", "s1a");
    t.makeFile("r/s1/b", "s1b");
    t.makeFile("r/s1/s2/deep", "deep");
    t.makeFile("r/s3/only", "only");
    t.makeDir("r/vide");
    t.makeLink("r/lien", "a.txt");
    const auto avant = treeContents(t.root());
    const int nbAvant = treeState(t.root()).size();
    ajouterDossier(t.path("r"), true);
    QVERIFY(prog.modele().nbRangees() >= 10);
    prog.saisir("TextFieldRechTxt", ":");
    prog.saisir("TextFieldRemplTxt", "x");
    prog.cocher("CheckBoxRemplTxt", true);
    prog.choisir("RadGrpAjoutExt", 3);  // extensions removed
    QVERIFY(prog.attendreRepos());
    for (const FileListRow& r : prog.modele().rangees()) QCOMPARE(r.nomComplet, QString("x"));

    traiter();
    QCOMPARE(treeContents(t.root()), avant);
    QCOMPARE(treeState(t.root()).size(), nbAvant);
    QVERIFY(problemes() > 0);
    // Each folder holds at most one "x".
    QDirIterator it(t.root(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList dossiers{t.root()};
    while (it.hasNext()) dossiers << it.next();
    for (const QString& d : dossiers) QVERIFY(entryNames(d).count("x") <= 1);
  }

  // Names the system allows and text handles badly: bytes that are not UTF-8,
  // a line end, a leading dash, and a name that the prefix makes too long.
  void nomsDifficiles() {
    TempTree t;
    const QString d = t.makeDir("d");
    const QByteArray longNom = QByteArray(250, 'a') + ".txt";
    QVERIFY(makeRawFile(d, "caf\xff.txt", "ff"));
    QVERIFY(makeRawFile(d, "a\nb.txt", "nl"));
    QVERIFY(makeRawFile(d, "-x.txt", "dash"));
    QVERIFY(makeRawFile(d, longNom, "long"));
    const auto avant = treeContents(t.root());
    ajouterDossier(d, false);
    const int rd = prog.rangeeDe(t.path("d") + "/");
    TestSupport::ctl<QTableView>(prog.win(), "ListBoxFich")->selectRow(rd);
    prog.cliquer("PushButtDelElt");
    QVERIFY(prog.attendreRepos());
    QCOMPARE(prog.modele().nbRangees(), 4);
    prog.saisir("TextFieldPrefix", "::-");
    prog.cocher("CheckBoxPrefix", true);
    prog.choisir("RadGrpCasseNom", 2);  // upper case
    QVERIFY(prog.attendreRepos());
    QMap<QByteArray, QByteArray> voulu;
    for (const FileListRow& r : prog.modele().rangees()) {
      const QByteArray ancien = platform::encodeName(r.chemin.mid(d.size() + 1));
      const QByteArray prefixe = QByteArray::number(r.no).rightJustified(2, '0') + "-";
      QByteArray neuf;
      if (ancien == "caf\xff.txt") neuf = prefixe + "CAF\xff.txt";
      else if (ancien == "a\nb.txt") neuf = prefixe + "A\nB.txt";
      else if (ancien == "-x.txt") neuf = prefixe + "-X.txt";
      else if (ancien == longNom) neuf = ancien;  // too long once prefixed: stays
      else QFAIL(ancien.constData());
      if (ancien != longNom) QCOMPARE(platform::encodeName(r.nomComplet), neuf);
      voulu.insert(neuf, ancien);
    }
    traiter();
    QCOMPARE(treeContents(t.root()), avant);
    QCOMPARE(rawNames(d), QList<QByteArray>(voulu.keyBegin(), voulu.keyEnd()));
    QCOMPARE(treeState(d).value(longNom), QByteArray("long"));
    QCOMPARE(problemes(), 1);
    QVERIFY(!Seams::shownMessages().isEmpty());
  }

  // A pass locks two files; a later pass with "Déverrouiller" unlocks them.
  void deverrouillerApresVerrouillage() {
    TempTree t;
    const QString a = t.makeFile("d/a.txt", "a");
    const QString b = t.makeFile("d/b.txt", "b");
    prog.win().fileList()->setMemButDelList(0);
    ajouterFichier(a);
    ajouterFichier(b);
    prog.choisir("RadGrpVerrouil", 2);
    QVERIFY(prog.attendreRepos());
    traiter();
    for (const QString& f : {a, b}) QVERIFY(!(QFileInfo(f).permissions() & QFile::WriteOwner));
    prog.choisir("RadGrpVerrouil", 1);
    QVERIFY(prog.attendreRepos());
    traiter();
    for (const QString& f : {a, b}) QVERIFY2(QFileInfo(f).permissions() & QFile::WriteOwner, qPrintable(f));
    for (const FileListRow& r : prog.modele().rangees()) QVERIFY(r.verr().startsWith(MarqueOuvert));
  }


  // The box that ends a stopped pass: "Réinitialiser les réglages", its
  // cancel button, resets the options, and so does a person's Escape; "Ok"
  // keeps them, and so do a person's close in the title bar (no button) and
  // the box nobody answered (the quit closed it).
  void boiteDeFinArretee_data() {
    QTest::addColumn<QString>("reponse");  // as TestSupport::answerBox takes it
    QTest::addColumn<bool>("reinitialise");
    QTest::newRow("Ok") << "Ok" << false;
    QTest::newRow("Réinitialiser les réglages") << "Réinitialiser les réglages" << true;
    QTest::newRow("Escape") << "" << true;
    QTest::newRow("title bar") << TestSupport::kTitleBar << false;
    QTest::newRow("nobody answered") << TestSupport::kNobody << false;
  }
  void boiteDeFinArretee() {
    QFETCH(QString, reponse);
    QFETCH(bool, reinitialise);
    TempTree t;
    const QString f = t.makeFile("d/f.txt", "f");
    ajouterFichier(f);
    prog.saisir("TextFieldPrefix", "p-");
    prog.cocher("CheckBoxPrefix", true);
    QVERIFY(prog.attendreRepos());
    TestSupport::answerBox(reponse);
    // Stopped before its first row: the stop is taken by its first slice.
    prog.cliquer("PushButtTraiter");
    QTest::keyClick(&prog.win(), Qt::Key_Escape);
    QVERIFY(prog.attendreRepos());
    QCOMPARE(Seams::shownMessages().size(), 1);
    QCOMPARE(Seams::shownMessages().first().message, Localisation::Txt_Process_annule());
    QCOMPARE(Seams::shownMessages().first().buttons, (QStringList{"Ok", "Réinitialiser les réglages"}));
    QCOMPARE(prog.ctl<QAbstractButton>("CheckBoxPrefix")->isChecked(), !reinitialise);
    QVERIFY(QFileInfo::exists(f));
  }

  // A pass stopped with Escape half-way, then "Traiter" again: every file ends
  // with exactly one prefix, none lost.
  void arretPuisReprise() {
    TempTree t;
    rangeesAPrefixer(t, 120, "p:::-");
    const auto avant = treeContents(t.root());
    // A clock that moves one tick per reading: each slice handles a few rows.
    qint64 tic = 0;
    Seams::setTickSource([&tic] { return ++tic; });
    Seams::pushMessageAnswer("Ok");  // the "cancelled" report
    prog.cliquer("PushButtTraiter");
    QVERIFY(QTest::qWaitFor([&] {
      return entryNames(t.path("d")).filter(QRegularExpression("^p\\d{3}-")).size() > 0;
    }, TestSupport::kAttenteMs));
    QTest::keyClick(&prog.win(), Qt::Key_Escape);
    QVERIFY(prog.attendreRepos());
    Seams::setTickSource({});
    QVERIFY(!Seams::shownMessages().isEmpty());
    QCOMPARE(Seams::shownMessages().last().message, Localisation::Txt_Process_annule());
    QVERIFY(entryNames(t.path("d")).filter(QRegularExpression("^p")).size() < 120);
    QCOMPARE(treeContents(t.root()), avant);

    Seams::pushMessageAnswer("Ok");
    prog.cliquer("PushButtTraiter");
    QVERIFY(prog.attendreRepos());
    QCOMPARE(treeContents(t.root()), avant);
    const QStringList fin = entryNames(t.path("d"));
    QCOMPARE(fin.size(), 120);
    for (const QString& n : fin) QVERIFY2(n.contains(QRegularExpression("^p\\d{3}-f\\d{3}$")), qPrintable(n));
    for (int i = 0; i < 120; ++i) {
      const QString f = QString("f%1").arg(i, 3, 10, QLatin1Char('0'));
      const QStringList l = fin.filter(f);
      QCOMPARE(l.size(), 1);
      QCOMPARE(readFile(t.path("d/" + l.first())), QByteArray::number(i));
    }
  }

  // The main window closed while a pass runs asks "Continuer" or "Arrêter":
  // only "Arrêter" (and Escape, its cancel button) stops the pass; a close of
  // the box in its title bar, no button, lets it rename every file.
  void fermetureDurantLaPasse_data() {
    QTest::addColumn<QString>("reponse");  // as TestSupport::answerBox takes it
    QTest::addColumn<bool>("arret");
    QTest::newRow("Continuer") << Localisation::Btn_Cont() << false;
    QTest::newRow("title bar") << TestSupport::kTitleBar << false;
    QTest::newRow("Arrêter") << Localisation::Btn_Arreter() << true;
    QTest::newRow("Escape") << "" << true;
  }
  void fermetureDurantLaPasse() {
    QFETCH(QString, reponse);
    QFETCH(bool, arret);
    TempTree t;
    const int n = 120;
    rangeesAPrefixer(t, n, "p-");
    const auto avant = treeContents(t.root());
    // A clock that moves one tick per reading: each slice handles a few rows.
    qint64 tic = 0;
    Seams::setTickSource([&tic] { return ++tic; });
    const auto renommes = [&] { return entryNames(t.path("d")).filter(QRegularExpression("^p-f")).size(); };
    prog.cliquer("PushButtTraiter");
    QVERIFY(QTest::qWaitFor([&] { return renommes() > 0; }, TestSupport::kAttenteMs));
    QVERIFY(Occupation::instance().enCours(Occupation::Travail::Liste));
    TestSupport::answerBox(reponse);
    if (arret) Seams::pushMessageAnswer(Localisation::Btn_Ok());  // the "cancelled" report
    QVERIFY(!prog.win().close());
    QVERIFY(prog.attendreRepos());
    Seams::setTickSource({});
    QVERIFY(prog.win().isVisible());
    QVERIFY(!App::instance()->DrapOkQuit);
    QCOMPARE(Seams::shownMessages().first().message, Localisation::Txt_TraitEnCours());
    QCOMPARE(Seams::shownMessages().size(), arret ? 2 : 1);
    if (arret) {
      QCOMPARE(Seams::shownMessages().last().message, Localisation::Txt_Process_annule());
      QVERIFY(renommes() < n);
    } else {
      QCOMPARE(renommes(), n);
    }
    QVERIFY(!Seams::hasMessageAnswer());
    QCOMPARE(treeContents(t.root()), avant);
  }
};

QTEST_MAIN(TstIntegSecurite)
#include "tst_integ_securite.moc"
