#pragma once
// The benchmark's control of the real program (bench/bench_programme). Built
// into the executable only with -DBM_BANC=ON, which the benchmark build sets;
// even there it stays asleep unless the environment hands it a socket
// (BM_BANC_FD, an inherited descriptor of a socket pair whose other end only
// the benchmark that started the program holds). It clicks nothing but
// "Traiter" on the list the program was started with.
//
// What it says, one line each:  "repos <rows>"  the interface became idle
// with no job running (list complete and previewed, or a pass ended);
// what it does:  "traiter"  clicks PushButtTraiter as a user would.

namespace ControleBanc {
void installer();
}
