// Feeds arbitrary bytes to the GIF decoder: anything but a picture within the limits or
// EInvalidGraphic (a crash, a leak, a sanitizer report, another exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/graphics/Pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TGifImage picture;
    try {
        picture.LoadFromMemory(data, size);
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    if (picture.Empty() || picture.Width() > TGraphic::MaxSide ||
        picture.Height() > TGraphic::MaxSide)
        std::abort();
    if (picture.FrameCount() < 1 || picture.FrameCount() > TGraphic::MaxFrames) std::abort();
    for (int i = 0; i < picture.FrameCount(); ++i)
        if (cairo_image_surface_get_width(picture.Frame(i)) != picture.Width() ||
            picture.FrameDelay(i) < 0)
            std::abort();
    return 0;
}
