// PNG decoding through libpng. libpng reports errors by longjmp, which must not cross C++
// frames that own objects, so the decoding function keeps only plain data and raw pointers
// and its caller turns a failure into an exception after cleaning up.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/base/Exceptions.h"
#include "platform/components/TypInfo.h"
#include "platform/graphics/Pictures.h"

namespace {

struct TPngJob {
    const unsigned char* Data = nullptr;
    std::size_t Size = 0;
    std::size_t Pos = 0;
    char Message[256] = {};
    cairo_surface_t* Surface = nullptr; // freed by the caller
    png_bytep* Rows = nullptr;          // malloc'd, freed by the caller
};

void PngReadData(png_structp png, png_bytep out, png_size_t count) {
    auto* job = static_cast<TPngJob*>(png_get_io_ptr(png));
    if (count > job->Size - job->Pos) png_error(png, "the data ends too early");
    std::memcpy(out, job->Data + job->Pos, count);
    job->Pos += count;
}

void PngFail(png_structp png, png_const_charp message) {
    auto* job = static_cast<TPngJob*>(png_get_error_ptr(png));
    std::snprintf(job->Message, sizeof job->Message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings concern ancillary details that are not used; libpng would print them.
void PngWarn(png_structp, png_const_charp) {}

// Fills job.Surface with premultiplied pixels, or returns false with job.Message set.
// sizeProblem vets the header's size. No object with a destructor may live in this frame:
// libpng jumps back into it.
bool DecodePng(TPngJob& job, const char* (*sizeProblem)(std::int64_t, std::int64_t)) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, PngFail, PngWarn);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(job.Message, sizeof job.Message, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &job, PngReadData);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    if (const char* problem = sizeProblem(width, height)) {
        std::snprintf(job.Message, sizeof job.Message, "%u x %u pixels is %s", width, height,
                      problem);
        png_longjmp(png, 1);
    }
    // Deflate expands at most 1032 times, so image data bigger than that many times the rest
    // of the file cannot all be there; refusing it here spares allocating for it.
    const std::uint64_t rawSize =
        static_cast<std::uint64_t>(height) * (1 + png_get_rowbytes(png, info));
    if (rawSize > static_cast<std::uint64_t>(job.Size - job.Pos) * 1032 + 1032)
        png_error(png, "the image data is truncated");

    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (hasTrns) png_set_tRNS_to_alpha(png);
    if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTrns)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4)
        png_error(png, "unexpected pixel layout");

    job.Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                             static_cast<int>(height));
    if (cairo_surface_status(job.Surface) != CAIRO_STATUS_SUCCESS) png_error(png, "out of memory");
    unsigned char* pixels = cairo_image_surface_get_data(job.Surface);
    const std::size_t stride =
        static_cast<std::size_t>(cairo_image_surface_get_stride(job.Surface));
    job.Rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (!job.Rows) png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < height; ++y) job.Rows[y] = pixels + y * stride;
    png_read_image(png, job.Rows);
    // Reading on to the end chunk catches a file cut off after its image data.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    // Rows arrived as R, G, B, A bytes; each pixel becomes a cairo pixel in place.
    for (png_uint_32 y = 0; y < height; ++y) {
        unsigned char* row = job.Rows[y];
        for (png_uint_32 x = 0; x < width; ++x) {
            unsigned char* p = row + 4 * x;
            const std::uint32_t pixel = TGraphic::Premultiplied(p[0], p[1], p[2], p[3]);
            std::memcpy(p, &pixel, 4);
        }
    }
    cairo_surface_mark_dirty(job.Surface);
    return true;
}

} // namespace

void TPngImage::LoadFromMemory(const void* data, std::size_t size) {
    TPngJob job;
    job.Data = static_cast<const unsigned char*>(data);
    job.Size = data ? size : 0;
    const bool ok = DecodePng(job, &SizeProblem);
    std::free(job.Rows);
    TSurfaceHandle surface = Adopt(job.Surface);
    if (!ok) throw EInvalidGraphic(std::string("Invalid PNG picture: ") + job.Message);
    FSurface = std::move(surface);
}

std::unique_ptr<TGraphic> TPngImage::Clone() const {
    auto copy = std::make_unique<TPngImage>();
    copy->FSurface = FSurface;
    return copy;
}

KESTAVO_DEFINE_CLASS(TPngImage, TGraphic, [](auto&) {})
