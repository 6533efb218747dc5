// The rules around the embedded browser: the navigation rules stated case by case with exact
// arguments, the document rule on scripted pages, the context menu and script errors.
#include "platform/browser/MSHTML.h"
#include "platform/windows/Application.h"
#include "tests/unit/shell/ShellFixture.h"

namespace {

// The three kinds of post data the handler can be handed. Absent becomes Null and means that
// nothing was posted; EmptyBody becomes an unassigned variant and still counts as a post, as
// LoginWithEmptyPostData shows; Body carries real text.
enum TPost { Absent, EmptyBody, Body };

// One navigation: the state before it, the arguments, and what must hold afterwards. Page 0 is the
// browser page and 1 the loading page that covers it, so a case that expects 0 says the rules left
// the cover off.
struct TNavCase {
    const char* Name;
    bool LoggedInBefore;
    std::string Address;
    TPost Post;
    int Page; // the active page afterwards
    bool LoggedInAfter;
    TWindowState State;
    bool ScrollBarsHidden;
    std::string AddressAfter; // "" : unchanged
};

class NavigationRules : public ShellFixture, public ::testing::WithParamInterface<TNavCase> {
protected:
    // The timer is stopped because its tick would open the gallery and run the same rules in the
    // middle of a case. The short run lets the start-up load settle first.
    void SetUp() override {
        ShellFixture::SetUp();
        CreateMainWindow();
        form->tmr1->SetEnabled(false);
        RunFor(50);
    }
};

std::string At(const char* path) {
    return std::string(TestBase) + path;
}

// Runs the handler once on a prepared window and compares everything a rule may touch. Addresses
// that match several rules show which one is tested first: iframe and about:blank, then logout,
// then login, then the shop's login page.
TEST_P(NavigationRules, ActOnTheFirstTestThatHolds) {
    const TNavCase& c = GetParam();
    // LoggedIn is a global that the handler both reads and writes; the fixture resets it around
    // each test, so a case cannot leak into the next.
    LoggedIn = c.LoggedInBefore;
    // The window as a rule leaves it for the state we start in.
    form->SetWindowState(c.LoggedInBefore ? wsMaximized : wsNormal);
    // The option set is read, changed and written back whole, so only the scroll bar flag differs
    // from what the form description chose.
    TUserInterfaceOptions options = form->ewb->UserInterfaceOptions();
    if (c.LoggedInBefore)
        options.Exclude(DontUseScrollBars);
    else
        options.Include(DontUseScrollBars);
    form->ewb->SetUserInterfaceOptions(options);

    TVariant url(c.Address), flags, target, headers;
    TVariant post = c.Post == Absent      ? Null()
                    : c.Post == EmptyBody ? Unassigned()
                                          : TVariant("a=1");
    bool cancel = false;
    // Called directly, so no page loads and no document report follows to bring page 0 back; what
    // is checked is this one call's effect.
    form->ewbBeforeNavigate2(form->ewb, nullptr, url, flags, target, post, headers, cancel);

    EXPECT_EQ(form->tcMain->ActiveTabIndex(), c.Page);
    EXPECT_EQ(LoggedIn, c.LoggedInAfter);
    EXPECT_EQ(form->WindowState(), c.State);
    EXPECT_EQ(ScrollBarsHidden(), c.ScrollBarsHidden);
    // The address is passed as a variable because a rule may rewrite it. ShopLoginNotPosted goes
    // in as /buy/login.php and comes out as /login.php, and cancel stays false even then.
    EXPECT_EQ(url.AsString(), c.AddressAfter.empty() ? c.Address : c.AddressAfter);
    EXPECT_FALSE(cancel);
}

// Near misses mark the edges of each rule. The logout test is a case-sensitive prefix, so cmd=lost
// signs out but CMD=LO does not. The login test looks at the end of the address in either case and
// needs a post; a bare login.php, without the slash, fails it. A posted /buy/login.php is a login
// before it is a shop address, but with ?x added it no longer ends in login.php, so the shop rule
// rewrites it and drops the query.
INSTANTIATE_TEST_SUITE_P(
    Addresses, NavigationRules,
    ::testing::Values(
        TNavCase{"Iframe", false, At("/iframe.html"), Body, 0, false, wsNormal, true, ""},
        TNavCase{"IframeInQuery", true, At("/login.php?cmd=lo&x=iframe"), Body, 0, true,
                 wsMaximized, false, ""},
        TNavCase{"BlankInQuery", false, At("/login.php?next=about:blank"), Body, 0, false, wsNormal,
                 true, ""},
        TNavCase{"BlankInCapitals", false, "ABOUT:BLANK", Absent, 1, false, wsNormal, true, ""},
        TNavCase{"Plain", false, At("/gallery/"), Absent, 1, false, wsNormal, true, ""},
        TNavCase{"Logout", true, At("/login.php?cmd=logout"), Absent, 1, false, wsNormal, true, ""},
        TNavCase{"LogoutByPrefix", true, At("/login.php?cmd=lost"), Absent, 1, false, wsNormal,
                 true, ""},
        TNavCase{"LogoutWhileOut", false, At("/login.php?cmd=lo"), Body, 1, false, wsNormal, true,
                 ""},
        TNavCase{"LogoutInCapitals", true, At("/LOGIN.PHP?CMD=LO"), Body, 1, true, wsMaximized,
                 false, ""},
        TNavCase{"LogoutBeatsShop", false, At("/buy/login.php?cmd=lo"), Absent, 1, false, wsNormal,
                 true, ""},
        TNavCase{"Login", false, At("/login.php"), Body, 1, true, wsMaximized, false, ""},
        TNavCase{"LoginInCapitals", false, At("/LOGIN.PHP"), Body, 1, true, wsMaximized, false, ""},
        TNavCase{"LoginWithEmptyPostData", false, At("/login.php"), EmptyBody, 1, true, wsMaximized,
                 false, ""},
        TNavCase{"LoginWithoutPostData", false, At("/login.php"), Absent, 1, false, wsNormal, true,
                 ""},
        TNavCase{"ShorterThanTheSuffix", false, "login.php", Body, 1, false, wsNormal, true, ""},
        TNavCase{"LoginWhileIn", true, At("/buy/login.php"), Body, 1, true, wsMaximized, false, ""},
        TNavCase{"ShopLoginPosted", false, At("/buy/login.php"), Body, 1, true, wsMaximized, false,
                 ""},
        TNavCase{"ShopLoginNotPosted", false, At("/buy/login.php"), Absent, 1, false, wsNormal,
                 true, At("/login.php")},
        TNavCase{"ShopLoginWithQuery", false, At("/buy/login.php?x"), Body, 1, false, wsNormal,
                 true, At("/login.php")}),
    [](const auto& info) { return std::string(info.param.Name); });

// Null cannot be turned into a string, so the handler throws while reading the address. The active
// page is still 0, which shows that no rule had covered the browser yet.
TEST_F(ShellFixture, ANullAddressFailsBeforeAnyRule) {
    CreateMainWindow();
    TVariant url = Null(), flags, target, post, headers;
    bool cancel = false;
    EXPECT_THROW(
        form->ewbBeforeNavigate2(form->ewb, nullptr, url, flags, target, post, headers, cancel),
        EVariantError);
    EXPECT_EQ(form->tcMain->ActiveTabIndex(), 0);
}

// The same rules reached through real events: a GET, a posted form and a link. It shows that the
// engine's post data arrives in a form the login rule accepts, which the direct calls cannot show.
TEST_F(ShellFixture, ALoginAndALogoutDriveTheWindowThroughTheEngine) {
    TScriptedPage login;
    login.Forms.push_back(TScriptedForm{"f", "POST", "/login.php", {{"user", "a"}}});
    site->AddPage(At("/login.php"), login);
    site->AddPage(At("/login.php?cmd=lo"), TScriptedPage{});
    CreateMainWindow();
    form->tmr1->SetEnabled(false);
    form->ewb->Navigate(At("/login.php"));
    RunFor(100);
    EXPECT_FALSE(LoggedIn) << "a GET of the login page is no login";
    Engine().SubmitForm("f");
    RunFor(100);
    EXPECT_TRUE(LoggedIn);
    EXPECT_EQ(form->WindowState(), wsMaximized);
    // ScrollBarsShown is the engine's own view, whereas ScrollBarsHidden reads the control's
    // option; this checks that the change got through to the engine.
    EXPECT_TRUE(Engine().ScrollBarsShown());
    Engine().ClickLink("/login.php?cmd=lo");
    RunFor(100);
    EXPECT_FALSE(LoggedIn);
    EXPECT_EQ(form->WindowState(), wsNormal);
    EXPECT_FALSE(Engine().ScrollBarsShown());
}

// Tests what happens when a document reports that it is complete. Boxes from the start-up are
// cleared, so a later count covers the test's own loads only.
class DocumentRule : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        CreateMainWindow();
        form->tmr1->SetEnabled(false);
        RunFor(50);
        display->ClearMessageBoxes();
    }
    // Navigating runs the before-navigation rule too, which covers the browser with page 1. An
    // active page of 0 after Load therefore means that the document rule uncovered it. The page is
    // added before navigating, and takes the place of one the fixture put at the same address.
    void Load(const std::string& path, TScriptedPage page) {
        site->AddPage(At(path.c_str()), std::move(page));
        form->ewb->Navigate(At(path.c_str()));
        RunFor(100);
    }
    std::vector<TScriptedRule> Rules(std::size_t sheet) {
        return Engine().StyleSheets().at(sheet).Rules;
    }
};

// The rules in the order the program appends them. A smaller count gives the start of the list, as
// left by a failure part way: Hidden(2) is #header and #nav. The count must not exceed 5, since
// nothing checks it.
std::vector<TScriptedRule> Hidden(std::size_t count = 5) {
    const std::vector<TScriptedRule> all = {{"#header", "display:none"},
                                            {"#nav", "display:none"},
                                            {"#footer", "display:none"},
                                            {"#middleTop + div", "display:none"},
                                            {".back-box", "display:none"}};
    return std::vector<TScriptedRule>(all.begin(), all.begin() + static_cast<long>(count));
}

TEST_F(DocumentRule, HidesTheSiteChromeInTheLastSheetOnEveryReport) {
    Load("/gallery/", PageWithSheets(2));
    EXPECT_TRUE(Rules(0).empty());
    EXPECT_EQ(Rules(1), Hidden());
    EXPECT_EQ(form->tcMain->ActiveTabIndex(), 0);
    // A second report for the same document, made by hand. The handler keeps no record of pages it
    // has styled, so the last sheet goes from five rules to ten.
    TVariant url(At("/gallery/"));
    form->ewbDocumentComplete(form->ewb, nullptr, url);
    std::vector<TScriptedRule> twice = Hidden();
    // A separate copy, because a vector must not be given a range of its own elements to insert.
    const std::vector<TScriptedRule> again = Hidden();
    twice.insert(twice.end(), again.begin(), again.end());
    EXPECT_EQ(Rules(1), twice) << "appended again for the same page";
    EXPECT_TRUE(display->MessageBoxes().empty());
}

// The page is styled while signed out, so the sheet already holds rules; the report made while
// signed in must add none. Page 1 is selected first, so that finding 0 afterwards proves the
// handler selected it.
TEST_F(DocumentRule, WhileSignedInOnlySelectsTheBrowserPage) {
    Load("/gallery/", PageWithSheets(1));
    const std::size_t before = Rules(0).size();
    LoggedIn = true;
    form->tcMain->SetActiveTabIndex(1);
    TVariant url;
    form->ewbDocumentComplete(form->ewb, nullptr, url);
    EXPECT_EQ(Rules(0).size(), before);
    EXPECT_EQ(form->tcMain->ActiveTabIndex(), 0);
}

// No sheets, no HTML document and no body each end the styling without an error, and the browser
// page is still selected. For /none.html the loop over sheets has nothing to look at, so there the
// active page and the missing message box carry the test.
TEST_F(DocumentRule, StopsQuietlyOnDocumentsItCannotStyle) {
    TScriptedPage notHtml;
    notHtml.Html = false;
    TScriptedPage noBody = PageWithSheets(1);
    noBody.HasBody = false;
    const struct {
        const char* Path;
        TScriptedPage Page;
    } cases[] = {
        {"/none.html", PageWithSheets(0)}, {"/picture.png", notHtml}, {"/nobody.html", noBody}};
    for (const auto& c : cases) {
        Load(c.Path, c.Page);
        EXPECT_EQ(form->tcMain->ActiveTabIndex(), 0) << c.Path;
        for (const auto& sheet : Engine().StyleSheets()) EXPECT_TRUE(sheet.Rules.empty()) << c.Path;
    }
    form->ewb->Navigate("about:blank");
    RunFor(100);
    EXPECT_EQ(form->tcMain->ActiveTabIndex(), 0);
    EXPECT_TRUE(display->MessageBoxes().empty());
}

TEST_F(DocumentRule, AFailingThirdRuleKeepsTheFirstTwoAndShowsTheError) {
    TScriptedPage page = PageWithSheets(1);
    // The failure is set on the third AddRule call, so the first two rules are already in the
    // sheet; nothing takes them back, and the last two are never tried.
    page.Failures.push_back(TScriptedFailure{TDocumentCall::AddRule, 3, -1, E_ACCESSDENIED});
    Load("/gallery/", page);
    EXPECT_EQ(Rules(0), Hidden(2));
    EXPECT_EQ(form->tcMain->ActiveTabIndex(), 0);
    ASSERT_EQ(display->MessageBoxes().size(), 1u) << "the application's handler showed it";
}

TEST_F(DocumentRule, AFailingCallShowsTheErrorAndStillSelectsTheBrowserPage) {
    // Each call on the way to the sheet fails in turn. The call's number goes into the address to
    // give each its own page, and the boxes are cleared each time so that exactly one belongs to
    // this failure.
    for (TDocumentCall call : {TDocumentCall::Body, TDocumentCall::StyleSheets,
                               TDocumentCall::StyleSheetCount, TDocumentCall::StyleSheet}) {
        display->ClearMessageBoxes();
        TScriptedPage page = PageWithSheets(1);
        page.Failures.push_back(TScriptedFailure{call, 0, -1, E_FAIL});
        Load("/fails" + std::to_string(static_cast<int>(call)) + ".html", page);
        EXPECT_TRUE(Rules(0).empty());
        EXPECT_EQ(form->tcMain->ActiveTabIndex(), 0);
        EXPECT_EQ(display->MessageBoxes().size(), 1u) << static_cast<int>(call);
    }
}

// The frame takes 1000 ms and the run lasts 100, so the outer page is still loading when the
// report is made. The address says frame and not iframe, since the navigation rules leave the
// browser uncovered for the latter.
TEST_F(DocumentRule, AFrameReportBringsTheBrowserPageBackWhileThePageLoads) {
    TScriptedPage page = PageWithSheets(1);
    page.Frames = {At("/frame.html")};
    TScriptedPage frame;
    frame.LoadDelayMs = 1000;
    site->AddPage(At("/frame.html"), frame);
    site->AddPage(At("/framed.html"), page);
    form->ewb->Navigate(At("/framed.html"));
    RunFor(100);
    ASSERT_TRUE(Engine().Loading()) << "the frame is still on its way";
    // The frame's own navigation covered the browser again; its report uncovers it.
    form->tcMain->SetActiveTabIndex(1);
    TVariant url(At("/frame.html"));
    form->ewbDocumentComplete(form->ewb, nullptr, url);
    EXPECT_EQ(form->tcMain->ActiveTabIndex(), 0);
}

TEST_F(ShellFixture, TheContextMenuIsSilencedAndScriptErrorsGoOn) {
    site->AddPage(At("/page.html"), PageWithSheets(1));
    CreateMainWindow();
    form->tmr1->SetEnabled(false);
    form->ewb->Navigate(At("/page.html"));
    RunFor(100);
    display->ClearMessageBoxes();
    // False means that no menu was shown for the request.
    EXPECT_FALSE(Engine().RequestContextMenu(Point(10, 10)));
    // An answer that the program did not choose holds for the error at hand only.
    form->ewb->SetScriptErrorAction(eaCancel);
    // The first error gets the answer set from outside, after which the action is back at
    // eaContinue. The second error, raised after a fresh load, shows that the program's own answer
    // applies again.
    EXPECT_EQ(Engine().RaiseScriptError({1, 1, 0, "boom", ""}), eaCancel);
    EXPECT_EQ(form->ewb->ScriptErrorAction(), eaContinue);
    form->ewb->Navigate(At("/page.html"));
    RunFor(100);
    EXPECT_EQ(Engine().RaiseScriptError({1, 1, 0, "boom", ""}), eaContinue);
    EXPECT_TRUE(display->MessageBoxes().empty());
}

} // namespace
