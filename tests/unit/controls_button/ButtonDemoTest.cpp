// A form of push buttons rendered to PNG files for a look, on each painting path: a plain
// button, buttons with a glyph left of and above the caption, the default button, one held
// down by the mouse, a disabled one with a glyph, and one on a panel with the dock background.
// The files go to the build tree (button_demo_<path>.png next to this test's executable).
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/graphics/ImageList.h"
#include "platform/styles/Themes.h"
#include "tests/unit/controls_button/ButtonFixture.h"

namespace {

TPngImageList* MakeGlyphs(TComponent* owner) {
    auto* images = new TPngImageList(owner);
    const double colours[][3] = {{0.15, 0.45, 0.9}, {0.15, 0.65, 0.3}};
    for (const auto& c : colours) {
        cairo_surface_t* disc = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
        cairo_t* cr = cairo_create(disc);
        cairo_arc(cr, 8, 8, 6.5, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, c[0], c[1], c[2]);
        cairo_fill(cr);
        cairo_destroy(cr);
        images->Add(disc);
        cairo_surface_destroy(disc);
    }
    return images;
}

class ButtonDemo : public ButtonFixture, public ::testing::WithParamInterface<TPaintPath> {};

TEST_P(ButtonDemo, RendersPlainGlyphDefaultPressedDisabledAndDockedButtons) {
    const TPaintPath path = GetParam();
    UsePath(path, "Aluminum");
    ASSERT_EQ(ThemeInfo.NativeStyle, path != TPaintPath::ToolbarTheme);
    form->SetBounds(0, 0, 420, 170);
    form->SetColor(clBtnFace);
    TPngImageList* glyphs = MakeGlyphs(form);

    TTestButton* plain = AddButton("Plain", Bounds(10, 10, 75, 25));
    TTestButton* open = AddButton("&Open", Bounds(95, 10, 90, 25));
    open->SetImages(glyphs);
    TTestButton* top = AddButton("Above", Bounds(195, 10, 80, 50));
    top->SetImages(glyphs);
    top->SetImageIndex(1);
    top->SetLayout(blGlyphTop);
    TTestButton* ok = AddButton("Default", Bounds(285, 10, 75, 25));
    ok->SetDefault(true);
    TTestButton* pressed = AddButton("Pressed", Bounds(10, 70, 75, 25));
    TTestButton* disabled = AddButton("Disabled", Bounds(95, 70, 90, 25));
    disabled->SetImages(glyphs);
    disabled->SetEnabled(false);

    auto* panel = new TTBYPanel(form);
    panel->SetParent(form);
    panel->SetBounds(195, 70, 215, 90);
    panel->SetParentDockBackground(false);
    panel->SetUseDockBackground(true);
    TTestButton* docked = AddButton("On a panel", Bounds(10, 10, 110, 25), panel);
    docked->SetImages(glyphs);
    docked->SetImageIndex(1);

    ShowAndPaint();
    // The focus lies on a control that is no button, so the default button looks the part.
    panel->SetFocus();
    Run();
    EXPECT_TRUE(ok->DefaultLook());
    EXPECT_FALSE(plain->DefaultLook());
    // The press moves the focus to the pressed button, which then is the one Enter clicks;
    // for the picture the default button gets its look back.
    display->InjectMouseDown(form->SurfaceId(), 40, 80);
    EXPECT_TRUE(pressed->DefaultLook());
    EXPECT_FALSE(ok->DefaultLook());
    ok->SetDefaultLook(true);
    Run();

    ASSERT_FALSE(pressed->DrawStates.empty());
    EXPECT_NE(pressed->DrawStates.back() & ODS_SELECTED, 0u);
    EXPECT_NE(disabled->DrawStates.back() & ODS_DISABLED, 0u);
    for (TTestButton* b : {plain, open, top, ok, pressed, disabled, docked})
        EXPECT_FALSE(b->DrawStates.empty()) << b->Caption();

    const std::string file =
        std::string(BUTTON_DEMO_DIR) + "/button_demo_" + PathName(path) + ".png";
    std::remove(file.c_str());
    display->SavePng(form->SurfaceId(), file);
    std::FILE* written = std::fopen(file.c_str(), "rb");
    EXPECT_NE(written, nullptr) << file;
    if (written) std::fclose(written);
    display->InjectMouseUp(form->SurfaceId(), 40, 80);
}

INSTANTIATE_TEST_SUITE_P(Paths, ButtonDemo,
                         ::testing::Values(TPaintPath::ToolbarTheme, TPaintPath::VisualStyles,
                                           TPaintPath::Classic),
                         [](const auto& info) { return PathName(info.param); });

} // namespace
