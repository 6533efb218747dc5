#include "tests/unit/controls_paint/PaintFixture.h"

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
        if (Probe().FailBackground) throw Exception("probe background fails");
        FillSolidRect(canvas, IntersectRect(rect, clipRect), color);
    }
    void PaintButton(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info) override {
        Record("Button", rect, info);
        FillSolidRect(canvas, rect, ProbeButton);
    }
    void PaintCaption(TCanvas&, const TRect&, const TTBXItemInfo&, const std::string&,
                      std::uint32_t, bool) override {}
    void PaintDock(TCanvas& canvas, const TRect& clientRect, const TRect&, int) override {
        Record("Dock", clientRect);
        if (Probe().FailBackground) throw Exception("probe dock fails");
        FillSolidRect(canvas, clientRect, ProbeDock);
    }
    void PaintFrame(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info) override {
        Record("Frame", rect, info);
        FrameSolidRect(canvas, rect, ProbeFrame);
    }
    void PaintImage(TCanvas&, const TRect& rect, const TTBXItemInfo& info, const TCustomImageList*,
                    int imageIndex) override {
        Record("Image", rect, info, imageIndex);
    }
    void PaintSeparator(TCanvas&, const TRect& rect, const TTBXItemInfo& info, bool,
                        bool) override {
        Record("Separator", rect, info);
    }
    void PaintMenuItem(TCanvas&, const TRect&, const TTBXItemInfo&) override {}
    void PaintPopupFrame(TCanvas&, const TRect&) override {}
    bool GetBooleanMetric(int index) override {
        return index == TMB_DOCKBACKGROUND && Probe().DockMetric;
    }
    int GetIntegerMetric(int) override { return 0; }

private:
    static void Record(const char* op, const TRect& r, const TTBXItemInfo& info = {},
                       int index = -1) {
        Probe().Calls.push_back({op, r, info, index});
    }
};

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

void RegisterProbeThemes() {
    for (const char* name : {"Probe", "Tristan", "Relifer"}) {
        if (IsTBXThemeAvailable(name)) continue;
        RegisterTBXTheme(name,
                         [](const std::string& n) { return std::make_unique<TProbeTheme>(n); });
    }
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

void PaintFixture::SetUp() {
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
    form->SetBounds(0, 0, 640, 360);
    tabs = new TTBYTabControl(form);
    tabs->SetParent(form);
    tabs->SetBounds(0, 0, 400, 200);
    tabs->SetBevelOuter(bvNone);
    tabs->SetBevelInner(bvNone);
    // Every tab 60 pixels wide, whatever its caption measures.
    tabs->SetFixedTabWidth(true);
    tabs->SetMinTabWidth(60);
}

void PaintFixture::TearDown() {
    delete Application;
    Application = new TApplication(nullptr);
    SetDisplay(nullptr);
    SetVisualStylesEnabled(false);
    TBXSetTheme("Default");
    UpdateThemeInfo(ThemeInfo);
}

void PaintFixture::UsePath(TPaintPath path, const char* probeName) {
    SetVisualStylesEnabled(path == TPaintPath::VisualStyles);
    TBXSetTheme(path == TPaintPath::ToolbarTheme ? probeName : "Default");
    UpdateThemeInfo(ThemeInfo);
}

TTBYTabSheet* PaintFixture::AddPage(const std::string& caption, TComponent* owner) {
    auto* sheet = new TTBYTabSheet(owner ? owner : form);
    sheet->SetTabCaption(caption);
    sheet->SetTabControl(tabs);
    return sheet;
}

TRect InkBounds(TCanvas& canvas, const TRect& area, TColor background) {
    const TColor ground = ColorToRGB(background);
    TRect box;
    bool any = false;
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            if (canvas.Pixels(x, y) == ground) continue;
            box = any ? UnionRect(box, Rect(x, y, x + 1, y + 1)) : Rect(x, y, x + 1, y + 1);
            any = true;
        }
    }
    return box;
}
