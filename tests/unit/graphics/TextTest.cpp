// Text placement by measured rectangles. Glyph shapes are never looked at: where a test
// needs to see the text's cell, the text and its background share one colour, so the cell
// shows as a solid rectangle whatever the glyphs are.
#include <memory>

#include "PixelTest.h"

namespace {

// Every test here starts from the same font, and expected rectangles are built from sizes measured
// on the canvas (TextExtent, TextWidth, TextHeight) instead of fixed pixel numbers. A test
// therefore checks where text is placed, not how large the font happens to be.
class GraphicsText : public PixelTest {
protected:
    void SetUp() override {
        Canvas().Font().SetName("Tahoma");
        Canvas().Font().SetHeight(-11);
    }
    // Text and background both red: every drawn cell is a red rectangle.
    void SolidCells() {
        Canvas().Font().SetColor(clRed);
        Canvas().Brush().SetColor(clRed);
        Canvas().Brush().SetStyle(bsSolid);
    }
    // The bounding box alone would look right even if the cell had holes or a ragged edge, so the
    // solid flag is checked as well. The check is not fatal: the box is still returned and the
    // caller's own comparison also reports.
    TRect RedBox() {
        bool solid = false;
        TRect box = BoxOf(clRed, &solid);
        EXPECT_TRUE(solid) << "the cells form one solid rectangle";
        return box;
    }
    // Serves as the height of one line when the wrapping tests count lines or place the second
    // one.
    int LineHeight() { return Canvas().TextHeight("Ag"); }
};

// The expected position is written out apart from the flags, so the test does not repeat the
// decoder's reading of them. 'L' and 'T' are the starting values in the test and need no branch
// there.
struct PlacementCase {
    const char* Name;
    std::uint32_t Flags;
    char Across; // 'L', 'C', 'R'
    char Down;   // 'T', 'C', 'B'
};
// GoogleTest finds this by argument type and uses it to show the parameter in messages; otherwise
// it would fall back to printing the raw bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.Name;
}

const PlacementCase PlacementCases[] = {
    {"LeftTop", DT_SINGLELINE, 'L', 'T'},
    {"Center", DT_SINGLELINE | DT_CENTER, 'C', 'T'},
    {"Right", DT_SINGLELINE | DT_RIGHT, 'R', 'T'},
    {"VCenter", DT_SINGLELINE | DT_VCENTER, 'L', 'C'},
    {"Bottom", DT_SINGLELINE | DT_BOTTOM, 'L', 'B'},
    {"CenterVCenter", DT_SINGLELINE | DT_CENTER | DT_VCENTER, 'C', 'C'},
    {"RightBottom", DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, 'R', 'B'},
    {"RightToLeftReading", DT_SINGLELINE | DT_RIGHT | DT_RTLREADING, 'R', 'T'},
    // Vertical placement needs a single line, as on a device context.
    {"VCenterWithoutSingleLine", DT_VCENTER, 'L', 'T'},
};

class GraphicsDrawText : public GraphicsText,
                         public ::testing::WithParamInterface<PlacementCase> {};

// The expected cell is computed from the measured extent and the case's letters, then compared
// with the red pixels, the return value and the rectangle after the call.
TEST_P(GraphicsDrawText, CellSitsWhereTheFlagsSay) {
    const PlacementCase& c = GetParam();
    SolidCells();
    const TSize extent = Canvas().TextExtent("Close");
    // The rectangle is 33 wide and 25 high. The text has to fit inside it, since clipping would
    // make the drawn cell smaller than the measured extent.
    const TRect r = Rect(4, 3, 37, 28);
    // DrawText can write to the rectangle it is given, so it gets a copy and r stays available for
    // the expectations.
    TRect inOut = r;
    const int returned = Canvas().DrawText("Close", inOut, c.Flags);

    int left = r.Left, top = r.Top;
    // The division drops the odd pixel: an extent 28 wide leaves 33 - 28 = 5, half of that is 2,
    // and the cell starts at x 6.
    if (c.Across == 'C') left = r.Left + (r.Width() - extent.cx) / 2;
    if (c.Across == 'R') left = r.Right - extent.cx;
    if (c.Down == 'C') top = r.Top + (r.Height() - extent.cy) / 2;
    if (c.Down == 'B') top = r.Bottom - extent.cy;
    EXPECT_EQ(RedBox(), Bounds(left, top, extent.cx, extent.cy));
    // The result runs from the rectangle's top to the text's bottom, not just over the text. For
    // top placement it equals the text height; for bottom placement it is the full 25 whatever the
    // font.
    EXPECT_EQ(returned, top - r.Top + extent.cy);
    EXPECT_EQ(inOut, r) << "only DT_CALCRECT changes the rectangle";
}

// The case names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Flags, GraphicsDrawText, ::testing::ValuesIn(PlacementCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GraphicsText, ClippedToTheRectangleUnlessNoClip) {
    SolidCells();
    const TSize extent = Canvas().TextExtent("Cancel Close");
    // The rectangle below is 10 pixels wide, so the text must be wider than that or clipping would
    // have nothing to cut.
    ASSERT_GT(extent.cx, 12);
    TRect r = Rect(2, 2, 12, 20);
    Canvas().DrawText("Cancel Close", r, DT_SINGLELINE | DT_VCENTER);
    // The rectangle's height is 20 - 2 = 18. With a text 13 high the spare 5 pixels halve to 2 and
    // the cell starts at y 4.
    const int top = 2 + (18 - extent.cy) / 2;
    EXPECT_EQ(RedBox(), Rect(2, top, 12, top + extent.cy));

    // The first drawing is wiped before the second, or its red pixels would join the new box. The
    // brush must then go back to red, because it also paints the text's background.
    Canvas().Brush().SetColor(clWhite);
    Canvas().FillRect(Rect(0, 0, W, H));
    Canvas().Brush().SetColor(clRed);
    Canvas().DrawText("Cancel Close", r, DT_SINGLELINE | DT_NOCLIP);
    // Without clipping the text runs past x 12 and is cut only by the bitmap's edge, which leaves
    // W - 2 columns from x 2. It starts at y 2 now because DT_VCENTER is gone.
    EXPECT_EQ(RedBox(), Bounds(2, 2, std::min(extent.cx, W - 2), extent.cy));
}

TEST_F(GraphicsText, CalcRectMeasuresAndDrawsNothing) {
    SolidCells();
    // One pixel by one pixel, so a correct result can only come from the text. Only the corner (3,
    // 5) survives, even with DT_CENTER set.
    TRect r = Rect(3, 5, 4, 6);
    const int height = Canvas().DrawText("Close", r, DT_CALCRECT | DT_SINGLELINE | DT_CENTER);
    const TSize extent = Canvas().TextExtent("Close");
    EXPECT_EQ(r, Bounds(3, 5, extent.cx, extent.cy));
    EXPECT_EQ(height, extent.cy);
    // Text and background are both red here, so any drawing at all would have left red pixels.
    EXPECT_TRUE(PixelsOf(clRed).empty());

    // Empty text has no line to measure: the rectangle collapses onto its own top left corner and
    // the height is 0.
    TRect empty = Rect(3, 5, 40, 50);
    EXPECT_EQ(Canvas().DrawText("", empty, DT_CALCRECT), 0);
    EXPECT_EQ(empty, Rect(3, 5, 3, 5));
}

struct WrapCase {
    const char* Name;
    const char* Text;
    std::uint32_t Flags;
    const char* WidthOf; // the rectangle is as wide as this text (empty: 200 pixels)
    int Lines;
    const char* Widest; // the widest line, as CalcRect's width
};
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.Name;
}

// A line that fills the width exactly still fits: at the width of "Menu Menu" two words stay
// together and the third moves down. In the "Can" case the long word stays whole, the rectangle
// grows to its width, and "me" takes the second line.
const WrapCase WrapCases[] = {
    {"FitsOnOneLine", "Menu Menu Menu", DT_WORDBREAK, "", 1, "Menu Menu Menu"},
    {"TwoWordsPerLine", "Menu Menu Menu", DT_WORDBREAK, "Menu Menu", 2, "Menu Menu"},
    {"OneWordPerLine", "Menu Menu Menu", DT_WORDBREAK, "Menu", 3, "Menu"},
    {"LongWordIsNotBroken", "Cancellation me", DT_WORDBREAK, "Can", 2, "Cancellation"},
    {"NewlinesBreakWithoutWordBreak", "Menu\nClose\nOK", 0, "", 3, "Close"},
    {"WithoutWordBreakNoWrap", "Menu Menu Menu", 0, "Menu", 1, "Menu Menu Menu"},
};

class GraphicsDrawTextWrap : public GraphicsText, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(GraphicsDrawTextWrap, LineCountAndCalcRect) {
    const WrapCase& c = GetParam();
    const int width = *c.WidthOf ? Canvas().TextWidth(c.WidthOf) : 200;
    // The height starts at 0, so the one checked below has to come from the measurement.
    TRect r = Bounds(1, 2, width, 0);
    const int height = Canvas().DrawText(c.Text, r, c.Flags | DT_CALCRECT);
    EXPECT_EQ(height, c.Lines * LineHeight());
    // The right edge moves to the widest line in both directions: inwards from 200 pixels when the
    // text is short, outwards when a word or an unwrapped line is wider than the rectangle.
    EXPECT_EQ(r, Bounds(1, 2, Canvas().TextWidth(c.Widest), height));
}

INSTANTIATE_TEST_SUITE_P(Texts, GraphicsDrawTextWrap, ::testing::ValuesIn(WrapCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GraphicsText, WrappedLinesAreCentredOneByOne) {
    SolidCells();
    const int menu = Canvas().TextWidth("Menu");
    const int two = Canvas().TextWidth("OK OK");
    TRect r = Rect(0, 1, W, H);
    // These two conditions fix the break after the second "OK": two words fit on a line and all
    // three do not.
    ASSERT_LT(two, W);
    ASSERT_GT(Canvas().TextWidth("OK OK Menu"), W);
    EXPECT_EQ(Canvas().DrawText("OK OK Menu", r, DT_WORDBREAK | DT_CENTER), 2 * LineHeight());
    TPixelSet expected = PixelsIn(Bounds((W - two) / 2, 1, two, LineHeight()));
    expected.merge(PixelsIn(Bounds((W - menu) / 2, 1 + LineHeight(), menu, LineHeight())));
    // Pixel sets are compared instead of a box, because two centred lines of different widths do
    // not form one solid rectangle.
    EXPECT_EQ(PixelsOf(clRed), expected);
}

TEST_F(GraphicsText, PrefixesMeasureAsTheTextTheyStandFor) {
    // DT_CALCRECT moves the right edge to the end of the text, so the rectangle's width afterwards
    // is the measured width with prefixes taken into account.
    auto width = [&](const char* text, std::uint32_t flags) {
        TRect r = Rect(0, 0, 200, 0);
        Canvas().DrawText(text, r, flags | DT_CALCRECT | DT_SINGLELINE);
        return r.Width();
    };
    EXPECT_EQ(width("&Close", 0), Canvas().TextWidth("Close"));
    EXPECT_EQ(width("&Close", DT_HIDEPREFIX), Canvas().TextWidth("Close"));
    EXPECT_EQ(width("&Close", DT_NOPREFIX), Canvas().TextWidth("&Close"));
    EXPECT_EQ(width("A&&B", 0), Canvas().TextWidth("A&B"));
    EXPECT_EQ(width("Save &As", 0), Canvas().TextWidth("Save As"));
}

// Draws text in black on white, transparently, into a fresh bitmap.
std::unique_ptr<TBitmap> Drawn(const std::string& text, std::uint32_t flags) {
    auto b = std::make_unique<TBitmap>(PixelTest::W, PixelTest::H);
    b->Canvas().Font().SetColor(clBlack);
    b->Canvas().Brush().SetStyle(bsClear);
    // The tests below build their expected cells from this corner, (5, 4); moving it means
    // changing them too.
    TRect r = Rect(5, 4, 40, 30);
    b->Canvas().DrawText(text, r, flags);
    return b;
}

// Lists the positions where two drawings differ. Sizes are taken from the first bitmap, so both
// must be equally large, as two results of Drawn are.
TPixelSet Difference(const std::unique_ptr<TBitmap>& a, const std::unique_ptr<TBitmap>& b) {
    TPixelSet diff;
    for (int y = 0; y < a->Height(); ++y)
        for (int x = 0; x < a->Width(); ++x)
            if (a->Canvas().Pixels(x, y) != b->Canvas().Pixels(x, y)) diff.insert({x, y});
    return diff;
}

TEST_F(GraphicsText, AccessKeyUnderlineSitsUnderItsCharacter) {
    auto plain = Drawn("Close", 0);
    auto marked = Drawn("&Close", 0);
    // The glyphs are the same in both drawings and cancel out, leaving the pixels of the
    // underline.
    const TPixelSet underline = Difference(plain, marked);
    // Must be fatal, because the first element is read next.
    ASSERT_FALSE(underline.empty());
    // Inside the cell of "C", which starts the text at (5, 4).
    const TRect cell = Bounds(5, 4, Canvas().TextWidth("C"), LineHeight());
    const int row = underline.begin()->second;
    for (auto [x, y] : underline) {
        EXPECT_TRUE(cell.Contains({x, y})) << x << "," << y;
        EXPECT_EQ(y, row) << "a one-pixel underline at this size";
    }
    EXPECT_GT(row, 4 + LineHeight() / 2) << "below the middle of the line";

    // Under the second character of "Save &As": after the cell of "Save ".
    auto savePlain = Drawn("Save As", 0);
    auto saveMarked = Drawn("Save &As", 0);
    // The ampersand takes no room, so the "A" starts right after the width of "Save ".
    const TRect a =
        Bounds(5 + Canvas().TextWidth("Save "), 4, Canvas().TextWidth("A"), LineHeight());
    const TPixelSet second = Difference(savePlain, saveMarked);
    ASSERT_FALSE(second.empty());
    for (auto [x, y] : second) EXPECT_TRUE(a.Contains({x, y})) << x << "," << y;
}

TEST_F(GraphicsText, HiddenAndDoubledPrefixesDrawNoUnderline) {
    auto plain = Drawn("Close", 0);
    auto hidden = Drawn("&Close", DT_HIDEPREFIX);
    EXPECT_TRUE(Difference(plain, hidden).empty());
    // DT_NOPREFIX is needed for the reference drawing; without it the single ampersand would mark
    // the "B" instead of being drawn.
    auto literal = Drawn("A&B", DT_NOPREFIX);
    auto doubled = Drawn("A&&B", 0);
    EXPECT_TRUE(Difference(literal, doubled).empty());
}

TEST_F(GraphicsText, TextOutFillsItsCellWhenOpaqueAndMovesThePen) {
    SolidCells();
    const TSize extent = Canvas().TextExtent("OK");
    Canvas().TextOut(6, 7, "OK");
    EXPECT_EQ(RedBox(), Bounds(6, 7, extent.cx, extent.cy));
    // The pen moves right by the text's width and keeps its y: a text 14 wide drawn at x 6 leaves
    // it at (20, 7).
    EXPECT_EQ(Canvas().PenPos(), Point(6 + extent.cx, 7));
}

TEST_F(GraphicsText, ClearBrushOrTransparentModeLeavesTheBackground) {
    Canvas().Font().SetColor(clRed);
    Canvas().Brush().SetColor(clBlue);
    Canvas().Brush().SetStyle(bsClear);
    Canvas().TextOut(2, 2, "OK");
    EXPECT_TRUE(PixelsOf(clBlue).empty());

    // The mode set on the device stands until the brush changes again.
    Canvas().Brush().SetStyle(bsSolid);
    // Must follow the brush change above, since changing the brush puts the mode back to match its
    // style. The colour change below does just that: the lime background appears and the mode
    // reads OPAQUE.
    Canvas().SetBkMode(TRANSPARENT);
    TRect r = Rect(2, 15, 40, 30);
    Canvas().DrawText("OK", r, 0);
    EXPECT_TRUE(PixelsOf(clBlue).empty());
    Canvas().Brush().SetColor(clLime);
    Canvas().DrawText("OK", r, 0);
    EXPECT_FALSE(PixelsOf(clLime).empty());
    EXPECT_EQ(Canvas().BkMode(), OPAQUE);
}

TEST_F(GraphicsText, TextRectFillsTheRectangleAndClipsTheText) {
    SolidCells();
    Canvas().TextRect(Rect(3, 3, 9, 20), 3, 3, "Cancel Close");
    // The rectangle is 6 wide and 17 high. Solid red over all of it shows that the fill reaches
    // below the line of text and that the long text stops at x 9.
    EXPECT_EQ(RedBox(), Rect(3, 3, 9, 20));
}

TEST_F(GraphicsText, DrawsInTheTextColourResolvedWhenDrawn) {
    SolidCells();
    Canvas().Font().SetColor(clBtnText);
    Canvas().Brush().SetColor(clBtnText);
    // The system colour changes after the font and brush were given clBtnText but before anything
    // is drawn. Blue pixels therefore show that the colour is looked up at drawing time.
    SetSysColors({{COLOR_BTNTEXT, RGB(0, 0, 255)}});
    TRect r = Rect(0, 0, W, H);
    Canvas().DrawText("OK", r, 0);
    bool solid = false;
    EXPECT_EQ(BoxOf(clBlue, &solid), Bounds(0, 0, Canvas().TextWidth("OK"), LineHeight()));
    EXPECT_TRUE(solid);
}

} // namespace
