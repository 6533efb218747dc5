// The window system's own state and the steps that controls, forms, the paint cycle and the
// input dispatch share. Internal to the window layer.
#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/windows/Controls.h"
#include "platform/windows/Forms.h"

struct TWindowSystem {
    // --- The window table ---
    static HWND Register(TWinControl* control);
    static void Unregister(HWND handle);

    // --- Input state ---
    static TControl* Capture;
    // The control under the pointer as the last mouse input found it.
    static TControl* MouseControl;
    // The control that has been told the pointer entered it and not yet that it left.
    static TControl* Entered;
    static HWND Focus;
    // Modifier keys and mouse buttons of the input being handled (ss* bits).
    static TShiftState Shift;

    // Whether the window takes input (its own state in the window table).
    static bool WindowEnabled(const TWinControl* window) { return window->FWindowEnabled; }
    // The deepest visible control at a point of the form's client area that takes input.
    static TControl* HitTest(TCustomForm* form, TPoint point);
    static void RawInput(const TRawInput& input);
    static void MouseInput(TCustomForm* form, const TRawInput& input);
    static void KeyInput(TCustomForm* form, const TRawInput& input);
    // Tells the controls whose notion of "the pointer is over me" changed.
    static void SyncMouseEnter();

    // A control leaves the tree or goes: nothing may point to it any more.
    static void ForgetControl(const TControl* control);

    // --- Delivery ---
    // Hands a message to a control as the desktop would: what a handler raises goes to the
    // application's handler (raised on when there is none).
    static void Deliver(TControl* control, TMessage& message);
    static std::intptr_t Deliver(TControl* control, std::uint32_t msg, std::uintptr_t wParam = 0,
                                 std::intptr_t lParam = 0);
    // Runs a step whose errors are reported the same way.
    static void Guarded(const std::function<void()>& step);

    // --- Geometry ---
    // The control's client origin in its form's client coordinates.
    static TPoint FormOffset(const TControl* control);
    // The part of a window that is not covered by its ancestors' edges or by sibling windows
    // above it or above its ancestors, in its client coordinates.
    static TRegion VisibleRegion(const TWinControl* window);
    // VisibleRegion less the window's visible child windows: where its own painting shows.
    static TRegion PaintRegion(const TWinControl* window);
    // Where a graphic control's painting shows, in its client coordinates.
    static TRegion PaintRegion(const TControl* control);

    // --- Invalidation and painting ---
    // Adds a rectangle of the window's client area to its update region and, with
    // allChildren, the parts that fall on its child windows to theirs.
    static void InvalidateTree(TWinControl* window, const TRect& rect, bool allChildren);
    static void ValidateTree(TWinControl* window, const TRect& rect, bool allChildren);
    // Invalidates what a control covers on its parent (and the parent's other windows there).
    static void InvalidateArea(TControl* control, const TRect& boundsInParent);
    // Paints the window's invalid region now (and its child windows' with allChildren).
    static void PaintNow(TWinControl* window, bool allChildren);
    static void PaintTree(TWinControl* window, bool allChildren);
    static void PaintWindow(TWinControl* window);
    static void Present(TCustomForm* form);
    static bool HasInvalidRegion(const TWinControl* window);

    // A control's canvas used outside a paint draws straight into the back buffer; it keeps
    // that device until the layout changes or the next paint begins.
    static void AcquireDevice(TControl* control, TCanvas& canvas);
    static void ReleaseDevice(TCanvas& canvas);
    static void FreeDeviceContexts();

    // --- Focus and activation ---
    static void UpdateCursor(TCustomForm* form);

    // --- System colours ---
    static void WatchSystemColors();
};
