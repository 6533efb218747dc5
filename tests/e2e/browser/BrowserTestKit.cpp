/*
 * Gives the browser tests access to the page behind a TEmbeddedWB and a temporary folder for its
 * data. ViewOf finds the web view, and RunPageScript makes WebKit's asynchronous evaluation look
 * like a plain call by running the message loop until the callback has filled a shared state.
 * Failures reach the test as std::runtime_error.
 */
#include "tests/e2e/browser/BrowserTestKit.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "platform/browser/webkit/WebKitEngine.h"
#include "tests/e2e/support/DesktopTestKit.h"

namespace {

struct TPageScript {
    bool Done = false;
    std::string Value;
    std::string Error;
};

} // namespace

WebKitWebView* ViewOf(TEmbeddedWB& browser) {
    TBrowserEngine* engine = browser.Engine();
    WebKitWebView* view = engine ? WebKitEngineView(*engine) : nullptr;
    if (!view) throw std::runtime_error("The browser has no webkit engine");
    return view;
}

std::string RunPageScript(WebKitWebView* view, const std::string& script) {
    // Shared with the callback, which may come after a timeout.
    auto state = std::make_shared<TPageScript>();
    webkit_web_view_evaluate_javascript(
        view, script.c_str(), -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            // Takes over the heap-allocated shared_ptr passed as user data, so this reference is
            // released on either outcome.
            const std::unique_ptr<std::shared_ptr<TPageScript>> holder(
                static_cast<std::shared_ptr<TPageScript>*>(data));
            TPageScript& s = **holder;
            GError* error = nullptr;
            JSCValue* value =
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
            if (value) {
                char* text = jsc_value_to_string(value);
                s.Value = text;
                g_free(text);
                g_object_unref(value);
            } else {
                // Kept as text and raised by the waiting caller, since an exception must not pass
                // through WebKit's C frames.
                s.Error = error->message;
                g_error_free(error);
            }
            s.Done = true;
        },
        new std::shared_ptr<TPageScript>(state));
    // The callback runs inside this wait; after 10 seconds without it the call gives up.
    if (!WaitUntil([&] { return state->Done; }, 10000))
        throw std::runtime_error("No answer from the page to: " + script);
    if (!state->Error.empty())
        throw std::runtime_error("The page failed on: " + script + ": " + state->Error);
    return state->Value;
}

TTempFolder::TTempFolder() {
    GError* error = nullptr;
    gchar* path = g_dir_make_tmp("kestavo-browser-XXXXXX", &error);
    if (!path) {
        const std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error("No temporary folder: " + message);
    }
    FPath = path;
    g_free(path);
}

TTempFolder::~TTempFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(FPath, ignored);
}
