// The file list at 100,000 rows: adding a tree (against a bare walk of the
// same tree), memory per row, the longest consumer slice, sorting by column.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableView>
#include <malloc.h>
#include <memory>

#include "bench/ArbreBench.h"
#include "mainwindow/filelist/FileList.h"
#include "util/FnctsFlags.h"

namespace {

using arbre_bench::arbre;
using arbre_bench::marcheNue;

long rssKo(const char* champ) {
  QFile f("/proc/self/status");
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& l : f.readAll().split('\n'))
    if (l.startsWith(champ)) return l.mid(int(strlen(champ))).trimmed().split(' ').first().toLong();
  return 0;
}

// Bytes the allocator has handed out and not taken back.
size_t tasUtilise() {
  const struct mallinfo2 mi = mallinfo2();
  return mi.uordblks + mi.hblkhd;
}

struct Fenetre {
  std::unique_ptr<QWidget> win = std::make_unique<QWidget>();
  QTableView* vue;
  FileList* fl;
  double premier = 0;  // seconds until the first slice's rows are in
  Fenetre() {
    win->resize(820, 570);
    auto* niv = new QLineEdit("1", win.get());
    niv->setObjectName("TextFieldNivSsDoss");
    auto* c = new QCheckBox(win.get());
    c->setObjectName("CheckBoxContDoss");
    c->setChecked(true);
    vue = new QTableView(win.get());
    vue->setGeometry(20, 14, 780, 156);
    fl = new FileList(win.get());
    fl->attacherVue(vue);
    // A stand-in for the engine's row preview: the columns it fills, with texts of typical length.
    fl->hooks.TraiterLigne = [this](const QString&, const QString& nom, bool, bool, bool, int row, const platform::QuickStat*,
                                     const platform::FolderNames*, int) {
      const int p = nom.lastIndexOf('.');
      fl->modele()->appliquerColonnes(row, {FileListRow::Genre::Fichier, FileListRow::Verrou::Ouvert, false, nom.left(p), nom.mid(p),
                                            QStringLiteral("13/03/2009 19:03:02"), QStringLiteral("•"), nom,
                                            1236970982});
      return false;
    };
    Fncts::DrapMenu = true;
  }
  // Adds the tree; returns the seconds until the last row is in the model.
  double ajouterArbre() {
    QElapsedTimer t;
    double dernier = 0;
    const int attendu = arbre_bench::kRangees;
    QObject::connect(fl->modele(), &QAbstractItemModel::rowsInserted, fl, [&] {
      if (premier == 0) premier = t.nsecsElapsed() / 1e9;
      if (fl->modele()->rowCount() == attendu) dernier = t.nsecsElapsed() / 1e9;
    });
    QEventLoop boucle;
    QObject::connect(fl, &FileList::dropRunTermine, &boucle, &QEventLoop::quit);
    t.start();
    fl->ActButtAddDoss(arbre());
    boucle.exec();
    return dernier;
  }
};

// First of the file: the resident figure is only meaningful before other
// runs have grown the heap. The heap figure (bytes in use) holds either way.
void BM_MemoireParRangee(benchmark::State& state) {
  arbre();
  for (auto _ : state) {
    const long avant = rssKo("VmRSS:");
    const long picAvant = rssKo("VmHWM:");
    const size_t tasAvant = tasUtilise();
    Fenetre f;
    f.ajouterArbre();
    const size_t tas = tasUtilise();
    const long apres = rssKo("VmRSS:");
    const long pic = rssKo("VmHWM:");
    const double n = f.fl->modele()->rowCount();
    state.counters["rss_bytes_per_row"] = (apres - avant) * 1024.0 / n;
    state.counters["peak_growth_bytes_per_row"] = (pic - std::max(avant, picAvant)) * 1024.0 / n;
    state.counters["heap_bytes_per_row"] = (double(tas) - double(tasAvant)) / n;
  }
}
BENCHMARK(BM_MemoireParRangee)->Iterations(1)->Unit(benchmark::kMillisecond);

// Walk and add alternate, so both see the same machine; the ratio is taken
// over the sums (one slow moment does not decide it) and per run for the worst.
void BM_AjoutArbre100k(benchmark::State& state) {
  arbre();
  double sommeNu = 0, sommeAjout = 0, ratioMax = 0, sliceMax = 0;
  for (auto _ : state) {
    const double nu = marcheNue();
    Fenetre f;
    const double ajout = f.ajouterArbre();
    state.SetIterationTime(ajout);
    sommeNu += nu;
    sommeAjout += ajout;
    ratioMax = std::max(ratioMax, ajout / nu);
    sliceMax = std::max(sliceMax, f.fl->trancheMaxNs() / 1e6);
    state.counters["first_rows_s"] = f.premier;
    state.counters["rows"] = f.fl->modele()->rowCount();
  }
  const double n = double(state.iterations());
  state.counters["walk_s"] = sommeNu / n;
  state.counters["add_s"] = sommeAjout / n;
  state.counters["ratio_to_walk"] = sommeAjout / sommeNu;
  state.counters["ratio_to_walk_max"] = ratioMax;
  state.counters["longest_slice_ms"] = sliceMax;
}
BENCHMARK(BM_AjoutArbre100k)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The worker's part alone: the expansion of the same tree.
void BM_ExpansionSeule(benchmark::State& state) {
  arbre();
  DropOptions o;
  o.depth = 1;
  std::atomic<bool> arret{false};
  for (auto _ : state) {
    const DropRunResult r = ThreadDropElts_Run({arbre()}, o, arret);
    benchmark::DoNotOptimize(r.elts.size());
  }
}
BENCHMARK(BM_ExpansionSeule)->Unit(benchmark::kMillisecond);

void BM_Tri100k(benchmark::State& state) {
  const int col = int(state.range(0));
  FileListModel m;
  QRandomGenerator rnd(42);
  for (int i = 0; i < 100000; ++i) {
    FileListRow r;
    r.no = quint32(i + 1);
    r.chemin = QString("/home/user/Photos/dossier_%1/photo_%2.jpg").arg(rnd.bounded(100)).arg(rnd.bounded(100000));
    r.verrou = rnd.bounded(2) ? FileListRow::Verrou::Ouvert : FileListRow::Verrou::Ferme;
    r.nom = QString("photo_%1").arg(rnd.bounded(50000));
    r.extension = rnd.bounded(2) ? QStringLiteral(".jpg") : QStringLiteral(".png");
    r.dateSec = 1236970982 + rnd.bounded(100000);
    r.date = QString::number(r.dateSec);
    r.statut = QStringLiteral("•");
    r.nomComplet = r.nom + r.extension;
    m.ajouterRangee(std::move(r));
  }
  Fncts::DrapMenu = true;
  Qt::SortOrder ordre = Qt::AscendingOrder;
  for (auto _ : state) {
    m.sort(col, ordre);
    ordre = ordre == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  }
}
BENCHMARK(BM_Tri100k)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
