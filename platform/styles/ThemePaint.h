// Small drawing steps shared by the element painting of the visual-styles service and the
// toolbar themes. They draw straight through the canvas's cairo context, so the canvas's pen,
// brush and device colours stay as the caller left them, and they honour its clipping.
#pragma once

#include <cairo.h>

#include <algorithm>

#include "platform/base/Colors.h"
#include "platform/base/Types.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Regions.h"

// Narrows the canvas's clipping region to a rectangle for the scope's life and then puts the
// caller's region back, so painting code cannot reach outside the rectangle it was given.
class TClipScope {
public:
    TClipScope(TCanvas& canvas, const TRect& rect) : FCanvas(canvas) {
        FHadRegion = canvas.GetClipRgn(FSaved);
        canvas.IntersectClipRect(rect);
    }
    TClipScope(const TClipScope&) = delete;
    TClipScope& operator=(const TClipScope&) = delete;
    ~TClipScope() { FCanvas.SelectClipRgn(FHadRegion ? &FSaved : nullptr); }

private:
    TCanvas& FCanvas;
    TRegion FSaved;
    bool FHadRegion = false;
};

inline void FillSolidRect(TCanvas& canvas, const TRect& rect, TColor color) {
    if (rect.IsEmpty()) return;
    const TColor c = ColorToRGB(color);
    cairo_t* cr = canvas.Cairo();
    cairo_save(cr);
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
    cairo_rectangle(cr, rect.Left, rect.Top, rect.Width(), rect.Height());
    cairo_fill(cr);
    cairo_restore(cr);
}

// A one-pixel outline on the rectangle's outermost pixels.
inline void FrameSolidRect(TCanvas& canvas, const TRect& r, TColor color) {
    if (r.IsEmpty()) return;
    FillSolidRect(canvas, Rect(r.Left, r.Top, r.Right, r.Top + 1), color);
    FillSolidRect(canvas, Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom), color);
    FillSolidRect(canvas, Rect(r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1), color);
    FillSolidRect(canvas, Rect(r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1), color);
}

// The outline without its four corner pixels: the smallest rounding there is, and the one that
// stays exact without antialiasing. The corners keep what was under them.
inline void FrameRoundRect(TCanvas& canvas, const TRect& r, TColor color) {
    if (r.IsEmpty()) return;
    FillSolidRect(canvas, Rect(r.Left + 1, r.Top, r.Right - 1, r.Top + 1), color);
    FillSolidRect(canvas, Rect(r.Left + 1, r.Bottom - 1, r.Right - 1, r.Bottom), color);
    FillSolidRect(canvas, Rect(r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1), color);
    FillSolidRect(canvas, Rect(r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1), color);
}

// Colour helpers of the themes. System colours are resolved first; results are plain colours.

// Channel by channel, percent of c1 and the rest of c2, rounded to the nearest value; percent
// is held within 0 to 100.
inline TColor Blend(TColor c1, TColor c2, int percent) {
    const TColor a = ColorToRGB(c1);
    const TColor b = ColorToRGB(c2);
    const int p = std::clamp(percent, 0, 100);
    auto mix = [p](int x, int y) { return (x * p + y * (100 - p) + 50) / 100; };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
               mix(GetBValue(a), GetBValue(b)));
}

// Adds amount to every channel (a negative amount darkens), held within 0 to 255.
inline TColor Lighten(TColor color, int amount) {
    const TColor c = ColorToRGB(color);
    auto move = [amount](int x) { return std::clamp(x + amount, 0, 255); };
    return RGB(move(GetRValue(c)), move(GetGValue(c)), move(GetBValue(c)));
}

// The colour a fraction step/steps of the way from one colour to another.
inline TColor MixColor(TColor from, TColor to, int step, int steps) {
    const TColor a = ColorToRGB(from);
    const TColor b = ColorToRGB(to);
    if (steps <= 0) return a;
    auto mix = [&](int x, int y) { return x + (y - x) * step / steps; };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
               mix(GetBValue(a), GetBValue(b)));
}

// Fills rect with the part of a gradient that runs over span (top to bottom when vertical,
// left to right otherwise), from the first to the second colour; the pieces of one span painted
// separately line up.
inline void FillGradientRect(TCanvas& canvas, const TRect& rect, const TRect& span, TColor from,
                             TColor to, bool vertical) {
    if (rect.IsEmpty()) return;
    const TRect& r = rect;
    const int first = vertical ? span.Top : span.Left;
    const int steps = (vertical ? span.Height() : span.Width()) - 1;
    const int lo = vertical ? r.Top : r.Left;
    const int hi = vertical ? r.Bottom : r.Right;
    for (int i = lo; i < hi; ++i) {
        const int step = std::clamp(i - first, 0, std::max(steps, 0));
        const TColor c = MixColor(from, to, step, steps);
        FillSolidRect(canvas,
                      vertical ? Rect(r.Left, i, r.Right, i + 1) : Rect(i, r.Top, i + 1, r.Bottom),
                      c);
    }
}
