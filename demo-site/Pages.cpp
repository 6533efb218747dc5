/*
 * Builds the pages, the style sheet and the gallery pictures as strings. Most page functions put
 * together a title and a piece of HTML and pass them to Render, which adds the shared header,
 * navigation, banner and footer. The plan and entry tables are constant and nothing else is
 * shared, so the server's threads can call these functions at the same time. Text that comes from
 * a request is escaped where it is inserted, while text from the tables and literals goes in as it
 * stands.
 */
#include "demo-site/Pages.h"

#include <array>

#include "platform/base/Html.h"

namespace {

// A row of the price list. The texts go into the HTML unescaped, so a "&" or "<" in them must be
// written as an entity.
struct TPlan {
    // Travels in the query of the buy link and is matched again by ShopLoginPage, so it must be
    // unique and need no URL encoding.
    std::string_view Id;
    std::string_view Name;
    std::string_view Price;
    std::string_view Summary;
};

// The order here is the order on the page. The count must follow the rows: a larger one would
// compile and show a plan with empty texts.
constexpr std::array<TPlan, 3> Plans{{
    {"starter", "Starter", "$9 a month", "5 presentations, 24 photographs each"},
    {"studio", "Studio", "$29 a month", "50 presentations, 72 photographs each, your logo"},
    {"business", "Business", "$79 a month", "Unlimited presentations, a team of five, statistics"},
}};

struct TEntry {
    // Becomes part of the picture's address, whose route takes only the letters a to z. An entry
    // named "chair2" would appear in the gallery, but its picture would answer 404.
    std::string_view Name;
    std::string_view Caption;
    std::string_view Colour;     // the object
    std::string_view Background; // a pale tint of it
};

// One row gives both the figure in GalleryPage and the picture from Thumbnail, so a new entry
// needs no other change here.
constexpr std::array<TEntry, 6> Entries{{
    {"teapot", "Teapot", "#c0504d", "#f6e3e2"},
    {"sneaker", "Sneaker", "#4f81bd", "#e1e9f4"},
    {"camera", "Camera", "#6f8f3a", "#eaf1df"},
    {"vase", "Vase", "#8064a2", "#ebe6f1"},
    {"watch", "Watch", "#e07b2a", "#fcebdc"},
    {"chair", "Chair", "#3a9bb4", "#ddeff4"},
}};

// What a page hands to Render. It is filled by position in braces, so the order of the fields
// matters.
struct TLayout {
    // Used for both the title element and the heading, and inserted as HTML. It is a view, so its
    // text must live until Render returns; the pages pass literals.
    std::string_view Title;
    // Finished HTML that Render inserts unchanged; whoever builds it must escape foreign text.
    std::string Content;
    // A page without a style sheet keeps the same elements, so that nothing hides them.
    bool Styled = true;
};

std::string AccountArea(const std::string& userName) {
    if (userName.empty()) return "<a href=\"/login.php\">Sign in</a>";
    // The name is whatever was typed into the sign-in form, so it is escaped: "<b>" shows as text
    // instead of becoming an element. The sign-out link relies on the server taking any cmd that
    // begins with "lo".
    return "Signed in as <strong>" + EscapeHtml(userName) +
           "</strong> &middot; <a href=\"/login.php?cmd=logout\">Sign out</a>";
}

// Wraps the content in the frame that the pages share. The ids and classes written here are the
// ones StyleSheet selects, so renaming one means changing both.
std::string Render(const TLayout& layout, const std::string& userName) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>";
    html += layout.Title;
    html += " &ndash; Velmora</title>\n";
    // Only the link is left out; the elements, ids and classes below stay the same for an unstyled
    // page.
    if (layout.Styled) {
        html += "<link rel=\"stylesheet\" href=\"";
        html += StyleSheetPath;
        html += "\">\n";
    }
    html += "</head>\n<body>\n<div id=\"header\"><a class=\"brand\" href=\"/gallery/\">Velmora</a>"
            "<span class=\"account\">";
    html += AccountArea(userName);
    html +=
        "</span></div>\n"
        "<div id=\"nav\"><a href=\"/gallery/\">Gallery</a><a href=\"/help/howto.php\">How to</a>"
        "<a href=\"/edit/tryNow.php\">Create</a><a href=\"/buy/\">Pricing</a>"
        "<a href=\"/login.php\">Account</a></div>\n"
        "<div id=\"middleTop\"><h1>";
    html += layout.Title;
    html += "</h1></div>\n"
            "<div class=\"banner\">New: turn 24 photographs of an object into a 360&deg; "
            "presentation in minutes. <a href=\"/edit/tryNow.php\">Try it now</a></div>\n"
            "<div id=\"content\">\n";
    html += layout.Content;
    html += "</div>\n"
            "<div class=\"back-box\"><a href=\"/gallery/\">&larr; Back to all presentations</a>"
            "</div>\n"
            "<div id=\"footer\">Velmora &ndash; 360&deg; presentations of your objects &middot; "
            "<a href=\"/help/howto.php\">Help</a></div>\n"
            "</body>\n</html>\n";
    return html;
}

// The action is the address that receives the post, inserted unescaped, so only fixed addresses
// belong here. The input names "user" and "password" are the parameters the sign-in handler reads;
// under other names it would report missing fields.
std::string LoginForm(std::string_view action) {
    std::string form = "<form class=\"login\" method=\"post\" action=\"";
    form += action;
    form += "\">\n"
            "<label for=\"user\">User name</label>"
            "<input type=\"text\" id=\"user\" name=\"user\" autocomplete=\"username\">\n"
            "<label for=\"password\">Password</label>"
            "<input type=\"password\" id=\"password\" name=\"password\" "
            "autocomplete=\"current-password\">\n"
            "<button type=\"submit\">Sign in</button>\n</form>\n"
            "<p class=\"hint\">This is a demo: any user name and password sign in.</p>\n";
    return form;
}

} // namespace

// Visitors and users see the same entries; only the paragraph above them and the page header
// depend on the name.
std::string GalleryPage(const std::string& userName) {
    std::string content;
    if (userName.empty())
        content = "<p>Presentations made with Velmora. <a href=\"/login.php\">Sign in</a> to see "
                  "your own.</p>\n";
    else
        content = "<p class=\"welcome\">Welcome back, <strong>" + EscapeHtml(userName) +
                  "</strong>. These are the presentations in your gallery.</p>\n";
    content += "<div class=\"gallery\">\n";
    // The teapot becomes an image at /gallery/thumbs/teapot.svg. The browser asks for each picture
    // in a request of its own, and the route passes the name back to Thumbnail.
    for (const TEntry& entry : Entries) {
        content += "<figure><img src=\"/gallery/thumbs/";
        content += entry.Name;
        content += ".svg\" width=\"160\" height=\"120\" alt=\"";
        content += entry.Caption;
        content += "\"><figcaption>";
        content += entry.Caption;
        content += "</figcaption></figure>\n";
    }
    content += "</div>\n";
    return Render({"Gallery", content}, userName);
}

std::string HowToPage(const std::string& userName) {
    return Render({"How to make a presentation",
                   "<ol class=\"steps\">\n"
                   "<li>Stand the object on a turntable in even, soft light.</li>\n"
                   "<li>Take 24 photographs, turning the table a little for each one.</li>\n"
                   "<li>Upload them on the <a href=\"/edit/tryNow.php\">Create</a> page.</li>\n"
                   "<li>Share the address of the finished presentation, or embed it in your "
                   "shop.</li>\n"
                   "</ol>\n"},
                  userName);
}

std::string TryNowPage(const std::string& userName) {
    return Render({"Create a presentation",
                   "<p>Choose the photographs of your object, taken all the way around it.</p>\n"
                   "<p><input type=\"file\" multiple accept=\"image/*\"></p>\n"
                   "<p>Uploading needs an account: <a href=\"/login.php\">sign in</a> or see "
                   "the <a href=\"/buy/\">plans</a>.</p>\n"},
                  userName);
}

std::string ShopPage(const std::string& userName) {
    std::string content = "<div class=\"plans\">\n";
    // The Id makes a round trip: "studio" gives the link /buy/login.php?plan=studio, and
    // ShopLoginPage turns it back into "the Studio plan".
    for (const TPlan& plan : Plans) {
        content += "<div class=\"plan\"><h2>";
        content += plan.Name;
        content += "</h2><p class=\"price\">";
        content += plan.Price;
        content += "</p><p>";
        content += plan.Summary;
        content += "</p><a class=\"buy\" href=\"/buy/login.php?plan=";
        content += plan.Id;
        content += "\">Buy ";
        content += plan.Name;
        content += "</a></div>\n";
    }
    content += "</div>\n";
    return Render({"Pricing", content}, userName);
}

std::string ShopLoginPage(const std::string& userName, std::string_view plan) {
    // Stays as it is when the query names no plan or an unknown one.
    std::string wanted = "a plan";
    // Only the name from the table reaches the page, never the query value itself, so nothing
    // needs escaping here.
    for (const TPlan& known : Plans)
        if (known.Id == plan) wanted = "the " + std::string(known.Name) + " plan";
    // Shows the form even to a user who is signed in, unlike LoginPage; the name affects only the
    // header.
    return Render(
        {"Shop sign-in", "<p>Sign in to buy " + wanted + ".</p>\n" + LoginForm("/buy/login.php")},
        userName);
}

std::string LoginPage(const std::string& userName, TLoginNotice notice) {
    // A signed-in user gets the account page whatever the notice says. After signing out the
    // caller must therefore pass an empty name, or the form and its notice would not appear.
    if (!userName.empty())
        return Render({"Your account", "<p>You are signed in as <strong>" + EscapeHtml(userName) +
                                           "</strong>.</p>\n<p><a href=\"/gallery/\">Open your "
                                           "gallery</a> &middot; <a "
                                           "href=\"/login.php?cmd=logout\">Sign out</a></p>\n"},
                      userName);
    std::string content;
    if (notice == TLoginNotice::MissingFields)
        content = "<p class=\"notice\">Enter your user name and your password.</p>\n";
    else if (notice == TLoginNotice::SignedOut)
        content = "<p class=\"notice\">You have signed out.</p>\n";
    // Without a notice the form stands alone. From here on the name is empty, so the header offers
    // the sign-in link.
    content += LoginForm("/login.php");
    return Render({"Sign in", content}, userName);
}

// The failure depends on getElementById returning null, so no element with that id may be added
// here or to the shared frame in Render.
std::string ScriptErrorPage(const std::string& userName) {
    // The script fails on purpose: it writes into an element that the page does not have.
    return Render({"Script error",
                   "<p>This page runs a script that fails while the page loads.</p>\n"
                   "<script>document.getElementById(\"no-such-element\").textContent = "
                   "\"never shown\";</script>\n"},
                  userName);
}

// The last value in the braces sets Styled to false, which makes Render leave out the link to the
// style sheet.
std::string NoStylePage(const std::string& userName) {
    return Render({"No style sheet",
                   "<p>This page links no style sheet and has no style element."
                   "</p>\n",
                   false},
                  userName);
}

std::string FramePage(const std::string& userName) {
    std::string content = "<p>The box below is a frame that holds a page of its own.</p>\n"
                          "<iframe src=\"";
    // The same constant registers the route of the inner page, so the frame and its address cannot
    // drift apart.
    content += FrameContentPath;
    content += "\" title=\"Framed page\" width=\"480\" height=\"160\"></iframe>\n";
    return Render({"Frame", content}, userName);
}

// A whole document built without Render, since the site's header and navigation would otherwise
// appear a second time inside the frame. The class "framed" selects its own padding and background
// in the style sheet. It takes no user name because it shows none.
std::string FrameContentPage() {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>Framed page</title>\n<link rel=\"stylesheet\" href=\"";
    html += StyleSheetPath;
    html += "\">\n</head>\n<body class=\"framed\">\n<p>This text comes from the page inside the "
            "frame.</p>\n</body>\n</html>\n";
    return html;
}

// Does not wait itself: the route calls it once the delay has passed. The number shown is the
// delay asked for, not a measured time.
std::string SlowPage(const std::string& userName, int delayMs) {
    return Render(
        {"Slow page", "<p>This page took " + std::to_string(delayMs) + " ms to arrive.</p>\n"},
        userName);
}

std::string NotFoundPage(const std::string& userName, std::string_view path) {
    // The path comes from the request, so it is escaped before it is shown.
    return Render({"Page not found", "<p>There is no page at <code>" + EscapeHtml(path) +
                                         "</code>.</p>\n<p><a href=\"/gallery/\">Go to the "
                                         "gallery</a></p>\n"},
                  userName);
}

std::string BadRequestPage(const std::string& userName, std::string_view message) {
    // The message is taken as plain text; markup in it would be shown, not applied.
    return Render({"Bad request", "<p>" + EscapeHtml(message) + "</p>\n"}, userName);
}

std::string StyleSheet() {
    // A raw string that ends only at the closing parenthesis followed by css and a quote, so the
    // quotes and parentheses of the rules need no escapes.
    return R"css(* { box-sizing: border-box; }
body { margin: 0; font: 14px/1.5 "DejaVu Sans", Tahoma, sans-serif; color: #2b2f36;
       background: #f3f4f7; }
a { color: #1f5fbf; }
#header { display: flex; align-items: center; justify-content: space-between;
          padding: 12px 24px; background: #21324a; color: #fff; }
#header .brand { color: #fff; font-size: 22px; font-weight: bold; letter-spacing: 1px;
                 text-decoration: none; }
#header .account a { color: #cfe0ff; }
#nav { padding: 0 24px; background: #2d4463; }
#nav a { display: inline-block; padding: 8px 14px; color: #e8eef8; text-decoration: none; }
#nav a:hover { background: #3a5679; }
#middleTop { padding: 16px 24px 0; }
#middleTop h1 { margin: 0; font-size: 24px; }
.banner { margin: 12px 24px; padding: 10px 14px; border: 1px solid #f0d58a; border-radius: 6px;
          background: #fff4d6; }
#content { padding: 0 24px 16px; }
.gallery { display: flex; flex-wrap: wrap; gap: 16px; }
.gallery figure { margin: 0; padding: 8px; border: 1px solid #d9dde5; border-radius: 6px;
                  background: #fff; }
.gallery figcaption { margin-top: 4px; text-align: center; }
.plans { display: flex; gap: 16px; }
.plan { padding: 12px 16px; border: 1px solid #d9dde5; border-radius: 6px; background: #fff; }
.plan h2 { margin: 0; font-size: 18px; }
.plan .price { font-size: 20px; font-weight: bold; }
form.login label { display: block; margin: 8px 0 2px; }
form.login input { width: 240px; padding: 4px 6px; }
form.login button { margin-top: 12px; padding: 6px 16px; }
.notice { color: #9a3412; }
.hint { color: #6a7280; }
iframe { border: 1px solid #d9dde5; background: #fff; }
body.framed { padding: 8px 12px; background: #fff; }
.back-box { margin: 0 24px 16px; padding: 10px 14px; border-radius: 6px; background: #e6ecf5; }
#footer { padding: 12px 24px; border-top: 1px solid #d9dde5; color: #6a7280; font-size: 12px; }
)css";
}

// Draws every entry with the same shapes and changes only the two colours. The name must match
// exactly, including its case.
std::optional<std::string> Thumbnail(std::string_view name) {
    for (const TEntry& entry : Entries) {
        if (entry.Name != name) continue;
        // The object on its turntable, with the arc of a turn around it.
        std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"160\" height=\"120\" "
                          "viewBox=\"0 0 160 120\">\n<rect width=\"160\" height=\"120\" fill=\"";
        svg += entry.Background;
        // SVG paints in document order, so the shadow comes before the object. The shadow spans y
        // 89 to 107 and the object ends at y 94, which lets the object cover the shadow's upper
        // edge.
        svg += "\"/>\n<ellipse cx=\"80\" cy=\"98\" rx=\"48\" ry=\"9\" fill=\"#000\" "
               "fill-opacity=\"0.12\"/>\n<rect x=\"54\" y=\"30\" width=\"52\" height=\"64\" "
               "rx=\"12\" fill=\"";
        svg += entry.Colour;
        // The ends lie 108 apart, twice the radius of 54, so the arc is exactly half an ellipse
        // centred on x 80. The sweep flag 0 takes it through the lower half, down to y 88, so it
        // passes in front of the object.
        svg += "\"/>\n<path d=\"M 26 64 A 54 24 0 1 0 134 64\" fill=\"none\" stroke=\"";
        svg += entry.Colour;
        // The arrowhead starts at 134 64, where the arc ends; the two must be moved together.
        svg += "\" stroke-width=\"3\" stroke-opacity=\"0.6\"/>\n<path d=\"M 134 64 l -8 -4 l 2 "
               "9 z\" fill=\"";
        svg += entry.Colour;
        // Anchored at its end, the text grows leftwards from x 152 and keeps 8 units from the
        // edge. The degree sign is a numeric reference because SVG is XML, which does not define
        // &deg; as HTML does.
        svg += "\"/>\n<text x=\"152\" y=\"20\" text-anchor=\"end\" font-family=\"sans-serif\" "
               "font-size=\"13\" fill=\"#2b2f36\">360&#176;</text>\n</svg>\n";
        return svg;
    }
    // The thumbnail route turns this into a 404.
    return std::nullopt;
}
