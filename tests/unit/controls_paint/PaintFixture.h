// A fresh application on a fresh headless display with a shown-to-be form holding one tab
// control, and a probe toolbar theme that paints plain colours and records what it is asked
// to paint, so the toolbar-theme path can be checked on exact pixels and exact arguments.
//
// The probe is registered under three names the theme record knows: "Probe" (no row: every
// default, so the toolbar-theme path with bevel lines), "Tristan" (the theme paints frames)
// and "Relifer" (single bevels).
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

// The probe's colours: distinct from every system colour the controls use.
constexpr TColor ProbeBackground = RGB(200, 220, 240);
constexpr TColor ProbeDock = RGB(90, 140, 60);
constexpr TColor ProbeFrame = RGB(160, 30, 160);
constexpr TColor ProbeButton = RGB(250, 230, 120);

struct TProbeCall {
    std::string Op; // "Background", "Dock", "Frame", "Button", "Image", "Separator"
    TRect R;
    TTBXItemInfo Info;
    int Index = -1; // the image index of "Image"
};

struct TProbeState {
    std::vector<TProbeCall> Calls;
    bool DockMetric = false;     // the answer to the Boolean metric for the dock background
    bool FailBackground = false; // background and dock painting raise
    std::vector<TProbeCall> Of(const std::string& op) const;
};
TProbeState& Probe();
void RegisterProbeThemes();

enum class TPaintPath { ToolbarTheme, VisualStyles, Classic };
std::string PathName(TPaintPath path);

class PaintFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Makes the path current: the probe (or the named probe theme) for the toolbar theme,
    // "Default" with visual styles on or off for the others.
    void UsePath(TPaintPath path, const char* probeName = "Probe");
    TTBYTabSheet* AddPage(const std::string& caption, TComponent* owner = nullptr);
    void Run() { Application->ProcessMessages(); }
    void ShowAndPaint() {
        form->Show();
        Run();
    }
    // What the screen shows at a point of the tab control (which sits at the form's origin).
    TColor Screen(int x, int y) const { return display->ReadPixel(form->SurfaceId(), x, y); }
    TColor Strip(int x, int y) const { return tabs->ComposeBitmap()->Canvas().Pixels(x, y); }

    THeadlessDisplay* display = nullptr;
    TForm* form = nullptr;
    TTBYTabControl* tabs = nullptr;
};

// The bounding box of the pixels in area that differ from background: where text landed.
TRect InkBounds(TCanvas& canvas, const TRect& area, TColor background);
