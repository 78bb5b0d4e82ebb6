// Element operations against the system's own tools, each ratio measured in
// the same run: checksums against `openssl dgst` (CRC32 against a bare
// chunked read), copy against `cp -a`, delete against `rm -rf`, and the hidden
// flag of many elements against one write of ".hidden" plus one lstat each;
// the delete of 10,000 selected rows against `rm` of the same files, and
// "Effacer un Dossier…" on a folder of 100,000 files against `rm -rf`.
// The BM_Fenetre* measures go through the real command path (the main window,
// its menu entries and buttons, the worker jobs) and report the longest
// time the interface thread went without handling its events.
// The files are made under $TMPDIR (use a folder on the disk to measure) and
// removed at the end. Run when the machine is quiet. The row delete is also
// measured on FUSE file systems that refuse the flags of renameat2 (as NFS
// does): bindfs, with its default caches and without, and sshfs, each
// mounted over a folder of $TMPDIR in a private mount namespace (root only),
// `rm` then working through the same mount. BM_BANC_TOURS sets the rounds of
// the command-path deletes.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <map>

#include "util/AlgosHash.h"
#include "elementops/ChecksumFichier.h"
#include "elementops/ChecksumPressPap.h"
#include "platform/CopyDestination.h"
#include "platform/Delete.h"
#include "platform/ItemFlags.h"
#include "platform/PlacedItem.h"
#include "app/App.h"
#include "demarrage/Demarrage.h"
#include "app/FileTypes.h"
#include "elementops/TravailElement.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/filelist/FileList.h"
#include "mainwindow/filelist/FileListModel.h"
#include "platform/Seams.h"
#include "texts/Localisation.h"
#include "util/FnctsFlags.h"
#include "tests/support/ParChemin.h"
#include "bench/BancCommun.h"
#include "tests/support/Montages.h"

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

// A folder of n empty files made anew (a delete measure uses it up); the
// files' paths, under `vu` when given (the same folder seen through a mount).
QStringList dossierFrais(const QString& dossier, int n, const QString& vu = {}) {
  QDir().mkpath(dossier);
  QStringList chemins;
  chemins.reserve(n);
  for (int i = 0; i < n; ++i) {
    const QString nom = QString("/element_%1.txt").arg(i, 6, 10, QChar('0'));
    ::close(::open(QFile::encodeName(dossier + nom).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    chemins << (vu.isEmpty() ? dossier : vu) + nom;
  }
  return chemins;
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
    const double t = secondes([&] { hex = parChemin::FichPkgInfo_Hash(f, kAlgos[a]); });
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
    const double t = secondes([&] { hex = parChemin::checksumsFichier(f, e.essais).hex; });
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
    const double t = secondes([&] { ok = ok && parChemin::copy(platform::CopyDestination(dest), source); });
    nous += t;
    if (tour++ % 2 == 0) reference += commande({"cp", "-a", source, copieCp});
    state.SetIterationTime(t);
    state.PauseTiming();
    parChemin::deleteTree(copieNous);
    parChemin::deleteTree(copieCp);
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
    const double t = secondes([&] { ok = ok && parChemin::deleteTree(a); });
    nous += t;
    reference += commande({"rm", "-rf", b});
    state.SetIterationTime(t);
  }
  if (!ok) state.SkipWithError("delete failed");
  state.counters["ratio"] = nous / reference;
}
BENCHMARK(BM_SuppressionArbre10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The deletes alone of the rows' command: 10,000 files of one folder, each
// reached as its row added it, against `rm` of an identical set.
static void BM_SuppressionPlacees10000(benchmark::State& state) {
  double nous = 0, reference = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QStringList a = dossierFrais(racine() + "/placees-a", 10000);
    std::vector<platform::ItemPlace> places;
    for (const QString& c : a) places.push_back(platform::placeOf(c));
    QStringList rm{"rm"};
    rm += dossierFrais(racine() + "/placees-b", 10000);
    ::sync();
    state.ResumeTiming();
    bool ok = true;
    const double t = secondes([&] {
      platform::PlacedItem element;
      for (qsizetype i = 0; i < a.size(); ++i) ok = element.open(a[i], places[size_t(i)]) && platform::deleteTree(element) && ok;
    });
    reference += commande(rm);
    if (!ok) state.SkipWithError("not deleted");
    nous += t;
    state.SetIterationTime(t);
  }
  state.counters["ratio"] = nous / reference;
}
BENCHMARK(BM_SuppressionPlacees10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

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

// The reference of the hidden flag: one write of the whole list, one lstat per element.
static double referenceCacher(const DossierCacher& d) {
  return secondes([&] {
    const int fd = ::open(QFile::encodeName(d.dossier + "/.hidden-ref").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(fd, d.liste.constData(), size_t(d.liste.size())));
    ::close(fd);
    struct stat st;
    for (const QString& c : d.chemins) benchmark::DoNotOptimize(::lstat(QFile::encodeName(c).constData(), &st));
  });
}

// Hiding every element of one folder of n files: seconds of the switch and of
// the reference.
static std::pair<double, double> cacher(int n) {
  const DossierCacher& d = dossierCacher(n);
  QFile::remove(d.dossier + "/.hidden");
  bool ok = true;
  const double t = secondes([&] {
    for (const platform::HiddenSwitch& s : parChemin::switchHidden(d.chemins)) ok = ok && s.ok();
  });
  const double ref = referenceCacher(d);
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

// ---------------------------------------------------------------- the command path

namespace {
// The main window with the element commands, as the start-up registers them.
WinMain& fenetre() {
  static WinMain* w = [] {
    Seams::installSoundSink();
    FileTypes::_Initialize();
    Fncts::AinitProg = true;
    Fncts::DrapMenu = true;
    App::instance()->reglages().TnrmCryptHash = "SHA-256";
    auto* win = new WinMain;
    Demarrage::enregistrerFenetres(*App::instance(), *win);
    return win;
  }();
  return *w;
}

// Runs `commande` (which starts an element operation) and waits for its end,
// handling the interface thread's events meanwhile; seconds taken, and the
// longest gap between two turns of the event loop (a 1 ms timer).
struct Mesure {
  double secondes = 0;
  double blocageMs = 0;
};
Mesure mesurer(const std::function<void()>& commande) {
  QElapsedTimer horloge, dernier;
  qint64 pire = 0;
  QTimer tic;
  tic.setTimerType(Qt::PreciseTimer);
  tic.setInterval(1);
  QObject::connect(&tic, &QTimer::timeout, [&] {
    pire = std::max(pire, dernier.nsecsElapsed());
    dernier.restart();
  });
  tic.start();
  horloge.start();
  dernier.start();
  commande();
  // Waits for the next event (the 1 ms timer at the latest), as the
  // application's event loop does: with a time limit processEvents never
  // waits, and the loop would take a core from the worker it measures.
  while (TravailElement::occupe()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QCoreApplication::processEvents();
  const double s = double(horloge.nsecsElapsed()) / 1e9;
  pire = std::max(pire, dernier.nsecsElapsed());
  return {s, double(pire) / 1e6};
}

void menu(const char* entree) {
  App::instance()->MajEtatCommandes();
  App::instance()->MenuAction(QString::fromLatin1(entree))->trigger();
}

// The main list holds the elements of one folder of n files, all selected.
void listeDe(int n) {
  FileList* l = fenetre().fileList();
  l->ResetListe(true);
  for (const QString& c : dossierCacher(n).chemins) l->AddElt(c, false, false);
  l->vue()->selectAll();
}
}  // namespace

// "Inv. Visible des éléments sélectionnés…" on 10,000 and 20,000 rows of one
// folder (every element visible before), against one write of ".hidden" with
// all the names plus one lstat per element.
static void BM_FenetreCacher(benchmark::State& state) {
  double t1 = 0, r1 = 0, t2 = 0, blocage = 0;
  for (auto _ : state) {
    for (int n : {10000, 20000}) {
      state.PauseTiming();
      // ".hidden" goes first: adding a row reads its folder's list.
      QFile::remove(dossierCacher(n).dossier + "/.hidden");
      listeDe(n);
      state.ResumeTiming();
      const Mesure m = mesurer([] { menu("FichierInvVisSelElts"); });
      if (!platform::isHidden(dossierCacher(n).chemins.last())) state.SkipWithError("not hidden");
      (n == 10000 ? t1 : t2) += m.secondes;
      if (n == 10000) {
        r1 += referenceCacher(dossierCacher(n));
        blocage = std::max(blocage, m.blocageMs);
        state.SetIterationTime(m.secondes);
      }
    }
  }
  state.counters["ratio"] = t1 / r1;
  state.counters["doublement"] = t2 / t1;
  state.counters["blocage_ms"] = blocage;
}
BENCHMARK(BM_FenetreCacher)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The longest stall of the interface thread while the checksum pass ("※")
// hashes the 1 GiB file, while "Copier un Dossier…" copies the 10,000-file
// tree and while "Effacer un Dossier…" deletes the copy.
static void BM_FenetreBlocages(benchmark::State& state) {
  const QString f = gros();
  const QString dest = racine() + "/copies-fenetre";
  QDir().mkpath(dest);
  double hash = 0, copie = 0, supp = 0;
  for (auto _ : state) {
    FileList* l = fenetre().fileList();
    l->ResetListe(true);
    l->AddElt(f, false, false);
    l->vue()->selectAll();
    Seams::pushMessageAnswer(Localisation::Btn_Suiv());
    const Mesure h = mesurer([] { fenetre().findChild<QPushButton*>("PushButtHash")->click(); });
    Seams::pushFileAnswer(arbre());
    Seams::pushFileAnswer(dest);
    const Mesure c = mesurer([] { menu("FichierCopiDoss"); });
    ::sync();
    Seams::pushFileAnswer(dest + "/arbre");
    Seams::pushMessageAnswer(Localisation::Btn_Supp());
    const Mesure s = mesurer([] { menu("FichierEffDoss"); });
    if (QFileInfo::exists(dest + "/arbre")) state.SkipWithError("not deleted");
    hash = std::max(hash, h.blocageMs);
    copie = std::max(copie, c.blocageMs);
    supp = std::max(supp, s.blocageMs);
    state.SetIterationTime(h.secondes + c.secondes + s.secondes);
  }
  state.counters["hash_1GiB_ms"] = hash;
  state.counters["copie_arbre_ms"] = copie;
  state.counters["supp_arbre_ms"] = supp;
}
BENCHMARK(BM_FenetreBlocages)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A delete through the command path against `rm`, each on its own copy of
// the same items, whichever goes first alternating. `preparer` makes both
// copies (untimed) and gives rm's arguments; `lancer` starts the command;
// `reste` tells what the command or rm left that they should have deleted
// (empty: nothing).
static void suppressionContreRm(benchmark::State& state, const std::function<QStringList()>& preparer,
                                const std::function<void()>& lancer, const std::function<QString()>& reste) {
  double nous = 0, reference = 0, blocage = 0;
  int tour = 0;
  std::vector<double> ratios;
  for (auto _ : state) {
    state.PauseTiming();
    const QStringList rm = preparer();
    ::sync();
    state.ResumeTiming();
    double r = 0;
    if (tour % 2) r = commande(rm);
    Seams::pushMessageAnswer(Localisation::Btn_Supp());
    const Mesure m = mesurer(lancer);
    if (tour++ % 2 == 0) r = commande(rm);
    if (const QString restant = reste(); !restant.isEmpty()) state.SkipWithError(qPrintable(restant));
    nous += m.secondes;
    reference += r;
    ratios.push_back(m.secondes / r);
    blocage = std::max(blocage, m.blocageMs);
    state.SetIterationTime(m.secondes);
  }
  state.counters["ratio"] = nous / reference;
  banc::compterRatios(state, "ratio", ratios);
  state.counters["nous_s"] = nous / double(state.iterations());
  state.counters["ref_s"] = reference / double(state.iterations());
  state.counters["blocage_ms"] = blocage;
}

namespace {
// What a delete left in `dossier` (looked at below any mount): its entries,
// hidden ones and the program's private names included; "" when it is gone
// or empty.
QString laisse(const QString& qui, const QString& dossier) {
  const QStringList l = QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  if (l.isEmpty()) return {};
  return QString("%1 left %2 items in %3, first %4").arg(qui).arg(l.size()).arg(dossier, l.first());
}

// Where a benchmark's files are made and seen: a folder of the disk, or that
// folder shown through the FUSE mount `genre` of banc::kMontages for the
// benchmark's rounds (mounted at the start, unmounted at the end).
class Lieu {
 public:
  // -1: the disk.
  Lieu(const QString& nom, int genre) : dessous_(racine() + "/" + nom), vu_(dessous_) {
    QDir().mkpath(dessous_);
    if (genre < 0) return;
    vu_ = racine() + "/" + nom + "-montage";
    QDir().mkpath(vu_);
    monte_ = Montages::disponible() && banc::monter(genre, dessous_, vu_);
  }
  ~Lieu() {
    if (monte_) Montages::demonter(vu_);
  }
  bool pret() const { return monte_ || vu_ == dessous_; }
  // Below the mount, where the files are made.
  const QString& dessous() const { return dessous_; }
  // Where the program and the tool reach them.
  const QString& vu() const { return vu_; }

 private:
  QString dessous_, vu_;
  bool monte_ = false;
};
}  // namespace

// "Effacer les éléments sélectionnés…" on 10,000 rows, the files of one
// folder, against `rm` given the same 10,000 paths. The whole command: the
// question (answered), the worker's deletes and the rows taken out. Arg: 0
// the disk, 1 + i the FUSE mount i of banc::kMontages (rm through it too).
static void BM_FenetreSuppressionRangees10000(benchmark::State& state) {
  const int genre = int(state.range(0)) - 1;
  state.SetLabel(genre < 0 ? "disque" : banc::kMontages[genre].nom);
  const Lieu lieu(QStringLiteral("rangees"), genre);
  if (!lieu.pret()) {
    state.SkipWithError(qPrintable(Montages::raison()));
    return;
  }
  suppressionContreRm(
      state,
      [&] {
        const QStringList a = dossierFrais(lieu.dessous() + "/a", 10000, lieu.vu() + "/a");
        FileList* l = fenetre().fileList();
        l->ResetListe(true);
        for (const QString& c : a) l->AddElt(c, false, false);
        l->vue()->selectAll();
        return QStringList{"rm"} + dossierFrais(lieu.dessous() + "/b", 10000, lieu.vu() + "/b");
      },
      [] { menu("FichierEffSelElts"); },
      [&] {
        // Every file gone, below the mount too, and nothing of ours left there; every row gone.
        QString r = laisse("the command", lieu.dessous() + "/a") + laisse("rm", lieu.dessous() + "/b");
        if (r.isEmpty() && fenetre().fileList()->modele()->nbRangees() != 0) r = "rows left in the list";
        return r;
      });
}
BENCHMARK(BM_FenetreSuppressionRangees10000)
    ->DenseRange(0, banc::kNbMontages)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(banc::tours(6));

// "Effacer un Dossier…" on a folder of 100,000 files against `rm -rf`.
static void BM_FenetreEffacerDossier100000(benchmark::State& state) {
  const QString a = racine() + "/dossier-a", b = racine() + "/dossier-b";
  suppressionContreRm(
      state,
      [&] {
        dossierFrais(a, 100000);
        dossierFrais(b, 100000);
        fenetre();
        return QStringList{"rm", "-rf", b};
      },
      [&] {
        Seams::pushFileAnswer(a);
        menu("FichierEffDoss");
      },
      [&] {
        if (QFileInfo::exists(a) || QFileInfo::exists(b)) return QString("the folder or rm's is still there");
        const QStringList nous = QDir(racine()).entryList({".bm-*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
        return nous.isEmpty() ? QString() : "the command left " + nous.first();
      });
}
BENCHMARK(BM_FenetreEffacerDossier100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(banc::tours(6));

int main(int argc, char** argv) {
  // The mounts' private namespace, entered while the process has one thread.
  Montages::entrerEspacePrive();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
