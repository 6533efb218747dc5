// "Default": the classic flat toolbar in system colours. Idle items are flat on the toolbar,
// a hot item is raised by a one-pixel edge, a pushed or open one is sunken, and menus
// highlight their entries in clHighlight. While the engine draws with visual styles, button
// faces come from the visual-styles service and docks get a soft gradient of their own.
#include "platform/styles/Themes.h"
#include "platform/toolbars/TBXThemesInternal.h"

namespace {

class TTBXDefaultTheme : public TTBXTheme {
public:
    using TTBXTheme::TTBXTheme;

    TColor GetViewColor(int viewType) override {
        return ColorToRGB(IsPopupView(viewType) ? clMenu : clBtnFace);
    }

    void PaintBackground(TCanvas& canvas, const TRect&, const TRect& rect, const TRect& clipRect,
                         TColor color, bool transparent, int viewType) override {
        // A plain colour has no decoration to draw over what is there.
        if (transparent) return;
        const TColor c = color == clNone || color == clDefault ? GetViewColor(viewType) : color;
        FillSolidRect(canvas, IntersectRect(rect, clipRect), c);
    }

    void PaintButton(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info) override {
        if (IsPopupView(info.ViewType)) return PaintMenuItem(canvas, rect, info);
        TClipScope clip(canvas, rect);
        if (TBXUsingVisualStyles()) {
            if (HTHEME theme = OpenThemeData(0, "button")) {
                const int state = StyledButtonState(info);
                if (state) DrawThemeBackground(theme, canvas, BP_PUSHBUTTON, state, rect, nullptr);
                return;
            }
        }
        TRect r = rect;
        if (info.ViewType == TVT_BUTTON) {
            const bool down = info.Pushed || info.Selected;
            DrawFrameControl(canvas, r, DFC_BUTTON,
                             DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0u) |
                                 (info.Enabled ? 0u : DFCS_INACTIVE));
            return;
        }
        if (info.Pushed || info.IsPopupParent || info.Selected) {
            if (info.Selected && !info.Pushed && !IsHot(info))
                // A checked item shows a lighter face inside its sunken edge.
                FillSolidRect(canvas, InflateRect(rect, -1, -1),
                              Blend(clBtnFace, clBtnHighlight, 50));
            DrawEdge(canvas, r, BDR_SUNKENOUTER, BF_RECT);
        } else if (info.Enabled && IsHot(info)) {
            DrawEdge(canvas, r, BDR_RAISEDINNER, BF_RECT);
        }
    }

    void PaintCaption(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info,
                      const std::string& caption, std::uint32_t format, bool rotated) override {
        const TColor fontColor = canvas.Font().Color();
        if (fontColor != clNone) {
            PaintCaptionText(canvas, rect, caption, format, rotated, fontColor);
            return;
        }
        const bool styled = TBXUsingVisualStyles();
        if (!info.Enabled) {
            if (styled || IsPopupView(info.ViewType)) {
                PaintCaptionText(canvas, rect, caption, format, rotated, clGrayText);
            } else {
                // Classic disabled text: a light copy one pixel down and right under the shadow.
                PaintCaptionText(canvas, rect, caption, format, rotated, clBtnHighlight, {1, 1});
                PaintCaptionText(canvas, rect, caption, format, rotated, clBtnShadow);
            }
            return;
        }
        TColor color = clBtnText;
        if (IsPopupView(info.ViewType))
            color = IsHot(info) && !styled ? clHighlightText : clMenuText;
        PaintCaptionText(canvas, rect, caption, format, rotated, color);
    }

    void PaintDock(TCanvas& canvas, const TRect& clientRect, const TRect& dockRect,
                   int position) override {
        if (!TBXUsingVisualStyles()) {
            FillSolidRect(canvas, clientRect, clBtnFace);
            return;
        }
        const bool across = position == dpTop || position == dpBottom;
        FillGradientRect(canvas, clientRect, dockRect, Blend(clWindow, clBtnFace, 60), clBtnFace,
                         across);
    }

    void PaintFrame(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info) override {
        TClipScope clip(canvas, rect);
        TRect r = rect;
        if (TBXUsingVisualStyles() || info.Selected)
            FrameSolidRect(canvas, rect, clBtnShadow);
        else if (info.Pushed)
            DrawEdge(canvas, r, BDR_SUNKENOUTER, BF_RECT);
        else
            DrawEdge(canvas, r, BDR_RAISEDINNER, BF_RECT);
    }

    void PaintImage(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info,
                    const TCustomImageList* imageList, int imageIndex) override {
        PaintItemImage(canvas, rect, info, imageList, imageIndex);
    }

    void PaintSeparator(TCanvas& canvas, const TRect& rect, const TTBXItemInfo&, bool horizontal,
                        bool lineSeparator) override {
        PaintEtchedLine(canvas, rect, horizontal, lineSeparator ? 0 : 2, clBtnShadow,
                        clBtnHighlight);
    }

    void PaintMenuItem(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info) override {
        if (!IsHot(info)) return;
        TClipScope clip(canvas, rect);
        if (TBXUsingVisualStyles()) {
            FillSolidRect(canvas, InflateRect(rect, -1, -1), Blend(clHighlight, clWindow, 20));
            FrameRoundRect(canvas, rect, Blend(clHighlight, clWindow, 60));
        } else {
            FillSolidRect(canvas, rect, clHighlight);
        }
    }

    void PaintPopupFrame(TCanvas& canvas, const TRect& rect) override {
        TClipScope clip(canvas, rect);
        if (TBXUsingVisualStyles()) {
            FrameSolidRect(canvas, rect, clBtnShadow);
            FrameSolidRect(canvas, InflateRect(rect, -1, -1), clMenu);
        } else {
            TRect r = rect;
            DrawEdge(canvas, r, EDGE_RAISED, BF_RECT);
        }
    }

    bool GetBooleanMetric(int index) override {
        // The dock has a look of its own only while the gradient of the styled look is on.
        return index == TMB_DOCKBACKGROUND && TBXUsingVisualStyles();
    }

    int GetIntegerMetric(int index) override {
        switch (index) {
        case TMI_POPUPFRAME:
            return 2;
        case TMI_SEPARATORSIZE:
            return 6;
        case TMI_ITEMMARGIN:
            return 3;
        case TMI_MENUITEMMARGIN:
            return 6;
        default:
            return 0;
        }
    }

private:
    // The push-button state of the styled look; 0 for an idle toolbar item, which stays flat.
    static int StyledButtonState(const TTBXItemInfo& info) {
        const bool button = info.ViewType == TVT_BUTTON;
        if (!info.Enabled) return button ? PBS_DISABLED : (info.Selected ? PBS_PRESSED : 0);
        if (info.Pushed || info.IsPopupParent || info.Selected) return PBS_PRESSED;
        if (IsHot(info)) return PBS_HOT;
        return button ? PBS_NORMAL : 0;
    }
};

} // namespace

std::unique_ptr<TTBXTheme> CreateDefaultTheme(const std::string& name) {
    return std::make_unique<TTBXDefaultTheme>(name);
}
