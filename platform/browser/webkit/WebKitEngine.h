// The webkit browser engine: the browser component's engine on a WebKitGTK 4.1 web view, placed
// over its form through the GTK display's native children. Free of toolkit headers, so that the
// program's entry can install the engine without seeing GTK.
//
// How the engine keeps the promises of BrowserEngine.h with what WebKit offers:
//  - Navigations come from WebKit's navigation policy. It cannot tell a frame's navigation from
//    the page's, so a navigation the host rewrites (naReplace) or a new-window request always
//    loads in the view's top level.
//  - A POST's body is not readable from WebKit's request: a script in every frame hands the
//    engine the url-encoded form just before the form's navigation is decided.
//  - WebKit reports the end of a load for the top level only; the same script reports the
//    loads of frames and fragment changes, and a failed load completes once the engine's error
//    page shows, as does a crashed web process.
//  - Document calls run as JavaScript in a script world of the engine's own, so that the page's
//    scripts cannot change what they see, and are awaited on the GUI thread.
//  - DontUseScrollBars is a user style sheet; DontUse3DBorders and EnableThemes need nothing,
//    as the view has no border and its controls follow the desktop's theme anyway.
#pragma once

#include <cstdint>
#include <string>

#include "platform/browser/BrowserEngine.h"

typedef struct _WebKitWebView WebKitWebView;

struct TWebKitEngineOptions {
    // Where cookies, local storage and the like persist between runs; "" is
    // $XDG_DATA_HOME/kestavo. Engines with the same folders share one session.
    std::string DataFolder;
    // Where the cache goes; "" is $XDG_CACHE_HOME/kestavo.
    std::string CacheFolder;
    // How long a document call waits for the page before it answers ERROR_TIMEOUT.
    std::uint32_t ScriptTimeoutMs = 5000;
};

// The factory of webkit engines. An engine can only be made while the GTK display is the
// current one; otherwise making it raises EInvalidOperation.
TBrowserEngineFactory WebKitEngineFactory(TWebKitEngineOptions options = {});

// The web view of a webkit engine, for whoever must act on the page directly (the end-to-end
// tests); nullptr for an engine of another kind.
WebKitWebView* WebKitEngineView(TBrowserEngine& engine);
