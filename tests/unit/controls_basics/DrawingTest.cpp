/*
 * Checks the drawing and dock helpers of the themed controls in three ways: by pixels, by
 * rectangles and by the calls a recording theme logs. The pixel tests fill a small bitmap with
 * Sentinel, draw once and compare the whole bitmap with a map of expected colours, so a stray
 * pixel fails like a missing one. The dock tests build small trees of real controls through Make,
 * which keeps them until TearDown. BasicsFixture restores ThemeInfo and the current theme, so an
 * override of SetUp or TearDown has to call the base one too.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "BasicsTestKit.h"
#include "controls/TBYControls.h"

namespace {

constexpr TColor Light = RGB(250, 200, 0);
constexpr TColor Shadow = RGB(0, 60, 200);

// Plain bevel colours that differ from each other, the sentinel and black.
class DrawingFixture : public BasicsFixture {
protected:
    // The base runs first because it saves ThemeInfo; setting the two colours before that call
    // would make TearDown restore the test colours instead of the earlier ones.
    void SetUp() override {
        BasicsFixture::SetUp();
        ThemeInfo.LightColor = Light;
        ThemeInfo.ShadowColor = Shadow;
        Fill(bitmap, Sentinel);
    }

    // Every pixel of the bitmap against the expected ones; all others must be the sentinel.
    void ExpectPixels(const std::map<std::pair<int, int>, TColor>& expected) {
        // A coordinate without an entry in the map is expected to be Sentinel, so an empty map
        // asserts that nothing was drawn. EXPECT rather than ASSERT lets one run report each wrong
        // pixel, which shows the shape of a mistake.
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x) {
                auto it = expected.find({x, y});
                const TColor want = it == expected.end() ? Sentinel : it->second;
                EXPECT_EQ(PixelOf(bitmap, x, y), want) << "at (" << x << ", " << y << ")";
            }
    }

    // Larger than the figures drawn on it: the bevel covers columns 3 to 12 and rows 2 to 11,
    // which leaves sentinel pixels on all four sides to catch a line that runs too far.
    TBitmap bitmap{16, 14};
};

// First is the colour of the left and top sides, Second that of the right and bottom ones.
struct BevelCase {
    TBevelCut Kind;
    TColor First;
    TColor Second;
};

class BevelRectTest : public DrawingFixture, public ::testing::WithParamInterface<BevelCase> {};

TEST_P(BevelRectTest, OnePixelFrameWithTheSecondColourOnBothOffCorners) {
    const BevelCase& c = GetParam();
    // The rectangle (0, 0, 10, 10) moved to (3, 2), so nothing can lean on the bitmap's edge.
    EXPECT_TRUE(DrawBevelRect(bitmap.Canvas(), Rect(3, 2, 13, 12), c.Kind));
    std::map<std::pair<int, int>, TColor> expected;
    // The four loops share no pixel, so their order does not matter: 8 + 9 + 9 + 10 = 36 pixels,
    // the whole border of a 10 by 10 square. The left side starts at row 3 and ends at row 10, and
    // the top ends at column 11, which leaves the corners (12, 2) and (3, 11) to the second
    // colour.
    for (int y = 1; y <= 8; ++y) expected[{3 + 0, 2 + y}] = c.First;
    for (int x = 0; x <= 8; ++x) expected[{3 + x, 2 + 0}] = c.First;
    for (int y = 0; y <= 8; ++y) expected[{3 + 9, 2 + y}] = c.Second;
    for (int x = 0; x <= 9; ++x) expected[{3 + x, 2 + 9}] = c.Second;
    ExpectPixels(expected);
}

// Lowered is raised with the two colours exchanged; bvSpace uses the shadow colour for all four
// sides.
INSTANTIATE_TEST_SUITE_P(Kinds, BevelRectTest,
                         ::testing::Values(BevelCase{bvRaised, Light, Shadow},
                                           BevelCase{bvLowered, Shadow, Light},
                                           BevelCase{bvSpace, Shadow, Shadow}));

TEST_F(DrawingFixture, BevelRectOfNoKindDrawsNothing) {
    // The result tells the caller whether a frame was drawn: false here, true for the kinds in the
    // table above.
    EXPECT_FALSE(DrawBevelRect(bitmap.Canvas(), Rect(3, 2, 13, 12), bvNone));
    ExpectPixels({});
}

// First colours the left edge, its cut corner and the top. Second colours the right edge, or the
// line just inside it when DarkRightEdge makes the edge itself black.
struct TabOutlineCase {
    TBevelCut Kind;
    bool DarkRightEdge;
    TColor First;
    TColor Second;
};

class TabOutlineTest : public DrawingFixture,
                       public ::testing::WithParamInterface<TabOutlineCase> {};

TEST_P(TabOutlineTest, CutCornersNoBottomAndTheRightEdgeOnePastTheRectangle) {
    const TabOutlineCase& c = GetParam();
    // (L, T, R, B) = (2, 2, 8, 7).
    DrawTabOutline(bitmap.Canvas(), Rect(2, 2, 8, 7), c.Kind, c.DarkRightEdge);
    // The dark edge takes over column 8 and the cut corner at (7, 3); the second colour then moves
    // one column inwards.
    const TColor outer = c.DarkRightEdge ? clBlack : c.Second;
    std::map<std::pair<int, int>, TColor> expected;
    // Left edge from the row B itself up to T + 3, the cut corner, then the top.
    for (int y = 7; y >= 5; --y) expected[{2, y}] = c.First;
    // The corner is cut by two diagonal steps, (2, 4) and (3, 3), so the points (2, 2), (3, 2) and
    // (2, 3) have to stay sentinel.
    expected[{2, 4}] = c.First;
    expected[{3, 3}] = c.First;
    for (int x = 4; x <= 6; ++x) expected[{x, 2}] = c.First;
    // The right cut corner and the right edge on column R, down to B - 1.
    expected[{7, 3}] = outer;
    for (int y = 4; y <= 6; ++y) expected[{8, y}] = outer;
    // The inner line covers rows 4 to 7 on column 7, so it reaches row B, while the black edge
    // beside it stops one row higher, at 6.
    if (c.DarkRightEdge)
        for (int y = 7; y >= 4; --y) expected[{7, y}] = c.Second;
    // Columns 3 to 6 of row 7 have no entry in either variant, which is how the open bottom is
    // checked.
    ExpectPixels(expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TabOutlineTest,
                         ::testing::Values(TabOutlineCase{bvRaised, true, Light, Shadow},
                                           TabOutlineCase{bvRaised, false, Light, Shadow},
                                           TabOutlineCase{bvLowered, false, Shadow, Light},
                                           // No kind still draws, in the shadow colour.
                                           TabOutlineCase{bvNone, false, Shadow, Shadow}));

// ---------------------------------------------------------------------------------------------
// The ancestor translation.

class DockRectTest : public BasicsFixture {
protected:
    // Controls are destroyed in reverse order of creation, which puts children first because Make
    // needs the parent to exist already. They go before the base restores the theme, and the
    // vector is left holding null pointers only.
    void TearDown() override {
        // Children first.
        for (auto it = owned.rbegin(); it != owned.rend(); ++it) it->reset();
        BasicsFixture::TearDown();
    }
    // The control gets no owner component, so the vector is what deletes it. The raw pointer
    // returned is for use within the test and dangles after TearDown; callers must not delete it.
    template <class T> T* Make(TWinControl* parent, int left, int top, int width, int height) {
        auto control = std::make_unique<T>(nullptr);
        T* raw = control.get();
        raw->SetBounds(left, top, width, height);
        if (parent) raw->SetParent(parent);
        owned.push_back(std::unique_ptr<TWinControl>(control.release()));
        return raw;
    }

    std::vector<std::unique_ptr<TWinControl>> owned;
};

TEST_F(DockRectTest, PanelOnATabSheetGetsTheSheetsClientRectInItsOwnCoordinates) {
    auto* tabs = Make<TTBYTabControl>(nullptr, 0, 0, 300, 200);
    auto* sheet = Make<TTBYTabSheet>(nullptr, 0, 0, 10, 10);
    sheet->SetTabControl(tabs);
    // The control lays its pages out itself: size it so that the page gets 200 by 100.
    const TRect page = sheet->ClientRect();
    // Corrects the size by the difference measured on the first layout. If the page came out 292
    // by 170, the control would become 300 - 92 = 208 wide and 200 - 70 = 130 high. This relies on
    // the space around the page not changing with the size, which the ASSERT below confirms.
    tabs->SetBounds(0, 0, 300 - (page.Width() - 200), 200 - (page.Height() - 100));
    ASSERT_EQ(sheet->ClientRect(), Rect(0, 0, 200, 100));
    auto* panel = Make<TTBYPanel>(sheet, 5, 7, 50, 40);
    // Starts with values that are not the answer, so a call that returned true without writing the
    // rectangle would be noticed.
    TRect r = Rect(1, 2, 3, 4);
    EXPECT_TRUE(GetDockRect(panel, r, panel->Left(), panel->Top()));
    // The sheet's (0, 0, 200, 100) seen from a panel at (5, 7): 5 is taken from each horizontal
    // value and 7 from each vertical one.
    EXPECT_EQ(r, Rect(-5, -7, 195, 93));
}

TEST_F(DockRectTest, NestedPanelsReachTheOutermostOne) {
    // Its own position, 30 and 40, must not enter the result; only the offsets of the panels
    // inside it count.
    auto* outer = Make<TTBYPanel>(nullptr, 30, 40, 200, 100);
    auto* middle = Make<TTBYPanel>(outer, 10, 20, 120, 70);
    auto* inner = Make<TTBYPanel>(middle, 5, 7, 50, 40);
    TRect r;
    EXPECT_TRUE(GetDockRect(inner, r, inner->Left(), inner->Top()));
    // The outer panel's client area, moved by both offsets on the way up.
    EXPECT_EQ(r, Rect(-15, -27, 185, 73));
}

TEST_F(DockRectTest, ParentsOtherThanPanelsAndSheetsEndTheChain) {
    auto* plain = Make<TPanel>(nullptr, 0, 0, 200, 100);
    auto* onPlain = Make<TTBYPanel>(plain, 5, 7, 50, 40);
    auto* tabs = Make<TTBYTabControl>(nullptr, 0, 0, 200, 100);
    auto* onTabs = Make<TTBYPanel>(tabs, 5, 7, 50, 40);
    auto* orphan = Make<TTBYPanel>(nullptr, 5, 7, 50, 40);
    for (TWinControl* control :
         {static_cast<TWinControl*>(onPlain), static_cast<TWinControl*>(onTabs),
          static_cast<TWinControl*>(orphan)}) {
        TRect r = Rect(1, 2, 3, 4);
        // On failure the caller's rectangle has to come back unchanged, not emptied.
        EXPECT_FALSE(GetDockRect(control, r, control->Left(), control->Top()));
        EXPECT_EQ(r, Rect(1, 2, 3, 4));
    }
    // A panel on a panel on a tab control: the inner one's chain stops at the outer panel.
    auto* first = Make<TTBYPanel>(tabs, 3, 4, 80, 60);
    auto* second = Make<TTBYPanel>(first, 5, 7, 50, 40);
    TRect r;
    EXPECT_TRUE(GetDockRect(second, r, second->Left(), second->Top()));
    // The area is that of the 80 by 60 panel, not of the tab control: (0, 0, 80, 60) moved by -5
    // and -7.
    EXPECT_EQ(r, Rect(-5, -7, 75, 53));
}

// ---------------------------------------------------------------------------------------------
// The item-info record.

struct ItemInfoCase {
    // The five flags are the inputs and the last three fields the expected results. In the table
    // ViewType and ItemOptions follow ButtonView alone, 0x1200 with 0 or 0x1001 with 0x21, and
    // HoverKind is 2 when Hot is set, even for a disabled item, and 0 otherwise.
    const char* Caller;
    bool Enabled, Pushed, Selected, Hot, ButtonView;
    int ViewType, ItemOptions;
    std::uint8_t HoverKind;
};

// GoogleTest finds this by argument-dependent lookup and names the case in a failure message
// instead of dumping the bytes of the struct.
void PrintTo(const ItemInfoCase& c, std::ostream* os) {
    *os << c.Caller;
}

class ItemInfoTest : public ::testing::TestWithParam<ItemInfoCase> {};

TEST_P(ItemInfoTest, FillsTheFieldsTheControlsUseAndClearsTheRest) {
    const ItemInfoCase& c = GetParam();
    TTBXItemInfo info;
    // Left over from an earlier use: InitItemInfo must not keep any of it.
    info.IsVertical = true;
    info.IsPopupParent = true;
    // Preset to true so that the cases that pass false show these fields being overwritten, not
    // merely left alone.
    info.Pushed = true;
    info.Selected = true;
    info.HoverKind = hkKeyboardHover;
    InitItemInfo(info, c.Enabled, c.Pushed, c.Selected, c.Hot, c.ButtonView);
    EXPECT_EQ(info.ViewType, c.ViewType);
    EXPECT_EQ(info.ItemOptions, c.ItemOptions);
    EXPECT_EQ(info.Enabled, c.Enabled);
    EXPECT_EQ(info.Pushed, c.Pushed);
    EXPECT_EQ(info.HoverKind, c.HoverKind);
    EXPECT_EQ(info.Selected, c.Selected);
    EXPECT_FALSE(info.IsVertical);
    EXPECT_FALSE(info.IsPopupParent);
}

INSTANTIATE_TEST_SUITE_P(
    Callers, ItemInfoTest,
    ::testing::Values(
        ItemInfoCase{"panel frame", false, true, false, true, false, 0x1001, 0x21, 2},
        ItemInfoCase{"strip button", true, true, false, true, true, 0x1200, 0, 2},
        ItemInfoCase{"idle strip button", true, false, false, false, true, 0x1200, 0, 0},
        ItemInfoCase{"separator", true, true, false, false, false, 0x1001, 0x21, 0},
        ItemInfoCase{"active tab frame", true, false, true, false, false, 0x1001, 0x21, 0}));

// ---------------------------------------------------------------------------------------------
// The dock-background rule.

TEST_F(DockRectTest, EffectiveDockBackgroundFollowsOnlyATTBYPanelParent) {
    auto* dockPanel = Make<TTBYPanel>(nullptr, 0, 0, 200, 100);
    dockPanel->SetUseDockBackground(true);
    auto* plain = Make<TPanel>(nullptr, 0, 0, 200, 100);
    auto* onPanel = Make<TTBYPanel>(dockPanel, 0, 0, 10, 10);
    auto* onPlain = Make<TTBYPanel>(plain, 0, 0, 10, 10);
    auto* orphan = Make<TTBYPanel>(nullptr, 0, 0, 10, 10);
    // With the second argument true, the setting of a TTBYPanel parent decides, whatever the third
    // argument says. Under another parent, or none, the third argument is the answer.
    EXPECT_TRUE(EffectiveDockBackground(onPanel, true, false));
    EXPECT_FALSE(EffectiveDockBackground(onPanel, false, false));
    EXPECT_FALSE(EffectiveDockBackground(onPlain, true, false));
    EXPECT_TRUE(EffectiveDockBackground(onPlain, true, true));
    EXPECT_TRUE(EffectiveDockBackground(orphan, true, true));
    // The reverse check: the parent now says no, and that wins over a third argument of true.
    dockPanel->SetUseDockBackground(false);
    EXPECT_FALSE(EffectiveDockBackground(onPanel, true, true));
}

struct DockRuleCase {
    bool Metric;
    bool UseDock;
    bool Dock; // the dock painting, else the plain background
};

class DockRuleTest : public BasicsFixture, public ::testing::WithParamInterface<DockRuleCase> {};

TEST_P(DockRuleTest, DockPaintingOnlyWhenTheThemeHasADockAndTheControlWantsIt) {
    const DockRuleCase& c = GetParam();
    SelectTheme("Recording");
    TRecordingTheme::DockMetric() = c.Metric;
    // Cleared after the theme is selected, so that calls made while switching themes cannot appear
    // in the comparison.
    TRecordingTheme::Log().clear();
    TBitmap bitmap(20, 20);
    PaintDockBackground(bitmap.Canvas(), Rect(-5, -7, 195, 93), c.UseDock);
    const std::vector<std::string> dock{"Metric 5", "Dock (-5,-7,195,93)(-5,-7,195,93) 1"};
    // The theme is asked for its metric even when the control does not want the dock. The colour
    // is the recording theme's answer RGB(10, 20, 30) printed with blue in the high byte: 30, 20,
    // 10 is 1E, 14, 0A. So this line also proves that the colour asked for is the one passed on.
    const std::vector<std::string> plain{
        "Metric 5", "ViewColor $1001",
        "Background (-5,-7,195,93)(-5,-7,195,93)(-5,-7,195,93) $1E140A opaque $1001"};
    EXPECT_EQ(TRecordingTheme::Log(), c.Dock ? dock : plain);
}

INSTANTIATE_TEST_SUITE_P(Answers, DockRuleTest,
                         ::testing::Values(DockRuleCase{true, true, true},
                                           DockRuleCase{true, false, false},
                                           DockRuleCase{false, true, false}));

// ---------------------------------------------------------------------------------------------
// The panel's dock-background settings.

TEST_F(DockRectTest, ParentDockBackgroundHoldsOnlyUnderATTBYPanel) {
    auto* dockPanel = Make<TTBYPanel>(nullptr, 0, 0, 200, 100);
    auto* onPanel = Make<TTBYPanel>(dockPanel, 0, 0, 10, 10);
    auto* tabs = Make<TTBYTabControl>(nullptr, 0, 0, 200, 100);
    auto* sheet = Make<TTBYTabSheet>(nullptr, 0, 0, 200, 100);
    sheet->SetTabControl(tabs);
    // A tab sheet does not count as a parent to follow here, although GetDockRect does look
    // through it.
    auto* onSheet = Make<TTBYPanel>(sheet, 0, 0, 10, 10);
    auto* orphan = Make<TTBYPanel>(nullptr, 0, 0, 10, 10);
    EXPECT_TRUE(orphan->ParentDockBackground()); // as constructed
    for (TTBYPanel* panel : {onSheet, orphan}) {
        panel->SetParentDockBackground(true);
        EXPECT_FALSE(panel->ParentDockBackground());
    }
    // Turned off first, so the true read below comes from the second call and not from the
    // constructor.
    onPanel->SetParentDockBackground(false);
    onPanel->SetParentDockBackground(true);
    EXPECT_TRUE(onPanel->ParentDockBackground());
}

TEST_F(DockRectTest, UseDockBackgroundOtherThanTheParentPanelsStopsFollowingIt) {
    // The new value is compared with the parent's: false equals it and keeps the link, true
    // differs and cuts it.
    auto* dockPanel = Make<TTBYPanel>(nullptr, 0, 0, 200, 100); // UseDockBackground False
    auto* child = Make<TTBYPanel>(dockPanel, 0, 0, 10, 10);
    child->SetUseDockBackground(false); // what the parent has: still following
    EXPECT_TRUE(child->ParentDockBackground());
    EXPECT_FALSE(child->UseDockBackground());
    child->SetUseDockBackground(true);
    EXPECT_FALSE(child->ParentDockBackground());
    EXPECT_TRUE(child->UseDockBackground());
}

TEST(ThemedControlClasses, RegistrationMakesThePanelCreatableByName) {
    RegisterThemedControlClasses();
    const TClassInfo* cls = FindClass("TTBYPanel");
    // Both ASSERTs guard what follows: a null class record or an empty factory would otherwise be
    // used on the next line.
    ASSERT_NE(cls, nullptr);
    ASSERT_TRUE(cls->Create);
    // Created without an owner, so the unique_ptr is free to delete it.
    std::unique_ptr<TComponent> panel(cls->Create(nullptr));
    EXPECT_NE(dynamic_cast<TTBYPanel*>(panel.get()), nullptr);
}

} // namespace
