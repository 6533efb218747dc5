// Tooltips of toolbar items on the virtual clock.
#include <functional>

#include "platform/base/Colors.h"
#include "tests/unit/toolbars/ToolbarFixture.h"

namespace {

// The clock moves only when a test advances it, so each wait has two steps: AdvanceTime makes the
// timer due and Run delivers it. Without the second step a hint would not have had its chance to
// show.
class TbxHint : public ToolbarFixture {
protected:
    // The pointer is tested first, so a window that does not exist counts as not shown, the same
    // as a hidden one.
    bool HintShown() const { return pictures->HintWindow() && pictures->HintWindow()->Visible(); }
    // Rests the pointer on a button and lets the pause go by.
    void RestOn(int button) {
        // The move has to come first, because the pause is counted from the pointer's arrival on
        // the button.
        MoveTo(form, Centre(pictures, buttons[static_cast<std::size_t>(button)]));
        display->AdvanceTime(TBXHintPause);
        Run();
    }
};

TEST_F(TbxHint, AppearsBelowThePointerOnceThePauseIsOver) {
    const TPoint p = Centre(pictures, buttons[0]);
    MoveTo(form, p);
    display->AdvanceTime(TBXHintPause - 1);
    Run();
    EXPECT_FALSE(HintShown());
    display->AdvanceTime(1);
    Run();
    ASSERT_TRUE(HintShown());
    TTBXHintWindow* hint = pictures->HintWindow();
    EXPECT_EQ(hint->Caption(), "First");
    const THeadlessSurface& surface = display->Surface(hint->SurfaceId());
    EXPECT_EQ(surface.Kind, TSurfaceKind::Popup);
    EXPECT_FALSE(surface.Enabled) << "the pointer goes through a tooltip; it takes no grab";
    const TPoint screen = form->ClientToScreen(p);
    // Both points are in screen coordinates: the hint starts at the pointer's X and 20 pixels
    // below its Y.
    EXPECT_EQ(surface.Bounds.TopLeft(), Point(screen.X, screen.Y + 20));
    EXPECT_EQ(Screen->ActiveForm(), form);
    // The text with a pixel of room and a one-pixel border around it.
    TCanvas measure;
    // Measuring with the hint's own font keeps the expected size right whatever font is in use.
    measure.Font().Assign(*hint->Font());
    const TSize text = measure.TextExtent("First");
    EXPECT_EQ(surface.Bounds.Width(), text.cx + 8);
    EXPECT_EQ(surface.Bounds.Height(), text.cy + 4);
    EXPECT_EQ(Pixel(hint, 0, 0), ColorToRGB(clInfoText));
    EXPECT_EQ(Pixel(hint, surface.Bounds.Width() - 1, surface.Bounds.Height() - 1),
              ColorToRGB(clInfoText));
    EXPECT_EQ(Pixel(hint, 1, 1), ColorToRGB(clInfoBk));
}

TEST_F(TbxHint, GoesOnLeaveAndOnAPressAndStaysAway) {
    struct TCase {
        const char* Name;
        std::function<void()> Act;
    };
    const TCase cases[] = {
        {"leaving the toolbar", [this] { MoveTo(form, Point(300, 300)); }},
        {"moving to an item without a hint",
         [this] { MoveTo(form, Centre(pictures, buttons[2])); }},
        {"pressing the button", [this] { Click(form, Centre(pictures, buttons[0])); }},
        {"opening a menu", [this] { Key('F', ssAlt); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The pointer may still be on a button from the case before. Taking it off first makes
        // RestOn a real arrival that starts a new pause.
        MoveTo(form, Point(300, 300));
        RestOn(0);
        ASSERT_TRUE(HintShown());
        c.Act();
        EXPECT_FALSE(HintShown());
        // Twice the pause is ample for a second hint, had the action started the wait again.
        display->AdvanceTime(2 * TBXHintPause);
        Run();
        EXPECT_FALSE(HintShown()) << "no second showing while the pointer stays";
        menuBar->CancelMenu();
    }
}

TEST_F(TbxHint, AnotherItemStartsThePauseAgain) {
    RestOn(0);
    ASSERT_TRUE(HintShown());
    MoveTo(form, Centre(pictures, buttons[1]));
    EXPECT_FALSE(HintShown());
    // The second button gets a full pause of its own: one tick short of it still shows nothing,
    // and the last tick brings the hint.
    display->AdvanceTime(TBXHintPause - 1);
    Run();
    EXPECT_FALSE(HintShown());
    display->AdvanceTime(1);
    Run();
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(pictures->HintWindow()->Caption(), "Second");
}

} // namespace
