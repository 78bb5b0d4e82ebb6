// The preview pass of the real main window over 100,000 rows, slices and row
// writes included (the gaps between slices are not counted), against a bare
// lstat loop over the same paths. Argument 1: every row's new extension
// changes at each pass (the extension's case switched between passes).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/App.h"
#include "bench/ArbreBench.h"
#include "mainwindow/MoteurWinMain.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/filelist/FileList.h"
#include "util/FnctsFlags.h"
#include "widgets/GroupeRadio.h"

namespace {
void BM_PasseApercuFenetre100k(benchmark::State& state) {
  const int n = 100000;
  QTemporaryDir dir(QDir::tempPath() + "/bench-engine-win-XXXXXX");
  QStringList chemins;
  std::vector<QByteArray> enc;
  for (int i = 0; i < n; ++i) {
    const QString p = dir.path() + QString("/Photo de l'été %1 (copie).JPG").arg(i);
    enc.push_back(p.toUtf8());
    const int fd = ::open(enc.back().constData(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0) ::close(fd);
    chemins << p;
  }
  Fncts::AinitProg = false;
  Fncts::DrapMenu = true;
  App::instance()->reglages().CarAutorisesWeb = "abcdefghijklmnopqrstuvwxyz0123456789_-.()";
  App::instance()->reglages().CarFindWeb = {"é", "è", "'"};
  App::instance()->reglages().CarReplWeb = {"e", "e", "_"};
  WinMain w;
  for (const QString& p : chemins) w.fileList()->AddElt(p, false, false);
  w.findChild<QLineEdit*>("TextFieldRechTxt")->setText(":copie");
  w.findChild<QLineEdit*>("TextFieldRemplTxt")->setText("double");
  w.findChild<QCheckBox*>("CheckBoxRemplTxt")->setChecked(true);
  w.findChild<QCheckBox*>("CheckBoxCasseSbl")->setChecked(false);
  w.findChild<QCheckBox*>("CheckBoxPrefix")->setChecked(true);
  w.findChild<QCheckBox*>("CheckBoxEpureNom")->setChecked(true);
  w.findChild<GroupeRadio*>("RadGrpCasseNom")->setSelectedIndex(1);
  Fncts::AinitProg = true;
  PasseMoteur* passe = w.moteur()->passe();
  auto* casseExt = w.findChild<GroupeRadio*>("RadGrpCasseExt");
  int tour = 0;
  for (auto _ : state) {
    if (state.range(0) == 1) {
      Fncts::AinitProg = false;
      casseExt->setSelectedIndex(tour++ % 2 == 0 ? 1 : 2);
      Fncts::AinitProg = true;
    }
    QElapsedTimer t;
    t.start();
    struct stat st;
    int ok = 0;
    for (const QByteArray& p : enc) ok += ::lstat(p.constData(), &st) == 0;
    benchmark::DoNotOptimize(ok);
    const qint64 tLstat = t.nsecsElapsed();
    qint64 tPasse = 0;
    int tranches = 0;
    t.restart();
    w.moteur()->ChangeReglage();
    tPasse += t.nsecsElapsed();
    while (passe->enCours()) {
      passe->timer()->stop();
      t.restart();
      passe->TimerTrait_Action();
      tPasse += t.nsecsElapsed();
      ++tranches;
    }
    // The rows alone, without the slicing and the final sort (their
    // notifications batched, as in a slice).
    t.restart();
    w.fileList()->modele()->debutLot();
    for (int p = 0; p < n; ++p) w.moteur()->lignes()->traiterPosition(p, false);
    w.fileList()->modele()->finLot();
    const qint64 tLignes = t.nsecsElapsed();
    state.counters["ns_par_rangee_seule"] = double(tLignes) / n;
    // The sort that ends every pass, alone.
    t.restart();
    w.fileList()->modele()->sort(w.fileList()->modele()->colonneTri(), w.fileList()->modele()->ordreTri());
    state.counters["ms_tri_final"] = double(t.nsecsElapsed()) / 1e6;
    state.SetIterationTime(double(tPasse) / 1e9);
    state.counters["ns_par_rangee"] = double(tPasse) / n;
    state.counters["ratio_lstat"] = double(tPasse) / double(tLstat);
    state.counters["tranches"] = tranches;
  }
}
BENCHMARK(BM_PasseApercuFenetre100k)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A folder of 100 folders of 1,000 files dropped on the real main window at
// depth 1: drop to last row in the model, each new row previewed by the engine,
// against a bare walk of the same tree in the same run.
void BM_DepotFenetre100k(benchmark::State& state) {
  arbre_bench::arbre();
  Fncts::AinitProg = true;
  double sommeNu = 0, sommeDepot = 0;
  for (auto _ : state) {
    const double nu = arbre_bench::marcheNue();
    QElapsedTimer t;
    WinMain w;
    w.findChild<QCheckBox*>("CheckBoxContDoss")->setChecked(true);
    w.findChild<QLineEdit*>("TextFieldNivSsDoss")->setText("1");
    Fncts::DrapMenu = true;
    FileListModel* m = w.fileList()->modele();
    double dernier = 0;
    QObject::connect(m, &QAbstractItemModel::rowsInserted, m, [&] {
      if (m->rowCount() == arbre_bench::kRangees) dernier = t.nsecsElapsed() / 1e9;
    });
    QEventLoop boucle;
    QObject::connect(w.fileList(), &FileList::dropRunTermine, &boucle, &QEventLoop::quit);
    t.start();
    w.fileList()->ActButtAddDoss(arbre_bench::arbre());
    boucle.exec();
    state.SetIterationTime(dernier);
    sommeNu += nu;
    sommeDepot += dernier;
    state.counters["rows"] = m->rowCount();
  }
  state.counters["walk_s"] = sommeNu / double(state.iterations());
  state.counters["ratio_to_walk"] = sommeDepot / sommeNu;
}
BENCHMARK(BM_DepotFenetre100k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
