// The status bar: its place at the bottom of the form and the size grip in its corner, which
// sizes the form.
#include <gtest/gtest.h>

#include "platform/stock/ComCtrls.h"
#include "tests/unit/stock/StockTestKit.h"

namespace {

class StatusBarTest : public StockFixture {
protected:
    void SetUp() override {
        StockFixture::SetUp();
        bar = new TStatusBar(form.get());
        bar->SetParent(form.get());
    }

    // The colour the grip gives the pixel d diagonals out from the bar's corner pixel and k
    // pixels up that diagonal.
    static TColor GripColor(int d) {
        if (d >= TStatusBar::GripSize || d % 4 == 0) return ColorToRGB(clBtnFace);
        return ColorToRGB(d % 4 == 3 ? clBtnHighlight : clBtnShadow);
    }

    // Every pixel of the bar's bottom-right corner (a square a pixel larger than the grip)
    // against the grip's pattern, or against the plain face when the grip does not show.
    void ExpectCorner(bool grip) {
        Paint();
        const TPoint origin = form->ScreenToClient(bar->ClientToScreen(Point(0, 0)));
        const TRect bounds = Bounds(origin.X, origin.Y, bar->Width(), bar->Height());
        for (int dy = 0; dy <= TStatusBar::GripSize; ++dy)
            for (int dx = 0; dx <= TStatusBar::GripSize; ++dx) {
                const TColor expected = grip ? GripColor(dx + dy) : ColorToRGB(clBtnFace);
                ASSERT_EQ(Pixel(bounds.Right - 1 - dx, bounds.Bottom - 1 - dy), expected)
                    << "dx " << dx << " dy " << dy;
            }
    }

    TStatusBar* bar = nullptr;
};

TEST_F(StatusBarTest, LiesAlongTheBottomOfItsFormNineteenPixelsHigh) {
    EXPECT_EQ(bar->BoundsRect(), Rect(0, 181, 300, 200));
    form->SetBounds(0, 0, 420, 250);
    EXPECT_EQ(bar->BoundsRect(), Rect(0, 231, 420, 250));
    Paint();
    EXPECT_EQ(Pixel(0, 231), ColorToRGB(clBtnFace));
    EXPECT_EQ(Pixel(200, 240), ColorToRGB(clBtnFace));
    EXPECT_EQ(Pixel(0, 230), clWhite);
}

TEST_F(StatusBarTest, SizeGripFillsTheCornerOfASizeableForm) {
    form->SetBorderStyle(bsSizeable);
    ExpectCorner(true);
    EXPECT_TRUE(bar->SizeGripShown());
}

TEST_F(StatusBarTest, SizeGripMovesWithTheCornerWhenTheBarWidens) {
    // In a panel the form itself keeps its size and its back buffer, so only what the bar
    // paints again changes.
    form->SetBorderStyle(bsSizeable);
    TPanel* panel = AddPanel(form.get(), "panel", Bounds(10, 10, 200, 100));
    bar->SetParent(panel);
    Paint();
    const TRect old = bar->BoundsRect();
    panel->SetWidth(250);
    ExpectCorner(true);
    for (int d = 0; d < TStatusBar::GripSize; ++d)
        EXPECT_EQ(Pixel(10 + old.Right - 1 - d, 10 + old.Bottom - 1), ColorToRGB(clBtnFace))
            << "old corner, d " << d;
}

TEST_F(StatusBarTest, NoGripWhereTheFormCannotBeSized) {
    const struct {
        const char* Name;
        TFormBorderStyle Border;
        TWindowState State;
        bool SizeGrip;
    } cases[] = {
        {"dialog", bsDialog, wsNormal, true},
        {"no border", bsNone, wsNormal, true},
        {"maximised", bsSizeable, wsMaximized, true},
        {"switched off", bsSizeable, wsNormal, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        form->SetBorderStyle(c.Border);
        form->SetWindowState(c.State);
        bar->SetSizeGrip(c.SizeGrip);
        EXPECT_FALSE(bar->SizeGripShown());
        ExpectCorner(false);
        form->SetWindowState(wsNormal);
        bar->SetSizeGrip(true);
    }
}

TEST_F(StatusBarTest, APressOnTheGripSizesTheFormFromItsCorner) {
    form->SetBorderStyle(bsSizeable);
    int clicks = 0;
    form->SetOnClick([&](TObject*) { ++clicks; });
    const auto drags = [&] { return display->Surface(Surface()).SizeDrags; };
    const TPoint corner = Point(form->ClientWidth() - 1, form->ClientHeight() - 1);
    const auto press = [&](TPoint p, TMouseButton button) {
        display->InjectMouseDown(Surface(), p.X, p.Y, button);
        display->InjectMouseUp(Surface(), p.X, p.Y, button);
    };
    // Presses beside the grip, or of the right button on it, leave the sizing to the border.
    press(Point(corner.X - TStatusBar::GripSize, corner.Y), TMouseButton::mbLeft);
    press(corner, TMouseButton::mbRight);
    EXPECT_EQ(drags(), 0);

    // The desktop takes the press and its release.
    display->InjectMouseDown(Surface(), corner.X - TStatusBar::GripSize + 1, corner.Y);
    EXPECT_EQ(drags(), 1);
    // Nothing held the capture for the release that never came: the form has its click.
    press(Point(50, 50), TMouseButton::mbLeft);
    EXPECT_EQ(clicks, 1);

    // Without the grip (a maximised form) there is nothing to size from.
    form->SetWindowState(wsMaximized);
    press(Point(form->ClientWidth() - 1, form->ClientHeight() - 1), TMouseButton::mbLeft);
    EXPECT_EQ(drags(), 1);
}

} // namespace
