/*
 * Checks which control of a form has the focus, how Tab moves it, and which messages a change
 * sends and in what order. The panels write the focus messages they receive to the fixture's
 * shared log, and the tests compare that log and the form's ActiveControl. Showing the form gives
 * the focus to a control and fills the log too, so tests that look at a later change clear it
 * first. Much of this holds two notions apart: the form's active control, which exists even while
 * the form is hidden, and the window focus, which needs a shown form.
 */
#include <gtest/gtest.h>

#include "tests/unit/windows/WindowTestKit.h"

namespace {

// The log is limited to these four, so that painting, sizing and other messages do not disturb the
// comparisons.
const std::vector<std::uint32_t> FocusMessages{CM_ENTER, CM_EXIT, WM_SETFOCUS, WM_KILLFOCUS};

class FocusTest : public FormFixture {
protected:
    TLogPanel* Control(TWinControl* parent, const std::string& name, int left,
                       bool tabStop = true) {
        // The cast is unchecked and relies on AddPanel creating a TLogPanel.
        auto* c = static_cast<TLogPanel*>(AddPanel(parent, name, Bounds(left, 0, 10, 10)));
        c->SetTabStop(tabStop);
        c->Only = FocusMessages;
        return c;
    }

    std::string Active() const {
        return form->ActiveControl() ? form->ActiveControl()->Name() : "(form)";
    }

    // Sends the dialog key straight to the form, so no key press has to travel through a window.
    void Tab(TShiftState shift = 0) { form->Perform(CM_DIALOGKEY, VK_TAB, shift); }
};

// Moving d to 0 puts it before a, and moving c to 0 puts it before b inside box. The round is
// therefore d, a, c, b: box is no tab stop itself, yet its children are visited in its place. The
// hidden and the disabled control are left out.
TEST_F(FocusTest, TabWalksTheTabOrderThroughContainersAndSkipsWhatCannotTakeTheFocus) {
    form->Only = FocusMessages;
    auto* a = Control(form.get(), "a", 0);
    auto* box = Control(form.get(), "box", 20, false);
    auto* b = Control(box, "b", 0);
    auto* c = Control(box, "c", 20);
    auto* d = Control(form.get(), "d", 40);
    auto* hidden = Control(form.get(), "hidden", 60);
    auto* disabled = Control(form.get(), "disabled", 80);
    hidden->Hide();
    disabled->SetEnabled(false);
    d->SetTabOrder(0);
    c->SetTabOrder(0);
    EXPECT_EQ(d->TabOrder(), 0);
    EXPECT_EQ(a->TabOrder(), 1);

    form->Show();
    EXPECT_EQ(Active(), "d") << "the first control in tab order takes the focus";
    std::vector<std::string> walk;
    // With four stops the fourth Tab is back at d, and the fifth shows that the round begins
    // again.
    for (int i = 0; i < 5; ++i) {
        Tab();
        walk.push_back(Active());
    }
    EXPECT_EQ(walk, (std::vector<std::string>{"a", "c", "b", "d", "a"}));
    Tab(ssShift);
    EXPECT_EQ(Active(), "d");
    // Going back from the first stop wraps round to the last one, inside box.
    Tab(ssShift);
    EXPECT_EQ(Active(), "b");
    (void)b;
}

struct TCanFocusCase {
    const char* Name;
    std::function<void(TWinControl* self, TWinControl* parent)> Change;
    bool Expected;
};

// The form is not shown in this test, so CanFocus depends on the control and its parents and not
// on the form being visible.
TEST_F(FocusTest, OnlyAVisibleEnabledControlInsideVisibleEnabledParentsCanTakeTheFocus) {
    const TCanFocusCase cases[] = {
        {"as it is", [](TWinControl*, TWinControl*) {}, true},
        {"hidden", [](TWinControl* s, TWinControl*) { s->Hide(); }, false},
        {"disabled", [](TWinControl* s, TWinControl*) { s->SetEnabled(false); }, false},
        {"parent hidden", [](TWinControl*, TWinControl* p) { p->Hide(); }, false},
        {"parent disabled", [](TWinControl*, TWinControl* p) { p->SetEnabled(false); }, false},
        {"taken off the form", [](TWinControl* s, TWinControl*) { s->SetParent(nullptr); }, false},
    };
    for (const TCanFocusCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* parent = Control(form.get(), "parent", 0);
        auto* self = Control(parent, "self", 0);
        c.Change(self, parent);
        EXPECT_EQ(self->CanFocus(), c.Expected);
        // A control taken off the form has no form to refuse it, so this check is for those still
        // on it.
        if (!c.Expected && self->Parent()) {
            EXPECT_THROW(form->SetActiveControl(self), EInvalidOperation);
        }
        // A parent destroys the controls inside it, so the inner one has to go first or it would
        // be deleted twice.
        delete self;
        delete parent;
    }
}

TEST_F(FocusTest, MovingTheFocusExitsOutwardsEntersInwardsThenMovesTheWindowFocus) {
    auto* left = Control(form.get(), "left", 0, false);
    auto* a = Control(left, "a", 0);
    auto* right = Control(form.get(), "right", 20, false);
    auto* b = Control(right, "b", 0);
    form->Show();
    ASSERT_EQ(Active(), "a");
    // Drops what showing the form has logged.
    log.clear();
    std::vector<TWinControl*> focusChanges;
    // CM_FOCUSCHANGED is not among the logged messages, so a hook collects it. Its LParam carries
    // the newly active control.
    b->OnMessage = [&](TMessage& m) {
        if (m.Msg == CM_FOCUSCHANGED)
            focusChanges.push_back(reinterpret_cast<TWinControl*>(m.LParam));
    };
    b->SetFocus();
    // The containers hear enter and exit as well, since the focus crosses from one to the other;
    // the window focus messages go just to a and b.
    EXPECT_EQ(log,
              (TLog{"a:exit", "left:exit", "right:enter", "b:enter", "a:killfocus", "b:setfocus"}));
    EXPECT_TRUE(b->Focused());
    EXPECT_FALSE(a->Focused());
    EXPECT_EQ(GetFocus(), b->Handle());
    EXPECT_EQ(focusChanges, std::vector<TWinControl*>{b}) << "the form tells every control";
}

TEST_F(FocusTest, AnExitThatRaisesRefusesTheChangeAndTheOldControlKeepsTheFocus) {
    auto* a = Control(form.get(), "a", 0);
    auto* b = Control(form.get(), "b", 20);
    form->Show();
    ASSERT_TRUE(a->Focused());
    a->SetOnExit([](TObject*) { throw Exception("Value required"); });
    log.clear();

    // Without an application the error comes back to the caller ...
    EXPECT_THROW(b->SetFocus(), Exception);
    EXPECT_EQ(form->ActiveControl(), a);
    EXPECT_TRUE(a->Focused());
    // The exit was tried and nothing followed: no enter and no loss of the window focus.
    EXPECT_EQ(log, (TLog{"a:exit"}));

    // ... with one it goes to its handler, and SetFocus returns.
    std::vector<std::string> reported;
    ApplicationHandleException = [&](const std::exception& e) { reported.push_back(e.what()); };
    b->SetFocus();
    EXPECT_EQ(reported, std::vector<std::string>{"Value required"});
    EXPECT_EQ(form->ActiveControl(), a);
    EXPECT_TRUE(a->Focused());
    EXPECT_FALSE(b->Focused());

    // Without the raising handler the same request goes through, so the refusal has left nothing
    // blocked.
    a->SetOnExit(nullptr);
    b->SetFocus();
    EXPECT_TRUE(b->Focused());
}

TEST_F(FocusTest, AControlThatGoesAwayGivesTheFocusBackToTheForm) {
    const struct {
        const char* Name;
        std::function<void(TWinControl* box)> Away;
        // Whether the inner control hears its exit first. It does when its container is hidden or
        // disabled, but not when the container is destroyed or taken out.
        bool Exits;
    } cases[] = {
        {"hidden", [](TWinControl* box) { box->Hide(); }, true},
        {"disabled", [](TWinControl* box) { box->SetEnabled(false); }, true},
        {"destroyed", [](TWinControl* box) { delete box; }, false},
        {"taken out", [](TWinControl* box) { box->SetParent(nullptr); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* box = Control(form.get(), "box", 0, false);
        // The box is no tab stop, so showing the form puts the focus on this control.
        Control(box, "inner", 0);
        form->Show();
        ASSERT_EQ(Active(), "inner");
        log.clear();
        c.Away(box);
        EXPECT_EQ(form->ActiveControl(), nullptr);
        EXPECT_EQ(GetFocus(), form->Handle());
        EXPECT_EQ(!log.empty() && log.front() == "inner:exit", c.Exits);
        form->Hide();
        // In the destroyed case the form no longer knows the box; in the others it still owns it,
        // even without a parent, and it must go before the next case adds another.
        if (form->FindComponent("box")) delete form->FindComponent("box");
    }
}

TEST_F(FocusTest, FocusingAControlOfAHiddenFormOnlyRemembersIt) {
    auto* a = Control(form.get(), "a", 0);
    auto* b = Control(form.get(), "b", 20);
    // Not the first in tab order, so the focus it gets when the form is shown can come just from
    // being remembered.
    b->SetFocus();
    EXPECT_EQ(form->ActiveControl(), b);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(b->Focused());
    form->Show();
    EXPECT_TRUE(b->Focused());
    EXPECT_EQ(log, (TLog{"b:enter", "b:setfocus"}));
    (void)a;
}

} // namespace
