// jpeglib.h takes FILE as declared.
#include <cstdio>

#include <gif_lib.h>
#include <jpeglib.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "tools/picture-generator/PictureGenerator.h"

// Makes the surfaces and contexts that the pictures are drawn with, and writes the results as PNG,
// JPEG or animated GIF. The PNG and JPEG writers read a cairo surface, while the GIF writer takes
// palette indexes that its caller has already worked out. cairo returns an object even when
// creation fails and keeps the error in its status, which is why a new surface is tested before it
// is handed out. The owning pointer releases it if the test throws.
TSurface NewSurface(int width, int height) {
    TSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height),
                     &cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cairo cannot make a surface of " + std::to_string(width) + " x " +
                                 std::to_string(height));
    return surface;
}

// The context takes its own reference to the surface, so the two owners may be released in either
// order.
TContext NewContext(cairo_surface_t* surface) {
    return TContext(cairo_create(surface), &cairo_destroy);
}

void SetSource(cairo_t* cr, TRgb color, double alpha) {
    cairo_set_source_rgba(cr, color.R, color.G, color.B, alpha);
}

// Blends linearly, giving a at t = 0 and b at t = 1; t is not clamped. A channel going from 1.0 to
// 0.2 is 0.6 at t = 0.5.
TRgb Mix(TRgb a, TRgb b, double t) {
    return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

void WritePng(cairo_surface_t* surface, const std::string& fileName) {
    if (cairo_surface_write_to_png(surface, fileName.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + fileName);
}

void WriteJpeg(cairo_surface_t* surface, const std::string& fileName, int quality) {
    // Pending drawing must reach the pixels before they are read directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);

    FILE* out = std::fopen(fileName.c_str(), "wb");
    if (!out) throw std::runtime_error("cannot create " + fileName);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    // The error handler has to be in place before the compressor is created, as creation may
    // already report through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; they also set a
    // quality, so the wanted one comes after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // The banner is opaque, so the premultiplied channels are the colours themselves.
    std::vector<unsigned char> row(std::size_t(width) * 3);
    // The library advances next_scanline with each row written, so the loop needs no counter of
    // its own.
    while (cinfo.next_scanline < cinfo.image_height) {
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(
            data + std::size_t(cinfo.next_scanline) * stride);
        for (int x = 0; x < width; ++x) {
            // A pixel is one 32-bit word with alpha on top, then red, green and blue. The cast
            // keeps the low eight bits: 0xFFD4E1F5 gives D4, E1 and F5.
            row[std::size_t(x) * 3 + 0] = static_cast<unsigned char>(pixels[x] >> 16);
            row[std::size_t(x) * 3 + 1] = static_cast<unsigned char>(pixels[x] >> 8);
            row[std::size_t(x) * 3 + 2] = static_cast<unsigned char>(pixels[x]);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Buffered data may reach the disk only here, so a full disk can first show as a failed close.
    if (std::fclose(out) != 0) throw std::runtime_error("cannot write " + fileName);
}

namespace {

// Callers release the file beforehand, as nothing after this call runs.
[[noreturn]] void GifFailed(const std::string& fileName, int error) {
    throw std::runtime_error("cannot write " + fileName + ": " + GifErrorString(error));
}

} // namespace

// Writes the screen with the shared palette, then the loop block, then a control block, a
// descriptor and the rows for each frame. Each frame must hold width * height indexes, since rows
// are found by offset alone.
void WriteAnimatedGif(const std::string& fileName, int width, int height,
                      const std::vector<TRgb>& palette, const std::vector<TIndexedFrame>& frames,
                      int delayCs) {
    // giflib would create the file readable by its owner alone; the pictures are sources
    // like any other.
    const int fd = open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + fileName);
    int error = 0;
    // Once this succeeds, closing the GIF also closes the descriptor; until then it has to be
    // closed by hand.
    GifFileType* gif = EGifOpenFileHandle(fd, &error);
    if (!gif) {
        close(fd);
        GifFailed(fileName, error);
    }
    auto check = [&](int result) {
        if (result == GIF_ERROR) {
            // The code is copied first because closing frees the structure that holds it.
            const int code = gif->Error;
            EGifCloseFile(gif, nullptr);
            GifFailed(fileName, code);
        }
    };

    // GIF palettes come in powers of two.
    int colorCount = 2;
    while (colorCount < static_cast<int>(palette.size())) colorCount *= 2;
    // giflib accepts no other sizes, so 200 colours would get a map of 256.
    ColorMapObject* map = GifMakeMapObject(colorCount, nullptr);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // Rounding keeps 60 / 255.0 at 60 even if the product comes out slightly below it.
        auto channel = [](double c) { return static_cast<GifByteType>(std::lround(c * 255.0)); };
        map->Colors[i] = {channel(palette[i].R), channel(palette[i].G), channel(palette[i].B)};
    }
    // The version goes out with the screen descriptor, so it must be chosen before that; the
    // extension blocks need GIF89a.
    EGifSetGifVersion(gif, true);
    const int putScreen = EGifPutScreenDesc(gif, width, height, 8, 0, map);
    // giflib keeps its own copy of the map. It is freed before the result is checked, as the check
    // may throw.
    GifFreeMapObject(map);
    check(putScreen);

    // The Netscape application block with a loop count of 0: repeat without end.
    static const char appId[] = "NETSCAPE2.0";
    unsigned char loop[3] = {1, 0, 0};
    check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE));
    check(EGifPutExtensionBlock(gif, 11, appId));
    check(EGifPutExtensionBlock(gif, 3, loop));
    check(EGifPutExtensionTrailer(gif));

    for (const TIndexedFrame& frame : frames) {
        GraphicsControlBlock gcb{};
        // Each frame covers the whole screen without transparency, so the previous one can stay
        // until it is painted over.
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.UserInputFlag = false;
        gcb.DelayTime = delayCs;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const auto length = EGifGCBToExtension(&gcb, extension);
        // A control block applies to the image that follows it, so it must precede the descriptor.
        check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));
        // No local map is given, so the frame uses the shared palette; the rows are not interlaced
        // and go from top to bottom.
        check(EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr));
        for (int y = 0; y < height; ++y)
            check(EGifPutLine(
                gif, const_cast<GifPixelType*>(frame.Pixels.data() + std::size_t(y) * width),
                width));
    }
    // Closing writes the end of the file and can fail too. The structure is gone by then, so the
    // code comes back through error instead of check.
    if (EGifCloseFile(gif, &error) == GIF_ERROR) GifFailed(fileName, error);
}
