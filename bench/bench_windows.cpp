// A full paint of a main-window-sized form (client area 1004 x 770) with a few dozen panels
// and labels, without a display.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/stock/StdCtrls.h"
#include "platform/windows/ExtCtrls.h"
#include "platform/windows/Forms.h"

namespace {

// Each control takes the form as owner, while SetParent alone decides which surface it sits on, so
// labels nest three levels below the form.
std::unique_ptr<TForm> BuildForm() {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 1004, 770);
    auto* top = new TPanel(form.get());
    top->SetHeight(121);
    top->SetAlign(alTop);
    top->SetCaption("Toolbar");
    top->SetParent(form.get());
    auto* client = new TPanel(form.get());
    client->SetAlign(alClient);
    client->SetBevelOuter(bvLowered);
    client->SetParent(form.get());
    // Six rows of six captioned panels, each with a label.
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 6; ++column) {
            auto* panel = new TPanel(form.get());
            // Cells step by 165 x 105 around 155 x 95 panels, leaving gaps of 10. The last one
            // spans 835 to 990 and 535 to 630, inside the 1004 width and the 649 rows left under
            // the toolbar.
            panel->SetBounds(10 + column * 165, 10 + row * 105, 155, 95);
            panel->SetBevelInner(bvLowered);
            panel->SetBorderWidth(2);
            panel->SetCaption("Panel " + std::to_string(row * 6 + column));
            panel->SetParent(client);
            auto* label = new TLabel(form.get());
            label->SetLeft(8);
            label->SetTop(8);
            label->SetCaption("Label " + std::to_string(row * 6 + column));
            label->SetParent(panel);
        }
    }
    form->Show();
    // Runs before the timed loop, so what the first showing needs is not measured.
    PaintInvalidWindows();
    return form;
}

void BM_FullFormPaint(benchmark::State& state) {
    std::unique_ptr<TForm> form = BuildForm();
    for (auto _ : state) {
        // RDW_UPDATENOW paints before the call returns, which puts the work inside the timed
        // iteration; RDW_ALLCHILDREN brings in the nested panels.
        RedrawWindow(form->Handle(), nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        benchmark::DoNotOptimize(form->BackBuffer());
    }
}
BENCHMARK(BM_FullFormPaint)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
