/*
 * Simulates page loading over an in-memory site and reports each stage to a host object.
 * Navigations, clicked links and submitted forms become requests that pass from Request through
 * Schedule to Decide, where the host may cancel or replace them; LoadTop then leads to Commit and
 * Finish, while frames go through LoadFrame and FrameDone. FGeneration numbers the top-level
 * loads, and a queued step that carries an older number does nothing. Host calls may free the
 * engine, so code that goes on afterwards first checks a local copy of FAlive. The document calls
 * work on the committed document, count themselves and can return scripted failures.
 */
#include "platform/browser/scripted/ScriptedEngine.h"

#include <cctype>

#include "platform/windows/Application.h"
#include "platform/windows/Controls.h"
#include "platform/windows/Timers.h"

namespace {

// Carries the id of an undelayed step in WParam, as WM_TIMER does for a delayed one.
constexpr std::uint32_t WM_RUNSTEP = WM_USER + 1;

bool HasScheme(const std::string& url) {
    const std::size_t colon = url.find(':');
    if (colon == 0 || colon == std::string::npos) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return std::isalpha(static_cast<unsigned char>(url[0])) != 0;
}

std::string StripFragment(const std::string& url) {
    return url.substr(0, url.find('#'));
}

// "scheme://host:port" of an address; the bare scheme for one without an authority.
std::string OriginOf(const std::string& url) {
    const std::size_t slashes = url.find("://");
    if (slashes == std::string::npos) return url.substr(0, url.find(':') + 1);
    // The search starts behind "://", or its own slashes would end the origin.
    return url.substr(0, url.find_first_of("/?#", slashes + 3));
}

std::string ResolveAddress(const std::string& base, const std::string& ref) {
    if (HasScheme(ref)) return ref;
    if (!ref.empty() && ref[0] == '/') return OriginOf(base) + ref;
    if (!ref.empty() && ref[0] == '#') return StripFragment(base) + ref;
    if (!ref.empty() && ref[0] == '?') return base.substr(0, base.find_first_of("?#")) + ref;
    // The query goes first, so that a slash inside it is not taken for the last one of the path.
    const std::string path = base.substr(0, base.find_first_of("?#"));
    const std::size_t lastSlash = path.rfind('/');
    return (lastSlash == std::string::npos ? path + "/" : path.substr(0, lastSlash + 1)) + ref;
}

// The form encoding a browser sends: letters, digits and "*-._" as they are, a space as '+',
// every other byte as %XX.
std::string FormEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // Unsigned, because a negative char would index outside hex below and is not valid input
        // for isalnum.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // High half first: '/' is 0x2F and becomes "%2F".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string FormBody(const TScriptedForm& form) {
    std::string body;
    for (const auto& [name, value] : form.Fields) {
        // After the first field body is never empty, even for an empty name and value, since '='
        // is written regardless; so the separator is missing only before the first field.
        if (!body.empty()) body += '&';
        body += FormEncode(name) + "=" + FormEncode(value);
    }
    return body;
}

bool SameTextAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// What a server's "not found" answer, about:blank and the engine's error page look like to
// the document calls: an HTML document with a body and no style sheets.
TScriptedPage PlainPage() {
    return TScriptedPage{};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The site.

void TScriptedSite::AddPage(const std::string& address, TScriptedPage page) {
    // Registering the origin is what turns other addresses on it from failed loads into "not
    // found" pages. Adding the same address again replaces its page.
    FOrigins.insert(OriginOf(address));
    FPages[StripFragment(address)] = std::move(page);
}

// The pointer leads into the site's own map, so a later AddPage for the address changes what it
// shows; Resolve copies the page for that reason.
const TScriptedPage* TScriptedSite::FindPage(const std::string& address) const {
    const auto it = FPages.find(StripFragment(address));
    return it == FPages.end() ? nullptr : &it->second;
}

bool TScriptedSite::Reachable(const std::string& address) const {
    return FOrigins.count(OriginOf(address)) != 0;
}

// ---------------------------------------------------------------------------------------------
// The engine.

TScriptedEngine::TScriptedEngine(TBrowserEngineHost& host, std::shared_ptr<TScriptedSite> site)
    : FHost(host), FSite(std::move(site)) {
    // The handler captures this, so the window must not outlive the engine; the destructor removes
    // it.
    FWindow = AllocateHWnd([this](TMessage& message) { WindowProc(message); });
}

// A step that is still on the stack holds its own reference to the flag, so it can read false
// there after the engine's members are gone.
TScriptedEngine::~TScriptedEngine() {
    *FAlive = false;
    // Timers and posted steps of a window that is gone are dropped by the message loop.
    DeallocateHWnd(FWindow);
}

// The returned function shares ownership of the site, so engines made by it use the same pages and
// keep them in existence.
TBrowserEngineFactory TScriptedEngine::Factory(std::shared_ptr<TScriptedSite> site) {
    return [site](TBrowserEngineHost& host) -> std::unique_ptr<TBrowserEngine> {
        return std::make_unique<TScriptedEngine>(host, site);
    };
}

void TScriptedEngine::Schedule(std::uint32_t delayMs, std::function<void()> step) {
    // Ids start at 1 and serve as both the key in FSteps and the timer id, which lets WindowProc
    // find the step from WParam alone.
    const std::uintptr_t id = ++FNextStep;
    FSteps[id] = std::move(step);
    if (delayMs == 0)
        PostMessage(FWindow, WM_RUNSTEP, id, 0);
    else
        SetTimer(FWindow, id, delayMs);
}

void TScriptedEngine::WindowProc(TMessage& message) {
    if (message.Msg == WM_TIMER) {
        // A window timer repeats until it is killed. This comes before RunStep because the step
        // may free the engine and FWindow with it.
        KillTimer(FWindow, message.WParam);
        RunStep(message.WParam);
    } else if (message.Msg == WM_RUNSTEP) {
        RunStep(message.WParam);
    }
}

void TScriptedEngine::RunStep(std::uintptr_t id) {
    const auto it = FSteps.find(id);
    // An id without a stored step is ignored, so a repeated message cannot run a step twice.
    if (it == FSteps.end()) return;
    // The step may free the engine: it runs from a local copy.
    const std::function<void()> step = std::move(it->second);
    // Erased before the call: the step may schedule others into FSteps or destroy the map together
    // with the engine.
    FSteps.erase(it);
    step();
}

HRESULT TScriptedEngine::Navigate(const std::string& url) {
    if (!HasScheme(url)) return E_INVALIDARG;
    TNavigationRequest request;
    request.URL = url;
    // S_OK means the request was queued, not that it will load. Frame -1 marks the top level, and
    // generation 0 ties it to no existing load, so a load that starts meanwhile does not drop it.
    Request(std::move(request), -1, 0);
    return S_OK;
}

void TScriptedEngine::Request(TNavigationRequest request, int frame, std::uint64_t generation) {
    Schedule(0, [this, request = std::move(request), frame, generation] {
        Decide(request, frame, generation);
    });
}

void TScriptedEngine::Decide(const TNavigationRequest& request, int frame,
                             std::uint64_t generation) {
    // Redirects and frames carry the number of their load and are dropped once a newer one has
    // begun; 0 always passes.
    if (generation != 0 && generation != FGeneration) return;
    const std::shared_ptr<bool> alive = FAlive;
    const TNavigationDecision decision = FHost.BeforeNavigate(request);
    if (!*alive) return;
    // A cancelled new navigation (frame -1, generation 0) changes nothing here: FGeneration has
    // not moved yet, so a load in progress carries on.
    if (decision.Action == naCancel) {
        // A cancelled frame counts as loaded; a cancelled redirect ends its page's load.
        if (frame >= 0)
            FrameDone(generation);
        else if (generation != 0)
            FLoading = false;
        return;
    }
    // A replacement loads as a plain GET; this engine loads by address alone anyway.
    const std::string url = decision.Action == naReplace ? decision.URL : request.URL;
    if (frame >= 0)
        LoadFrame(url, frame, generation);
    else
        LoadTop(url);
}

// Returns a copy, so a delayed step does not depend on the site's map. about:blank is tested first
// because it has to load even when its origin was never registered.
std::optional<TScriptedPage> TScriptedEngine::Resolve(const std::string& url) const {
    if (StripFragment(url) == "about:blank") return PlainPage();
    if (!FSite->Reachable(url)) return std::nullopt;
    if (const TScriptedPage* page = FSite->FindPage(url)) return *page;
    return PlainPage();
}

void TScriptedEngine::LoadTop(const std::string& url) {
    // From here on, steps of the previous load find their number outdated, so that load can no
    // longer commit or complete.
    const std::uint64_t generation = ++FGeneration;
    FLoading = true;
    if (FDocument && url.find('#') != std::string::npos &&
        StripFragment(url) == StripFragment(FDocument->URL)) {
        // Same document, another fragment: nothing loads, the navigation just completes.
        Schedule(0, [this, url, generation] {
            if (generation != FGeneration) return;
            FDocument->URL = url;
            FLocation = url;
            Finish(url);
        });
        return;
    }
    const std::optional<TScriptedPage> page = Resolve(url);
    if (!page) {
        // The error page shows, for the address that failed.
        Schedule(0, [this, url, generation] { Commit(url, PlainPage(), generation); });
        return;
    }
    if (!page->RedirectTo.empty()) {
        // The redirect is put to the host as a request of its own once the delay is over. It keeps
        // this generation, so Decide drops it if another load has started; if accepted, LoadTop
        // gives it a new number.
        Schedule(page->LoadDelayMs, [this, url, target = page->RedirectTo, generation] {
            TNavigationRequest request;
            request.URL = ResolveAddress(url, target);
            Decide(request, -1, generation);
        });
        return;
    }
    Schedule(page->LoadDelayMs,
             [this, url, page = *page, generation] { Commit(url, page, generation); });
}

void TScriptedEngine::Commit(const std::string& url, const TScriptedPage& page,
                             std::uint64_t generation) {
    if (generation != FGeneration) return;
    FDocument = std::make_unique<TDocument>();
    // Each commit gets a fresh id, a reload of the same address included, so calls with the
    // previous document's id fail in CheckCall.
    FDocument->Id = ++FNextDocument;
    FDocument->URL = url;
    FDocument->Page = page;
    FLocation = url;
    // False means the host freed the engine, so no member may be touched after it. Errors are
    // reported before any frame is requested.
    if (!ReportScriptErrors(page.ScriptErrors, url, &FDocument->ScriptsStopped)) return;
    // Set in full before the first request, so that the page cannot complete while some of its
    // frames are still to be asked for.
    FPendingFrames = page.Frames.size();
    if (FPendingFrames == 0) {
        Finish(url);
        return;
    }
    for (std::size_t i = 0; i < page.Frames.size(); ++i) {
        TNavigationRequest request;
        request.URL = ResolveAddress(url, page.Frames[i]);
        Request(std::move(request), static_cast<int>(i), generation);
    }
}

// Loads a frame for its events alone: no document is created and FLocation stays. Each path that
// is not dropped as outdated ends in one FrameDone, after a redirect only at its final target, so
// the page's count comes out right.
void TScriptedEngine::LoadFrame(const std::string& url, int frame, std::uint64_t generation) {
    const std::optional<TScriptedPage> page = Resolve(url);
    if (!page) {
        Schedule(0, [this, url, generation] {
            if (generation != FGeneration) return;
            const std::shared_ptr<bool> alive = FAlive;
            // A frame that fails to load still completes and counts, or the page would wait for it
            // forever.
            FHost.DocumentComplete(url);
            if (*alive) FrameDone(generation);
        });
        return;
    }
    if (!page->RedirectTo.empty()) {
        Schedule(page->LoadDelayMs, [this, url, frame, target = page->RedirectTo, generation] {
            TNavigationRequest request;
            request.URL = ResolveAddress(url, target);
            Decide(request, frame, generation);
        });
        return;
    }
    Schedule(page->LoadDelayMs, [this, url, errors = page->ScriptErrors, generation] {
        if (generation != FGeneration) return;
        const std::shared_ptr<bool> alive = FAlive;
        // With nullptr, an eaCancel answer ends the reporting of this frame's errors but leaves
        // the page's ScriptsStopped alone.
        if (!ReportScriptErrors(errors, url, nullptr)) return;
        FHost.DocumentComplete(url);
        if (*alive) FrameDone(generation);
    });
}

void TScriptedEngine::FrameDone(std::uint64_t generation) {
    // The zero test keeps the unsigned counter from wrapping. With two frames it goes 2, 1, 0, and
    // the second call completes the page.
    if (generation != FGeneration || FPendingFrames == 0) return;
    if (--FPendingFrames == 0) Finish(FDocument->URL);
}

void TScriptedEngine::Finish(const std::string& url) {
    // Cleared before the host call, so the host already sees Loading() as false, and because the
    // call may free the engine.
    FLoading = false;
    FHost.DocumentComplete(url);
}

bool TScriptedEngine::ReportScriptErrors(const std::vector<TScriptedScriptError>& errors,
                                         const std::string& url, bool* stopped) {
    const std::shared_ptr<bool> alive = FAlive;
    for (const TScriptedScriptError& error : errors) {
        if (stopped && *stopped) break;
        TScriptErrorReport report{error.Line, error.Character, error.Code, error.Message,
                                  error.URL.empty() ? url : error.URL};
        const TScriptErrorAction answer = FHost.ScriptError(report);
        // Checked before stopped is written, since that pointer may lead into the engine's
        // document. The result tells whether the engine still exists; it is true after eaCancel as
        // well.
        if (!*alive) return false;
        if (answer == eaCancel) {
            if (stopped) *stopped = true;
            break;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Document calls.

HRESULT TScriptedEngine::Injected(TDocumentCall call, int sheet) {
    // Two counts are kept: one for the call on any sheet (key -1) and one per sheet. After AddRule
    // on sheets 0, 1 and 1 they stand at 3 in total and 2 for sheet 1, so Nth = 2 hits the second
    // call with Sheet = -1 but the third with Sheet = 1. Both callers make sure that FDocument
    // exists.
    const int total = ++FDocument->Calls[{call, -1}];
    const int onSheet = sheet >= 0 ? ++FDocument->Calls[{call, sheet}] : total;
    for (const TScriptedFailure& failure : FDocument->Page.Failures) {
        if (failure.Call != call || (failure.Sheet >= 0 && failure.Sheet != sheet)) continue;
        const int count = failure.Sheet >= 0 ? onSheet : total;
        // The first matching entry wins, so the order of Failures matters when several fit.
        if (failure.Nth == 0 || failure.Nth == count) return failure.Code;
    }
    return S_OK;
}

HRESULT TScriptedEngine::CheckCall(TDocumentId document, TDocumentCall call, int sheet) {
    // An outdated id fails before anything is counted, so it does not use up an injected failure.
    if (!FDocument || FDocument->Id != document) return E_FAIL;
    return Injected(call, sheet);
}

HRESULT TScriptedEngine::GetDocument(TDocumentInfo& info) {
    info = TDocumentInfo{};
    // Having no document is not an error: the caller gets S_OK and a default info, and the call is
    // not counted.
    if (!FDocument) return S_OK;
    if (const HRESULT hr = Injected(TDocumentCall::Document, -1); FAILED(hr)) return hr;
    info.Kind = FDocument->Page.Html ? TDocumentKind::Html : TDocumentKind::Other;
    info.Id = FDocument->Id;
    return S_OK;
}

HRESULT TScriptedEngine::GetBody(TDocumentId document, bool& present) {
    // Reset first, so a failing call leaves a defined value behind.
    present = false;
    if (const HRESULT hr = CheckCall(document, TDocumentCall::Body, -1); FAILED(hr)) return hr;
    present = FDocument->Page.HasBody;
    return S_OK;
}

HRESULT TScriptedEngine::GetStyleSheets(TDocumentId document) {
    return CheckCall(document, TDocumentCall::StyleSheets, -1);
}

HRESULT TScriptedEngine::GetStyleSheetCount(TDocumentId document, int& count) {
    count = 0;
    if (const HRESULT hr = CheckCall(document, TDocumentCall::StyleSheetCount, -1); FAILED(hr))
        return hr;
    count = static_cast<int>(FDocument->Page.StyleSheets.size());
    return S_OK;
}

HRESULT TScriptedEngine::GetStyleSheet(TDocumentId document, int index) {
    if (const HRESULT hr = CheckCall(document, TDocumentCall::StyleSheet, index); FAILED(hr))
        return hr;
    // The range is checked after CheckCall, so a call with a bad index still counts towards Nth.
    return index >= 0 && index < static_cast<int>(FDocument->Page.StyleSheets.size())
               ? S_OK
               : E_INVALIDARG;
}

HRESULT TScriptedEngine::AddRule(TDocumentId document, int sheet, const std::string& selector,
                                 const std::string& style, int index, int& newIndex) {
    newIndex = 0;
    if (const HRESULT hr = CheckCall(document, TDocumentCall::AddRule, sheet); FAILED(hr))
        return hr;
    // This is the document's own copy of the page; the site's page stays as it was, and a reload
    // starts without the added rules.
    std::vector<TScriptedStyleSheet>& sheets = FDocument->Page.StyleSheets;
    if (sheet < 0 || sheet >= static_cast<int>(sheets.size())) return E_INVALIDARG;
    TScriptedStyleSheet& target = sheets[static_cast<std::size_t>(sheet)];
    if (target.Locked) return E_ACCESSDENIED;
    const int count = static_cast<int>(target.Rules.size());
    // With 3 rules, -1 and 3 both append and report 3, 1 inserts before the second rule, and 4 is
    // refused.
    if (index < -1 || index > count) return E_INVALIDARG;
    newIndex = index == -1 ? count : index;
    target.Rules.insert(target.Rules.begin() + newIndex, TScriptedRule{selector, style});
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// The test's side.

void TScriptedEngine::ClickLink(const std::string& url) {
    TNavigationRequest request;
    // Resolved at the time of the click, so a page that commits before the decision does not
    // change the target.
    request.URL = ResolveAddress(FLocation, url);
    Request(std::move(request), -1, 0);
}

void TScriptedEngine::SubmitForm(const std::string& formId) {
    // The loop below does not stop at a match, so among forms with the same id the last one is
    // used.
    const TScriptedForm* form = nullptr;
    if (FDocument)
        for (const TScriptedForm& f : FDocument->Page.Forms)
            if (f.Id == formId) form = &f;
    if (!form) throw EInvalidOperation("The page has no form \"" + formId + "\"");
    const std::string action = ResolveAddress(FDocument->URL, form->Action);
    TNavigationRequest request;
    if (SameTextAscii(form->Method, "POST")) {
        request.URL = action;
        request.HasBody = true;
        // Without a captured body, HasBody stays true while Body is left empty, which tells the
        // host that there is one it cannot read.
        if (form->BodyCaptured) request.Body = FormBody(*form);
        request.Headers = "Content-Type: application/x-www-form-urlencoded\r\n";
    } else {
        // A GET form's fields replace the action's query.
        request.URL = action.substr(0, action.find_first_of("?#")) + "?" + FormBody(*form);
    }
    Request(std::move(request), -1, 0);
}

bool TScriptedEngine::RequestContextMenu(TPoint point, DWORD id) {
    const std::shared_ptr<bool> alive = FAlive;
    const HRESULT result = FHost.ShowContextMenu(id, point);
    // S_OK means that the host dealt with the menu itself; any other result lets the page's own
    // menu show and be counted.
    if (!*alive || result == S_OK) return false;
    ++FMenusShown;
    return true;
}

bool TScriptedEngine::PressKey(int key, TShiftState shift) {
    const std::shared_ptr<bool> alive = FAlive;
    // The host is asked first and the flag read afterwards, so a key whose handling freed the
    // engine is not recorded.
    if (FHost.SwallowKey(key, shift) || !*alive) return false;
    FKeysSeen.push_back(key);
    return true;
}

std::optional<TScriptErrorAction>
TScriptedEngine::RaiseScriptError(const TScriptedScriptError& error) {
    if (!FDocument || FDocument->ScriptsStopped) return std::nullopt;
    TScriptErrorReport report{error.Line, error.Character, error.Code, error.Message,
                              error.URL.empty() ? FDocument->URL : error.URL};
    const std::shared_ptr<bool> alive = FAlive;
    const TScriptErrorAction answer = FHost.ScriptError(report);
    // The answer is a local value and is returned even when the host freed the engine; only the
    // write to the document depends on the flag.
    if (*alive && answer == eaCancel) FDocument->ScriptsStopped = true;
    return answer;
}

TDocumentId TScriptedEngine::DocumentId() const {
    // 0 cannot clash with a real document, because ids are incremented before use and start at 1.
    return FDocument ? FDocument->Id : 0;
}

const std::vector<TScriptedStyleSheet>& TScriptedEngine::StyleSheets() const {
    // Gives the returned reference something to refer to when there is no document. Otherwise it
    // leads into the current document and ends with the next commit.
    static const std::vector<TScriptedStyleSheet> none;
    return FDocument ? FDocument->Page.StyleSheets : none;
}

bool TScriptedEngine::ScriptsStopped() const {
    return FDocument && FDocument->ScriptsStopped;
}
