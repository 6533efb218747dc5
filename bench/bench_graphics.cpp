// Canvas costs that a window paint pays: a long word-wrapped text, and a full-window pass of
// fills and one-pixel lines at the main window's client size.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/graphics/Graphics.h"

namespace {

// Measures three canvas costs: drawing wrapped text, measuring the same text without drawing it,
// and filling a window-sized bitmap crossed by lines. ThousandLines supplies the text for the
// first two, with a line break between lines but none after the last, so no empty line is added.
// Each benchmark builds its text, bitmap and canvas before its loop, so only the canvas calls are
// timed.
std::string ThousandLines() {
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        text += "Line " + std::to_string(i) +
                ": turns photographs of objects into presentations that turn all the way round";
        if (i < 999) text += '\n';
    }
    return text;
}

void BM_DrawTextWordBreak(benchmark::State& state) {
    const std::string text = ThousandLines();
    TBitmap bitmap(400, 770);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetStyle(bsClear);
    int height = 0;
    for (auto _ : state) {
        // Set anew in each pass, since DrawText takes the rectangle as a variable it may change.
        TRect r = Rect(0, 0, 400, 770);
        height = canvas.DrawText(text, r, DT_WORDBREAK | DT_NOPREFIX);
        benchmark::DoNotOptimize(height);
    }
    // Whole-number division of the drawn height by the height of one line gives the number of
    // lines after wrapping.
    state.counters["lines"] = height / canvas.TextHeight("Ag");
}
BENCHMARK(BM_DrawTextWordBreak)->Unit(benchmark::kMillisecond);

void BM_DrawTextCalcRect(benchmark::State& state) {
    const std::string text = ThousandLines();
    TCanvas canvas;
    for (auto _ : state) {
        TRect r = Rect(0, 0, 400, 0);
        // DT_CALCRECT only measures, so this canvas needs no bitmap behind it and the rectangle
        // may start with no height.
        benchmark::DoNotOptimize(canvas.DrawText(text, r, DT_WORDBREAK | DT_CALCRECT));
    }
}
BENCHMARK(BM_DrawTextCalcRect)->Unit(benchmark::kMillisecond);

void BM_FillAndLinesFullWindow(benchmark::State& state) {
    constexpr int width = 1004, height = 770;
    TBitmap bitmap(width, height);
    TCanvas& canvas = bitmap.Canvas();
    for (auto _ : state) {
        canvas.Brush().SetColor(clBtnFace);
        canvas.FillRect(Rect(0, 0, width, height));
        canvas.Pen().SetColor(clBtnShadow);
        // Steps of 10 give 77 horizontal lines, from y = 0 to 760, and the next loop gives 101
        // vertical ones, from x = 0 to 1000.
        for (int y = 0; y < height; y += 10) {
            canvas.MoveTo(0, y);
            canvas.LineTo(width, y);
        }
        canvas.Pen().SetColor(clBtnHighlight);
        for (int x = 0; x < width; x += 10) {
            canvas.MoveTo(x, 0);
            canvas.LineTo(x, height);
        }
        canvas.Pen().SetColor(cl3DDkShadow);
        canvas.MoveTo(0, 0);
        canvas.LineTo(width, height);
        canvas.MoveTo(width, 0);
        canvas.LineTo(0, height);
        benchmark::ClobberMemory();
    }
    // Counts pixels, 773080 per pass. The iteration count comes first, so the product is worked
    // out in 64 bits.
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_FillAndLinesFullWindow)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
