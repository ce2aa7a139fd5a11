#pragma once

#include <cstdio>
#include <cstdlib>

// A property the fuzzed code must keep: when it does not, say which and abort, so that
// libFuzzer keeps the input as a crash.
#define ZOLT_FUZZ_CHECK(condition, what)                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "fuzz property violated: %s\n", what);                            \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
