// Internals shared by the canvas's source files: Pango font data and access to a canvas's
// device for the device-context routines. Not for use outside platform/graphics.
#pragma once

#include <pango/pangocairo.h>

#include "platform/graphics/Graphics.h"

// A font realised for Pango, with its metrics in whole pixels. Shared by all canvases and
// kept for the life of the program (fonts are few).
struct TFontData {
    PangoFontDescription* Description = nullptr;
    int Ascent = 0;
    int Descent = 0;
    int LineHeight() const { return Ascent + Descent; }
    // Row of an access-key underline, below the baseline, and its thickness.
    int UnderlineOffset = 1;
    int UnderlineThickness = 1;
};

// The one Pango context for measuring and laying out text: 96 dpi, hinted metrics, the
// application fonts registered. Text runs on the GUI thread only.
PangoContext* SharedPangoContext();
const TFontData& FontData(const TFont& font);

// Fills a rectangle given in the context's user space (canvas coordinates) with an opaque
// colour, replacing the pixels as a device-context fill does.
void FillSolid(cairo_t* cr, const TRect& rect, TColor color);

class TCanvasAccess {
public:
    // What drawing can reach, in surface coordinates.
    static const TRegion& Clip(const TCanvas& canvas) { return canvas.EffectiveClip(); }
    static void RequireSurface(const TCanvas& canvas) { canvas.RequireSurface(); }
};
