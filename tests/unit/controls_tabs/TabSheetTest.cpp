// The tab sheet: moves in the tab order, captions and their measured widths, tab visibility,
// joining and leaving a control, and the loading order of a form description.
#include "TabsTestKit.h"

#include "platform/components/FormReader.h"

using SheetTest = TabsFixture;

// Lists the captions in the order the control holds its pages, so one comparison checks the whole
// tab order and shows a lost or doubled page as well. Hidden tabs are listed too.
std::vector<std::string> Captions(const TTBYTabControl& control) {
    std::vector<std::string> result;
    for (const TTBYTabSheet* s : control.Sheets()) result.push_back(s->TabCaption());
    return result;
}

TEST_F(SheetTest, NewSheetIsDetachedAndHidden) {
    TTBYTabSheet sheet(form.get());
    EXPECT_FALSE(sheet.Visible());
    EXPECT_TRUE(sheet.TabVisible());
    EXPECT_FALSE(sheet.TabShowing());
    EXPECT_EQ(sheet.ImageIndex(), -1);
    EXPECT_EQ(sheet.Align(), alClient);
    EXPECT_EQ(sheet.BevelOuter(), bvNone);
    EXPECT_EQ(sheet.TabIndex(), -1);
    // Detached: the index is ignored and the position only stored.
    sheet.SetTabIndex(3);
    EXPECT_EQ(sheet.TabIndex(), -1);
    sheet.SetTabPosition(4);
    EXPECT_EQ(sheet.TabPosition(), 4);
    EXPECT_EQ(sheet.TabIndex(), -1);
}

// The case type of SheetMoves. From and To are zero-based, and Order is what Captions must return
// after the move.
struct TMoveCase {
    const char* Name;
    int From;
    int To;
    std::vector<std::string> Order;
    int Position; // TabPosition of the moved sheet afterwards
};

class SheetMoves : public TabsFixture, public ::testing::WithParamInterface<TMoveCase> {};

TEST_P(SheetMoves, ShiftTheOthersAndStoreThePosition) {
    const auto sheets = AddSheets(4);
    // To is the place the page has after the move, counted without its old slot: moving 0 to 2
    // gives Page 1, Page 2, Page 0, Page 3. A target outside the range is bounded, so 9 ends at 3
    // and -5 at 0.
    sheets[GetParam().From]->SetTabIndex(GetParam().To);
    EXPECT_EQ(Captions(*tc), GetParam().Order);
    // The stored position is the bounded one, not the number asked for: the call with 9 leaves 3
    // here.
    EXPECT_EQ(sheets[GetParam().From]->TabPosition(), GetParam().Position);
    EXPECT_EQ(tc->Sheets().size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SheetMoves,
    ::testing::Values(
        TMoveCase{"Forward", 0, 2, {"Page 1", "Page 2", "Page 0", "Page 3"}, 2},
        TMoveCase{"Backward", 3, 1, {"Page 0", "Page 3", "Page 1", "Page 2"}, 1},
        TMoveCase{"BeyondTheLastIsBounded", 1, 9, {"Page 0", "Page 2", "Page 3", "Page 1"}, 3},
        TMoveCase{"NegativeTakesTheFirst", 2, -5, {"Page 2", "Page 0", "Page 1", "Page 3"}, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// A negative position on an attached sheet means the front. The full caption list is compared
// because a page inserted again without being taken out first would appear twice.
TEST_F(SheetTest, NegativePositionKeepsTheSheetOnce) {
    const auto sheets = AddSheets(3);
    sheets[0]->SetTabPosition(-1);
    EXPECT_EQ(Captions(*tc), (std::vector<std::string>{"Page 0", "Page 1", "Page 2"}));
    EXPECT_EQ(sheets[0]->TabPosition(), 0);
    // The same rule for a page that really has to move: Page 1 goes from index 1 to 0 and pushes
    // Page 0 back.
    sheets[1]->SetTabPosition(-7);
    EXPECT_EQ(Captions(*tc), (std::vector<std::string>{"Page 1", "Page 0", "Page 2"}));
}

TEST_F(SheetTest, MovesRedrawTheStripOnlyForAChangeOfAVisibleTab) {
    const auto sheets = AddSheets(3);
    ShowAndPaint();
    // Done before the mark is set, so that whatever this call does to the strip cannot count
    // against the move tested next.
    sheets[1]->SetTabPosition(1); // already there
    MarkStrip();
    sheets[1]->SetTabIndex(1);
    EXPECT_FALSE(StripRedrawn());
    EXPECT_EQ(sheets[1]->TabPosition(), 1);

    sheets[2]->SetTabVisible(false);
    // Marked after the tab is hidden, because only the move that follows may be judged by the
    // sentinel.
    MarkStrip();
    sheets[2]->SetTabIndex(0);
    EXPECT_FALSE(StripRedrawn()) << "a hidden tab moves without a redraw";
    EXPECT_EQ(sheets[2]->TabIndex(), 0);
    EXPECT_EQ(sheets[2]->TabPosition(), 0);

    // The order is now Page 2, Page 0, Page 1, so this takes a visible tab from index 1 to 2. The
    // mark set above is still standing and serves again.
    sheets[0]->SetTabIndex(2);
    EXPECT_TRUE(StripRedrawn());
}

TEST_F(SheetTest, CaptionChangesAreCaseSensitiveAndMeasured) {
    TTBYTabSheet* sheet = AddSheet("abc");
    ShowAndPaint();
    const int lower = sheet->TabCaptionWidth();
    EXPECT_GT(lower, 0);
    // The stored width is compared with the control's own canvas, since the number depends on the
    // font in use.
    EXPECT_EQ(lower, tc->Canvas().TextWidth("abc"));

    MarkStrip();
    sheet->SetTabCaption("abc");
    EXPECT_FALSE(StripRedrawn());

    sheet->SetTabCaption("ABC");
    EXPECT_TRUE(StripRedrawn());
    EXPECT_EQ(sheet->TabCaption(), "ABC");
    EXPECT_EQ(sheet->TabCaptionWidth(), tc->Canvas().TextWidth("ABC"));
    // Relies on the font giving the two spellings different widths; otherwise a width that was
    // never measured again would go unnoticed.
    EXPECT_NE(sheet->TabCaptionWidth(), lower);
}

TEST_F(SheetTest, DetachedCaptionIsMeasuredWhenTheSheetJoins) {
    TTBYTabSheet* sheet = AddSheet("short");
    const int joined = sheet->TabCaptionWidth();
    // Detaching does not destroy the sheet. The form owns it, so the pointer stays good for the
    // steps below.
    sheet->SetTabControl(nullptr);
    sheet->SetTabCaption("a much longer caption");
    EXPECT_EQ(sheet->TabCaptionWidth(), joined) << "detached: the last measure stays";
    sheet->SetTabControl(tc);
    EXPECT_EQ(sheet->TabCaptionWidth(), tc->Canvas().TextWidth("a much longer caption"));
}

TEST_F(SheetTest, FontChangeKeepsWidthsUntilCaptionOrAttachment) {
    TTBYTabSheet* a = AddSheet("Alpha");
    TTBYTabSheet* b = AddSheet("Beta");
    const int widthA = a->TabCaptionWidth();
    const int widthB = b->TabCaptionWidth();
    int addCalls = 0;
    // Set after both pages have joined, so the counter sees only joins that happen from here on.
    tc->SetOnAddTab([&](TObject*, TTBYTabSheet*) { ++addCalls; });
    tc->Font()->SetHeight(-24);
    const int bigA = tc->Canvas().TextWidth("Alpha");
    // Guards the checks below: if the larger font did not widen the text, an unchanged width would
    // prove nothing.
    ASSERT_GT(bigA, widthA);
    EXPECT_EQ(a->TabCaptionWidth(), widthA);
    EXPECT_EQ(b->TabCaptionWidth(), widthB);

    // Setting the control it already has neither joins again nor measures.
    b->SetTabControl(tc);
    EXPECT_EQ(addCalls, 0);
    EXPECT_EQ(b->TabCaptionWidth(), widthB);

    a->SetTabCaption("Alpha!");
    EXPECT_EQ(a->TabCaptionWidth(), tc->Canvas().TextWidth("Alpha!"));
    // Leaving and joining again is a real attachment, unlike setting the same control, and so it
    // measures with the new font.
    b->SetTabControl(nullptr);
    b->SetTabControl(tc);
    EXPECT_EQ(b->TabCaptionWidth(), tc->Canvas().TextWidth("Beta"));
}

TEST_F(SheetTest, HidingTheActiveTabKeepsItActive) {
    const auto sheets = AddSheets(2);
    // Each page becomes active as it joins, which leaves the last one active. The test needs that
    // page to be the one it hides.
    ASSERT_EQ(tc->ActiveTab(), sheets[1]);
    sheets[1]->SetTabVisible(false);
    EXPECT_EQ(tc->ActiveTab(), sheets[1]);
    EXPECT_TRUE(sheets[1]->Visible());
}

TEST_F(SheetTest, HidingOneOfTwoTabsHidesTheStripWithoutSingleTab) {
    tc->SetShowSingleTab(false);
    const auto sheets = AddSheets(2);
    ShowAndPaint();
    ASSERT_TRUE(tc->TabsShown());
    // Taken while the strip is shown. It is the reference for both later checks: one strip height
    // less when hidden, the same value when shown again.
    const int shownTop = sheets[1]->Top();

    sheets[0]->SetTabVisible(false);
    EXPECT_FALSE(tc->TabsShown());
    EXPECT_EQ(sheets[1]->Top(), shownTop - tc->TabHeight()) << "the pages take the strip back";

    sheets[0]->SetTabVisible(true);
    EXPECT_TRUE(tc->TabsShown());
    EXPECT_EQ(sheets[1]->Top(), shownTop);
}

TEST_F(SheetTest, ImageIndexRedrawsNothing) {
    TTBYTabSheet* sheet = AddSheet("Pic");
    ShowAndPaint();
    MarkStrip();
    sheet->SetImageIndex(3);
    EXPECT_FALSE(StripRedrawn());
    EXPECT_EQ(sheet->ImageIndex(), 3);
}

TEST_F(SheetTest, MovingToAnotherControlLeavesTheFirst) {
    auto* other = new TTBYTabControl(form.get());
    other->SetBounds(0, 210, 400, 80);
    other->SetParent(form.get());
    const auto sheets = AddSheets(2);
    ASSERT_EQ(tc->ActiveTab(), sheets[1]);

    // One call does both halves of the move: the old control drops the page and falls back to its
    // remaining one, and the new control adopts, activates and parents it.
    sheets[1]->SetTabControl(other);
    EXPECT_EQ(tc->Sheets(), (std::vector<TTBYTabSheet*>{sheets[0]}));
    EXPECT_EQ(tc->ActiveTab(), sheets[0]);
    EXPECT_EQ(other->Sheets(), (std::vector<TTBYTabSheet*>{sheets[1]}));
    EXPECT_EQ(other->ActiveTab(), sheets[1]);
    EXPECT_EQ(sheets[1]->Parent(), other);
}

TEST_F(SheetTest, DestroyingLeavesTheControlBeforeThePanelGoes) {
    TTBYTabSheet* sheet = AddSheet("Doomed");
    auto* child = new TPanel(form.get());
    child->SetParent(sheet);
    // Starts at -1 so that a handler that never ran differs from one that saw a page without
    // children.
    int childrenSeen = -1;
    tc->SetOnDeleteTab([&](TObject*, TTBYTabSheet* s) { childrenSeen = s->ControlCount(); });
    delete sheet;
    EXPECT_EQ(childrenSeen, 1) << "the page still held its child when it left";
    EXPECT_TRUE(tc->Sheets().empty());
    EXPECT_EQ(tc->ActiveTab(), nullptr);
}

TEST_F(SheetTest, RemovedControlIsForgottenWithoutRemoveTab) {
    TTBYTabSheet* sheet = AddSheet("Stays");
    // Kept out of the control's children, so it outlives the control.
    sheet->SetParent(form.get());
    // Logging starts after the page has joined, so anything in the log comes from destroying the
    // control.
    LogEvents();
    delete tc;
    EXPECT_EQ(sheet->TabControl(), nullptr);
    // The streamed text is evaluated only when the check fails, so front() is not reached on an
    // empty log.
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(sheet->TabIndex(), -1);
}

// The main window's description stores tsLoading before tsBrowser and names tsLoading active.
constexpr const char* MainWindowText = R"(object frmMain: TForm
  Left = 0
  Top = 0
  Width = 1012
  Height = 664
  object tcMain: TTBYTabControl
    Left = 0
    Top = 0
    Width = 1004
    Height = 630
    ActiveTab = tsLoading
    ActiveTabIndex = 1
    Align = alClient
    BevelOuter = bvNone
    ShowTabs = False
    WizardMode = True
    object tsLoading: TTBYTabSheet
      TabControl = tcMain
      TabIndex = 1
      TabPosition = 1
      TabVisible = True
      TabCaption = 'tsLoading'
      ImageIndex = -1
    end
    object tsBrowser: TTBYTabSheet
      TabControl = tcMain
      TabIndex = 0
      TabPosition = 0
      TabVisible = True
      TabCaption = 'tsBrowser'
      ImageIndex = -1
    end
  end
end
)";

TEST_F(SheetTest, LoadingTheMainWindowOrdersThePagesByPosition) {
    TForm main(nullptr);
    TReader(MainWindowText).ReadRootComponent(&main);
    auto* tcMain = dynamic_cast<TTBYTabControl*>(main.FindComponent("tcMain"));
    auto* tsBrowser = dynamic_cast<TTBYTabSheet*>(main.FindComponent("tsBrowser"));
    auto* tsLoading = dynamic_cast<TTBYTabSheet*>(main.FindComponent("tsLoading"));
    // A missing name or a wrong class gives null from the cast, and the test stops here before
    // using it.
    ASSERT_TRUE(tcMain && tsBrowser && tsLoading);
    // tsLoading is read first, yet it must end second: tsBrowser arrives later with position 0 and
    // goes ahead of it.
    EXPECT_EQ(tsBrowser->TabIndex(), 0);
    EXPECT_EQ(tsLoading->TabIndex(), 1);
    EXPECT_EQ(tsBrowser->TabPosition(), 0);
    EXPECT_EQ(tsLoading->TabPosition(), 1);
    // The first visible page wins over the stored ActiveTab.
    EXPECT_EQ(tcMain->ActiveTab(), tsBrowser);
    EXPECT_TRUE(tsBrowser->Visible());
    EXPECT_FALSE(tsLoading->Visible());
    EXPECT_EQ(tcMain->FirstTab(), tsBrowser);
    // The settling change itself ended the flag.
    EXPECT_FALSE(tcMain->SkipModified());
    EXPECT_FALSE(tcMain->TabsShown());
    EXPECT_EQ(tsBrowser->Parent(), tcMain);
    EXPECT_EQ(tcMain->Sheets().size(), 2u);

    // Switching by index has to work normally once loading is over, with exactly one of the two
    // pages visible.
    tcMain->SetActiveTabIndex(1);
    EXPECT_EQ(tcMain->ActiveTab(), tsLoading);
    EXPECT_TRUE(tsLoading->Visible());
    EXPECT_FALSE(tsBrowser->Visible());
}

// Counterpart of the main window test. Here the stored active page is also the first one, so
// settling changes nothing and SkipModified stays set after loading.
TEST_F(SheetTest, SettlingWithoutAChangeLeavesTheNextChangeUnreported) {
    TForm loaded(nullptr);
    TReader(R"(object frmTabs: TForm
  object tcPages: TTBYTabControl
    ActiveTab = tsFirst
    object tsFirst: TTBYTabSheet
      TabControl = tcPages
      TabPosition = 0
      TabCaption = 'first'
    end
    object tsSecond: TTBYTabSheet
      TabControl = tcPages
      TabPosition = 1
      TabCaption = 'second'
    end
  end
end
)")
        .ReadRootComponent(&loaded);
    auto* pages = dynamic_cast<TTBYTabControl*>(loaded.FindComponent("tcPages"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->ActiveTabIndex(), 0);
    EXPECT_TRUE(pages->SkipModified());
    EXPECT_TRUE(pages->ActiveTab()->Visible());
    // The first real change after loading uses up the flag.
    pages->SetActiveTabIndex(1);
    EXPECT_FALSE(pages->SkipModified());
}
