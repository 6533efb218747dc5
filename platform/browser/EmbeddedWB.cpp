/*
 * Connects a browser engine to the component: calls go down to an engine that Engine() makes on
 * first use, and the engine's reports come back through the TBrowserEngineHost overrides, which
 * run the event handlers inside Dispatch. Options set earlier are kept in fields and handed over
 * when the engine is made. A handler or a waiting engine call may free the component or replace
 * the engine, so code that runs after one relies on locals, on a copy of FAlive or on a copy of
 * the engine link. DestroyEngine cuts that link before the engine goes.
 */
#include "platform/browser/EmbeddedWB.h"

#include <cctype>

#include "platform/browser/DocumentObjects.h"
#include "platform/stock/Dialogs.h"
#include "platform/windows/Application.h"
#include "platform/windows/Forms.h"

// The browser object handed out as the component's default interface and as pDisp. It may
// outlive the component (a handler kept it); then it answers E_FAIL.
class TWebBrowserObject : public TComObject<IWebBrowser2> {
public:
    explicit TWebBrowserObject(TEmbeddedWB* owner) : FOwner(owner) {}
    void Disconnect() { FOwner = nullptr; }

    HRESULT get_Document(TComPtr<IDispatch>& p) override {
        p.Reset();
        // Hands on the result code as it is, where TEmbeddedWB::Document() raises an exception for
        // a failure.
        return FOwner ? FOwner->GetDocument(p) : E_FAIL;
    }
    HRESULT get_LocationURL(std::string& p) override {
        p.clear();
        if (!FOwner) return E_FAIL;
        // Asking for the address can make the engine; with no factory the answer is S_OK and an
        // empty string.
        if (TBrowserEngine* engine = FOwner->Engine()) p = engine->LocationURL();
        return S_OK;
    }

private:
    // Not counted or owned: the component holds a reference to this object and clears the pointer
    // through Disconnect in its destructor.
    TEmbeddedWB* FOwner;
};

namespace {

TBrowserEngineFactory& DefaultFactory() {
    // A local static is constructed on first call, so a factory can be set even while other static
    // objects are being initialised. Until then it is empty and Engine() answers nullptr.
    static TBrowserEngineFactory factory;
    return factory;
}

std::string ScriptErrorQuestion(const TScriptErrorReport& report) {
    return "An error has occurred in the script on this page.\n\nLine: " +
           std::to_string(report.Line) + "\nChar: " + std::to_string(report.Character) +
           "\nError: " + report.Message + "\nCode: " + std::to_string(report.Code) +
           "\nURL: " + report.URL + "\n\nDo you want to continue running scripts on this page?";
}

} // namespace

void SetDefaultBrowserEngineFactory(TBrowserEngineFactory factory) {
    // Engines that exist already stay; the new factory counts the next time a component without
    // its own makes one.
    DefaultFactory() = std::move(factory);
}

TEmbeddedWB::TEmbeddedWB(TComponent* AOwner)
    : TWinControl(AOwner), FDefaultInterface(new TWebBrowserObject(this)) {
    SetTabStop(true);
}

// FAlive is cleared first, so that a Dispatch still on the stack sees the component as gone. The
// browser object is disconnected last because callers may hold it longer than the component lives.
TEmbeddedWB::~TEmbeddedWB() {
    *FAlive = false;
    // Comes before DestroyEngine because Engine() makes no new engine in the csDestroying state.
    Destroying();
    DestroyEngine();
    FDefaultInterface->Disconnect();
}

void TEmbeddedWB::SetSilent(bool value) {
    FSilent = value;
    if (FEngine) FEngine->SetSilent(value);
}

void TEmbeddedWB::SetUserInterfaceOptions(TUserInterfaceOptions value) {
    FUserInterfaceOptions = value;
    if (FEngine) FEngine->SetUserInterfaceOptions(value);
}

IWebBrowser2* TEmbeddedWB::DefaultInterface() const {
    return FDefaultInterface.Get();
}

void TEmbeddedWB::SetEngineFactory(TBrowserEngineFactory factory) {
    // The next call of Engine() makes the replacement, with the stored options and the current
    // placement.
    DestroyEngine();
    FEngineFactory = std::move(factory);
}

TBrowserEngine* TEmbeddedWB::Engine() {
    if (FEngine || HasState(csDestroying)) return FEngine.get();
    const TBrowserEngineFactory& factory = FEngineFactory ? FEngineFactory : DefaultFactory();
    if (!factory) return nullptr;
    FEngine = factory(*this);
    if (!FEngine) return nullptr;
    // Each engine gets a link of its own, so objects from an earlier engine's documents never
    // reach this one.
    FEngineLink = std::make_shared<TEngineLink>(TEngineLink{FEngine.get()});
    FEngine->SetSilent(FSilent);
    FEngine->SetUserInterfaceOptions(FUserInterfaceOptions);
    // Remembered as well as sent, so that UpdatePlacement has something to compare the next
    // placement with.
    FPlacement = CurrentPlacement();
    FEngine->SetPlacement(FPlacement);
    return FEngine.get();
}

void TEmbeddedWB::DestroyEngine() {
    // Document objects that callers still hold answer E_FAIL from now on.
    if (FEngineLink) FEngineLink->Engine = nullptr;
    FEngineLink.reset();
    FEngine.reset();
}

void TEmbeddedWB::Navigate(const std::string& URL) {
    TBrowserEngine* engine = Engine();
    if (!engine)
        throw EOleError("The browser " + (Name().empty() ? ClassName() : Name()) +
                            " has no engine to navigate with",
                        E_FAIL);
    OleCheck(engine->Navigate(URL));
}

TComPtr<IDispatch> TEmbeddedWB::Document() {
    TComPtr<IDispatch> document;
    OleCheck(GetDocument(document));
    return document;
}

std::string TEmbeddedWB::LocationURL() {
    TBrowserEngine* engine = Engine();
    return engine ? engine->LocationURL() : std::string();
}

HRESULT TEmbeddedWB::GetDocument(TComPtr<IDispatch>& document) {
    document.Reset();
    TBrowserEngine* engine = Engine();
    if (!engine) return S_OK;
    // The wait for the answer may let a handler replace the engine or free the component:
    // only the link of the engine that answered is used afterwards.
    const std::shared_ptr<TEngineLink> link = FEngineLink;
    TDocumentInfo info;
    const HRESULT hr = engine->GetDocument(info);
    if (FAILED(hr)) return hr;
    // The local copy keeps the link itself alive; a null Engine means that the engine which filled
    // info was destroyed during the call, so its document id is worthless.
    if (!link->Engine) return E_FAIL;
    document = MakeDocumentObject(link, info);
    return hr;
}

void TEmbeddedWB::Dispatch(const std::function<void()>& call) {
    // The handler may free the component (it closes the form): from then on nothing of it is
    // touched, and the error goes without a sender.
    const std::shared_ptr<bool> alive = FAlive;
    try {
        call();
    } catch (const std::exception& e) {
        HandleError(e, *alive ? this : nullptr);
    } catch (...) {
        HandleError(Exception("Unknown error"), *alive ? this : nullptr);
    }
}

void TEmbeddedWB::HandleError(const std::exception& error, TObject* sender) {
    try {
        if (Application) Application->HandleException(error, sender);
    } catch (...) {
        // The error handler failed as well; the engine's report must still return normally.
    }
}

TNavigationDecision TEmbeddedWB::BeforeNavigate(const TNavigationRequest& request) {
    if (!FOnBeforeNavigate2) return {};
    TVariant url(request.URL);
    TVariant flags(0);
    TVariant targetFrameName("");
    // Null stands for a request without a body, an empty variant for a body whose content the
    // engine did not give, and otherwise the variant holds the content.
    TVariant postData = !request.HasBody ? Null()
                        : request.Body   ? TVariant(*request.Body)
                                         : TVariant();
    TVariant headers(request.Headers);
    bool cancel = false;
    // If the handler throws, Dispatch returns normally and the arguments count as they were at
    // that moment: a cancel set before the throw still cancels. From here on no member is read, as
    // the component may be gone.
    Dispatch([&] {
        FOnBeforeNavigate2(this, DefaultInterface(), url, flags, targetFrameName, postData, headers,
                           cancel);
    });
    if (cancel) return {naCancel, {}};
    std::string address;
    try {
        address = url.AsString();
    } catch (const EVariantError& e) {
        // An address that is no text any more: the navigation goes on as it was.
        HandleError(e, nullptr);
        return {};
    }
    // Only a changed address asks for a replacement; an untouched one lets the engine carry on
    // with its own request.
    if (address != request.URL) return {naReplace, address};
    return {};
}

void TEmbeddedWB::DocumentComplete(const std::string& url) {
    if (!FOnDocumentComplete) return;
    TVariant address(url);
    Dispatch([&] { FOnDocumentComplete(this, DefaultInterface(), address); });
}

HRESULT TEmbeddedWB::ShowContextMenu(DWORD id, TPoint point) {
    // Stays the answer when there is no handler, or when the handler leaves Result alone.
    HRESULT result = E_NOTIMPL;
    if (FOnShowContextMenu) {
        TPoint pt = point;
        Dispatch([&] { FOnShowContextMenu(this, id, &pt, nullptr, nullptr, result); });
    }
    return result;
}

TScriptErrorAction TEmbeddedWB::ScriptError(const TScriptErrorReport& report) {
    // Fixed before the handler runs. With eaContinue stored and a handler that sets eaCancel, this
    // error is answered eaContinue and the next one eaCancel.
    TScriptErrorAction answer = FScriptErrorAction;
    if (FOnScriptError) {
        TScriptErrorAction action = FScriptErrorAction;
        const std::shared_ptr<bool> alive = FAlive;
        Dispatch([&] {
            FOnScriptError(this, std::to_string(report.Line), std::to_string(report.Character),
                           std::to_string(report.Code), report.Message, report.URL, action);
        });
        // The component is gone, so its fields can be neither read nor written, and no question is
        // asked: eaAskUser becomes eaContinue.
        if (!*alive) return answer == eaAskUser ? eaContinue : answer;
        FScriptErrorAction = action;
    }
    if (answer == eaAskUser) {
        // Holds for a silent component and for a question that fails with an exception; once the
        // box has been shown, any reply but Yes cancels.
        answer = eaContinue;
        if (!FSilent) {
            Dispatch([&] {
                const std::string title = Application ? Application->Title() : std::string();
                if (MessageBox(ScriptErrorQuestion(report), title, MB_YESNO | MB_ICONWARNING) !=
                    IDYES)
                    answer = eaCancel;
            });
        }
    }
    return answer;
}

bool TEmbeddedWB::SwallowKey(int key, TShiftState shift) {
    // AltGr arrives as Ctrl+Alt and types characters: only Ctrl alone makes a shortcut.
    if ((shift & ssCtrl) == 0 || (shift & ssAlt) != 0) return false;
    // Letters are raised to upper case before the comparison, so key has to be the upper-case
    // code: "n" in the list matches key 78. The cast keeps negative char values away from toupper,
    // which is undefined for them.
    for (const char c : FDisableCtrlShortcuts)
        if (std::toupper(static_cast<unsigned char>(c)) == key) return true;
    return false;
}

TEnginePlacement TEmbeddedWB::CurrentPlacement() const {
    TEnginePlacement placement;
    const TCustomForm* form = GetParentForm(this);
    // Without a form there is no surface to sit on, and the default placement is the answer.
    if (!form) return placement;
    placement.Surface = form->SurfaceId();
    const TPoint origin = ClientOrigin();
    const TPoint formOrigin = form->ClientOrigin();
    // Relative to the form's client area: a control at 110,80 on a form whose client area starts
    // at 100,50 is placed at 10,30.
    placement.Bounds = Bounds(origin.X - formOrigin.X, origin.Y - formOrigin.Y, Width(), Height());
    placement.Visible = Showing();
    return placement;
}

void TEmbeddedWB::UpdatePlacement() {
    if (!FEngine) return;
    const TEnginePlacement placement = CurrentPlacement();
    // Paint messages come often, and most change nothing here; the engine hears only of real
    // changes.
    if (placement == FPlacement) return;
    // Stored before the call, so that a message arriving during SetPlacement finds the placement
    // unchanged and stops above.
    FPlacement = placement;
    FEngine->SetPlacement(placement);
}

void TEmbeddedWB::WndProc(TMessage& Message) {
    // The base class goes first, so that CurrentPlacement reads the state it leaves behind.
    TWinControl::WndProc(Message);
    switch (Message.Msg) {
    case WM_SIZE:
    case WM_MOVE:
    case WM_PAINT:
    case CM_VISIBLECHANGED:
    case CM_SHOWINGCHANGED:
        // The view follows the control; a paint also comes after an ancestor moved.
        UpdatePlacement();
        break;
    default:
        break;
    }
}

// The quoted names are the ones form descriptions use, so renaming one breaks the forms that
// mention it.
KESTAVO_DEFINE_CLASS(TEmbeddedWB, TWinControl, [](auto& c) {
    c.Factory();
    PublishControlProperties(c);
    PublishWinControlProperties(c);
    c.Boolean("Silent", &TEmbeddedWB::Silent, &TEmbeddedWB::SetSilent);
    c.Boolean("RegisterAsBrowser", &TEmbeddedWB::RegisterAsBrowser,
              &TEmbeddedWB::SetRegisterAsBrowser);
    c.String("DisableCtrlShortcuts", &TEmbeddedWB::DisableCtrlShortcuts,
             &TEmbeddedWB::SetDisableCtrlShortcuts);
    c.template Set<TUserInterfaceOption>("UserInterfaceOptions", &TEmbeddedWB::UserInterfaceOptions,
                                         &TEmbeddedWB::SetUserInterfaceOptions);
    c.Enum("ScriptErrorAction", &TEmbeddedWB::ScriptErrorAction,
           &TEmbeddedWB::SetScriptErrorAction);
    c.template Event<TEWBBeforeNavigate2>("OnBeforeNavigate2", &TEmbeddedWB::SetOnBeforeNavigate2);
    c.template Event<TEWBDocumentComplete>("OnDocumentComplete",
                                           &TEmbeddedWB::SetOnDocumentComplete);
    c.template Event<TShowContextMenuEvent>("OnShowContextMenu",
                                            &TEmbeddedWB::SetOnShowContextMenu);
    c.template Event<TScriptErrorEvent>("OnScriptError", &TEmbeddedWB::SetOnScriptError);
})

void RegisterBrowserClasses() {
    // Called for its effect alone; the class information it returns is not needed.
    TEmbeddedWB::StaticClassInfo();
}
