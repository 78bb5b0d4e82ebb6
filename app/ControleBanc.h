#pragma once
// The benchmark's control of the real program (bench/bench_programme). Built
// into the executable only with -DBM_BANC=ON, which the benchmark build sets;
// even there it stays asleep unless the environment hands it a socket
// (BM_BANC_FD, an inherited descriptor of a socket pair whose other end only
// the benchmark that started the program holds). It clicks nothing but
// "Traiter" on the list the program was started with, the button a test
// names in the box that waits for an answer or in the main window, and a
// menu entry.
//
// What it says, one line each:  "repos <rows> <gap> <at>"  the interface
// became idle with no job running (list complete and previewed, or a pass
// ended); <gap> is the longest wait, in milliseconds, between two turns of a
// 20 ms probe timer since the previous report (how long the interface did not
// answer), <at> when that wait ended, in milliseconds after the previous
// report or command.
// What it does:  "traiter"  clicks PushButtTraiter as a user would;
// "taper <c>"  types the character c at the end of the "Préfixer" field;
// "bouton <caption>"  clicks the button of that caption in the open box;
// "cliquer <name>"  clicks the main window's button of that objectName (a
// toggle that opens a modal window: "SegButtListExt", "SegButtCalend");
// "menu <entry>"  chooses that entry of the menu bar (as "FichierQuitter").

namespace ControleBanc {
void installer();
}
