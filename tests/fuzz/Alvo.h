#pragma once
// The entry points every fuzz target defines: libFuzzer calls them in the instrumented
// build (MERAX_FUZZ), and Replay.cpp runs the stored inputs through them in the normal one.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// A finding the sanitizers would not see (a broken promise of the code under test).
[[noreturn]] void falhaAlvo(const char *oque);
#define ALVO_EXIGE(cond)                                                                                               \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            falhaAlvo(#cond);                                                                                          \
    } while (0)
