#include "tests/unit/controls_button/ButtonFixture.h"

#include <algorithm>

#include "platform/base/Colors.h"
#include "platform/styles/ThemePaint.h"
#include "platform/styles/Themes.h"

namespace {

class TProbeTheme : public TTBXTheme {
public:
    using TTBXTheme::TTBXTheme;

    TColor GetViewColor(int) override { return ProbeBackground; }
    void PaintBackground(TCanvas& canvas, const TRect& areaRect, const TRect& rect,
                         const TRect& clipRect, TColor color, bool, int) override {
        TProbeCall& call = Record("Background", rect);
        call.Area = areaRect;
        call.Color = color;
        FillSolidRect(canvas, IntersectRect(rect, clipRect), color);
    }
    void PaintButton(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info) override {
        Record("Button", rect).Info = info;
        if (Probe().FailButton) throw Exception("probe button fails");
        FillSolidRect(canvas, rect, ProbeButton);
    }
    void PaintCaption(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info,
                      const std::string& caption, std::uint32_t format, bool) override {
        TProbeCall& call = Record("Caption", rect);
        call.Color = canvas.Font().Color();
        call.Info = info;
        call.Text = caption;
        call.Format = format;
    }
    void PaintDock(TCanvas& canvas, const TRect& clientRect, const TRect& dockRect,
                   int position) override {
        TProbeCall& call = Record("Dock", clientRect);
        call.Area = dockRect;
        call.Index = position;
        FillSolidRect(canvas, clientRect, ProbeDock);
    }
    void PaintFrame(TCanvas&, const TRect&, const TTBXItemInfo&) override {}
    void PaintImage(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info,
                    const TCustomImageList*, int imageIndex) override {
        TProbeCall& call = Record("Image", rect);
        call.Info = info;
        call.Index = imageIndex;
        FillSolidRect(canvas, rect, ProbeImage);
    }
    void PaintSeparator(TCanvas&, const TRect&, const TTBXItemInfo&, bool, bool) override {}
    void PaintMenuItem(TCanvas&, const TRect&, const TTBXItemInfo&) override {}
    void PaintPopupFrame(TCanvas&, const TRect&) override {}
    bool GetBooleanMetric(int index) override {
        return index == TMB_DOCKBACKGROUND && Probe().DockMetric;
    }
    int GetIntegerMetric(int) override { return 0; }

private:
    static TProbeCall& Record(const char* op, const TRect& r) {
        TProbeCall call;
        call.Op = op;
        call.R = r;
        Probe().Calls.push_back(call);
        return Probe().Calls.back();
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

void ButtonFixture::SetUp() {
    delete Application;
    Application = new TApplication(nullptr);
    auto owned = std::make_unique<THeadlessDisplay>();
    display = owned.get();
    SetDisplay(std::move(owned));
    Application->Initialize();
    RegisterThemedControlClasses();
    ResetSysColors();
    for (const char* name : {"ButtonProbe", "MacOSx"}) {
        if (IsTBXThemeAvailable(name)) continue;
        RegisterTBXTheme(name,
                         [](const std::string& n) { return std::make_unique<TProbeTheme>(n); });
    }
    Probe() = TProbeState{};
    UsePath(TPaintPath::Classic);

    form = new TForm(Application);
    form->SetBounds(0, 0, 320, 200);
    form->SetColor(clWhite);
}

void ButtonFixture::TearDown() {
    delete Application;
    Application = new TApplication(nullptr);
    SetDisplay(nullptr);
    SetVisualStylesEnabled(false);
    TBXSetTheme("Default");
    UpdateThemeInfo(ThemeInfo);
}

void ButtonFixture::UsePath(TPaintPath path, const char* probeName) {
    SetVisualStylesEnabled(path == TPaintPath::VisualStyles);
    TBXSetTheme(path == TPaintPath::ToolbarTheme ? probeName : "Default");
    UpdateThemeInfo(ThemeInfo);
}

TTestButton* ButtonFixture::AddButton(const std::string& caption, TRect bounds,
                                      TWinControl* parent) {
    auto* button = new TTestButton(form);
    button->SetCaption(caption);
    button->SetBoundsRect(bounds);
    button->SetParent(parent ? parent : form);
    return button;
}

TCustomImageList* ButtonFixture::AddImages(int count, int w, int h, bool png) {
    TCustomImageList* images = png ? new TPngImageList(form) : new TCustomImageList(form);
    images->SetWidth(w);
    images->SetHeight(h);
    const TColor colours[] = {clRed, clLime, clBlue, clYellow, clFuchsia, clAqua};
    for (int i = 0; i < count; ++i) {
        TBitmap picture(w, h);
        FillSolidRect(picture.Canvas(), Rect(0, 0, w, h), colours[i % 6]);
        images->Add(picture);
    }
    return images;
}

std::unique_ptr<TBitmap> ButtonFixture::DrawDirect(TTestButton* button, std::uint32_t itemState) {
    auto bitmap = std::make_unique<TBitmap>(button->Width(), button->Height());
    FillSolidRect(bitmap->Canvas(), Rect(0, 0, button->Width(), button->Height()), Sentinel);
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = itemState;
    item.hwndItem = button->Handle();
    item.hDC = &bitmap->Canvas();
    item.rcItem = button->ClientRect();
    button->DrawButton(item);
    return bitmap;
}
