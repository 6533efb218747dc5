// Labels: text painted on the parent, optionally sized to the text.
#pragma once

#include "platform/windows/Controls.h"

enum TTextLayout { tlTop, tlCenter, tlBottom };
KESTAVO_ENUM(TTextLayout, "TTextLayout", "tlTop", "tlCenter", "tlBottom")

class TCustomLabel : public TGraphicControl {
    KESTAVO_CLASS_INFO
public:
    explicit TCustomLabel(TComponent* AOwner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    // Sizes the label to its text (keeping the left edge, or the right edge when right
    // justified) whenever the text, the font or the wrapping changes.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    // Opaque labels fill their rectangle with Color first.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout value);

    void WndProc(TMessage& Message) override;
    void AfterLoad() override;

protected:
    void PaintContent() override;
    // Draws (or with DT_CALCRECT measures) the caption on a canvas in the label's font; a
    // disabled label is embossed.
    void DoDrawText(TCanvas& canvas, TRect& rect, std::uint32_t flags);
    void AdjustBounds();

private:
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    bool FWordWrap = false;
    bool FTransparent = false;
    TTextLayout FLayout = tlTop;
};

class TLabel : public TCustomLabel {
    KESTAVO_CLASS_INFO
public:
    explicit TLabel(TComponent* AOwner);
};
