// Device-context routines drawn in system colours: 3-D edges, push-button frames, focus
// rectangles, and gradient fills.
#include <cmath>

#include "platform/graphics/GraphicsPrivate.h"

namespace {

// Colours of one line of an edge, a pixel thick, with the two lit sides and the two shaded sides
// apart.
struct TEdgeLine {
    TColor TopLeft;
    TColor BottomRight;
};

// The colours of the outer and the inner line of an edge; absent lines stay empty.
void EdgeColors(unsigned edge, unsigned flags, std::optional<TEdgeLine>& outer,
                std::optional<TEdgeLine>& inner) {
    // Either mask matches raised as well as sunken, a difference that mono and flat edges do not
    // show.
    const bool hasOuter = edge & BDR_OUTER;
    const bool hasInner = edge & BDR_INNER;
    // The order of the tests sets the precedence: mono wins over flat, and flat over soft.
    if (flags & BF_MONO) {
        if (hasOuter) outer = TEdgeLine{clWindowFrame, clWindowFrame};
        if (hasInner) inner = TEdgeLine{clWindow, clWindow};
        return;
    }
    if (flags & BF_FLAT) {
        if (hasOuter) outer = TEdgeLine{clBtnShadow, clBtnShadow};
        if (hasInner) inner = TEdgeLine{clBtnFace, clBtnFace};
        return;
    }
    // Soft exchanges the top left colours of the outer and inner lines: a raised edge has the
    // highlight outside and cl3DLight inside, instead of the reverse. The bottom right colours
    // don't depend on it.
    const bool soft = flags & BF_SOFT;
    if (edge & BDR_RAISEDOUTER)
        outer = TEdgeLine{soft ? clBtnHighlight : cl3DLight, cl3DDkShadow};
    else if (edge & BDR_SUNKENOUTER)
        outer = TEdgeLine{soft ? cl3DDkShadow : clBtnShadow, clBtnHighlight};
    if (edge & BDR_RAISEDINNER)
        inner = TEdgeLine{soft ? cl3DLight : clBtnHighlight, clBtnShadow};
    else if (edge & BDR_SUNKENINNER)
        inner = TEdgeLine{soft ? clBtnShadow : cl3DDkShadow, cl3DLight};
}

// One line along the chosen sides of r; the bottom and right parts go last and so take the
// corners they share with the top and left parts.
void DrawEdgeLine(cairo_t* cr, const TRect& r, const TEdgeLine& line, unsigned sides) {
    if (r.IsEmpty()) return;
    if (sides & BF_TOP) FillSolid(cr, Rect(r.Left, r.Top, r.Right, r.Top + 1), line.TopLeft);
    if (sides & BF_LEFT) FillSolid(cr, Rect(r.Left, r.Top, r.Left + 1, r.Bottom), line.TopLeft);
    if (sides & BF_RIGHT)
        FillSolid(cr, Rect(r.Right - 1, r.Top, r.Right, r.Bottom), line.BottomRight);
    if (sides & BF_BOTTOM)
        FillSolid(cr, Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom), line.BottomRight);
}

// Moves in only the sides that are drawn: (0,0,10,10) with left and top becomes (1,1,10,10), so a
// missing side leaves no gap in the middle fill.
TRect ShrinkSides(const TRect& r, unsigned sides, int by) {
    return {r.Left + ((sides & BF_LEFT) ? by : 0), r.Top + ((sides & BF_TOP) ? by : 0),
            r.Right - ((sides & BF_RIGHT) ? by : 0), r.Bottom - ((sides & BF_BOTTOM) ? by : 0)};
}

// Puts red in bits 16 to 23, as in cairo's 32-bit pixels. The top byte stays 0, so the XOR in
// DrawFocusRect leaves alpha as it was.
std::uint32_t PixelBits(TColor color) {
    TColor c = ColorToRGB(color);
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
           static_cast<std::uint32_t>(GetBValue(c));
}

// Both ends are reached: step 0 gives from and step steps - 1 gives to. From 0 to 255 in 5 steps,
// step 2 is 127.5, rounded to 128. A single step returns from and avoids dividing by zero.
int Blend(int from, int to, int step, int steps) {
    if (steps <= 1) return from;
    return static_cast<int>(
        std::lround(from + (to - from) * static_cast<double>(step) / (steps - 1)));
}

} // namespace

// Draws the outer line, then the inner one inside it. The caller's rect changes only with
// BF_ADJUST, when it becomes the area within the lines.
bool DrawEdge(TCanvas& canvas, TRect& rect, unsigned edge, unsigned flags) {
    cairo_t* cr = canvas.Cairo();
    std::optional<TEdgeLine> outer, inner;
    EdgeColors(edge, flags, outer, inner);
    const unsigned sides = flags & BF_RECT;
    TRect r = rect;
    if (outer) {
        DrawEdgeLine(cr, r, *outer, sides);
        r = ShrinkSides(r, sides, 1);
    }
    if (inner) {
        DrawEdgeLine(cr, r, *inner, sides);
        r = ShrinkSides(r, sides, 1);
    }
    // r has shrunk past the lines drawn, so the fill does not cover them.
    if (flags & BF_MIDDLE) FillSolid(cr, r, (flags & BF_MONO) ? clWindow : clBtnFace);
    if (flags & BF_ADJUST) rect = r;
    return true;
}

// Handles push buttons only; for other kinds it returns false with nothing drawn and rect
// unchanged.
bool DrawFrameControl(TCanvas& canvas, TRect& rect, unsigned type, unsigned state) {
    // The low five bits of the state name the kind of button.
    if (type != DFC_BUTTON || (state & 0x1F) != DFCS_BUTTONPUSH) return false;
    TRect r = rect;
    // BF_ADJUST works on the copy, and rect takes the result only on DFCS_ADJUSTRECT. Both edges
    // have two lines, so (0,0,75,25) becomes (2,2,73,23).
    DrawEdge(canvas, r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED,
             BF_RECT | BF_SOFT | BF_MIDDLE | BF_ADJUST);
    if (state & DFCS_ADJUSTRECT) rect = r;
    return true;
}

// Combines the frame with the pixels by XOR, so a second call with the same rectangle, colours,
// origin and clip removes it again. On a white background with black text, every other pixel is
// inverted and the rest stay.
void DrawFocusRect(TCanvas& canvas, const TRect& rect) {
    TCanvasAccess::RequireSurface(canvas);
    if (rect.IsEmpty()) return;
    cairo_surface_t* surface = canvas.Surface();
    // Writing straight to memory bypasses cairo's clip, so every pixel is tested against this
    // region, which also keeps the writes inside the surface.
    const TRegion& clip = TCanvasAccess::Clip(canvas);
    const TPoint origin = canvas.Origin();
    const std::uint32_t even = PixelBits(canvas.BkColor());
    const std::uint32_t odd = PixelBits(canvas.TextColor());
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto xorPixel = [&](int x, int y) {
        // Only the address uses the origin. The dot pattern follows canvas coordinates, so it is
        // the same wherever the canvas is placed.
        TPoint d{x + origin.X, y + origin.Y};
        if (!clip.Contains(d)) return;
        auto* p = reinterpret_cast<std::uint32_t*>(data + d.Y * stride + d.X * 4);
        *p ^= ((x + y) % 2 == 0) ? even : odd;
    };
    // Each pixel of the frame exactly once, or a thin frame would cancel itself out.
    for (int x = rect.Left; x < rect.Right; ++x) {
        xorPixel(x, rect.Top);
        if (rect.Bottom - 1 > rect.Top) xorPixel(x, rect.Bottom - 1);
    }
    for (int y = rect.Top + 1; y < rect.Bottom - 1; ++y) {
        xorPixel(rect.Left, y);
        if (rect.Right - 1 > rect.Left) xorPixel(rect.Right - 1, y);
    }
    // Tells cairo that the pixels were changed behind its back, the counterpart of the flush
    // above.
    cairo_surface_mark_dirty(surface);
}

// Fills one band per pixel column or row, the first in the start colour and the last in the end
// colour. A single band gets the start colour.
void GradientFillCanvas(TCanvas& canvas, TColor startColor, TColor endColor, const TRect& rect,
                        TGradientDirection direction) {
    cairo_t* cr = canvas.Cairo();
    if (rect.IsEmpty()) return;
    // Resolved once before the loop, because Blend works on separate red, green and blue
    // components.
    const TColor from = ColorToRGB(startColor);
    const TColor to = ColorToRGB(endColor);
    const int steps = direction == gdHorizontal ? rect.Width() : rect.Height();
    for (int i = 0; i < steps; ++i) {
        TColor c = RGB(Blend(GetRValue(from), GetRValue(to), i, steps),
                       Blend(GetGValue(from), GetGValue(to), i, steps),
                       Blend(GetBValue(from), GetBValue(to), i, steps));
        TRect band = direction == gdHorizontal
                         ? Rect(rect.Left + i, rect.Top, rect.Left + i + 1, rect.Bottom)
                         : Rect(rect.Left, rect.Top + i, rect.Right, rect.Top + i + 1);
        FillSolid(cr, band, c);
    }
}
