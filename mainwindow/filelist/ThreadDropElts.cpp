/*
 * Runs the drop walk with its fixed queue and options on a 1 MiB stack, keeping the result.
 */
#include "mainwindow/filelist/ThreadDropElts.h"

#include "util/FnctsFlags.h"

ThreadDropElts::ThreadDropElts(std::vector<QString> queue, DropOptions opts, QObject* parent)
    : QThread(parent), queue_(std::move(queue)), opts_(opts) {
  setStackSize(1048576);
}

void ThreadDropElts::run() {
  QThread::msleep(10);
  res_ = ThreadDropElts_Run(queue_, opts_, Fncts::ArretUrg);
}
