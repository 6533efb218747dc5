/*
 * Checks where a button's glyph and caption are placed and how each is painted, with visual styles
 * on and off. Placement cases come from a table and need captions of exact pixel widths, which
 * CaptionOfWidth searches for in the canvas's font. Painting tests build image lists with
 * MakeList, draw on a bitmap of known background and read pixels back, either singly or as the
 * bounds of reddish or bluish ink. System colours and the visual-styles switch are global; the
 * tests set them freely because BasicsFixture resets both afterwards.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "BasicsTestKit.h"
#include "controls/TBYButtons.h"

namespace {

// A caption whose measured rectangle is width by 13 pixels in the canvas's font, found among
// strings of a few letters of different widths.
std::string CaptionOfWidth(TCanvas& canvas, int width) {
    // The cache lives across tests and is keyed by width alone, so each canvas passed in has to
    // have the same font; a canvas with another one could get a string of the wrong width.
    static std::map<int, std::string> found;
    if (auto it = found.find(width); it != found.end()) return it->second;
    // Tries up to 9 * 11 * 11 = 1089 combinations, the empty one being skipped, and stops at the
    // first match. Steps of three different letter widths let the sum reach most small widths
    // exactly.
    for (int wide = 0; wide <= 8; ++wide)
        for (int mid = 0; mid <= 10; ++mid)
            for (int thin = 0; thin <= 10; ++thin) {
                const std::string text =
                    std::string(wide, 'W') + std::string(mid, 'x') + std::string(thin, 'i');
                if (text.empty()) continue;
                TRect r = Rect(0, 0, 200, 0);
                // DT_CALCRECT makes this a measurement: the rectangle is resized to the text and
                // nothing is drawn.
                canvas.DrawText(text, r, DT_CALCRECT);
                if (r.Width() == width && r.Height() == 13) return found[width] = text;
            }
    // The ASSERT macros return without a value and cannot be used in a function that returns a
    // string, so the failure is recorded here and the caller stops on the empty result.
    ADD_FAILURE() << "no caption of " << width << " by 13 pixels in this font";
    return "";
}

// An image list of square images, each a solid colour with a transparent right half.
std::unique_ptr<TCustomImageList> MakeList(int size, bool png, TColor color) {
    // The two classes take different paths in PaintGlyph, so the same picture can be tested on
    // both.
    std::unique_ptr<TCustomImageList> list;
    if (png)
        list = std::make_unique<TPngImageList>(nullptr);
    else
        list = std::make_unique<TCustomImageList>(nullptr);
    list->SetWidth(size);
    list->SetHeight(size);
    // A new ARGB32 surface starts fully transparent, so painting the left half is enough; for size
    // 8 that is columns 0 to 3.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(image);
    // Cairo takes channels from 0 to 1, hence the division of each byte by 255.
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0,
                         GetBValue(color) / 255.0);
    cairo_rectangle(cr, 0, 0, size / 2, size);
    cairo_fill(cr);
    cairo_destroy(cr);
    list->Add(image);
    // Releases this function's own reference; the list must not depend on it once Add has
    // returned.
    cairo_surface_destroy(image);
    return list;
}

// Margin and Spacing of -1 ask for automatic values. The expected text rectangle is given by its
// corner only, since its size is CaptionWidth by 13.
struct PlacementCase {
    const char* Name;
    int GlyphSize; // 0: no image list
    int CaptionWidth;
    TRect Client;
    TPoint Offset;
    TButtonLayout Layout;
    int Margin;
    int Spacing;
    std::uint32_t Flags;
    TPoint Glyph;
    TPoint TextTopLeftClassic;
    TPoint TextTopLeftStyled; // with visual styles in use
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.Name;
}

// Centring is (space + 1) / 2: a 33-pixel caption in 75 starts at (75 - 33 + 1) / 2 = 21. With
// margin and spacing both automatic the free space is split in three: (100 - 16 - 40) / 3 = 14, so
// the caption starts at 14 + 16 + 14 = 44. With a margin of 5, half of the remaining 39 is the
// spacing, 19, and the caption starts at 5 + 16 + 19 = 40. On the right the margin counts from the
// far edge: 100 - 14 - 16 = 70.
const PlacementCase Placements[] = {
    {"no image, given spacing dropped",
     0,
     33,
     {0, 0, 75, 25},
     {0, 0},
     blGlyphLeft,
     -1,
     4,
     0,
     {21, 13},
     {21, 6},
     {21, 6}},
    {"no image, automatic spacing dropped too",
     0,
     33,
     {0, 0, 75, 25},
     {0, 0},
     blGlyphLeft,
     -1,
     -1,
     0,
     {21, 13},
     {21, 6},
     {21, 6}},
    {"both automatic",
     16,
     40,
     {0, 0, 100, 30},
     {0, 0},
     blGlyphLeft,
     -1,
     -1,
     0,
     {14, 7},
     {44, 9},
     {44, 9}},
    {"given margin, automatic spacing",
     16,
     40,
     {0, 0, 100, 30},
     {0, 0},
     blGlyphLeft,
     5,
     -1,
     0,
     {5, 7},
     {40, 9},
     {40, 9}},
    {"glyph on top",
     32,
     50,
     {0, 0, 80, 70},
     {0, 0},
     blGlyphTop,
     -1,
     4,
     0,
     {24, 11},
     {15, 47},
     {15, 47}},
    {"glyph below",
     32,
     50,
     {0, 0, 80, 70},
     {0, 0},
     blGlyphBottom,
     -1,
     4,
     0,
     {24, 27},
     {15, 10},
     {15, 10}},
    {"glyph right",
     16,
     40,
     {0, 0, 100, 30},
     {0, 0},
     blGlyphRight,
     -1,
     -1,
     0,
     {70, 7},
     {16, 9},
     {16, 9}},
    // Right to left swaps the sides of the glyph, and only those.
    {"right to left swaps left for right",
     16,
     40,
     {0, 0, 100, 30},
     {0, 0},
     blGlyphLeft,
     -1,
     -1,
     DT_RIGHT,
     {70, 7},
     {16, 9},
     {16, 9}},
    {"right to left keeps the top",
     32,
     50,
     {0, 0, 80, 70},
     {0, 0},
     blGlyphTop,
     -1,
     4,
     DT_RIGHT,
     {24, 11},
     {15, 47},
     {15, 47}},
    // Caption wider than the client: (30 - 42 + 1) / 2 truncates to -5.
    {"negative margin truncates toward zero",
     0,
     42,
     {0, 0, 30, 25},
     {0, 0},
     blGlyphLeft,
     -1,
     4,
     0,
     {-5, 13},
     {-5, 6},
     {-5, 6}},
    // The glyph follows the offset always, the caption only without visual styles.
    {"offset client",
     0,
     33,
     {10, 5, 85, 30},
     {1, 0},
     blGlyphLeft,
     -1,
     4,
     0,
     {32, 18},
     {32, 11},
     {31, 11}},
};

class PlacementTest : public BasicsFixture, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, GlyphPositionAndTextRectangle) {
    const PlacementCase& c = GetParam();
    // Serves only as a source of a canvas and its font for measuring, so its size has no bearing
    // on the results.
    TBitmap bitmap(10, 10);
    TCanvas& canvas = bitmap.Canvas();
    const std::string caption = CaptionOfWidth(canvas, c.CaptionWidth);
    ASSERT_FALSE(caption.empty());
    std::unique_ptr<TCustomImageList> list;
    // A size of 0 leaves the pointer null, which is how the cases without an image are passed on.
    if (c.GlyphSize) list = MakeList(c.GlyphSize, false, clRed);
    for (bool styles : {false, true}) {
        SCOPED_TRACE(styles ? "visual styles" : "classic");
        // Set in both passes, not just the second, so each states its mode outright. Only the
        // offset case expects a different caption position between them.
        SetVisualStylesEnabled(styles);
        TPoint glyph;
        TRect text;
        PlaceGlyphAndCaption(canvas, c.Client, c.Offset, caption, c.Layout, c.Margin, c.Spacing,
                             glyph, text, c.Flags, list.get());
        const TPoint topLeft = styles ? c.TextTopLeftStyled : c.TextTopLeftClassic;
        EXPECT_EQ(glyph, c.Glyph);
        EXPECT_EQ(text, Rect(topLeft.X, topLeft.Y, topLeft.X + c.CaptionWidth, topLeft.Y + 13));
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, PlacementTest, ::testing::ValuesIn(Placements));

using GlyphTest = BasicsFixture;

TEST_F(GlyphTest, EmptyCaptionDropsTheSpacingAndLeavesAnEmptyTextRectangle) {
    TBitmap bitmap(10, 10);
    auto list = MakeList(16, false, clRed);
    TPoint glyph;
    TRect text;
    PlaceGlyphAndCaption(bitmap.Canvas(), Rect(0, 0, 100, 30), Point(0, 0), "", blGlyphLeft, -1, -1,
                         glyph, text, 0, list.get());
    // Margin (100 - 16 + 1) / 2 = 42 once the spacing is 0.
    EXPECT_EQ(glyph, Point(42, 7));
    // The rectangle has no size but still has a place: 42 + 16 = 58 across, and (30 - 0 + 1) / 2 =
    // 15 down.
    EXPECT_EQ(text, Rect(58, 15, 58, 15));
}

// ---------------------------------------------------------------------------------------------
// Glyph drawing.

class PaintGlyphTest : public BasicsFixture {
protected:
    TColor At(int x, int y) { return PixelOf(bitmap, x, y); }
    TBitmap bitmap{20, 20};
};

TEST_F(PaintGlyphTest, PngListsDrawThemselvesOnEveryPath) {
    auto list = MakeList(8, true, clRed);
    for (TTBYGlyphState state : {gsUp, gsDisabled, gsDown}) {
        TBitmap reference(20, 20);
        Fill(reference, Sentinel);
        // The reference comes from the list's own Draw, disabled for gsDisabled alone, so a
        // pressed glyph is expected to look like a raised one.
        list->Draw(reference.Canvas(), 4, 5, 0, state != gsDisabled);
        for (bool styles : {false, true}) {
            SCOPED_TRACE(std::string(styles ? "visual styles" : "classic") + " state " +
                         std::to_string(state));
            SetVisualStylesEnabled(styles);
            // Refilled for each pass; otherwise the glyph left by the previous one could hide a
            // call that drew nothing.
            Fill(bitmap, Sentinel);
            PaintGlyph(bitmap.Canvas(), Point(4, 5), state, list.get(), 0);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x)
                    ASSERT_EQ(At(x, y), PixelOf(reference, x, y)) << x << ", " << y;
        }
    }
}

TEST_F(PaintGlyphTest, ClassicDrawingShowsTheButtonFaceUnderTheMaskedParts) {
    // An unusual face colour, unlike the glyph and the sentinel, so a pixel of it can only come
    // from the fill under the glyph.
    SetSysColors({{COLOR_BTNFACE, RGB(7, 77, 177)}});
    auto list = MakeList(8, false, clRed);
    Fill(bitmap, Sentinel);
    PaintGlyph(bitmap.Canvas(), Point(4, 5), gsUp, list.get(), 0);
    // The 8-pixel image at (4, 5) covers columns 4 to 11 and rows 5 to 12. Columns 4 to 7 are red
    // and 8 to 11 show the face, while column 12 and row 13 lie just outside.
    EXPECT_EQ(At(4, 5), clRed);
    EXPECT_EQ(At(7, 12), clRed);
    EXPECT_EQ(At(8, 5), RGB(7, 77, 177));   // the transparent half
    EXPECT_EQ(At(11, 12), RGB(7, 77, 177)); // its last pixel
    EXPECT_EQ(At(12, 5), Sentinel);
    EXPECT_EQ(At(4, 13), Sentinel);
}

TEST_F(PaintGlyphTest, VisualStylesDrawTheIconWithoutFillingTheMaskedParts) {
    SetVisualStylesEnabled(true);
    auto list = MakeList(8, false, clRed);
    Fill(bitmap, Sentinel);
    PaintGlyph(bitmap.Canvas(), Point(4, 5), gsUp, list.get(), 0);
    EXPECT_EQ(At(4, 5), clRed);
    // The same pixel that shows the button face in classic drawing keeps the background here.
    EXPECT_EQ(At(8, 5), Sentinel);
}

TEST_F(PaintGlyphTest, NoListOrAnIndexOutsideItDrawsNothing) {
    // Each list holds one image, so 0 is the sole valid index, and 1 and -1 are the nearest wrong
    // ones on either side.
    auto plain = MakeList(8, false, clRed);
    auto png = MakeList(8, true, clRed);
    for (bool styles : {false, true}) {
        SetVisualStylesEnabled(styles);
        Fill(bitmap, Sentinel);
        PaintGlyph(bitmap.Canvas(), Point(4, 5), gsUp, nullptr, 0);
        for (const TCustomImageList* list : {plain.get(), png.get()}) {
            PaintGlyph(bitmap.Canvas(), Point(4, 5), gsUp, list, 1);
            PaintGlyph(bitmap.Canvas(), Point(4, 5), gsDisabled, list, -1);
        }
        // One scan is enough for the five calls before it, because paint from any of them would
        // still be on the bitmap.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) ASSERT_EQ(At(x, y), Sentinel) << x << ", " << y;
    }
}

// ---------------------------------------------------------------------------------------------
// Caption drawing.

// The bounds of the pixels for which the predicate holds; empty when there are none.
template <class P> TRect InkBounds(TBitmap& bitmap, P predicate) {
    // Starts inside out, so the first hit sets all four sides. Right and Bottom are exclusive: a
    // single pixel at (5, 6) gives (5, 6, 6, 7).
    TRect r{bitmap.Width(), bitmap.Height(), 0, 0};
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (predicate(PixelOf(bitmap, x, y))) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    // With no hit the inverted start values remain; they are replaced by a zero rectangle so
    // callers get one form of empty.
    return r.IsEmpty() ? TRect{} : r;
}

// Compares channels instead of testing for pure red, so the softened edge of a letter, such as
// (255, 128, 128) on white, still counts as ink.
bool Reddish(TColor c) {
    return c != clWhite && GetRValue(c) > GetBValue(c);
}
bool Bluish(TColor c) {
    return c != clWhite && GetBValue(c) > GetRValue(c);
}

class CaptionTest : public BasicsFixture {
protected:
    void SetUp() override {
        BasicsFixture::SetUp();
        // Red for the highlight and blue for the shadow let the two copies of a disabled caption
        // be told apart by channel.
        SetSysColors({{COLOR_BTNHIGHLIGHT, clRed}, {COLOR_BTNSHADOW, clBlue}});
        Fill(bitmap, clWhite);
    }
    TBitmap bitmap{120, 40};
    // Leaves 20 columns and 10 rows free on each side, so a copy moved by one pixel is not cut off
    // by the bitmap.
    const TRect textBounds = Rect(20, 10, 100, 30);
};

TEST_F(CaptionTest, DisabledCaptionIsAShadowCopyOverAHighlightCopyOnePixelRightAndDown) {
    TCanvas& canvas = bitmap.Canvas();
    PaintButtonCaption(canvas, "Disabled", textBounds, gsDisabled, 0);
    // The call leaves its font colour and clear brush on the canvas; a caller that draws more text
    // afterwards gets these settings.
    EXPECT_EQ(canvas.Font().Color(), clBtnShadow);
    EXPECT_EQ(canvas.Brush().Style(), bsClear);
    const TRect shadow = InkBounds(bitmap, Bluish);
    const TRect highlight = InkBounds(bitmap, Reddish);

    // The same caption drawn once, in the shadow colour, where the shadow copy must lie.
    TBitmap plain(120, 40);
    Fill(plain, clWhite);
    plain.Canvas().Font().SetColor(clBtnShadow);
    PaintButtonCaption(plain.Canvas(), "Disabled", textBounds, gsUp, 0);
    const TRect single = InkBounds(plain, Bluish);

    ASSERT_FALSE(single.IsEmpty());
    // Equal bounds show two things: the shadow copy is not shifted, and it is drawn last, since a
    // highlight on top could hide part of its edge.
    EXPECT_EQ(shadow, single);
    // The highlight copy shows past the shadow one on the right and at the bottom only.
    EXPECT_EQ(highlight.Right, single.Right + 1);
    EXPECT_EQ(highlight.Bottom, single.Bottom + 1);
    // Only an inequality, because the shadow copy may cover the highlight's first columns and
    // rows, so its visible part can start more than one pixel further in.
    EXPECT_GT(highlight.Left, single.Left);
    EXPECT_GT(highlight.Top, single.Top);
}

TEST_F(CaptionTest, OtherStatesDrawOnceInTheFontColourWithPrefixProcessing) {
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font().SetColor(clBlue);
    PaintButtonCaption(canvas, "&Close", textBounds, gsDown, 0);
    EXPECT_EQ(canvas.Font().Color(), clBlue);
    // No red ink means no highlight copy, so the caption was drawn just once.
    EXPECT_TRUE(InkBounds(bitmap, Reddish).IsEmpty());
    // Centred as a measured "Close" is: the ampersand is not drawn.
    TRect measured = Rect(0, 0, 80, 0);
    canvas.DrawText("Close", measured, DT_CALCRECT);
    const TRect ink = InkBounds(bitmap, Bluish);
    const int left = textBounds.Left + (textBounds.Width() - measured.Width()) / 2;
    // A drawn ampersand would widen the text and push the ink out of these limits. The extra pixel
    // on the right allows for a glyph edge that spills over its measured width.
    EXPECT_GE(ink.Left, left);
    EXPECT_LE(ink.Right, left + measured.Width() + 1);
}

TEST_F(CaptionTest, ContentDrawsTheCaptionOverTheGlyph) {
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font().SetColor(clBlue);
    // An opaque green glyph of 40 pixels and a spacing that puts the caption on top of it.
    auto list = std::make_unique<TCustomImageList>(nullptr);
    list->SetWidth(40);
    list->SetHeight(40);
    TBitmap green(40, 40);
    // Lime has equal red and blue channels, both 0, so the glyph counts as neither ink colour and
    // only the caption is measured.
    Fill(green, clLime);
    list->Add(green);
    PaintButtonContent(canvas, Rect(0, 0, 120, 40), Point(0, 0), "Over", blGlyphLeft, 10, -40, gsUp,
                       0, list.get(), 0);
    // The glyph fills columns 10 to 49 and the caption starts at 10 + 40 - 40 = 10. Had the glyph
    // been painted second, its opaque pixels would have covered the text and left no blue ink to
    // find.
    const TRect ink = InkBounds(bitmap, Bluish);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_GE(ink.Left, 10);
    EXPECT_LE(ink.Right, 50);
}

} // namespace
