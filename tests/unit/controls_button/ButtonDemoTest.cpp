// A form of push buttons rendered to PNG files for a look, on each painting path: a plain
// button, buttons with a glyph left of and above the caption, the default button, one held
// down by the mouse, a disabled one with a glyph, and one on a panel with the dock background.
// The files go to the build tree (button_demo_<path>.png next to this test's executable).
#include <string>

#include "platform/styles/Themes.h"
#include "tests/unit/controls_button/ButtonFixture.h"

namespace {

class ButtonDemo : public ButtonFixture, public ::testing::WithParamInterface<TPaintPath> {};

TEST_P(ButtonDemo, RendersPlainGlyphDefaultPressedDisabledAndDockedButtons) {
    const TPaintPath path = GetParam();
    UsePath(path, "Aluminum");
    ASSERT_EQ(ThemeInfo.NativeStyle, path != TPaintPath::ToolbarTheme);
    form->SetBounds(0, 0, 420, 170);
    form->SetColor(clBtnFace);
    TPngImageList* glyphs = MakeDiscImages(form, 2);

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

    SaveDemoPicture(*display, *form,
                    std::string(BUTTON_DEMO_DIR) + "/button_demo_" + PathName(path) + ".png");
    display->InjectMouseUp(form->SurfaceId(), 40, 80);
}

INSTANTIATE_TEST_SUITE_P(Paths, ButtonDemo, EveryPaintPath(), PaintPathTestName);

} // namespace
