// Off-screen bitmaps: ARGB32 image surfaces with a canvas of their own.
#include <algorithm>
#include <string>

#include "platform/graphics/Graphics.h"

namespace {

// cairo reports a failed creation through the status of a non-null error surface, so the result
// can't be tested against null, and even the failed one is destroyed before the exception leaves.
cairo_surface_t* CreateSurface(int width, int height) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        throw EOutOfResources("Cannot create a bitmap of " + std::to_string(width) + " x " +
                              std::to_string(height) + " pixels");
    }
    return s;
}

} // namespace

TBitmap::TBitmap() : TBitmap(0, 0) {}

TBitmap::TBitmap(int width, int height) {
    SetSize(width, height);
}

TBitmap::~TBitmap() {
    // The canvas holds a cairo context on FSurface, and as a member it outlives this body, so it
    // is unbound before the surface goes.
    FCanvas.SetSurface(nullptr);
    cairo_surface_destroy(FSurface);
}

// Keeps the overlapping top left part and leaves new area white: going from 10 x 10 to 20 x 5
// copies 10 x 5 pixels and leaves columns 10 to 19 white. Negative sizes count as 0.
void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (FSurface && width == FWidth && height == FHeight) return;
    cairo_surface_t* fresh = CreateSurface(width, height);
    cairo_t* cr = cairo_create(fresh);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (FSurface) {
        // SOURCE replaces the white ground, alpha included; the default operator would blend
        // translucent old pixels with it.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, FSurface, 0, 0);
        cairo_rectangle(cr, 0, 0, std::min(width, FWidth), std::min(height, FHeight));
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    // The canvas keeps its pen, brush and font across the change; its device is new.
    FCanvas.SetSurface(fresh);
    // The old surface is released last: its pixels had to be copied and the canvas moved to the
    // new one first.
    if (FSurface) cairo_surface_destroy(FSurface);
    FSurface = fresh;
    FWidth = width;
    FHeight = height;
}

// Copies size and pixels, not the pen, brush or font of the other canvas. With equal sizes SetSize
// returns early, so this canvas stays bound and keeps its origin and clipping.
void TBitmap::Assign(const TPersistent& source) {
    const auto* bitmap = dynamic_cast<const TBitmap*>(&source);
    if (!bitmap) {
        TPersistent::Assign(source);
        return;
    }
    if (bitmap == this) return;
    SetSize(bitmap->FWidth, bitmap->FHeight);
    cairo_t* cr = cairo_create(FSurface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, bitmap->FSurface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
}

void TBitmap::SaveToFile(const std::string& fileName) const {
    if (cairo_surface_write_to_png(FSurface, fileName.c_str()) != CAIRO_STATUS_SUCCESS)
        throw EInvalidOperation("Cannot write the bitmap to " + fileName);
}
