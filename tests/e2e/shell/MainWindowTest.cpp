// The main window on the real desktop against the demo site: the start-up, the loading page,
// the parts of the site hidden while nobody is signed in, signing in and out, the shop's login
// address, the commands that leave for the system web browser, the About box, the silenced
// script errors and context menu, and File > Exit. Pictures of the window are written to the
// working folder (shell-loading.png, shell-gallery.png, and shell-about.png of the About box)
// for a person to look at.
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/toolbars/TBX.h"
#include "platform/windows/Application.h"
#include "platform/windows/Timers.h"
#include "shell/unitDlgAbout.h"
#include "tests/e2e/shell/ShellDesktop.h"

namespace {

using namespace std::chrono_literals;

int MillisecondsBetween(std::chrono::steady_clock::time_point from,
                        std::chrono::steady_clock::time_point to) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}

TEST_F(ShellDesktop, StartsBlankAndAsksForTheGalleryOnceHalfASecondLater) {
    Start();
    EXPECT_EQ(form->tcMain->ActiveTabIndex(), 0);
    EXPECT_TRUE(form->tsBrowser->Visible());
    EXPECT_TRUE(WaitUntil([&] { return form->ewb->LocationURL() == "about:blank"; }, 400));
    EXPECT_FALSE(Requested("GET /gallery/")) << "not before the timer";

    ASSERT_TRUE(WaitUntil([&] { return Requested("GET /gallery/"); }, 3000));
    for (const TRequest& request : Requests())
        if (request.Line == "GET /gallery/") {
            const int after = MillisecondsBetween(created, request.At);
            EXPECT_GE(after, 490) << "the start-up timer runs 500 ms";
            EXPECT_LE(after, 1500);
        }
    ASSERT_TRUE(WaitForCompletion(Address("/gallery/"), 0));
    EXPECT_FALSE(form->tmr1->Enabled());
    // Nothing asks for it again: two more intervals of the timer go by without a request.
    EXPECT_FALSE(WaitUntil([&] { return RequestCount("GET /gallery/") > 1; }, 1000));
    EXPECT_EQ(Completions(Address("/gallery/")), 1);
}

TEST_F(ShellDesktop, TheLoadingPageCoversASlowPageUntilItIsComplete) {
    StartOnTheGallery();
    const std::string slow = Address("/test/slow.php?ms=1500");
    const TPoint spot = BrowserPointInForm(Point(5, form->ewb->Height() - 5));
    form->ewb->Navigate(slow);
    ASSERT_TRUE(WaitUntil([&] { return Requested("GET /test/slow.php?ms=1500"); }));
    // The site holds the answer back: the loading page shows meanwhile, the spinner in its
    // middle.
    EXPECT_EQ(form->tcMain->ActiveTabIndex(), 1);
    EXPECT_TRUE(form->tsLoading->Visible());
    EXPECT_FALSE(form->tsBrowser->Visible());
    EXPECT_TRUE(WaitUntil([&] { return FormPixel(spot) == ColorToRGB(clWhite); }))
        << "the white loading page covers the web view";
    EXPECT_EQ(form->gaWait->Left(), (form->pan1->ClientWidth() - form->gaWait->Width()) / 2);
    EXPECT_EQ(form->gaWait->Top(), (form->pan1->ClientHeight() - form->gaWait->Height()) / 2);
    EXPECT_TRUE(WaitUntil([] { return !HasInvalidWindows(); }));
    TWindowPicture(form->SurfaceId()).SavePng("shell-loading.png");
    EXPECT_EQ(Completions(slow), 0) << "the loading page was seen before the answer came";

    ASSERT_TRUE(WaitForCompletion(slow, 0, 6000));
    EXPECT_EQ(form->ewb->LocationURL(), slow);
    EXPECT_TRUE(form->tsBrowser->Visible());
    EXPECT_TRUE(WaitUntil([&] { return FormPixel(spot) == RGB(0xF3, 0xF4, 0xF7); }))
        << "the page shows again";
}

TEST_F(ShellDesktop, TheGalleryHidesTheSitesHeaderNavigationAndFooter) {
    StartOnTheGallery();
    for (const char* selector : {"#header", "#nav", "#footer", "#middleTop + div", ".back-box"})
        EXPECT_EQ(PageScript(std::string("getComputedStyle(document.querySelector('") + selector +
                             "')).display"),
                  "none")
            << selector;
    // The rest of the page stays.
    EXPECT_EQ(PageScript("getComputedStyle(document.querySelector('#content')).display"), "block");
    EXPECT_FALSE(ScrollBarsShown());
    TWindowPicture(form->SurfaceId()).SavePng("shell-gallery.png");
}

TEST_F(ShellDesktop, SigningInMaximisesWithScrollBarsAndSigningOutRestoresBoth) {
    StartOnTheGallery();
    EXPECT_FALSE(Maximized());
    const int signIns = Completions(Address("/login.php"));
    Click(ElementOnScreen("#content a[href=\"/login.php\"]"));
    ASSERT_TRUE(WaitForCompletion(Address("/login.php"), signIns));
    EXPECT_FALSE(LoggedIn) << "asking for the sign-in page signs nobody in";

    // The page kept the keys while the loading page covered it: Tab leads to its first field.
    PressKeys("Tab");
    TypeText("ada");
    EXPECT_TRUE(
        WaitUntil([&] { return PageScript("document.querySelector('#user').value") == "ada"; }));
    Click(ElementOnScreen("#password"));
    TypeText("secret");
    PressKeys("Return");
    ASSERT_TRUE(WaitUntil([&] { return Requested("POST /login.php"); }));
    ASSERT_TRUE(WaitForCompletion(Address("/login.php"), signIns + 1));
    EXPECT_TRUE(LoggedIn);
    EXPECT_EQ(form->WindowState(), wsMaximized);
    EXPECT_TRUE(WaitUntil([&] { return Maximized(); })) << "the window manager maximised it";
    EXPECT_TRUE(WaitUntil([&] { return ScrollBarsShown(); }));
    EXPECT_EQ(PageScript("document.querySelector('#content').textContent.includes('ada')"), "true")
        << "the site signed the user in";

    // Later pages keep the site's own header and navigation, and the scroll bars.
    const int galleries = Completions(Address("/gallery/"));
    ClickItem(form->tbxtlbr2, form->miGallery);
    ASSERT_TRUE(WaitForCompletion(Address("/gallery/"), galleries));
    EXPECT_EQ(PageScript("getComputedStyle(document.querySelector('#header')).display"), "flex");
    EXPECT_EQ(PageScript("getComputedStyle(document.querySelector('#nav')).display"), "block");
    EXPECT_TRUE(ScrollBarsShown());
    EXPECT_TRUE(Maximized());

    const std::string signOut = Address("/login.php?cmd=logout");
    Click(ElementOnScreen("#header a[href=\"/login.php?cmd=logout\"]"));
    ASSERT_TRUE(WaitForCompletion(signOut, 0));
    EXPECT_FALSE(LoggedIn);
    EXPECT_EQ(form->WindowState(), wsNormal);
    EXPECT_TRUE(WaitUntil([&] { return !Maximized(); })) << "the window manager restored it";
    EXPECT_TRUE(WaitUntil([&] { return form->ClientWidth() == 1004; }));
    EXPECT_EQ(form->ClientHeight(), 770);
    EXPECT_TRUE(WaitUntil([&] { return !ScrollBarsShown(); }));
    EXPECT_EQ(PageScript("getComputedStyle(document.querySelector('#header')).display"), "none")
        << "signed out, the site's header goes again";
}

TEST_F(ShellDesktop, TheShopsLoginAddressEndsOnTheSitesLogin) {
    StartOnTheGallery();
    form->ewb->Navigate(Address("/buy/login.php?x"));
    ASSERT_TRUE(WaitForCompletion(Address("/login.php"), 0));
    EXPECT_EQ(form->ewb->LocationURL(), Address("/login.php"));
    EXPECT_TRUE(Requested("GET /login.php"));
    EXPECT_FALSE(Requested("GET /buy/login.php?x")) << "the rewritten address is what loads";
}

class SystemBrowser : public ShellDesktop {
protected:
    void SetUp() override {
        ShellDesktop::SetUp();
        folder = std::make_unique<TTempFolder>();
        // The system web browser: a script that writes down each address it is given.
        const std::string script = folder->Path("browser");
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << Log() << "'\n";
        chmod(script.c_str(), 0755);
        const char* before = getenv("BROWSER");
        FBrowserBefore = before ? std::optional<std::string>(before) : std::nullopt;
        setenv("BROWSER", script.c_str(), 1);
    }
    void TearDown() override {
        if (FBrowserBefore)
            setenv("BROWSER", FBrowserBefore->c_str(), 1);
        else
            unsetenv("BROWSER");
        ShellDesktop::TearDown();
    }

    std::string Log() const { return folder->Path("opened"); }
    std::vector<std::string> Opened() const {
        std::vector<std::string> lines;
        std::ifstream in(Log());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::unique_ptr<TTempFolder> folder;

private:
    std::optional<std::string> FBrowserBefore;
};

TEST_F(SystemBrowser, CreateAndPricingOpenTheSystemBrowserAndLeaveThePageAlone) {
    StartOnTheGallery();
    ClickItem(form->tbxtlbr2, form->miCreate);
    ASSERT_TRUE(WaitUntil([&] { return Opened().size() == 1; }));
    ClickItem(form->tbxtlbr2, form->miPricing);
    ASSERT_TRUE(WaitUntil([&] { return Opened().size() == 2; }));
    EXPECT_EQ(Opened(), (std::vector<std::string>{Address("/edit/tryNow.php"), Address("/buy/")}));
    // The embedded browser went nowhere.
    DrainInput();
    EXPECT_EQ(form->ewb->LocationURL(), Address("/gallery/"));
    EXPECT_EQ(form->tcMain->ActiveTabIndex(), 0);
    EXPECT_FALSE(Requested("GET /edit/tryNow.php"));
    EXPECT_FALSE(Requested("GET /buy/"));
    EXPECT_EQ(Completions(Address("/gallery/")), 1);
}

TdlgAbout* ShownAboutBox(TComponent* owner) {
    for (int i = 0; i < owner->ComponentCount(); ++i)
        if (auto* box = dynamic_cast<TdlgAbout*>(owner->Components(i)); box && box->Visible())
            return box;
    return nullptr;
}

TEST_F(ShellDesktop, TheAboutBoxOpensFromTheToolbarAndClosesOnAKey) {
    StartOnTheGallery();
    // The box is modal: the click's handler runs the box's loop, so what the user does while it
    // shows is done from a timer that ticks inside that loop.
    bool seen = false;
    bool closed = false;
    std::string caption;
    TTimer watcher(nullptr);
    watcher.SetInterval(50);
    watcher.SetOnTimer([&](TObject*) {
        TdlgAbout* box = ShownAboutBox(form);
        if (!box) return;
        watcher.SetEnabled(false);
        seen = true;
        caption = box->Caption();
        const TXWindow boxWindow = SurfaceXWindow(box->SurfaceId());
        ActivateWindow(boxWindow);
        EXPECT_TRUE(XWindowInfo(boxWindow).Viewable);
        EXPECT_TRUE(WaitUntil([] { return !HasInvalidWindows(); }));
        // The box is a window of its own: the main window's picture does not hold it.
        TWindowPicture(box->SurfaceId()).SavePng("shell-about.png");
        PressKeys("k");
        closed = WaitUntil([&] { return box->ModalResult() != mrNone; });
        // Out of the box's loop in any case, so that a failure ends the test instead of
        // holding it.
        if (!closed) box->SetModalResult(mrCancel);
    });
    ClickItem(form->tbxtlbr2, form->miAbout2);
    ASSERT_TRUE(WaitUntil([&] { return seen; }));
    EXPECT_EQ(caption, "Kestavo");
    EXPECT_TRUE(closed) << "a character key closes the box";
    EXPECT_TRUE(WaitUntil([&] { return !ShownAboutBox(form); }));
    EXPECT_EQ(form->ewb->LocationURL(), Address("/gallery/"));
}

TEST_F(ShellDesktop, AScriptErrorOfThePageShowsNoDialog) {
    StartOnTheGallery();
    int errors = 0;
    const TScriptErrorEvent rule = form->ewb->OnScriptError();
    form->ewb->SetOnScriptError([&](TObject* sender, const std::string& line,
                                    const std::string& character, const std::string& code,
                                    const std::string& message, const std::string& url,
                                    TScriptErrorAction& action) {
        ++errors;
        rule(sender, line, character, code, message, url, action);
    });
    const int shown = ShownToplevels();
    const std::string page = Address("/test/script-error.php");
    form->ewb->Navigate(page);
    ASSERT_TRUE(WaitForCompletion(page, 0));
    ASSERT_TRUE(WaitUntil([&] { return errors > 0; })) << "the page's script failed";
    PageScript("0"); // one more round through the page
    DrainInput();
    EXPECT_EQ(ShownToplevels(), shown);
    EXPECT_EQ(messageBoxes, 0);
    EXPECT_EQ(form->ewb->ScriptErrorAction(), eaContinue);
}

TEST_F(ShellDesktop, ARightClickShowsNoContextMenu) {
    StartOnTheGallery();
    std::vector<HRESULT> answered;
    const TShowContextMenuEvent rule = form->ewb->OnShowContextMenu();
    form->ewb->SetOnShowContextMenu([&](TObject* sender, DWORD id, TPoint* point, IUnknown* target,
                                        IDispatch* context, HRESULT& result) {
        rule(sender, id, point, target, context, result);
        answered.push_back(result);
    });
    PageScript("window.kestavoMenus = 0; "
               "addEventListener('contextmenu', () => ++kestavoMenus, true); 0");
    const int shown = ShownToplevels();
    Click(ElementOnScreen("#content p"), 3);
    // The page sees the click before WebKit decides about its menu.
    ASSERT_TRUE(WaitUntil([&] { return PageScript("kestavoMenus") == "1"; }));
    PageScript("0");
    DrainInput();
    EXPECT_EQ(ShownToplevels(), shown) << "no menu window";
    EXPECT_EQ(answered, std::vector<HRESULT>{S_OK});
}

TEST_F(ShellDesktop, ATooltipLetsTheNextClickThroughToThePage) {
    StartOnTheGallery();
    const TRect about = form->tbxtlbr2->ItemRect(form->miAbout2);
    MoveMouse(form->tbxtlbr2->ClientToScreen(
        Point((about.Left + about.Right) / 2, (about.Top + about.Bottom) / 2)));
    ASSERT_TRUE(WaitUntil([&] {
        return form->tbxtlbr2->HintWindow() && form->tbxtlbr2->HintWindow()->Visible();
    })) << "the pointer resting on About shows its tooltip";
    PageScript("window.kestavoPresses = 0; "
               "addEventListener('mousedown', () => ++kestavoPresses, true); 0");
    Click(ElementOnScreen("#content p"));
    EXPECT_TRUE(WaitUntil([&] { return PageScript("kestavoPresses") == "1"; }))
        << "the page hears the first click after the tooltip";
    EXPECT_TRUE(WaitUntil([&] { return !form->tbxtlbr2->HintWindow()->Visible(); }, 2000))
        << "leaving the toolbar took the tooltip away";
}

// Application->Run holds the test until the loop ends, so the user's input comes from a timer
// inside it; a second timer ends a loop that Exit did not end, and says so.
void ExpectExitEndsTheLoop(const std::function<bool()>& chooseExit) {
    bool driven = false;
    bool rescued = false;
    TTimer user(nullptr);
    user.SetInterval(100);
    user.SetOnTimer([&](TObject*) {
        user.SetEnabled(false);
        driven = chooseExit() && WaitUntil([] { return Application->Terminated(); });
    });
    TTimer deadline(nullptr);
    deadline.SetInterval(15000);
    deadline.SetOnTimer([&](TObject*) {
        rescued = true;
        Application->Terminate();
    });
    Application->Run();
    EXPECT_TRUE(driven) << "choosing Exit ended the loop";
    EXPECT_FALSE(rescued);
}

bool FileMenuOpen(TfrmMain* form) {
    return WaitUntil([&] {
        return form->tbxtlbr1->PopupCount() == 1 && form->tbxtlbr1->Popups(0)->Visible() &&
               form->tbxtlbr1->Popups(0)->Item() == form->miHelp;
    });
}

TEST_F(ShellDesktop, FileExitByClicksEndsTheMessageLoop) {
    StartOnTheGallery();
    ExpectExitEndsTheLoop([&] {
        // A quick click on the title opens the menu; its release, over the title, chooses
        // nothing (the entry under the same point of the menu is Gallery).
        ClickItem(form->tbxtlbr1, form->miHelp);
        EXPECT_TRUE(FileMenuOpen(form)) << "a click on File opens its menu";
        DrainInput();
        EXPECT_FALSE(WaitUntil([&] { return form->tbxtlbr1->PopupCount() != 1; }, 300))
            << "the menu stays open after the release";
        EXPECT_EQ(RequestCount("GET /gallery/"), 1) << "the release chose nothing";
        if (form->tbxtlbr1->PopupCount() != 1) return false;
        TTBXPopupWindow* menu = form->tbxtlbr1->Popups(0);
        const TRect exit = menu->EntryRect(form->miExit);
        Click(menu->ClientToScreen(
            Point((exit.Left + exit.Right) / 2, (exit.Top + exit.Bottom) / 2)));
        return true;
    });
}

TEST_F(ShellDesktop, FileExitByAccessKeysEndsTheMessageLoop) {
    StartOnTheGallery();
    ExpectExitEndsTheLoop([&] {
        // Alt+F opens File, X chooses Exit; the key that closes the menu is the menu's last.
        PressKeys("alt+f");
        EXPECT_TRUE(FileMenuOpen(form)) << "Alt+F opens the File menu";
        if (form->tbxtlbr1->PopupCount() != 1) return false;
        PressKeys("x");
        return true;
    });
}

} // namespace
