/*
 * Stands in for a real toolbar theme and switches the tests between the three painting paths. The
 * probe's paint methods append what they were asked to the one record behind Probe(), and tests
 * filter that record with Of. SetUp creates the application and display first, then registers the
 * probe names, empties the record and only then makes the form. Each change of path sets visual
 * styles and theme before ThemeInfo is refreshed. The last two functions supply glyphs and PNG
 * files for the demo pictures.
 */
#include "tests/unit/controls_support/ThemedControlKit.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

#include "platform/base/Colors.h"
#include "platform/styles/ThemePaint.h"
#include "platform/styles/Themes.h"
#include "tests/unit/controls_support/HeadlessApp.h"

void TProbeThemeBase::PaintBackground(TCanvas& canvas, const TRect& areaRect, const TRect& rect,
                                      const TRect& clipRect, TColor color, bool, int) {
    // Recorded before the possible throw, so a test that makes painting fail still finds the call.
    // The reference holds only until the next Record, which may move the vector's elements.
    TProbeCall& call = Record("Background", rect);
    call.Area = areaRect;
    call.Color = color;
    if (Probe().FailBackground) throw Exception("probe background fails");
    // A rect from 0 to 100 with a clip from 50 to 200 paints only 50 to 100.
    FillSolidRect(canvas, IntersectRect(rect, clipRect), color);
}

void TProbeThemeBase::PaintDock(TCanvas& canvas, const TRect& clientRect, const TRect& dockRect,
                                int position) {
    TProbeCall& call = Record("Dock", clientRect, {}, position);
    call.Area = dockRect;
    if (Probe().FailBackground) throw Exception("probe dock fails");
    FillSolidRect(canvas, clientRect, ProbeDock);
}

TProbeCall& TProbeThemeBase::Record(const char* op, const TRect& r, const TTBXItemInfo& info,
                                    int index) {
    TProbeCall call;
    call.Op = op;
    call.R = r;
    call.Info = info;
    call.Index = index;
    Probe().Calls.push_back(call);
    // Refers to the stored element, not the local copy, so what the caller fills in afterwards
    // lands in the record.
    return Probe().Calls.back();
}

std::vector<TProbeCall> TProbeState::Of(const std::string& op) const {
    std::vector<TProbeCall> result;
    std::copy_if(Calls.begin(), Calls.end(), std::back_inserter(result),
                 [&](const TProbeCall& c) { return c.Op == op; });
    return result;
}

TProbeState& Probe() {
    // One state for the whole run, shared by all probe themes, hence the reset in SetUp.
    static TProbeState state;
    return state;
}

std::string PathName(TPaintPath path) {
    switch (path) {
    case TPaintPath::ToolbarTheme:
        return "ToolbarTheme";
    case TPaintPath::VisualStyles:
        return "VisualStyles";
    default:
        return "Classic";
    }
}

ThemedControlFixture::ThemedControlFixture(std::vector<std::string> probeNames,
                                           TTBXThemeFactory probe)
    : FProbeNames(std::move(probeNames)), FProbe(std::move(probe)) {}

void ThemedControlFixture::SetUp() {
    display = StartHeadlessApplication();
    RegisterThemedControlClasses();
    ResetSysColors();
    // The engine keeps its themes for the whole run: the first test registers the probe.
    for (const std::string& name : FProbeNames)
        if (!IsTBXThemeAvailable(name)) RegisterTBXTheme(name, FProbe);
    // Clears the failure flags and the dock metric as well as the calls.
    Probe() = TProbeState{};
    UsePath(TPaintPath::Classic);
    // Owned by the application, so TearDown frees it by deleting the application.
    form = new TForm(Application);
}

void ThemedControlFixture::TearDown() {
    EndHeadlessApplication();
    SetVisualStylesEnabled(false);
    TBXSetTheme("Default");
    UpdateThemeInfo(ThemeInfo);
}

void ThemedControlFixture::UsePath(TPaintPath path, const char* themeName) {
    SetVisualStylesEnabled(path == TPaintPath::VisualStyles);
    if (path != TPaintPath::ToolbarTheme)
        TBXSetTheme("Default");
    else
        TBXSetTheme(themeName ? std::string(themeName) : FProbeNames.front());
    UpdateThemeInfo(ThemeInfo);
}

TPngImageList* MakeDiscImages(TComponent* owner, int count) {
    auto* images = new TPngImageList(owner);
    const double colours[][3] = {{0.15, 0.45, 0.9}, {0.15, 0.65, 0.3}, {0.95, 0.6, 0.1}};
    for (int i = 0; i < count; ++i) {
        // The colours repeat after three: picture 3 is blue again.
        const double* c = colours[i % 3];
        cairo_surface_t* disc = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
        cairo_t* cr = cairo_create(disc);
        cairo_arc(cr, 8, 8, 6.5, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, c[0], c[1], c[2]);
        cairo_fill(cr);
        cairo_destroy(cr);
        images->Add(disc);
        // Drops this function's reference only; the list has to hold on to the picture by itself.
        cairo_surface_destroy(disc);
    }
    return images;
}

void SaveDemoPicture(THeadlessDisplay& display, const TForm& form, const std::string& file) {
    // An older picture must go first, or it would satisfy the check below when nothing was
    // written.
    std::remove(file.c_str());
    display.SavePng(form.SurfaceId(), file);
    std::FILE* written = std::fopen(file.c_str(), "rb");
    EXPECT_NE(written, nullptr) << file;
    if (written) std::fclose(written);
}
