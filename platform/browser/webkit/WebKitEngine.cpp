#include "platform/browser/webkit/WebKitEngine.h"

#include <webkit2/webkit2.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/base/Html.h"
#include "platform/display/gtk/GtkDisplay.h"

namespace {

// The name under which the page script talks to the engine.
constexpr const char* MessageHandler = "kestavo";
// The script world of the document calls.
constexpr const char* DocumentWorld = "kestavo";

// Runs at the start of every document in every frame, in the page's own world: that is where
// page scripts call form.submit(). It captures what it needs before any page script can
// replace it.
constexpr const char* PageScript = R"js((() => {
    const handler = window.webkit.messageHandlers.kestavo;
    const postMessage = handler.postMessage;
    const apply = Reflect.apply;
    const post = (message) => {
        try { apply(postMessage, handler, [message]); } catch (e) {}
    };
    const Params = URLSearchParams, Data = FormData, ErrorEventType = ErrorEvent, ErrorType = Error;
    const top = window === window.top;

    // The body of a form post: the navigation's decision cannot show it.
    const postBody = (form, submitter) => {
        try { post({kind: 'body', body: String(new Params(new Data(form, submitter)))}); } catch (e) {}
    };
    addEventListener('submit', (event) => {
        if (!event.defaultPrevented) postBody(event.target, event.submitter);
    });
    const submit = HTMLFormElement.prototype.submit;
    HTMLFormElement.prototype.submit = function () {
        postBody(this, null);
        return apply(submit, this, arguments);
    };

    addEventListener('error', (event) => {
        if (!(event instanceof ErrorEventType)) return;
        post({kind: 'error', message: String(event.message), url: String(event.filename || location.href),
              line: event.lineno | 0, column: event.colno | 0});
    }, true);
    addEventListener('unhandledrejection', (event) => {
        try {
            const reason = event.reason, error = reason instanceof ErrorType;
            post({kind: 'error', message: 'Unhandled Promise Rejection: ' + String(reason),
                  url: String(error && reason.sourceURL || location.href),
                  line: error ? reason.line | 0 : 0, column: error ? reason.column | 0 : 0});
        } catch (e) {}
    });

    // WebKit reports the end of a load for the top level only.
    if (!top) addEventListener('load', () => post({kind: 'frame', url: location.href}));
    addEventListener('hashchange', () => post({kind: 'hash', url: location.href, top}));
})();)js";

// Only a user-level sheet hides the bars; wheel scrolling goes on.
constexpr const char* NoScrollBarsSheet = "::-webkit-scrollbar { display: none; }";

// WebKit rebuilds existing scroll bars only when the layout changes.
constexpr const char* RebuildScrollBarsScript = R"js((() => {
    const element = document.documentElement;
    if (!element) return;
    const style = element.style;
    const value = style.getPropertyValue('overflow'), priority = style.getPropertyPriority('overflow');
    style.setProperty('overflow', 'hidden', 'important');
    void element.offsetWidth;
    if (value) style.setProperty('overflow', value, priority); else style.removeProperty('overflow');
})();)js";

// The document calls answer an array: an error name ("" for success) and the call's numbers.
// Each document is tagged in the engine's world with the id the engine gave it; a call naming
// another id found a document that has since been replaced.
std::string DocumentCall(const std::string& body) {
    return "try { if (globalThis.kestavoDocument !== id) return ['stale']; " + body +
           " } catch (e) { return [String(e && e.name || 'Error')]; }";
}

constexpr const char* GetDocumentScript = R"js(
    if (typeof globalThis.kestavoDocument !== 'number') globalThis.kestavoDocument = next;
    return ['', globalThis.kestavoDocument, document instanceof HTMLDocument ? 1 : 0];)js";
const std::string GetBodyScript = DocumentCall("return ['', document.body ? 1 : 0];");
const std::string GetStyleSheetsScript = DocumentCall("return [''];");
const std::string GetStyleSheetCountScript =
    DocumentCall("return ['', document.styleSheets.length];");
const std::string GetStyleSheetScript =
    DocumentCall("return [index >= 0 && index < document.styleSheets.length ? '' : 'range'];");
// addRule with index -1 raises IndexSizeError (the index is unsigned); without one it appends.
const std::string AddRuleScript = DocumentCall(R"js(
    const sheet = sheetIndex >= 0 ? document.styleSheets[sheetIndex] : null;
    if (!sheet) return ['range'];
    if (index < 0) {
        sheet.addRule(selector, style);
        return ['', sheet.cssRules.length - 1];
    }
    sheet.addRule(selector, style, index);
    return ['', index];)js");

HRESULT ResultOf(const std::string& errorName) {
    if (errorName.empty()) return S_OK;
    if (errorName == "range" || errorName == "IndexSizeError" || errorName == "SyntaxError")
        return E_INVALIDARG;
    if (errorName == "SecurityError") return E_ACCESSDENIED;
    return E_FAIL;
}

std::string ErrorPage(const std::string& url, const std::string& reason) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Page not shown</title>"
           "</head><body style=\"font: 14px sans-serif; margin: 2em\"><h1 style=\"font-size: "
           "18px\">This page cannot be shown</h1><p>" +
           EscapeHtml(url) + "</p><p>" + EscapeHtml(reason) + "</p></body></html>";
}

std::string PropertyText(JSCValue* object, const char* name) {
    JSCValue* value = jsc_value_object_get_property(object, name);
    std::string text;
    if (jsc_value_is_string(value)) {
        char* s = jsc_value_to_string(value);
        text = s;
        g_free(s);
    }
    g_object_unref(value);
    return text;
}

int PropertyNumber(JSCValue* object, const char* name) {
    JSCValue* value = jsc_value_object_get_property(object, name);
    const int number = jsc_value_is_number(value) ? jsc_value_to_int32(value) : 0;
    g_object_unref(value);
    return number;
}

bool PropertyFlag(JSCValue* object, const char* name) {
    JSCValue* value = jsc_value_object_get_property(object, name);
    const bool flag = jsc_value_to_boolean(value);
    g_object_unref(value);
    return flag;
}

TShiftState ShiftOf(guint state) {
    TShiftState shift = 0;
    if (state & GDK_SHIFT_MASK) shift |= ssShift;
    if (state & GDK_CONTROL_MASK) shift |= ssCtrl;
    if (state & GDK_MOD1_MASK) shift |= ssAlt;
    return shift;
}

// The letter key of a key event, whatever the keyboard layout makes of it (a Cyrillic layout
// still has Ctrl+N on the N key); 0 for a key without a Latin letter.
int LetterKeyOf(const GdkEventKey* event) {
    const auto letter = [](guint keyval) -> int {
        const guint upper = gdk_keyval_to_upper(keyval);
        return upper >= GDK_KEY_A && upper <= GDK_KEY_Z ? static_cast<int>('A' + upper - GDK_KEY_A)
                                                        : 0;
    };
    if (const int key = letter(event->keyval)) return key;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    guint* keyvals = nullptr;
    gint count = 0;
    int key = 0;
    if (gdk_keymap_get_entries_for_keycode(keymap, event->hardware_keycode, nullptr, &keyvals,
                                           &count)) {
        for (gint i = 0; i < count && key == 0; ++i) key = letter(keyvals[i]);
        g_free(keyvals);
    }
    return key;
}

// A browsing session: one web context over one pair of data and cache folders, shared by the
// engines that name the same folders, so that they never run two network processes over one
// cookie file.
struct TWebKitSession {
    WebKitWebContext* Context = nullptr;
    ~TWebKitSession() { g_object_unref(Context); }
};

std::string FolderOr(const std::string& folder, const gchar* base) {
    if (!folder.empty()) return folder;
    gchar* path = g_build_filename(base, "kestavo", nullptr);
    std::string result = path;
    g_free(path);
    return result;
}

std::shared_ptr<TWebKitSession> SessionFor(const TWebKitEngineOptions& options) {
    const std::string data = FolderOr(options.DataFolder, g_get_user_data_dir());
    const std::string cache = FolderOr(options.CacheFolder, g_get_user_cache_dir());
    static std::map<std::pair<std::string, std::string>, std::weak_ptr<TWebKitSession>> sessions;
    std::weak_ptr<TWebKitSession>& slot = sessions[{data, cache}];
    if (std::shared_ptr<TWebKitSession> session = slot.lock()) return session;

    g_mkdir_with_parents(data.c_str(), 0700);
    g_mkdir_with_parents(cache.c_str(), 0700);
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
    // Cookies on disk, so that a login survives a restart.
    gchar* cookies = g_build_filename(data.c_str(), "cookies.sqlite", nullptr);
    webkit_cookie_manager_set_persistent_storage(
        webkit_website_data_manager_get_cookie_manager(manager), cookies,
        WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    g_free(cookies);
    auto session = std::make_shared<TWebKitSession>();
    session->Context = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    webkit_web_context_set_cache_model(session->Context, WEBKIT_CACHE_MODEL_WEB_BROWSER);
    slot = session;
    return session;
}

// A document call's answer. Shared with WebKit's callback, which comes even after the wait
// gave up on it.
struct TScriptCall {
    bool Done = false;
    bool Ran = false;      // false: the call never ran (the view went, the page process died)
    std::string ErrorName; // what the call answered: "" on success
    std::vector<int> Numbers;
};

void ScriptCallDone(GObject* source, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<std::shared_ptr<TScriptCall>> holder(
        static_cast<std::shared_ptr<TScriptCall>*>(data));
    TScriptCall& call = **holder;
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source),
                                                                            result, &error);
    call.Done = true;
    if (!value) {
        g_error_free(error);
        return;
    }
    call.Ran = true;
    if (jsc_value_is_array(value)) {
        JSCValue* name = jsc_value_object_get_property_at_index(value, 0);
        char* text = jsc_value_to_string(name);
        call.ErrorName = text;
        g_free(text);
        g_object_unref(name);
        const int length = PropertyNumber(value, "length");
        for (int i = 1; i < length; ++i) {
            JSCValue* number = jsc_value_object_get_property_at_index(value, static_cast<guint>(i));
            call.Numbers.push_back(jsc_value_to_int32(number));
            g_object_unref(number);
        }
    } else {
        call.ErrorName = "Error";
    }
    g_object_unref(value);
}

void DestroyView(WebKitWebView* view, WebKitUserContentManager* content) {
    if (TGtkDisplay* display = CurrentGtkDisplay()) display->DetachNativeChild(GTK_WIDGET(view));
    gtk_widget_destroy(GTK_WIDGET(view));
    g_object_unref(view);
    g_object_unref(content);
}

// A view whose engine went while WebKit was still inside one of the view's signals: it is
// freed once the main loop is back.
struct TDoomedView {
    WebKitWebView* View;
    WebKitUserContentManager* Content;
};

class TWebKitEngine : public TBrowserEngine {
public:
    TWebKitEngine(TBrowserEngineHost& host, const TWebKitEngineOptions& options);
    ~TWebKitEngine() override;

    HRESULT Navigate(const std::string& url) override;
    std::string LocationURL() const override { return FLocation; }
    void SetUserInterfaceOptions(TUserInterfaceOptions options) override;
    void SetSilent(bool silent) override { FSilent = silent; }
    void SetPlacement(const TEnginePlacement& placement) override;

    HRESULT GetDocument(TDocumentInfo& info) override;
    HRESULT GetBody(TDocumentId document, bool& present) override;
    HRESULT GetStyleSheets(TDocumentId document) override;
    HRESULT GetStyleSheetCount(TDocumentId document, int& count) override;
    HRESULT GetStyleSheet(TDocumentId document, int index) override;
    HRESULT AddRule(TDocumentId document, int sheet, const std::string& selector,
                    const std::string& style, int index, int& newIndex) override;

    WebKitWebView* View() const { return FView; }

private:
    friend struct TWebKitSignals;

    // Marks the engine as inside one of WebKit's signals for as long as it lives; the host may
    // free the engine meanwhile, which Alive() then tells.
    class TSignalScope {
    public:
        explicit TSignalScope(TWebKitEngine& engine) : FEngine(engine), FAlive(engine.FAlive) {
            ++engine.FSignalDepth;
        }
        ~TSignalScope() {
            if (*FAlive) --FEngine.FSignalDepth;
        }
        TSignalScope(const TSignalScope&) = delete;
        TSignalScope& operator=(const TSignalScope&) = delete;
        bool Alive() const { return *FAlive; }

    private:
        TWebKitEngine& FEngine;
        std::shared_ptr<bool> FAlive;
    };

    // What ended the load WebKit is about to report finished.
    enum class TLoadEnd {
        Normal,
        ErrorPage, // it failed and the error page is on its way, which completes it
        Stopped,   // cancelled or interrupted, perhaps by a newer load
    };

    gboolean DecidePolicy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);
    void CreateWindow(WebKitNavigationAction* action);
    void LoadChanged(WebKitLoadEvent event);
    void LoadFailed(const char* uri, GError* error);
    void WebProcessTerminated();
    gboolean ContextMenu(GdkEvent* event, WebKitHitTestResult* hit);
    gboolean ScriptDialog(WebKitScriptDialog* dialog);
    gboolean KeyPress(GdkEventKey* event);
    void ScriptMessage(JSCValue* message);

    std::string CurrentUri() const;
    // Loads an address as part of a navigation the host has seen already: its decision is not
    // reported again.
    void LoadWithoutReport(const std::string& url);
    void ShowErrorPage(const std::string& url, const std::string& reason);
    void ReportCompletionLater(const std::string& url);
    void ReportScriptError(const TScriptErrorReport& report);
    // Page scripts stopped for an error answered eaCancel; the document calls still run.
    void SetScriptsEnabled(bool enabled);
    void RunInDocumentWorld(const char* script);
    // Runs a document call and waits for its answer on the GUI thread.
    HRESULT CallDocument(const std::string& body, GVariantBuilder* arguments,
                         std::vector<int>& numbers);
    HRESULT CallDocument(const std::string& body, TDocumentId document, std::vector<int>& numbers);

    TBrowserEngineHost& FHost;
    std::uint32_t FScriptTimeoutMs;
    std::shared_ptr<TWebKitSession> FSession;
    WebKitUserContentManager* FContent = nullptr;
    WebKitWebView* FView = nullptr;
    WebKitUserStyleSheet* FNoScrollBars = nullptr;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    int FSignalDepth = 0;

    std::string FLocation; // the committed top-level document's address
    TDocumentId FNextDocument = 1;
    // The address of a load the engine made itself, whose decision is not reported.
    std::optional<std::string> FUnreported;
    // The address the host's last Navigate loaded: WebKit loads it afresh even when only the
    // fragment differs, unlike a link to the page's own fragment.
    std::optional<std::string> FNavigated;
    // The url-encoded body of the form post whose decision comes next.
    std::optional<std::string> FPendingBody;
    TLoadEnd FLoadEnd = TLoadEnd::Normal;
    // Counts the loads allowed or made; a stopped load superseded by a newer one is not
    // reported, the newer one's completion stands for it.
    std::uint64_t FLoads = 0;
    std::uint64_t FLoadsAtStart = 0;
    bool FScriptsStopped = false;
    bool FSilent = false;
};

// The C entry points of the view's signals.
struct TWebKitSignals {
    static gboolean DecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, TWebKitEngine* engine) {
        return engine->DecidePolicy(decision, type);
    }
    static GtkWidget* Create(WebKitWebView*, WebKitNavigationAction* action,
                             TWebKitEngine* engine) {
        engine->CreateWindow(action);
        return nullptr;
    }
    static void LoadChanged(WebKitWebView*, WebKitLoadEvent event, TWebKitEngine* engine) {
        engine->LoadChanged(event);
    }
    static gboolean LoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                               TWebKitEngine* engine) {
        engine->LoadFailed(uri, error);
        return TRUE;
    }
    static void WebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason,
                                     TWebKitEngine* engine) {
        engine->WebProcessTerminated();
    }
    static gboolean ContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent* event,
                                WebKitHitTestResult* hit, TWebKitEngine* engine) {
        return engine->ContextMenu(event, hit);
    }
    static gboolean ScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog,
                                 TWebKitEngine* engine) {
        return engine->ScriptDialog(dialog);
    }
    static gboolean KeyPress(GtkWidget*, GdkEventKey* event, TWebKitEngine* engine) {
        return engine->KeyPress(event);
    }
    static void ScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                              TWebKitEngine* engine) {
        engine->ScriptMessage(webkit_javascript_result_get_js_value(result));
    }
};

} // namespace

TWebKitEngine::TWebKitEngine(TBrowserEngineHost& host, const TWebKitEngineOptions& options)
    : FHost(host), FScriptTimeoutMs(options.ScriptTimeoutMs), FSession(SessionFor(options)) {
    FContent = webkit_user_content_manager_new();
    WebKitUserScript* script =
        webkit_user_script_new(PageScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(FContent, script);
    webkit_user_script_unref(script);
    webkit_user_content_manager_register_script_message_handler(FContent, MessageHandler);
    g_signal_connect(FContent, "script-message-received::kestavo",
                     G_CALLBACK(TWebKitSignals::ScriptMessage), this);

    FView = WEBKIT_WEB_VIEW(
        g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", FSession->Context,
                                       "user-content-manager", FContent, nullptr)));
    g_signal_connect(FView, "decide-policy", G_CALLBACK(TWebKitSignals::DecidePolicy), this);
    g_signal_connect(FView, "create", G_CALLBACK(TWebKitSignals::Create), this);
    g_signal_connect(FView, "load-changed", G_CALLBACK(TWebKitSignals::LoadChanged), this);
    g_signal_connect(FView, "load-failed", G_CALLBACK(TWebKitSignals::LoadFailed), this);
    g_signal_connect(FView, "web-process-terminated",
                     G_CALLBACK(TWebKitSignals::WebProcessTerminated), this);
    g_signal_connect(FView, "context-menu", G_CALLBACK(TWebKitSignals::ContextMenu), this);
    g_signal_connect(FView, "script-dialog", G_CALLBACK(TWebKitSignals::ScriptDialog), this);
    g_signal_connect(FView, "key-press-event", G_CALLBACK(TWebKitSignals::KeyPress), this);
}

TWebKitEngine::~TWebKitEngine() {
    *FAlive = false;
    g_signal_handlers_disconnect_by_data(FView, this);
    g_signal_handlers_disconnect_by_data(FContent, this);
    webkit_user_content_manager_unregister_script_message_handler(FContent, MessageHandler);
    if (FNoScrollBars) webkit_user_style_sheet_unref(FNoScrollBars);
    if (FSignalDepth == 0) {
        DestroyView(FView, FContent);
        return;
    }
    // WebKit goes on using the view when the signal handler returns.
    gtk_widget_hide(GTK_WIDGET(FView));
    g_idle_add(
        [](gpointer data) -> gboolean {
            const std::unique_ptr<TDoomedView> doomed(static_cast<TDoomedView*>(data));
            DestroyView(doomed->View, doomed->Content);
            return G_SOURCE_REMOVE;
        },
        new TDoomedView{FView, FContent});
}

std::string TWebKitEngine::CurrentUri() const {
    const gchar* uri = webkit_web_view_get_uri(FView);
    return uri ? uri : "";
}

HRESULT TWebKitEngine::Navigate(const std::string& url) {
    if (!g_uri_peek_scheme(url.c_str())) return E_INVALIDARG;
    webkit_web_view_load_uri(FView, url.c_str());
    ++FLoads;
    // The view answers the address as WebKit writes it, which is how its decision names it.
    FNavigated = CurrentUri();
    return S_OK;
}

void TWebKitEngine::LoadWithoutReport(const std::string& url) {
    webkit_web_view_load_uri(FView, url.c_str());
    ++FLoads;
    FUnreported = CurrentUri();
}

gboolean TWebKitEngine::DecidePolicy(WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    const TSignalScope scope(*this);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const std::string uri = webkit_uri_request_get_uri(request);
    const bool newWindow = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
    // The body captured for this decision, if it is a form post; none for any later one.
    std::optional<std::string> body = std::exchange(FPendingBody, std::nullopt);

    // The engine's own load (a replacement) raises a decision of type "other" like any load
    // from the program.
    if (!newWindow && FUnreported == uri &&
        webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_OTHER) {
        FUnreported.reset();
        webkit_policy_decision_use(decision);
        ++FLoads;
        return TRUE;
    }
    const bool navigated = FNavigated == uri;
    if (navigated) FNavigated.reset();

    TNavigationRequest navigation;
    navigation.URL = uri;
    const gchar* method = webkit_uri_request_get_http_method(request);
    navigation.HasBody = method && g_ascii_strcasecmp(method, "POST") == 0;
    if (navigation.HasBody) navigation.Body = std::move(body);
    const TNavigationDecision answer = FHost.BeforeNavigate(navigation);
    if (!scope.Alive() || answer.Action == naCancel) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (answer.Action == naReplace || newWindow) {
        // A new window's page loads in this view.
        webkit_policy_decision_ignore(decision);
        LoadWithoutReport(answer.Action == naReplace ? answer.URL : uri);
        return TRUE;
    }
    webkit_policy_decision_use(decision);
    ++FLoads;
    // A link to the fragment the page shows already changes nothing: no load, no hashchange.
    if (!navigated && uri == FLocation && uri.find('#') != std::string::npos)
        ReportCompletionLater(uri);
    return TRUE;
}

void TWebKitEngine::CreateWindow(WebKitNavigationAction* action) {
    // window.open() asks for a window without a decision of its own. One without an address
    // is a window that its opener fills in: there is nothing to load in this view.
    const std::string uri =
        webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (uri.empty() || uri == "about:blank") return;
    const TSignalScope scope(*this);
    TNavigationRequest navigation;
    navigation.URL = uri;
    const TNavigationDecision answer = FHost.BeforeNavigate(navigation);
    if (!scope.Alive() || answer.Action == naCancel) return;
    LoadWithoutReport(answer.Action == naReplace ? answer.URL : uri);
}

void TWebKitEngine::LoadChanged(WebKitLoadEvent event) {
    switch (event) {
    case WEBKIT_LOAD_STARTED:
        FUnreported.reset();
        FLoadsAtStart = FLoads;
        // A new document runs its scripts again.
        if (FScriptsStopped) SetScriptsEnabled(true);
        FScriptsStopped = false;
        break;
    case WEBKIT_LOAD_REDIRECTED:
        break;
    case WEBKIT_LOAD_COMMITTED:
        FLocation = CurrentUri();
        break;
    case WEBKIT_LOAD_FINISHED: {
        const TLoadEnd end = std::exchange(FLoadEnd, TLoadEnd::Normal);
        if (end == TLoadEnd::ErrorPage) break;
        if (end == TLoadEnd::Stopped && FLoads != FLoadsAtStart) break;
        FLocation = CurrentUri();
        const TSignalScope scope(*this);
        FHost.DocumentComplete(FLocation);
        break;
    }
    }
}

void TWebKitEngine::LoadFailed(const char* uri, GError* error) {
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
        g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) ||
        g_error_matches(error, WEBKIT_POLICY_ERROR,
                        WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
        g_error_matches(error, WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD)) {
        FLoadEnd = TLoadEnd::Stopped;
        return;
    }
    FLoadEnd = TLoadEnd::ErrorPage;
    ShowErrorPage(uri, error->message);
}

void TWebKitEngine::WebProcessTerminated() {
    // The page is gone; the error page loads in a new web process and completes whatever
    // navigation was under way.
    FLoadEnd = TLoadEnd::Normal;
    const std::string uri = CurrentUri();
    ShowErrorPage(uri.empty() ? "about:blank" : uri,
                  "The browser's page process ended unexpectedly.");
}

void TWebKitEngine::ShowErrorPage(const std::string& url, const std::string& reason) {
    webkit_web_view_load_alternate_html(FView, ErrorPage(url, reason).c_str(), url.c_str(),
                                        nullptr);
}

void TWebKitEngine::ReportCompletionLater(const std::string& url) {
    struct TLater {
        TWebKitEngine* Engine;
        std::shared_ptr<bool> Alive;
        std::string URL;
    };
    g_idle_add(
        [](gpointer data) -> gboolean {
            const std::unique_ptr<TLater> later(static_cast<TLater*>(data));
            if (*later->Alive) later->Engine->FHost.DocumentComplete(later->URL);
            return G_SOURCE_REMOVE;
        },
        new TLater{this, FAlive, url});
}

gboolean TWebKitEngine::ContextMenu(GdkEvent* event, WebKitHitTestResult* hit) {
    const TSignalScope scope(*this);
    const guint context = webkit_hit_test_result_get_context(hit);
    DWORD id = CONTEXT_MENU_DEFAULT;
    if (context & WEBKIT_HIT_TEST_RESULT_CONTEXT_EDITABLE)
        id = CONTEXT_MENU_CONTROL;
    else if (context & WEBKIT_HIT_TEST_RESULT_CONTEXT_LINK)
        id = CONTEXT_MENU_ANCHOR;
    else if (context & WEBKIT_HIT_TEST_RESULT_CONTEXT_IMAGE)
        id = CONTEXT_MENU_IMAGE;
    else if (context & WEBKIT_HIT_TEST_RESULT_CONTEXT_SELECTION)
        id = CONTEXT_MENU_TEXTSELECT;
    // The menu key has no pointer position: the menu belongs at the view's corner then.
    TPoint point;
    gdouble x = 0, y = 0;
    if (event && gdk_event_get_root_coords(event, &x, &y)) {
        point = Point(static_cast<int>(x), static_cast<int>(y));
    } else if (GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(FView))) {
        gdk_window_get_origin(window, &point.X, &point.Y);
    }
    const HRESULT result = FHost.ShowContextMenu(id, point);
    return !scope.Alive() || result == S_OK;
}

gboolean TWebKitEngine::ScriptDialog(WebKitScriptDialog* dialog) {
    if (!FSilent) return FALSE;
    // Answered at once: alerts close, confirms and prompts decline, and leaving the page is
    // allowed.
    if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
        webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
    return TRUE;
}

gboolean TWebKitEngine::KeyPress(GdkEventKey* event) {
    // WebKit hands the keys the page leaves unused back to the window, which brings them here
    // a second time; asking the host again answers the same.
    const int key = LetterKeyOf(event);
    if (key == 0) return FALSE;
    const TSignalScope scope(*this);
    const bool swallow = FHost.SwallowKey(key, ShiftOf(event->state));
    return !scope.Alive() || swallow;
}

void TWebKitEngine::ScriptMessage(JSCValue* message) {
    if (!jsc_value_is_object(message)) return;
    const TSignalScope scope(*this);
    const std::string kind = PropertyText(message, "kind");
    if (kind == "body") {
        FPendingBody = PropertyText(message, "body");
    } else if (kind == "error") {
        ReportScriptError({PropertyNumber(message, "line"), PropertyNumber(message, "column"), 0,
                           PropertyText(message, "message"), PropertyText(message, "url")});
    } else if (kind == "frame") {
        FHost.DocumentComplete(PropertyText(message, "url"));
    } else if (kind == "hash") {
        const std::string url = PropertyText(message, "url");
        if (PropertyFlag(message, "top")) FLocation = url;
        FHost.DocumentComplete(url);
    }
}

void TWebKitEngine::ReportScriptError(const TScriptErrorReport& report) {
    const std::shared_ptr<bool> alive = FAlive;
    const TScriptErrorAction answer = FHost.ScriptError(report);
    if (!*alive || answer != eaCancel || FScriptsStopped) return;
    FScriptsStopped = true;
    SetScriptsEnabled(false);
}

void TWebKitEngine::SetScriptsEnabled(bool enabled) {
    webkit_settings_set_enable_javascript(webkit_web_view_get_settings(FView), enabled);
}

void TWebKitEngine::RunInDocumentWorld(const char* script) {
    // With the page's scripts stopped, the settings let this one script through: WebKit
    // applies the settings and runs the script in the order they were sent.
    if (FScriptsStopped) SetScriptsEnabled(true);
    webkit_web_view_evaluate_javascript(FView, script, -1, DocumentWorld, nullptr, nullptr, nullptr,
                                        nullptr);
    if (FScriptsStopped) SetScriptsEnabled(false);
}

void TWebKitEngine::SetUserInterfaceOptions(TUserInterfaceOptions options) {
    const bool hide = options.Contains(DontUseScrollBars);
    if (hide == (FNoScrollBars != nullptr)) return;
    if (hide) {
        FNoScrollBars =
            webkit_user_style_sheet_new(NoScrollBarsSheet, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                        WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
        webkit_user_content_manager_add_style_sheet(FContent, FNoScrollBars);
    } else {
        webkit_user_content_manager_remove_style_sheet(FContent, FNoScrollBars);
        webkit_user_style_sheet_unref(FNoScrollBars);
        FNoScrollBars = nullptr;
    }
    if (!FLocation.empty()) RunInDocumentWorld(RebuildScrollBarsScript);
}

void TWebKitEngine::SetPlacement(const TEnginePlacement& placement) {
    if (TGtkDisplay* display = CurrentGtkDisplay())
        display->PlaceNativeChild(GTK_WIDGET(FView), placement.Surface, placement.Bounds,
                                  placement.Visible);
}

HRESULT TWebKitEngine::CallDocument(const std::string& body, GVariantBuilder* arguments,
                                    std::vector<int>& numbers) {
    numbers.clear();
    auto call = std::make_shared<TScriptCall>();
    GCancellable* cancellable = g_cancellable_new();
    if (FScriptsStopped) SetScriptsEnabled(true);
    webkit_web_view_call_async_javascript_function(
        FView, body.c_str(), -1, g_variant_builder_end(arguments), DocumentWorld, nullptr,
        cancellable, ScriptCallDone, new std::shared_ptr<TScriptCall>(call));
    if (FScriptsStopped) SetScriptsEnabled(false);

    // Only the default main context delivers the answer. While it runs, the program's timers
    // and the view's signals run too, and may free the engine.
    const std::shared_ptr<bool> alive = FAlive;
    bool timedOut = false;
    const guint timer = g_timeout_add(
        FScriptTimeoutMs,
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &timedOut);
    while (!call->Done && !timedOut && *alive) g_main_context_iteration(nullptr, TRUE);
    if (!timedOut) g_source_remove(timer);
    if (!call->Done) g_cancellable_cancel(cancellable);
    g_object_unref(cancellable);

    if (!*alive || (call->Done && !call->Ran)) return E_FAIL;
    if (!call->Done) return HRESULT_FROM_WIN32(ERROR_TIMEOUT);
    numbers = call->Numbers;
    return ResultOf(call->ErrorName);
}

HRESULT TWebKitEngine::CallDocument(const std::string& body, TDocumentId document,
                                    std::vector<int>& numbers) {
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&arguments, "{sv}", "id", g_variant_new_int64(document));
    return CallDocument(body, &arguments, numbers);
}

HRESULT TWebKitEngine::GetDocument(TDocumentInfo& info) {
    info = TDocumentInfo{};
    if (FLocation.empty()) return S_OK;
    // The id is taken before the call: a nested call for a newer document must not get it too.
    const TDocumentId candidate = FNextDocument++;
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&arguments, "{sv}", "next", g_variant_new_int64(candidate));
    std::vector<int> numbers;
    const HRESULT hr = CallDocument(GetDocumentScript, &arguments, numbers);
    if (FAILED(hr)) return hr;
    if (numbers.size() != 2) return E_FAIL;
    info.Id = static_cast<TDocumentId>(numbers[0]);
    info.Kind = numbers[1] ? TDocumentKind::Html : TDocumentKind::Other;
    return S_OK;
}

HRESULT TWebKitEngine::GetBody(TDocumentId document, bool& present) {
    present = false;
    std::vector<int> numbers;
    const HRESULT hr = CallDocument(GetBodyScript, document, numbers);
    if (FAILED(hr)) return hr;
    present = !numbers.empty() && numbers[0] != 0;
    return S_OK;
}

HRESULT TWebKitEngine::GetStyleSheets(TDocumentId document) {
    std::vector<int> numbers;
    return CallDocument(GetStyleSheetsScript, document, numbers);
}

HRESULT TWebKitEngine::GetStyleSheetCount(TDocumentId document, int& count) {
    count = 0;
    std::vector<int> numbers;
    const HRESULT hr = CallDocument(GetStyleSheetCountScript, document, numbers);
    if (FAILED(hr)) return hr;
    if (numbers.empty()) return E_FAIL;
    count = numbers[0];
    return S_OK;
}

HRESULT TWebKitEngine::GetStyleSheet(TDocumentId document, int index) {
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&arguments, "{sv}", "id", g_variant_new_int64(document));
    g_variant_builder_add(&arguments, "{sv}", "index", g_variant_new_int32(index));
    std::vector<int> numbers;
    return CallDocument(GetStyleSheetScript, &arguments, numbers);
}

HRESULT TWebKitEngine::AddRule(TDocumentId document, int sheet, const std::string& selector,
                               const std::string& style, int index, int& newIndex) {
    newIndex = -1;
    if (!g_utf8_validate(selector.c_str(), -1, nullptr) ||
        !g_utf8_validate(style.c_str(), -1, nullptr))
        return E_INVALIDARG;
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&arguments, "{sv}", "id", g_variant_new_int64(document));
    g_variant_builder_add(&arguments, "{sv}", "sheetIndex", g_variant_new_int32(sheet));
    g_variant_builder_add(&arguments, "{sv}", "selector", g_variant_new_string(selector.c_str()));
    g_variant_builder_add(&arguments, "{sv}", "style", g_variant_new_string(style.c_str()));
    g_variant_builder_add(&arguments, "{sv}", "index", g_variant_new_int32(index));
    std::vector<int> numbers;
    const HRESULT hr = CallDocument(AddRuleScript, &arguments, numbers);
    if (FAILED(hr)) return hr;
    if (numbers.empty()) return E_FAIL;
    newIndex = numbers[0];
    return S_OK;
}

TBrowserEngineFactory WebKitEngineFactory(TWebKitEngineOptions options) {
    return [options](TBrowserEngineHost& host) -> std::unique_ptr<TBrowserEngine> {
        if (!CurrentGtkDisplay())
            throw EInvalidOperation("The WebKit browser engine needs the GTK display");
        return std::make_unique<TWebKitEngine>(host, options);
    };
}

WebKitWebView* WebKitEngineView(TBrowserEngine& engine) {
    auto* webkit = dynamic_cast<TWebKitEngine*>(&engine);
    return webkit ? webkit->View() : nullptr;
}
