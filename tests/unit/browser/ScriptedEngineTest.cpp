// The scripted engine under the component: timing on the virtual clock, the order of its
// reports, frames and superseded loads, address resolution, and the document calls with their
// injected failures, as the shell's rules will meet them.
#include <gtest/gtest.h>

#include <memory>

#include "platform/browser/EmbeddedWB.h"
#include "platform/browser/scripted/ScriptedEngine.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/windows/Application.h"
#include "platform/windows/Forms.h"

namespace {

const std::string kSite = "http://site.test";

// Public, so that the tables of calls below can reach the browser.
class ScriptedFixture : public ::testing::Test {
public:
    // Builds a fresh world for each test. The display is installed first, then the Application,
    // then the form and browser that live on them. The engine factory is set before a test can
    // navigate, so the engine behind the browser is the scripted one that Engine() expects.
    void SetUp() override {
        auto owned = std::make_unique<THeadlessDisplay>();
        // The plain pointer is taken before the move, because owned is empty afterwards.
        // SetDisplay receives the ownership, so this pointer may be used only until TearDown
        // replaces the display.
        display = owned.get();
        SetDisplay(std::move(owned));
        delete Application;
        Application = new TApplication(nullptr);
        Application->Initialize();
        site = std::make_shared<TScriptedSite>();
        form = std::make_unique<TForm>(nullptr);
        browser = new TEmbeddedWB(form.get());
        browser->SetParent(form.get());
        browser->SetEngineFactory(TScriptedEngine::Factory(site));
        // The address is logged before the rule is asked, so a cancelled navigation still leaves
        // its "nav" line. What shows a cancellation is that no "done" line follows for that
        // address.
        browser->SetOnBeforeNavigate2([this](TObject*, IDispatch*, TVariant& URL, TVariant&,
                                             TVariant&, TVariant&, TVariant&, bool& Cancel) {
            log.push_back("nav " + URL.AsString());
            if (rule) rule(URL, Cancel);
        });
        browser->SetOnDocumentComplete([this](TObject*, IDispatch*, TVariant& URL) {
            log.push_back("done " + URL.AsString());
        });
    }
    // Takes things down in the reverse order of their making. The form goes first and takes the
    // browser it owns with it, while the Application and the display still exist. A new
    // Application is left in the global for the next SetUp to delete.
    void TearDown() override {
        form.reset();
        delete Application;
        Application = new TApplication(nullptr);
        SetDisplay(nullptr);
    }

    // The cast is to a reference, so a browser running on another kind of engine throws
    // std::bad_cast here instead of handing back a null pointer.
    TScriptedEngine& Engine() { return dynamic_cast<TScriptedEngine&>(*browser->Engine()); }
    // Handles what is due now, without moving the clock.
    void Pump() { Application->ProcessMessages(); }
    // Moves one millisecond at a time and handles what is due after each step. A single jump of
    // 1000 would run work due at 50 only at 1000, and anything that work scheduled would be timed
    // from there. Advance(0) does not even pump.
    void Advance(std::uint32_t ms) {
        for (std::uint32_t i = 0; i < ms; ++i) {
            display->AdvanceTime(1);
            Pump();
        }
    }
    // The first Pump lets the navigation be decided at the present time, so page delays count from
    // there. The page, its redirects and its frames must all finish within the 1000 ms that
    // follow. The log is not cleared, so a test that loads twice clears it itself.
    void Load(const std::string& url) {
        browser->Navigate(url);
        Pump();
        Advance(1000);
    }

    // The shell's document rule up to the style sheet: the last sheet of the top document.
    TComPtr<IHTMLStyleSheet> LastSheet() {
        // Each step here raises EOleError if it fails, so a test that injects a failure into one
        // of these calls can't use this helper to reach it.
        TComPtr<IHTMLDocument2> document = InterfaceCast<IHTMLDocument2>(browser->Document());
        TComPtr<IHTMLStyleSheetsCollection> sheets;
        OleCheck(document->get_styleSheets(sheets));
        std::int32_t length = 0;
        OleCheck(sheets->get_length(length));
        // With two sheets the index asked for is 1. With none it is -1, which the collection
        // refuses with E_INVALIDARG, so OleCheck raises and no empty sheet is returned.
        TVariant item;
        OleCheck(sheets->item(TVariant(length - 1), item));
        return InterfaceCast<IHTMLStyleSheet>(item.AsDispatch());
    }

    THeadlessDisplay* display = nullptr;
    std::shared_ptr<TScriptedSite> site;
    std::unique_ptr<TForm> form;
    TEmbeddedWB* browser = nullptr;
    std::vector<std::string> log;
    // Optional: while it is unset, the navigation handler leaves Cancel as it came. A test may
    // change it between loads, since the handler looks it up at each call.
    std::function<void(TVariant& URL, bool& Cancel)> rule;
};

// Makes one sheet for each number, holding that many rules. WithSheets({1, 0}) gives a first sheet
// with the rule ".own0" and a second one that is empty; the ".own" names tell the page's rules
// from those a test adds.
TScriptedPage WithSheets(std::vector<int> rules) {
    TScriptedPage page;
    for (const int n : rules) {
        TScriptedStyleSheet sheet;
        for (int i = 0; i < n; ++i) sheet.Rules.push_back({".own" + std::to_string(i), "x:y"});
        page.StyleSheets.push_back(sheet);
    }
    return page;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Timing and order.

TEST_F(ScriptedFixture, NavigationIsDecidedNextRoundAndCompletesAfterItsDelay) {
    // The delay runs from the round that decides the navigation, not from the call to Navigate.
    // Here both fall at the same clock time, so 299 ms later the log still has one line and the
    // 300th millisecond adds the "done" line.
    TScriptedPage slow;
    slow.LoadDelayMs = 300;
    site->AddPage(kSite + "/slow.html", slow);
    browser->Navigate(kSite + "/slow.html");
    EXPECT_TRUE(log.empty()) << "nothing is reported from inside Navigate";
    Pump();
    EXPECT_EQ(log, std::vector<std::string>{"nav " + kSite + "/slow.html"});
    EXPECT_TRUE(Engine().Loading());
    Advance(299);
    EXPECT_EQ(log.size(), 1u);
    Advance(1);
    EXPECT_EQ(log.back(), "done " + kSite + "/slow.html");
    EXPECT_FALSE(Engine().Loading());
}

// All three frames are decided in list order before any of them completes, and completion then
// follows their delays: f2 has none and beats f1 with its 50 ms. The cancelled frame gets no
// "done" line and doesn't hold the page back. The bare "f2.html" also shows that frame addresses
// resolve against their page.
TEST_F(ScriptedFixture, FramesLoadAfterTheirPageWhichCompletesLast) {
    TScriptedPage framed;
    framed.Frames = {kSite + "/f1.html", "f2.html", kSite + "/cancelled.html"};
    site->AddPage(kSite + "/framed.html", framed);
    TScriptedPage slowFrame;
    slowFrame.LoadDelayMs = 50;
    site->AddPage(kSite + "/f1.html", slowFrame);
    site->AddPage(kSite + "/f2.html", TScriptedPage{});
    rule = [](TVariant& URL, bool& Cancel) {
        Cancel = URL.AsString().find("cancelled") != std::string::npos;
    };
    Load(kSite + "/framed.html");
    EXPECT_EQ(log, (std::vector<std::string>{
                       "nav " + kSite + "/framed.html", "nav " + kSite + "/f1.html",
                       "nav " + kSite + "/f2.html", "nav " + kSite + "/cancelled.html",
                       "done " + kSite + "/f2.html", "done " + kSite + "/f1.html",
                       "done " + kSite + "/framed.html"}));
    // Frames report through the same two events as the page, yet the location stays that of the
    // top document.
    EXPECT_EQ(browser->LocationURL(), kSite + "/framed.html");
}

// The second navigation comes 100 ms into a 500 ms load, and the clock then runs well past the
// point where the first would have ended. The slow page names b.html as its frame on purpose: if
// the dropped load went on, a second "nav" line for b.html would appear.
TEST_F(ScriptedFixture, LaterNavigationSupersedesAPendingLoad) {
    TScriptedPage slow;
    slow.LoadDelayMs = 500;
    slow.Frames = {kSite + "/b.html"};
    site->AddPage(kSite + "/slow.html", slow);
    site->AddPage(kSite + "/b.html", TScriptedPage{});
    browser->Navigate(kSite + "/slow.html");
    Pump();
    Advance(100);
    browser->Navigate(kSite + "/b.html");
    Advance(1000);
    EXPECT_EQ(log,
              (std::vector<std::string>{"nav " + kSite + "/slow.html", "nav " + kSite + "/b.html",
                                        "done " + kSite + "/b.html"}));
}

// The delay belongs to the page that redirects. At 39 ms only the first address has been reported;
// at 40 ms the target is decided and, having no delay of its own, completes in the same step. The
// old address never gets a "done" line.
TEST_F(ScriptedFixture, RedirectIsDecidedAfterItsPagesDelay) {
    TScriptedPage redirect;
    redirect.RedirectTo = "/b.html";
    redirect.LoadDelayMs = 40;
    site->AddPage(kSite + "/old.html", redirect);
    site->AddPage(kSite + "/b.html", TScriptedPage{});
    browser->Navigate(kSite + "/old.html");
    Pump();
    Advance(39);
    EXPECT_EQ(log.size(), 1u);
    Advance(1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"nav " + kSite + "/old.html", "nav " + kSite + "/b.html",
                                        "done " + kSite + "/b.html"}));
}

TEST_F(ScriptedFixture, LinksResolveAgainstTheCurrentPage) {
    site->AddPage(kSite + "/dir/page.html?x=1", TScriptedPage{});
    Load(kSite + "/dir/page.html?x=1");
    // Every link is cancelled, so that each resolves against the same page.
    rule = [](TVariant&, bool& Cancel) { Cancel = true; };
    struct TCase {
        const char* Link;
        std::string Expected;
    };
    // The current page is /dir/page.html?x=1. A bare name replaces the part after the last slash,
    // and a leading slash replaces the whole path. A fragment keeps both path and query, while a
    // new query replaces the old one and keeps the path.
    const TCase cases[] = {{"other.html", kSite + "/dir/other.html"},
                           {"/top.html", kSite + "/top.html"},
                           {"http://else.test/a", "http://else.test/a"},
                           {"#frag", kSite + "/dir/page.html?x=1#frag"},
                           {"?y=2", kSite + "/dir/page.html?y=2"}};
    for (const TCase& c : cases) {
        // Cleared for each link, so that log[0] belongs to this click and not to the load or to
        // the link before it.
        log.clear();
        Engine().ClickLink(c.Link);
        Pump();
        ASSERT_FALSE(log.empty()) << c.Link;
        EXPECT_EQ(log[0], "nav " + c.Expected) << c.Link;
    }
}

TEST_F(ScriptedFixture, GetFormReplacesTheQueryOfItsAction) {
    TScriptedPage page;
    page.Forms = {{"f", "get", "/find.php?old=1#top", {{"q", "a+b c"}, {"ü", "ok"}}, true}};
    site->AddPage(kSite + "/form.html", page);
    Load(kSite + "/form.html");
    log.clear();
    Engine().SubmitForm("f");
    Pump();
    // The action's own "old=1" and "#top" are both dropped before the fields are added. In the
    // value "a+b c" the plus becomes %2B, so that it can't be mistaken for the space, which
    // becomes "+". The field name "ü" is written as its two UTF-8 bytes, C3 and BC.
    EXPECT_EQ(log.at(0), "nav " + kSite + "/find.php?q=a%2Bb+c&%C3%BC=ok");
    EXPECT_THROW(Engine().SubmitForm("missing"), EInvalidOperation);
}

TEST_F(ScriptedFixture, UnknownPathsAndUnreachableHostsStillGiveADocument) {
    // This page has one style sheet so that the count of 0 checked below can't come from it: each
    // address must yield an empty document of its own.
    site->AddPage(kSite + "/a.html", WithSheets({1}));
    for (const std::string& url :
         {kSite + "/missing.html", std::string("http://down.test/x"), std::string("about:blank")}) {
        log.clear();
        Load(url);
        EXPECT_EQ(log, (std::vector<std::string>{"nav " + url, "done " + url}));
        EXPECT_EQ(browser->LocationURL(), url);
        TComPtr<IHTMLStyleSheetsCollection> sheets;
        ASSERT_EQ(InterfaceCast<IHTMLDocument2>(browser->Document())->get_styleSheets(sheets),
                  S_OK);
        // Starts at -1 so that the 0 expected below has to be written by the call.
        std::int32_t length = -1;
        EXPECT_EQ(sheets->get_length(length), S_OK);
        EXPECT_EQ(length, 0) << url;
    }
}

// The refusal is raised inside Navigate itself, unlike a decision by the navigation event, which
// comes a round later. A relative address is accepted from a link or a frame, which have a page to
// resolve against, but not here.
TEST_F(ScriptedFixture, AddressWithoutASchemeIsRefused) {
    try {
        browser->Navigate("gallery/index.html");
        ADD_FAILURE() << "no error";
    } catch (const EOleError& e) {
        EXPECT_EQ(e.ErrorCode(), E_INVALIDARG);
        EXPECT_EQ(e.Message(), "The parameter is incorrect");
    }
    // Gives a navigation queued in spite of the error its chance to show up in the log.
    Pump();
    EXPECT_TRUE(log.empty());
}

// ---------------------------------------------------------------------------------------------
// Document calls.

TEST_F(ScriptedFixture, AddRulePlacesRulesByIndex) {
    TScriptedPage page = WithSheets({2});
    // The second sheet has no rules and is locked: it can be fetched from the collection, but
    // adding to it is refused further down.
    page.StyleSheets.push_back(TScriptedStyleSheet{{}, true});
    site->AddPage(kSite + "/a.html", page);
    Load(kSite + "/a.html");
    TComPtr<IHTMLDocument2> document = InterfaceCast<IHTMLDocument2>(browser->Document());
    TComPtr<IHTMLStyleSheetsCollection> sheets;
    ASSERT_EQ(document->get_styleSheets(sheets), S_OK);
    TVariant item;
    ASSERT_EQ(sheets->item(TVariant("0"), item), S_OK) << "an index that reads as a number";
    TComPtr<IHTMLStyleSheet> sheet = InterfaceCast<IHTMLStyleSheet>(item.AsDispatch());
    struct TCase {
        std::int32_t Index;
        HRESULT Result;
        std::int32_t NewIndex;
    };
    // The sheet starts with two rules; each case adds to it in turn.
    const TCase cases[] = {
        {-1, S_OK, 2}, {0, S_OK, 0}, {4, S_OK, 4}, {6, E_INVALIDARG, 0}, {-2, E_INVALIDARG, 0}};
    // The order of the cases matters, as each starts from the count the last one left. -1 appends
    // at 2, 0 inserts at the front, and 4 equals the count by then, so it appends too. With five
    // rules in place 6 lies beyond the end and is refused, as is -2.
    int step = 0;
    for (const TCase& c : cases) {
        // 99 is no expected answer, so the 0 checked after a refusal proves that the call writes
        // the index even when it fails.
        std::int32_t newIndex = 99;
        EXPECT_EQ(sheet->addRule("#s" + std::to_string(step++), "a:b", c.Index, newIndex), c.Result)
            << c.Index;
        EXPECT_EQ(newIndex, c.NewIndex) << c.Index;
    }
    // The step number goes up on refusals too, so #s3 and #s4 are the two rules that must be
    // absent here. #s1 stands first because it was inserted at 0 after #s0 had been appended.
    const std::vector<TScriptedRule> rules = Engine().StyleSheets()[0].Rules;
    EXPECT_EQ(
        rules,
        (std::vector<TScriptedRule>{
            {"#s1", "a:b"}, {".own0", "x:y"}, {".own1", "x:y"}, {"#s0", "a:b"}, {"#s2", "a:b"}}));

    ASSERT_EQ(sheets->item(TVariant(1), item), S_OK);
    std::int32_t newIndex = 0;
    EXPECT_EQ(InterfaceCast<IHTMLStyleSheet>(item.AsDispatch())->addRule("#x", "a:b", -1, newIndex),
              E_ACCESSDENIED);
    // The collection holds two sheets, so 2 is one past the last. The item still holds a sheet
    // from the call above when the loop begins, which shows that a refused call empties its
    // result.
    for (const TVariant& bad : {TVariant(2), TVariant(-1), TVariant("one"), Null()}) {
        EXPECT_EQ(sheets->item(bad, item), E_INVALIDARG);
        EXPECT_TRUE(VarIsEmpty(item));
    }
}

TEST_F(ScriptedFixture, ThirdAddRuleFailingLeavesTheFirstTwo) {
    TScriptedPage page = WithSheets({1, 0});
    // The failure is set for the third AddRule call on the sheet with index 1, which is the one
    // LastSheet() returns on this page.
    page.Failures = {{TDocumentCall::AddRule, 3, 1, E_FAIL}};
    site->AddPage(kSite + "/a.html", page);
    Load(kSite + "/a.html");
    const char* selectors[] = {"#header", "#nav", "#footer", "#middleTop + div", ".back-box"};
    // The sheet is fetched anew on each run, because one kept from before a reload would answer
    // E_FAIL for that reason alone. OleCheck leaves the loop at "#footer", so the last two
    // selectors are never tried and nothing undoes the first two.
    auto applyRules = [&] {
        TComPtr<IHTMLStyleSheet> sheet = LastSheet();
        for (const char* selector : selectors) {
            std::int32_t index = 0;
            OleCheck(sheet->addRule(selector, "display:none", -1, index));
        }
    };
    try {
        applyRules();
        ADD_FAILURE() << "no error";
    } catch (const EOleError& e) {
        EXPECT_EQ(e.Message(), "Unspecified error");
    }
    EXPECT_EQ(Engine().StyleSheets()[1].Rules,
              (std::vector<TScriptedRule>{{"#header", "display:none"}, {"#nav", "display:none"}}));

    // The failure counts the calls on its own sheet, and each load counts afresh.
    std::int32_t index = 0;
    TVariant first;
    TComPtr<IHTMLStyleSheetsCollection> sheets;
    OleCheck(InterfaceCast<IHTMLDocument2>(browser->Document())->get_styleSheets(sheets));
    OleCheck(sheets->item(TVariant(0), first));
    TComPtr<IHTMLStyleSheet> other = InterfaceCast<IHTMLStyleSheet>(first.AsDispatch());
    // Four calls go past the third, where a count not tied to the sheet would have failed.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(other->addRule("#o", "a:b", -1, index), S_OK) << i;
    Load(kSite + "/a.html");
    // After the reload the sheet is empty again and the count is back at zero, so two rules go in
    // and the third call fails as before. Had the count run on from the first load, this run would
    // have passed its mark and raised nothing.
    EXPECT_THROW(applyRules(), EOleError);
    EXPECT_EQ(Engine().StyleSheets()[1].Rules.size(), 2u);
}

TEST_F(ScriptedFixture, EachDocumentCallCanBeMadeToFail) {
    // Make returns the bare HRESULT of the call under test. The calls that lead up to it raise
    // instead, so a failure injected too early shows up as an exception and not as the expected
    // result.
    struct TCase {
        TDocumentCall Call;
        std::function<HRESULT(ScriptedFixture&)> Make;
    };
    const TCase cases[] = {
        {TDocumentCall::Document,
         [](ScriptedFixture& f) {
             // Asked through the interface, since the component's own Document() turns the failure
             // into an exception, as the end of this test shows.
             TComPtr<IDispatch> d;
             return f.browser->DefaultInterface()->get_Document(d);
         }},
        {TDocumentCall::Body,
         [](ScriptedFixture& f) {
             TComPtr<IHTMLElement> body;
             return InterfaceCast<IHTMLDocument2>(f.browser->Document())->get_body(body);
         }},
        {TDocumentCall::StyleSheets,
         [](ScriptedFixture& f) {
             TComPtr<IHTMLStyleSheetsCollection> sheets;
             return InterfaceCast<IHTMLDocument2>(f.browser->Document())->get_styleSheets(sheets);
         }},
        {TDocumentCall::StyleSheetCount,
         [](ScriptedFixture& f) {
             TComPtr<IHTMLStyleSheetsCollection> sheets;
             OleCheck(
                 InterfaceCast<IHTMLDocument2>(f.browser->Document())->get_styleSheets(sheets));
             std::int32_t n = 0;
             return sheets->get_length(n);
         }},
        {TDocumentCall::StyleSheet,
         [](ScriptedFixture& f) {
             TComPtr<IHTMLStyleSheetsCollection> sheets;
             OleCheck(
                 InterfaceCast<IHTMLDocument2>(f.browser->Document())->get_styleSheets(sheets));
             TVariant item;
             return sheets->item(TVariant(0), item);
         }},
        {TDocumentCall::AddRule,
         [](ScriptedFixture& f) {
             std::int32_t index = 0;
             return f.LastSheet()->addRule("#a", "b:c", -1, index);
         }},
    };
    const HRESULT timeout = HRESULT_FROM_WIN32(ERROR_TIMEOUT);
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Call));
        // Each call gets a page of its own, so that one injected failure can't stand in the way of
        // reaching the next call. The numbering follows the table: p0.html is the page whose
        // document call fails, and the end of the test relies on that.
        const std::string url = kSite + "/p" + std::to_string(n++) + ".html";
        TScriptedPage page = WithSheets({1});
        page.Failures = {{c.Call, 0, -1, timeout}};
        site->AddPage(url, page);
        Load(url);
        EXPECT_EQ(c.Make(*this), timeout);
        EXPECT_EQ(c.Make(*this), timeout) << "Nth 0 fails every such call";
    }
    // Through the component, the failing document call raises.
    Load(kSite + "/p0.html");
    // Without the failure added after the call, a Document() that returned normally would let the
    // test pass.
    try {
        browser->Document();
        ADD_FAILURE() << "no error";
    } catch (const EOleError& e) {
        EXPECT_EQ(e.ErrorCode(), timeout);
        EXPECT_EQ(e.Message(), "This operation returned because the timeout period expired");
    }
}

// The pointers held here keep the old objects usable as objects, so calls on them are allowed but
// answer E_FAIL once another page has loaded. Code that keeps a document or sheet across a
// navigation must expect this and fetch it again.
TEST_F(ScriptedFixture, DocumentObjectsOfAReplacedDocumentAnswerFailure) {
    TScriptedPage page = WithSheets({1});
    page.HasBody = true;
    site->AddPage(kSite + "/a.html", page);
    site->AddPage(kSite + "/b.html", page);
    Load(kSite + "/a.html");
    TComPtr<IHTMLDocument2> old = InterfaceCast<IHTMLDocument2>(browser->Document());
    TComPtr<IHTMLStyleSheet> oldSheet = LastSheet();
    Load(kSite + "/b.html");
    TComPtr<IHTMLElement> body;
    EXPECT_EQ(old->get_body(body), E_FAIL);
    std::int32_t index = 0;
    EXPECT_EQ(oldSheet->addRule("#a", "b:c", -1, index), E_FAIL);
    // Both addresses serve the same page, so a rule that had reached the new document would make
    // this count 2.
    EXPECT_EQ(Engine().StyleSheets()[0].Rules.size(), 1u) << "the old sheet's rule went nowhere";
    // The same call on the current document succeeds, so the failure above came from the
    // replacement and not from the page.
    ASSERT_EQ(InterfaceCast<IHTMLDocument2>(browser->Document())->get_body(body), S_OK);
    EXPECT_TRUE(InterfaceCast<IHTMLElement2>(body));
}

// Three different answers that a caller has to tell apart: no document at all, an HTML document
// without a body, and a document that isn't HTML.
TEST_F(ScriptedFixture, BodylessAndNonHtmlDocuments) {
    TScriptedPage bodyless;
    bodyless.HasBody = false;
    TScriptedPage picture;
    picture.Html = false;
    site->AddPage(kSite + "/bodyless.html", bodyless);
    site->AddPage(kSite + "/picture.svg", picture);
    // This has to come before the first load, as only a browser that has shown nothing has a null
    // document here.
    EXPECT_FALSE(browser->Document()) << "nothing loaded yet";
    Load(kSite + "/bodyless.html");
    TComPtr<IHTMLElement> body;
    // A missing body is reported as success with a null pointer, so testing the result alone is
    // not enough before using the body.
    EXPECT_EQ(InterfaceCast<IHTMLDocument2>(browser->Document())->get_body(body), S_OK);
    EXPECT_FALSE(body);
    Load(kSite + "/picture.svg");
    // The document exists but doesn't offer the HTML interface, so the null check passes and it is
    // the cast that raises.
    ASSERT_TRUE(browser->Document());
    EXPECT_THROW(InterfaceCast<IHTMLDocument2>(browser->Document()), EInterfaceNotSupported);
}
