// The end of a session: the real program, started in a process of its own
// (its own settings folder), gets SIGTERM, SIGHUP or SIGINT, or the session
// manager's request at logout, and quits as "Quitter" does: the preferences
// are written and it exits with 0, also while a job runs (the job is stopped
// first, and the box that ends a stopped pass, nobody answering, changes no
// option). Before its start-up has completed, whichever start-up window
// waits for the user, it quits at once and writes nothing. One of its own
// files that cannot be written is said on standard error, in French, and the
// program then exits with 1. A signal ignored when it was started stays
// ignored. A session save that is not the session's end writes the
// preferences and leaves the program as it was; at the session's end they
// are written before the program answers the save, which a manager may
// follow with a kill. Every route to a quit while a pass runs (a close of
// the main window, the quit key in it, in its question or in the cleaner,
// "Fichier → Quitter"), in any order, keeps the window: one question, one
// beep for each refused close (a quit key typed as the question opens,
// before it has the keyboard, included), the answer applied, and the
// program still quits by a signal. At rest with a modal window open, each
// route is refused with one beep too.
//
// The program tells where it stands on a socket the test hands it
// (platform/TemoinTest.h) and waits there for the test's go: each signal is
// sent at a known point, on any machine, however loaded.
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <functional>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "GestionnaireSession.h"
#include "tests/support/BureauX.h"
#include "tests/support/TestSupport.h"
#include "texts/Localisation.h"
#include "util/SortieProgramme.h"

namespace {
const QString kDatas = QStringLiteral("fr.Quenby.Brindlemorrow Datas");
const QString kPrefs = QStringLiteral("Brindlemorrow Prefs.txt");
const QString kPolices = QStringLiteral("FontsList Prefs.txt");
// Not a first launch, no donation reminder, no update check.
const QByteArray kPrefsSansAccueil = "Deja Envoye Don 03 :@: True\nAuto Check Update :@: False\n";
// The longest a step may take on a loaded machine before the test gives up.
constexpr int kBorneMs = 120000;
// The session manager's "die", in the tables of signals.
constexpr int kFinDeSession = -1;
// The renaming options of the passes below, as the preferences file holds
// them (never reset: mode 0).
const QByteArray kOptions =
    "Reset Reglages :@: 0\nEffacer Texte :@: True\nEdField RechTexte :@: f\nEdField RemplTexte :@: g\n"
    "Prefixer :@: True\nEdField Prefix :@: Z-\nEpurer Web :@: True\nCasse Nom :@: 1\n";
// The files of those passes.
constexpr int kFichiers = 3000;

// One end of a socket pair, the other handed to the program.
class Canal {
 public:
  Canal() {
    int paire[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, paire) != 0) return;
    test_ = paire[0];
    programme_ = paire[1];
  }
  ~Canal() {
    for (int fd : {test_, programme_})
      if (fd >= 0) ::close(fd);
  }
  Canal(const Canal&) = delete;
  Canal& operator=(const Canal&) = delete;

  int fd() const { return test_; }
  int fdProgramme() const { return programme_; }
  // Once the program has it: the test's end alone stays here.
  void lacher() {
    if (programme_ >= 0) ::close(programme_);
    programme_ = -1;
  }
  bool envoyer(const QByteArray& donnees) const {
    return ::send(test_, donnees.constData(), size_t(donnees.size()), MSG_NOSIGNAL) == donnees.size();
  }
  // The complete lines that came (false: the other end is closed).
  bool lire(QList<QByteArray>& lignes) {
    char tampon[512];
    const ssize_t n = ::recv(test_, tampon, sizeof tampon, MSG_DONTWAIT);
    if (n == 0) return false;
    if (n > 0) recu_.append(tampon, int(n));
    for (qsizetype fin; (fin = recu_.indexOf('\n')) >= 0;) {
      lignes << recu_.left(fin);
      recu_.remove(0, fin + 1);
    }
    return true;
  }

 private:
  int test_ = -1;
  int programme_ = -1;
  QByteArray recu_;
};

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
      p_.waitForFinished(kBorneMs);
    }
  }
  QString config() const { return dossiers_.path() + "/config"; }
  QString fichier(const QString& nom) const { return config() + "/" + kDatas + "/" + nom; }
  QString fichierPrefs() const { return fichier(kPrefs); }

  // What the test sets before demarrer().
  bool garderErreurs = false;                // its standard error kept (erreurs()), not passed on
  int signalIgnore = 0;                      // a signal ignored from its launch, as nohup does
  bool pilote = false;                       // the program with the benchmark's control
  QByteArray gestionnaireSession;            // SESSION_MANAGER, on the real display

  bool demarrer(const QStringList& documents = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("BM_TEST_SANDBOX");  // the real program: real dialogs
    env.insert("XDG_CONFIG_HOME", config());
    env.insert("XDG_RUNTIME_DIR", dossiers_.path() + "/run");
    env.insert("BM_TEST_TEMOIN_FD", QString::number(temoin_.fdProgramme()));
    if (pilote) env.insert("BM_BANC_FD", QString::number(banc_.fdProgramme()));
    if (!gestionnaireSession.isEmpty()) {
      env.insert("SESSION_MANAGER", QString::fromLatin1(gestionnaireSession));
      env.insert("ICEAUTHORITY", dossiers_.path() + "/ICEauthority");
    }
    p_.setProcessEnvironment(env);
    p_.setProcessChannelMode(garderErreurs ? QProcess::ForwardedOutputChannel : QProcess::ForwardedChannels);
    // In the child, before the program runs: its ends of the sockets kept
    // across exec, and the signal ignored as the launcher asked.
    const int garder[] = {temoin_.fdProgramme(), pilote ? banc_.fdProgramme() : -1};
    const int ignore = signalIgnore;
    p_.setChildProcessModifier([garder, ignore] {
      for (int fd : garder)
        if (fd >= 0) ::fcntl(fd, F_SETFD, 0);
      if (ignore) ::signal(ignore, SIG_IGN);
    });
    p_.start(QString::fromUtf8(pilote ? BM_PILOTE : BM_PROGRAMME), documents);
    const bool parti = p_.waitForStarted(kBorneMs);
    temoin_.lacher();
    banc_.lacher();
    return parti;
  }
  qint64 pid() const { return p_.processId(); }
  QString erreurs() { return QString::fromUtf8(p_.readAllStandardError()); }

  // Waits until the program says a line starting with `mot` and leaves it
  // waiting there (repondre() lets it go on). Every other line is answered at
  // once. False when the program ended first, or after the bound.
  bool attendre(const QByteArray& mot) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < kBorneMs && ouvert_)
      if (regarder(mot, 100)) return true;
    return false;
  }
  // The program waiting at the line attendre() found goes on.
  bool repondre() {
    if (attente_.isEmpty()) return true;
    attente_.clear();
    return temoin_.envoyer("\n");
  }
  // The benchmark's control (pilote): waits for its next "repos" (with
  // `rangees` rows, unless negative): the program idle, the list complete
  // and previewed or a pass ended.
  bool attendreRepos(int rangees = -1) {
    const QByteArray repos = rangees < 0 ? QByteArray("repos ") : "repos " + QByteArray::number(rangees) + ' ';
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < kBorneMs && ouvert_) {
      for (; bancLus_ < bancDits_.size(); ++bancLus_)
        if (bancDits_[bancLus_].startsWith(repos)) {
          ++bancLus_;
          return true;
        }
      regarder({}, 100);
    }
    return false;
  }
  // Waits until `condition` holds, answering what the program says. False
  // when the program ended first, or after the bound.
  bool attendreQue(const std::function<bool()>& condition) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
      if (t.elapsed() >= kBorneMs || p_.state() == QProcess::NotRunning) return condition();
      if (ouvert_) regarder({}, 50);
      else p_.waitForFinished(50);
    }
    return true;
  }
  bool commander(const QByteArray& ligne) { return banc_.envoyer(ligne + '\n'); }
  // What the benchmark's control said so far is past: attendreRepos() waits
  // for a later "repos".
  void passerRepos() { bancLus_ = bancDits_.size(); }
  // What the benchmark's control said last (for a failure's message).
  QByteArray dernierRepos() const { return bancDits_.isEmpty() ? QByteArray("nothing") : bancDits_.last(); }

  bool signaler(int s) const { return ::kill(pid_t(pid()), s) == 0; }
  // Lets the program go on and waits for its end, answering what it says.
  bool finir() {
    repondre();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < kBorneMs) {
      if (p_.waitForFinished(50)) return true;
      regarder({}, 50);
    }
    return false;
  }
  // The lines the program said on the test's socket, in order.
  const QList<QByteArray>& dits() const { return dits_; }
  const QProcess& processus() const { return p_; }

 private:
  // One look (up to `ms`) at what the program said: each line kept, and
  // answered at once unless it starts with `mot` (not empty): then the
  // program waits there, and true.
  bool regarder(const QByteArray& mot, int ms) {
    pollfd p[] = {{temoin_.fd(), POLLIN, 0}, {banc_.fd(), POLLIN, 0}};
    ::poll(p, pilote ? 2 : 1, ouvert_ ? ms : 0);
    if (pilote) banc_.lire(bancDits_);
    QList<QByteArray> lignes;
    if (ouvert_) ouvert_ = temoin_.lire(lignes);
    for (const QByteArray& l : std::as_const(lignes)) {
      dits_ << l;
      if (attente_.isEmpty() && !mot.isEmpty() && l.startsWith(mot)) attente_ = l;
      else temoin_.envoyer("\n");
    }
    return !attente_.isEmpty();
  }

  QTemporaryDir dossiers_;
  QProcess p_;
  Canal temoin_;
  Canal banc_;
  QByteArray attente_;  // the line the program waits at
  bool ouvert_ = true;   // the program's end of the socket is open
  QList<QByteArray> dits_;
  QList<QByteArray> bancDits_;
  qsizetype bancLus_ = 0;  // the lines attendreRepos() has gone past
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

void tableDesSignaux(bool finDeSession) {
  QTest::addColumn<int>("signal");
  QTest::newRow("SIGTERM") << int(SIGTERM);
  QTest::newRow("SIGHUP") << int(SIGHUP);
  QTest::newRow("SIGINT") << int(SIGINT);
  if (finDeSession) QTest::newRow("the session manager's die") << kFinDeSession;
}

// Where a pass stands when the test acts.
enum class Moment {
  Passe,  // it has begun
  Boite,  // it was stopped, and its end box is about to wait for an answer
};

QByteArray prefsDePasse() { return kPrefsSansAccueil + "Contenu Dossiers :@: True\n" + kOptions; }

// The test's session manager, on the real display; null when the case skips
// or fails.
std::unique_ptr<GestionnaireSession> gestionnaire() {
  if (qEnvironmentVariableIsEmpty("BM_TEST_X11")) {
    QTest::qSkip("needs a real display (the session protocol runs over X)", __FILE__, __LINE__);
    return nullptr;
  }
  auto session = std::make_unique<GestionnaireSession>();
  if (session->adresse().isEmpty()) {
    QTest::qFail("the test's session manager could not listen", __FILE__, __LINE__);
    return nullptr;
  }
  return session;
}

// Starts the program (prefsDePasse(), the client of `session` when there is
// one) on kFichiers files under `t`, has it start a pass with the options,
// and leaves it waiting at `moment` (the stop is clicked before the pass
// goes on: it comes at the pass's first check).
void amener(TestSupport::TempTree& t, Lancement& l, GestionnaireSession* session, Moment moment) {
  for (int f = 0; f < kFichiers; ++f) t.makeFile(QStringLiteral("lot/f%1.txt").arg(f, 4, 10, QLatin1Char('0')));
  l.pilote = true;
  if (session) l.gestionnaireSession = session->adresse();
  QVERIFY(l.demarrer({t.path("lot")}));
  QVERIFY2(l.attendreRepos(kFichiers + 1), l.dernierRepos().constData());  // the folder too
  if (session) QCOMPARE(session->inscrits(), 1);
  QVERIFY(l.commander("traiter"));
  QVERIFY(l.attendre("travail"));
  l.passerRepos();  // said before the pass
  if (moment == Moment::Boite) {
    QVERIFY(l.commander("traiter"));  // now "Arrêter"
    QVERIFY(l.repondre());
    QVERIFY(l.attendre("attente"));
  }
}

// A run of the program under the test's session manager, brought to
// `moment` (amener()); `pret` once it is there (otherwise the case has
// skipped or failed).
struct EnSession {
  explicit EnSession(Moment moment) {
    if (!session) return;
    amener(t, l, session.get(), moment);
    pret = !QTest::currentTestFailed();
  }
  std::unique_ptr<GestionnaireSession> session = gestionnaire();
  TestSupport::TempTree t;
  Lancement l{prefsDePasse()};
  bool pret = false;
};

// The files under `t` still under the names they were made with.
int restants(const TestSupport::TempTree& t) {
  static const QRegularExpression premier(QStringLiteral("^f\\d{4}\\.txt$"));
  int n = 0;
  QDirIterator it(t.root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext())
    if (premier.match(it.nextFileInfo().fileName()).hasMatch()) ++n;
  return n;
}

// The preferences file written whole, with the options of the pass.
void verifierOptions(const Lancement& l) {
  const QStringList p = lignes(l.fichierPrefs());
  QCOMPARE(p.size(), 77);
  for (const QByteArray& o : kOptions.split('\n'))
    if (!o.isEmpty()) QVERIFY2(p.contains(QString::fromUtf8(o)), o.constData());
}

// The program, let go on, ends as "Quitter" ends it: it exits with 0, the
// preferences written with the options of the pass.
void finiCommeQuitter(Lancement& l) {
  QVERIFY(l.finir());
  QCOMPARE(l.processus().exitStatus(), QProcess::NormalExit);
  QCOMPARE(l.processus().exitCode(), 0);
  verifierOptions(l);
}

// The routes to a quit a person takes during a pass: a close of the main
// window, as the title bar's button or a pager asks the window manager
// (_NET_CLOSE_WINDOW), or the request the window manager then sends
// (WM_DELETE_WINDOW), sent directly; the quit key typed in the main window,
// in the box that asks, or in the cleaner; "Fichier → Quitter".
enum class Voie { TitreFenetre, Fermeture, CtrlQ, CtrlQBoite, CtrlQNettoyeur, MenuQuitter, Aucune };
// When the second route comes: right behind the first, before the program
// takes either (a double click); while the program is about to show its
// question; once the question shows, with the keyboard's focus.
enum class Quand { Aussitot, AOuverture, Montree };

// The main window and the cleaner of the program, once the window manager
// shows them (0: not shown).
struct Fenetres {
  std::uint32_t principale = 0;
  std::uint32_t nettoyeur = 0;
};
Fenetres fenetres(Lancement& l, int nombre) {
  QList<std::uint32_t> f;
  Fenetres r;
  if (!l.attendreQue([&] { return (f = BureauX::ordinaires(l.pid())).size() == nombre; })) return r;
  for (std::uint32_t id : std::as_const(f)) (BureauX::titre(id) == "Brindlemorrow" ? r.principale : r.nettoyeur) = id;
  return r;
}

// Brings `fenetre` forward with the keyboard's focus (the program may wait
// meanwhile: the window manager gives the focus without it).
bool activer(Lancement& l, std::uint32_t fenetre) {
  BureauX::activer(fenetre);
  return l.attendreQue([fenetre] { return BureauX::active() == fenetre; });
}

// Takes route `voie` (for the keys, the window typed in given the focus first).
void prendre(Lancement& l, const Fenetres& f, Voie voie, std::uint32_t boite = 0) {
  constexpr std::uint32_t q = 0x71, controle = 4;  // keysym "q", the Control mask
  switch (voie) {
    case Voie::TitreFenetre:
      QVERIFY(BureauX::demanderFermeture(f.principale));
      break;
    case Voie::Fermeture:
      BureauX::envoyerFermeture(f.principale);
      break;
    case Voie::CtrlQ:
    case Voie::CtrlQBoite:
    case Voie::CtrlQNettoyeur: {
      const std::uint32_t dans = voie == Voie::CtrlQ ? f.principale : voie == Voie::CtrlQBoite ? boite : f.nettoyeur;
      QVERIFY(activer(l, dans));
      BureauX::taper(dans, q, controle);
      break;
    }
    case Voie::MenuQuitter:
      QVERIFY(l.commander("menu FichierQuitter"));
      break;
    case Voie::Aucune:
      break;
  }
}

// The beeps and the boxes the program announced after its pass began.
QList<QByteArray> bipsEtBoites(const Lancement& l) {
  QList<QByteArray> mots;
  bool passe = false;
  for (const QByteArray& d : l.dits()) {
    if (d == "travail") passe = true;
    else if (passe && (d == "bip" || d == "attente")) mots << d;
  }
  return mots;
}
}  // namespace

class TstIntegSignaux : public QObject {
  Q_OBJECT
 private slots:
  void signaux_data() { tableDesSignaux(false); }

  // Once the start-up has completed: the settings are written whole.
  void signaux() {
    QFETCH(int, signal);
    Lancement l(kPrefsSansAccueil);
    QVERIFY(l.demarrer());
    QVERIFY(l.attendre("pret"));
    QVERIFY(l.signaler(signal));
    QVERIFY(l.finir());
    QCOMPARE(l.processus().exitStatus(), QProcess::NormalExit);
    QCOMPARE(l.processus().exitCode(), 0);
    const QStringList p = lignes(l.fichierPrefs());
    QCOMPARE(p.size(), 77);
    QVERIFY(p.first().startsWith("Date Launch :@: "));
    QVERIFY(p.contains("Deja Envoye Don 03 :@: True"));
  }

  // A processing pass with options set runs when the quit comes: it is
  // stopped, and its end box ("Réinitialiser les réglages" is its cancel
  // button), answered by nobody, resets nothing: the quit saves every option.
  void passeArretee_data() { tableDesSignaux(true); }
  void passeArretee() {
    QFETCH(int, signal);
    std::unique_ptr<GestionnaireSession> session;
    if (signal == kFinDeSession) {
      session = gestionnaire();
      if (!session) return;
    }
    TestSupport::TempTree t;
    Lancement l(prefsDePasse());
    amener(t, l, session.get(), Moment::Passe);
    if (QTest::currentTestFailed()) return;
    // The die alone, sent while the program waits, as a signal is: the save
    // that comes before it at a logout takes a round trip, during which the
    // pass may end (finDeSession() covers the save and the die).
    if (session) QVERIFY(session->mourir());
    else QVERIFY(l.signaler(signal));
    QVERIFY(l.finir());
    QCOMPARE(l.processus().exitStatus(), QProcess::NormalExit);
    QCOMPARE(l.processus().exitCode(), 0);
    // Stopped: not every file was renamed.
    QVERIFY(restants(t) > 0);
    verifierOptions(l);
  }

  // Every route to a quit during a pass, in any order: the first asks,
  // after one beep, whether to stop the pass; every later one (a double
  // click, a close once the box shows, the quit key in the box) is refused
  // with one beep, no second box comes, and the main window stays. The
  // question's answer then applies: the pass goes on to its end, or stops
  // (Escape is "Arrêter"); a SIGTERM, under the question or after it, ends
  // the program as "Quitter" does, the preferences written.
  void voiesDeQuitter_data() {
    QTest::addColumn<int>("premiere");
    QTest::addColumn<int>("seconde");
    QTest::addColumn<int>("quand");
    QTest::addColumn<QString>("reponse");  // a button's caption, "Échap" or "SIGTERM"
    const QString cont = Localisation::Btn_Cont(), arreter = Localisation::Btn_Arreter();
    using V = Voie;
    using Q = Quand;
    const auto ligne = [](const char* nom, V p, V s, Q q, const QString& r) {
      QTest::newRow(nom) << int(p) << int(s) << int(q) << r;
    };
    ligne("Ctrl+Q, title bar, Continuer", V::CtrlQ, V::TitreFenetre, Q::Montree, cont);
    ligne("Ctrl+Q, WM_DELETE_WINDOW, Arrêter", V::CtrlQ, V::Fermeture, Q::Montree, arreter);
    ligne("Ctrl+Q, title bar as the box opens, Escape", V::CtrlQ, V::TitreFenetre, Q::AOuverture, "Échap");
    ligne("Ctrl+Q, WM_DELETE_WINDOW, SIGTERM", V::CtrlQ, V::Fermeture, Q::Montree, "SIGTERM");
    ligne("Quitter, title bar, Continuer", V::MenuQuitter, V::TitreFenetre, Q::Montree, cont);
    ligne("Quitter, WM_DELETE_WINDOW right behind, SIGTERM", V::MenuQuitter, V::Fermeture, Q::Aussitot, "SIGTERM");
    ligne("close, Ctrl+Q in the box, Continuer", V::Fermeture, V::CtrlQBoite, Q::Montree, cont);
    ligne("close, Ctrl+Q in the box, Arrêter", V::Fermeture, V::CtrlQBoite, Q::Montree, arreter);
    ligne("two WM_DELETE_WINDOW in a row, Continuer", V::Fermeture, V::Fermeture, Q::Aussitot, cont);
    ligne("double click on the title bar, Escape", V::TitreFenetre, V::TitreFenetre, Q::Aussitot, "Échap");
    ligne("close, title bar as the box opens, Continuer", V::Fermeture, V::TitreFenetre, Q::AOuverture, cont);
    ligne("close, WM_DELETE_WINDOW once the box shows, Arrêter", V::Fermeture, V::Fermeture, Q::Montree, arreter);
    ligne("close, SIGTERM", V::Fermeture, V::Aucune, Q::Montree, "SIGTERM");
    ligne("cleaner's Ctrl+Q, title bar, Continuer", V::CtrlQNettoyeur, V::TitreFenetre, Q::Montree, cont);
    ligne("cleaner's Ctrl+Q, WM_DELETE_WINDOW, SIGTERM", V::CtrlQNettoyeur, V::Fermeture, Q::Montree, "SIGTERM");
    // The quit key typed in a window the box blocks before the box has the
    // keyboard: Qt drops such a key, the program must not.
    ligne("Ctrl+Q twice in a row, Continuer", V::CtrlQ, V::CtrlQ, Q::Aussitot, cont);
    ligne("Ctrl+Q, Ctrl+Q as the box opens, Continuer", V::CtrlQ, V::CtrlQ, Q::AOuverture, cont);
    ligne("Ctrl+Q, Ctrl+Q as the box opens, Escape", V::CtrlQ, V::CtrlQ, Q::AOuverture, "Échap");
    ligne("Quitter, Ctrl+Q as the box opens, Arrêter", V::MenuQuitter, V::CtrlQ, Q::AOuverture, arreter);
    ligne("close, Ctrl+Q as the box opens, SIGTERM", V::Fermeture, V::CtrlQ, Q::AOuverture, "SIGTERM");
    ligne("Ctrl+Q, the cleaner's Ctrl+Q as the box opens, Continuer", V::CtrlQ, V::CtrlQNettoyeur, Q::AOuverture,
          cont);
    ligne("Ctrl+Q, Quitter as the box opens, Continuer", V::CtrlQ, V::MenuQuitter, Q::AOuverture, cont);
  }
  void voiesDeQuitter() {
    QFETCH(int, premiere);
    QFETCH(int, seconde);
    QFETCH(int, quand);
    QFETCH(QString, reponse);
    if (qEnvironmentVariableIsEmpty("BM_TEST_X11")) QSKIP("needs a real display with a window manager");
    const bool nettoyeur = Voie(premiere) == Voie::CtrlQNettoyeur || Voie(seconde) == Voie::CtrlQNettoyeur;
    TestSupport::TempTree t;
    Lancement l{prefsDePasse() + (nettoyeur ? "Aff F WinClDoss :@: True\n" : "")};
    amener(t, l, nullptr, Moment::Passe);
    if (QTest::currentTestFailed()) return;
    // The program waits at the pass's start: what comes now is taken once it goes on.
    const Fenetres f = fenetres(l, nettoyeur ? 2 : 1);
    QVERIFY(f.principale && (f.nettoyeur || !nettoyeur));
    prendre(l, f, Voie(premiere));
    if (Quand(quand) == Quand::Aussitot) prendre(l, f, Voie(seconde));
    if (QTest::currentTestFailed()) return;
    QVERIFY(l.repondre());
    QVERIFY(l.attendre("attente"));  // the question, about to show
    if (Quand(quand) == Quand::AOuverture) prendre(l, f, Voie(seconde));
    QVERIFY(l.repondre());
    QList<std::uint32_t> boites;
    QVERIFY(l.attendreQue([&] { return (boites = BureauX::dialogues(l.pid())).size() == 1; }));
    if (Quand(quand) == Quand::Montree) prendre(l, f, Voie(seconde), boites.first());
    if (QTest::currentTestFailed()) return;
    // A beep for each route, a box for the first only.
    const qsizetype bips = Voie(seconde) == Voie::Aucune ? 1 : 2;
    QVERIFY(l.attendreQue([&] { return bipsEtBoites(l).count("bip") == bips; }));
    QList<QByteArray> attendus = bipsEtBoites(l);
    QCOMPARE(attendus.count("attente"), 1);
    QCOMPARE(attendus.size(), bips + 1);
    // Right behind the first, the second comes before the box or just after
    // it, as the display hands it over.
    if (Quand(quand) != Quand::Aussitot) QCOMPARE(attendus.indexOf("attente"), 1);
    QVERIFY(BureauX::geree(f.principale));
    if (reponse == "SIGTERM") {
      QVERIFY(l.signaler(SIGTERM));
      finiCommeQuitter(l);
      return;
    }
    // The question's answer: a button clicked, or Escape typed in the box.
    if (reponse == "Échap") {
      QVERIFY(activer(l, boites.first()));
      BureauX::taper(boites.first(), 0xff1b);
    } else {
      QVERIFY(l.commander("bouton " + reponse.toUtf8()));
    }
    const bool arret = reponse != Localisation::Btn_Cont();
    if (arret) {
      // The box that ends a stopped pass, closed in its title bar: no
      // button, the options stay.
      QVERIFY(l.attendre("attente"));
      QVERIFY(l.repondre());
      QVERIFY(l.attendreQue([&] { return (boites = BureauX::dialogues(l.pid())).size() == 1; }));
      QVERIFY(BureauX::demanderFermeture(boites.first()));
      attendus << "bip" << "attente";
    }
    QVERIFY2(l.attendreRepos(), l.dernierRepos().constData());
    QCOMPARE(restants(t) > 0, arret);
    QVERIFY(BureauX::geree(f.principale));
    QCOMPARE(bipsEtBoites(l), attendus);
    QVERIFY(l.signaler(SIGTERM));
    finiCommeQuitter(l);
  }

  // At rest, a modal window open (the preferences, the extension table
  // editor, the date chooser): a route to a quit is refused with one beep,
  // the windows stay, and a SIGTERM then ends the program as "Quitter" does.
  // The quit key typed in the modal window, or in the main window as the
  // modal window opens (before it has the keyboard: Qt drops a key typed in
  // a window a modal window blocks), is refused so as the main window's
  // close in its title bar and "Fichier → Quitter" are.
  void voiesDeQuitterSousModale_data() {
    QTest::addColumn<QByteArray>("ouvrir");  // the benchmark control's command that opens it
    QTest::addColumn<int>("voie");
    QTest::addColumn<int>("quand");
    const QList<std::pair<const char*, QByteArray>> modales = {{"preferences", "menu ApplePrefs"},
                                                               {"extension editor", "cliquer SegButtListExt"},
                                                               {"date chooser", "cliquer SegButtCalend"}};
    for (const auto& [nom, ouvrir] : modales) {
      QTest::addRow("%s, Ctrl+Q in it", nom) << ouvrir << int(Voie::CtrlQBoite) << int(Quand::Montree);
      QTest::addRow("%s, Ctrl+Q in the main window as it opens", nom)
          << ouvrir << int(Voie::CtrlQ) << int(Quand::AOuverture);
      QTest::addRow("%s, title bar", nom) << ouvrir << int(Voie::TitreFenetre) << int(Quand::Montree);
      QTest::addRow("%s, Quitter", nom) << ouvrir << int(Voie::MenuQuitter) << int(Quand::Montree);
    }
  }
  void voiesDeQuitterSousModale() {
    QFETCH(QByteArray, ouvrir);
    QFETCH(int, voie);
    QFETCH(int, quand);
    if (qEnvironmentVariableIsEmpty("BM_TEST_X11")) QSKIP("needs a real display with a window manager");
    Lancement l(kPrefsSansAccueil);
    l.pilote = true;
    QVERIFY(l.demarrer());
    QVERIFY2(l.attendreRepos(), l.dernierRepos().constData());
    const Fenetres f = fenetres(l, 1);
    QVERIFY(f.principale);
    QVERIFY(l.commander(ouvrir));
    QVERIFY(l.attendre("attente"));  // the modal window, about to show
    if (Quand(quand) == Quand::AOuverture) prendre(l, f, Voie(voie));
    if (QTest::currentTestFailed()) return;
    QVERIFY(l.repondre());
    QList<std::uint32_t> modales;
    QVERIFY(l.attendreQue([&] { return (modales = BureauX::dialogues(l.pid())).size() == 1; }));
    if (Quand(quand) == Quand::Montree) prendre(l, f, Voie(voie), modales.first());
    if (QTest::currentTestFailed()) return;
    // The beeps said once the modal window waits.
    const auto bips = [&l] {
      const QList<QByteArray>& d = l.dits();
      return d.mid(d.lastIndexOf("attente")).count("bip");
    };
    QVERIFY(l.attendreQue([&] { return bips() == 1; }));
    QCOMPARE(BureauX::dialogues(l.pid()), modales);
    QVERIFY(BureauX::geree(f.principale));
    QVERIFY(l.signaler(SIGTERM));
    QVERIFY(l.finir());
    QCOMPARE(l.processus().exitStatus(), QProcess::NormalExit);
    QCOMPARE(l.processus().exitCode(), 0);
    QCOMPARE(lignes(l.fichierPrefs()).size(), 77);
    QCOMPARE(bips(), 1);
  }

  // A session save that is not the session's end ("save the session" in a
  // desktop's menu: the data, or the data and the state) comes while a pass
  // runs, or while the box that ends a stopped pass waits for its answer. It
  // writes the preferences before it is answered, and the program goes on
  // as it was: the pass to its end, the box until a person closes it. The
  // session's end then ends it as usual.
  void sauvegardeSansQuitter_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("moment");
    using T = GestionnaireSession::Type;
    QTest::newRow("data, pass") << int(T::Globale) << int(Moment::Passe);
    QTest::newRow("data and state, pass") << int(T::LesDeux) << int(Moment::Passe);
    QTest::newRow("data, box") << int(T::Globale) << int(Moment::Boite);
    QTest::newRow("data and state, box") << int(T::LesDeux) << int(Moment::Boite);
  }
  void sauvegardeSansQuitter() {
    QFETCH(int, type);
    QFETCH(int, moment);
    EnSession e{Moment(moment)};
    if (!e.pret) return;
    GestionnaireSession* session = e.session.get();
    Lancement& l = e.l;
    QVERIFY(session->sauvegarde(GestionnaireSession::Type(type)));
    QVERIFY(l.repondre());
    QVERIFY(l.attendreQue([&] { return session->sauvegardes() == 1; }));
    verifierOptions(l);
    if (Moment(moment) == Moment::Passe) {
      // The pass goes on to its end: every file renamed.
      QVERIFY(l.attendreRepos());
      QCOMPARE(restants(e.t), 0);
    } else {
      // The box is still there; a person closes it, and the program goes on.
      QList<std::uint32_t> boites;
      QVERIFY(l.attendreQue([&] { return (boites = BureauX::dialogues(l.pid())).size() == 1; }));
      QVERIFY(BureauX::demanderFermeture(boites.first()));
      QVERIFY(l.attendreRepos());
      QVERIFY(restants(e.t) > 0);
    }
    QVERIFY(session->finDeSession());
    QVERIFY(l.finir());
    QCOMPARE(session->sauvegardes(), 2);
    QCOMPARE(l.processus().exitStatus(), QProcess::NormalExit);
    QCOMPARE(l.processus().exitCode(), 0);
    QCOMPARE(lignes(l.fichierPrefs()).size(), 77);
  }

  // At the session's end a pass runs, or the box that ends a stopped pass
  // waits: the preferences are written before the save is answered, and
  // stay written when the manager kills the program right after that
  // answer; told to die instead, the program quits as "Quitter" does, the
  // box answered by nobody (no option reset).
  void finDeSession_data() {
    QTest::addColumn<int>("moment");
    QTest::addColumn<bool>("tuer");
    QTest::newRow("pass, killed") << int(Moment::Passe) << true;
    QTest::newRow("box, killed") << int(Moment::Boite) << true;
    QTest::newRow("box, told to die") << int(Moment::Boite) << false;
  }
  void finDeSession() {
    QFETCH(int, moment);
    QFETCH(bool, tuer);
    EnSession e{Moment(moment)};
    if (!e.pret) return;
    GestionnaireSession* session = e.session.get();
    Lancement& l = e.l;
    QVERIFY(session->finDeSession(tuer ? pid_t(l.pid()) : 0));
    QVERIFY(l.finir());
    QCOMPARE(session->sauvegardes(), 1);
    if (tuer) {
      QCOMPARE(l.processus().exitStatus(), QProcess::CrashExit);
    } else {
      QCOMPARE(l.processus().exitStatus(), QProcess::NormalExit);
      QCOMPARE(l.processus().exitCode(), 0);
    }
    verifierOptions(l);
  }

  // A session save while a start-up window waits for the user writes
  // nothing before it is answered (nothing has been shown to keep yet); the
  // session's end that follows quits from there as at any start-up window,
  // writing nothing either.
  void sauvegardeAuDemarrage() {
    const std::unique_ptr<GestionnaireSession> session = gestionnaire();
    if (!session) return;
    Lancement l("Auto Check Update :@: False\n");  // the donation reminder waits
    l.gestionnaireSession = session->adresse();
    QVERIFY(l.demarrer());
    QVERIFY(l.attendre("attente"));
    QCOMPARE(session->inscrits(), 1);
    const QStringList avant = instantane(l.config());
    QVERIFY(session->sauvegarde(GestionnaireSession::Type::LesDeux));
    QVERIFY(l.repondre());
    QVERIFY(l.attendreQue([&] { return session->sauvegardes() == 1; }));
    QCOMPARE(instantane(l.config()), avant);
    QVERIFY(session->finDeSession());
    QVERIFY(l.finir());
    QCOMPARE(l.processus().exitStatus(), QProcess::NormalExit);
    QCOMPARE(l.processus().exitCode(), 0);
    QCOMPARE(instantane(l.config()), avant);
    QVERIFY(!l.dits().contains("pret"));
  }

  // A signal ignored when the program was started (nohup's SIGHUP, SIGINT in
  // a shell's background job) stays ignored: sent, it is never handed over;
  // SIGTERM, sent after it, ends the program as usual.
  void signalIgnoreAuLancement_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGHUP (nohup)") << int(SIGHUP);
    QTest::newRow("SIGINT (background job)") << int(SIGINT);
  }
  void signalIgnoreAuLancement() {
    QFETCH(int, signal);
    Lancement l(kPrefsSansAccueil);
    l.signalIgnore = signal;
    QVERIFY(l.demarrer());
    QVERIFY(l.attendre("pret"));
    QVERIFY(l.signaler(signal));
    QVERIFY(l.signaler(SIGTERM));
    QVERIFY(l.finir());
    QCOMPARE(l.processus().exitStatus(), QProcess::NormalExit);
    QCOMPARE(l.processus().exitCode(), 0);
    QList<QByteArray> signaux;
    for (const QByteArray& d : l.dits())
      if (d.startsWith("signal ")) signaux << d;
    QCOMPARE(signaux, QList<QByteArray>{"signal " + QByteArray::number(SIGTERM)});
    QCOMPARE(lignes(l.fichierPrefs()).size(), 77);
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
    l.garderErreurs = true;
    QVERIFY(l.demarrer());
    QVERIFY(l.attendre("attente"));
    const QStringList avant = instantane(l.config());
    QVERIFY(l.signaler(SIGTERM));
    QVERIFY(l.finir());
    QCOMPARE(l.processus().exitStatus(), QProcess::NormalExit);
    QCOMPARE(l.processus().exitCode(), 0);
    QCOMPARE(instantane(l.config()), avant);
    QVERIFY(!l.dits().contains("pret"));
    QVERIFY(!l.erreurs().contains("brindlemorrow "));
  }

  // A drop run of a large folder has begun: it is stopped, then the ordinary
  // quit writes the settings.
  void pendantUnTravail() {
    TestSupport::TempTree t;
    for (int d = 0; d < 20; ++d)
      for (int f = 0; f < 200; ++f) t.makeFile(QStringLiteral("gros/d%1/f%2.txt").arg(d).arg(f));
    // Folders are taken with their contents.
    Lancement l(kPrefsSansAccueil + "Contenu Dossiers :@: True\n");
    QVERIFY(l.demarrer({t.path("gros")}));
    QVERIFY(l.attendre("pret"));
    QVERIFY(l.repondre());
    QVERIFY(l.attendre("travail"));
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
    l.garderErreurs = true;
    QVERIFY(l.demarrer());
    QVERIFY(l.attendre("pret"));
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
