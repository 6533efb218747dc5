// A fresh application on a fresh headless display with a form for push buttons, a probe
// toolbar theme that paints plain colours and records what the button asks of it, and a button
// that shows what it keeps to itself (its canvas, the draw requests it gets).
//
// The probe is registered under two names the theme record knows: "ButtonProbe" (no row: every
// default, so the toolbar-theme path with a focus rectangle) and "MacOSx" (no focus rectangle).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "controls/TBYButtons.h"
#include "controls/TBYControls.h"
#include "controls/TBYInfo.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/toolbars/TBXThemes.h"
#include "platform/windows/Application.h"
#include "platform/windows/Forms.h"

inline void PrintTo(const TRect& r, std::ostream* os) {
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

// The probe's colours: distinct from every system colour the button uses.
constexpr TColor ProbeBackground = RGB(200, 220, 240);
constexpr TColor ProbeDock = RGB(90, 140, 60);
constexpr TColor ProbeButton = RGB(250, 230, 120);
constexpr TColor ProbeImage = RGB(20, 160, 170);
// A colour nothing paints, so a pixel still holding it was left alone.
constexpr TColor Sentinel = RGB(1, 2, 3);

struct TProbeCall {
    std::string Op; // "Background", "Dock", "Button", "Image", "Caption"
    TRect R;
    TRect Area;     // Background: the area rectangle; Dock: the dock rectangle
    TColor Color{}; // Background: the colour passed; Caption: the canvas's font colour
    TTBXItemInfo Info;
    int Index = -1;   // Image: the image index; Dock: the position
    std::string Text; // Caption
    std::uint32_t Format = ~0u;
};

struct TProbeState {
    std::vector<TProbeCall> Calls;
    bool DockMetric = false; // the answer to the Boolean metric for the dock background
    bool FailButton = false; // the button painting raises
    std::vector<TProbeCall> Of(const std::string& op) const;
};
TProbeState& Probe();

enum class TPaintPath { ToolbarTheme, VisualStyles, Classic };
std::string PathName(TPaintPath path);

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

class ButtonFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Makes the path current: the probe theme of that name for the toolbar theme, "Default"
    // with visual styles on or off for the others.
    void UsePath(TPaintPath path, const char* probeName = "ButtonProbe");
    TTestButton* AddButton(const std::string& caption, TRect bounds, TWinControl* parent = nullptr);
    // A list of count images of w x h in one colour each (red, green, blue, ...).
    TCustomImageList* AddImages(int count, int w = 16, int h = 16, bool png = false);
    void Run() { Application->ProcessMessages(); }
    void ShowAndPaint() {
        form->Show();
        Run();
    }
    // What DrawButton paints for a request with the item state on a fresh bitmap of the
    // button's size filled with Sentinel.
    std::unique_ptr<TBitmap> DrawDirect(TTestButton* button, std::uint32_t itemState);
    TColor Screen(int x, int y) const { return display->ReadPixel(form->SurfaceId(), x, y); }

    THeadlessDisplay* display = nullptr;
    TForm* form = nullptr;
};

// The bounding box of the pixels in area for which test holds.
template <class Test> TRect InkBounds(TCanvas& canvas, const TRect& area, Test test) {
    TRect box;
    bool any = false;
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            if (!test(canvas.Pixels(x, y))) continue;
            box = any ? UnionRect(box, Rect(x, y, x + 1, y + 1)) : Rect(x, y, x + 1, y + 1);
            any = true;
        }
    }
    return box;
}
