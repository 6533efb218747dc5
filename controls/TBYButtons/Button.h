// The themed push button: the class library's push button, owner-drawn, painted on every
// paint through the current toolbar theme, the system's visual styles or the classic look
// (whichever the theme record and the visual-styles service choose then), with an optional
// glyph from an image list beside its caption, a hot look while the mouse is over it, and
// events for the mouse entering and leaving it.
#pragma once

#include <cstdint>
#include <memory>

#include "controls/TBYButtons.h"
#include "platform/stock/StdCtrls.h"
#include "platform/toolbars/TBXThemes.h"

class TTBYButton : public TButton {
    KESTAVO_CLASS_INFO
public:
    explicit TTBYButton(TComponent* AOwner);
    // The window goes first, then the button leaves the theme engine's list, then its canvas.
    ~TTBYButton() override;

    // The glyph's image list (not owned); none by default. Once it is assigned, image 0
    // shows unless ImageIndex says otherwise.
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    // Distance between the button's edge and the glyph; -1 lets the layout compute it. A
    // value below -1 is ignored.
    int Margin() const { return FMargin; }
    void SetMargin(int Value);
    // Distance between glyph and caption; -1 lets the layout compute it.
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);

    const TNotifyEvent& OnMouseEnter() const { return FOnMouseEnter; }
    void SetOnMouseEnter(TNotifyEvent Value) { FOnMouseEnter = std::move(Value); }
    const TNotifyEvent& OnMouseLeave() const { return FOnMouseLeave; }
    void SetOnMouseLeave(TNotifyEvent Value) { FOnMouseLeave = std::move(Value); }

    // Drawn as the button that Enter clicks; follows the form's focus handling.
    bool DefaultLook() const { return FDefaultLook; }
    // The mouse is over the button (the hot look).
    bool MouseInside() const { return FMouseInside; }

    // The toolbar theme's record for this button: a TVT_BUTTON view with toolbar style and an
    // active application, pushed only while down and hot or default, hot while the mouse is
    // over it.
    void InitButtonItemInfo(TTBXItemInfo& Info, bool Down) const;
    // Paints the button for an owner-draw request: its item state (ODS_SELECTED, ODS_FOCUS,
    // ODS_DISABLED), its device and its item rectangle.
    void DrawButton(const DRAWITEMSTRUCT& DrawItemStruct);

    void WndProc(TMessage& Message) override;

protected:
    // The base's window, owner-drawn whichever of push or default push the base chose.
    void PrepareWindowParams(TCreateParams& Params) override;
    // Stores the look and repaints at once; the base's style switch is left out so that the
    // window stays owner-drawn.
    void SetDefaultLook(bool ADefault) override;
    // The base's handling, then, for a button without a glyph list, the glyph of the action
    // from its action list's images when the action's index lies in that list.
    void HandleActionChange(TBasicAction* Sender, bool CheckDefaults) override;
    // A removed image list is forgotten, so the button never draws from a freed list.
    void ComponentNotification(TComponent* AComponent, TOperation Operation) override;

    // The surface DrawButton paints on: bound to a request's device while it paints, to none
    // otherwise; one for the button's whole life.
    TCanvas& DrawCanvas() const { return *FDrawCanvas; }

    void HandleThemeChange(TMessage& Message);
    void HandleEraseBackground(TMessage& Message);
    void HandleMeasureItem(TMessage& Message);
    void HandleDrawItem(TMessage& Message);
    void HandleFontChanged(TMessage& Message);
    void HandleEnabledChanged(TMessage& Message);
    void HandleMouseEnter(TMessage& Message);
    void HandleMouseLeave(TMessage& Message);
    void HandleLeftDoubleClick(TMessage& Message);

private:
    void DrawToolbarTheme(TRect R, bool Down);
    void DrawVisualStyles(const DRAWITEMSTRUCT& DrawItemStruct, bool Down, bool Focus,
                          TTBYGlyphState GlyphState);
    void DrawClassic(const DRAWITEMSTRUCT& DrawItemStruct, bool Down, bool Focus,
                     TTBYGlyphState GlyphState);
    // The setters' common step: a differing value is stored and the button invalidated.
    template <class V> void Change(V& Field, V Value);

    std::unique_ptr<TCanvas> FDrawCanvas;
    TCustomImageList* FImages = nullptr;
    int FImageIndex = 0;
    TButtonLayout FLayout = blGlyphLeft;
    int FSpacing = 4;
    int FMargin = -1;
    bool FDefaultLook = false;
    bool FMouseInside = false;
    TNotifyEvent FOnMouseEnter;
    TNotifyEvent FOnMouseLeave;
};
