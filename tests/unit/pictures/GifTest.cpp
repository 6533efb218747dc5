/*
 * Encodes small GIF files from plans, decodes them and compares the result pixel by pixel. A plan
 * holds the screen size, the global colours, an optional loop count and the frames; Fill makes a
 * one-colour frame and Decode turns the plan into a loaded image. Decoded frames are whole screens
 * that include what earlier frames left behind, so what a test expects of one frame depends on the
 * disposal and transparency of those before it.
 */
#include <gif_lib.h>

#include <gtest/gtest.h>

#include <memory>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Pictures.h"
#include "tests/unit/pictures/PictureFixtures.h"

namespace {

// The top byte is alpha, followed by red, green and blue. None has zero alpha, which sets an
// untouched pixel apart from a black one.
constexpr std::uint32_t Red = 0xFFFF0000u, Green = 0xFF00FF00u, Blue = 0xFF0000FFu,
                        Yellow = 0xFFFFFF00u, None = 0u;
const std::vector<TGifColor> Palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
// The order must match Palette, as these values are positions in it: iWhite is 3, the last colour.
enum : std::uint8_t { iRed, iGreen, iBlue, iWhite };

// A frame needs one index per pixel, so the list is sized from width and height. Tests that
// replace the indexes afterwards must keep that count.
TGifFramePlan Fill(int left, int top, int width, int height, std::uint8_t index) {
    TGifFramePlan frame;
    frame.Left = left, frame.Top = top, frame.Width = width, frame.Height = height;
    frame.Indexes.assign(std::size_t(width) * height, index);
    return frame;
}

// The encoded file is gone when this returns, so the tests read frames from an image that can no
// longer reach its source bytes.
std::unique_ptr<TGifImage> Decode(const TGifPlan& plan) {
    const TBytes file = EncodeGif(plan);
    auto gif = std::make_unique<TGifImage>();
    gif->LoadFromMemory(file.data(), file.size());
    return gif;
}

// A 4 x 4 screen as rows of pixels.
using TScreen = std::vector<std::uint32_t>;

} // namespace

TEST(GifImage, ComposesFramesWithTransparencyAndDelays) {
    TGifPlan plan{4, 4, Palette, 0, {}};
    TGifFramePlan first = Fill(0, 0, 4, 4, iRed);
    // GIF counts delays in hundredths of a second, while FrameDelay reports milliseconds: 6
    // becomes 60 and 10 becomes 100.
    first.Disposal = DISPOSE_DO_NOT, first.DelayCs = 6;
    TGifFramePlan second = Fill(1, 1, 2, 2, iGreen);
    // The indexes run row by row, so the white one lands at (2, 1) on the screen. It is the
    // transparent index, and the first frame's red shows through there.
    second.Indexes = {iGreen, iWhite, iGreen, iGreen};
    second.Transparent = iWhite;
    TGifFramePlan third = Fill(0, 0, 1, 1, iBlue);
    third.DelayCs = 10;
    plan.Frames = {first, second, third};

    auto gif = Decode(plan);
    ASSERT_EQ(gif->FrameCount(), 3);
    EXPECT_EQ(gif->Width(), 4);
    EXPECT_EQ(gif->FrameDelay(0), 60);
    EXPECT_EQ(gif->FrameDelay(1), 0) << "no delay is reported as none";
    EXPECT_EQ(gif->FrameDelay(2), 100);
    EXPECT_EQ(gif->LoopCount(), 0);
    EXPECT_EQ(SurfacePixels(gif->Frame(0)), TScreen(16, Red));
    const TScreen second_ = {Red, Red,   Red,   Red, //
                             Red, Green, Red,   Red, //
                             Red, Green, Green, Red, //
                             Red, Red,   Red,   Red};
    EXPECT_EQ(SurfacePixels(gif->Frame(1)), second_);
    // The third frame covers just the top left pixel; everything else must be carried over from
    // the second.
    TScreen third_ = second_;
    third_[0] = Blue;
    EXPECT_EQ(SurfacePixels(gif->Frame(2)), third_);
}

struct TDisposalCase {
    const char* Name;
    int Disposal;
    std::uint32_t Left; // what the second frame's area shows in the third frame
};

void PrintTo(const TDisposalCase& c, std::ostream* os) {
    *os << c.Name;
}

class GifDisposal : public ::testing::TestWithParam<TDisposalCase> {};

// Three frames are needed: a red ground, a green square whose disposal varies, and a blue corner
// that does not touch the square. What the square's area shows in the third frame is then the work
// of the disposal alone.
TEST_P(GifDisposal, DecidesWhatTheNextFrameStartsFrom) {
    TGifPlan plan{4, 4, Palette, std::nullopt, {}};
    TGifFramePlan second = Fill(1, 1, 2, 2, iGreen);
    second.Disposal = GetParam().Disposal;
    plan.Frames = {Fill(0, 0, 4, 4, iRed), second, Fill(3, 3, 1, 1, iBlue)};

    auto gif = Decode(plan);
    ASSERT_EQ(gif->FrameCount(), 3);
    EXPECT_EQ(SurfacePixel(gif->Frame(1), 1, 1), Green) << "disposal comes after the frame";
    const TScreen third = SurfacePixels(gif->Frame(2));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool inSecond = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            const std::uint32_t want = x == 3 && y == 3 ? Blue : inSecond ? GetParam().Left : Red;
            EXPECT_EQ(third[std::size_t(y) * 4 + x], want) << x << ", " << y;
        }
}

// Disposal to background clears the area to transparent, not to a palette colour. Disposal to
// previous brings back the first frame's red.
INSTANTIATE_TEST_SUITE_P(Gif, GifDisposal,
                         ::testing::Values(TDisposalCase{"Unspecified", DISPOSAL_UNSPECIFIED,
                                                         Green},
                                           TDisposalCase{"Keep", DISPOSE_DO_NOT, Green},
                                           TDisposalCase{"Background", DISPOSE_BACKGROUND, None},
                                           TDisposalCase{"Previous", DISPOSE_PREVIOUS, Red}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(GifImage, RestoringBeforeTheFirstFrameLeavesTheScreenTransparent) {
    TGifPlan plan{4, 4, Palette, std::nullopt, {}};
    TGifFramePlan first = Fill(0, 0, 2, 2, iRed);
    // No frame comes before this one, so the state to restore is the empty screen.
    first.Disposal = DISPOSE_PREVIOUS;
    plan.Frames = {first, Fill(2, 2, 2, 2, iGreen)};

    auto gif = Decode(plan);
    EXPECT_EQ(SurfacePixel(gif->Frame(0), 0, 0), Red);
    EXPECT_EQ(SurfacePixel(gif->Frame(0), 3, 3), None) << "the screen starts transparent";
    EXPECT_EQ(SurfacePixel(gif->Frame(1), 0, 0), None);
    EXPECT_EQ(SurfacePixel(gif->Frame(1), 3, 3), Green);
}

TEST(GifImage, ControlBlockGovernsOnlyTheNextImage) {
    TGifPlan plan{2, 1, Palette, std::nullopt, {}};
    TGifFramePlan first = Fill(0, 0, 2, 1, iWhite);
    first.Transparent = iWhite, first.DelayCs = 7;
    TGifFramePlan second = Fill(0, 0, 1, 1, iWhite);
    // With no control block of its own, this frame must not inherit the transparent index or the
    // delay of 7 from the first.
    second.WithControl = false;
    plan.Frames = {first, second};

    auto gif = Decode(plan);
    EXPECT_EQ(SurfacePixel(gif->Frame(0), 0, 0), None);
    EXPECT_EQ(SurfacePixel(gif->Frame(1), 0, 0), 0xFFFFFFFFu) << "index 3 is opaque white again";
    EXPECT_EQ(gif->FrameDelay(1), 0);
}

TEST(GifImage, InterlacedRowsLandInPlace) {
    // Eleven rows, so the passes are uneven, in a frame one row down the screen.
    TGifPlan plan{2, 12, Palette, std::nullopt, {}};
    TGifFramePlan frame;
    frame.Left = 0, frame.Top = 1, frame.Width = 2, frame.Height = 11, frame.Interlaced = true;
    // Two equal pixels per row, with colours repeating every three rows. The interlaced passes
    // hold rows 0 and 8, then 4, then 2, 6 and 10, then the odd ones. A decoder that ignored them
    // would show row 8, blue, in the second row, where green is expected.
    for (int y = 0; y < 11; ++y) frame.Indexes.insert(frame.Indexes.end(), 2, std::uint8_t(y % 3));
    plan.Frames = {frame};

    auto gif = Decode(plan);
    const std::uint32_t rowColor[3] = {Red, Green, Blue};
    EXPECT_EQ(SurfacePixel(gif->Frame(0), 0, 0), None);
    for (int y = 0; y < 11; ++y)
        EXPECT_EQ(SurfacePixel(gif->Frame(0), 1, y + 1), rowColor[y % 3]) << y;
}

TEST(GifImage, LocalColourTableOverridesTheGlobalOne) {
    TGifPlan plan{2, 1, Palette, std::nullopt, {}};
    TGifFramePlan frame = Fill(0, 0, 2, 1, 1);
    frame.LocalColors = {{0, 0, 0}, {255, 255, 0}};
    // The second frame covers the right pixel only, so the left one must keep the yellow it got
    // from the first frame's table.
    plan.Frames = {frame, Fill(1, 0, 1, 1, 1)};

    auto gif = Decode(plan);
    EXPECT_EQ(SurfacePixel(gif->Frame(0), 0, 0), Yellow);
    EXPECT_EQ(SurfacePixel(gif->Frame(1), 0, 0), Yellow);
    EXPECT_EQ(SurfacePixel(gif->Frame(1), 1, 0), Green) << "the next frame uses the global table";
}

TEST(GifImage, LoopCount) {
    // A file without a loop count plays once and reports 1, while a stored 0 means endless and is
    // passed on as 0. The largest value, 65535, fills the 16-bit field.
    struct {
        std::optional<int> Loop;
        int Expected;
    } cases[] = {{std::nullopt, 1}, {0, 0}, {5, 5}, {65535, 65535}};
    for (const auto& c : cases) {
        auto gif = Decode({1, 1, Palette, c.Loop, {Fill(0, 0, 1, 1, iRed)}});
        EXPECT_EQ(gif->LoopCount(), c.Expected) << (c.Loop ? *c.Loop : -1);
    }
}

TEST(GifImage, DrawPaintsTheCurrentFrame) {
    TGifPlan plan{1, 1, Palette, 0, {Fill(0, 0, 1, 1, iRed), Fill(0, 0, 1, 1, iBlue)}};
    auto gif = Decode(plan);
    TBitmap bitmap(3, 3);
    EXPECT_EQ(gif->FrameIndex(), 0);
    gif->Draw(bitmap.Canvas(), Rect(1, 1, 2, 2));
    EXPECT_EQ(bitmap.Canvas().Pixels(1, 1), clRed);
    gif->SetFrameIndex(1);
    gif->Draw(bitmap.Canvas(), Rect(1, 1, 2, 2));
    EXPECT_EQ(bitmap.Canvas().Pixels(1, 1), clBlue);
    // Surface follows the current frame, so it must be the very surface that Frame(1) returns.
    EXPECT_EQ(gif->Surface(), gif->Frame(1));

    // There are two frames, so 2 is the first index past the end. The refused calls must leave the
    // current frame at 1, as checked last.
    EXPECT_THROW(gif->SetFrameIndex(2), EListError);
    EXPECT_THROW(gif->SetFrameIndex(-1), EListError);
    EXPECT_THROW(gif->Frame(2), EListError);
    EXPECT_THROW(gif->FrameDelay(-1), EListError);
    EXPECT_EQ(gif->FrameIndex(), 1);
}
