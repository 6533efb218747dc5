/*
 * Keeps four views of a top-level window in step: the outer frame, the client area inside it, a
 * back buffer of that area's size and the display's surface, which is made when the form is first
 * shown with a display present. Bounds travel to the display through SetBounds and back through
 * SurfaceBoundsChanged, with FSyncingSurface stopping the echo. Activation and focus share the
 * screen's active form and TWindowSystem::Focus, and a change of focus within a form goes through
 * SetFocusedControl. ShowModal builds on both: it disables the other forms, and CloseModal decides
 * whether a modal result stands.
 */
#include "platform/windows/Forms.h"

#include <algorithm>

#include "platform/components/FormReader.h"
#include "platform/windows/Application.h"
#include "platform/windows/WindowSystem.h"

namespace {

TScreen TheScreen;

// The frame of a sizeable window: 4-pixel borders and a 21-pixel caption bar; dialogs and
// single borders are a pixel thinner.
constexpr TFrameInsets SizeableInsets{4, 25, 4, 4};
constexpr TFrameInsets DialogInsets{3, 24, 3, 3};

} // namespace

TScreen* Screen = &TheScreen;

// ---------------------------------------------------------------------------------------------
// TScreen

TCustomForm* TScreen::Forms(int index) const {
    if (index < 0 || index >= FormCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FForms[static_cast<std::size_t>(index)];
}

TWinControl* TScreen::ActiveControl() const {
    return FActiveForm ? FActiveForm->ActiveControl() : nullptr;
}

TRect TScreen::BoundsRect() const {
    return HasDisplay() ? Display().ScreenRect() : Rect(0, 0, 1920, 1080);
}

// ---------------------------------------------------------------------------------------------
// TCustomForm

KESTAVO_DEFINE_CLASS(TCustomForm, TCustomControl, [](auto&) {})

TCustomForm::TCustomForm(TComponent* AOwner) : TCustomControl(AOwner) {
    TWindowSystem::WatchSystemColors();
    // The list holds plain pointers in order of creation; the destructor takes this one out again.
    Screen->FForms.push_back(this);
    FVisible = false;
    FParentFont = false;
    SetColor(clBtnFace);
    // The size change creates the back buffer.
    SetBounds(0, 0, 320, 240);
}

TCustomForm::~TCustomForm() {
    // Runs first, while the object is still a complete TCustomForm: by the time the base
    // destructor runs, the overrides and fields of this class are gone.
    DestroyWindowAndChildren();
    FActive = false;
    std::erase(Screen->FForms, this);
    if (Screen->FActiveForm == this) Screen->FActiveForm = nullptr;
    if (FSurface && HasDisplay()) Display().DestroySurface(FSurface);
    // Device contexts are freed before the buffer is released, the same order as in
    // ResizeBackBuffer.
    TWindowSystem::FreeDeviceContexts();
    if (FBackBuffer) cairo_surface_destroy(FBackBuffer);
}

TFrameInsets TCustomForm::FrameInsets() const {
    switch (FBorderStyle) {
    case bsNone:
        return {};
    case bsSizeable:
        return SizeableInsets;
    default:
        return DialogInsets;
    }
}

TRect TCustomForm::ClientRect() const {
    const TFrameInsets f = FrameInsets();
    // A frame smaller than its insets gives an empty client area, never a negative one. The
    // initial 320 by 240 sizeable form has a client area of 312 by 211.
    return Rect(0, 0, std::max(Width() - f.Left - f.Right, 0),
                std::max(Height() - f.Top - f.Bottom, 0));
}

TPoint TCustomForm::ClientOrigin() const {
    const TFrameInsets f = FrameInsets();
    return Point(Left() + f.Left, Top() + f.Top);
}

TRect TCustomForm::ClientScreenRect() const {
    const TPoint o = ClientOrigin();
    const TRect c = ClientRect();
    return Bounds(o.X, o.Y, c.Width(), c.Height());
}

void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // While SurfaceBoundsChanged applies bounds that came from the display, nothing is sent back,
    // which would otherwise start a loop between the two.
    if (!FSurface || FSyncingSurface || !HasDisplay()) return;
    Display().SetSurfaceBounds(FSurface, ClientScreenRect());
    // New constraints come this way too.
    UpdateSurfaceMinSize();
}

void TCustomForm::UpdateSurfaceMinSize() {
    // The constraints limit the outer frame; the display limits the client area.
    const TFrameInsets f = FrameInsets();
    const TSizeConstraints& k = *Constraints();
    // Takes the frame off the minimum, so a MinWidth of 200 on a sizeable form becomes 192 for the
    // display. A minimum of 0 would go negative and is held at 0.
    Display().SetSurfaceMinSize(FSurface, TSize{std::max(k.MinWidth() - f.Left - f.Right, 0),
                                                std::max(k.MinHeight() - f.Top - f.Bottom, 0)});
}

void TCustomForm::SurfaceBoundsChanged(const TRect& clientOnScreen) {
    const TFrameInsets f = FrameInsets();
    FSyncingSurface = true;
    // Adds the frame back around the client area the display reports: 312 by 211 at (104, 125)
    // becomes a sizeable form of 320 by 240 at (100, 100).
    ChangeBounds(clientOnScreen.Left - f.Left, clientOnScreen.Top - f.Top,
                 clientOnScreen.Width() + f.Left + f.Right,
                 clientOnScreen.Height() + f.Top + f.Bottom, false);
    FSyncingSurface = false;
}

void TCustomForm::SurfaceStateChanged(TSurfaceState state) {
    const TWindowState value = state == TSurfaceState::Maximized ? wsMaximized : wsNormal;
    // Saves the bounds the form still has, so the state has to arrive before the maximised bounds
    // do. When SetWindowState started the change, FWindowState is already wsMaximized and the
    // bounds it saved are kept.
    if (value == wsMaximized && FWindowState == wsNormal) FRestoreBounds = BoundsRect();
    FWindowState = value;
}

void TCustomForm::ResizeBackBuffer(bool renew) {
    const TRect client = ClientRect();
    if (!renew && FBackBuffer && cairo_image_surface_get_width(FBackBuffer) == client.Width() &&
        cairo_image_surface_get_height(FBackBuffer) == client.Height())
        return;
    TWindowSystem::FreeDeviceContexts();
    if (FBackBuffer) cairo_surface_destroy(FBackBuffer);
    const TSize size{client.Width(), client.Height()};
    FBackBuffer = FSurface ? Display().CreateBuffer(FSurface, size)
                           : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.cx, size.cy);
    // The new buffer holds none of the old pixels, so changes waiting to be presented are dropped
    // and the form and its controls are all marked for painting.
    FPresentRegion.Clear();
    TWindowSystem::InvalidateTree(this, client, true);
}

void TCustomForm::SaveBackBufferToPng(const std::string& fileName) const {
    // Completes pending drawing before the pixels are read. The buffer must exist.
    cairo_surface_flush(FBackBuffer);
    if (cairo_surface_write_to_png(FBackBuffer, fileName.c_str()) != CAIRO_STATUS_SUCCESS)
        throw EInvalidOperation("Cannot write " + fileName);
}

void TCustomForm::CreateSurface() {
    TSurfaceParams params;
    // Being a popup takes precedence over the border style.
    params.Kind = IsPopup()                  ? TSurfaceKind::Popup
                  : FBorderStyle == bsDialog ? TSurfaceKind::Dialog
                                             : TSurfaceKind::Normal;
    // An owner form that has no surface yet passes 0 here.
    if (auto* owner = dynamic_cast<TCustomForm*>(Owner())) params.Owner = owner->FSurface;
    params.Caption = Caption();
    params.Bounds = ClientScreenRect();
    params.Sizeable = FBorderStyle == bsSizeable;
    FSurface = Display().CreateSurface(params);
    // ShowModal also disables forms that have never been shown, and such a form hands its state to
    // the surface here.
    if (!FWindowEnabled) Display().EnableSurface(FSurface, false);
    // A buffer made before the surface existed gives way to one of the display's own.
    if (FBackBuffer) ResizeBackBuffer(true);
    UpdateSurfaceMinSize();
    if (FWindowState == wsMaximized) {
        Display().SetSurfaceState(FSurface, TSurfaceState::Maximized);
        // The display chooses the maximised area, so the form reads the bounds back and adopts
        // them before it is shown.
        SurfaceBoundsChanged(Display().SurfaceBounds(FSurface));
    }
}

void TCustomForm::SetVisible(bool value) {
    if (value == Visible()) return;
    if (value) {
        // The surface comes before the position so that the SetBounds in ApplyPosition moves it
        // too. A maximised form skips positioning, which would shift it off the area it fills.
        // Activate comes last because a control has to be able to take the focus by then.
        if (!FSurface && HasDisplay()) CreateSurface();
        if (FWindowState == wsNormal) ApplyPosition();
        CreateWindow();
        TCustomControl::SetVisible(true);
        if (FSurface) Display().ShowSurface(FSurface, true);
        Activate();
    } else {
        // The focus is given up while the form is still visible. The surface is hidden but kept
        // for the next showing.
        Deactivate();
        if (FSurface) Display().ShowSurface(FSurface, false);
        TCustomControl::SetVisible(false);
    }
}

void TCustomForm::ApplyPosition() {
    TRect area;
    switch (FPosition) {
    case poDesigned:
        return;
    case poScreenCenter:
        area = Screen->WorkAreaRect();
        break;
    case poMainFormCenter: {
        TForm* main = Application ? Application->MainForm() : nullptr;
        // A main form that is absent, hidden or this very form cannot serve as the reference, so
        // the work area stands in for it.
        area =
            main && main != this && main->Visible() ? main->BoundsRect() : Screen->WorkAreaRect();
        break;
    }
    case poOwnerFormCenter: {
        auto* owner = dynamic_cast<TCustomForm*>(Owner());
        area = owner && owner->Visible() ? owner->BoundsRect() : Screen->WorkAreaRect();
        break;
    }
    }
    // Centres the outer frame, not the client area: 320 by 240 on a 1920 by 1080 screen lands at
    // (800, 420).
    SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2,
              Width(), Height());
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value) {
    if (FBorderStyle == value) return;
    // The outer frame stays; the client area inside it changes.
    FBorderStyle = value;
    const TRect client = ClientRect();
    // The outer size is unchanged, so the size message is sent by hand to renew the back buffer
    // and let the base class respond. Going from bsSizeable to bsNone, a 320 by 240 form's client
    // area grows from 312 by 211 to the full 320 by 240.
    Perform(WM_SIZE, 0, MakeLParam(client.Width(), client.Height()));
}

void TCustomForm::SetWindowState(TWindowState value) {
    if (FWindowState == value) return;
    // The bounds may not have been read yet, so only the state is noted; AfterLoad saves the
    // finished bounds and maximises.
    if (HasState(csLoading)) {
        FWindowState = value;
        return;
    }
    if (value == wsMaximized) {
        // Bounds are saved and the state is set before the display is asked, so a state report
        // arriving during the call does not replace the saved bounds with maximised ones.
        FRestoreBounds = BoundsRect();
        FWindowState = value;
        ApplyMaximized();
        return;
    }
    FWindowState = value;
    if (FSurface) Display().SetSurfaceState(FSurface, TSurfaceState::Normal);
    SetBoundsRect(FRestoreBounds);
}

void TCustomForm::ApplyMaximized() {
    if (FSurface) {
        Display().SetSurfaceState(FSurface, TSurfaceState::Maximized);
        SurfaceBoundsChanged(Display().SurfaceBounds(FSurface));
        return;
    }
    // Without a surface the client area takes the whole work area and the frame falls outside it:
    // on a 1920 by 1080 screen a sizeable form becomes 1928 by 1109 at (-4, -25).
    SurfaceBoundsChanged(Screen->WorkAreaRect());
}

void TCustomForm::AfterLoad() {
    TCustomControl::AfterLoad();
    if (FWindowState == wsMaximized) {
        FRestoreBounds = BoundsRect();
        ApplyMaximized();
    }
}

bool TCustomForm::Active() const {
    return FActive;
}

void TCustomForm::Activate() {
    if (FActive || IsPopup()) return;
    TCustomForm* previous = Screen->FActiveForm;
    // The previous form lets go first, so its focused control hears WM_KILLFOCUS before this form
    // is marked active. FActive must be set before SetFocusedControl, which otherwise only records
    // the control without moving the window focus.
    if (previous && previous != this) previous->Deactivate();
    FActive = true;
    Screen->FActiveForm = this;
    TWindowSystem::Deliver(this, CM_ACTIVATE);
    TWinControl* target = FActiveControl;
    if (target && !target->CanFocus()) target = nullptr;
    // A remembered control that can no longer take the focus gives way to the first one in tab
    // order; if there is none, the form itself gets the focus.
    if (!target) target = FindNextControl(nullptr, true, true, false);
    SetFocusedControl(target);
}

void TCustomForm::Deactivate() {
    if (!FActive) return;
    FActive = false;
    if (Screen->FActiveForm == this) Screen->FActiveForm = nullptr;
    // Only the window focus is dropped. FActiveControl and FFocusedControl stay, so the next
    // Activate can return to the same control, without CM_EXIT or CM_ENTER for it.
    TWinControl* focus = FindControl(TWindowSystem::Focus);
    if (focus && GetParentForm(focus) == this) {
        TWindowSystem::Focus = 0;
        TWindowSystem::Deliver(focus, WM_KILLFOCUS);
    }
    TWindowSystem::Deliver(this, CM_DEACTIVATE);
}

void TCustomForm::SetActiveControl(TWinControl* control) {
    // While loading, a control need not be focusable yet, but it must already lie on this form.
    if (control && (control == this || GetParentForm(control) != this ||
                    (!HasState(csLoading) && !control->CanFocus())))
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    if (control == FActiveControl) return;
    // An inactive form only remembers the control; Activate moves the focus to it later.
    if (HasState(csLoading) || !FActive) {
        FActiveControl = control;
        return;
    }
    SetFocusedControl(control);
}

void TCustomForm::FocusControl(TWinControl* control) {
    const bool wasActive = FActive;
    SetActiveControl(control);
    // On an inactive form the call above merely recorded the control, so activating is what
    // focuses it. A hidden form keeps the record until it is shown.
    if (!wasActive && Visible()) Activate();
}

void TCustomForm::SetFocusedControl(TWinControl* control) {
    if (control == this) control = nullptr;
    TWinControl* target = control ? control : this;
    TWinControl* old = FFocusedControl;
    if (old != control) {
        // Climbs from the old control and stops at the first container that also holds the new
        // one. Moving from an edit in panel A to a button in panel B exits the edit, then A;
        // moving within A exits the edit alone.
        for (TWinControl* x = old; x && x != this && !x->ContainsControl(target); x = x->Parent()) {
            try {
                x->Perform(CM_EXIT);
            } catch (const std::exception& e) {
                // The control refuses to let the focus go: everything stays as it was.
                FFocusedControl = old;
                if (!ApplicationHandleException) throw;
                ApplicationHandleException(e);
                return;
            }
            // A handler that moved the focus itself has the last word.
            if (FFocusedControl != old) return;
        }
        std::vector<TWinControl*> entered;
        // Collected from the inside out and delivered in reverse, stopping at a container that
        // held the old control, since that one was never left.
        for (TWinControl* x = control; x && x != this && !(old && x->ContainsControl(old));
             x = x->Parent())
            entered.push_back(x);
        // Set before the CM_ENTER messages, so a handler that moves the focus again starts from
        // the new control.
        FFocusedControl = control;
        for (auto it = entered.rbegin(); it != entered.rend(); ++it)
            TWindowSystem::Deliver(*it, CM_ENTER);
    }
    FActiveControl = control;
    if (FActive) {
        const HWND previous = TWindowSystem::Focus;
        if (previous != target->Handle()) {
            // The global focus changes before either message goes out, so both handlers already
            // see the new owner. WM_KILLFOCUS carries the window that gains the focus, WM_SETFOCUS
            // the one that lost it.
            TWindowSystem::Focus = target->Handle();
            if (TWinControl* lost = FindControl(previous))
                TWindowSystem::Deliver(lost, WM_KILLFOCUS,
                                       static_cast<std::uintptr_t>(target->Handle()));
            TWindowSystem::Deliver(target, WM_SETFOCUS, static_cast<std::uintptr_t>(previous));
        }
    }
    TWindowSystem::Deliver(this, CM_FOCUSCHANGED, 0, reinterpret_cast<std::intptr_t>(target));
}

void TCustomForm::DefocusControl(TWinControl* control, bool removing) {
    if (removing && FFocusedControl && control->ContainsControl(FFocusedControl)) {
        TWinControl* parent = control->Parent();
        // The container stays entered after its child is gone, so the next focus change starts
        // there and no pointer to the removed control is left. A control directly on the form
        // leaves nullptr.
        FFocusedControl = parent == this ? nullptr : parent;
    }
    if (!FActiveControl || !control->ContainsControl(FActiveControl)) return;
    if (!removing) {
        SetFocusedControl(nullptr);
        return;
    }
    FActiveControl = nullptr;
    TWinControl* focus = FindControl(TWindowSystem::Focus);
    // No focus messages here: the focus passes silently to the form's own window, or to nothing if
    // the form is inactive.
    if (focus && control->ContainsControl(focus)) TWindowSystem::Focus = FActive ? Handle() : 0;
}

TModalResult TCustomForm::ShowModal() {
    if (Visible() || !Enabled() || FModal)
        throw EInvalidOperation("Cannot make a visible window modal");
    if (!Application) throw EInvalidOperation("Showing a form modally needs the application");
    SetCaptureControl(nullptr);
    TCustomForm* previous = Screen->FActiveForm;
    // Handles are kept instead of pointers because a form may be destroyed during the loop;
    // FindControl then finds nothing and it is skipped. Forms already disabled, such as by an
    // outer modal form, are left out, so ending this one does not enable them early.
    std::vector<HWND> disabled;
    for (TCustomForm* form : Screen->FForms) {
        if (form == this || !form->FWindowEnabled) continue;
        form->FWindowEnabled = false;
        if (form->FSurface) Display().EnableSurface(form->FSurface, false);
        disabled.push_back(form->Handle());
    }
    auto restore = [&] {
        for (HWND handle : disabled) {
            auto* form = dynamic_cast<TCustomForm*>(FindControl(handle));
            if (!form) continue;
            form->FWindowEnabled = form->Enabled();
            if (form->FSurface) Display().EnableSurface(form->FSurface, true);
        }
        FModal = false;
        // The pointer is looked up in the list of live forms before it is used, since that form
        // may be gone by now.
        if (previous &&
            std::find(Screen->FForms.begin(), Screen->FForms.end(), previous) !=
                Screen->FForms.end() &&
            previous->Visible())
            previous->Activate();
    };
    FModal = true;
    FModalResult = mrNone;
    try {
        Show();
        // The callback ends the loop by answering true. CloseModal may set the result back to
        // mrNone, and the loop then goes on; termination skips it, so no handler can hold the
        // application open.
        Application->RunModalLoop([this] {
            if (Application->Terminated())
                FModalResult = mrCancel;
            else if (FModalResult != mrNone)
                CloseModal();
            return FModalResult != mrNone;
        });
        if (FModalResult == mrNone) FModalResult = mrCancel;
        Hide();
    } catch (...) {
        Hide();
        restore();
        throw;
    }
    restore();
    return FModalResult;
}

void TCustomForm::CloseModal() {
    // Starts as caNone so that a refusal by OnCloseQuery and a caNone from OnClose both end in
    // clearing the result.
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    if (action == caNone) FModalResult = mrNone;
}

void TCustomForm::Close() {
    if (FModal) {
        // Only requests the end; the modal loop then runs OnCloseQuery and OnClose through
        // CloseModal, so they are not called twice.
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (FOnCloseQuery) FOnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action) {
    if (FOnClose) FOnClose(this, Action);
}

void TCustomForm::DoCreate() {
    if (FOnCreate) TWindowSystem::Guarded([this] { FOnCreate(this); });
}

void TCustomForm::InitFromDescription(std::string_view description) {
    TReader reader(description);
    reader.ReadRootComponent(this);
    DoCreate();
}

void TCustomForm::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SIZE:
        // The buffer is renewed first, so that whatever the base class does in response meets one
        // of the new size.
        ResizeBackBuffer();
        TCustomControl::WndProc(Message);
        break;
    case WM_CLOSE:
        Close();
        break;
    case CM_TEXTCHANGED:
        if (FSurface) Display().SetSurfaceCaption(FSurface, Caption());
        break;
    case CM_ENABLEDCHANGED:
        // FWindowEnabled is read only after the base class has handled the change.
        TCustomControl::WndProc(Message);
        // A disabled window takes no input from the desktop either.
        if (FSurface) Display().EnableSurface(FSurface, FWindowEnabled);
        break;
    case WM_SYSCOLORCHANGE:
        NotifyControls(CM_SYSCOLORCHANGE);
        RedrawWindow(Handle(), nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        break;
    case CM_DIALOGKEY: {
        // Tab walks the tab order and the arrows walk the siblings, unless Alt is held; the
        // other dialog keys go round the controls.
        const TShiftState shift = KeyDataToShiftState(Message.LParam);
        const auto key = static_cast<int>(Message.WParam);
        if (!(shift & ssAlt)) {
            if (key == VK_TAB && !(shift & ssCtrl)) {
                // Tab asks for tab stops and the arrows below do not. The key counts as handled
                // even when the focus stays where it was.
                SelectNext(FActiveControl, !(shift & ssShift), true);
                Message.Result = 1;
                return;
            }
            if ((key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) &&
                FActiveControl && FActiveControl->Parent()) {
                FActiveControl->Parent()->SelectNext(FActiveControl,
                                                     key == VK_RIGHT || key == VK_DOWN, false);
                Message.Result = 1;
                return;
            }
        }
        TCustomControl::WndProc(Message);
        break;
    }
    default:
        TCustomControl::WndProc(Message);
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// TForm

KESTAVO_DEFINE_CLASS(TForm, TCustomForm, [](auto& c) {
    c.Factory();
    c.template Component<TWinControl>("ActiveControl", &TForm::ActiveControl,
                                      &TForm::SetActiveControl);
    c.Enum("BorderStyle", &TForm::BorderStyle, &TForm::SetBorderStyle);
    c.Integer("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight);
    c.Integer("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth);
    c.Boolean("KeyPreview", &TForm::KeyPreview, &TForm::SetKeyPreview);
    c.Boolean("OldCreateOrder", &TForm::OldCreateOrder, &TForm::SetOldCreateOrder);
    c.Integer("PixelsPerInch", &TForm::PixelsPerInch, &TForm::SetPixelsPerInch);
    c.Enum("Position", &TForm::Position, &TForm::SetPosition);
    c.Boolean("Scaled", &TForm::Scaled, &TForm::SetScaled);
    c.Integer("TextHeight", &TForm::TextHeight, &TForm::SetTextHeight);
    c.Enum("WindowState", &TForm::WindowState, &TForm::SetWindowState);
    c.template Event<TNotifyEvent>("OnCreate", &TForm::SetOnCreate);
    c.template Event<TCloseEvent>("OnClose", &TForm::SetOnClose);
    c.template Event<TCloseQueryEvent>("OnCloseQuery", &TForm::SetOnCloseQuery);
    PublishControlProperties(c);
    PublishWinControlProperties(c);
})

TForm::TForm(TComponent* AOwner) : TCustomForm(AOwner) {}

TForm::TForm(TComponent* AOwner, std::string_view description) : TCustomForm(AOwner) {
    // Virtual calls made from here reach no further than TForm, so a derived form class uses the
    // other constructor and reads its description itself.
    InitFromDescription(description);
}
