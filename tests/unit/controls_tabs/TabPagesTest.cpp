// The tab control's pages and active page: adding and removing, vetoes, the neighbour that
// takes over, NextSheet, ScrollToTab, the close action and whether the strip is shown.
#include "TabsTestKit.h"

#include <algorithm>

using PagesTest = TabsFixture;

TEST_F(PagesTest, NewControlHasNoPageAndAnIdleStrip) {
    EXPECT_EQ(tc->ActiveTabIndex(), -1);
    EXPECT_EQ(tc->FirstTab(), nullptr);
    EXPECT_FALSE(tc->TabsShown());
    // The buttons exist from the start but stay invisible, and an image index of -1 leaves them
    // with their text captions.
    for (const TTBYTabButton* b : {&tc->ButtonLeft(), &tc->ButtonRight(), &tc->ButtonClose()}) {
        EXPECT_FALSE(b->Visible);
        EXPECT_EQ(b->ImageIndex, -1);
    }
    EXPECT_EQ(tc->ButtonClose().Caption, "X");
    EXPECT_EQ(tc->ButtonLeft().Caption, "<");
    EXPECT_EQ(tc->ButtonRight().Caption, ">");
    ASSERT_NE(tc->RepeatTimer(), nullptr);
    // The timer is created with the control but must not tick before a button needs it.
    EXPECT_FALSE(tc->RepeatTimer()->Enabled());
    EXPECT_EQ(tc->TabHeight(), 21);
    EXPECT_EQ(tc->MinTabWidth(), 20);
    EXPECT_TRUE(tc->WizardMode());
    EXPECT_TRUE(tc->UseDockBackground());
    EXPECT_FALSE(tc->DoubleBuffered());
    EXPECT_EQ(tc->HoverColor(), clNone);
}

TEST_F(PagesTest, EveryAddedPageBecomesActive) {
    LogEvents();
    TTBYTabSheet* a = AddSheet("A");
    TTBYTabSheet* b = AddSheet("B");
    // "add" precedes "changing": the page is announced first and activated afterwards, with both
    // change events for each page, even the very first.
    EXPECT_EQ(log, (TLog{"add A", "changing", "change A", "add B", "changing", "change B"}));
    EXPECT_EQ(tc->FirstTab(), a);
    EXPECT_EQ(tc->ActiveTab(), b);
    EXPECT_TRUE(b->Visible());
    EXPECT_FALSE(a->Visible());
    EXPECT_EQ(b->Parent(), tc);

    // A page already in the list is not added twice, raises no event and, unlike a new page, does
    // not become active.
    log.clear();
    tc->AddTab(a);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tc->Sheets().size(), 2u);
    EXPECT_EQ(tc->ActiveTab(), b);
}

TEST_F(PagesTest, IndexOutOfRangeAsksForNoPage) {
    const auto sheets = AddSheets(2);
    // Far past the end, negative, and exactly one past the end of two pages: all three mean "no
    // page" rather than being clamped or ignored.
    for (int index : {5, -1, 2}) {
        tc->SetActiveTabIndex(0);
        LogEvents();
        // From the second round on the handlers are already attached, so going back to page 0 has
        // logged events of its own that must be dropped.
        log.clear();
        tc->SetActiveTabIndex(index);
        EXPECT_EQ(tc->ActiveTab(), nullptr) << index;
        EXPECT_EQ(tc->ActiveTabIndex(), -1);
        EXPECT_FALSE(sheets[0]->Visible());
        EXPECT_EQ(log, (TLog{"changing", "change none"}));
    }
}

TEST_F(PagesTest, SettingTheActivePageAgainDoesNothing) {
    AddSheets(2);
    ShowAndPaint();
    LogEvents();
    // Compared with its own earlier value, so the test holds whichever state the flag was in.
    const bool skip = tc->SkipModified();
    // Marked after the form has been painted, so only a redraw caused by the next call can disturb
    // the mark.
    MarkStrip();
    tc->SetActiveTab(tc->ActiveTab());
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(StripRedrawn());
    EXPECT_EQ(tc->SkipModified(), skip);
}

// SetFalse and Raise say what the OnChanging handler does, Changes whether the new page becomes
// active all the same.
struct TVetoCase {
    const char* Name;
    bool SetFalse;
    bool Raise;
    bool Changes;
};

class ChangingVeto : public TabsFixture, public ::testing::WithParamInterface<TVetoCase> {};

// An exception from OnChanging never reaches the caller, and the value of allow at that moment
// decides. Raising alone leaves allow true, so page 2 becomes active; setting it false before
// raising still vetoes, because the handler writes through the reference.
TEST_P(ChangingVeto, GuardedAndHonoured) {
    const auto sheets = AddSheets(3);
    tc->SetActiveTabIndex(0);
    const int lastChange = tc->LastChange();
    TTBYTabSheet* first = tc->FirstTab();
    tc->SetOnChanging([](TObject*, bool& allow) {
        if (GetParam().SetFalse) allow = false;
        if (GetParam().Raise) throw std::runtime_error("refused");
    });
    EXPECT_NO_THROW(tc->SetActiveTab(sheets[2]));
    EXPECT_EQ(tc->ActiveTab(), GetParam().Changes ? sheets[2] : sheets[0]);
    // A refused change must leave the scroll position and the visible page as they were, not just
    // the active page.
    if (!GetParam().Changes) {
        EXPECT_EQ(tc->FirstTab(), first);
        EXPECT_EQ(tc->LastChange(), lastChange);
        EXPECT_TRUE(sheets[0]->Visible());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ChangingVeto,
                         ::testing::Values(TVetoCase{"Veto", true, false, false},
                                           TVetoCase{"ErrorIsDiscarded", false, true, true},
                                           TVetoCase{"VetoBeforeError", true, true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PagesTest, PageOfAnotherControlIsIgnoredAfterOnChanging) {
    auto* other = new TTBYTabControl(form.get());
    other->SetParent(form.get());
    auto* foreign = new TTBYTabSheet(form.get());
    // Joining the other control makes the page active there, which the last check relies on.
    foreign->SetTabControl(other);
    TTBYTabSheet* own = AddSheet("own");
    LogEvents();
    tc->SetActiveTab(foreign);
    // OnChanging is asked before the control finds that the page is not its own, so "changing"
    // stands without a "change" after it.
    EXPECT_EQ(log, (TLog{"changing"}));
    EXPECT_EQ(tc->ActiveTab(), own);
    EXPECT_EQ(other->ActiveTab(), foreign);
}

TEST_F(PagesTest, GuardedPageEventsSwallowErrors) {
    tc->SetOnAddTab([](TObject*, TTBYTabSheet*) { throw std::runtime_error("add"); });
    tc->SetOnDeleteTab([](TObject*, TTBYTabSheet*) { throw std::runtime_error("delete"); });
    // Throws an int, so a guard that caught only std::exception would let it through.
    tc->SetOnRemoveTab([](TObject*, TTBYTabSheet*) { throw 42; });
    TTBYTabSheet* a = nullptr;
    EXPECT_NO_THROW(a = AddSheet("A"));
    EXPECT_EQ(tc->ActiveTab(), a);
    // Leaving runs both the delete and the remove handler; although each throws, the page must
    // still drop out of the list and lose its parent.
    EXPECT_NO_THROW(a->SetTabControl(nullptr));
    EXPECT_TRUE(tc->Sheets().empty());
    EXPECT_EQ(a->Parent(), nullptr);
}

TEST_F(PagesTest, OnChangeErrorPropagatesAndSkipsTheRest) {
    TTBYTabSheet* a = AddSheet("A");
    // Owned by the control and not by the form, which is what makes a page closable and would
    // enable the close button.
    auto* owned = new TTBYTabSheet(tc);
    owned->SetTabControl(tc);
    tc->SetActiveTab(a);
    // The button has to start disabled, otherwise the last check could not show that its update
    // was skipped.
    ASSERT_FALSE(tc->ButtonClose().Enabled);
    // OnChange is not guarded as OnChanging and the page events are: its error reaches whoever set
    // the active page, after the switch itself is done.
    tc->SetOnChange([](TObject*) { throw std::runtime_error("change"); });
    EXPECT_THROW(tc->SetActiveTab(owned), std::runtime_error);
    // Switched already, but the close button was not updated.
    EXPECT_EQ(tc->ActiveTab(), owned);
    EXPECT_TRUE(owned->Visible());
    EXPECT_FALSE(tc->ButtonClose().Enabled);
}

// Active and Removed are indices into three pages captioned "Page 0" to "Page 2".
struct TRemoveCase {
    const char* Name;
    int Active;
    int Removed;
    const char* Expected; // caption of the page active afterwards
};

class RemoveNeighbour : public TabsFixture, public ::testing::WithParamInterface<TRemoveCase> {};

// The neighbour is looked for from the removed page, not from the active one, and is activated
// even if the removed page was inactive. With page 0 active, removing page 2 activates page 1;
// with page 2 active, removing page 0 finds nothing before it and also activates page 1.
TEST_P(RemoveNeighbour, TakesThePreviousOrElseTheNext) {
    const auto sheets = AddSheets(3);
    tc->SetActiveTabIndex(GetParam().Active);
    sheets[GetParam().Removed]->SetTabControl(nullptr);
    EXPECT_EQ(Active(), GetParam().Expected);
    // Page 0 was the first tab of the strip, so FirstTab must move on and not keep pointing at a
    // page that has left.
    if (GetParam().Removed == 0) {
        EXPECT_EQ(tc->FirstTab(), sheets[1]);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RemoveNeighbour,
                         ::testing::Values(TRemoveCase{"LastActivatesMiddle", 0, 2, "Page 1"},
                                           TRemoveCase{"MiddleLeavesFirst", 0, 1, "Page 0"},
                                           TRemoveCase{"FirstActivatesNext", 0, 0, "Page 1"},
                                           TRemoveCase{"NotActiveStillMoves", 2, 0, "Page 1"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PagesTest, RemovingTheFirstVisiblePageWhileScrolledMovesFirstTab) {
    // Tabs too wide for all to fit, so the removal's ScrollToTab keeps what RemoveTab chose.
    tc->SetFixedTabWidth(true);
    // Pages 2, 3 and 4 remain visible after the removal and need 3 * 150 = 450 pixels, more than
    // the strip has.
    tc->SetMinTabWidth(150);
    const auto sheets = AddSheets(5);
    sheets[0]->SetTabVisible(false);
    // The strip is scrolled to page 4, but page 1 is the first visible page because page 0 is
    // hidden. Removing page 1 therefore resets FirstTab to the page after it, page 2, although
    // page 4 was the scroll position.
    tc->SetFirstTab(sheets[4]);
    sheets[1]->SetTabControl(nullptr);
    EXPECT_EQ(tc->FirstTab(), sheets[2]);
}

TEST_F(PagesTest, RemovingTheOnlyPageLeavesNothing) {
    TTBYTabSheet* only = AddSheet("only");
    only->SetTabControl(nullptr);
    EXPECT_EQ(tc->ActiveTab(), nullptr);
    EXPECT_EQ(tc->FirstTab(), nullptr);
    EXPECT_EQ(tc->LastChange(), -1) << "no ScrollToTab followed";
    EXPECT_FALSE(only->Visible());
}

TEST_F(PagesTest, RemoveAndCloseWithNoneDoNothing) {
    AddSheets(2);
    // Attached after the pages are added, so their events do not reach the log.
    LogEvents();
    tc->RemoveTab(nullptr);
    tc->CloseTab(nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tc->Sheets().size(), 2u);
}

// From and Expected are page indices, with -1 for nullptr; VisibleOnly skips pages whose tab is
// hidden, and Wrap lets the search go on from the other end.
struct TNextCase {
    const char* Name;
    int From; // -1: none, 9: a page of no control
    bool Forward;
    bool VisibleOnly;
    bool Wrap;
    int Expected; // -1: none
};

class NextSheetTable : public TabsFixture, public ::testing::WithParamInterface<TNextCase> {};

// Pages 0 to 4; pages 1 and 3 have hidden tabs.
TEST_P(NextSheetTable, StepsThroughTheList) {
    auto sheets = AddSheets(5);
    sheets[1]->SetTabVisible(false);
    sheets[3]->SetTabVisible(false);
    // Belongs to no tab control. It is a local object, so it is gone before the fixture's form is.
    TTBYTabSheet stranger(form.get());
    const TNextCase& c = GetParam();
    TTBYTabSheet* from = c.From == -1 ? nullptr : c.From == 9 ? &stranger : sheets[c.From];
    TTBYTabSheet* expected = c.Expected == -1 ? nullptr : sheets[c.Expected];
    EXPECT_EQ(tc->NextSheet(from, c.Forward, c.VisibleOnly, c.Wrap), expected);
}

// Forward from nullptr begins before page 0 and finds it. Backward from nullptr, or from a page
// not in the list, begins at page 4 and steps away from it at once: the answer is page 3, or page
// 2 when page 3 is skipped as hidden. The starting page need not qualify itself, so going forward
// from hidden page 1 gives page 2.
INSTANTIATE_TEST_SUITE_P(
    Table, NextSheetTable,
    ::testing::Values(TNextCase{"ForwardSkipsHidden", 0, true, true, false, 2},
                      TNextCase{"ForwardAll", 0, true, false, false, 1},
                      TNextCase{"ForwardEndWithoutWrap", 4, true, true, false, -1},
                      TNextCase{"ForwardWraps", 4, true, true, true, 0},
                      TNextCase{"BackwardSkipsHidden", 4, false, true, false, 2},
                      TNextCase{"BackwardWraps", 0, false, true, true, 4},
                      TNextCase{"FromNoneForward", -1, true, true, false, 0},
                      TNextCase{"FromNoneBackwardStartsBeforeTheLast", -1, false, false, false, 3},
                      TNextCase{"FromNoneBackwardVisible", -1, false, true, false, 2},
                      TNextCase{"StrangerBackwardStartsBeforeTheLast", 9, false, false, true, 3},
                      TNextCase{"HiddenStartForward", 1, true, true, false, 2}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PagesTest, NextSheetAroundTheOnlyQualifyingPage) {
    auto sheets = AddSheets(3);
    sheets[0]->SetTabVisible(false);
    sheets[2]->SetTabVisible(false);
    // A wrapped search goes all the way round and may return the page it started from; without
    // wrapping that page is not considered, and the result is nullptr.
    EXPECT_EQ(tc->NextSheet(sheets[1], true, true, true), sheets[1]);
    EXPECT_EQ(tc->NextSheet(sheets[1], false, true, true), sheets[1]);
    EXPECT_EQ(tc->NextSheet(sheets[1], true, true, false), nullptr);
    // Backward from none starts before the last page and reaches it only by wrapping.
    EXPECT_EQ(tc->NextSheet(nullptr, false, false, false), sheets[1]);
    // Now only the last page qualifies. Backward from none passes pages 1 and 0 and gives up; with
    // wrapping it comes round to page 2.
    sheets[1]->SetTabVisible(false);
    sheets[2]->SetTabVisible(true);
    EXPECT_EQ(tc->NextSheet(nullptr, false, true, false), nullptr);
    EXPECT_EQ(tc->NextSheet(nullptr, false, true, true), sheets[2]);
    TTBYTabControl empty(form.get());
    // With no pages at all a wrapping search must still end, not circle for ever.
    EXPECT_EQ(empty.NextSheet(nullptr, true, false, true), nullptr);
}

TEST_F(PagesTest, VisibleCountsAndFirstVisible) {
    EXPECT_EQ(tc->FirstVisibleIndex(), -1);
    EXPECT_EQ(tc->FirstVisibleSheet(), nullptr);
    EXPECT_FALSE(tc->CanScrollLeft());
    EXPECT_FALSE(tc->CanScrollRight());
    auto sheets = AddSheets(3);
    sheets[0]->SetTabVisible(false);
    EXPECT_EQ(tc->VisibleTabCount(), 2);
    // The index counts all pages, hidden ones included, so with page 0 hidden it is 1 and not 0.
    EXPECT_EQ(tc->FirstVisibleIndex(), 1);
    EXPECT_EQ(tc->FirstVisibleSheet(), sheets[1]);
}

// The close action on a page that the control owns.
class CloseTabTest : public TabsFixture {
protected:
    void SetUp() override {
        TabsFixture::SetUp();
        // The pages are owned by the control, since CloseTab ignores a page owned by the form.
        sheets = AddSheets(3, tc);
        // Painting gives the active tab its place on the strip, which the tests below read through
        // ActiveLeft and ActiveRight.
        ShowAndPaint();
    }
    std::vector<TTBYTabSheet*> sheets;
};

TEST_F(CloseTabTest, PageOwnedByTheFormIsNeverClosed) {
    TTBYTabSheet* formPage = AddSheet("form page");
    bool asked = false;
    // The ownership check comes before the event, so the handler must not even be called.
    tc->SetOnCloseTab([&](TObject*, TTBYTabSheet*, int&) { asked = true; });
    tc->CloseTab(formPage);
    EXPECT_FALSE(asked);
    EXPECT_EQ(tc->Sheets().size(), 4u);
    EXPECT_NE(tc->ActiveRight(), 0) << "not even the active tab's place is forgotten";
}

TEST_F(CloseTabTest, KeepLeavesThePageAndForgetsTheActiveTabsPlace) {
    ASSERT_NE(tc->ActiveRight(), 0);
    // Action 0 keeps the page. The stored place of the active tab is reset to 0 all the same,
    // while the page stays active and closable.
    tc->SetOnCloseTab([](TObject*, TTBYTabSheet*, int& action) { action = 0; });
    tc->CloseTab(sheets[2]);
    EXPECT_EQ(tc->Sheets().size(), 3u);
    EXPECT_EQ(tc->ActiveTab(), sheets[2]);
    EXPECT_EQ(tc->ActiveLeft(), 0);
    EXPECT_EQ(tc->ActiveRight(), 0);
    EXPECT_TRUE(tc->ButtonClose().Enabled);
}

TEST_F(CloseTabTest, HideActivatesThePreviousVisiblePage) {
    // Action 2 hides only the tab: the page remains in the list, so the count stays at three.
    tc->SetOnCloseTab([](TObject*, TTBYTabSheet*, int& action) { action = 2; });
    tc->SetActiveTab(sheets[1]);
    tc->CloseTab(sheets[1]);
    EXPECT_FALSE(sheets[1]->TabVisible());
    EXPECT_EQ(tc->ActiveTab(), sheets[0]);
    EXPECT_EQ(tc->Sheets().size(), 3u);
}

// Nothing visible lies before page 0, so the next page takes over, and the strip must start there
// too because its first tab is now hidden.
TEST_F(CloseTabTest, HideOfTheFirstVisibleActivatesTheNext) {
    tc->SetOnCloseTab([](TObject*, TTBYTabSheet*, int& action) { action = 2; });
    tc->SetActiveTab(sheets[0]);
    tc->CloseTab(sheets[0]);
    EXPECT_EQ(tc->ActiveTab(), sheets[1]);
    EXPECT_EQ(tc->FirstTab(), sheets[1]);
}

// Unlike removing a page, which always activates a neighbour, hiding an inactive one leaves the
// active page alone.
TEST_F(CloseTabTest, HideOfAnInactivePageOnlyHidesItsTab) {
    tc->SetOnCloseTab([](TObject*, TTBYTabSheet*, int& action) { action = 2; });
    tc->CloseTab(sheets[0]);
    EXPECT_FALSE(sheets[0]->TabVisible());
    EXPECT_EQ(tc->ActiveTab(), sheets[2]);
}

TEST_F(CloseTabTest, FreeDestroysTheActivePageAndItsNeighbourTakesOver) {
    LogEvents();
    // The handler throws without setting an action. The error is swallowed and the preset action
    // stands, which frees the page.
    tc->SetOnCloseTab([](TObject*, TTBYTabSheet*, int&) { throw std::runtime_error("close"); });
    log.clear();
    // Destroys the page, so sheets[2] must not be used after this call.
    tc->CloseTab(sheets[2]);
    EXPECT_EQ(tc->Sheets().size(), 2u);
    EXPECT_EQ(tc->ActiveTab(), sheets[1]);
    // The page is reported as leaving before the neighbour is activated, and the handlers can
    // still read its caption.
    EXPECT_EQ(log, (TLog{"delete Page 2", "remove Page 2", "changing", "change Page 1"}));
    EXPECT_TRUE(tc->ButtonClose().Enabled);
}

// VisibleTabs is how many of the three pages keep their tab; Wanted is the answer expected from
// both TabsWanted and TabsShown.
struct TWantedCase {
    const char* Name;
    bool ShowTabs;
    bool ShowSingleTab;
    int VisibleTabs;
    bool Wanted;
};

class TabsWantedTable : public TabsFixture, public ::testing::WithParamInterface<TWantedCase> {};

// ShowTabs off overrides everything. With it on, ShowSingleTab shows the strip whatever the count,
// even for no visible tab at all; without ShowSingleTab at least two visible tabs are needed.
TEST_P(TabsWantedTable, FollowsTheSettingsAndTheVisibleTabs) {
    const TWantedCase& c = GetParam();
    auto sheets = AddSheets(3);
    // Hides from the end: with VisibleTabs 1, pages 1 and 2 lose their tabs.
    for (int i = c.VisibleTabs; i < 3; ++i) sheets[i]->SetTabVisible(false);
    tc->SetShowTabs(c.ShowTabs);
    tc->SetShowSingleTab(c.ShowSingleTab);
    EXPECT_EQ(tc->TabsWanted(), c.Wanted);
    EXPECT_EQ(tc->TabsShown(), c.Wanted);
}

INSTANTIATE_TEST_SUITE_P(Table, TabsWantedTable,
                         ::testing::Values(TWantedCase{"Hidden", false, true, 3, false},
                                           TWantedCase{"HiddenWhateverThePages", false, false, 3,
                                                       false},
                                           TWantedCase{"SingleShown", true, true, 1, true},
                                           TWantedCase{"SingleEvenWithout", true, true, 0, true},
                                           TWantedCase{"OneIsNotEnough", true, false, 1, false},
                                           TWantedCase{"TwoAreEnough", true, false, 2, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PagesTest, CloseButtonSettingRedrawsNothingWhileTheStripStays) {
    AddSheets(2);
    ShowAndPaint();
    MarkStrip();
    // The setting is stored, but the strip is shown both before and after, so the mark must
    // survive.
    tc->SetShowCloseButton(true);
    EXPECT_TRUE(tc->ShowCloseButton());
    EXPECT_FALSE(StripRedrawn());
}

// Tabs 100 pixels wide on a 400-pixel strip: origin 2, limit 398, so three tabs fit.
class ScrollTest : public TabsFixture {
protected:
    void SetUp() override {
        TabsFixture::SetUp();
        // A fixed width takes the minimum for each tab, whatever its caption. Six tabs need 600
        // pixels and only 396 are there, so the scroll buttons appear.
        tc->SetFixedTabWidth(true);
        tc->SetMinTabWidth(100);
        sheets = AddSheets(6);
        // Adding leaves the last page active; going back to page 0 brings the strip to its start.
        tc->SetActiveTabIndex(0);
        ShowAndPaint();
        tc->DrawTabs(); // the second pass lays out against the scroll buttons
    }
    std::vector<TTBYTabSheet*> sheets;
};

TEST_F(ScrollTest, ActivatingAShownTabLeavesTheStrip) {
    ASSERT_EQ(tc->FirstTab(), sheets[0]);
    // The tab is already on the strip, so activating it must not scroll.
    ASSERT_TRUE(sheets[1]->TabShowing());
    tc->SetActiveTab(sheets[1]);
    EXPECT_EQ(tc->FirstTab(), sheets[0]);
    EXPECT_EQ(tc->LastChange(), 0);
}

TEST_F(ScrollTest, ActivatingAHiddenTabMakesItTheRightmost) {
    // Scroll buttons visible: tabs may run up to "<" at 358, so three tabs end at 302 and
    // the walk back from page 5 fits pages 5, 4 and 3 (358 - 300 = 58 > 2).
    ASSERT_TRUE(tc->ButtonLeft().Visible);
    ASSERT_EQ(tc->AvailableRightEnd(), 358);
    tc->SetActiveTab(sheets[5]);
    EXPECT_EQ(tc->FirstTab(), sheets[3]);
    EXPECT_EQ(tc->LastChange(), 0);
}

TEST_F(ScrollTest, ATabEndingExactlyOnTheOriginDoesNotFit) {
    // 358 - 3 * 100 = 58; with the origin at 58 the third tab back no longer fits.
    tc->SetLeftMargin(56);
    ASSERT_EQ(tc->StripOrigin(), 58);
    // Lays the strip out again with the new margin before the walk back is measured. Pages 5 and 4
    // fit, as 358 - 200 = 158 lies right of 58, but page 3 would start exactly at 58, so the strip
    // begins with page 4.
    tc->DrawTabs();
    tc->SetActiveTab(sheets[5]);
    EXPECT_EQ(tc->FirstTab(), sheets[4]);
}

TEST_F(ScrollTest, RemovalStartsAgainAtTheFirstPageWhenAllFit) {
    tc->SetActiveTab(sheets[5]);
    ASSERT_EQ(tc->FirstTab(), sheets[3]);
    sheets[5]->SetTabControl(nullptr); // active, so page 4 takes over; five remain
    EXPECT_EQ(tc->FirstTab(), sheets[3]) << "five tabs do not fit";
    // Each removed page is the active one, so activity passes from page 4 to page 3 and then to
    // page 2. Four tabs would still end at 2 + 400 = 402, beyond 358; three end at 302, and only
    // then does the strip return to page 0.
    sheets[4]->SetTabControl(nullptr);
    sheets[3]->SetTabControl(nullptr);
    // Three tabs fit before "<" (the buttons are still visible from the last pass).
    EXPECT_EQ(tc->FirstTab(), sheets[0]);
    EXPECT_EQ(tc->ActiveTab(), sheets[2]);
}

TEST_F(PagesTest, DestroyedControlStillReportsItsLeavingPages) {
    AddSheets(2);
    // The handlers hold references to this local, so the control has to be destroyed before the
    // test returns, as it is below.
    TLog events;
    tc->SetOnChanging([&](TObject*, bool&) { events.push_back("changing"); });
    tc->SetOnChange([&](TObject*) { events.push_back("change"); });
    tc->SetOnDeleteTab(
        [&](TObject*, TTBYTabSheet* s) { events.push_back("delete " + s->TabCaption()); });
    tc->SetOnRemoveTab(
        [&](TObject*, TTBYTabSheet* s) { events.push_back("remove " + s->TabCaption()); });
    // The test destroys the control itself, so tc must not be touched from here on.
    delete tc;
    // The pages go with their parent; the active page is only stored on the way.
    ASSERT_EQ(events.size(), 4u);
    // Two pages with a delete and a remove event each make up the four; no neighbour is announced
    // as active while the control is going away.
    EXPECT_EQ(std::count(events.begin(), events.end(), "changing"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "change"), 0);
    EXPECT_EQ(form->FindComponent("Page 0"), nullptr);
}
