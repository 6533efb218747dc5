/*
 * Gives the tab painting tests a known starting point: a control of fixed geometry, and a theme
 * whose paint calls log their arguments and, for faces and frames, lay down one flat colour. Tests
 * add pages, trigger a pass, then compare the log and the composed pixels, with InkBounds locating
 * captions.
 */
#include "tests/unit/controls_paint/PaintFixture.h"

#include "platform/base/Colors.h"
#include "platform/styles/ThemePaint.h"

namespace {

class TTabsProbe : public TProbeThemeBase {
public:
    using TProbeThemeBase::TProbeThemeBase;

    void PaintButton(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info) override {
        Record("Button", rect, info);
        FillSolidRect(canvas, rect, ProbeButton);
    }
    void PaintFrame(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info) override {
        Record("Frame", rect, info);
        FrameSolidRect(canvas, rect, ProbeFrame);
    }
    void PaintImage(TCanvas&, const TRect& rect, const TTBXItemInfo& info, const TCustomImageList*,
                    int imageIndex) override {
        // Recorded but not drawn, so a button with an image keeps a plain ProbeButton face.
        Record("Image", rect, info, imageIndex);
    }
    void PaintSeparator(TCanvas&, const TRect& rect, const TTBXItemInfo& info, bool,
                        bool) override {
        Record("Separator", rect, info);
    }
};

} // namespace

PaintFixture::PaintFixture()
    : ThemedControlFixture({"Probe", "Tristan", "Relifer"}, ProbeFactory<TTabsProbe>()) {}

void PaintFixture::SetUp() {
    // Has to run first, as the lines below already use form.
    ThemedControlFixture::SetUp();
    form->SetBounds(0, 0, 640, 360);
    tabs = new TTBYTabControl(form);
    tabs->SetParent(form);
    tabs->SetBounds(0, 0, 400, 200);
    tabs->SetBevelOuter(bvNone);
    tabs->SetBevelInner(bvNone);
    // Every tab 60 pixels wide, whatever its caption measures.
    tabs->SetFixedTabWidth(true);
    // On the classic path two tabs then span 2 to 62 and 62 to 122.
    tabs->SetMinTabWidth(60);
}

TTBYTabSheet* PaintFixture::AddPage(const std::string& caption, TComponent* owner) {
    // The owner decides closability: the strip's close button stays disabled for a page owned by
    // form, so pass tabs to get it enabled.
    auto* sheet = new TTBYTabSheet(owner ? owner : form);
    sheet->SetTabCaption(caption);
    sheet->SetTabControl(tabs);
    return sheet;
}

TRect InkBounds(TCanvas& canvas, const TRect& area, TColor background) {
    // Pixels are compared as plain RGB, so a system colour such as clBtnFace must be resolved
    // first.
    const TColor ground = ColorToRGB(background);
    return BoundingBox(
        area, [&](int x, int y) { return canvas.Pixels(x, y); },
        [&](TColor pixel) { return pixel != ground; });
}
