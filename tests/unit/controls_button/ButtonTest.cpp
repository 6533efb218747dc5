// The push button's behaviour: its properties and their setters, the theme engine's list and
// notices, its one canvas, the messages it takes over from its base, hot tracking, the default
// look as the focus moves and the glyph an action brings.
#include <functional>

#include "platform/stock/ActnList.h"
#include "tests/unit/controls_button/ButtonFixture.h"

namespace {

class ButtonTest : public ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        button = AddButton("OK", Bounds(10, 10, 75, 25));
    }

    // Whether the button waits for the next paint cycle; the cycle is run first so that only
    // what step invalidates counts.
    bool InvalidatedBy(const std::function<void()>& step) {
        Run();
        step();
        const bool invalid = HasInvalidWindows();
        Run();
        return invalid;
    }

    TTestButton* button = nullptr;
};

TEST_F(ButtonTest, ANewButtonIsAnOwnerDrawnDoubleBufferedButtonWithoutAGlyph) {
    EXPECT_EQ(button->Images(), nullptr);
    EXPECT_EQ(button->ImageIndex(), 0);
    EXPECT_EQ(button->Layout(), blGlyphLeft);
    EXPECT_EQ(button->Spacing(), 4);
    EXPECT_EQ(button->Margin(), -1);
    EXPECT_FALSE(button->DefaultLook());
    EXPECT_FALSE(button->MouseInside());
    EXPECT_TRUE(button->DoubleBuffered());
    // Owner-drawn whichever style the base chose: a default button too.
    auto* defaultButton = AddButton("Default", Bounds(100, 10, 75, 25));
    defaultButton->SetDefault(true);
    for (TTestButton* b : {button, defaultButton})
        EXPECT_EQ(b->WindowParams().Style & 0xF, static_cast<std::uint32_t>(BS_OWNERDRAW));
    // Form descriptions reach the button by its class name and the properties it adds.
    const TClassInfo* info = FindClass("TTBYButton");
    ASSERT_NE(info, nullptr);
    for (const char* name : {"Images", "ImageIndex", "Layout", "Margin", "Spacing", "OnMouseEnter",
                             "OnMouseLeave", "Caption", "Default", "Action"})
        EXPECT_NE(info->FindProperty(name), nullptr) << name;
}

TEST_F(ButtonTest, SettersInvalidateOnlyOnARealChangeAndMarginRefusesBelowMinusOne) {
    // The focus lies elsewhere, so that disabling the button moves no focus and no look.
    auto* other = AddButton("Other", Bounds(100, 10, 75, 25));
    ShowAndPaint();
    other->SetFocus();
    TCustomImageList* images = AddImages(2);
    const struct {
        const char* Name;
        std::function<void()> Step;
        bool Invalidates;
    } cases[] = {
        {"Images to none again", [&] { button->SetImages(nullptr); }, false},
        {"ImageIndex to 0 again", [&] { button->SetImageIndex(0); }, false},
        {"Layout to blGlyphLeft again", [&] { button->SetLayout(blGlyphLeft); }, false},
        {"Margin to -1 again", [&] { button->SetMargin(-1); }, false},
        {"Spacing to 4 again", [&] { button->SetSpacing(4); }, false},
        {"Margin to -2 is refused", [&] { button->SetMargin(-2); }, false},
        {"Images", [&] { button->SetImages(images); }, true},
        {"ImageIndex", [&] { button->SetImageIndex(1); }, true},
        {"Layout", [&] { button->SetLayout(blGlyphTop); }, true},
        {"Margin to 0", [&] { button->SetMargin(0); }, true},
        {"Margin back to -1 is accepted", [&] { button->SetMargin(-1); }, true},
        {"Spacing", [&] { button->SetSpacing(-1); }, true},
        {"font", [&] { button->Font()->SetSize(12); }, true},
        {"enabled", [&] { button->SetEnabled(false); }, true},
    };
    for (const auto& c : cases) {
        button->DrawStates.clear();
        EXPECT_EQ(InvalidatedBy(c.Step), c.Invalidates) << c.Name;
        // Setters only schedule: nothing was painted before the cycle ran.
        EXPECT_EQ(button->DrawStates.size(), c.Invalidates ? 1u : 0u) << c.Name;
    }
    EXPECT_EQ(button->Images(), images);
    EXPECT_EQ(button->ImageIndex(), 1);
    EXPECT_EQ(button->Layout(), blGlyphTop);
    EXPECT_EQ(button->Margin(), -1);
    EXPECT_EQ(button->Spacing(), -1);
    button->SetMargin(-7);
    EXPECT_EQ(button->Margin(), -1);
}

TEST_F(ButtonTest, AFreedImageListIsForgotten) {
    // An image list of another owner: the button must still hear that it goes.
    auto* images = new TCustomImageList(nullptr);
    button->SetImages(images);
    delete images;
    EXPECT_EQ(button->Images(), nullptr);
    ShowAndPaint();
    EXPECT_FALSE(button->DrawStates.empty());
}

TEST_F(ButtonTest, OnlyTheSecondStepOfAThemeChangeRefreshesTheRecordAndRepaintsAtOnce) {
    ShowAndPaint();
    // The record is stale on purpose: only the button's own handler can bring it up to date.
    ThemeInfo.ThemeName = "stale";
    for (std::uintptr_t step :
         {TSC_BEFOREVIEWCHANGE, TSC_AFTERVIEWCHANGE, TSC_APPACTIVATE, TSC_APPDEACTIVATE}) {
        button->DrawStates.clear();
        button->Perform(TBM_THEMECHANGE, step, 0);
        EXPECT_EQ(ThemeInfo.ThemeName, "stale") << step;
        EXPECT_TRUE(button->DrawStates.empty()) << step;
        EXPECT_FALSE(HasInvalidWindows()) << step;
    }
    button->DrawStates.clear();
    button->Perform(TBM_THEMECHANGE, TSC_VIEWCHANGE, 0);
    EXPECT_EQ(ThemeInfo.ThemeName, "Default");
    EXPECT_TRUE(ThemeInfo.NativeStyle);
    EXPECT_EQ(button->DrawStates.size(), 1u);
}

TEST_F(ButtonTest, TheButtonHearsTheEngineFromItsCreationUntilItIsGone) {
    ShowAndPaint();
    // The button is the only control on the engine's list, so the record follows a theme
    // switch only through it.
    TBXSetTheme("ButtonProbe");
    EXPECT_EQ(ThemeInfo.ThemeName, "ButtonProbe");
    EXPECT_FALSE(ThemeInfo.NativeStyle);
    delete button;
    TBXSetTheme("Default");
    EXPECT_EQ(ThemeInfo.ThemeName, "ButtonProbe");
}

TEST_F(ButtonTest, OneCanvasServesEveryPaintAndIsUnboundBetweenThem) {
    TCanvas* canvas = &button->DrawCanvas();
    ShowAndPaint();
    for (TPaintPath path :
         {TPaintPath::ToolbarTheme, TPaintPath::VisualStyles, TPaintPath::Classic}) {
        UsePath(path);
        button->Repaint();
        EXPECT_EQ(&button->DrawCanvas(), canvas) << PathName(path);
        EXPECT_FALSE(button->DrawCanvas().HandleAllocated()) << PathName(path);
    }
    ASSERT_FALSE(button->CanvasBoundAfterDraw.empty());
    for (bool bound : button->CanvasBoundAfterDraw) EXPECT_FALSE(bound);
    // Also when the theme's drawing raises half-way through.
    UsePath(TPaintPath::ToolbarTheme);
    Probe().FailButton = true;
    auto bitmap = std::make_unique<TBitmap>(75, 25);
    DRAWITEMSTRUCT item;
    item.hDC = &bitmap->Canvas();
    item.rcItem = button->ClientRect();
    EXPECT_THROW(button->DrawButton(item), Exception);
    EXPECT_FALSE(button->DrawCanvas().HandleAllocated());
}

TEST_F(ButtonTest, EraseAndMeasureRequestsAreAnsweredByTheButton) {
    ShowAndPaint();
    auto bitmap = std::make_unique<TBitmap>(75, 25);
    FillSolidRect(bitmap->Canvas(), Rect(0, 0, 75, 25), Sentinel);
    EXPECT_EQ(button->Perform(WM_ERASEBKGND, reinterpret_cast<std::uintptr_t>(&bitmap->Canvas())),
              1);
    EXPECT_EQ(bitmap->Canvas().Pixels(0, 0), Sentinel);
    EXPECT_EQ(bitmap->Canvas().Pixels(40, 12), Sentinel);

    button->SetBounds(10, 10, 91, 33);
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_BUTTON;
    measure.CtlID = static_cast<std::uint32_t>(button->Handle());
    form->Perform(WM_MEASUREITEM, 0, reinterpret_cast<std::intptr_t>(&measure));
    EXPECT_EQ(measure.itemWidth, 91u);
    EXPECT_EQ(measure.itemHeight, 33u);
}

TEST_F(ButtonTest, TheSecondClickOfADoubleClickIsAPressLikeTheFirst) {
    int clicks = 0;
    int doubleClicks = 0;
    button->SetOnClick([&](TObject*) { ++clicks; });
    button->SetOnDblClick([&](TObject*) { ++doubleClicks; });
    ShowAndPaint();
    display->InjectDoubleClick(form->SurfaceId(), 30, 20, TMouseButton::mbLeft, ssShift);
    Run();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(doubleClicks, 0);
    ASSERT_EQ(button->Presses.size(), 2u);
    // The second press carries the double click's key flags and position unchanged.
    EXPECT_EQ(button->Presses[1].WParam, button->Presses[0].WParam);
    EXPECT_EQ(button->Presses[1].LParam, button->Presses[0].LParam);
    EXPECT_EQ(MessagePoint(button->Presses[1]), Point(20, 10));
    EXPECT_NE(button->Presses[1].WParam & MK_SHIFT, 0u);
}

TEST_F(ButtonTest, HotTrackingChangesTheLookAtOnceAndFiresEachEventOncePerChange) {
    std::vector<std::string> events;
    button->SetOnMouseEnter([&](TObject* sender) {
        EXPECT_EQ(sender, button);
        events.push_back("enter");
    });
    button->SetOnMouseLeave([&](TObject* sender) {
        EXPECT_EQ(sender, button);
        events.push_back("leave");
    });
    ShowAndPaint();
    // A leave without an enter before it changes nothing.
    button->Perform(CM_MOUSELEAVE);
    EXPECT_TRUE(events.empty());

    const struct {
        TPoint At;
        bool Inside;
        std::vector<std::string> Events;
        std::size_t Paints; // painted before the paint cycle ran
    } moves[] = {
        {{30, 20}, true, {"enter"}, 1},
        {{50, 25}, true, {"enter"}, 0},
        {{150, 100}, false, {"enter", "leave"}, 1},
        {{200, 100}, false, {"enter", "leave"}, 0},
        {{12, 12}, true, {"enter", "leave", "enter"}, 1},
    };
    for (const auto& m : moves) {
        button->DrawStates.clear();
        display->InjectMouseMove(form->SurfaceId(), m.At.X, m.At.Y);
        EXPECT_EQ(button->MouseInside(), m.Inside) << m.At.X;
        EXPECT_EQ(events, m.Events) << m.At.X;
        EXPECT_EQ(button->DrawStates.size(), m.Paints) << m.At.X;
        Run();
    }
}

TEST_F(ButtonTest, InTheFormDesignerTheMouseChangesNothing) {
    int enters = 0;
    button->SetOnMouseEnter([&](TObject*) { ++enters; });
    ShowAndPaint();
    button->SetState(csDesigning);
    button->DrawStates.clear();
    button->Perform(CM_MOUSEENTER);
    EXPECT_FALSE(button->MouseInside());
    EXPECT_EQ(enters, 0);
    EXPECT_TRUE(button->DrawStates.empty());
}

TEST_F(ButtonTest, TheDefaultLookFollowsTheFocusAndRepaintsAtOnce) {
    auto* ok = button;
    ok->SetDefault(true);
    auto* cancel = AddButton("Cancel", Bounds(100, 10, 75, 25));
    // A window that takes the focus and is no button.
    auto* other = new TTBYTabControl(form);
    other->SetParent(form);
    other->SetBounds(10, 60, 200, 100);
    other->SetTabStop(true);
    ShowAndPaint();

    const struct {
        const char* Name;
        TWinControl* Focus;
        bool OkLook;
        bool CancelLook;
    } steps[] = {
        {"the other button", cancel, false, true},
        {"a control that is no button", other, true, false},
        {"the default button itself", ok, true, false},
        {"the other button again", cancel, false, true},
    };
    for (const auto& s : steps) {
        const bool okChanges = ok->DefaultLook() != s.OkLook;
        ok->DrawStates.clear();
        s.Focus->SetFocus();
        EXPECT_EQ(ok->DefaultLook(), s.OkLook) << s.Name;
        EXPECT_EQ(cancel->DefaultLook(), s.CancelLook) << s.Name;
        // A change of look is painted at once, before the cycle runs.
        if (okChanges) {
            EXPECT_FALSE(ok->DrawStates.empty()) << s.Name;
        }
        Run();
    }
    // The window stayed owner-drawn: every paint still comes as a draw request.
    for (TTestButton* b : {ok, cancel}) {
        b->DrawStates.clear();
        b->Repaint();
        EXPECT_EQ(b->DrawStates.size(), 1u);
    }
    // Setting the look it already has paints nothing.
    ok->DrawStates.clear();
    ok->SetDefaultLook(ok->DefaultLook());
    EXPECT_TRUE(ok->DrawStates.empty());
}

class ButtonActionTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        listImages = AddImages(5);
        list = new TActionList(form);
        list->SetImages(listImages);
        action = new TAction(form);
        action->SetCaption("Go");
        action->SetActionList(list);
    }

    TCustomImageList* listImages = nullptr;
    TActionList* list = nullptr;
    TAction* action = nullptr;
};

TEST_F(ButtonActionTest, AButtonWithoutImagesTakesTheActionsGlyphOnlyWhenItsIndexIsInTheList) {
    const struct {
        int Index;
        bool Takes;
    } cases[] = {{0, true}, {4, true}, {2, true}, {-1, false}, {5, false}};
    for (const auto& c : cases) {
        auto* b = AddButton("", Bounds(10, 50, 75, 25));
        action->SetImageIndex(c.Index);
        b->SetAction(action);
        EXPECT_EQ(b->Caption(), "Go") << c.Index;
        EXPECT_EQ(b->Images(), c.Takes ? listImages : nullptr) << c.Index;
        EXPECT_EQ(b->ImageIndex(), c.Takes ? c.Index : 0) << c.Index;
        b->SetAction(nullptr);
        delete b;
    }
}

TEST_F(ButtonActionTest, TheActionsGlyphNeedsACustomActionInAListWithImages) {
    // An action in no list.
    auto* loose = new TAction(form);
    loose->SetImageIndex(1);
    button->SetAction(loose);
    EXPECT_EQ(button->Images(), nullptr);
    button->SetAction(nullptr);
    // A list without images.
    list->SetImages(nullptr);
    action->SetImageIndex(1);
    button->SetAction(action);
    EXPECT_EQ(button->Images(), nullptr);
    // The images arrive later: the next change of the action brings the glyph.
    list->SetImages(listImages);
    action->SetImageIndex(3);
    EXPECT_EQ(button->Images(), listImages);
    EXPECT_EQ(button->ImageIndex(), 3);
}

TEST_F(ButtonActionTest, AButtonWithItsOwnImagesKeepsThemOnEveryActionChange) {
    TCustomImageList* own = AddImages(2);
    button->SetImages(own);
    button->SetImageIndex(1);
    action->SetImageIndex(3);
    button->SetAction(action);
    EXPECT_EQ(button->Images(), own);
    EXPECT_EQ(button->ImageIndex(), 1);
    action->SetImageIndex(2);
    action->SetCaption("Again");
    EXPECT_EQ(button->Caption(), "Again");
    EXPECT_EQ(button->Images(), own);
    EXPECT_EQ(button->ImageIndex(), 1);
}

} // namespace
