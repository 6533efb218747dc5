// The scripted engine: a browser engine over in-memory pages, for tests. A site maps addresses
// to pages (a document with or without a body and with style sheets that record the rules
// added, documents that are not HTML, frames, redirects, forms, script errors raised while the
// page loads, load delays and failures injected into the document calls). The engine keeps to
// the promises of BrowserEngine.h, and the test acts as the user or the page (links, form
// posts, right clicks, keys, script errors).
//
// Every step runs from the window system's message loop: a navigation is decided in the loop
// round after it was asked for, a page commits and completes after its load delay on the
// display's clock (a window-message timer, so the headless display's AdvanceTime drives it), a
// frame loads after its page commits, and the page completes after its frames.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/browser/BrowserEngine.h"
#include "platform/windows/Messages.h"

enum class TDocumentCall { Document, Body, StyleSheets, StyleSheetCount, StyleSheet, AddRule };

struct TScriptedRule {
    std::string Selector;
    std::string Style;
    bool operator==(const TScriptedRule&) const = default;
};

struct TScriptedStyleSheet {
    std::vector<TScriptedRule> Rules;
    // Refuses new rules with E_ACCESSDENIED, as a sheet from another origin does.
    bool Locked = false;
};

// A document call that fails. Calls are counted per document, so every load of the page
// starts counting afresh.
struct TScriptedFailure {
    TDocumentCall Call = TDocumentCall::AddRule;
    int Nth = 0;    // 0: every such call; n: only the nth
    int Sheet = -1; // StyleSheet and AddRule: only the calls on this sheet (-1: on any)
    HRESULT Code = E_FAIL;
};

struct TScriptedForm {
    std::string Id;
    std::string Method = "GET"; // "GET" or "POST"
    std::string Action;         // an address, or a path on the page's origin
    std::vector<std::pair<std::string, std::string>> Fields;
    // POST: whether the engine gets hold of the body; when not, the request has a body that
    // the component cannot show.
    bool BodyCaptured = true;
};

struct TScriptedScriptError {
    int Line = 0;
    int Character = 0;
    int Code = 0;
    std::string Message;
    std::string URL; // "": the address of the page that raises it
};

struct TScriptedPage {
    bool Html = true; // false: a document that is not HTML (a picture, an XML document)
    bool HasBody = true;
    std::vector<TScriptedStyleSheet> StyleSheets;
    std::vector<std::string> Frames; // the addresses loaded into the page's frames, in order
    std::string RedirectTo;          // the server answers with a redirect to this address
    std::uint32_t LoadDelayMs = 0;
    std::vector<TScriptedForm> Forms;
    std::vector<TScriptedScriptError> ScriptErrors; // raised while the page loads
    std::vector<TScriptedFailure> Failures;
};

class TScriptedSite {
public:
    // address: without a fragment. Its origin (scheme, host and port) becomes reachable: an
    // address there without a page loads a "not found" page, an address on an origin without
    // pages fails to load, as a closed port does.
    void AddPage(const std::string& address, TScriptedPage page);
    const TScriptedPage* FindPage(const std::string& address) const;
    bool Reachable(const std::string& address) const;

private:
    std::map<std::string, TScriptedPage> FPages;
    std::set<std::string> FOrigins;
};

class TScriptedEngine : public TBrowserEngine {
public:
    TScriptedEngine(TBrowserEngineHost& host, std::shared_ptr<TScriptedSite> site);
    ~TScriptedEngine() override;

    static TBrowserEngineFactory Factory(std::shared_ptr<TScriptedSite> site);

    // An address without a scheme answers E_INVALIDARG.
    HRESULT Navigate(const std::string& url) override;
    std::string LocationURL() const override { return FLocation; }
    void SetUserInterfaceOptions(TUserInterfaceOptions options) override { FOptions = options; }
    void SetSilent(bool silent) override { FSilent = silent; }
    void SetPlacement(const TEnginePlacement& placement) override { FPlacement = placement; }

    HRESULT GetDocument(TDocumentInfo& info) override;
    HRESULT GetBody(TDocumentId document, bool& present) override;
    HRESULT GetStyleSheets(TDocumentId document) override;
    HRESULT GetStyleSheetCount(TDocumentId document, int& count) override;
    HRESULT GetStyleSheet(TDocumentId document, int index) override;
    HRESULT AddRule(TDocumentId document, int sheet, const std::string& selector,
                    const std::string& style, int index, int& newIndex) override;

    // --- The test acting as the user or the page ---

    // A link (or a script, or a new-window request) on the current page: an address or a path.
    void ClickLink(const std::string& url);
    // Submits a form of the current page; EInvalidOperation when it has none of that id.
    void SubmitForm(const std::string& formId);
    // A right click at a point on the screen; true when the page's own menu shows.
    bool RequestContextMenu(TPoint point, DWORD id = CONTEXT_MENU_DEFAULT);
    // A key press aimed at the page; true when the page gets it.
    bool PressKey(int key, TShiftState shift);
    // A script error of the current document (a timer's script, say): the component's answer,
    // or none when there is no document or its scripts were stopped.
    std::optional<TScriptErrorAction> RaiseScriptError(const TScriptedScriptError& error);

    // --- What the test reads ---

    TDocumentId DocumentId() const; // 0: none
    // The current document's style sheets with the rules added to them.
    const std::vector<TScriptedStyleSheet>& StyleSheets() const;
    // The page's scripts were stopped (a script error answered eaCancel).
    bool ScriptsStopped() const;
    bool Loading() const { return FLoading; }
    TUserInterfaceOptions UserInterfaceOptions() const { return FOptions; }
    bool ScrollBarsShown() const { return !FOptions.Contains(DontUseScrollBars); }
    bool Silent() const { return FSilent; }
    const TEnginePlacement& Placement() const { return FPlacement; }
    const std::vector<int>& KeysSeen() const { return FKeysSeen; }
    int MenusShown() const { return FMenusShown; }

private:
    struct TDocument {
        TDocumentId Id = 0;
        std::string URL;
        TScriptedPage Page;
        bool ScriptsStopped = false;
        std::map<std::pair<TDocumentCall, int>, int> Calls;
    };

    // Runs step from the message loop after delayMs (0: the next round).
    void Schedule(std::uint32_t delayMs, std::function<void()> step);
    void WindowProc(TMessage& message);
    void RunStep(std::uintptr_t id);

    // A navigation to be decided; frame >= 0 and redirects belong to the load of generation
    // (0: to none) and are dropped when a later load replaced it.
    void Request(TNavigationRequest request, int frame, std::uint64_t generation);
    void Decide(const TNavigationRequest& request, int frame, std::uint64_t generation);
    // The page an address loads: the site's, a "not found" page, or nullptr when it fails.
    std::optional<TScriptedPage> Resolve(const std::string& url) const;
    void LoadTop(const std::string& url);
    void Commit(const std::string& url, const TScriptedPage& page, std::uint64_t generation);
    void LoadFrame(const std::string& url, int frame, std::uint64_t generation);
    void FrameDone(std::uint64_t generation);
    void Finish(const std::string& url);
    // Reports errors in order until one is answered eaCancel; false when the host freed the
    // engine meanwhile.
    bool ReportScriptErrors(const std::vector<TScriptedScriptError>& errors, const std::string& url,
                            bool* stopped);
    // The failure injected into this call, counting it; S_OK when none is.
    HRESULT Injected(TDocumentCall call, int sheet);
    HRESULT CheckCall(TDocumentId document, TDocumentCall call, int sheet);

    TBrowserEngineHost& FHost;
    std::shared_ptr<TScriptedSite> FSite;
    // Cleared when the engine goes, so that a step whose host call freed it stops there.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    HWND FWindow = 0;
    std::map<std::uintptr_t, std::function<void()>> FSteps;
    std::uintptr_t FNextStep = 0;

    std::unique_ptr<TDocument> FDocument;
    TDocumentId FNextDocument = 0;
    std::string FLocation;
    std::uint64_t FGeneration = 0;
    bool FLoading = false;
    std::size_t FPendingFrames = 0;

    TUserInterfaceOptions FOptions;
    bool FSilent = false;
    TEnginePlacement FPlacement;
    std::vector<int> FKeysSeen;
    int FMenusShown = 0;
};
