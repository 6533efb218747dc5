/*
 * Paints captions on the parent, keeps label bounds in step with them and registers the stock
 * classes. Measuring and painting share DoDrawText, so both use the same font and access-key
 * rules. Setters that can change the text's extent go through AdjustBounds, while those that
 * change only the look just invalidate. While a form description is being read no sizing happens;
 * AfterLoad does it once the settings are in.
 */
#include "platform/stock/StdCtrls.h"

#include "platform/stock/ComCtrls.h"
#include "platform/stock/Images.h"
#include "platform/stock/RxAnimate.h"
#include "platform/stock/TntStdCtrls.h"

KESTAVO_DEFINE_CLASS(TCustomLabel, TGraphicControl, [](auto&) {})

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 65, 17);
}

void TCustomLabel::SetAlignment(TAlignment value) {
    if (FAlignment == value) return;
    FAlignment = value;
    Invalidate();
}

void TCustomLabel::SetAutoSize(bool value) {
    if (FAutoSize == value) return;
    FAutoSize = value;
    AdjustBounds();
}

void TCustomLabel::SetWordWrap(bool value) {
    if (FWordWrap == value) return;
    FWordWrap = value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetTransparent(bool value) {
    if (FTransparent == value) return;
    FTransparent = value;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout value) {
    if (FLayout == value) return;
    FLayout = value;
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool value) {
    if (FShowAccelChar == value) return;
    FShowAccelChar = value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::DoDrawText(TCanvas& canvas, TRect& rect, std::uint32_t flags) {
    std::string text = Caption();
    // An empty caption still measures one line high, and so does a lone access-key mark.
    if ((flags & DT_CALCRECT) && (text.empty() || (FShowAccelChar && text == "&"))) text += ' ';
    if (!FShowAccelChar) flags |= DT_NOPREFIX;
    canvas.Font().Assign(*Font());
    if (Enabled()) {
        canvas.DrawText(text, rect, flags);
        return;
    }
    // The highlight goes first, one pixel right and down, and the shadow colour then covers it at
    // the true position. Shifting back also matters when measuring: the caller gets its rectangle
    // at the original origin.
    rect = OffsetRect(rect, 1, 1);
    canvas.Font().SetColor(clBtnHighlight);
    canvas.DrawText(text, rect, flags);
    rect = OffsetRect(rect, -1, -1);
    canvas.Font().SetColor(clBtnShadow);
    canvas.DrawText(text, rect, flags);
}

void TCustomLabel::PaintContent() {
    TCanvas& canvas = Canvas();
    if (!FTransparent) {
        canvas.Brush().SetColor(Color());
        canvas.Brush().SetStyle(bsSolid);
        canvas.FillRect(ClientRect());
    }
    canvas.Brush().SetStyle(bsClear);
    // Indexed by the TAlignment value, so the order must follow that enum.
    const std::uint32_t alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    const std::uint32_t flags =
        (FWordWrap ? std::uint32_t{DT_WORDBREAK} : 0u) | alignments[FAlignment];
    TRect rect = ClientRect();
    if (FLayout != tlTop) {
        // Measuring overwrites the rectangle, hence the copy. In a label 40 high with text 13
        // high, space is 27: tlBottom moves the text down by 27, tlCenter by 13. Text taller than
        // the label gives a negative space and moves up.
        TRect calc = rect;
        DoDrawText(canvas, calc, flags | DT_CALCRECT);
        const int space = Height() - calc.Bottom;
        rect = OffsetRect(rect, 0, FLayout == tlBottom ? space : space / 2);
    }
    DoDrawText(canvas, rect, flags);
}

void TCustomLabel::AdjustBounds() {
    if (HasState(csReading) || !FAutoSize) return;
    TCanvas measure;
    TRect rect = ClientRect();
    DoDrawText(measure, rect, DT_CALCRECT | (FWordWrap ? std::uint32_t{DT_WORDBREAK} : 0u));
    int left = Left();
    // Holds the right edge: at left 10 and width 65, text 40 wide moves left to 35, and the edge
    // stays at 75.
    if (FAlignment == taRightJustify) left += Width() - rect.Right;
    SetBounds(left, Top(), rect.Right, rect.Bottom);
}

void TCustomLabel::WndProc(TMessage& Message) {
    // The base goes first, so that measuring happens after it has handled the change.
    TGraphicControl::WndProc(Message);
    if (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_FONTCHANGED) AdjustBounds();
}

void TCustomLabel::AfterLoad() {
    TGraphicControl::AfterLoad();
    AdjustBounds();
}

KESTAVO_DEFINE_CLASS(TLabel, TCustomLabel, [](auto& c) {
    c.Factory();
    c.Enum("Alignment", &TLabel::Alignment, &TLabel::SetAlignment);
    c.Boolean("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize);
    c.Enum("Layout", &TLabel::Layout, &TLabel::SetLayout);
    c.Boolean("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar);
    c.Boolean("Transparent", &TLabel::Transparent, &TLabel::SetTransparent);
    c.Boolean("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap);
    PublishControlProperties(c);
})

TLabel::TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}

// The calls matter for their effect alone; among the labels and buttons each base comes before its
// descendants.
void RegisterStockClasses() {
    TBasicAction::StaticClassInfo();
    TCustomAction::StaticClassInfo();
    TAction::StaticClassInfo();
    TCustomActionList::StaticClassInfo();
    TActionList::StaticClassInfo();
    TCustomLabel::StaticClassInfo();
    TLabel::StaticClassInfo();
    TTntLabel::StaticClassInfo();
    TButtonControl::StaticClassInfo();
    TButton::StaticClassInfo();
    TImage::StaticClassInfo();
    TStatusBar::StaticClassInfo();
    TRxGIFAnimator::StaticClassInfo();
}
