// The strip's geometry and input: button rectangles, the tab walk at its edges, hit tests on
// borders, presses, releases and auto-repeat on the virtual clock, Ctrl+Tab, the strip height
// and the page area on each painting path, and the layout setters.
#include "TabsTestKit.h"

// Tabs of a fixed width on a 400-pixel control; origin 2, limit 398.
class StripTest : public TabsFixture {
protected:
    // Builds the strip most tests here start from. With nothing hidden and no scrolling, tab i
    // begins at 2 + i * width, so with width 70 the tabs begin at 2, 72 and 142. Call it once per
    // test, because it replaces sheets while the control would keep the earlier pages.
    void MakeTabs(int count, int width) {
        tc->SetFixedTabWidth(true);
        tc->SetMinTabWidth(width);
        sheets = AddSheets(count);
        // Adding pages leaves the last one active, so the first is chosen explicitly to give every
        // test the same start.
        tc->SetActiveTabIndex(0);
        ShowAndPaint();
        // The first pass finds the overflow and shows the scroll buttons; the second lays the
        // tabs out against them.
        tc->DrawTabs();
    }
    // Turns a page pointer into its creation index. Null and unknown pages give -1, which lets a
    // missed hit test be compared directly with the -1 in the case tables.
    int IndexOf(const TTBYTabSheet* sheet) const {
        for (int i = 0; i < static_cast<int>(sheets.size()); ++i)
            if (sheets[i] == sheet) return i;
        return -1;
    }
    int FirstIndex() const { return IndexOf(tc->FirstTab()); }
    std::vector<TTBYTabSheet*> sheets;
};

TEST_F(StripTest, ButtonRectanglesOfTheWorkedExample) {
    TCanvas canvas;
    canvas.Font().Assign(*tc->Font());
    // The literal rectangles below hold only while a button cell is 20 pixels. A font whose "X"
    // plus 7 exceeds that would make the cells larger, so the test stops here instead of failing
    // on every number.
    ASSERT_LE(canvas.TextWidth("X") + 7, 20);
    ASSERT_LE(canvas.TextHeight("X") + 7, 20);
    ShowAndPaint();
    tc->LayoutTabButtons();
    // Cells are counted back from the limit 398: 398 - 20 = 378 is the left edge and the right
    // edge leaves one pixel free. The next cell begins 20 further left, at 358.
    EXPECT_EQ(tc->ButtonRight().Rect, Rect(378, 2, 397, 21));
    EXPECT_EQ(tc->ButtonLeft().Rect, Rect(358, 2, 377, 21));
    tc->SetShowCloseButton(true);
    tc->LayoutTabButtons();
    EXPECT_EQ(tc->ButtonClose().Rect, Rect(378, 2, 397, 21));
    // The visible close button takes the outer cell and two extra pixels of gap, so the right
    // button begins at 378 - 22 = 356 instead of 358.
    EXPECT_EQ(tc->ButtonRight().Rect, Rect(356, 2, 375, 21));
    EXPECT_EQ(tc->ButtonLeft().Rect, Rect(336, 2, 355, 21));
    // A hidden close button keeps its place; the others move back.
    tc->SetShowCloseButton(false);
    tc->LayoutTabButtons();
    EXPECT_EQ(tc->ButtonClose().Rect, Rect(378, 2, 397, 21));
    EXPECT_EQ(tc->ButtonRight().Rect, Rect(378, 2, 397, 21));
}

struct THitCase {
    int X;
    int Y;
    int Page; // -1: none
};

TEST_F(StripTest, TabHitsExcludeTheBorderColumns) {
    MakeTabs(3, 70);
    // Tabs lie at 2, 72 and 142 and end at 212. A hit needs x strictly between a tab's two edges,
    // so the shared column 72 belongs to neither neighbour. Downwards the last row is 21, while
    // upwards there is no bound.
    const THitCase cases[] = {
        {2, 5, -1},   {3, 5, 0},    {71, 5, 0},  {72, 5, -1},  {73, 5, 1},  {141, 5, 1},
        {142, 5, -1}, {143, 5, 2},  {211, 5, 2}, {212, 5, -1}, {10, 21, 0}, // y = TabHeight
        {10, 22, -1}, {10, -40, 0}, // above the control, while captured
    };
    for (const THitCase& c : cases)
        EXPECT_EQ(IndexOf(tc->HitTestTab(c.X, c.Y)), c.Page) << c.X << ", " << c.Y;
    EXPECT_EQ(tc->GetTabRect(sheets[1]), Rect(72, 0, 142, 21));
}

TEST_F(StripTest, TabCrossingTheLimitStillBelongsToTheWalk) {
    MakeTabs(4, 150);
    // The strip overflows, so the scroll buttons show; the third tab begins before the limit.
    EXPECT_EQ(tc->GetTabRect(sheets[2]), Rect(302, 0, 452, 21));
    EXPECT_TRUE(tc->GetTabRect(sheets[3]).IsEmpty());
    // The limit column itself still hits, and one pixel further does not, although the tab's
    // rectangle reaches to 452.
    EXPECT_EQ(tc->HitTestTab(398, 5), sheets[2]);
    EXPECT_EQ(tc->HitTestTab(399, 5), nullptr);
    EXPECT_TRUE(tc->ButtonRight().Enabled);
    EXPECT_TRUE(tc->ButtonLeft().Visible);
    // Having a rectangle is not the same as showing: a tab that is cut off does not count as
    // showing.
    EXPECT_FALSE(sheets[2]->TabShowing());
    // By the mouse only left of the tab-area limit: "<" begins at 358.
    EXPECT_EQ(tc->TabAreaLimit(), 356);
}

TEST_F(StripTest, PagesBeforeFirstTabAndHiddenTabsHaveNoRect) {
    MakeTabs(4, 50);
    sheets[2]->SetTabVisible(false);
    // The walk starts at this page, so it takes the origin 2. The hidden page uses no width, and
    // page 3 therefore follows directly at 52.
    tc->SetFirstTab(sheets[1]);
    EXPECT_TRUE(tc->GetTabRect(sheets[0]).IsEmpty());
    EXPECT_TRUE(tc->GetTabRect(sheets[2]).IsEmpty());
    EXPECT_EQ(tc->GetTabRect(sheets[1]), Rect(2, 0, 52, 21));
    EXPECT_EQ(tc->GetTabRect(sheets[3]), Rect(52, 0, 102, 21));
}

TEST_F(StripTest, HiddenStripTakesNoClicksAndNoHover) {
    MakeTabs(3, 70);
    tc->SetShowTabs(false);
    tc->SetActiveTabIndex(0);
    // With the strip shown, x = 100 would lie in the second tab, between 72 and 142. Neither the
    // hover nor the click may find it now.
    display->InjectMouseMove(Surface(), 100, 5);
    EXPECT_EQ(tc->HotTab(), nullptr);
    display->InjectMouseDown(Surface(), 100, 5);
    display->InjectMouseUp(Surface(), 100, 5);
    EXPECT_EQ(tc->ActiveTab(), sheets[0]);
    EXPECT_TRUE(tc->GetTabRect(sheets[1]).IsEmpty());
}

TEST_F(StripTest, CloseButtonBandIsInclusiveAndItsRightEdgeExclusive) {
    tc->SetShowCloseButton(true);
    MakeTabs(2, 50);
    ASSERT_EQ(tc->ButtonClose().Rect, Rect(378, 2, 397, 21));
    // The columns run from 378 to 396, with 397 already outside, while the rows include both 2 and
    // 21.
    const struct {
        int X, Y;
        bool Hit;
    } cases[] = {{378, 2, true},  {396, 21, true},  {397, 10, false}, {377, 10, false},
                 {385, 1, false}, {385, 22, false}, {385, -3, false}};
    for (const auto& c : cases) {
        // The hit test also updates the button's Hot flag. Misses follow hits in the table, so
        // they show that the flag is cleared again and not just left unset.
        const TTBYTabButton* b = tc->HitTestButton(c.X, c.Y, false);
        EXPECT_EQ(b == &tc->ButtonClose(), c.Hit) << c.X << ", " << c.Y;
        EXPECT_EQ(tc->ButtonClose().Hot, c.Hit);
    }
}

TEST_F(StripTest, DisabledScrollButtonCannotBeHit) {
    MakeTabs(4, 50);
    // A page before FirstTab: "<" is enabled, both show, but everything fits so ">" is not.
    tc->SetFirstTab(sheets[1]);
    // Three tabs of 50 remain from the first tab on and end at 152, so there is nothing to scroll
    // to. Visible and Enabled are separate states, and the hit test obeys Enabled.
    ASSERT_TRUE(tc->ButtonRight().Visible);
    ASSERT_FALSE(tc->ButtonRight().Enabled);
    EXPECT_EQ(tc->HitTestButton(385, 10, true), nullptr);
    tc->StripMouseDown(385, 10);
    EXPECT_EQ(tc->PressedButton(), nullptr);
    EXPECT_EQ(tc->FirstTab(), sheets[1]);
    EXPECT_FALSE(tc->RepeatTimer()->Enabled());
}

TEST_F(StripTest, ScrollRightFromTheLastPageWraps) {
    MakeTabs(3, 380);
    // Even alone, this tab runs from 2 to 382 and passes the start of the buttons, so scrolling
    // right stays enabled on the last page.
    tc->SetFirstTab(sheets[2]);
    // Brings the button states up to date with the new first tab before they are checked and
    // pressed.
    tc->DrawTabs();
    ASSERT_TRUE(tc->ButtonRight().Enabled) << "the only tab does not fit before the buttons";
    // A step to the right from the last page goes on to the first. The press scrolls at once and
    // starts the repeat timer with its longer first delay.
    tc->StripMouseDown(385, 10);
    EXPECT_EQ(tc->FirstTab(), sheets[0]);
    EXPECT_TRUE(tc->RepeatTimer()->Enabled());
    EXPECT_EQ(tc->RepeatTimer()->Interval(), 500u);
    tc->StripMouseUp(385, 10);
    EXPECT_FALSE(tc->RepeatTimer()->Enabled());
    EXPECT_EQ(tc->PressedButton(), nullptr);
}

TEST_F(StripTest, HoldingScrollRightRepeatsOnTheVirtualClock) {
    MakeTabs(8, 100);
    const TSurfaceId s = Surface();
    display->InjectMouseMove(s, 385, 10);
    display->InjectMouseDown(s, 385, 10);
    EXPECT_EQ(FirstIndex(), 1) << "one step at the press";
    // Moving the virtual clock makes timers due, and processing the messages lets their handlers
    // run. Without the second step no tick would arrive.
    const auto advance = [&](std::uint32_t ms) {
        display->AdvanceTime(ms);
        Application->ProcessMessages();
    };
    // Stops one millisecond short of the first delay, so the next advance by 1 shows the exact
    // boundary.
    advance(499);
    EXPECT_EQ(FirstIndex(), 1);
    advance(1);
    EXPECT_EQ(FirstIndex(), 2) << "again after 500 ms";
    // After the first repeat the timer goes on with the shorter interval, which the advances below
    // are built on.
    EXPECT_EQ(tc->RepeatTimer()->Interval(), 200u);
    advance(200);
    EXPECT_EQ(FirstIndex(), 3);

    // Off the button onto "<": the ticks go on but do nothing.
    display->InjectMouseMove(s, 365, 10, ssLeft);
    // The pointer is at 365, inside the left button's columns 358 to 376. That button turns hot
    // but does not take over the press, so nothing scrolls back.
    EXPECT_FALSE(tc->ButtonRight().Pressed);
    EXPECT_TRUE(tc->ButtonLeft().Hot);
    advance(200);
    advance(200);
    EXPECT_EQ(FirstIndex(), 3);
    // Below the strip pauses it too.
    display->InjectMouseMove(s, 385, 10, ssLeft);
    // The column still belongs to the button, but row 60 lies below the strip, so only leaving the
    // rows can be what pauses it.
    display->InjectMouseMove(s, 385, 60, ssLeft);
    advance(200);
    EXPECT_EQ(FirstIndex(), 3);
    // Back on it: resumed.
    display->InjectMouseMove(s, 385, 10, ssLeft);
    EXPECT_TRUE(tc->ButtonRight().Pressed);
    advance(200);
    EXPECT_EQ(FirstIndex(), 4);

    // The release, anywhere, stops it.
    display->InjectMouseUp(s, 100, 100);
    // The release point is over no button. The press must end all the same, or the timer would
    // keep scrolling after the mouse button is up.
    EXPECT_FALSE(tc->RepeatTimer()->Enabled());
    EXPECT_EQ(tc->PressedButton(), nullptr);
    // Long enough for five ticks of 200 ms, had the timer survived the release.
    advance(1000);
    EXPECT_EQ(FirstIndex(), 4);
}

TEST_F(StripTest, MovingIntoTheTabsWhileHoldingPausesTheRepeat) {
    MakeTabs(8, 100);
    display->InjectMouseMove(Surface(), 385, 10);
    display->InjectMouseDown(Surface(), 385, 10);
    ASSERT_EQ(FirstIndex(), 1);
    display->InjectMouseMove(Surface(), 100, 10, ssLeft);
    EXPECT_FALSE(tc->ButtonRight().Pressed);
    EXPECT_FALSE(tc->ButtonRight().Hot);
    // The full first delay passes with the pointer away from the button, so the timer comes due
    // while Pressed is false and must not scroll.
    display->AdvanceTime(500);
    Application->ProcessMessages();
    EXPECT_EQ(FirstIndex(), 1);
}

TEST_F(StripTest, DoubleClickOnAScrollButtonScrollsTwice) {
    MakeTabs(8, 100);
    display->InjectMouseMove(Surface(), 385, 10);
    display->InjectDoubleClick(Surface(), 385, 10);
    // Both presses of the double click count as steps, from 0 over 1 to 2.
    EXPECT_EQ(FirstIndex(), 2);
}

TEST_F(StripTest, PressOnATabActivatesItAndADoubleClickKeepsIt) {
    MakeTabs(3, 70);
    // Attached after the setup, so the log holds only what the clicks cause.
    LogEvents();
    display->InjectMouseMove(Surface(), 100, 10);
    display->InjectDoubleClick(Surface(), 100, 10);
    EXPECT_EQ(tc->ActiveTab(), sheets[1]);
    // The second press falls on the page that is already active and raises no further events, so
    // one pair is expected.
    EXPECT_EQ(log, (TLog{"changing", "change Page 1"}));
}

struct TCloseCase {
    const char* Name;
    int DownX;
    int UpX;
    bool Closes;
};

class CloseRelease : public StripTest, public ::testing::WithParamInterface<TCloseCase> {};

// The pages are built here and not by MakeTabs, because closing needs pages owned by the control;
// pages owned by the form leave the close button disabled. Three tabs of 60 end at 182, so x = 300
// is free strip without tab or button.
TEST_P(CloseRelease, ClosesOnlyWhenPressedAndReleasedOverIt) {
    tc->SetShowCloseButton(true);
    tc->SetFixedTabWidth(true);
    tc->SetMinTabWidth(60);
    sheets = AddSheets(3, tc);
    ShowAndPaint();
    ASSERT_TRUE(tc->ButtonClose().Enabled);
    tc->StripMouseDown(GetParam().DownX, 10);
    tc->StripMouseUp(GetParam().UpX, 10);
    // The count shows the outcome in each case. The press state below must be cleared whether or
    // not the page was closed.
    EXPECT_EQ(tc->Sheets().size(), GetParam().Closes ? 2u : 3u);
    EXPECT_EQ(tc->PressedButton(), nullptr);
    EXPECT_FALSE(tc->ButtonClose().Pressed);
}

INSTANTIATE_TEST_SUITE_P(Table, CloseRelease,
                         ::testing::Values(TCloseCase{"OverIt", 385, 390, true},
                                           TCloseCase{"ReleasedOff", 385, 300, false},
                                           TCloseCase{"PressedOff", 300, 385, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StripTest, DisabledCloseButtonIsPressedButClosesNothing) {
    tc->SetShowCloseButton(true);
    MakeTabs(2, 60); // pages owned by the form
    ASSERT_FALSE(tc->ButtonClose().Enabled);
    tc->StripMouseDown(385, 10);
    // Unlike a disabled scroll button, which is not hit at all, the disabled close button does
    // take the press. The release then has to check Enabled before it closes anything.
    EXPECT_EQ(tc->PressedButton(), &tc->ButtonClose());
    EXPECT_FALSE(tc->RepeatTimer()->Enabled());
    tc->StripMouseUp(385, 10);
    EXPECT_EQ(tc->Sheets().size(), 2u);
}

TEST_F(StripTest, HoverFollowsThePointer) {
    MakeTabs(3, 70);
    const TSurfaceId s = Surface();
    display->InjectMouseMove(s, 100, 10);
    EXPECT_EQ(tc->HotTab(), sheets[1]);
    // Column 72 separates the first two tabs, so crossing it clears the hot tab for a moment.
    display->InjectMouseMove(s, 72, 10); // the border column
    EXPECT_EQ(tc->HotTab(), nullptr);
    display->InjectMouseMove(s, 150, 10);
    EXPECT_EQ(tc->HotTab(), sheets[2]);
    display->InjectMouseMove(s, 150, 50); // below the strip rows
    EXPECT_EQ(tc->HotTab(), nullptr);
    display->InjectMouseMove(s, 150, 10);
    display->InjectMouseMove(s, 450, 250); // off the control, onto the form
    EXPECT_EQ(tc->HotTab(), nullptr);
}

TEST_F(StripTest, CtrlTabIsLeftToTheLibraryInWizardMode) {
    MakeTabs(3, 70);
    int keyDowns = 0;
    // No mode is set in this test, so it runs with the control's initial wizard mode. There the
    // key reaches the handler and the page stays.
    tc->SetOnKeyDown([&](TObject*, std::uint16_t&, TShiftState) { ++keyDowns; });
    form->SetActiveControl(tc);
    display->InjectKey(Surface(), VK_TAB, ssCtrl);
    EXPECT_EQ(tc->ActiveTab(), sheets[0]);
    EXPECT_EQ(keyDowns, 1);
}

TEST_F(StripTest, CtrlTabWrapsSkipsHiddenTabsAndIsConsumed) {
    MakeTabs(4, 70);
    tc->SetWizardMode(false);
    sheets[2]->SetTabVisible(false);
    int keyDowns = 0;
    tc->SetOnKeyDown([&](TObject*, std::uint16_t&, TShiftState) { ++keyDowns; });
    // The focus inside the active page counts as inside the control.
    auto* field = new TPanel(form.get());
    field->SetParent(sheets[3]);
    // The focused panel lies on page 3, so that page has to be active before the focus goes there.
    tc->SetActiveTab(sheets[3]);
    form->SetActiveControl(field);

    display->InjectKey(Surface(), VK_TAB, ssCtrl);
    EXPECT_EQ(tc->ActiveTab(), sheets[0]) << "from the last visible page to the first";
    EXPECT_EQ(form->ActiveControl(), sheets[0]) << "the focus moved with the page";
    display->InjectKey(Surface(), VK_TAB, ssCtrl | ssShift);
    // Backwards from the first page wraps to the last visible one, and the next step goes from 3
    // over the hidden 2 to 1.
    EXPECT_EQ(tc->ActiveTab(), sheets[3]);
    display->InjectKey(Surface(), VK_TAB, ssCtrl | ssShift);
    EXPECT_EQ(tc->ActiveTab(), sheets[1]) << "the hidden tab is skipped";

    // A refused change keeps the page, yet the key still counts as handled and does not reach
    // OnKeyDown.
    tc->SetOnChanging([](TObject*, bool& allow) { allow = false; });
    display->InjectKey(Surface(), VK_TAB, ssCtrl);
    EXPECT_EQ(tc->ActiveTab(), sheets[1]);
    EXPECT_EQ(keyDowns, 0) << "every Ctrl+Tab was consumed";
}

TEST_F(StripTest, CtrlTabWithoutVisibleTabsAsksForNoPage) {
    MakeTabs(2, 70);
    tc->SetWizardMode(false);
    for (TTBYTabSheet* s : sheets) s->SetTabVisible(false);
    form->SetActiveControl(tc);
    display->InjectKey(Surface(), VK_TAB, ssCtrl);
    // Hiding tabs alone leaves the active page as it was. It is the key that looks for a visible
    // page, finds none and ends with no active page.
    EXPECT_EQ(tc->ActiveTab(), nullptr);
}

TEST_F(StripTest, WidthSettersIgnoreEqualValues) {
    MakeTabs(2, 20);
    MarkStrip();
    // These three equal what the control already holds: MakeTabs set the width and the fixed flag,
    // and the margin is still 0.
    tc->SetMinTabWidth(20);
    tc->SetFixedTabWidth(true);
    tc->SetLeftMargin(0);
    EXPECT_FALSE(StripRedrawn());
    // The new value is compared before it is bounded: 5 differs from 20, so the strip is redrawn
    // although the stored width ends at 20 again.
    tc->SetMinTabWidth(5);
    EXPECT_EQ(tc->MinTabWidth(), 20);
    EXPECT_TRUE(StripRedrawn());
    MarkStrip();
    tc->SetLeftMargin(-4);
    EXPECT_TRUE(StripRedrawn());
    // Negative margins are accepted as they are: 2 - 4 = -2, which places the origin left of the
    // control.
    EXPECT_EQ(tc->StripOrigin(), -2);
}

TEST_F(StripTest, TabWidthOfCaptionsAndImages) {
    TCustomImageList images(form.get());
    images.SetWidth(16);
    images.SetHeight(16);
    // One entry makes index 0 valid and index 1 the first one beyond the list.
    images.Add(nullptr);
    TTBYTabSheet* page = AddSheet("Caption");
    TTBYTabSheet* tiny = AddSheet("");
    const int caption = page->TabCaptionWidth();
    // The padding is 20 in total, so an empty caption gives exactly 20. An image adds its width of
    // 16, hence the 36 further down.
    EXPECT_EQ(tc->TabWidth(page), caption + 20);
    EXPECT_EQ(tc->TabWidth(tiny), 20);
    tc->SetImages(&images);
    page->SetImageIndex(0);
    EXPECT_EQ(tc->TabWidth(page), caption + 36);
    page->SetImageIndex(1); // beyond the list: no image
    EXPECT_EQ(tc->TabWidth(page), caption + 20);
    // The minimum replaces a smaller natural width. With fixed widths, tested last, it is the
    // width itself, whatever the caption needs.
    tc->SetMinTabWidth(500);
    EXPECT_EQ(tc->TabWidth(page), 500);
    tc->SetMinTabWidth(30);
    tc->SetFixedTabWidth(true);
    EXPECT_EQ(tc->TabWidth(page), 30);
}

TEST_F(StripTest, StripHeightFollowsFontAndImages) {
    ASSERT_EQ(tc->CaptionHeight(), 0) << "measured only on a font change";
    // Each font change must measure again. The small sizes test the lower bound of 20 and the
    // large one the caption height plus 8.
    for (int height : {-7, -13, -30}) {
        tc->Font()->SetHeight(height);
        const int abc = MeasureHeight("ABC");
        EXPECT_EQ(tc->CaptionHeight(), abc) << height;
        EXPECT_EQ(tc->TabHeight(), std::max(20, abc + 8)) << height;
    }
    EXPECT_GT(tc->TabHeight(), 26);

    // Back to a small font: after -30 the text alone already needs more than 26, which would hide
    // the minimum that images bring.
    tc->Font()->SetHeight(-11);
    const int abc = MeasureHeight("ABC");
    TCustomImageList images(form.get());
    // The list is empty; having one assigned is enough to raise the minimum from 20 to 26.
    tc->SetImages(&images);
    EXPECT_EQ(tc->TabHeight(), std::max(26, abc + 8));
    // With images a button cell is 23 pixels, which holds only while "X" plus 7 fits in it. The
    // right button then begins at 400 - 2 - 23 = 375.
    ASSERT_LE(MeasureHeight("X"), 16);
    ShowAndPaint();
    tc->LayoutTabButtons();
    EXPECT_EQ(tc->ButtonRight().Rect, Rect(400 - 2 - 23, 2, 400 - 3, 24));
    tc->SetImages(nullptr);
    EXPECT_EQ(tc->TabHeight(), std::max(20, abc + 8));
}

TEST_F(StripTest, DestroyedImageListIsForgotten) {
    auto* images = new TCustomImageList(nullptr); // another owner: told through the link
    tc->SetImages(images);
    delete images;
    EXPECT_EQ(tc->Images(), nullptr);
    // The second list has the same owner as the control, and its destruction must clear the
    // reference just as well.
    auto* owned = new TCustomImageList(form.get());
    tc->SetImages(owned);
    delete owned;
    EXPECT_EQ(tc->Images(), nullptr);
    TTBYTabSheet* page = AddSheet("x");
    page->SetImageIndex(0);
    // Paints with an image index set but no list left, so a stale pointer would be used here.
    ShowAndPaint();
    EXPECT_EQ(tc->TabWidth(page), page->TabCaptionWidth() + 20);
}

TEST_F(StripTest, ThemeNoticeActsOnTheViewChangeOnly) {
    MakeTabs(2, 60);
    TBitmap* cache = tc->BackgroundCache();
    ASSERT_NE(cache, nullptr);
    // Marks the background cache itself, not the compose bitmap, because a theme change has to
    // renew the cache.
    cache->Canvas().SetPixels(0, 0, Sentinel);
    for (std::uintptr_t step :
         {TSC_BEFOREVIEWCHANGE, TSC_AFTERVIEWCHANGE, TSC_APPACTIVATE, TSC_APPDEACTIVATE})
        tc->Perform(TBM_THEMECHANGE, step);
    // The pixel may be read through the old pointer only while the control still holds that
    // bitmap. After the real view change it is fetched from the control again.
    ASSERT_EQ(tc->BackgroundCache(), cache);
    EXPECT_EQ(PixelOf(*cache, 0, 0), Sentinel);
    tc->Perform(TBM_THEMECHANGE, TSC_VIEWCHANGE);
    ASSERT_NE(tc->BackgroundCache(), nullptr);
    EXPECT_NE(PixelOf(*tc->BackgroundCache(), 0, 0), Sentinel) << "rebuilt and painted anew";
}

TEST_F(StripTest, ToolbarThemePathMovesTheStripEnds) {
    AddSheet("A");
    EXPECT_EQ(tc->StripOrigin(), 2);
    EXPECT_EQ(tc->StripLimit(), 398);
    TBXSetTheme("Aluminum");
    ASSERT_FALSE(ThemeInfo.NativeStyle);
    // The toolbar theme moves both ends inwards by 8: 2 becomes 10 and 398 becomes 390. The left
    // margin is then added to the origin alone.
    EXPECT_EQ(tc->StripOrigin(), 10);
    EXPECT_EQ(tc->StripLimit(), 390);
    tc->SetLeftMargin(5);
    EXPECT_EQ(tc->StripOrigin(), 15);
    EXPECT_EQ(tc->StripLimit(), 390);
}

TEST_F(StripTest, EraseBackgroundErasesNothing) {
    // A result of 1 tells the window system that the background has been dealt with, so no
    // separate erase precedes the painting.
    EXPECT_EQ(tc->Perform(WM_ERASEBKGND), 1);
}

TEST_F(StripTest, ResizeCallsOnResizeUnguarded) {
    MakeTabs(2, 60);
    int resizes = 0;
    tc->SetOnResize([&](TObject*) { ++resizes; });
    tc->SetWidth(300);
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(tc->BackgroundCache()->Width(), 300);
    // OnResize runs before the bitmaps are rebuilt. When it throws, the control already has its
    // new width while the cache keeps the 300 of the last completed resize.
    tc->SetOnResize([](TObject*) { throw std::runtime_error("resize"); });
    ApplicationHandleException = nullptr;
    EXPECT_THROW(tc->SetWidth(250), std::runtime_error);
    EXPECT_EQ(tc->BackgroundCache()->Width(), 300) << "left before the bitmaps were rebuilt";
}

// The page area on the classic path: one pixel, one more for an outer bevel, one more again
// for an inner bevel only when there is an outer one.
struct TAreaCase {
    const char* Name;
    TBevelCut Outer;
    TBevelCut Inner;
    // Distance from each edge of the control to the page area; the strip height is added to it at
    // the top only.
    int Inset;
};

class ClassicPageArea : public TabsFixture, public ::testing::WithParamInterface<TAreaCase> {};

TEST_P(ClassicPageArea, DependsOnTheBevels) {
    tc->SetBounds(0, 0, 1004, 630);
    tc->SetBevelOuter(GetParam().Outer);
    tc->SetBevelInner(GetParam().Inner);
    TTBYTabSheet* page = AddSheet("page");
    const int inset = GetParam().Inset;
    ASSERT_TRUE(tc->TabsShown());
    // With both bevels the inset is 3, so the page spans 3 to 1001 across and ends at 627. Hiding
    // the strip changes the top from 3 + TabHeight to 3 and nothing else.
    EXPECT_EQ(page->BoundsRect(), Rect(inset, inset + tc->TabHeight(), 1004 - inset, 630 - inset));
    tc->SetShowTabs(false);
    EXPECT_EQ(page->BoundsRect(), Rect(inset, inset, 1004 - inset, 630 - inset));
}

INSTANTIATE_TEST_SUITE_P(Table, ClassicPageArea,
                         ::testing::Values(TAreaCase{"NoBevels", bvNone, bvNone, 1},
                                           TAreaCase{"InnerAloneCountsNot", bvNone, bvRaised, 1},
                                           TAreaCase{"Outer", bvRaised, bvNone, 2},
                                           TAreaCase{"Both", bvLowered, bvRaised, 3}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StripTest, PageAreaOfTheMainWindowExample) {
    tc->SetBounds(0, 0, 1004, 630);
    tc->SetBevelOuter(bvNone);
    TTBYTabSheet* page = AddSheet("page");
    // Fixes the height first, since the literal top below is 1 + 21 = 22.
    ASSERT_EQ(tc->TabHeight(), 21);
    EXPECT_EQ(page->BoundsRect(), Rect(1, 22, 1003, 629));
}

TEST_F(StripTest, PageAreaOnTheOtherPaths) {
    TTBYTabSheet* page = AddSheet("page");
    const int h = tc->TabHeight();
    // The page already exists, so the switch itself must realign it. The native area is not
    // symmetric: 2 from the left and top, but 4 from the right and bottom.
    SetVisualStylesEnabled(true);
    ASSERT_TRUE(ThemeInfo.NativeStyle);
    EXPECT_EQ(page->BoundsRect(), Rect(2, 2 + h, 396, 196));
    // Visual styles are switched off first, so that the toolbar theme and not the native style
    // decides the next area.
    SetVisualStylesEnabled(false);
    TBXSetTheme("Aluminum");
    ASSERT_TRUE(ThemeInfo.ThemePaintsFrames);
    EXPECT_EQ(page->BoundsRect(), Rect(3, 3 + h, 397, 197));
    // Without a themed frame the bevels count again, from the next realignment on.
    tc->SetThemedFrame(false);
    EXPECT_EQ(page->BoundsRect(), Rect(3, 3 + h, 397, 197));
    tc->Realign();
    // Now the classic rule gives 1 plus 1 for the outer bevel the control starts with, which makes
    // 2 on each side.
    EXPECT_EQ(page->BoundsRect(), Rect(2, 2 + h, 398, 198));
}

TEST_F(StripTest, DockBackgroundSettingsFollowOnlyAThemedPanel) {
    // Following the parent needs a themed panel as parent; under the plain form the request is
    // dropped, not stored for later. That is why it is made again after the control has moved to
    // the panel.
    tc->SetParentDockBackground(true);
    EXPECT_FALSE(tc->ParentDockBackground()) << "the form is no themed panel";
    auto* panel = new TTBYPanel(form.get());
    panel->SetParent(form.get());
    panel->SetUseDockBackground(true);
    tc->SetParent(panel);
    tc->SetParentDockBackground(true);
    EXPECT_TRUE(tc->ParentDockBackground());
    tc->SetUseDockBackground(true); // what the panel uses: still following
    EXPECT_TRUE(tc->ParentDockBackground());
    // A value that differs from the panel's is a setting of its own and ends the following, while
    // the equal value before it did not.
    tc->SetUseDockBackground(false);
    EXPECT_FALSE(tc->ParentDockBackground());
    EXPECT_FALSE(tc->UseDockBackground());
}

TEST_F(StripTest, ButtonImageIndexesAreStoredUnchecked) {
    // No image list is assigned, and negative or large numbers are still kept unchanged. Whoever
    // draws with them has to check the range.
    tc->SetImageLeft(3);
    tc->SetImageRight(-5);
    tc->SetImageClose(99);
    EXPECT_EQ(tc->ImageLeft(), 3);
    EXPECT_EQ(tc->ButtonLeft().ImageIndex, 3);
    EXPECT_EQ(tc->ImageRight(), -5);
    EXPECT_EQ(tc->ImageClose(), 99);
}

TEST_F(StripTest, HoverRepaintsOnlyTheTabsItConcerns) {
    MakeTabs(5, 70); // tabs at 2, 72, 142, 212, 282
    // The active tab's look reaches past its rectangle; keep it away from the marks.
    tc->SetActiveTab(sheets[4]);
    // The marks go into the bitmap the strip is composed in, each at a place that tells one kind
    // of repaint from another.
    TCanvas& compose = tc->ComposeBitmap()->Canvas();
    compose.SetPixels(250, 10, Sentinel); // page 3, never involved
    compose.SetPixels(180, 10, Sentinel); // page 2, about to be hot
    compose.SetPixels(0, 0, Sentinel);    // outside every tab
    display->InjectMouseMove(Surface(), 180, 10);
    ASSERT_EQ(tc->HotTab(), sheets[2]);
    EXPECT_NE(PixelOf(*tc->ComposeBitmap(), 180, 10), Sentinel);
    EXPECT_EQ(PixelOf(*tc->ComposeBitmap(), 250, 10), Sentinel);
    // A full strip pass paints over this corner, the same one MarkStrip uses, so the surviving
    // mark shows that the hover painted single tabs.
    EXPECT_EQ(PixelOf(*tc->ComposeBitmap(), 0, 0), Sentinel) << "no strip pass";
    // The first hover painted over this mark, so it is set again. A move within the same tab must
    // then leave it alone.
    compose.SetPixels(180, 10, Sentinel);
    display->InjectMouseMove(Surface(), 190, 10); // still on the hot tab
    EXPECT_EQ(PixelOf(*tc->ComposeBitmap(), 180, 10), Sentinel);
}
