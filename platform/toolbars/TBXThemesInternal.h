// What the engine and its two themes share behind the public header.
#pragma once

#include <memory>
#include <string>

#include "platform/toolbars/TBXThemes.h"

std::unique_ptr<TTBXTheme> CreateDefaultTheme(const std::string& name);
std::unique_ptr<TTBXTheme> CreateAluminumTheme(const std::string& name);

constexpr bool IsToolbarView(int viewType) {
    return (viewType & 0xF000) == VT_TOOLBAR;
}
constexpr bool IsPopupView(int viewType) {
    return (viewType & 0xF000) == VT_POPUP;
}

// The image rule both themes follow: the disabled look for a disabled item, full strength for
// a hot, pushed or selected one, and for an idle toolbar item full strength or a quarter of
// the way toward the window colour as TBXButtonFaceIsWhite() says. Clipped to rect.
void PaintItemImage(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info,
                    const TCustomImageList* imageList, int imageIndex);

// A caption in one colour within rect, moved by offset (for embossed text), transparently,
// clipped to rect; rotated turns it a quarter anticlockwise. The canvas's font and brush are
// left as they were.
void PaintCaptionText(TCanvas& canvas, const TRect& rect, const std::string& caption,
                      std::uint32_t format, bool rotated, TColor color, TPoint offset = {});

// A separator: two one-pixel lines, dark then light, across the middle of rect, vertical unless
// horizontal; inset from the ends by inset pixels.
void PaintEtchedLine(TCanvas& canvas, const TRect& rect, bool horizontal, int inset, TColor dark,
                     TColor light);
