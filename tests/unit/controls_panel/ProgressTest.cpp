// The progress indicator: bar lengths and their rounding, the visual styles' snapping, the
// marquee's block, pacing and direction, and what a change of position draws.
#include <string>
#include <vector>

#include "platform/styles/Themes.h"
#include "tests/unit/controls_panel/PanelTestKit.h"

namespace {

constexpr TColor Trough = RGB(230, 230, 230);

class Progress : public PanelFixture {
public:
    // A horizontal (or vertical) indicator whose bar area is barWidth wide (or high): the
    // panel has no bevel on the classic and toolbar paths, so the bar area is 1 pixel in.
    TTBYPanel* MakeBar(int barExtent, int max, int pos, TTBYProgressMode mode = prHorizontal,
                       int inset = 1) {
        // The inset is needed on both sides: a bar area of 100 with an inset of 1 gives a panel of
        // 102.
        const int size = barExtent + 2 * inset;
        TTBYPanel* panel =
            AddPanel(mode == prHorizontal ? Rect(0, 0, size, 20) : Rect(0, 0, 20, size));
        panel->SetBevelOuter(bvNone);
        panel->SetProgressMode(mode);
        panel->SetProgressMax(max);
        panel->SetProgressPos(pos);
        return panel;
    }
    TRect Accent(TTBYPanel* panel) {
        PaintInto(panel, bitmap);
        return BitmapBounds(bitmap, ThemeInfo.AccentColor);
    }
    // The marquee block's offset from the bar area's left edge in a new frame.
    int NextBlockOffset(TTBYPanel* panel, int& width) {
        // The marquee skips a paint that comes less than 50 milliseconds after its last frame.
        // Without this step the bitmap would stay in Sentinel and no block would be found.
        display->AdvanceTime(50);
        const TRect block = Accent(panel);
        width = block.Width();
        // Takes off the one-pixel inset, so this fits bars made with MakeBar's default and without
        // a bevel.
        return block.Left - 1;
    }

    // Accent leaves its picture here, so a test can go on to check the background and frame of the
    // same paint.
    TBitmap bitmap;
};

struct TLengthCase {
    int BarWidth;
    int Max;
    int Pos;
    int Length;
};

class BarLengths : public Progress, public ::testing::WithParamInterface<TLengthCase> {};

TEST_P(BarLengths, ClassicBarRoundsHalvesToEvenAndClampsThePosition) {
    const TLengthCase& c = GetParam();
    TTBYPanel* panel = MakeBar(c.BarWidth, c.Max, c.Pos);
    const TRect bar = Accent(panel);
    if (c.Length == 0) {
        EXPECT_EQ(bar, TRect());
    } else {
        EXPECT_EQ(bar, Rect(1, 1, 1 + c.Length, 19));
    }
    // Background and frame are drawn in any case: nothing is left unpainted.
    EXPECT_EQ(BitmapBounds(bitmap, Sentinel), TRect());
    // Clamping affects the drawing and not the stored value: position 150 of 100 draws a full bar
    // of 100 pixels but still reads back as 150.
    EXPECT_EQ(panel->ProgressPos(), c.Pos);
}

INSTANTIATE_TEST_SUITE_P(, BarLengths,
                         ::testing::Values(TLengthCase{5, 2, 1, 2}, // 2.5 gives 2
                                           TLengthCase{7, 2, 1, 4}, // 3.5 gives 4
                                           TLengthCase{100, 0, 0, 0}, TLengthCase{100, 0, 5, 0},
                                           TLengthCase{100, 100, -5, 0},
                                           TLengthCase{100, 100, 150, 100},
                                           TLengthCase{3, 6, 1, 0})); // 0.5 gives 0

class SnappedLengths : public Progress, public ::testing::WithParamInterface<TLengthCase> {};

TEST_P(SnappedLengths, VisualStylesSnapToTensUntilFull) {
    UsePath(TPaintPath::VisualStyles);
    const TLengthCase& c = GetParam();
    // The visual styles' frame is thicker, so the bar area starts 3 pixels in.
    TTBYPanel* panel = MakeBar(c.BarWidth, c.Max, c.Pos, prHorizontal, 3);
    PaintInto(panel, bitmap);
    // The chunk is a gradient; count the columns of the middle row that are not trough.
    int length = 0;
    for (int x = 3; x < 3 + c.BarWidth; ++x)
        if (PixelOf(bitmap, x, 10) != Trough) ++length;
    // The length is rounded to whole tens, halves to even. 33 of 100 on 200 pixels is 66, or 6.6
    // tens, giving 70. A length of 15 is 1.5 tens and gives 20, and 25 is 2.5 tens and gives 20 as
    // well.
    EXPECT_EQ(length, c.Length);
}

INSTANTIATE_TEST_SUITE_P(
    , SnappedLengths,
    ::testing::Values(TLengthCase{200, 100, 33, 70}, TLengthCase{200, 100, 99, 200},
                      TLengthCase{200, 100, 100, 200}, TLengthCase{200, 200, 5, 0},
                      TLengthCase{200, 200, 15, 20}, TLengthCase{200, 200, 25, 20},
                      TLengthCase{200, 200, 35, 40}));

TEST_F(Progress, FullVerticalBarCoversTheBarAreaFromBottomToTop) {
    for (TPaintPath path : {TPaintPath::Classic, TPaintPath::ToolbarTheme}) {
        UsePath(path);
        TTBYPanel* panel = MakeBar(50, 10, 10, prVertical);
        panel->SetBevelOuter(bvLowered);
        // The panel is 52 high. The lowered bevel moves the bar area one pixel further in, so it
        // runs from 2 to 50 and is 48 high.
        EXPECT_EQ(Accent(panel), Rect(2, 2, 18, 50)) << PathName(path);
        panel->SetProgressPos(3);
        // 3 / 10 of 48 is 14.4: 14 rows up from the bottom.
        EXPECT_EQ(Accent(panel), Rect(2, 36, 18, 50)) << PathName(path);
        delete panel;
    }
}

TEST_F(Progress, ClassicFrameIsASunkenEdgeAroundButtonFace) {
    TTBYPanel* panel = MakeBar(20, 10, 0);
    // A raised bevel is asked for, yet the left edge is shadow and the right edge highlight: the
    // classic indicator draws its own sunken edge whatever the bevel says.
    panel->SetBevelOuter(bvRaised);
    PaintInto(panel, bitmap);
    EXPECT_EQ(PixelOf(bitmap, 0, 10), ColorToRGB(clBtnShadow));
    EXPECT_EQ(PixelOf(bitmap, 21, 10), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(BitmapBounds(bitmap, clBtnFace), Rect(1, 1, 21, 19));
}

TEST_F(Progress, ToolbarBackgroundIsNotTranslatedAndTheParentsDockFlagIsOnlyRead) {
    UsePath(TPaintPath::ToolbarTheme, "Tristan");
    Probe().DockMetric = true;
    TTBYPanel* outer = AddPanel(Rect(0, 0, 200, 100));
    outer->SetUseDockBackground(true);
    TTBYPanel* inner = AddPanel(Rect(5, 7, 60, 20), outer);
    inner->SetProgressMode(prHorizontal);
    inner->SetProgressMax(10);
    Probe().Calls.clear();
    PaintInto(inner, bitmap);
    ASSERT_EQ(Probe().Of("Dock").size(), 1u);
    // Unlike the group frame, which shifts the dock to its outermost panel, the indicator passes
    // its own 55 x 13 client rectangle starting at 0.
    EXPECT_EQ(Probe().Of("Dock")[0].R, Rect(0, 0, 55, 13));
    // The parent's setting decided the background, but it was not copied into this panel as the
    // group frame's paint would do.
    EXPECT_FALSE(inner->UseDockBackground());
    ASSERT_EQ(Probe().Of("Frame").size(), 1u);
    EXPECT_EQ(Probe().Of("Frame")[0].R, Rect(0, 0, 55, 13));
    EXPECT_TRUE(Probe().Of("Frame")[0].Info.Pushed);
}

// ---------------------------------------------------------------------------------------------
// The marquee.

TEST_F(Progress, MarqueeBlockStepsThroughSixteenPlacesAndBack) {
    TTBYPanel* panel = MakeBar(230, -1, 0);
    // A block of 40 in a bar of 230 leaves 190 pixels of travel, divided into 15 steps. Place 1 is
    // 190 / 15 = 12.67, rounded to 13; place 2 is 25.33, rounded to 25; place 15 is 190.
    const std::vector<int> offsets = {0,   13,  25,  38,  51,  63,  76,  89,
                                      101, 114, 127, 139, 152, 165, 177, 190};
    // 0 .. 15, then 14 .. 0, then 1 again: one frame at each end.
    std::vector<int> positions;
    for (int p = 0; p <= 15; ++p) positions.push_back(p);
    for (int p = 14; p >= 0; --p) positions.push_back(p);
    positions.push_back(1);
    for (size_t i = 0; i < positions.size(); ++i) {
        int width = 0;
        EXPECT_EQ(NextBlockOffset(panel, width), offsets[positions[i]]) << "frame " << i;
        EXPECT_EQ(width, 40) << "frame " << i;
    }
}

TEST_F(Progress, MarqueeBlockOfNarrowBars) {
    struct {
        int BarWidth;
        // A bar of 40 has a block of 10 and 30 pixels of travel, 2 for each step. In a bar of 10
        // the block fills the whole width, so it stays at 0.
        std::vector<int> Offsets;
    } cases[] = {{40, {0, 2, 4, 6}}, {10, {0, 0, 0}}};
    for (const auto& c : cases) {
        TTBYPanel* panel = MakeBar(c.BarWidth, -5, 0);
        for (size_t i = 0; i < c.Offsets.size(); ++i) {
            int width = 0;
            EXPECT_EQ(NextBlockOffset(panel, width), c.Offsets[i]) << c.BarWidth << " " << i;
            EXPECT_EQ(width, 10);
        }
        delete panel;
    }
}

TEST_F(Progress, MarqueeDrawsAtMostOneFramePerFiftyMilliseconds) {
    TTBYPanel* panel = MakeBar(230, -1, 0);
    // The first paint draws: the tick count of the last frame starts at 0.
    EXPECT_EQ(Accent(panel).Left, 1);
    display->AdvanceTime(49);
    PaintInto(panel, bitmap);
    // A paint that comes too early draws nothing at all, not even the background or the frame, so
    // the whole bitmap stays in Sentinel.
    EXPECT_EQ(BitmapBounds(bitmap, Sentinel), Rect(0, 0, 232, 20));
    // The skipped paint did not move the block on: the next frame shows position 1.
    display->AdvanceTime(1);
    EXPECT_EQ(Accent(panel).Left, 1 + 13);
}

TEST_F(Progress, MarqueeAdvancesWhenThePositionChanges) {
    TTBYPanel* panel = AddPanel(Rect(0, 0, 232, 20));
    panel->SetBevelOuter(bvNone);
    panel->SetProgressMode(prHorizontal);
    panel->SetProgressMax(-1);
    ShowAndPaint();
    // Showing the form has drawn the first frame at place 0, so the changes below start with place
    // 1.
    EXPECT_EQ(BoundsOf(panel, Rect(0, 0, 232, 20), ThemeInfo.AccentColor).Left, 1);
    const int offsets[] = {0, 13, 25, 38};
    for (int i = 1; i <= 3; ++i) {
        display->AdvanceTime(50);
        panel->SetProgressPos(i);
        EXPECT_EQ(BoundsOf(panel, Rect(0, 0, 232, 20), ThemeInfo.AccentColor),
                  Rect(1 + offsets[i], 1, 41 + offsets[i], 19));
    }
    // Within 50 milliseconds a change draws nothing.
    FillBack(Rect(0, 0, 232, 20), Sentinel);
    // No time has passed since the last frame. The new position is accepted, but the marquee's
    // pacing holds back the drawing.
    panel->SetProgressPos(4);
    EXPECT_EQ(BoundsOf(panel, Rect(0, 0, 232, 20), Sentinel), Rect(0, 0, 232, 20));
}

TEST_F(Progress, VerticalMarqueeFillsTheWholeBarAndKeepsItsPlace) {
    TTBYPanel* panel = MakeBar(232, -1, 0, prVertical);
    for (int i = 0; i < 3; ++i) {
        display->AdvanceTime(50);
        EXPECT_EQ(Accent(panel), Rect(1, 1, 19, 233));
    }
    // Back to lying down: the block has not moved meanwhile.
    panel->SetProgressMode(prHorizontal);
    // A width of 232 gives a bar area of 230 again, so the offsets 0 and 13 of the long marquee
    // test apply.
    panel->SetBounds(0, 0, 232, 20);
    int width = 0;
    EXPECT_EQ(NextBlockOffset(panel, width), 0);
    EXPECT_EQ(NextBlockOffset(panel, width), 13);
}

// ---------------------------------------------------------------------------------------------
// What a change draws.

TEST_F(Progress, GrowingBarDrawsOnlyTheNewBarAndShrinkingRedrawsAll) {
    TTBYPanel* panel = AddPanel(Rect(0, 0, 102, 20));
    panel->SetBevelOuter(bvNone);
    panel->SetProgressMode(prHorizontal);
    panel->SetProgressMax(100);
    panel->SetProgressPos(10);
    ShowAndPaint();
    const TColor accent = ColorToRGB(ThemeInfo.AccentColor);

    FillBack(Rect(0, 0, 102, 20), Sentinel);
    // Run is not called, so whatever appears in the back buffer was drawn directly by the setter.
    // Sentinel marks the parts it left alone.
    panel->SetProgressPos(20);
    EXPECT_EQ(BoundsOf(panel, Rect(0, 0, 102, 20), accent), Rect(1, 1, 21, 19));
    // Growing from 10 to 20 draws the bar alone. The trough at column 50 and the frame at the
    // corner were right already and are not touched.
    EXPECT_EQ(Back(50, 10), Sentinel);
    EXPECT_EQ(Back(0, 0), Sentinel);

    FillBack(Rect(0, 0, 102, 20), Sentinel);
    // A shorter bar has to uncover trough where the old bar was, so the background, frame and bar
    // are all drawn again.
    panel->SetProgressPos(10);
    EXPECT_EQ(BoundsOf(panel, Rect(0, 0, 102, 20), accent), Rect(1, 1, 11, 19));
    EXPECT_EQ(Back(50, 10), ColorToRGB(clBtnFace));
    EXPECT_EQ(BoundsOf(panel, Rect(0, 0, 102, 20), Sentinel), TRect());

    FillBack(Rect(0, 0, 102, 20), Sentinel);
    // Setting the position it already has draws nothing.
    panel->SetProgressPos(10);
    EXPECT_EQ(BoundsOf(panel, Rect(0, 0, 102, 20), Sentinel), Rect(0, 0, 102, 20));
}

TEST_F(Progress, WithoutAMaximumEveryChangeRedrawsAll) {
    TTBYPanel* panel = AddPanel(Rect(0, 0, 102, 20));
    panel->SetBevelOuter(bvNone);
    panel->SetProgressMode(prHorizontal);
    ShowAndPaint();
    FillBack(Rect(0, 0, 102, 20), Sentinel);
    // The position grows from 0 to 20, but with a maximum of 0 there is no bar to extend. The
    // whole indicator is redrawn with a bar of length 0.
    panel->SetProgressPos(20);
    EXPECT_EQ(BoundsOf(panel, Rect(0, 0, 102, 20), Sentinel), TRect());
    EXPECT_EQ(BoundsOf(panel, Rect(0, 0, 102, 20), ThemeInfo.AccentColor), TRect());
}

TEST_F(Progress, SettersInvalidateOnlyWhatTheyChange) {
    TTBYPanel* panel = AddPanel(Rect(0, 0, 102, 20));
    ShowAndPaint();
    // The panel is not in a progress mode yet, so a new maximum has no visible effect and asks for
    // no repaint. The same setter does ask for one at the end, once the mode is on.
    panel->SetProgressMax(50);
    EXPECT_FALSE(HasInvalidWindows());
    panel->SetProgressMode(prHorizontal);
    EXPECT_TRUE(HasInvalidWindows());
    // Clears the pending repaint. Otherwise the next check could not tell an old request from a
    // new one.
    Run();
    panel->SetProgressMode(prHorizontal);
    EXPECT_FALSE(HasInvalidWindows());
    panel->SetProgressMax(60);
    EXPECT_TRUE(HasInvalidWindows());
}

TEST_F(Progress, ModeChangeHidesTheCaptionButLeavesTheChildrenUntilRealigned) {
    TTBYPanel* panel = AddPanel(Rect(0, 0, 200, 60));
    panel->SetCaption("Downloads");
    auto* child = new TPanel(form);
    child->SetParent(panel);
    child->SetAlign(alClient);
    const TRect before = child->BoundsRect();
    // Confirms that the caption took room above the child. Without that, the later move up to 2
    // would show nothing.
    ASSERT_GT(before.Top, 2);
    panel->SetProgressMode(prHorizontal);
    PaintInto(panel, bitmap);
    EXPECT_EQ(BitmapBounds(bitmap, ThemeInfo.TextColor), TRect());
    EXPECT_EQ(child->BoundsRect(), before);
    panel->Realign();
    EXPECT_EQ(child->BoundsRect(), Rect(2, 2, 198, 58));
}

} // namespace
