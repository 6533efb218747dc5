// The seam between the window system and a display. A display only creates top-level
// surfaces, presents their pixels, delivers raw input through one sink, keeps the clock and
// waits for events; everything Windows-like (messages, painting, focus, capture, timers)
// lives in the window system above it. Backends: headless (tests) and gtk (the desktop).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Types.h"

using TSurfaceId = int;

enum class TSurfaceKind { Normal, Dialog, Popup };
enum class TSurfaceState { Normal, Maximized };
enum class TCursorShape { Default, Arrow, Hand, IBeam, Wait, SizeWE, SizeNS, Cross };

struct TSurfaceParams {
    TSurfaceKind Kind = TSurfaceKind::Normal;
    TSurfaceId Owner = 0; // 0: none; dialogs centre over it and stay above it
    std::string Caption;
    TRect Bounds; // client area in screen coordinates
    bool Sizeable = true;
};

// Mouse buttons and shift state of raw input.
enum : std::uint32_t {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
    ssDouble = 0x40
};
using TShiftState = std::uint32_t;
enum class TMouseButton { mbLeft, mbRight, mbMiddle };

struct TRawInput {
    enum class Kind {
        MouseMove,
        ButtonDown,
        ButtonUp,
        Wheel, // X, Y in surface client coordinates
        KeyDown,
        KeyUp, // Key: virtual key code
        Char,  // Text: one character as UTF-8
        FocusIn,
        FocusOut,     // the surface got or lost the keyboard focus
        CloseRequest, // the user asked to close the surface
        Resized,      // Bounds: the new client area
        Moved,        // Bounds: the new client area
        StateChanged, // State
        AppActivate,
        AppDeactivate,         // the application as a whole
        SystemSettingsChanged, // desktop theme or colours changed
    };
    Kind Type = Kind::MouseMove;
    TSurfaceId Surface = 0;
    int X = 0;
    int Y = 0;
    TMouseButton Button = TMouseButton::mbLeft;
    bool DoubleClick = false; // ButtonDown: second press of a double click
    int WheelDelta = 0;       // Wheel: 120 per notch, positive away from the user
    int Key = 0;
    TShiftState Shift = 0;
    std::string Text;
    TRect Bounds;
    TSurfaceState State = TSurfaceState::Normal;
};

class TDisplay {
public:
    virtual ~TDisplay() = default;

    virtual TSurfaceId CreateSurface(const TSurfaceParams& params) = 0;
    virtual void DestroySurface(TSurfaceId id) = 0;
    virtual void ShowSurface(TSurfaceId id, bool visible) = 0;
    virtual void SetSurfaceCaption(TSurfaceId id, const std::string& caption) = 0;
    // Client area in screen coordinates.
    virtual void SetSurfaceBounds(TSurfaceId id, const TRect& bounds) = 0;
    virtual TRect SurfaceBounds(TSurfaceId id) const = 0;
    virtual void SetSurfaceMinSize(TSurfaceId id, TSize size) = 0;
    virtual void SetSurfaceState(TSurfaceId id, TSurfaceState state) = 0;
    virtual TSurfaceState SurfaceState(TSurfaceId id) const = 0;
    // While disabled (its modal dialog is up) a surface delivers no pointer or key input.
    virtual void EnableSurface(TSurfaceId id, bool enabled) = 0;
    virtual void SetSurfaceCursor(TSurfaceId id, TCursorShape cursor) = 0;
    // The user sizes the surface by its bottom-right corner with the left button held: the
    // desktop takes the pointer, carries the drag out and reports the sizes as for its own
    // border. The button's release does not come back.
    virtual void BeginSizeDrag(TSurfaceId id) = 0;
    // A back buffer for a surface: an ARGB32 image surface of the size, which a display may keep
    // where it reaches the screen cheaply. The caller owns it.
    virtual cairo_surface_t* CreateBuffer(TSurfaceId id, TSize size);
    // Copies the dirty part of a surface's back buffer to the screen.
    virtual void Present(TSurfaceId id, cairo_surface_t* buffer, const TRect& dirty) = 0;

    virtual TRect ScreenRect() const = 0;
    // Where the pointer is on the screen.
    virtual TPoint PointerPosition() const = 0;

    // Milliseconds since an arbitrary start, wrapping at 2^32.
    virtual std::uint32_t TickCount() const = 0;
    // Handles pending input and waits for more, at most timeoutMs (0: do not wait;
    // UINT32_MAX: until something happens). Wake() from any thread ends the wait.
    virtual void WaitForEvents(std::uint32_t timeoutMs) = 0;
    virtual void Wake() = 0;

    // The one entry point of the window system for raw input.
    std::function<void(const TRawInput&)> InputSink;
};

// The display the window system uses; set once at start (tests choose the backend).
// Display() raises EInvalidOperation while none is set.
TDisplay& Display();
void SetDisplay(std::unique_ptr<TDisplay> display);
bool HasDisplay();

// A thread other than the GUI thread that may end a wait with Wake() holds a waker while it
// runs (TThread does). The headless display has no user whose input could end a wait without
// a timeout, so it raises instead of waiting for ever unless a waker is held. Releasing the
// last waker wakes the display, so that such a wait ends and looks again.
void AcquireWaker();
void ReleaseWaker();
int WakerCount();
