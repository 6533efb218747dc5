// Painting a picture toolbar's five 85 x 85 buttons through the current toolbar theme: the
// toolbar's background, then each button's face and picture, as a toolbar paints itself.
#include <benchmark/benchmark.h>

#include "platform/graphics/ImageList.h"
#include "platform/styles/Themes.h"
#include "platform/toolbars/TBXThemes.h"

namespace {

// Times a toolbar's painting by calling the theme directly, with no window or display involved.
// TToolbarScene holds the pictures and an off-screen bitmap, and its Paint sends both through
// whichever theme is current. BM_PaintPictureToolbar therefore picks the theme and visual styles
// first, then builds the scene and paints it repeatedly, and finally puts both settings back.
constexpr int ImageSize = 85;
constexpr int ButtonCount = 5;

struct TToolbarScene {
    TToolbarScene() {
        images.SetWidth(ImageSize);
        images.SetHeight(ImageSize);
        for (int i = 0; i < ButtonCount; ++i) {
            TBitmap picture(ImageSize, ImageSize);
            TCanvas& c = picture.Canvas();
            c.Brush().SetColor(clWhite);
            c.FillRect(Rect(0, 0, ImageSize, ImageSize));
            // Gives each picture its own colour, from (0, 120, 220) to (160, 120, 100). The
            // formula stays within 0 to 255 for up to seven buttons.
            c.Brush().SetColor(RGB(40 * i, 120, 220 - 30 * i));
            c.FillRect(Rect(8, 8, ImageSize - 8, ImageSize - 8));
            images.Add(picture);
        }
    }

    // One paint of the toolbar; hot: the second button is under the mouse.
    void Paint(bool hot) {
        TTBXTheme* theme = CurrentTheme();
        TCanvas& canvas = toolbar.Canvas();
        const TRect client = Rect(0, 0, toolbar.Width(), toolbar.Height());
        theme->PaintBackground(canvas, client, client, client,
                               theme->GetViewColor(TVT_NORMALTOOLBAR), false, TVT_NORMALTOOLBAR);
        const int margin = theme->GetIntegerMetric(TMI_ITEMMARGIN);
        // The margin comes from the theme, so the button size can differ between themes: a margin
        // of 3 makes 91 pixels.
        const int size = ImageSize + 2 * margin;
        for (int i = 0; i < ButtonCount; ++i) {
            TTBXItemInfo info;
            info.ViewType = TVT_NORMALTOOLBAR;
            info.ItemOptions = IO_TOOLBARSTYLE | IO_APPACTIVE;
            info.Enabled = true;
            if (hot && i == 1) info.HoverKind = hkMouseHover;
            // Buttons stand side by side after a 2-pixel edge; at size 91 the second one starts at
            // x = 93.
            const TRect button = Bounds(2 + i * size, 2, size, size);
            theme->PaintButton(canvas, button, info);
            // Shrinking by the margin brings the button back to the exact 85 x 85 of its picture.
            theme->PaintImage(canvas, InflateRect(button, -margin, -margin), info, &images, i);
        }
    }

    TPngImageList images{nullptr};
    // Room for five buttons with a margin of 3 and a 2-pixel edge all round: 459 x 95 pixels. A
    // theme with a wider margin would paint past the right and bottom edges.
    TBitmap toolbar{2 + ButtonCount * (ImageSize + 6) + 2, ImageSize + 10};
};

// Arguments: theme (0 Default, 1 Aluminum), visual styles, idle pictures faded, a hot button.
void BM_PaintPictureToolbar(benchmark::State& state) {
    TBXSetTheme(state.range(0) ? "Aluminum" : "Default");
    SetVisualStylesEnabled(state.range(1) != 0);
    TToolbarScene scene;
    const bool faded = state.range(2) != 0;
    const bool hot = state.range(3) != 0;
    for (auto _ : state) {
        // The switch is the reverse of the argument: faded pictures mean that the button face is
        // not treated as white.
        TBXSetButtonFaceIsWhite(!faded);
        scene.Paint(hot);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * ButtonCount);
    // The theme and the visual styles are global, so they are reset for whatever runs next.
    SetVisualStylesEnabled(false);
    TBXSetTheme("Default");
}

BENCHMARK(BM_PaintPictureToolbar)
    ->ArgNames({"aluminum", "styles", "faded", "hot"})
    ->Args({0, 0, 0, 0})
    ->Args({0, 0, 1, 0})
    ->Args({0, 0, 0, 1})
    ->Args({0, 1, 0, 1})
    ->Args({1, 0, 0, 0})
    ->Args({1, 0, 1, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
