// The page frame below the strip on the three painting paths: the opening under the active tab
// to the column, the closed top edge, the partial repaint's rows, single and missing bevels,
// the dock background of a control without pages; and the tab sheet's own painting, its
// erase handling and its theme notice.
#include <string>
#include <vector>

#include "platform/base/Colors.h"
#include "platform/styles/Themes.h"
#include "tests/unit/controls_paint/PaintFixture.h"

namespace {

const TColor Shadow = ColorToRGB(clBtnShadow);
const TColor Light = ColorToRGB(clWindow);
const TColor Face = ColorToRGB(clBtnFace);
// The visual styles' tab pane: a border around a white face; the selected tab is white inside.
const TColor PaneBorder = RGB(137, 140, 149);
const TColor White = RGB(255, 255, 255);
constexpr TColor Marker = RGB(255, 0, 0);

struct TPoint3 {
    int X, Y;
    TColor Color;
};

void ExpectPixels(PaintFixture& f, const std::vector<TPoint3>& points) {
    for (const TPoint3& p : points)
        EXPECT_EQ(f.Screen(p.X, p.Y), p.Color) << "at " << p.X << ", " << p.Y;
}

// ---------------------------------------------------------------------------------------------
// The opening. "Free": one active tab from 30 to 90 and no strip button. "Under": the active tab
// from 100 to 160 on a control 192 wide whose "<" (shown because the strip starts at the second
// page) begins at 150. Outer bevel raised, inner lowered; the strip is 21 high, so the frame's
// top edge lies on rows 21 and 22.

struct TOpeningCase {
    const char* Name;
    TPaintPath Path;
    bool Under;
    std::vector<TPoint3> Pixels;
};

void PrintTo(const TOpeningCase& c, std::ostream* os) {
    *os << c.Name;
}

class FrameOpening : public PaintFixture, public ::testing::WithParamInterface<TOpeningCase> {};

TEST_P(FrameOpening, LeavesTheTopEdgeOpenUnderTheActiveTab) {
    const TOpeningCase& c = GetParam();
    UsePath(c.Path);
    tabs->SetBevelOuter(bvRaised);
    tabs->SetBevelInner(bvLowered);
    const int origin = c.Path == TPaintPath::ToolbarTheme ? 10 : 2;
    if (c.Under) {
        tabs->SetWidth(192);
        tabs->SetLeftMargin(100 - origin);
        AddPage("Before");
        TTBYTabSheet* active = AddPage("Active");
        tabs->SetFirstTab(active);
    } else {
        tabs->SetLeftMargin(30 - origin);
        AddPage("Active");
    }
    ShowAndPaint();
    ASSERT_EQ(tabs->TabHeight(), 21);
    ASSERT_EQ(tabs->ActiveLeft(), c.Under ? 100 : 30);
    ASSERT_EQ(tabs->ActiveRight(), c.Under ? 160 : 90);
    if (c.Under) {
        ASSERT_TRUE(tabs->ButtonLeft().Visible);
        ASSERT_EQ(tabs->ButtonLeft().Rect.Left, 150);
    }
    ExpectPixels(*this, c.Pixels);
}

// Closed, first open, last open, closed again; on rows 21 and 22 where bevel lines run.
std::vector<TPoint3> Bevelled(int first, int last, TColor open) {
    return {{first - 1, 21, Light},  {first, 21, open}, {last, 21, open}, {last + 1, 21, Light},
            {first - 1, 22, Shadow}, {first, 22, open}, {last, 22, open}, {last + 1, 22, Shadow}};
}

INSTANTIATE_TEST_SUITE_P(
    PaintPaths, FrameOpening,
    ::testing::Values(
        // Columns 29 to 90, where the fill shows.
        TOpeningCase{"ClassicFree", TPaintPath::Classic, false, Bevelled(29, 90, Face)},
        TOpeningCase{"ClassicUnder", TPaintPath::Classic, true, Bevelled(99, 150, Face)},
        TOpeningCase{"ToolbarFree", TPaintPath::ToolbarTheme, false,
                     Bevelled(28, 89, ProbeBackground)},
        TOpeningCase{"ToolbarUnder", TPaintPath::ToolbarTheme, true,
                     Bevelled(98, 149, ProbeBackground)},
        // The selected tab's bottom row shows where the pane's top edge is left out; its own
        // side edges have the pane's border colour.
        TOpeningCase{
            "VisualStylesFree",
            TPaintPath::VisualStyles,
            false,
            {{28, 21, PaneBorder}, {30, 21, White}, {89, 21, White}, {91, 21, PaneBorder}}},
        TOpeningCase{
            "VisualStylesUnder",
            TPaintPath::VisualStyles,
            true,
            {{98, 21, PaneBorder}, {100, 21, White}, {148, 21, White}, {149, 21, PaneBorder}}}),
    [](const auto& info) { return std::string(info.param.Name); });

class ClosedFrame : public PaintFixture, public ::testing::WithParamInterface<TPaintPath> {
protected:
    TColor TopEdge() const { return GetParam() == TPaintPath::VisualStyles ? PaneBorder : Light; }
};

TEST_P(ClosedFrame, WithoutAnActiveTabTheTopEdgeRunsAcross) {
    UsePath(GetParam());
    tabs->SetBevelOuter(bvRaised);
    TTBYTabSheet* hidden = AddPage("Hidden");
    AddPage("Shown");
    tabs->SetActiveTab(hidden);
    hidden->SetTabVisible(false);
    ShowAndPaint();
    ASSERT_EQ(tabs->ActiveRight(), 0);
    for (int x : {5, 40, 100, 300}) EXPECT_EQ(Screen(x, 21), TopEdge()) << "at " << x;
}

TEST_P(ClosedFrame, HidingTheStripMovesTheClosedEdgeToRowZero) {
    UsePath(GetParam());
    tabs->SetBevelOuter(bvRaised);
    AddPage("Active");
    ShowAndPaint();
    ASSERT_NE(tabs->ActiveRight(), 0);
    tabs->SetShowTabs(false);
    Run();
    for (int x : {5, 30, 100, 300}) EXPECT_EQ(Screen(x, 0), TopEdge()) << "at " << x;
}

INSTANTIATE_TEST_SUITE_P(PaintPaths, ClosedFrame, EveryPaintPath(), PaintPathTestName);

// ---------------------------------------------------------------------------------------------
// A partial repaint after the strip alone was redrawn: only the frame's top rows.

struct TPartialCase {
    const char* Name;
    TPaintPath Path;
    int Rows;    // painted from row 21 down
    TColor Edge; // the left edge's colour within those rows
};

void PrintTo(const TPartialCase& c, std::ostream* os) {
    *os << c.Name;
}

class PartialRows : public PaintFixture, public ::testing::WithParamInterface<TPartialCase> {};

TEST_P(PartialRows, RepaintOnlyTheTopRowsOfTheFrame) {
    const TPartialCase& c = GetParam();
    UsePath(c.Path);
    tabs->SetBevelOuter(bvRaised);
    tabs->SetBevelInner(bvLowered);
    AddPage("Active");
    ShowAndPaint();
    // Paint over everything of the frame that the page leaves visible.
    TCanvas& canvas = tabs->Canvas();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(Marker);
    canvas.FillRect(Rect(0, 21, tabs->Width(), tabs->Height()));
    tabs->DrawBody(true);
    Run();
    const int last = 21 + c.Rows - 1;
    EXPECT_EQ(Screen(0, last), c.Edge);
    EXPECT_EQ(Screen(0, last + 1), Marker);
    EXPECT_EQ(Screen(tabs->Width() - 1, last + 1), Marker);
    EXPECT_EQ(Screen(200, tabs->Height() - 1), Marker);
    EXPECT_NE(Screen(200, 21), Marker);
}

INSTANTIATE_TEST_SUITE_P(
    PaintPaths, PartialRows,
    ::testing::Values(TPartialCase{"Classic", TPaintPath::Classic, 3, Light},
                      TPartialCase{"ToolbarTheme", TPaintPath::ToolbarTheme, 3, Light},
                      TPartialCase{"VisualStyles", TPaintPath::VisualStyles, 2, PaneBorder}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------------------------
// Bevels of a control without pages and without its strip, so the frame area is the whole
// client area and nothing covers it.

struct TBevelFrameCase {
    const char* Name;
    TPaintPath Path;
    const char* Theme;
    TBevelCut Outer;
    TBevelCut Inner;
    TColor Row0, Row1, Column0, Column1; // at x 50 and at y 50
};

void PrintTo(const TBevelFrameCase& c, std::ostream* os) {
    *os << c.Name;
}

class FrameBevels : public PaintFixture, public ::testing::WithParamInterface<TBevelFrameCase> {};

TEST_P(FrameBevels, DrawTheOuterAndUnlessSingleTheInnerBevel) {
    const TBevelFrameCase& c = GetParam();
    UsePath(c.Path, c.Theme);
    tabs->SetThemedFrame(false);
    tabs->SetShowTabs(false);
    tabs->SetBevelOuter(c.Outer);
    tabs->SetBevelInner(c.Inner);
    ShowAndPaint();
    ASSERT_FALSE(tabs->TabsShown());
    const TColor light = ColorToRGB(ThemeInfo.LightColor);
    const TColor shadow = ColorToRGB(ThemeInfo.ShadowColor);
    auto resolve = [&](TColor want) {
        return want == clWindow ? light : want == clBtnShadow ? shadow : ColorToRGB(want);
    };
    EXPECT_EQ(Screen(50, 0), resolve(c.Row0));
    EXPECT_EQ(Screen(50, 1), resolve(c.Row1));
    EXPECT_EQ(Screen(0, 50), resolve(c.Column0));
    EXPECT_EQ(Screen(1, 50), resolve(c.Column1));
}

// clWindow and clBtnShadow stand for the theme record's light and shadow colours.
INSTANTIATE_TEST_SUITE_P(
    PaintKinds, FrameBevels,
    ::testing::Values(TBevelFrameCase{"ClassicBoth", TPaintPath::Classic, "Probe", bvRaised,
                                      bvLowered, clWindow, clBtnShadow, clWindow, clBtnShadow},
                      // No outer line; the inner bevel one pixel inside the edge.
                      TBevelFrameCase{"ClassicInnerOnly", TPaintPath::Classic, "Probe", bvNone,
                                      bvLowered, clBtnFace, clBtnShadow, clBtnFace, clBtnShadow},
                      TBevelFrameCase{"ToolbarBoth", TPaintPath::ToolbarTheme, "Probe", bvRaised,
                                      bvLowered, clWindow, clBtnShadow, clWindow, clBtnShadow},
                      TBevelFrameCase{"ToolbarSingleBevel", TPaintPath::ToolbarTheme, "Relifer",
                                      bvRaised, bvLowered, clWindow, ProbeBackground, clWindow,
                                      ProbeBackground}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PaintFixture, ThemeFramesReplaceTheBevelLines) {
    UsePath(TPaintPath::ToolbarTheme, "Tristan");
    tabs->SetBevelOuter(bvRaised);
    AddPage("Active");
    ShowAndPaint();
    const auto frames = Probe().Of("Frame");
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().R, Rect(0, 21, 400, 200));
    EXPECT_TRUE(frames.back().Info.Selected);
    // Right of the opening under the active tab (10 to 70), and down the left edge.
    EXPECT_EQ(Screen(100, 21), ProbeFrame);
    EXPECT_EQ(Screen(0, 100), ProbeFrame);
}

// Without pages the frame area shows the dock background the control would use; a page covers
// most of it otherwise, and the frame then takes the plain background.
struct TDockFrameCase {
    const char* Name;
    bool WithPage;
    TColor Expected;
};

void PrintTo(const TDockFrameCase& c, std::ostream* os) {
    *os << c.Name;
}

class FrameBackground : public PaintFixture,
                        public ::testing::WithParamInterface<TDockFrameCase> {};

TEST_P(FrameBackground, DockBackgroundOnlyWhileThereAreNoPages) {
    UsePath(TPaintPath::ToolbarTheme);
    Probe().DockMetric = true;
    tabs->SetThemedFrame(false);
    ASSERT_TRUE(tabs->UseDockBackground());
    if (GetParam().WithPage) AddPage("Page");
    ShowAndPaint();
    EXPECT_EQ(Screen(0, 100), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(PaintPages, FrameBackground,
                         ::testing::Values(TDockFrameCase{"NoPages", false, ProbeDock},
                                           TDockFrameCase{"OnePage", true, ProbeBackground}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PaintFixture, FrameOfAControlBeingDestroyedIsNotPainted) {
    AddPage("Page");
    ShowAndPaint();
    TCanvas& canvas = tabs->Canvas();
    canvas.Brush().SetColor(Marker);
    canvas.FillRect(Rect(0, 21, 400, 200));
    tabs->SetState(csDestroying);
    tabs->DrawBody(false);
    tabs->ClearState(csDestroying);
    Run();
    EXPECT_EQ(Screen(0, 100), Marker);
}

// ---------------------------------------------------------------------------------------------
// The tab sheet.

class SheetPaint : public PaintFixture, public ::testing::WithParamInterface<TPaintPath> {};

TEST_P(SheetPaint, FillsTheClientAreaForItsPath) {
    UsePath(GetParam());
    TTBYTabSheet* page = AddPage("Page");
    ShowAndPaint();
    const TPoint centre = form->ScreenToClient(page->ClientToScreen(Point(100, 80)));
    const TColor expected = GetParam() == TPaintPath::Classic        ? Face
                            : GetParam() == TPaintPath::ToolbarTheme ? ProbeBackground
                                                                     : White; // the pane
    EXPECT_EQ(Screen(centre.X, centre.Y), expected);
}

INSTANTIATE_TEST_SUITE_P(PaintPaths, SheetPaint, EveryPaintPath(), PaintPathTestName);

TEST_F(PaintFixture, SheetErasesNothing) {
    TTBYTabSheet* page = AddPage("Page");
    TBitmap bitmap(20, 20);
    bitmap.Canvas().SetPixels(5, 5, Marker);
    EXPECT_EQ(page->Perform(WM_ERASEBKGND, reinterpret_cast<std::uintptr_t>(&bitmap.Canvas())), 1);
    EXPECT_EQ(bitmap.Canvas().Pixels(5, 5), Marker);
}

TEST_F(PaintFixture, SheetActsOnTheThemeNoticeOnlyInItsSecondStep) {
    TTBYTabSheet* page = AddPage("Page");
    ShowAndPaint();
    const TPoint centre = form->ScreenToClient(page->ClientToScreen(Point(100, 80)));
    TCanvas& canvas = page->Canvas();
    canvas.Brush().SetColor(Marker);
    canvas.FillRect(page->ClientRect());
    Run();
    ThemeInfo = TTBYThemeInfo{};
    for (std::uintptr_t step :
         {TSC_BEFOREVIEWCHANGE, TSC_AFTERVIEWCHANGE, TSC_APPACTIVATE, TSC_APPDEACTIVATE})
        page->Perform(TBM_THEMECHANGE, step);
    Run();
    EXPECT_EQ(ThemeInfo.ThemeName, "");
    EXPECT_EQ(Screen(centre.X, centre.Y), Marker);

    page->Perform(TBM_THEMECHANGE, TSC_VIEWCHANGE);
    EXPECT_EQ(ThemeInfo.ThemeName, "Default");
    EXPECT_TRUE(ThemeInfo.NativeStyle);
    Run();
    EXPECT_EQ(Screen(centre.X, centre.Y), Face);
}

} // namespace
