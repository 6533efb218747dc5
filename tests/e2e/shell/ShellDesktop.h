// The main window as the program builds it, on the real desktop with the webkit engine, framing
// the demo site on a port of its own: what the shell's end-to-end tests share. The site logs
// every request; the window's completions are counted beside the shell's own handler, which
// still does its work.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "demo-site/DemoSite.h"
#include "shell/unitMain.h"
#include "tests/e2e/browser/BrowserTestKit.h"
#include "tests/e2e/support/DesktopTestKit.h"

class ShellDesktop : public ::testing::Test {
protected:
    using TClock = std::chrono::steady_clock;

    struct TRequest {
        std::string Line; // "GET /gallery/"
        TClock::time_point At;
    };

    void SetUp() override;
    void TearDown() override;

    // Creates the main window as the program's entry does, shows it and waits until the window
    // manager has made it the active window.
    void Start();
    // Start, then waits until the gallery that the start-up opens is complete and painted.
    void StartOnTheGallery();

    std::string Address(const std::string& path) const { return FBase + path; }
    std::vector<TRequest> Requests();
    int RequestCount(const std::string& line);
    bool Requested(const std::string& line) { return RequestCount(line) > 0; }
    // How many completion reports named the address so far.
    int Completions(const std::string& address) const;
    // Waits until the address has completed more often than before and the browser page is
    // selected again.
    bool WaitForCompletion(const std::string& address, int before, int timeoutMs = 8000);

    std::string PageScript(const std::string& script);
    // The centre of the page's first element matching selector, on the screen.
    TPoint ElementOnScreen(const std::string& selector);
    // Whether classic scroll bars take room from the page. A page as short as the demo site's
    // would show none either way, so the probe makes the document taller than the view first.
    bool ScrollBarsShown();
    bool Maximized();
    // The form's client point under a point of the browser's client area.
    TPoint BrowserPointInForm(TPoint browserPoint) const;
    TColor FormPixel(TPoint formPoint) const;
    // The shown GTK windows of this process: the forms, popups and WebKit's own menus.
    static int ShownToplevels();
    static void ClickItem(TTBXToolbar* toolbar, TTBXCustomItem* item);

    TfrmMain* form = nullptr;
    TXWindow window = 0;
    TClock::time_point created;
    int messageBoxes = 0;

private:
    std::unique_ptr<TTempFolder> FFolder;
    std::unique_ptr<TDemoSite> FSite;
    std::thread FServer;
    std::mutex FLock;
    std::vector<TRequest> FRequests;
    std::vector<std::string> FCompleted;
    std::string FBase;
};
