// A display without a screen, for tests: surfaces are records, what the window system presents
// is kept as an image per surface, input is injected by the test and time is a virtual clock
// that moves only when the test advances it or the message loop waits.
//
// Injected input is handed to InputSink at once, on the calling thread, as if the user acted
// while the message loop was waiting; the test looks at the result right after the call. Input
// aimed at a disabled surface (one whose modal dialog is up) is dropped, as the desktop does;
// input aimed at a hidden or unknown surface is a mistake of the test and raises
// EInvalidOperation.
//
// Requests of the window system (bounds, caption, visibility) are carried out at once and not
// reported back. What the display decides by itself is reported through InputSink during the
// request: maximising reports StateChanged, then Moved and Resized with the work area.
#pragma once

#include <cairo.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/Colors.h"
#include "platform/display/Display.h"

struct TCairoSurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};

// What the display knows of one surface.
struct THeadlessSurface {
    TSurfaceKind Kind = TSurfaceKind::Normal;
    TSurfaceId Owner = 0;
    std::string Caption;
    TRect Bounds; // client area in screen coordinates
    bool Sizeable = true;
    bool Visible = false;
    bool Enabled = true;
    TSurfaceState State = TSurfaceState::Normal;
    TRect RestoreBounds; // the bounds to go back to when a maximised surface is restored
    TSize MinSize;
    TCursorShape Cursor = TCursorShape::Default;
    int SizeDrags = 0; // size drags begun; InjectResize plays the user's part of one
    // The screen's copy of the surface (opaque RGB): what the presents so far have left there;
    // null before the first present.
    std::unique_ptr<cairo_surface_t, TCairoSurfaceDeleter> Image;
    int PresentCount = 0;
    TRect LastDirty;
};

// A message box that was recorded instead of shown.
struct TRecordedMessageBox {
    std::string Caption;
    std::string Text;
    int Flags = 0;
};

class THeadlessDisplay : public TDisplay {
public:
    static constexpr std::uint32_t StartTick = 1000;

    TSurfaceId CreateSurface(const TSurfaceParams& params) override;
    void DestroySurface(TSurfaceId id) override;
    void ShowSurface(TSurfaceId id, bool visible) override;
    void SetSurfaceCaption(TSurfaceId id, const std::string& caption) override;
    void SetSurfaceBounds(TSurfaceId id, const TRect& bounds) override;
    TRect SurfaceBounds(TSurfaceId id) const override;
    void SetSurfaceMinSize(TSurfaceId id, TSize size) override;
    // Maximised, a surface covers the work area, which on this display is the whole screen.
    void SetSurfaceState(TSurfaceId id, TSurfaceState state) override;
    TSurfaceState SurfaceState(TSurfaceId id) const override;
    void EnableSurface(TSurfaceId id, bool enabled) override;
    void SetSurfaceCursor(TSurfaceId id, TCursorShape cursor) override;
    void BeginSizeDrag(TSurfaceId id) override { ++Find(id).SizeDrags; }
    void Present(TSurfaceId id, cairo_surface_t* buffer, const TRect& dirty) override;

    TRect ScreenRect() const override { return Rect(0, 0, 1920, 1080); }
    // Where the last injected pointer input put it.
    TPoint PointerPosition() const override { return FPointer; }

    std::uint32_t TickCount() const override { return FTickCount.load(); }
    // Returns at once when woken; otherwise a finite wait advances the virtual clock by the
    // whole timeout (nothing else can happen meanwhile, so the wait ends with its timeout). A
    // wait without a timeout blocks only while another thread holds a waker (AcquireWaker) and
    // raises EInvalidOperation when none does, as no input could ever end it.
    void WaitForEvents(std::uint32_t timeoutMs) override;
    void Wake() override;

    // --- The test's side ---

    bool SurfaceExists(TSurfaceId id) const { return FSurfaces.count(id) != 0; }
    const THeadlessSurface& Surface(TSurfaceId id) const;

    // Moves the virtual clock on; due timers fire when the message loop next runs.
    void AdvanceTime(std::uint32_t ms) { FTickCount += ms; }

    // A pixel of what was presented last, in client coordinates.
    TColor ReadPixel(TSurfaceId id, int x, int y) const;
    void SavePng(TSurfaceId id, const std::string& path) const;

    // shift: the modifier keys and the mouse buttons held before the event.
    void InjectMouseMove(TSurfaceId id, int x, int y, TShiftState shift = 0);
    void InjectMouseDown(TSurfaceId id, int x, int y, TMouseButton button = TMouseButton::mbLeft,
                         TShiftState shift = 0);
    void InjectMouseUp(TSurfaceId id, int x, int y, TMouseButton button = TMouseButton::mbLeft,
                       TShiftState shift = 0);
    // The desktop's sequence: press, release, a second press marked as double click, release.
    void InjectDoubleClick(TSurfaceId id, int x, int y, TMouseButton button = TMouseButton::mbLeft,
                           TShiftState shift = 0);
    // delta: 120 per notch, positive away from the user.
    void InjectMouseWheel(TSurfaceId id, int x, int y, int delta, TShiftState shift = 0);
    // A press and release of a virtual key; characters come separately, from InjectChar.
    void InjectKey(TSurfaceId id, int key, TShiftState shift = 0);
    // One Char input per UTF-8 character of text.
    void InjectChar(TSurfaceId id, const std::string& text);
    void InjectFocus(TSurfaceId id, bool focused);
    void InjectCloseRequest(TSurfaceId id);
    // The user drags the border: the client size changes, never below the minimum size, and
    // only on a sizeable surface.
    void InjectResize(TSurfaceId id, int width, int height);
    void InjectActivate(bool active);
    void InjectSystemSettingsChange();

    // Message boxes are recorded here while this display is current, instead of being shown.
    const std::vector<TRecordedMessageBox>& MessageBoxes() const { return FMessageBoxes; }
    void RecordMessageBox(const std::string& caption, const std::string& text, int flags);
    void ClearMessageBoxes() { FMessageBoxes.clear(); }

private:
    THeadlessSurface& Find(TSurfaceId id);
    const THeadlessSurface& Find(TSurfaceId id) const;
    // Hands user input to the window system, unless its surface is disabled.
    void DeliverUserInput(const TRawInput& input);
    // Tells the window system what the display decided by itself.
    void Report(const TRawInput& input);

    std::map<TSurfaceId, THeadlessSurface> FSurfaces;
    TSurfaceId FNextId = 1;
    TPoint FPointer;
    std::atomic<std::uint32_t> FTickCount{StartTick};
    std::vector<TRecordedMessageBox> FMessageBoxes;

    std::mutex FWakeLock;
    std::condition_variable FWakeSignal;
    bool FWoken = false;
};
