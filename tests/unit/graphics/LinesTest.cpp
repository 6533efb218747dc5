// Lines and rectangles: the device-context pixel rules.
#include "PixelTest.h"

namespace {

// FontTest.cpp has a different struct of the same name. Both sit in unnamed namespaces, which
// keeps them from clashing when the tests are linked together.
struct LineCase {
    const char* Name;
    TPoint To;
};
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.Name;
}

// From (20, 15), five pixels out in each of the eight directions.
const LineCase EightDirections[] = {
    {"East", {25, 15}},      {"West", {15, 15}},      {"South", {20, 20}},
    {"North", {20, 10}},     {"SouthEast", {25, 20}}, {"NorthWest", {15, 10}},
    {"NorthEast", {25, 10}}, {"SouthWest", {15, 20}},
};

class GraphicsLineTo : public PixelTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(GraphicsLineTo, HitsEveryPixelUpToButNotIncludingTheEnd) {
    const TPoint from{20, 15};
    const TPoint to = GetParam().To;
    Canvas().Pen().SetColor(clRed);
    Canvas().MoveTo(from.X, from.Y);
    Canvas().LineTo(to.X, to.Y);

    // Each comparison counts as 0 or 1, so the difference is the sign of the step. NorthWest gives
    // -1 and -1, and East gives 1 and 0.
    const int sx = (to.X > from.X) - (to.X < from.X);
    const int sy = (to.Y > from.Y) - (to.Y < from.Y);
    TPixelSet expected;
    // k stops at 4, because k = 5 would be the end point, which LineTo leaves undrawn.
    for (int k = 0; k < 5; ++k) expected.insert({from.X + k * sx, from.Y + k * sy});
    EXPECT_EQ(PixelsOf(clRed), expected);
    // The position still moves to the undrawn end, so a following LineTo starts by drawing that
    // pixel.
    EXPECT_EQ(Canvas().PenPos(), to);
}

INSTANTIATE_TEST_SUITE_P(EightDirections, GraphicsLineTo, ::testing::ValuesIn(EightDirections),
                         [](const auto& info) { return std::string(info.param.Name); });

class GraphicsLines : public PixelTest {};

TEST_F(GraphicsLines, ShallowSlopeTakesOnePixelPerColumnAndStaysNearTheIdealLine) {
    Canvas().Pen().SetColor(clRed);
    Canvas().MoveTo(2, 3);
    Canvas().LineTo(12, 7);
    TPixelSet drawn = PixelsOf(clRed);
    // Ten columns, 2 to 11, hold one pixel each; the end point (12, 7) is left out.
    ASSERT_EQ(drawn.size(), 10u);
    for (int x = 2; x < 12; ++x) {
        int count = 0;
        for (auto [px, py] : drawn) {
            if (px != x) continue;
            ++count;
            // The line climbs 4 rows in 10 columns. At x 4 the ideal is 3.8, so only row 4 is
            // within half a pixel. No column falls exactly halfway, so each has a single right
            // answer.
            const double ideal = 3 + (x - 2) * 0.4;
            EXPECT_LE(std::abs(py - ideal), 0.5) << "x " << x;
        }
        EXPECT_EQ(count, 1) << "x " << x;
    }
}

TEST_F(GraphicsLines, ConsecutiveLinesMeetWithoutGapsOrDoubledCorners) {
    Canvas().Pen().SetColor(clRed);
    Canvas().Polyline({{5, 5}, {10, 5}, {10, 9}});
    // The corner (10, 5) is left out by the first segment and drawn as the start of the second.
    // The final point (10, 9) is drawn by neither.
    TPixelSet expected{{5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}, {10, 6}, {10, 7}, {10, 8}};
    EXPECT_EQ(PixelsOf(clRed), expected);
    EXPECT_EQ(Canvas().PenPos(), Point(0, 0)) << "Polyline leaves the current position alone";
}

TEST_F(GraphicsLines, ClearPenDrawsNothingButMoves) {
    Canvas().Pen().SetStyle(psClear);
    Canvas().MoveTo(0, 0);
    Canvas().LineTo(10, 0);
    EXPECT_EQ(PixelsOf(clWhite).size(), static_cast<size_t>(W * H));
    EXPECT_EQ(Canvas().PenPos(), Point(10, 0));
}

TEST_F(GraphicsLines, DottedPenFillsGapsWithTheBackgroundOnlyWhenOpaque) {
    Canvas().Pen().SetColor(clRed);
    Canvas().Pen().SetStyle(psDot);
    // No background colour is set directly; setting the brush colour is what makes the gaps blue.
    Canvas().Brush().SetColor(clBlue);
    Canvas().MoveTo(0, 2);
    Canvas().LineTo(12, 2);
    // Three on, three off, and the gaps in the brush's (background) colour.
    EXPECT_EQ(PixelsOf(clRed), (TPixelSet{{0, 2}, {1, 2}, {2, 2}, {6, 2}, {7, 2}, {8, 2}}));
    EXPECT_EQ(PixelsOf(clBlue), (TPixelSet{{3, 2}, {4, 2}, {5, 2}, {9, 2}, {10, 2}, {11, 2}}));

    // In transparent mode the gaps are skipped, so the white bitmap shows through at x 3. The
    // dashes start afresh at the new position, which puts the second one at x 6 again.
    Canvas().SetBkMode(TRANSPARENT);
    Canvas().MoveTo(0, 4);
    Canvas().LineTo(12, 4);
    EXPECT_EQ(At(3, 4), clWhite);
    EXPECT_EQ(At(6, 4), clRed);
}

// A wide pen is a square dragged along the line's pixels, centred on each.
TEST_F(GraphicsLines, WidePenIsCentredOnTheLine) {
    Canvas().Pen().SetColor(clRed);
    Canvas().Pen().SetWidth(3);
    Canvas().MoveTo(5, 10);
    Canvas().LineTo(15, 10);
    // The line's own pixels are x 5 to 14, and the square adds one on each side. This gives x 4 to
    // 15 and y 9 to 11, so the end column is covered although the line stops before it.
    EXPECT_EQ(PixelsOf(clRed), PixelsIn(Rect(4, 9, 16, 12)));
}

// A pen and brush style with the pixels each should colour. An empty rectangle means that no pixel
// may have that colour.
struct RectangleCase {
    const char* Name;
    TPenStyle Pen;
    TBrushStyle Brush;
    TRect Outline; // pixels in the pen colour
    TRect Fill;    // pixels in the brush colour
};
void PrintTo(const RectangleCase& c, std::ostream* os) {
    *os << c.Name;
}

const RectangleCase RectangleCases[] = {
    {"PenAndBrush", psSolid, bsSolid, Rect(5, 5, 15, 12), Rect(6, 6, 14, 11)},
    {"ClearBrush", psSolid, bsClear, Rect(5, 5, 15, 12), TRect{}},
    // Without an outline the fill loses the right column and the bottom row.
    {"ClearPen", psClear, bsSolid, TRect{}, Rect(5, 5, 14, 11)},
};

class GraphicsRectangle : public PixelTest, public ::testing::WithParamInterface<RectangleCase> {};

TEST_P(GraphicsRectangle, OutlineOnOutermostPixelsInsideFilled) {
    const RectangleCase& c = GetParam();
    Canvas().Pen().SetColor(clRed);
    Canvas().Pen().SetStyle(c.Pen);
    Canvas().Brush().SetColor(clBlue);
    Canvas().Brush().SetStyle(c.Brush);
    // Right and bottom are exclusive, so the outline lies on columns 5 and 14 and rows 5 and 11,
    // with the fill between them.
    Canvas().Rectangle(5, 5, 15, 12);
    EXPECT_EQ(PixelsOf(clRed), c.Outline.IsEmpty() ? TPixelSet{} : Ring(c.Outline));
    EXPECT_EQ(PixelsOf(clBlue), PixelsIn(c.Fill));
}

INSTANTIATE_TEST_SUITE_P(Styles, GraphicsRectangle, ::testing::ValuesIn(RectangleCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GraphicsLines, DottedRectangleVisitsEachRingPixelOnce) {
    Canvas().Pen().SetColor(clRed);
    Canvas().Pen().SetStyle(psDot);
    Canvas().Brush().SetColor(clBlue);
    Canvas().Brush().SetStyle(bsClear); // transparent gaps
    // A 7 by 5 ring has 2 * 7 + 2 * 3 = 20 pixels. Drawing the sides separately could restart the
    // dashes at a corner or visit a corner twice, and either would shift the pattern.
    Canvas().Rectangle(Rect(0, 0, 7, 5));
    // Along the ring from the top-left corner: 3 on, 3 off, and so on for 20 pixels.
    const TPoint ring[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0},
                           {6, 1}, {6, 2}, {6, 3}, {6, 4}, {5, 4}, {4, 4}, {3, 4},
                           {2, 4}, {1, 4}, {0, 4}, {0, 3}, {0, 2}, {0, 1}};
    TPixelSet expected;
    // The pattern repeats every 6 pixels, so indexes 0 to 2, 6 to 8, 12 to 14, 18 and 19 are
    // drawn. 20 is not a multiple of 6, so the last dash is cut short where it meets the first at
    // the corner.
    for (int i = 0; i < 20; ++i)
        if (i % 6 < 3) expected.insert({ring[i].X, ring[i].Y});
    EXPECT_EQ(PixelsOf(clRed), expected);
}

TEST_F(GraphicsLines, ThinRectangleIsOneLine) {
    Canvas().Pen().SetColor(clRed);
    // At one pixel high the top and bottom rows are the same row, and at one by one the whole
    // outline is a single pixel. Both must still be drawn.
    Canvas().Rectangle(3, 3, 9, 4);
    Canvas().Rectangle(20, 3, 21, 4);
    TPixelSet expected = PixelsIn(Rect(3, 3, 9, 4));
    expected.insert({20, 3});
    EXPECT_EQ(PixelsOf(clRed), expected);
}

TEST_F(GraphicsLines, FillRectAndFrameRectUseTheBrushOnly) {
    Canvas().Pen().SetColor(clRed);
    Canvas().Brush().SetColor(clBlue);
    Canvas().FillRect(Rect(2, 2, 6, 5));
    EXPECT_EQ(PixelsOf(clBlue), PixelsIn(Rect(2, 2, 6, 5)));
    Canvas().Brush().SetColor(clLime);
    Canvas().FrameRect(Rect(10, 10, 20, 16));
    EXPECT_EQ(PixelsOf(clLime), Ring(Rect(10, 10, 20, 16)));
    // The red pen was set first so that any outline drawn with it would be seen here.
    EXPECT_TRUE(PixelsOf(clRed).empty());

    Canvas().Brush().SetStyle(bsClear);
    Canvas().FillRect(Rect(0, 0, W, H));
    Canvas().FrameRect(Rect(0, 0, W, H));
    // The 4 by 3 blue block from the first fill must survive both calls over the whole bitmap.
    EXPECT_EQ(PixelsOf(clBlue).size(), 12u) << "a clear brush paints nothing";
}

TEST_F(GraphicsLines, SystemColourChangeShowsInTheNextDraw) {
    Canvas().Brush().SetColor(clBtnFace);
    Canvas().FillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(At(0, 0), GetSysColor(COLOR_BTNFACE));
    SetSysColors({{COLOR_BTNFACE, RGB(10, 20, 30)}});
    // The brush is not set again. It keeps the system colour itself and looks up its value at each
    // draw, so the change shows at once.
    Canvas().FillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(At(0, 0), RGB(10, 20, 30));
}

TEST_F(GraphicsLines, PixelsReadAndWriteThroughTheOrigin) {
    Canvas().SetOrigin({10, 5});
    Canvas().SetPixels(1, 2, clRed);
    // At reads surface coordinates and Pixels canvas coordinates, so (1, 2) with the origin at
    // (10, 5) is (11, 7) here.
    EXPECT_EQ(At(11, 7), clRed);
    EXPECT_EQ(Canvas().Pixels(1, 2), clRed);
    EXPECT_EQ(Canvas().Pixels(0, 0), clWhite);
    // -11 + 10 is column -1 of the surface. In the next line W + 10 = 50 lies past the last
    // column, 39.
    EXPECT_EQ(Canvas().Pixels(-11, 0), CLR_INVALID) << "left of the surface";
    EXPECT_EQ(Canvas().Pixels(W, 0), CLR_INVALID);

    Canvas().Pen().SetColor(clBlue);
    Canvas().MoveTo(0, 0);
    Canvas().LineTo(3, 0);
    EXPECT_EQ(PixelsOf(clBlue), (TPixelSet{{10, 5}, {11, 5}, {12, 5}}));
}

} // namespace
