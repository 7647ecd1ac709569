// The board inspector (`zestrel board CASE.json`) on arbitrary request files: every request is
// either run or refused with exit status 2 (3 when its random fractions run out), never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "BoardCommand.h"
#include "FuzzCheck.h"
#include "FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzScratch scratch("board_request");
    static const std::string request = scratch.path("case.json");
    scratch.write("case.json", data, size);
    std::string program = "board";
    std::string file = request;
    char* argv[] = {program.data(), file.data(), nullptr};
    const int status = runBoardCommand(2, argv);
    FUZZ_CHECK(status == 0 || status == 2 || status == 3, "the inspector ends with 0, 2 or 3");
    return 0;
}
