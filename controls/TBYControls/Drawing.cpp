/*
 * Draws bevels and tab outlines in the theme record's colours and paints the background that
 * themed controls share. Controls choose between dock and plain toolbar background: a few small
 * rules settle whether a control follows its parent panel, and the result goes to
 * PaintDockBackground, where the current theme has the last word. Nothing is stored here; colours
 * come from ThemeInfo and the theme from CurrentTheme at each call, so a theme change shows with
 * the next paint.
 */
#include "controls/TBYControls/Drawing.h"

#include "controls/TBYControls/Panel.h"
#include "controls/TBYControls/TabControl.h"

// The first colour is for the left and top edges, the second for the right and bottom. Swapping
// them turns raised into lowered; bvNone and bvSpace give a flat shadow-coloured edge.
void BevelColors(TBevelCut kind, TColor& first, TColor& second) {
    switch (kind) {
    case bvLowered:
        first = ThemeInfo.ShadowColor;
        second = ThemeInfo.LightColor;
        break;
    case bvRaised:
        first = ThemeInfo.LightColor;
        second = ThemeInfo.ShadowColor;
        break;
    case bvNone:
    case bvSpace:
        first = ThemeInfo.ShadowColor;
        second = ThemeInfo.ShadowColor;
        break;
    }
}

bool DrawBevelRect(TCanvas& canvas, TRect r, TBevelCut kind) {
    if (kind == bvNone) return false;
    TColor first = 0;
    TColor second = 0;
    BevelColors(kind, first, second);
    canvas.Pen().SetStyle(psSolid);
    canvas.Brush().SetStyle(bsClear);
    canvas.Pen().SetColor(first);
    // LineTo leaves out its end point. For r = (0, 0, 10, 5) the first colour covers (0, 3) up to
    // (0, 0) and on to (8, 0), the second (9, 0) down to (9, 4) and back to (0, 4).
    canvas.MoveTo(r.Left, r.Bottom - 2);
    canvas.LineTo(r.Left, r.Top);
    canvas.LineTo(r.Right - 1, r.Top);
    // The second colour goes on from the top-right corner, which it therefore takes, and
    // ends one past the bottom-left corner, which it takes too.
    canvas.Pen().SetColor(second);
    canvas.LineTo(r.Right - 1, r.Bottom - 1);
    canvas.LineTo(r.Left - 1, r.Bottom - 1);
    return true;
}

void DrawTabOutline(TCanvas& canvas, TRect r, TBevelCut kind, bool darkRightEdge) {
    TColor first = 0;
    TColor second = 0;
    BevelColors(kind, first, second);
    canvas.Pen().SetStyle(psSolid);
    canvas.Brush().SetStyle(bsClear);
    // Left edge from the row below the rectangle, so the tab joins the page frame under it.
    canvas.Pen().SetColor(first);
    canvas.MoveTo(r.Left, r.Bottom);
    canvas.LineTo(r.Left, r.Top + 2);
    canvas.LineTo(r.Left + 2, r.Top);
    canvas.LineTo(r.Right - 1, r.Top);
    canvas.Pen().SetColor(darkRightEdge ? clBlack : second);
    canvas.MoveTo(r.Right - 1, r.Top + 1);
    canvas.LineTo(r.Right, r.Top + 2);
    // The right edge stands in column r.Right, one past the rectangle, so callers must leave room
    // for it.
    canvas.LineTo(r.Right, r.Bottom);
    if (darkRightEdge) {
        canvas.Pen().SetColor(second);
        canvas.MoveTo(r.Right - 1, r.Bottom);
        // Stops below r.Top + 1, so the black corner pixel drawn there survives.
        canvas.LineTo(r.Right - 1, r.Top + 1);
    }
}

namespace {

bool IsDockAncestor(const TWinControl* control) {
    return dynamic_cast<const TTBYPanel*>(control) || dynamic_cast<const TTBYTabSheet*>(control);
}

} // namespace

// Finds the outermost panel or tab sheet in the unbroken chain of parents and gives its client
// area relative to the starting point. For a control at (8, 8) in a panel at (10, 20) inside an
// outer 300 x 200 panel, passing 8, 8 yields (-18, -28, 282, 172). Without such a parent r stays
// untouched.
bool GetDockRect(const TWinControl* control, TRect& r, int dx, int dy) {
    const TWinControl* parent = control->Parent();
    if (!parent || !IsDockAncestor(parent)) return false;
    if (GetDockRect(parent, r, dx + parent->Left(), dy + parent->Top())) return true;
    r = OffsetRect(parent->ClientRect(), -dx, -dy);
    return true;
}

void InitItemInfo(TTBXItemInfo& info, bool enabled, bool pushed, bool selected, bool hot,
                  bool buttonView) {
    // Resetting first keeps values from an earlier use of the record out of the fields not set
    // below.
    info = TTBXItemInfo{};
    if (buttonView) {
        info.ViewType = TVT_BUTTON;
        info.ItemOptions = 0;
    } else {
        info.ViewType = TVT_NORMALTOOLBAR;
        info.ItemOptions = IO_TOOLBARSTYLE | IO_APPACTIVE;
    }
    info.Enabled = enabled;
    info.Pushed = pushed;
    info.HoverKind = hot ? hkMouseHover : hkNone;
    info.Selected = selected;
}

bool EffectiveDockBackground(const TControl* control, bool parentDockBackground,
                             bool useDockBackground) {
    if (parentDockBackground) {
        if (const auto* panel = dynamic_cast<const TTBYPanel*>(control->Parent()))
            return panel->UseDockBackground();
    }
    return useDockBackground;
}

bool AllowedParentDockBackground(const TControl* control, bool value) {
    return value && dynamic_cast<const TTBYPanel*>(control->Parent()) != nullptr;
}

// An explicit value ends the following of the parent only when it differs from the parent's; a
// parent that is no panel counts as false.
bool KeptParentDockBackground(const TControl* control, bool parentDockBackground, bool value) {
    const auto* panel = dynamic_cast<const TTBYPanel*>(control->Parent());
    const bool parentValue = panel && panel->UseDockBackground();
    return parentDockBackground && value == parentValue;
}

// The rectangle may reach beyond the control: TTBYButton passes its parent's whole area in its own
// coordinates, so the background runs on unbroken.
void PaintDockBackground(TCanvas& canvas, const TRect& r, bool useDockBackground) {
    TTBXTheme* theme = CurrentTheme();
    // The theme's answer comes first: a theme whose dock looks like its toolbars gives every
    // control the plain background, whatever the control asks for.
    if (theme->GetBooleanMetric(TMB_DOCKBACKGROUND) && useDockBackground)
        theme->PaintDock(canvas, r, r, dpBottom);
    else
        PaintThemeBackground(canvas, r);
}

void PaintThemeBackground(TCanvas& canvas, const TRect& r) {
    TTBXTheme* theme = CurrentTheme();
    theme->PaintBackground(canvas, r, r, r, theme->GetViewColor(TVT_NORMALTOOLBAR), false,
                           TVT_NORMALTOOLBAR);
}
