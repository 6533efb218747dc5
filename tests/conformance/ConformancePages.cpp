/*
 * Holds a fixed table of test pages and turns an entry into the HTTP answer for it. A caller looks
 * up a path with FindConformancePage and hands the entry to RenderConformancePage, which chooses
 * status, type and body by Kind; RenderHtml builds the HTML bodies. The table is built on first
 * use and not changed afterwards, so pointers to its entries stay valid. HTML is assembled in
 * whole lines because a script error must land on an exact line and column.
 */
#include "tests/conformance/ConformancePages.h"

#include <stdexcept>

#include "platform/base/Html.h"

namespace {

// Builds a text line by line, so that a statement can be put on a given line.
class TLines {
public:
    // Counts one line per call, so a text with a newline inside would leave Count too low.
    void Add(const std::string& line) {
        FText += line + "\n";
        ++FCount;
    }
    int Count() const { return FCount; }
    const std::string& Text() const { return FText; }

private:
    std::string FText;
    int FCount = 0;
};

std::string RenderHtml(const TConformancePage& page, const std::string& otherOrigin) {
    TLines lines;
    lines.Add("<!DOCTYPE html>");
    lines.Add("<html><head><meta charset=\"utf-8\"><title>" + EscapeHtml(page.Path) + "</title>");
    // Listens in the capture phase from the head on, so a key is logged before handlers deeper in
    // the page can stop it.
    lines.Add("<script>window.kestavoKeys = []; addEventListener('keydown', function (e) { "
              "kestavoKeys.push(e.keyCode); }, true);</script>");
    for (const int rules : page.StyleSheets) {
        // An entry of 0 still makes a sheet: {0, 2} gives an empty one, then one with .r0 and .r1.
        std::string sheet = "<style>";
        for (int i = 0; i < rules; ++i) sheet += " .r" + std::to_string(i) + " { color: red; }";
        lines.Add(sheet + " </style>");
    }
    // Comes after the inline sheets and so takes the last index, 1 on /locked.html.
    if (page.CrossOriginSheet)
        lines.Add("<link rel=\"stylesheet\" href=\"" + otherOrigin + "/sheet.css\">");
    lines.Add("</head><body>");
    lines.Add("<p id=\"content\">" + EscapeHtml(page.Path) + "</p>");
    if (page.Tall) lines.Add("<div style=\"width: 4000px; height: 4000px\"></div>");
    for (const TConformanceForm& form : page.Forms) {
        std::string html = "<form id=\"" + EscapeHtml(form.Id) + "\" method=\"" + form.Method +
                           "\" action=\"" + EscapeHtml(form.Action) + "\">";
        // The button has no name, so a submission carries these fields alone.
        for (const TConformanceField& field : form.Fields)
            html += "<input type=\"hidden\" name=\"" + EscapeHtml(field.Name) + "\" value=\"" +
                    EscapeHtml(field.Value) + "\">";
        lines.Add(html + "<button type=\"submit\">Send</button></form>");
    }
    for (const std::string& frame : page.Frames)
        lines.Add("<iframe src=\"" + EscapeHtml(frame) + "\"></iframe>");
    if (page.RemoveBody)
        lines.Add("<script>document.documentElement.removeChild(document.body);</script>");
    if (const auto& error = page.ScriptError) {
        // The statement goes on its own line inside a script block that opens on the line
        // before it.
        if (lines.Count() + 1 >= error->Line)
            throw std::logic_error("the script error of " + page.Path + " must lie further down");
        while (lines.Count() + 1 < error->Line - 1) lines.Add("");
        lines.Add("<script>");
        // Column 19 less 1 and the 14 letters of kestavoMissing leaves 4 spaces, which puts the
        // parenthesis at column 19. Column must be greater than the name's length, as the
        // subtraction is unsigned.
        lines.Add(
            std::string(static_cast<std::size_t>(error->Column - 1) - error->Name.size(), ' ') +
            error->Name + "();");
        lines.Add("</script>");
    }
    lines.Add("</body></html>");
    return lines.Text();
}

} // namespace

const std::vector<TConformancePage>& ConformancePages() {
    static const std::vector<TConformancePage> pages = [] {
        std::vector<TConformancePage> p;
        // The returned reference is good only until the next add, which may reallocate the vector;
        // finish one page before adding another.
        auto add = [&p](std::string path) -> TConformancePage& {
            p.push_back(TConformancePage{});
            p.back().Path = std::move(path);
            return p.back();
        };
        add("/plain.html").StyleSheets = {1};
        add("/other.html").StyleSheets = {1, 1, 1};
        add("/sheets.html").StyleSheets = {0, 2};
        add("/no-sheets.html");
        add("/no-body.html").RemoveBody = true;
        add("/picture.svg").Kind = TConformanceKind::Svg;
        add("/sheet.css").Kind = TConformanceKind::Css;
        {
            TConformancePage& page = add("/locked.html");
            page.StyleSheets = {1};
            page.CrossOriginSheet = true;
        }
        add("/forms.html").Forms = {
            {"login", "post", "/login.php", {{"user", "alice"}, {"note", "a b&c"}}},
            {"empty", "post", "/login.php", {}},
            {"search", "get", "/search.html", {{"q", "x y"}}},
        };
        add("/login.php");
        add("/search.html");
        add("/framed.html").Frames = {"/frame.html"};
        add("/frame.html");
        {
            TConformancePage& page = add("/redirect.html");
            page.Kind = TConformanceKind::Redirect;
            page.RedirectTo = "/plain.html";
        }
        add("/script-error.html").ScriptError = TConformanceScriptError{10, 19, "kestavoMissing"};
        add("/tall.html").Tall = true;
        return p;
    }();
    return pages;
}

// Compares the whole path, so a query must be cut off beforehand.
const TConformancePage* FindConformancePage(const std::string& path) {
    for (const TConformancePage& page : ConformancePages())
        if (page.Path == path) return &page;
    return nullptr;
}

TConformanceResponse RenderConformancePage(const TConformancePage& page, const std::string& origin,
                                           const std::string& otherOrigin) {
    TConformanceResponse response;
    switch (page.Kind) {
    case TConformanceKind::Html:
        response.ContentType = "text/html; charset=utf-8";
        response.Body = RenderHtml(page, otherOrigin);
        break;
    case TConformanceKind::Svg:
        response.ContentType = "image/svg+xml";
        response.Body = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\">"
                        "<rect width=\"40\" height=\"40\" fill=\"teal\"/></svg>\n";
        break;
    case TConformanceKind::Css:
        response.ContentType = "text/css";
        response.Body = "p { color: green; }\n";
        break;
    case TConformanceKind::Redirect:
        response.Status = 302;
        response.ContentType = "text/plain";
        // Built on the caller's origin, so the redirect stays under the host name the browser
        // used.
        response.Location = origin + page.RedirectTo;
        break;
    }
    return response;
}
