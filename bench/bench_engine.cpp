// Speed of the renaming engine on real files: the preview of 100,000 rows
// (new name with search and replace, numbering prefix, web purge and case
// change, date text and the collision probe), against a bare lstat loop over
// the same paths; the processing of 20,000 renames against a bare renameat2 loop.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Apercu.h"
#include "engine/Disque.h"
#include "engine/TexteDate.h"
#include "engine/Traitement.h"
#include "platform/PathText.h"

namespace {
QString nomFichier(int i) { return QString("Photo de l'été %1 (copie).JPG").arg(i); }

struct Arbre {
  QTemporaryDir dir{QDir::tempPath() + "/bench-engine-XXXXXX"};
  QStringList chemins;
  explicit Arbre(int n) {
    chemins.reserve(n);
    for (int i = 0; i < n; ++i) {
      const QString p = dir.path() + "/" + nomFichier(i);
      const int fd = ::open(Disque::Encoder(p).constData(), O_CREAT | O_WRONLY, 0644);
      if (fd >= 0) ::close(fd);
      chemins << p;
    }
  }
};

Arbre& arbreApercu() {
  static Arbre a(100000);
  return a;
}

// Settings that exercise most of a name's treatment: replace, prefix, web purge, case.
OptionsNom optionsTypiques(MasqueNumero& pre) {
  OptionsNom o;
  o.remplTxt = true;
  o.rechTxt = ":copie";
  o.remplTxtPar = "double";
  o.casseSbl = false;
  o.prefix = true;
  o.masquePrefix = &pre;
  o.epureNom = true;
  o.carFindWeb = {"é", "è", "'"};
  o.carReplWeb = {"e", "e", "_"};
  o.carAutorisesWeb = CarAutorises("abcdefghijklmnopqrstuvwxyz0123456789_-.()");
  o.casseNom = CasseMinuscule;
  o.casseExt = CasseMinuscule;
  return o;
}

void BM_Apercu100k(benchmark::State& state) {
  Arbre& a = arbreApercu();
  MasqueNumero pre;
  pre.Memoriser("::::-");
  const OptionsNom o = optionsTypiques(pre);
  ReglagesApercu r;
  std::vector<QByteArray> enc;
  for (const QString& p : a.chemins) enc.push_back(Disque::Encoder(p));
  const int dossierFd = Disque::OuvrirDossier(Disque::Encoder(a.dir.path()));
  double ratio = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    struct stat st;
    int n = 0;
    for (const QByteArray& p : enc) n += ::lstat(p.constData(), &st) == 0;
    benchmark::DoNotOptimize(n);
    const qint64 tLstat = t.nsecsElapsed();
    t.restart();
    int problemes = 0;
    for (int i = 0; i < a.chemins.size(); ++i) {
      const QString& chemin = a.chemins.at(i);
      // What a pass does per row: the element's state, the presence check, the preview.
      const Disque::Info info = Disque::LireInfo(chemin);
      if (!info.exists || Disque::CheminAffiche(chemin, info.isFolder) != chemin) ++problemes;
      EntreeLigne e;
      e.nom = chemin.mid(chemin.lastIndexOf('/') + 1);
      e.mtime = info.mtimeSec;
      e.numero = i + 1;
      // As a pass does: the name looked up in the open folder.
      const ColonnesLigne c = ApercuLigne(e, o, r, [&](const QString& f, bool) {
        return Disque::ExisteDans(dossierFd, Disque::Encoder(f));
      });
      problemes += c.probleme;
      benchmark::DoNotOptimize(c);
    }
    const qint64 tApercu = t.nsecsElapsed();
    ratio = double(tApercu) / double(tLstat);
    state.SetIterationTime(double(tApercu) / 1e9);
    state.counters["ns_par_rangee"] = double(tApercu) / a.chemins.size();
    state.counters["ns_lstat"] = double(tLstat) / a.chemins.size();
    state.counters["ratio_lstat"] = ratio;
    state.counters["problemes"] = problemes;
  }
  Disque::FermerDossier(dossierFd);
}
BENCHMARK(BM_Apercu100k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Traitement20k(benchmark::State& state) {
  const int n = 20000;
  for (auto _ : state) {
    Arbre base(n);
    Arbre moteur(n);
    std::vector<QByteArray> de, vers;
    for (int i = 0; i < n; ++i) {
      de.push_back(Disque::Encoder(base.chemins.at(i)));
      vers.push_back(Disque::Encoder(base.dir.path() + QString("/new %1.jpg").arg(i)));
    }
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i)
      ::renameat2(AT_FDCWD, de[i].constData(), AT_FDCWD, vers[i].constData(), RENAME_NOREPLACE);
    const qint64 tBase = t.nsecsElapsed();
    ReglagesTraitement r;
    t.restart();
    int problemes = 0;
    // As the pass does: the folder open for its rows, each row read in it first.
    const int dossierFd = Disque::OuvrirDossier(Disque::Encoder(moteur.dir.path()));
    for (int i = 0; i < n; ++i) {
      const QString& chemin = moteur.chemins.at(i);
      const ElementLu lu{Disque::LireInfoDans(dossierFd, Disque::Encoder(platform::itemName(chemin))), dossierFd};
      problemes += TraiterFichDisque(chemin, QString("new %1.jpg").arg(i), false, false, r, lu).probleme;
    }
    Disque::FermerDossier(dossierFd);
    const qint64 tMoteur = t.nsecsElapsed();
    state.SetIterationTime(double(tMoteur) / 1e9);
    state.counters["ns_par_renommage"] = double(tMoteur) / n;
    state.counters["ns_renameat2"] = double(tBase) / n;
    state.counters["ratio_renameat2"] = double(tMoteur) / double(tBase);
    state.counters["problemes"] = problemes;
  }
}
BENCHMARK(BM_Traitement20k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
// The pieces of a row's preview, one by one.
void BM_PieceTexteDate(benchmark::State& state) {
  qint64 s = 1700000000;
  for (auto _ : state) benchmark::DoNotOptimize(TexteDateSec(s += 7919));
}
BENCHMARK(BM_PieceTexteDate);

void BM_PieceEncoder(benchmark::State& state) {
  const QString p = QDir::tempPath() + "/bench-engine/" + nomFichier(12345);
  for (auto _ : state) benchmark::DoNotOptimize(Disque::Encoder(p));
}
BENCHMARK(BM_PieceEncoder);

void BM_PieceTraiterNom(benchmark::State& state) {
  MasqueNumero pre;
  pre.Memoriser("::::-");
  const OptionsNom o = optionsTypiques(pre);
  int i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(TraiterNom("Photo de l'été 123 (copie)", ".JPG", false, {}, {}, ++i, o));
}
BENCHMARK(BM_PieceTraiterNom);
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
