// The tab control on the headless display, in the classic look the program paints in: one
// strip pass (lay out, compose and copy) with 5, 50 and 500 pages; a hover move across ten tabs
// (each move repaints at most the old and the new hot tab, the active tab and the strip
// buttons); and a full paint of a 1004 x 630 control with its active page.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "controls/TBYControls.h"
#include "controls/TBYInfo.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/styles/Themes.h"
#include "platform/toolbars/TBXThemes.h"
#include "platform/windows/Application.h"
#include "platform/windows/Forms.h"

namespace {

struct TTabsForm {
    THeadlessDisplay* Display = nullptr;
    TForm* Form = nullptr;
    TTBYTabControl* Tabs = nullptr;

    explicit TTabsForm(int pages) {
        delete Application;
        Application = new TApplication(nullptr);
        auto display = std::make_unique<THeadlessDisplay>();
        Display = display.get();
        SetDisplay(std::move(display));
        Application->Initialize();
        RegisterThemedControlClasses();
        SetVisualStylesEnabled(false);
        TBXSetTheme("Default");
        UpdateThemeInfo(ThemeInfo);

        Form = new TForm(Application);
        Form->SetBounds(0, 0, 1012, 660);
        Tabs = new TTBYTabControl(Form);
        Tabs->SetParent(Form);
        Tabs->SetBounds(0, 0, 1004, 630);
        Tabs->SetShowCloseButton(true);
        for (int i = 0; i < pages; ++i) {
            auto* page = new TTBYTabSheet(Form);
            page->SetTabCaption("Page " + std::to_string(i + 1));
            page->SetTabControl(Tabs);
        }
        Tabs->SetActiveTabIndex(0);
        Form->Show();
        Application->ProcessMessages();
    }
    ~TTabsForm() {
        delete Application;
        Application = new TApplication(nullptr);
        SetDisplay(nullptr);
    }
};

void BM_DrawTabs(benchmark::State& state) {
    TTabsForm f(static_cast<int>(state.range(0)));
    for (auto _ : state) f.Tabs->DrawTabs();
}
BENCHMARK(BM_DrawTabs)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_HoverAcrossTenTabs(benchmark::State& state) {
    TTabsForm f(12);
    const TSurfaceId surface = f.Form->SurfaceId();
    int centres[10];
    for (int i = 0; i < 10; ++i) {
        const TRect r = f.Tabs->GetTabRect(f.Tabs->Sheets()[i]);
        centres[i] = (r.Left + r.Right) / 2;
    }
    for (auto _ : state) {
        for (int x : centres) f.Display->InjectMouseMove(surface, x, 10);
        // Back below the strip, so the next round starts from no hot tab.
        f.Display->InjectMouseMove(surface, 500, 300);
        Application->ProcessMessages();
    }
}
BENCHMARK(BM_HoverAcrossTenTabs)->Unit(benchmark::kMicrosecond);

void BM_FullPaint(benchmark::State& state) {
    TTabsForm f(5);
    for (auto _ : state) f.Tabs->Repaint();
}
BENCHMARK(BM_FullPaint)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
