// Controls and the window system under them: TControl (bounds, visibility, alignment,
// anchors, font and colour, mouse events), TWinControl (a window of our own window table with
// children, focus, tab order, realignment and message dispatch), TCustomControl and
// TGraphicControl (the two kinds of painted controls), the paint cycle and the one entry
// point for raw input.
//
// Windows are entries of the window system's own table, not native windows: a top-level form
// owns a back buffer and every control paints into it through a canvas whose origin is the
// control's client origin and whose clipping is the control's visible part, with its child
// windows left out. The display only presents the back buffer and hands raw input to
// HandleRawInput.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Colors.h"
#include "platform/base/Types.h"
#include "platform/components/Classes.h"
#include "platform/components/TypInfo.h"
#include "platform/display/Display.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Regions.h"
#include "platform/windows/Messages.h"

class TWinControl;
class TCustomForm;

// ---------------------------------------------------------------------------------------------
// Enumerations and events.

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
KESTAVO_ENUM(TAlign, "TAlign", "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient",
             "alCustom")

enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
KESTAVO_ENUM(TAnchorKind, "TAnchorKind", "akLeft", "akTop", "akRight", "akBottom")

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
KESTAVO_ENUM(TAlignment, "TAlignment", "taLeftJustify", "taRightJustify", "taCenter")

// Mouse pointers a control can ask for; crDefault takes the parent's.
enum TCursor { crDefault, crArrow, crCross, crIBeam, crSizeNS, crSizeWE, crHourGlass, crHandPoint };
KESTAVO_ENUM(TCursor, "TCursor", "crDefault", "crArrow", "crCross", "crIBeam", "crSizeNS",
             "crSizeWE", "crHourGlass", "crHandPoint")

using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;

// ---------------------------------------------------------------------------------------------
// Size constraints: 0 means no limit. A minimum wins over a smaller maximum.

class TSizeConstraints : public TPersistent {
    KESTAVO_CLASS_INFO
public:
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int value);
    int MinHeight() const { return FMinHeight; }
    void SetMinHeight(int value);
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int value);
    int MaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(int value);
    void Assign(const TPersistent& source) override;

    // The size within the limits.
    int ConstrainWidth(int width) const;
    int ConstrainHeight(int height) const;

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

private:
    void Change(int& field, int value);

    int FMinWidth = 0;
    int FMinHeight = 0;
    int FMaxWidth = 0;
    int FMaxHeight = 0;
    TNotifyEvent FOnChange;
};

// ---------------------------------------------------------------------------------------------
// TControl

class TControl : public TComponent {
    KESTAVO_CLASS_INFO
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);
    // Form descriptions nest controls in their parents.
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* AParent) override;

    // Bounds in the parent's client coordinates (a form's: its frame on the screen).
    int Left() const { return FLeft; }
    void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
    int Top() const { return FTop; }
    void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
    int Width() const { return FWidth; }
    void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
    int Height() const { return FHeight; }
    void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    // Moves and sizes the control within its constraints; the parent realigns and anchored
    // children follow.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    // The client area in the control's own coordinates, (0, 0) at its top-left.
    virtual TRect ClientRect() const { return Rect(0, 0, FWidth, FHeight); }
    int ClientWidth() const { return ClientRect().Width(); }
    void SetClientWidth(int value);
    int ClientHeight() const { return ClientRect().Height(); }
    void SetClientHeight(int value);
    // Client (0, 0) on the screen.
    virtual TPoint ClientOrigin() const;
    TPoint ClientToScreen(TPoint point) const;
    TPoint ScreenToClient(TPoint point) const;

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so are all its parents up to a visible form.
    bool Showing() const;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign value);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors value);
    TSizeConstraints* Constraints() const { return FConstraints.get(); }

    TFont* Font() const { return FFont.get(); }
    void SetFont(const TFont& value) { FFont->Assign(value); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor value);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& value) { FHint = value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value) { FShowHint = value; }
    // Caption and Text are one string, as in the class library.
    const std::string& Caption() const { return FText; }
    void SetCaption(const std::string& value) { SetText(value); }
    const std::string& Text() const { return FText; }
    void SetText(const std::string& value);

    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }
    const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
    void SetOnDblClick(TNotifyEvent value) { FOnDblClick = std::move(value); }
    const TNotifyEvent& OnResize() const { return FOnResize; }
    void SetOnResize(TNotifyEvent value) { FOnResize = std::move(value); }
    const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(TMouseEvent value) { FOnMouseDown = std::move(value); }
    const TMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(TMouseMoveEvent value) { FOnMouseMove = std::move(value); }
    const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(TMouseEvent value) { FOnMouseUp = std::move(value); }

    // Message dispatch: overrides switch on the message number and pass the rest on.
    virtual void WndProc(TMessage& Message);
    // Delivers a message to the control at once and answers its result.
    std::intptr_t Perform(std::uint32_t Msg, std::uintptr_t WParam = 0, std::intptr_t LParam = 0);

    // Painting: Invalidate schedules the whole control for the next paint cycle, Update paints
    // what is invalid now, Repaint does both.
    virtual void Invalidate();
    virtual void Update();
    void Repaint();

    // Z-order among the siblings of the same kind (windows always lie above graphic controls).
    void BringToFront();
    void SendToBack();

    // Mouse capture: while set, every mouse message goes to this control.
    bool MouseCapture() const;
    void SetMouseCapture(bool value);

protected:
    virtual void Click();
    virtual void DblClick();
    // The resize notification, after a change of size: the base calls OnResize.
    virtual void HandleResize();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

private:
    friend class TWinControl;
    friend class TCustomForm;
    friend struct TWindowSystem;

    // Moves and sizes without the constraints; the parent realigns unless the change comes
    // from its own layout (alignment, anchors).
    void ChangeBounds(int ALeft, int ATop, int AWidth, int AHeight, bool fromParentLayout);
    void FontChanged();
    void ConstraintsChanged();
    void UpdateAnchorRules();
    void RequestAlign();
    void HandleMouseMessage(TMessage& Message);

    TWinControl* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    bool FVisible = true;
    bool FEnabled = true;
    TAlign FAlign = alNone;
    TAnchors FAnchors{akLeft, akTop};
    // What anchoring keeps (width, left or centre per axis) and the parent's client size then.
    TPoint FAnchorRules;
    TPoint FOriginalParentSize;
    bool FAnchorMove = false;
    std::unique_ptr<TSizeConstraints> FConstraints;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    bool FFontFromParent = false;
    TColor FColor = clWindow;
    bool FParentColor = true;
    TCursor FCursor = crDefault;
    std::string FHint;
    bool FShowHint = false;
    std::string FText;
    bool FClicked = false;

    TNotifyEvent FOnClick;
    TNotifyEvent FOnDblClick;
    TNotifyEvent FOnResize;
    TMouseEvent FOnMouseDown;
    TMouseMoveEvent FOnMouseMove;
    TMouseEvent FOnMouseUp;
};

// ---------------------------------------------------------------------------------------------
// TWinControl

// The window-creation parameters a control can adjust before its window is first used.
struct TCreateParams {
    std::string WinClassName;
    std::uint32_t Style = 0;
    std::uint32_t ExStyle = 0;
};

class TWinControl : public TControl {
    KESTAVO_CLASS_INFO
public:
    explicit TWinControl(TComponent* AOwner);
    // Destroys the child controls first (see DestroyWindowAndChildren).
    ~TWinControl() override;

    HWND Handle() const { return FHandle; }
    // The style bits of the window, from PrepareWindowParams when the window is created (or
    // asked for earlier).
    const TCreateParams& WindowParams();
    // A window is created when its form is first shown, or when it joins a form that has
    // been: it takes its parameters and gets its first WM_SIZE, as a new desktop window does.
    bool WindowCreated() const { return FWindowCreated; }

    int ControlCount() const;
    // Graphic controls first, then windows, each in z-order from the bottom.
    TControl* Controls(int index) const;
    // True for the control itself and for every control inside it.
    bool ContainsControl(const TControl* control) const;
    // The topmost visible child at a point of the client area; disabled children count only
    // when allowDisabled.
    TControl* ControlAtPos(TPoint pos, bool allowDisabled) const;

    int TabOrder() const;
    void SetTabOrder(int value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value) { FTabStop = value; }

    // Focus. CanFocus: the control and all its parents up to the form are visible and enabled.
    bool Focused() const;
    virtual bool CanFocus() const;
    // Asks the form to move the focus here; an OnExit on the way that raises refuses the move
    // (the error goes to the application's handler and the focus stays where it was).
    virtual void SetFocus();
    // The windows inside, depth first, each container followed by its own, by tab order.
    void GetTabOrderList(std::vector<TWinControl*>& list) const;
    // The next (or previous) focusable control inside this one after current, wrapping.
    TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                 bool checkParent) const;
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);
    void SelectFirst();

    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool value) { FDoubleBuffered = value; }

    // Realignment of the children: aligned ones stack into the client area that
    // AdjustClientArea leaves, anchored ones follow the client size.
    void Realign();
    void DisableAlign() { ++FAlignLevel; }
    void EnableAlign();

    // Sends a message to every child until one answers non-zero.
    void Broadcast(TMessage& Message);
    // Tells every child (without stopping).
    void NotifyControls(std::uint32_t Msg);

    const TNotifyEvent& OnEnter() const { return FOnEnter; }
    void SetOnEnter(TNotifyEvent value) { FOnEnter = std::move(value); }
    const TNotifyEvent& OnExit() const { return FOnExit; }
    void SetOnExit(TNotifyEvent value) { FOnExit = std::move(value); }
    const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
    void SetOnKeyDown(TKeyEvent value) { FOnKeyDown = std::move(value); }
    const TKeyEvent& OnKeyUp() const { return FOnKeyUp; }
    void SetOnKeyUp(TKeyEvent value) { FOnKeyUp = std::move(value); }
    const TKeyPressEvent& OnKeyPress() const { return FOnKeyPress; }
    void SetOnKeyPress(TKeyPressEvent value) { FOnKeyPress = std::move(value); }

    void WndProc(TMessage& Message) override;
    void Invalidate() override;
    void Update() override;

    void ReadFormState(TReader& reader) override;

protected:
    // The rectangle the children are aligned in; the base leaves the client rectangle as is.
    virtual void AdjustClientArea(TRect& Rect);
    virtual void AlignControls(TControl* AControl, TRect& Rect);
    virtual void PrepareWindowParams(TCreateParams& Params);
    // Paints the window itself (the default WM_PAINT, before the graphic children).
    virtual void PaintWindow(TCanvas& canvas);
    // The default WM_PAINT: the window, then its graphic controls.
    void PaintHandler(TCanvas& canvas);
    void PaintControls(TCanvas& canvas);

    virtual void KeyDown(std::uint16_t& Key, TShiftState Shift);
    virtual void KeyUp(std::uint16_t& Key, TShiftState Shift);
    virtual void KeyPress(char32_t& Key);
    virtual void DoEnter();
    virtual void DoExit();

    // Tears the window down: enters the destroying state, gives up focus and capture,
    // destroys the child controls (also those another component owns, each taken out of
    // this control first), leaves the parent, frees the window handle and destroys the owned
    // components. Idempotent; the base destructor calls it, and a derived destructor whose
    // own steps come after the inherited destruction calls it first.
    void DestroyWindowAndChildren();

private:
    friend class TControl;
    friend class TCustomForm;
    friend struct TWindowSystem;

    void CreateWindow();
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void AlignControl(TControl* control);
    void DoAnchors(TControl* control);
    void FixupTabList();
    void HandleKeyMessage(TMessage& Message);

    HWND FHandle = 0;
    bool FWindowCreated = false;
    bool FWindowDestroyed = false;
    std::vector<TControl*> FControls;       // graphic controls, bottom first
    std::vector<TWinControl*> FWinControls; // windows, bottom first
    std::vector<TWinControl*> FTabList;
    int FTabOrder = -1;
    bool FTabStop = false;
    bool FDoubleBuffered = false;
    // The window's own enabled state in the window table, which the default handling of the
    // enabled-changed notice keeps equal to Enabled; input reaches only enabled windows.
    bool FWindowEnabled = true;
    int FAlignLevel = 0;
    bool FAlignNeeded = false;
    TRegion FUpdateRegion; // client coordinates
    std::unique_ptr<TCreateParams> FParams;

    TNotifyEvent FOnEnter;
    TNotifyEvent FOnExit;
    TKeyEvent FOnKeyDown;
    TKeyEvent FOnKeyUp;
    TKeyPressEvent FOnKeyPress;
};

// ---------------------------------------------------------------------------------------------
// Painted controls.

// A window that paints itself on Canvas() in PaintContent.
class TCustomControl : public TWinControl {
    KESTAVO_CLASS_INFO
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;

    // During a paint the canvas draws into that paint; at other times it draws straight onto
    // the window's visible part.
    TCanvas& Canvas();

protected:
    virtual void PaintContent() {}
    void PaintWindow(TCanvas& canvas) override;

private:
    std::unique_ptr<TCanvas> FCanvas;
};

// A control without a window of its own: it paints on its parent's canvas, after the parent.
class TGraphicControl : public TControl {
    KESTAVO_CLASS_INFO
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;

    TCanvas& Canvas();
    void WndProc(TMessage& Message) override;

protected:
    virtual void PaintContent() {}

private:
    std::unique_ptr<TCanvas> FCanvas;
};

// ---------------------------------------------------------------------------------------------
// The window system.

// The form a control lies on (the form itself for a form), or nullptr.
TCustomForm* GetParentForm(const TControl* control);

// The window table.
TWinControl* FindControl(HWND handle);
bool IsWindow(HWND handle);
// A window without a control, for components that only receive messages (timers); method
// gets every message sent to it.
HWND AllocateHWnd(std::function<void(TMessage&)> method);
void DeallocateHWnd(HWND handle);
// Synchronous delivery to a window, as the desktop delivers its own messages: an error that a
// handler raises goes to ApplicationHandleException (raised on when that is not set).
// A handle that is not in the table answers 0.
std::intptr_t SendMessage(HWND handle, std::uint32_t Msg, std::uintptr_t WParam = 0,
                          std::intptr_t LParam = 0);

// The application object's error handler, which it sets when it starts; the window system
// hands it the errors of handlers it calls on its own (input, focus changes, paints).
extern std::function<void(const std::exception&)> ApplicationHandleException;

// Raw input from the display: the one entry point, assigned to Display().InputSink.
void HandleRawInput(const TRawInput& input);

// Input hooks see the pointer, wheel and key input of every form before the window system
// turns it into messages, as a message hook of the desktop does; a hook that answers true
// takes the input and nothing else hears of it (a key press taken so produces no character).
// A menu loop holds one while it runs. Hooks run in the order they were added and may add or
// remove hooks while they run.
using TInputHook = std::function<bool(TCustomForm* form, const TRawInput& input)>;
int AddInputHook(TInputHook hook);
void RemoveInputHook(int id);

// The paint cycle: paints every window with an invalid region, form by form, and presents
// the painted part of each form's back buffer.
void PaintInvalidWindows();
bool HasInvalidWindows();

enum : std::uint32_t {
    RDW_INVALIDATE = 0x0001,
    RDW_INTERNALPAINT = 0x0002,
    RDW_ERASE = 0x0004,
    RDW_VALIDATE = 0x0008,
    RDW_NOINTERNALPAINT = 0x0010,
    RDW_NOERASE = 0x0020,
    RDW_NOCHILDREN = 0x0040,
    RDW_ALLCHILDREN = 0x0080,
    RDW_UPDATENOW = 0x0100,
    RDW_ERASENOW = 0x0200,
    RDW_FRAME = 0x0400,
    RDW_NOFRAME = 0x0800,
};
// Invalidates (RDW_INVALIDATE) or validates (RDW_VALIDATE) a rectangle of the window's client
// area (nullptr: all of it), with its child windows too when RDW_ALLCHILDREN is given, and
// with RDW_UPDATENOW or RDW_ERASENOW paints them before it returns. Every paint erases the
// background first, so the erase flags change nothing; windows have no frame of their own,
// so neither do the frame flags.
bool RedrawWindow(HWND handle, const TRect* rect, std::uint32_t flags);

// The window that has the keyboard focus (0: none).
HWND GetFocus();
// Where the pointer is on the screen (the origin without a display).
TPoint GetCursorPos();
// True when child lies inside parent's window, at any depth (not for parent itself).
bool IsChild(HWND parent, HWND child);
// Negative while the key (VK_SHIFT, VK_CONTROL, VK_MENU, VK_LBUTTON, VK_RBUTTON, VK_MBUTTON)
// is held down, as of the input being handled.
short GetKeyState(int virtualKey);

TControl* GetCaptureControl();
void SetCaptureControl(TControl* control);
// Hands the press under way to the desktop, which sizes the form by its bottom-right corner
// until the button goes up; nothing holds the capture meanwhile.
void BeginSizeDrag(TCustomForm* form);

// Registers every class of the window layer (controls, panels, forms, labels).
void RegisterWindowClasses();

// ---------------------------------------------------------------------------------------------
// Registration of the inherited properties that a published control class republishes, for
// use inside KESTAVO_DEFINE_CLASS bodies.
template <class T> void PublishControlProperties(TClassBuilder<T>& c) {
    c.Enum("Align", &TControl::Align, &TControl::SetAlign);
    c.template Set<TAnchorKind>("Anchors", &TControl::Anchors, &TControl::SetAnchors);
    c.String("Caption", &TControl::Caption, &TControl::SetCaption);
    c.Color("Color", &TControl::Color, &TControl::SetColor);
    c.Object("Constraints", &TControl::Constraints);
    c.Boolean("Enabled", &TControl::Enabled, &TControl::SetEnabled);
    c.Object("Font", &TControl::Font);
    c.String("Hint", &TControl::Hint, &TControl::SetHint);
    c.Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor);
    c.Boolean("ParentFont", &TControl::ParentFont, &TControl::SetParentFont);
    c.Boolean("ShowHint", &TControl::ShowHint, &TControl::SetShowHint);
    c.Boolean("Visible", &TControl::Visible, &TControl::SetVisible);
    c.template Event<TNotifyEvent>("OnClick", &TControl::SetOnClick);
    c.template Event<TNotifyEvent>("OnDblClick", &TControl::SetOnDblClick);
    c.template Event<TMouseEvent>("OnMouseDown", &TControl::SetOnMouseDown);
    c.template Event<TMouseMoveEvent>("OnMouseMove", &TControl::SetOnMouseMove);
    c.template Event<TMouseEvent>("OnMouseUp", &TControl::SetOnMouseUp);
    c.template Event<TNotifyEvent>("OnResize", &TControl::SetOnResize);
}

template <class T> void PublishWinControlProperties(TClassBuilder<T>& c) {
    c.Integer("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder);
    c.Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop);
    c.template Event<TNotifyEvent>("OnEnter", &TWinControl::SetOnEnter);
    c.template Event<TNotifyEvent>("OnExit", &TWinControl::SetOnExit);
    c.template Event<TKeyEvent>("OnKeyDown", &TWinControl::SetOnKeyDown);
    c.template Event<TKeyPressEvent>("OnKeyPress", &TWinControl::SetOnKeyPress);
    c.template Event<TKeyEvent>("OnKeyUp", &TWinControl::SetOnKeyUp);
}
