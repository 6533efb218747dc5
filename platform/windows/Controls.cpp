/*
 * Keeps a tree of controls and turns state changes and messages into layout, repainting and event
 * calls. A window control has a handle in the window table and two child lists, plain controls and
 * windows, whose later entries lie in front. New bounds go through ChangeBounds, which stores
 * them, invalidates, lets the parent align again and then sends size and move messages; a window
 * answers the size message by placing its own children, so layout runs down the tree. Messages
 * come in by SendMessage or Perform and end in WndProc. A window must leave the tree while its
 * derived parts still exist.
 */
#include "platform/windows/Controls.h"

#include <algorithm>
#include <unordered_map>

#include "platform/stock/StdCtrls.h"
#include "platform/windows/ExtCtrls.h"
#include "platform/windows/Forms.h"
#include "platform/windows/Timers.h"
#include "platform/windows/WindowSystem.h"

std::function<void(const std::exception&)> ApplicationHandleException;

namespace {

// The mouse message's key mask has no bit for Alt, so Alt is read from the key state at the time
// of handling; a negative value means the key is down.
TShiftState KeysToShiftState(std::uintptr_t keys) {
    TShiftState shift = 0;
    if (keys & MK_SHIFT) shift |= ssShift;
    if (keys & MK_CONTROL) shift |= ssCtrl;
    if (keys & MK_LBUTTON) shift |= ssLeft;
    if (keys & MK_RBUTTON) shift |= ssRight;
    if (keys & MK_MBUTTON) shift |= ssMiddle;
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    return shift;
}

// Windows and plain controls live in separate lists of the parent, so the z-order methods ask this
// to pick the right one.
bool IsWindowControl(const TControl* control) {
    return dynamic_cast<const TWinControl*>(control) != nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TSizeConstraints

KESTAVO_DEFINE_CLASS(TSizeConstraints, TPersistent, [](auto& c) {
    c.Integer("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight);
    c.Integer("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth);
    c.Integer("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight);
    c.Integer("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth);
})

void TSizeConstraints::Change(int& field, int value) {
    // A negative limit is stored as 0, which as a maximum means no limit and as a minimum holds
    // nothing back.
    value = std::max(value, 0);
    if (field == value) return;
    field = value;
    if (FOnChange) FOnChange(this);
}

void TSizeConstraints::SetMinWidth(int value) {
    Change(FMinWidth, value);
}
void TSizeConstraints::SetMinHeight(int value) {
    Change(FMinHeight, value);
}
void TSizeConstraints::SetMaxWidth(int value) {
    Change(FMaxWidth, value);
}
void TSizeConstraints::SetMaxHeight(int value) {
    Change(FMaxHeight, value);
}

// The fields are copied directly rather than through the setters, so the owner hears of one change
// and not of four, and never sees a half-copied set. The callback runs even when the values were
// equal. A source of another type is left to the base class.
void TSizeConstraints::Assign(const TPersistent& source) {
    const auto* other = dynamic_cast<const TSizeConstraints*>(&source);
    if (!other) return TPersistent::Assign(source);
    FMinWidth = other->FMinWidth;
    FMinHeight = other->FMinHeight;
    FMaxWidth = other->FMaxWidth;
    FMaxHeight = other->FMaxHeight;
    if (FOnChange) FOnChange(this);
}

// The maximum is applied first, so the minimum wins when the two conflict: with a maximum of 50
// and a minimum of 80, a width of 60 becomes 50 and then 80. A maximum of 0 is skipped.
int TSizeConstraints::ConstrainWidth(int width) const {
    if (FMaxWidth > 0) width = std::min(width, FMaxWidth);
    return std::max(width, FMinWidth);
}

int TSizeConstraints::ConstrainHeight(int height) const {
    if (FMaxHeight > 0) height = std::min(height, FMaxHeight);
    return std::max(height, FMinHeight);
}

// ---------------------------------------------------------------------------------------------
// TControl

KESTAVO_DEFINE_CLASS(TControl, TComponent, [](auto& c) {
    c.Integer("Left", &TControl::Left, &TControl::SetLeft);
    c.Integer("Top", &TControl::Top, &TControl::SetTop);
    c.Integer("Width", &TControl::Width, &TControl::SetWidth);
    c.Integer("Height", &TControl::Height, &TControl::SetHeight);
    c.Enum("Cursor", &TControl::Cursor, &TControl::SetCursor);
})

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FConstraints(std::make_unique<TSizeConstraints>()),
      FFont(std::make_unique<TFont>()) {
    // The callbacks hold a bare this; the control owns both objects, so they are not called
    // through a font or constraints that outlive it.
    FFont->SetOnChange([this](TObject*) { FontChanged(); });
    FConstraints->SetOnChange([this](TObject*) { ConstraintsChanged(); });
}

// A window control must have left its parent before this runs. By now the object's dynamic type is
// plain TControl, so RemoveControl would search only the list of plain controls;
// DestroyWindowAndChildren, called from the window destructors, does the removal earlier and
// leaves FParent null.
TControl::~TControl() {
    TWindowSystem::ForgetControl(this);
    if (FParent) FParent->RemoveControl(this);
}

// Both checks come before any change, so a refused parent leaves the control where it was. They
// keep the tree free of cycles; the walks up the parents, such as ClientOrigin and GetParentForm,
// would otherwise not end.
void TControl::SetParent(TWinControl* AParent) {
    if (FParent == AParent) return;
    if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    if (auto* self = dynamic_cast<TWinControl*>(this);
        self && AParent && self->ContainsControl(AParent))
        throw EInvalidOperation("A control cannot be placed inside one of its own children");
    if (FParent) FParent->RemoveControl(this);
    if (AParent) AParent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const {
    return FParent;
}

void TControl::SetParentComponent(TComponent* AParent) {
    // A component that is not a window control, or null, is ignored and the present parent stays.
    if (auto* parent = dynamic_cast<TWinControl*>(AParent)) SetParent(parent);
}

// Applies the constraints, then reports the change as one that did not come from the parent's
// layout, so the parent aligns its children again.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    ChangeBounds(ALeft, ATop, FConstraints->ConstrainWidth(AWidth),
                 FConstraints->ConstrainHeight(AHeight), false);
}

// All changes of position and size end here. The caller has already applied the constraints;
// fromParentLayout is true when the parent's own layout is placing the control.
void TControl::ChangeBounds(int ALeft, int ATop, int AWidth, int AHeight, bool fromParentLayout) {
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    // Unchanged bounds end the call without messages. Repeated layout passes rely on this to come
    // to rest.
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    const TRect old = BoundsRect();
    const bool moved = ALeft != FLeft || ATop != FTop;
    const bool sized = AWidth != FWidth || AHeight != FHeight;
    // Device contexts handed out earlier are given up before the geometry changes; Canvas()
    // acquires one again when its canvas has none.
    TWindowSystem::FreeDeviceContexts();
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (FParent && FVisible) {
        TWindowSystem::InvalidateArea(this, old);
        if (auto* window = dynamic_cast<TWinControl*>(this)) {
            if (moved) {
                // Everything inside moved with it.
                TWindowSystem::InvalidateTree(window, window->ClientRect(), true);
            } else {
                // A window resized in place repaints only what it gained. Growing from 100 by 50
                // to 120 by 50, with no frame, leaves the strip from x 100 to 120; shrinking
                // leaves nothing, and the area given up is covered by the invalidation of the old
                // bounds.
                TRegion exposed(window->ClientRect());
                exposed.Subtract(Rect(0, 0, old.Width(), old.Height()));
                for (const TRect& r : exposed.Rects())
                    TWindowSystem::InvalidateTree(window, r, false);
            }
        } else {
            TWindowSystem::InvalidateArea(this, BoundsRect());
        }
    }
    // The new place becomes the base for later anchoring, except while DoAnchors itself is moving
    // the control.
    UpdateAnchorRules();
    // Asking from inside the parent's layout would only mark it as needed again and cost it
    // another pass for each control placed.
    if (!fromParentLayout) RequestAlign();
    if (sized) {
        // The client size is read after the parent has aligned, since that may have resized the
        // control again. The message therefore carries the size that holds now, and handlers find
        // all the fields up to date.
        const TRect client = ClientRect();
        Perform(WM_SIZE, 0, MakeLParam(client.Width(), client.Height()));
    }
    if (moved) Perform(WM_MOVE, 0, MakeLParam(FLeft, FTop));
}

// Outer width minus client width is the frame, and it is kept: with an outer width of 200 and a
// client width of 190, asking for 300 sets the outer width to 310.
void TControl::SetClientWidth(int value) {
    SetWidth(FWidth - ClientWidth() + value);
}

void TControl::SetClientHeight(int value) {
    SetHeight(FHeight - ClientHeight() + value);
}

// Adds up the positions on the way to the root, whose own position is taken as a screen position.
// A form at (100, 80) with a panel at (10, 20) and a button at (5, 5) in it gives (115, 105).
TPoint TControl::ClientOrigin() const {
    if (!FParent) return Point(FLeft, FTop);
    TPoint p = FParent->ClientOrigin();
    return Point(p.X + FLeft, p.Y + FTop);
}

TPoint TControl::ClientToScreen(TPoint point) const {
    TPoint o = ClientOrigin();
    return Point(point.X + o.X, point.Y + o.Y);
}

TPoint TControl::ScreenToClient(TPoint point) const {
    TPoint o = ClientOrigin();
    return Point(point.X - o.X, point.Y - o.Y);
}

namespace {

// The visible windows inside one whose visibility changed now show or no longer do; each hears
// of it (a native view over a window, such as the browser's, follows this).
void NotifyShowingChanged(const TWinControl* window) {
    for (int i = 0; i < window->ControlCount(); ++i) {
        auto* child = dynamic_cast<TWinControl*>(window->Controls(i));
        // A hidden child ends its branch: nothing below it showed before the change or shows after
        // it.
        if (!child || !child->Visible()) continue;
        TWindowSystem::Deliver(child, CM_SHOWINGCHANGED);
        NotifyShowingChanged(child);
    }
}

} // namespace

void TControl::SetVisible(bool value) {
    if (FVisible == value) return;
    TWindowSystem::FreeDeviceContexts();
    // Hiding invalidates the area before the flag is cleared, showing does so after it is set, so
    // in both cases the control counts as visible at that moment.
    if (!value && FParent) TWindowSystem::InvalidateArea(this, BoundsRect());
    FVisible = value;
    if (value) {
        if (auto* window = dynamic_cast<TWinControl*>(this))
            TWindowSystem::InvalidateTree(window, window->ClientRect(), true);
        else if (FParent)
            TWindowSystem::InvalidateArea(this, BoundsRect());
    } else {
        if (auto* window = dynamic_cast<TWinControl*>(this)) {
            // The focus must not stay in a window that is hidden. A form is left out when it is
            // itself the one being hidden, as it would be asked to take the focus from itself.
            if (TCustomForm* form = GetParentForm(this); form && form != this)
                form->DefocusControl(window, false);
        }
        TWindowSystem::ForgetControl(this);
    }
    // The control hears of the change before the windows inside it do, and both before the
    // parent's layout, which skips hidden controls and so gives their space to the siblings or
    // takes it back.
    Perform(CM_VISIBLECHANGED, value ? 1 : 0);
    if (auto* window = dynamic_cast<TWinControl*>(this)) NotifyShowingChanged(window);
    RequestAlign();
}

// True only when the control and all its ancestors are visible and the root is a form; a visible
// button on a panel that has no form above it is not showing.
bool TControl::Showing() const {
    const TControl* c = this;
    for (; c->FParent; c = c->FParent)
        if (!c->FVisible) return false;
    return c->FVisible && dynamic_cast<const TCustomForm*>(c) != nullptr;
}

void TControl::SetEnabled(bool value) {
    if (FEnabled == value) return;
    FEnabled = value;
    Perform(CM_ENABLEDCHANGED);
}

void TControl::SetAlign(TAlign value) {
    if (FAlign == value) return;
    FAlign = value;
    RequestAlign();
}

// Nothing moves here: the rules are recorded again from the present position and take effect when
// the parent next lays out.
void TControl::SetAnchors(TAnchors value) {
    if (FAnchors == value) return;
    FAnchors = value;
    UpdateAnchorRules();
}

void TControl::UpdateAnchorRules() {
    // While DoAnchors moves the control the rules stay as recorded. Recording each result instead
    // would pile up the rounding and lose a size that was squeezed to nothing.
    if (FAnchorMove) return;
    // Left and top anchors need no work, and a zero parent size is the mark by which DoAnchors
    // skips the control.
    if (FAnchors == TAnchors{akLeft, akTop}) {
        FOriginalParentSize = {};
        return;
    }
    // The meaning of X depends on the anchors: the width when both sides are anchored, the left
    // edge for the right side alone, the centre for neither. Y follows the same scheme. DoAnchors
    // must read them by the same cases.
    if (FAnchors.Contains(akRight))
        FAnchorRules.X = FAnchors.Contains(akLeft) ? FWidth : FLeft;
    else
        FAnchorRules.X = FLeft + FWidth / 2;
    if (FAnchors.Contains(akBottom))
        FAnchorRules.Y = FAnchors.Contains(akTop) ? FHeight : FTop;
    else
        FAnchorRules.Y = FTop + FHeight / 2;
    // Without a parent there is nothing to measure; InsertControl records the rules again once
    // there is one.
    if (FParent) FOriginalParentSize = Point(FParent->ClientWidth(), FParent->ClientHeight());
}

void TControl::RequestAlign() {
    if (FParent) FParent->AlignControl(this);
}

// Passing the present bounds through SetBounds clips them to the new limits. Loosening a limit
// does not bring an earlier size back.
void TControl::ConstraintsChanged() {
    SetBounds(FLeft, FTop, FWidth, FHeight);
}

// A font change made directly stops the control from following its parent. FFontFromParent is set
// while the parent's font is being copied in, and only then does the link survive.
void TControl::FontChanged() {
    if (!FFontFromParent) FParentFont = false;
    Perform(CM_FONTCHANGED);
}

void TControl::SetParentFont(bool value) {
    if (FParentFont == value) return;
    FParentFont = value;
    // Switching the link on fetches the parent's font at once; switching it off keeps the font as
    // it is.
    if (value && FParent) Perform(CM_PARENTFONTCHANGED);
}

// Setting a colour, even the one already in use, means the control no longer follows its parent's
// colour.
void TControl::SetColor(TColor value) {
    if (FColor == value) {
        FParentColor = false;
        return;
    }
    FColor = value;
    FParentColor = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool value) {
    if (FParentColor == value) return;
    FParentColor = value;
    if (value && FParent) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetCursor(TCursor value) {
    if (FCursor == value) return;
    FCursor = value;
    Perform(CM_CURSORCHANGED);
}

void TControl::SetText(const std::string& value) {
    if (FText == value) return;
    FText = value;
    Perform(CM_TEXTCHANGED);
}

// Calls WndProc directly and returns its result, so an exception from a handler reaches the caller
// here.
std::intptr_t TControl::Perform(std::uint32_t Msg, std::uintptr_t WParam, std::intptr_t LParam) {
    TMessage message{Msg, WParam, LParam, 0};
    WndProc(message);
    return message.Result;
}

void TControl::Invalidate() {
    if (FParent && Showing()) TWindowSystem::InvalidateArea(this, BoundsRect());
}

// A plain control has no window to paint, so the nearest window above it is painted.
void TControl::Update() {
    if (FParent) FParent->Update();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

// The end of the list is the front: painting runs from the start and hit testing from the end.
// Moving B in A, B, C, D gives A, C, D, B. Only the control's own list changes, so a plain control
// does not come in front of a sibling window, and the tab order stays.
void TControl::BringToFront() {
    if (!FParent) return;
    auto move = [this](auto& list) {
        auto it = std::find(list.begin(), list.end(), this);
        if (it == list.end() || it + 1 == list.end()) return false;
        std::rotate(it, it + 1, list.end());
        return true;
    };
    bool changed = IsWindowControl(this) ? move(FParent->FWinControls) : move(FParent->FControls);
    if (changed) {
        TWindowSystem::FreeDeviceContexts();
        if (auto* window = dynamic_cast<TWinControl*>(this))
            TWindowSystem::InvalidateTree(window, window->ClientRect(), true);
        else
            Invalidate();
    }
}

// The mirror of BringToFront: moving C in A, B, C, D gives C, A, B, D, and the others keep their
// order.
void TControl::SendToBack() {
    if (!FParent) return;
    auto move = [this](auto& list) {
        auto it = std::find(list.begin(), list.end(), this);
        if (it == list.end() || it == list.begin()) return false;
        std::rotate(list.begin(), it, it + 1);
        return true;
    };
    bool changed = IsWindowControl(this) ? move(FParent->FWinControls) : move(FParent->FControls);
    if (changed) {
        TWindowSystem::FreeDeviceContexts();
        TWindowSystem::InvalidateArea(this, BoundsRect());
    }
}

bool TControl::MouseCapture() const {
    return TWindowSystem::Capture == this;
}

// Releasing affects only a capture this control holds, so a capture that has passed to another
// control is left alone.
void TControl::SetMouseCapture(bool value) {
    if (value)
        SetCaptureControl(this);
    else if (MouseCapture())
        SetCaptureControl(nullptr);
}

void TControl::Click() {
    if (FOnClick) FOnClick(this);
}

void TControl::DblClick() {
    if (FOnDblClick) FOnDblClick(this);
}

void TControl::HandleResize() {
    if (FOnResize) FOnResize(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FOnMouseDown) FOnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (FOnMouseMove) FOnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FOnMouseUp) FOnMouseUp(this, Button, Shift, X, Y);
}

// Points are in the control's client coordinates. For a double-click the order of calls is
// MouseDown, Click, MouseUp, DblClick, MouseDown with ssDouble, MouseUp: the second press does not
// set FClicked, so its release makes no second Click.
void TControl::HandleMouseMessage(TMessage& Message) {
    const TPoint p = MessagePoint(Message);
    const TShiftState shift = KeysToShiftState(Message.WParam);
    switch (Message.Msg) {
    case WM_MOUSEMOVE:
        MouseMove(shift, p.X, p.Y);
        break;
    case WM_LBUTTONDOWN:
        FClicked = true;
        MouseDown(TMouseButton::mbLeft, shift, p.X, p.Y);
        break;
    case WM_LBUTTONDBLCLK:
        DblClick();
        MouseDown(TMouseButton::mbLeft, shift | ssDouble, p.X, p.Y);
        break;
    case WM_LBUTTONUP:
        // A click is a press and a release on the control.
        if (FClicked) {
            // The flag is cleared before Click runs, so messages handled inside the click handler
            // do not click again. A release outside the control gives no Click but still a
            // MouseUp.
            FClicked = false;
            if (ClientRect().Contains(p)) Click();
        }
        MouseUp(TMouseButton::mbLeft, shift, p.X, p.Y);
        break;
    case WM_RBUTTONDOWN:
        MouseDown(TMouseButton::mbRight, shift, p.X, p.Y);
        break;
    case WM_RBUTTONDBLCLK:
        MouseDown(TMouseButton::mbRight, shift | ssDouble, p.X, p.Y);
        break;
    case WM_RBUTTONUP:
        MouseUp(TMouseButton::mbRight, shift, p.X, p.Y);
        break;
    case WM_MBUTTONDOWN:
        MouseDown(TMouseButton::mbMiddle, shift, p.X, p.Y);
        break;
    case WM_MBUTTONDBLCLK:
        MouseDown(TMouseButton::mbMiddle, shift | ssDouble, p.X, p.Y);
        break;
    case WM_MBUTTONUP:
        MouseUp(TMouseButton::mbMiddle, shift, p.X, p.Y);
        break;
    default:
        break;
    }
}

void TControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        HandleMouseMessage(Message);
        break;
    case WM_MOUSEWHEEL:
        // Unhandled wheel turns go to the parent, as the desktop passes them on.
        if (FParent) Message.Result = FParent->Perform(Message.Msg, Message.WParam, Message.LParam);
        break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        // The parents hear of it too, with the control the pointer entered or left.
        if (FParent)
            FParent->Perform(Message.Msg, 0,
                             Message.LParam ? Message.LParam
                                            : reinterpret_cast<std::intptr_t>(this));
        break;
    case WM_SIZE:
        // Sizes set while the control is being loaded do not reach the resize handler.
        if (!HasState(csLoading)) HandleResize();
        break;
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
        Invalidate();
        break;
    case CM_PARENTFONTCHANGED:
        if (FParentFont && FParent) {
            // The flag tells FontChanged, which runs inside this assignment, that the font comes
            // from the parent and the link must stay.
            FFontFromParent = true;
            FFont->Assign(*FParent->FFont);
            FFontFromParent = false;
        }
        break;
    case CM_PARENTCOLORCHANGED:
        if (FParentColor && FParent) {
            SetColor(FParent->FColor);
            // SetColor has just ended the link to the parent's colour, so it is restored here.
            FParentColor = true;
        }
        break;
    case CM_CURSORCHANGED:
        if (TCustomForm* form = GetParentForm(this)) TWindowSystem::UpdateCursor(form);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// TWinControl

KESTAVO_DEFINE_CLASS(TWinControl, TControl, [](auto&) {})

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
    // The handle exists from construction on, so the control can be found by it before
    // CreateWindow has run.
    FHandle = TWindowSystem::Register(this);
}

TWinControl::~TWinControl() {
    DestroyWindowAndChildren();
}

// Takes the window out of the tree and deletes its children. Destructors of derived classes may
// call it first, so that this happens while their own members still exist; the flag makes the
// later call from the base destructor do nothing.
void TWinControl::DestroyWindowAndChildren() {
    if (FWindowDestroyed) return;
    FWindowDestroyed = true;
    Destroying();
    if (FParent) {
        // The form can be found only while the parent link still stands, so the focus is given up
        // before the window leaves its parent.
        if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, true);
    }
    TWindowSystem::ForgetControl(this);
    // Each child is unlinked before it is deleted, so its own destructor finds no parent to call
    // back. Taking the last one first deletes the windows before the plain controls.
    while (ControlCount() > 0) {
        TControl* child = Controls(ControlCount() - 1);
        RemoveControl(child);
        delete child;
    }
    if (FParent) FParent->RemoveControl(this);
    TWindowSystem::Unregister(FHandle);
    DestroyComponents();
}

// The parameters are prepared on the first call and kept, so what an override of
// PrepareWindowParams reads must be settled by then.
const TCreateParams& TWinControl::WindowParams() {
    if (!FParams) {
        FParams = std::make_unique<TCreateParams>();
        PrepareWindowParams(*FParams);
    }
    return *FParams;
}

// Runs once. The flag is set before the size message, so a child that a handler inserts has its
// window created by InsertControl; meeting it again in the walk below does nothing.
void TWinControl::CreateWindow() {
    if (FWindowCreated || FWindowDestroyed) return;
    FWindowCreated = true;
    WindowParams();
    const TRect client = ClientRect();
    Perform(WM_SIZE, 0, MakeLParam(client.Width(), client.Height()));
    // A handler may change the children; the copy keeps the walk safe.
    const std::vector<TWinControl*> children = FWinControls;
    for (TWinControl* child : children)
        if (child->FParent == this) child->CreateWindow();
}

void TWinControl::PrepareWindowParams(TCreateParams& Params) {
    Params.WinClassName = ClassName();
}

int TWinControl::ControlCount() const {
    return static_cast<int>(FControls.size() + FWinControls.size());
}

// Indexes run through the plain controls first and then the windows: with 2 plain controls and 3
// windows, index 3 is the second window. Inserting a plain control therefore shifts the index of
// every window.
TControl* TWinControl::Controls(int index) const {
    if (index < 0 || index >= ControlCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    const auto i = static_cast<std::size_t>(index);
    return i < FControls.size() ? FControls[i] : FWinControls[i - FControls.size()];
}

// A control counts as containing itself, which SetParent and others must allow for; null gives
// false.
bool TWinControl::ContainsControl(const TControl* control) const {
    for (; control; control = control->FParent)
        if (control == this) return true;
    return false;
}

// Windows lie in front of plain controls, so they are tried first, and each list is searched from
// its front end. The point is in this window's client coordinates, and only direct children are
// considered.
TControl* TWinControl::ControlAtPos(TPoint pos, bool allowDisabled) const {
    auto hit = [&](TControl* c) {
        return c->FVisible && (allowDisabled || c->FEnabled) && c->BoundsRect().Contains(pos);
    };
    for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
        if (hit(*it)) return *it;
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
        if (hit(*it)) return *it;
    return nullptr;
}

void TWinControl::InsertControl(TControl* control) {
    // The link is set first because the messages sent below read the parent's colour and font
    // through it.
    control->FParent = this;
    if (auto* window = dynamic_cast<TWinControl*>(control)) {
        FWinControls.push_back(window);
        FTabList.push_back(window);
    } else {
        FControls.push_back(control);
    }
    TWindowSystem::FreeDeviceContexts();
    control->Perform(CM_PARENTCOLORCHANGED);
    control->Perform(CM_PARENTFONTCHANGED);
    if (control->FVisible) {
        if (auto* window = dynamic_cast<TWinControl*>(control))
            TWindowSystem::InvalidateTree(window, window->ClientRect(), true);
        else
            TWindowSystem::InvalidateArea(control, control->BoundsRect());
    }
    // The anchor rules are measured against the new parent before it aligns, so that the first
    // layout leaves an anchored control in place.
    control->UpdateAnchorRules();
    AlignControl(control);
    // If the parent's window is already created, its CreateWindow will not run again, so the
    // child's is created here.
    if (auto* window = dynamic_cast<TWinControl*>(control); window && FWindowCreated)
        window->CreateWindow();
}

void TWinControl::RemoveControl(TControl* control) {
    if (control->FParent != this) return;
    if (auto* window = dynamic_cast<TWinControl*>(control)) {
        // The focus is moved away while the window is still in the lists and linked to its form.
        if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(window, true);
        std::erase(FWinControls, window);
        std::erase(FTabList, window);
    } else {
        std::erase(FControls, control);
    }
    TWindowSystem::ForgetControl(control);
    TWindowSystem::FreeDeviceContexts();
    // Invalidated while the parent link still stands, as the bounds are relative to that parent.
    if (control->FVisible) TWindowSystem::InvalidateArea(control, control->BoundsRect());
    control->FParent = nullptr;
    // The remaining children take over the space; a parent that is being destroyed has no use for
    // that.
    if (!HasState(csDestroying)) Realign();
}

// The place is the index in the parent's tab list, or -1 if absent there. A window without a
// parent returns the value last stored.
int TWinControl::TabOrder() const {
    if (!FParent) return FTabOrder;
    const auto& list = FParent->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int value) {
    // While a description is read, the stored places are sorted out when the parent is done.
    FTabOrder = value;
    if (!FParent || HasState(csReading)) return;
    auto& list = FParent->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    const int count = static_cast<int>(list.size());
    // Values outside the list are brought to its ends: 10 among 4 windows means place 3. The place
    // counts after the window is taken out, so moving A to 2 in A, B, C, D gives B, C, A, D.
    const int target = std::clamp(value, 0, count - 1);
    list.erase(it);
    list.insert(list.begin() + target, this);
}

// Sorts the windows by the places stored while they were read. Placing them from the lowest up
// keeps the earlier ones where they were put. A stored place outside the range is ignored, and of
// two windows with the same place the later one is used. The children must have left csReading, or
// SetTabOrder moves nothing.
void TWinControl::FixupTabList() {
    std::vector<TWinControl*> places(FWinControls.size(), nullptr);
    for (TWinControl* w : FWinControls)
        if (w->FTabOrder >= 0 && w->FTabOrder < static_cast<int>(places.size()))
            places[static_cast<std::size_t>(w->FTabOrder)] = w;
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i]) places[i]->SetTabOrder(static_cast<int>(i));
}

bool TWinControl::Focused() const {
    return FHandle != 0 && TWindowSystem::Focus == FHandle;
}

// Every control from this one up to the form must be visible and enabled. The form's own state is
// not looked at, so a control on a hidden form can be chosen.
bool TWinControl::CanFocus() const {
    TCustomForm* form = GetParentForm(this);
    if (!form) return false;
    for (const TControl* c = this; c && c != form; c = c->FParent)
        if (!c->FVisible || !c->FEnabled) return false;
    return true;
}

void TWinControl::SetFocus() {
    TCustomForm* form = GetParentForm(this);
    if (!form) throw EInvalidOperation("Cannot focus a window that lies on no form");
    form->FocusControl(this);
}

// Each window is followed at once by its own contents: a panel holding A and B, then C, gives
// panel, A, B, C.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
    for (TWinControl* w : FTabList) {
        list.push_back(w);
        w->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    const int count = static_cast<int>(list.size());
    auto it = std::find(list.begin(), list.end(), current);
    // When current is not in the list, the start lies just outside it, so the search forward
    // begins with the first window and the search backward with the last.
    int start = it == list.end() ? -1 : static_cast<int>(it - list.begin());
    if (start < 0 && !goForward) start = count;
    int i = start;
    for (int step = 0; step < count; ++step) {
        // Wraps around at both ends: among 4 windows, forward from 3 gives 0 and backward from 0
        // gives 3.
        i = goForward ? (i + 1) % count : (i - 1 + count) % count;
        TWinControl* c = list[static_cast<std::size_t>(i)];
        // Back at the start after a full round: no other window fits, and the caller gets null.
        if (c == current) break;
        if (c->CanFocus() && (!checkTabStop || c->FTabStop) && (!checkParent || c->FParent == this))
            return c;
    }
    return nullptr;
}

// A search by tab stops goes into nested windows; one that ignores tab stops stays among the
// direct children.
void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop))
        next->SetFocus();
}

void TWinControl::SelectFirst() {
    if (TWinControl* first = FindNextControl(nullptr, true, true, false)) first->SetFocus();
}

// Calls nest with DisableAlign, and only the last one lays out, once, however many requests came
// in meanwhile.
void TWinControl::EnableAlign() {
    if (FAlignLevel > 0) --FAlignLevel;
    if (FAlignLevel == 0 && FAlignNeeded) Realign();
}

void TWinControl::Realign() {
    AlignControl(nullptr);
}

void TWinControl::AlignControl(TControl* control) {
    if (FWindowDestroyed || HasState(csDestroying)) return;
    // While alignment is held off, or a layout is running, a request is only noted. Layout thus
    // never runs inside itself, although placing a child calls its handlers.
    if (FAlignLevel != 0) {
        FAlignNeeded = true;
        return;
    }
    DisableAlign();
    FAlignNeeded = false;
    TRect rect = ClientRect();
    AlignControls(control, rect);
    --FAlignLevel;
    // Something asked for alignment during the pass, for instance a resize handler. The further
    // pass treats all children alike, and it settles once no bounds change.
    if (FAlignNeeded) Realign();
}

void TWinControl::AdjustClientArea(TRect&) {}

namespace {

// Whether c1 goes before c2 in the stack of one alignment.
bool AlignsBefore(const TControl* c1, const TControl* c2, TAlign align) {
    // Bottom and right stacks grow inward from the far edge, so the control with the outermost
    // edge goes first. Equal edges give false, which leaves the one already in the stack ahead.
    switch (align) {
    case alTop:
        return c1->Top() < c2->Top();
    case alBottom:
        return c1->Top() + c1->Height() > c2->Top() + c2->Height();
    case alLeft:
        return c1->Left() < c2->Left();
    case alRight:
        return c1->Left() + c1->Width() > c2->Left() + c2->Width();
    default:
        return false;
    }
}

} // namespace

void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
    AdjustClientArea(Rect);
    // Each group takes its strips from what the earlier ones left. In an area of 300 by 200, a top
    // of 30, a bottom of 20 and a left of 50 take their parts, and the client control gets x from
    // 50 to 300 and y from 30 to 180.
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        // The control that moved keeps its new place in the stack; the others keep theirs.
        std::vector<TControl*> stack;
        if (AControl && AControl->FParent == this && AControl->FAlign == align &&
            AControl->FVisible)
            stack.push_back(AControl);
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            if (c == AControl || c->FAlign != align || !c->FVisible) continue;
            // An insertion sort: a control goes in front of the first one it precedes, and
            // otherwise at the end. The moved control was put in first, so it stays ahead of those
            // with an equal edge.
            auto at = stack.begin();
            while (at != stack.end() && !AlignsBefore(c, *at, align)) ++at;
            stack.insert(at, c);
        }
        for (TControl* c : stack) {
            const TSizeConstraints& k = *c->FConstraints;
            switch (align) {
            case alTop:
                c->ChangeBounds(Rect.Left, Rect.Top, k.ConstrainWidth(Rect.Width()),
                                k.ConstrainHeight(c->FHeight), true);
                // The height is read after the change, so the rest starts below what the control
                // really takes up, constraints included.
                Rect.Top += c->FHeight;
                break;
            case alBottom:
                c->ChangeBounds(Rect.Left, Rect.Bottom - c->FHeight, k.ConstrainWidth(Rect.Width()),
                                k.ConstrainHeight(c->FHeight), true);
                Rect.Bottom -= c->FHeight;
                break;
            case alLeft:
                c->ChangeBounds(Rect.Left, Rect.Top, k.ConstrainWidth(c->FWidth),
                                k.ConstrainHeight(Rect.Height()), true);
                Rect.Left += c->FWidth;
                break;
            case alRight:
                c->ChangeBounds(Rect.Right - c->FWidth, Rect.Top, k.ConstrainWidth(c->FWidth),
                                k.ConstrainHeight(Rect.Height()), true);
                Rect.Right -= c->FWidth;
                break;
            default:
                // Client controls do not use up the rectangle, so several of them get the same
                // area and lie over one another.
                c->ChangeBounds(Rect.Left, Rect.Top, k.ConstrainWidth(Rect.Width()),
                                k.ConstrainHeight(Rect.Height()), true);
                break;
            }
        }
    }
    // Anchors count only for controls without an alignment, and they refer to the whole client
    // area, not to what the aligned ones left over.
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (c->FAlign == alNone) DoAnchors(c);
    }
}

void TWinControl::DoAnchors(TControl* c) {
    // Zero means that no rule was recorded, or that the parent had no extent then; dividing by it
    // below would fail.
    if (c->FOriginalParentSize.X == 0 || c->FOriginalParentSize.Y == 0) return;
    const TPoint parentSize = Point(ClientWidth(), ClientHeight());
    int left = c->FLeft, top = c->FTop, width = c->FWidth, height = c->FHeight;
    // With both sides anchored the outer distances stay: a width of 100 recorded in a parent of
    // 400 becomes 500 - (400 - 100) = 200 at 500. At 250 the result is -50, which the constraints
    // raise to 0 or the minimum, and the recorded width returns when the parent grows back.
    if (c->FAnchors.Contains(akRight)) {
        if (c->FAnchors.Contains(akLeft))
            width = parentSize.X - (c->FOriginalParentSize.X - c->FAnchorRules.X);
        else
            left = parentSize.X - (c->FOriginalParentSize.X - c->FAnchorRules.X);
    } else if (!c->FAnchors.Contains(akLeft)) {
        // With neither side anchored the centre keeps its proportion: 200 of 400 becomes 250 of
        // 500, less half the width. The product is formed in 64 bits so that it cannot overflow an
        // int.
        left = static_cast<int>(static_cast<long long>(c->FAnchorRules.X) * parentSize.X /
                                c->FOriginalParentSize.X) -
               width / 2;
    }
    if (c->FAnchors.Contains(akBottom)) {
        if (c->FAnchors.Contains(akTop))
            height = parentSize.Y - (c->FOriginalParentSize.Y - c->FAnchorRules.Y);
        else
            top = parentSize.Y - (c->FOriginalParentSize.Y - c->FAnchorRules.Y);
    } else if (!c->FAnchors.Contains(akTop)) {
        top = static_cast<int>(static_cast<long long>(c->FAnchorRules.Y) * parentSize.Y /
                               c->FOriginalParentSize.Y) -
              height / 2;
    }
    c->FAnchorMove = true;
    // Moving the control calls its handlers; if one throws, the flag must still be cleared, or the
    // control would stop recording its anchor rules.
    try {
        c->ChangeBounds(left, top, c->FConstraints->ConstrainWidth(width),
                        c->FConstraints->ConstrainHeight(height), true);
    } catch (...) {
        c->FAnchorMove = false;
        throw;
    }
    c->FAnchorMove = false;
}

// The children share one message, and the first that sets a result ends the round.
void TWinControl::Broadcast(TMessage& Message) {
    for (int i = 0; i < ControlCount(); ++i) {
        Controls(i)->WndProc(Message);
        if (Message.Result != 0) return;
    }
}

// Results are dropped here, but a child that sets one still keeps the later children from hearing,
// so handlers of these notifications must leave it at 0.
void TWinControl::NotifyControls(std::uint32_t Msg) {
    TMessage message{Msg, 0, 0, 0};
    Broadcast(message);
}

void TWinControl::Invalidate() {
    if (Showing()) TWindowSystem::InvalidateTree(this, ClientRect(), false);
}

void TWinControl::Update() {
    TWindowSystem::PaintNow(this, false);
}

// Alignment is held off while the children are read, so that stored positions are not shifted by
// siblings that are not complete yet.
void TWinControl::ReadFormState(TReader& reader) {
    DisableAlign();
    try {
        TControl::ReadFormState(reader);
    } catch (...) {
        // The level is lowered by hand, since EnableAlign could start a layout of the half-read
        // window.
        --FAlignLevel;
        throw;
    }
    FixupTabList();
    EnableAlign();
}

void TWinControl::PaintWindow(TCanvas&) {}

// The window's own content goes first and the plain controls over it; child windows are not
// painted from here.
void TWinControl::PaintHandler(TCanvas& canvas) {
    PaintWindow(canvas);
    PaintControls(canvas);
}

void TWinControl::PaintControls(TCanvas& canvas) {
    const TRect clip = canvas.ClipRect();
    // The size is checked again in each round, as a paint handler may change the list.
    for (std::size_t i = 0; i < FControls.size(); ++i) {
        TControl* c = FControls[i];
        const TRect r = c->BoundsRect();
        if (!c->FVisible || IntersectRect(r, clip).IsEmpty()) continue;
        TCanvas childCanvas;
        // The child draws on the same device in its own coordinates: with an origin of (10, 10), a
        // child at left 30 and top 5 gets (40, 15). The clip is set after the origin because its
        // rectangle is in the child's coordinates.
        childCanvas.BindDevice(canvas);
        const TPoint o = canvas.Origin();
        childCanvas.SetOrigin(Point(o.X + r.Left, o.Y + r.Top));
        childCanvas.IntersectClipRect(Rect(0, 0, r.Width(), r.Height()));
        // The canvas travels as an address and exists only during this call, so the child must not
        // keep it.
        c->Perform(WM_PAINT, reinterpret_cast<std::uintptr_t>(&childCanvas));
    }
}

void TWinControl::KeyDown(std::uint16_t& Key, TShiftState Shift) {
    if (FOnKeyDown) FOnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(std::uint16_t& Key, TShiftState Shift) {
    if (FOnKeyUp) FOnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char32_t& Key) {
    if (FOnKeyPress) FOnKeyPress(this, Key);
}

void TWinControl::DoEnter() {
    if (FOnEnter) FOnEnter(this);
}

void TWinControl::DoExit() {
    if (FOnExit) FOnExit(this);
}

void TWinControl::HandleKeyMessage(TMessage& Message) {
    // With key preview the form sees the key first and may swallow it.
    TCustomForm* form = GetParentForm(this);
    const bool preview = form && form != this && form->KeyPreview();
    if (Message.Msg == WM_CHAR) {
        char32_t key = static_cast<char32_t>(Message.WParam);
        if (preview) {
            form->KeyPress(key);
            // Handlers get the key by reference: 0 swallows it, and any other changed value is
            // what the control then receives. The message itself is not altered.
            if (key == 0) return;
        }
        KeyPress(key);
        return;
    }
    auto key = static_cast<std::uint16_t>(Message.WParam);
    const TShiftState shift = KeyDataToShiftState(Message.LParam);
    const bool down = Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN;
    if (preview) {
        down ? form->KeyDown(key, shift) : form->KeyUp(key, shift);
        if (key == 0) return;
    }
    down ? KeyDown(key, shift) : KeyUp(key, shift);
}

void TWinControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        if (TCanvas* canvas = MessageCanvas(Message)) {
            canvas->Brush().SetColor(FColor);
            canvas->Brush().SetStyle(bsSolid);
            canvas->FillRect(ClientRect());
        }
        // The result says that the background is done, with or without a canvas.
        Message.Result = 1;
        break;
    case WM_PAINT:
        if (TCanvas* canvas = MessageCanvas(Message)) PaintHandler(*canvas);
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_CHAR:
        HandleKeyMessage(Message);
        break;
    case CM_ENTER:
        DoEnter();
        break;
    case CM_EXIT:
        DoExit();
        break;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
    case CM_FOCUSCHANGED:
    case CM_SYSCOLORCHANGE:
        // Passed down the tree until some control sets a result.
        Broadcast(Message);
        break;
    case CM_ENABLEDCHANGED:
        // A window being disabled gives up the focus first, and then whatever the window system
        // still holds for it.
        if (!FEnabled && FParent) {
            if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, false);
        }
        FWindowEnabled = FEnabled;
        if (!FEnabled) TWindowSystem::ForgetControl(this);
        TControl::WndProc(Message);
        break;
    case CM_FONTCHANGED:
        // The window takes the change before its children, which then copy the new font from it if
        // they follow their parent.
        TControl::WndProc(Message);
        NotifyControls(CM_PARENTFONTCHANGED);
        break;
    case CM_COLORCHANGED:
        TControl::WndProc(Message);
        NotifyControls(CM_PARENTCOLORCHANGED);
        break;
    case WM_SIZE:
        // The children are placed before the base class calls the resize handler, so the handler
        // sees the finished layout.
        Realign();
        TControl::WndProc(Message);
        break;
    case WM_DRAWITEM:
        // Owner-drawn children paint themselves: the request goes back to the item's window.
        if (auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam)) {
            if (TWinControl* c = FindControl(item->hwndItem)) {
                Message.Result = c->Perform(CN_DRAWITEM, Message.WParam, Message.LParam);
                break;
            }
        }
        TControl::WndProc(Message);
        break;
    case WM_MEASUREITEM:
        if (auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam)) {
            // The item's control id carries the handle of its window here; if no control has that
            // handle, the message is treated as an ordinary one.
            if (TWinControl* c = FindControl(static_cast<HWND>(item->CtlID))) {
                Message.Result = c->Perform(CN_MEASUREITEM, Message.WParam, Message.LParam);
                break;
            }
        }
        TControl::WndProc(Message);
        break;
    default:
        TControl::WndProc(Message);
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// TCustomControl and TGraphicControl

KESTAVO_DEFINE_CLASS(TCustomControl, TWinControl, [](auto&) {})

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {}

TCustomControl::~TCustomControl() {
    // Must come before the canvas member goes, as the children and the parent's links are undone
    // while the object is still a whole TCustomControl.
    DestroyWindowAndChildren();
    TWindowSystem::ReleaseDevice(*FCanvas);
}

// Outside painting a device is acquired on demand. During PaintContent the canvas is already bound
// to the paint device, so the same call draws there.
TCanvas& TCustomControl::Canvas() {
    if (!FCanvas->HandleAllocated()) TWindowSystem::AcquireDevice(this, *FCanvas);
    return *FCanvas;
}

void TCustomControl::PaintWindow(TCanvas& canvas) {
    // A device acquired earlier is returned before the canvas is bound to the one being painted.
    // The binding ends with the paint, also when PaintContent throws, because that device belongs
    // to the caller.
    TWindowSystem::ReleaseDevice(*FCanvas);
    FCanvas->BindDevice(canvas);
    try {
        PaintContent();
    } catch (...) {
        FCanvas->SetSurface(nullptr);
        throw;
    }
    FCanvas->SetSurface(nullptr);
}

KESTAVO_DEFINE_CLASS(TGraphicControl, TControl, [](auto&) {})

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {}

TGraphicControl::~TGraphicControl() {
    TWindowSystem::ReleaseDevice(*FCanvas);
}

TCanvas& TGraphicControl::Canvas() {
    if (!FCanvas->HandleAllocated()) TWindowSystem::AcquireDevice(this, *FCanvas);
    return *FCanvas;
}

// The canvas comes from the parent's PaintControls with origin and clip already set for this
// control; without one there is nothing to draw on.
void TGraphicControl::WndProc(TMessage& Message) {
    if (Message.Msg != WM_PAINT) return TControl::WndProc(Message);
    TCanvas* canvas = MessageCanvas(Message);
    if (!canvas) return;
    TWindowSystem::ReleaseDevice(*FCanvas);
    FCanvas->BindDevice(*canvas);
    try {
        PaintContent();
    } catch (...) {
        FCanvas->SetSurface(nullptr);
        throw;
    }
    FCanvas->SetSurface(nullptr);
}

// ---------------------------------------------------------------------------------------------

TCustomForm* GetParentForm(const TControl* control) {
    while (control && control->Parent()) control = control->Parent();
    // Only the root of the tree is tested, so the result is null when it is not a form or when
    // control is null. A form without a parent gives itself.
    return const_cast<TCustomForm*>(dynamic_cast<const TCustomForm*>(control));
}

// The calls are made for their effect and the results are dropped.
void RegisterWindowClasses() {
    TSizeConstraints::StaticClassInfo();
    TControl::StaticClassInfo();
    TWinControl::StaticClassInfo();
    TCustomControl::StaticClassInfo();
    TGraphicControl::StaticClassInfo();
    TCustomPanel::StaticClassInfo();
    TPanel::StaticClassInfo();
    TCustomForm::StaticClassInfo();
    TForm::StaticClassInfo();
    TCustomLabel::StaticClassInfo();
    TLabel::StaticClassInfo();
    TTimer::StaticClassInfo();
}

// ---------------------------------------------------------------------------------------------
// The window table

namespace {

// An entry has either a control or a method; SendMessage looks at the control first.
struct TWindowEntry {
    TWinControl* Control = nullptr;
    std::function<void(TMessage&)> Method; // windows without a control
};

// The table is built on first use, so it is ready even for a window made during static
// initialisation.
std::unordered_map<HWND, TWindowEntry>& WindowTable() {
    static std::unordered_map<HWND, TWindowEntry> table;
    return table;
}

// Counting starts at 1, which leaves 0 to mean no window, and a freed handle is not given out
// again, so an old handle does not reach a newer window. No lock is taken here or in the table, so
// callers must keep to one thread.
HWND NextHandle() {
    static HWND next = 0;
    return ++next;
}

} // namespace

HWND TWindowSystem::Register(TWinControl* control) {
    const HWND handle = NextHandle();
    WindowTable()[handle].Control = control;
    return handle;
}

void TWindowSystem::Unregister(HWND handle) {
    WindowTable().erase(handle);
}

// Null for an unknown handle and also for a window that has only a method; IsWindow is true for
// the latter.
TWinControl* FindControl(HWND handle) {
    auto& table = WindowTable();
    auto it = table.find(handle);
    return it == table.end() ? nullptr : it->second.Control;
}

bool IsWindow(HWND handle) {
    return WindowTable().count(handle) != 0;
}

// Holds at any depth, but a window is not its own child, and a window without a control is neither
// parent nor child.
bool IsChild(HWND parent, HWND child) {
    const TWinControl* outer = FindControl(parent);
    const TWinControl* inner = FindControl(child);
    if (!outer || !inner || outer == inner) return false;
    for (const TWinControl* p = inner->Parent(); p; p = p->Parent())
        if (p == outer) return true;
    return false;
}

HWND AllocateHWnd(std::function<void(TMessage&)> method) {
    const HWND handle = NextHandle();
    WindowTable()[handle].Method = std::move(method);
    return handle;
}

void DeallocateHWnd(HWND handle) {
    auto& table = WindowTable();
    auto it = table.find(handle);
    // Windows of controls are left alone; their entries go when the control is destroyed.
    if (it != table.end() && !it->second.Control) table.erase(it);
}

// Dispatches at once and returns the result, which is 0 for an unknown handle. A window with a
// control gets the message through the window system, and any other through its method.
std::intptr_t SendMessage(HWND handle, std::uint32_t Msg, std::uintptr_t WParam,
                          std::intptr_t LParam) {
    auto& table = WindowTable();
    auto it = table.find(handle);
    if (it == table.end()) return 0;
    if (it->second.Control) return TWindowSystem::Deliver(it->second.Control, Msg, WParam, LParam);
    TMessage message{Msg, WParam, LParam, 0};
    // A copy: the method may deallocate its own window while it runs.
    std::function<void(TMessage&)> method = it->second.Method;
    TWindowSystem::Guarded([&] { method(message); });
    return message.Result;
}
