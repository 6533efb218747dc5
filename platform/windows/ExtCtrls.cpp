/*
 * Draws panels as nested frames around a filled middle and keeps their children clear of those
 * frames. Setters that alter the frame go through FrameChanged, which lays the children out again
 * and repaints. FrameWidth turns the bevel and border fields into one thickness that the child
 * layout and the partial repaint after a resize rely on, so PaintContent has to use up exactly
 * that many pixels on each side.
 */
#include "platform/windows/ExtCtrls.h"

#include "platform/windows/WindowSystem.h"

void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
    canvas.Pen().SetWidth(1);
    // The lines are drawn at inclusive coordinates, so the exclusive right and bottom edges step
    // in by one here and back out at the end. For a 185 by 41 rectangle at the origin and width 1,
    // the lines run along x = 184 and y = 40, and rect comes back as (1, 1, 184, 40).
    --rect.Bottom;
    --rect.Right;
    for (; width > 0; --width) {
        canvas.Pen().SetColor(topColor);
        canvas.Polyline({{rect.Left, rect.Bottom}, {rect.Left, rect.Top}, {rect.Right, rect.Top}});
        canvas.Pen().SetColor(bottomColor);
        canvas.Polyline(
            {{rect.Right, rect.Top}, {rect.Right, rect.Bottom}, {rect.Left - 1, rect.Bottom}});
        rect = InflateRect(rect, -1, -1);
    }
    ++rect.Bottom;
    ++rect.Right;
}

// ---------------------------------------------------------------------------------------------
// TCustomPanel

KESTAVO_DEFINE_CLASS(TCustomPanel, TCustomControl, [](auto&) {})

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    SetColor(clBtnFace);
    SetBounds(0, 0, 185, 41);
}

void TCustomPanel::SetAlignment(TAlignment value) {
    if (FAlignment == value) return;
    FAlignment = value;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut value) {
    if (FBevelInner == value) return;
    FBevelInner = value;
    FrameChanged();
}

void TCustomPanel::SetBevelOuter(TBevelCut value) {
    if (FBevelOuter == value) return;
    FBevelOuter = value;
    FrameChanged();
}

void TCustomPanel::SetBevelWidth(int value) {
    // Clamping comes before the comparison, so asking for 0 when the width is already 1 causes no
    // new layout or repaint.
    if (value < 1) value = 1;
    if (FBevelWidth == value) return;
    FBevelWidth = value;
    FrameChanged();
}

void TCustomPanel::SetBorderWidth(int value) {
    if (value < 0) value = 0;
    if (FBorderWidth == value) return;
    FBorderWidth = value;
    FrameChanged();
}

void TCustomPanel::FrameChanged() {
    Realign();
    Invalidate();
}

int TCustomPanel::FrameWidth() const {
    int width = FBorderWidth;
    // A bevel takes room for every kind except bvNone, bvSpace included. A border of 2 and two
    // bevels of width 1 give 4.
    if (FBevelOuter != bvNone) width += FBevelWidth;
    if (FBevelInner != bvNone) width += FBevelWidth;
    return width;
}

void TCustomPanel::AdjustClientArea(TRect& Rect) {
    const int frame = FrameWidth();
    Rect = InflateRect(Rect, -frame, -frame);
}

void TCustomPanel::WndProc(TMessage& Message) {
    if (Message.Msg == WM_SIZE) {
        // The bevels lie along the edges, so a new size moves the right and bottom ones; a
        // caption moves to the new centre.
        if (FFullRepaint || !Caption().empty()) {
            Invalidate();
        } else if (const int frame = FrameWidth(); frame > 0 && Showing()) {
            // The old size is marked as well as the new one, or the former bevels would stay
            // behind inside a panel that grew. With a frame of 1, growing from 185 to 200 wide
            // marks x from 183 to 185 and from 198 to 200.
            for (TSize size : {FLastSize, TSize{Width(), Height()}}) {
                const TRect right = Rect(size.cx - frame - 1, 0, size.cx, size.cy);
                const TRect bottom = Rect(0, size.cy - frame - 1, size.cx, size.cy);
                RedrawWindow(Handle(), &right, RDW_INVALIDATE);
                RedrawWindow(Handle(), &bottom, RDW_INVALIDATE);
            }
        }
        FLastSize = TSize{Width(), Height()};
    }
    TCustomControl::WndProc(Message);
}

void TCustomPanel::PaintContent() {
    TCanvas& canvas = Canvas();
    auto colors = [](TBevelCut bevel, TColor& top, TColor& bottom) {
        top = bevel == bvLowered ? clBtnShadow : clBtnHighlight;
        bottom = bevel == bvLowered ? clBtnHighlight : clBtnShadow;
    };
    TRect rect = ClientRect();
    TColor top, bottom;
    if (FBevelOuter != bvNone) {
        colors(FBevelOuter, top, bottom);
        Frame3D(canvas, rect, top, bottom, FBevelWidth);
    }
    Frame3D(canvas, rect, Color(), Color(), FBorderWidth);
    if (FBevelInner != bvNone) {
        colors(FBevelInner, top, bottom);
        Frame3D(canvas, rect, top, bottom, FBevelWidth);
    }
    canvas.Brush().SetColor(Color());
    canvas.Brush().SetStyle(bsSolid);
    canvas.FillRect(rect);
    if (Caption().empty()) return;
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().Assign(*Font());
    const int fontHeight = canvas.TextHeight("W");
    // Shrinks the rectangle to one line of text at mid-height: between 1 and 40 with a font 13
    // pixels high, Top becomes 14 and Bottom 27.
    rect.Top = (rect.Bottom + rect.Top - fontHeight) / 2;
    rect.Bottom = rect.Top + fontHeight;
    // Indexed by the numeric value of FAlignment, so the order must follow that of TAlignment.
    const std::uint32_t alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    canvas.DrawText(Caption(), rect, DT_VCENTER | alignments[FAlignment]);
}

// ---------------------------------------------------------------------------------------------
// TPanel

KESTAVO_DEFINE_CLASS(TPanel, TCustomPanel, [](auto& c) {
    c.Factory();
    c.Enum("Alignment", &TPanel::Alignment, &TPanel::SetAlignment);
    c.Enum("BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner);
    c.Enum("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter);
    c.Integer("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth);
    c.Integer("BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth);
    c.Boolean("DoubleBuffered", &TPanel::DoubleBuffered, &TPanel::SetDoubleBuffered);
    c.Boolean("FullRepaint", &TPanel::FullRepaint, &TPanel::SetFullRepaint);
    c.Boolean("Locked", &TPanel::Locked, &TPanel::SetLocked);
    PublishControlProperties(c);
    PublishWinControlProperties(c);
})

TPanel::TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
