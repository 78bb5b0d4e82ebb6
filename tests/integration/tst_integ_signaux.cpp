// The end of a session: the real program, started in a process of its own
// (offscreen, its own settings folder), gets SIGTERM, SIGHUP or SIGINT and
// quits as "Quitter" does: the preferences are written and it exits with 0,
// also when the signal comes while the first-launch window waits for the user
// or while a job runs (the job is stopped first). Preferences that cannot be
// written are said on standard error, and the program then exits with 1.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TestSupport.h"

namespace {
const QString kDatas = QStringLiteral("fr.Quenby.Brindlemorrow Datas");
const QString kPrefs = QStringLiteral("Brindlemorrow Prefs.txt");

// One run of the program, with settings and runtime folders of its own.
class Lancement {
 public:
  explicit Lancement(const QByteArray& prefs = {}) {
    QDir().mkpath(config());
    QDir().mkpath(dossiers_.path() + "/run");
    QFile::setPermissions(dossiers_.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!prefs.isEmpty()) {
      QDir().mkpath(config() + "/" + kDatas);
      QFile f(fichierPrefs());
      if (f.open(QIODevice::WriteOnly)) f.write(prefs);
    }
  }
  ~Lancement() {
    if (p_.state() != QProcess::NotRunning) {
      p_.kill();
      p_.waitForFinished(5000);
    }
  }
  QString config() const { return dossiers_.path() + "/config"; }
  QString fichierPrefs() const { return config() + "/" + kDatas + "/" + kPrefs; }

  // Its standard error is kept (erreurs()) instead of passed on.
  bool demarrer(const QStringList& documents = {}, bool garderErreurs = false) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("BM_TEST_SANDBOX");  // the real program: real dialogs, offscreen
    env.insert("XDG_CONFIG_HOME", config());
    env.insert("XDG_RUNTIME_DIR", dossiers_.path() + "/run");
    p_.setProcessEnvironment(env);
    p_.setProcessChannelMode(garderErreurs ? QProcess::ForwardedOutputChannel : QProcess::ForwardedChannels);
    p_.start(QStringLiteral(BM_PROGRAMME), documents);
    return p_.waitForStarted(5000);
  }
  qint64 pid() const { return p_.processId(); }
  QString erreurs() { return QString::fromUtf8(p_.readAllStandardError()); }
  // The program made its data folder: its start-up has begun, and the
  // signals are in its hands.
  bool dossierFait() const { return QFileInfo(config() + "/" + kDatas).isDir(); }
  // A thread of the program by its name (/proc/<pid>/task/*/comm).
  bool filActif(const QByteArray& nom) const {
    const QString taches = QStringLiteral("/proc/%1/task").arg(pid());
    for (const QString& t : QDir(taches).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      QFile f(taches + "/" + t + "/comm");
      if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == nom) return true;
    }
    return false;
  }
  bool signaler(int s) const { return ::kill(pid_t(pid()), s) == 0; }
  bool finir(int ms = 30000) { return p_.waitForFinished(ms); }
  const QProcess& processus() const { return p_; }

 private:
  QTemporaryDir dossiers_;
  QProcess p_;
};

QStringList lignes(const QString& chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}
}  // namespace

class TstIntegSignaux : public QObject {
  Q_OBJECT
 private slots:
  void signaux_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
  }

  // A first launch: the About window and its warning wait for the user; the
  // signal dismisses them, the start-up completes, the settings are written,
  // and the next launch is no first launch.
  void signaux() {
    QFETCH(int, signal);
    Lancement l;
    QVERIFY(l.demarrer());
    QTRY_VERIFY_WITH_TIMEOUT(l.dossierFait(), 20000);
    QVERIFY(l.signaler(signal));
    QVERIFY(l.finir());
    QCOMPARE(l.processus().exitStatus(), QProcess::NormalExit);
    QCOMPARE(l.processus().exitCode(), 0);
    const QStringList p = lignes(l.fichierPrefs());
    QCOMPARE(p.size(), 77);
    QVERIFY(p.first().startsWith("Date Launch :@: "));
  }

  // A drop run of a large folder is under way (its walking thread is seen):
  // it is stopped, then the ordinary quit writes the settings.
  void pendantUnTravail() {
    TestSupport::TempTree t;
    for (int d = 0; d < 20; ++d)
      for (int f = 0; f < 1000; ++f) t.makeFile(QStringLiteral("gros/d%1/f%2.txt").arg(d).arg(f));
    // Not a first launch, no donation reminder, no update check; folders are
    // taken with their contents.
    Lancement l("Deja Envoye Don 03 :@: True\nAuto Check Update :@: False\nContenu Dossiers :@: True\n");
    QVERIFY(l.demarrer({t.path("gros")}));
    // The walk lasts a tenth of a second or so: looked for often.
    QElapsedTimer attente;
    attente.start();
    bool vu = false;
    while (!(vu = l.filActif("ThreadDropElts")) && attente.elapsed() < 20000) QThread::usleep(1000);
    QVERIFY(vu);
    QVERIFY(l.signaler(SIGTERM));
    QVERIFY(l.finir());
    QCOMPARE(l.processus().exitStatus(), QProcess::NormalExit);
    QCOMPARE(l.processus().exitCode(), 0);
    const QStringList p = lignes(l.fichierPrefs());
    QCOMPARE(p.size(), 77);  // written whole, not the three lines it started with
    QVERIFY(p.contains("Deja Envoye Don 03 :@: True"));
  }

  // The preferences file is a link: written through to the user's own file;
  // toward nothing or a FIFO, never written, and the quit says so and fails.
  void prefsEnLien_data() {
    QTest::addColumn<QString>("cible");
    QTest::addColumn<bool>("ecrit");
    QTest::newRow("own file") << "fichier" << true;
    QTest::newRow("nothing") << "absent" << false;
    QTest::newRow("FIFO") << "fifo" << false;
  }
  void prefsEnLien() {
    QFETCH(QString, cible);
    QFETCH(bool, ecrit);
    Lancement l;
    QVERIFY(l.demarrer({}, true));
    QTRY_VERIFY_WITH_TIMEOUT(l.dossierFait(), 20000);
    // Made now: whether the start-up read it or not, the save at the quit
    // meets it.
    const QString lien = l.fichierPrefs();
    const QString vers = l.config() + "/" + cible;
    if (cible == "fichier") {
      QFile f(vers);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("Auto Check Update :@: False\n");
    }
    if (cible == "fifo") QCOMPARE(::mkfifo(QFile::encodeName(vers).constData(), 0600), 0);
    QVERIFY(QFile::link("../" + cible, lien));
    QVERIFY(l.signaler(SIGTERM));
    QVERIFY(l.finir());
    QCOMPARE(l.processus().exitStatus(), QProcess::NormalExit);
    const QString erreurs = l.erreurs();
    QCOMPARE(l.processus().exitCode(), ecrit ? 0 : 1);
    QCOMPARE(erreurs.contains("brindlemorrow : les préférences n'ont pas été enregistrées ("), !ecrit);
    QVERIFY(QFileInfo(lien).isSymLink());
    char lu[256];
    const ssize_t n = ::readlink(QFile::encodeName(lien).constData(), lu, sizeof lu);
    QCOMPARE(QByteArray(lu, n < 0 ? 0 : int(n)), ("../" + cible).toUtf8());
    if (ecrit) {
      QCOMPARE(lignes(vers).size(), 77);
    } else if (cible == "fifo") {
      struct stat st {};
      QVERIFY(::lstat(QFile::encodeName(vers).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    } else {
      QVERIFY(!QFileInfo::exists(vers) && !QFileInfo(vers).isSymLink());
    }
  }
};

QTEST_MAIN(TstIntegSignaux)
#include "tst_integ_signaux.moc"
