// Page painting: a tab sheet's own background, and the tab control's page frame below the strip
// in each of the three looks. The frame's top edge is left open under the active tab, so the
// tab and its page read as one piece.
#include "controls/TBYControls/Drawing.h"
#include "controls/TBYControls/TabControl.h"
#include "controls/TBYInfo.h"
#include "platform/graphics/Regions.h"
#include "platform/styles/Themes.h"
#include "platform/toolbars/TBXThemes.h"

// ---------------------------------------------------------------------------------------------
// The tab sheet.

void TTBYTabSheet::PaintContent() {
    const TRect r = ClientRect();
    TCanvas& canvas = Canvas();
    if (!ThemeInfo.NativeStyle) {
        // The plain theme background: a page is not a dock, so it never takes the dock look.
        PaintThemeBackground(canvas, r);
    } else if (VisualStylesEnabled()) {
        DrawThemeParentBackground(this, canvas, &r);
    } else {
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(clBtnFace);
        canvas.FillRect(r);
    }
}

void TTBYTabSheet::HandleThemeChange(TMessage& Message) {
    if (Message.WParam != TSC_VIEWCHANGE) return;
    UpdateThemeInfo(ThemeInfo);
    Repaint();
}

void TTBYTabSheet::HandleEraseBackground(TMessage& Message) {
    // The paint covers the whole client area, so erasing first would only flicker.
    Message.Result = 1;
}

// ---------------------------------------------------------------------------------------------
// The page frame.

namespace {

// The area below the strip while it is shown, else the whole client area.
TRect FrameArea(const TTBYTabControl& control) {
    TRect p = control.ClientRect();
    if (control.TabsShown()) p.Top = control.TabHeight();
    return p;
}

// The exclusions of one frame drawing belong to that drawing: the caller's clipping comes
// back afterwards, so a strip copied to the same canvas later is not cut by the opening.
class TClipRestore {
public:
    explicit TClipRestore(TCanvas& canvas) : FCanvas(canvas) { FHad = canvas.GetClipRgn(FSaved); }
    TClipRestore(const TClipRestore&) = delete;
    TClipRestore& operator=(const TClipRestore&) = delete;
    ~TClipRestore() { FCanvas.SelectClipRgn(FHad ? &FSaved : nullptr); }

private:
    TCanvas& FCanvas;
    TRegion FSaved;
    bool FHad = false;
};

} // namespace

void TTBYTabControl::DrawBody(bool Partial) {
    // A control whose form has never been shown has no device yet; its first paint draws the
    // whole frame anyway.
    if (HasState(csDestroying) || !Canvas().HandleAllocated()) return;
    TClipRestore restore(Canvas());
    if (!ThemeInfo.NativeStyle)
        DrawBodyToolbarTheme(Partial);
    else if (VisualStylesEnabled())
        DrawBodyVisualStyles(Partial);
    else
        DrawBodyClassic(Partial);
}

void TTBYTabControl::DrawBodyVisualStyles(bool Partial) {
    TCanvas& canvas = Canvas();
    HTHEME theme = OpenThemeData(Handle(), "tab");
    const bool opening = TabsWanted() && FActiveRight != 0;
    if (opening) {
        // Only the selected tab's bottom row, at y = TabHeight, lies outside the exclusion:
        // its edge runs one row into the frame.
        canvas.ExcludeClipRect(Rect(FActiveLeft - 1, 0, FActiveRight + 1, FTabHeight));
        DrawThemeBackground(theme, canvas, TABP_TOPTABITEM, TIS_SELECTED,
                            Rect(FActiveLeft - 1, 0, FActiveRight + 1, FTabHeight + 1), nullptr);
    }
    const TRect p = FrameArea(*this);
    if (opening) {
        int x = OpeningLimit();
        if (x > FActiveRight) x = FActiveRight + 2;
        if (x > FActiveLeft)
            canvas.ExcludeClipRect(Rect(FActiveLeft - 1, p.Top - 2, x - 1, p.Top + 1));
    }
    if (Partial) canvas.ExcludeClipRect(Rect(p.Left, p.Top + 2, p.Right, p.Bottom));
    DrawThemeBackground(theme, canvas, TABP_PANE, 1, p, nullptr);
}

void TTBYTabControl::DrawBodyClassic(bool Partial) {
    TCanvas& canvas = Canvas();
    TRect p = FrameArea(*this);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clBtnFace);
    if (Partial) {
        canvas.FillRect(Rect(p.Left, p.Top, p.Right, p.Top + 3));
        canvas.ExcludeClipRect(Rect(p.Left, p.Top + 3, p.Right, p.Bottom));
    } else {
        canvas.FillRect(p);
    }
    if (TabsWanted() && FActiveRight != 0) {
        int x = OpeningLimit();
        if (x > FActiveRight) x = FActiveRight;
        if (x > FActiveLeft)
            canvas.ExcludeClipRect(Rect(FActiveLeft - 1, p.Top - 1, x + 1, p.Top + 2));
    }
    DrawBevelRect(canvas, p, BevelOuter());
    if (!ThemeInfo.SingleBevel) {
        p = InflateRect(p, -1, -1);
        DrawBevelRect(canvas, p, BevelInner());
    }
}

void TTBYTabControl::DrawBodyToolbarTheme(bool Partial) {
    TCanvas& canvas = Canvas();
    canvas.SelectClipRgn(nullptr);
    const bool opening = TabsWanted() && FActiveRight != 0;
    if (opening) {
        // Rows TabHeight and TabHeight + 1 are all that shows: the tab's background runs two
        // rows down into the frame.
        canvas.ExcludeClipRect(Rect(FActiveLeft - 2, 0, FActiveRight + 2, FTabHeight));
        PaintThemeBackground(canvas, Rect(FActiveLeft - 2, 0, FActiveRight + 2, FTabHeight + 2));
    }
    TRect p = FrameArea(*this);
    if (opening) {
        int x = OpeningLimit();
        if (x > FActiveRight) x = FActiveRight;
        if (x > FActiveLeft) canvas.ExcludeClipRect(Rect(FActiveLeft - 2, p.Top - 1, x, p.Top + 2));
    }
    if (Partial) canvas.ExcludeClipRect(Rect(p.Left, p.Top + 3, p.Right, p.Bottom));

    // Without pages the frame area is all there is to see, so it continues the dock; a page
    // covers it otherwise and the plain background matches the page.
    if (FSheets.empty())
        PaintDockBackground(
            canvas, p, EffectiveDockBackground(this, FParentDockBackground, FUseDockBackground));
    else
        PaintThemeBackground(canvas, p);

    if (FThemedFrame && ThemeInfo.ThemePaintsFrames) {
        TTBXItemInfo info;
        InitItemInfo(info, Enabled(), false, true, false, false);
        CurrentTheme()->PaintFrame(canvas, p, info);
    } else {
        DrawBevelRect(canvas, p, BevelOuter());
        if (!ThemeInfo.SingleBevel) DrawBevelRect(canvas, InflateRect(p, -1, -1), BevelInner());
    }
}
