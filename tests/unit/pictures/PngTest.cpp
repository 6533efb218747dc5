/*
 * Encodes small pictures to PNG, decodes them with TPngImage and compares the premultiplied 32-bit
 * pixels with values worked out from the source. The parameterised test lowers one picture to what
 * each format can keep, encodes it and expects exactly that back. Separate tests cover rounding,
 * colour keys and failed loads, and a fixture draws a decoded 2 x 2 picture on a white bitmap to
 * check blending, clipping and the canvas origin.
 */
#include <png.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Pictures.h"
#include "tests/unit/pictures/PictureFixtures.h"

namespace {

// A 9 x 7 picture (Adam7 needs at least that for all seven passes to hold pixels) drawn
// from twelve colours, some translucent and one fully transparent.
TStraightImage SourceImage() {
    static const TRgba colors[12] = {
        {200, 100, 50, 128}, {0, 0, 0, 0},         {255, 255, 255, 255}, {10, 20, 30, 255},
        {255, 0, 0, 64},     {0, 255, 0, 255},     {0, 0, 255, 1},       {90, 180, 45, 200},
        {17, 34, 51, 255},   {254, 253, 252, 254}, {128, 128, 128, 128}, {1, 2, 3, 255},
    };
    TStraightImage image{9, 7, {}};
    // Each row starts three colours after the one above, so row 0 uses colours 0 to 8 and row 1
    // uses 3 to 11: all twelve occur, and vertical neighbours differ, which shows up misplaced
    // rows.
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) image.Pixels.push_back(colors[(x + 3 * y) % 12]);
    return image;
}

struct TPngCase {
    const char* Name;
    int ColorType;
    int BitDepth;
    bool Interlaced;
};

// GoogleTest finds this through the namespace of TPngCase; without it a failure prints the case as
// raw bytes.
void PrintTo(const TPngCase& c, std::ostream* os) {
    *os << c.Name;
}

class PngFormats : public ::testing::TestWithParam<TPngCase> {};

// What the format can hold of the source picture: no alpha, grey from red, fewer grey levels.
TStraightImage Representable(TStraightImage image, const TPngCase& c) {
    // The palette type lacks the alpha bit, yet its entries can carry transparency, so it is named
    // on its own.
    const bool alpha =
        (c.ColorType & PNG_COLOR_MASK_ALPHA) || c.ColorType == PNG_COLOR_TYPE_PALETTE;
    const bool grey = !(c.ColorType & PNG_COLOR_MASK_COLOR);
    for (TRgba& p : image.Pixels) {
        if (!alpha) p.A = 255;
        if (grey) {
            if (c.BitDepth < 8) {
                // Distance between grey levels on the 0 to 255 scale: 17 for 4 bits, 255 for 1
                // bit. Half a step is added to pick the nearest: red 200 gives 208 / 17 = 12, so
                // 204, in 4 bits, and 327 / 255 = 1, so 255, in 1 bit.
                const int step = 255 / ((1 << c.BitDepth) - 1);
                p.R = std::uint8_t((p.R + step / 2) / step * step);
            }
            p.G = p.B = p.R;
        }
    }
    return image;
}

} // namespace

TEST_P(PngFormats, DecodeToPremultipliedArgb) {
    const TPngCase& c = GetParam();
    const TStraightImage image = Representable(SourceImage(), c);
    const TBytes file = EncodePng(image, c.ColorType, c.BitDepth, c.Interlaced);

    TPngImage png;
    png.LoadFromMemory(file.data(), file.size());
    // Assertions, because the loop below indexes the pixels by these sizes.
    ASSERT_EQ(png.Width(), 9);
    ASSERT_EQ(png.Height(), 7);
    const std::vector<std::uint32_t> pixels = SurfacePixels(png.Surface());
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
            EXPECT_EQ(pixels[std::size_t(y) * 9 + x], PremultipliedPixel(image.At(x, y)))
                << "at " << x << ", " << y;
}

// The names become parts of test names, so they must be unique and without spaces. The twelve
// colours fit the 16 entries of a 4-bit palette.
INSTANTIATE_TEST_SUITE_P(
    Png, PngFormats,
    ::testing::Values(TPngCase{"Rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false},
                      TPngCase{"Rgba8Interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
                      TPngCase{"Rgba16Interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, true},
                      TPngCase{"Rgb8", PNG_COLOR_TYPE_RGB, 8, false},
                      TPngCase{"Rgb16", PNG_COLOR_TYPE_RGB, 16, false},
                      TPngCase{"Palette8WithTransparency", PNG_COLOR_TYPE_PALETTE, 8, false},
                      TPngCase{"Palette4Interlaced", PNG_COLOR_TYPE_PALETTE, 4, true},
                      TPngCase{"Grey8", PNG_COLOR_TYPE_GRAY, 8, false},
                      TPngCase{"Grey4Interlaced", PNG_COLOR_TYPE_GRAY, 4, true},
                      TPngCase{"Grey1", PNG_COLOR_TYPE_GRAY, 1, false},
                      TPngCase{"GreyAlpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
                      TPngCase{"GreyAlpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// Only the third pixel tells rounding from truncation: 70.6 has to become 71 (0x47), where cutting
// off would give 70 (0x46). From the top byte down a word holds alpha, red, green and blue.
TEST(PngImage, PremultipliesWithRounding) {
    // 200 * 128 / 255 = 100.4, 100 * 128 / 255 = 50.2, 50 * 128 / 255 = 25.1;
    // 255 * 64 / 255 = 64; 90 * 200 / 255 = 70.6.
    const TStraightImage image{3, 1, {{200, 100, 50, 128}, {255, 0, 0, 64}, {90, 180, 45, 200}}};
    const TBytes file = EncodePng(image, PNG_COLOR_TYPE_RGB_ALPHA, 8, false);
    TPngImage png;
    png.LoadFromMemory(file.data(), file.size());
    EXPECT_EQ(SurfacePixels(png.Surface()),
              (std::vector<std::uint32_t>{0x80643219u, 0x40400000u, 0xC8478D23u}));
}

// The other colour is one step from the key in blue, or in the grey level, so an approximate
// comparison would clear it too. A key pixel has to come out as 0, since premultiplied colour
// under zero alpha is zero.
TEST(PngImage, ColourKeyMakesItsPixelsTransparent) {
    const TRgba key{10, 20, 30, 255}, other{10, 20, 31, 255};
    const TRgba greyKey{77, 77, 77, 255}, grey{78, 78, 78, 255};
    struct {
        int ColorType, BitDepth;
        TRgba Key, Other;
    } cases[] = {{PNG_COLOR_TYPE_RGB, 8, key, other},
                 {PNG_COLOR_TYPE_RGB, 16, key, other},
                 {PNG_COLOR_TYPE_GRAY, 8, greyKey, grey}};
    for (const auto& c : cases) {
        const TStraightImage image{3, 1, {c.Key, c.Other, c.Key}};
        const TBytes file = EncodePng(image, c.ColorType, c.BitDepth, false, c.Key);
        TPngImage png;
        png.LoadFromMemory(file.data(), file.size());
        EXPECT_EQ(SurfacePixels(png.Surface()),
                  (std::vector<std::uint32_t>{0u, PremultipliedPixel(c.Other), 0u}))
            << c.ColorType << " " << c.BitDepth;
    }
}

class PngDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        // (200, 100, 50) at half alpha, transparent, opaque blue, opaque green.
        const TStraightImage image{
            2, 2, {{200, 100, 50, 128}, {0, 0, 0, 0}, {0, 0, 255, 255}, {0, 255, 0, 255}}};
        const TBytes file = EncodePng(image, PNG_COLOR_TYPE_RGB_ALPHA, 8, false);
        Png.LoadFromMemory(file.data(), file.size());
    }
    TPngImage Png;
    TBitmap Bitmap{6, 6}; // opaque white
};

// The picture covers columns 2 and 3 of rows 3 and 4. The rectangle reaches further, so (4, 4)
// lies inside it but beyond the picture.
TEST_F(PngDrawing, CompositesOverTheCanvas) {
    Png.Draw(Bitmap.Canvas(), Rect(2, 3, 6, 6));
    TCanvas& canvas = Bitmap.Canvas();
    // Over white: 100 + 255 * 127 / 255 = 227, 50 + 127, 25 + 127.
    EXPECT_EQ(canvas.Pixels(2, 3), RGB(227, 177, 152));
    EXPECT_EQ(canvas.Pixels(3, 3), clWhite) << "transparent pixels keep the canvas";
    EXPECT_EQ(canvas.Pixels(2, 4), clBlue);
    EXPECT_EQ(canvas.Pixels(3, 4), clLime);
    EXPECT_EQ(canvas.Pixels(4, 4), clWhite) << "drawn at its own size, not stretched";
    EXPECT_EQ(canvas.Pixels(1, 3), clWhite);
}

TEST_F(PngDrawing, ClippedToTheDestination) {
    // Right and bottom edges are exclusive, so this rectangle holds the single pixel (2, 3).
    Png.Draw(Bitmap.Canvas(), Rect(2, 3, 3, 4));
    TCanvas& canvas = Bitmap.Canvas();
    EXPECT_EQ(canvas.Pixels(2, 3), RGB(227, 177, 152));
    EXPECT_EQ(canvas.Pixels(2, 4), clWhite);
    EXPECT_EQ(canvas.Pixels(3, 4), clWhite);
}

TEST_F(PngDrawing, FollowsTheCanvasOrigin) {
    Bitmap.Canvas().SetOrigin(Point(1, 1));
    Png.Draw(Bitmap.Canvas(), Rect(2, 3, 6, 6));
    // Reset first so that (3, 5) is a plain bitmap position. The blue pixel belongs at (2, 4) and
    // is moved by (1, 1); without the origin (3, 5) would stay white.
    Bitmap.Canvas().SetOrigin(Point(0, 0));
    EXPECT_EQ(Bitmap.Canvas().Pixels(3, 5), clBlue);
}

TEST(PngImage, LoadsFromFileAndKeepsItsPictureOnFailure) {
    const TStraightImage image{2, 1, {{1, 2, 3, 255}, {4, 5, 6, 255}}};
    const TBytes file = EncodePng(image, PNG_COLOR_TYPE_RGB, 8, false);
    const std::string path = ::testing::TempDir() + "kestavo_png_test.png";
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // it is read.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    TPngImage png;
    EXPECT_TRUE(png.Empty());
    png.LoadFromFile(path);
    EXPECT_EQ(png.Width(), 2);
    EXPECT_EQ(SurfacePixel(png.Surface(), 1, 0), 0xFF040506u);
    std::remove(path.c_str());

    // Two different failures: the path was removed above, and three bytes are shorter than the PNG
    // signature.
    EXPECT_THROW(png.LoadFromFile(path), EInvalidGraphic) << "the file is gone";
    const unsigned char junk[] = {1, 2, 3};
    EXPECT_THROW(png.LoadFromMemory(junk, sizeof junk), EInvalidGraphic);
    EXPECT_EQ(png.Width(), 2) << "a failed load leaves the previous picture";
    EXPECT_EQ(SurfacePixel(png.Surface(), 1, 0), 0xFF040506u);
}
