// Panels: a window with bevels, a border and a centred caption, the base of containers.
#pragma once

#include "platform/windows/Controls.h"

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
KESTAVO_ENUM(TBevelCut, "TBevelCut", "bvNone", "bvLowered", "bvRaised", "bvSpace")

// Draws width one-pixel frames inward from the rectangle's edges, the top and left lines in
// topColor and the bottom and right ones in bottomColor (which takes the top-right and
// bottom-left corners), and leaves in rect the area inside them. The pen ends in bottomColor.
void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);

class TCustomPanel : public TCustomControl {
    KESTAVO_CLASS_INFO
public:
    explicit TCustomPanel(TComponent* AOwner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int value);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int value);
    // A size change repaints the whole panel; otherwise only its frame is repainted, unless
    // it has a caption to centre again.
    bool FullRepaint() const { return FFullRepaint; }
    void SetFullRepaint(bool value) { FFullRepaint = value; }
    // Stored for the form descriptions.
    bool Locked() const { return FLocked; }
    void SetLocked(bool value) { FLocked = value; }

    void WndProc(TMessage& Message) override;

protected:
    // The client rectangle less the border and the bevels.
    void AdjustClientArea(TRect& Rect) override;
    // Outer bevel, border in Color, inner bevel, the inside filled with Color and the caption
    // centred vertically and placed by Alignment.
    void PaintContent() override;

private:
    void FrameChanged();
    int FrameWidth() const;

    TAlignment FAlignment = taCenter;
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    bool FFullRepaint = true;
    bool FLocked = false;
    // The size the panel had at the last size change, whose frame a new size moves.
    TSize FLastSize;
};

class TPanel : public TCustomPanel {
    KESTAVO_CLASS_INFO
public:
    explicit TPanel(TComponent* AOwner);
};
