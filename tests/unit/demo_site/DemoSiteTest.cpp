// The demo site in process: every page, the session cookie, the slow page and the request
// log, talked to over real HTTP on 127.0.0.1.
#include "demo-site/DemoSite.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs a TDemoSite inside the test process and checks its answers over real HTTP. SetUp binds the
// site to a port and serves it on a second thread; the tests send requests to FPort, and TearDown
// stops the site and joins that thread. The site reports requests through a callback that fills
// FLog, which FLogLock guards because the test thread reads it meanwhile. GoogleTest builds a new
// fixture for each test, so no session or log line carries over.
class DemoSiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Binding happens here, before the server thread exists, so FPort is set by the time a
        // test sends its first request. The port asked for is 0, so the one to connect to is known
        // only from the return value.
        FPort = FSite.Bind(0);
        FServer = std::thread([this] { FSite.Serve(); });
    }
    void TearDown() override {
        // Serve has to return before the join can finish, so Stop comes first. Without the join,
        // destroying a running std::thread would end the whole test program.
        // StopEndsAWaitingSlowPage has already called Stop by now, so a second call must do no
        // harm.
        FSite.Stop();
        FServer.join();
    }

    // A fresh client for each call, so no connection is shared between requests and a cookie is
    // sent only when a test passes one.
    httplib::Client Client() const { return httplib::Client("127.0.0.1", FPort); }

    // The cookie is given as "name=value" text; an empty one sends no Cookie header at all. The
    // result tests false when no response came, while a 404 or 503 still counts as a response.
    httplib::Result Get(const std::string& target, const std::string& cookie = {}) const {
        httplib::Headers headers;
        if (!cookie.empty()) headers.emplace("Cookie", cookie);
        return Client().Get(target, headers);
    }

    // Signs in and returns the "name=value" of the session cookie the site set.
    std::string SignIn(const std::string& userName) const {
        const httplib::Result result = Client().Post(
            "/login.php", httplib::Params{{"user", userName}, {"password", "secret"}});
        if (!result) return {};
        const std::string setCookie = result->get_header_value("Set-Cookie");
        // Cuts the attributes off: "velmora_session=ab; Path=/" gives "velmora_session=ab". A
        // response without the header gives an empty string, the same as no response.
        return setCookie.substr(0, setCookie.find(';'));
    }

    // Returns a copy made under the lock, so the caller can look through it while the site goes on
    // adding lines.
    std::vector<std::string> Log() const {
        const std::lock_guard<std::mutex> lock(FLogLock);
        return FLog;
    }

    // Mutable so that the const Log() can lock it. It and FLog stand before FSite because members
    // are destroyed in reverse order: the site, whose callback uses both, must go first.
    mutable std::mutex FLogLock;
    std::vector<std::string> FLog;
    TDemoSite FSite{[this](const std::string& line) {
        const std::lock_guard<std::mutex> lock(FLogLock);
        FLog.push_back(line);
    }};
    int FPort = 0;
    std::thread FServer;
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Whether the element after #middleTop's is a div, as "#middleTop + div" needs.
bool DivFollowsMiddleTop(const std::string& html) {
    const std::size_t start = html.find("<div id=\"middleTop\">");
    if (start == std::string::npos) return false;
    // The first end tag after the start is taken as the end of #middleTop, so this holds only
    // while that element has no div inside it.
    const std::size_t close = html.find("</div>", start);
    if (close == std::string::npos) return false;
    // The 6 is the length of "</div>". Only spaces and newlines may stand between the two
    // elements; text or another tag there makes the answer false.
    const std::size_t next = html.find_first_not_of(" \n", close + 6);
    return next != std::string::npos &&
           (html.compare(next, 5, "<div ") == 0 || html.compare(next, 5, "<div>") == 0);
}

// The same-site addresses that href and src attributes name, without their fragments.
std::vector<std::string> SiteReferences(const std::string& html) {
    std::vector<std::string> found;
    // The leading space keeps longer attribute names that merely end in href or src, such as
    // data-src, from matching.
    for (const std::string attribute : {" href=\"", " src=\""}) {
        for (std::size_t at = html.find(attribute); at != std::string::npos;
             at = html.find(attribute, at + 1)) {
            const std::size_t begin = at + attribute.size();
            // The address ends at the closing quote or at a fragment, whichever comes first:
            // "/help#top" gives "/help". Values that don't begin with a slash, such as "#top" or a
            // full address, are passed over. An address used twice is returned twice.
            const std::size_t end = html.find_first_of("\"#", begin);
            if (html.compare(begin, 1, "/") == 0 && end != std::string::npos)
                found.push_back(html.substr(begin, end - begin));
        }
    }
    return found;
}

// One request and the answer it must get. ContentType is compared whole, charset included.
struct TPageCase {
    const char* Target;
    int Status;
    const char* ContentType;
    std::vector<std::string> Parts; // each must occur in the body
};

TEST_F(DemoSiteTest, EveryPathAnswersWithItsPage) {
    // An unknown plan still answers 200, with a sentence that names no plan. The 404 page is HTML
    // even where the address ends in .svg.
    const std::vector<TPageCase> cases = {
        {"/gallery/",
         200,
         "text/html; charset=utf-8",
         {"<link rel=\"stylesheet\" href=\"/css/velmora.css\">", "<div id=\"header\">",
          "<div id=\"nav\">", "<div id=\"footer\">", "<div class=\"back-box\">",
          "<img src=\"/gallery/thumbs/teapot.svg\""}},
        {"/help/howto.php", 200, "text/html; charset=utf-8", {"How to make a presentation"}},
        {"/login.php",
         200,
         "text/html; charset=utf-8",
         {"<form class=\"login\" method=\"post\" action=\"/login.php\">", "name=\"user\"",
          "name=\"password\""}},
        {"/buy/", 200, "text/html; charset=utf-8", {"href=\"/buy/login.php?plan=studio\""}},
        {"/buy/login.php?plan=studio",
         200,
         "text/html; charset=utf-8",
         {"Sign in to buy the Studio plan.", "action=\"/buy/login.php\""}},
        {"/buy/login.php?plan=unheard-of",
         200,
         "text/html; charset=utf-8",
         {"Sign in to buy a plan."}},
        {"/edit/tryNow.php", 200, "text/html; charset=utf-8", {"Create a presentation"}},
        {"/test/script-error.php",
         200,
         "text/html; charset=utf-8",
         {"<script>document.getElementById(\"no-such-element\")"}},
        {"/test/frame.php",
         200,
         "text/html; charset=utf-8",
         {"<iframe src=\"/test/iframe-content.php\""}},
        {"/test/iframe-content.php", 200, "text/html; charset=utf-8", {"inside the frame"}},
        {"/test/no-style.php", 200, "text/html; charset=utf-8", {"<div id=\"header\">"}},
        {"/css/velmora.css", 200, "text/css; charset=utf-8", {"#header {", ".back-box {"}},
        {"/gallery/thumbs/chair.svg",
         200,
         "image/svg+xml",
         {"<svg xmlns=\"http://www.w3.org/2000/svg\""}},
        {"/no/such/page", 404, "text/html; charset=utf-8", {"Page not found", "/no/such/page"}},
        {"/gallery/thumbs/unicorn.svg", 404, "text/html; charset=utf-8", {"Page not found"}},
        // Paths are matched whole: a page's path with something after it is another path.
        {"/gallery/extra", 404, "text/html; charset=utf-8", {"Page not found"}},
    };
    for (const TPageCase& c : cases) {
        SCOPED_TRACE(c.Target);
        const httplib::Result result = Get(c.Target);
        // A missing response ends the whole test, since the lines below read through the result; a
        // wrong status or part only marks a failure and the remaining cases still run.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.Status);
        EXPECT_EQ(result->get_header_value("Content-Type"), c.ContentType);
        for (const std::string& part : c.Parts) EXPECT_TRUE(Contains(result->body, part)) << part;
    }
}

// The client hides these parts of every styled page while nobody is signed in; "#middleTop
// + div" only selects something when a div follows #middleTop directly.
TEST_F(DemoSiteTest, EveryLayoutPageHasThePartsTheClientHides) {
    // The slow page is asked for with a delay of 0, so its layout can be checked without waiting.
    for (const char* target : {"/gallery/", "/help/howto.php", "/login.php", "/buy/",
                               "/buy/login.php", "/edit/tryNow.php", "/test/script-error.php",
                               "/test/frame.php", "/test/slow.php?ms=0", "/test/no-style.php"}) {
        SCOPED_TRACE(target);
        const httplib::Result result = Get(target);
        ASSERT_TRUE(result);
        const std::string& body = result->body;
        EXPECT_TRUE(DivFollowsMiddleTop(body));
        EXPECT_TRUE(
            Contains(body, "<div id=\"header\"><a class=\"brand\" href=\"/gallery/\">Velmora</a>"));
        for (const char* part :
             {"<div id=\"nav\">", "<div id=\"footer\">", "<div class=\"back-box\">"})
            EXPECT_TRUE(Contains(body, part)) << part;
        // The tag is matched up to its closing bracket, so each page needs a link to these five
        // addresses that has href as its only attribute.
        for (const char* path :
             {"/gallery/", "/help/howto.php", "/edit/tryNow.php", "/buy/", "/login.php"})
            EXPECT_TRUE(Contains(body, std::string("<a href=\"") + path + "\">")) << path;
    }
}

TEST_F(DemoSiteTest, NoStylePageHasNoStyleSheet) {
    const httplib::Result result = Get("/test/no-style.php");
    ASSERT_TRUE(result);
    // Two checks because a style sheet can come in by a link, which says "stylesheet", or inline
    // in a style element.
    EXPECT_FALSE(Contains(result->body, "stylesheet"));
    EXPECT_FALSE(Contains(result->body, "<style"));
}

// Every address a page names on the site answers: nav links, pictures, the style sheet, the
// frame, the shop's links.
TEST_F(DemoSiteTest, EveryLinkOnTheSiteAnswers) {
    // seen holds each address ever queued and pending those not fetched yet. An address is queued
    // only when it is new to seen, so pages that link to each other don't keep the walk going for
    // ever. No cookie is sent, so these are the pages a visitor sees.
    std::set<std::string> seen = {"/gallery/", "/buy/", "/test/frame.php", "/test/no-style.php",
                                  "/test/script-error.php"};
    std::vector<std::string> pending(seen.begin(), seen.end());
    while (!pending.empty()) {
        const std::string target = pending.back();
        pending.pop_back();
        SCOPED_TRACE(target);
        const httplib::Result result = Get(target);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        // Style sheets and pictures must answer too, but only HTML is searched for further
        // addresses.
        if (!result->get_header_value("Content-Type").starts_with("text/html")) continue;
        for (const std::string& reference : SiteReferences(result->body))
            if (seen.insert(reference).second) pending.push_back(reference);
    }
    // Neither address is among the starting ones, so finding them shows that the walk really
    // followed the links in the pages.
    EXPECT_TRUE(seen.count("/gallery/thumbs/watch.svg"));
    EXPECT_TRUE(seen.count("/buy/login.php?plan=business"));
}

TEST_F(DemoSiteTest, SignInSetsSessionCookieAndTheGalleryNamesTheUser) {
    const httplib::Result result =
        Client().Post("/login.php", httplib::Params{{"user", "ann"}, {"password", "secret"}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    const std::string setCookie = result->get_header_value("Set-Cookie");
    const std::string prefix = "velmora_session=", suffix = "; Path=/; HttpOnly; SameSite=Lax";
    // With the size fixed, the matching prefix and suffix leave exactly 32 characters for the
    // session value.
    ASSERT_EQ(setCookie.size(), prefix.size() + 32 + suffix.size()) << setCookie;
    EXPECT_TRUE(setCookie.starts_with(prefix) && setCookie.ends_with(suffix)) << setCookie;
    // The first character that is no lower-case hex digit must be the semicolon after the value,
    // at 16 + 32 = 48.
    EXPECT_EQ(setCookie.find_first_not_of("0123456789abcdef", prefix.size()), prefix.size() + 32)
        << setCookie;
    EXPECT_TRUE(Contains(result->body, "<a href=\"/login.php?cmd=logout\">Sign out</a>"));

    const std::string cookie = setCookie.substr(0, setCookie.find(';'));
    // The session cookie stands second here, so the site has to find it among others in one
    // header.
    const httplib::Result signedIn = Get("/gallery/", "theme=dark; " + cookie);
    ASSERT_TRUE(signedIn);
    EXPECT_TRUE(Contains(signedIn->body, "Welcome back, <strong>ann</strong>"));
    EXPECT_TRUE(Contains(signedIn->body, "Signed in as <strong>ann</strong>"));

    // Three visitors who must not pass for ann: one with no cookie, one with a session value the
    // site never gave out, and one whose valid value comes under the longer name
    // "xvelmora_session".
    for (const std::string& other :
         {std::string(), std::string("velmora_session=0123abcd"), "x" + cookie}) {
        SCOPED_TRACE(other);
        const httplib::Result visitor = Get("/gallery/", other);
        ASSERT_TRUE(visitor);
        EXPECT_FALSE(Contains(visitor->body, "<strong>ann</strong>"));
        EXPECT_TRUE(Contains(visitor->body, "<a href=\"/login.php\">Sign in</a>"));
    }
}

TEST_F(DemoSiteTest, EachSignInHasItsOwnSession) {
    const std::string ann = SignIn("ann");
    const std::string bob = SignIn("bob");
    // Also fails when both sign-ins went wrong, as SignIn then returns two equal empty strings.
    ASSERT_NE(ann, bob);
    // Ann's page is fetched after bob has signed in, so a later sign-in must leave earlier
    // sessions alone.
    EXPECT_TRUE(Contains(Get("/gallery/", ann)->body, "Welcome back, <strong>ann</strong>"));
    EXPECT_TRUE(Contains(Get("/gallery/", bob)->body, "Welcome back, <strong>bob</strong>"));
}

TEST_F(DemoSiteTest, ShopSignInFormSignsInToo) {
    const httplib::Result result =
        Client().Post("/buy/login.php", httplib::Params{{"user", "cleo"}, {"password", "secret"}});
    ASSERT_TRUE(result);
    const std::string setCookie = result->get_header_value("Set-Cookie");
    ASSERT_TRUE(setCookie.starts_with("velmora_session="));
    // The cookie from the shop's form is used on the gallery, so both forms must lead to the same
    // kind of session.
    EXPECT_TRUE(Contains(Get("/gallery/", setCookie.substr(0, setCookie.find(';')))->body,
                         "Welcome back, <strong>cleo</strong>"));
}

TEST_F(DemoSiteTest, SignInWithoutBothFieldsAsksAgain) {
    // Sent as raw text so that a field can be left out altogether; a field that is present but
    // empty must be treated the same way.
    for (const char* body :
         {"", "user=ann", "password=secret", "user=&password=secret", "user=ann&password="}) {
        SCOPED_TRACE(body);
        const httplib::Result result =
            Client().Post("/login.php", body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        EXPECT_FALSE(result->has_header("Set-Cookie"));
        EXPECT_TRUE(Contains(result->body, "Enter your user name and your password."));
        EXPECT_TRUE(Contains(result->body, "action=\"/login.php\""));
    }
}

TEST_F(DemoSiteTest, UserNameIsEscapedWherePagesShowIt) {
    const std::string cookie = SignIn("<b>\"Tom\" & 'Jerry'</b>");
    const std::string escaped = "&lt;b&gt;&quot;Tom&quot; &amp; &#39;Jerry&#39;&lt;/b&gt;";
    for (const char* target : {"/gallery/", "/login.php"}) {
        SCOPED_TRACE(target);
        const std::string body = Get(target, cookie)->body;
        EXPECT_TRUE(Contains(body, "<strong>" + escaped + "</strong>"));
        EXPECT_FALSE(Contains(body, "<b>"));
    }
    // The path arrives percent-encoded and is shown decoded, so the 404 page has to escape it as
    // well.
    EXPECT_TRUE(Contains(Get("/%3Cb%3E")->body, "<code>/&lt;b&gt;</code>"));
}

// Any command that begins with "lo" signs out, as the client reads the address.
TEST_F(DemoSiteTest, SignOutClearsTheCookieAndEndsTheSession) {
    const struct {
        const char* Command;
        bool SignsOut;
    } cases[] = {{"logout", true}, {"lo", true}, {"logoff", true}, {"help", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Command);
        // Each case signs in anew, because a sign-out in the case before has ended its session.
        const std::string cookie = SignIn("ann");
        ASSERT_FALSE(cookie.empty());
        const httplib::Result result = Get(std::string("/login.php?cmd=") + c.Command, cookie);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        const std::string setCookie = result->get_header_value("Set-Cookie");
        // Sends the old cookie again after the command. A browser would have dropped it, so this
        // checks that the site itself has forgotten the session.
        const bool stillSignedIn =
            Contains(Get("/gallery/", cookie)->body, "Welcome back, <strong>ann</strong>");
        if (c.SignsOut) {
            EXPECT_EQ(setCookie, "velmora_session=; Path=/; Max-Age=0; HttpOnly; SameSite=Lax");
            EXPECT_TRUE(Contains(result->body, "You have signed out."));
            EXPECT_FALSE(stillSignedIn);
        } else {
            // An absent header reads as an empty string, so this means the response left the
            // cookie alone.
            EXPECT_EQ(setCookie, "");
            EXPECT_TRUE(Contains(result->body, "You are signed in as <strong>ann</strong>"));
            EXPECT_TRUE(stillSignedIn);
        }
    }
}

TEST_F(DemoSiteTest, SlowPageTakesAtLeastTheDelayItIsGiven) {
    const auto start = std::chrono::steady_clock::now();
    const httplib::Result result = Get("/test/slow.php?ms=300");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    // Only the lower bound is checked, as a busy machine may add any amount of time on top.
    EXPECT_GE(elapsed, std::chrono::milliseconds(300));
    EXPECT_TRUE(Contains(result->body, "This page took 300 ms to arrive."));
}

TEST_F(DemoSiteTest, SlowPageRefusesADelayOutOfRange) {
    // In turn: empty, not a number, a number with text after it, just below the range, just above
    // it, and a value too large for a 32-bit integer.
    for (const char* ms : {"", "abc", "12x", "-1", "60001", "99999999999"}) {
        SCOPED_TRACE(ms);
        const httplib::Result result = Get(std::string("/test/slow.php?ms=") + ms);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400);
        EXPECT_TRUE(Contains(result->body, "from 0 to 60000"));
    }
}

// A stop must not wait for the slow pages still being served.
TEST_F(DemoSiteTest, StopEndsAWaitingSlowPage) {
    int slowStatus = 0;
    std::thread request([&] {
        const httplib::Result slow = Get("/test/slow.php?ms=60000");
        // -1 stands for no response at all, which keeps a dropped connection apart from the 503
        // expected below.
        slowStatus = slow ? slow->status : -1;
    });
    while (Log().empty()) std::this_thread::yield();
    // The wait for a log line comes first because a stop before the request arrived could refuse
    // the connection instead of ending a waiting page.
    FSite.Stop();
    // slowStatus is a plain int written by the other thread, so it may be read only after the
    // join.
    request.join();
    EXPECT_EQ(slowStatus, 503);
}

TEST_F(DemoSiteTest, LogsEveryRequestWithMethodAndQueryAsItArrives) {
    Get("/gallery/?from=test&n=1");
    Client().Post("/login.php", httplib::Params{{"user", "ann"}, {"password", "secret"}});
    Get("/no/such/page");
    Get("/gallery/thumbs/teapot.svg");
    // Each request returns before the next one is sent, so the order is fixed. Unknown pages and
    // pictures are logged too, and the POST line shows nothing of the form's fields.
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"GET /gallery/?from=test&n=1", "POST /login.php",
                                        "GET /no/such/page", "GET /gallery/thumbs/teapot.svg"}));
}

} // namespace
