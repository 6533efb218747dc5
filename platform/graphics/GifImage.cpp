// GIF decoding through giflib, record by record, so that every frame's rectangle and the
// whole animation's size are checked before anything is allocated for them. The frames
// are composited here onto a logical screen that starts transparent.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "platform/base/Exceptions.h"
#include "platform/components/TypInfo.h"
#include "platform/graphics/Pictures.h"

namespace {

// A read cursor over the caller's bytes, which are not copied. Pos never passes Size, so Size -
// Pos cannot wrap around.
struct TGifSource {
    const unsigned char* Data;
    std::size_t Size;
    std::size_t Pos;
};

// The read callback giflib calls for its input. Near the end it hands over fewer bytes than asked,
// then 0, which giflib reports as a read error, so a truncated file ends in Check. With 10 bytes
// left, a request for 16 returns 10.
int GifReadData(GifFileType* gif, GifByteType* out, int count) {
    auto* src = static_cast<TGifSource*>(gif->UserData);
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(count), src->Size - src->Pos);
    if (n == 0) return 0;
    std::memcpy(out, src->Data + src->Pos, n);
    src->Pos += n;
    return static_cast<int>(n);
}

// Closes the decoder on every way out of LoadFromMemory, including the exceptions thrown by Fail.
// The close error is dropped because a deleter has nobody to report it to.
struct TGifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using TGifFile = std::unique_ptr<GifFileType, TGifCloser>;

[[noreturn]] void Fail(const std::string& reason) {
    throw EInvalidGraphic("Invalid GIF picture: " + reason);
}

// Turns a giflib failure into EInvalidGraphic. The text is fetched while the decoder is still
// open; giflib has no text for some codes, hence the fallback.
void Check(GifFileType* gif, int result) {
    if (result != GIF_OK) {
        const char* text = GifErrorString(gif->Error);
        Fail(text ? text : "unreadable data");
    }
}

// The rows of an interlaced image arrive in four passes: every eighth row from 0, every
// eighth from 4, every fourth from 2, every second from 1.
int InterlacedRow(int index, int height) {
    static const int start[] = {0, 4, 2, 1};
    static const int step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        // Rows in this pass, rounded up. For height 10 the passes hold 2, 1, 2 and 5 rows; index 3
        // skips the first two passes (3 - 2 - 1 = 0) and lands on row 2.
        const int rows =
            height > start[pass] ? (height - start[pass] + step[pass] - 1) / step[pass] : 0;
        if (index < rows) return start[pass] + index * step[pass];
        index -= rows;
    }
    return index; // not reached for index < height
}

// NETSCAPE2.0 (and its twin ANIMEXTS1.0) names the application block whose first data
// sub-block, id 1, holds the loop count.
bool IsLoopExtension(const GifByteType* block) {
    // The length byte is tested first, so the comparison stays inside the sub-block.
    return block && block[0] == 11 &&
           (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 ||
            std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0);
}

} // namespace

// Decodes into locals and touches the members only at the end, so a file that fails leaves the
// previous picture as it was.
void TGifImage::LoadFromMemory(const void* data, std::size_t size) {
    // Declared before the decoder, which keeps a pointer to it, so that it is destroyed after it.
    // Null data counts as an empty file.
    TGifSource source{static_cast<const unsigned char*>(data), data ? size : 0, 0};
    int openError = 0;
    TGifFile gif(DGifOpen(&source, GifReadData, &openError));
    if (!gif) {
        const char* text = GifErrorString(openError);
        Fail(text ? text : "unreadable header");
    }
    const int screenWidth = gif->SWidth;
    const int screenHeight = gif->SHeight;
    if (const char* problem = SizeProblem(screenWidth, screenHeight))
        Fail(std::to_string(screenWidth) + " x " + std::to_string(screenHeight) + " pixels is " +
             problem);
    const std::size_t screenPixels = std::size_t(screenWidth) * std::size_t(screenHeight);

    std::vector<TFrame> frames;
    int loopCount = 1;
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    // What the last frame leaves for the next: its area and disposal, and for "restore to
    // previous" the pixels of that area from before it was drawn.
    int lastDisposal = DISPOSAL_UNSPECIFIED;
    GifImageDesc lastArea{};
    std::vector<std::uint32_t> saved;
    std::vector<GifPixelType> line;

    for (bool done = false; !done;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        // The loop ends only at a terminator record. Data that stops before one fails here, even
        // when complete frames were already decoded.
        Check(gif.get(), DGifGetRecordType(gif.get(), &record));
        switch (record) {
        case IMAGE_DESC_RECORD_TYPE: {
            Check(gif.get(), DGifGetImageDesc(gif.get()));
            const GifImageDesc& desc = gif->Image;
            // The row writes below rely on this check. Subtracting on the screen side avoids
            // overflow in Left + Width: on a 100-pixel screen, Left 90 allows Width 10 but not 11.
            if (desc.Left < 0 || desc.Top < 0 || desc.Width <= 0 || desc.Height <= 0 ||
                desc.Width > screenWidth - desc.Left || desc.Height > screenHeight - desc.Top)
                Fail("frame " + std::to_string(frames.size()) + " lies outside the screen");
            // Each frame is stored as a full screen however small its own rectangle, so the total
            // counts whole screens: on 100 x 50, the third frame is tested as 15000 pixels.
            if (frames.size() >= std::size_t(MaxFrames) ||
                (frames.size() + 1) * screenPixels > std::size_t(MaxPixels))
                Fail("too many frames");
            const ColorMapObject* colors = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
            if (!colors) Fail("frame " + std::to_string(frames.size()) + " has no colour table");

            // The frame starts from the screen as the last one left it; the first from a
            // transparent screen.
            TSurfaceHandle surface = NewSurface(screenWidth, screenHeight);
            auto* pixels =
                reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface.get()));
            // In pixels rather than bytes, since the rows are addressed as 32-bit values.
            const std::size_t stride =
                std::size_t(cairo_image_surface_get_stride(surface.get())) / 4;
            auto row = [&](int y, int x) { return pixels + std::size_t(y) * stride + x; };
            if (!frames.empty()) {
                std::memcpy(pixels, cairo_image_surface_get_data(frames.back().Surface.get()),
                            stride * 4 * std::size_t(screenHeight));
                // Undoes the last frame only within its own rectangle. "Background" clears to
                // transparent, not to the file's background colour; the other disposal modes leave
                // the copied pixels in place.
                for (int y = 0; y < lastArea.Height; ++y) {
                    std::uint32_t* out = row(lastArea.Top + y, lastArea.Left);
                    if (lastDisposal == DISPOSE_BACKGROUND)
                        std::fill_n(out, lastArea.Width, 0u);
                    else if (lastDisposal == DISPOSE_PREVIOUS)
                        std::copy_n(saved.data() + std::size_t(y) * lastArea.Width, lastArea.Width,
                                    out);
                }
            }
            // Has to come after the last frame's disposal, which may still read the old contents
            // of saved, and before this frame is drawn. Rows are packed at the frame's width, the
            // same layout the restore uses through lastArea.
            if (control.DisposalMode == DISPOSE_PREVIOUS) {
                saved.resize(std::size_t(desc.Width) * desc.Height);
                for (int y = 0; y < desc.Height; ++y)
                    std::copy_n(row(desc.Top + y, desc.Left), desc.Width,
                                saved.data() + std::size_t(y) * desc.Width);
            }

            // Colours as cairo pixels; 0 (transparent) for the transparent index and for
            // indexes past the table, which keep what lies below.
            std::uint32_t palette[256] = {};
            // The table has 256 entries because a pixel index is one byte, so no index in the data
            // can run past it. Opaque black has alpha 255 and so differs from the 0 that means
            // "skip".
            for (int i = 0; i < std::min(colors->ColorCount, 256); ++i) {
                const GifColorType& c = colors->Colors[i];
                palette[i] = Premultiplied(c.Red, c.Green, c.Blue, 255);
            }
            if (control.TransparentColor >= 0 && control.TransparentColor < 256)
                palette[control.TransparentColor] = 0;
            line.resize(std::size_t(desc.Width));
            for (int i = 0; i < desc.Height; ++i) {
                // Rows are read in file order, i, and only their destination changes for
                // interlaced images.
                Check(gif.get(), DGifGetLine(gif.get(), line.data(), desc.Width));
                std::uint32_t* out =
                    row(desc.Top + (desc.Interlace ? InterlacedRow(i, desc.Height) : i), desc.Left);
                for (int x = 0; x < desc.Width; ++x)
                    if (const std::uint32_t pixel = palette[line[std::size_t(x)]]) out[x] = pixel;
            }
            // The pixels were written behind cairo's back, so it must be told before the surface
            // is used.
            cairo_surface_mark_dirty(surface.get());
            // GIF delays are in hundredths of a second and are kept in milliseconds: 5 becomes 50.
            frames.push_back({std::move(surface), control.DelayTime * 10});
            lastDisposal = control.DisposalMode;
            // A copy, since desc refers to gif->Image, which the next image descriptor overwrites.
            lastArea = desc;
            // A control block governs only the image that follows it.
            control = {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
            break;
        }
        case EXTENSION_RECORD_TYPE: {
            int code = 0;
            GifByteType* block = nullptr;
            Check(gif.get(), DGifGetExtension(gif.get(), &code, &block));
            if (code == GRAPHICS_EXT_FUNC_CODE && block) {
                // Fills control for the next image; if several such blocks precede it, the last
                // one counts.
                if (DGifExtensionToGCB(block[0], block + 1, &control) != GIF_OK)
                    Fail("malformed graphics control extension");
            }
            const bool loop = code == APPLICATION_EXT_FUNC_CODE && IsLoopExtension(block);
            // Reads every remaining sub-block, also of extensions that are otherwise ignored, so
            // that the next record starts at the right place.
            while (block) {
                Check(gif.get(), DGifGetExtensionNext(gif.get(), &block));
                // The length check covers the bytes up to block[3]. The count is little-endian:
                // bytes 44 and 1 give 44 + 256 = 300.
                if (loop && block && block[0] >= 3 && block[1] == 1)
                    loopCount = block[2] | (block[3] << 8);
            }
            break;
        }
        case TERMINATE_RECORD_TYPE:
            done = true;
            break;
        default:
            Fail("unknown record");
        }
    }
    if (frames.empty()) Fail("the file holds no image");

    FFrames = std::move(frames);
    FLoopCount = loopCount;
    // The old index could lie past the end of the new, shorter list.
    FFrameIndex = 0;
}

// The current frame's surface, still owned by the picture; null before anything is loaded.
cairo_surface_t* TGifImage::Surface() const {
    return FFrames.empty() ? nullptr : FFrames[std::size_t(FFrameIndex)].Surface.get();
}

void TGifImage::CheckFrameIndex(int index) const {
    if (index < 0 || index >= FrameCount())
        throw EListError("Frame index out of bounds (" + std::to_string(index) + ")");
}

cairo_surface_t* TGifImage::Frame(int index) const {
    CheckFrameIndex(index);
    return FFrames[std::size_t(index)].Surface.get();
}

int TGifImage::FrameDelay(int index) const {
    CheckFrameIndex(index);
    return FFrames[std::size_t(index)].Delay;
}

// Checks before storing, so a bad index throws and the current frame stays. Surface relies on
// this, as it indexes without a check of its own.
void TGifImage::SetFrameIndex(int value) {
    CheckFrameIndex(value);
    FFrameIndex = value;
}

// The copy also takes over the current frame index, so it shows the same frame as this picture.
std::unique_ptr<TGraphic> TGifImage::Clone() const {
    auto copy = std::make_unique<TGifImage>();
    copy->FFrames = FFrames;
    copy->FLoopCount = FLoopCount;
    copy->FFrameIndex = FFrameIndex;
    return copy;
}

KESTAVO_DEFINE_CLASS(TGifImage, TGraphic, [](auto&) {})
