// A fresh application on a fresh headless display with a form for panels, the painting path
// chosen by the test, and a probe toolbar theme that paints plain colours and records what it
// is asked to paint, so the toolbar-theme path can be checked on exact pixels and exact
// arguments.
//
// Besides the background and the dock, the probe records and outlines frames. It is
// registered under three names the theme record knows: "Probe" (no row: every default, so
// bevel lines), "Tristan" (the theme paints frames) and "Relifer" (single bevels).
#pragma once

#include <gtest/gtest.h>

#include "controls/TBYControls.h"
#include "tests/unit/controls_support/ThemedControlKit.h"

class PanelFixture : public ThemedControlFixture {
public:
    PanelFixture();
    // ThemedControlFixture's start, with a white form of 640 x 400.
    void SetUp() override;

    // A panel on the form (or on parent) with the given bounds.
    TTBYPanel* AddPanel(const TRect& bounds, TWinControl* parent = nullptr);
    // A pixel of the form's back buffer, in form client coordinates: what the last paint or
    // direct drawing left there, presented or not.
    TColor Back(int x, int y) const;
    void FillBack(const TRect& r, TColor color);
    // The pixels of a control's client area, in its own coordinates.
    TColor At(const TControl* control, int x, int y) const;
    // The bounding box of the pixels of exactly this colour in a control's area.
    TRect BoundsOf(const TControl* control, const TRect& area, TColor color) const;
};

// A control's own painting into a bitmap of its size that starts out in Sentinel, without the
// background erase, so what the paint leaves alone shows. PixelOf reads it back.
void PaintInto(TWinControl* control, TBitmap& bitmap);
// The bounding box of the pixels of exactly this colour in the bitmap.
TRect BitmapBounds(TBitmap& bitmap, TColor color);
