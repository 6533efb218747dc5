/*
 * Holds the process's one display, replaced or fetched through free functions, beside an atomic
 * count of wakers.
 */
#include "platform/display/Display.h"

#include <atomic>

#include "platform/base/Exceptions.h"

namespace {

std::unique_ptr<TDisplay>& CurrentDisplay() {
    // Built on first call, so static initialisers elsewhere can already use it.
    static std::unique_ptr<TDisplay> display;
    return display;
}

std::atomic<int> Wakers{0};

} // namespace

cairo_surface_t* TDisplay::CreateBuffer(TSurfaceId, TSize size) {
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.cx, size.cy);
}

TDisplay& Display() {
    TDisplay* display = CurrentDisplay().get();
    if (!display) throw EInvalidOperation("No display has been set");
    return *display;
}

void SetDisplay(std::unique_ptr<TDisplay> display) {
    CurrentDisplay() = std::move(display);
}

bool HasDisplay() {
    return CurrentDisplay() != nullptr;
}

void AcquireWaker() {
    ++Wakers;
}

void ReleaseWaker() {
    // With two held, the first release leaves 1 and wakes nothing; HasDisplay() keeps Display()
    // from throwing.
    if (--Wakers == 0 && HasDisplay()) Display().Wake();
}

int WakerCount() {
    return Wakers.load();
}
