#pragma once
// The refresh window's work: the refresh step, run once per showing on the
// job runner, and the report of the file-manager windows it could not update.

#include "windows/DialogueDecrit.h"

#include <QString>

namespace Rafraich {

// How long the step keeps the window up, at the least.
inline constexpr int DureeEtapeMs = 10;

// The refresh step (worker thread). No Linux file manager keeps per-folder
// window settings, so there is nothing to refresh: it waits DureeEtapeMs
// (never less) and answers that every window is up to date. The answer is
// the names of the windows left without update ("" when none). Whatever the
// step answers, or when it fails, the caller arms the end timer
// (FinRafraich::etapeTerminee) on the interface thread.
QString RafraichFenetres();

// The report: Txt_FenetresNonMaj over the names, one "Ok" button, no beep.
DialogueDecrit rapportNonMaj(const QString& nonMaj);

}  // namespace Rafraich
