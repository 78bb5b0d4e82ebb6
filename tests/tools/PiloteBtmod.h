#pragma once
// Driving the batch-permissions window in tests, as a user does: open it,
// choose an item, set the nine boxes, press "Traiter" and wait for the run.

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QString>
#include <QtTest>

#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "tools/WinBtmod.h"

namespace PiloteBtmod {

// The window, once its account lists are in.
inline WinBtmod* ouvrir() {
  WinBtmod* w = WinBtmod::instance(true);
  if (!QTest::qWaitFor([w] { return w->comptesCharges(); }, TestSupport::kAttenteMs))
    qFatal("account lists never came");
  return w;
}

inline QCheckBox* caseBit(WinBtmod* w, const char* set, int classe) {
  return TestSupport::ctl<QCheckBox>(*w, qPrintable(QString("%1_%2").arg(set).arg(classe)));
}

// The nine boxes, class by class: "-" unchecked, "+" checked, "." left.
inline QString etats(WinBtmod* w) {
  QString s;
  for (int classe = 0; classe < 3; ++classe)
    for (const char* set : {"ChBoxRd", "ChBoxWr", "ChBoxXc"}) {
      const Qt::CheckState e = caseBit(w, set, classe)->checkState();
      s += e == Qt::Checked ? '+' : e == Qt::Unchecked ? '-' : '.';
    }
  return s;
}

// Sets the nine boxes, in the form of etats().
inline void cocher(WinBtmod* w, const QString& neuf) {
  int i = 0;
  for (int classe = 0; classe < 3; ++classe)
    for (const char* set : {"ChBoxRd", "ChBoxWr", "ChBoxXc"}) {
      const QChar c = neuf.at(i++);
      caseBit(w, set, classe)->setCheckState(c == '+' ? Qt::Checked : c == '-' ? Qt::Unchecked : Qt::PartiallyChecked);
    }
}

// Chooses `chemin` with the file or folder button.
inline void choisir(WinBtmod* w, const QString& chemin, bool dossier) {
  Seams::pushFileAnswer(chemin);
  TestSupport::ctl<QPushButton>(*w, dossier ? "PushButtBmDoss" : "PushButtBmFich")->click();
}

// Presses "Traiter", confirms, and waits for the end of the run: its success.
inline bool traiter(WinBtmod* w, bool echecAttendu = false) {
  QSignalSpy fin(w, &WinBtmod::executionTerminee);
  Seams::pushMessageAnswer("Traiter");
  if (echecAttendu) Seams::pushMessageAnswer("Ok");
  TestSupport::ctl<QPushButton>(*w, "PushButtTrait")->click();
  if (!fin.wait(TestSupport::kAttenteMs)) return false;
  return fin.first().first().toBool();
}

}  // namespace PiloteBtmod
