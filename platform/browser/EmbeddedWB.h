// TEmbeddedWB, the browser component: a control whose engine does the browsing. It navigates,
// gives the top-level document through the document interfaces, takes the host's options
// (scroll bars on or off) and turns the engine's reports into its events: before-navigation
// with an in-out address (a rewritten address is what the component loads instead), document
// complete, context menu and script errors. It swallows the Ctrl shortcuts listed in
// DisableCtrlShortcuts before the page sees them.
//
// The engine comes from a factory: the component's own (SetEngineFactory) or else the one the
// program set for all (SetDefaultBrowserEngineFactory), and is made on first use. An error that
// leaves an event handler goes to the application's error handler and the browser carries on;
// the in-out arguments count as the handler left them.
#pragma once

#include <memory>
#include <string>

#include "platform/browser/BrowserEngine.h"
#include "platform/windows/Controls.h"

class TWebBrowserObject;
struct TEngineLink;

using TEWBBeforeNavigate2 = std::function<void(
    TObject* ASender, IDispatch* pDisp, TVariant& URL, TVariant& Flags, TVariant& TargetFrameName,
    TVariant& PostData, TVariant& Headers, bool& Cancel)>;
using TEWBDocumentComplete = std::function<void(TObject* ASender, IDispatch* pDisp, TVariant& URL)>;
using TShowContextMenuEvent =
    std::function<void(TObject* Sender, DWORD dwID, TPoint* ppt, IUnknown* CommandTarget,
                       IDispatch* Context, HRESULT& Result)>;
using TScriptErrorEvent = std::function<void(
    TObject* Sender, const std::string& ErrorLine, const std::string& ErrorCharacter,
    const std::string& ErrorCode, const std::string& ErrorMessage, const std::string& ErrorUrl,
    TScriptErrorAction& ScriptErrorAction)>;

class TEmbeddedWB : public TWinControl, private TBrowserEngineHost {
    KESTAVO_CLASS_INFO
public:
    explicit TEmbeddedWB(TComponent* AOwner);
    ~TEmbeddedWB() override;

    // Silent: neither the engine nor the component shows a dialog (a script error answered
    // eaAskUser then goes on as eaContinue).
    bool Silent() const { return FSilent; }
    void SetSilent(bool value);
    // Kept for the form descriptions: the view takes part in finding named target windows
    // either way.
    bool RegisterAsBrowser() const { return FRegisterAsBrowser; }
    void SetRegisterAsBrowser(bool value) { FRegisterAsBrowser = value; }
    // The letters whose Ctrl shortcuts the page never sees ("N": no Ctrl+N); case does not
    // matter.
    const std::string& DisableCtrlShortcuts() const { return FDisableCtrlShortcuts; }
    void SetDisableCtrlShortcuts(const std::string& value) { FDisableCtrlShortcuts = value; }
    // Stores the set and tells the engine, which applies it to the loaded document at once.
    TUserInterfaceOptions UserInterfaceOptions() const { return FUserInterfaceOptions; }
    void SetUserInterfaceOptions(TUserInterfaceOptions value);
    // The answer to the page's next script error, decided before OnScriptError runs; the
    // handler's in-out argument sets it for the errors after that. eaContinue from creation.
    TScriptErrorAction ScriptErrorAction() const { return FScriptErrorAction; }
    void SetScriptErrorAction(TScriptErrorAction value) { FScriptErrorAction = value; }

    const TEWBBeforeNavigate2& OnBeforeNavigate2() const { return FOnBeforeNavigate2; }
    void SetOnBeforeNavigate2(TEWBBeforeNavigate2 value) { FOnBeforeNavigate2 = std::move(value); }
    const TEWBDocumentComplete& OnDocumentComplete() const { return FOnDocumentComplete; }
    void SetOnDocumentComplete(TEWBDocumentComplete value) {
        FOnDocumentComplete = std::move(value);
    }
    const TShowContextMenuEvent& OnShowContextMenu() const { return FOnShowContextMenu; }
    void SetOnShowContextMenu(TShowContextMenuEvent value) {
        FOnShowContextMenu = std::move(value);
    }
    const TScriptErrorEvent& OnScriptError() const { return FOnScriptError; }
    void SetOnScriptError(TScriptErrorEvent value) { FOnScriptError = std::move(value); }

    // Starts a navigation to the address. A refusal raises EOleError, and so does a component
    // that has no engine.
    void Navigate(const std::string& URL);
    // The top-level document, empty while there is none; a failure raises EOleError.
    TComPtr<IDispatch> Document();
    std::string LocationURL();
    // The browser object: the pDisp of the events.
    IWebBrowser2* DefaultInterface() const;

    // The factory of this component's engine; replaces an engine made already, with its
    // document.
    void SetEngineFactory(TBrowserEngineFactory factory);
    // The engine, made on first use; nullptr when there is no factory.
    TBrowserEngine* Engine();

    void WndProc(TMessage& Message) override;

private:
    friend class TWebBrowserObject;

    // The engine's reports.
    TNavigationDecision BeforeNavigate(const TNavigationRequest& request) override;
    void DocumentComplete(const std::string& url) override;
    HRESULT ShowContextMenu(DWORD id, TPoint point) override;
    TScriptErrorAction ScriptError(const TScriptErrorReport& report) override;
    bool SwallowKey(int key, TShiftState shift) override;

    HRESULT GetDocument(TComPtr<IDispatch>& document);
    // Runs an event handler; what escapes it goes to the application's error handler.
    void Dispatch(const std::function<void()>& call);
    static void HandleError(const std::exception& error, TObject* sender);
    TEnginePlacement CurrentPlacement() const;
    void UpdatePlacement();
    void DestroyEngine();

    bool FSilent = false;
    bool FRegisterAsBrowser = false;
    std::string FDisableCtrlShortcuts;
    TUserInterfaceOptions FUserInterfaceOptions;
    TScriptErrorAction FScriptErrorAction = eaContinue;

    TEWBBeforeNavigate2 FOnBeforeNavigate2;
    TEWBDocumentComplete FOnDocumentComplete;
    TShowContextMenuEvent FOnShowContextMenu;
    TScriptErrorEvent FOnScriptError;

    TBrowserEngineFactory FEngineFactory;
    std::unique_ptr<TBrowserEngine> FEngine;
    std::shared_ptr<TEngineLink> FEngineLink;
    TComPtr<TWebBrowserObject> FDefaultInterface;
    TEnginePlacement FPlacement;
    // Cleared when the component goes, so that a report whose handler freed it stops there.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// The factory of every component that has none of its own (the program's choice of engine).
void SetDefaultBrowserEngineFactory(TBrowserEngineFactory factory);

// Registers TEmbeddedWB for the form descriptions.
void RegisterBrowserClasses();
