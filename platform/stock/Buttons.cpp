// Push buttons (StdCtrls.h): the behaviour of the desktop's "BUTTON" window, which our window
// system does not have, and the class library's button on top of it.
#include "platform/stock/StdCtrls.h"

namespace {

// The bits of a button window's style that say which kind of button it is.
constexpr std::uint32_t BS_TYPEMASK = 0xF;

// Folds the ASCII letters only; digits and other characters come back unchanged.
char32_t FoldCase(char32_t c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

// Whether key (a letter or a digit) is the access key of caption: the character after a single
// "&" (a doubled one stands for "&" itself), compared without regard to case.
bool IsAccel(char32_t key, const std::string& caption) {
    // The bound keeps i + 1 inside the string, so a trailing "&" marks nothing and an empty
    // caption ends at once. In "A&&B&C" the pair at 1 and 2 is skipped and the "&" at 4 makes C
    // the access key.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        // The first single "&" decides, even when a later one would match. The cast keeps bytes
        // above 127 from turning negative.
        return FoldCase(static_cast<unsigned char>(caption[i + 1])) == FoldCase(key);
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TButtonControl

KESTAVO_DEFINE_CLASS(TButtonControl, TWinControl, [](auto&) {})

TButtonControl::TButtonControl(TComponent* AOwner)
    : TWinControl(AOwner),
      FActionLink([this](TBasicAction* action) { HandleActionChange(action, false); }) {}

void TButtonControl::SetAction(TBasicAction* value) {
    if (Action() == value) return;
    FActionLink.SetAction(value);
    // An action still being loaded only fills in properties the control has left at their
    // defaults. Passing null unlinks and leaves the values copied earlier in place.
    if (value) HandleActionChange(value, value->HasState(csLoading));
}

// Copies the action's properties to the control. With CheckDefaults, a value set on the control
// itself wins: a caption other than the control's name stays, and so does Enabled or Visible when
// already false. Change notifications pass false and overwrite all four. An action that is no
// TCustomAction has nothing to copy, but Click can still execute it.
void TButtonControl::HandleActionChange(TBasicAction* Sender, bool CheckDefaults) {
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action) return;
    if (!CheckDefaults || Caption().empty() || Caption() == Name()) SetCaption(action->Caption());
    if (!CheckDefaults || Enabled()) SetEnabled(action->Enabled());
    if (!CheckDefaults || Hint().empty()) SetHint(action->Hint());
    if (!CheckDefaults || Visible()) SetVisible(action->Visible());
}

// A handler of the control's own takes the place of the action; the two are not both run from
// here.
void TButtonControl::Click() {
    if (OnClick())
        OnClick()(this);
    else if (TBasicAction* action = Action())
        action->Execute();
}

// ---------------------------------------------------------------------------------------------
// TButton

KESTAVO_DEFINE_CLASS(TButton, TButtonControl, [](auto& c) {
    c.Factory();
    c.template Component<TBasicAction>("Action", &TButton::Action, &TButton::SetAction);
    c.Boolean("Cancel", &TButton::Cancel, &TButton::SetCancel);
    c.Boolean("Default", &TButton::Default, &TButton::SetDefault);
    c.Integer("ModalResult", &TButton::ModalResult, &TButton::SetModalResult);
    PublishControlProperties(c);
    PublishWinControlProperties(c);
})

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
    SetBounds(0, 0, 75, 25);
    SetColor(clBtnFace);
    SetTabStop(true);
}

void TButton::SetDefault(bool value) {
    if (FDefault == value) return;
    FDefault = value;
    // Without a window the flag is only stored; PrepareWindowParams reads it when the window's
    // style is made up.
    if (!WindowCreated()) return;
    // The default button of the form changed: every button looks at the focus again.
    if (TCustomForm* form = GetParentForm(this))
        form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<std::intptr_t>(form->ActiveControl()));
}

void TButton::SetCancel(bool value) {
    FCancel = value;
}

void TButton::PrepareWindowParams(TCreateParams& Params) {
    TButtonControl::PrepareWindowParams(Params);
    Params.Style |= FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

// The type bits are taken from the window parameters once and then kept, since SetDefaultLook
// changes the kept value later and a fresh read would lose that.
std::uint32_t TButton::ButtonStyle() {
    if (!FButtonStyleKnown) {
        FButtonStyle = WindowParams().Style & BS_TYPEMASK;
        FButtonStyleKnown = true;
    }
    return FButtonStyle;
}

void TButton::SetDefaultLook(bool ADefault) {
    const std::uint32_t style = ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // This call also fills the cache, so the assignment below is not overwritten by a later first
    // read.
    if (ButtonStyle() == style) return;
    FButtonStyle = style;
    Invalidate();
}

void TButton::Click() {
    // The result is set before the handler runs, so the handler can still change or clear it, for
    // example to keep a modal form open.
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    TButtonControl::Click();
}

void TButton::SetPressed(bool value) {
    if (FPressed == value) return;
    FPressed = value;
    // The desktop's button shows its new state at once, not at the next paint cycle.
    Repaint();
}

// Ends a press by mouse or space bar without clicking. Callers that want a click make it
// themselves.
void TButton::Release() {
    FMouseDown = false;
    FSpaceDown = false;
    SetPressed(false);
}

void TButton::KeyDown(std::uint16_t& Key, TShiftState Shift) {
    TButtonControl::KeyDown(Key, Shift);
    // The base class runs first and may change Key, which is passed by reference, so a key it
    // replaced presses nothing. Space is ignored while the mouse holds the button.
    if (Key == VK_SPACE && !FMouseDown) {
        FSpaceDown = true;
        SetPressed(true);
    }
}

void TButton::KeyUp(std::uint16_t& Key, TShiftState Shift) {
    TButtonControl::KeyUp(Key, Shift);
    // A space bar pressed elsewhere and let go here does not click, because FSpaceDown was not
    // set. The button is raised before Click, so it does not look pressed while the handler runs.
    if (Key == VK_SPACE && FSpaceDown) {
        Release();
        Click();
    }
}

void TButton::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDBLCLK:
        // Only an owner-drawn button tells a double click from a second press.
        if (ButtonStyle() == BS_OWNERDRAW) break;
        [[fallthrough]];
    case WM_LBUTTONDOWN: {
        if (CanFocus() && !Focused()) SetFocus();
        FMouseDown = true;
        // The mouse takes over from a held space bar, whose release then no longer clicks.
        FSpaceDown = false;
        SetPressed(true);
        // The press that the control's click needs, whichever of the two it was.
        TMessage press = Message;
        press.Msg = WM_LBUTTONDOWN;
        TButtonControl::WndProc(press);
        Message.Result = press.Result;
        return;
    }
    case WM_MOUSEMOVE:
        // Dragging off the button raises it and dragging back presses it again, while FMouseDown
        // stays set throughout.
        if (FMouseDown) SetPressed(ClientRect().Contains(MessagePoint(Message)));
        break;
    case WM_LBUTTONUP:
        if (FMouseDown) Release();
        break;
    case WM_SETFOCUS:
        Invalidate();
        break;
    case WM_KILLFOCUS:
        // Losing the focus cancels a press under way, so a later key release does not click.
        Release();
        Invalidate();
        break;
    case CM_FOCUSCHANGED: {
        const auto* focus = reinterpret_cast<const TControl*>(Message.LParam);
        // While some TButton has the focus, only that one is active; otherwise the Default button
        // is. With OK as default, focusing Cancel makes Enter click Cancel, and moving on to an
        // edit field gives Enter back to OK. A null focus counts as no button.
        FActive = dynamic_cast<const TButton*>(focus) ? focus == this : FDefault;
        SetDefaultLook(FActive);
        break;
    }
    case CM_DIALOGKEY: {
        const auto key = static_cast<int>(Message.WParam);
        // Enter belongs to the active button and Escape to the Cancel one, both only without shift
        // keys and when the button can take the focus. Result 1 reports the key as used, and the
        // base class does not see it.
        if (((key == VK_RETURN && FActive) || (key == VK_ESCAPE && FCancel)) &&
            KeyDataToShiftState(Message.LParam) == 0 && CanFocus()) {
            Click();
            Message.Result = 1;
            return;
        }
        break;
    }
    case CM_DIALOGCHAR:
        if (IsAccel(static_cast<char32_t>(Message.WParam), Caption()) && CanFocus()) {
            Click();
            Message.Result = 1;
            return;
        }
        break;
    default:
        break;
    }
    TButtonControl::WndProc(Message);
    // Checked after the base class has handled the change, so a button disabled while held down
    // does not stay pressed.
    if (Message.Msg == CM_ENABLEDCHANGED && !Enabled()) Release();
}

void TButton::PaintWindow(TCanvas& canvas) {
    if (ButtonStyle() != BS_OWNERDRAW) {
        PaintClassic(canvas);
        return;
    }
    // An owner-drawn button is painted by its parent, so without one there is nothing to do. The
    // item lives on the stack and is valid only during the Perform call below.
    if (!Parent()) return;
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<std::uint32_t>(Handle());
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = (FPressed ? ODS_SELECTED : 0u) | (Focused() ? ODS_FOCUS : 0u) |
                     (Enabled() ? 0u : ODS_DISABLED);
    item.hwndItem = Handle();
    item.hDC = &canvas;
    item.rcItem = ClientRect();
    Parent()->Perform(WM_DRAWITEM, static_cast<std::uintptr_t>(Handle()),
                      reinterpret_cast<std::intptr_t>(&item));
}

// Paints from the outside in, with rect shrinking to what is left: a 75 x 25 default button leaves
// 73 x 23 inside its frame. The caption is centred in the remainder.
void TButton::PaintClassic(TCanvas& canvas) {
    TRect rect = ClientRect();
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(psSolid);
    canvas.Brush().SetStyle(bsSolid);
    // The default button wears a frame in the window-frame colour around its edge.
    if (ButtonStyle() == BS_DEFPUSHBUTTON) {
        canvas.Brush().SetColor(clWindowFrame);
        canvas.FrameRect(rect);
        rect = InflateRect(rect, -1, -1);
    }
    TPoint shift;
    if (FPressed) {
        canvas.Pen().SetColor(clBtnShadow);
        canvas.Brush().SetColor(clBtnFace);
        canvas.Rectangle(rect);
        rect = InflateRect(rect, -1, -1);
        // A pressed button has a flat outline instead of a raised edge, and its caption moves one
        // pixel right and down.
        shift = Point(1, 1);
    } else {
        // DFCS_ADJUSTRECT makes the call shrink rect to the face inside the drawn edge, as the
        // pressed branch does by hand.
        DrawFrameControl(canvas, rect, DFC_BUTTON,
                         DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (Enabled() ? 0u : DFCS_INACTIVE));
    }
    canvas.Font().Assign(*Font());
    canvas.Brush().SetStyle(bsClear);
    TRect text = OffsetRect(rect, shift.X, shift.Y);
    constexpr std::uint32_t format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (Enabled()) {
        canvas.Font().SetColor(clBtnText);
        canvas.DrawText(Caption(), text, format);
    } else {
        // Disabled text looks engraved: a light copy one pixel down and right, then the
        // shadow-coloured text over it. The other order would let the light copy cover the dark
        // one.
        TRect raised = OffsetRect(text, 1, 1);
        canvas.Font().SetColor(clBtnHighlight);
        canvas.DrawText(Caption(), raised, format);
        canvas.Font().SetColor(clBtnShadow);
        canvas.DrawText(Caption(), text, format);
    }
    if (Focused()) {
        canvas.SetTextColor(clBlack);
        canvas.SetBkColor(clWhite);
        // Measured from the whole client area, not from rect, so the focus rectangle stays put
        // when the button is pressed or gains the default frame.
        DrawFocusRect(canvas, InflateRect(ClientRect(), -4, -4));
    }
}
