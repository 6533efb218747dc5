/*
 * Gives push-button tests a form, a toolbar theme that records what it is asked to paint, and a
 * way to paint one button alone. Buttons and images are created with the form as their owner. A
 * test either lets the form paint or has DrawDirect send a single request to a bitmap, and then
 * reads the recorded calls and the pixels.
 */
#include "tests/unit/controls_button/ButtonFixture.h"

#include "platform/base/Colors.h"
#include "platform/styles/ThemePaint.h"
#include "platform/styles/Themes.h"

namespace {

class TButtonProbe : public TProbeThemeBase {
public:
    using TProbeThemeBase::TProbeThemeBase;

    void PaintButton(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info) override {
        Record("Button", rect, info);
        // The call is recorded before the exception, so a test of the failure still finds the
        // request.
        if (Probe().FailButton) throw Exception("probe button fails");
        FillSolidRect(canvas, rect, ProbeButton);
    }
    void PaintCaption(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info,
                      const std::string& caption, std::uint32_t format, bool) override {
        TProbeCall& call = Record("Caption", rect, info);
        // The colour reaches the theme through the canvas's font, not as an argument, so it has to
        // be read during the call. Nothing is painted, which leaves the face's pixels intact under
        // the caption.
        call.Color = canvas.Font().Color();
        call.Text = caption;
        call.Format = format;
    }
    void PaintImage(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info,
                    const TCustomImageList*, int imageIndex) override {
        Record("Image", rect, info, imageIndex);
        FillSolidRect(canvas, rect, ProbeImage);
    }
};

} // namespace

ButtonFixture::ButtonFixture()
    : ThemedControlFixture({"ButtonProbe", "MacOSx"}, ProbeFactory<TButtonProbe>()) {}

void ButtonFixture::SetUp() {
    ThemedControlFixture::SetUp();
    form->SetBounds(0, 0, 320, 200);
    form->SetColor(clWhite);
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
        // The colours repeat after six images: image 6 is red again, like image 0.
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
    // Called directly and not through WndProc, so this request adds nothing to DrawStates.
    button->DrawButton(item);
    return bitmap;
}
