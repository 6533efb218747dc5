// The themed panel: its settings, its messages and the group-frame look. The progress
// indicator is in PanelProgress.cpp.
#include "controls/TBYControls/Panel.h"

#include "controls/TBYControls/Drawing.h"
#include "controls/TBYInfo.h"
#include "platform/styles/Themes.h"
#include "platform/toolbars/TBXThemes.h"

KESTAVO_DEFINE_CLASS(TTBYPanel, TCustomPanel, [](auto& c) {
    c.Factory();
    // No stored defaults: a form description carries all seven, in this order.
    c.Boolean("SolidBackground", &TTBYPanel::SolidBackground, &TTBYPanel::SetSolidBackground);
    c.Boolean("UseDockBackground", &TTBYPanel::UseDockBackground, &TTBYPanel::SetUseDockBackground);
    c.Boolean("ParentDockBackground", &TTBYPanel::ParentDockBackground,
              &TTBYPanel::SetParentDockBackground);
    c.Boolean("ThemedFrame", &TTBYPanel::ThemedFrame, &TTBYPanel::SetThemedFrame);
    c.Integer("ProgressMax", &TTBYPanel::ProgressMax, &TTBYPanel::SetProgressMax);
    c.Integer("ProgressPos", &TTBYPanel::ProgressPos, &TTBYPanel::SetProgressPos);
    c.Enum("ProgressMode", &TTBYPanel::ProgressMode, &TTBYPanel::SetProgressMode);
    c.Enum("Alignment", &TTBYPanel::Alignment, &TTBYPanel::SetAlignment);
    c.Enum("BevelInner", &TTBYPanel::BevelInner, &TTBYPanel::SetBevelInner);
    c.Enum("BevelOuter", &TTBYPanel::BevelOuter, &TTBYPanel::SetBevelOuter);
    c.Boolean("FullRepaint", &TTBYPanel::FullRepaint, &TTBYPanel::SetFullRepaint);
    c.Boolean("Locked", &TTBYPanel::Locked, &TTBYPanel::SetLocked);
    PublishControlProperties(c);
    PublishWinControlProperties(c);
})

TTBYPanel::TTBYPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
    InitializeTBYInfo();
    // Every paint covers the whole client area, and the progress bar draws straight onto the
    // window between paints; a buffer would only hide that.
    SetDoubleBuffered(false);
    AddThemeNotification(this);
}

TTBYPanel::~TTBYPanel() {
    DestroyWindowAndChildren();
    RemoveThemeNotification(this);
}

// ---------------------------------------------------------------------------------------------
// Settings.

void TTBYPanel::SetUseDockBackground(bool value) {
    FParentDockBackground = KeptParentDockBackground(this, FParentDockBackground, value);
    FUseDockBackground = value;
    RedrawWithChildren();
}

void TTBYPanel::SetParentDockBackground(bool value) {
    FParentDockBackground = AllowedParentDockBackground(this, value);
    RedrawWithChildren();
}

void TTBYPanel::SetThemedFrame(bool value) {
    FThemedFrame = value;
    Invalidate();
}

void TTBYPanel::RedrawWithChildren() {
    RedrawWindow(Handle(), nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// ---------------------------------------------------------------------------------------------
// Messages.

void TTBYPanel::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_ENABLEDCHANGED:
        HandleEnabledChanged(Message);
        break;
    case TBM_THEMECHANGE:
        HandleThemeChange(Message);
        break;
    case WM_ERASEBKGND:
        HandleEraseBackground(Message);
        break;
    default:
        TCustomPanel::WndProc(Message);
    }
}

void TTBYPanel::HandleEnabledChanged(TMessage&) {
    // The notice stops here: the base would disable the panel's own window and take the
    // focus away, which would lock out the children that a negative Tag keeps enabled.
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* child = Controls(i);
        if (child->Tag() >= 0) child->SetEnabled(Enabled());
    }
    RedrawWithChildren();
}

void TTBYPanel::HandleThemeChange(TMessage& Message) {
    if (Message.WParam != TSC_VIEWCHANGE) return;
    UpdateThemeInfo(ThemeInfo);
    Repaint();
}

void TTBYPanel::HandleEraseBackground(TMessage& Message) {
    // Under visual styles the group box's open inside shows what the erase paints; the other
    // paths cover the whole client area themselves.
    if (ThemeInfo.NativeStyle && VisualStylesEnabled())
        TCustomPanel::WndProc(Message);
    else
        Message.Result = 1;
}

void TTBYPanel::HandleResize() {
    if (OnResize()) OnResize()(this);
    Repaint();
}

void TTBYPanel::AdjustClientArea(TRect& Rect) {
    if (!Caption().empty() && FProgressMode == prNone) {
        TCanvas& canvas = Canvas();
        canvas.Font().Assign(*Font());
        Rect.Top += canvas.TextHeight("0");
    }
    Rect = InflateRect(Rect, -2, -2);
    if (BevelInner() != bvNone) Rect = InflateRect(Rect, -1, -1);
}

// ---------------------------------------------------------------------------------------------
// Painting.

void TTBYPanel::PaintContent() {
    if (FProgressMode == prNone)
        DrawPanel();
    else
        DrawProgress(true);
}

void TTBYPanel::DrawPanel() {
    TCanvas& canvas = Canvas();
    TRect r = ClientRect();
    canvas.Font().Assign(*Font());
    if (FSolidBackground) {
        canvas.Brush().SetColor(Color());
        canvas.Brush().SetStyle(bsSolid);
        canvas.FillRect(r);
        return;
    }

    const bool styles = ThemeInfo.NativeStyle && VisualStylesEnabled();
    const bool themedStyles = styles && FThemedFrame;
    HTHEME groupBox = nullptr;
    const int groupState = Enabled() ? GBS_NORMAL : GBS_DISABLED;
    if (styles) {
        // clBtnFace is what the background erase has just painted.
        if (Color() != clBtnFace) {
            canvas.Brush().SetColor(Color());
            canvas.Brush().SetStyle(bsSolid);
            canvas.FillRect(r);
        }
        groupBox = OpenThemeData(Handle(), "button");
    } else if (ThemeInfo.NativeStyle) {
        canvas.Brush().SetColor(Color());
        canvas.Brush().SetStyle(bsSolid);
        canvas.FillRect(r);
    } else {
        // The dock rectangle lines the background up with the outermost themed ancestor's.
        TRect d = r;
        GetDockRect(this, d, Left(), Top());
        if (FParentDockBackground) {
            if (const auto* parentPanel = dynamic_cast<const TTBYPanel*>(Parent()))
                FUseDockBackground = parentPanel->UseDockBackground();
        }
        PaintDockBackground(canvas, d, FUseDockBackground);
    }

    if (!Caption().empty()) {
        const TSize extent = canvas.TextExtent(Caption());
        const TRect c = Rect(8, 0, extent.cx + 16, extent.cy);
        if (themedStyles) {
            DrawThemeText(groupBox, canvas, BP_GROUPBOX, groupState, Caption(), DT_CENTER, 0, c);
        } else {
            canvas.Brush().SetStyle(bsClear);
            TRect textRect = c;
            if (Enabled()) {
                canvas.Font().SetColor(ThemeInfo.TextColor);
                canvas.DrawText(Caption(), textRect, DT_CENTER);
            } else {
                // An embossed caption: the light copy up and left, the shadow in place on it.
                canvas.Font().SetColor(ThemeInfo.LightColor);
                textRect = OffsetRect(c, -1, -1);
                canvas.DrawText(Caption(), textRect, DT_CENTER);
                canvas.Font().SetColor(ThemeInfo.ShadowColor);
                textRect = c;
                canvas.DrawText(Caption(), textRect, DT_CENTER);
            }
        }
        // The frame line runs through the middle of the caption's line and must not cross it.
        canvas.ExcludeClipRect(c);
        r.Top += extent.cy / 2;
    }

    if (themedStyles) {
        DrawThemeBackground(groupBox, canvas, BP_GROUPBOX, groupState, r, nullptr);
    } else if (FThemedFrame && ThemeInfo.ThemePaintsFrames) {
        TTBXItemInfo info;
        InitItemInfo(info, Enabled(), true, false, true, false);
        CurrentTheme()->PaintFrame(canvas, r, info);
    } else {
        DrawBevelRect(canvas, r, BevelOuter());
        if (!ThemeInfo.SingleBevel) DrawBevelRect(canvas, InflateRect(r, -1, -1), BevelInner());
    }
}
