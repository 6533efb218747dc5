/*
 * Paints a picture on the parent and, with AutoSize on, fits the control's bounds to it. A change
 * of the picture reports to PictureChanged, which resizes before it repaints. Painting asks
 * DestRect anew each time, so centring follows the current client size without any stored
 * position.
 */
#include "platform/stock/Images.h"

KESTAVO_DEFINE_CLASS(TImage, TGraphicControl, [](auto& c) {
    c.Factory();
    c.Enum("Align", &TImage::Align, &TImage::SetAlign);
    c.template Set<TAnchorKind>("Anchors", &TImage::Anchors, &TImage::SetAnchors);
    c.Boolean("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize);
    c.Boolean("Center", &TImage::Center, &TImage::SetCenter);
    c.Object("Constraints", &TImage::Constraints);
    c.Boolean("Enabled", &TImage::Enabled, &TImage::SetEnabled);
    c.String("Hint", &TImage::Hint, &TImage::SetHint);
    c.Object("Picture", &TImage::Picture);
    c.Boolean("ShowHint", &TImage::ShowHint, &TImage::SetShowHint);
    c.Boolean("Visible", &TImage::Visible, &TImage::SetVisible);
    c.template Event<TNotifyEvent>("OnClick", &TImage::SetOnClick);
    c.template Event<TNotifyEvent>("OnDblClick", &TImage::SetOnDblClick);
    c.template Event<TMouseEvent>("OnMouseDown", &TImage::SetOnMouseDown);
    c.template Event<TMouseMoveEvent>("OnMouseMove", &TImage::SetOnMouseMove);
    c.template Event<TMouseEvent>("OnMouseUp", &TImage::SetOnMouseUp);
})

TImage::TImage(TComponent* AOwner)
    : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
    SetBounds(0, 0, 105, 105);
    FPicture->SetOnChange([this](TObject*) { PictureChanged(); });
}

void TImage::SetAutoSize(bool value) {
    if (FAutoSize == value) return;
    FAutoSize = value;
    SizeToPicture();
}

void TImage::SetCenter(bool value) {
    if (FCenter == value) return;
    FCenter = value;
    Invalidate();
}

TRect TImage::DestRect() const {
    TRect rect = Rect(0, 0, FPicture->Width(), FPicture->Height());
    // The rectangle starts at zero, so Right and Bottom are the picture's width and height. A
    // picture 200 wide in a client area 105 wide gives -95 / 2 = -47: 47 pixels are cut off on the
    // left and 48 on the right.
    if (FCenter)
        rect = OffsetRect(rect, DivTrunc(ClientWidth() - rect.Right, 2),
                          DivTrunc(ClientHeight() - rect.Bottom, 2));
    return rect;
}

void TImage::PaintContent() {
    if (TGraphic* graphic = FPicture->Graphic(); graphic && !graphic->Empty())
        graphic->Draw(Canvas(), DestRect());
}

void TImage::SizeToPicture() {
    // A picture without a size leaves the bounds alone, so that an empty one does not collapse the
    // control to nothing.
    if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0)
        SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
}

void TImage::PictureChanged() {
    SizeToPicture();
    Invalidate();
}
