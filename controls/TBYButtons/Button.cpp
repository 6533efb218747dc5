// The themed push button: its properties, its messages, and its painting on the three paths.
#include "controls/TBYButtons/Button.h"

#include "controls/TBYControls/Drawing.h"
#include "controls/TBYControls/Panel.h"
#include "controls/TBYInfo.h"
#include "platform/styles/Themes.h"

namespace {

// The base push button never aligns its caption right to left and our controls have no
// reading order of their own, so no text-direction flag ever goes to the glyph routines.
constexpr std::uint32_t ButtonBiDiFlags = 0;

// Unbinds the drawing canvas when a paint ends, also when a theme's drawing raises, so the
// canvas never outlives the device of a request.
struct TUnbindCanvas {
    TCanvas& Canvas;
    ~TUnbindCanvas() { Canvas.SetSurface(nullptr); }
};

} // namespace

KESTAVO_DEFINE_CLASS(TTBYButton, TButton, [](auto& c) {
    c.Factory();
    c.template Component<TCustomImageList>("Images", &TTBYButton::Images, &TTBYButton::SetImages);
    c.Integer("ImageIndex", &TTBYButton::ImageIndex, &TTBYButton::SetImageIndex);
    c.Enum("Layout", &TTBYButton::Layout, &TTBYButton::SetLayout);
    c.Integer("Margin", &TTBYButton::Margin, &TTBYButton::SetMargin);
    c.Integer("Spacing", &TTBYButton::Spacing, &TTBYButton::SetSpacing);
    c.template Event<TNotifyEvent>("OnMouseEnter", &TTBYButton::SetOnMouseEnter);
    c.template Event<TNotifyEvent>("OnMouseLeave", &TTBYButton::SetOnMouseLeave);
})

TTBYButton::TTBYButton(TComponent* AOwner) : TButton(AOwner) {
    InitializeTBYInfo();
    FDrawCanvas = std::make_unique<TCanvas>();
    // Painted off-screen and copied in one step: the owner-drawn paint covers every pixel.
    SetDoubleBuffered(true);
    AddThemeNotification(this);
}

TTBYButton::~TTBYButton() {
    DestroyWindowAndChildren();
    RemoveThemeNotification(this);
    FDrawCanvas.reset();
}

template <class V> void TTBYButton::Change(V& Field, V Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
}

void TTBYButton::SetImages(TCustomImageList* Value) {
    if (FImages == Value) return;
    if (FImages) RemoveFreeNotification(FImages);
    FImages = Value;
    if (Value) FreeNotification(Value);
    Invalidate();
}

void TTBYButton::SetImageIndex(int Value) {
    Change(FImageIndex, Value);
}

void TTBYButton::SetLayout(TButtonLayout Value) {
    Change(FLayout, Value);
}

void TTBYButton::SetMargin(int Value) {
    if (Value < -1) return;
    Change(FMargin, Value);
}

void TTBYButton::SetSpacing(int Value) {
    Change(FSpacing, Value);
}

void TTBYButton::ComponentNotification(TComponent* AComponent, TOperation Operation) {
    TButton::ComponentNotification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FImages) FImages = nullptr;
}

void TTBYButton::PrepareWindowParams(TCreateParams& Params) {
    TButton::PrepareWindowParams(Params);
    // BS_OWNERDRAW holds the default-push bit as well, so either base style becomes it.
    Params.Style |= BS_OWNERDRAW;
}

void TTBYButton::SetDefaultLook(bool ADefault) {
    if (ADefault == FDefaultLook) return;
    FDefaultLook = ADefault;
    Repaint();
}

void TTBYButton::HandleActionChange(TBasicAction* Sender, bool CheckDefaults) {
    TButton::HandleActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action || FImages) return;
    TCustomActionList* list = action->ActionList();
    if (!list || !list->Images()) return;
    const int index = action->ImageIndex();
    if (index < 0 || index >= list->Images()->Count()) return;
    // Written directly, without a paint of their own: the glyph shows with the next paint.
    FImages = list->Images();
    FreeNotification(FImages);
    FImageIndex = index;
}

// ---------------------------------------------------------------------------------------------
// Messages.

void TTBYButton::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case TBM_THEMECHANGE:
        HandleThemeChange(Message);
        break;
    case WM_ERASEBKGND:
        HandleEraseBackground(Message);
        break;
    case CN_MEASUREITEM:
        HandleMeasureItem(Message);
        break;
    case CN_DRAWITEM:
        HandleDrawItem(Message);
        break;
    case CM_FONTCHANGED:
        HandleFontChanged(Message);
        break;
    case CM_ENABLEDCHANGED:
        HandleEnabledChanged(Message);
        break;
    case CM_MOUSEENTER:
        HandleMouseEnter(Message);
        break;
    case CM_MOUSELEAVE:
        HandleMouseLeave(Message);
        break;
    case WM_LBUTTONDBLCLK:
        HandleLeftDoubleClick(Message);
        break;
    default:
        TButton::WndProc(Message);
    }
}

void TTBYButton::HandleThemeChange(TMessage& Message) {
    if (Message.WParam != TSC_VIEWCHANGE) return;
    UpdateThemeInfo(ThemeInfo);
    Repaint();
}

void TTBYButton::HandleEraseBackground(TMessage& Message) {
    // DrawButton covers every pixel; erasing first would only be painted over.
    Message.Result = 1;
}

void TTBYButton::HandleMeasureItem(TMessage& Message) {
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
    item->itemWidth = static_cast<std::uint32_t>(Width());
    item->itemHeight = static_cast<std::uint32_t>(Height());
}

void TTBYButton::HandleDrawItem(TMessage& Message) {
    DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam));
}

void TTBYButton::HandleFontChanged(TMessage& Message) {
    TButton::WndProc(Message);
    Invalidate();
}

void TTBYButton::HandleEnabledChanged(TMessage& Message) {
    TButton::WndProc(Message);
    Invalidate();
}

void TTBYButton::HandleMouseEnter(TMessage& Message) {
    TButton::WndProc(Message);
    if (FMouseInside || HasState(csDesigning)) return;
    FMouseInside = true;
    Repaint();
    if (FOnMouseEnter) FOnMouseEnter(this);
}

void TTBYButton::HandleMouseLeave(TMessage& Message) {
    TButton::WndProc(Message);
    if (!FMouseInside) return;
    FMouseInside = false;
    Repaint();
    if (FOnMouseLeave) FOnMouseLeave(this);
}

void TTBYButton::HandleLeftDoubleClick(TMessage& Message) {
    // The second click of a double click presses the button again, as the first one did.
    Message.Result = Perform(WM_LBUTTONDOWN, Message.WParam, Message.LParam);
}

// ---------------------------------------------------------------------------------------------
// Painting.

void TTBYButton::InitButtonItemInfo(TTBXItemInfo& Info, bool Down) const {
    Info = TTBXItemInfo{};
    Info.ViewType = TVT_BUTTON;
    Info.ItemOptions = IO_TOOLBARSTYLE | IO_APPACTIVE;
    Info.Enabled = Enabled();
    Info.Pushed = Down && (FMouseInside || FDefaultLook);
    Info.HoverKind = FMouseInside ? hkMouseHover : hkNone;
}

void TTBYButton::DrawButton(const DRAWITEMSTRUCT& DrawItemStruct) {
    TCanvas& canvas = *FDrawCanvas;
    canvas.BindDevice(*DrawItemStruct.hDC);
    const TUnbindCanvas unbind{canvas};
    const TRect r = ClientRect();
    canvas.Font().Assign(*Font());

    const bool down = (DrawItemStruct.itemState & ODS_SELECTED) != 0;
    const bool focus = (DrawItemStruct.itemState & ODS_FOCUS) != 0;
    const TTBYGlyphState glyphState = !Enabled() ? gsDisabled : down ? gsDown : gsUp;

    if (!ThemeInfo.NativeStyle)
        DrawToolbarTheme(r, down);
    else if (VisualStylesEnabled())
        DrawVisualStyles(DrawItemStruct, down, focus, glyphState);
    else
        DrawClassic(DrawItemStruct, down, focus, glyphState);
}

void TTBYButton::DrawToolbarTheme(TRect R, bool Down) {
    TCanvas& canvas = *FDrawCanvas;
    TTBXTheme* theme = CurrentTheme();

    // Visual styles give the engine's buttons rounded corners that show the parent through
    // them, so only without them does the button continue the parent's background itself.
    if (!VisualStylesEnabled()) {
        const TWinControl* parent = Parent();
        const TRect parentArea =
            Rect(-Left(), -Top(), parent->Width() - Left(), parent->Height() - Top());
        const auto* panel = dynamic_cast<const TTBYPanel*>(parent);
        PaintDockBackground(canvas, parentArea, panel && panel->UseDockBackground());
    }

    TTBXItemInfo info;
    InitButtonItemInfo(info, Down);
    theme->PaintButton(canvas, R, info);

    TPoint glyphPos;
    TRect textBounds;
    PlaceGlyphAndCaption(canvas, R, Point(0, 0), Caption(), FLayout, FMargin, FSpacing, glyphPos,
                         textBounds, ButtonBiDiFlags, FImages);
    if (FImages)
        theme->PaintImage(canvas,
                          Rect(glyphPos.X, glyphPos.Y, glyphPos.X + FImages->Width(),
                               glyphPos.Y + FImages->Height()),
                          info, FImages, FImageIndex);
    // With no colour of its own the caption takes the theme's colour for the record's state.
    canvas.Font().SetColor(clNone);
    theme->PaintCaption(canvas, textBounds, info, Caption(), 0, false);

    R = InflateRect(R, -2, -2);
    if (ThemeInfo.ShowFocusRect && Focused()) {
        const TColor oldText = canvas.TextColor();
        const TColor oldBk = canvas.BkColor();
        canvas.SetTextColor(clBlack);
        canvas.SetBkColor(clWhite);
        canvas.DrawFocusRect(R);
        canvas.SetTextColor(oldText);
        canvas.SetBkColor(oldBk);
    }
}

void TTBYButton::DrawVisualStyles(const DRAWITEMSTRUCT& DrawItemStruct, bool Down, bool Focus,
                                  TTBYGlyphState GlyphState) {
    TCanvas& device = *DrawItemStruct.hDC;
    HTHEME theme = OpenThemeData(Handle(), "button");
    int state = PBS_NORMAL;
    if (!Enabled())
        state = PBS_DISABLED;
    else if (Down)
        state = PBS_PRESSED;
    else if (FMouseInside)
        state = PBS_HOT;
    else if (FDefaultLook || Focus)
        state = PBS_DEFAULTED;

    if (IsThemeBackgroundPartiallyTransparent(theme, BP_PUSHBUTTON, state))
        DrawThemeParentBackground(this, device, nullptr);
    DrawThemeBackground(theme, device, BP_PUSHBUTTON, state, DrawItemStruct.rcItem, nullptr);
    TRect r;
    GetThemeBackgroundContentRect(theme, BP_PUSHBUTTON, state, DrawItemStruct.rcItem, r);
    // Only the glyph follows the pressed offset: the caption stays put under visual styles.
    const TPoint offset = state == PBS_PRESSED ? Point(1, 0) : Point(0, 0);
    PaintButtonContent(*FDrawCanvas, r, offset, Caption(), FLayout, FMargin, FSpacing, GlyphState,
                       ButtonBiDiFlags, FImages, FImageIndex);
}

void TTBYButton::DrawClassic(const DRAWITEMSTRUCT& DrawItemStruct, bool Down, bool Focus,
                             TTBYGlyphState GlyphState) {
    TCanvas& canvas = *FDrawCanvas;
    TRect r = ClientRect();
    if (FDefaultLook || Focus) {
        canvas.Pen().SetColor(clWindowFrame);
        canvas.Pen().SetWidth(1);
        canvas.Brush().SetStyle(bsClear);
        canvas.Rectangle(r);
        r = InflateRect(r, -1, -1);
    }
    if (Down) {
        canvas.Pen().SetColor(clBtnShadow);
        canvas.Pen().SetWidth(1);
        canvas.Brush().SetColor(clBtnFace);
        canvas.Brush().SetStyle(bsSolid);
        canvas.Rectangle(r);
        r = InflateRect(r, -1, -1);
    } else {
        DrawFrameControl(*DrawItemStruct.hDC, r, DFC_BUTTON,
                         DFCS_BUTTONPUSH | DFCS_ADJUSTRECT |
                             ((DrawItemStruct.itemState & ODS_DISABLED) ? DFCS_INACTIVE : 0u));
    }
    // The default button lays its content out over the whole face, frame or not.
    if (FDefaultLook) r = InflateRect(ClientRect(), -1, -1);

    canvas.Font().Assign(*Font());
    if (Down) r = OffsetRect(r, 1, 1);
    PaintButtonContent(canvas, r, Point(0, 0), Caption(), FLayout, FMargin, FSpacing, GlyphState,
                       ButtonBiDiFlags, FImages, FImageIndex);

    if (ThemeInfo.ShowFocusRect && FDefaultLook && Focus) {
        r = InflateRect(ClientRect(), -4, -4);
        canvas.Pen().SetColor(clWindowFrame);
        canvas.Brush().SetColor(clBtnFace);
        canvas.DrawFocusRect(r);
    }
}
