/*
 * Builds panels for the tests and reads back what they painted, by two routes. PaintInto sends
 * WM_PAINT with a bitmap's canvas, so a control can be checked without showing the form. At, Back
 * and BoundsOf read the form's back buffer, which needs an earlier paint or FillBack. Both routes
 * search for exact colours through BoundingBox.
 */
#include "tests/unit/controls_panel/PanelTestKit.h"

#include <cairo.h>

#include "platform/base/Colors.h"
#include "platform/styles/ThemePaint.h"

namespace {

class TPanelProbe : public TProbeThemeBase {
public:
    using TProbeThemeBase::TProbeThemeBase;

    void PaintFrame(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info) override {
        Record("Frame", rect, info);
        FrameSolidRect(canvas, rect, ProbeFrame);
    }
};

} // namespace

PanelFixture::PanelFixture()
    : ThemedControlFixture({"Probe", "Tristan", "Relifer"}, ProbeFactory<TPanelProbe>()) {}

void PanelFixture::SetUp() {
    ThemedControlFixture::SetUp();
    form->SetBounds(0, 0, 640, 400);
    form->SetColor(clWhite);
}

TTBYPanel* PanelFixture::AddPanel(const TRect& bounds, TWinControl* parent) {
    auto* panel = new TTBYPanel(form);
    // The parent comes first, as the bounds are meant in its coordinates.
    panel->SetParent(parent ? parent : form);
    panel->SetBoundsRect(bounds);
    return panel;
}

TColor PanelFixture::Back(int x, int y) const {
    return SurfacePixel(form->BackBuffer(), x, y);
}

void PanelFixture::FillBack(const TRect& r, TColor color) {
    TCanvas canvas(form->BackBuffer());
    FillSolidRect(canvas, r, color);
    // Tells cairo that the pixels may have changed, so it drops anything it has cached for them.
    cairo_surface_mark_dirty(form->BackBuffer());
}

TColor PanelFixture::At(const TControl* control, int x, int y) const {
    // Going through screen coordinates makes this work for controls nested at any depth.
    const TPoint origin = form->ScreenToClient(control->ClientToScreen(Point(x, y)));
    return Back(origin.X, origin.Y);
}

TRect PanelFixture::BoundsOf(const TControl* control, const TRect& area, TColor color) const {
    // System colours such as clBtnFace are indices and would never equal a pixel unless
    // translated.
    const TColor wanted = ColorToRGB(color);
    return BoundingBox(
        area, [&](int x, int y) { return At(control, x, y); },
        [&](TColor pixel) { return pixel == wanted; });
}

void PaintInto(TWinControl* control, TBitmap& bitmap) {
    bitmap.SetSize(control->Width(), control->Height());
    FillSolidRect(bitmap.Canvas(), Rect(0, 0, bitmap.Width(), bitmap.Height()), Sentinel);
    control->Perform(WM_PAINT, reinterpret_cast<std::uintptr_t>(&bitmap.Canvas()));
}

TRect BitmapBounds(TBitmap& bitmap, TColor color) {
    const TColor wanted = ColorToRGB(color);
    return BoundingBox(
        Rect(0, 0, bitmap.Width(), bitmap.Height()),
        [&](int x, int y) { return PixelOf(bitmap, x, y); },
        [&](TColor pixel) { return pixel == wanted; });
}
