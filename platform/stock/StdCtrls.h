// The standard controls: labels, painted on their parent and optionally sized to their text,
// and push buttons, windows that behave like the desktop's "BUTTON" windows (pressed look,
// focus, default button, Enter and Escape, access keys, owner drawing) and end a modal form
// with their modal result.
#pragma once

#include <cstdint>

#include "platform/stock/ActnList.h"
#include "platform/windows/Controls.h"
#include "platform/windows/Forms.h"

enum TTextLayout { tlTop, tlCenter, tlBottom };
KESTAVO_ENUM(TTextLayout, "TTextLayout", "tlTop", "tlCenter", "tlBottom")

class TCustomLabel : public TGraphicControl {
    KESTAVO_CLASS_INFO
public:
    explicit TCustomLabel(TComponent* AOwner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    // Sizes the label to its text (keeping the left edge, or the right edge when right
    // justified) whenever the text, the font or the wrapping changes. A wrapping label keeps
    // its width as the width to wrap in, then takes the widest line's.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    // Opaque labels fill their rectangle with Color first.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout value);
    // "&C" underlines C and "&&" shows "&"; off, the caption is shown as it is.
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool value);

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
    bool FShowAccelChar = true;
};

class TLabel : public TCustomLabel {
    KESTAVO_CLASS_INFO
public:
    explicit TLabel(TComponent* AOwner);
};

// ---------------------------------------------------------------------------------------------
// Buttons.

// The base of buttons: a window that can run an action and show the action's settings.
class TButtonControl : public TWinControl {
    KESTAVO_CLASS_INFO
public:
    explicit TButtonControl(TComponent* AOwner);

    // Linking an action copies its settings to the control (see HandleActionChange) and
    // keeps them in step with it; a click then runs the action unless OnClick is assigned.
    TBasicAction* Action() const { return FActionLink.Action(); }
    void SetAction(TBasicAction* value);

protected:
    // The settings of a TCustomAction reach the control: caption, enabled state, hint and
    // visibility. With CheckDefaults, which holds while the action is being read from a form
    // description, only the settings the control still has at their defaults take the
    // action's: an empty caption (or one that is the control's name), enabled, an empty hint,
    // visible. Later changes of the action come with CheckDefaults false.
    virtual void HandleActionChange(TBasicAction* Sender, bool CheckDefaults);
    // OnClick when assigned, otherwise the action.
    void Click() override;

private:
    TBasicActionLink FActionLink;
};

// A push button. Its look comes from the window style that PrepareWindowParams chooses: a
// push or default-push button paints itself in the classic look; an owner-drawn one
// (BS_OWNERDRAW) asks its parent to paint it with WM_DRAWITEM on every paint, which the
// parent reflects to it as CN_DRAWITEM, with ODS_SELECTED while it is pressed, ODS_FOCUS
// while it has the focus and ODS_DISABLED while it is disabled.
//
// A press with the left button or the space bar pushes it; releasing the mouse over it or
// the space bar clicks it. A double click presses a push button a second time; an
// owner-drawn one takes it as a double click (OnDblClick) and is not pressed by it.
// Enter clicks the button that looks like the default (see SetDefaultLook), Escape a Cancel
// button, and Alt with the caption's access key the button itself.
class TButton : public TButtonControl {
    KESTAVO_CLASS_INFO
public:
    explicit TButton(TComponent* AOwner);

    // The button that Enter clicks while no other button has the focus.
    bool Default() const { return FDefault; }
    void SetDefault(bool value);
    // The button that Escape clicks.
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value);
    // A click sets the form's ModalResult to this, which ends the form's modal loop unless
    // it is mrNone.
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }

    void WndProc(TMessage& Message) override;

protected:
    void PrepareWindowParams(TCreateParams& Params) override;
    // Every focus change of the form tells each button whether it is now the button that
    // Enter clicks: true while it has the focus itself, or while its Default is true and the
    // focus lies on a control that is not a button. The base switches the window between
    // the push and the default-push style, as the desktop's button does, which also replaces
    // an owner-drawn style; an owner-drawn button therefore overrides it.
    virtual void SetDefaultLook(bool ADefault);
    void PaintWindow(TCanvas& canvas) override;
    void Click() override;
    void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
    void KeyUp(std::uint16_t& Key, TShiftState Shift) override;

private:
    std::uint32_t ButtonStyle();
    void SetPressed(bool value);
    void Release();
    void PaintClassic(TCanvas& canvas);

    bool FDefault = false;
    bool FCancel = false;
    TModalResult FModalResult = mrNone;
    // Whether Enter clicks this button now.
    bool FActive = false;
    // The style type of the window (BS_PUSHBUTTON, BS_DEFPUSHBUTTON, BS_OWNERDRAW), once the
    // window parameters are known.
    std::uint32_t FButtonStyle = 0;
    bool FButtonStyleKnown = false;
    bool FPressed = false;
    bool FMouseDown = false;
    bool FSpaceDown = false;
};

// Enters every class of the stock controls and their actions in the class registry; the
// application does it when it starts.
void RegisterStockClasses();
