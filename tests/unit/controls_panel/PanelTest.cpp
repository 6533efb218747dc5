// The panel's group-frame look on the three paths, its children's area, the Enabled rule for
// its children, its messages and the dock-background settings.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/styles/Themes.h"
#include "tests/unit/controls_panel/PanelTestKit.h"

namespace {

constexpr TColor Green = RGB(10, 200, 30);

// A panel that counts its paints.
class TCountingPanel : public TTBYPanel {
public:
    using TTBYPanel::TTBYPanel;
    // Tests compare this count before and after an action and don't use its absolute value,
    // because showing the form and setting bounds may already have painted the panel.
    int Paints = 0;

protected:
    void PaintContent() override {
        ++Paints;
        TTBYPanel::PaintContent();
    }
};

class PanelPaths : public PanelFixture, public ::testing::WithParamInterface<TPaintPath> {};

TEST_P(PanelPaths, SolidBackgroundFillsOnlyColourWithoutCaptionOrFrame) {
    UsePath(GetParam());
    TTBYPanel* panel = AddPanel(Rect(10, 10, 130, 70));
    panel->SetCaption("Caption");
    // Caption and both bevels are set on purpose, so that their absence from the bitmap comes from
    // SolidBackground and not from a panel that had nothing to draw.
    panel->SetBevelOuter(bvRaised);
    panel->SetBevelInner(bvLowered);
    panel->SetColor(Green);
    panel->SetSolidBackground(true);
    TBitmap bitmap;
    PaintInto(panel, bitmap);
    EXPECT_EQ(BitmapBounds(bitmap, Green), Rect(0, 0, 120, 60));
    // The bounding box above would also match if just the edge pixels were green. Checking all 120
    // x 60 pixels rules out a bevel line or caption glyph inside it.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x) ASSERT_EQ(PixelOf(bitmap, x, y), Green) << x << "," << y;
}

TEST_P(PanelPaths, EmptyCaptionWithoutBevelsDrawsNoLine) {
    const TPaintPath path = GetParam();
    UsePath(path);
    TTBYPanel* panel = AddPanel(Rect(0, 0, 50, 30));
    panel->SetBevelOuter(bvNone);
    panel->SetBevelInner(bvNone);
    panel->SetColor(Green);
    // With the themed frame on, visual styles draw a group box border even on a panel without
    // bevels, and the fill would then stop short of the edge. Turning it off lets one expectation,
    // the fill covering 50 x 30, hold on the three paths.
    panel->SetThemedFrame(false);
    TBitmap bitmap;
    PaintInto(panel, bitmap);
    // The toolbar theme's background replaces Color; the classic path fills Color; under
    // visual styles the fill is Color too, as it is not clBtnFace.
    const TColor expected = path == TPaintPath::ToolbarTheme ? ProbeBackground : Green;
    EXPECT_EQ(BitmapBounds(bitmap, expected), Rect(0, 0, 50, 30));
    // BitmapBounds gives an empty TRect when no pixel has the colour, so this says that the paint
    // left no part of the panel untouched.
    EXPECT_EQ(BitmapBounds(bitmap, Sentinel), TRect());
}

INSTANTIATE_TEST_SUITE_P(, PanelPaths, EveryPaintPath(), PaintPathTestName);

using PanelLook = PanelFixture;

TEST_F(PanelLook, VisualStylesFillOnlyAColourOtherThanButtonFaceAndAlwaysDrawTheGroupBox) {
    UsePath(TPaintPath::VisualStyles);
    TTBYPanel* panel = AddPanel(Rect(0, 0, 60, 40));
    panel->SetBevelOuter(bvNone);
    panel->SetBevelInner(bvNone);
    const TColor groupBorder = RGB(213, 223, 229);
    TBitmap bitmap;
    PaintInto(panel, bitmap);
    // clBtnFace: the erase has painted it, so the inside is left alone.
    EXPECT_EQ(PixelOf(bitmap, 30, 20), Sentinel);
    EXPECT_EQ(PixelOf(bitmap, 30, 0), groupBorder);
    EXPECT_EQ(PixelOf(bitmap, 0, 20), groupBorder);

    // White differs from clBtnFace, so now the paint itself must fill the inside. PaintInto resets
    // the bitmap to Sentinel first, so the white pixel can't be a remainder of the earlier paint.
    panel->SetColor(clWhite);
    PaintInto(panel, bitmap);
    EXPECT_EQ(PixelOf(bitmap, 30, 20), RGB(255, 255, 255));
    EXPECT_EQ(PixelOf(bitmap, 59, 20), groupBorder);
}

TEST_F(PanelLook, ToolbarThemeBackgroundCoversColour) {
    UsePath(TPaintPath::ToolbarTheme);
    TTBYPanel* panel = AddPanel(Rect(20, 30, 80, 60));
    panel->SetColor(Green);
    TBitmap bitmap;
    PaintInto(panel, bitmap);
    EXPECT_EQ(BitmapBounds(bitmap, Green), TRect());
    // An assertion that stops the test, because the next check indexes element 0 and would read
    // past the end of an empty record.
    ASSERT_EQ(Probe().Of("Background").size(), 1u);
    // On a form there is no themed ancestor: the panel's own client rectangle.
    EXPECT_EQ(Probe().Of("Background")[0].R, Rect(0, 0, 60, 30));
}

// One row for the bevel test: the painting path, the theme name whose settings apply, and whether
// a second bevel is expected inside the outer one.
struct TBevelCase {
    const char* Name;
    TPaintPath Path;
    const char* Theme;
    bool InnerDrawn;
};

class PanelBevels : public PanelFixture, public ::testing::WithParamInterface<TBevelCase> {};

TEST_P(PanelBevels, OuterRaisedAndInnerLoweredUnlessSingleBevel) {
    const TBevelCase& c = GetParam();
    UsePath(c.Path, c.Theme);
    TTBYPanel* panel = AddPanel(Rect(0, 0, 40, 30));
    panel->SetBevelOuter(bvRaised);
    panel->SetBevelInner(bvLowered);
    TBitmap bitmap;
    PaintInto(panel, bitmap);
    const TColor light = ColorToRGB(ThemeInfo.LightColor);
    const TColor shadow = ColorToRGB(ThemeInfo.ShadowColor);
    // Raised means light on the left and top, shadow on the right and bottom. The panel is 40 x
    // 30, so its last column is 39 and its last row 29. Each probe sits 5 pixels along its edge,
    // away from the corners where light and shadow meet.
    EXPECT_EQ(PixelOf(bitmap, 0, 5), light);
    EXPECT_EQ(PixelOf(bitmap, 5, 0), light);
    EXPECT_EQ(PixelOf(bitmap, 39, 5), shadow);
    EXPECT_EQ(PixelOf(bitmap, 5, 29), shadow);
    // The inner rectangle, a pixel inside: lowered, so shadow above and light below.
    const bool inner = PixelOf(bitmap, 1, 5) == shadow && PixelOf(bitmap, 5, 1) == shadow &&
                       PixelOf(bitmap, 38, 5) == light && PixelOf(bitmap, 5, 28) == light;
    // All four inner edges have to match for the bevel to count as drawn. With a single-bevel
    // theme the result must be false although BevelInner is set to bvLowered.
    EXPECT_EQ(inner, c.InnerDrawn);
    EXPECT_TRUE(Probe().Of("Frame").empty());
}

INSTANTIATE_TEST_SUITE_P(
    , PanelBevels,
    ::testing::Values(TBevelCase{"Classic", TPaintPath::Classic, "Default", true},
                      TBevelCase{"ToolbarLines", TPaintPath::ToolbarTheme, "Probe", true},
                      TBevelCase{"SingleBevel", TPaintPath::ToolbarTheme, "Relifer", false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PanelLook, ThemeThatPaintsFramesDrawsTheFrameInsteadOfBevels) {
    UsePath(TPaintPath::ToolbarTheme, "Tristan");
    TTBYPanel* panel = AddPanel(Rect(0, 0, 40, 30));
    panel->SetBevelInner(bvLowered);
    // Disabling the panel makes the Enabled flag in the recorded item info differ from that of an
    // ordinary panel, which shows that the state is handed on to the theme.
    panel->SetEnabled(false);
    TBitmap bitmap;
    PaintInto(panel, bitmap);
    const auto frames = Probe().Of("Frame");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].R, Rect(0, 0, 40, 30));
    EXPECT_EQ(frames[0].Info.ViewType, TVT_NORMALTOOLBAR);
    EXPECT_EQ(frames[0].Info.ItemOptions, IO_TOOLBARSTYLE | IO_APPACTIVE);
    EXPECT_FALSE(frames[0].Info.Enabled);
    EXPECT_TRUE(frames[0].Info.Pushed);
    EXPECT_FALSE(frames[0].Info.Selected);
    EXPECT_EQ(frames[0].Info.HoverKind, hkMouseHover);
    // Column 1 is where the inner lowered bevel would put its shadow line. Finding the plain
    // background there shows that the theme's frame replaced both bevels and was not drawn on top
    // of them.
    EXPECT_EQ(PixelOf(bitmap, 1, 5), ProbeBackground);

    // Without ThemedFrame the bevel lines come back.
    Probe().Calls.clear();
    panel->SetThemedFrame(false);
    PaintInto(panel, bitmap);
    // The record was emptied before this second paint, so an empty list speaks for the paint
    // without ThemedFrame alone and not for the earlier one.
    EXPECT_TRUE(Probe().Of("Frame").empty());
    EXPECT_EQ(PixelOf(bitmap, 0, 5), ColorToRGB(ThemeInfo.LightColor));
}

// The caption's rectangle, the gap it cuts into the frame, and the children's area below it.
TEST_F(PanelLook, CaptionCutsTheFrameAndMovesTheChildren) {
    TTBYPanel* panel = AddPanel(Rect(0, 0, 200, 100));
    panel->SetCaption("Group");
    auto* child = new TPanel(form);
    child->SetParent(panel);
    child->SetAlign(alClient);
    TCanvas measure;
    // The measuring canvas takes the panel's own font, so that the expected sizes are those the
    // panel gets when it lays out its caption.
    measure.Font().Assign(*panel->Font());
    const TSize text = measure.TextExtent("Group");
    const int h0 = measure.TextHeight("0");
    EXPECT_EQ(text.cy, 13);

    TBitmap bitmap;
    PaintInto(panel, bitmap);
    const TColor light = ColorToRGB(ThemeInfo.LightColor);
    // The top line runs through the middle of the caption: a text height of 13 gives row 6. The
    // rows above it, beside the caption, keep the panel's face colour.
    const int frameTop = text.cy / 2;
    EXPECT_EQ(PixelOf(bitmap, 7, frameTop), light);
    EXPECT_EQ(PixelOf(bitmap, text.cx + 16, frameTop), light);
    // The gap runs from column 8 up to, but not including, text.cx + 16. Columns 7 and text.cx +
    // 16, checked above, are the last light pixel before it and the first one after it.
    for (int x = 8; x < text.cx + 16; ++x)
        EXPECT_NE(PixelOf(bitmap, x, frameTop), light) << "column " << x;
    EXPECT_EQ(PixelOf(bitmap, 0, frameTop + 1), light);
    EXPECT_EQ(PixelOf(bitmap, 0, frameTop - 1), ColorToRGB(clBtnFace));
    // The text lies within the caption rectangle, centred in it.
    const TRect ink = BitmapBounds(bitmap, ThemeInfo.TextColor);
    const TRect c = Rect(8, 0, text.cx + 16, text.cy);
    EXPECT_EQ(IntersectRect(ink, c), ink);
    // The rectangle is 8 pixels wider than the text, about 4 on each side. Two pixels of
    // difference are allowed because the ink of the first and last letters need not fill their
    // full advance width.
    EXPECT_LE(std::abs((ink.Left - c.Left) - (c.Right - ink.Right)), 2);

    // The sides and the bottom are 2 pixels in, giving 198 and 98 in a 200 x 100 panel. The top
    // adds the height of a "0" to make room for the caption.
    EXPECT_EQ(child->BoundsRect(), Rect(2, h0 + 2, 198, 98));
    // The second bevel costs one more pixel on each side, so 2 becomes 3 and 198 becomes 197. No
    // Realign is called here: the setter has to move the aligned child itself.
    panel->SetBevelInner(bvLowered);
    EXPECT_EQ(child->BoundsRect(), Rect(3, h0 + 3, 197, 97));
    panel->SetCaption("");
    panel->Realign();
    EXPECT_EQ(child->BoundsRect(), Rect(3, 3, 197, 97));
}

TEST_F(PanelLook, DisabledCaptionIsALightCopyUpAndLeftUnderTheShadowInPlace) {
    TTBYPanel* panel = AddPanel(Rect(0, 0, 120, 40));
    panel->SetCaption("Settings");
    // Bevel lines use the same light and shadow colours as the disabled caption. Without this they
    // would enlarge the bounding boxes measured below.
    panel->SetBevelOuter(bvNone);
    TBitmap bitmap;
    PaintInto(panel, bitmap);
    const TRect enabledInk = BitmapBounds(bitmap, ThemeInfo.TextColor);
    // If nothing had been drawn in the text colour, the later comparison with the shadow's box
    // could match on two empty rectangles and prove nothing.
    ASSERT_FALSE(enabledInk.IsEmpty());

    panel->SetEnabled(false);
    PaintInto(panel, bitmap);
    EXPECT_EQ(BitmapBounds(bitmap, ThemeInfo.TextColor), TRect());
    const TRect shadow = BitmapBounds(bitmap, ThemeInfo.ShadowColor);
    const TRect light = BitmapBounds(bitmap, ThemeInfo.LightColor);
    EXPECT_EQ(shadow, enabledInk);
    // The light copy is compared by its left and top edges, which stick out by one pixel. Its
    // other edges can be hidden under the shadow copy painted over it.
    EXPECT_EQ(light.Left, shadow.Left - 1);
    EXPECT_EQ(light.Top, shadow.Top - 1);
}

TEST_F(PanelLook, EnabledGoesToChildrenWithTagZeroOrMoreAndThePanelWindowStaysUsable) {
    TTBYPanel* panel = AddPanel(Rect(0, 0, 300, 200));
    panel->SetCaption("Box");
    auto* follows = new TPanel(form);
    follows->SetParent(panel);
    follows->SetBounds(10, 20, 100, 50);
    auto* keeps = new TPanel(form);
    keeps->SetParent(panel);
    keeps->SetBounds(150, 20, 100, 50);
    // A negative Tag takes a child out of the panel's Enabled rule, so it keeps its own state
    // while the panel is switched off and on again.
    keeps->SetTag(-1);
    int keepsPresses = 0;
    keeps->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) { ++keepsPresses; });
    ShowAndPaint();

    panel->SetEnabled(false);
    EXPECT_FALSE(follows->Enabled());
    EXPECT_TRUE(keeps->Enabled());
    // Redrawn at once, children included: nothing waits for the next cycle.
    EXPECT_FALSE(HasInvalidWindows());
    // Run has not been called since SetEnabled, so the shadow colour must come from a paint made
    // inside the setter. The raised bevel's own shadow lies on the right and bottom edges, outside
    // this 60 x 16 area.
    EXPECT_FALSE(BoundsOf(panel, Rect(0, 0, 60, 16), ThemeInfo.ShadowColor).IsEmpty());
    // The panel's window is not disabled, so the kept child still gets the mouse.
    display->InjectMouseDown(form->SurfaceId(), 200, 40);
    // The panel sits at the form's origin, so (200, 40) falls within the kept child, which spans
    // 150 to 250 across and 20 to 70 down.
    display->InjectMouseUp(form->SurfaceId(), 200, 40);
    EXPECT_EQ(keepsPresses, 1);

    panel->SetEnabled(true);
    EXPECT_TRUE(follows->Enabled());
    EXPECT_TRUE(keeps->Enabled());
}

TEST_F(PanelLook, ThemeChangeActsOnlyOnItsSecondStep) {
    auto* panel = new TCountingPanel(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 50, 30);
    ShowAndPaint();
    for (std::uintptr_t step : {TSC_BEFOREVIEWCHANGE, TSC_AFTERVIEWCHANGE, TSC_APPACTIVATE}) {
        // A made-up name serves as a marker: it survives as long as the theme record is not read
        // again, and is overwritten as soon as it is.
        ThemeInfo.ThemeName = "stale";
        const int paints = panel->Paints;
        panel->Perform(TBM_THEMECHANGE, step);
        EXPECT_EQ(ThemeInfo.ThemeName, "stale") << step;
        EXPECT_EQ(panel->Paints, paints) << step;
        EXPECT_FALSE(HasInvalidWindows()) << step;
    }
    const int paints = panel->Paints;
    // The record still holds "stale" from the last pass of the loop, so finding "Default" proves a
    // reload. The count rises by exactly one without Run, so the repaint happens within the
    // message.
    panel->Perform(TBM_THEMECHANGE, TSC_VIEWCHANGE);
    EXPECT_EQ(ThemeInfo.ThemeName, "Default");
    EXPECT_EQ(panel->Paints, paints + 1);
}

TEST_F(PanelLook, EraseBackgroundPaintsOnlyUnderVisualStyles) {
    TTBYPanel* panel = AddPanel(Rect(0, 0, 20, 10));
    panel->SetColor(Green);
    for (TPaintPath path :
         {TPaintPath::Classic, TPaintPath::ToolbarTheme, TPaintPath::VisualStyles}) {
        UsePath(path);
        TBitmap bitmap(20, 10);
        // The bitmap is prepared by hand because PaintInto would send WM_PAINT, while this test
        // needs the erase message by itself.
        FillSolidRect(bitmap.Canvas(), Rect(0, 0, 20, 10), Sentinel);
        const auto result =
            panel->Perform(WM_ERASEBKGND, reinterpret_cast<std::uintptr_t>(&bitmap.Canvas()));
        // The message reports 1 on all three paths, which tells the sender that the background is
        // dealt with, even where no pixel was changed.
        EXPECT_EQ(result, 1) << PathName(path);
        EXPECT_EQ(PixelOf(bitmap, 10, 5), path == TPaintPath::VisualStyles ? Green : Sentinel)
            << PathName(path);
    }
}

TEST_F(PanelLook, SizeChangeCallsOnResizeOnceAndThenRepaints) {
    auto* panel = new TCountingPanel(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 50, 30);
    ShowAndPaint();
    std::vector<int> paintsSeen;
    panel->SetOnResize([&](TObject* sender) {
        EXPECT_EQ(sender, panel);
        paintsSeen.push_back(panel->Paints);
    });
    const int before = panel->Paints;
    panel->SetWidth(80);
    ASSERT_EQ(paintsSeen.size(), 1u);
    // The handler stored the paint count while it ran. Equality with the earlier count shows that
    // OnResize comes before the repaint, so a handler can still change what is about to be drawn.
    EXPECT_EQ(paintsSeen[0], before);
    EXPECT_GT(panel->Paints, before);

    // Without a handler the size change must still repaint, so the repaint may not depend on
    // OnResize being assigned.
    panel->SetOnResize(nullptr);
    const int again = panel->Paints;
    panel->SetHeight(40);
    EXPECT_GT(panel->Paints, again);
}

// ---------------------------------------------------------------------------------------------
// Dock background.

TEST_F(PanelLook, ParentDockBackgroundHoldsOnlyUnderAPanel) {
    auto* sheet = new TTBYTabSheet(form);
    sheet->SetParent(form);
    TTBYPanel* onSheet = AddPanel(Rect(0, 0, 40, 20), sheet);
    onSheet->SetParentDockBackground(true);
    EXPECT_FALSE(onSheet->ParentDockBackground());

    // This panel is owned by the form but has no parent, so there is no panel to follow and the
    // request is refused.
    auto* loose = new TTBYPanel(form);
    loose->SetParentDockBackground(true);
    EXPECT_FALSE(loose->ParentDockBackground());

    TTBYPanel* outer = AddPanel(Rect(0, 0, 200, 100));
    TTBYPanel* inner = AddPanel(Rect(5, 7, 60, 40), outer);
    // Following is already on for a nested panel, so it is switched off first. Otherwise setting
    // it to true would change nothing and the check would pass regardless.
    inner->SetParentDockBackground(false);
    inner->SetParentDockBackground(true);
    EXPECT_TRUE(inner->ParentDockBackground());
}

TEST_F(PanelLook, UseDockBackgroundThatDiffersFromTheParentPanelStopsFollowingIt) {
    TTBYPanel* outer = AddPanel(Rect(0, 0, 200, 100));
    TTBYPanel* inner = AddPanel(Rect(5, 7, 60, 40), outer);
    // The outer panel's value is false too, so this call agrees with the parent and following
    // stays on. The next call, with true, differs and ends it.
    inner->SetUseDockBackground(false);
    EXPECT_TRUE(inner->ParentDockBackground());
    inner->SetUseDockBackground(true);
    EXPECT_FALSE(inner->ParentDockBackground());
    EXPECT_TRUE(inner->UseDockBackground());

    // The same value as the parent keeps the following as it is.
    outer->SetUseDockBackground(true);
    inner->SetParentDockBackground(true);
    inner->SetUseDockBackground(true);
    EXPECT_TRUE(inner->ParentDockBackground());
}

TEST_F(PanelLook, ToolbarPaintFollowsTheParentPanelAndLinesUpWithTheOutermost) {
    UsePath(TPaintPath::ToolbarTheme);
    Probe().DockMetric = true;
    TTBYPanel* outer = AddPanel(Rect(0, 0, 200, 100));
    outer->SetBevelOuter(bvNone);
    TTBYPanel* inner = AddPanel(Rect(5, 7, 60, 40), outer);
    // Set directly on the parent, so the child has not been told.
    outer->SetUseDockBackground(true);
    // These two assertions fix the starting point: the child follows its parent but still holds
    // the old value, so a later true can come just from painting.
    ASSERT_FALSE(inner->UseDockBackground());
    ASSERT_TRUE(inner->ParentDockBackground());

    // Off the toolbar-theme path nothing is copied.
    UsePath(TPaintPath::Classic);
    TBitmap bitmap;
    PaintInto(inner, bitmap);
    EXPECT_FALSE(inner->UseDockBackground());

    UsePath(TPaintPath::ToolbarTheme);
    Probe().Calls.clear();
    PaintInto(inner, bitmap);
    // Painting on the toolbar-theme path has a side effect: a following panel copies its parent's
    // value into its own setting before it chooses the background.
    EXPECT_TRUE(inner->UseDockBackground());
    const auto docks = Probe().Of("Dock");
    ASSERT_EQ(docks.size(), 1u);
    // The dock is painted in the outer panel's 200 x 100 rectangle, seen from the child at (5, 7):
    // 0 - 5 and 0 - 7, then 200 - 5 and 100 - 7. A patterned background thus continues across both
    // panels without a seam.
    EXPECT_EQ(docks[0].R, Rect(-5, -7, 195, 93));
    EXPECT_EQ(PixelOf(bitmap, 30, 20), ProbeDock);

    // A theme without a dock background of its own gives the plain one.
    Probe().DockMetric = false;
    Probe().Calls.clear();
    PaintInto(inner, bitmap);
    EXPECT_TRUE(Probe().Of("Dock").empty());
    EXPECT_EQ(PixelOf(bitmap, 30, 20), ProbeBackground);
}

} // namespace
