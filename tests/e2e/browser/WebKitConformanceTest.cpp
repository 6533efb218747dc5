// The conformance suite run with the webkit engine: a real window on the X display, the page set
// served by a local HTTP server, and the user played through the X server with xdotool.
#include <gtk/gtk.h>

#include <memory>
#include <sstream>

#include "platform/browser/webkit/WebKitEngine.h"
#include "platform/stock/Dialogs.h"
#include "tests/conformance/BrowserConformance.h"
#include "tests/e2e/browser/BrowserTestKit.h"
#include "tests/e2e/browser/TestWebServer.h"
#include "tests/e2e/support/DesktopTestKit.h"

namespace {

// Whether a menu pops up anywhere in the program: WebKit's own context menu is a GtkMenu in a
// popup window of its own.
bool MenuShowing() {
    GList* windows = gtk_window_list_toplevels();
    bool showing = false;
    for (GList* w = windows; w; w = w->next) {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(w->data));
        if (gtk_widget_get_visible(GTK_WIDGET(w->data)) && child && GTK_IS_MENU(child))
            showing = true;
    }
    g_list_free(windows);
    return showing;
}

class TWebKitConformanceDriver : public TBrowserConformanceDriver {
public:
    void SetUp() override {
        // Classic scroll bars take room from the page, so that the page can tell whether they
        // show; overlay bars take none. The web process inherits the setting.
        g_setenv("GTK_OVERLAY_SCROLLING", "0", TRUE);
        UseGtkDisplay();
        FServer = std::make_unique<TTestWebServer>(ConformanceResponse);
        SetMessageBoxPresenter([this](const std::string&, const std::string&, int) {
            ++FMessageBoxes;
            return IDOK;
        });
    }

    void TearDown() override {
        SetMessageBoxPresenter({});
        FServer.reset();
    }

    TBrowserEngineFactory EngineFactory() override {
        return WebKitEngineFactory({FFolder.Path("data"), FFolder.Path("cache")});
    }

    std::string Address(const std::string& path) const override { return FServer->Origin() + path; }
    std::string UnreachableAddress() const override {
        return "http://127.0.0.1:" + std::to_string(FClosedPort.Port()) + "/";
    }

    bool RunUntil(const std::function<bool()>& done, std::uint32_t timeoutMs) override {
        return WaitUntil(done, static_cast<int>(timeoutMs));
    }

    void SubmitForm(TEmbeddedWB& browser, const std::string& formId) override {
        // Not waited for: the suite waits for the navigation's completion itself, which must
        // not come while something else runs the message loop.
        const std::string script = "document.querySelector('#" + formId + " button').click()";
        webkit_web_view_evaluate_javascript(ViewOf(browser), script.c_str(), -1, nullptr, nullptr,
                                            nullptr, nullptr, nullptr);
    }

    bool RightClickShowsMenu(TEmbeddedWB& browser, TPoint point) override {
        WebKitWebView* view = ViewOf(browser);
        // The page counts the right clicks it gets: once it has seen this one, WebKit has
        // decided about the menu too, as the page's event comes first.
        const std::string before = RunPageScript(
            view, "if (!('kestavoMenus' in window)) { window.kestavoMenus = 0; "
                  "addEventListener('contextmenu', () => ++kestavoMenus, true); } kestavoMenus");
        Click(browser.ClientToScreen(point), 3);
        bool shown = false;
        const bool seen = WaitUntil(
            [&] {
                shown = MenuShowing();
                return shown || RunPageScript(view, "kestavoMenus") != before;
            },
            5000);
        EXPECT_TRUE(seen) << "the page got no right click";
        if (!shown) {
            // One more round through the page, so that a menu decided meanwhile has popped up.
            RunPageScript(view, "0");
            shown = MenuShowing();
        }
        if (shown) {
            PressKeys("Escape");
            EXPECT_TRUE(WaitUntil([] { return !MenuShowing(); }));
        }
        return shown;
    }

    void PressKey(TEmbeddedWB& browser, int key, TShiftState shift) override {
        FocusPage(browser);
        std::string keys;
        if (shift & ssCtrl) keys += "ctrl+";
        if (shift & ssAlt) keys += "alt+";
        if (shift & ssShift) keys += "shift+";
        keys += static_cast<char>(key - 'A' + 'a');
        PressKeys(keys);
    }

    std::vector<int> KeysSeenByPage(TEmbeddedWB& browser) override {
        // The modifiers arrive as keys of their own (Control is 17); the presses are the rest.
        std::istringstream codes(
            RunPageScript(ViewOf(browser), "kestavoKeys.filter(k => k < 16 || k > 18).join(' ')"));
        std::vector<int> keys;
        for (int code; codes >> code;) keys.push_back(code);
        return keys;
    }

    bool ScrollBarsShown(TEmbeddedWB& browser) override {
        return RunPageScript(ViewOf(browser),
                             "document.documentElement.clientWidth < innerWidth") == "true";
    }

    int MessageBoxCount() override { return FMessageBoxes; }

private:
    // Keys reach the page once its window is the active one and the view has the focus, as
    // after the user clicked into it.
    static void FocusPage(TEmbeddedWB& browser) {
        WebKitWebView* view = ViewOf(browser);
        GtkWidget* window = gtk_widget_get_toplevel(GTK_WIDGET(view));
        const auto focused = [&] {
            return gtk_widget_has_focus(GTK_WIDGET(view)) &&
                   gtk_window_is_active(GTK_WINDOW(window));
        };
        if (focused()) return;
        ActivateWindow(SurfaceXWindow(GetParentForm(&browser)->SurfaceId()));
        Click(browser.ClientToScreen(Point(browser.Width() / 2, browser.Height() - 10)));
        EXPECT_TRUE(WaitUntil(focused)) << "the page did not get the focus";
    }

    TTempFolder FFolder;
    TClosedPort FClosedPort;
    std::unique_ptr<TTestWebServer> FServer;
    int FMessageBoxes = 0;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(WebKit, BrowserConformance,
                         ::testing::Values(TConformanceEngine{
                             "webkit",
                             [] { return std::make_unique<TWebKitConformanceDriver>(); }}),
                         ConformanceEngineName);
