/*
 * Checks how image lists draw, crop, resize, notify and keep names by comparing canvas pixels and
 * callback records with exact expected values. The fixture puts the same 3 x 2 image into a plain
 * list and a PNG list, and most drawing goes to (3, 4) on a white 10 x 10 bitmap. ExpectImage then
 * compares the whole bitmap, so a stray pixel outside the cell fails too. Expected translucent
 * colours come from Over, which repeats the compositor's integer rounding. System colours are
 * shared state that some tests override, so the fixture resets them before and after each test.
 */
#include <png.h>

#include <gtest/gtest.h>

#include <cstring>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageList.h"
#include "tests/unit/pictures/PictureFixtures.h"

namespace {

// Cairo's OVER for one channel of an opaque destination: s + d * (255 - sa) / 255, rounded
// the way pixman rounds.
int Over(int s, int sa, int d) {
    // Adding 128 and folding t >> 8 back in divides by 255 with rounding to nearest. Over(100,
    // 128, 255) has t = 255 * 127 + 128 = 32513, then (32513 + 127) >> 8 = 127, so the result is
    // 227. s must already be premultiplied, or the sum could pass 255.
    const int t = d * (255 - sa) + 128;
    return s + ((t + (t >> 8)) >> 8);
}

// Builds an ARGB32 surface from premultiplied pixels given row by row; pixels must hold width *
// height values. The returned pointer destroys the surface when its last copy goes.
std::shared_ptr<cairo_surface_t> MakeSurface(int width, int height,
                                             std::vector<std::uint32_t> pixels) {
    std::shared_ptr<cairo_surface_t> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    // Copied one row at a time because cairo chooses the stride, which need not be width * 4.
    for (int y = 0; y < height; ++y)
        std::memcpy(data + std::size_t(y) * stride, pixels.data() + std::size_t(y) * width,
                    std::size_t(width) * 4);
    // Cairo must be told that the pixels were written behind its back, or it may go on using stale
    // content.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// The 3 x 2 test image, premultiplied:
//   (200, 100, 50) at alpha 128   transparent    opaque white
//   opaque blue                   opaque green   transparent
constexpr std::uint32_t Half = 0x80643219u;
// The straight 200 becomes 200 * 128 / 255 = 100.4, stored as 0x64 = 100 in Half; 100 and 50
// become 50 and 25 the same way.
const std::vector<std::uint32_t> Image = {Half, 0u, 0xFFFFFFFFu, 0xFF0000FFu, 0xFF00FF00u, 0u};

class ImageLists : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSysColors();
        // The size is set before the image is added, since changing it later would empty the list.
        List.SetWidth(3);
        List.SetHeight(2);
        List.Add(MakeSurface(3, 2, Image).get());
        Png.SetWidth(3);
        Png.SetHeight(2);
        Png.Add(MakeSurface(3, 2, Image).get());
    }
    // Keeps a colour overridden by one test from reaching the next.
    void TearDown() override { ResetSysColors(); }

    TColor At(int x, int y) { return Bitmap.Canvas().Pixels(x, y); }
    // The image drawn at (3, 4); everything else must stay white.
    void ExpectImage(const std::vector<TColor>& expected) {
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                const bool inside = x >= 3 && x < 6 && y >= 4 && y < 6;
                // Canvas (4, 5) maps to index 1 * 3 + 1 = 4, the green pixel of the test image.
                const TColor want = inside ? expected[std::size_t(y - 4) * 3 + (x - 3)] : clWhite;
                EXPECT_EQ(At(x, y), want) << x << ", " << y;
            }
    }
    void ExpectUntouched() { ExpectImage(std::vector<TColor>(6, clWhite)); }

    TCustomImageList List{nullptr};
    TPngImageList Png{nullptr};
    TBitmap Bitmap{10, 10}; // opaque white
};

// Works out to RGB(227, 177, 152), since white contributes 127 to each channel.
const TColor HalfOverWhite = RGB(Over(100, 128, 255), Over(50, 128, 255), Over(25, 128, 255));

} // namespace

TEST_F(ImageLists, DrawComposites) {
    List.Draw(Bitmap.Canvas(), 3, 4, 0);
    ExpectImage({HalfOverWhite, clWhite, clWhite, clBlue, clLime, clWhite});
}

// The background replaces the canvas inside the cell, so the translucent pixel mixes with the face
// colour rather than with white: 100 + 5, 50 + 100 and 25 + 30 give RGB(105, 150, 55).
TEST_F(ImageLists, BackgroundColourFillsTheTransparentParts) {
    SetSysColors({{COLOR_BTNFACE, RGB(10, 200, 60)}});
    const TColor face = RGB(10, 200, 60);
    // The zero width and height ask for the full image size.
    EXPECT_TRUE(List.DrawEx(Bitmap.Canvas(), 0, 3, 4, 0, 0, clBtnFace, clNone, ILD_NORMAL));
    ExpectImage({RGB(Over(100, 128, 10), Over(50, 128, 200), Over(25, 128, 60)), face, clWhite,
                 clBlue, clLime, face});
}

// Three ways to ask for no background: a real colour overruled by the transparent style, clNone,
// and clDefault.
TEST_F(ImageLists, TransparentStyleAndNoColourKeepTheCanvas) {
    for (auto [bk, style] : {std::pair{clBtnFace, ILD_TRANSPARENT}, std::pair{clNone, ILD_NORMAL},
                             std::pair{clDefault, ILD_NORMAL}}) {
        // Each round starts from white again, or the translucent pixel would be composited over
        // the previous round's result.
        Bitmap.Canvas().Brush().SetColor(clWhite);
        Bitmap.Canvas().FillRect(Rect(0, 0, 10, 10));
        List.DrawEx(Bitmap.Canvas(), 0, 3, 4, 0, 0, bk, clNone, style);
        ExpectImage({HalfOverWhite, clWhite, clWhite, clBlue, clLime, clWhite});
    }
}

TEST_F(ImageLists, PartialSizeDrawsFromTheTopLeft) {
    // A zero extent means the full size in that direction alone: one column wide, both rows high.
    // Over black the translucent pixel keeps its premultiplied values, 100, 50 and 25.
    List.DrawEx(Bitmap.Canvas(), 0, 3, 4, 1, 0, clBlack, clNone, ILD_NORMAL);
    ExpectImage({RGB(100, 50, 25), clWhite, clWhite, clBlue, clWhite, clWhite});
    // Relies on the canvas brush still being white, so DrawEx must not leave its black background
    // in it.
    Bitmap.Canvas().FillRect(Rect(0, 0, 10, 10));
    List.DrawEx(Bitmap.Canvas(), 0, 3, 4, 2, 1, clBlack, clNone, ILD_NORMAL);
    // The second pixel is transparent in the image and shows the black background; the third lies
    // outside the 2 x 1 part and keeps the white canvas.
    ExpectImage({RGB(100, 50, 25), clBlack, clWhite, clWhite, clWhite, clWhite});
}

// The mask is black where the image has any coverage, the translucent pixel included, and white
// where it is transparent. The red background plays no part.
TEST_F(ImageLists, MaskStyleDrawsTheMask) {
    List.DrawEx(Bitmap.Canvas(), 0, 3, 4, 0, 0, clRed, clNone, ILD_MASK);
    ExpectImage({clBlack, clWhite, clBlack, clBlack, clBlack, clWhite});
}

TEST_F(ImageLists, BlendStylesMixInTheForeground) {
    SetSysColors({{COLOR_HIGHLIGHT, RGB(0, 255, 0)}});
    struct {
        std::uint32_t Style;
        TColor Fg;
        TColor Blue; // what the opaque blue pixel becomes over white
    } cases[] = {
        {ILD_BLEND50, clRed, RGB(128, 0, 128)},     // (0 * 2 + 255 * 2 + 2) / 4 = 128
        {ILD_BLEND25, clRed, RGB(64, 0, 191)},      // (255 + 2) / 4, (255 * 3 + 2) / 4
        {ILD_BLEND50, clDefault, RGB(0, 128, 128)}, // the highlight colour
        {ILD_BLEND50 | ILD_BLEND25, clRed, RGB(128, 0, 128)},
        // No colour: the image itself half transparent, 128 alpha and 128 blue over white.
        {ILD_BLEND50, clNone, RGB(Over(0, 128, 255), Over(0, 128, 255), Over(128, 128, 255))},
    };
    // The opaque blue pixel (0, 1) lands on (3, 5) and the transparent pixel (1, 0) on (4, 4),
    // while (6, 4) is the first column right of the cell. With both blend bits set, the 50 percent
    // mix wins.
    for (const auto& c : cases) {
        Bitmap.Canvas().FillRect(Rect(0, 0, 10, 10));
        List.DrawEx(Bitmap.Canvas(), 0, 3, 4, 0, 0, clNone, c.Fg, c.Style);
        EXPECT_EQ(At(3, 5), c.Blue) << c.Style << " " << c.Fg;
        EXPECT_EQ(At(4, 4), clWhite) << "transparent parts stay transparent";
        EXPECT_EQ(At(6, 4), clWhite);
    }
}

TEST_F(ImageLists, IndexOutOfRangeDrawsNothing) {
    // The list holds one image, so 1 is the first index past the end. The canvas is checked once
    // after the loop, since a single stray draw would leave its mark.
    for (int index : {-1, 1, 1000}) {
        EXPECT_FALSE(List.DrawEx(Bitmap.Canvas(), index, 3, 4, 0, 0, clRed, clNone, ILD_NORMAL));
        List.Draw(Bitmap.Canvas(), 3, 4, index);
        List.Draw(Bitmap.Canvas(), 3, 4, index, false);
        Png.Draw(Bitmap.Canvas(), 3, 4, index);
        Png.Draw(Bitmap.Canvas(), 3, 4, index, false);
    }
    ExpectUntouched();
}

// The highlight reaches past the cell, so ExpectImage does not fit and the bitmap is compared here
// directly.
TEST_F(ImageLists, ClassicDisabledLookEmbossesTheInk) {
    SetSysColors({{COLOR_BTNHIGHLIGHT, RGB(250, 0, 0)}, {COLOR_BTNSHADOW, RGB(0, 0, 90)}});
    List.Draw(Bitmap.Canvas(), 3, 4, 0, false);
    // Ink: the translucent, blue and green pixels; not the transparent or white ones. Shadow
    // on the ink, highlight one pixel right of and below it where no ink covers it.
    const bool ink[2][3] = {{true, false, false}, {true, true, false}};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            auto inkAt = [&](int ix, int iy) {
                return ix >= 0 && ix < 3 && iy >= 0 && iy < 2 && ink[iy][ix];
            };
            // Ink is tested first, so the shadow wins where both apply. Ink (0, 0) would put its
            // highlight on (4, 5), which is ink itself; the highlights that show are (4, 6) and
            // (5, 6), below the cell.
            const TColor want = inkAt(x - 3, y - 4)   ? RGB(0, 0, 90)
                                : inkAt(x - 4, y - 5) ? RGB(250, 0, 0)
                                                      : clWhite;
            EXPECT_EQ(At(x, y), want) << x << ", " << y;
        }
}

TEST_F(ImageLists, PngListDisabledLookIsGreyAndLight) {
    Png.Draw(Bitmap.Canvas(), 3, 4, 0, true);
    ExpectImage({HalfOverWhite, clWhite, clWhite, clBlue, clLime, clWhite});

    Bitmap.Canvas().FillRect(Rect(0, 0, 10, 10));
    Png.Draw(Bitmap.Canvas(), 3, 4, 0, false);
    // grey = (77 r + 150 g + 29 b + 128) >> 8, then (grey + alpha + 1) >> 1, premultiplied:
    // half: grey 62, light 95; blue: grey 29, light 142; green: 149, 202; white stays white.
    const int half = Over(95, 128, 255);
    // The translucent pixel keeps its alpha of 128, so over white it becomes 95 + 127 = 222 in
    // each channel.
    ExpectImage(
        {RGB(half, half, half), clWhite, clWhite, RGB(142, 142, 142), RGB(202, 202, 202), clWhite});
}

TEST_F(ImageLists, PngListDisabledLookKeepsAlpha) {
    std::shared_ptr<cairo_surface_t> clear(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 2),
                                           cairo_surface_destroy);
    // A new image surface starts fully transparent, so drawing over it leaves the premultiplied
    // source values as they are: 95 = 0x5F, 142 = 0x8E, 202 = 0xCA.
    TCanvas canvas(clear.get());
    Png.Draw(canvas, 0, 0, 0, false);
    EXPECT_EQ(
        SurfacePixels(clear.get()),
        (std::vector<std::uint32_t>{0x805F5F5Fu, 0u, 0xFFFFFFFFu, 0xFF8E8E8Eu, 0xFFCACACAu, 0u}));
}

TEST_F(ImageLists, CellsHaveTheListSize) {
    // Clear drops the images but keeps the 3 x 2 cell size.
    List.Clear();
    // A larger picture is cropped, a smaller one padded with transparency.
    List.Add(MakeSurface(4, 3, std::vector<std::uint32_t>(12, 0xFF0000FFu)).get());
    List.Add(MakeSurface(1, 1, {0xFF00FF00u}).get());
    TBitmap source(2, 2);
    source.Canvas().Brush().SetColor(clRed);
    source.Canvas().FillRect(Rect(0, 0, 2, 2));
    List.Add(source);
    // A null picture still takes an index, with a fully transparent cell.
    List.Add(nullptr);
    ASSERT_EQ(List.Count(), 4);

    List.Draw(Bitmap.Canvas(), 3, 4, 0);
    ExpectImage(std::vector<TColor>(6, clBlue));
    Bitmap.Canvas().FillRect(Rect(0, 0, 10, 10));
    List.Draw(Bitmap.Canvas(), 3, 4, 1);
    ExpectImage({clLime, clWhite, clWhite, clWhite, clWhite, clWhite});
    Bitmap.Canvas().FillRect(Rect(0, 0, 10, 10));
    List.Draw(Bitmap.Canvas(), 3, 4, 2);
    ExpectImage({clRed, clRed, clWhite, clRed, clRed, clWhite});
    Bitmap.Canvas().FillRect(Rect(0, 0, 10, 10));
    List.Draw(Bitmap.Canvas(), 3, 4, 3);
    ExpectUntouched();
}

TEST_F(ImageLists, ResizingEmptiesTheListAndTellsListeners) {
    std::vector<int> counts;
    // Count is read inside the handler, which shows that the list has already changed when
    // listeners hear of it.
    List.SetOnChange([&](TObject* sender) {
        EXPECT_EQ(sender, &List);
        counts.push_back(List.Count());
    });
    List.SetWidth(3); // unchanged: nothing happens
    List.Add(nullptr);
    List.SetWidth(16);
    List.Add(nullptr);
    List.SetHeight(5);
    List.Add(nullptr);
    List.Clear();
    // The fixture's image makes the first Add report 2. Each later Add reports 1 because the
    // resize before it emptied the list.
    EXPECT_EQ(counts, (std::vector<int>{2, 0, 1, 0, 1, 0}));
    EXPECT_EQ(List.Width(), 16);
    EXPECT_EQ(List.Height(), 5);

    for (int bad : {0, -1, TGraphic::MaxSide + 1}) {
        EXPECT_THROW(List.SetWidth(bad), EInvalidOperation) << bad;
        EXPECT_THROW(List.SetHeight(bad), EInvalidOperation) << bad;
    }
    // A rejected size leaves the old one in place.
    EXPECT_EQ(List.Width(), 16);
}

TEST_F(ImageLists, PngListKeepsNames) {
    Png.Clear();
    TStraightImage image{3, 2, std::vector<TRgba>(6, TRgba{0, 0, 255, 255})};
    const TBytes file = EncodePng(image, PNG_COLOR_TYPE_RGB, 8, false);
    TPngImage png;
    png.LoadFromMemory(file.data(), file.size());
    std::vector<std::string> namesSeen;
    // Reads the newest name during the notification, so AddPng must store the name before it
    // notifies.
    Png.SetOnChange([&](TObject*) { namesSeen.push_back(Png.PngName(Png.Count() - 1)); });

    EXPECT_EQ(Png.AddPng("gallery", png), 0);
    EXPECT_EQ(Png.AddPng("start", png), 1);
    EXPECT_EQ(Png.Add(nullptr), 2);
    EXPECT_EQ(Png.PngName(0), "gallery");
    EXPECT_EQ(Png.PngName(1), "start");
    EXPECT_EQ(Png.PngName(2), "");
    EXPECT_EQ(namesSeen, (std::vector<std::string>{"gallery", "start", ""}));
    EXPECT_THROW(Png.PngName(3), EListError);

    // The list holds its own copy: reloading the picture leaves it alone.
    const TBytes other =
        EncodePng(TStraightImage{1, 1, {{9, 9, 9, 255}}}, PNG_COLOR_TYPE_RGB, 8, false);
    png.LoadFromMemory(other.data(), other.size());
    Png.Draw(Bitmap.Canvas(), 3, 4, 1);
    ExpectImage(std::vector<TColor>(6, clBlue));

    // The handler asks for the name at Count() - 1, which would be -1 once the list is empty, so
    // it is detached before Clear.
    Png.SetOnChange(nullptr);
    Png.Clear();
    EXPECT_EQ(Png.Count(), 0);
    EXPECT_THROW(Png.PngName(0), EListError);
}
