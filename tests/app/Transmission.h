#pragma once
// A second launch's hand-over to a server of this test process: it waits for
// the server's answer, which comes from this thread's event loop, so it runs
// on a thread of its own while this one serves.
#include <QThread>
#include <QtTest>
#include <atomic>

#include "app/OpenDocsServer.h"

inline OpenDocsServer::Remise transmettreEnParallele(const QStringList& paths, const QString& nom,
                                                     const platform::JetonActivation& jeton = {}) {
  std::atomic<bool> fini = false;
  OpenDocsServer::Remise r = OpenDocsServer::Remise::SansProgramme;
  QThread* t = QThread::create([&] {
    r = OpenDocsServer::transmettre(paths, nom, jeton);
    fini = true;
  });
  t->start();
  while (!fini) QTest::qWait(5);
  t->wait();
  delete t;
  return r;
}
