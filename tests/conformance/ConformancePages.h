// The pages of the browser conformance suite, described once. Each engine gets them its own
// way: the scripted engine as in-memory pages built from these descriptions, the webkit engine
// from an HTTP server on 127.0.0.1 that answers every path (GET or POST) with
// RenderConformancePage and everything else with 404.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct TConformanceField {
    std::string Name;
    std::string Value;
};

struct TConformanceForm {
    std::string Id;
    std::string Method; // "get" or "post"
    std::string Action; // a path on the page's origin
    std::vector<TConformanceField> Fields;
};

// A statement that fails where it stands: a call of the undefined function Name on Line, which
// the browser words "ReferenceError: Can't find variable: Name". Column is where the browser
// places the error: at the call's opening parenthesis, just after the name. Both count from 1.
struct TConformanceScriptError {
    int Line = 0;
    int Column = 0;
    std::string Name;
};

enum class TConformanceKind { Html, Svg, Css, Redirect };

struct TConformancePage {
    std::string Path;
    TConformanceKind Kind = TConformanceKind::Html;
    // One <style> sheet per entry, with that many rules.
    std::vector<int> StyleSheets;
    // A last sheet linked from the other origin, which refuses new rules.
    bool CrossOriginSheet = false;
    // A script takes the body out of the document while it loads.
    bool RemoveBody = false;
    std::vector<std::string> Frames; // paths of the page's iframes
    std::vector<TConformanceForm> Forms;
    std::optional<TConformanceScriptError> ScriptError;
    std::string RedirectTo; // Redirect: the path the server sends the browser to
    // Content far wider and taller than the view, so that both scroll bars show.
    bool Tall = false;
};

const std::vector<TConformancePage>& ConformancePages();
// nullptr for a path that is not in the set.
const TConformancePage* FindConformancePage(const std::string& path);

struct TConformanceResponse {
    int Status = 200;
    std::string ContentType;
    std::string Body;
    std::string Location; // of a redirect
};

// What the server answers for a page. origin: the server's own address ("http://127.0.0.1:port");
// otherOrigin: the same server under another name ("http://localhost:port"), from which the
// cross-origin sheet comes. HTML pages keep the codes of the keys they receive in the global
// array kestavoKeys, which the webkit driver reads back.
TConformanceResponse RenderConformancePage(const TConformancePage& page, const std::string& origin,
                                           const std::string& otherOrigin);
