#pragma once
// The ending signals (SIGTERM, SIGINT) as something a program waits on instead of dying
// in the middle of its work: once installed, they are blocked in every thread and taken by
// one thread of their own, which notes the first and writes a byte to a pipe; the event
// loop and the start-up's blocking waits watch its read end, and the program then ends as
// its own exit does. A second one ends the process at once (status 128 + signal).
namespace platform::sinalfim {

// Installs the taking (once; later calls do nothing). Must run before the process starts
// any other thread (the executable calls it first thing); a test process that runs the
// program in-process does not.
void instala();
// The default ending of both signals, unblocked (a process started by exec from one that
// had them blocked inherits the block).
void padrao();
// The pipe's read end: readable from the first ending signal on (never drained); -1
// before instala.
int descritor();
// The ending signal received (SIGTERM, SIGINT), 0 while none.
int recebido();
// "SIGTERM", "SIGINT" (else "sinal N" is the caller's to write).
const char *nome(int sinal);

} // namespace platform::sinalfim
