/*
 * Encodes a 16 x 16 picture as JPEG in colour or grey, baseline or progressive, decodes it with
 * TJpegImage and compares each pixel with the one put in. The comparison allows a small error
 * because JPEG is lossy, but the alpha must be exactly 255.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/graphics/Pictures.h"
#include "tests/unit/pictures/PictureFixtures.h"

namespace {

// Four flat 8 x 8 blocks, so that at high quality every pixel comes back within a few
// levels of what went in.
TStraightImage Quadrants(bool grey) {
    const TRgba colors[4] = {
        {200, 30, 40, 255}, {20, 180, 60, 255}, {40, 50, 220, 255}, {240, 240, 230, 255}};
    TStraightImage image{16, 16, {}};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Pixel (9, 3) takes colour 0 * 2 + 1 = 1, the green one.
            TRgba c = colors[(y / 8) * 2 + x / 8];
            // The grey encoder stores R alone, so G and B are set to it and the test can compare
            // three channels in either case.
            if (grey) c.G = c.B = c.R;
            image.Pixels.push_back(c);
        }
    return image;
}

struct TJpegCase {
    const char* Name;
    int Components;
    bool Progressive;
};

// gtest finds this through the namespace of TJpegCase and uses it to describe a failing case.
void PrintTo(const TJpegCase& c, std::ostream* os) {
    *os << c.Name;
}

class JpegFormats : public ::testing::TestWithParam<TJpegCase> {};

} // namespace

TEST_P(JpegFormats, DecodeToOpaquePixelsNearTheOriginal) {
    const TJpegCase& c = GetParam();
    const TStraightImage image = Quadrants(c.Components == 1);
    const TBytes file = EncodeJpeg(image, c.Components, 95, c.Progressive);

    TJpegImage jpeg;
    jpeg.LoadFromMemory(file.data(), file.size());
    ASSERT_EQ(jpeg.Width(), 16);
    ASSERT_EQ(jpeg.Height(), 16);
    const std::vector<std::uint32_t> pixels = SurfacePixels(jpeg.Surface());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const std::uint32_t p = pixels[std::size_t(y) * 16 + x];
            const TRgba& want = image.At(x, y);
            // With full alpha, premultiplied and straight values are equal, so the channels can be
            // compared directly.
            ASSERT_EQ(p >> 24, 255u);
            EXPECT_LE(std::abs(int((p >> 16) & 0xFF) - want.R), 4) << x << ", " << y;
            EXPECT_LE(std::abs(int((p >> 8) & 0xFF) - want.G), 4) << x << ", " << y;
            EXPECT_LE(std::abs(int(p & 0xFF) - want.B), 4) << x << ", " << y;
        }
}

// Names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Jpeg, JpegFormats,
                         ::testing::Values(TJpegCase{"Colour", 3, false},
                                           TJpegCase{"ColourProgressive", 3, true},
                                           TJpegCase{"Grey", 1, false},
                                           TJpegCase{"GreyProgressive", 1, true}),
                         [](const auto& info) { return std::string(info.param.Name); });
