// The seam between the browser component (TEmbeddedWB) and the engine that does the browsing.
// An engine loads pages, keeps the current top-level document and reports what happens to its
// host, the component, which turns the reports into its events. Engines: webkit (the desktop's
// WebKitGTK view) and scripted (in-memory pages for tests). Everything runs on the GUI thread.
//
// What every engine promises its host:
//  - Every navigation is reported to BeforeNavigate before it starts: Navigate, links, form
//    posts, script navigations, server redirects (the new address, as a navigation of its own),
//    frames, fragment changes and new-window requests (which load in the same view).
//  - The decision is carried out: naAllow loads the address, naCancel drops the navigation
//    (nothing more is reported of it) and naReplace loads the decision's address instead, as a
//    plain GET, without reporting that load as a navigation again: for the host it is the same
//    navigation, and a handler that rewrote the address would otherwise see its own rewrite.
//  - DocumentComplete follows every finished load: the top-level page (after its frames), each
//    frame, a same-document (fragment) navigation, and a load that failed, once the engine's
//    error page shows. So every reported navigation that was not cancelled is followed by a
//    completion report; one superseded by a later navigation is followed by the later one's.
//  - The host may free the engine from inside any of its calls (a handler that closes the
//    form); after such a call the engine touches nothing of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/browser/MSHTML.h"
#include "platform/components/TypInfo.h"
#include "platform/display/Display.h"

// The host's options for the view.
enum TUserInterfaceOption {
    DontUse3DBorders,  // no sunken border around the page
    DontUseScrollBars, // the page's scroll bars are hidden; wheel scrolling still works
    EnableThemes,      // the page's controls follow the desktop's theme
};
KESTAVO_ENUM(TUserInterfaceOption, "TUserInterfaceOption", "DontUse3DBorders", "DontUseScrollBars",
             "EnableThemes")
using TUserInterfaceOptions = TSet<TUserInterfaceOption>;

// How a page's script error is answered: go on running the page's scripts without a dialog,
// stop running them, or ask the user.
enum TScriptErrorAction { eaContinue, eaCancel, eaAskUser };
KESTAVO_ENUM(TScriptErrorAction, "TScriptErrorAction", "eaContinue", "eaCancel", "eaAskUser")

struct TNavigationRequest {
    std::string URL;
    // A request with a body (a POST). Body holds it url-encoded when the engine could capture
    // it ("" for an empty form) and is empty when it could not.
    bool HasBody = false;
    std::optional<std::string> Body;
    // Extra request headers, one "Name: value\r\n" each, as far as the engine knows them.
    std::string Headers;
};

enum TNavigationAction { naAllow, naCancel, naReplace };
struct TNavigationDecision {
    TNavigationAction Action = naAllow;
    std::string URL; // naReplace: the address to load instead
};

struct TScriptErrorReport {
    int Line = 0;
    int Character = 0;
    int Code = 0; // 0 when the engine has no number for the error
    std::string Message;
    std::string URL; // the script's address (the page's for an inline script)
};

// Where the engine's view goes: the component's bounds on its form's surface.
struct TEnginePlacement {
    TSurfaceId Surface = 0; // 0 while the form has no surface
    TRect Bounds;           // in the surface's client coordinates
    bool Visible = false;   // the control is showing
    bool operator==(const TEnginePlacement&) const = default;
};

// The top-level document as the document calls name it. Each document the engine shows gets a
// new id; a call naming a document that has since been replaced answers E_FAIL.
using TDocumentId = std::uint64_t;
enum class TDocumentKind { None, Html, Other };
struct TDocumentInfo {
    TDocumentKind Kind = TDocumentKind::None; // None: nothing is loaded
    TDocumentId Id = 0;
};

// The component's side, which the engine reports to.
class TBrowserEngineHost {
public:
    virtual TNavigationDecision BeforeNavigate(const TNavigationRequest& request) = 0;
    virtual void DocumentComplete(const std::string& url) = 0;
    // point: on the screen. S_OK: the host handled the request and the engine shows no menu.
    virtual HRESULT ShowContextMenu(DWORD id, TPoint point) = 0;
    // The answer: eaContinue and eaCancel only (the host has asked the user already).
    virtual TScriptErrorAction ScriptError(const TScriptErrorReport& report) = 0;
    // A key about to reach the page; true swallows it. key: a virtual key ('A'..'Z' for
    // letters), shift: the ss* bits.
    virtual bool SwallowKey(int key, TShiftState shift) = 0;

protected:
    ~TBrowserEngineHost() = default;
};

class TBrowserEngine {
public:
    virtual ~TBrowserEngine() = default;

    // Starts a navigation (reported through BeforeNavigate like any other). A refused address
    // answers a failure code.
    virtual HRESULT Navigate(const std::string& url) = 0;
    // The address of the top-level document ("" while there is none).
    virtual std::string LocationURL() const = 0;
    // Applies to the loaded document at once, without reloading it.
    virtual void SetUserInterfaceOptions(TUserInterfaceOptions options) = 0;
    // Silent: the engine shows no dialogs of its own (page alerts and prompts).
    virtual void SetSilent(bool silent) = 0;
    virtual void SetPlacement(const TEnginePlacement& placement) = 0;

    // Document calls, one per call of the document interfaces. An engine that runs them
    // asynchronously waits for the answer; a wait that times out answers
    // HRESULT_FROM_WIN32(ERROR_TIMEOUT).
    virtual HRESULT GetDocument(TDocumentInfo& info) = 0;
    virtual HRESULT GetBody(TDocumentId document, bool& present) = 0;
    virtual HRESULT GetStyleSheets(TDocumentId document) = 0;
    virtual HRESULT GetStyleSheetCount(TDocumentId document, int& count) = 0;
    // Whether sheet index exists: E_INVALIDARG when it does not.
    virtual HRESULT GetStyleSheet(TDocumentId document, int index) = 0;
    // index -1 appends; newIndex: where the rule went.
    virtual HRESULT AddRule(TDocumentId document, int sheet, const std::string& selector,
                            const std::string& style, int index, int& newIndex) = 0;
};

// Makes the engine of one component; the host outlives the engine.
using TBrowserEngineFactory =
    std::function<std::unique_ptr<TBrowserEngine>(TBrowserEngineHost& host)>;
