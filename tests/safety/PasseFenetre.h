#pragma once
// The real main window's pass, driven as a user drives it, for the safety
// tests of passes on mounts: the options set, "Traiter" pressed, and what
// the rows and the report say afterwards.
#include <sys/stat.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "engine/Apercu.h"
#include "engine/Disque.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/filelist/FileList.h"
#include "platform/Seams.h"
#include "tests/support/TestSupportGui.h"

namespace PasseFenetre {

inline bool attendreRepos(const WinMain& w) { return TestSupport::waitIdle(w, TestSupport::kAttenteMs); }

// Rows kept after the pass, options kept, the prefix "x-" on every row.
inline void preparer(WinMain& w) {
  w.fileList()->setMemButDelList(0);
  w.memoires().MemButResReg = 0;
  TestSupport::ctl<QLineEdit>(w, "TextFieldPrefix")->setText("x-");
  TestSupport::ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
}

// Runs "Traiter" on the previewed list; true once the pass has ended.
inline bool traiter(WinMain& w) {
  Seams::pushMessageAnswer("Ok");  // for the report, should there be one
  QTest::mouseClick(TestSupport::ctl<QPushButton>(w, "PushButtTraiter"), Qt::LeftButton);
  return attendreRepos(w);
}

inline bool rapportProblemes() {
  for (const auto& m : Seams::shownMessages())
    if (m.message.startsWith("Certains fichiers")) return true;
  return false;
}

// Everything the boxes shown said, their messages and explanations, one
// text (what stays after a pass that went well is a box's message).
inline QString explications() {
  QStringList l;
  for (const auto& m : Seams::shownMessages()) l << m.message << m.explanation;
  return l.join('\n');
}

// The rows with a problem, by their path (a list that shows whole where a comparison fails).
inline QStringList rangeesEnProbleme(WinMain& w) {
  QStringList out;
  const FileListModel* m = w.fileList()->modele();
  for (int i = 0; i < m->nbRangees(); ++i)
    if (m->rangee(i).statut == StatutProbleme) out << m->rangee(i).chemin;
  return out;
}

// Every row names its element where it stands now.
inline QStringList rangeesPerdues(WinMain& w) {
  QStringList out;
  const FileListModel* m = w.fileList()->modele();
  for (int i = 0; i < m->nbRangees(); ++i) {
    const FileListRow& r = m->rangee(i);
    const QString elt = w.fileList()->eltDeRangee(i);
    const Disque::Info info = Disque::LireInfo(elt);
    if (r.manquant || !info.exists || Disque::CheminAffiche(elt, info.isFolder) != r.chemin) out << r.chemin;
  }
  return out;
}

inline struct stat lireStat(const QString& chemin) {
  struct stat st {};
  ::lstat(QFile::encodeName(chemin).constData(), &st);
  return st;
}

}  // namespace PasseFenetre
