#pragma once
// A test's view of the real program in a process of its own. Asleep unless
// the environment hands the program a socket (BM_TEST_TEMOIN_FD, an inherited
// descriptor beyond the standard streams, read once at start-up by
// installer()); then the program says there, one line each, where it stands,
// and waits for the test's reply (one byte) before it goes on:
//   "pret"        the start-up has completed
//   "attente"     a box, a chooser or a modal window is about to wait for the user
//   "travail"     a job has begun (a pass, a drop run, a tool window's run)
//   "bip"         the system beep is about to sound
//   "signal <n>"  signal n has been handed to the event loop
// The test acts at a known point (sends a signal, changes the disk) while the
// program waits; nothing else is said or read. A socket closed by the test
// puts it to sleep again.

namespace platform::TemoinTest {

void installer();
void dire(const char* mot, int nombre = -1);

// The socket a test or a benchmark hands this program in the environment
// variable `variable` (an inherited descriptor beyond the standard streams,
// never a terminal, a pipe or a file another program could write to), taken
// once: the variable goes, and the descriptor is not handed on to the
// programs this one starts. -1 when there is none.
int socketHerite(const char* variable);

}  // namespace platform::TemoinTest
