// The loading page's spinner: a ring of dots on white whose bright head goes once round in
// the 18 frames, a fading tail behind it, so the last frame leads back into the first.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/picture-generator/PictureGenerator.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
// The toolbar's blue, so that the loading page belongs to the window around it.
constexpr TRgb SpinnerBlue{60 / 255.0, 110 / 255.0, 220 / 255.0};
constexpr TRgb White{1.0, 1.0, 1.0};
constexpr int TailLength = 10;
// How much of the blue the dots outside the tail keep.
constexpr double RestStrength = 0.14;

TSurface DrawFrame(int frame) {
    TSurface surface = NewSurface(LoadingSize, LoadingSize);
    TContext cr = NewContext(surface.get());
    SetSource(cr.get(), White);
    cairo_paint(cr.get());
    const double centre = LoadingSize / 2.0;
    const double ring = 46;
    for (int dot = 0; dot < LoadingFrameCount; ++dot) {
        const int behind = (frame - dot + LoadingFrameCount) % LoadingFrameCount;
        const double tail = behind < TailLength ? 1.0 - double(behind) / TailLength : 0.0;
        const double strength = RestStrength + (1.0 - RestStrength) * tail;
        const double angle = -Pi / 2 + dot * 2 * Pi / LoadingFrameCount;
        cairo_arc(cr.get(), centre + ring * std::cos(angle), centre + ring * std::sin(angle),
                  5.0 + 2.5 * tail, 0, 2 * Pi);
        SetSource(cr.get(), Mix(White, SpinnerBlue, strength));
        cairo_fill(cr.get());
    }
    cairo_surface_flush(surface.get());
    return surface;
}

} // namespace

void WriteLoadingAnimation(const std::string& fileName) {
    // Every pixel lies between white and the blue (dots of blends of the two, smoothed into
    // white), so a ramp of 256 steps between them loses nothing that shows.
    std::vector<TRgb> palette;
    for (int i = 0; i < 256; ++i) palette.push_back(Mix(White, SpinnerBlue, i / 255.0));

    std::vector<TIndexedFrame> frames;
    for (int f = 0; f < LoadingFrameCount; ++f) {
        TSurface surface = DrawFrame(f);
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        TIndexedFrame frame;
        frame.Pixels.resize(std::size_t(LoadingSize) * LoadingSize);
        for (int y = 0; y < LoadingSize; ++y) {
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
            for (int x = 0; x < LoadingSize; ++x) {
                // Red runs furthest between white and the blue, so it measures the blend best.
                const double red = ((row[x] >> 16) & 0xFF) / 255.0;
                const double t = std::clamp((1.0 - red) / (1.0 - SpinnerBlue.R), 0.0, 1.0);
                frame.Pixels[std::size_t(y) * LoadingSize + x] =
                    static_cast<unsigned char>(std::lround(t * 255));
            }
        }
        frames.push_back(std::move(frame));
    }
    WriteAnimatedGif(fileName, LoadingSize, LoadingSize, palette, frames, LoadingDelayCs);
}
