#pragma once
// The folders and environment of a test program, read at run time from the file the build
// writes beside it (<program>.ambiente, cmake/Merax.cmake: merax_test_ambiente). They are
// not compiled in: an absolute path in a compile definition differs in every checkout, and
// the compiler cache then misses every object of every clone.
//
// The file has two sections of NAME=VALUE lines:
//   [ambiente]  variables exported before anything reads them (a variable already set is
//               kept), so the programs the tests start (merax, isql-fb, gbak) inherit them
//   [pastas]    the folders and programs the tests use, read with pasta()
#include <QString>

namespace testsupport {

// Reads the file once (the first call), exports its [ambiente] entries and keeps its
// [pastas]. A missing or unreadable file ends the program with a message that names it:
// a test run without it would fail later in ways that hide why.
void carregaAmbiente();

// The [pastas] entry `nome`; a name the file does not hold ends the program with a message.
QString pasta(const char *nome);

// The folders most tests use.
inline QString pastaDados() { return pasta("dados"); } // the test folder in the sources
inline QString pastaCapturas() { return pasta("capturas"); } // the test folder in the build: pictures

} // namespace testsupport
