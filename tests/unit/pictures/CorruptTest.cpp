// Damaged, truncated and oversized files: every one must raise EInvalidGraphic, from the
// format's own decoder and from the picture holder that picks the decoder by signature.
#include <gif_lib.h>
#include <png.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/graphics/Pictures.h"
#include "tests/unit/pictures/PictureFixtures.h"

namespace {

// Picks the decoder that is tested directly; the picture holder is given the bytes alone.
enum class TFormat { Png, Jpeg, Gif };

// Six pixels for a 3 by 2 image, with red running from 0 to 200 in steps of 40, so it stays within
// a byte. The alpha of 200 is why the colour type includes an alpha channel.
TBytes ValidPng() {
    TStraightImage image{3, 2, {}};
    for (int i = 0; i < 6; ++i) image.Pixels.push_back({std::uint8_t(40 * i), 20, 30, 200});
    return EncodePng(image, PNG_COLOR_TYPE_RGB_ALPHA, 8, false);
}

// The 256 pixels take red through every byte value once while green runs the other way. The
// progressive form has an SOF2 frame header in place of SOF0.
TBytes ValidJpeg(bool progressive = false) {
    TStraightImage image{16, 16, {}};
    for (int i = 0; i < 256; ++i)
        image.Pixels.push_back({std::uint8_t(i), std::uint8_t(255 - i), 9, 255});
    return EncodeJpeg(image, 3, 90, progressive);
}

// Two full frames on a 4 by 4 screen with four global colours. GifWithoutColours cuts the file at
// fixed positions that depend on those four colours, so a change of the palette must be carried
// over there.
TGifPlan GifPlan() {
    TGifFramePlan frame;
    frame.Width = 4, frame.Height = 4, frame.DelayCs = 5;
    frame.Indexes.assign(16, 1);
    TGifFramePlan second = frame;
    second.Indexes.assign(16, 2);
    return {4, 4, {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, 0, {frame, second}};
}

TBytes ValidGif() {
    return EncodeGif(GifPlan());
}

// A length beyond the end leaves the bytes as they are, because the smaller of the two sizes is
// taken.
TBytes Truncated(TBytes bytes, std::size_t length) {
    bytes.resize(std::min(length, bytes.size()));
    return bytes;
}

// Overwrites in place and does not grow the file, so the position plus the number of values must
// stay within it; nothing here checks that.
TBytes Patched(TBytes bytes, std::size_t at, std::initializer_list<unsigned char> values) {
    std::copy(values.begin(), values.end(), bytes.begin() + std::ptrdiff_t(at));
    return bytes;
}

// Inverting all eight bits guarantees a different byte, whatever value was there. The position
// must lie inside the file.
TBytes Flipped(TBytes bytes, std::size_t at) {
    bytes[at] ^= 0xFF;
    return bytes;
}

// The PNG header chunk with another size, its CRC made right again so that only the size
// is wrong.
TBytes PngWithSize(std::uint32_t width, std::uint32_t height) {
    TBytes bytes = ValidPng();
    // PNG numbers are stored with the high byte first: 16385 is written as 00 00 40 01.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = std::uint8_t(v >> (24 - 8 * i));
    };
    // Eight signature bytes, four of length and four of chunk type come first, so the width sits
    // at 16 and the height at 20.
    put32(16, width);
    put32(20, height);
    // Must come after both sizes are written, as the CRC covers them. It spans 17 bytes from 12,
    // four of type and thirteen of data, and is stored right behind them at 29.
    put32(29, PngCrc(bytes.data() + 12, 17)); // chunk type and data
    return bytes;
}

// The frame header (SOF0 or SOF2) with another width.
TBytes JpegWithWidth(TBytes bytes, std::uint16_t width) {
    // A plain search for the first matching byte pair, not a walk from segment to segment. The
    // bound keeps every index up to i + 8 inside the file.
    for (std::size_t i = 0; i + 9 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2)) {
            // After the marker come two bytes of length, one of precision and two of height, so
            // the width starts at 7. It is stored high byte first: 20000 becomes 4E 20.
            bytes[i + 7] = std::uint8_t(width >> 8);
            bytes[i + 8] = std::uint8_t(width);
            return bytes;
        }
    // Marks the test as failed but carries on, so the unchanged file is still returned.
    ADD_FAILURE() << "no frame header";
    return bytes;
}

TBytes GifWithScreen(std::uint16_t width, std::uint16_t height) {
    // The screen size follows the six signature bytes, low byte first, so here 20000 is written as
    // 20 4E.
    return Patched(ValidGif(), 6,
                   {std::uint8_t(width), std::uint8_t(width >> 8), std::uint8_t(height),
                    std::uint8_t(height >> 8)});
}

TBytes GifFrameOutsideScreen() {
    TGifPlan plan = GifPlan();
    // The frame now covers columns 1 to 4, while the screen ends at column 3.
    plan.Frames[1].Left = 1; // four wide from x 1 on a screen four wide
    return EncodeGif(plan);
}

// One-pixel frames without control blocks. It is used on both sides of the limit: MaxFrames must
// load and one more must be refused.
TBytes GifWithFrames(int count) {
    TGifFramePlan frame;
    frame.WithControl = false;
    frame.Indexes = {1};
    TGifPlan plan{1, 1, {{0, 0, 0}, {255, 255, 255}}, std::nullopt, {}};
    plan.Frames.assign(std::size_t(count), frame);
    return EncodeGif(plan);
}

// The encoder insists on a colour table, so the global one is cut out afterwards.
TBytes GifWithoutColours() {
    TBytes bytes = ValidGif();
    // Byte 10 holds the screen's flags, and its top bit announces a global colour table.
    bytes[10] &= 0x7F;                                   // no global table
    // The table starts after six signature bytes and seven of screen description, at 13, and four
    // colours of three bytes end at 25. Flag and table must go together, or the decoder would read
    // colours as blocks.
    bytes.erase(bytes.begin() + 13, bytes.begin() + 25); // its four colours
    return bytes;
}

// Make is a function so that the file is built when its test runs, not when the cases are
// registered. Without TooLarge, just the type of the exception is checked.
struct TCorruptCase {
    const char* Name;
    TFormat Format;
    std::function<TBytes()> Make;
    bool TooLarge = false; // refused for its size, before its data is looked at
};

void PrintTo(const TCorruptCase& c, std::ostream* os) {
    *os << c.Name;
}

std::unique_ptr<TGraphic> NewGraphic(TFormat format) {
    switch (format) {
    case TFormat::Png:
        return std::make_unique<TPngImage>();
    case TFormat::Jpeg:
        return std::make_unique<TJpegImage>();
    case TFormat::Gif:
        return std::make_unique<TGifImage>();
    }
    // Reached only for a value outside the enumeration, since all three formats return above.
    return nullptr;
}

class CorruptPictures : public ::testing::TestWithParam<TCorruptCase> {};

} // namespace

// The same bytes go through two paths: first the decoder named by the case, then a picture that
// has to choose one itself.
TEST_P(CorruptPictures, RaiseInvalidGraphic) {
    const TCorruptCase& c = GetParam();
    const TBytes bytes = c.Make();
    std::unique_ptr<TGraphic> graphic = NewGraphic(c.Format);
    try {
        graphic->LoadFromMemory(bytes.data(), bytes.size());
        // Leaves the test at once if the load succeeds. An exception of another type is not caught
        // here and is reported by GoogleTest as a failure.
        FAIL() << "decoded " << bytes.size() << " bytes";
    } catch (const EInvalidGraphic& e) {
        if (c.TooLarge) {
            // The message tells a refusal for size apart from a decoding error, which raises the
            // same type.
            EXPECT_NE(e.Message().find("too large"), std::string::npos) << e.Message();
        }
    }
    // A failed load must leave no partly decoded image behind; the picture below has to stay
    // without a graphic for the same reason.
    EXPECT_TRUE(graphic->Empty());

    TPicture picture;
    EXPECT_THROW(picture.LoadFromMemory(bytes.data(), bytes.size()), EInvalidGraphic);
    EXPECT_EQ(picture.Graphic(), nullptr);
}

// The cut lengths follow the file layouts. In a PNG, 8 bytes are the signature, 33 end just after
// the header chunk, and dropping the last 12 removes the whole end chunk; byte 30 lies in the
// header's CRC. In a GIF, 10 falls in the screen description and 20 in the colour table, and the
// last byte is the trailer. In a JPEG the last two bytes are the end marker. A square of 16384 is
// refused for its 268,435,456 pixels, not for one long side.
INSTANTIATE_TEST_SUITE_P(
    Pictures, CorruptPictures,
    ::testing::Values(
        TCorruptCase{"PngEmpty", TFormat::Png, [] { return TBytes{}; }},
        TCorruptCase{"PngWrongSignature", TFormat::Png,
                     [] { return Patched(ValidPng(), 1, {'Q'}); }},
        TCorruptCase{"PngSignatureOnly", TFormat::Png, [] { return Truncated(ValidPng(), 8); }},
        TCorruptCase{"PngCutInHeader", TFormat::Png, [] { return Truncated(ValidPng(), 20); }},
        TCorruptCase{"PngCutAfterHeader", TFormat::Png, [] { return Truncated(ValidPng(), 33); }},
        TCorruptCase{"PngCutInImageData", TFormat::Png, [] { return Truncated(ValidPng(), 45); }},
        TCorruptCase{"PngWithoutEnd", TFormat::Png,
                     [] { return Truncated(ValidPng(), ValidPng().size() - 12); }},
        TCorruptCase{"PngLastByteMissing", TFormat::Png,
                     [] { return Truncated(ValidPng(), ValidPng().size() - 1); }},
        TCorruptCase{"PngHeaderCrc", TFormat::Png, [] { return Flipped(ValidPng(), 30); }},
        TCorruptCase{"PngTooWide", TFormat::Png, [] { return PngWithSize(16385, 1); }, true},
        TCorruptCase{"PngTooHigh", TFormat::Png, [] { return PngWithSize(1, 16385); }, true},
        TCorruptCase{"PngTooManyPixels", TFormat::Png, [] { return PngWithSize(16384, 16384); },
                     true},
        TCorruptCase{"PngZeroWidth", TFormat::Png, [] { return PngWithSize(0, 2); }},
        TCorruptCase{"JpegEmpty", TFormat::Jpeg, [] { return TBytes{}; }},
        TCorruptCase{"JpegWrongSignature", TFormat::Jpeg,
                     [] { return Patched(ValidJpeg(), 0, {0}); }},
        TCorruptCase{"JpegSignatureOnly", TFormat::Jpeg, [] { return Truncated(ValidJpeg(), 3); }},
        TCorruptCase{"JpegCutInTables", TFormat::Jpeg, [] { return Truncated(ValidJpeg(), 100); }},
        TCorruptCase{"JpegCutInScan", TFormat::Jpeg,
                     [] { return Truncated(ValidJpeg(), ValidJpeg().size() - 40); }},
        TCorruptCase{"JpegWithoutEnd", TFormat::Jpeg,
                     [] { return Truncated(ValidJpeg(), ValidJpeg().size() - 2); }},
        TCorruptCase{"JpegProgressiveCut", TFormat::Jpeg,
                     [] { return Truncated(ValidJpeg(true), ValidJpeg(true).size() * 3 / 4); }},
        TCorruptCase{"JpegTooWide", TFormat::Jpeg, [] { return JpegWithWidth(ValidJpeg(), 20000); },
                     true},
        TCorruptCase{"JpegProgressiveTooWide", TFormat::Jpeg,
                     [] { return JpegWithWidth(ValidJpeg(true), 16385); }, true},
        TCorruptCase{"GifEmpty", TFormat::Gif, [] { return TBytes{}; }},
        TCorruptCase{"GifWrongSignature", TFormat::Gif,
                     [] { return Patched(ValidGif(), 2, {'X'}); }},
        TCorruptCase{"GifSignatureOnly", TFormat::Gif, [] { return Truncated(ValidGif(), 6); }},
        TCorruptCase{"GifCutInScreen", TFormat::Gif, [] { return Truncated(ValidGif(), 10); }},
        TCorruptCase{"GifCutInPalette", TFormat::Gif, [] { return Truncated(ValidGif(), 20); }},
        TCorruptCase{"GifCutInFrames", TFormat::Gif,
                     [] { return Truncated(ValidGif(), ValidGif().size() / 2); }},
        TCorruptCase{"GifWithoutTrailer", TFormat::Gif,
                     [] { return Truncated(ValidGif(), ValidGif().size() - 1); }},
        TCorruptCase{"GifWithoutImages", TFormat::Gif,
                     [] {
                         // A complete file with a screen and colours but an empty list of frames:
                         // there is nothing to show, so it must be refused like a damaged one.
                         return EncodeGif({2, 2, {{0, 0, 0}, {1, 1, 1}}, std::nullopt, {}});
                     }},
        TCorruptCase{"GifWithoutColours", TFormat::Gif, GifWithoutColours},
        TCorruptCase{"GifFrameOutsideScreen", TFormat::Gif, GifFrameOutsideScreen},
        TCorruptCase{"GifTooWide", TFormat::Gif, [] { return GifWithScreen(20000, 4); }, true},
        TCorruptCase{"GifTooManyPixels", TFormat::Gif, [] { return GifWithScreen(16384, 16384); },
                     true},
        TCorruptCase{"GifZeroScreen", TFormat::Gif, [] { return GifWithScreen(0, 4); }},
        TCorruptCase{"GifTooManyFrames", TFormat::Gif,
                     [] { return GifWithFrames(TGraphic::MaxFrames + 1); }}),
    [](const auto& info) { return std::string(info.param.Name); });

// The counterpart of the oversized cases: with the limits off by one in the strict direction,
// those would still pass and this test would fail.
TEST(CorruptPictures, TheLimitsThemselvesAreAccepted) {
    TGifImage gif;
    const TBytes frames = GifWithFrames(TGraphic::MaxFrames);
    gif.LoadFromMemory(frames.data(), frames.size());
    EXPECT_EQ(gif.FrameCount(), TGraphic::MaxFrames);

    TStraightImage row{TGraphic::MaxSide, 1, {}};
    // The row is one pixel high, so MaxSide pixels fill the image exactly.
    row.Pixels.assign(std::size_t(TGraphic::MaxSide), TRgba{1, 2, 3, 255});
    const TBytes wide = EncodePng(row, PNG_COLOR_TYPE_RGB, 8, false);
    TPngImage png;
    png.LoadFromMemory(wide.data(), wide.size());
    EXPECT_EQ(png.Width(), TGraphic::MaxSide);
}
