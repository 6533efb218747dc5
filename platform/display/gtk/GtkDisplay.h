// The desktop display on GTK 3. Each surface is a GtkWindow holding a GtkOverlay: its main
// child a GtkDrawingArea that shows the display's own copy of what the window system presented,
// above it a GtkFixed layer for native children (the web view) that lets the pointer through
// wherever no child lies.
//
// Surfaces: Normal ones are ordinary top-level windows; Dialog ones are transient for their
// owner and, when shown while another surface is disabled (a modal loop runs), carry the window
// manager's modal hint; Popup ones (drop-down menus, hints) are override-redirect windows,
// transient for their owner, placed exactly where asked. While a popup is shown and enabled it
// holds a grab of the pointer and keyboard, so that every pointer event reaches it, a click
// elsewhere arriving at coordinates outside its client area; a disabled popup (a hint) takes no
// input at all and lets the pointer through to what lies beneath. The window system blocks
// input itself with EnableSurface while it runs a modal loop; GTK's own modality is not used.
//
// Positions are client areas on the screen: the window manager's frame lies around them.
// What the window manager decides (moving, sizing, maximising, restoring) is reported through
// InputSink as Moved, Resized and StateChanged once it has happened; requests of the window
// system are carried out asynchronously and reported only where the outcome differs.
//
// Native children: a widget of the toolkit (the web view) placed on a surface's layer at a
// rectangle of its client area, shown or hidden as asked. Whoever owns the widget places it
// again whenever its control moves, sizes, shows or hides (the browser component does so
// through its engine). Keys go to a native child while it has GTK's keyboard focus (the user
// clicked into it) and to the window system otherwise; a click on the painting takes the focus
// back. While its surface is disabled a native child takes no input either.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/display/Display.h"

struct TGtkSurface;
struct TGtkEvents;

class TGtkDisplay : public TDisplay {
public:
    // GTK must have been initialised (OpenGtkDisplay does both).
    TGtkDisplay();
    ~TGtkDisplay() override;

    TSurfaceId CreateSurface(const TSurfaceParams& params) override;
    void DestroySurface(TSurfaceId id) override;
    void ShowSurface(TSurfaceId id, bool visible) override;
    void SetSurfaceCaption(TSurfaceId id, const std::string& caption) override;
    void SetSurfaceBounds(TSurfaceId id, const TRect& bounds) override;
    TRect SurfaceBounds(TSurfaceId id) const override;
    void SetSurfaceMinSize(TSurfaceId id, TSize size) override;
    // Asks the window manager; the state it reports back is what SurfaceState answers from
    // then on.
    void SetSurfaceState(TSurfaceId id, TSurfaceState state) override;
    TSurfaceState SurfaceState(TSurfaceId id) const override;
    void EnableSurface(TSurfaceId id, bool enabled) override;
    void SetSurfaceCursor(TSurfaceId id, TCursorShape cursor) override;
    void BeginSizeDrag(TSurfaceId id) override;
    cairo_surface_t* CreateBuffer(TSurfaceId id, TSize size) override;
    void Present(TSurfaceId id, cairo_surface_t* buffer, const TRect& dirty) override;

    // The primary monitor.
    TRect ScreenRect() const override;
    TPoint PointerPosition() const override;

    std::uint32_t TickCount() const override;
    // Runs the default GLib main context: with a timeout of 0 everything that is pending,
    // otherwise one round that waits until something happens or the timeout passes.
    void WaitForEvents(std::uint32_t timeoutMs) override;
    void Wake() override;

    // --- Native children ---

    // Puts widget on the surface's layer at bounds (client coordinates of the surface), shown
    // or hidden, or moves it there from wherever it was placed before; surface 0 takes it off
    // every surface. The first placing takes a reference to the widget, which the display
    // holds until DetachNativeChild; the widget's size request becomes the bounds' size, and
    // its own children are the caller's to show. A surface that is destroyed takes its widgets
    // off, keeping them for their next placing. A widget that had the keys when it was hidden
    // gets them back when it shows again, unless something else took them meanwhile.
    void PlaceNativeChild(GtkWidget* widget, TSurfaceId surface, const TRect& bounds, bool visible);
    void DetachNativeChild(GtkWidget* widget);

    // The GTK window of a surface, for whoever needs a parent window or a picture of it.
    GtkWindow* SurfaceWindow(TSurfaceId id) const;

private:
    friend struct TGtkEvents;

    struct TNativeChild {
        GtkWidget* Widget = nullptr;
        TSurfaceId Surface = 0; // 0: on no surface
        bool HadFocus = false;  // it had the keys when it was hidden
    };

    TGtkSurface& Find(TSurfaceId id) const;
    // Hands user input to the window system, unless its surface is disabled. False when the
    // input closed the surface (a menu ended by its key), which the caller must not touch then.
    bool DeliverUserInput(const TGtkSurface& surface, const TRawInput& input);
    void Report(const TRawInput& input);
    void Grab(TGtkSurface& surface);
    void Ungrab(TGtkSurface& surface);
    // Whether the application as a whole is active is known only once the focus has settled
    // between its windows; the check runs when the main loop is idle.
    void ScheduleActivationCheck();
    void CheckActivation();
    GdkCursor* CursorFor(TCursorShape shape);

    std::map<TSurfaceId, std::unique_ptr<TGtkSurface>> FSurfaces;
    TSurfaceId FNextId = 1;
    std::vector<TNativeChild> FNativeChildren;
    std::map<TCursorShape, GdkCursor*> FCursors;
    bool FAppActive = false;
    guint FActivationCheck = 0;
    bool FActivationSynced = false;
    // The desktop's appearance may change in several settings at once: one report for them.
    std::vector<gulong> FSettingsHandlers;
    guint FSettingsReport = 0;
};

// The current display when it is the GTK display, otherwise nullptr.
TGtkDisplay* CurrentGtkDisplay();
