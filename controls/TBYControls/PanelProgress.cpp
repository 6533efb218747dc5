// The panel's progress indicator: a bar out of ProgressMax, or a marquee block that moves
// back and forth. It has no timer: a marquee frame is drawn when the panel paints or its
// position changes, at most once every 50 milliseconds.
#include <cmath>

#include "controls/TBYControls/Drawing.h"
#include "controls/TBYControls/Panel.h"
#include "controls/TBYInfo.h"
#include "platform/styles/Themes.h"
#include "platform/toolbars/TBXThemes.h"

namespace {

// The marquee's pacing: at most one frame per this many milliseconds.
constexpr std::uint32_t MarqueeInterval = 50;
// The block stands on one of this many steps plus one, 0 to MarqueeSteps.
constexpr int MarqueeSteps = 15;

// To the nearest integer, halves to the even one: nearbyint in the default rounding mode.
int RoundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

void TTBYPanel::SetProgressMax(int value) {
    if (value == FProgressMax) return;
    FProgressMax = value;
    if (FProgressMode != prNone) Invalidate();
}

void TTBYPanel::SetProgressPos(int value) {
    if (value == FProgressPos) return;
    // A growing bar only needs its new part over the old one; anything else redraws it all.
    const bool full = value < FProgressPos || FProgressMax <= 0;
    FProgressPos = value;
    if (FProgressMode == prNone) return;
    // Before the window has a place on a shown form there is nothing to draw on; the first
    // paint shows the position.
    if (!Canvas().HandleAllocated()) return;
    DrawProgress(full);
}

void TTBYPanel::SetProgressMode(TTBYProgressMode value) {
    if (value == FProgressMode) return;
    FProgressMode = value;
    Invalidate();
}

void TTBYPanel::DrawProgress(bool full) {
    TCanvas& canvas = Canvas();
    const bool styles = ThemeInfo.NativeStyle && VisualStylesEnabled();
    const bool horizontal = FProgressMode == prHorizontal;
    HTHEME progress = styles ? OpenThemeData(Handle(), "progress") : nullptr;

    TRect a = ClientRect();
    const int inset = styles ? 3 : (BevelOuter() != bvNone ? 2 : 1);
    TRect b = InflateRect(a, -inset, -inset);
    const int max = FProgressMax;
    int pos = FProgressPos < 0 ? 0 : FProgressPos;

    if (max < 0) {
        const std::uint32_t now = Display().TickCount();
        if (now - FMarqueeTick < MarqueeInterval) return;
        FMarqueeTick = now;
        if (horizontal) {
            const int width = b.Width();
            int block = width / 50 * 10;
            if (block < 10) block = 10;
            const double step = static_cast<double>(width - block) / MarqueeSteps;
            b.Left += RoundHalfEven(FMarqueePos * step);
            b.Right = b.Left + block;
            // The background goes around the block, so the block does not flicker.
            canvas.ExcludeClipRect(b);
            if (FMarqueeDirection > 0) {
                if (++FMarqueePos >= MarqueeSteps) FMarqueeDirection = -1;
            } else {
                if (--FMarqueePos <= 0) FMarqueeDirection = 1;
            }
        }
    }

    if (full || max < 0) {
        if (styles) {
            DrawThemeBackground(progress, canvas, horizontal ? PP_BAR : PP_BARVERT, 1, a, nullptr);
        } else if (ThemeInfo.NativeStyle) {
            if (BevelOuter() != bvNone) {
                DrawEdge(canvas, a, BDR_SUNKENOUTER, BF_RECT);
                a = InflateRect(a, -1, -1);
            }
            canvas.Brush().SetColor(clBtnFace);
            canvas.Brush().SetStyle(bsSolid);
            canvas.FillRect(a);
        } else {
            // The indicator fills its own client area: no translation to an ancestor, and the
            // parent's setting is only read here, not copied.
            PaintDockBackground(
                canvas, a,
                EffectiveDockBackground(this, FParentDockBackground, FUseDockBackground));
            if (FThemedFrame && ThemeInfo.ThemePaintsFrames) {
                TTBXItemInfo info;
                InitItemInfo(info, Enabled(), true, false, true, false);
                CurrentTheme()->PaintFrame(canvas, a, info);
            } else if (BevelOuter() != bvNone) {
                DrawEdge(canvas, a, BDR_SUNKENOUTER, BF_RECT);
            }
        }
    }

    const TColor accent = ThemeInfo.AccentColor;
    if (max < 0) {
        canvas.SelectClipRgn(nullptr);
        if (styles) {
            DrawThemeBackground(progress, canvas, horizontal ? PP_CHUNK : PP_CHUNKVERT, 1, b,
                                nullptr);
        } else {
            canvas.Brush().SetColor(accent);
            canvas.Brush().SetStyle(bsSolid);
            canvas.FillRect(b);
        }
        return;
    }

    if (pos > max) pos = max;
    if (FProgressMode != prHorizontal && FProgressMode != prVertical) return;
    const int extent = horizontal ? b.Width() : b.Height();
    int length = max > 0 ? RoundHalfEven(static_cast<double>(pos) / max * extent) : 0;
    // The visual styles' bar moves in chunks of 10 until it is full.
    if (styles && pos < max) length = RoundHalfEven(length / 10.0) * 10;
    if (horizontal)
        b.Right = b.Left + length;
    else
        b.Top = b.Bottom - length;
    if (styles) {
        DrawThemeBackground(progress, canvas, horizontal ? PP_CHUNK : PP_CHUNKVERT, 1, b, nullptr);
    } else {
        canvas.Brush().SetColor(accent);
        canvas.Brush().SetStyle(bsSolid);
        canvas.FillRect(b);
    }
}
