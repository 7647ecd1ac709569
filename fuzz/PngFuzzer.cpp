// The picture decoder on arbitrary bytes: a PNG is decoded to RGBA8 of the size its header gives,
// or refused with a log line, and a header claiming a huge picture is refused before its pixel
// memory is taken (the fuzzer's memory limit catches an allocation that was not).
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ze::Image image;
    if (!image.initWithImageData(data, size, "fuzz.png")) {
        FUZZ_CHECK(!image.isValid(), "a refused picture holds no pixels");
        return 0;
    }
    FUZZ_CHECK(image.getWidth() > 0 && image.getHeight() > 0, "a decoded picture has a size");
    FUZZ_CHECK(static_cast<unsigned>(image.getWidth()) <= ze::Image::kMaxSide &&
                   static_cast<unsigned>(image.getHeight()) <= ze::Image::kMaxSide,
               "a decoded picture is no larger than the decoder allows");
    FUZZ_CHECK(image.getDataLength() == static_cast<size_t>(image.getWidth()) * image.getHeight() * 4, "RGBA8 pixels");
    image.premultiplyAlpha();
    image.flipVertically();
    return 0;
}
