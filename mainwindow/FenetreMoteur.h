#pragma once
// What the renaming engine needs of its window besides the list: the options
// value (read once per pass or batch) and a few of the window's services.

#include <QWidget>
#include <functional>

#include "mainwindow/OptionsRenommage.h"

class FileList;
class QTimer;

struct FenetreMoteur {
  QWidget* fenetre = nullptr;  // parent of the engine and of its dialogs
  FileList* liste = nullptr;
  QTimer* timer = nullptr;
  std::function<OptionsRenommage(bool traitement)> options;
  std::function<int()> memButResReg;
  std::function<bool()> majIcFinder;
  std::function<void(bool)> afficherRoue;
  std::function<bool()> roueVisible;
  std::function<void()> resetReglages;
};
