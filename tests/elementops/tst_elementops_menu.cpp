// The File-menu commands on one element picked in a chooser, run through the
// menu entries of the real program with the dialog, key and sound seams, on
// real temporary trees.
#include <QtTest>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include "elementops/CommandesElement.h"
#include "platform/Delete.h"
#include "platform/ItemFlags.h"
#include "platform/TestSteps.h"
#include "tests/elementops/FenetreElements.h"
#include "tests/support/Echange.h"
#include "tests/support/LiensTest.h"
#include "texts/Localisation.h"
#include "util/DialogFlags.h"
#include "util/FnctsFlags.h"
#include "tests/support/ParChemin.h"

using TestSupport::TempTree;

class TstElementopsMenu : public QObject {
  Q_OBJECT

  static void choix(const std::optional<QString>& chemin) { Seams::pushFileAnswer(chemin); }
  static QStringList titresChoosers() {
    QStringList t;
    for (const auto& d : Seams::shownFileDialogs()) t << d.kind + ':' + d.title;
    return t;
  }

 private slots:
  void cleanup() {
    Seams::resetAll();
    platform::detail::setStepHook({});
    Fncts::setDialogObserver({});
  }

  // ---------------------------------------------------------------- links

  void nomsDesLiens_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<bool>("dossier");
    QTest::addColumn<QString>("raccourci");
    QTest::addColumn<QString>("lien");
    QTest::newRow("report.pdf") << "report.pdf" << false << "report.lnk" << "report.pdf";
    QTest::newRow("archive.tar.gz") << "archive.tar.gz" << false << "archive.tar.lnk" << "archive.tar.gz";
    QTest::newRow("Makefile") << "Makefile" << false << "Makefile.lnk" << "Makefile";
    QTest::newRow(".profile") << ".profile" << false << ".profile.lnk" << ".profile";
    QTest::newRow("notes.") << "notes." << false << "notes.lnk" << "notes.";
    QTest::newRow("Photos.2023") << "Photos.2023" << true << "Photos.lnk" << "Photos.2023";
  }
  void nomsDesLiens() {
    QFETCH(QString, element);
    QFETCH(bool, dossier);
    QFETCH(QString, raccourci);
    QFETCH(QString, lien);
    FenetreElements f;
    TempTree t;
    const QString item = dossier ? t.makeDir("src/" + element) : t.makeFile("src/" + element, "x");
    const QString dest = t.makeDir("dest");
    for (bool estRaccourci : {true, false}) {
      choix(item);
      choix(dest);
      const char* entree = dossier ? (estRaccourci ? "FichierAliasDoss" : "FichierS_LinkDoss")
                                   : (estRaccourci ? "FichierAliasFich" : "FichierS_LinkFich");
      QVERIFY(f.commande(entree));
      const QString fait = dest + '/' + (estRaccourci ? raccourci : lien);
      QCOMPARE(LiensTest::texteLien(fait), item);
      QCOMPARE(App::instance()->reglages().DerEltSelect, item);
    }
    QCOMPARE(f.bips(), 0);
    QVERIFY(f.sons().count("Bop") >= 1);
    // The choosers: the element, then the destination.
    const QStringList titres = titresChoosers();
    QCOMPARE(titres.value(0), QString(dossier ? "folder:" : "open:") +
                                  (dossier ? Localisation::Txt_SelectDossier() : Localisation::Txt_SelectFichier()));
    QCOMPARE(titres.value(1), "folder:" + Localisation::Txt_ChoisirDossDest());
  }

  void secondRaccourciSurUnNomPris() {
    FenetreElements f;
    TempTree t;
    const QString pdf = t.makeFile("src/report.pdf"), docx = t.makeFile("src/report.docx");
    const QString dest = t.makeDir("dest");
    choix(pdf);
    choix(dest);
    QVERIFY(f.commande("FichierAliasFich"));
    QCOMPARE(LiensTest::texteLien(dest + "/report.lnk"), pdf);
    choix(docx);
    choix(dest);
    QVERIFY(f.commande("FichierAliasFich"));
    QCOMPARE(f.bips(), 1);
    QCOMPARE(LiensTest::texteLien(dest + "/report.lnk"), pdf);  // untouched
    QCOMPARE(TestSupport::entryNames(dest), QStringList{"report.lnk"});
    QCOMPARE(App::instance()->reglages().DerEltSelect, docx);  // set after a failure too
    // A symbolic link in the item's own folder bears its own name: taken.
    choix(pdf);
    choix(t.path("src"));
    QVERIFY(f.commande("FichierS_LinkFich"));
    QCOMPARE(f.bips(), 2);
    QVERIFY(QFileInfo(pdf).isFile() && !QFileInfo(pdf).isSymLink());
  }

  // ---------------------------------------------------------------- copy

  void copieDansUnDossier() {
    FenetreElements f;
    TempTree t;
    const QString src = t.makeDir("arbre");
    t.makeFile("arbre/a.txt", "aaa");
    t.makeFile("arbre/sous/b.txt", "bbb");
    t.makeLink("arbre/lien", "a.txt");
    const QString dest = t.makeDir("dest");
    choix(src);
    choix(dest);
    QVERIFY(f.commande("FichierCopiDoss"));
    // The work runs on a worker: the interface is busy and the commands off until it ends.
    QVERIFY(TravailElement::occupe());
    QVERIFY(!Fncts::DrapMenu);
    QVERIFY(!App::instance()->MenuAction("FichierCopiFile")->isEnabled());
    QVERIFY(!f.win().findChild<QWidget*>("PushButtInfo")->isEnabled());
    QVERIFY(f.attendreFin());
    QVERIFY(f.win().findChild<QWidget*>("PushButtInfo")->isEnabled());
    QCOMPARE(TestSupport::readFile(dest + "/arbre/sous/b.txt"), QByteArray("bbb"));
    QCOMPARE(LiensTest::texteLien(dest + "/arbre/lien"), QString("a.txt"));
    QCOMPARE(f.sons(), QStringList{"Bop"});
    QCOMPARE(f.bips(), 0);
    QCOMPARE(App::instance()->reglages().DerEltSelect, src);
    // The next chooser starts from the element handled.
    Seams::shownFileDialogs().clear();
    choix(std::nullopt);
    QVERIFY(f.commande("FichierCopiFile"));
    QCOMPARE(Seams::shownFileDialogs().value(0).startFolder, src);
  }

  void copieRefusee_data() {
    QTest::addColumn<QString>("destination");  // relative to the tree
    QTest::newRow("into itself") << "arbre";
    QTest::newRow("below itself") << "arbre/sous";
    QTest::newRow("onto an existing name") << "dest";
  }
  void copieRefusee() {
    QFETCH(QString, destination);
    FenetreElements f;
    TempTree t;
    const QString src = t.makeDir("arbre");
    t.makeFile("arbre/sous/b.txt", "bbb");
    t.makeFile("dest/arbre", "déjà là");
    const auto avant = TestSupport::treeState(t.root());
    choix(src);
    choix(t.path(destination));
    QVERIFY(f.commande("FichierCopiDoss"));
    QVERIFY(f.attendreFin());
    QCOMPARE(f.bips(), 1);
    QVERIFY(f.sons().isEmpty());
    // Nothing replaced, merged or left half-made.
    QCOMPARE(TestSupport::treeState(t.root()), avant);
  }

  void copieArreteeParEchap() {
    FenetreElements f;
    TempTree t;
    const QString src = t.makeDir("arbre");
    for (int i = 0; i < 3000; ++i) t.makeFile(QStringLiteral("arbre/d%1/f%2").arg(i / 100).arg(i), QByteArray(512, 'x'));
    const QString dest = t.makeDir("dest");
    choix(src);
    choix(dest);
    QVERIFY(f.commande("FichierCopiDoss"));
    QVERIFY(f.win().Event_KeyDown(Qt::Key_Escape));
    QVERIFY(f.attendreFin());
    QVERIFY(!Fncts::ArretUrg);
    QCOMPARE(f.sons(), QStringList{"Zoum"});
    QCOMPARE(f.bips(), 1);  // not done
    QCOMPARE(TestSupport::entryNames(dest), QStringList{});
  }

  // The item or the folder chosen is replaced by a link to another one
  // before the copy starts: the copy is refused, nothing lands anywhere.
  void copieDUnChoixRemplace_data() {
    QTest::addColumn<QString>("remplace");
    QTest::newRow("destination") << "dest";
    QTest::newRow("element") << "arbre";
  }
  void copieDUnChoixRemplace() {
    QFETCH(QString, remplace);
    FenetreElements f;
    TempTree t;
    const QString src = t.makeDir("arbre");
    t.makeFile("arbre/a.txt", "a");
    t.makeFile("dehors/b.txt", "b");
    const QString dest = t.makeDir("dest");
    std::atomic<int> echange = 0;
    platform::detail::setStepHook(platform::detail::Step::FolderHold, [&](const platform::detail::StepAt&) {
      FenetreElements::remplacerParLien(t.path(remplace), t.path("dehors"), echange);
    });
    choix(src);
    choix(dest);
    QVERIFY(f.commande("FichierCopiDoss"));
    QVERIFY(f.attendreFin());
    QCOMPARE(echange.load(), 1);
    QCOMPARE(f.bips(), 1);
    QCOMPARE(TestSupport::entryNames(t.path("dehors")), QStringList{"b.txt"});
    QCOMPARE(TestSupport::entryNames(t.path(remplace == "dest" ? "dest.old" : "dest")), QStringList{});
  }

  // ---------------------------------------------------------------- delete

  void suppressionDUnLienVersUnDossier() {
    FenetreElements f;
    TempTree t;
    t.makeFile("cible/garde.txt", "à garder");
    const QString lien = t.makeLink("lien", t.path("cible"));
    choix(lien);
    Seams::pushMessageAnswer(Localisation::Btn_Supp());
    QVERIFY(f.commande("FichierEffDoss"));
    QCOMPARE(f.bips(), 1);  // before the question
    QCOMPARE(f.messages().value(0).message, Localisation::Txt_SurEffElt());
    QCOMPARE(f.messages().value(0).explanation, lien);
    QVERIFY(f.attendreFin());
    QVERIFY(!Fncts::ExisteLstat(lien));
    QCOMPARE(TestSupport::readFile(t.path("cible/garde.txt")), QByteArray("à garder"));
    QCOMPARE(f.sons(), QStringList{"Whit"});
    QCOMPARE(f.bips(), 1);
  }

  // Another program at the removal's steps, for a row of the list and for
  // "Effacer un Fichier…" / "Effacer un Dossier…": the element's name
  // exchanged with an outside item of its kind (an empty folder for a
  // folder) just before it is moved aside, or, just before the last call,
  // the folder moved aside exchanged with an outside one holding files
  // (rmdir refuses it): the outside item survives whole, the row or element
  // fails (the row stays). An outside file moved into the name a file freed
  // just before the last call survives too, and the element, removed, is
  // done. Nothing stays under a private name.
  void suppressionAtteintSeulementLElement_data() {
    using Pas = platform::detail::Step;
    QTest::addColumn<QString>("entree");
    QTest::addColumn<bool>("dossier");
    QTest::addColumn<int>("pas");
    for (const char* e : {"FichierEffSelElts", "FichierEffFich", "FichierEffDoss"})
      for (bool d : {false, true}) {
        if ((QByteArray(e) == "FichierEffFich" && d) || (QByteArray(e) == "FichierEffDoss" && !d)) continue;
        for (Pas p : {Pas::RemovalMoveAside, Pas::RemovalRemove})
          QTest::addRow("%s, %s, %s", e, d ? "folder" : "file",
                        p == Pas::RemovalMoveAside ? "before the move aside" : "before the last call")
              << e << d << int(p);
      }
  }
  void suppressionAtteintSeulementLElement() {
    QFETCH(QString, entree);
    QFETCH(bool, dossier);
    QFETCH(int, pas);
    using Pas = platform::detail::Step;
    FenetreElements f;
    TempTree t;
    const QString item = dossier ? t.makeDir("d/element") : t.makeFile("d/element", "choisi");
    if (dossier) t.makeFile("d/element/dedans", "choisi");
    if (!dossier) {
      t.makeFile("dehors", "precieux");
    } else if (pas == int(Pas::RemovalMoveAside)) {
      t.makeDir("dehors");
    } else {
      t.makeFile("dehors/precieux.txt", "precieux");
      t.makeFile("dehors/sous/aussi.txt", "aussi");
    }
    const QByteArray dehors = QFile::encodeName(t.path("dehors"));
    const bool ligne = entree == "FichierEffSelElts";
    if (ligne) f.selectionner({f.ajouter(item)});
    else choix(item);
    // The tree expected once the removal has ended: as the other program
    // left it, with what was moved aside put back under the element's name,
    // or gone when it was the element.
    QMap<QByteArray, QByteArray> attendu;
    platform::detail::setStepHook([&](const platform::detail::StepAt& at) {
      const Pas p = at.step;
      const int fd = at.folderFd;
      const QByteArray& nom = at.name;
      const QByteArray& cote = at.other;
      if (int(p) != pas) return;
      if (p == Pas::RemovalMoveAside) {
        QCOMPARE(::renameat2(fd, nom.constData(), AT_FDCWD, dehors.constData(), RENAME_EXCHANGE), 0);
        attendu = TestSupport::treeState(t.root());
      } else if (dossier) {
        QCOMPARE(::renameat2(fd, cote.constData(), AT_FDCWD, dehors.constData(), RENAME_EXCHANGE), 0);
        for (auto [k, v] : TestSupport::treeState(t.root()).asKeyValueRange())
          attendu.insert(k.startsWith("d/" + cote) ? "d/" + nom + k.mid(2 + cote.size()) : k, v);
      } else {
        QCOMPARE(::renameat(AT_FDCWD, dehors.constData(), fd, nom.constData()), 0);
        attendu = TestSupport::treeState(t.root());
        attendu.remove("d/" + cote);
      }
    });
    Seams::pushMessageAnswer(Localisation::Btn_Supp());
    if (ligne && (dossier || pas != int(Pas::RemovalRemove))) Seams::pushMessageAnswer(Localisation::Btn_Ok());
    QVERIFY(f.commande(entree.toLatin1().constData()));
    QVERIFY(f.attendreFin());
    platform::detail::setStepHook({});
    QVERIFY(!attendu.isEmpty());
    QCOMPARE(TestSupport::treeState(t.root()), attendu);
    if (!dossier && pas == int(Pas::RemovalRemove)) {
      QCOMPARE(TestSupport::readFile(item), QByteArray("precieux"));
      QCOMPARE(f.bips(), 1);  // the question's
      QCOMPARE(f.sons(), QStringList{"Whit"});
      if (ligne) QCOMPARE(f.modele().nbRangees(), 0);
      return;
    }
    QCOMPARE(f.bips(), 2);  // the question's, then the failure's
    QVERIFY(f.sons().isEmpty());
    if (ligne) {
      QCOMPARE(f.modele().nbRangees(), 1);
      QCOMPARE(f.messages().last().message, Localisation::Txt_CertainsEltSelPb());
    }
  }
  // Another program exchanges what was moved aside for an outside item of
  // its kind and takes the element's name: what was aside cannot go back and
  // stays under its private name, which the failure's box names, a line for
  // each, every one (those the box has no room for in its details).
  void suppressionLaisseSousUnNomPrive_data() {
    QTest::addColumn<QString>("entree");
    QTest::addColumn<bool>("dossier");
    QTest::addColumn<int>("elements");
    QTest::newRow("Effacer un Fichier") << "FichierEffFich" << false << 1;
    QTest::newRow("Effacer un Dossier") << "FichierEffDoss" << true << 1;
    QTest::newRow("rows, files and folders") << "FichierEffSelElts" << true << 3;
    QTest::newRow("rows, more than a box shows") << "FichierEffSelElts" << false << 12;
  }
  void suppressionLaisseSousUnNomPrive() {
    QFETCH(QString, entree);
    QFETCH(bool, dossier);
    QFETCH(int, elements);
    using Pas = platform::detail::Step;
    FenetreElements f;
    TempTree t;
    const bool lignes = entree == "FichierEffSelElts";
    std::vector<int> rangees;
    for (int i = 0; i < elements; ++i) {
      // Rows of both kinds, every other one a folder.
      const bool estDossier = dossier && (!lignes || i % 2 == 0);
      const QString n = QString::number(i);
      const QString item = estDossier ? t.makeDir("d/element" + n) : t.makeFile("d/element" + n, "choisi");
      if (estDossier) {
        t.makeFile("d/element" + n + "/dedans", "choisi");
        t.makeFile("dehors" + n + "/precieux", "precieux");
      } else {
        t.makeFile("dehors" + n, "precieux");
      }
      if (lignes) rangees.push_back(f.ajouter(item));
      else choix(item);
    }
    if (lignes) f.selectionner(rangees);
    QStringList laisses;
    platform::detail::setStepHook([&](const platform::detail::StepAt& at) {
      const Pas p = at.step;
      const int fd = at.folderFd;
      const QByteArray& nom = at.name;
      const QByteArray& cote = at.other;
      if (p != Pas::RemovalCheck) return;
      const QByteArray dehors = QFile::encodeName(t.path("dehors" + QString::fromLatin1(nom.mid(7))));
      QCOMPARE(::renameat2(fd, cote.constData(), AT_FDCWD, dehors.constData(), RENAME_EXCHANGE), 0);
      QCOMPARE(::mkdirat(fd, nom.constData(), 0755), 0);
      laisses << t.path("d/") + QFile::decodeName(cote);
    });
    Seams::pushMessageAnswer(Localisation::Btn_Supp());
    Seams::pushMessageAnswer(Localisation::Btn_Ok());
    QVERIFY(f.commande(entree.toLatin1().constData()));
    QVERIFY(f.attendreFin());
    platform::detail::setStepHook({});
    QCOMPARE(laisses.size(), elements);
    QStringList attendues;
    for (const QString& l : laisses) {
      QVERIFY2(QFileInfo::exists(l), qPrintable(l));  // the outside item, whole, under that name
      attendues << "Laissé sous : " + l;
    }
    QCOMPARE(f.messages().size(), 2);
    const Seams::ShownMessage m = f.messages().last();
    if (lignes) {
      QCOMPARE(m.message, Localisation::Txt_CertainsEltSelPb());
      QCOMPARE(m.explanation, attendues.join('\n'));
      QCOMPARE(f.modele().nbRangees(), elements);  // the rows stay
    } else {
      QCOMPARE(m.message, attendues.join('\n'));
    }
    if (!m.details.isEmpty()) QCOMPARE(m.details, Fncts::TexteDialogue(m.message, m.explanation));
    QCOMPARE(m.buttons, QStringList{Localisation::Btn_Ok()});
    QCOMPARE(f.bips(), 2);  // the question's, then the failure's
    QVERIFY(f.sons().isEmpty());
  }


  void suppressionRefuseeOuAnnulee() {
    FenetreElements f;
    TempTree t;
    const QString d = t.makeDir("dossier");
    t.makeFile("dossier/x");
    // Cancelled chooser: no question, no beep, nothing remembered.
    choix(std::nullopt);
    QVERIFY(f.commande("FichierEffDoss"));
    QCOMPARE(f.bips(), 0);
    QVERIFY(f.messages().isEmpty());
    QVERIFY(App::instance()->reglages().DerEltSelect.isEmpty());
    // Declined: one beep, nothing deleted, the element remembered.
    choix(d);
    Seams::pushMessageAnswer(Localisation::Btn_NePasSupp());
    QVERIFY(f.commande("FichierEffDoss"));
    QCOMPARE(f.bips(), 1);
    QVERIFY(!TravailElement::occupe());
    QVERIFY(QFileInfo::exists(d + "/x"));
    QCOMPARE(App::instance()->reglages().DerEltSelect, d);
    QVERIFY(f.sons().isEmpty());
  }

  // ---------------------------------------------------------------- hidden flag

  void drapeauVisible() {
    FenetreElements f;
    TempTree t;
    const QString fich = t.makeFile("doc.txt");
    choix(fich);
    Seams::pushMessageAnswer(Localisation::Btn_Ok());
    QVERIFY(f.commande("FichierVisiblFile"));
    QCOMPARE(f.messages().value(0).message, Localisation::Txt_SurRendreInvisible());
    QVERIFY(platform::isHidden(fich));
    QCOMPARE(f.sons(), QStringList{"Bop"});
    // Declined: nothing changes and nothing sounds.
    choix(fich);
    Seams::pushMessageAnswer(Localisation::Btn_Annuler());
    QVERIFY(f.commande("FichierVisiblFile"));
    QCOMPARE(f.messages().value(1).message, Localisation::Txt_SurRendreVisible());
    QVERIFY(platform::isHidden(fich));
    QCOMPARE(f.sons(), QStringList{"Bop"});
    // A name beginning with "." cannot be shown: one beep.
    const QString point = t.makeFile(".cache");
    choix(point);
    Seams::pushMessageAnswer(Localisation::Btn_Ok());
    QVERIFY(f.commande("FichierVisiblFile"));
    QCOMPARE(f.bips(), 1);
    // Cancelled chooser: no operation at all.
    choix(std::nullopt);
    QVERIFY(f.commande("FichierVisiblDoss"));
    QCOMPARE(f.messages().size(), 3);
    QCOMPARE(App::instance()->reglages().DerEltSelect, QString());  // the switch never sets it
  }

  // A ".hidden" that is a named pipe: the question, then one beep; never a
  // wait for a writer, and the pipe stays as it is.
  void drapeauVisibleListeTube() {
    FenetreElements f;
    TempTree t;
    const QString fich = t.makeFile("d/doc.txt");
    const QByteArray tube = QFile::encodeName(t.path("d/.hidden"));
    QCOMPARE(::mkfifo(tube.constData(), 0644), 0);
    choix(fich);
    Seams::pushMessageAnswer(Localisation::Btn_Ok());
    QVERIFY(f.commande("FichierVisiblFile"));
    QCOMPARE(f.messages().value(0).message, Localisation::Txt_SurRendreInvisible());
    QCOMPARE(f.bips(), 1);
    QVERIFY(f.sons().isEmpty());
    QVERIFY(!platform::isHidden(fich));
    struct stat st;
    QVERIFY(::lstat(tube.constData(), &st) == 0 && S_ISFIFO(st.st_mode));
  }

  // Another program saves its own ".hidden" just as the new list is swapped
  // in, then removes the name: after the beep, a box of its own says where
  // its list stays.
  void drapeauVisibleLaisseSousUnNomPrive() {
    FenetreElements f;
    TempTree t;
    const QString fich = t.makeFile("d/doc.txt");
    t.makeFile("d/.hidden", "autre\n");
    std::atomic<int> fait{0};
    TestSupport::sauverPuisRetirer(".hidden", "le leur\n", fait);
    choix(fich);
    Seams::pushMessageAnswer(Localisation::Btn_Ok());
    Seams::pushMessageAnswer(Localisation::Btn_Ok());
    QVERIFY(f.commande("FichierVisiblFile"));
    platform::detail::setStepHook({});
    if (fait != 2) QSKIP("this file system swaps no names");
    const QStringList laisses = TestSupport::laissesACote(t.path("d"), ".hidden");
    QCOMPARE(laisses.size(), 1);
    QCOMPARE(TestSupport::readFile(laisses[0]), QByteArray("le leur\n"));
    QVERIFY(!platform::isHidden(fich));
    QCOMPARE(f.bips(), 1);
    QVERIFY(f.sons().isEmpty());
    QCOMPARE(f.messages().size(), 2);
    QCOMPARE(f.messages()[1].message, "Laissé sous : " + laisses[0]);
    QCOMPARE(f.messages()[1].buttons, QStringList{Localisation::Btn_Ok()});
  }

  // Qt's choosers leave out names that are not UTF-8: a chooser closed
  // without a choice in a folder that holds such names says so, and names
  // the row command that does the same; elsewhere a cancel stays silent.
  void nomsQueLeSelecteurNeMontrePas_data() {
    QTest::addColumn<QString>("entree");
    QTest::addColumn<bool>("autres");  // such names in the folder
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("commande");
    QTest::newRow("delete a file: the file and the folder") << "FichierEffFich" << true
        << "Ce sélecteur ne peut pas montrer 2 élément(s) de ce dossier : leur nom n'est pas en UTF-8."
        << Localisation::Menu_FichierEffSelElts();
    QTest::newRow("hidden flag of a folder: the folder") << "FichierVisiblDoss" << true
        << "Ce sélecteur ne peut pas montrer 1 élément(s) de ce dossier : leur nom n'est pas en UTF-8."
        << Localisation::Menu_FichierInvVisSelElts();
    QTest::newRow("copy, none there") << "FichierCopiFile" << false << "" << "";
  }
  void nomsQueLeSelecteurNeMontrePas() {
    QFETCH(QString, entree);
    QFETCH(bool, autres);
    QFETCH(QString, message);
    QFETCH(QString, commande);
    FenetreElements f;
    TempTree t;
    const QString d = t.makeDir("d");
    App::instance()->reglages().DerEltSelect = t.makeFile("d/ok.txt");
    if (autres) {
      QVERIFY(TestSupport::makeRawFile(d, "caf\xff.txt", "x"));
      QCOMPARE(::mkdir((QFile::encodeName(d) + "/dos\xfe").constData(), 0755), 0);
      Seams::pushMessageAnswer(Localisation::Btn_Ok());
    }
    choix(std::nullopt);
    QVERIFY(f.commande(entree.toLatin1().constData()));
    QCOMPARE(Seams::shownFileDialogs().value(0).startFolder, d);
    QCOMPARE(f.messages().size(), autres ? 1 : 0);
    if (autres) {
      QCOMPARE(f.messages()[0].message, message);
      QCOMPARE(f.messages()[0].explanation,
               d + "/\n\nAjoutez ce dossier à la liste (« Ajouter Dossier… » ou en le déposant sur la liste), "
                   "sélectionnez leurs rangées, puis choisissez « " + commande + " ».");
      QCOMPARE(f.messages()[0].buttons, QStringList{Localisation::Btn_Ok()});
    }
    QCOMPARE(f.bips(), 0);
    QVERIFY(f.sons().isEmpty());
    QVERIFY(parChemin::deleteTree(t.root()));  // QTemporaryDir cannot remove such names
  }

  // ---------------------------------------------------------------- what was picked

  // The element P/X is picked; while the next box or chooser is open (the
  // confirmation, or the destination chooser), another program puts
  // something else in its place: P moved away and a link to an outside
  // folder put at P, or that outside folder itself (both hold an X), or X
  // moved away and a new X made. The command fails with one beep and the
  // whole tree stays as the swap left it; with no swap it does its work.
  void agitSurLElementChoisi_data() {
    QTest::addColumn<QString>("entree");
    QTest::addColumn<QString>("echange");  // "" (none), "lien", "dossier" or "element"
    for (const CommandesElement::Commande& c : CommandesElement::commandes())
      for (const char* e : {"", "lien", "dossier", "element"})
        QTest::addRow("%s, %s", c.entree, *e ? e : "no swap") << QString::fromLatin1(c.entree) << e;
  }
  void agitSurLElementChoisi() {
    QFETCH(QString, entree);
    QFETCH(QString, echange);
    const auto c = std::find_if(CommandesElement::commandes().begin(), CommandesElement::commandes().end(),
                                [&](const auto& k) { return entree == QLatin1String(k.entree); });
    QVERIFY(c != CommandesElement::commandes().end());
    using enum CommandesElement::Operation;
    FenetreElements f;
    TempTree t;
    const auto element = [&](const QString& x, const QByteArray& contenu) {
      if (!c->dossier) return t.makeFile(x, contenu);
      t.makeFile(x + "/sub/in.txt", contenu);
      return t.path(x);
    };
    const QString x = element("P/X", "choisi");
    element("OTHER/X", "précieux");
    t.makeFile("OTHER/keep.txt", "précieux");
    const QString dest = t.makeDir("dest");

    QMap<QByteArray, QByteArray> avant;
    int dialogues = 0;
    Fncts::setDialogObserver([&] {
      if (++dialogues != 2 || echange.isEmpty()) return;
      if (echange == "element") {
        QVERIFY(QFile::rename(x, x + ".away"));
        element("P/X", "nouveau");
      } else {
        QVERIFY(QFile::rename(t.path("P"), t.path("P.away")));
        if (echange == "lien") t.makeLink("P", t.path("OTHER"));
        else QVERIFY(QFile::rename(t.path("OTHER"), t.path("P")));
      }
      avant = TestSupport::treeState(t.root());
    });
    choix(x);
    if (c->operation == Suppression) Seams::pushMessageAnswer(Localisation::Btn_Supp());
    else if (c->operation == Visibilite) Seams::pushMessageAnswer(Localisation::Btn_Ok());
    else choix(dest);
    QVERIFY(f.commande(c->entree));
    QVERIFY(f.attendreFin());
    QCOMPARE(dialogues, 2);
    const int bipsQuestion = c->operation == Suppression ? 1 : 0;  // the delete beeps before its question

    if (!echange.isEmpty()) {
      QVERIFY(!avant.isEmpty());
      QCOMPARE(TestSupport::treeState(t.root()), avant);
      QCOMPARE(f.bips(), bipsQuestion + 1);
      QVERIFY(f.sons().isEmpty());
      return;
    }
    QCOMPARE(f.bips(), bipsQuestion);
    QCOMPARE(f.sons(), QStringList{c->operation == Suppression ? "Whit" : "Bop"});
    const QString contenu = c->dossier ? "/sub/in.txt" : "";
    switch (c->operation) {
      case Copie: QCOMPARE(TestSupport::readFile(dest + "/X" + contenu), QByteArray("choisi")); break;
      case Suppression: QVERIFY(!QFileInfo::exists(x)); break;
      case Raccourci: QCOMPARE(LiensTest::texteLien(dest + "/X.lnk"), x); break;
      case Lien: QCOMPARE(LiensTest::texteLien(dest + "/X"), x); break;
      case Visibilite: QCOMPARE(TestSupport::readFile(t.path("P/.hidden")), QByteArray("X\n")); break;
    }
    QCOMPARE(TestSupport::readFile(t.path("OTHER/X") + contenu), QByteArray("précieux"));
  }

  // ---------------------------------------------------------------- keys and busy state

  void altOuControle_data() {
    QTest::addColumn<QString>("entree");
    QTest::addColumn<int>("touches");
    QTest::addColumn<bool>("chooser");
    QTest::newRow("copy, Alt") << "FichierCopiFile" << int(Qt::AltModifier) << true;
    QTest::newRow("delete folder, Control") << "FichierEffDoss" << int(Qt::ControlModifier) << true;
    QTest::newRow("alias of a file, Control") << "FichierAliasFich" << int(Qt::ControlModifier) << false;
    QTest::newRow("link of a folder, Alt") << "FichierS_LinkDoss" << int(Qt::AltModifier) << false;
    QTest::newRow("hidden flag of a folder, Alt") << "FichierVisiblDoss" << int(Qt::AltModifier) << false;
  }
  void altOuControle() {
    QFETCH(QString, entree);
    QFETCH(int, touches);
    QFETCH(bool, chooser);
    FenetreElements f;
    Seams::setKeyState(Qt::KeyboardModifiers(touches));
    if (chooser) choix(std::nullopt);
    QVERIFY(f.commande(entree.toLatin1().constData()));
    QCOMPARE(Seams::shownFileDialogs().size(), chooser ? 1 : 0);
    if (!chooser) {
      QCOMPARE(f.messages().size(), 1);
      QCOMPARE(f.messages()[0].icon, -1);  // the plain internal-error box
      QCOMPARE(f.messages()[0].message,
               QString("Error ! Please contact the authors. SelectEltInvisible should only be allowed on Mac."));
    }
    QCOMPARE(f.bips(), 0);
  }

  void occupeLesCommandesNeFontRien() {
    FenetreElements f;
    Fncts::DrapMenu = false;
    for (const CommandesElement::Commande& c : CommandesElement::commandes()) {
      QVERIFY(!f.commande(c.entree));
      QVERIFY(App::instance()->RunMenuHandler(QString::fromLatin1(c.entree)));
    }
    QVERIFY(Seams::shownFileDialogs().isEmpty());
    Fncts::DrapMenu = true;
    // Idle and registered: every one of the fifteen is usable.
    App::instance()->MajEtatCommandes();
    for (const char* n : {"FichierCopiSelElts", "FichierEffSelElts", "FichierAliasSelElts", "FichierS_LinkSelElts",
                          "FichierInvVisSelElts", "FichierCopiFile", "FichierCopiDoss", "FichierEffFich",
                          "FichierEffDoss", "FichierAliasFich", "FichierAliasDoss", "FichierS_LinkFich",
                          "FichierS_LinkDoss", "FichierVisiblFile", "FichierVisiblDoss"})
      QVERIFY2(App::instance()->MenuAction(n)->isEnabled(), n);
  }
};

QTEST_MAIN(TstElementopsMenu)
#include "tst_elementops_menu.moc"
