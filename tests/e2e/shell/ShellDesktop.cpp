#include "tests/e2e/shell/ShellDesktop.h"

#include <gtk/gtk.h>

#include <sstream>
#include <stdexcept>

#include "controls/TBYControls.h"
#include "platform/browser/EmbeddedWB.h"
#include "platform/browser/webkit/WebKitEngine.h"
#include "platform/stock/Dialogs.h"
#include "platform/stock/StdCtrls.h"
#include "platform/toolbars/TBX.h"
#include "platform/toolbars/TBXThemes.h"
#include "platform/windows/Application.h"
#include "resources/Resources.h"
#include "shell/Settings.h"

void ShellDesktop::SetUp() {
    // Classic scroll bars take room from the page, so that the page can tell whether they
    // show; the web processes inherit the setting.
    g_setenv("GTK_OVERLAY_SCROLLING", "0", TRUE);
    UseGtkDisplay();
    FFolder = std::make_unique<TTempFolder>();
    FSite = std::make_unique<TDemoSite>([this](const std::string& line) {
        const std::lock_guard<std::mutex> guard(FLock);
        FRequests.push_back({line, TClock::now()});
    });
    FBase = "http://127.0.0.1:" + std::to_string(FSite->Bind(0));
    FServer = std::thread([this] { FSite->Serve(); });

    // A fresh application, started as the program's entry starts it, with a session of its
    // own so that no cookie of another test signs this one in.
    delete Application;
    Application = new TApplication(nullptr);
    InstallPictureResources();
    SetDefaultBrowserEngineFactory(
        WebKitEngineFactory({FFolder->Path("data"), FFolder->Path("cache")}));
    CurrentTheme();
    RegisterThemedControlClasses();
    RegisterToolbarClasses();
    RegisterBrowserClasses();
    RegisterStockClasses();
    RegisterShellClasses();
    Application->Initialize();
    Application->SetTitle("Kestavo");
    ServiceBaseAddress = FBase;
    LoggedIn = false;
    // A message box would stop the test in its modal loop; counted, it fails the test instead.
    SetMessageBoxPresenter([this](const std::string&, const std::string&, int) {
        ++messageBoxes;
        return IDOK;
    });
}

void ShellDesktop::TearDown() {
    delete Application;
    Application = new TApplication(nullptr);
    Application->Initialize();
    SetDefaultBrowserEngineFactory({});
    SetMessageBoxPresenter({});
    LoggedIn = false;
    FSite->Stop();
    FServer.join();
    FSite.reset();
    FFolder.reset();
}

void ShellDesktop::Start() {
    // The pointer is wherever the test before left it; resting on a toolbar button of the new
    // window it would start that button's tooltip, which is not what these tests are about.
    MoveMouse(Point(0, 0));
    created = TClock::now();
    form = Application->CreateForm<TfrmMain>();
    const TEWBDocumentComplete rule = form->ewb->OnDocumentComplete();
    form->ewb->SetOnDocumentComplete(
        [this, rule](TObject* sender, IDispatch* frame, TVariant& URL) {
            FCompleted.push_back(URL.AsString());
            rule(sender, frame, URL);
        });
    form->Show();
    window = SurfaceXWindow(form->SurfaceId());
    ActivateWindow(window);
    ASSERT_TRUE(WaitUntil([&] { return form->Active() && !HasInvalidWindows(); }));
}

void ShellDesktop::StartOnTheGallery() {
    Start();
    ASSERT_TRUE(WaitForCompletion(Address("/gallery/"), 0));
    // The web view paints a moment after the report: the page's background shows below the
    // gallery.
    const TPoint below = BrowserPointInForm(Point(5, form->ewb->Height() - 5));
    ASSERT_TRUE(WaitUntil([&] { return FormPixel(below) == RGB(0xF3, 0xF4, 0xF7); }));
}

std::vector<ShellDesktop::TRequest> ShellDesktop::Requests() {
    const std::lock_guard<std::mutex> guard(FLock);
    return FRequests;
}

int ShellDesktop::RequestCount(const std::string& line) {
    int count = 0;
    for (const TRequest& request : Requests()) count += request.Line == line;
    return count;
}

int ShellDesktop::Completions(const std::string& address) const {
    int count = 0;
    for (const std::string& url : FCompleted) count += url == address;
    return count;
}

bool ShellDesktop::WaitForCompletion(const std::string& address, int before, int timeoutMs) {
    return WaitUntil(
        [&] { return Completions(address) > before && form->tcMain->ActiveTabIndex() == 0; },
        timeoutMs);
}

std::string ShellDesktop::PageScript(const std::string& script) {
    return RunPageScript(ViewOf(*form->ewb), script);
}

TPoint ShellDesktop::ElementOnScreen(const std::string& selector) {
    std::istringstream box(PageScript("(r => [r.left + r.width / 2, r.top + r.height / 2]"
                                      ".map(Math.round).join(' '))(document.querySelector('" +
                                      selector + "').getBoundingClientRect())"));
    int x = 0;
    int y = 0;
    if (!(box >> x >> y)) throw std::runtime_error("No element " + selector + " on the page");
    return form->ewb->ClientToScreen(Point(x, y));
}

bool ShellDesktop::ScrollBarsShown() {
    return PageScript("document.documentElement.style.minHeight = '4000px'; "
                      "document.documentElement.clientWidth < innerWidth") == "true";
}

bool ShellDesktop::Maximized() {
    const std::string state = XWindowProperty(window, "_NET_WM_STATE");
    return state.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos &&
           state.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
}

TPoint ShellDesktop::BrowserPointInForm(TPoint browserPoint) const {
    return form->ScreenToClient(form->ewb->ClientToScreen(browserPoint));
}

TColor ShellDesktop::FormPixel(TPoint formPoint) const {
    return TWindowPicture(form->SurfaceId()).Pixel(formPoint.X, formPoint.Y);
}

int ShellDesktop::ShownToplevels() {
    GList* windows = gtk_window_list_toplevels();
    int shown = 0;
    for (GList* w = windows; w; w = w->next) shown += gtk_widget_get_mapped(GTK_WIDGET(w->data));
    g_list_free(windows);
    return shown;
}

void ShellDesktop::ClickItem(TTBXToolbar* toolbar, TTBXCustomItem* item) {
    const TRect rect = toolbar->ItemRect(item);
    ASSERT_FALSE(rect.IsEmpty()) << item->Name() << " is not on its toolbar";
    Click(
        toolbar->ClientToScreen(Point((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2)));
}
