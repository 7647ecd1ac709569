#pragma once

#include <sanitizer/common_interface_defs.h>

#include <cstdlib>

// Stops the run as a crash would, naming the broken promise: libFuzzer keeps the input. The line
// goes where the sanitizers report, which stays open when the fuzzer closes standard error.
#define FUZZ_CHECK(condition, message)                                                  \
    do {                                                                                \
        if (!(condition)) {                                                             \
            __sanitizer_report_error_summary("fuzz check failed: " message " (" #condition ")"); \
            std::abort();                                                               \
        }                                                                               \
    } while (0)
