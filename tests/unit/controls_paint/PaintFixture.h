// A fresh application on a fresh headless display with a form holding one tab control, and a
// probe toolbar theme that paints plain colours and records what it is asked to paint, so the
// toolbar-theme path can be checked on exact pixels and exact arguments.
//
// Besides the background and the dock (both raise when Probe().FailBackground is set), the
// probe records the strip buttons' faces and images, the frames it outlines and the
// separators. It is registered under three names the theme record knows: "Probe" (no row:
// every default, so the toolbar-theme path with bevel lines), "Tristan" (the theme paints
// frames) and "Relifer" (single bevels).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "controls/TBYControls.h"
#include "tests/unit/controls_support/ThemedControlKit.h"

class PaintFixture : public ThemedControlFixture {
public:
    PaintFixture();
    // ThemedControlFixture's start, with a form of 640 x 360 and a tab control of 400 x 200 at
    // its origin, without bevels, whose tabs are all 60 wide.
    void SetUp() override;

    TTBYTabSheet* AddPage(const std::string& caption, TComponent* owner = nullptr);
    TColor Strip(int x, int y) const { return tabs->ComposeBitmap()->Canvas().Pixels(x, y); }

    TTBYTabControl* tabs = nullptr;
};

// The bounding box of the pixels in area that differ from background: where text landed.
TRect InkBounds(TCanvas& canvas, const TRect& area, TColor background);
