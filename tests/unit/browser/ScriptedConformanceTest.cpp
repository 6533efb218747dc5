// The conformance suite run with the scripted engine on the headless display: the page set
// becomes in-memory pages, the virtual clock stands in for time and the engine's test calls
// act as the user.
#include <memory>

#include "platform/browser/scripted/ScriptedEngine.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/windows/Application.h"
#include "platform/windows/Timers.h"
#include "tests/conformance/BrowserConformance.h"

namespace {

class TScriptedConformanceDriver : public TBrowserConformanceDriver {
public:
    void SetUp() override {
        auto owned = std::make_unique<THeadlessDisplay>();
        FDisplay = owned.get();
        SetDisplay(std::move(owned));
        delete Application;
        Application = new TApplication(nullptr);
        Application->Initialize();
        FSite = std::make_shared<TScriptedSite>();
        for (const TConformancePage& page : ConformancePages())
            FSite->AddPage(Address(page.Path), ScriptedPage(page));
    }

    void TearDown() override {
        delete Application;
        Application = new TApplication(nullptr);
        SetDisplay(nullptr);
    }

    TBrowserEngineFactory EngineFactory() override { return TScriptedEngine::Factory(FSite); }

    std::string Address(const std::string& path) const override {
        return "http://conformance.test" + path;
    }
    std::string UnreachableAddress() const override { return "http://127.0.0.1:9/"; }

    // One round of the loop at a time with the clock moving on after each, so that an engine
    // that keeps posting work (a navigation loop) runs out of time instead of holding the loop
    // for ever. The ticker keeps a wait from being endless when nothing else is due.
    bool RunUntil(const std::function<bool()>& done, std::uint32_t timeoutMs) override {
        const HWND ticker = AllocateHWnd([](TMessage&) {});
        SetTimer(ticker, 1, 10);
        const std::uint32_t start = FDisplay->TickCount();
        bool ok = false;
        while (!(ok = done()) && FDisplay->TickCount() - start < timeoutMs) {
            Application->HandleMessage();
            FDisplay->AdvanceTime(1);
        }
        KillTimer(ticker, 1);
        DeallocateHWnd(ticker);
        return ok;
    }

    void SubmitForm(TEmbeddedWB& browser, const std::string& formId) override {
        Engine(browser).SubmitForm(formId);
    }
    bool RightClickShowsMenu(TEmbeddedWB& browser, TPoint point) override {
        return Engine(browser).RequestContextMenu(browser.ClientToScreen(point));
    }
    void PressKey(TEmbeddedWB& browser, int key, TShiftState shift) override {
        Engine(browser).PressKey(key, shift);
    }
    std::vector<int> KeysSeenByPage(TEmbeddedWB& browser) override {
        return Engine(browser).KeysSeen();
    }
    bool ScrollBarsShown(TEmbeddedWB& browser) override {
        return Engine(browser).ScrollBarsShown();
    }
    int MessageBoxCount() override { return static_cast<int>(FDisplay->MessageBoxes().size()); }

private:
    static TScriptedEngine& Engine(TEmbeddedWB& browser) {
        return dynamic_cast<TScriptedEngine&>(*browser.Engine());
    }

    // What the page's description says, as the scripted engine models it.
    TScriptedPage ScriptedPage(const TConformancePage& page) const {
        TScriptedPage p;
        switch (page.Kind) {
        case TConformanceKind::Svg:
            p.Html = false;
            break;
        case TConformanceKind::Css:
            // A style sheet shown as a page is an HTML document without style sheets.
            break;
        case TConformanceKind::Redirect:
            p.RedirectTo = Address(page.RedirectTo);
            break;
        case TConformanceKind::Html:
            for (const int rules : page.StyleSheets) {
                TScriptedStyleSheet sheet;
                for (int i = 0; i < rules; ++i)
                    sheet.Rules.push_back({".r" + std::to_string(i), "color: red"});
                p.StyleSheets.push_back(sheet);
            }
            if (page.CrossOriginSheet) {
                TScriptedStyleSheet locked;
                locked.Rules = {{"p", "color: green"}};
                locked.Locked = true;
                p.StyleSheets.push_back(locked);
            }
            p.HasBody = !page.RemoveBody;
            for (const std::string& frame : page.Frames) p.Frames.push_back(Address(frame));
            for (const TConformanceForm& form : page.Forms) {
                TScriptedForm f;
                f.Id = form.Id;
                f.Method = form.Method;
                f.Action = form.Action;
                for (const TConformanceField& field : form.Fields)
                    f.Fields.emplace_back(field.Name, field.Value);
                p.Forms.push_back(f);
            }
            if (const auto& error = page.ScriptError)
                p.ScriptErrors.push_back({error->Line, error->Column, 0,
                                          "ReferenceError: Can't find variable: " + error->Name,
                                          ""});
            break;
        }
        return p;
    }

    THeadlessDisplay* FDisplay = nullptr;
    std::shared_ptr<TScriptedSite> FSite;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Scripted, BrowserConformance,
                         ::testing::Values(TConformanceEngine{
                             "scripted",
                             [] { return std::make_unique<TScriptedConformanceDriver>(); }}),
                         ConformanceEngineName);
