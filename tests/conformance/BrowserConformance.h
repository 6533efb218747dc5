// The browser component's conformance suite: one set of tests of TEmbeddedWB's behaviour that
// every engine passes. A run names its engine with a driver, which sets up the display and the
// application, makes the engine, serves the pages of ConformancePages.h and acts as the user
// or the page where the component has no call for it. Instantiate it once per engine:
//
//   INSTANTIATE_TEST_SUITE_P(Scripted, BrowserConformance,
//                            ::testing::Values(TConformanceEngine{"scripted", MakeDriver}),
//                            ConformanceEngineName);
//
// and link the target kestavo_browser_conformance (an object library, so that the suite's
// tests are linked in).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/browser/EmbeddedWB.h"
#include "platform/windows/Forms.h"
#include "tests/conformance/ConformancePages.h"

class TBrowserConformanceDriver {
public:
    virtual ~TBrowserConformanceDriver() = default;

    // The display and the application: made before the suite's form, freed after it.
    virtual void SetUp() = 0;
    virtual void TearDown() = 0;
    virtual TBrowserEngineFactory EngineFactory() = 0;

    // The address of a page of the set (a path of ConformancePages, or one the set lacks, which
    // the server answers with 404), and one that cannot load at all (a closed port).
    virtual std::string Address(const std::string& path) const = 0;
    virtual std::string UnreachableAddress() const = 0;

    // Runs the message loop until done() holds or timeoutMs passed on the display's clock;
    // false on the timeout.
    virtual bool RunUntil(const std::function<bool()>& done, std::uint32_t timeoutMs) = 0;

    // The page and the user.
    virtual void SubmitForm(TEmbeddedWB& browser, const std::string& formId) = 0;
    // A right click at a point of the browser's client area; true when the page's own menu
    // showed (and was closed again).
    virtual bool RightClickShowsMenu(TEmbeddedWB& browser, TPoint point) = 0;
    // A key press aimed at the page (key: 'A'..'Z', shift: ss* bits).
    virtual void PressKey(TEmbeddedWB& browser, int key, TShiftState shift) = 0;
    // The key codes the page received, in order.
    virtual std::vector<int> KeysSeenByPage(TEmbeddedWB& browser) = 0;
    virtual bool ScrollBarsShown(TEmbeddedWB& browser) = 0;
    // Message boxes shown since the driver was set up.
    virtual int MessageBoxCount() = 0;
};

struct TConformanceEngine {
    std::string Name;
    std::function<std::unique_ptr<TBrowserConformanceDriver>()> MakeDriver;
};

inline void PrintTo(const TConformanceEngine& engine, std::ostream* os) {
    *os << engine.Name;
}
inline std::string ConformanceEngineName(const ::testing::TestParamInfo<TConformanceEngine>& info) {
    return info.param.Name;
}

// A navigation as the handler saw it.
struct TSeenNavigation {
    std::string URL;
    TVariant Flags;
    TVariant TargetFrameName;
    TVariant PostData;
    TVariant Headers;
    IDispatch* pDisp = nullptr;
};

class BrowserConformance : public ::testing::TestWithParam<TConformanceEngine> {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Address(const std::string& path) const { return driver->Address(path); }
    // Runs until a completion for url is reported after the ones seen so far.
    bool WaitForCompletion(const std::string& url);
    // Navigates to a page of the set and waits for its completion.
    bool Load(const std::string& path);
    int CompletionsOf(const std::string& url) const;
    // The top-level document's interfaces; fail the test when one is missing.
    TComPtr<IHTMLDocument2> HtmlDocument();
    TComPtr<IHTMLStyleSheetsCollection> StyleSheets();
    TComPtr<IHTMLStyleSheet> StyleSheet(int index);

    static constexpr std::uint32_t Timeout = 15000;

    std::unique_ptr<TBrowserConformanceDriver> driver;
    std::unique_ptr<TForm> form;
    TEmbeddedWB* browser = nullptr;

    std::vector<TSeenNavigation> navigations;
    std::vector<std::string> completions;
    // "nav <url>" and "done <url>" in the order they were reported.
    std::vector<std::string> sequence;
    // A test's own rule, run by the before-navigation handler after it logged the navigation.
    std::function<void(TVariant& URL, bool& Cancel)> rule;
};
