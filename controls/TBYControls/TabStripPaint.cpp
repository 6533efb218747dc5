// The tab strip's painting: the two off-screen bitmaps, the pass that lays out and paints the
// whole strip, one tab in each of the three looks, and the strip buttons.
//
// The strip is composed in ComposeBitmap and reaches the screen in one copy per pass, so a
// half-drawn strip is never seen. The background, which on the toolbar-theme path may be a
// dock background running on across nested panels, is painted into BackgroundCache only when
// the bitmaps are built; everything else restores it by plain copies.
#include <memory>

#include "controls/TBYButtons.h"
#include "controls/TBYControls/Drawing.h"
#include "controls/TBYControls/Panel.h"
#include "controls/TBYControls/TabControl.h"
#include "controls/TBYInfo.h"
#include "platform/styles/Themes.h"
#include "platform/toolbars/TBXThemes.h"

namespace {

// A page has an image only for an index inside the list; any other index takes no room.
bool HasImage(const TCustomImageList* images, const TTBYTabSheet* sheet) {
    return images && sheet->ImageIndex() >= 0 && sheet->ImageIndex() < images->Count();
}

TRect ShrinkRect(const TRect& r, int dx, int dy) {
    return Rect(r.Left + dx, r.Top + dy, r.Right - dx, r.Bottom - dy);
}

// The control's canvas when it has a device to copy to; a control whose form has never been
// shown has none, and the composed strip simply waits for the first paint.
TCanvas* ScreenCanvas(TTBYTabControl& control) {
    TCanvas& canvas = control.Canvas();
    return canvas.HandleAllocated() ? &canvas : nullptr;
}

} // namespace

void TTBYTabControl::PaintContent() {
    // A control that follows its panel picks up a changed dock-background setting here; the
    // freed cache makes PrepareBitmaps paint the background afresh.
    if (FParentDockBackground) {
        if (const auto* panel = dynamic_cast<const TTBYPanel*>(Parent());
            panel && panel->UseDockBackground() != FUseDockBackground) {
            FUseDockBackground = panel->UseDockBackground();
            FBackgroundCache.reset();
        }
    }
    PrepareBitmaps();
    DrawTabs();
    DrawBody(false);
}

void TTBYTabControl::PrepareBitmaps() {
    if (FBackgroundCache && FBackgroundCache->Width() == Width() &&
        FBackgroundCache->Height() == FTabHeight)
        return;
    FBackgroundCache.reset();
    FComposeBitmap.reset();

    // A cache that cannot be built or filled is simply absent: the strip then keeps its
    // layout state but is not painted, and the next call tries again.
    try {
        FBackgroundCache = std::make_unique<TBitmap>(Width(), FTabHeight);
        TCanvas& canvas = FBackgroundCache->Canvas();
        TRect r = Rect(0, 0, Width(), FTabHeight);
        if (ThemeInfo.NativeStyle) {
            canvas.Brush().SetStyle(bsSolid);
            canvas.Brush().SetColor(clBtnFace);
            canvas.FillRect(r);
        } else {
            const auto* panel = dynamic_cast<const TTBYPanel*>(Parent());
            if (FParentDockBackground && panel) FUseDockBackground = panel->UseDockBackground();
            GetDockRect(this, r, Left(), Top());
            PaintDockBackground(canvas, r, FUseDockBackground);
        }
    } catch (...) {
        FBackgroundCache.reset();
    }
    try {
        FComposeBitmap = std::make_unique<TBitmap>(Width(), FTabHeight);
    } catch (...) {
        FBackgroundCache.reset();
        FComposeBitmap.reset();
    }
}

void TTBYTabControl::DrawTabs() {
    if (!FTabsShown || HasState(csDestroying)) return;
    LayoutTabButtons();

    // Without both bitmaps the pass still works out the layout state, which hit tests and
    // scrolling read, but paints and copies nothing.
    const bool painting = FBackgroundCache && FComposeBitmap;
    TRect strip = ClientRect();
    strip.Bottom = strip.Top + FTabHeight;
    TCanvas* compose = painting ? &FComposeBitmap->Canvas() : nullptr;
    if (painting) {
        compose->Font().Assign(*Font());
        compose->CopyRect(strip, FBackgroundCache->Canvas(), strip);
    }

    int firstIndex = 0;
    for (int i = 0; i < static_cast<int>(FSheets.size()); ++i)
        if (FSheets[i] == FFirstTab) firstIndex = i;
    const int firstVisible = FirstVisibleIndex();
    FButtonLeft.Enabled = firstVisible >= 0 && firstVisible < firstIndex;
    FButtonClose.Enabled = !FSheets.empty() && FActiveTab && FActiveTab->Owner() == this;

    // Measured against the buttons as the previous pass left them; this pass decides their
    // visibility for the next one.
    const int availableRight = AvailableRightEnd();
    for (TTBYTabSheet* sheet : FSheets) sheet->FTabShowing = false;

    bool overflow = false;
    bool activeFound = false;
    TRect activeRect;
    WalkTabs([&](const TTBYTabPlace& place) {
        if (availableRight > 0 && place.Rect.Right > availableRight)
            overflow = true;
        else
            place.Sheet->FTabShowing = true;
        // The active tab goes last, over its neighbours.
        if (place.Sheet == FActiveTab) {
            activeFound = true;
            activeRect = place.Rect;
        } else if (painting) {
            PaintTab(compose, place.Rect, place.Sheet);
        }
        return true;
    });
    if (activeFound) {
        FActiveLeft = activeRect.Left;
        FActiveRight = activeRect.Right;
        if (painting) PaintTab(compose, activeRect, FActiveTab);
    } else {
        FActiveLeft = 0;
        FActiveRight = 0;
    }

    FButtonRight.Enabled = overflow;
    FButtonLeft.Visible = FButtonLeft.Enabled || FButtonRight.Enabled;
    FButtonRight.Visible = FButtonLeft.Visible;

    if (!painting) return;
    DrawTabButtons(false, nullptr);
    const TRect all = Rect(0, 0, FComposeBitmap->Width(), FComposeBitmap->Height());
    if (TCanvas* screen = ScreenCanvas(*this)) screen->CopyRect(all, *compose, all);
}

void TTBYTabControl::PaintTab(TCanvas* Canvas, TRect Rect, TTBYTabSheet* Sheet) {
    if (!Canvas) return;
    TCanvas& canvas = *Canvas;
    const bool active = Sheet == FActiveTab;
    const bool hot = Sheet == FHotTab;
    const bool image = HasImage(FImages, Sheet);
    const std::string& caption = Sheet->TabCaption();
    const int l = Rect.Left;
    const int t = Rect.Top;
    const int r = Rect.Right;
    const int b = Rect.Bottom;

    // The image stands at the text rectangle's top-left corner and pushes the caption right.
    auto drawImage = [&](TRect& text) {
        if (!image) return;
        PaintGlyph(canvas, text.TopLeft(), gsUp, FImages, Sheet->ImageIndex());
        text.Left += FImages->Width();
    };
    auto prepareText = [&](TColor color) {
        canvas.Font().SetColor(color);
        canvas.Pen().SetStyle(psSolid);
        canvas.Brush().SetStyle(bsClear);
    };

    if (ThemeInfo.NativeStyle && VisualStylesEnabled()) {
        TRect tab;
        int part;
        int state;
        if (active) {
            tab = ::Rect(l - 2, t, r + 2, b + 2);
            part = TABP_TOPTABITEM;
            state = TIS_SELECTED;
        } else {
            tab = ::Rect(l, t + 2, r, b);
            part = TABP_TABITEM;
            state = hot ? TIS_HOT : TIS_NORMAL;
        }
        if (!Sheet->Enabled()) state = TIS_DISABLED;
        HTHEME theme = OpenThemeData(Handle(), "tab");
        DrawThemeBackground(theme, canvas, part, state, tab, nullptr);
        TRect text = ::Rect(tab.Left, tab.Top + 4, tab.Right, tab.Bottom - 4);
        drawImage(text);
        DrawThemeText(theme, canvas, part, state, caption, DT_CENTER, 0, text);
        return;
    }

    if (ThemeInfo.NativeStyle) {
        TRect tab = active ? ::Rect(l - 2, t, r + 1, b + 2) : ::Rect(l, t + 2, r - 1, b);
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(clBtnFace);
        canvas.FillRect(tab);
        const TBevelCut outer = BevelOuter();
        const TBevelCut inner = BevelInner();
        DrawTabOutline(canvas, tab, outer, outer == bvRaised && inner == bvNone);
        tab.Left += 1;
        tab.Top += 1;
        tab.Right -= 1;
        if (inner != bvNone) DrawTabOutline(canvas, tab, inner, false);
        TRect text = ShrinkRect(tab, 3, 3);
        prepareText(hot && !active ? ThemeInfo.AccentColor : ThemeInfo.TextColor);
        text.Top += DivTrunc(text.Bottom - text.Top - canvas.TextHeight("0"), 2);
        if (active) text.Top -= 1;
        drawImage(text);
        canvas.DrawText(caption, text, DT_CENTER);
        return;
    }

    TTBXTheme* theme = CurrentTheme();
    TTBXItemInfo info;
    if (!active) {
        // Inactive tabs are captions on the strip background, parted by separators.
        if (FBackgroundCache) canvas.CopyRect(Rect, FBackgroundCache->Canvas(), Rect);
        TRect text = ::Rect(l + 4, t + 3, r - 4, b - 3);
        prepareText(hot ? ThemeInfo.AccentColor : ThemeInfo.TextColor);
        text.Top += DivTrunc(text.Bottom - text.Top - canvas.TextHeight("0"), 2);
        drawImage(text);
        canvas.DrawText(caption, text, DT_CENTER);
        InitItemInfo(info, true, true, false, false, false);
        theme->PaintSeparator(canvas, ::Rect(0, 2, 2 * (r - 2), FTabHeight - 2), info, false,
                              false);
        return;
    }

    // The active tab starts 3 pixels left of its place, over the separator of the tab before.
    const TRect face = ::Rect(l - 3, t, r, b);
    PaintThemeBackground(canvas, face);
    if (FThemedFrame && ThemeInfo.ThemePaintsFrames) {
        InitItemInfo(info, Enabled(), false, true, false, false);
        theme->PaintFrame(canvas, ::Rect(l - 3, t, r, b + 2), info);
    } else {
        const TBevelCut outer = BevelOuter();
        const TBevelCut inner = BevelInner();
        TColor first;
        TColor second;
        canvas.Pen().SetStyle(psSolid);
        if (!(outer == bvNone && inner != bvNone)) {
            BevelColors(outer, first, second);
            canvas.Pen().SetColor(first);
            canvas.MoveTo(l - 3, b);
            canvas.LineTo(l - 3, t);
            canvas.LineTo(r, t);
            canvas.Pen().SetColor(second);
            canvas.LineTo(r, b);
        }
        if (inner != bvNone) {
            BevelColors(inner, first, second);
            canvas.Pen().SetColor(first);
            canvas.MoveTo(l - 2, b);
            canvas.LineTo(l - 2, t + 1);
            canvas.LineTo(r - 1, t + 1);
            canvas.Pen().SetColor(second);
            canvas.LineTo(r - 1, b);
        }
    }
    TRect text = ::Rect(l + 1, t + 3, r - 4, b - 3);
    prepareText(ThemeInfo.TextColor);
    text.Top += DivTrunc(text.Bottom - text.Top - canvas.TextHeight("0"), 2) - 1;
    drawImage(text);
    canvas.DrawText(caption, text, DT_CENTER);
}

void TTBYTabControl::DrawTabButtons(bool ToScreen, const TRect* Clip) {
    if (!FTabsShown || !FBackgroundCache || !FComposeBitmap) return;
    TRect area = Rect(0, 0, Width(), FTabHeight);
    if (FButtonLeft.Visible)
        area.Left = FButtonLeft.Rect.Left - 2;
    else if (FButtonClose.Visible)
        area.Left = FButtonClose.Rect.Left - 2;
    else
        return;
    // A repainted tab that ends left of the buttons cannot have reached into their area.
    if (Clip && Clip->Right < area.Left) return;

    TCanvas& compose = FComposeBitmap->Canvas();
    compose.CopyRect(area, FBackgroundCache->Canvas(), area);
    DrawTabButton(FButtonClose, false);
    DrawTabButton(FButtonLeft, false);
    DrawTabButton(FButtonRight, false);
    if (!ToScreen) return;
    if (Clip) area.Right = Clip->Right;
    if (TCanvas* screen = ScreenCanvas(*this)) screen->CopyRect(area, compose, area);
}

void TTBYTabControl::DrawTabButton(TTBYTabButton Button, bool ToScreen) {
    if (!FTabsShown || !Button.Visible || !FComposeBitmap) return;
    TCanvas& canvas = FComposeBitmap->Canvas();
    TTBXItemInfo info;
    InitItemInfo(info, Button.Enabled, Button.Pressed, false, Button.Hot, true);
    TTBXTheme* theme = CurrentTheme();
    const TRect& r = Button.Rect;
    theme->PaintButton(canvas, r, info);

    // The image index is not checked against the list: the theme draws nothing for one that
    // is out of range, and the button still shows no caption.
    if (FImages && Button.ImageIndex >= 0) {
        const TRect imageRect = ShrinkRect(r, DivTrunc(r.Width() - FImages->Width(), 2),
                                           DivTrunc(r.Height() - FImages->Height(), 2));
        theme->PaintImage(canvas, imageRect, info, FImages, Button.ImageIndex);
    } else {
        canvas.Font().Assign(*Font());
        canvas.Pen().SetStyle(psSolid);
        canvas.Brush().SetStyle(bsClear);
        // Every caption starts at the left edge of an "X"-sized box centred in the button.
        const TSize x = canvas.TextExtent("X");
        TRect text = ShrinkRect(r, DivTrunc(r.Width() - x.cx, 2), DivTrunc(r.Height() - x.cy, 2));
        if (Button.Enabled) {
            canvas.Font().SetColor(ThemeInfo.TextColor);
            canvas.DrawText(Button.Caption, text, 0);
        } else {
            TRect light = Rect(text.Left - 1, text.Top - 1, text.Right, text.Bottom);
            canvas.Font().SetColor(ThemeInfo.LightColor);
            canvas.DrawText(Button.Caption, light, 0);
            canvas.Font().SetColor(ThemeInfo.ShadowColor);
            canvas.DrawText(Button.Caption, text, 0);
        }
    }
    if (!ToScreen) return;
    if (TCanvas* screen = ScreenCanvas(*this)) screen->CopyRect(r, canvas, r);
}
