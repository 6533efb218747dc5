// Placing and drawing a button's glyph (an image of an image list) and its caption inside a
// rectangle: the push button's content and the tab strip's images. The routines keep no state
// and do not read the theme record; the one outside condition they look at is whether the
// system's visual styles are in use.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Types.h"
#include "platform/components/TypInfo.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageList.h"

// The side of the caption on which the glyph stands.
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
KESTAVO_ENUM(TButtonLayout, "TButtonLayout", "blGlyphLeft", "blGlyphRight", "blGlyphTop",
             "blGlyphBottom")

// The look of glyph and caption.
enum TTBYGlyphState { gsUp, gsDisabled, gsDown };

// Where the glyph's top-left corner (glyphPos) and the caption's rectangle (textBounds) go in
// client, for the caption measured in the canvas's current font. margin and spacing -1 are
// automatic. biDiFlags are DrawText flags for the text direction; DT_RIGHT swaps the left and
// right layouts. Without an image list the glyph takes no room. With visual styles in use the
// caption ignores offset (only the glyph follows it).
void PlaceGlyphAndCaption(TCanvas& canvas, const TRect& client, TPoint offset,
                          const std::string& caption, TButtonLayout layout, int margin, int spacing,
                          TPoint& glyphPos, TRect& textBounds, std::uint32_t biDiFlags,
                          const TCustomImageList* images);

// The image with its top-left corner at glyphPos, in the look of state; nothing without an
// image list or for an index outside it.
void PaintGlyph(TCanvas& canvas, TPoint glyphPos, TTBYGlyphState state,
                const TCustomImageList* images, int imageIndex);

// The caption centred in textBounds on a clear brush (which stays clear); disabled, embossed:
// a copy in the button highlight colour one pixel right and down, then the caption in the
// button shadow colour, which stays the font colour.
void PaintButtonCaption(TCanvas& canvas, const std::string& caption, TRect textBounds,
                        TTBYGlyphState state, std::uint32_t biDiFlags);

// PlaceGlyphAndCaption, then the glyph, then the caption over it.
void PaintButtonContent(TCanvas& canvas, const TRect& client, TPoint offset,
                        const std::string& caption, TButtonLayout layout, int margin, int spacing,
                        TTBYGlyphState state, std::uint32_t biDiFlags,
                        const TCustomImageList* images, int imageIndex);

// The push button that paints with these routines.
#include "controls/TBYButtons/Button.h"
