// The paint cycle: update regions, the order in which invalid windows are painted, the
// canvases they paint on and the presentation of the back buffers.
#include <algorithm>

#include "platform/windows/WindowSystem.h"

namespace {

// Canvases of controls that hold the back buffer outside a paint.
std::vector<TCanvas*>& Devices() {
    // The list does not own its canvases: a pointer stays here until ReleaseDevice or
    // FreeDeviceContexts removes it, so a canvas must leave the list before it is destroyed.
    static std::vector<TCanvas*> devices;
    return devices;
}

bool IsShowingForm(const TCustomForm* form) {
    return form && form->Showing();
}

} // namespace

// Sums positions up to, but not including, the control without a parent: a button at (10, 5) in a
// panel at (20, 30) on a form gives (30, 35), and the form itself gives (0, 0).
TPoint TWindowSystem::FormOffset(const TControl* control) {
    TPoint p;
    for (const TControl* c = control; c && c->Parent(); c = c->Parent()) {
        p.X += c->Left();
        p.Y += c->Top();
    }
    return p;
}

// Starts from the window's whole client area and cuts away, level by level, what lies outside an
// ancestor and what siblings cover. The result is in the window's own client coordinates.
TRegion TWindowSystem::VisibleRegion(const TWinControl* window) {
    TRegion region(window->ClientRect());
    // The offset of the current ancestor's client area in the window's coordinates.
    TPoint offset;
    for (const TWinControl* c = window; c->Parent(); c = c->Parent()) {
        const TWinControl* parent = c->Parent();
        // For a window at (20, 30) the offset becomes (-20, -30), so a parent client area of 100
        // by 80 turns into (-20, -30)-(80, 50) as the window sees it.
        offset.X -= c->Left();
        offset.Y -= c->Top();
        region.Intersect(OffsetRect(parent->ClientRect(), offset.X, offset.Y));
        // Later entries in the list lie on top. Only those after c cover it, and their bounds are
        // in the parent's coordinates, so the same offset converts them.
        const auto& siblings = parent->FWinControls;
        auto it = std::find(siblings.begin(), siblings.end(), c);
        if (it != siblings.end())
            for (++it; it != siblings.end(); ++it)
                if ((*it)->Visible())
                    region.Subtract(OffsetRect((*it)->BoundsRect(), offset.X, offset.Y));
    }
    return region;
}

// Visible child windows paint their own areas, so these are left out. Graphic controls are not in
// FWinControls, and their areas stay part of the window's region.
TRegion TWindowSystem::PaintRegion(const TWinControl* window) {
    TRegion region = VisibleRegion(window);
    for (const TWinControl* child : window->FWinControls)
        if (child->Visible()) region.Subtract(child->BoundsRect());
    return region;
}

TRegion TWindowSystem::PaintRegion(const TControl* control) {
    if (auto* window = dynamic_cast<const TWinControl*>(control)) return PaintRegion(window);
    if (!control->Parent()) return TRegion();
    // A graphic control draws on its parent's area, so it gets the parent's region, moved into its
    // own coordinates and cut to its size.
    TRegion region = PaintRegion(control->Parent());
    region.Offset(-control->Left(), -control->Top());
    region.Intersect(control->ClientRect());
    return region;
}

void TWindowSystem::InvalidateTree(TWinControl* window, const TRect& rect, bool allChildren) {
    // Clipping also ends the recursion: (0, 0)-(50, 50) reaches a child at (40, 40) as (-40,
    // -40)-(10, 10) and shrinks to (0, 0)-(10, 10), while a child outside the rectangle gets an
    // empty one and is left alone.
    const TRect r = IntersectRect(rect, window->ClientRect());
    if (r.IsEmpty()) return;
    window->FUpdateRegion.Union(r);
    if (!allChildren) return;
    for (TWinControl* child : window->FWinControls)
        if (child->Visible())
            InvalidateTree(child, OffsetRect(r, -child->Left(), -child->Top()), true);
}

// Unlike InvalidateTree this also visits hidden children, and it needs no clipping because
// subtracting an area outside the region changes nothing.
void TWindowSystem::ValidateTree(TWinControl* window, const TRect& rect, bool allChildren) {
    window->FUpdateRegion.Subtract(rect);
    if (!allChildren) return;
    for (TWinControl* child : window->FWinControls)
        ValidateTree(child, OffsetRect(rect, -child->Left(), -child->Top()), true);
}

void TWindowSystem::InvalidateArea(TControl* control, const TRect& boundsInParent) {
    TWinControl* parent = control->Parent();
    if (!parent) return;
    // A window uncovers or covers the windows below it too; a graphic control only its parent.
    if (dynamic_cast<TWinControl*>(control))
        InvalidateTree(parent, boundsInParent, true);
    else
        InvalidateTree(parent, boundsInParent, false);
}

bool TWindowSystem::HasInvalidRegion(const TWinControl* window) {
    // PaintTree skips hidden windows too. Without this test, a region left in a hidden window
    // would be reported as pending though no cycle clears it.
    if (!window->Visible()) return false;
    if (!window->FUpdateRegion.IsEmpty()) return true;
    // What was drawn outside a paint still waits to be presented.
    if (auto* form = dynamic_cast<const TCustomForm*>(window);
        form && !form->FPresentRegion.IsEmpty())
        return true;
    return std::any_of(window->FWinControls.begin(), window->FWinControls.end(),
                       [](const TWinControl* child) { return HasInvalidRegion(child); });
}

void TWindowSystem::PaintWindow(TWinControl* window) {
    if (window->FUpdateRegion.IsEmpty()) return;
    TCustomForm* form = GetParentForm(window);
    if (!IsShowingForm(form) || !window->Showing() || !form->FBackBuffer) {
        // A window that cannot be painted drops its region, otherwise HasInvalidRegion would keep
        // reporting it.
        window->FUpdateRegion.Clear();
        return;
    }
    // The region is validated before the messages go out, so what a handler invalidates
    // while it paints waits for the next cycle.
    TRegion clip = PaintRegion(window);
    clip.Intersect(window->FUpdateRegion);
    window->FUpdateRegion.Clear();
    if (clip.IsEmpty()) return;
    // Canvases still held from outside a paint are detached from the back buffer before this paint
    // draws on it.
    FreeDeviceContexts();

    const TPoint offset = FormOffset(window);
    TCanvas target(form->FBackBuffer);
    target.SetOrigin(offset);
    target.SetSystemClip(&clip);
    if (window->DoubleBuffered()) {
        const TRect client = window->ClientRect();
        // The buffer has the size of the client area and no origin offset, so the clip in window
        // coordinates fits it unchanged.
        TBitmap buffer(client.Width(), client.Height());
        buffer.Canvas().SetSystemClip(&clip);
        Deliver(window, WM_ERASEBKGND, reinterpret_cast<std::uintptr_t>(&buffer.Canvas()));
        Deliver(window, WM_PAINT, reinterpret_cast<std::uintptr_t>(&buffer.Canvas()));
        // The bounding box can include covered parts that were not painted into the buffer; the
        // clip on the target keeps the copy off them.
        const TRect box = clip.Bounds();
        target.CopyRect(box, buffer.Canvas(), box);
    } else {
        Deliver(window, WM_ERASEBKGND, reinterpret_cast<std::uintptr_t>(&target));
        Deliver(window, WM_PAINT, reinterpret_cast<std::uintptr_t>(&target));
    }
    // Only now does the clip move to form coordinates, which FPresentRegion uses; the drawing
    // above needed it in window coordinates.
    clip.Offset(offset.X, offset.Y);
    form->FPresentRegion.Union(clip);
}

void TWindowSystem::PaintTree(TWinControl* window, bool allChildren) {
    if (!window->Visible()) return;
    // The handle is taken before painting because a handler may destroy the window, and the
    // pointer could not be tested afterwards.
    const HWND handle = window->Handle();
    PaintWindow(window);
    if (!allChildren || !IsWindow(handle)) return;
    // Handlers may change the tree while it is painted: walk a copy and skip the departed.
    std::vector<HWND> children;
    for (TWinControl* child : window->FWinControls) children.push_back(child->Handle());
    for (HWND child : children)
        if (TWinControl* c = FindControl(child); c && c->Parent() == window) PaintTree(c, true);
}

void TWindowSystem::Present(TCustomForm* form) {
    if (form->FPresentRegion.IsEmpty()) return;
    const TRect dirty = form->FPresentRegion.Bounds();
    // Cleared before the checks below, so a form without a surface or display does not stay
    // pending.
    form->FPresentRegion.Clear();
    if (!form->FBackBuffer || !form->FSurface || !HasDisplay()) return;
    // Cairo must finish its pending drawing before the buffer is read outside it.
    cairo_surface_flush(form->FBackBuffer);
    Display().Present(form->FSurface, form->FBackBuffer, dirty);
}

void TWindowSystem::PaintNow(TWinControl* window, bool allChildren) {
    TCustomForm* form = GetParentForm(window);
    if (!IsShowingForm(form) || !window->Showing()) return;
    PaintTree(window, allChildren);
    // Presents everything pending on the form, including drawing done outside this window.
    Present(form);
}

void TWindowSystem::AcquireDevice(TControl* control, TCanvas& canvas) {
    TCustomForm* form = GetParentForm(control);
    if (!form || !form->FBackBuffer) return;
    // A control that is not showing gets an empty clip, so its drawing leaves no trace.
    TRegion clip = control->Showing() ? PaintRegion(control) : TRegion();
    canvas.SetSurface(form->FBackBuffer);
    const TPoint offset = FormOffset(control);
    canvas.SetOrigin(offset);
    canvas.SetSystemClip(&clip);
    Devices().push_back(&canvas);
    clip.Offset(offset.X, offset.Y);
    // The whole clip is marked up front, since later drawing on the canvas is not tracked; the
    // next Present of the form shows it.
    form->FPresentRegion.Union(clip);
}

void TWindowSystem::ReleaseDevice(TCanvas& canvas) {
    auto& devices = Devices();
    auto it = std::find(devices.begin(), devices.end(), &canvas);
    // A canvas already detached by FreeDeviceContexts is no longer listed, so releasing it
    // afterwards does nothing.
    if (it == devices.end()) return;
    devices.erase(it);
    canvas.SetSurface(nullptr);
}

void TWindowSystem::FreeDeviceContexts() {
    auto& devices = Devices();
    for (TCanvas* canvas : devices) canvas->SetSurface(nullptr);
    devices.clear();
}

void PaintInvalidWindows() {
    TWindowSystem::FreeDeviceContexts();
    std::vector<HWND> forms;
    for (int i = 0; i < Screen->FormCount(); ++i) forms.push_back(Screen->Forms(i)->Handle());
    // Forms are looked up again by handle because painting one may destroy another.
    for (HWND handle : forms) {
        auto* form = dynamic_cast<TCustomForm*>(FindControl(handle));
        if (!form || !form->Showing()) continue;
        TWindowSystem::PaintTree(form, true);
        if (IsWindow(handle)) TWindowSystem::Present(form);
    }
}

bool HasInvalidWindows() {
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* form = Screen->Forms(i);
        if (!form->Showing()) continue;
        if (TWindowSystem::HasInvalidRegion(form)) return true;
    }
    return false;
}

// Steps run in a fixed order: invalidate, validate, paint. Invalidating and updating in one call
// therefore paints at once, and validating wins over invalidating. A null rect means the whole
// client area, and RDW_NOCHILDREN overrides RDW_ALLCHILDREN.
bool RedrawWindow(HWND handle, const TRect* rect, std::uint32_t flags) {
    TWinControl* window = FindControl(handle);
    if (!window) return false;
    const bool allChildren = (flags & RDW_ALLCHILDREN) && !(flags & RDW_NOCHILDREN);
    const TRect r = rect ? *rect : window->ClientRect();
    if ((flags & RDW_INVALIDATE) && window->Showing())
        TWindowSystem::InvalidateTree(window, r, allChildren);
    if (flags & RDW_VALIDATE) TWindowSystem::ValidateTree(window, r, allChildren);
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) TWindowSystem::PaintNow(window, allChildren);
    return true;
}
