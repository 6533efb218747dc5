// Forms: top-level windows with a frame, a caption, a back buffer that their controls paint
// into, the focused control, key preview and modal showing; and the screen with the list of
// live forms.
#pragma once

#include <cairo.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/windows/Controls.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
KESTAVO_ENUM(TFormBorderStyle, "TFormBorderStyle", "bsNone", "bsSingle", "bsSizeable", "bsDialog")

enum TPosition { poDesigned, poScreenCenter, poMainFormCenter, poOwnerFormCenter };
KESTAVO_ENUM(TPosition, "TPosition", "poDesigned", "poScreenCenter", "poMainFormCenter",
             "poOwnerFormCenter")

enum TWindowState { wsNormal, wsMaximized };
KESTAVO_ENUM(TWindowState, "TWindowState", "wsNormal", "wsMaximized")

enum TCloseAction { caNone, caHide };

using TModalResult = int;
enum : TModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// The frame around a form's client area: the caption bar and the borders.
struct TFrameInsets {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

class TCustomForm : public TCustomControl {
    KESTAVO_CLASS_INFO
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    // Left, Top, Width and Height are the outer frame on the screen; the client area, which
    // the back buffer covers, lies inside the frame of the border style.
    TRect ClientRect() const override;
    TPoint ClientOrigin() const override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    TFrameInsets FrameInsets() const;

    // Showing a form makes it the active form and focuses its active control, or the first
    // control in tab order.
    void SetVisible(bool value) override;

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle value);
    // Applied each time the form is shown.
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition value) { FPosition = value; }
    // Maximised, the client area covers the screen's work area and the controls realign.
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState value);
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool value) { FKeyPreview = value; }
    // Stored for the form descriptions; forms are not scaled.
    bool Scaled() const { return FScaled; }
    void SetScaled(bool value) { FScaled = value; }
    bool OldCreateOrder() const { return FOldCreateOrder; }
    void SetOldCreateOrder(bool value) { FOldCreateOrder = value; }
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int value) { FPixelsPerInch = value; }
    int TextHeight() const { return FTextHeight; }
    void SetTextHeight(int value) { FTextHeight = value; }

    // The control that has the focus while the form is active (nullptr: the form itself).
    TWinControl* ActiveControl() const { return FActiveControl; }
    // EInvalidOperation for a control that cannot take the focus or lies on another form.
    void SetActiveControl(TWinControl* control);
    void FocusControl(TWinControl* control);
    bool Active() const;

    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }
    // Shows the form and runs the application's message loop until ModalResult is set or the
    // form is closed, with every other form disabled meanwhile; answers ModalResult.
    TModalResult ShowModal();
    // A modal form ends its loop with mrCancel; the main form ends the application; any other
    // form hides (OnCloseQuery and OnClose may keep it).
    void Close();
    bool CloseQuery();

    const TNotifyEvent& OnCreate() const { return FOnCreate; }
    void SetOnCreate(TNotifyEvent value) { FOnCreate = std::move(value); }
    const TCloseEvent& OnClose() const { return FOnClose; }
    void SetOnClose(TCloseEvent value) { FOnClose = std::move(value); }
    const TCloseQueryEvent& OnCloseQuery() const { return FOnCloseQuery; }
    void SetOnCloseQuery(TCloseQueryEvent value) { FOnCloseQuery = std::move(value); }

    // What the controls have painted; tests read its pixels.
    cairo_surface_t* BackBuffer() const { return FBackBuffer; }
    void SaveBackBufferToPng(const std::string& fileName) const;
    // The display's surface of the form, created when the form is first shown (0: none).
    TSurfaceId SurfaceId() const { return FSurface; }

    void WndProc(TMessage& Message) override;
    void AfterLoad() override;

protected:
    // Reads the form's description into it and then runs OnCreate, which is the last step of
    // building a form from its description. A form class calls it at the end of its own
    // constructor, when the object has its final class.
    void InitFromDescription(std::string_view description);
    // Binds a field of a form class to the component of that name the description made; a
    // description without it, or with one of another class, is a read error.
    template <class T> void BindField(T*& field, const char* name) {
        field = dynamic_cast<T*>(FindComponent(name));
        if (!field)
            throw EReadError(std::string("The form description has no ") +
                             T::StaticClassInfo().Name + " named " + name);
    }
    // Runs OnCreate; an error it raises goes to the application's handler.
    virtual void DoCreate();
    virtual void DoClose(TCloseAction& Action);
    // A popup (a drop-down menu, a tooltip) lies on a surface of kind Popup and comes and goes
    // without taking the activation or the focus from the form the user works in.
    virtual bool IsPopup() const { return false; }

private:
    friend class TControl;
    friend class TWinControl;
    friend struct TWindowSystem;

    TRect ClientScreenRect() const;
    void CreateSurface();
    void UpdateSurfaceMinSize();
    // A buffer of the client area's size; renew makes a new one even when the size is kept.
    void ResizeBackBuffer(bool renew = false);
    void ApplyPosition();
    void ApplyMaximized();
    // Moves the focus inside the form (nullptr: to the form itself): the controls that lose
    // it get CM_EXIT from the inside out, any of which may refuse by raising, then those
    // that gain it get CM_ENTER from the outside in.
    void SetFocusedControl(TWinControl* control);
    // A control that is hidden, disabled or removed gives up the focus it or its children
    // hold; a removed one hears nothing more.
    void DefocusControl(TWinControl* control, bool removing);
    void Activate();
    void Deactivate();
    void CloseModal();
    void SurfaceBoundsChanged(const TRect& clientOnScreen);
    void SurfaceStateChanged(TSurfaceState state);

    TFormBorderStyle FBorderStyle = bsSizeable;
    TPosition FPosition = poDesigned;
    TWindowState FWindowState = wsNormal;
    TRect FRestoreBounds;
    bool FKeyPreview = false;
    bool FScaled = true;
    bool FOldCreateOrder = false;
    int FPixelsPerInch = 96;
    int FTextHeight = 13;
    TWinControl* FActiveControl = nullptr;
    // The control that was entered last (CM_ENTER), where the next focus change starts.
    TWinControl* FFocusedControl = nullptr;
    TModalResult FModalResult = mrNone;
    bool FModal = false;
    bool FActive = false;
    TSurfaceId FSurface = 0;
    bool FSyncingSurface = false;
    cairo_surface_t* FBackBuffer = nullptr;
    // What painting changed since the last present, in client coordinates.
    TRegion FPresentRegion;
    TCursor FSurfaceCursor = crDefault;

    TNotifyEvent FOnCreate;
    TCloseEvent FOnClose;
    TCloseQueryEvent FOnCloseQuery;
};

class TForm : public TCustomForm {
    KESTAVO_CLASS_INFO
public:
    explicit TForm(TComponent* AOwner);
    // A plain form built from a description whose top object is a TForm.
    TForm(TComponent* AOwner, std::string_view description);
};

// The screen: its size and work area, the live forms and the active one.
class TScreen : public TObject {
public:
    int FormCount() const { return static_cast<int>(FForms.size()); }
    TCustomForm* Forms(int index) const;
    TCustomForm* ActiveForm() const { return FActiveForm; }
    TWinControl* ActiveControl() const;
    // The display's screen; 1920 x 1080 without a display.
    TRect BoundsRect() const;
    int Width() const { return BoundsRect().Width(); }
    int Height() const { return BoundsRect().Height(); }
    TRect WorkAreaRect() const { return BoundsRect(); }

private:
    friend class TCustomForm;
    friend struct TWindowSystem;

    std::vector<TCustomForm*> FForms;
    TCustomForm* FActiveForm = nullptr;
};

extern TScreen* Screen;
