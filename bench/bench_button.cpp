// The themed push button on the headless display: one paint of a button with a glyph and a
// caption (Repaint: the draw request, painted off-screen and copied to the form's back buffer),
// on each painting path: the toolbar theme ("Aluminum"), the visual styles and the classic look.
#include <benchmark/benchmark.h>

#include <memory>

#include "controls/TBYButtons.h"
#include "controls/TBYControls.h"
#include "controls/TBYInfo.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/styles/ThemePaint.h"
#include "platform/styles/Themes.h"
#include "platform/toolbars/TBXThemes.h"
#include "platform/windows/Application.h"
#include "platform/windows/Forms.h"

namespace {

enum TPath { ToolbarTheme, VisualStyles, Classic };

struct TButtonForm {
    TForm* Form = nullptr;
    TTBYButton* Button = nullptr;

    explicit TButtonForm(TPath path) {
        delete Application;
        Application = new TApplication(nullptr);
        SetDisplay(std::make_unique<THeadlessDisplay>());
        Application->Initialize();
        RegisterThemedControlClasses();
        SetVisualStylesEnabled(path == VisualStyles);
        TBXSetTheme(path == ToolbarTheme ? "Aluminum" : "Default");
        UpdateThemeInfo(ThemeInfo);

        Form = new TForm(Application);
        Form->SetBounds(0, 0, 200, 80);
        auto* images = new TCustomImageList(Form);
        TBitmap glyph(16, 16);
        FillSolidRect(glyph.Canvas(), Rect(0, 0, 16, 16), clBlue);
        images->Add(glyph);
        Button = new TTBYButton(Form);
        Button->SetParent(Form);
        Button->SetBounds(10, 10, 90, 25);
        Button->SetCaption("&Open");
        Button->SetImages(images);
        Form->Show();
        Application->ProcessMessages();
    }
    ~TButtonForm() {
        delete Application;
        Application = new TApplication(nullptr);
        SetDisplay(nullptr);
        SetVisualStylesEnabled(false);
        TBXSetTheme("Default");
        UpdateThemeInfo(ThemeInfo);
    }
};

void BM_ButtonPaint(benchmark::State& state) {
    TButtonForm f(static_cast<TPath>(state.range(0)));
    for (auto _ : state) f.Button->Repaint();
}
BENCHMARK(BM_ButtonPaint)->ArgName("path")->Arg(ToolbarTheme)->Arg(VisualStyles)->Arg(Classic);

} // namespace

BENCHMARK_MAIN();
