// 3-D edges, push-button frames, focus rectangles and gradients, pixel by pixel.
#include "PixelTest.h"

namespace {

// The system colours of the edges, made distinct so every pixel tells which line drew it.
class GraphicsEdges : public PixelTest {
protected:
    // At and PixelsOf compare plain RGB values, so two colours sharing a value here would blur
    // which line drew a pixel. TearDown in PixelTest puts the system colours back.
    void SetUp() override {
        // One step short of pure white, since the bitmap starts white and highlight pixels would
        // otherwise count as untouched background.
        SetSysColors({{COLOR_BTNHIGHLIGHT, RGB(255, 255, 254)},
                      {COLOR_3DLIGHT, RGB(220, 220, 220)},
                      {COLOR_BTNFACE, RGB(200, 200, 200)},
                      {COLOR_BTNSHADOW, RGB(128, 128, 128)},
                      {COLOR_3DDKSHADOW, RGB(64, 64, 64)},
                      {COLOR_WINDOWFRAME, RGB(1, 1, 1)},
                      {COLOR_WINDOW, RGB(250, 250, 250)}});
    }

    // Checks the line along the ring of r: top row and left column (bar the corners that the
    // other colour takes) in topLeft, right column and bottom row in bottomRight.
    void ExpectLine(const TRect& r, TColor topLeft, TColor bottomRight) {
        // The arguments may be system colours such as clBtnShadow, while At returns plain RGB, so
        // both are resolved before comparing.
        const TColor tl = ColorToRGB(topLeft), br = ColorToRGB(bottomRight);
        // For Rect(3, 4, 13, 12) this checks x 3 to 11 on row 4. The pixel at x 12 belongs to the
        // right column, whose loop runs the full height, as the bottom row's loop runs the full
        // width.
        for (int x = r.Left; x < r.Right - 1; ++x) EXPECT_EQ(At(x, r.Top), tl) << "top " << x;
        for (int y = r.Top; y < r.Bottom - 1; ++y) EXPECT_EQ(At(r.Left, y), tl) << "left " << y;
        for (int y = r.Top; y < r.Bottom; ++y) EXPECT_EQ(At(r.Right - 1, y), br) << "right " << y;
        for (int x = r.Left; x < r.Right; ++x) EXPECT_EQ(At(x, r.Bottom - 1), br) << "bottom " << x;
    }
};

// One edge and the colours of its two rings. Flags are added to BF_RECT and BF_ADJUST, and a
// top-left colour of clNone alone decides that a ring is not checked.
struct EdgeCase {
    const char* Name;
    unsigned Edge;
    unsigned Flags;
    TColor OuterTopLeft, OuterBottomRight; // clNone: no outer line
    TColor InnerTopLeft, InnerBottomRight; // clNone: no inner line
};
// GoogleTest finds this by argument-dependent lookup and shows the name for a parameter instead of
// its raw bytes. It must stay in the same namespace as the struct.
void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.Name;
}

// Etched is a sunken outer ring around a raised inner one, and Bump is the reverse. BF_SOFT swaps
// the two top-left colours between the rings and leaves the bottom-right ones alone, while flat
// and mono edges use one colour per ring.
const EdgeCase EdgeCases[] = {
    {"Raised", EDGE_RAISED, 0, cl3DLight, cl3DDkShadow, clBtnHighlight, clBtnShadow},
    {"Sunken", EDGE_SUNKEN, 0, clBtnShadow, clBtnHighlight, cl3DDkShadow, cl3DLight},
    {"Etched", EDGE_ETCHED, 0, clBtnShadow, clBtnHighlight, clBtnHighlight, clBtnShadow},
    {"Bump", EDGE_BUMP, 0, cl3DLight, cl3DDkShadow, cl3DDkShadow, cl3DLight},
    {"SunkenOuter", BDR_SUNKENOUTER, 0, clBtnShadow, clBtnHighlight, clNone, clNone},
    {"RaisedInner", BDR_RAISEDINNER, 0, clNone, clNone, clBtnHighlight, clBtnShadow},
    {"SoftRaised", EDGE_RAISED, BF_SOFT, clBtnHighlight, cl3DDkShadow, cl3DLight, clBtnShadow},
    {"SoftSunken", EDGE_SUNKEN, BF_SOFT, cl3DDkShadow, clBtnHighlight, clBtnShadow, cl3DLight},
    {"Flat", EDGE_SUNKEN, BF_FLAT, clBtnShadow, clBtnShadow, clBtnFace, clBtnFace},
    {"Mono", EDGE_RAISED, BF_MONO, clWindowFrame, clWindowFrame, clWindow, clWindow},
};

// GraphicsEdges already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class GraphicsDrawEdge : public GraphicsEdges, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(GraphicsDrawEdge, OuterAndInnerRingsInTheirColours) {
    const EdgeCase& c = GetParam();
    TRect r = Rect(3, 4, 13, 12);
    // DrawEdge changes r through the reference, so the expected rectangles below are built afresh
    // from the same numbers.
    ASSERT_TRUE(DrawEdge(Canvas(), r, c.Edge, c.Flags | BF_RECT | BF_ADJUST));
    TRect expectedInside = Rect(3, 4, 13, 12);
    TRect ring = Rect(3, 4, 13, 12);
    // The ring moves inwards only when an outer line exists. For RaisedInner it stays at Rect(3,
    // 4, 13, 12), so a lone inner line is expected on the outermost pixels, and the inside becomes
    // Rect(4, 5, 12, 11).
    if (c.OuterTopLeft != clNone) {
        ExpectLine(ring, c.OuterTopLeft, c.OuterBottomRight);
        ring = InflateRect(ring, -1, -1);
        expectedInside = InflateRect(expectedInside, -1, -1);
    }
    if (c.InnerTopLeft != clNone) {
        ExpectLine(ring, c.InnerTopLeft, c.InnerBottomRight);
        expectedInside = InflateRect(expectedInside, -1, -1);
    }
    EXPECT_EQ(r, expectedInside) << "BF_ADJUST leaves the area inside the lines";
    // Nothing inside the lines, nothing outside the rectangle.
    TPixelSet untouched = PixelsOf(clWhite);
    for (const auto& p : PixelsIn(expectedInside)) EXPECT_TRUE(untouched.count(p));
    // Two lines leave a 6 by 4 inside, so 80 - 24 = 56 pixels are drawn and 1200 - 56 = 1144 stay
    // white. One line leaves 8 by 6, which gives 1168. A stray pixel outside the rectangle lowers
    // the count.
    EXPECT_EQ(
        untouched.size(),
        static_cast<size_t>(W * H - (10 * 8 - expectedInside.Width() * expectedInside.Height())));
}

// The row's name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, GraphicsDrawEdge, ::testing::ValuesIn(EdgeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct AdjustCase {
    const char* Name;
    unsigned Edge;
    unsigned Sides;
    TRect Expected; // from (10, 10, 30, 20)
};
void PrintTo(const AdjustCase& c, std::ostream* os) {
    *os << c.Name;
}

// Each drawn side moves by one pixel per line. EDGE_SUNKEN has two lines, so LeftOnly takes the
// left from 10 to 12 and keeps the other three sides. An edge of 0 has no lines and moves nothing,
// even with all sides asked for.
const AdjustCase AdjustCases[] = {
    {"RectTwoLines", EDGE_RAISED, BF_RECT, Rect(12, 12, 28, 18)},
    {"RectOneLine", BDR_SUNKENOUTER, BF_RECT, Rect(11, 11, 29, 19)},
    {"LeftOnly", EDGE_SUNKEN, BF_LEFT, Rect(12, 10, 30, 20)},
    {"BottomRight", EDGE_ETCHED, BF_BOTTOMRIGHT, Rect(10, 10, 28, 18)},
    {"NoLines", 0, BF_RECT, Rect(10, 10, 30, 20)},
};

class GraphicsDrawEdgeAdjust : public GraphicsEdges,
                               public ::testing::WithParamInterface<AdjustCase> {};

TEST_P(GraphicsDrawEdgeAdjust, ShrinksTheDrawnSidesByTheLineCount) {
    TRect r = Rect(10, 10, 30, 20);
    DrawEdge(Canvas(), r, GetParam().Edge, GetParam().Sides | BF_ADJUST);
    EXPECT_EQ(r, GetParam().Expected);
    TRect unchanged = Rect(10, 10, 30, 20);
    DrawEdge(Canvas(), unchanged, GetParam().Edge, GetParam().Sides);
    EXPECT_EQ(unchanged, Rect(10, 10, 30, 20)) << "without BF_ADJUST the rectangle stays";
}

INSTANTIATE_TEST_SUITE_P(Sides, GraphicsDrawEdgeAdjust, ::testing::ValuesIn(AdjustCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GraphicsEdges, PartialSidesLeaveTheOthersAlone) {
    TRect r = Rect(2, 2, 8, 8);
    DrawEdge(Canvas(), r, BDR_SUNKENOUTER, BF_LEFT | BF_TOP);
    // With no right or bottom line to take the corners, the top row runs to x 7 and the left
    // column to y 7. They share (2, 2), which the set holds once, so 11 pixels are expected.
    TPixelSet expected = PixelsIn(Rect(2, 2, 8, 3));
    expected.merge(PixelsIn(Rect(2, 2, 3, 8)));
    EXPECT_EQ(PixelsOf(clBtnShadow), expected);
    EXPECT_TRUE(PixelsOf(clBtnHighlight).empty());
}

TEST_F(GraphicsEdges, MiddleFillsTheInside) {
    TRect r = Rect(0, 0, 10, 10);
    DrawEdge(Canvas(), r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);
    // Neither ring of a sunken edge uses the face colour, so the pixels found can only come from
    // the middle fill.
    EXPECT_EQ(PixelsOf(clBtnFace), PixelsIn(Rect(2, 2, 8, 8)));
    TRect mono = Rect(20, 0, 30, 10);
    // This edge has a single line, so the fill starts one pixel in, and BF_MONO fills with the
    // window colour instead of the face colour. That colour is set to 250 grey, which keeps it
    // apart from the white bitmap.
    DrawEdge(Canvas(), mono, BDR_RAISEDOUTER, BF_RECT | BF_MIDDLE | BF_MONO);
    EXPECT_EQ(PixelsOf(clWindow), PixelsIn(Rect(21, 1, 29, 9)));
}

struct FrameCase {
    const char* Name;
    unsigned State;
    TColor OuterTopLeft, OuterBottomRight, InnerTopLeft, InnerBottomRight;
};
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.Name;
}

// Up has the colours of the SoftRaised edge above and Pushed those of SoftSunken. Inactive expects
// the same frame as Up.
const FrameCase FrameCases[] = {
    {"Up", DFCS_BUTTONPUSH, clBtnHighlight, cl3DDkShadow, cl3DLight, clBtnShadow},
    {"Pushed", DFCS_BUTTONPUSH | DFCS_PUSHED, cl3DDkShadow, clBtnHighlight, clBtnShadow, cl3DLight},
    {"Inactive", DFCS_BUTTONPUSH | DFCS_INACTIVE, clBtnHighlight, cl3DDkShadow, cl3DLight,
     clBtnShadow},
};

class GraphicsFrameControl : public GraphicsEdges,
                             public ::testing::WithParamInterface<FrameCase> {};

TEST_P(GraphicsFrameControl, PushButtonFrameWithFace) {
    const FrameCase& c = GetParam();
    TRect r = Rect(5, 5, 25, 20);
    ASSERT_TRUE(DrawFrameControl(Canvas(), r, DFC_BUTTON, c.State | DFCS_ADJUSTRECT));
    // DFCS_ADJUSTRECT takes off both lines on each side, so 5 becomes 7 and 25 becomes 23. The
    // same rectangle must then hold the whole face fill and nothing else may have the face colour.
    EXPECT_EQ(r, Rect(7, 7, 23, 18));
    ExpectLine(Rect(5, 5, 25, 20), c.OuterTopLeft, c.OuterBottomRight);
    ExpectLine(Rect(6, 6, 24, 19), c.InnerTopLeft, c.InnerBottomRight);
    EXPECT_EQ(PixelsOf(clBtnFace), PixelsIn(Rect(7, 7, 23, 18)));

    TRect kept = Rect(5, 5, 25, 20);
    DrawFrameControl(Canvas(), kept, DFC_BUTTON, c.State);
    EXPECT_EQ(kept, Rect(5, 5, 25, 20));
}

INSTANTIATE_TEST_SUITE_P(States, GraphicsFrameControl, ::testing::ValuesIn(FrameCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GraphicsEdges, FrameControlRefusesOtherKinds) {
    TRect r = Rect(0, 0, 10, 10);
    EXPECT_FALSE(DrawFrameControl(Canvas(), r, 1, DFCS_BUTTONPUSH));
    EXPECT_FALSE(DrawFrameControl(Canvas(), r, DFC_BUTTON, 0)); // a check box
    // A refusal must come before any drawing, so the bitmap is still entirely white.
    EXPECT_EQ(PixelsOf(clWhite).size(), static_cast<size_t>(W * H));
}

class GraphicsFocusRect : public PixelTest {};

TEST_F(GraphicsFocusRect, InvertsEveryOtherFramePixelAndTogglesBack) {
    Canvas().Brush().SetColor(clBlue);
    Canvas().FillRect(Rect(0, 0, W, H));
    Canvas().SetTextColor(clBlack);
    Canvas().SetBkColor(clWhite);
    const TRect r = Rect(3, 3, 12, 9);
    DrawFocusRect(Canvas(), r);
    TPixelSet inverted;
    // The pattern follows the pixel's coordinates, not its place along the frame. The 9 by 6
    // rectangle has 26 ring pixels, and the 13 with an even x + y are inverted.
    for (const auto& [x, y] : Ring(r))
        if ((x + y) % 2 == 0) inverted.insert({x, y});
    EXPECT_EQ(PixelsOf(clYellow), inverted) << "blue xor white";
    EXPECT_EQ(PixelsOf(clBlue).size(), static_cast<size_t>(W * H) - inverted.size());

    // Xor with the same pattern a second time restores the old pixels, which is how a focus
    // rectangle is removed.
    DrawFocusRect(Canvas(), r);
    EXPECT_EQ(PixelsOf(clBlue).size(), static_cast<size_t>(W * H));
}

TEST_F(GraphicsFocusRect, ThinFramesAndClippingStillToggleBack) {
    // Each column of row 1 gets its own colour, so a pixel that is not restored exactly shows up
    // with its position.
    for (int x = 0; x < W; ++x) Canvas().SetPixels(x, 1, RGB(x * 5, 100, 7));
    Canvas().SetOrigin({1, 0});
    Canvas().ExcludeClipRect(Rect(4, 0, 6, 5));
    // The frames are one pixel high, one pixel wide, and larger than the bitmap, so that the last
    // one's ring lies wholly outside it.
    for (TRect r : {Rect(0, 1, 20, 2), Rect(2, 0, 3, 9), Rect(-3, -3, 50, 50)}) {
        DrawFocusRect(Canvas(), r);
        DrawFocusRect(Canvas(), r);
    }
    for (int x = 0; x < W; ++x) EXPECT_EQ(At(x, 1), RGB(x * 5, 100, 7)) << "x " << x;
    EXPECT_EQ(PixelsOf(clWhite).size(), static_cast<size_t>(W * H - W));
}

TEST_F(GraphicsFocusRect, CanvasMethodSelectsTheBrushButKeepsColoursSetAfterwards) {
    Canvas().Brush().SetColor(clRed);
    // These are set after the brush colour and must survive the call. If the red brush took over
    // as background, the first pixel would be white xor red, which is cyan, instead of black.
    Canvas().SetTextColor(clBlack);
    Canvas().SetBkColor(clWhite);
    Canvas().DrawFocusRect(Rect(0, 0, 2, 1));
    EXPECT_EQ(At(0, 0), clBlack) << "white xor white";
    EXPECT_EQ(At(1, 0), clWhite) << "white xor black";
}

class GraphicsGradient : public PixelTest {};

TEST_F(GraphicsGradient, RunsFromColourToColourAcrossTheRectangle) {
    // Eleven columns make ten steps, so the last column reaches the end colour exactly. Each step
    // adds 10 to red and takes 10 from green and 20 from blue.
    GradientFillCanvas(Canvas(), RGB(0, 100, 200), RGB(100, 0, 0), Rect(0, 0, 11, 3), gdHorizontal);
    for (int x = 0; x < 11; ++x)
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(At(x, y), RGB(10 * x, 100 - 10 * x, 200 - 20 * x)) << x << "," << y;
    EXPECT_EQ(At(0, 3), clWhite);

    // Four rows make three steps of 10, so row 3 ends on the full blue of 30.
    GradientFillCanvas(Canvas(), clBlack, RGB(0, 0, 30), Rect(20, 0, 22, 4), gdVertical);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(At(21, y), RGB(0, 0, 10 * y));
}

} // namespace
