// Raw input becomes messages: mouse messages for the control under the pointer or the one
// that captured the mouse, with enter and leave notices; keys for the focused control after
// the dialog-key step; and the surface's own events for its form.
#include <algorithm>

#include "platform/windows/SystemEvents.h"
#include "platform/windows/WindowSystem.h"

TControl* TWindowSystem::Capture = nullptr;
TControl* TWindowSystem::MouseControl = nullptr;
TControl* TWindowSystem::Entered = nullptr;
HWND TWindowSystem::Focus = 0;
TShiftState TWindowSystem::Shift = 0;

namespace {

constexpr TShiftState ModifierKeys = ssShift | ssAlt | ssCtrl;

// Mouse buttons held down, as the window system saw them pressed and released.
TShiftState ButtonsDown = 0;
// A key consumed as a dialog key produces no character.
bool SuppressChar = false;

struct TInputHookEntry {
    int Id;
    TInputHook Hook;
};
std::vector<TInputHookEntry> InputHooks;
int NextInputHookId = 0;

// True when a hook took the input. A hook may change the list while it runs, so each one is
// looked up again by its id before it is called.
bool InputHooked(TCustomForm* form, const TRawInput& input) {
    if (InputHooks.empty()) return false;
    std::vector<int> ids;
    for (const TInputHookEntry& entry : InputHooks) ids.push_back(entry.Id);
    for (int id : ids) {
        auto it = std::find_if(InputHooks.begin(), InputHooks.end(),
                               [id](const TInputHookEntry& e) { return e.Id == id; });
        if (it == InputHooks.end()) continue;
        const TInputHook hook = it->Hook;
        if (hook(form, input)) return true;
    }
    return false;
}

bool Contains(const TControl* outer, const TControl* inner) {
    if (!inner) return false;
    if (outer == inner) return true;
    auto* window = dynamic_cast<const TWinControl*>(outer);
    return window && window->ContainsControl(inner);
}

TCustomForm* FormOfSurface(TSurfaceId surface) {
    if (surface == 0) return nullptr;
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (Screen->Forms(i)->SurfaceId() == surface) return Screen->Forms(i);
    return nullptr;
}

TShiftState ButtonBit(TMouseButton button) {
    switch (button) {
    case TMouseButton::mbRight:
        return ssRight;
    case TMouseButton::mbMiddle:
        return ssMiddle;
    default:
        return ssLeft;
    }
}

std::uintptr_t MouseKeys(TShiftState shift) {
    std::uintptr_t keys = 0;
    if (shift & ssLeft) keys |= MK_LBUTTON;
    if (shift & ssRight) keys |= MK_RBUTTON;
    if (shift & ssMiddle) keys |= MK_MBUTTON;
    if (shift & ssShift) keys |= MK_SHIFT;
    if (shift & ssCtrl) keys |= MK_CONTROL;
    return keys;
}

std::uint32_t ButtonMessage(TMouseButton button, bool down, bool doubleClick) {
    const std::uint32_t base = button == TMouseButton::mbRight    ? WM_RBUTTONDOWN
                               : button == TMouseButton::mbMiddle ? WM_MBUTTONDOWN
                                                                  : WM_LBUTTONDOWN;
    if (!down) return base + 1;
    return doubleClick ? base + 2 : base;
}

bool IsDialogKey(int key) {
    return key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == VK_LEFT ||
           key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

bool IsAccessKey(int key) {
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}

// The code points of UTF-8 text; a broken sequence stands for U+FFFD.
std::vector<char32_t> DecodeUtf8(const std::string& text) {
    std::vector<char32_t> result;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int length = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xE  ? 3
                     : (c >> 3) == 0x1E ? 4
                                        : 0;
        char32_t cp = length == 1   ? c
                      : length == 2 ? (c & 0x1F)
                      : length == 3 ? (c & 0x0F)
                                    : (c & 0x07);
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((cc >> 6) != 0x2)
                valid = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        if (!valid) {
            result.push_back(0xFFFD);
            ++i;
            continue;
        }
        result.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return result;
}

} // namespace

void TWindowSystem::ForgetControl(const TControl* control) {
    if (Contains(control, Capture)) Capture = nullptr;
    if (Contains(control, MouseControl)) MouseControl = nullptr;
    if (Contains(control, Entered)) Entered = nullptr;
    // A form moves the focus off a control that goes; a window without a form has nobody
    // to give it to.
    if (TWinControl* focus = FindControl(Focus);
        focus && Contains(control, focus) && control->HasState(csDestroying)) {
        TCustomForm* form = GetParentForm(control);
        Focus = form && form != control && form->Active() ? form->Handle() : 0;
    }
}

void TWindowSystem::Guarded(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        if (!ApplicationHandleException) throw;
        ApplicationHandleException(e);
    }
}

void TWindowSystem::Deliver(TControl* control, TMessage& message) {
    Guarded([&] { control->WndProc(message); });
}

std::intptr_t TWindowSystem::Deliver(TControl* control, std::uint32_t msg, std::uintptr_t wParam,
                                     std::intptr_t lParam) {
    TMessage message{msg, wParam, lParam, 0};
    Deliver(control, message);
    return message.Result;
}

// A disabled control takes no input: the point belongs to the enabled control beneath it.
TControl* TWindowSystem::HitTest(TCustomForm* form, TPoint point) {
    if (!form->Showing() || !form->FWindowEnabled || !form->ClientRect().Contains(point))
        return nullptr;
    TWinControl* window = form;
    TPoint p = point;
    for (;;) {
        TControl* c = window->ControlAtPos(p, true);
        if (!c) return window;
        auto* child = dynamic_cast<TWinControl*>(c);
        if (!(child ? child->FWindowEnabled : c->Enabled())) return window;
        if (!child) return c;
        p.X -= c->Left();
        p.Y -= c->Top();
        window = child;
    }
}

void TWindowSystem::SyncMouseEnter() {
    // While the mouse is captured only the capturing control hears of the pointer.
    TControl* wanted = Capture ? (MouseControl == Capture ? Capture : nullptr) : MouseControl;
    if (wanted == Entered) return;
    if (TControl* left = Entered) {
        Entered = nullptr;
        Deliver(left, CM_MOUSELEAVE);
    }
    if (wanted && (Capture ? MouseControl == Capture : MouseControl == wanted)) {
        Entered = wanted;
        Deliver(wanted, CM_MOUSEENTER);
    }
}

void TWindowSystem::MouseInput(TCustomForm* form, const TRawInput& input) {
    const TPoint point = Point(input.X, input.Y);
    MouseControl = HitTest(form, point);
    const TShiftState modifiers = input.Shift & ModifierKeys;
    std::uint32_t msg = WM_MOUSEMOVE;
    const bool down = input.Type == TRawInput::Kind::ButtonDown;
    const bool up = input.Type == TRawInput::Kind::ButtonUp;
    if (down || up) {
        const TShiftState bit = ButtonBit(input.Button);
        ButtonsDown = down ? (ButtonsDown | bit) : (ButtonsDown & ~bit);
        msg = ButtonMessage(input.Button, down, input.DoubleClick);
    }
    Shift = modifiers | ButtonsDown;
    if (InputHooked(form, input)) {
        // The buttons that go up release the capture all the same.
        if (up && ButtonsDown == 0) Capture = nullptr;
        return;
    }
    TControl* target = Capture ? Capture : MouseControl;
    // A press captures the mouse for the pressed control until the last button goes up;
    // the release still goes to it, wherever it happens.
    if (down && !Capture) Capture = target;
    if (up && ButtonsDown == 0) Capture = nullptr;
    if (!up) {
        SyncMouseEnter();
        // The notices may have removed controls.
        target = Capture ? Capture : MouseControl;
    }
    if (target) {
        const TPoint local = target->ScreenToClient(form->ClientToScreen(point));
        Deliver(target, msg, MouseKeys(Shift), MakeLParam(local.X, local.Y));
    }
    if (up) SyncMouseEnter();
    UpdateCursor(form);
}

void TWindowSystem::KeyInput(TCustomForm* form, const TRawInput& input) {
    if (!form->FWindowEnabled) return;
    if (InputHooked(form, input)) {
        if (input.Type == TRawInput::Kind::KeyDown) SuppressChar = true;
        return;
    }
    TWinControl* focus = form->ActiveControl();
    if (!focus || !focus->FWindowEnabled || !focus->Showing()) focus = form;
    const TShiftState shift = input.Shift & ModifierKeys;
    Shift = shift | ButtonsDown;
    const auto key = static_cast<std::uintptr_t>(input.Key);
    const auto keyData = static_cast<std::intptr_t>(shift);
    switch (input.Type) {
    case TRawInput::Kind::KeyDown:
        SuppressChar = false;
        // Keys that move around a dialog go to the form first, unless the control wants them.
        if (IsDialogKey(input.Key) && Deliver(focus, CM_WANTSPECIALKEY, key) == 0 &&
            Deliver(form, CM_DIALOGKEY, key, keyData) != 0) {
            SuppressChar = true;
            return;
        }
        // Alt with a letter or a digit is the access key of a control on the form.
        if ((shift & ssAlt) && IsAccessKey(input.Key) &&
            Deliver(form, CM_DIALOGCHAR, key, keyData) != 0) {
            SuppressChar = true;
            return;
        }
        Deliver(focus, (shift & ssAlt) ? WM_SYSKEYDOWN : WM_KEYDOWN, key, keyData);
        break;
    case TRawInput::Kind::KeyUp:
        Deliver(focus, (shift & ssAlt) ? WM_SYSKEYUP : WM_KEYUP, key, keyData);
        break;
    default:
        if (SuppressChar) {
            SuppressChar = false;
            return;
        }
        for (char32_t c : DecodeUtf8(input.Text)) {
            // Each character goes to whichever control has the focus by then.
            TWinControl* now = form->ActiveControl();
            if (!now || !now->FWindowEnabled || !now->Showing()) now = form;
            Deliver(now, WM_CHAR, static_cast<std::uintptr_t>(c), keyData);
        }
        break;
    }
}

namespace {

TCursorShape ShapeOf(TCursor cursor) {
    switch (cursor) {
    case crArrow:
        return TCursorShape::Arrow;
    case crCross:
        return TCursorShape::Cross;
    case crIBeam:
        return TCursorShape::IBeam;
    case crSizeNS:
        return TCursorShape::SizeNS;
    case crSizeWE:
        return TCursorShape::SizeWE;
    case crHourGlass:
        return TCursorShape::Wait;
    case crHandPoint:
        return TCursorShape::Hand;
    default:
        return TCursorShape::Default;
    }
}

} // namespace

void TWindowSystem::UpdateCursor(TCustomForm* form) {
    // The pointer takes the cursor of the control under it, or of the nearest parent that
    // names one.
    TCursor cursor = crDefault;
    for (const TControl* c = Capture ? Capture : MouseControl; c && cursor == crDefault;
         c = c->Parent())
        cursor = c->Cursor();
    if (cursor == form->FSurfaceCursor) return;
    form->FSurfaceCursor = cursor;
    if (form->FSurface && HasDisplay()) Display().SetSurfaceCursor(form->FSurface, ShapeOf(cursor));
}

void TWindowSystem::WatchSystemColors() {
    static const bool watching = [] {
        AddSysColorListener([] {
            std::vector<HWND> forms;
            for (int i = 0; i < Screen->FormCount(); ++i)
                forms.push_back(Screen->Forms(i)->Handle());
            for (HWND handle : forms)
                if (TWinControl* form = FindControl(handle)) Deliver(form, WM_SYSCOLORCHANGE);
        });
        return true;
    }();
    (void)watching;
}

void HandleRawInput(const TRawInput& input) {
    TWindowSystem::RawInput(input);
}

void TWindowSystem::RawInput(const TRawInput& input) {
    using Kind = TRawInput::Kind;
    if (input.Type == Kind::AppActivate || input.Type == Kind::AppDeactivate ||
        input.Type == Kind::SystemSettingsChanged) {
        std::vector<HWND> forms;
        for (int i = 0; i < Screen->FormCount(); ++i) forms.push_back(Screen->Forms(i)->Handle());
        for (HWND handle : forms) {
            TWinControl* form = FindControl(handle);
            if (!form) continue;
            if (input.Type == Kind::SystemSettingsChanged)
                Deliver(form, WM_SETTINGCHANGE);
            else
                Deliver(form, WM_ACTIVATEAPP, input.Type == Kind::AppActivate);
        }
        const TSystemEvent event = input.Type == Kind::AppActivate ? TSystemEvent::AppActivate
                                   : input.Type == Kind::AppDeactivate
                                       ? TSystemEvent::AppDeactivate
                                       : TSystemEvent::SettingsChanged;
        Guarded([event] { NotifySystemEvent(event); });
        return;
    }
    TCustomForm* form = FormOfSurface(input.Surface);
    if (!form) return;
    switch (input.Type) {
    case Kind::MouseMove:
    case Kind::ButtonDown:
    case Kind::ButtonUp:
        MouseInput(form, input);
        break;
    case Kind::Wheel: {
        if (InputHooked(form, input)) break;
        // The wheel turns the focused control's content.
        TWinControl* focus = form->ActiveControl() ? form->ActiveControl() : form;
        Shift = (input.Shift & ModifierKeys) | ButtonsDown;
        const TPoint screen = form->ClientToScreen(Point(input.X, input.Y));
        Deliver(focus, WM_MOUSEWHEEL,
                (static_cast<std::uintptr_t>(static_cast<std::uint16_t>(input.WheelDelta)) << 16) |
                    MouseKeys(Shift),
                MakeLParam(screen.X, screen.Y));
        break;
    }
    case Kind::KeyDown:
    case Kind::KeyUp:
    case Kind::Char:
        KeyInput(form, input);
        break;
    case Kind::FocusIn:
        form->Activate();
        break;
    case Kind::FocusOut:
        form->Deactivate();
        break;
    case Kind::CloseRequest:
        SendMessage(form->Handle(), WM_CLOSE);
        break;
    case Kind::Resized:
    case Kind::Moved:
        form->SurfaceBoundsChanged(input.Bounds);
        break;
    case Kind::StateChanged:
        form->SurfaceStateChanged(input.State);
        break;
    default:
        break;
    }
}

int AddInputHook(TInputHook hook) {
    const int id = ++NextInputHookId;
    InputHooks.push_back({id, std::move(hook)});
    return id;
}

void RemoveInputHook(int id) {
    std::erase_if(InputHooks, [id](const TInputHookEntry& e) { return e.Id == id; });
}

TPoint GetCursorPos() {
    return HasDisplay() ? Display().PointerPosition() : TPoint{};
}

HWND GetFocus() {
    return TWindowSystem::Focus;
}

short GetKeyState(int virtualKey) {
    TShiftState bit = 0;
    switch (virtualKey) {
    case VK_SHIFT:
        bit = ssShift;
        break;
    case VK_CONTROL:
        bit = ssCtrl;
        break;
    case VK_MENU:
        bit = ssAlt;
        break;
    case VK_LBUTTON:
        bit = ssLeft;
        break;
    case VK_RBUTTON:
        bit = ssRight;
        break;
    case VK_MBUTTON:
        bit = ssMiddle;
        break;
    default:
        return 0;
    }
    return (TWindowSystem::Shift & bit) ? static_cast<short>(-32768) : 0;
}

TControl* GetCaptureControl() {
    return TWindowSystem::Capture;
}

void SetCaptureControl(TControl* control) {
    TWindowSystem::Capture = control;
}

void BeginSizeDrag(TCustomForm* form) {
    // The release goes to the desktop, so the button counts as up from here.
    TWindowSystem::Capture = nullptr;
    ButtonsDown &= ~ssLeft;
    if (form->SurfaceId()) Display().BeginSizeDrag(form->SurfaceId());
}
