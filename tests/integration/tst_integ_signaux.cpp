// The end of a session: the real program, started in a process of its own
// (offscreen, its own settings folder), gets SIGTERM, SIGHUP or SIGINT and
// quits as "Quitter" does: the preferences are written and it exits with 0,
// also while a job runs (the job is stopped first). Before its start-up has
// completed, whichever start-up window waits for the user, it quits at once
// and writes nothing. One of its own files that cannot be written is said on
// standard error, in French, and the program then exits with 1.
#include <QDir>
#include <QDirIterator>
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
#include "util/SortieProgramme.h"

namespace {
const QString kDatas = QStringLiteral("fr.Quenby.Brindlemorrow Datas");
const QString kPrefs = QStringLiteral("Brindlemorrow Prefs.txt");
const QString kPolices = QStringLiteral("FontsList Prefs.txt");
// Not a first launch, no donation reminder, no update check.
const QByteArray kPrefsSansAccueil = "Deja Envoye Don 03 :@: True\nAuto Check Update :@: False\n";

// One run of the program, with settings and runtime folders of its own.
class Lancement {
 public:
  explicit Lancement(const QByteArray& prefs = {}) {
    QDir().mkpath(config());
    QDir().mkpath(dossiers_.path() + "/run");
    QFile::setPermissions(dossiers_.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!prefs.isEmpty()) {
      QDir().mkpath(config() + "/" + kDatas);
      QFile f(fichier(kPrefs));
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
  QString fichier(const QString& nom) const { return config() + "/" + kDatas + "/" + nom; }
  QString fichierPrefs() const { return fichier(kPrefs); }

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
  // A thread of the program by its name (/proc/<pid>/task/*/comm).
  bool filActif(const QByteArray& nom) const {
    const QString taches = QStringLiteral("/proc/%1/task").arg(pid());
    for (const QString& t : QDir(taches).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      QFile f(taches + "/" + t + "/comm");
      if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == nom) return true;
    }
    return false;
  }
  // The program waits for the user: its start-up has begun (it listens for a
  // second launch, and the signals are in its hands), and its interface
  // thread sleeps in its event loop. The first loop it enters is the first
  // start-up window's, or the program's own once the start-up has completed.
  bool attendreBoucle() const {
    const QString serveur = dossiers_.path() + "/run/fr.Quenby.Brindlemorrow";
    QElapsedTimer attente;
    attente.start();
    int dePlus = 0;
    while (attente.elapsed() < 30000) {
      QFile f(QStringLiteral("/proc/%1/wchan").arg(pid()));
      const bool dort = f.open(QIODevice::ReadOnly) && f.readAll().contains("poll");
      // Asleep on several looks in a row: waiting, not passing through.
      dePlus = QFileInfo(serveur).exists() && dort ? dePlus + 1 : 0;
      if (dePlus == 5) return true;
      QThread::msleep(20);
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

// Every item under `dossier`, not followed: its type and a link's target or a
// file's bytes.
QStringList instantane(const QString& dossier) {
  QStringList l;
  QDirIterator it(dossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString c = it.next();
    const QFileInfo i(c);
    QString d = c.mid(dossier.size());
    if (i.isSymLink()) d += " -> " + i.symLinkTarget();
    else if (i.isDir()) d += "/";
    else if (i.isFile()) d += " " + QString::fromLatin1(TestSupport::readFile(c).toHex());
    l << d;
  }
  l.sort();
  return l;
}

QString ligne(const QString& modele, const QString& chemin, const QString& raison) {
  QString t = modele;
  t.replace(t.indexOf(QStringLiteral("¿%")), 2, chemin);
  t.replace(t.indexOf(QStringLiteral("¿%")), 2, raison);
  return t;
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

  // Once the start-up has completed: the settings are written whole.
  void signaux() {
    QFETCH(int, signal);
    Lancement l(kPrefsSansAccueil);
    QVERIFY(l.demarrer());
    QVERIFY(l.attendreBoucle());
    QVERIFY(l.signaler(signal));
    QVERIFY(l.finir());
    QCOMPARE(l.processus().exitStatus(), QProcess::NormalExit);
    QCOMPARE(l.processus().exitCode(), 0);
    const QStringList p = lignes(l.fichierPrefs());
    QCOMPARE(p.size(), 77);
    QVERIFY(p.first().startsWith("Date Launch :@: "));
    QVERIFY(p.contains("Deja Envoye Don 03 :@: True"));
  }

  // A start-up window waits for the user when the signal comes: the start-up
  // goes no further (no other window waits after it) and the program exits
  // at once, having written nothing.
  void pendantLeDemarrage_data() {
    QTest::addColumn<QString>("cas");
    QTest::newRow("read error: preferences a link to a folder") << "dossier";
    QTest::newRow("read error: preferences a link to a FIFO") << "fifo";
    QTest::newRow("first launch: About, then the warning") << "premier";
    QTest::newRow("donation reminder") << "don";
    QTest::newRow("extension editor") << "extensions";
  }
  void pendantLeDemarrage() {
    QFETCH(QString, cas);
    QByteArray prefs;
    if (cas == "don") prefs = "Auto Check Update :@: False\n";
    // "jpg" lacks its dot: the table fails the start-up check.
    if (cas == "extensions")
      prefs = kPrefsSansAccueil + "Tab Ext :@: .txt\tjpg\nTab Type :@: TEXT\tJPEG\nTab Creat :@: ttxt\tJVWR\n";
    Lancement l(prefs);
    if (cas == "dossier" || cas == "fifo") {
      QVERIFY(QDir().mkpath(l.config() + "/" + kDatas));
      const QString vers = l.config() + "/ailleurs";
      if (cas == "dossier") QVERIFY(QDir().mkpath(vers));
      else QCOMPARE(::mkfifo(QFile::encodeName(vers).constData(), 0600), 0);
      QVERIFY(QFile::link("../ailleurs", l.fichierPrefs()));
    }
    QVERIFY(l.demarrer({}, true));
    QVERIFY(l.attendreBoucle());
    const QStringList avant = instantane(l.config());
    QVERIFY(l.signaler(SIGTERM));
    QVERIFY(l.finir());
    QCOMPARE(l.processus().exitStatus(), QProcess::NormalExit);
    QCOMPARE(l.processus().exitCode(), 0);
    QCOMPARE(instantane(l.config()), avant);
    QVERIFY(!l.erreurs().contains("brindlemorrow "));
  }

  // A drop run of a large folder is under way (its walking thread is seen):
  // it is stopped, then the ordinary quit writes the settings.
  void pendantUnTravail() {
    TestSupport::TempTree t;
    for (int d = 0; d < 20; ++d)
      for (int f = 0; f < 1000; ++f) t.makeFile(QStringLiteral("gros/d%1/f%2.txt").arg(d).arg(f));
    // Folders are taken with their contents.
    Lancement l(kPrefsSansAccueil + "Contenu Dossiers :@: True\n");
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

  // The preferences file or the font list is a link, made once the start-up
  // has completed: written through to the user's own file; toward nothing or
  // a FIFO, never written, and the quit says so in French and fails.
  void fichiersEnLien_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("cible");
    QTest::addColumn<QString>("raison");  // empty: written
    for (const QString& nom : {kPrefs, kPolices}) {
      const char* quoi = nom == kPrefs ? "preferences" : "font list";
      QTest::addRow("%s, own file", quoi) << nom << "fichier" << "";
      QTest::addRow("%s, nothing", quoi)
          << nom << "absent" << QStringLiteral("le lien symbolique ne mène nulle part, ou le dossier n'existe pas");
      QTest::addRow("%s, FIFO", quoi) << nom << "fifo" << QStringLiteral("ce n'est pas un fichier ordinaire");
    }
  }
  void fichiersEnLien() {
    QFETCH(QString, nom);
    QFETCH(QString, cible);
    QFETCH(QString, raison);
    const bool ecrit = raison.isEmpty();
    Lancement l(kPrefsSansAccueil);
    QVERIFY(l.demarrer({}, true));
    QVERIFY(l.attendreBoucle());
    const QString lien = l.fichier(nom);
    const QString vers = l.config() + "/" + cible;
    if (cible == "fichier") {
      QFile f(vers);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("Auto Check Update :@: False\n");
    }
    if (cible == "fifo") QCOMPARE(::mkfifo(QFile::encodeName(vers).constData(), 0600), 0);
    QFile::remove(lien);
    QVERIFY(QFile::link("../" + cible, lien));
    QVERIFY(l.signaler(SIGTERM));
    QVERIFY(l.finir());
    QCOMPARE(l.processus().exitStatus(), QProcess::NormalExit);
    QCOMPARE(l.processus().exitCode(), ecrit ? 0 : 1);
    // The program's own lines, apart from the platform's notes.
    const QStringList dites = l.erreurs().split('\n').filter(QRegularExpression("^brindlemorrow "));
    const QString modele = SortieProgramme::modeleNonEnregistre(nom == kPrefs ? SortieProgramme::FichierPropre::Preferences
                                                                              : SortieProgramme::FichierPropre::Polices);
    QCOMPARE(dites, ecrit ? QStringList() : QStringList{ligne(modele, lien, raison)});
    QVERIFY(QFileInfo(lien).isSymLink());
    char lu[256];
    const ssize_t n = ::readlink(QFile::encodeName(lien).constData(), lu, sizeof lu);
    QCOMPARE(QByteArray(lu, n < 0 ? 0 : int(n)), ("../" + cible).toUtf8());
    // The other file is written as usual.
    if (nom == kPolices) QCOMPARE(lignes(l.fichierPrefs()).size(), 77);
    if (ecrit) {
      QCOMPARE(lignes(vers).size(), nom == kPrefs ? 77 : 1);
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
