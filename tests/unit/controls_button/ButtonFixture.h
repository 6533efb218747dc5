// A fresh application on a fresh headless display with a form for push buttons, a probe
// toolbar theme that paints plain colours and records what the button asks of it, and a button
// that shows what it keeps to itself (its canvas, the draw requests it gets).
//
// Besides the background and the dock, the probe records the button face (which raises when
// Probe().FailButton is set), the image and the caption, in the order the button paints them.
// It is registered under two names the theme record knows: "ButtonProbe" (no row: every
// default, so the toolbar-theme path with a focus rectangle) and "MacOSx" (no focus rectangle).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/TBYButtons.h"
#include "tests/unit/controls_support/ThemedControlKit.h"

// A button whose canvas, default look and draw requests the tests can see.
class TTestButton : public TTBYButton {
public:
    using TTBYButton::DrawCanvas;
    using TTBYButton::SetDefaultLook;
    using TTBYButton::TTBYButton;

    // Every owner-draw request that reached the button, with the canvas's device at its end.
    std::vector<std::uint32_t> DrawStates;
    std::vector<bool> CanvasBoundAfterDraw;
    std::vector<TMessage> Presses; // WM_LBUTTONDOWN as it reached the button

    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_LBUTTONDOWN) Presses.push_back(Message);
        TTBYButton::WndProc(Message);
        if (Message.Msg == CN_DRAWITEM) {
            DrawStates.push_back(reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam)->itemState);
            CanvasBoundAfterDraw.push_back(DrawCanvas().HandleAllocated());
        }
    }
};

class ButtonFixture : public ThemedControlFixture {
public:
    ButtonFixture();
    // ThemedControlFixture's start, with a white form of 320 x 200.
    void SetUp() override;

    TTestButton* AddButton(const std::string& caption, TRect bounds, TWinControl* parent = nullptr);
    // A list of count images of w x h in one colour each (red, green, blue, ...).
    TCustomImageList* AddImages(int count, int w = 16, int h = 16, bool png = false);
    // What DrawButton paints for a request with the item state on a fresh bitmap of the
    // button's size filled with Sentinel.
    std::unique_ptr<TBitmap> DrawDirect(TTestButton* button, std::uint32_t itemState);
};

// The bounding box of the pixels in area for which test holds.
template <class Test> TRect InkBounds(TCanvas& canvas, const TRect& area, Test test) {
    return BoundingBox(
        area, [&](int x, int y) { return canvas.Pixels(x, y); }, test);
}
