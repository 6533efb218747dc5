// What the browser's end-to-end tests share: scripts run in the page's own world (where the
// page's globals live, unlike the engine's document calls), and a folder for the browser's
// data that goes with the test.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "platform/browser/EmbeddedWB.h"

// The web view of a browser whose engine is the webkit one.
WebKitWebView* ViewOf(TEmbeddedWB& browser);

// Runs script in the page and answers its value converted to text, keeping the message loop
// running meanwhile; raises std::runtime_error when the script fails or gets no answer.
std::string RunPageScript(WebKitWebView* view, const std::string& script);

class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
    // A path inside the folder.
    std::string Path(const std::string& name) const { return FPath + "/" + name; }

private:
    std::string FPath;
};
