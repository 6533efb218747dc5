/*
 * Turns plain pixel descriptions into PNG, JPEG and GIF files in memory, and reads cairo surfaces
 * back as pixel values. The PNG and GIF encoders hand the library a pointer to the output vector,
 * which the write callbacks append to; the JPEG encoder lets libjpeg allocate a buffer and copies
 * it at the end. PNG and GIF failures become exceptions, while libjpeg keeps its standard error
 * handler. The remaining helpers compute premultiplied pixels and chunk checksums for
 * expectations.
 */
#include "tests/unit/pictures/PictureFixtures.h"

#include <cstddef>
#include <cstdio>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

// Alpha goes into the top byte unscaled. {200, 100, 50, 128} gives 100, 50 and 25 after rounding,
// so 0x80643219.
std::uint32_t PremultipliedPixel(const TRgba& c) {
    auto mul = [&](int v) { return std::uint32_t(std::lround(v * c.A / 255.0)); };
    return (std::uint32_t(c.A) << 24) | (mul(c.R) << 16) | (mul(c.G) << 8) | mul(c.B);
}

// ---------------------------------------------------------------------------------------------
// PNG

namespace {

void PngWrite(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<TBytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// There is nothing to flush in a vector, but a null callback would make libpng fall back to its
// default, which treats the io pointer as a FILE.
void PngFlush(png_structp) {}

// Produces one byte per sample, or two at 16 bits, even for depths below 8; EncodePng has libpng
// pack those.
std::vector<unsigned char> PngRow(const TStraightImage& image, int y, int colorType, int bitDepth,
                                  const std::vector<TRgba>& palette) {
    std::vector<unsigned char> row;
    auto put = [&](int v) {
        if (bitDepth == 16) {
            // 200 * 257 = 51400 = 0xC8C8, so byte order does not matter.
            row.push_back(static_cast<unsigned char>(v)); // v * 257: both bytes equal
            row.push_back(static_cast<unsigned char>(v));
        } else {
            row.push_back(static_cast<unsigned char>(v));
        }
    };
    for (int x = 0; x < image.Width; ++x) {
        const TRgba& p = image.At(x, y);
        switch (colorType) {
        case PNG_COLOR_TYPE_RGB_ALPHA:
            put(p.R), put(p.G), put(p.B), put(p.A);
            break;
        case PNG_COLOR_TYPE_RGB:
            put(p.R), put(p.G), put(p.B);
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            put(p.R), put(p.A);
            break;
        case PNG_COLOR_TYPE_GRAY:
            // Maps the 0 to 255 grey to the sample range. At 2 bits the step is 255 / 3 = 85, so
            // 170 becomes 2; values between steps are rounded down.
            put(bitDepth < 8 ? p.R / (255 / ((1 << bitDepth) - 1)) : p.R);
            break;
        case PNG_COLOR_TYPE_PALETTE:
            // The palette holds distinct colours, so one index is written per pixel. The byte
            // comparison includes alpha, and TRgba has no padding to upset it.
            for (std::size_t i = 0; i < palette.size(); ++i)
                if (std::memcmp(&palette[i], &p, sizeof p) == 0) put(int(i));
            break;
        }
    }
    return row;
}

} // namespace

TBytes EncodePng(const TStraightImage& image, int colorType, int bitDepth, bool interlaced,
                 std::optional<TRgba> colourKey) {
    TBytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Without handlers of its own, libpng reports an error by jumping back here, where setjmp then
    // returns nonzero. It has to be armed before the writing calls below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the test picture");
    }
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    png_set_IHDR(png, info, image.Width, image.Height, bitDepth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<TRgba> palette;
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        // Collects colours in order of first appearance, and PngRow uses these positions as
        // indexes. There may be no more than the bit depth can index, for example 16 at 4 bits.
        for (const TRgba& p : image.Pixels) {
            bool known = false;
            for (const TRgba& q : palette) known = known || std::memcmp(&p, &q, sizeof p) == 0;
            if (!known) palette.push_back(p);
        }
        std::vector<png_color> colors;
        std::vector<png_byte> alphas;
        for (const TRgba& p : palette) {
            colors.push_back({p.R, p.G, p.B});
            alphas.push_back(p.A);
        }
        png_set_PLTE(png, info, colors.data(), int(colors.size()));
        png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    }
    if (colourKey) {
        // At 16 bits the key must be widened like the samples, or no pixel would match it.
        const int scale = bitDepth == 16 ? 257 : 1;
        png_color_16 key{};
        key.red = png_uint_16(colourKey->R * scale);
        key.green = png_uint_16(colourKey->G * scale);
        key.blue = png_uint_16(colourKey->B * scale);
        // libpng takes gray for a grey picture and the other three for RGB, so both are filled in.
        key.gray = png_uint_16(colourKey->R * scale);
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    // Tells libpng that the rows hold one sample per byte and that it must pack them, eight to a
    // byte at 1 bit.
    if (bitDepth < 8) png_set_packing(png);
    std::vector<std::vector<unsigned char>> rows;
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < image.Height; ++y)
        rows.push_back(PngRow(image, y, colorType, bitDepth, palette));
    // These point into rows, which must stay alive until the image is written. png_write_image
    // needs the whole picture at once because it makes the Adam7 passes itself.
    for (auto& row : rows) rowPointers.push_back(row.data());
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The bitwise, reflected CRC-32. For a chunk, the range starts at the type field and leaves out
// the length. Empty input gives 0.
std::uint32_t PngCrc(const unsigned char* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// ---------------------------------------------------------------------------------------------
// JPEG

TBytes EncodeJpeg(const TStraightImage& image, int components, int quality, bool progressive) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    // Set before jpeg_create_compress, which may already report errors. The standard handler
    // prints a message and ends the process.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // A null buffer makes libjpeg allocate one and replace it as it grows, so buffer and size
    // count only after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(image.Width);
    cinfo.image_height = JDIMENSION(image.Height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Derives the stored colour space and components from in_color_space, so it comes after that
    // field and before the settings it would overwrite.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // The colour defaults halve the chroma resolution, which would bleed colour across sharp
    // edges; factors of 1 keep one chroma sample per pixel.
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(std::size_t(image.Width) * components);
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < image.Width; ++x) {
            const TRgba& p = image.At(x, y);
            if (components == 1) {
                row[std::size_t(x)] = p.R;
            } else {
                row[std::size_t(x) * 3] = p.R;
                row[std::size_t(x) * 3 + 1] = p.G;
                row[std::size_t(x) * 3 + 2] = p.B;
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    TBytes out(buffer, buffer + size);
    // The memory came from malloc inside libjpeg, so the caller releases it with free.
    std::free(buffer);
    return out;
}

// ---------------------------------------------------------------------------------------------
// GIF

namespace {

// giflib takes any count other than size for a write error.
int GifWrite(GifFileType* gif, const GifByteType* data, int size) {
    auto* out = static_cast<TBytes*>(gif->UserData);
    out->insert(out->end(), data, data + size);
    return size;
}

// GIF tables have a power of two entries, at least 2, and the spare ones are black: 3 colours give
// 4 entries, 5 give 8. The caller frees the result.
ColorMapObject* MakeColorMap(const std::vector<TGifColor>& colors) {
    int count = 2;
    while (count < int(colors.size())) count *= 2;
    std::vector<GifColorType> table(std::size_t(count), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < colors.size(); ++i)
        table[i] = GifColorType{colors[i].R, colors[i].G, colors[i].B};
    return GifMakeMapObject(count, table.data());
}

void Require(int result, const char* what) {
    if (result != GIF_OK) throw std::runtime_error(std::string("giflib failed: ") + what);
}

} // namespace

TBytes EncodeGif(const TGifPlan& plan) {
    TBytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, GifWrite, &error);
    if (!gif) throw std::runtime_error("giflib could not start the test picture");
    // Must come before the screen descriptor, which writes the file header; the extensions below
    // need version 89a.
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = plan.Colors.empty() ? nullptr : MakeColorMap(plan.Colors);
    Require(EGifPutScreenDesc(gif, plan.Width, plan.Height, 8, 0, global), "screen");
    // giflib has made its own copy by now, and freeing null is allowed.
    GifFreeMapObject(global);
    if (plan.Loop) {
        // The loop count is stored low byte first after the sub-block id: 300 becomes 44, 1.
        const GifByteType loop[] = {1, GifByteType(*plan.Loop & 0xFF),
                                    GifByteType(*plan.Loop >> 8)};
        Require(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "loop");
        Require(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"), "loop");
        Require(EGifPutExtensionBlock(gif, 3, loop), "loop");
        Require(EGifPutExtensionTrailer(gif), "loop");
    }
    for (const TGifFramePlan& frame : plan.Frames) {
        // A control block applies to the image that follows it, so it is written first.
        // Transparent = -1 is giflib's value for no transparent index.
        if (frame.WithControl) {
            GraphicsControlBlock gcb{frame.Disposal, false, frame.DelayCs, frame.Transparent};
            GifByteType block[4];
            const std::size_t length = EGifGCBToExtension(&gcb, block);
            Require(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), block), "control");
        }
        // giflib's encoder drops the previous frame's local table without freeing it when the
        // next frame has none.
        if (frame.LocalColors.empty() && gif->Image.ColorMap) {
            GifFreeMapObject(gif->Image.ColorMap);
            gif->Image.ColorMap = nullptr;
        }
        ColorMapObject* local =
            frame.LocalColors.empty() ? nullptr : MakeColorMap(frame.LocalColors);
        Require(EGifPutImageDesc(gif, frame.Left, frame.Top, frame.Width, frame.Height,
                                 frame.Interlaced, local),
                "image");
        GifFreeMapObject(local);
        // The encoder takes rows in file order; an interlaced file stores them in passes.
        std::vector<int> order;
        if (frame.Interlaced) {
            // First row and step of the four passes. A height of 5 gives the order 0, 4, 2, 1, 3.
            const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = start[pass]; y < frame.Height; y += step[pass]) order.push_back(y);
        } else {
            for (int y = 0; y < frame.Height; ++y) order.push_back(y);
        }
        for (int y : order) {
            // Copied because EGifPutLine takes a pointer to mutable pixels. Indexes must hold
            // Width * Height entries, or the range runs past its end.
            std::vector<GifPixelType> line(frame.Indexes.begin() + std::ptrdiff_t(y) * frame.Width,
                                           frame.Indexes.begin() +
                                               std::ptrdiff_t(y + 1) * frame.Width);
            Require(EGifPutLine(gif, line.data(), frame.Width), "line");
        }
    }
    // Closing writes the trailer, so the file in out is complete only after this call.
    Require(EGifCloseFile(gif, &error), "close");
    return out;
}

// ---------------------------------------------------------------------------------------------

std::vector<std::uint32_t> SurfacePixels(cairo_surface_t* surface) {
    // Finishes pending drawing before the pixels are read directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(SurfacePixel(surface, x, y));
    return pixels;
}

// Returns the premultiplied pixel as a native integer with alpha in the top byte. x and y must lie
// inside the ARGB32 surface; nothing here checks them.
std::uint32_t SurfacePixel(cairo_surface_t* surface, int x, int y) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint32_t pixel;
    std::memcpy(&pixel, data + std::size_t(y) * stride + std::size_t(x) * 4, 4);
    return pixel;
}
