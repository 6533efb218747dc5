// A tab control of eight pages rendered to PNG files for a look, on each painting path: captions
// of different lengths, one hidden tab, pictures from an image list, the close button shown and
// the strip scrolled by one page. The files go to the build tree (tabs_demo_<path>.png next to
// this test's executable).
#include <string>
#include <vector>

#include "platform/stock/StdCtrls.h"
#include "tests/unit/controls_paint/PaintFixture.h"

namespace {

class TabsDemo : public PaintFixture, public ::testing::WithParamInterface<TPaintPath> {};

TEST_P(TabsDemo, RendersEightPagesScrolledWithImagesAndTheCloseButton) {
    const TPaintPath path = GetParam();
    UsePath(path, "Aluminum");
    ASSERT_EQ(ThemeInfo.NativeStyle, path != TPaintPath::ToolbarTheme);
    form->SetBounds(0, 0, 560, 240);
    tabs->SetBounds(8, 8, 544, 224);
    tabs->SetFixedTabWidth(false);
    tabs->SetMinTabWidth(20);
    tabs->SetBevelOuter(bvRaised);
    tabs->SetBevelInner(bvNone);
    tabs->SetImages(MakeDiscImages(form, 3));
    tabs->SetShowCloseButton(true);

    const char* captions[] = {"Start",     "Gallery", "A rather long caption",    "Hidden",
                              "Downloads", "Help",    "Preferences and settings", "About"};
    std::vector<TTBYTabSheet*> pages;
    for (int i = 0; i < 8; ++i) {
        TTBYTabSheet* page = AddPage(captions[i], tabs);
        page->SetImageIndex(i % 4 == 3 ? -1 : i % 3);
        auto* label = new TLabel(form);
        label->SetCaption(std::string("This is the page \"") + captions[i] + "\".");
        label->SetTransparent(true);
        label->SetBounds(16, 16, 300, 16);
        label->SetParent(page);
        pages.push_back(page);
    }
    pages[3]->SetTabVisible(false);
    tabs->SetActiveTab(pages[2]);
    tabs->SetFirstTab(pages[1]);
    ShowAndPaint();
    // A move over the tab after the active one shows the hover look too.
    const TRect hot = tabs->GetTabRect(pages[4]);
    display->InjectMouseMove(form->SurfaceId(), 8 + (hot.Left + hot.Right) / 2, 8 + 10);
    Run();

    EXPECT_EQ(tabs->FirstTab(), pages[1]);
    EXPECT_TRUE(tabs->ButtonLeft().Visible);
    EXPECT_TRUE(tabs->ButtonLeft().Enabled);
    EXPECT_TRUE(tabs->ButtonRight().Enabled);
    EXPECT_TRUE(tabs->ButtonClose().Enabled);
    EXPECT_TRUE(pages[2]->TabShowing());
    EXPECT_FALSE(pages[3]->TabShowing());
    EXPECT_EQ(tabs->HotTab(), pages[4]);
    EXPECT_NE(tabs->ActiveRight(), 0);

    SaveDemoPicture(*display, *form,
                    std::string(TABS_DEMO_DIR) + "/tabs_demo_" + PathName(path) + ".png");
}

INSTANTIATE_TEST_SUITE_P(PaintPaths, TabsDemo, EveryPaintPath(), PaintPathTestName);

} // namespace
