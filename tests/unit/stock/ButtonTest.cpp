// Push buttons: ending a modal form, the keys of a dialog, the owner-draw request and the
// default look as the focus moves, the classic look, double clicks and access keys.
#include <gtest/gtest.h>

#include "platform/stock/StdCtrls.h"
#include "tests/unit/stock/StockTestKit.h"

namespace {

// A button that its parent paints: it records each request that reaches it and the default
// look it is told to take, which it shows itself so as to stay owner-drawn.
class TOwnerDrawButton : public TButton {
public:
    using TButton::TButton;

    // PaintedState empties this before a paint, so afterwards it holds just the requests that this
    // one paint caused.
    std::vector<std::uint32_t> States; // itemState of each draw request
    std::vector<bool> Looks;
    // A copy of the structure, not the pointer from the message, so a test can still read it after
    // the message has been handled. It has meaningful contents only after a first CN_DRAWITEM.
    DRAWITEMSTRUCT Last;

    // A draw request starts as WM_DRAWITEM to the parent, which hands it back to the button as
    // CN_DRAWITEM with the address of a DRAWITEMSTRUCT in LParam. Seeing it here therefore shows
    // that the round trip through the parent worked.
    void WndProc(TMessage& Message) override {
        if (Message.Msg == CN_DRAWITEM) {
            Last = *reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
            States.push_back(Last.itemState);
        }
        TButton::WndProc(Message);
    }

protected:
    // The base fills in the style first and the owner-draw bits are added afterwards. With the
    // Win32 values BS_OWNERDRAW is 0xB, so adding it to a plain (0) or a default push button (1)
    // gives 0xB in both cases.
    void PrepareWindowParams(TCreateParams& Params) override {
        TButton::PrepareWindowParams(Params);
        Params.Style |= BS_OWNERDRAW;
    }
    // Does not call the base on purpose: the base version puts a push-button style in place of the
    // owner-drawn one, after which no more draw requests would come.
    // BaseDefaultLookReplacesAnOwnerDrawnStyle shows that effect.
    void SetDefaultLook(bool ADefault) override { Looks.push_back(ADefault); }
};

// An owner-drawn button that leaves the default look to its base.
class TBaseLookOwnerDrawButton : public TButton {
public:
    using TButton::TButton;

protected:
    // Same style as TOwnerDrawButton, but SetDefaultLook is left alone here, so gaining the focus
    // can change the style back to a push button.
    void PrepareWindowParams(TCreateParams& Params) override {
        TButton::PrepareWindowParams(Params);
        Params.Style |= BS_OWNERDRAW;
    }
};

// A classic button that records the default look it is told to take.
class TLookButton : public TButton {
public:
    using TButton::TButton;
    std::vector<bool> Looks;

protected:
    // Notes the value and still lets the base apply it, so a test can compare what the button was
    // told with the frame that is painted.
    void SetDefaultLook(bool ADefault) override {
        Looks.push_back(ADefault);
        TButton::SetDefaultLook(ADefault);
    }
};

// Adds to the stock form a panel that takes the focus away from the buttons or serves as their
// parent, and two records: the draw requests that reach that panel and the names of the buttons
// clicked, in order.
class ButtonTest : public StockFixture {
protected:
    void SetUp() override {
        StockFixture::SetUp();
        other = static_cast<TLogPanel*>(AddPanel(form.get(), "other", Bounds(200, 150, 40, 30)));
        // WM_DRAWITEM goes to a button's direct parent, so this count rises only for owner-drawn
        // buttons created with `other` as their parent, not for those placed on the form.
        other->OnMessage = [this](TMessage& m) {
            if (m.Msg == WM_DRAWITEM) ++drawRequestsToOther;
        };
    }

    // Creates a button of class B whose caption starts out equal to its name. Without a parent
    // argument it lies on the form.
    template <class B = TButton>
    B* AddButton(const std::string& name, TRect bounds, TWinControl* parent = nullptr) {
        // The form is the owner even if the parent is a panel or another dialog. That is why the
        // access-key test can look up "off" with form->FindComponent.
        auto* button = new B(form.get());
        button->SetName(name);
        button->SetCaption(name);
        button->SetBoundsRect(bounds);
        button->SetParent(parent ? parent : form.get());
        // The name is read from the sender when the click happens, so tests can change the caption
        // freely and still recognise the button in the record.
        button->SetOnClick([this](TObject* sender) {
            clicks.push_back(static_cast<TComponent*>(sender)->Name());
        });
        return button;
    }

    // Sends one half of a keystroke, down or up, straight to the raw input handler. This lets a
    // test look at the button while the key is still held.
    void Key(int key, TRawInput::Kind kind, TShiftState shift = 0) {
        TRawInput input;
        input.Type = kind;
        input.Surface = Surface();
        input.Key = key;
        input.Shift = shift;
        HandleRawInput(input);
    }

    // The item state of the request that the next paint sends.
    std::uint32_t PaintedState(TOwnerDrawButton* button) {
        // Invalidate makes sure there is something to paint, and the list is cleared just before
        // painting so that requests from earlier steps do not count. Exactly one request must
        // follow.
        button->Invalidate();
        button->States.clear();
        Paint();
        EXPECT_EQ(button->States.size(), 1u);
        // Calling back() on an empty vector is undefined, so a missing request yields all bits
        // set, which equals none of the expected states and fails the caller's comparison too.
        return button->States.empty() ? ~0u : button->States.back();
    }

    TLogPanel* other = nullptr;
    int drawRequestsToOther = 0;
    std::vector<std::string> clicks;
};

// Every case builds a new dialog with the same three buttons, queues its input and then blocks in
// ShowModal until a button with a modal result is clicked.
TEST_F(ButtonTest, ModalResultOfAClickedButtonEndsShowModal) {
    const struct {
        const char* Name;
        std::vector<std::function<void(TForm&)>> Steps;
        TModalResult Expected;
        std::vector<std::string> Clicks;
    } cases[] = {
        {"click OK",
         {[this](TForm& d) {
             // btnOK covers x 10 to 84 and y 10 to 34, so (20, 20) hits it.
             display->InjectMouseDown(d.SurfaceId(), 20, 20);
             display->InjectMouseUp(d.SurfaceId(), 20, 20, TMouseButton::mbLeft, ssLeft);
         }},
         mrOk,
         {"btnOK"}},
        {"Enter on the default button",
         {[this](TForm& d) { display->InjectKey(d.SurfaceId(), VK_RETURN); }},
         mrOk,
         {"btnOK"}},
        {"Escape for the cancel button",
         {[this](TForm& d) { display->InjectKey(d.SurfaceId(), VK_ESCAPE); }},
         mrAbort,
         {"btnCancel"}},
        {"a button without a modal result ends nothing",
         {[this](TForm& d) {
              // x = 120 lies in btnNone, which covers 100 to 174. Its result is mrNone, so the
              // dialog must still be open when the second step clicks btnOK; the expected record
              // has both names in that order.
              display->InjectMouseDown(d.SurfaceId(), 120, 20);
              display->InjectMouseUp(d.SurfaceId(), 120, 20, TMouseButton::mbLeft, ssLeft);
          },
          [this](TForm& d) {
              display->InjectMouseDown(d.SurfaceId(), 20, 20);
              display->InjectMouseUp(d.SurfaceId(), 20, 20, TMouseButton::mbLeft, ssLeft);
          }},
         mrOk,
         {"btnNone", "btnOK"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        clicks.clear();
        // A new dialog for each case, so no modal result or focus is carried over from the case
        // before.
        TForm dialog(nullptr);
        dialog.SetBorderStyle(bsNone);
        dialog.SetBounds(0, 0, 300, 60);
        auto add = [&](const std::string& name, int left, TModalResult result) {
            auto* b = AddButton(name, Bounds(left, 10, 75, 25), &dialog);
            b->SetModalResult(result);
            return b;
        };
        add("btnOK", 10, mrOk)->SetDefault(true);
        add("btnCancel", 200, mrAbort)->SetCancel(true);
        add("btnNone", 100, mrNone);
        // Each step runs from the modal loop, as the user's input would arrive.
        const HWND steps = AllocateHWnd([&](TMessage& m) { c.Steps[m.WParam](dialog); });
        // ShowModal blocks, so the steps must be posted before it is called. WParam carries the
        // index of the step, and posted messages arrive in the order they were posted.
        for (std::size_t i = 0; i < c.Steps.size(); ++i) PostMessage(steps, WM_USER, i, 0);
        EXPECT_EQ(dialog.ShowModal(), c.Expected);
        // The window's handler refers to the dialog and to this case, so it is removed while both
        // still exist.
        DeallocateHWnd(steps);
        EXPECT_FALSE(dialog.Visible());
        EXPECT_EQ(clicks, c.Clicks);
    }
}

// Enter goes to the focused button if there is one, otherwise to the default button. Escape goes
// to the cancel button wherever the focus is, and neither key clicks anything when Shift or Ctrl
// is held as in the last two cases.
TEST_F(ButtonTest, EnterClicksTheButtonThatLooksDefaultAndEscapeTheCancelButton) {
    TButton* ok = AddButton("ok", Bounds(10, 10, 75, 25));
    TButton* cancel = AddButton("cancel", Bounds(90, 10, 75, 25));
    TButton* plain = AddButton("plain", Bounds(170, 10, 75, 25));
    ok->SetDefault(true);
    cancel->SetCancel(true);
    const struct {
        TWinControl* Focus;
        int Key;
        TShiftState Shift;
        std::vector<std::string> Clicks;
    } cases[] = {
        {other, VK_RETURN, 0, {"ok"}},     {other, VK_ESCAPE, 0, {"cancel"}},
        {plain, VK_RETURN, 0, {"plain"}}, // the focused button, not the default one
        {plain, VK_ESCAPE, 0, {"cancel"}}, {cancel, VK_RETURN, 0, {"cancel"}},
        {other, VK_RETURN, ssShift, {}},   {other, VK_ESCAPE, ssCtrl, {}},
    };
    for (const auto& c : cases) {
        clicks.clear();
        // The focus is set again for every case because it decides who gets Enter: with `other`
        // focused it is "ok", with `plain` focused it is "plain".
        c.Focus->SetFocus();
        display->InjectKey(Surface(), c.Key, c.Shift);
        EXPECT_EQ(clicks, c.Clicks) << c.Focus->Name() << " key " << c.Key << " shift " << c.Shift;
    }
    // The focus goes to the panel so that no focused button can take Enter in place of the
    // disabled default one.
    ok->SetEnabled(false);
    other->SetFocus();
    clicks.clear();
    display->InjectKey(Surface(), VK_RETURN);
    EXPECT_TRUE(clicks.empty()) << "a disabled default button takes no Enter";
}

TEST_F(ButtonTest, OwnerDrawRequestCarriesPressFocusAndDisabledStates) {
    auto* button = AddButton<TOwnerDrawButton>("button", Bounds(10, 10, 80, 30), other);
    // Puts the panel at the form's origin, so positions in the panel and on the form are the same:
    // the button covers x 10 to 89 and y 10 to 39. The panel is also large enough that (150, 80)
    // is still on it but off the button.
    other->SetBounds(0, 0, 200, 100);
    TOwnerDrawButton* b = button;
    const struct {
        const char* Name;
        std::function<void()> Setup;
        std::uint32_t Expected;
    } cases[] = {
        {"idle", [] {}, 0},
        {"focused", [b] { b->SetFocus(); }, ODS_FOCUS},
        {"pressed by the mouse, which focuses",
         [this] { display->InjectMouseDown(Surface(), 20, 20); }, ODS_SELECTED | ODS_FOCUS},
        {"held with the pointer moved off",
         [this] { display->InjectMouseMove(Surface(), 150, 80, ssLeft); }, ODS_FOCUS},
        {"held and back over it", [this] { display->InjectMouseMove(Surface(), 30, 25, ssLeft); },
         ODS_SELECTED | ODS_FOCUS},
        {"released over it, which clicks",
         [this] { display->InjectMouseUp(Surface(), 30, 25, TMouseButton::mbLeft, ssLeft); },
         ODS_FOCUS},
        {"disabled", [b] { b->SetEnabled(false); }, ODS_DISABLED},
    };
    // Each step goes on from the state the one before left.
    for (const auto& c : cases) {
        c.Setup();
        // The mouse button stays down from the "pressed" step until "released", so ODS_SELECTED
        // comes and goes with the pointer while ODS_FOCUS remains. Disabling the button takes the
        // focus state away as well.
        EXPECT_EQ(PaintedState(button), c.Expected) << c.Name;
    }
    EXPECT_EQ(button->Last.CtlType, ODT_BUTTON);
    EXPECT_EQ(button->Last.hwndItem, button->Handle());
    // The rectangle is in the button's own coordinates, so it starts at (0, 0) although the button
    // lies at (10, 10) in the panel.
    EXPECT_EQ(button->Last.rcItem, Rect(0, 0, 80, 30));
    EXPECT_NE(button->Last.hDC, nullptr);
    EXPECT_GT(drawRequestsToOther, 0) << "the request went through the parent";
    // Moving off the button and back while holding it adds no click; only the release over it
    // counts.
    EXPECT_EQ(clicks, std::vector<std::string>{"button"});
}

// The key going down only presses the button; the click comes with the key going up, and only if
// the button kept the focus in between.
TEST_F(ButtonTest, SpaceBarPressesTheFocusedButtonAndItsReleaseClicks) {
    auto* button = AddButton<TOwnerDrawButton>("button", Bounds(10, 10, 80, 30));
    button->SetFocus();
    Key(VK_SPACE, TRawInput::Kind::KeyDown);
    EXPECT_EQ(PaintedState(button), ODS_SELECTED | ODS_FOCUS);
    EXPECT_TRUE(clicks.empty());
    Key(VK_SPACE, TRawInput::Kind::KeyUp);
    EXPECT_EQ(PaintedState(button), ODS_FOCUS);
    EXPECT_EQ(clicks, std::vector<std::string>{"button"});
    Key(VK_SPACE, TRawInput::Kind::KeyDown);
    // Takes the focus away between the two halves of the keystroke, so the key-up finds the panel
    // focused and the click count stays at 1.
    other->SetFocus();
    Key(VK_SPACE, TRawInput::Kind::KeyUp);
    EXPECT_EQ(clicks.size(), 1u) << "losing the focus lets the button go without a click";
    EXPECT_EQ(PaintedState(button), 0u);
}

// While a button has the focus, that one alone looks default. With the focus elsewhere, each
// button whose Default is set does, which can be two at once as in the fifth step.
TEST_F(ButtonTest, DefaultLookFollowsTheFocusAndTheDefaultButton) {
    auto* a = AddButton<TLookButton>("a", Bounds(10, 10, 75, 25));
    auto* b = AddButton<TLookButton>("b", Bounds(100, 10, 75, 25));
    a->SetDefault(true);
    const struct {
        const char* Name;
        std::function<void()> Step;
        bool A, B;
    } steps[] = {
        {"focus on no button", [this] { other->SetFocus(); }, true, false},
        {"focus on the other button", [b] { b->SetFocus(); }, false, true},
        {"focus on the default button", [a] { a->SetFocus(); }, true, false},
        {"back to no button", [this] { other->SetFocus(); }, true, false},
        {"a second default button", [b] { b->SetDefault(true); }, true, true},
        {"the first one no longer", [a] { a->SetDefault(false); }, false, true},
    };
    for (const auto& s : steps) {
        // Cleared before each step, since both buttons must be told their look again each time,
        // even if it stays the same: going back to no button tells `a` true a second time.
        a->Looks.clear();
        b->Looks.clear();
        s.Step();
        ASSERT_FALSE(a->Looks.empty()) << s.Name;
        ASSERT_FALSE(b->Looks.empty()) << s.Name;
        // Only the last value counts, so a step may pass through other looks on the way.
        EXPECT_EQ(a->Looks.back(), s.A) << s.Name;
        EXPECT_EQ(b->Looks.back(), s.B) << s.Name;
        // The classic default look is a frame in the window-frame colour.
        Paint();
        // (10, 10) is the top-left corner of `a` and (100, 10) that of `b`. A button without the
        // default frame shows the highlight of its raised edge there.
        EXPECT_EQ(Pixel(10, 10), ColorToRGB(s.A ? clWindowFrame : clBtnHighlight)) << s.Name;
        EXPECT_EQ(Pixel(100, 10), ColorToRGB(s.B ? clWindowFrame : clBtnHighlight)) << s.Name;
    }
}

TEST_F(ButtonTest, BaseDefaultLookReplacesAnOwnerDrawnStyle) {
    auto* button = AddButton<TBaseLookOwnerDrawButton>("button", Bounds(10, 10, 75, 25), other);
    other->SetBounds(0, 0, 200, 100);
    Paint();
    EXPECT_GT(drawRequestsToOther, 0);
    button->SetFocus();
    // Reset after the focus has moved, so that requests sent during the change itself do not
    // count. Only the forced repaint below is measured.
    drawRequestsToOther = 0;
    button->Invalidate();
    Paint();
    EXPECT_EQ(drawRequestsToOther, 0) << "the push-button style took the owner-drawn one's place";
    EXPECT_EQ(Pixel(10, 10), ColorToRGB(clWindowFrame));
}

// Samples the edge from the outside inwards at both corners. The button covers (20, 20) to (99,
// 49), so the far samples are its last pixel and the one diagonally inside it.
TEST_F(ButtonTest, ClassicLookOfTheStates) {
    TButton* button = AddButton("b", Bounds(20, 20, 80, 30));
    // Without a caption no glyph can cover one of the sampled pixels.
    button->SetCaption("");
    const TColor face = ColorToRGB(clBtnFace);
    const struct {
        const char* Name;
        std::function<void()> Setup;
        TColor Corner, Inner, Third, Far, FarInner, Focus;
    } cases[] = {
        {"up", [this] { other->SetFocus(); }, ColorToRGB(clBtnHighlight), ColorToRGB(cl3DLight),
         face, ColorToRGB(cl3DDkShadow), ColorToRGB(clBtnShadow), face},
        {"focused, so the default", [button] { button->SetFocus(); }, ColorToRGB(clWindowFrame),
         ColorToRGB(clBtnHighlight), ColorToRGB(cl3DLight), ColorToRGB(clWindowFrame),
         ColorToRGB(cl3DDkShadow), face ^ 0xFFFFFF},
        {"pressed", [this] { display->InjectMouseDown(Surface(), 50, 30); },
         ColorToRGB(clWindowFrame), ColorToRGB(clBtnShadow), face, ColorToRGB(clWindowFrame),
         ColorToRGB(clBtnShadow), face ^ 0xFFFFFF},
    };
    for (const auto& c : cases) {
        // The steps build on each other: the press keeps the focus gained in the step before, so
        // the focus rectangle is still expected in the last case.
        c.Setup();
        Paint();
        EXPECT_EQ(Pixel(20, 20), c.Corner) << c.Name;
        // The default frame pushes the raised edge in by one pixel: the highlight is at 20 when up
        // and at 21 when focused, and the light shade moves from 21 to 22.
        EXPECT_EQ(Pixel(21, 21), c.Inner) << c.Name;
        EXPECT_EQ(Pixel(22, 22), c.Third) << c.Name;
        EXPECT_EQ(Pixel(99, 49), c.Far) << c.Name;
        EXPECT_EQ(Pixel(98, 48), c.FarInner) << c.Name;
        // The focus rectangle inverts what lies under it, hence face ^ 0xFFFFFF; a face of
        // 0xC0C0C0 would turn into 0x3F3F3F. Without the focus the plain face shows.
        EXPECT_EQ(Pixel(24, 24), c.Focus) << c.Name << ": the focus rectangle, 4 pixels in";
    }
}

// For a push button the second press is an ordinary one, giving two clicks and no OnDblClick. For
// an owner-drawn button it raises OnDblClick, and only the first press clicks.
TEST_F(ButtonTest, SecondPressOfADoubleClickPressesAPushButtonButNotAnOwnerDrawnOne) {
    for (bool ownerDrawn : {false, true}) {
        TButton* button = ownerDrawn ? AddButton<TOwnerDrawButton>("b", Bounds(10, 10, 80, 30))
                                     : AddButton("b", Bounds(10, 10, 80, 30));
        int doubleClicks = 0;
        button->SetOnDblClick([&](TObject*) { ++doubleClicks; });
        clicks.clear();
        display->InjectDoubleClick(Surface(), 20, 20);
        EXPECT_EQ(clicks.size(), ownerDrawn ? 1u : 2u) << ownerDrawn;
        EXPECT_EQ(doubleClicks, ownerDrawn ? 1 : 0) << ownerDrawn;
        // Frees the name and the place for the next round, and removes the handler that refers to
        // the local counter before that goes out of scope.
        delete button;
    }
}

TEST_F(ButtonTest, AltWithTheAccessKeyClicksTheButton) {
    AddButton("close", Bounds(10, 10, 75, 25))->SetCaption("&Close");
    // A doubled ampersand is a literal one and marks no key, so the access key is the x after the
    // single ampersand. Neither S nor E may click this button.
    AddButton("exit", Bounds(90, 10, 75, 25))->SetCaption("Save && E&xit");
    AddButton("off", Bounds(170, 10, 75, 25))->SetCaption("&Delete");
    // A disabled button must ignore its access key, which the 'D' case checks.
    static_cast<TButton*>(form->FindComponent("off"))->SetEnabled(false);
    // With the focus on the panel, the last case shows that 'C' without Alt clicks nothing.
    other->SetFocus();
    const struct {
        int Key;
        TShiftState Shift;
        std::vector<std::string> Clicks;
    } cases[] = {
        {'C', ssAlt, {"close"}}, {'X', ssAlt, {"exit"}}, {'S', ssAlt, {}},
        {'E', ssAlt, {}},        {'D', ssAlt, {}},       {'C', 0, {}},
    };
    for (const auto& c : cases) {
        clicks.clear();
        display->InjectKey(Surface(), c.Key, c.Shift);
        EXPECT_EQ(clicks, c.Clicks) << char(c.Key) << " shift " << c.Shift;
    }
}

} // namespace
