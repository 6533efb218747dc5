// The themed panel on the headless display, on each painting path (toolbar theme "Aluminum",
// visual styles, classic): a paint of a captioned 400 x 240 panel with a lowered inner bevel,
// and one marquee frame of a 300 x 20 progress panel (the virtual clock moves on by 50 ms per
// frame, so every iteration draws).
#include <benchmark/benchmark.h>

#include <memory>

#include "controls/TBYControls.h"
#include "controls/TBYInfo.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/styles/Themes.h"
#include "platform/toolbars/TBXThemes.h"
#include "platform/windows/Application.h"
#include "platform/windows/Forms.h"

namespace {

enum TPath { ToolbarTheme, VisualStyles, Classic };

struct TPanelForm {
    THeadlessDisplay* Display = nullptr;
    TForm* Form = nullptr;
    TTBYPanel* Panel = nullptr;

    TPanelForm(int path, bool marquee) {
        delete Application;
        Application = new TApplication(nullptr);
        auto display = std::make_unique<THeadlessDisplay>();
        Display = display.get();
        SetDisplay(std::move(display));
        Application->Initialize();
        RegisterThemedControlClasses();
        SetVisualStylesEnabled(path == VisualStyles);
        TBXSetTheme(path == ToolbarTheme ? "Aluminum" : "Default");
        UpdateThemeInfo(ThemeInfo);

        Form = new TForm(Application);
        Form->SetBounds(0, 0, 420, 260);
        Panel = new TTBYPanel(Form);
        Panel->SetParent(Form);
        if (marquee) {
            Panel->SetBounds(8, 8, 300, 20);
            Panel->SetProgressMode(prHorizontal);
            Panel->SetProgressMax(-1);
        } else {
            Panel->SetBounds(8, 8, 400, 240);
            Panel->SetCaption("Connection settings");
            Panel->SetBevelInner(bvLowered);
        }
        Form->Show();
        Application->ProcessMessages();
    }
    ~TPanelForm() {
        delete Application;
        Application = new TApplication(nullptr);
        SetDisplay(nullptr);
        SetVisualStylesEnabled(false);
        TBXSetTheme("Default");
        UpdateThemeInfo(ThemeInfo);
    }
};

void BM_PanelPaint(benchmark::State& state) {
    TPanelForm f(static_cast<int>(state.range(0)), false);
    for (auto _ : state) f.Panel->Repaint();
}
BENCHMARK(BM_PanelPaint)->ArgName("path")->Arg(ToolbarTheme)->Arg(VisualStyles)->Arg(Classic);

void BM_MarqueeFrame(benchmark::State& state) {
    TPanelForm f(static_cast<int>(state.range(0)), true);
    int pos = 0;
    for (auto _ : state) {
        f.Display->AdvanceTime(50);
        f.Panel->SetProgressPos(++pos);
    }
}
BENCHMARK(BM_MarqueeFrame)->ArgName("path")->Arg(ToolbarTheme)->Arg(VisualStyles)->Arg(Classic);

} // namespace

BENCHMARK_MAIN();
