// A form of panels rendered to PNG files for a look, on each painting path: captions, bevels,
// a disabled panel, a nested dock background, and progress panels lying, standing and as a
// marquee. The files go to the build tree (panel_demo_<path>.png next to this test's
// executable).
#include <string>

#include "platform/stock/StdCtrls.h"
#include "tests/unit/controls_panel/PanelTestKit.h"

namespace {

class PanelDemo : public PanelFixture, public ::testing::WithParamInterface<TPaintPath> {};

TEST_P(PanelDemo, RendersPanelsAndProgressIndicators) {
    const TPaintPath path = GetParam();
    UsePath(path, "Aluminum");
    ASSERT_EQ(ThemeInfo.NativeStyle, path != TPaintPath::ToolbarTheme);
    form->SetBounds(0, 0, 528, 330);
    form->SetColor(clBtnFace);

    TTBYPanel* options = AddPanel(Rect(8, 8, 248, 128));
    options->SetCaption("Options");
    options->SetBevelInner(bvLowered);
    auto* label = new TLabel(form);
    label->SetCaption("A raised and a lowered bevel.");
    label->SetTransparent(true);
    label->SetParent(options);
    label->SetAlign(alClient);

    TTBYPanel* disabled = AddPanel(Rect(256, 8, 512, 128));
    disabled->SetCaption("Disabled group");
    auto* inside = new TLabel(form);
    inside->SetCaption("Its caption is embossed.");
    inside->SetTransparent(true);
    inside->SetParent(disabled);
    inside->SetBounds(12, 30, 200, 16);
    disabled->SetEnabled(false);

    TTBYPanel* dock = AddPanel(Rect(8, 136, 248, 292));
    dock->SetCaption("Dock background");
    dock->SetUseDockBackground(true);
    TTBYPanel* nested = AddPanel(Rect(16, 28, 224, 140), dock);
    nested->SetCaption("Nested, following");
    nested->SetBevelOuter(bvLowered);

    TTBYPanel* bar = AddPanel(Rect(256, 140, 512, 164));
    bar->SetProgressMode(prHorizontal);
    bar->SetProgressMax(100);
    bar->SetProgressPos(62);
    TTBYPanel* marquee = AddPanel(Rect(256, 172, 488, 196));
    marquee->SetProgressMode(prHorizontal);
    marquee->SetProgressMax(-1);
    TTBYPanel* standing = AddPanel(Rect(492, 172, 512, 292));
    standing->SetProgressMode(prVertical);
    standing->SetProgressMax(10);
    standing->SetProgressPos(7);
    TTBYPanel* solid = AddPanel(Rect(256, 204, 484, 292));
    solid->SetCaption("Solid: no caption shown");
    solid->SetColor(RGB(255, 248, 220));
    solid->SetSolidBackground(true);

    ShowAndPaint();
    // The marquee moves on by four frames, as a program that changes its position would.
    for (int i = 1; i <= 4; ++i) {
        display->AdvanceTime(50);
        marquee->SetProgressPos(i);
    }
    Run();
    // On the toolbar-theme path the nested panel has taken over its parent's dock setting.
    EXPECT_EQ(nested->UseDockBackground(), path == TPaintPath::ToolbarTheme);
    SaveDemoPicture(*display, *form,
                    std::string(PANEL_DEMO_DIR) + "/panel_demo_" + PathName(path) + ".png");
}

INSTANTIATE_TEST_SUITE_P(, PanelDemo, EveryPaintPath(), PaintPathTestName);

} // namespace
