// The main window's bars, rendered to PNG files for a look: in each theme, with visual styles
// off and on, once with the File menu open from the keyboard and once with a picture button
// hot under the pointer and its tooltip shown. The files go to the build tree
// (tbx_demo_<theme>_<styles>_<menu|hint>.png next to this test's executable).
#include <cairo.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/Colors.h"
#include "platform/styles/Themes.h"
#include "platform/windows/Application.h"
#include "tests/unit/toolbars/MainWindowForm.h"
#include "tests/unit/toolbars/ToolbarFixture.h"

namespace {

struct TDemoCase {
    const char* Theme;
    bool VisualStyles;
};

void PrintTo(const TDemoCase& c, std::ostream* os) {
    *os << c.Theme << (c.VisualStyles ? " styled" : " classic");
}

class TbxDemo : public MainWindowFixture, public ::testing::WithParamInterface<TDemoCase> {
protected:
    // What the screen shows of the form with the popups over it, as a PNG file.
    void SaveScreen(TCustomForm* form, const std::vector<TCustomForm*>& popups,
                    const std::string& what) {
        const TRect client = form->ClientRect();
        cairo_surface_t* shot =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, client.Width(), client.Height());
        cairo_t* cr = cairo_create(shot);
        cairo_set_source_surface(cr, display->Surface(form->SurfaceId()).Image.get(), 0, 0);
        cairo_paint(cr);
        const TPoint origin = form->ClientOrigin();
        for (TCustomForm* popup : popups) {
            const TRect bounds = display->Surface(popup->SurfaceId()).Bounds;
            cairo_set_source_surface(cr, display->Surface(popup->SurfaceId()).Image.get(),
                                     bounds.Left - origin.X, bounds.Top - origin.Y);
            cairo_paint(cr);
        }
        cairo_destroy(cr);
        const TDemoCase& c = GetParam();
        const std::string path = std::string(TBX_DEMO_DIR) + "/tbx_demo_" + c.Theme +
                                 (c.VisualStyles ? "_styled_" : "_classic_") + what + ".png";
        std::remove(path.c_str());
        EXPECT_EQ(cairo_surface_write_to_png(shot, path.c_str()), CAIRO_STATUS_SUCCESS) << path;
        cairo_surface_destroy(shot);
    }
};

TEST_P(TbxDemo, RendersTheMenuBarAndThePictureToolbar) {
    const TDemoCase& c = GetParam();
    TBXSetTheme(c.Theme);
    SetVisualStylesEnabled(c.VisualStyles);
    TMainWindowForm* form = Load();
    form->SetBounds(0, 0, 1012, 320);
    auto* il85 = form->Find<TPngImageList>("il85");
    const TColor colours[] = {RGB(40, 120, 230), RGB(40, 170, 70), RGB(240, 150, 30),
                              RGB(210, 40, 50), RGB(140, 60, 180)};
    for (TColor colour : colours) il85->AddPng("picture", *MakeDiscPng(85, colour));
    // As the main window does once it is built: idle pictures at full strength.
    TBXSetButtonFaceIsWhite(true);
    form->Show();
    Application->ProcessMessages();

    auto* menuBar = form->Find<TTBXToolbar>("tbxtlbr1");
    auto* pictures = form->Find<TTBXToolbar>("tbxtlbr2");
    EXPECT_EQ(menuBar->Parent()->Height(), 26);
    EXPECT_EQ(pictures->Parent()->Height(), 95);
    // The classic look fills the toolbars with their own colour right of their items.
    if (std::string(c.Theme) == "Default") {
        EXPECT_EQ(display->ReadPixel(form->SurfaceId(), form->ClientWidth() - 3, 60), 0xDC6E3Cu);
    }

    display->InjectKey(form->SurfaceId(), 'F', ssAlt);
    display->InjectKey(form->SurfaceId(), VK_DOWN);
    Application->ProcessMessages();
    ASSERT_EQ(menuBar->PopupCount(), 1);
    TTBXPopupWindow* popup = menuBar->Popups(0);
    EXPECT_EQ(popup->Selected(), form->Find<TTBXItem>("mi2Create"));
    SaveScreen(form, {popup}, "menu");
    menuBar->CancelMenu();

    const TRect second = pictures->ItemRect(pictures->Items()->Items(1));
    const TPoint p = form->ScreenToClient(pictures->ClientToScreen(
        Point((second.Left + second.Right) / 2, (second.Top + second.Bottom) / 2)));
    display->InjectMouseMove(form->SurfaceId(), p.X, p.Y);
    display->AdvanceTime(TBXHintPause);
    Application->ProcessMessages();
    ASSERT_TRUE(pictures->HintWindow() && pictures->HintWindow()->Visible());
    EXPECT_EQ(pictures->HintWindow()->Caption(), "Create");
    SaveScreen(form, {pictures->HintWindow()}, "hint");
}

INSTANTIATE_TEST_SUITE_P(Looks, TbxDemo,
                         ::testing::Values(TDemoCase{"Default", false}, TDemoCase{"Default", true},
                                           TDemoCase{"Aluminum", false},
                                           TDemoCase{"Aluminum", true}),
                         [](const auto& info) {
                             return std::string(info.param.Theme) +
                                    (info.param.VisualStyles ? "Styled" : "Classic");
                         });

} // namespace
