// The status bar of the common controls.
#pragma once

#include "platform/windows/Controls.h"

// A bar along the bottom of its form, in the button-face colour, that shows no panels. While
// its form can be sized by the user and is not maximised, a size grip fills the bottom-right
// corner: counting the anti-diagonals of the corner's GripSize x GripSize pixels outward from
// the corner pixel (0), diagonals 1, 2, 5, 6, 9 and 10 are clBtnShadow and 3, 7 and 11
// clBtnHighlight, so three ridges run across it with their lit side up and to the left. A left
// press on the grip sizes the form from its corner.
class TStatusBar : public TCustomControl {
    KESTAVO_CLASS_INFO
public:
    static constexpr int GripSize = 12;

    explicit TStatusBar(TComponent* AOwner);

    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool value);
    // Whether the grip shows now: SizeGrip on a sizeable form that is not maximised.
    bool SizeGripShown() const;

protected:
    void PaintContent() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    bool FSizeGrip = true;
};
