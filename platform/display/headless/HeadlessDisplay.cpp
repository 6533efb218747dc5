/*
 * Keeps each surface as a plain record in memory, so that window system code can run without a
 * desktop. Requests change the record found by its id, Present copies painted pixels into an image
 * that ReadPixel and SavePng read back, and the Inject methods play the part of the user. Injected
 * pointer, key, text and close input passes DeliverUserInput, which checks that the surface is
 * visible and enabled; everything then reaches InputSink through Report, before the call returns.
 * InputSink must therefore be set before the first event.
 */
#include "platform/display/headless/HeadlessDisplay.h"

#include "platform/base/Exceptions.h"

TSurfaceId THeadlessDisplay::CreateSurface(const TSurfaceParams& params) {
    // The lookup is made only for its exception: an unknown owner is refused before an id is used
    // up. Owner 0 skips the check.
    if (params.Owner != 0) Find(params.Owner);
    THeadlessSurface surface;
    surface.Kind = params.Kind;
    surface.Owner = params.Owner;
    surface.Caption = params.Caption;
    surface.Bounds = params.Bounds;
    surface.RestoreBounds = params.Bounds;
    surface.Sizeable = params.Sizeable;
    const TSurfaceId id = FNextId++;
    FSurfaces.emplace(id, std::move(surface));
    return id;
}

void THeadlessDisplay::DestroySurface(TSurfaceId id) {
    // Makes an unknown id throw, where erase alone would quietly do nothing.
    Find(id);
    FSurfaces.erase(id);
}

void THeadlessDisplay::ShowSurface(TSurfaceId id, bool visible) {
    Find(id).Visible = visible;
}

void THeadlessDisplay::SetSurfaceCaption(TSurfaceId id, const std::string& caption) {
    Find(id).Caption = caption;
}

void THeadlessDisplay::SetSurfaceBounds(TSurfaceId id, const TRect& bounds) {
    THeadlessSurface& surface = Find(id);
    surface.Bounds = bounds;
    // Outside the Normal state the new bounds apply at once, but the rectangle to return to stays
    // as it was.
    if (surface.State == TSurfaceState::Normal) surface.RestoreBounds = bounds;
}

TRect THeadlessDisplay::SurfaceBounds(TSurfaceId id) const {
    return Find(id).Bounds;
}

void THeadlessDisplay::SetSurfaceMinSize(TSurfaceId id, TSize size) {
    Find(id).MinSize = size;
}

// Events follow in a fixed order: StateChanged, then Moved and Resized only where the bounds
// really differ. Going from 300x200 at 10,10 to a 1024x768 screen at 0,0 reports all three; asking
// for the state already held reports nothing.
void THeadlessDisplay::SetSurfaceState(TSurfaceId id, TSurfaceState state) {
    THeadlessSurface& surface = Find(id);
    if (surface.State == state) return;
    const TRect old = surface.Bounds;
    if (state == TSurfaceState::Maximized) {
        surface.RestoreBounds = old;
        surface.Bounds = ScreenRect();
    } else {
        surface.Bounds = surface.RestoreBounds;
    }
    surface.State = state;
    // Copied because a handler called by Report may change or destroy the surface; the reference
    // is not used beyond this point.
    const TRect bounds = surface.Bounds;

    TRawInput input;
    input.Surface = id;
    input.Type = TRawInput::Kind::StateChanged;
    input.State = state;
    Report(input);
    input.Bounds = bounds;
    if (bounds.TopLeft() != old.TopLeft()) {
        input.Type = TRawInput::Kind::Moved;
        Report(input);
    }
    if (bounds.Width() != old.Width() || bounds.Height() != old.Height()) {
        input.Type = TRawInput::Kind::Resized;
        Report(input);
    }
}

TSurfaceState THeadlessDisplay::SurfaceState(TSurfaceId id) const {
    return Find(id).State;
}

void THeadlessDisplay::EnableSurface(TSurfaceId id, bool enabled) {
    Find(id).Enabled = enabled;
}

void THeadlessDisplay::SetSurfaceCursor(TSurfaceId id, TCursorShape cursor) {
    Find(id).Cursor = cursor;
}

// Copies only the dirty rectangle, at the same coordinates in buffer and image, so a pixel changed
// outside it keeps its old value here. The buffer must be a cairo image surface, and its size, not
// the surface's bounds, decides the size of the image.
void THeadlessDisplay::Present(TSurfaceId id, cairo_surface_t* buffer, const TRect& dirty) {
    THeadlessSurface& surface = Find(id);
    const int width = cairo_image_surface_get_width(buffer);
    const int height = cairo_image_surface_get_height(buffer);
    cairo_surface_t* image = surface.Image.get();
    if (!image || cairo_image_surface_get_width(image) != width ||
        cairo_image_surface_get_height(image) != height) {
        // A resized surface keeps what the screen showed where old and new overlap; the rest
        // is black until presented.
        cairo_surface_t* resized = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_t* cr = cairo_create(resized);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        if (image) {
            cairo_set_source_surface(cr, image, 0, 0);
            cairo_paint(cr);
        }
        cairo_destroy(cr);
        // Replaces the old image only after it has been painted into the new one, since it is the
        // source of that copy.
        surface.Image.reset(resized);
        image = resized;
    }
    cairo_t* cr = cairo_create(image);
    cairo_rectangle(cr, dirty.Left, dirty.Top, dirty.Width(), dirty.Height());
    cairo_clip(cr);
    // Replaces the old pixels instead of blending the buffer over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, buffer, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // ReadPixel reads the image memory directly, so pending drawing has to be finished first.
    cairo_surface_flush(image);
    ++surface.PresentCount;
    surface.LastDirty = dirty;
}

// A finite timeout never sleeps: with no wake pending, the tick count jumps ahead by the timeout,
// so waiting 50 at tick 1000 returns at once with tick 1050. A pending wake is used up instead and
// leaves the ticks alone. Only UINT32_MAX really blocks.
void THeadlessDisplay::WaitForEvents(std::uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(FWakeLock);
    if (timeoutMs == UINT32_MAX) {
        FWakeSignal.wait(lock, [this] { return FWoken || WakerCount() == 0; });
        // The wait ended without a wake, so WakerCount() was 0 and nothing could ever end it.
        if (!FWoken)
            throw EInvalidOperation("The message loop would wait forever: nothing is pending, "
                                    "no timer runs and no other thread can wake it");
    } else if (!FWoken) {
        FTickCount += timeoutMs;
    }
    // One wait uses up the wake, however many Wake calls came before it.
    FWoken = false;
}

void THeadlessDisplay::Wake() {
    {
        // Setting the flag under the lock keeps a wake from slipping in between a waiter's check
        // and its sleep. The flag also stays set for a wait that starts later.
        std::lock_guard<std::mutex> lock(FWakeLock);
        FWoken = true;
    }
    FWakeSignal.notify_all();
}

const THeadlessSurface& THeadlessDisplay::Surface(TSurfaceId id) const {
    return Find(id);
}

TColor THeadlessDisplay::ReadPixel(TSurfaceId id, int x, int y) const {
    cairo_surface_t* image = Find(id).Image.get();
    if (!image) throw EInvalidOperation("Surface " + std::to_string(id) + " was never presented");
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    if (x < 0 || y < 0 || x >= width || y >= height)
        throw EInvalidOperation("Pixel " + std::to_string(x) + "," + std::to_string(y) +
                                " lies outside surface " + std::to_string(id));
    // The stride counts bytes and may exceed four per pixel, so the row is found in bytes before
    // the cast to 32-bit pixels.
    const unsigned char* row =
        cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
    // Red lies in bits 16 to 23 of the word: 0x336699 gives 0x33, 0x66 and 0x99.
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

void THeadlessDisplay::SavePng(TSurfaceId id, const std::string& path) const {
    cairo_surface_t* image = Find(id).Image.get();
    if (!image) throw EInvalidOperation("Surface " + std::to_string(id) + " was never presented");
    if (cairo_surface_write_to_png(image, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw EInvalidOperation("Cannot write " + path);
}

namespace {

TRawInput PointerInput(TRawInput::Kind kind, TSurfaceId id, int x, int y, TMouseButton button,
                       TShiftState shift) {
    TRawInput input;
    input.Type = kind;
    input.Surface = id;
    input.X = x;
    input.Y = y;
    input.Button = button;
    input.Shift = shift;
    return input;
}

} // namespace

void THeadlessDisplay::InjectMouseMove(TSurfaceId id, int x, int y, TShiftState shift) {
    DeliverUserInput(
        PointerInput(TRawInput::Kind::MouseMove, id, x, y, TMouseButton::mbLeft, shift));
}

void THeadlessDisplay::InjectMouseDown(TSurfaceId id, int x, int y, TMouseButton button,
                                       TShiftState shift) {
    DeliverUserInput(PointerInput(TRawInput::Kind::ButtonDown, id, x, y, button, shift));
}

void THeadlessDisplay::InjectMouseUp(TSurfaceId id, int x, int y, TMouseButton button,
                                     TShiftState shift) {
    DeliverUserInput(PointerInput(TRawInput::Kind::ButtonUp, id, x, y, button, shift));
}

// Sends press, release, a press marked DoubleClick, and release. If a handler hides or destroys
// the surface on the way, the next step throws.
void THeadlessDisplay::InjectDoubleClick(TSurfaceId id, int x, int y, TMouseButton button,
                                         TShiftState shift) {
    InjectMouseDown(id, x, y, button, shift);
    InjectMouseUp(id, x, y, button, shift);
    TRawInput second = PointerInput(TRawInput::Kind::ButtonDown, id, x, y, button, shift);
    second.DoubleClick = true;
    DeliverUserInput(second);
    InjectMouseUp(id, x, y, button, shift);
}

void THeadlessDisplay::InjectMouseWheel(TSurfaceId id, int x, int y, int delta, TShiftState shift) {
    TRawInput input = PointerInput(TRawInput::Kind::Wheel, id, x, y, TMouseButton::mbLeft, shift);
    input.WheelDelta = delta;
    DeliverUserInput(input);
}

// Sends no Char event; typed text needs InjectChar as well.
void THeadlessDisplay::InjectKey(TSurfaceId id, int key, TShiftState shift) {
    TRawInput input;
    input.Type = TRawInput::Kind::KeyDown;
    input.Surface = id;
    input.Key = key;
    input.Shift = shift;
    DeliverUserInput(input);
    input.Type = TRawInput::Kind::KeyUp;
    DeliverUserInput(input);
}

// Sends one Char event per UTF-8 sequence: a letter with lead byte 0x61 takes one byte, a euro
// sign with lead byte 0xE2 three. The text must be valid UTF-8, as continuation bytes are not
// checked. Empty text sends nothing.
void THeadlessDisplay::InjectChar(TSurfaceId id, const std::string& text) {
    TRawInput input;
    input.Type = TRawInput::Kind::Char;
    input.Surface = id;
    for (std::size_t i = 0; i < text.size();) {
        // The length of a UTF-8 sequence follows from its lead byte.
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        input.Text = text.substr(i, length);
        DeliverUserInput(input);
        i += length;
    }
}

// Goes to Report directly, so a disabled surface still gains and loses focus.
void THeadlessDisplay::InjectFocus(TSurfaceId id, bool focused) {
    TRawInput input;
    input.Type = focused ? TRawInput::Kind::FocusIn : TRawInput::Kind::FocusOut;
    input.Surface = id;
    if (!Find(id).Visible) throw EInvalidOperation("Input to hidden surface " + std::to_string(id));
    Report(input);
}

// Only asks: the surface stays until DestroySurface is called. A disabled surface swallows the
// request.
void THeadlessDisplay::InjectCloseRequest(TSurfaceId id) {
    TRawInput input;
    input.Type = TRawInput::Kind::CloseRequest;
    input.Surface = id;
    DeliverUserInput(input);
}

// Plays a user dragging the frame, so unlike SetSurfaceBounds it respects the minimum size and
// reports the outcome. With a minimum of 200x100, asking for 150x300 gives 200x300. Nothing is
// reported when the bounds stay the same.
void THeadlessDisplay::InjectResize(TSurfaceId id, int width, int height) {
    THeadlessSurface& surface = Find(id);
    if (!surface.Visible) throw EInvalidOperation("Input to hidden surface " + std::to_string(id));
    if (!surface.Enabled || !surface.Sizeable) return;
    const TRect bounds =
        Bounds(surface.Bounds.Left, surface.Bounds.Top, std::max(width, surface.MinSize.cx),
               std::max(height, surface.MinSize.cy));
    if (bounds == surface.Bounds) return;
    surface.Bounds = bounds;
    if (surface.State == TSurfaceState::Normal) surface.RestoreBounds = bounds;
    TRawInput input;
    input.Type = TRawInput::Kind::Resized;
    input.Surface = id;
    input.Bounds = bounds;
    Report(input);
}

void THeadlessDisplay::InjectActivate(bool active) {
    TRawInput input;
    input.Type = active ? TRawInput::Kind::AppActivate : TRawInput::Kind::AppDeactivate;
    Report(input);
}

void THeadlessDisplay::InjectSystemSettingsChange() {
    TRawInput input;
    input.Type = TRawInput::Kind::SystemSettingsChanged;
    Report(input);
}

void THeadlessDisplay::RecordMessageBox(const std::string& caption, const std::string& text,
                                        int flags) {
    FMessageBoxes.push_back({caption, text, flags});
}

THeadlessSurface& THeadlessDisplay::Find(TSurfaceId id) {
    auto it = FSurfaces.find(id);
    if (it == FSurfaces.end()) throw EInvalidOperation("Unknown surface " + std::to_string(id));
    return it->second;
}

const THeadlessSurface& THeadlessDisplay::Find(TSurfaceId id) const {
    // The cast only shares the lookup; the other overload changes nothing.
    return const_cast<THeadlessDisplay*>(this)->Find(id);
}

void THeadlessDisplay::DeliverUserInput(const TRawInput& input) {
    const THeadlessSurface& surface = Find(input.Surface);
    if (!surface.Visible)
        throw EInvalidOperation("Input to hidden surface " + std::to_string(input.Surface));
    using Kind = TRawInput::Kind;
    // The pointer is tracked before the enabled check, so it moves over disabled surfaces too.
    // Client position 10,5 on a surface at 100,50 becomes 110,55 on the screen.
    if (input.Type == Kind::MouseMove || input.Type == Kind::ButtonDown ||
        input.Type == Kind::ButtonUp || input.Type == Kind::Wheel)
        FPointer = Point(surface.Bounds.Left + input.X, surface.Bounds.Top + input.Y);
    if (!surface.Enabled) return;
    Report(input);
}

void THeadlessDisplay::Report(const TRawInput& input) {
    if (!InputSink) throw EInvalidOperation("No window system takes the display's input");
    InputSink(input);
}
