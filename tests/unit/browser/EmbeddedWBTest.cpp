// The browser component's own rules, with the scripted engine underneath: its published
// settings and events from a form description, choosing the engine, the options and placement
// it hands on, the key filter, the answers to context-menu requests and script errors, and
// what it does when a handler misbehaves.
#include <gtest/gtest.h>

#include <memory>

#include "platform/browser/EmbeddedWB.h"
#include "platform/browser/scripted/ScriptedEngine.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/stock/Dialogs.h"
#include "platform/windows/Application.h"
#include "platform/windows/ExtCtrls.h"
#include "platform/windows/Forms.h"

namespace {

const std::string kSite = "http://site.test";

// Gives each test a fresh headless display, a fresh Application and a scripted site with two
// pages, each with one style sheet. Tests either call MakeBrowser for a shown form or build their
// own, then use Run to let the engine's reports arrive. Exceptions that reach the Application are
// collected in errors.
class BrowserFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<THeadlessDisplay>();
        // The plain pointer is kept because ownership moves to SetDisplay on the next line, while
        // the tests still need to advance the clock and read the recorded message boxes.
        display = owned.get();
        SetDisplay(std::move(owned));
        // The global Application is replaced so that no handler or title from an earlier test
        // carries over.
        delete Application;
        Application = new TApplication(nullptr);
        Application->Initialize();
        Application->SetOnException(
            [this](TObject*, const std::exception& e) { errors.push_back(e.what()); });
        RegisterBrowserClasses();
        site = std::make_shared<TScriptedSite>();
        TScriptedPage page;
        page.StyleSheets = {TScriptedStyleSheet{}};
        site->AddPage(kSite + "/a.html", page);
        site->AddPage(kSite + "/b.html", page);
    }
    void TearDown() override {
        // The form goes first, so the browser and its engine are destroyed while the Application
        // and the display still exist. The display is removed last.
        form.reset();
        SetDefaultBrowserEngineFactory(nullptr);
        delete Application;
        Application = new TApplication(nullptr);
        SetDisplay(nullptr);
    }

    // A shown form with the browser on a panel, its engine the scripted one.
    TEmbeddedWB* MakeBrowser() {
        // Assigning a new form destroys the previous one along with its browser, so a pointer from
        // an earlier call must not be used after this.
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(10, 20, 400, 300);
        panel = new TPanel(form.get());
        panel->SetBevelOuter(bvNone);
        panel->SetBounds(30, 40, 300, 200);
        panel->SetParent(form.get());
        auto* browser = new TEmbeddedWB(form.get());
        browser->SetBounds(5, 6, 100, 50);
        browser->SetParent(panel);
        // The factory is set before the form is shown, so the browser has its engine source by the
        // time it first appears. The returned browser belongs to the form and lives only as long
        // as it.
        browser->SetEngineFactory(TScriptedEngine::Factory(site));
        form->Show();
        return browser;
    }

    static TScriptedEngine& Engine(TEmbeddedWB* browser) {
        // Asking the browser for its engine creates it if there is none yet. A browser without a
        // factory returns null, which must not be dereferenced, and an engine of another type
        // makes the cast throw.
        return dynamic_cast<TScriptedEngine&>(*browser->Engine());
    }

    void Run(std::uint32_t ms = 100) {
        // Messages are processed once before the clock moves and again after each millisecond, so
        // Run(100) makes 101 passes and 100 steps. Run(0) makes a single pass with no time
        // passing, enough for pending paints.
        for (std::uint32_t i = 0; i <= ms; ++i) {
            Application->ProcessMessages();
            if (i < ms) display->AdvanceTime(1);
        }
    }

    // Not owned; valid from SetUp until TearDown removes the display.
    THeadlessDisplay* display = nullptr;
    std::shared_ptr<TScriptedSite> site;
    std::unique_ptr<TForm> form;
    TPanel* panel = nullptr;
    std::vector<std::string> errors;
};

// ---------------------------------------------------------------------------------------------
// A form whose description sets the browser up and binds its events by handler name.

constexpr const char* kDescription = R"(object frmBrowser: TBrowserForm
  Left = 0
  Top = 0
  BorderStyle = bsNone
  ClientHeight = 300
  ClientWidth = 400
  object ewb: TEmbeddedWB
    Left = 0
    Top = 0
    Width = 400
    Height = 300
    Align = alClient
    TabOrder = 0
    Silent = False
    RegisterAsBrowser = True
    DisableCtrlShortcuts = 'N'
    UserInterfaceOptions = [DontUse3DBorders, DontUseScrollBars, EnableThemes]
    OnBeforeNavigate2 = ewbBeforeNavigate2
    OnDocumentComplete = ewbDocumentComplete
    OnShowContextMenu = ewbShowContextMenu
    OnScriptError = ewbScriptError
  end
end
)";

// Reads its controls from the description and writes a log line for each event it handles. The
// events are bound by handler name, so the names registered for this class must match those in the
// description.
class TBrowserForm : public TForm {
    KESTAVO_CLASS_INFO
public:
    explicit TBrowserForm(TComponent* AOwner) : TForm(AOwner) {}
    void Load() { InitFromDescription(kDescription); }

    void ewbBeforeNavigate2(TObject*, IDispatch*, TVariant& URL, TVariant&, TVariant&, TVariant&,
                            TVariant&, bool&) {
        log.push_back("nav " + URL.AsString());
    }
    void ewbDocumentComplete(TObject*, IDispatch*, TVariant& URL) {
        log.push_back("done " + URL.AsString());
    }
    void ewbShowContextMenu(TObject*, DWORD, TPoint*, IUnknown*, IDispatch*, HRESULT& Result) {
        log.push_back("menu");
        // S_OK tells the engine that the menu was dealt with, so the page's own menu stays away.
        Result = S_OK;
    }
    void ewbScriptError(TObject*, const std::string&, const std::string&, const std::string&,
                        const std::string& ErrorMessage, const std::string&,
                        TScriptErrorAction& ScriptErrorAction) {
        log.push_back("error " + ErrorMessage);
        ScriptErrorAction = eaContinue;
    }

    std::vector<std::string> log;
};

} // namespace

KESTAVO_DEFINE_CLASS(TBrowserForm, TForm, [](auto& c) {
    // A description can only refer to a method registered here under the same text.
    c.Method("ewbBeforeNavigate2", &TBrowserForm::ewbBeforeNavigate2);
    c.Method("ewbDocumentComplete", &TBrowserForm::ewbDocumentComplete);
    c.Method("ewbShowContextMenu", &TBrowserForm::ewbShowContextMenu);
    c.Method("ewbScriptError", &TBrowserForm::ewbScriptError);
})

TEST_F(BrowserFixture, FormDescriptionSetsTheSettingsAndBindsTheHandlers) {
    // The description names no engine, so the browser it creates has to fall back on the default
    // factory.
    SetDefaultBrowserEngineFactory(TScriptedEngine::Factory(site));
    auto frm = std::make_unique<TBrowserForm>(nullptr);
    frm->Load();
    auto* ewb = dynamic_cast<TEmbeddedWB*>(frm->FindComponent("ewb"));
    ASSERT_TRUE(ewb);
    EXPECT_FALSE(ewb->Silent());
    EXPECT_TRUE(ewb->RegisterAsBrowser());
    EXPECT_EQ(ewb->DisableCtrlShortcuts(), "N");
    EXPECT_EQ(ewb->UserInterfaceOptions(),
              (TUserInterfaceOptions{DontUse3DBorders, DontUseScrollBars, EnableThemes}));
    // The description leaves this setting out, so this is the component's initial value.
    EXPECT_EQ(ewb->ScriptErrorAction(), eaContinue);
    EXPECT_EQ(ewb->Align(), alClient);

    frm->Show();
    ewb->Navigate(kSite + "/a.html");
    Run();
    TScriptedEngine& engine = Engine(ewb);
    EXPECT_FALSE(engine.ScrollBarsShown()) << "the options reach the engine it makes";
    EXPECT_FALSE(engine.RequestContextMenu(Point(1, 1)));
    engine.RaiseScriptError({1, 2, 0, "boom", ""});
    // False means the key did not get through to the page: N is listed in the description. No
    // handler is bound for keys, so the log gains no entry.
    EXPECT_FALSE(engine.PressKey('N', ssCtrl));
    EXPECT_EQ(frm->log,
              (std::vector<std::string>{"nav " + kSite + "/a.html", "done " + kSite + "/a.html",
                                        "menu", "error boom"}));
}

// ---------------------------------------------------------------------------------------------
// The engine.

TEST_F(BrowserFixture, WithoutAnEngineNavigateRaisesAndThereIsNoDocument) {
    form = std::make_unique<TForm>(nullptr);
    auto* browser = new TEmbeddedWB(form.get());
    // The name is set because the error message quotes it.
    browser->SetName("ewb");
    try {
        browser->Navigate(kSite + "/a.html");
        ADD_FAILURE() << "no error";
    } catch (const EOleError& e) {
        EXPECT_EQ(e.Message(), "The browser ewb has no engine to navigate with");
        EXPECT_EQ(e.ErrorCode(), E_FAIL);
    }
    // Unlike Navigate, these queries do not raise without an engine; they return nothing or empty
    // text.
    EXPECT_FALSE(browser->Document());
    EXPECT_EQ(browser->LocationURL(), "");
    EXPECT_EQ(browser->Engine(), nullptr);
}

TEST_F(BrowserFixture, EngineComesFromItsOwnFactoryElseTheDefaultOnFirstUse) {
    int defaults = 0;
    int owns = 0;
    SetDefaultBrowserEngineFactory([&](TBrowserEngineHost& host) {
        ++defaults;
        return std::make_unique<TScriptedEngine>(host, site);
    });
    form = std::make_unique<TForm>(nullptr);
    auto* first = new TEmbeddedWB(form.get());
    auto* second = new TEmbeddedWB(form.get());
    EXPECT_EQ(defaults, 0) << "made on first use, not with the component";
    first->Navigate(kSite + "/a.html");
    // The second navigation reuses the engine of the first, so the count stays at one.
    first->Navigate(kSite + "/b.html");
    EXPECT_EQ(defaults, 1);

    // The browser's own factory takes precedence: its count goes up while that of the default
    // factory does not move.
    second->SetEngineFactory([&](TBrowserEngineHost& host) {
        ++owns;
        return std::make_unique<TScriptedEngine>(host, site);
    });
    ASSERT_TRUE(second->Engine());
    EXPECT_EQ(owns, 1);
    EXPECT_EQ(defaults, 1);
}

TEST_F(BrowserFixture, SettingsReachTheEngineWhenMadeAndWhenChanged) {
    form = std::make_unique<TForm>(nullptr);
    auto* browser = new TEmbeddedWB(form.get());
    // These settings are made while no engine exists, so the component must remember them and hand
    // them over when it creates one.
    browser->SetUserInterfaceOptions({DontUseScrollBars});
    browser->SetSilent(true);
    browser->SetEngineFactory(TScriptedEngine::Factory(site));
    TScriptedEngine& engine = Engine(browser);
    EXPECT_FALSE(engine.ScrollBarsShown());
    EXPECT_TRUE(engine.Silent());
    // The new set replaces the old one as a whole: with DontUseScrollBars gone, the scroll bars
    // return.
    browser->SetUserInterfaceOptions({EnableThemes});
    EXPECT_TRUE(engine.ScrollBarsShown());
    EXPECT_EQ(engine.UserInterfaceOptions(), TUserInterfaceOptions{EnableThemes});
    browser->SetSilent(false);
    EXPECT_FALSE(engine.Silent());
}

TEST_F(BrowserFixture, ViewFollowsTheControlOnItsForm) {
    TEmbeddedWB* browser = MakeBrowser();
    // The single pass lets the shown form paint before the placement is read.
    Run(0);
    TScriptedEngine& engine = Engine(browser);
    const TSurfaceId surface = form->SurfaceId();
    ASSERT_NE(surface, 0);
    // Panel at (30, 40), browser at (5, 6) inside it; the form has no frame.
    EXPECT_EQ(engine.Placement(), (TEnginePlacement{surface, Bounds(35, 46, 100, 50), true}));
    // The placement is in form coordinates. At (0, 0) in the panel, the view lands on the panel's
    // own corner, (30, 40), and it moves at once without another Run.
    browser->SetBounds(0, 0, 80, 60);
    EXPECT_EQ(engine.Placement(), (TEnginePlacement{surface, Bounds(30, 40, 80, 60), true}));
    browser->Hide();
    EXPECT_FALSE(engine.Placement().Visible);
    browser->Show();
    EXPECT_TRUE(engine.Placement().Visible);

    // The view follows its ancestors too: a hidden panel hides it, a moved one moves it once
    // the window is painted again.
    panel->Hide();
    EXPECT_FALSE(engine.Placement().Visible);
    panel->Show();
    EXPECT_TRUE(engine.Placement().Visible);
    panel->SetLeft(50);
    Run(0);
    // Only the left edge moved: 50 + 0 = 50, while the top stays at 40 + 0 and the size is
    // unchanged.
    EXPECT_EQ(engine.Placement().Bounds, Bounds(50, 40, 80, 60));

    // An engine made before the form shows starts without a surface.
    auto unshown = std::make_unique<TForm>(nullptr);
    auto* other = new TEmbeddedWB(unshown.get());
    other->SetParent(unshown.get());
    other->SetEngineFactory(TScriptedEngine::Factory(site));
    // The first call creates the engine while the form has no window, so the placement has surface
    // 0 and is not visible.
    EXPECT_EQ(Engine(other).Placement().Surface, 0);
    EXPECT_FALSE(Engine(other).Placement().Visible);
}

// ---------------------------------------------------------------------------------------------
// Keys, context menu, script errors.

TEST_F(BrowserFixture, ListedCtrlShortcutsAreSwallowed) {
    TEmbeddedWB* browser = MakeBrowser();
    // Letters count in either case: the lower-case n blocks the same key as an upper-case one.
    browser->SetDisableCtrlShortcuts("nQ");
    struct TCase {
        int Key;
        TShiftState Shift;
        bool Swallowed;
    };
    // A key is swallowed only when its letter is listed and Ctrl is down without Alt; adding Shift
    // makes no difference. Ctrl with an unlisted key, including Enter, goes through to the page.
    const TCase cases[] = {
        {'N', ssCtrl, true},        {'Q', ssCtrl | ssShift, true}, {'N', 0, false},
        {'N', ssShift, false},      {'N', ssCtrl | ssAlt, false},  {'M', ssCtrl, false},
        {VK_RETURN, ssCtrl, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(!Engine(browser).PressKey(c.Key, c.Shift), c.Swallowed)
            << c.Key << " shift " << c.Shift;
}

TEST_F(BrowserFixture, ContextMenuStartsAtNotImplemented) {
    TEmbeddedWB* browser = MakeBrowser();
    TScriptedEngine& engine = Engine(browser);
    EXPECT_TRUE(engine.RequestContextMenu(Point(1, 1))) << "no handler: the page's menu";

    std::vector<HRESULT> seen;
    // The start value differs from the identifier requested below, so the check can pass only if
    // the handler ran.
    DWORD seenId = 99;
    TPoint seenPoint;
    // The handler captures this by reference, so changing it between requests changes the next
    // answer without setting the handler again.
    HRESULT answer = E_NOTIMPL;
    browser->SetOnShowContextMenu(
        [&](TObject*, DWORD dwID, TPoint* ppt, IUnknown*, IDispatch*, HRESULT& Result) {
            seen.push_back(Result);
            seenId = dwID;
            seenPoint = *ppt;
            Result = answer;
        });
    EXPECT_TRUE(engine.RequestContextMenu(Point(50, 60), CONTEXT_MENU_ANCHOR));
    EXPECT_EQ(seenId, CONTEXT_MENU_ANCHOR);
    EXPECT_EQ(seenPoint, Point(50, 60));
    answer = S_FALSE;
    EXPECT_TRUE(engine.RequestContextMenu(Point(1, 1))) << "only 0 suppresses the menu";
    answer = S_OK;
    EXPECT_FALSE(engine.RequestContextMenu(Point(1, 1)));
    // Each request starts from E_NOTIMPL again, even after the previous one was answered with
    // S_FALSE. The very first request came before the handler was set and is not listed.
    EXPECT_EQ(seen, (std::vector<HRESULT>{E_NOTIMPL, E_NOTIMPL, E_NOTIMPL}));
    // Four requests were made and the S_OK answer suppressed one. The three shown are those with
    // no handler, with E_NOTIMPL and with S_FALSE.
    EXPECT_EQ(engine.MenusShown(), 3);
}

TEST_F(BrowserFixture, ScriptErrorIsAnsweredByTheActionSetBeforeTheHandler) {
    TEmbeddedWB* browser = MakeBrowser();
    browser->Navigate(kSite + "/a.html");
    Run();
    std::vector<std::string> seen;
    TScriptErrorAction next = eaCancel;
    browser->SetOnScriptError([&](TObject*, const std::string& ErrorLine,
                                  const std::string& ErrorCharacter, const std::string& ErrorCode,
                                  const std::string& ErrorMessage, const std::string& ErrorUrl,
                                  TScriptErrorAction& ScriptErrorAction) {
        seen.push_back(ErrorLine + ":" + ErrorCharacter + " " + ErrorCode + " " + ErrorMessage +
                       " " + ErrorUrl);
        ScriptErrorAction = next;
    });
    TScriptedEngine& engine = Engine(browser);
    // The first error is answered with eaContinue, decided before the handler asked for
    // eaCancel; the second is answered with that, which stops the page's scripts.
    EXPECT_EQ(engine.RaiseScriptError({3, 7, 0, "first", ""}), eaContinue);
    // The handler's choice is stored in the component, where it becomes the answer to the next
    // error.
    EXPECT_EQ(browser->ScriptErrorAction(), eaCancel);
    EXPECT_EQ(engine.RaiseScriptError({4, 1, 438, "second", kSite + "/x.js"}), eaCancel);
    EXPECT_TRUE(engine.ScriptsStopped());
    // Once the scripts are stopped, a further error gets no answer and does not reach the handler,
    // so the list below has two entries instead of three.
    EXPECT_EQ(engine.RaiseScriptError({5, 1, 0, "third", ""}), std::nullopt);
    // The first error was raised without an address, and the handler received that of the current
    // page. The second brought its own, which is kept.
    EXPECT_EQ(seen, (std::vector<std::string>{"3:7 0 first " + kSite + "/a.html",
                                              "4:1 438 second " + kSite + "/x.js"}));
    EXPECT_TRUE(display->MessageBoxes().empty());
}

TEST_F(BrowserFixture, AskUserShowsTheQuestionUnlessSilent) {
    TEmbeddedWB* browser = MakeBrowser();
    browser->Navigate(kSite + "/a.html");
    Run();
    // The title is set because the message box uses it as its caption.
    Application->SetTitle("Kestavo");
    browser->SetScriptErrorAction(eaAskUser);
    TScriptedEngine& engine = Engine(browser);
    // The headless display answers with the default button, Yes: the scripts go on.
    EXPECT_EQ(engine.RaiseScriptError({3, 7, 0, "kaput", ""}), eaContinue);
    ASSERT_EQ(display->MessageBoxes().size(), 1u);
    const TRecordedMessageBox& box = display->MessageBoxes()[0];
    EXPECT_EQ(box.Caption, "Kestavo");
    EXPECT_NE(box.Text.find("kaput"), std::string::npos);
    EXPECT_NE(box.Text.find("Line: 3"), std::string::npos);
    // The low four bits hold the button set; masking them leaves out the icon and default-button
    // flags.
    EXPECT_EQ(box.Flags & 0xF, MB_YESNO);

    // When silent, the question is skipped and the scripts go on, as if Yes had been chosen. The
    // number of boxes therefore stays at one.
    browser->SetSilent(true);
    EXPECT_EQ(engine.RaiseScriptError({3, 7, 0, "again", ""}), eaContinue);
    EXPECT_EQ(display->MessageBoxes().size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Before-navigation arguments and decisions.

TEST_F(BrowserFixture, PostDataTellsGetFromPostFromUncapturedPost) {
    TScriptedPage page;
    // The last value of each form says whether the engine can capture its body. The hidden form
    // differs from the post form in that point and its name only.
    page.Forms = {{"get", "GET", "/b.html", {{"q", "1"}}, true},
                  {"post", "POST", "/b.html", {{"q", "1"}}, true},
                  {"hidden", "POST", "/b.html", {{"q", "1"}}, false}};
    site->AddPage(kSite + "/forms.html", page);
    TEmbeddedWB* browser = MakeBrowser();
    std::vector<TVariant> postData;
    std::vector<std::string> headers;
    browser->SetOnBeforeNavigate2([&](TObject*, IDispatch*, TVariant&, TVariant&, TVariant&,
                                      TVariant& PostData, TVariant& Headers, bool&) {
        postData.push_back(PostData);
        headers.push_back(Headers.AsString());
    });
    // Each round raises the event twice, for the navigation and then for the submission. Entries
    // 0, 2 and 4 are therefore navigations, and 1, 3 and 5 are the get, post and hidden forms.
    for (const char* id : {"get", "post", "hidden"}) {
        browser->Navigate(kSite + "/forms.html");
        Run();
        Engine(browser).SubmitForm(id);
        Run();
    }
    ASSERT_EQ(postData.size(), 6u);
    // Null stands for a request that has no body, as with Navigate and a GET form. Text is a
    // captured body, and Empty is a body that exists but could not be read, so handlers must not
    // treat Null and Empty alike.
    EXPECT_TRUE(VarIsNull(postData[0])) << "Navigate";
    EXPECT_TRUE(VarIsNull(postData[1]));
    EXPECT_EQ(postData[3].VarType(), varString);
    EXPECT_EQ(postData[3].AsString(), "q=1");
    EXPECT_TRUE(VarIsEmpty(postData[5])) << "a body the engine could not capture";
    EXPECT_FALSE(VarIsNull(postData[5]));
    EXPECT_EQ(headers[3], "Content-Type: application/x-www-form-urlencoded\r\n");
    // The uncaptured POST has the same headers as the captured one, so only the body is lost.
    EXPECT_EQ(headers[5], headers[3]);
}

TEST_F(BrowserFixture, CancelWinsOverARewrite) {
    TEmbeddedWB* browser = MakeBrowser();
    std::vector<std::string> done;
    browser->SetOnBeforeNavigate2([](TObject*, IDispatch*, TVariant& URL, TVariant&, TVariant&,
                                     TVariant&, TVariant&, bool& Cancel) {
        // The handler both redirects and cancels. If the rewrite won, b.html would complete;
        // instead nothing completes and the address stays empty.
        URL = TVariant(kSite + "/b.html");
        Cancel = true;
    });
    browser->SetOnDocumentComplete(
        [&](TObject*, IDispatch*, TVariant& URL) { done.push_back(URL.AsString()); });
    browser->Navigate(kSite + "/a.html");
    Run();
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(browser->LocationURL(), "");
}

TEST_F(BrowserFixture, AddressThatIsNoTextLeavesTheNavigationAsItWas) {
    TEmbeddedWB* browser = MakeBrowser();
    browser->SetOnBeforeNavigate2([](TObject*, IDispatch*, TVariant& URL, TVariant&, TVariant&,
                                     TVariant&, TVariant&, bool&) { URL = Null(); });
    browser->Navigate(kSite + "/a.html");
    Run();
    // Null cannot be turned into text, so the rewrite is dropped and the original address loads.
    // The failed conversion is still reported to the Application.
    EXPECT_EQ(browser->LocationURL(), kSite + "/a.html");
    EXPECT_EQ(errors, std::vector<std::string>{
                          "Could not convert variant of type (Null) into type (String)"});
}

TEST_F(BrowserFixture, HandlerErrorsReachTheApplicationEvenWhenItsHandlerFails) {
    TEmbeddedWB* browser = MakeBrowser();
    // This replaces the fixture's collecting handler, so errors stays empty in this test and the
    // outcome is judged by the navigation alone.
    Application->SetOnException(
        [](TObject*, const std::exception&) { throw Exception("the error handler fails too"); });
    std::vector<std::string> done;
    // The thrown value is a plain integer, not derived from std::exception, so a catch for that
    // type alone would let it escape.
    browser->SetOnBeforeNavigate2([](TObject*, IDispatch*, TVariant&, TVariant&, TVariant&,
                                     TVariant&, TVariant&, bool&) { throw 42; });
    browser->SetOnDocumentComplete(
        [&](TObject*, IDispatch*, TVariant& URL) { done.push_back(URL.AsString()); });
    browser->Navigate(kSite + "/a.html");
    Run();
    // The navigation completes although both the event handler and the error handler threw.
    EXPECT_EQ(done, std::vector<std::string>{kSite + "/a.html"});
}

// ---------------------------------------------------------------------------------------------
// Lifetimes.

TEST_F(BrowserFixture, HandlerMayFreeTheBrowserWhileTheEngineReports) {
    TScriptedPage framed;
    // Two frames and two script errors give the page enough reports for the sixth one to be
    // reached in the last round.
    framed.Frames = {kSite + "/a.html", kSite + "/b.html"};
    framed.ScriptErrors = {{1, 1, 0, "one", ""}, {2, 1, 0, "two", ""}};
    site->AddPage(kSite + "/framed.html", framed);
    int reports = 0;
    // Each round frees the browser at a later report, so that the deletion falls within different
    // kinds of event.
    for (int freeAt = 1; freeAt <= 6; ++freeAt) {
        SCOPED_TRACE(freeAt);
        TEmbeddedWB* browser = MakeBrowser();
        int seen = 0;
        auto count = [&] {
            ++reports;
            // Destroying the form here also destroys the browser whose event is still being
            // delivered. The engine and the component must not touch their own state once the
            // handler returns.
            if (++seen == freeAt) form.reset();
        };
        browser->SetOnBeforeNavigate2([&](TObject*, IDispatch*, TVariant&, TVariant&, TVariant&,
                                          TVariant&, TVariant&, bool&) { count(); });
        browser->SetOnDocumentComplete([&](TObject*, IDispatch*, TVariant&) { count(); });
        browser->SetOnScriptError([&](TObject*, const std::string&, const std::string&,
                                      const std::string&, const std::string&, const std::string&,
                                      TScriptErrorAction&) { count(); });
        browser->Navigate(kSite + "/framed.html");
        Run();
        // From here on the browser pointer is dangling, so only the local counter is read. A
        // report after the deletion would push it past freeAt.
        EXPECT_EQ(seen, freeAt) << "nothing is reported after the browser went";
        form.reset();
    }
    // Each round stops at its own freeAt, so the total is 1 + 2 + 3 + 4 + 5 + 6 = 21.
    EXPECT_EQ(reports, 21);
}

TEST_F(BrowserFixture, DocumentObjectsOutlivingTheirEngineAnswerFailure) {
    TEmbeddedWB* browser = MakeBrowser();
    browser->Navigate(kSite + "/a.html");
    Run();
    // The document, its sheet collection, one sheet and the browser object are held in smart
    // pointers, so they stay valid as objects after what they describe is gone.
    TComPtr<IHTMLDocument2> document = InterfaceCast<IHTMLDocument2>(browser->Document());
    TComPtr<IHTMLStyleSheetsCollection> sheets;
    ASSERT_EQ(document->get_styleSheets(sheets), S_OK);
    TVariant item;
    // Sheets are numbered from zero; the fixture gives this page exactly one.
    ASSERT_EQ(sheets->item(TVariant(0), item), S_OK);
    TComPtr<IHTMLStyleSheet> sheet = InterfaceCast<IHTMLStyleSheet>(item.AsDispatch());
    TComPtr<IWebBrowser2> browserObject(browser->DefaultInterface());

    // Setting a factory discards the current engine, even though the new one is of the same kind.
    // The objects obtained from the old engine lose their page and must answer E_FAIL instead of
    // reaching into it.
    browser->SetEngineFactory(TScriptedEngine::Factory(site));
    std::int32_t index = 0;
    EXPECT_EQ(sheet->addRule("#a", "color:red", -1, index), E_FAIL);
    TComPtr<IHTMLElement> body;
    EXPECT_EQ(document->get_body(body), E_FAIL);

    // Freeing the form destroys the browser component itself. The interface obtained from it is
    // still held here, and its calls fail with E_FAIL instead of using the destroyed component.
    form.reset();
    TComPtr<IDispatch> none;
    EXPECT_EQ(browserObject->get_Document(none), E_FAIL);
    std::string location;
    EXPECT_EQ(browserObject->get_LocationURL(location), E_FAIL);
}
