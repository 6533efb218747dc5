// JPEG decoding through libjpeg. Its default error handler prints and calls exit(); ours
// records the message and longjmps back into the decoding function, which keeps only plain
// data so that nothing is skipped on the way.

// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <cstring>

#include "platform/base/Exceptions.h"
#include "platform/components/TypInfo.h"
#include "platform/graphics/Pictures.h"

namespace {

// A progressive file may carry any number of scans, each a pass over the whole image;
// real encoders write about a dozen, so far more than that is an attack on our time.
constexpr int MaxScans = 500;

// Everything that changes between setjmp and longjmp lives here, outside the frame that
// calls setjmp, so its values survive the jump.
struct TJpegJob {
    jpeg_decompress_struct Info;
    jpeg_error_mgr Errors;
    jpeg_progress_mgr Progress;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX + 64];
    cairo_surface_t* Surface; // freed by the caller
};

[[noreturn]] void JpegFail(j_common_ptr cinfo) {
    auto* job = static_cast<TJpegJob*>(cinfo->client_data);
    (*cinfo->err->format_message)(cinfo, job->Message);
    std::longjmp(job->Jump, 1);
}

// Warnings mean corrupt data that libjpeg would patch over (a premature end becomes grey
// rows); a damaged picture is refused rather than shown half made up.
void JpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0) JpegFail(cinfo);
}

void JpegProgress(j_common_ptr cinfo) {
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > MaxScans) {
        auto* job = static_cast<TJpegJob*>(cinfo->client_data);
        std::snprintf(job->Message, sizeof job->Message, "more than %d scans", MaxScans);
        std::longjmp(job->Jump, 1);
    }
}

// Fills job.Surface, or returns false with job.Message set.
bool DecodeJpeg(TJpegJob& job, const unsigned char* data, std::size_t size,
                const char* (*sizeProblem)(std::int64_t, std::int64_t)) {
    jpeg_decompress_struct& cinfo = job.Info;
    cinfo.client_data = &job;
    cinfo.err = jpeg_std_error(&job.Errors);
    job.Errors.error_exit = JpegFail;
    job.Errors.emit_message = JpegMessage;
    job.Errors.output_message = [](j_common_ptr) {};
    if (setjmp(job.Jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    job.Progress.progress_monitor = JpegProgress;
    cinfo.progress = &job.Progress;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        std::snprintf(job.Message, sizeof job.Message, "the file holds no image");
        std::longjmp(job.Jump, 1);
    }
    if (const char* problem = sizeProblem(cinfo.image_width, cinfo.image_height)) {
        std::snprintf(job.Message, sizeof job.Message, "%u x %u pixels is %s", cinfo.image_width,
                      cinfo.image_height, problem);
        std::longjmp(job.Jump, 1);
    }
    switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
        cinfo.out_color_space = JCS_GRAYSCALE;
        break;
    case JCS_YCbCr:
    case JCS_RGB:
        cinfo.out_color_space = JCS_RGB;
        break;
    default:
        std::snprintf(job.Message, sizeof job.Message, "unsupported colour space");
        std::longjmp(job.Jump, 1);
    }
    jpeg_start_decompress(&cinfo);
    const int width = static_cast<int>(cinfo.output_width);
    const int height = static_cast<int>(cinfo.output_height);
    const int components = cinfo.output_components;
    job.Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(job.Surface) != CAIRO_STATUS_SUCCESS) {
        std::snprintf(job.Message, sizeof job.Message, "out of memory");
        std::longjmp(job.Jump, 1);
    }
    unsigned char* pixels = cairo_image_surface_get_data(job.Surface);
    const std::size_t stride =
        static_cast<std::size_t>(cairo_image_surface_get_stride(job.Surface));
    // The row buffer comes from libjpeg's own pool, which jpeg_destroy frees on every path.
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                width * components, 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        const std::size_t y = cinfo.output_scanline;
        if (jpeg_read_scanlines(&cinfo, row, 1) != 1) {
            std::snprintf(job.Message, sizeof job.Message, "the decoder stalled");
            std::longjmp(job.Jump, 1);
        }
        auto* out = reinterpret_cast<std::uint32_t*>(pixels + y * stride);
        const JSAMPLE* in = row[0];
        for (int x = 0; x < width; ++x, in += components) {
            const unsigned r = in[0];
            out[x] = components == 1 ? TGraphic::Premultiplied(r, r, r, 255)
                                     : TGraphic::Premultiplied(r, in[1], in[2], 255);
        }
    }
    // Reading on to the end marker catches a file cut off after its last scan.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    cairo_surface_mark_dirty(job.Surface);
    return true;
}

} // namespace

void TJpegImage::LoadFromMemory(const void* data, std::size_t size) {
    TJpegJob job;
    std::memset(&job, 0, sizeof job);
    const bool ok =
        DecodeJpeg(job, static_cast<const unsigned char*>(data), data ? size : 0, &SizeProblem);
    TSurfaceHandle surface = Adopt(job.Surface);
    if (!ok) throw EInvalidGraphic(std::string("Invalid JPEG picture: ") + job.Message);
    FSurface = std::move(surface);
}

std::unique_ptr<TGraphic> TJpegImage::Clone() const {
    auto copy = std::make_unique<TJpegImage>();
    copy->FSurface = FSurface;
    return copy;
}

KESTAVO_DEFINE_CLASS(TJpegImage, TGraphic, [](auto&) {})
