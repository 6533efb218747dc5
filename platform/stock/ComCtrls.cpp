/*
 * A status bar that docks at the bottom of its parent and draws nothing but the size grip.
 * Painting and mouse handling both ask SizeGripShown, so the corner reacts to a press only while
 * the grip is due to be shown.
 */
#include "platform/stock/ComCtrls.h"

#include "platform/windows/Forms.h"

KESTAVO_DEFINE_CLASS(TStatusBar, TCustomControl, [](auto& c) {
    c.Factory();
    c.Enum("Align", &TStatusBar::Align, &TStatusBar::SetAlign);
    c.template Set<TAnchorKind>("Anchors", &TStatusBar::Anchors, &TStatusBar::SetAnchors);
    c.Color("Color", &TStatusBar::Color, &TStatusBar::SetColor);
    c.Object("Constraints", &TStatusBar::Constraints);
    c.Boolean("Enabled", &TStatusBar::Enabled, &TStatusBar::SetEnabled);
    c.Object("Font", &TStatusBar::Font);
    c.String("Hint", &TStatusBar::Hint, &TStatusBar::SetHint);
    c.Boolean("ParentColor", &TStatusBar::ParentColor, &TStatusBar::SetParentColor);
    c.Boolean("ParentFont", &TStatusBar::ParentFont, &TStatusBar::SetParentFont);
    c.Boolean("ShowHint", &TStatusBar::ShowHint, &TStatusBar::SetShowHint);
    c.Boolean("SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip);
    c.Boolean("Visible", &TStatusBar::Visible, &TStatusBar::SetVisible);
    c.template Event<TNotifyEvent>("OnClick", &TStatusBar::SetOnClick);
    c.template Event<TNotifyEvent>("OnDblClick", &TStatusBar::SetOnDblClick);
    c.template Event<TMouseEvent>("OnMouseDown", &TStatusBar::SetOnMouseDown);
    c.template Event<TMouseMoveEvent>("OnMouseMove", &TStatusBar::SetOnMouseMove);
    c.template Event<TMouseEvent>("OnMouseUp", &TStatusBar::SetOnMouseUp);
    c.template Event<TNotifyEvent>("OnResize", &TStatusBar::SetOnResize);
})

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner) {
    SetColor(clBtnFace);
    SetBounds(0, 0, 200, 19);
    SetAlign(alBottom);
}

void TStatusBar::SetSizeGrip(bool value) {
    if (FSizeGrip == value) return;
    FSizeGrip = value;
    Invalidate();
}

bool TStatusBar::SizeGripShown() const {
    // A bar that is not on a form has no grip, and the null check must come before the form is
    // asked for its border and state.
    const TCustomForm* form = GetParentForm(this);
    return FSizeGrip && form && form->BorderStyle() == bsSizeable &&
           form->WindowState() != wsMaximized;
}

void TStatusBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // The corner square in the bar's own coordinates: at 200 x 19 it starts at (188, 7). The base
    // class has run by now, so the test sees any change a mouse handler made. SizeGripShown being
    // true also guarantees that the form passed on is not null.
    const TRect grip = Rect(Width() - GripSize, Height() - GripSize, Width(), Height());
    if (Button == TMouseButton::mbLeft && SizeGripShown() && grip.Contains(Point(X, Y)))
        BeginSizeDrag(GetParentForm(this));
}

void TStatusBar::PaintContent() {
    if (!SizeGripShown()) return;
    TCanvas& canvas = Canvas();
    // The last pixel column and row, from which the diagonals are counted.
    const int right = Width() - 1;
    const int bottom = Height() - 1;
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(psSolid);
    for (int d = 1; d < GripSize; ++d) {
        const int step = d % 4;
        // Every fourth diagonal, here 4 and 8, is left unpainted and separates the ridges.
        if (step == 0) continue;
        canvas.Pen().SetColor(step == 3 ? clBtnHighlight : clBtnShadow);
        // The diagonal from its bottom-left end up to the right edge; LineTo leaves the end
        // point out, so the line runs one pixel past the corner square's edge.
        canvas.MoveTo(right - d, bottom);
        // At 200 x 19, d = 3 runs from (196, 18) towards (200, 14) and paints four pixels, the
        // last at (199, 15).
        canvas.LineTo(right + 1, bottom - d - 1);
    }
}
