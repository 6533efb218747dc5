// The common ground of the themed-control tests: the three painting paths, a probe toolbar
// theme that paints plain colours and records what it is asked to paint (so the toolbar-theme
// path can be checked on exact pixels and exact arguments), a fixture with a fresh application
// on a fresh headless display and an empty form, and what the demo pictures need.
//
// Each kit derives its own probe from TProbeThemeBase. The base paints the background and the
// dock, which every themed control asks for, and answers every other call with nothing; a kit
// adds the calls its controls make, so the record holds what that kit's checks are about and
// nothing that would shift the positions they read.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/TBYControls.h"
#include "controls/TBYInfo.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/graphics/ImageList.h"
#include "platform/toolbars/TBXThemes.h"
#include "platform/windows/Application.h"
#include "platform/windows/Forms.h"
#include "tests/unit/controls_support/PixelKit.h"

// The probe's colours: distinct from every system colour the themed controls use.
constexpr TColor ProbeBackground = RGB(200, 220, 240);
constexpr TColor ProbeDock = RGB(90, 140, 60);
constexpr TColor ProbeFrame = RGB(160, 30, 160);
constexpr TColor ProbeButton = RGB(250, 230, 120);
constexpr TColor ProbeImage = RGB(20, 160, 170);

struct TProbeCall {
    std::string Op; // "Background", "Dock", and what the kit's probe adds
    TRect R;
    TTBXItemInfo Info;
    int Index = -1;   // Image: the image index; Dock: the position
    TRect Area;       // Background: the area rectangle; Dock: the dock rectangle
    TColor Color{};   // Background: the colour passed; Caption: the canvas's font colour
    std::string Text; // Caption
    std::uint32_t Format = ~0u;
};

struct TProbeState {
    std::vector<TProbeCall> Calls;
    bool DockMetric = false;     // the answer to the Boolean metric for the dock background
    bool FailBackground = false; // background and dock painting raise
    bool FailButton = false;     // button painting raises, where the kit's probe paints buttons
    std::vector<TProbeCall> Of(const std::string& op) const;
};
// What the probe has been asked since the test began (or last cleared the calls).
TProbeState& Probe();

class TProbeThemeBase : public TTBXTheme {
public:
    using TTBXTheme::TTBXTheme;

    TColor GetViewColor(int) override { return ProbeBackground; }
    // The colour it is given, clipped: the controls choose the colour, so that is what shows.
    void PaintBackground(TCanvas& canvas, const TRect& areaRect, const TRect& rect,
                         const TRect& clipRect, TColor color, bool, int) override;
    void PaintDock(TCanvas& canvas, const TRect& clientRect, const TRect& dockRect,
                   int position) override;
    void PaintButton(TCanvas&, const TRect&, const TTBXItemInfo&) override {}
    void PaintCaption(TCanvas&, const TRect&, const TTBXItemInfo&, const std::string&,
                      std::uint32_t, bool) override {}
    void PaintFrame(TCanvas&, const TRect&, const TTBXItemInfo&) override {}
    void PaintImage(TCanvas&, const TRect&, const TTBXItemInfo&, const TCustomImageList*,
                    int) override {}
    void PaintSeparator(TCanvas&, const TRect&, const TTBXItemInfo&, bool, bool) override {}
    void PaintMenuItem(TCanvas&, const TRect&, const TTBXItemInfo&) override {}
    void PaintPopupFrame(TCanvas&, const TRect&) override {}
    bool GetBooleanMetric(int index) override {
        return index == TMB_DOCKBACKGROUND && Probe().DockMetric;
    }
    int GetIntegerMetric(int) override { return 0; }

protected:
    // Appends a call to the record; the caller fills in what else that call carries.
    static TProbeCall& Record(const char* op, const TRect& r, const TTBXItemInfo& info = {},
                              int index = -1);
};

template <class Theme> TTBXThemeFactory ProbeFactory() {
    return [](const std::string& name) { return std::make_unique<Theme>(name); };
}

enum class TPaintPath { ToolbarTheme, VisualStyles, Classic };
std::string PathName(TPaintPath path);

// Every path, for the suites that run on each, and the test names they go by.
inline auto EveryPaintPath() {
    return ::testing::Values(TPaintPath::ToolbarTheme, TPaintPath::VisualStyles,
                             TPaintPath::Classic);
}
inline std::string PaintPathTestName(const ::testing::TestParamInfo<TPaintPath>& info) {
    return PathName(info.param);
}

class ThemedControlFixture : public ::testing::Test {
public:
    // A fresh application on a fresh headless display, the themed control classes, the system
    // colours as the desktop gives them, the probe registered, an empty record, the classic
    // path, and a form (of no particular size: the kit gives it one).
    void SetUp() override;
    void TearDown() override;

    // Makes the path current: the named theme (the kit's first probe name unless another is
    // given) for the toolbar theme, "Default" with visual styles on or off for the others.
    void UsePath(TPaintPath path, const char* themeName = nullptr);
    void Run() { Application->ProcessMessages(); }
    void ShowAndPaint() {
        form->Show();
        Run();
    }
    // What the screen shows at a point of the form's surface.
    TColor Screen(int x, int y) const { return display->ReadPixel(form->SurfaceId(), x, y); }

    THeadlessDisplay* display = nullptr;
    TForm* form = nullptr;

protected:
    // The kit's probe and the theme names it is registered under; each name is one the theme
    // record knows, so the controls take that theme's row.
    ThemedControlFixture(std::vector<std::string> probeNames, TTBXThemeFactory probe);

private:
    std::vector<std::string> FProbeNames;
    TTBXThemeFactory FProbe;
};

// count pictures of 16 x 16, each a disc in its own colour (blue, green, orange) on a clear
// ground, as glyphs with an alpha channel look.
TPngImageList* MakeDiscImages(TComponent* owner, int count);
// Writes what the form shows to file, replacing an older picture, and checks that it is there.
void SaveDemoPicture(THeadlessDisplay& display, const TForm& form, const std::string& file);
