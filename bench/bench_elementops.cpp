// Element operations against the system's own tools, each ratio measured in
// the same run: checksums against `openssl dgst` (CRC32 against a bare
// chunked read), copy against `cp -a`, delete against `rm -rf`, and the hidden
// flag of many elements against one write of ".hidden" plus one lstat each.
// The files are made under $TMPDIR (use a folder on the disk to measure) and
// removed at the end. Run when the machine is quiet.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <map>

#include "util/AlgosHash.h"
#include "elementops/ChecksumFichier.h"
#include "elementops/ChecksumPressPap.h"
#include "platform/Copy.h"
#include "platform/Delete.h"
#include "platform/ItemFlags.h"

extern char** environ;

namespace {
constexpr qint64 kGros = qint64(1) << 30;

const QString& racine() {
  static QTemporaryDir dir(QDir::tempPath() + "/bench-elementops-XXXXXX");
  static const QString p = dir.path();
  return p;
}

double secondes(const std::function<void()>& f) {
  QElapsedTimer t;
  t.start();
  f();
  return double(t.nsecsElapsed()) / 1e9;
}

// Runs a command (no shell), its output thrown away; seconds taken.
double commande(const QStringList& args) {
  std::vector<QByteArray> octets;
  for (const QString& a : args) octets.push_back(QFile::encodeName(a));
  std::vector<char*> argv;
  for (QByteArray& a : octets) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  return secondes([&] {
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
      int status;
      waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
  });
}

// The 1 GiB file, made once, then read once so that every measure finds it cached.
const QString& gros() {
  static const QString chemin = [] {
    const QString p = racine() + "/gros.bin";
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    QByteArray bloc(1 << 20, Qt::Uninitialized);
    quint64 x = 88172645463325252ull;
    for (qint64 fait = 0; fait < kGros; fait += bloc.size()) {
      for (qsizetype i = 0; i < bloc.size(); i += 8) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        std::memcpy(bloc.data() + i, &x, 8);
      }
      f.write(bloc);
    }
    f.close();
    return p;
  }();
  return chemin;
}

// A bare chunked read, as the checksum's own read.
double lectureNue(const QString& chemin) {
  return secondes([&] {
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY);
    std::unique_ptr<char[]> buf(new char[1 << 20]);
    while (::read(fd, buf.get(), 1 << 20) > 0) {
    }
    ::close(fd);
  });
}

// Peak resident memory (KiB) since the last reset.
long picMemoire() {
  QFile f("/proc/self/status");
  f.open(QIODevice::ReadOnly);
  for (const QByteArray& l : f.readAll().split('\n'))
    if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').first().toLong();
  return 0;
}
void remettrePic() {
  QFile f("/proc/self/clear_refs");
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// The tree of the copy and delete measures: 50 folders of 200 files of 2 KiB.
const QString& arbre() {
  static const QString chemin = [] {
    const QString p = racine() + "/arbre";
    const QByteArray contenu(2048, 'a');
    for (int d = 0; d < 50; ++d) {
      const QString sous = p + QString("/dossier_%1").arg(d, 2, 10, QChar('0'));
      QDir().mkpath(sous);
      for (int i = 0; i < 200; ++i) {
        QFile f(sous + QString("/fichier_%1.txt").arg(i, 3, 10, QChar('0')));
        f.open(QIODevice::WriteOnly);
        f.write(contenu);
      }
    }
    return p;
  }();
  return chemin;
}

const char* const kOpenssl[] = {nullptr, "-md5", "-sha1", "-sha256", "-sha512", "-sha3-256", "-sha3-512"};
const char* const kAlgos[] = {"CRC32", "MD5", "SHA1", "SHA-256", "SHA-512", "SHA3-256", "SHA3-512"};
}  // namespace

static void BM_Checksum1GiB(benchmark::State& state) {
  const int a = int(state.range(0));
  const QString f = gros();
  lectureNue(f);
  double nous = 0, reference = 0;
  long croissance = 0;
  for (auto _ : state) {
    remettrePic();
    const long avant = picMemoire();
    QString hex;
    const double t = secondes([&] { hex = ElementOps::FichPkgInfo_Hash(f, false, kAlgos[a]); });
    croissance = std::max(croissance, picMemoire() - avant);
    benchmark::DoNotOptimize(hex);
    nous += t;
    reference += a == 0 ? lectureNue(f) : commande({"openssl", "dgst", kOpenssl[a], f});
    state.SetIterationTime(t);
  }
  state.SetLabel(kAlgos[a]);
  state.counters["ratio"] = nous / reference;
  state.counters["ref_s"] = reference / double(state.iterations());
  state.counters["croissance_MiB"] = double(croissance) / 1024.0;
}
BENCHMARK(BM_Checksum1GiB)->DenseRange(0, 6)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The clipboard holds 64 digits that match nothing: three trials, two distinct digests.
static void BM_PasseEssais64(benchmark::State& state) {
  const QString f = gros();
  lectureNue(f);
  const ElementOps::EssaisChecksum e = ElementOps::preambulePressePapiers(QString(64, 'a'), "SHA-256");
  double nous = 0, reference = 0;
  for (auto _ : state) {
    QStringList hex;
    const double t = secondes([&] { hex = ElementOps::checksumsFichier(f, e.essais).hex; });
    benchmark::DoNotOptimize(hex);
    nous += t;
    reference += commande({"openssl", "dgst", "-sha256", f}) + commande({"openssl", "dgst", "-sha3-256", f});
    state.SetIterationTime(t);
  }
  state.counters["ratio"] = nous / reference;
  state.counters["essais"] = double(e.essais.size());
}
BENCHMARK(BM_PasseEssais64)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

static void copie(benchmark::State& state, const QString& source) {
  const QString dest = racine() + "/copies";
  QDir().mkpath(dest);
  const QString copieNous = dest + "/" + QFileInfo(source).fileName();
  const QString copieCp = dest + "/cp-" + QFileInfo(source).fileName();
  double nous = 0, reference = 0;
  bool ok = true;
  int tour = 0;
  for (auto _ : state) {
    // Turn about which goes first, so that neither always meets the other's writeback.
    if (tour % 2) reference += commande({"cp", "-a", source, copieCp});
    const double t = secondes([&] { ok = ok && platform::copyInto(source, dest); });
    nous += t;
    if (tour++ % 2 == 0) reference += commande({"cp", "-a", source, copieCp});
    state.SetIterationTime(t);
    state.PauseTiming();
    platform::deleteTree(copieNous);
    platform::deleteTree(copieCp);
    ::sync();
    state.ResumeTiming();
  }
  if (!ok) state.SkipWithError("copy failed");
  state.counters["ratio"] = nous / reference;
}
static void BM_CopieArbre10000(benchmark::State& state) { copie(state, arbre()); }
BENCHMARK(BM_CopieArbre10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
static void BM_Copie1GiB(benchmark::State& state) { copie(state, gros()); }
BENCHMARK(BM_Copie1GiB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

static void BM_SuppressionArbre10000(benchmark::State& state) {
  const QString a = racine() + "/a-supprimer";
  const QString b = racine() + "/b-supprimer";
  double nous = 0, reference = 0;
  bool ok = true;
  for (auto _ : state) {
    state.PauseTiming();
    commande({"cp", "-a", arbre(), a});
    commande({"cp", "-a", arbre(), b});
    ::sync();
    state.ResumeTiming();
    const double t = secondes([&] { ok = ok && platform::deleteTree(a); });
    nous += t;
    reference += commande({"rm", "-rf", b});
    state.SetIterationTime(t);
  }
  if (!ok) state.SkipWithError("delete failed");
  state.counters["ratio"] = nous / reference;
}
BENCHMARK(BM_SuppressionArbre10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// One folder of n empty files, made once; the paths of its elements and the
// whole list as ".hidden" would hold it.
struct DossierCacher {
  QString dossier;
  QStringList chemins;
  QByteArray liste;
};
static const DossierCacher& dossierCacher(int n) {
  static std::map<int, DossierCacher> faits;
  DossierCacher& d = faits[n];
  if (d.dossier.isEmpty()) {
    d.dossier = racine() + QString("/cacher-%1").arg(n);
    QDir().mkpath(d.dossier);
    for (int i = 0; i < n; ++i) {
      const QString nom = QString("element_%1.jpg").arg(i, 6, 10, QChar('0'));
      d.chemins << d.dossier + "/" + nom;
      QFile f(d.chemins.last());
      f.open(QIODevice::WriteOnly);
      d.liste += nom.toUtf8() + '\n';
    }
    ::sync();
  }
  return d;
}

// Hiding every element of one folder of n files: seconds of the switch and of
// the reference (one write of the whole list, one lstat per element).
static std::pair<double, double> cacher(int n) {
  const DossierCacher& d = dossierCacher(n);
  QFile::remove(d.dossier + "/.hidden");
  bool ok = true;
  const double t = secondes([&] {
    for (const platform::HiddenSwitch& s : platform::switchHidden(d.chemins)) ok = ok && s.ok();
  });
  const double ref = secondes([&] {
    const int fd = ::open(QFile::encodeName(d.dossier + "/.hidden-ref").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(fd, d.liste.constData(), size_t(d.liste.size())));
    ::close(fd);
    struct stat st;
    for (const QString& c : d.chemins) benchmark::DoNotOptimize(::lstat(QFile::encodeName(c).constData(), &st));
  });
  if (!ok) return {-1, ref};
  return {t, ref};
}

static void BM_Cacher10000(benchmark::State& state) {
  dossierCacher(10000);
  dossierCacher(20000);
  double t1 = 0, r1 = 0, t2 = 0, r2 = 0;
  for (auto _ : state) {
    const auto [a, ra] = cacher(10000);
    const auto [b, rb] = cacher(20000);
    if (a < 0 || b < 0) state.SkipWithError("an element was not switched");
    t1 += a;
    r1 += ra;
    t2 += b;
    r2 += rb;
    state.SetIterationTime(a);
  }
  state.counters["ratio"] = t1 / r1;
  state.counters["doublement"] = t2 / t1;
  state.counters["doublement_ref"] = r2 / r1;  // what the folder's own size costs the lookups
}
BENCHMARK(BM_Cacher10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
