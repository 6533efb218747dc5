// The picture control: a picture of any supported format on its parent.
#pragma once

#include <memory>

#include "platform/graphics/Pictures.h"
#include "platform/windows/Controls.h"

// Shows its picture at the picture's own size, at the top-left of the control or centred in
// it; what does not fit is cut off. Transparent parts of the picture show the parent.
class TImage : public TGraphicControl {
    KESTAVO_CLASS_INFO
public:
    explicit TImage(TComponent* AOwner);

    // The picture shown. Pictures come in code through the holder: LoadFromMemory or
    // LoadFromFile on it, or Assign of another picture or graphic.
    TPicture* Picture() const { return FPicture.get(); }
    void SetPicture(const TPicture& value) { FPicture->Assign(value); }
    // The control takes the picture's size (keeping its left and top edges) when it is
    // switched on and whenever the picture changes; an aligned control keeps the size its
    // alignment gives it.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    // Centring halves the difference of the sizes, truncated toward zero, so a picture larger
    // than the control loses as much on the left and top as on the right and bottom (or one
    // pixel less).
    bool Center() const { return FCenter; }
    void SetCenter(bool value);

    // Where the picture lies, in client coordinates.
    TRect DestRect() const;

protected:
    void PaintContent() override;

private:
    void PictureChanged();
    void SizeToPicture();

    std::unique_ptr<TPicture> FPicture;
    bool FAutoSize = false;
    bool FCenter = false;
};
