// What the painting tests read back: raw pixels of a bitmap or a form's back buffer (as they
// are, without the canvas's clipping), a sentinel colour nothing paints, bitmaps filled with a
// colour, and the bounding box of the pixels that pass a test. Header-only, so the theme
// engine's tests can use it without the themed controls.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <ostream>

#include "platform/graphics/Graphics.h"

inline void PrintTo(const TRect& r, std::ostream* os) {
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

// A colour nothing here paints, so a pixel still holding it was left alone.
constexpr TColor Sentinel = RGB(1, 2, 3);

// The pixel of an image surface as it stands, whatever has been drawn to it.
inline TColor SurfacePixel(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const auto argb = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

inline TColor PixelOf(TBitmap& bitmap, int x, int y) {
    return SurfacePixel(bitmap.Surface(), x, y);
}

inline void Fill(TBitmap& bitmap, TColor color) {
    bitmap.Canvas().Brush().SetColor(color);
    bitmap.Canvas().Brush().SetStyle(bsSolid);
    bitmap.Canvas().FillRect(Rect(0, 0, bitmap.Width(), bitmap.Height()));
}

// The bounding box of the points of area whose pixel (pixel(x, y)) passes test; empty when
// none does.
template <class Pixel, class Test> TRect BoundingBox(const TRect& area, Pixel pixel, Test test) {
    TRect box;
    bool any = false;
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            if (!test(pixel(x, y))) continue;
            box = any ? UnionRect(box, Rect(x, y, x + 1, y + 1)) : Rect(x, y, x + 1, y + 1);
            any = true;
        }
    }
    return box;
}
