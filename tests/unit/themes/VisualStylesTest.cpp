/*
 * Checks the visual-style drawing functions by painting on a bitmap and reading its pixels back.
 * The fixture starts a test with styles off and the bitmap full of the sentinel colour, so a pixel
 * that still holds it counts as unpainted. The tests that draw with a handle must first turn
 * styles on, as a class name gives none before that, and then pass the handle with a part and a
 * state. Drawing a parent's background takes a control instead of a handle, and its test leaves
 * styles off.
 */
#include <gtest/gtest.h>

#include "platform/graphics/ImageList.h"
#include "platform/windows/ExtCtrls.h"
#include "tests/unit/themes/ThemeTestKit.h"

namespace {

class VisualStylesTest : public ThemeStateFixture {
protected:
    void SetUp() override {
        ThemeStateFixture::SetUp();
        Fill(bitmap, Sentinel);
    }
    // Has to stay above canvas, whose initialiser uses it: members are built in the order of
    // declaration.
    TBitmap bitmap{120, 90};
    TCanvas& canvas = bitmap.Canvas();
};

TEST_F(VisualStylesTest, OffUntilTurnedOn) {
    EXPECT_FALSE(VisualStylesEnabled());
    EXPECT_EQ(OpenThemeData(0, "button"), nullptr);
    SetVisualStylesEnabled(true);
    EXPECT_TRUE(VisualStylesEnabled());
    EXPECT_NE(OpenThemeData(0, "button"), nullptr);
}

TEST_F(VisualStylesTest, ClassNames) {
    SetVisualStylesEnabled(true);
    const HTHEME button = OpenThemeData(0, "button");
    const HTHEME tab = OpenThemeData(0, "tab");
    const HTHEME progress = OpenThemeData(0, "progress");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(tab, nullptr);
    ASSERT_NE(progress, nullptr);
    EXPECT_NE(button, tab);
    EXPECT_NE(tab, progress);
    EXPECT_EQ(OpenThemeData(0, "BUTTON"), button);
    // A semicolon separates alternative names: this gives the handle of tab, though it comes
    // second and is written in another case.
    EXPECT_EQ(OpenThemeData(0, "Rebar;Tab"), tab);
    EXPECT_EQ(OpenThemeData(0, "toolbar"), nullptr);
    EXPECT_EQ(OpenThemeData(0, ""), nullptr);
    // Names are matched whole, so a trailing space is enough to miss.
    EXPECT_EQ(OpenThemeData(0, "button "), nullptr);
}

TEST_F(VisualStylesTest, ListenersHearEveryRealSwitch) {
    int calls = 0;
    const int id = AddVisualStyleListener([&] { ++calls; });
    // The fixture has already turned styles off, so this is no switch and the count stays 0.
    SetVisualStylesEnabled(false);
    EXPECT_EQ(calls, 0);
    SetVisualStylesEnabled(true);
    SetVisualStylesEnabled(true);
    SetVisualStylesEnabled(false);
    // Of the three calls above, the repeated one changes nothing: off to on, then on to off, makes
    // 2.
    EXPECT_EQ(calls, 2);
    // Needed for more than the check below: the callback refers to the local calls, and TearDown
    // switches the styles off after this body has returned.
    RemoveVisualStyleListener(id);
    SetVisualStylesEnabled(true);
    EXPECT_EQ(calls, 2);
}

struct TElement {
    const char* Class;
    int Part;
    int State;
};

const TElement Elements[] = {
    {"button", BP_PUSHBUTTON, PBS_NORMAL},
    {"button", BP_PUSHBUTTON, PBS_HOT},
    {"button", BP_PUSHBUTTON, PBS_PRESSED},
    {"button", BP_PUSHBUTTON, PBS_DISABLED},
    {"button", BP_PUSHBUTTON, PBS_DEFAULTED},
    {"button", BP_GROUPBOX, GBS_NORMAL},
    {"button", BP_GROUPBOX, GBS_DISABLED},
    {"tab", TABP_TABITEM, TIS_NORMAL},
    {"tab", TABP_TABITEM, TIS_HOT},
    {"tab", TABP_TABITEM, TIS_SELECTED},
    {"tab", TABP_TABITEM, TIS_DISABLED},
    {"tab", TABP_TOPTABITEM, TTIS_NORMAL},
    {"tab", TABP_TOPTABITEM, TTIS_HOT},
    {"tab", TABP_TOPTABITEM, TTIS_SELECTED},
    {"tab", TABP_TOPTABITEM, TTIS_DISABLED},
    {"tab", TABP_PANE, 1},
    {"progress", PP_BAR, 1},
    {"progress", PP_BARVERT, 1},
    {"progress", PP_CHUNK, 1},
    {"progress", PP_CHUNKVERT, 1},
};

// Each element covers its rectangle but for what it reports as transparent, and nothing else;
// with a clip rectangle it stays inside that too.
TEST_F(VisualStylesTest, ElementsPaintTheirRectangleAndReportTransparencyTruly) {
    SetVisualStylesEnabled(true);
    const TRect r = Rect(10, 10, 110, 80);
    // Reaches past r on the left and at the bottom, so neither rectangle alone sets the limits:
    // they share (10, 30) to (60, 80), 50 by 50 pixels.
    const TRect clip = Rect(0, 30, 60, 90);
    for (const TElement& e : Elements) {
        SCOPED_TRACE(std::string(e.Class) + " " + std::to_string(e.Part) + "/" +
                     std::to_string(e.State));
        const HTHEME theme = OpenThemeData(0, e.Class);
        Fill(bitmap, Sentinel);
        ASSERT_TRUE(DrawThemeBackground(theme, canvas, e.Part, e.State, r, nullptr));
        EXPECT_EQ(ChangedPixels(bitmap, r, false), 0);
        // r holds 100 * 70 = 7000 pixels; an opaque element has to change them all and leave 0
        // here.
        const int untouched = r.Width() * r.Height() - ChangedPixels(bitmap, r, true);
        if (IsThemeBackgroundPartiallyTransparent(theme, e.Part, e.State))
            EXPECT_GT(untouched, 0);
        else
            EXPECT_EQ(untouched, 0);

        // Without the refill, pixels of the unclipped drawing would count as painted outside the
        // clip.
        Fill(bitmap, Sentinel);
        ASSERT_TRUE(DrawThemeBackground(theme, canvas, e.Part, e.State, r, &clip));
        EXPECT_EQ(ChangedPixels(bitmap, IntersectRect(r, clip), false), 0);
        EXPECT_GT(ChangedPixels(bitmap, IntersectRect(r, clip), true), 0);
        // False stands for no clip region, so the clip of the drawing has not stayed on the
        // canvas.
        EXPECT_FALSE(canvas.GetClipRgn(*std::make_unique<TRegion>()));

        TRect content;
        ASSERT_TRUE(GetThemeBackgroundContentRect(theme, e.Part, e.State, r, content));
        // The intersection equals content only when content does not stick out of r.
        EXPECT_EQ(IntersectRect(content, r), content);
    }
}

TEST_F(VisualStylesTest, PartsAndStatesAClassDoesNotHave) {
    SetVisualStylesEnabled(true);
    const HTHEME button = OpenThemeData(0, "button");
    const HTHEME tab = OpenThemeData(0, "tab");
    const HTHEME progress = OpenThemeData(0, "progress");
    // A null handle, parts that the class lacks, and states just out of range: a push button has
    // five states in the table above, so 0 and 6 lie on either side of them.
    const struct {
        HTHEME Theme;
        int Part, State;
    } cases[] = {
        {nullptr, BP_PUSHBUTTON, PBS_NORMAL},
        {button, 2, 1},
        {button, BP_PUSHBUTTON, 0},
        {button, BP_PUSHBUTTON, 6},
        {button, BP_GROUPBOX, 3},
        {tab, 3, 1},
        {tab, TABP_TABITEM, 5},
        {tab, TABP_PANE, 2},
        {progress, 5, 1},
        {progress, PP_BAR, 2},
    };
    TRect content;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Part) + "/" + std::to_string(c.State));
        EXPECT_FALSE(
            DrawThemeBackground(c.Theme, canvas, c.Part, c.State, Rect(0, 0, 50, 50), nullptr));
        EXPECT_FALSE(
            DrawThemeText(c.Theme, canvas, c.Part, c.State, "x", 0, 0, Rect(0, 0, 50, 50)));
        EXPECT_FALSE(
            GetThemeBackgroundContentRect(c.Theme, c.Part, c.State, Rect(0, 0, 50, 50), content));
        EXPECT_FALSE(IsThemeBackgroundPartiallyTransparent(c.Theme, c.Part, c.State));
    }
    // The rectangle is the whole bitmap and nothing refills it in the loop, so this one check
    // covers every refused call.
    EXPECT_EQ(ChangedPixels(bitmap, Rect(0, 0, 120, 90), true), 0);
}

TEST_F(VisualStylesTest, PushButtonContentLiesInsideItsBorder) {
    SetVisualStylesEnabled(true);
    TRect content;
    ASSERT_TRUE(GetThemeBackgroundContentRect(OpenThemeData(0, "button"), BP_PUSHBUTTON, PBS_NORMAL,
                                              Rect(0, 0, 75, 23), content));
    // The border takes 3 pixels on each side: 75 - 3 = 72 and 23 - 3 = 20.
    EXPECT_EQ(content, Rect(3, 3, 72, 20));
}

TEST_F(VisualStylesTest, TextTakesTheStateColourAndLeavesTheFontAlone) {
    SetVisualStylesEnabled(true);
    const HTHEME button = OpenThemeData(0, "button");
    const TRect r = Rect(10, 10, 110, 80);
    // Large and bold, so that the strokes have solid pixels inside and not just blended edges.
    canvas.Font().SetHeight(-48);
    canvas.Font().SetStyle(TFontStyles{fsBold});
    canvas.Font().SetColor(clRed);
    canvas.Brush().SetColor(clLime);
    for (int state : {PBS_NORMAL, PBS_DISABLED}) {
        // White rather than the sentinel: black or grey text blended with it gives only greys, so
        // a red or lime pixel can come only from the font or the brush.
        Fill(bitmap, clWhite);
        canvas.Brush().SetColor(clLime);
        ASSERT_TRUE(DrawThemeText(button, canvas, BP_PUSHBUTTON, state, "WM", DT_CENTER, 0, r));
        // The text's solid pixels take the state's colour; antialiased edges may pass through
        // any grey, so only the disabled colour's presence is asked for.
        EXPECT_EQ(HasPixel(bitmap, r, RGB(0, 0, 0)), state == PBS_NORMAL);
        if (state == PBS_DISABLED) {
            EXPECT_TRUE(HasPixel(bitmap, r, RGB(131, 131, 131)));
        }
        EXPECT_FALSE(HasPixel(bitmap, r, clRed));
        EXPECT_FALSE(HasPixel(bitmap, r, clLime)); // transparently, whatever the brush
        EXPECT_EQ(canvas.Font().Color(), clRed);
    }
}

TEST_F(VisualStylesTest, IconInTheLookOfTheState) {
    SetVisualStylesEnabled(true);
    const HTHEME button = OpenThemeData(0, "button");
    TPngImageList images(nullptr);
    images.SetWidth(16);
    images.SetHeight(16);
    TBitmap dark(16, 16);
    Fill(dark, RGB(0, 0, 128));
    images.Add(dark);

    ASSERT_TRUE(
        DrawThemeIcon(button, canvas, BP_PUSHBUTTON, PBS_NORMAL, Rect(10, 10, 26, 26), images, 0));
    // The middle of the 16 by 16 rectangle, 10 + 8 both ways; the normal state keeps the picture's
    // colour.
    EXPECT_EQ(PixelOf(bitmap, 18, 18), RGB(0, 0, 128));
    EXPECT_EQ(ChangedPixels(bitmap, Rect(10, 10, 26, 26), false), 0);

    ASSERT_TRUE(DrawThemeIcon(button, canvas, BP_PUSHBUTTON, PBS_DISABLED, Rect(40, 10, 56, 26),
                              images, 0));
    EXPECT_NE(PixelOf(bitmap, 48, 18), RGB(0, 0, 128));
    // Together with the check above, this tells a changed picture from one that was not drawn at
    // all.
    EXPECT_NE(PixelOf(bitmap, 48, 18), Sentinel);

    // Clipped to its rectangle; an index beyond the list draws nothing.
    Fill(bitmap, Sentinel);
    // Only 4 by 2 pixels for a 16 by 16 picture, so unclipped drawing would show outside.
    ASSERT_TRUE(
        DrawThemeIcon(button, canvas, BP_PUSHBUTTON, PBS_NORMAL, Rect(10, 10, 14, 12), images, 0));
    EXPECT_EQ(ChangedPixels(bitmap, Rect(10, 10, 14, 12), false), 0);
    // The list holds one picture, so 1 is the first index past its end.
    EXPECT_FALSE(
        DrawThemeIcon(button, canvas, BP_PUSHBUTTON, PBS_NORMAL, Rect(60, 10, 76, 26), images, 1));
    EXPECT_EQ(ChangedPixels(bitmap, Rect(10, 10, 14, 12), false), 0);
}

// A parent that paints a red stripe down its left 15 columns over its green background.
class TStripedParent : public TCustomControl {
public:
    TStripedParent() : TCustomControl(nullptr) { SetColor(clLime); }

protected:
    // Works in the parent's own coordinates; the test relies on them being shifted to the child's.
    void PaintContent() override {
        Canvas().Brush().SetColor(clRed);
        Canvas().FillRect(Rect(0, 0, 15, Height()));
    }
};

TEST_F(VisualStylesTest, ParentBackgroundUnderAControl) {
    TStripedParent parent;
    parent.SetBounds(0, 0, 100, 100);
    TPanel child(nullptr);
    child.SetBounds(10, 5, 30, 20);
    child.SetParent(&parent);

    TBitmap under(30, 20);
    Fill(under, Sentinel);
    ASSERT_TRUE(DrawThemeParentBackground(&child, under.Canvas(), nullptr));
    // The child starts at the parent's column 10 and the stripe ends before 15, so the child's
    // columns 0 to 4 are red.
    for (int x = 0; x < 30; ++x) EXPECT_EQ(PixelOf(under, x, 10), x < 5 ? clRed : clLime) << x;

    Fill(under, Sentinel);
    // In the child's coordinates: column 20 is the parent's 30, well right of the stripe, so lime
    // is expected.
    const TRect bounds = Rect(20, 2, 25, 8);
    ASSERT_TRUE(DrawThemeParentBackground(&child, under.Canvas(), &bounds));
    EXPECT_EQ(ChangedPixels(under, bounds, false), 0);
    EXPECT_EQ(PixelOf(under, 22, 5), clLime);
    EXPECT_FALSE(under.Canvas().GetClipRgn(*std::make_unique<TRegion>()));

    // With no parent there is no background to draw, and the call reports that.
    child.SetParent(nullptr);
    EXPECT_FALSE(DrawThemeParentBackground(&child, under.Canvas(), nullptr));
}

} // namespace
