// Start-up with an unsound extension table in the preferences file: the
// extension table editor opens; a table fixed there lets the program run
// (and the fixed table is what it saves when it quits), a cancelled editor
// makes the program quit without touching the file. A pipe in the file's
// place, there from the start or put there once the file was looked at, is
// a file that cannot be read: the start-up goes on. Every start-up needs a
// fresh process: this test runs itself as the program, once per scenario.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>
#include <QtTest>
#include <sys/stat.h>

#include "app/App.h"
#include "demarrage/Demarrage.h"
#include "mainwindow/WinMain.h"
#include "platform/Seams.h"
#include "platform/TestSteps.h"
#include "prefs/PrefsFichier.h"
#include "tests/support/TestSupportGui.h"
#include "texts/Localisation.h"
#include "util/DataFolder.h"
#include "util/FnctsFlags.h"
#include "widgets/Dialogs.h"

namespace {

constexpr char kScenario[] = "--scenario-demarrage";

QString fichierPrefs() {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return QDir(config).filePath(QString::fromLatin1(Fncts::kNomDossierDatas) + QLatin1Char('/') +
                               PrefsFichier::NomFichier);
}

// The value of one key of the preferences file ("Key :@: value").
QString valeurPrefs(const QByteArray& contenu, const QString& cle) {
  for (const QString& l : QString::fromUtf8(contenu).split(QLatin1Char('\n')))
    if (l.startsWith(cle + QStringLiteral(" :@: "))) return l.mid(cle.size() + 5).remove(QLatin1Char('\r'));
  return QStringLiteral("<absent>");
}

// The program, started as main() starts it; the editor is answered as the
// scenario says. Reports on stdout, one "name value" line each.
int scenario(int argc, char** argv, const QString& nom) {
  int argcQt = 1;
  QApplication app(argcQt, argv);
  Q_UNUSED(argc);
  Fncts::InstallGuiHooks();
  Seams::installSoundSink();
  QTextStream sortie(stdout);
  int editeur = 0;
  int lignes = -1;
  TestSupport::pendantModale(QStringLiteral("WinExt"), [&](QWidget& w) {
    ++editeur;
    auto* l = w.findChild<QTableWidget*>(QStringLiteral("ListBoxTabExt"));
    lignes = l ? l->rowCount() : -1;
    if (nom == QLatin1String("corrige")) {
      for (int r = 0; l && r < l->rowCount(); ++r)
        if (l->item(r, 0)->text() == QLatin1String("jpg")) l->item(r, 0)->setText(QStringLiteral(".jpg"));
      w.findChild<QPushButton*>(QStringLiteral("PushButtValFerme"))->click();
    } else {
      w.findChild<QPushButton*>(QStringLiteral("PushButtAnnuler"))->click();
    }
  });
  if (nom == QLatin1String("annule")) Seams::pushMessageAnswer(Localisation::Btn_Quit());
  const QByteArray prefs = QFile::encodeName(fichierPrefs());
  if (nom == QLatin1String("fifo")) {
    QFile::remove(fichierPrefs());
    if (::mkfifo(prefs.constData(), 0600) != 0) return 4;
  }
  int echanges = 0;
  if (nom == QLatin1String("fifo-apres")) {
    platform::detail::setStepHook(platform::detail::Step::RegularFileOpen, [&](const platform::detail::StepAt& at) {
      if (at.name != PrefsFichier::NomFichier.toUtf8() || echanges++ > 0) return;
      QFile::rename(fichierPrefs(), fichierPrefs() + QStringLiteral(".vu"));
      ::mkfifo(prefs.constData(), 0600);
    });
  }
  // A file that cannot be read is a first launch's: the warning after the About window.
  if (nom.startsWith(QLatin1String("fifo"))) Seams::pushMessageAnswer(QStringLiteral("Ok"));
  // A start-up that hangs ends the run with its own code.
  QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(3); });

  const Demarrage::Programme p = Demarrage::demarrer({});
  // As after a first launch, the About window shows; the start-up goes on once it is closed.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("WinInfos") && w->isVisible())
      if (auto* b = w->findChild<QPushButton*>(QStringLiteral("PushButtFermer"))) b->click();
  sortie << "editeur " << editeur << "\n";
  sortie << "lignes " << lignes << "\n";
  sortie << "demarre " << int(Fncts::AinitProg) << "\n";
  int quitter = 0;
  for (const Seams::ShownMessage& m : Seams::shownMessages())
    if (m.message == Localisation::Txt_ApplicVaQuitter()) ++quitter;
  sortie << "avis " << quitter << "\n";
  sortie << "table " << App::instance()->reglages().TabExt.join(QLatin1Char(',')) << "\n";
  int lecture = 0;
  for (const Seams::ShownMessage& m : Seams::shownMessages())
    if (m.message.contains(QLatin1String("problem while reading file"))) ++lecture;
  sortie << "lecture " << lecture << "\n";
  sortie << "echanges " << echanges << "\n";
  sortie.flush();
  // A program that runs is quit by the user's way: its window closed.
  if (Fncts::AinitProg) QTimer::singleShot(0, p.winMain, [w = p.winMain] { w->close(); });
  const int code = app.exec();
  sortie << "fin " << code << "\n";
  return code;
}

}  // namespace

class TstIntegDemarrage : public QObject {
  Q_OBJECT

  QByteArray prefsDeDepart_;

  // Runs one start-up; its report lines by name.
  QMap<QString, QString> lancer(const QString& nom) {
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kScenario), nom});
    if (!p.waitForFinished(90000)) p.kill();
    const QByteArray erreurs = p.readAllStandardError();
    if (!erreurs.isEmpty()) qInfo("%s", erreurs.constData());
    QMap<QString, QString> r;
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
      const qsizetype blanc = l.indexOf(QLatin1Char(' '));
      if (blanc > 0) r.insert(l.left(blanc), l.mid(blanc + 1));
    }
    r.insert(QStringLiteral("code"), QString::number(p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1));
    return r;
  }

 private slots:
  void init() {
    // ".txt" is sound, "jpg" lacks its dot: the table fails the start-up check.
    prefsDeDepart_ = QByteArray("Deja Envoye Don 03 :@: True\n"
                                "Auto Check Update :@: False\n"
                                "Tab Ext :@: .txt\tjpg\n"
                                "Tab Type :@: TEXT\tJPEG\n"
                                "Tab Creat :@: ttxt\tJVWR\n");
    const QString f = fichierPrefs();
    QVERIFY(QDir().mkpath(QFileInfo(f).path()));
    QFile::remove(f);  // a pipe left by a test before: opened to be written, it would wait
    QFile h(f);
    QVERIFY(h.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(h.write(prefsDeDepart_), prefsDeDepart_.size());
  }

  void editeurCorrigePuisLeProgrammeTourne() {
    const QMap<QString, QString> r = lancer(QStringLiteral("corrige"));
    QCOMPARE(r.value("editeur"), QString("1"));
    QCOMPARE(r.value("lignes"), QString("2"));
    QCOMPARE(r.value("demarre"), QString("1"));
    QCOMPARE(r.value("avis"), QString("0"));
    QCOMPARE(r.value("table"), QString(".jpg,.txt"));
    // It ran until its window was closed, and saved the fixed table then.
    QCOMPARE(r.value("code"), QString("0"));
    QCOMPARE(r.value("fin"), QString("0"));
    QFile h(fichierPrefs());
    QVERIFY(h.open(QIODevice::ReadOnly));
    const QByteArray ecrit = h.readAll();
    QCOMPARE(valeurPrefs(ecrit, "Tab Ext"), QString(".jpg\t.txt"));
    QCOMPARE(valeurPrefs(ecrit, "Tab Type"), QString("JPEG\tTEXT"));
    QCOMPARE(valeurPrefs(ecrit, "Tab Creat"), QString("JVWR\tttxt"));
  }

  void editeurAnnulePuisLeProgrammeQuitte() {
    const QMap<QString, QString> r = lancer(QStringLiteral("annule"));
    QCOMPARE(r.value("editeur"), QString("1"));
    QCOMPARE(r.value("demarre"), QString("0"));
    QCOMPARE(r.value("avis"), QString("1"));
    // The program quit by itself; the file is as it was.
    QCOMPARE(r.value("code"), QString("0"));
    QCOMPARE(r.value("fin"), QString("0"));
    QFile h(fichierPrefs());
    QVERIFY(h.open(QIODevice::ReadOnly));
    QCOMPARE(h.readAll(), prefsDeDepart_);
  }

  // The program starts as after a file that cannot be read (the defaults, the
  // message), never waiting for a writer; its quit leaves the pipe alone.
  void tuyauALaPlaceDuFichier_data() {
    QTest::addColumn<QString>("scenario");
    QTest::newRow("there from the start") << "fifo";
    QTest::newRow("put there after the look") << "fifo-apres";
  }
  void tuyauALaPlaceDuFichier() {
    QFETCH(QString, scenario);
    const QMap<QString, QString> r = lancer(scenario);
    QCOMPARE(r.value("demarre"), QString("1"));
    QCOMPARE(r.value("lecture"), QString("1"));
    QCOMPARE(r.value("echanges"), QString(scenario == "fifo" ? "0" : "1"));
    QCOMPARE(r.value("editeur"), QString("0"));
    QCOMPARE(r.value("code"), QString("0"));
    QCOMPARE(r.value("fin"), QString("0"));
    QVERIFY(QFileInfo(fichierPrefs()).exists() && !QFileInfo(fichierPrefs()).isFile());
    QFile::remove(fichierPrefs());
  }
};

int main(int argc, char** argv) {
  if (argc > 2 && qstrcmp(argv[1], kScenario) == 0) return scenario(argc, argv, QString::fromLocal8Bit(argv[2]));
  QApplication app(argc, argv);
  TstIntegDemarrage t;
  return QTest::qExec(&t, argc, argv);
}

#include "tst_integ_demarrage.moc"
