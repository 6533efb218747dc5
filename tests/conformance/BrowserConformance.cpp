/*
 * Checks that an embedded browser engine behaves as the main window relies on, running the same
 * tests for each driver the suite is given. SetUp puts a browser on a form and logs its reports:
 * navigations holds the details, completions the finished addresses, and sequence both kinds in
 * order of arrival. A test may set rule to rewrite or cancel a navigation from inside the handler.
 * Loading is asynchronous, so the tests start something, let the driver run until the logs show
 * the outcome or Timeout passes, and then compare the logs.
 */
#include "tests/conformance/BrowserConformance.h"

#include <algorithm>

#include "platform/windows/Application.h"

// The driver comes first because it supplies the engine factory. The factory and both handlers are
// in place before the form is shown, so no report goes unlogged.
void BrowserConformance::SetUp() {
    driver = GetParam().MakeDriver();
    driver->SetUp();
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(100, 100, 640, 480);
    // The form owns the browser, so nothing here deletes it.
    browser = new TEmbeddedWB(form.get());
    browser->SetName("ewb");
    browser->SetAlign(alClient);
    browser->SetParent(form.get());
    browser->SetEngineFactory(driver->EngineFactory());
    browser->SetOnBeforeNavigate2([this](TObject*, IDispatch* pDisp, TVariant& URL, TVariant& Flags,
                                         TVariant& TargetFrameName, TVariant& PostData,
                                         TVariant& Headers, bool& Cancel) {
        // Logged before the rule runs, so the entry keeps the address as it was asked for even
        // when the rule rewrites it, cancels or throws.
        navigations.push_back({URL.AsString(), Flags, TargetFrameName, PostData, Headers, pDisp});
        sequence.push_back("nav " + URL.AsString());
        if (rule) rule(URL, Cancel);
    });
    browser->SetOnDocumentComplete([this](TObject*, IDispatch*, TVariant& URL) {
        completions.push_back(URL.AsString());
        sequence.push_back("done " + URL.AsString());
    });
    form->Show();
}

void BrowserConformance::TearDown() {
    // The form goes first and takes the browser with it, while the driver behind its engine is
    // still up.
    form.reset();
    driver->TearDown();
}

// Addresses are compared exactly, and completions of frames are in the same list as those of
// pages.
int BrowserConformance::CompletionsOf(const std::string& url) const {
    return static_cast<int>(std::count(completions.begin(), completions.end(), url));
}

bool BrowserConformance::WaitForCompletion(const std::string& url) {
    // Only completions logged after this point count: if the address is already there twice, the
    // wait is for the third. Call it straight after starting the load.
    const int before = CompletionsOf(url);
    return driver->RunUntil([&] { return CompletionsOf(url) > before; }, Timeout);
}

bool BrowserConformance::Load(const std::string& path) {
    const std::string url = Address(path);
    // Counted before Navigate, so a page can be loaded twice in one test and a completion reported
    // during the call itself is not missed.
    const int before = CompletionsOf(url);
    browser->Navigate(url);
    return driver->RunUntil([&] { return CompletionsOf(url) > before; }, Timeout);
}

TComPtr<IHTMLDocument2> BrowserConformance::HtmlDocument() {
    TComPtr<IHTMLDocument2> document;
    // EXPECT rather than ASSERT, since ASSERT needs a function returning void. The caller gets a
    // null pointer on failure and has to check it before use.
    EXPECT_TRUE(Supports(browser->Document(), document));
    return document;
}

TComPtr<IHTMLStyleSheetsCollection> BrowserConformance::StyleSheets() {
    TComPtr<IHTMLStyleSheetsCollection> sheets;
    if (TComPtr<IHTMLDocument2> document = HtmlDocument()) {
        EXPECT_EQ(document->get_styleSheets(sheets), S_OK);
        EXPECT_TRUE(sheets);
    }
    return sheets;
}

// The index counts from zero. Any failed step on the way is recorded as a test failure and leaves
// the result null.
TComPtr<IHTMLStyleSheet> BrowserConformance::StyleSheet(int index) {
    TComPtr<IHTMLStyleSheet> sheet;
    if (TComPtr<IHTMLStyleSheetsCollection> sheets = StyleSheets()) {
        TVariant item;
        EXPECT_EQ(sheets->item(TVariant(index), item), S_OK);
        EXPECT_TRUE(Supports(item.AsDispatch(), sheet));
    }
    return sheet;
}

// ---------------------------------------------------------------------------------------------
// Navigations and their post data.

TEST_P(BrowserConformance, NavigateReportsGetWithNullPostData) {
    ASSERT_TRUE(Load("/plain.html"));
    ASSERT_EQ(navigations.size(), 1u);
    const TSeenNavigation& nav = navigations[0];
    EXPECT_EQ(nav.URL, Address("/plain.html"));
    EXPECT_TRUE(VarIsNull(nav.PostData));
    // For the page itself, as opposed to a frame, the reported dispatch object is the browser's
    // own.
    EXPECT_EQ(nav.pDisp, browser->DefaultInterface());
    // Comparing the whole list also proves that there was just one completion.
    EXPECT_EQ(completions, std::vector<std::string>{Address("/plain.html")});
    EXPECT_EQ(browser->LocationURL(), Address("/plain.html"));
}

TEST_P(BrowserConformance, PostedFormCarriesItsEncodedBody) {
    ASSERT_TRUE(Load("/forms.html"));
    driver->SubmitForm(*browser, "login");
    ASSERT_TRUE(WaitForCompletion(Address("/login.php")));
    // One navigation for the page with the form and one for the post.
    ASSERT_EQ(navigations.size(), 2u);
    EXPECT_EQ(navigations[1].URL, Address("/login.php"));
    // The type is checked first, because AsString alone could hide a conversion from another type.
    ASSERT_EQ(navigations[1].PostData.VarType(), varString);
    // The second value is "a b&c": the space becomes a plus sign and its ampersand %26, while the
    // bare ampersand separates the fields.
    EXPECT_EQ(navigations[1].PostData.AsString(), "user=alice&note=a+b%26c");

    // A form without fields posts an empty body, which is still not Null.
    ASSERT_TRUE(Load("/forms.html"));
    driver->SubmitForm(*browser, "empty");
    ASSERT_TRUE(WaitForCompletion(Address("/login.php")));
    const TSeenNavigation& empty = navigations.back();
    EXPECT_EQ(empty.URL, Address("/login.php"));
    // This difference is what the main window's sign-in rule depends on: Null means a visit,
    // anything else a submitted form.
    EXPECT_FALSE(VarIsNull(empty.PostData));
    EXPECT_EQ(empty.PostData.AsString(), "");
}

// A form sent with GET carries its fields in the address, here "x y" as "x+y", and so has no post
// data.
TEST_P(BrowserConformance, GetFormHasNullPostData) {
    ASSERT_TRUE(Load("/forms.html"));
    driver->SubmitForm(*browser, "search");
    ASSERT_TRUE(WaitForCompletion(Address("/search.html?q=x+y")));
    EXPECT_EQ(navigations.back().URL, Address("/search.html?q=x+y"));
    EXPECT_TRUE(VarIsNull(navigations.back().PostData));
}

TEST_P(BrowserConformance, RewrittenAddressIsLoadedInstead) {
    rule = [this](TVariant& URL, bool&) {
        if (URL.AsString() == Address("/plain.html")) URL = TVariant(Address("/other.html"));
    };
    browser->Navigate(Address("/plain.html"));
    ASSERT_TRUE(WaitForCompletion(Address("/other.html")));
    // The replacement load is the same navigation: the handler does not see it again.
    EXPECT_EQ(sequence, (std::vector<std::string>{"nav " + Address("/plain.html"),
                                                  "done " + Address("/other.html")}));
    EXPECT_EQ(browser->LocationURL(), Address("/other.html"));
    std::int32_t length = 0;
    ASSERT_EQ(StyleSheets()->get_length(length), S_OK);
    EXPECT_EQ(length, 3) << "the document is the other page's";
}

TEST_P(BrowserConformance, RewritingEveryAddressDoesNotLoop) {
    // A runaway loop is cut short, so that it fails the test instead of running for ever.
    rule = [this](TVariant& URL, bool& Cancel) {
        // The current navigation is already logged when the rule runs, so the fifth one is
        // cancelled; a correct engine reports only two.
        if (navigations.size() > 4)
            Cancel = true;
        else
            URL = TVariant(URL.AsString() + "?again");
    };
    browser->Navigate(Address("/plain.html"));
    ASSERT_TRUE(WaitForCompletion(Address("/plain.html?again")));
    // A second load shows that the first rewrite did not make the engine skip the handler for the
    // next navigation.
    browser->Navigate(Address("/no-sheets.html"));
    ASSERT_TRUE(WaitForCompletion(Address("/no-sheets.html?again")));
    EXPECT_EQ(sequence, (std::vector<std::string>{"nav " + Address("/plain.html"),
                                                  "done " + Address("/plain.html?again"),
                                                  "nav " + Address("/no-sheets.html"),
                                                  "done " + Address("/no-sheets.html?again")}));
}

TEST_P(BrowserConformance, CancelledNavigationLoadsNothing) {
    ASSERT_TRUE(Load("/plain.html"));
    rule = [this](TVariant& URL, bool& Cancel) {
        if (URL.AsString() == Address("/other.html")) Cancel = true;
    };
    browser->Navigate(Address("/other.html"));
    // A cancelled navigation has no completion to wait for, so the wait is for its report.
    ASSERT_TRUE(driver->RunUntil([&] { return navigations.size() == 2; }, Timeout));
    // Another full load gives a wrongly continued one time to show up before the count of zero is
    // checked.
    ASSERT_TRUE(Load("/no-sheets.html"));
    EXPECT_EQ(CompletionsOf(Address("/other.html")), 0);
    EXPECT_EQ(browser->LocationURL(), Address("/no-sheets.html"));
}

// The main window uncovers the browser only on a completion, so a failed load without one would
// leave the loading page up.
TEST_P(BrowserConformance, FailedLoadStillCompletesAndTheNextWorks) {
    const std::string unreachable = driver->UnreachableAddress();
    browser->Navigate(unreachable);
    ASSERT_TRUE(WaitForCompletion(unreachable));
    EXPECT_EQ(navigations.at(0).URL, unreachable);
    ASSERT_TRUE(Load("/plain.html"));
    EXPECT_EQ(browser->LocationURL(), Address("/plain.html"));
}

TEST_P(BrowserConformance, FragmentNavigationCompletes) {
    ASSERT_TRUE(Load("/plain.html"));
    // Moving within the loaded page is still reported as a navigation, and its completion carries
    // the fragment too.
    browser->Navigate(Address("/plain.html#part"));
    ASSERT_TRUE(WaitForCompletion(Address("/plain.html#part")));
    EXPECT_EQ(navigations.back().URL, Address("/plain.html#part"));
}

TEST_P(BrowserConformance, FrameNavigationIsReportedAndCompleted) {
    browser->Navigate(Address("/framed.html"));
    // The page and its frame may complete in either order, so the wait is for both; only the order
    // of the navigations is fixed.
    ASSERT_TRUE(driver->RunUntil(
        [&] {
            return CompletionsOf(Address("/framed.html")) == 1 &&
                   CompletionsOf(Address("/frame.html")) == 1;
        },
        Timeout));
    ASSERT_EQ(navigations.size(), 2u);
    EXPECT_EQ(navigations[0].URL, Address("/framed.html"));
    EXPECT_EQ(navigations[1].URL, Address("/frame.html"));
}

TEST_P(BrowserConformance, RedirectIsReportedAsItsOwnNavigation) {
    browser->Navigate(Address("/redirect.html"));
    ASSERT_TRUE(WaitForCompletion(Address("/plain.html")));
    ASSERT_EQ(navigations.size(), 2u);
    EXPECT_EQ(navigations[0].URL, Address("/redirect.html"));
    EXPECT_EQ(navigations[1].URL, Address("/plain.html"));
    // Two navigations but one completion: the redirecting address never completes, so the two logs
    // cannot be paired one to one.
    EXPECT_EQ(completions, std::vector<std::string>{Address("/plain.html")});
}

TEST_P(BrowserConformance, EveryNavigationIsFollowedByACompletion) {
    struct TStep {
        std::string Navigate;
        std::string Completes; // the completion that ends the step
    };
    // The order matters for the third step, which moves within the page that the second has
    // loaded.
    const std::vector<TStep> steps = {
        {Address("/plain.html"), Address("/plain.html")},
        {Address("/framed.html"), Address("/framed.html")},
        {Address("/framed.html#x"), Address("/framed.html#x")},
        {Address("/missing.html"), Address("/missing.html")},
        {driver->UnreachableAddress(), driver->UnreachableAddress()},
        {Address("/redirect.html"), Address("/plain.html")},
        {Address("/script-error.html"), Address("/script-error.html")},
    };
    for (const TStep& step : steps) {
        // The log length before the step is the index of its first entry.
        const std::size_t before = sequence.size();
        browser->Navigate(step.Navigate);
        ASSERT_TRUE(WaitForCompletion(step.Completes)) << step.Navigate;
        // A frame may still be completing after its page; let it finish.
        driver->RunUntil([&] { return sequence.back().rfind("done ", 0) == 0; }, Timeout);
        // With 2 entries before the step, a navigation and its completion bring the log to at
        // least 4, which is more than 3.
        EXPECT_GT(sequence.size(), before + 1) << step.Navigate;
        EXPECT_EQ(sequence[before], "nav " + step.Navigate);
        // Whatever was reported in the step, the last report is a completion: no navigation
        // is left waiting for one.
        EXPECT_EQ(sequence.back().rfind("done ", 0), 0u) << step.Navigate;
    }
}

// ---------------------------------------------------------------------------------------------
// The document interfaces.

TEST_P(BrowserConformance, NoDocumentBeforeTheFirstLoad) {
    // SetUp shows the form but navigates nowhere, and the document is then null, not an empty
    // page.
    EXPECT_FALSE(browser->Document());
}

// Takes the same steps as HideSiteChrome in shell/unitMain.cpp, with the same selectors, and
// checks each result on the way.
TEST_P(BrowserConformance, StyleSheetStepsAppendAtTheEnd) {
    ASSERT_TRUE(Load("/sheets.html"));
    TComPtr<IHTMLDocument2> document = HtmlDocument();
    ASSERT_TRUE(document);
    TComPtr<IHTMLElement> body;
    ASSERT_EQ(document->get_body(body), S_OK);
    TComPtr<IHTMLElement2> element;
    EXPECT_TRUE(Supports(body, element));
    TComPtr<IHTMLStyleSheetsCollection> sheets = StyleSheets();
    ASSERT_TRUE(sheets);
    std::int32_t length = 0;
    ASSERT_EQ(sheets->get_length(length), S_OK);
    ASSERT_EQ(length, 2);
    TComPtr<IHTMLStyleSheet> last = StyleSheet(length - 1);
    ASSERT_TRUE(last);
    // The last sheet has two rules of its own; -1 puts each new one after them, in order.
    const char* selectors[] = {"#header", "#nav", "#footer", "#middleTop + div", ".back-box"};
    std::int32_t expected = 2;
    for (const char* selector : selectors) {
        // Starts at a value that no added rule can have, so an index the engine forgot to write is
        // noticed.
        std::int32_t newIndex = -1;
        ASSERT_EQ(last->addRule(selector, "display:none", -1, newIndex), S_OK) << selector;
        // The five rules land at 2, 3, 4, 5 and 6.
        EXPECT_EQ(newIndex, expected++) << selector;
    }
    std::int32_t first = -1;
    // Position 0 puts the rule in front of the existing ones instead of appending it.
    ASSERT_EQ(last->addRule("#top", "color:red", 0, first), S_OK);
    EXPECT_EQ(first, 0);
}

TEST_P(BrowserConformance, SheetThatRefusesRulesAnswersAFailureCode) {
    ASSERT_TRUE(Load("/locked.html"));
    TComPtr<IHTMLStyleSheetsCollection> sheets = StyleSheets();
    ASSERT_TRUE(sheets);
    std::int32_t length = 0;
    ASSERT_EQ(sheets->get_length(length), S_OK);
    ASSERT_EQ(length, 2);
    // Sheet 1 is the one that refuses rules; sheet 0 belongs to the page.
    TComPtr<IHTMLStyleSheet> locked = StyleSheet(1);
    ASSERT_TRUE(locked);
    std::int32_t newIndex = 0;
    const HRESULT hr = locked->addRule("#header", "display:none", -1, newIndex);
    ASSERT_TRUE(FAILED(hr));
    try {
        // OleCheck has to turn this very code into an exception that keeps both the code and the
        // system's text for it.
        OleCheck(hr);
        ADD_FAILURE() << "OleCheck let a failure code pass";
    } catch (const EOleError& e) {
        EXPECT_EQ(e.ErrorCode(), hr);
        EXPECT_EQ(e.Message(), SysErrorMessage(hr));
    }
    // The page's own sheet still takes rules.
    ASSERT_EQ(StyleSheet(0)->addRule("#header", "display:none", -1, newIndex), S_OK);
    // The sheet had one rule of its own at index 0, so the new one gets 1.
    EXPECT_EQ(newIndex, 1);
}

TEST_P(BrowserConformance, DocumentWithoutStyleSheets) {
    ASSERT_TRUE(Load("/no-sheets.html"));
    TComPtr<IHTMLStyleSheetsCollection> sheets = StyleSheets();
    ASSERT_TRUE(sheets);
    std::int32_t length = -1;
    ASSERT_EQ(sheets->get_length(length), S_OK);
    EXPECT_EQ(length, 0);
    // -1 is what "length - 1" gives for an empty collection. Asking for it fails, which is why
    // HideSiteChrome returns before it gets that far.
    for (const int index : {0, -1}) {
        TVariant item;
        EXPECT_TRUE(FAILED(sheets->item(TVariant(index), item))) << index;
        // A failed call leaves the item unassigned.
        EXPECT_TRUE(VarIsEmpty(item)) << index;
    }
}

TEST_P(BrowserConformance, DocumentWithoutBody) {
    ASSERT_TRUE(Load("/no-body.html"));
    TComPtr<IHTMLDocument2> document = HtmlDocument();
    ASSERT_TRUE(document);
    TComPtr<IHTMLElement> body;
    // A missing body is not an error: the call succeeds and the pointer stays null, so checking
    // the result code alone is not enough.
    EXPECT_EQ(document->get_body(body), S_OK);
    EXPECT_FALSE(body);
}

TEST_P(BrowserConformance, DocumentsThatAreNotHtmlPages) {
    ASSERT_TRUE(Load("/picture.svg"));
    TComPtr<IDispatch> picture = browser->Document();
    ASSERT_TRUE(picture);
    TComPtr<IHTMLDocument2> html;
    // The browser does have a document here, but it lacks the HTML interface; HideSiteChrome
    // leaves at its first query in this case.
    EXPECT_EQ(QueryTo(picture, html), E_NOINTERFACE);

    // A style sheet shown as a page is an HTML document with no style sheets.
    ASSERT_TRUE(Load("/sheet.css"));
    std::int32_t length = -1;
    ASSERT_EQ(StyleSheets()->get_length(length), S_OK);
    EXPECT_EQ(length, 0);
}

// ---------------------------------------------------------------------------------------------
// Context menu, script errors, scroll bars, keys, failing handlers.

TEST_P(BrowserConformance, ContextMenuIsSuppressedWhenTheHandlerAnswersZero) {
    ASSERT_TRUE(Load("/plain.html"));
    std::vector<HRESULT> startedAt;
    browser->SetOnShowContextMenu(
        [&](TObject*, DWORD, TPoint*, IUnknown*, IDispatch*, HRESULT& Result) {
            // Keeps the value that Result has on entry. It is E_NOTIMPL, so a handler that does
            // not touch it lets the menu open, as the second half shows.
            startedAt.push_back(Result);
            Result = S_OK;
        });
    EXPECT_FALSE(driver->RightClickShowsMenu(*browser, Point(20, 20)));
    EXPECT_EQ(startedAt, std::vector<HRESULT>{E_NOTIMPL});

    browser->SetOnShowContextMenu(
        [&](TObject*, DWORD, TPoint*, IUnknown*, IDispatch*, HRESULT&) {});
    EXPECT_TRUE(driver->RightClickShowsMenu(*browser, Point(20, 20)));
}

TEST_P(BrowserConformance, ScriptErrorIsReportedWithoutADialog) {
    struct TSeen {
        std::string Line, Character, Message, Url;
    };
    std::vector<TSeen> seen;
    browser->SetOnScriptError([&](TObject*, const std::string& ErrorLine,
                                  const std::string& ErrorCharacter, const std::string&,
                                  const std::string& ErrorMessage, const std::string& ErrorUrl,
                                  TScriptErrorAction& ScriptErrorAction) {
        seen.push_back({ErrorLine, ErrorCharacter, ErrorMessage, ErrorUrl});
        ScriptErrorAction = eaContinue;
    });
    browser->Navigate(Address("/script-error.html"));
    // The error and the completion may arrive in either order, so both are waited for.
    ASSERT_TRUE(driver->RunUntil(
        [&] { return !seen.empty() && CompletionsOf(Address("/script-error.html")) == 1; },
        Timeout));
    ASSERT_EQ(seen.size(), 1u);
    // The expected position and name come from the description of the test page, not from numbers
    // repeated here.
    const TConformanceScriptError& error = *FindConformancePage("/script-error.html")->ScriptError;
    EXPECT_EQ(seen[0].Line, std::to_string(error.Line));
    EXPECT_EQ(seen[0].Character, std::to_string(error.Column));
    // Only the error's name has to occur in the message; the rest of the wording is left open.
    EXPECT_NE(seen[0].Message.find(error.Name), std::string::npos) << seen[0].Message;
    EXPECT_EQ(seen[0].Url, Address("/script-error.html"));
    EXPECT_EQ(driver->MessageBoxCount(), 0);
    EXPECT_EQ(browser->ScriptErrorAction(), eaContinue);
}

TEST_P(BrowserConformance, ScrollBarsGoAndComeBackWithoutReloading) {
    ASSERT_TRUE(Load("/tall.html"));
    ASSERT_TRUE(driver->ScrollBarsShown(*browser));
    const TUserInterfaceOptions shown{DontUse3DBorders, EnableThemes};
    const TUserInterfaceOptions hidden = shown + TUserInterfaceOptions{DontUseScrollBars};
    // The page starts with scroll bars, so each of the three passes is a real change.
    for (const bool show : {false, true, false}) {
        browser->SetUserInterfaceOptions(show ? shown : hidden);
        EXPECT_TRUE(
            driver->RunUntil([&] { return driver->ScrollBarsShown(*browser) == show; }, Timeout))
            << (show ? "shown" : "hidden");
    }
    // Still only the first load: changing the options must not navigate, as the main window does
    // it while a page is on display.
    EXPECT_EQ(navigations.size(), 1u);
    EXPECT_EQ(completions.size(), 1u);
}

TEST_P(BrowserConformance, ListedCtrlShortcutIsSwallowed) {
    browser->SetDisableCtrlShortcuts("N");
    ASSERT_TRUE(Load("/plain.html"));
    driver->PressKey(*browser, 'N', ssCtrl);
    // The plain N and Ctrl+M must both get through, which shows that only the listed key is held
    // back, and only together with Ctrl.
    driver->PressKey(*browser, 'N', 0);
    driver->PressKey(*browser, 'M', ssCtrl);
    ASSERT_TRUE(
        driver->RunUntil([&] { return driver->KeysSeenByPage(*browser).size() >= 2; }, Timeout));
    // The list holds no modifiers, so a Ctrl+N that slipped through would show as a second N.
    EXPECT_EQ(driver->KeysSeenByPage(*browser), (std::vector<int>{'N', 'M'}));
}

TEST_P(BrowserConformance, HandlerErrorsGoToTheApplicationAndBrowsingGoesOn) {
    std::vector<std::string> errors;
    Application->SetOnException(
        [&](TObject*, const std::exception& e) { errors.push_back(e.what()); });
    // Throws on every navigation. The loads below must still finish, so an error in the handler
    // does not act as a cancel.
    rule = [](TVariant&, bool&) { throw EOleError("Unspecified error", E_FAIL); };
    ASSERT_TRUE(Load("/plain.html"));
    browser->SetOnDocumentComplete([&](TObject*, IDispatch*, TVariant& URL) {
        // This handler replaces the one from SetUp, so it has to log the completion before it
        // throws; otherwise Load would wait until the timeout.
        completions.push_back(URL.AsString());
        throw EVariantError("Could not convert variant of type (Null) into type (String)");
    });
    ASSERT_TRUE(Load("/no-sheets.html"));
    // The rule fails once for each of the two loads, and the new completion handler once, for the
    // second load only.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Unspecified error", "Unspecified error",
                          "Could not convert variant of type (Null) into type (String)"}));
    EXPECT_EQ(browser->LocationURL(), Address("/no-sheets.html"));
}
