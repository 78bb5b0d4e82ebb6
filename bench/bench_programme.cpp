// The real program, as a user runs it, offscreen, on 100,000 files in 100
// folders, against the tools a user would script instead:
//  - launch with the folder on the command line until the list is complete
//    and previewed, against `find ROOT -printf '%p %T@ %m\n'` on the same tree:
//    with a numbering prefix set in the settings, as a returning user has it
//    (the figure that counts), and with no renaming option; each on a tree
//    made fresh for the round (a second launch on the same tree finds the
//    kernel's caches filled by the first);
//  - the preview pass after one key typed in "Préfixer", on the full list;
//  - a processing pass with a numbering prefix on every row, from "Traiter" to
//    the end of the pass, against the faster of two perl `rename` runs (one call
//    over all files, one call per folder) on identical trees, the program and
//    perl taking turns at going first;
//  - a processing pass that sets the modification date of every file (alone,
//    and with the numbering prefix), against a reference build of the program
//    on an identical tree (below), the two taking turns at going first;
//  - resident memory with the rows in the list, and at the peak of the pass,
//    above the empty program;
//  - a pass over 10,000 files on a FUSE mount that refuses the flags of
//    renameat2 (bindfs with its default caches and without, sshfs), beside
//    the same pass on the disk below and, with the numbering prefix, perl
//    `rename` in one call on an identical tree on the same mount (root only);
//  - launch with 10,000 files of one folder on sshfs named one by one on the
//    command line (as a file manager's "Open with" hands them over) until the
//    list holds them all, against `stat` over the same paths on the same
//    mount, with no renaming option and with the numbering prefix; and the
//    SFTP requests each makes per file, counted in sshfs's own log on a mount
//    of their own (root only);
//  - the longest time the interface did not answer (a 20 ms probe timer in
//    the program) during the launch, the key's preview and the pass.
// Each benchmark interleaves the program and the reference tools round by
// round and reports the ratios of their summed times (counters), with the
// median, least and greatest of the rounds' own ratios.
//
// BM_BANC_TOURS sets the number of rounds of every benchmark.
//
// The program is the one this build made (the benchmark build gives it a
// control: app/ControleBanc.h), or BM_BANC_PROGRAMME_AUTRE. The reference
// build, BM_BANC_PROGRAMME_REFERENCE (an older build made with the same
// control), runs in the same rounds beside it: the launches and the passes
// then report its ratio too (the dated pass needs it). The perl rename tool is Debian's
// "rename" package. Trees go under BM_BANC_TMP (default: the system's
// temporary folder).
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QList>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QDateTime>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "bench/BancCommun.h"
#include "tests/support/Montages.h"

extern char** environ;

namespace {

constexpr int kDossiers = 100, kFichiers = 1000;
constexpr int kFichiersTotal = kDossiers * kFichiers;
constexpr int kRangees = 1 + kFichiersTotal;  // the folder given, then its files

QString racineTemp() {
  const QString r = qEnvironmentVariable("BM_BANC_TMP", QDir::tempPath());
  QDir().mkpath(r);
  return r;
}

// The date the files of a tree made for a dated pass start with (2001).
constexpr qint64 kDateAncienne = 1000000000;

// A tree of 100 folders (or `dossiers`) of 1,000 small files; with `ancien`, the files dated kDateAncienne.
void construireArbre(const QString& racine, bool ancien = false, int dossiers = kDossiers) {
  QDir().mkpath(racine);
  const QDateTime date = QDateTime::fromSecsSinceEpoch(kDateAncienne);
  for (int d = 0; d < dossiers; ++d) {
    const QString sous = racine + QString("/dossier_%1").arg(d, 3, 10, QChar('0'));
    QDir().mkpath(sous);
    for (int f = 0; f < kFichiers; ++f) {
      QFile fi(sous + QString("/photo_%1.jpg").arg(f, 5, 10, QChar('0')));
      if (fi.open(QIODevice::WriteOnly)) fi.write("x");
      if (ancien) fi.setFileTime(date, QFileDevice::FileModificationTime);
    }
  }
}

// The files of a tree whose date is no longer kDateAncienne.
int fichiersDates(const QString& racine) {
  int n = 0;
  for (const QString& d : QDir(racine).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    for (const QString& f : QDir(racine + "/" + d).entryList(QDir::Files)) {
      struct stat st;
      if (::lstat(QFile::encodeName(racine + "/" + d + "/" + f).constData(), &st) == 0 && st.st_mtime > kDateAncienne)
        ++n;
    }
  return n;
}

// Runs a command (argument list) with its output thrown away; seconds taken.
double executer(const std::vector<std::string>& args, const char* entree = nullptr) {
  QElapsedTimer t;
  t.start();
  int tube[2] = {-1, -1};
  if (entree && pipe(tube) != 0) return -1;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  if (entree) {
    posix_spawn_file_actions_adddup2(&fa, tube[0], 0);
    posix_spawn_file_actions_addclose(&fa, tube[1]);
  }
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int e = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (e != 0) return -1;
  if (entree) {
    close(tube[0]);
    (void)!write(tube[1], entree, strlen(entree));
    close(tube[1]);
  }
  int statut = 0;
  waitpid(pid, &statut, 0);
  if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0) return -1;
  return t.nsecsElapsed() / 1e9;
}

double find(const QString& racine) {
  return executer({"find", racine.toStdString(), "-printf", "%p %T@ %m\n"});
}

// The perl rename tool, with the same numbering prefix as the program's mask.
const char* kExprPerl = "s/^/sprintf(\"%06d-\", ++$::n)/e";

double perlUnAppel(const QString& racine) {
  // Every file of the tree in one call, the names read from a pipe.
  const std::string cmd = "find '" + racine.toStdString() + "' -type f -print0 | rename -0 -d '" + kExprPerl + "'";
  return executer({"sh", "-c", cmd});
}

double perlParDossier(const QString& racine) {
  const std::string cmd = "for d in '" + racine.toStdString() + "'/*/; do rename -d '" + kExprPerl +
                          "' \"$d\"*; done";
  return executer({"sh", "-c", cmd});
}

// The two perl runs, each on its own tree.
void perlDeuxFois(const QString& b, const QString& c, double* unAppel, double* parDossier) {
  *unAppel = perlUnAppel(b);
  *parDossier = perlParDossier(c);
}

int fichiersPrefixes(const QString& racine) {
  int n = 0;
  for (const QString& d : QDir(racine).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    for (const QString& f : QDir(racine + "/" + d).entryList(QDir::Files))
      if (f.size() > 7 && f.at(6) == u'-') ++n;
  return n;
}

// The first of the program's own names (".bm-…": an item put aside, a
// claim, a temporary) left anywhere in a tree, or "".
QString restePrive(const QString& racine) {
  QDirIterator it(racine, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    if (it.fileName().contains(QLatin1String(".bm-"))) return p;
  }
  return {};
}

long champStatus(pid_t pid, const char* champ) {
  QFile f(QString("/proc/%1/status").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& l : f.readAll().split('\n'))
    if (l.startsWith(champ)) return l.mid(int(strlen(champ))).trimmed().split(' ').first().toLong();
  return 0;
}

// The settings lines that switch the numbering prefix on (6 digits).
const QByteArray kReglagesPrefixe = "Prefixer :@: True\nEdField Prefix :@: ::::::-\n";
// The settings line that gives each file the date chosen (the start-up's).
const QByteArray kReglagesDate = "Modifier Date modif Fichier :@: 1\n";

// The reference build, or "" when none is given.
std::string programmeReference() { return qgetenv("BM_BANC_PROGRAMME_REFERENCE").toStdString(); }

// The reference build's mean time and ratio, when it ran, from the summed
// times of the program and of the reference and the rounds' ratios.
void compterReference(benchmark::State& state, double tProg, double tRef, const std::vector<double>& ratios) {
  if (ratios.empty()) return;
  state.counters["reference_s"] = tRef / double(state.iterations());
  state.counters["ratio_reference"] = tProg / tRef;
  banc::compterRatios(state, "ratio_reference", ratios);
}

// One run of the program, with its own settings, data and runtime folders.
class Programme {
 public:
  // prefixe: the numbering prefix is switched on (6 digits) in the settings.
  Programme(const QStringList& documents, bool prefixe)
      : Programme(documents, prefixe ? kReglagesPrefixe : QByteArray()) {}
  // reglages: settings lines beyond those of a returning user; executable: another build than the one measured.
  Programme(const QStringList& documents, const QByteArray& reglages, std::string executable = {}) {
    const QString config = dossiers_.path() + "/config";
    const QString datas = config + "/fr.Quenby.Brindlemorrow Datas";
    QDir().mkpath(datas);
    QDir().mkpath(dossiers_.path() + "/home");
    const QString runtime = dossiers_.path() + "/runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile prefs(datas + "/Brindlemorrow Prefs.txt");
    if (prefs.open(QIODevice::WriteOnly)) {
      // Not a first launch, no donation reminder, no update check.
      QByteArray t = "Deja Envoye Don 03 :@: True\nAuto Check Update :@: False\n"
                     "Contenu Dossiers :@: True\nReset Liste :@: 1\nReset Reglages :@: 0\n";
      prefs.write(t + reglages);
    }
    int paire[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, paire) != 0) return;
    fd_ = paire[0];
    const int enfant = paire[1];
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string v = *e;
      if (v.rfind("QT_QPA_PLATFORM=", 0) == 0 || v.rfind("HOME=", 0) == 0 || v.rfind("XDG_", 0) == 0) continue;
      env.push_back(v);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen:configfile=" BM_BANC_ECRAN);
    env.push_back("HOME=" + (dossiers_.path() + "/home").toStdString());
    env.push_back("XDG_CONFIG_HOME=" + config.toStdString());
    env.push_back("XDG_RUNTIME_DIR=" + runtime.toStdString());
    env.push_back("BM_BANC_FD=3");
    // BM_BANC_PROGRAMME_AUTRE: another build of the program (a before/after comparison in one run).
    const QByteArray autre = qgetenv("BM_BANC_PROGRAMME_AUTRE");
    if (executable.empty()) executable = autre.isEmpty() ? std::string(BM_BANC_PROGRAMME) : autre.toStdString();
    std::vector<std::string> args{executable};
    for (const QString& d : documents) args.push_back(d.toStdString());
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, enfant, 3);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    horloge_.start();
    if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(enfant);
  }
  ~Programme() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  bool lance() const { return pid_ > 0 && fd_ >= 0; }
  pid_t pid() const { return pid_; }
  double secondes() const { return horloge_.nsecsElapsed() / 1e9; }

  // The rows of the next idle state the program reports (-1: none within 5 min).
  int attendreRepos() {
    for (;;) {
      const qsizetype fin = recu_.indexOf('\n');
      if (fin >= 0) {
        const QList<QByteArray> mots = recu_.left(fin).split(' ');
        recu_.remove(0, fin + 1);
        if (mots.value(0) != "repos") continue;
        // The longest wait of the interface since the previous report (none from an older build).
        bool ok = false;
        const int pause = mots.value(2).toInt(&ok);
        pauseMs_ = std::max(pauseMs_, ok ? pause : -1);
        return mots.value(1).toInt();
      }
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 300000) <= 0) return -1;
      char tampon[256];
      const ssize_t n = read(fd_, tampon, sizeof tampon);
      if (n <= 0) return -1;
      recu_.append(tampon, int(n));
    }
  }
  // Waits for an idle state with at least `rangees` rows.
  bool attendreListe(int rangees) {
    for (;;) {
      const int n = attendreRepos();
      if (n < 0) return false;
      if (n >= rangees) return true;
    }
  }
  void traiter() { commande("traiter"); }
  // A whole processing pass, from "Traiter" to the idle state after it: seconds, or -1.
  double passe() {
    QElapsedTimer t;
    t.start();
    traiter();
    if (attendreRepos() < 0) return -1;
    return t.nsecsElapsed() / 1e9;
  }
  // Types one character at the end of the "Préfixer" field.
  void taper(char c) { commande(std::string("taper ") + c); }
  // The longest wait of the interface over the reports read since the last call, in ms.
  int pauseMs() { return std::exchange(pauseMs_, -1); }

 private:
  QTemporaryDir dossiers_{racineTemp() + "/programme-XXXXXX"};
  pid_t pid_ = -1;
  int fd_ = -1;
  QElapsedTimer horloge_;
  QByteArray recu_;
  int pauseMs_ = -1;

  void commande(const std::string& c) {
    const std::string l = c + '\n';
    (void)!write(fd_, l.data(), l.size());
  }
};

// Resident memory of the program idle with an empty list, in KB.
long rssVide() {
  Programme p({}, false);
  if (!p.lance() || p.attendreRepos() < 0) return -1;
  return champStatus(p.pid(), "VmRSS:");
}

// One launch on `racine` until the list is complete: seconds, or -1.
double lancer(const QString& racine, bool prefixe, long* rss, int* pause) {
  Programme p({racine}, prefixe);
  if (!p.lance() || !p.attendreListe(kRangees)) return -1;
  const double s = p.secondes();
  *rss = champStatus(p.pid(), "VmRSS:");
  *pause = std::max(*pause, p.pauseMs());
  return s;
}

void BM_LancementListe(benchmark::State& state) {
  // The program's own files in the cache, as after any earlier use.
  const long vide = rssVide();
  double tProg = 0, tFind = 0, tSans = 0, tFindSans = 0;
  long rss = 0, rssSans = 0;
  int pause = -1, pauseSans = -1;
  int tour = 0;
  std::vector<double> ratios, ratiosRef;
  // The reference build, with the prefix, on a tree of its own, in the same rounds.
  const std::string reference = programmeReference();
  double tRef = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir(racineTemp() + "/arbres-XXXXXX");
    const QString a = dir.path() + "/a/photos", b = dir.path() + "/b/photos", c = dir.path() + "/c/photos";
    construireArbre(a);
    construireArbre(b);
    if (!reference.empty()) construireArbre(c);
    state.ResumeTiming();
    // The program and find (and the reference) take turns at going first.
    const bool findDabord = tour++ % 2 == 1;
    double sr = 0;
    const auto lancerReference = [&] {
      if (reference.empty()) return;
      Programme r({c}, kReglagesPrefixe, reference);
      sr = r.lance() && r.attendreListe(kRangees) ? r.secondes() : -1;
    };
    if (findDabord) lancerReference();
    double f = findDabord ? find(a) : 0;
    const double s = lancer(a, true, &rss, &pause);
    if (!findDabord) f = find(a);
    double fb = findDabord ? find(b) : 0;
    const double sb = lancer(b, false, &rssSans, &pauseSans);
    if (!findDabord) fb = find(b);
    if (!findDabord) lancerReference();
    if (s < 0 || sb < 0 || sr < 0) {
      state.SkipWithError("the program did not report a complete list");
      return;
    }
    state.SetIterationTime(s);
    tProg += s;
    tFind += f;
    tSans += sb;
    tFindSans += fb;
    tRef += sr;
    ratios.push_back(s / f);
    if (!reference.empty()) ratiosRef.push_back(s / sr);
  }
  banc::compterRatios(state, "ratio_find", ratios);
  compterReference(state, tProg, tRef, ratiosRef);
  const double n = double(state.iterations());
  state.counters["programme_s"] = tProg / n;
  state.counters["find_s"] = tFind / n;
  state.counters["ratio_find"] = tProg / tFind;
  state.counters["sans_option_s"] = tSans / n;
  state.counters["ratio_find_sans_option"] = tSans / tFindSans;
  state.counters["pause_max_ms"] = pause;
  state.counters["pause_max_sans_option_ms"] = pauseSans;
  state.counters["rss_vide_MB"] = vide / 1024.0;
  state.counters["rss_liste_MB"] = rss / 1024.0;
  state.counters["KB_par_rangee"] = double(rss - vide) / kRangees;
  state.counters["KB_par_rangee_sans_option"] = double(rssSans - vide) / kRangees;
}

// What a user waits after each key typed in "Préfixer" on a list of 100,001
// rows: from the key until the preview pass has ended.
void BM_ApercuTouche(benchmark::State& state) {
  double t = 0;
  int pause = -1;
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir(racineTemp() + "/arbre-XXXXXX");
    const QString racine = dir.path() + "/photos";
    construireArbre(racine);
    Programme p({racine}, true);
    if (!p.lance() || !p.attendreListe(kRangees)) {
      state.SkipWithError("the program did not report a complete list");
      return;
    }
    p.pauseMs();
    state.ResumeTiming();
    QElapsedTimer h;
    h.start();
    p.taper('x');
    if (p.attendreRepos() < kRangees) {
      state.SkipWithError("no preview pass after the key");
      return;
    }
    const double s = h.nsecsElapsed() / 1e9;
    state.SetIterationTime(s);
    t += s;
    pause = std::max(pause, p.pauseMs());
  }
  state.counters["apercu_s"] = t / double(state.iterations());
  state.counters["pause_max_ms"] = pause;
}

// The reference build started on `racine` with `reglages`, its list complete;
// none when no reference is given. False when it did not start.
bool lancerReference(std::optional<Programme>& r, const QString& racine, const QByteArray& reglages) {
  const std::string reference = programmeReference();
  if (reference.empty()) return true;
  construireArbre(racine, reglages.contains(kReglagesDate));
  r.emplace(QStringList{racine}, reglages, reference);
  return r->lance() && r->attendreListe(kRangees);
}

void BM_TraitementPrefixe(benchmark::State& state) {
  double tProg = 0, tPerl = 0, tPerl1 = 0, tPerlN = 0, tRef = 0;
  long pic = 0, vide = 0;
  int pause = -1;
  int tour = 0;
  std::vector<double> ratiosPerl, ratiosRef;
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir(racineTemp() + "/arbres-XXXXXX");
    const QString a = dir.path() + "/a/photos", b = dir.path() + "/b/photos", c = dir.path() + "/c/photos";
    for (const QString& r : {a, b, c}) construireArbre(r);
    Programme p({a}, true);
    std::optional<Programme> ref;
    if (!p.lance() || !p.attendreListe(kRangees) || !lancerReference(ref, dir.path() + "/d/photos", kReglagesPrefixe)) {
      state.SkipWithError("the program did not report a complete list");
      return;
    }
    // The program and perl (and the reference) take turns at going first: the
    // writeback of the trees just made, and of the renames of the one before,
    // weigh on all alike.
    const bool perlDabord = tour++ % 2 == 1;
    double p1 = 0, pn = 0, sr = 0;
    if (perlDabord) {
      perlDeuxFois(b, c, &p1, &pn);
      if (ref) sr = ref->passe();
    }
    state.ResumeTiming();
    QElapsedTimer t;
    t.start();
    p.traiter();
    p.pauseMs();
    const int restantes = p.attendreRepos();
    const double s = t.nsecsElapsed() / 1e9;
    pause = std::max(pause, p.pauseMs());
    state.SetIterationTime(s);
    pic = champStatus(p.pid(), "VmHWM:");
    const int faits = fichiersPrefixes(QFileInfo(a).path() + "/000001-photos");
    if (restantes < 0 || faits != kFichiersTotal) {
      state.SkipWithError(qPrintable(QString("the pass renamed %1 files").arg(faits)));
      return;
    }
    if (!perlDabord) {
      if (ref) sr = ref->passe();
      perlDeuxFois(b, c, &p1, &pn);
    }
    if (p1 < 0 || pn < 0 || fichiersPrefixes(b) != kFichiersTotal || fichiersPrefixes(c) != kFichiersTotal) {
      state.SkipWithError("perl rename failed (Debian package \"rename\")");
      return;
    }
    if (ref && (sr < 0 || fichiersPrefixes(dir.path() + "/d/000001-photos") != kFichiersTotal)) {
      state.SkipWithError("the reference build's pass did not rename every file");
      return;
    }
    tProg += s;
    tPerl1 += p1;
    tPerlN += pn;
    tPerl += std::min(p1, pn);
    tRef += sr;
    ratiosPerl.push_back(s / std::min(p1, pn));
    if (ref) ratiosRef.push_back(s / sr);
    ref.reset();
    vide = rssVide();
  }
  const double n = double(state.iterations());
  state.counters["programme_s"] = tProg / n;
  state.counters["perl_un_appel_s"] = tPerl1 / n;
  state.counters["perl_par_dossier_s"] = tPerlN / n;
  state.counters["ratio_perl"] = tProg / tPerl;
  banc::compterRatios(state, "ratio_perl", ratiosPerl);
  compterReference(state, tProg, tRef, ratiosRef);
  state.counters["pic_MB"] = pic / 1024.0;
  state.counters["KB_par_rangee_pic"] = double(pic - vide) / kRangees;
  state.counters["pause_max_ms"] = pause;
}

// A processing pass that gives every file the date chosen (arg 1: with the
// numbering prefix too), against the reference build on an identical tree.
void BM_TraitementDate(benchmark::State& state) {
  const bool prefixe = state.range(0) == 1;
  const QByteArray reglages = kReglagesDate + (prefixe ? kReglagesPrefixe : QByteArray());
  double tProg = 0, tRef = 0;
  int tour = 0;
  std::vector<double> ratios;
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir(racineTemp() + "/arbres-XXXXXX");
    const QString a = dir.path() + "/a/photos", b = dir.path() + "/b/photos";
    construireArbre(a, true);
    Programme p({a}, reglages);
    std::optional<Programme> ref;
    if (!p.lance() || !p.attendreListe(kRangees) || !lancerReference(ref, b, reglages)) {
      state.SkipWithError("the program did not report a complete list");
      return;
    }
    const bool refDabord = tour++ % 2 == 1;
    double sr = 0;
    if (ref && refDabord) sr = ref->passe();
    state.ResumeTiming();
    const double s = p.passe();
    state.PauseTiming();
    if (ref && !refDabord) sr = ref->passe();
    // The root folder's rename moves the files with the prefix on.
    const QString la = prefixe ? dir.path() + "/a/000001-photos" : a;
    const QString lb = prefixe ? dir.path() + "/b/000001-photos" : b;
    if (s < 0 || fichiersDates(la) != kFichiersTotal) {
      state.SkipWithError(qPrintable(QString("the pass dated %1 files").arg(fichiersDates(la))));
      return;
    }
    if (ref && (sr < 0 || fichiersDates(lb) != kFichiersTotal)) {
      state.SkipWithError("the reference build's pass did not date every file");
      return;
    }
    state.SetIterationTime(s);
    tProg += s;
    tRef += sr;
    if (ref) ratios.push_back(s / sr);
    state.ResumeTiming();
  }
  const double n = double(state.iterations());
  state.counters["programme_s"] = tProg / n;
  compterReference(state, tProg, tRef, ratios);
}

// The private mount namespace of the mount benchmark, entered at its first
// round (the process has no other thread then); false without root.
bool espaceMontages() {
  static const bool ok = Montages::entrerEspacePrive();
  return ok;
}

// A pass over 10,000 files on a FUSE file system that refuses the flags of
// renameat2 (as NFS or an ecryptfs home), beside the same pass on the disk
// below it and, with the numbering prefix, perl rename in one call over an
// identical tree on the same mount; in the same rounds, the program on the
// mount and perl taking turns at going first. First arg: 0 the numbering
// prefix (each file moved by a hard link, the folder over a claim), 1 the
// date; second: the file system (banc::kMontages: 0 bindfs with its default
// caches, 1 bindfs without caches, 2 sshfs). The reference build, when
// given, passes over a tree of its own on the same mount, taking turns with
// the program at going first. Root only (a mount in a private namespace).
void BM_TraitementMontage(benchmark::State& state) {
  if (!espaceMontages()) {
    state.SkipWithError(qPrintable(Montages::raison()));
    return;
  }
  constexpr int kDossiersMontage = 10;
  constexpr int kRangeesMontage = 1 + kDossiersMontage * kFichiers;
  const bool date = state.range(0) == 1;
  const int genre = int(state.range(1));
  state.SetLabel(banc::kMontages[genre].nom);
  const QByteArray reglages = date ? kReglagesDate : kReglagesPrefixe;
  // The reference build, when given, on a tree of its own on the same mount, in the same rounds.
  const std::string reference = programmeReference();
  double tMontage = 0, tDisque = 0, tPerl = 0, tRef = 0;
  int tour = 0;
  std::vector<double> ratios, ratiosPerl, ratiosRef;
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir(racineTemp() + "/montage-XXXXXX");
    const QString source = dir.path() + "/source", montage = dir.path() + "/montage", disque = dir.path() + "/disque";
    construireArbre(source + "/photos", date, kDossiersMontage);
    construireArbre(disque + "/photos", date, kDossiersMontage);
    if (!date) construireArbre(source + "/perl/photos", false, kDossiersMontage);
    if (!reference.empty()) construireArbre(source + "/ref/photos", date, kDossiersMontage);
    QDir().mkpath(montage);
    if (!banc::monter(genre, source, montage)) {
      state.SkipWithError(qPrintable(Montages::raison()));
      return;
    }
    double sm = -1, sd = -1, sp = 0, sr = 0;
    {
      Programme pm({montage + "/photos"}, reglages), pd({disque + "/photos"}, reglages);
      std::optional<Programme> pr;
      if (!reference.empty()) pr.emplace(QStringList{montage + "/ref/photos"}, reglages, reference);
      if (pm.lance() && pm.attendreListe(kRangeesMontage) && pd.lance() && pd.attendreListe(kRangeesMontage) &&
          (!pr || (pr->lance() && pr->attendreListe(kRangeesMontage)))) {
        // Every other round the order is reversed: the program, the disk, the reference, perl.
        const bool montageDabord = tour++ % 2 == 0;
        if (!montageDabord && !date) sp = perlUnAppel(montage + "/perl/photos");
        if (!montageDabord && pr) sr = pr->passe();
        if (montageDabord) sm = pm.passe();
        sd = pd.passe();
        if (!montageDabord) sm = pm.passe();
        if (montageDabord && pr) sr = pr->passe();
        if (montageDabord && !date) sp = perlUnAppel(montage + "/perl/photos");
      }
    }
    Montages::demonter(montage);
    // The root folder's rename moves the files with the prefix on.
    const auto faits = [&](const QString& racine) {
      return date ? fichiersDates(racine + "/photos") : fichiersPrefixes(racine + "/000001-photos");
    };
    if (sm < 0 || sd < 0 || faits(source) != kDossiersMontage * kFichiers ||
        faits(disque) != kDossiersMontage * kFichiers) {
      state.SkipWithError(qPrintable(QString("the passes did %1 and %2 files").arg(faits(source)).arg(faits(disque))));
      return;
    }
    if (!reference.empty() && (sr < 0 || faits(source + "/ref") != kDossiersMontage * kFichiers)) {
      state.SkipWithError("the reference build's pass did not do every file");
      return;
    }
    if (const QString reste = restePrive(source) + restePrive(disque); !reste.isEmpty()) {
      state.SkipWithError(qPrintable("the pass left " + reste));
      return;
    }
    if (!date && (sp < 0 || fichiersPrefixes(source + "/perl/photos") != kDossiersMontage * kFichiers)) {
      state.SkipWithError("perl rename failed on the mount (Debian package \"rename\")");
      return;
    }
    state.SetIterationTime(sm);
    tMontage += sm;
    tDisque += sd;
    tPerl += sp;
    tRef += sr;
    ratios.push_back(sm / sd);
    if (!date) ratiosPerl.push_back(sm / sp);
    if (!reference.empty()) ratiosRef.push_back(sm / sr);
    state.ResumeTiming();
  }
  const double n = double(state.iterations());
  state.counters["montage_s"] = tMontage / n;
  state.counters["disque_s"] = tDisque / n;
  state.counters["ratio_disque"] = tMontage / tDisque;
  banc::compterRatios(state, "ratio_disque", ratios);
  compterReference(state, tMontage, tRef, ratiosRef);
  if (date) return;
  state.counters["perl_un_appel_s"] = tPerl / n;
  state.counters["ratio_perl"] = tMontage / tPerl;
  banc::compterRatios(state, "ratio_perl", ratiosPerl);
}

// The files of a launch on a mount, named one by one: `n` small files made in
// the folder `dossier`, and their paths as the program sees them under `vu`.
QStringList fichiersNommes(const QString& dossier, const QString& vu, int n) {
  QDir().mkpath(dossier);
  QStringList chemins;
  for (int f = 0; f < n; ++f) {
    const QString nom = QString("photo_%1.jpg").arg(f, 5, 10, QChar('0'));
    QFile fi(dossier + "/" + nom);
    if (fi.open(QIODevice::WriteOnly)) fi.write("x");
    chemins << vu + "/" + nom;
  }
  return chemins;
}

// `stat` over every path in one call, its output thrown away: seconds, or -1.
double statSur(const QStringList& chemins) {
  std::vector<std::string> args{"stat"};
  for (const QString& c : chemins) args.push_back(c.toStdString());
  return executer(args);
}

// The SFTP requests sshfs wrote to its log `journal` after the byte `*depuis`,
// by kind ("LSTAT", "OPENDIR", "READDIR"...); `*depuis` moves to its end.
QMap<QByteArray, int> requetesSftp(const QString& journal, qint64* depuis) {
  QMap<QByteArray, int> n;
  QFile f(journal);
  if (!f.open(QIODevice::ReadOnly) || !f.seek(*depuis)) return n;
  const QByteArray texte = f.readAll();
  *depuis += texte.size();
  // A request: "[00042] LSTAT"; a reply is indented ("  [00042]  ATTRS ...").
  for (const QByteArray& l : texte.split('\n')) {
    if (!l.startsWith('[')) continue;
    const qsizetype fin = l.indexOf("] ");
    if (fin < 0) continue;
    const QByteArray genre = l.mid(fin + 2).trimmed().split(' ').value(0);
    if (!genre.isEmpty() && genre == genre.toUpper()) ++n[genre];
  }
  return n;
}

int totalRequetes(const QMap<QByteArray, int>& n) {
  int t = 0;
  for (int v : n) t += v;
  return t;
}

// 10,000 files of one folder on sshfs, named one by one on the command line
// as a file manager's "Open with" hands them over: the launch until the list
// holds them all, against `stat` over the same paths on the same mount (and
// the reference build, when given, launched the same way), each on a tree of
// its own made for the round, taking turns at going first. Then the SFTP
// requests per file of each, one more launch and stat on a mount that logs
// them (untimed: the log slows sshfs). Arg: 0 no renaming option, 1 the
// numbering prefix (each new name's collision test). Root only.
void BM_LancementMontageNommes(benchmark::State& state) {
  if (!espaceMontages()) {
    state.SkipWithError(qPrintable(Montages::raison()));
    return;
  }
  constexpr int n = 10000;
  const QByteArray reglages = state.range(0) == 1 ? kReglagesPrefixe : QByteArray();
  const std::string reference = programmeReference();
  QTemporaryDir dir(racineTemp() + "/montage-XXXXXX");
  const QString source = dir.path() + "/source", montage = dir.path() + "/montage";
  QDir().mkpath(source);
  QDir().mkpath(montage);
  if (!Montages::sshfs(source, montage)) {
    state.SkipWithError(qPrintable(Montages::raison()));
    return;
  }
  // The launch of `executable` (empty: the program measured) on `chemins` until its list is whole: seconds, or -1.
  const auto lancement = [&](const QStringList& chemins, const std::string& executable) {
    Programme p(chemins, reglages, executable);
    return p.lance() && p.attendreListe(n) ? p.secondes() : -1.0;
  };
  double tProg = 0, tStat = 0, tRef = 0;
  std::vector<double> ratios, ratiosRef;
  int tour = 0;
  bool echec = false;
  for (auto _ : state) {
    state.PauseTiming();
    const QString t = QString("/tour%1").arg(tour);
    const QStringList a = fichiersNommes(source + t + "/a", montage + t + "/a", n);
    const QStringList b = fichiersNommes(source + t + "/b", montage + t + "/b", n);
    const QStringList c = reference.empty() ? QStringList() : fichiersNommes(source + t + "/c", montage + t + "/c", n);
    state.ResumeTiming();
    double sp = 0, ss = 0, sr = 0;
    // Each goes first in turn.
    std::vector<std::function<void()>> mesures{[&] { sp = lancement(a, {}); }, [&] { ss = statSur(b); }};
    if (!reference.empty()) mesures.push_back([&] { sr = lancement(c, reference); });
    std::rotate(mesures.begin(), mesures.begin() + tour++ % int(mesures.size()), mesures.end());
    for (const auto& m : mesures) m();
    if (sp < 0 || ss < 0 || sr < 0) {
      echec = true;
      state.SkipWithError(sp < 0 || sr < 0 ? "the program did not report a complete list" : "stat failed");
      break;
    }
    state.SetIterationTime(sp);
    tProg += sp;
    tStat += ss;
    tRef += sr;
    ratios.push_back(sp / ss);
    if (!reference.empty()) ratiosRef.push_back(sp / sr);
  }
  Montages::demonter(montage);
  if (echec) return;
  const double iterations = double(state.iterations());
  state.counters["programme_s"] = tProg / iterations;
  state.counters["stat_s"] = tStat / iterations;
  state.counters["ratio_stat"] = tProg / tStat;
  banc::compterRatios(state, "ratio_stat", ratios);
  compterReference(state, tProg, tRef, ratiosRef);
  // The requests, on a mount whose sshfs logs them.
  const QString compte = dir.path() + "/compte";
  QDir().mkpath(compte);
  QString journal;
  if (!Montages::sshfsJournal(source, compte, &journal)) {
    state.SkipWithError(qPrintable(Montages::raison()));
    return;
  }
  qint64 depuis = QFileInfo(journal).size();
  const auto parFichier = [&](const char* nom, const std::function<bool()>& mesure) {
    requetesSftp(journal, &depuis);
    // sshfs logs each request before it sends it: all are there once answered.
    if (!mesure()) return false;
    const QMap<QByteArray, int> r = requetesSftp(journal, &depuis);
    state.counters[std::string("requetes_par_fichier_") + nom] = double(totalRequetes(r)) / n;
    state.counters[std::string("lstat_par_fichier_") + nom] = double(r.value("LSTAT")) / n;
    state.counters[std::string("readdir_") + nom] = r.value("READDIR");
    return true;
  };
  const bool ok =
      parFichier("programme", [&] { return lancement(fichiersNommes(source + "/c1", compte + "/c1", n), {}) >= 0; }) &&
      parFichier("stat", [&] { return statSur(fichiersNommes(source + "/c2", compte + "/c2", n)) >= 0; }) &&
      (reference.empty() ||
       parFichier("reference",
                  [&] { return lancement(fichiersNommes(source + "/c3", compte + "/c3", n), reference) >= 0; }));
  Montages::demonter(compte);
  if (!ok) state.SkipWithError("a counted launch or stat failed");
}

}  // namespace

BENCHMARK(BM_LancementListe)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(banc::tours(5));
BENCHMARK(BM_ApercuTouche)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(banc::tours(3));
BENCHMARK(BM_TraitementPrefixe)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(banc::tours(3));
BENCHMARK(BM_TraitementDate)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(banc::tours(3));
BENCHMARK(BM_LancementMontageNommes)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(banc::tours(5));
BENCHMARK(BM_TraitementMontage)->ArgsProduct({{0, 1}, benchmark::CreateDenseRange(0, banc::kNbMontages - 1, 1)})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(banc::tours(3));

BENCHMARK_MAIN();
