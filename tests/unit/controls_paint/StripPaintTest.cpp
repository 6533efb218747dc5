// The tab strip's painting: the layout state a pass leaves (overflow, the strip buttons, the
// active tab's place), the tab looks on exact pixels, the two bitmaps' reuse, rebuild and
// failure rules, the strip buttons' captions, and what the toolbar theme is asked to paint.
#include <cairo.h>

#include <string>
#include <vector>

#include "platform/base/Colors.h"
#include "platform/graphics/ImageList.h"
#include "platform/styles/Themes.h"
#include "tests/unit/controls_paint/PaintFixture.h"

namespace {

const TColor Shadow = ColorToRGB(clBtnShadow);
const TColor Light = ColorToRGB(clWindow);
const TColor Face = ColorToRGB(clBtnFace);
const TColor Black = RGB(0, 0, 0);

// The ink of a caption drawn alone on a plain ground with the font, in the rectangle.
TRect ReferenceInk(const TFont& font, const std::string& text, TRect rect, std::uint32_t flags,
                   int width, int height) {
    TBitmap bitmap(width, height);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(Rect(0, 0, width, height));
    canvas.Font().Assign(font);
    canvas.Font().SetColor(clBlack);
    canvas.Brush().SetStyle(bsClear);
    canvas.DrawText(text, rect, flags);
    return InkBounds(canvas, Rect(0, 0, width, height), clBtnFace);
}

TCustomImageList* MakeImages(TComponent* owner, int count) {
    auto* images = new TCustomImageList(owner);
    for (int i = 0; i < count; ++i) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 0.1 * i, 0.4, 0.8);
        cairo_paint(cr);
        cairo_destroy(cr);
        images->Add(s);
        cairo_surface_destroy(s);
    }
    return images;
}

// ---------------------------------------------------------------------------------------------
// The layout state of a pass, on the classic path: tabs 60 wide from x = 2, strip limit
// Width - 2; without the close button ">" starts at Width - 22 and "<" at Width - 42.

struct TStripCase {
    const char* Name;
    int Width;
    int Pages;
    std::vector<int> Hidden;
    int First;  // index of FirstTab, -1 to leave it
    int Active; // index of the active page, -1 for none
    bool Close;
    int Passes; // passes of DrawTabs at the end
    int Widen;  // when not 0: start with tabs 20 wide, then widen them to this, which is a pass
    std::vector<bool> Showing;
    bool LeftEnabled;
    bool RightEnabled;
    bool ScrollVisible;
    int ActiveLeft;
    int ActiveRight;
};

void PrintTo(const TStripCase& c, std::ostream* os) {
    *os << c.Name;
}

class StripState : public PaintFixture, public ::testing::WithParamInterface<TStripCase> {};

TEST_P(StripState, PassLeavesOverflowButtonsAndActiveTab) {
    const TStripCase& c = GetParam();
    tabs->SetWidth(c.Width);
    tabs->SetShowCloseButton(c.Close);
    if (c.Widen) tabs->SetMinTabWidth(20);
    std::vector<TTBYTabSheet*> pages;
    for (int i = 0; i < c.Pages; ++i) pages.push_back(AddPage("Page " + std::to_string(i)));
    for (int i : c.Hidden) pages[i]->SetTabVisible(false);
    if (c.Active >= 0) tabs->SetActiveTab(pages[c.Active]);
    if (c.First >= 0) tabs->SetFirstTab(pages[c.First]);
    ASSERT_TRUE(tabs->TabsShown());
    tabs->PrepareBitmaps();
    if (c.Widen) tabs->SetMinTabWidth(c.Widen);
    for (int pass = 0; pass < c.Passes; ++pass) tabs->DrawTabs();

    std::vector<bool> showing;
    for (TTBYTabSheet* page : pages) showing.push_back(page->TabShowing());
    EXPECT_EQ(showing, c.Showing);
    EXPECT_EQ(tabs->ButtonLeft().Enabled, c.LeftEnabled);
    EXPECT_EQ(tabs->ButtonRight().Enabled, c.RightEnabled);
    EXPECT_EQ(tabs->ButtonLeft().Visible, c.ScrollVisible);
    EXPECT_EQ(tabs->ButtonRight().Visible, c.ScrollVisible);
    EXPECT_EQ(tabs->ActiveLeft(), c.ActiveLeft);
    EXPECT_EQ(tabs->ActiveRight(), c.ActiveRight);
    // Pages owned by the form can never be closed from the strip.
    EXPECT_FALSE(tabs->ButtonClose().Enabled);
}

const std::vector<bool> T5 = {true, true, true, true, true};

INSTANTIATE_TEST_SUITE_P(
    PaintCases, StripState,
    ::testing::Values(
        TStripCase{"NoPages", 400, 0, {}, -1, -1, true, 1, 0, {}, false, false, false, 0, 0},
        TStripCase{"AllFit", 400, 5, {}, 0, 0, false, 2, 0, T5, false, false, false, 2, 62},
        // Seven tabs widened from 20 to 64: the pass that finds the overflow measures against
        // the strip limit (398), so the sixth tab (322 to 386) still counts as showing...
        TStripCase{"OverflowFirstPass",
                   400,
                   7,
                   {},
                   0,
                   0,
                   false,
                   0,
                   64,
                   {true, true, true, true, true, true, false},
                   false,
                   true,
                   true,
                   2,
                   66},
        // ...and the next pass measures against "<" at 358, which it crosses.
        TStripCase{"OverflowNextPass",
                   400,
                   7,
                   {},
                   0,
                   0,
                   false,
                   1,
                   64,
                   {true, true, true, true, true, false, false},
                   false,
                   true,
                   true,
                   2,
                   66},
        TStripCase{"FirstTabAfterFirstVisible",
                   400,
                   3,
                   {},
                   1,
                   1,
                   false,
                   2,
                   0,
                   {false, true, true},
                   true,
                   false,
                   true,
                   2,
                   62},
        // The close button at -2 leaves no room at all: nothing can overflow.
        TStripCase{"Narrow",
                   20,
                   3,
                   {},
                   0,
                   0,
                   true,
                   2,
                   0,
                   {true, false, false},
                   false,
                   false,
                   false,
                   2,
                   62},
        TStripCase{"ActiveHidden",
                   400,
                   3,
                   {1},
                   0,
                   1,
                   false,
                   1,
                   0,
                   {true, false, true},
                   false,
                   false,
                   false,
                   0,
                   0},
        TStripCase{"ActiveBeforeFirstTab",
                   400,
                   3,
                   {},
                   1,
                   0,
                   false,
                   2,
                   0,
                   {false, true, true},
                   true,
                   false,
                   true,
                   0,
                   0},
        TStripCase{"ActiveUnderTheButtons",
                   400,
                   7,
                   {},
                   0,
                   5,
                   false,
                   2,
                   0,
                   {true, true, true, true, true, false, false},
                   false,
                   true,
                   true,
                   302,
                   362}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PaintFixture, CloseButtonIsPaintedDisabledUntilTheActivePageIsTheControlsOwn) {
    UsePath(TPaintPath::ToolbarTheme);
    tabs->SetShowCloseButton(true);
    tabs->PrepareBitmaps();
    Probe().Calls.clear();
    tabs->DrawTabs();
    auto buttons = Probe().Of("Button");
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].R, tabs->ButtonClose().Rect);
    EXPECT_FALSE(buttons[0].Info.Enabled);
    EXPECT_EQ(buttons[0].Info.ViewType, TVT_BUTTON);
    EXPECT_EQ(tabs->ActiveLeft(), 0);
    EXPECT_EQ(tabs->ActiveRight(), 0);

    AddPage("Own", tabs);
    Probe().Calls.clear();
    tabs->DrawTabs();
    buttons = Probe().Of("Button");
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_TRUE(buttons[0].Info.Enabled);
}

// ---------------------------------------------------------------------------------------------
// The classic look on exact pixels.

class PaintClassicTabs : public PaintFixture {
protected:
    void SetUp() override {
        PaintFixture::SetUp();
        first = AddPage("First");
        second = AddPage("Second");
    }
    void Draw() {
        tabs->PrepareBitmaps();
        tabs->DrawTabs();
    }
    TTBYTabSheet* first = nullptr;
    TTBYTabSheet* second = nullptr;
};

TEST_F(PaintClassicTabs, WorkedExampleFillsOutlinesAndPlacesTheCaptions) {
    ASSERT_EQ(tabs->ActiveTab(), second);
    Draw();
    TCanvas& strip = tabs->ComposeBitmap()->Canvas();
    ASSERT_EQ(tabs->TabHeight(), 21);
    ASSERT_EQ(strip.TextHeight("0"), 13);
    ASSERT_EQ(tabs->GetTabRect(first), Rect(2, 0, 62, 21));
    ASSERT_EQ(tabs->GetTabRect(second), Rect(62, 0, 122, 21));

    struct TPixel {
        int X, Y;
        TColor Color;
    };
    const TPixel pixels[] = {
        // The inactive tab, outlined on (2, 2, 61, 21) with its top corners cut.
        {2, 20, Shadow},
        {2, 4, Shadow},
        {3, 3, Shadow},
        {4, 2, Shadow},
        {59, 2, Shadow},
        {2, 3, Face},
        {3, 2, Face},
        {4, 1, Face},
        // The active tab, filled and outlined on (60, 0, 123, 23), over its neighbour's right
        // edge at column 61.
        {60, 20, Shadow},
        {60, 2, Shadow},
        {61, 1, Shadow},
        {62, 0, Shadow},
        {121, 0, Shadow},
        {122, 1, Shadow},
        {123, 2, Shadow},
        {123, 20, Shadow},
        {60, 1, Face},
        {60, 0, Face},
        {122, 0, Face},
        {124, 10, Face},
        {61, 10, Face}};
    for (const TPixel& p : pixels)
        EXPECT_EQ(strip.Pixels(p.X, p.Y), p.Color) << "at " << p.X << ", " << p.Y;

    // The captions: "First" at the top of (6, 6, 57, 18), "Second" at the top of
    // (64, 4, 119, 20), each centred across.
    EXPECT_EQ(InkBounds(strip, Rect(4, 3, 60, 21), clBtnFace),
              ReferenceInk(strip.Font(), "First", Rect(6, 6, 57, 18), DT_CENTER, 400, 21));
    EXPECT_EQ(InkBounds(strip, Rect(62, 2, 123, 21), clBtnFace),
              ReferenceInk(strip.Font(), "Second", Rect(64, 4, 119, 20), DT_CENTER, 400, 21));
}

struct TBevelCase {
    const char* Name;
    TBevelCut Outer;
    TBevelCut Inner;
    TColor OuterRight; // column 121, the inactive tab's outer right edge
    TColor InnerRight; // column 120
    TColor OuterTop;   // row 2
    TColor InnerTop;   // row 3
};

class ClassicTabBevels : public PaintClassicTabs,
                         public ::testing::WithParamInterface<TBevelCase> {};

TEST_P(ClassicTabBevels, OutlinesFollowTheBevels) {
    const TBevelCase& c = GetParam();
    tabs->SetBevelOuter(c.Outer);
    tabs->SetBevelInner(c.Inner);
    // The active tab first, so the inactive one at (62, 0, 122, 21) shows its right edges.
    tabs->SetActiveTab(first);
    Draw();
    TCanvas& strip = tabs->ComposeBitmap()->Canvas();
    EXPECT_EQ(strip.Pixels(121, 10), c.OuterRight);
    EXPECT_EQ(strip.Pixels(120, 10), c.InnerRight);
    EXPECT_EQ(strip.Pixels(70, 2), c.OuterTop);
    EXPECT_EQ(strip.Pixels(70, 3), c.InnerTop);
}

INSTANTIATE_TEST_SUITE_P(
    PaintKinds, ClassicTabBevels,
    ::testing::Values(TBevelCase{"NoneNone", bvNone, bvNone, Shadow, Face, Shadow, Face},
                      // Raised alone: the dark right edge with the shadow line beside it.
                      TBevelCase{"RaisedNone", bvRaised, bvNone, Black, Shadow, Light, Face},
                      TBevelCase{"RaisedLowered", bvRaised, bvLowered, Shadow, Light, Light,
                                 Shadow},
                      TBevelCase{"LoweredNone", bvLowered, bvNone, Light, Face, Shadow, Face}),
    [](const auto& info) { return std::string(info.param.Name); });

// A disabled page looks disabled only where the visual styles have a state for it.
class DisabledPage : public PaintFixture, public ::testing::WithParamInterface<TPaintPath> {};

TEST_P(DisabledPage, OnlyTheVisualStylesLookShowsIt) {
    UsePath(GetParam());
    TTBYTabSheet* page = AddPage("Disabled");
    AddPage("Other");
    tabs->PrepareBitmaps();
    tabs->DrawTabs();
    TBitmap enabled;
    enabled.Assign(*tabs->ComposeBitmap());
    page->SetEnabled(false);
    tabs->DrawTabs();
    TBitmap& disabled = *tabs->ComposeBitmap();
    int differing = 0;
    for (int y = 0; y < enabled.Height(); ++y)
        for (int x = 0; x < enabled.Width(); ++x)
            differing += enabled.Canvas().Pixels(x, y) != disabled.Canvas().Pixels(x, y);
    if (GetParam() == TPaintPath::VisualStyles)
        EXPECT_GT(differing, 0);
    else
        EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(PaintPaths, DisabledPage, EveryPaintPath(), PaintPathTestName);

// ---------------------------------------------------------------------------------------------
// The bitmaps.

class PaintBitmaps : public PaintFixture {
protected:
    static constexpr TColor Marker = RGB(255, 0, 0);
    // Marks both bitmaps, so a rebuild shows as a lost mark.
    void Mark() {
        tabs->BackgroundCache()->Canvas().SetPixels(0, 0, Marker);
        tabs->ComposeBitmap()->Canvas().SetPixels(1, 0, Marker);
    }
    bool CacheMarked() const { return tabs->BackgroundCache()->Canvas().Pixels(0, 0) == Marker; }
    bool ComposeMarked() const { return tabs->ComposeBitmap()->Canvas().Pixels(1, 0) == Marker; }
};

TEST_F(PaintBitmaps, ReusedAtTheSameSizeAndRebuiltTogetherForANewWidthOrStripHeight) {
    AddPage("One");
    tabs->PrepareBitmaps();
    Mark();
    tabs->PrepareBitmaps();
    EXPECT_TRUE(CacheMarked());
    EXPECT_TRUE(ComposeMarked());

    tabs->SetWidth(420);
    tabs->PrepareBitmaps();
    EXPECT_FALSE(CacheMarked());
    EXPECT_FALSE(ComposeMarked());
    EXPECT_EQ(tabs->BackgroundCache()->Width(), 420);
    EXPECT_EQ(tabs->ComposeBitmap()->Width(), 420);

    Mark();
    tabs->SetImages(MakeImages(form, 2)); // 16 pixels high: a strip of 26
    EXPECT_FALSE(CacheMarked());
    EXPECT_FALSE(ComposeMarked());
    EXPECT_EQ(tabs->BackgroundCache()->Height(), 26);
    EXPECT_EQ(tabs->ComposeBitmap()->Height(), 26);
}

TEST_F(PaintBitmaps, APaintFollowsAChangedPanelAndRebuilds) {
    UsePath(TPaintPath::ToolbarTheme);
    Probe().DockMetric = true;
    auto* panel = new TTBYPanel(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 500, 300);
    panel->SetUseDockBackground(false);
    tabs->SetParent(panel);
    tabs->SetBounds(5, 7, 400, 200);
    tabs->SetParentDockBackground(true);
    ASSERT_TRUE(tabs->ParentDockBackground());
    AddPage("One");
    ShowAndPaint();
    EXPECT_FALSE(tabs->UseDockBackground());
    EXPECT_EQ(tabs->BackgroundCache()->Canvas().Pixels(50, 5), ProbeBackground);

    Mark();
    Probe().Calls.clear();
    panel->SetUseDockBackground(true);
    Run();
    EXPECT_TRUE(tabs->UseDockBackground());
    EXPECT_FALSE(CacheMarked());
    EXPECT_EQ(tabs->BackgroundCache()->Canvas().Pixels(50, 5), ProbeDock);
    // The dock background lines up with the panel's: the cache's rectangle in the panel's
    // client area, seen from the control at (5, 7).
    const auto docks = Probe().Of("Dock");
    ASSERT_FALSE(docks.empty());
    EXPECT_EQ(docks.back().R, Rect(-5, -7, 495, 293));
}

TEST_F(PaintBitmaps, AControlThatDoesNotFollowItsPanelKeepsItsOwnSetting) {
    UsePath(TPaintPath::ToolbarTheme);
    Probe().DockMetric = true;
    auto* panel = new TTBYPanel(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 500, 300);
    panel->SetUseDockBackground(false);
    tabs->SetParent(panel);
    ASSERT_FALSE(tabs->ParentDockBackground());
    ASSERT_TRUE(tabs->UseDockBackground());
    AddPage("One");
    ShowAndPaint();
    Mark();
    tabs->Repaint();
    tabs->Repaint();
    EXPECT_TRUE(tabs->UseDockBackground());
    // Every pass copies the whole cache into the composing bitmap, so the cache's mark is the
    // one that tells; the two are only ever built together.
    EXPECT_TRUE(CacheMarked());
}

TEST_F(PaintBitmaps, AFailedBackgroundLeavesTheCacheOutAndThePassPaintsNothing) {
    UsePath(TPaintPath::ToolbarTheme);
    AddPage("One");
    AddPage("Two");
    Probe().FailBackground = true;
    tabs->SetWidth(410); // the resize prepares the bitmaps afresh
    EXPECT_EQ(tabs->BackgroundCache(), nullptr);
    ASSERT_NE(tabs->ComposeBitmap(), nullptr);

    Probe().Calls.clear();
    tabs->DrawTabs();
    // The layout state is worked out all the same; nothing is painted.
    EXPECT_EQ(tabs->ActiveLeft(), 70);
    EXPECT_EQ(tabs->ActiveRight(), 130);
    EXPECT_TRUE(Probe().Calls.empty());

    Probe().FailBackground = false;
    tabs->PrepareBitmaps();
    EXPECT_NE(tabs->BackgroundCache(), nullptr);
    EXPECT_NE(tabs->ComposeBitmap(), nullptr);
}

TEST_F(PaintBitmaps, BitmapsTooLargeToMakeAreBothLeftOut) {
    AddPage("One");
    tabs->SetWidth(40000);
    tabs->PrepareBitmaps();
    EXPECT_EQ(tabs->BackgroundCache(), nullptr);
    EXPECT_EQ(tabs->ComposeBitmap(), nullptr);
    tabs->DrawTabs();
    EXPECT_EQ(tabs->ActiveLeft(), 2);
    tabs->SetWidth(400);
    tabs->PrepareBitmaps();
    EXPECT_NE(tabs->BackgroundCache(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The strip buttons.

struct TCaptionCase {
    const char* Name;
    bool Enabled;
};

class StripButtonCaption : public PaintFixture,
                           public ::testing::WithParamInterface<TCaptionCase> {};

// A disabled caption is embossed: a light copy one pixel up and left, under the shadow one.
TEST_P(StripButtonCaption, DisabledCaptionLeavesTwoCopies) {
    UsePath(TPaintPath::ToolbarTheme);
    tabs->SetShowCloseButton(true);
    AddPage("One", GetParam().Enabled ? static_cast<TComponent*>(tabs) : form);
    tabs->PrepareBitmaps();
    tabs->DrawTabs();
    const TTBYTabButton& close = tabs->ButtonClose();
    ASSERT_EQ(close.Enabled, GetParam().Enabled);

    TCanvas& strip = tabs->ComposeBitmap()->Canvas();
    const TSize x = strip.TextExtent("X");
    const TRect r = close.Rect;
    const int dx = (r.Width() - x.cx) / 2;
    const int dy = (r.Height() - x.cy) / 2;
    const TRect text = Rect(r.Left + dx, r.Top + dy, r.Right - dx, r.Bottom - dy);
    const TRect single = ReferenceInk(*tabs->Font(), "X", text, 0, tabs->Width(), 26);
    ASSERT_FALSE(single.IsEmpty());
    const TRect ink = InkBounds(strip, r, ProbeButton);
    if (GetParam().Enabled) {
        EXPECT_EQ(ink, single);
    } else {
        EXPECT_EQ(ink, Rect(single.Left - 1, single.Top - 1, single.Right, single.Bottom));
        // Where the caption's ink is full, the shadow copy lies on top.
        TBitmap reference(tabs->Width(), 26);
        TCanvas& ref = reference.Canvas();
        ref.Brush().SetColor(ProbeButton);
        ref.FillRect(Rect(0, 0, tabs->Width(), 26));
        ref.Font().Assign(*tabs->Font());
        ref.Font().SetColor(ThemeInfo.ShadowColor);
        ref.Brush().SetStyle(bsClear);
        TRect t = text;
        ref.DrawText("X", t, 0);
        const TColor shadow = ColorToRGB(ThemeInfo.ShadowColor);
        int full = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int px = r.Left; px < r.Right; ++px)
                if (ref.Pixels(px, y) == shadow) {
                    ++full;
                    EXPECT_EQ(strip.Pixels(px, y), shadow) << "at " << px << ", " << y;
                }
        EXPECT_GT(full, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(PaintStates, StripButtonCaption,
                         ::testing::Values(TCaptionCase{"Enabled", true},
                                           TCaptionCase{"Disabled", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PaintFixture, StripButtonImageBeyondTheListIsStillAnImageButton) {
    UsePath(TPaintPath::ToolbarTheme);
    tabs->SetImages(MakeImages(form, 2));
    tabs->SetShowCloseButton(true);
    tabs->SetImageClose(7);
    AddPage("One", tabs);
    tabs->PrepareBitmaps();
    Probe().Calls.clear();
    tabs->DrawTabs();
    const auto images = Probe().Of("Image");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].Index, 7);
    const TRect r = tabs->ButtonClose().Rect;
    const int dx = (r.Width() - 16) / 2;
    const int dy = (r.Height() - 16) / 2;
    EXPECT_EQ(images[0].R, Rect(r.Left + dx, r.Top + dy, r.Right - dx, r.Bottom - dy));
    EXPECT_TRUE(images[0].Info.Enabled);
    // No caption: the face stays plain.
    EXPECT_TRUE(InkBounds(tabs->ComposeBitmap()->Canvas(), r, ProbeButton).IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// The toolbar-theme look: strip origin 10, tabs 60 wide, the middle one of three active.

class PaintToolbarTabs : public PaintFixture {
protected:
    void Build(const char* theme) {
        UsePath(TPaintPath::ToolbarTheme, theme);
        AddPage("Left");
        middle = AddPage("Middle");
        AddPage("Right");
        tabs->SetActiveTab(middle);
        tabs->SetFirstTab(tabs->Sheets()[0]);
        tabs->PrepareBitmaps();
        Probe().Calls.clear();
        tabs->DrawTabs();
        ASSERT_EQ(tabs->ActiveLeft(), 70);
        ASSERT_EQ(tabs->ActiveRight(), 130);
    }
    TTBYTabSheet* middle = nullptr;
};

TEST_F(PaintToolbarTabs, SeparatorStandsAtEachInactiveTabsRightEdge) {
    Build("Probe");
    const auto separators = Probe().Of("Separator");
    ASSERT_EQ(separators.size(), 2u);
    // Tabs (10, 0, 70, 21) and (130, 0, 190, 21): centred on x = R - 2.
    EXPECT_EQ(separators[0].R, Rect(0, 2, 136, 19));
    EXPECT_EQ(separators[1].R, Rect(0, 2, 376, 19));
    for (const TProbeCall& s : separators) {
        EXPECT_EQ(s.Info.ViewType, TVT_NORMALTOOLBAR);
        EXPECT_EQ(s.Info.ItemOptions, IO_TOOLBARSTYLE | IO_APPACTIVE);
        EXPECT_TRUE(s.Info.Enabled);
        EXPECT_TRUE(s.Info.Pushed);
        EXPECT_FALSE(s.Info.Selected);
        EXPECT_EQ(s.Info.HoverKind, hkNone);
    }
}

TEST_F(PaintToolbarTabs, ActiveTabWithoutThemeFramesGetsOuterBevelLinesOnly) {
    Build("Probe");
    TCanvas& strip = tabs->ComposeBitmap()->Canvas();
    // Both bevels none: the outer lines in the pair of bvNone from (67, 21) to (67, 0) to
    // (130, 0) to (130, 21); no inner lines.
    EXPECT_EQ(strip.Pixels(67, 10), Shadow);
    EXPECT_EQ(strip.Pixels(67, 20), Shadow);
    EXPECT_EQ(strip.Pixels(100, 0), Shadow);
    EXPECT_EQ(strip.Pixels(129, 0), Shadow);
    EXPECT_EQ(strip.Pixels(130, 10), Shadow);
    EXPECT_EQ(strip.Pixels(68, 10), ProbeBackground);
    EXPECT_EQ(strip.Pixels(100, 1), ProbeBackground);
    EXPECT_EQ(strip.Pixels(129, 10), ProbeBackground);
    EXPECT_TRUE(Probe().Of("Frame").empty());
}

TEST_F(PaintToolbarTabs, ActiveTabWithThemeFramesAsksTheThemeAfterItsBackground) {
    Build("Tristan");
    std::vector<TProbeCall> active;
    for (const TProbeCall& c : Probe().Calls)
        if ((c.Op == "Background" || c.Op == "Frame") && c.R.Left == 67) active.push_back(c);
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0].Op, "Background");
    EXPECT_EQ(active[0].R, Rect(67, 0, 130, 21));
    EXPECT_EQ(active[1].Op, "Frame");
    EXPECT_EQ(active[1].R, Rect(67, 0, 130, 23));
    EXPECT_TRUE(active[1].Info.Selected);
    EXPECT_TRUE(active[1].Info.Enabled);
    EXPECT_FALSE(active[1].Info.Pushed);
    EXPECT_EQ(active[1].Info.ViewType, TVT_NORMALTOOLBAR);
}

} // namespace
