#pragma once
// The ending signals (SIGTERM, SIGINT) as something a program waits on instead of dying
// in the middle of its work: once installed, the first one received is noted and a byte
// is written to a pipe, whose read end the event loop and the start-up's blocking waits
// watch; the program then ends as its own exit does. A second one while the first is
// being handled ends the process at once (status 128 + signal).
namespace platform::sinalfim {

// Installs the handlers (once; later calls do nothing). The executable calls it; a test
// process that runs the program in-process does not.
void instala();
// The pipe's read end: readable from the first ending signal on (never drained); -1
// before instala.
int descritor();
// The ending signal received (SIGTERM, SIGINT), 0 while none.
int recebido();
// "SIGTERM", "SIGINT" (else "sinal N" is the caller's to write).
const char *nome(int sinal);

} // namespace platform::sinalfim
