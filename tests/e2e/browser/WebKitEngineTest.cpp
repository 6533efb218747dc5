// What the webkit engine does beyond the conformance suite: the session kept on disk, a crashed
// page process, document calls that time out or run beside hostile page scripts, handlers
// that free the browser, new windows, page dialogs and scripts stopped after an error.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

#include "platform/browser/webkit/WebKitEngine.h"
#include "platform/windows/Application.h"
#include "platform/windows/Forms.h"
#include "tests/e2e/browser/BrowserTestKit.h"
#include "tests/e2e/browser/TestWebServer.h"
#include "tests/e2e/support/DesktopTestKit.h"

namespace {

TTestResponse Html(const std::string& body) {
    return {200,
            "text/html; charset=utf-8",
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\">" + body,
            {}};
}

} // namespace

class TWebKitEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseGtkDisplay();
        FServer =
            std::make_unique<TTestWebServer>([this](const TTestRequest& r) { return Serve(r); });
    }

    void TearDown() override {
        FForm.reset();
        Application->ProcessMessages();
        FServer.reset();
    }

    // The pages of a test, set before the browser asks for them, and the conformance pages.
    // A page polling /busy-state is kept busy for as long as FBusy holds.
    TTestResponse Serve(const TTestRequest& request) {
        if (request.Path == "/busy-state") {
            if (FBusy) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return {200, "text/plain", FBusy ? "busy" : "done", {}};
        }
        const auto page = FPages.find(request.Path);
        if (page != FPages.end()) return page->second;
        return ConformanceResponse(request);
    }

    std::string Address(const std::string& path) const { return FServer->Origin() + path; }

    // A form filled by a browser that keeps its data in a folder of the test's own and logs
    // what it reports.
    TEmbeddedWB* NewBrowser(const std::string& profile = "profile",
                            std::uint32_t scriptTimeoutMs = 5000) {
        FForm = std::make_unique<TForm>(nullptr);
        FForm->SetBounds(120, 120, 640, 480);
        FForm->SetCaption("Kestavo browser test");
        auto* browser = new TEmbeddedWB(FForm.get());
        browser->SetAlign(alClient);
        browser->SetParent(FForm.get());
        browser->SetEngineFactory(WebKitEngineFactory(
            {FFolder.Path(profile), FFolder.Path(profile + "-cache"), scriptTimeoutMs}));
        browser->SetOnBeforeNavigate2([this](TObject*, IDispatch*, TVariant& URL, TVariant&,
                                             TVariant&, TVariant& PostData, TVariant&, bool&) {
            FNavigations.push_back(URL.AsString());
            FPostData.push_back(PostData);
        });
        browser->SetOnDocumentComplete([this](TObject*, IDispatch*, TVariant& URL) {
            FCompletions.push_back(URL.AsString());
        });
        FForm->Show();
        FBrowser = browser;
        return browser;
    }

    int CompletionsOf(const std::string& url) const {
        return static_cast<int>(std::count(FCompletions.begin(), FCompletions.end(), url));
    }
    bool WaitForCompletion(const std::string& url) {
        const int before = CompletionsOf(url);
        return WaitUntil([&] { return CompletionsOf(url) > before; }, 15000);
    }
    // Runs a script in the page and waits until it leads to a completion of path.
    bool RunAndWaitForCompletion(const std::string& script, const std::string& path) {
        const int before = CompletionsOf(Address(path));
        RunPageScript(ViewOf(*FBrowser), script);
        return WaitUntil([&] { return CompletionsOf(Address(path)) > before; }, 15000);
    }
    bool Load(const std::string& path) {
        const int before = CompletionsOf(Address(path));
        FBrowser->Navigate(Address(path));
        return WaitUntil([&] { return CompletionsOf(Address(path)) > before; }, 15000);
    }
    std::string Title() const {
        const gchar* title = webkit_web_view_get_title(ViewOf(*FBrowser));
        return title ? title : "";
    }
    int StyleSheetCount() {
        TComPtr<IHTMLDocument2> document;
        EXPECT_TRUE(Supports(FBrowser->Document(), document));
        TComPtr<IHTMLStyleSheetsCollection> sheets;
        std::int32_t length = -1;
        if (document && SUCCEEDED(document->get_styleSheets(sheets))) sheets->get_length(length);
        return length;
    }

    TTempFolder FFolder;
    std::unique_ptr<TTestWebServer> FServer;
    std::map<std::string, TTestResponse> FPages;
    std::atomic<bool> FBusy{true};
    std::unique_ptr<TForm> FForm;
    TEmbeddedWB* FBrowser = nullptr;
    std::vector<std::string> FNavigations;
    std::vector<TVariant> FPostData;
    std::vector<std::string> FCompletions;
};

TEST_F(TWebKitEngineTest, CookiesOutliveTheEngineInTheirDataFolder) {
    TTestResponse login = Html("<title>in</title>");
    login.Headers.emplace_back("Set-Cookie", "kestavo=alice; Max-Age=3600; Path=/");
    FPages["/login"] = login;
    FPages["/whoami"] = Html("<title>who</title>");
    const auto cookieSentWith = [this](const std::string& path) {
        std::string cookie = "(not asked)";
        for (const TTestRequest& r : FServer->Requests())
            if (r.Path == path) cookie = r.Cookie;
        return cookie;
    };

    NewBrowser("profile");
    ASSERT_TRUE(Load("/login"));
    // The program ends: its engine and its session go.
    FForm.reset();
    Application->ProcessMessages();
    EXPECT_TRUE(std::filesystem::exists(FFolder.Path("profile/cookies.sqlite")));

    NewBrowser("profile");
    ASSERT_TRUE(Load("/whoami"));
    EXPECT_EQ(cookieSentWith("/whoami"), "kestavo=alice");

    // Another folder is another browser: it has never logged in.
    NewBrowser("stranger");
    ASSERT_TRUE(Load("/whoami"));
    EXPECT_EQ(cookieSentWith("/whoami"), "");
}

TEST_F(TWebKitEngineTest, CrashedPageProcessShowsTheErrorPageAndTheNextNavigationWorks) {
    NewBrowser();
    ASSERT_TRUE(Load("/plain.html"));
    webkit_web_view_terminate_web_process(ViewOf(*FBrowser));
    ASSERT_TRUE(WaitForCompletion(Address("/plain.html")));
    EXPECT_NE(RunPageScript(ViewOf(*FBrowser), "document.body.textContent").find("cannot be shown"),
              std::string::npos);
    EXPECT_EQ(StyleSheetCount(), 0) << "the document is the error page";

    ASSERT_TRUE(Load("/other.html"));
    EXPECT_EQ(FBrowser->LocationURL(), Address("/other.html"));
    EXPECT_EQ(StyleSheetCount(), 3);
}

TEST_F(TWebKitEngineTest, DocumentCallTimesOutWhileThePageIsBusyAndTheNextOneWorks) {
    // The page keeps its script thread busy until the server lets it go.
    FPages["/busy"] =
        Html("<style>p {}</style><script>addEventListener('load', () => setTimeout(() => {"
             " for (;;) { const x = new XMLHttpRequest(); x.open('GET', '/busy-state', false);"
             " x.send(); if (x.responseText === 'done') break; } }, 0));</script>");
    const auto asked = [this] {
        for (const TTestRequest& r : FServer->Requests())
            if (r.Path == "/busy-state") return true;
        return false;
    };

    NewBrowser("profile", 300);
    ASSERT_TRUE(Load("/busy"));
    ASSERT_TRUE(WaitUntil(asked));
    try {
        FBrowser->Document();
        ADD_FAILURE() << "the document call came back from a busy page";
    } catch (const EOleError& e) {
        EXPECT_EQ(e.ErrorCode(), HRESULT_FROM_WIN32(ERROR_TIMEOUT));
    }
    FBusy = false;
    // The timed-out call answers late; the next call gets its own answer.
    EXPECT_EQ(StyleSheetCount(), 1);
    EXPECT_EQ(FBrowser->LocationURL(), Address("/busy"));
}

TEST_F(TWebKitEngineTest, DocumentCallsAreOutOfThePageScriptsReach) {
    // The page breaks the call the component makes and claims a document id of its own.
    FPages["/hostile"] =
        Html("<style>p {}</style><script>CSSStyleSheet.prototype.addRule = () => { throw new "
             "Error('page'); }; globalThis.kestavoDocument = 1;</script>");
    NewBrowser();
    ASSERT_TRUE(Load("/plain.html"));
    TComPtr<IDispatch> first = FBrowser->Document();
    ASSERT_TRUE(Load("/hostile"));
    TComPtr<IHTMLDocument2> stale;
    ASSERT_TRUE(Supports(first, stale));
    TComPtr<IHTMLStyleSheetsCollection> sheets;
    EXPECT_EQ(stale->get_styleSheets(sheets), E_FAIL) << "the first document is gone";

    TComPtr<IHTMLDocument2> document;
    ASSERT_TRUE(Supports(FBrowser->Document(), document));
    ASSERT_EQ(document->get_styleSheets(sheets), S_OK);
    TVariant item;
    ASSERT_EQ(sheets->item(TVariant(0), item), S_OK);
    TComPtr<IHTMLStyleSheet> sheet;
    ASSERT_TRUE(Supports(item.AsDispatch(), sheet));
    std::int32_t newIndex = -1;
    EXPECT_EQ(sheet->addRule("#header", "display:none", -1, newIndex), S_OK);
    EXPECT_EQ(newIndex, 1);
    EXPECT_EQ(RunPageScript(ViewOf(*FBrowser), "document.styleSheets[0].cssRules[1].selectorText"),
              "#header");
}

TEST_F(TWebKitEngineTest, HandlersMayFreeTheBrowser) {
    FPages["/failing"] = Html("<script>kestavoMissing();</script>");
    struct TCase {
        const char* Event;
        std::string Path;
    };
    const TCase cases[] = {
        {"OnBeforeNavigate2", "/plain.html"},
        {"OnDocumentComplete", "/plain.html"},
        {"OnScriptError", "/failing"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Event);
        TEmbeddedWB* browser = NewBrowser();
        bool freed = false;
        // The form goes with the browser, from inside the browser's own report.
        const auto free = [this, &freed] {
            freed = true;
            FForm.reset();
        };
        const std::string event = c.Event;
        if (event == "OnBeforeNavigate2")
            browser->SetOnBeforeNavigate2([free](TObject*, IDispatch*, TVariant&, TVariant&,
                                                 TVariant&, TVariant&, TVariant&,
                                                 bool&) { free(); });
        else if (event == "OnDocumentComplete")
            browser->SetOnDocumentComplete([free](TObject*, IDispatch*, TVariant&) { free(); });
        else
            browser->SetOnScriptError([free](TObject*, const std::string&, const std::string&,
                                             const std::string&, const std::string&,
                                             const std::string&, TScriptErrorAction&) { free(); });
        browser->Navigate(Address(c.Path));
        EXPECT_TRUE(WaitUntil([&] { return freed; }, 15000));
        // The view goes once WebKit is out of its signal; browsing goes on in a new browser.
        Application->ProcessMessages();
        NewBrowser();
        EXPECT_TRUE(Load("/other.html"));
    }
}

TEST_F(TWebKitEngineTest, NewWindowRequestsLoadInThisView) {
    FPages["/opener"] = Html("<a id=\"blank\" target=\"_blank\" href=\"/other.html\">other</a>");
    const char* openers[] = {
        "document.getElementById('blank').click(); ''",
        "window.open('/other.html'); ''",
    };
    NewBrowser();
    for (const char* opener : openers) {
        SCOPED_TRACE(opener);
        ASSERT_TRUE(Load("/opener"));
        FNavigations.clear();
        ASSERT_TRUE(RunAndWaitForCompletion(opener, "/other.html"));
        EXPECT_EQ(FNavigations, std::vector<std::string>{Address("/other.html")});
        EXPECT_EQ(FBrowser->LocationURL(), Address("/other.html"));
    }
}

TEST_F(TWebKitEngineTest, FormPostsCarryTheBodyTheServerGets) {
    const char* submitters[] = {
        "document.querySelector('#login button').click(); ''",
        // A page script's submit() raises no submit event.
        "document.getElementById('login').submit(); ''",
    };
    NewBrowser();
    for (const char* submitter : submitters) {
        SCOPED_TRACE(submitter);
        ASSERT_TRUE(Load("/forms.html"));
        ASSERT_TRUE(RunAndWaitForCompletion(submitter, "/login.php"));
        std::string received;
        for (const TTestRequest& r : FServer->Requests())
            if (r.Method == "POST") received = r.Body;
        EXPECT_EQ(received, "user=alice&note=a+b%26c");
        ASSERT_EQ(FPostData.back().VarType(), varString);
        EXPECT_EQ(FPostData.back().AsString(), received);
    }
}

TEST_F(TWebKitEngineTest, SameDocumentNavigationsComplete) {
    struct TCase {
        const char* Script;
        std::string Completes;
    };
    const TCase cases[] = {
        {"location.hash = 'two'; ''", "/plain.html#two"},
        // No hashchange: the fragment stays as it is.
        {"location.href = location.href; ''", "/plain.html#one"},
    };
    NewBrowser();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Script);
        ASSERT_TRUE(Load("/plain.html#one"));
        FNavigations.clear();
        ASSERT_TRUE(RunAndWaitForCompletion(c.Script, c.Completes));
        EXPECT_EQ(FNavigations, std::vector<std::string>{Address(c.Completes)});
        EXPECT_EQ(FBrowser->LocationURL(), Address(c.Completes));
    }
}

TEST_F(TWebKitEngineTest, ScriptErrorAnsweredCancelStopsThePageScriptsUntilTheNextPage) {
    FPages["/ticking"] = Html("<style>p {}</style><script>let n = 0; setInterval(() => { "
                              "document.title = String(++n); if (n === 3) kestavoMissing(); }, "
                              "20);</script>");
    FPages["/titled"] = Html("<script>document.title = 'scripts run';</script>");
    NewBrowser();
    int errors = 0;
    FBrowser->SetOnScriptError([&](TObject*, const std::string&, const std::string&,
                                   const std::string&, const std::string&, const std::string&,
                                   TScriptErrorAction& ScriptErrorAction) {
        ++errors;
        ScriptErrorAction = eaCancel;
    });
    // The first error is answered by the property; the handler's answer counts from then on.
    FBrowser->SetScriptErrorAction(eaCancel);
    ASSERT_TRUE(Load("/ticking"));
    ASSERT_TRUE(WaitUntil([&] { return errors == 1; }));
    // The report travels while the timer goes on; a document call, which the page handles after
    // the stop, finds the scripts stopped, and the title stays as they left it.
    EXPECT_EQ(StyleSheetCount(), 1) << "document calls still run";
    const std::string stoppedAt = Title();
    // Nothing can be waited for when nothing is to happen: the page's timer had time for many
    // more rounds.
    EXPECT_FALSE(WaitUntil([&] { return Title() != stoppedAt; }, 300)) << Title();
    EXPECT_EQ(errors, 1);

    ASSERT_TRUE(Load("/titled"));
    EXPECT_TRUE(WaitUntil([&] { return Title() == "scripts run"; }));
}

TEST_F(TWebKitEngineTest, SilentBrowserAnswersThePageDialogsItself) {
    FPages["/dialogs"] = Html("<script>alert('hello'); document.title = 'after ' + "
                              "confirm('sure?') + ' ' + prompt('name?');</script>");
    NewBrowser()->SetSilent(true);
    ASSERT_TRUE(Load("/dialogs"));
    EXPECT_TRUE(WaitUntil([&] { return Title() == "after false null"; })) << Title();
}
