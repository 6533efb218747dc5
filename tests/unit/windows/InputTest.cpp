/*
 * Injects mouse, key and character events into a test display and checks which control hears of
 * them and in what order. A test builds controls on the fixture's form, injects events at surface
 * positions, then compares the shared log or what its own handlers collected. The form's origin is
 * the surface's origin, so a control's place on the surface is the sum of its own and its parents'
 * offsets. Capture, hover and focus carry over from one event to the next, so the order of
 * injections matters, and log is cleared where earlier steps would show up in it.
 */
#include <gtest/gtest.h>

#include "platform/stock/StdCtrls.h"
#include "tests/unit/windows/WindowTestKit.h"

namespace {

// Used as a control's Only filter, so that the log holds hover changes and not the moves and
// presses that cause them.
const std::vector<std::uint32_t> MouseNotices{CM_MOUSEENTER, CM_MOUSELEAVE};

class InputTest : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        // The base SetUp has to come first because it provides the form. Showing the form is what
        // gives it a surface, and the injections need that surface's id; if there is none, the
        // fatal assertion keeps the test body from running.
        form->Show();
        ASSERT_NE(Surface(), 0);
    }

    // The cast is unchecked and relies on AddPanel making a TLogPanel. The list in only names the
    // messages that the test wants to see in the log from this panel.
    TLogPanel* Panel(TWinControl* parent, const std::string& name, TRect bounds,
                     std::vector<std::uint32_t> only) {
        auto* panel = static_cast<TLogPanel*>(AddPanel(parent, name, bounds));
        panel->Only = std::move(only);
        return panel;
    }

    // X and Y are relative to the control that got the release, so they turn negative when a
    // captured mouse is released to the left of it or above it. The defaulted comparison lets
    // whole vectors be compared at once.
    struct TMouseRecord {
        std::string Control;
        int X;
        int Y;
        bool operator==(const TMouseRecord&) const = default;
    };
    // Records the releases and clicks a control gets.
    void Watch(TControl* control, std::vector<TMouseRecord>& ups,
               std::vector<std::string>& clicks) {
        // The handlers keep references to the caller's vectors, so both vectors must exist for as
        // long as input may still reach the control.
        control->SetOnMouseUp([&ups, control](TObject*, TMouseButton, TShiftState, int x, int y) {
            ups.push_back({control->Name(), x, y});
        });
        control->SetOnClick([&clicks, control](TObject*) { clicks.push_back(control->Name()); });
    }
};

TEST_F(InputTest, APressCapturesTheMouseSoTheReleaseGoesToThePressedControlWherever) {
    // The panels do not overlap: a covers x 50 to 99 and y 20 to 59, b covers x 0 to 39 and y 70
    // to 99. Watching the form as well shows that a release is not reported a second time further
    // up.
    auto* a = Panel(form.get(), "a", Rect(50, 20, 100, 60), {});
    auto* b = Panel(form.get(), "b", Rect(0, 70, 40, 100), {});
    std::vector<TMouseRecord> ups;
    std::vector<std::string> clicks;
    Watch(a, ups, clicks);
    Watch(b, ups, clicks);
    Watch(form.get(), ups, clicks);

    display->InjectMouseDown(Surface(), 60, 30);
    EXPECT_EQ(GetCaptureControl(), a);
    display->InjectMouseMove(Surface(), 10, 80, ssLeft);
    // The release is over neither panel, yet a gets it in its own coordinates: 5 - 50 = -45 and 8
    // - 20 = -12. The release also ends the capture.
    display->InjectMouseUp(Surface(), 5, 8, TMouseButton::mbLeft, ssLeft);
    EXPECT_EQ(ups, (std::vector<TMouseRecord>{{"a", -45, -12}}));
    EXPECT_TRUE(clicks.empty()) << "released off the control: no click";
    EXPECT_EQ(GetCaptureControl(), nullptr);

    ups.clear();
    display->InjectMouseDown(Surface(), 60, 30);
    // This is the last pixel inside a, since right and bottom edges are exclusive: 99 - 50 = 49
    // and 59 - 20 = 39. One pixel further would be off the control and make no click.
    display->InjectMouseUp(Surface(), 99, 59, TMouseButton::mbLeft, ssLeft);
    EXPECT_EQ(ups, (std::vector<TMouseRecord>{{"a", 49, 39}}));
    EXPECT_EQ(clicks, std::vector<std::string>{"a"});

    // Pressed on the form and released over a: the form's release and click (a lies on it).
    ups.clear();
    clicks.clear();
    display->InjectMouseDown(Surface(), 150, 10);
    display->InjectMouseUp(Surface(), 60, 30, TMouseButton::mbLeft, ssLeft);
    EXPECT_EQ(ups, (std::vector<TMouseRecord>{{"form", 60, 30}}));
    EXPECT_EQ(clicks, std::vector<std::string>{"form"});
}

// A notice goes to the control itself and then to each parent in turn, where the log adds the name
// of the control it began at, as in "form:mouseenter(p)". The old control's whole chain is told of
// the leave before the new control's chain hears of the enter.
TEST_F(InputTest, MouseNoticesLeaveTheOldControlAndEnterTheNewOneAndGoUpToTheParents) {
    form->Only = MouseNotices;
    auto* p = Panel(form.get(), "p", Rect(10, 10, 100, 90), MouseNotices);
    Panel(p, "c", Rect(20, 20, 60, 60), MouseNotices);
    Panel(form.get(), "s", Rect(120, 10, 190, 90), MouseNotices);
    // Each step starts where the one before left the pointer, so the rows cannot be reordered. On
    // the surface c covers 30 to 69 both ways, which puts (40, 40) and (41, 41) in the same
    // control; the second move therefore logs nothing.
    const struct {
        TPoint To;
        TLog Expected;
    } steps[] = {
        {{5, 5}, {"form:mouseenter"}},
        {{15, 15}, {"form:mouseleave", "p:mouseenter", "form:mouseenter(p)"}},
        {{40, 40},
         {"p:mouseleave", "form:mouseleave(p)", "c:mouseenter", "p:mouseenter(c)",
          "form:mouseenter(c)"}},
        {{41, 41}, {}},
        {{150, 50},
         {"c:mouseleave", "p:mouseleave(c)", "form:mouseleave(c)", "s:mouseenter",
          "form:mouseenter(s)"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.To.X << "," << step.To.Y);
        log.clear();
        display->InjectMouseMove(Surface(), step.To.X, step.To.Y);
        EXPECT_EQ(log, step.Expected);
    }
}

// Panel a captures the mouse when it is pressed. From then on a is told when the pointer crosses
// its own edge, but b hears nothing while the pointer is over it. The form's filter is not set
// here, and the expected logs hold none of its notices.
TEST_F(InputTest, WhileTheMouseIsCapturedOnlyTheCapturingControlHearsOfThePointer) {
    auto* a = Panel(form.get(), "a", Rect(10, 10, 60, 60), MouseNotices);
    Panel(form.get(), "b", Rect(100, 10, 150, 60), MouseNotices);
    display->InjectMouseMove(Surface(), 20, 20);
    display->InjectMouseDown(Surface(), 20, 20);
    // The first move and the press have logged the entry into a, which is not under check here.
    log.clear();
    display->InjectMouseMove(Surface(), 120, 20, ssLeft);
    EXPECT_EQ(log, (TLog{"a:mouseleave"}));
    log.clear();
    display->InjectMouseMove(Surface(), 30, 20, ssLeft);
    EXPECT_EQ(log, (TLog{"a:mouseenter"}));
    log.clear();
    display->InjectMouseMove(Surface(), 120, 20, ssLeft);
    display->InjectMouseUp(Surface(), 120, 20, TMouseButton::mbLeft, ssLeft);
    // Panel b is entered without a further move: the release ends the capture, and the control
    // under the pointer is then worked out anew.
    EXPECT_EQ(log, (TLog{"a:mouseleave", "b:mouseenter"}));
    (void)a;
}

TEST_F(InputTest, ADoubleClickArrivesAsTheDoubleClickMessage) {
    // Both messages pass the filter, which shows that the first press arrives as an ordinary one
    // and the second as the double-click message instead of another press.
    auto* a = Panel(form.get(), "a", Rect(10, 10, 60, 60), {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    int doubleClicks = 0;
    a->SetOnDblClick([&](TObject*) { ++doubleClicks; });
    display->InjectDoubleClick(Surface(), 20, 20);
    EXPECT_EQ(log, (TLog{"a:ldown", "a:ldbl"}));
    EXPECT_EQ(doubleClicks, 1);
}

// One row of the disabled-control test: Disabled is the name of the control to switch off,
// Receiver the one that should then get the press.
struct TDisabledCase {
    const char* Name;
    const char* Disabled;
    const char* Receiver;
};

// The press at (35, 35) lies in all the nested controls: outer starts at 10 on the form, inner at
// 20 and label at 30. Disabling one passes the press to the control that holds it. With outer
// disabled, inner and label get nothing either, though they are enabled themselves, and the press
// falls through to the form.
TEST_F(InputTest, DisabledControlsGetNoMouseInputTheEnabledOneBeneathDoes) {
    const TDisabledCase cases[] = {
        {"nothing disabled", "", "label"},
        {"the label", "label", "inner"},
        {"the window under it", "inner", "outer"},
        {"the outer window", "outer", "form"},
    };
    const std::vector<std::uint32_t> presses{WM_LBUTTONDOWN};
    form->Only = presses;
    for (const TDisabledCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* outer = Panel(form.get(), "outer", Rect(10, 10, 110, 90), presses);
        auto* inner = Panel(outer, "inner", Rect(10, 10, 80, 70), presses);
        auto* label = new TLogging<TLabel>(form.get(), log, "label");
        label->Only = presses;
        // Automatic sizing would replace the bounds set next with the size of the text, and the
        // press might then miss the label.
        label->SetAutoSize(false);
        label->SetBounds(10, 10, 30, 30);
        label->SetParent(inner);
        // When no control has the name, the cast yields null and the case runs with everything
        // enabled.
        if (auto* off = dynamic_cast<TControl*>(form->FindComponent(c.Disabled)))
            off->SetEnabled(false);
        log.clear();
        display->InjectMouseDown(Surface(), 35, 35);
        display->InjectMouseUp(Surface(), 35, 35, TMouseButton::mbLeft, ssLeft);
        EXPECT_EQ(log, TLog{std::string(c.Receiver) + ":ldown"});
        // The next case builds controls with the same names and looks one up by name, so this set
        // has to be gone first.
        delete outer;
    }
}

TEST_F(InputTest, TheLaterOfTwoOverlappingGraphicControlsTakesTheClick) {
    std::vector<std::string> clicks;
    for (const char* name : {"lower", "upper"}) {
        auto* label = new TLabel(form.get());
        label->SetName(name);
        label->SetAutoSize(false);
        // The labels cover y 10 to 39 and y 30 to 59. The click at y 35 is in both and goes to the
        // one added later; the click at y 15 is in the first alone.
        label->SetBounds(10, std::string(name) == "lower" ? 10 : 30, 100, 30);
        label->SetParent(form.get());
        label->SetOnClick([&clicks, label](TObject*) { clicks.push_back(label->Name()); });
    }
    display->InjectMouseDown(Surface(), 20, 35);
    display->InjectMouseUp(Surface(), 20, 35, TMouseButton::mbLeft, ssLeft);
    display->InjectMouseDown(Surface(), 20, 15);
    display->InjectMouseUp(Surface(), 20, 15, TMouseButton::mbLeft, ssLeft);
    EXPECT_EQ(clicks, (std::vector<std::string>{"upper", "lower"}));
}

// Consumer makes the watcher answer the dialog key. ReachesWatcher tells whether the watcher sees
// it at all, and FocusedGetsKey whether the focused control then gets both the key press and the
// character.
struct TDialogKeyCase {
    const char* Name;
    TShiftState Shift;
    bool Consumer;
    bool ReachesWatcher;
    bool FocusedGetsKey;
    const char* FocusAfterwards;
};

// Only a and b are made tab stops, and the focus starts on a, so Tab and Shift+Tab both end on b,
// the latter by wrapping round. With Ctrl held the form does not move the focus itself but offers
// the key to its controls, and the focused one gets it if none of them takes it.
TEST_F(InputTest, DialogKeysGoRoundTheFormBeforeTheFocusedControlGetsThem) {
    const TDialogKeyCase cases[] = {
        {"Tab moves the focus", 0, false, false, false, "b"},
        {"Shift+Tab moves it back", ssShift, false, false, false, "b"},
        {"Ctrl+Tab goes round the controls", ssCtrl, false, true, true, "a"},
        {"Ctrl+Tab taken by a control", ssCtrl, true, true, false, "a"},
        {"Ctrl+Shift+Tab taken by a control", ssCtrl | ssShift, true, true, false, "a"},
    };
    const std::vector<std::uint32_t> keys{CM_DIALOGKEY, WM_KEYDOWN, WM_CHAR};
    for (const TDialogKeyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* box = Panel(form.get(), "box", Rect(0, 0, 50, 50), keys);
        auto* a = Panel(box, "a", Rect(0, 0, 10, 10), keys);
        a->SetTabStop(true);
        auto* other = Panel(form.get(), "other", Rect(60, 0, 100, 50), {});
        auto* b = Panel(other, "b", Rect(0, 0, 10, 10), keys);
        b->SetTabStop(true);
        // The watcher sits in another branch than the focused control, so a key that reaches it
        // went round the whole form and not just up through the parents of a.
        auto* watcher = Panel(other, "watcher", Rect(20, 0, 30, 10), keys);
        TShiftState seenShift = 0;
        watcher->OnMessage = [&](TMessage& m) {
            if (m.Msg != CM_DIALOGKEY || m.WParam != VK_TAB) return;
            seenShift = KeyDataToShiftState(m.LParam);
            // A negative value means the key is down. Control has to count as held while the
            // message is being handled; the cases that reach the watcher all have Ctrl in their
            // shift state.
            EXPECT_LT(GetKeyState(VK_CONTROL), 0);
            // A nonzero result marks the key as taken, which keeps both WM_KEYDOWN and WM_CHAR
            // from a.
            if (c.Consumer) m.Result = 1;
        };
        a->SetFocus();
        log.clear();
        display->InjectKey(Surface(), VK_TAB, c.Shift);
        // The character follows its key as it would from a keyboard. It has to be dropped when the
        // key was used as a dialog key, or a tab would end up in the focused control.
        display->InjectChar(Surface(), "\t");
        const bool watched = std::find(log.begin(), log.end(), "watcher:dialogkey") != log.end();
        EXPECT_EQ(watched, c.ReachesWatcher);
        if (watched) {
            EXPECT_EQ(seenShift, c.Shift);
        }
        const bool keyed = std::find(log.begin(), log.end(), "a:keydown") != log.end();
        EXPECT_EQ(keyed, c.FocusedGetsKey);
        EXPECT_EQ(std::find(log.begin(), log.end(), "a:char") != log.end(), c.FocusedGetsKey)
            << "a key taken as a dialog key makes no character";
        EXPECT_EQ(form->ActiveControl()->Name(), c.FocusAfterwards);
        // Besides freeing the names for the next case, this removes the watcher before the locals
        // that its OnMessage refers to go out of scope.
        delete box;
        delete other;
    }
}

TEST_F(InputTest, WithKeyPreviewTheFormSeesCharactersFirstAndMaySwallowThem) {
    auto* a = Panel(form.get(), "a", Rect(0, 0, 10, 10), {});
    a->SetTabStop(true);
    a->SetFocus();
    std::u32string formSaw, controlSaw;
    form->SetOnKeyPress([&](TObject*, char32_t& key) {
        formSaw += key;
        // Setting the key to 0 swallows it. In the first round this handler is not called, so the
        // x reaches the control; in the second the control gets just the y and the accented
        // letter, which counts as one character.
        if (key == U'x') key = 0;
    });
    a->SetOnKeyPress([&](TObject*, char32_t& key) { controlSaw += key; });
    display->InjectChar(Surface(), "xy\u00e9");
    EXPECT_EQ(formSaw, U"") << "without key preview the form sees nothing";
    EXPECT_EQ(controlSaw, U"xy\u00e9");
    form->SetKeyPreview(true);
    formSaw.clear();
    controlSaw.clear();
    display->InjectChar(Surface(), "xy\u00e9");
    EXPECT_EQ(formSaw, U"xy\u00e9");
    EXPECT_EQ(controlSaw, U"y\u00e9");
}

// The inner panel covers 20 to 59 on the form and sets no cursor of its own, so at (30, 30) the
// pointer shows the outer panel's hand. At (150, 30) it is over the bare form and goes back to the
// default.
TEST_F(InputTest, ThePointerTakesTheCursorOfTheControlUnderItOrOfItsParent) {
    auto* outer = Panel(form.get(), "outer", Rect(10, 10, 110, 90), {});
    Panel(outer, "inner", Rect(10, 10, 50, 50), {});
    outer->SetCursor(crHandPoint);
    display->InjectMouseMove(Surface(), 30, 30);
    EXPECT_EQ(display->Surface(Surface()).Cursor, TCursorShape::Hand);
    display->InjectMouseMove(Surface(), 150, 30);
    EXPECT_EQ(display->Surface(Surface()).Cursor, TCursorShape::Default);
}

// The exception must not escape from the injection or leave the mouse captured. Each press shows
// one message box, and the second press shows that input still arrives after the first error.
TEST_F(InputTest, AHandlerErrorDuringInputGoesToTheApplicationAndInputGoesOn) {
    auto* a = Panel(form.get(), "a", Rect(10, 10, 60, 60), {});
    int presses = 0;
    a->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) {
        ++presses;
        throw Exception("boom");
    });
    display->InjectMouseDown(Surface(), 20, 20);
    display->InjectMouseUp(Surface(), 20, 20, TMouseButton::mbLeft, ssLeft);
    EXPECT_EQ(GetCaptureControl(), nullptr);
    display->InjectMouseDown(Surface(), 20, 20);
    EXPECT_EQ(presses, 2);
    ASSERT_EQ(display->MessageBoxes().size(), 2u);
    EXPECT_EQ(display->MessageBoxes()[0].Text, "boom.");
}

} // namespace
