#include "tests/unit/controls_panel/PanelTestKit.h"

#include <cairo.h>

#include <algorithm>
#include <memory>

#include "platform/base/Colors.h"
#include "platform/styles/ThemePaint.h"
#include "platform/styles/Themes.h"

namespace {

class TProbeTheme : public TTBXTheme {
public:
    using TTBXTheme::TTBXTheme;

    TColor GetViewColor(int) override { return ProbeBackground; }
    void PaintBackground(TCanvas& canvas, const TRect&, const TRect& rect, const TRect& clipRect,
                         TColor color, bool, int) override {
        Record("Background", rect);
        FillSolidRect(canvas, IntersectRect(rect, clipRect), color);
    }
    void PaintButton(TCanvas&, const TRect&, const TTBXItemInfo&) override {}
    void PaintCaption(TCanvas&, const TRect&, const TTBXItemInfo&, const std::string&,
                      std::uint32_t, bool) override {}
    void PaintDock(TCanvas& canvas, const TRect& clientRect, const TRect&, int) override {
        Record("Dock", clientRect);
        FillSolidRect(canvas, clientRect, ProbeDock);
    }
    void PaintFrame(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info) override {
        Record("Frame", rect, info);
        FrameSolidRect(canvas, rect, ProbeFrame);
    }
    void PaintImage(TCanvas&, const TRect&, const TTBXItemInfo&, const TCustomImageList*,
                    int) override {}
    void PaintSeparator(TCanvas&, const TRect&, const TTBXItemInfo&, bool, bool) override {}
    void PaintMenuItem(TCanvas&, const TRect&, const TTBXItemInfo&) override {}
    void PaintPopupFrame(TCanvas&, const TRect&) override {}
    bool GetBooleanMetric(int index) override {
        return index == TMB_DOCKBACKGROUND && Probe().DockMetric;
    }
    int GetIntegerMetric(int) override { return 0; }

private:
    static void Record(const char* op, const TRect& r, const TTBXItemInfo& info = {}) {
        Probe().Calls.push_back({op, r, info});
    }
};

void RegisterProbeThemes() {
    for (const char* name : {"Probe", "Tristan", "Relifer"}) {
        if (IsTBXThemeAvailable(name)) continue;
        RegisterTBXTheme(name,
                         [](const std::string& n) { return std::make_unique<TProbeTheme>(n); });
    }
}

} // namespace

std::vector<TProbeCall> TProbeState::Of(const std::string& op) const {
    std::vector<TProbeCall> result;
    std::copy_if(Calls.begin(), Calls.end(), std::back_inserter(result),
                 [&](const TProbeCall& c) { return c.Op == op; });
    return result;
}

TProbeState& Probe() {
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

void PanelFixture::SetUp() {
    delete Application;
    Application = new TApplication(nullptr);
    auto owned = std::make_unique<THeadlessDisplay>();
    display = owned.get();
    SetDisplay(std::move(owned));
    Application->Initialize();
    RegisterThemedControlClasses();
    ResetSysColors();
    RegisterProbeThemes();
    Probe() = TProbeState{};
    UsePath(TPaintPath::Classic);

    form = new TForm(Application);
    form->SetBounds(0, 0, 640, 400);
    form->SetColor(clWhite);
}

void PanelFixture::TearDown() {
    delete Application;
    Application = new TApplication(nullptr);
    SetDisplay(nullptr);
    SetVisualStylesEnabled(false);
    TBXSetTheme("Default");
    UpdateThemeInfo(ThemeInfo);
}

void PanelFixture::UsePath(TPaintPath path, const char* themeName) {
    SetVisualStylesEnabled(path == TPaintPath::VisualStyles);
    TBXSetTheme(path == TPaintPath::ToolbarTheme ? themeName : "Default");
    UpdateThemeInfo(ThemeInfo);
}

TTBYPanel* PanelFixture::AddPanel(const TRect& bounds, TWinControl* parent) {
    auto* panel = new TTBYPanel(form);
    panel->SetParent(parent ? parent : form);
    panel->SetBoundsRect(bounds);
    return panel;
}

TColor PanelFixture::Back(int x, int y) const {
    cairo_surface_t* s = form->BackBuffer();
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const auto argb = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

void PanelFixture::FillBack(const TRect& r, TColor color) {
    TCanvas canvas(form->BackBuffer());
    FillSolidRect(canvas, r, color);
    cairo_surface_mark_dirty(form->BackBuffer());
}

TColor PanelFixture::At(const TControl* control, int x, int y) const {
    const TPoint origin = form->ScreenToClient(control->ClientToScreen(Point(x, y)));
    return Back(origin.X, origin.Y);
}

TRect PanelFixture::BoundsOf(const TControl* control, const TRect& area, TColor color) const {
    const TColor wanted = ColorToRGB(color);
    TRect box;
    bool any = false;
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            if (At(control, x, y) != wanted) continue;
            box = any ? UnionRect(box, Rect(x, y, x + 1, y + 1)) : Rect(x, y, x + 1, y + 1);
            any = true;
        }
    }
    return box;
}

TColor PixelOf(TBitmap& bitmap, int x, int y) {
    cairo_surface_t* s = bitmap.Surface();
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const auto argb = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

void PaintInto(TWinControl* control, TBitmap& bitmap) {
    bitmap.SetSize(control->Width(), control->Height());
    FillSolidRect(bitmap.Canvas(), Rect(0, 0, bitmap.Width(), bitmap.Height()), Sentinel);
    control->Perform(WM_PAINT, reinterpret_cast<std::uintptr_t>(&bitmap.Canvas()));
}

TRect BitmapBounds(TBitmap& bitmap, TColor color) {
    const TColor wanted = ColorToRGB(color);
    TRect box;
    bool any = false;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (PixelOf(bitmap, x, y) != wanted) continue;
            box = any ? UnionRect(box, Rect(x, y, x + 1, y + 1)) : Rect(x, y, x + 1, y + 1);
            any = true;
        }
    }
    return box;
}
