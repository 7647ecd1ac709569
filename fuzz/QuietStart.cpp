// Linked into every fuzz target: writing the engine's log lines would take longer than running
// most inputs, and the fuzzer's and the sanitizers' reports are what a run is for.
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ze::Log::setQuiet(true);
    return 0;
}
