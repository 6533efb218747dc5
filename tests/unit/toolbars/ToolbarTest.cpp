// Toolbar layout in its dock, the looks of buttons, clicks, and the theme's change notice.
#include <functional>

#include "platform/base/Colors.h"
#include "tests/unit/toolbars/ToolbarFixture.h"

namespace {

using TbxToolbar = ToolbarFixture;

// Picture buttons are the picture and the theme's 3-pixel margin; the toolbar keeps a 2-pixel
// edge around them; text titles are at least 22 pixels high.
constexpr int ButtonSize = ToolbarFixture::PictureSize + 6;

// The buttons are 38 pixels square, as the row sum in the next test (2 + 76 + 2) also shows. They
// therefore start at 2, 40 and 78, the picture toolbar is 42 pixels high, and the panel begins at
// 26 + 42 = 68, below both docks.
TEST_F(TbxToolbar, DocksStackTheirToolbarsAndToolbarsTheirItems) {
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pictures->ItemRect(buttons[static_cast<std::size_t>(i)]),
                  Bounds(2 + ButtonSize * i, 2, ButtonSize, ButtonSize));
    EXPECT_EQ(pictures->BoundsRect(), Bounds(0, 0, form->ClientWidth(), ButtonSize + 4))
        << "full size: the dock's width";
    // The 22-pixel title plus the 2-pixel edge above and below it.
    EXPECT_EQ(menuBar->Height(), 26);
    EXPECT_EQ(menuDock->BoundsRect(), Bounds(0, 0, form->ClientWidth(), 26));
    EXPECT_EQ(pictureDock->BoundsRect(), Bounds(0, 26, form->ClientWidth(), ButtonSize + 4));
    EXPECT_EQ(panel->Top(), 26 + ButtonSize + 4);
    // Titles side by side, each its caption and padding wide.
    const TRect file = menuBar->ItemRect(fileMenu);
    const TRect help = menuBar->ItemRect(helpMenu);
    EXPECT_EQ(file.Left, 2);
    EXPECT_EQ(help.Left, file.Right);
    EXPECT_EQ(file.Height(), 22);

    // Toolbars that share a row go by DockPos, each no further left than its position.
    auto* dock = new TTBXDock(form);
    // The dock starts with no height and has to take it from its toolbars, which the last check of
    // this part compares.
    dock->SetBounds(0, 200, 100, 0);
    dock->SetParent(form);
    TTBXToolbar* row[2];
    // The toolbar for position 100 is created first, so an order by creation would give the
    // opposite row from the one expected.
    for (int pos : {100, 0}) {
        auto* toolbar = new TTBXToolbar(form);
        toolbar->SetDockPos(pos);
        toolbar->SetParent(dock);
        auto* item = new TTBXItem(form);
        item->SetCaption("Item");
        toolbar->Items()->Add(item);
        // Position 100 lands in row[0] and position 0 in row[1].
        row[pos ? 0 : 1] = toolbar;
    }
    EXPECT_EQ(row[1]->Left(), 0);
    // The dock is 100 pixels wide, so this toolbar starts right at its far edge. It still stays in
    // the first row, as its Top of 0 shows.
    EXPECT_EQ(row[0]->Left(), 100);
    EXPECT_EQ(row[0]->Top(), 0);
    EXPECT_EQ(dock->Height(), row[0]->Height());

    // A hidden item leaves its place; the rest close up.
    buttons[1]->SetVisible(false);
    EXPECT_TRUE(pictures->ItemRect(buttons[1]).IsEmpty());
    // The third button moves from 78 to 40, the place the hidden one had.
    EXPECT_EQ(pictures->ItemRect(buttons[2]), Bounds(2 + ButtonSize, 2, ButtonSize, ButtonSize));
}

TEST_F(TbxToolbar, ItemsThatDoNotFitWrapHideBehindTheChevronOrAreCutOff) {
    // 100 pixels of dock: two buttons fit a row (2 + 76 + 2), the third does not.
    form->SetClientWidth(100);
    struct TCase {
        TTBShrinkMode Mode;
        // One rectangle per button, in the order of the buttons; empty for a button that is not
        // shown.
        std::vector<TRect> Rects;
        // Expected of the toolbar and of its dock alike, since the dock holds a single row of
        // toolbars here.
        int Height;
        TRect Chevron;
    };
    // Without shrinking, the third button keeps its place at 78 to 116 and the dock's edge at 100
    // cuts it off. Wrapped, it starts a second row at 2 + 38 = 40, which makes the toolbar 80
    // high. The chevron ends at the 2-pixel edge, 98, and starts 13 pixels before it, at 85; two
    // buttons end at 78 and so still fit.
    const TCase cases[] = {
        {tbsmNone,
         {Bounds(2, 2, ButtonSize, ButtonSize), Bounds(2 + ButtonSize, 2, ButtonSize, ButtonSize),
          Bounds(2 + 2 * ButtonSize, 2, ButtonSize, ButtonSize)},
         ButtonSize + 4,
         {}},
        {tbsmWrap,
         {Bounds(2, 2, ButtonSize, ButtonSize), Bounds(2 + ButtonSize, 2, ButtonSize, ButtonSize),
          Bounds(2, 2 + ButtonSize, ButtonSize, ButtonSize)},
         2 * ButtonSize + 4,
         {}},
        // The chevron takes 13 pixels at the right, beside the two buttons that still fit.
        {tbsmChevron,
         {Bounds(2, 2, ButtonSize, ButtonSize),
          Bounds(2 + ButtonSize, 2, ButtonSize, ButtonSize),
          {}},
         ButtonSize + 4,
         Rect(85, 2, 98, 2 + ButtonSize)},
    };
    // The cases run on one toolbar, so each mode change must lay it out anew. The chevron mode has
    // to stay last, because the steps after the loop click the chevron it leaves behind.
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Mode));
        pictures->SetShrinkMode(c.Mode);
        for (std::size_t i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(pictures->ItemRect(buttons[i]), c.Rects[i]) << i;
        EXPECT_EQ(pictures->Height(), c.Height);
        EXPECT_EQ(pictureDock->Height(), c.Height);
        EXPECT_EQ(pictures->ChevronRect(), c.Chevron);
    }

    // The chevron drops the hidden button as a menu, and choosing it clicks it.
    const TRect chevron = pictures->ChevronRect();
    // The click goes to the form, so the chevron's centre is taken from toolbar to screen and from
    // there to form coordinates. The toolbar's own coordinates would miss it, as its dock begins
    // 26 pixels down.
    Click(form, form->ScreenToClient(pictures->ClientToScreen(Point(
                    (chevron.Left + chevron.Right) / 2, (chevron.Top + chevron.Bottom) / 2))));
    // An assertion rather than an expectation, because the next lines use the first popup and
    // would have nothing to work on without it.
    ASSERT_EQ(pictures->PopupCount(), 1);
    TTBXPopupWindow* popup = pictures->Popups(0);
    ASSERT_EQ(popup->EntryCount(), 1);
    EXPECT_EQ(popup->Entries(0), buttons[2]);
    Click(popup, Centre(popup, buttons[2]));
    // The click is reported from the message loop, so the list stays empty until the loop has run.
    Run();
    EXPECT_EQ(clicks, (std::vector<std::string>{"button2"}));
}

// The top-left and bottom-right pixels of the first button, and one of its picture's (red
// where the picture shows at full strength).
struct TLookCase {
    // Also becomes the end of the test's name, where GoogleTest accepts just letters, digits and
    // underscores.
    const char* Name;
    // Takes the fixture as an argument because the cases are built outside any test. Both points
    // are in the form's coordinates.
    std::function<void(ToolbarFixture&, TPoint centre, TPoint away)> Act;
    TColor TopLeft;
    TColor BottomRight;
    bool FullStrength;
};

// GoogleTest finds this overload by the argument's type and uses it in its messages; without it,
// it would print the struct's raw bytes.
void PrintTo(const TLookCase& c, std::ostream* os) {
    *os << c.Name;
}

// ToolbarFixture is already a GoogleTest fixture, so the parameter support comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class TbxButtonLook : public ToolbarFixture, public ::testing::WithParamInterface<TLookCase> {};

// Acts on the first button, lets the loop run so that the new look is painted, then reads pixels
// from the form. Two opposite corners are enough to tell a flat, a raised and a sunken edge apart.
TEST_P(TbxButtonLook, FollowsThePointerAndThePress) {
    const TLookCase& c = GetParam();
    const TPoint centre = Centre(pictures, buttons[0]);
    c.Act(*this, centre, Point(300, 300));
    Run();
    const TRect r = pictures->ItemRect(buttons[0]);
    const TPoint topLeft = form->ScreenToClient(pictures->ClientToScreen(r.TopLeft()));
    EXPECT_EQ(Pixel(form, topLeft.X, topLeft.Y), ColorToRGB(c.TopLeft));
    // Width and height reach one past the last pixel, hence the - 1 in both directions.
    EXPECT_EQ(Pixel(form, topLeft.X + r.Width() - 1, topLeft.Y + r.Height() - 1),
              ColorToRGB(c.BottomRight));
    // The picture lies inside the margin; its disc is red above the band across its middle.
    const TColor picture = Pixel(form, topLeft.X + 3 + PictureSize / 2, topLeft.Y + 3 + 6);
    // Pure red means that the picture was drawn unchanged; a picture drawn weaker gives some other
    // colour at this point.
    EXPECT_EQ(picture == clRed, c.FullStrength) << std::hex << picture;
}

// A raised button is light at the top left and dark at the bottom right, and a pushed one swaps
// the two. A button held down with the pointer elsewhere looks idle again. The last case has no
// pointer action: the white button face alone brings the picture to full strength.
INSTANTIATE_TEST_SUITE_P(States, TbxButtonLook,
                         ::testing::Values(TLookCase{"Idle", [](ToolbarFixture&, TPoint, TPoint) {},
                                                     clBtnFace, clBtnFace, false},
                                           TLookCase{"Hot",
                                                     [](ToolbarFixture& f, TPoint p, TPoint) {
                                                         f.MoveTo(f.form, p);
                                                     },
                                                     clBtnHighlight, clBtnShadow, true},
                                           TLookCase{"Pushed",
                                                     [](ToolbarFixture& f, TPoint p, TPoint) {
                                                         f.MoveTo(f.form, p);
                                                         f.Press(f.form, p);
                                                     },
                                                     clBtnShadow, clBtnHighlight, true},
                                           TLookCase{"PressedWithThePointerAway",
                                                     [](ToolbarFixture& f, TPoint p, TPoint away) {
                                                         f.MoveTo(f.form, p);
                                                         f.Press(f.form, p);
                                                         f.MoveTo(f.form, away);
                                                     },
                                                     clBtnFace, clBtnFace, false},
                                           TLookCase{"IdleWithAWhiteButtonFace",
                                                     [](ToolbarFixture& f, TPoint, TPoint) {
                                                         TBXSetButtonFaceIsWhite(true);
                                                         // The setting names no toolbar, so this one is told
                                                         // to repaint before its pixels are read.
                                                         f.pictures->Invalidate();
                                                     },
                                                     clBtnFace, clBtnFace, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TbxToolbar, AButtonClicksWhenReleasedOverIt) {
    struct TCase {
        const char* Name;
        std::function<void(TPoint button, TPoint away)> Act;
        // Whether exactly one click of the first button is expected; otherwise the list must stay
        // empty, with no click from another button either.
        bool Clicks;
    };
    const TCase cases[] = {
        {"press and release on it", [this](TPoint b, TPoint) { Click(form, b); }, true},
        {"released elsewhere",
         [this](TPoint b, TPoint away) {
             Press(form, b);
             MoveTo(form, away);
             Release(form, away);
         },
         false},
        {"away and back before the release",
         [this](TPoint b, TPoint away) {
             Press(form, b);
             // Leaving with the mouse button held does not cancel the press; what counts is where
             // the release happens.
             MoveTo(form, away);
             MoveTo(form, b);
             Release(form, b);
         },
         true},
        {"pressed elsewhere, released on it",
         [this](TPoint b, TPoint away) {
             Press(form, away);
             MoveTo(form, b);
             Release(form, b);
         },
         false},
        {"pressed on another button",
         [this](TPoint b, TPoint) {
             // Here the press belongs to the second button and the release falls on the first, so
             // neither of them clicks.
             const TPoint other = Centre(pictures, buttons[1]);
             Press(form, other);
             MoveTo(form, b);
             Release(form, b);
         },
         false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one list, so clicks of the case before must not count here.
        clicks.clear();
        c.Act(Centre(pictures, buttons[0]), Point(300, 300));
        EXPECT_TRUE(clicks.empty()) << "nothing runs before the message loop does";
        Run();
        EXPECT_EQ(clicks,
                  c.Clicks ? std::vector<std::string>{"button0"} : std::vector<std::string>{});
    }
}

TEST_F(TbxToolbar, ADisabledButtonIsNeitherHotNorPushedNorClicked) {
    buttons[0]->SetEnabled(false);
    const TPoint centre = Centre(pictures, buttons[0]);
    MoveTo(form, centre);
    // Checked before the press, so that hovering and pressing are ruled out separately.
    EXPECT_EQ(pictures->HotItem(), nullptr);
    Press(form, centre);
    Run();
    const TRect r = pictures->ItemRect(buttons[0]);
    const TPoint topLeft = form->ScreenToClient(pictures->ClientToScreen(r.TopLeft()));
    // A hot button would show the highlight colour here and a pushed one the shadow colour. The
    // mouse button is still down at this point.
    EXPECT_EQ(Pixel(form, topLeft.X, topLeft.Y), ColorToRGB(clBtnFace));
    EXPECT_NE(Pixel(form, topLeft.X + 3 + PictureSize / 2, topLeft.Y + 3 + 6), clRed)
        << "the disabled look of the picture";
    Release(form, centre);
    Run();
    EXPECT_TRUE(clicks.empty());
}

// Sends the three steps of a theme change by hand. The first one stops the layout, the middle one
// does not resume it, and the last one lays out whatever was added meanwhile.
TEST_F(TbxToolbar, AToolbarHoldsItsLayoutWhileTheThemeChanges) {
    auto* extra = new TTBXItem(form);
    extra->SetImageIndex(0);
    pictures->Perform(TBM_THEMECHANGE, TSC_BEFOREVIEWCHANGE);
    pictures->Items()->Add(extra);
    EXPECT_TRUE(pictures->ItemRect(extra).IsEmpty()) << "no layout between the first and last step";
    pictures->Perform(TBM_THEMECHANGE, TSC_VIEWCHANGE);
    EXPECT_TRUE(pictures->ItemRect(extra).IsEmpty());
    pictures->Perform(TBM_THEMECHANGE, TSC_AFTERVIEWCHANGE);
    // The fourth button's place, 2 + 3 * 38 = 116.
    EXPECT_EQ(pictures->ItemRect(extra), Bounds(2 + 3 * ButtonSize, 2, ButtonSize, ButtonSize));

    // The engine's own round (a theme switch) ends with the toolbars laid out and painted.
    TBXSetTheme("Aluminum");
    // Read before the loop runs: the layout is ready when TBXSetTheme returns, while the painting
    // waits for Run.
    EXPECT_EQ(pictures->ItemRect(extra), Bounds(2 + 3 * ButtonSize, 2, ButtonSize, ButtonSize));
    Run();
    // The last column in row 1 lies in the toolbar's edge, above the buttons that start at 2, so
    // no button can cover the background there.
    const TPoint beside =
        form->ScreenToClient(pictures->ClientToScreen(Point(pictures->Width() - 1, 1)));
    EXPECT_NE(Pixel(form, beside.X, beside.Y), ColorToRGB(clBtnFace)) << "the Aluminum background";
}

TEST_F(TbxToolbar, ItemsLeaveTheirContainersAndContainersTheirItems) {
    EXPECT_EQ(openItem->Toolbar(), menuBar);
    EXPECT_EQ(openItem->GetParentComponent(), fileMenu);
    // A top-level item names the toolbar itself as its parent component, while an entry names its
    // menu.
    EXPECT_EQ(fileMenu->GetParentComponent(), menuBar);
    // The new item is owned by the form, which frees it although Add throws.
    EXPECT_THROW(openItem->Add(new TTBXItem(form)), EInvalidOperation) << "an item holds no items";
    EXPECT_THROW(openItem->Add(fileMenu), EInvalidOperation);
    // A menu inside itself would make a loop in the chain of containers.
    EXPECT_THROW(fileMenu->Add(fileMenu), EInvalidOperation);

    // Moving an item takes it out of its old menu.
    helpMenu->Add(openItem);
    EXPECT_EQ(fileMenu->IndexOf(openItem), -1);
    // The help menu already had one entry, so the newcomer is appended at index 1.
    EXPECT_EQ(helpMenu->IndexOf(openItem), 1);
    // A freed item leaves its menu, even an open one.
    Click(form, Centre(menuBar, helpMenu));
    ASSERT_EQ(menuBar->PopupCount(), 1);
    // The help menu's popup is showing this entry. Freeing it must take it out of the menu and end
    // the menu loop, or the popup would go on using a freed item.
    delete openItem;
    EXPECT_EQ(helpMenu->Count(), 1);
    EXPECT_FALSE(menuBar->InMenuLoop());
    // A freed menu leaves its entries without a container.
    delete fileMenu;
    // The entry outlives its menu, so its link to the menu must be cleared and not left pointing
    // at freed memory.
    EXPECT_EQ(exitItem->ParentItem(), nullptr);
    EXPECT_EQ(exitItem->Toolbar(), nullptr);
    EXPECT_EQ(menuBar->Items()->Count(), 1);
}

} // namespace
