#pragma once
// The worker thread of a drop run. It gets an immutable copy of the queue and
// of the folder options at launch, never touches widgets or the list, and
// hands its result back through QThread::finished (a queued signal for the
// interface thread). Fncts::ArretUrg stops it before its next element or child.

#include <QThread>

#include "mainwindow/filelist/DropWalk.h"

class ThreadDropElts : public QThread {
  Q_OBJECT
 public:
  ThreadDropElts(std::vector<QString> queue, DropOptions opts, QObject* parent = nullptr);
  // Valid once finished() has been emitted.
  DropRunResult& resultat() { return res_; }

 protected:
  void run() override;

 private:
  const std::vector<QString> queue_;
  const DropOptions opts_;
  DropRunResult res_;
};
