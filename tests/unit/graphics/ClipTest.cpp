// Clipping, the origin, the cairo context handed to other drawing code, and block transfers.
#include "PixelTest.h"

namespace {

// Checks where a TCanvas lets drawing through, by painting in one colour and comparing the set of
// pixels that took it with the rectangles expected. Clip calls and drawing use canvas coordinates,
// while PixelsOf and PixelsIn count on the surface, so tests that move the origin shift their
// expected rectangles by it. The later tests do the same for CopyRect, which has a source and a
// destination origin to apply.
class GraphicsClip : public PixelTest {
protected:
    void FillAllRed() {
        Canvas().Brush().SetColor(clRed);
        // Reaches well past the areas under test on all sides, even with a moved origin, so only
        // the clip and the surface decide what turns red. The brush stays red afterwards.
        Canvas().FillRect(Rect(-100, -100, 100, 100));
    }
};

TEST_F(GraphicsClip, ExcludeThenIntersectThenRemove) {
    Canvas().ExcludeClipRect(Rect(5, 5, 10, 10));
    FillAllRed();
    TPixelSet everything = PixelsIn(Rect(0, 0, W, H));
    TPixelSet hole = PixelsIn(Rect(5, 5, 10, 10));
    TPixelSet expected = everything;
    for (const auto& p : hole) expected.erase(p);
    EXPECT_EQ(PixelsOf(clRed), expected);

    Canvas().IntersectClipRect(Rect(0, 0, 8, 8));
    // ClipRect is only the bounding box: the hole is still cut out, so 64 - 9 = 55 pixels turn
    // blue below.
    EXPECT_EQ(Canvas().ClipRect(), Rect(0, 0, 8, 8));
    Canvas().Brush().SetColor(clBlue);
    Canvas().FillRect(Rect(0, 0, W, H));
    TPixelSet blue = PixelsIn(Rect(0, 0, 8, 8));
    for (const auto& p : hole) blue.erase(p);
    EXPECT_EQ(PixelsOf(clBlue), blue);

    // Removing the clip drops the exclusion and the intersection together.
    Canvas().SelectClipRgn(nullptr);
    EXPECT_EQ(Canvas().ClipRect(), Rect(0, 0, W, H));
    Canvas().FillRect(Rect(0, 0, W, H));
    EXPECT_EQ(PixelsOf(clBlue), everything);
}

TEST_F(GraphicsClip, SelectedRegionIsCopiedAndInCanvasCoordinates) {
    Canvas().SetOrigin({10, 10});
    TRegion region(Rect(0, 0, 4, 4));
    region.Union(Rect(6, 0, 8, 2));
    Canvas().SelectClipRgn(&region);
    region.Clear(); // the canvas holds its own copy
    FillAllRed();
    // The origin of (10, 10) moves the region's (6, 0)-(8, 2) to (16, 10)-(18, 12) on the surface.
    TPixelSet expected = PixelsIn(Rect(10, 10, 14, 14));
    expected.merge(PixelsIn(Rect(16, 10, 18, 12)));
    EXPECT_EQ(PixelsOf(clRed), expected);
    EXPECT_EQ(Canvas().ClipRect(), Rect(0, 0, 8, 4));

    TRegion back;
    ASSERT_TRUE(Canvas().GetClipRgn(back));
    TRegion expectedRegion(Rect(0, 0, 4, 4));
    expectedRegion.Union(Rect(6, 0, 8, 2));
    EXPECT_EQ(back, expectedRegion);
    Canvas().SelectClipRgn(nullptr);
    EXPECT_FALSE(Canvas().GetClipRgn(back));
}

TEST_F(GraphicsClip, StaysOnTheSurfaceWhenTheOriginMoves) {
    Canvas().IntersectClipRect(Rect(0, 0, 5, 5));
    Canvas().SetOrigin({3, 0});
    // The clip keeps its surface columns 0 to 5, which are -3 to 2 when counted from an origin at
    // 3.
    EXPECT_EQ(Canvas().ClipRect(), Rect(-3, 0, 2, 5));
    FillAllRed();
    EXPECT_EQ(PixelsOf(clRed), PixelsIn(Rect(0, 0, 5, 5)));
}

TEST_F(GraphicsClip, SystemClipCannotBeEscaped) {
    TRegion visible(Rect(2, 2, 12, 12));
    Canvas().SetSystemClip(&visible);
    Canvas().SelectClipRgn(nullptr);
    EXPECT_EQ(Canvas().ClipRect(), Rect(2, 2, 12, 12));
    Canvas().ExcludeClipRect(Rect(0, 0, 5, 40));
    EXPECT_EQ(Canvas().ClipRect(), Rect(5, 2, 12, 12));
    TRegion wide(Rect(0, 0, W, H));
    // A newly selected region replaces the exclusion above, so columns 2 to 4 can be drawn again,
    // but the system clip still bounds it.
    Canvas().SelectClipRgn(&wide);
    FillAllRed();
    EXPECT_EQ(PixelsOf(clRed), PixelsIn(Rect(2, 2, 12, 12)));
    EXPECT_EQ(Canvas().Pixels(0, 0), CLR_INVALID);
}

TEST_F(GraphicsClip, EverythingClippedAwayDrawsNothing) {
    Canvas().IntersectClipRect(Rect(50, 50, 60, 60));
    // An empty clip is reported as all zeros, not as an empty rectangle at (50, 50).
    EXPECT_EQ(Canvas().ClipRect(), TRect{});
    FillAllRed();
    Canvas().SetPixels(1, 1, clRed);
    EXPECT_TRUE(PixelsOf(clRed).empty());
}

TEST_F(GraphicsClip, CairoContextIsTranslatedClippedAndNotAntialiased) {
    Canvas().SetOrigin({4, 4});
    Canvas().IntersectClipRect(Rect(0, 0, 10, 10));
    cairo_t* cr = Canvas().Cairo();
    cairo_set_source_rgb(cr, 1, 0, 0);
    // With the origin at (4, 4) the lower edge lies at 6.6, past the centre of row 6 at 6.5, so
    // that row is filled whole. The clip cuts the sides to columns 4 to 13.
    cairo_rectangle(cr, -2.3, 0, 20, 2.6); // ragged edges fall on whole pixels
    cairo_fill(cr);
    EXPECT_EQ(PixelsOf(clRed), PixelsIn(Rect(4, 4, 14, 7)));
    EXPECT_EQ(Canvas().Cairo(), cr) << "the same context while the surface stays";
}

TEST_F(GraphicsClip, UnboundCanvasMeasuresButRefusesToDraw) {
    TCanvas canvas;
    EXPECT_FALSE(canvas.HandleAllocated());
    EXPECT_GT(canvas.TextWidth("Close"), 0);
    EXPECT_THROW(canvas.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
    EXPECT_THROW(canvas.Cairo(), EInvalidOperation);
    // DT_CALCRECT only measures, so it works without a surface; for this single line the result is
    // the text height.
    TRect r = Rect(0, 0, 100, 0);
    EXPECT_EQ(canvas.DrawText("Close", r, DT_CALCRECT), canvas.TextHeight("Close"));
}

TEST_F(GraphicsClip, BoundDeviceDrawsWithItsOriginAndClip) {
    Canvas().SetOrigin({5, 5});
    Canvas().IntersectClipRect(Rect(0, 0, 3, 3));
    TCanvas drawCanvas;
    // The second canvas takes over both origin and clip: its 10x10 rectangle comes out as (5,
    // 5)-(8, 8) on the surface.
    drawCanvas.BindDevice(Canvas());
    drawCanvas.Brush().SetColor(clRed);
    drawCanvas.FillRect(Rect(0, 0, 10, 10));
    EXPECT_EQ(PixelsOf(clRed), PixelsIn(Rect(5, 5, 8, 8)));
    drawCanvas.SetSurface(nullptr);
    EXPECT_THROW(drawCanvas.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
}

class GraphicsCopyRect : public PixelTest {};

TEST_F(GraphicsCopyRect, CopiesBetweenCanvasesThroughBothOrigins) {
    TBitmap source(10, 10);
    source.Canvas().Brush().SetColor(clRed);
    source.Canvas().FillRect(Rect(2, 2, 5, 4));
    source.Canvas().SetOrigin({1, 1});
    Canvas().SetOrigin({20, 0});
    // Source (1, 1)-(4, 3) in its canvas coordinates is surface (2, 2)-(5, 4).
    Canvas().CopyRect(Rect(0, 0, 3, 2), source.Canvas(), Rect(1, 1, 4, 3));
    EXPECT_EQ(PixelsOf(clRed), PixelsIn(Rect(20, 0, 23, 2)));
}

TEST_F(GraphicsCopyRect, OverlappingMoveOnOneCanvas) {
    for (int x = 0; x < 6; ++x) Canvas().SetPixels(x, 0, RGB(x, 0, 0));
    // Source and destination share columns 2 to 5. A plain copy from left to right would read
    // pixels it had just overwritten and repeat the first two; the row must end as 0, 1, 0, 1, 2,
    // 3, 4, 5.
    Canvas().CopyRect(Rect(2, 0, 8, 1), Canvas(), Rect(0, 0, 6, 1));
    for (int x = 0; x < 8; ++x) EXPECT_EQ(At(x, 0), RGB(x < 2 ? x : x - 2, 0, 0)) << "x " << x;
}

TEST_F(GraphicsCopyRect, StretchesByWholePixels) {
    TBitmap source(2, 1);
    source.Canvas().SetPixels(0, 0, clRed);
    source.Canvas().SetPixels(1, 0, clBlue);
    // Each source pixel becomes a 2x2 block, with no blended colours where red meets blue.
    Canvas().CopyRect(Rect(0, 0, 4, 2), source.Canvas(), Rect(0, 0, 2, 1));
    EXPECT_EQ(PixelsOf(clRed), PixelsIn(Rect(0, 0, 2, 2)));
    EXPECT_EQ(PixelsOf(clBlue), PixelsIn(Rect(2, 0, 4, 2)));
}

TEST_F(GraphicsCopyRect, DestinationClipApplies) {
    TBitmap source(10, 10);
    source.Canvas().Brush().SetColor(clRed);
    source.Canvas().FillRect(Rect(0, 0, 10, 10));
    // The clip belongs to the destination, so columns 0 to 4 stay untouched although the source is
    // red there.
    Canvas().ExcludeClipRect(Rect(0, 0, 5, 10));
    Canvas().CopyRect(Rect(0, 0, 10, 10), source.Canvas(), Rect(0, 0, 10, 10));
    EXPECT_EQ(PixelsOf(clRed), PixelsIn(Rect(5, 0, 10, 10)));
}

} // namespace
