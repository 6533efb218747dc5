// "Aluminum": brushed metal. Backgrounds are grey gradients with fine horizontal streaks that
// line up across pieces painted separately; hot and pushed items are rounded metal plates with
// a grey rim; frames are a grey rim with a bevel of light metal inside. Its colours are black
// text, light metal $C7C7C7 and shadow $9F9F9F, whatever the system colours are.
#include "platform/toolbars/TBXThemesInternal.h"

namespace {

constexpr TColor Text = 0x000000;
constexpr TColor Light = 0xC7C7C7;
constexpr TColor Shadow = 0x9F9F9F;
constexpr TColor Shine = 0xEFEFEF;   // the lit edge of a bevel
constexpr TColor DarkRim = 0x7F7F7F; // the rim of a pressed plate and of a menu
constexpr TColor ToolbarFace = 0xDADADA;
constexpr TColor PopupFace = 0xF0F0F0;
constexpr TColor DockFace = 0xCFCFCF;

// The brushed texture: a gradient from a little lighter to a little darker than the base over
// the whole area, every third row a streak lighter and every seventh a shade darker, counted
// from the area's top so that pieces of one area match.
TColor MetalRow(TColor base, const TRect& area, int y) {
    const int steps = std::max(area.Height() - 1, 1);
    const int step = std::clamp(y - area.Top, 0, steps);
    TColor c = MixColor(Lighten(base, 24), Lighten(base, -16), step, steps);
    const int row = ((y - area.Top) % 21 + 21) % 21;
    if (row % 3 == 0) c = Lighten(c, 6);
    if (row % 7 == 3) c = Lighten(c, -5);
    return c;
}

bool IsStreak(const TRect& area, int y) {
    return ((y - area.Top) % 3 + 3) % 3 == 0;
}

void PaintMetal(TCanvas& canvas, const TRect& area, const TRect& rect, TColor base,
                bool streaksOnly) {
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        if (streaksOnly && !IsStreak(area, y)) continue;
        FillSolidRect(canvas, Rect(rect.Left, y, rect.Right, y + 1), MetalRow(base, area, y));
    }
}

// A rounded plate: a gradient face inside a rim without corner pixels.
void PaintPlate(TCanvas& canvas, const TRect& r, TColor top, TColor bottom, TColor rim) {
    const TRect face = InflateRect(r, -1, -1);
    FillGradientRect(canvas, face, face, top, bottom, true);
    FrameRoundRect(canvas, r, rim);
}

class TTBXAluminumTheme : public TTBXTheme {
public:
    using TTBXTheme::TTBXTheme;

    TColor GetViewColor(int viewType) override {
        if (IsPopupView(viewType)) return PopupFace;
        if (viewType & VT_DOCK) return DockFace;
        return ToolbarFace;
    }

    void PaintBackground(TCanvas& canvas, const TRect& areaRect, const TRect& rect,
                         const TRect& clipRect, TColor color, bool transparent,
                         int viewType) override {
        const TColor base =
            color == clNone || color == clDefault ? GetViewColor(viewType) : ColorToRGB(color);
        const TRect r = IntersectRect(rect, clipRect);
        if (r.IsEmpty()) return;
        // Menus are plain light metal; the brushing belongs to bars and panels.
        if (IsPopupView(viewType)) {
            if (!transparent) FillSolidRect(canvas, r, base);
            return;
        }
        PaintMetal(canvas, areaRect, r, base, transparent);
    }

    void PaintButton(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info) override {
        if (IsPopupView(info.ViewType)) return PaintMenuItem(canvas, rect, info);
        TClipScope clip(canvas, rect);
        const bool hot = IsHot(info) && info.Enabled;
        const bool down = info.Pushed || info.IsPopupParent;
        if (info.ViewType == TVT_MENUBAR && down) {
            // An open title joins its menu: the menu's face under a plain rim.
            FillSolidRect(canvas, InflateRect(rect, -1, -1), PopupFace);
            FrameRoundRect(canvas, rect, Shadow);
        } else if (down || (info.Selected && hot)) {
            PaintPlate(canvas, rect, 0xB8B8B8, 0xDADADA, DarkRim);
        } else if (info.Selected) {
            PaintPlate(canvas, rect, 0xD0D0D0, 0xE4E4E4, Shadow);
        } else if (hot) {
            PaintPlate(canvas, rect, 0xF4F4F4, 0xD0D0D0, Shadow);
            FillSolidRect(canvas, Rect(rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Top + 2),
                          0xFFFFFF);
        } else if (info.ViewType == TVT_BUTTON) {
            // A push button is a plate even at rest; a disabled one is flat.
            if (info.Enabled)
                PaintPlate(canvas, rect, PopupFace, DockFace, Shadow);
            else
                PaintPlate(canvas, rect, 0xDEDEDE, 0xDEDEDE, Light);
        }
    }

    void PaintCaption(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info,
                      const std::string& caption, std::uint32_t format, bool rotated) override {
        const TColor fontColor = canvas.Font().Color();
        const TColor color = fontColor != clNone ? fontColor : info.Enabled ? Text : Shadow;
        PaintCaptionText(canvas, rect, caption, format, rotated, color);
    }

    void PaintDock(TCanvas& canvas, const TRect& clientRect, const TRect& dockRect,
                   int position) override {
        if (clientRect.IsEmpty()) return;
        TClipScope clip(canvas, clientRect);
        PaintMetal(canvas, dockRect, clientRect, DockFace, false);
        // The dock's own edges: lit where it meets the window above or left, shaded opposite.
        const TRect& d = dockRect;
        if (position == dpTop || position == dpBottom) {
            FillSolidRect(canvas, Rect(d.Left, d.Top, d.Right, d.Top + 1), Shine);
            FillSolidRect(canvas, Rect(d.Left, d.Bottom - 1, d.Right, d.Bottom), Shadow);
        } else {
            FillSolidRect(canvas, Rect(d.Left, d.Top, d.Left + 1, d.Bottom), Shine);
            FillSolidRect(canvas, Rect(d.Right - 1, d.Top, d.Right, d.Bottom), Shadow);
        }
    }

    void PaintFrame(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info) override {
        if (rect.IsEmpty()) return;
        TClipScope clip(canvas, rect);
        FrameSolidRect(canvas, rect, Shadow);
        const TRect in = InflateRect(rect, -1, -1);
        if (in.IsEmpty()) return;
        if (info.Selected) {
            FrameSolidRect(canvas, in, Shine);
            return;
        }
        // Raised metal for a bar; a pushed frame (a panel's) is sunken instead.
        const TColor topLeft = info.Pushed ? Light : Shine;
        const TColor bottomRight = info.Pushed ? Shine : Light;
        FillSolidRect(canvas, Rect(in.Left, in.Top, in.Right, in.Top + 1), topLeft);
        FillSolidRect(canvas, Rect(in.Left, in.Top, in.Left + 1, in.Bottom), topLeft);
        FillSolidRect(canvas, Rect(in.Right - 1, in.Top, in.Right, in.Bottom), bottomRight);
        FillSolidRect(canvas, Rect(in.Left, in.Bottom - 1, in.Right, in.Bottom), bottomRight);
    }

    void PaintImage(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info,
                    const TCustomImageList* imageList, int imageIndex) override {
        PaintItemImage(canvas, rect, info, imageList, imageIndex);
    }

    void PaintSeparator(TCanvas& canvas, const TRect& rect, const TTBXItemInfo&, bool horizontal,
                        bool lineSeparator) override {
        PaintEtchedLine(canvas, rect, horizontal, lineSeparator ? 0 : 2, Shadow, Shine);
    }

    void PaintMenuItem(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info) override {
        if (!IsHot(info)) return;
        TClipScope clip(canvas, rect);
        if (info.Enabled)
            PaintPlate(canvas, rect, 0xE8E8E8, 0xC4C4C4, Shadow);
        else
            FrameRoundRect(canvas, rect, Shadow);
    }

    void PaintPopupFrame(TCanvas& canvas, const TRect& rect) override {
        TClipScope clip(canvas, rect);
        FrameSolidRect(canvas, rect, DarkRim);
        FrameSolidRect(canvas, InflateRect(rect, -1, -1), Shine);
    }

    bool GetBooleanMetric(int index) override { return index == TMB_DOCKBACKGROUND; }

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
};

} // namespace

std::unique_ptr<TTBXTheme> CreateAluminumTheme(const std::string& name) {
    return std::make_unique<TTBXAluminumTheme>(name);
}
