// The page set as the HTTP server serves it: the webkit run checks reports against the page
// descriptions, so the rendered pages must say what the descriptions say.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/conformance/ConformancePages.h"

namespace {

// The two addresses differ only in host name, which is enough to make them separate origins to a
// browser. A sheet linked from the second is therefore cross-origin for a page served from the
// first.
const std::string kOrigin = "http://127.0.0.1:8123";
const std::string kOther = "http://localhost:8123";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    // The search resumes one character after each hit, so overlapping matches would count as well.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(ConformancePages, ScriptErrorStatementStandsAtItsLineAndColumn) {
    const TConformancePage* page = FindConformancePage("/script-error.html");
    ASSERT_TRUE(page && page->ScriptError);
    const TConformanceScriptError& error = *page->ScriptError;
    const std::vector<std::string> lines =
        Lines(RenderConformancePage(*page, kOrigin, kOther).Body);
    // This has to stop the test when the page is too short, because the lines are indexed by the
    // error's number next.
    ASSERT_GE(lines.size(), static_cast<std::size_t>(error.Line));
    const std::string& line = lines[static_cast<std::size_t>(error.Line - 1)];
    // Lines and columns count from one. The column names the opening parenthesis after the
    // function name, not the start of the call: a four-letter name at the start of a line gives
    // column 5.
    EXPECT_EQ(line.find(error.Name + "();") + error.Name.size(),
              static_cast<std::size_t>(error.Column - 1))
        << line;
    // The script tag stands alone on the line before, so the failing call is on the first line of
    // the script.
    EXPECT_EQ(lines[static_cast<std::size_t>(error.Line - 2)], "<script>");
}

TEST(ConformancePages, EveryPageRendersWhatItsDescriptionSays) {
    for (const TConformancePage& page : ConformancePages()) {
        SCOPED_TRACE(page.Path);
        const TConformanceResponse r = RenderConformancePage(page, kOrigin, kOther);
        switch (page.Kind) {
        case TConformanceKind::Html:
            EXPECT_EQ(r.Status, 200);
            EXPECT_EQ(r.ContentType.rfind("text/html", 0), 0u);
            // The counts tie the markup to the description in both directions: a missing element
            // fails, and so does an extra one.
            EXPECT_EQ(Count(r.Body, "<style>"), static_cast<int>(page.StyleSheets.size()));
            EXPECT_EQ(Count(r.Body, "href=\"" + kOther + "/sheet.css\""),
                      page.CrossOriginSheet ? 1 : 0);
            EXPECT_EQ(Count(r.Body, "<iframe"), static_cast<int>(page.Frames.size()));
            EXPECT_EQ(Count(r.Body, "<form"), static_cast<int>(page.Forms.size()));
            EXPECT_EQ(Count(r.Body, "removeChild(document.body)"), page.RemoveBody ? 1 : 0);
            break;
        case TConformanceKind::Svg:
            EXPECT_EQ(r.ContentType, "image/svg+xml");
            break;
        case TConformanceKind::Css:
            EXPECT_EQ(r.ContentType, "text/css");
            break;
        case TConformanceKind::Redirect:
            EXPECT_EQ(r.Status, 302);
            EXPECT_EQ(r.Location, kOrigin + page.RedirectTo);
            break;
        }
        // Every page another one leads to is in the set.
        for (const std::string& frame : page.Frames) EXPECT_TRUE(FindConformancePage(frame));
        // Only redirecting pages have a target, so an empty one is not looked up.
        if (!page.RedirectTo.empty()) {
            EXPECT_TRUE(FindConformancePage(page.RedirectTo));
        }
        for (const TConformanceForm& form : page.Forms)
            EXPECT_TRUE(FindConformancePage(form.Action)) << form.Id;
    }
    EXPECT_TRUE(FindConformancePage("/sheet.css")) << "the cross-origin sheet is served too";
}

TEST(ConformancePages, FieldValuesAreEscapedInTheMarkup) {
    const TConformancePage* page = FindConformancePage("/forms.html");
    ASSERT_TRUE(page);
    const std::string body = RenderConformancePage(*page, kOrigin, kOther).Body;
    // The space stays as it is and only the ampersand is replaced by its reference.
    EXPECT_NE(body.find("value=\"a b&amp;c\""), std::string::npos);
}
