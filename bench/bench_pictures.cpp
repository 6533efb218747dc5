// Decoding the pictures the program carries: the loading animation (an animated GIF of
// 128 x 128 pixels with 18 frames) and the 85 x 85 toolbar PNGs.
#include <gif_lib.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/graphics/Pictures.h"

namespace {

using TBytes = std::vector<unsigned char>;

// Output callback for giflib: appends each piece to the vector that EGifOpen was given as user
// data. It must return the full size, because giflib takes a smaller count as a failed write.
int GifWrite(GifFileType* gif, const GifByteType* data, int size) {
    auto* out = static_cast<TBytes*>(gif->UserData);
    out->insert(out->end(), data, data + size);
    return size;
}

// Stops the setup with an exception at the first failed giflib step, so a broken or half-written
// picture is never the one being timed.
void Require(bool ok) {
    if (!ok) throw std::runtime_error("giflib could not write the benchmark picture");
}

// A spinner like the loading animation: a ring of dots whose bright spot moves one step
// per frame, on a transparent background, every frame a full screen that replaces the last.
TBytes LoadingAnimation() {
    constexpr int size = 128, frames = 18;
    std::vector<GifColorType> colors(256);
    // Fades from white at index 0 to a light blue at index 255, which is (128, 170, 255).
    for (int i = 0; i < 256; ++i)
        colors[std::size_t(i)] = {GifByteType(255 - i / 2), GifByteType(255 - i / 3), 255};
    ColorMapObject* map = GifMakeMapObject(256, colors.data());
    TBytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, GifWrite, &error);
    Require(gif != nullptr);
    // Has to precede the screen descriptor, since the file header is written along with it, and
    // the extensions below belong to the 89a format.
    EGifSetGifVersion(gif, true);
    Require(EGifPutScreenDesc(gif, size, size, 8, 0, map) == GIF_OK);
    // giflib keeps its own copy of the colour map, so this one can go at once.
    GifFreeMapObject(map);
    // Sub-block 1 with a repeat count of 0 in two bytes, which means that the animation loops for
    // ever.
    const GifByteType loop[] = {1, 0, 0};
    Require(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK);
    Require(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK);
    Require(EGifPutExtensionBlock(gif, 3, loop) == GIF_OK);
    Require(EGifPutExtensionTrailer(gif) == GIF_OK);
    std::vector<GifPixelType> line(size);
    for (int f = 0; f < frames; ++f) {
        // Clears to the background after the frame, waits for no input, shows it for 6 hundredths
        // of a second and makes index 0 transparent. The block must be written before the image it
        // applies to.
        GraphicsControlBlock gcb{DISPOSE_BACKGROUND, false, 6, 0};
        GifByteType block[4];
        EGifGCBToExtension(&gcb, block);
        Require(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block) == GIF_OK);
        Require(EGifPutImageDesc(gif, 0, 0, size, size, false, nullptr) == GIF_OK);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const double dx = x - 63.5, dy = y - 63.5;
                const double r = std::sqrt(dx * dx + dy * dy);
                // Turns the direction into a sector number. atan2 gives -9 to 9 after scaling, and
                // adding 18 makes it positive, so that the cast to int always rounds down.
                const double angle = std::atan2(dy, dx) / (2 * M_PI) * frames + frames;
                // Shifts the sectors by one per frame. A pixel just below the centre line on the
                // right is in sector 18: step 0 in frame 0, step 17 in frame 1, while step 0 moves
                // on to sector 19.
                const int step = (int(angle) + frames - f) % frames;
                // Inside the ring the index runs from 1 for step 0 to 255 for step 17, so it never
                // hits the transparent 0, which fills the rest.
                line[std::size_t(x)] =
                    r > 36 && r < 56 ? GifPixelType(1 + step * 254 / (frames - 1)) : 0;
            }
            Require(EGifPutLine(gif, line.data(), size) == GIF_OK);
        }
    }
    // Closing writes the end of the file and frees gif, so the bytes are complete only from here
    // on.
    Require(EGifCloseFile(gif, &error) == GIF_OK);
    return out;
}

// The cairo counterpart of GifWrite: called with successive pieces of the file, it reports success
// by status rather than by a byte count.
cairo_status_t PngWrite(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<TBytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// A toolbar picture: a soft-edged disc with a gradient, on transparency.
TBytes ToolbarPng() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 85, 85);
    cairo_t* cr = cairo_create(surface);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 85, 85);
    cairo_pattern_add_color_stop_rgba(gradient, 0, 0.2, 0.5, 0.9, 1);
    cairo_pattern_add_color_stop_rgba(gradient, 1, 0.9, 0.3, 0.1, 0.6);
    cairo_set_source(cr, gradient);
    // Radius 40 around the middle of an 85-pixel square leaves a transparent margin of 2.5 pixels,
    // and the antialiased rim gives partly covered pixels.
    cairo_arc(cr, 42.5, 42.5, 40, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
    cairo_destroy(cr);
    TBytes out;
    cairo_surface_write_to_png_stream(surface, PngWrite, &out);
    cairo_surface_destroy(surface);
    return out;
}

void BM_DecodeLoadingGif(benchmark::State& state) {
    const TBytes file = LoadingAnimation();
    for (auto _ : state) {
        TGifImage gif;
        gif.LoadFromMemory(file.data(), file.size());
        // Frames count from 0, so 17 is the last of the 18; it has to follow the frame count in
        // LoadingAnimation.
        benchmark::DoNotOptimize(gif.Frame(17));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(file.size()));
}
BENCHMARK(BM_DecodeLoadingGif)->Unit(benchmark::kMicrosecond);

// Encodes the picture once, then decodes it from memory into a new image in each pass, so neither
// the encoding nor any file access is timed.
void BM_DecodeToolbarPng(benchmark::State& state) {
    const TBytes file = ToolbarPng();
    for (auto _ : state) {
        TPngImage png;
        png.LoadFromMemory(file.data(), file.size());
        benchmark::DoNotOptimize(png.Surface());
    }
}
BENCHMARK(BM_DecodeToolbarPng)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
