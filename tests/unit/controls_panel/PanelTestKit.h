// A fresh application on a fresh headless display with a shown form, the painting path chosen
// by the test, and a probe toolbar theme that paints plain colours and records what it is asked
// to paint, so the toolbar-theme path can be checked on exact pixels and exact arguments.
//
// The probe is registered under three names the theme record knows: "Probe" (no row: every
// default, so bevel lines), "Tristan" (the theme paints frames) and "Relifer" (single bevels).
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "controls/TBYControls.h"
#include "controls/TBYInfo.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/toolbars/TBXThemes.h"
#include "platform/windows/Application.h"
#include "platform/windows/Forms.h"

inline void PrintTo(const TRect& r, std::ostream* os) {
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

// The probe's colours: distinct from every system colour the panel uses.
constexpr TColor ProbeBackground = RGB(200, 220, 240);
constexpr TColor ProbeDock = RGB(90, 140, 60);
constexpr TColor ProbeFrame = RGB(160, 30, 160);
// A colour nothing paints, so a pixel still holding it was left alone.
constexpr TColor Sentinel = RGB(1, 2, 3);

struct TProbeCall {
    std::string Op; // "Background", "Dock", "Frame"
    TRect R;
    TTBXItemInfo Info;
};

struct TProbeState {
    std::vector<TProbeCall> Calls;
    bool DockMetric = false; // the answer to the Boolean metric for the dock background
    std::vector<TProbeCall> Of(const std::string& op) const;
};
TProbeState& Probe();

enum class TPaintPath { ToolbarTheme, VisualStyles, Classic };
std::string PathName(TPaintPath path);

class PanelFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Makes the path current: the probe (or the named theme) for the toolbar theme, "Default"
    // with visual styles on or off for the others.
    void UsePath(TPaintPath path, const char* themeName = "Probe");
    // A panel on the form (or on parent) with the given bounds.
    TTBYPanel* AddPanel(const TRect& bounds, TWinControl* parent = nullptr);
    void Run() { Application->ProcessMessages(); }
    void ShowAndPaint() {
        form->Show();
        Run();
    }
    // A pixel of the form's back buffer, in form client coordinates: what the last paint or
    // direct drawing left there, presented or not.
    TColor Back(int x, int y) const;
    void FillBack(const TRect& r, TColor color);
    // The pixels of a control's client area, in its own coordinates.
    TColor At(const TControl* control, int x, int y) const;
    // The bounding box of the pixels of exactly this colour in a control's area.
    TRect BoundsOf(const TControl* control, const TRect& area, TColor color) const;

    THeadlessDisplay* display = nullptr;
    TForm* form = nullptr;
};

// A control's own painting into a bitmap of its size that starts out in Sentinel, without the
// background erase, so what the paint leaves alone shows.
TColor PixelOf(TBitmap& bitmap, int x, int y);
void PaintInto(TWinControl* control, TBitmap& bitmap);
// The bounding box of the pixels of exactly this colour in the bitmap.
TRect BitmapBounds(TBitmap& bitmap, TColor color);
