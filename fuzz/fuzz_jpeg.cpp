// Feeds arbitrary bytes to the JPEG decoder: anything but a picture within the limits or
// EInvalidGraphic (a crash, a leak, a sanitizer report, another exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/graphics/Pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TJpegImage picture;
    try {
        picture.LoadFromMemory(data, size);
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    if (picture.Empty() || picture.Width() > TGraphic::MaxSide ||
        picture.Height() > TGraphic::MaxSide)
        std::abort();
    return 0;
}
