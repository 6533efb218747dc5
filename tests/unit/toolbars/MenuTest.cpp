// The menu bar driven by the mouse and by the keyboard, and what happens to handlers.
#include <functional>
#include <stdexcept>

#include "platform/base/Colors.h"
#include "tests/unit/toolbars/ToolbarFixture.h"

namespace {

using TbxMenuMouse = ToolbarFixture;
using TbxMenuKeys = ToolbarFixture;
using TbxMenuHandlers = ToolbarFixture;

// Collects the entries in index order, so one comparison checks their number, their order and
// their identity.
std::vector<TTBXCustomItem*> EntriesOf(TTBXPopupWindow* popup) {
    std::vector<TTBXCustomItem*> entries;
    for (int i = 0; i < popup->EntryCount(); ++i) entries.push_back(popup->Entries(i));
    return entries;
}

TEST_F(TbxMenuMouse, ClickOnATitleDropsItsMenuBelowItWithoutTakingTheActivation) {
    MoveTo(form, Centre(menuBar, helpMenu));
    EXPECT_EQ(menuBar->HotItem(), helpMenu);
    EXPECT_EQ(menuBar->PopupCount(), 0) << "hovering alone opens nothing";

    Click(form, Centre(menuBar, fileMenu));
    ASSERT_TRUE(menuBar->InMenuLoop());
    TTBXPopupWindow* popup = Popup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->Item(), fileMenu);
    EXPECT_EQ(EntriesOf(popup), (std::vector<TTBXCustomItem*>{openItem, separator, disabledItem,
                                                              nothingItem, exitItem}));
    const THeadlessSurface& surface = display->Surface(popup->SurfaceId());
    EXPECT_EQ(surface.Kind, TSurfaceKind::Popup);
    EXPECT_TRUE(surface.Visible);
    const TRect title = menuBar->ItemRect(fileMenu);
    // ItemRect is in the toolbar's coordinates and the surface's bounds are on the screen, so the
    // title's bottom left corner is converted before it is compared with the popup's top left.
    EXPECT_EQ(surface.Bounds.TopLeft(), menuBar->ClientToScreen(Point(title.Left, title.Bottom)));
    EXPECT_EQ(Screen->ActiveForm(), form) << "the menu leaves the form active";

    // The open title is sunken; an entry under the pointer is highlighted.
    MoveTo(popup, Centre(popup, openItem));
    EXPECT_EQ(popup->Selected(), openItem);
    // The selection changes as soon as the move is injected, but the pixels change only when the
    // pending paints have run.
    Run();
    // The toolbar is drawn on the form's surface, so its corner goes through screen coordinates
    // into the form's before the pixel is read.
    const TPoint corner = form->ScreenToClient(menuBar->ClientToScreen(title.TopLeft()));
    EXPECT_EQ(Pixel(form, corner.X, corner.Y), ColorToRGB(clBtnShadow));
    const TRect entry = popup->EntryRect(openItem);
    EXPECT_EQ(Pixel(popup, entry.Left + 1, entry.Top + 1), ColorToRGB(clHighlight));
    const TRect other = popup->EntryRect(exitItem);
    EXPECT_EQ(Pixel(popup, other.Left + 1, other.Top + 1), ColorToRGB(clMenu));
}

TEST_F(TbxMenuMouse, HoverCarriesTheOpenMenuFromTitleToTitle) {
    Click(form, Centre(menuBar, fileMenu));
    ASSERT_TRUE(Popup());
    // The id is kept instead of the popup's pointer, because that window is expected to be gone
    // once the pointer reaches the other title.
    const TSurfaceId fileSurface = Popup()->SurfaceId();
    MoveTo(form, Centre(menuBar, helpMenu));
    ASSERT_EQ(menuBar->PopupCount(), 1);
    EXPECT_EQ(Popup()->Item(), helpMenu);
    EXPECT_EQ(menuBar->SelectedItem(), helpMenu);
    EXPECT_FALSE(display->SurfaceExists(fileSurface)) << "the File menu's window is gone";
    MoveTo(form, Centre(menuBar, fileMenu));
    ASSERT_EQ(menuBar->PopupCount(), 1);
    EXPECT_EQ(Popup()->Item(), fileMenu);
}

TEST_F(TbxMenuMouse, ChoosingAnEntryClosesTheMenuBeforeItsHandlerRuns) {
    Click(form, Centre(menuBar, fileMenu));
    TTBXPopupWindow* popup = Popup();
    ASSERT_TRUE(popup);
    const TSurfaceId surface = popup->SurfaceId();
    Click(popup, Centre(popup, openItem));
    // These checks stand before Run on purpose. The menu is already closed while the click is
    // still waiting in the queue, and that order is why the handler sees no open menu.
    EXPECT_FALSE(menuBar->InMenuLoop());
    EXPECT_FALSE(display->SurfaceExists(surface));
    EXPECT_TRUE(clicks.empty()) << "the click runs from the message loop";
    Run();
    EXPECT_EQ(clicks, (std::vector<std::string>{"openItem"}));
    EXPECT_EQ(menuOpenAtClick, (std::vector<bool>{false}));

    // Press on the title, drag into the menu, release on an entry: chosen the same way.
    Press(form, Centre(menuBar, helpMenu));
    ASSERT_TRUE(Popup());
    popup = Popup();
    // There is no press on the popup here: the button is still down from the title, and the
    // release over the entry is what chooses it.
    MoveTo(popup, Centre(popup, aboutItem));
    Release(popup, Centre(popup, aboutItem));
    Run();
    EXPECT_EQ(clicks, (std::vector<std::string>{"openItem", "aboutItem"}));
    EXPECT_EQ(menuOpenAtClick, (std::vector<bool>{false, false}));
}

TEST_F(TbxMenuMouse, EscapeAndPressesOutsideTheMenuCloseIt) {
    struct TCase {
        const char* Name;
        std::function<void()> Act;
        // Escape leaves the title selected for the keyboard; the presses end the loop at once.
        bool LoopGoesOn;
    };
    const TCase cases[] = {
        {"Escape", [this] { Key(VK_ESCAPE); }, true},
        {"press on the form", [this] { Click(form, Point(300, 300)); }, false},
        {"press on the open title", [this] { Click(form, Centre(menuBar, fileMenu)); }, false},
        // Beside the open menu: what lies under it belongs to the menu.
        {"press on the picture toolbar",
         [this] {
             // Ten pixels in from the toolbar's right end, at half its height. Click expects the
             // form's coordinates, hence the way through the screen's.
             Click(form, form->ScreenToClient(pictures->ClientToScreen(
                             Point(pictures->Width() - 10, pictures->Height() / 2))));
         },
         false},
        // What a pointer grab of the desktop reports: the popup's own surface, outside it.
        {"press reported outside the popup",
         [this] {
             // Negative coordinates lie above and to the left of the popup's surface, although the
             // press is addressed to that surface.
             Press(Popup(), Point(-20, -20));
             Release(form, Point(300, 300));
         },
         false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Click(form, Centre(menuBar, fileMenu));
        ASSERT_EQ(menuBar->PopupCount(), 1);
        c.Act();
        EXPECT_EQ(menuBar->PopupCount(), 0);
        // An open popup and a running loop are separate states: after the first Escape no popup is
        // left, yet the loop still holds the keyboard.
        EXPECT_EQ(menuBar->InMenuLoop(), c.LoopGoesOn);
        if (c.LoopGoesOn) {
            EXPECT_EQ(menuBar->SelectedItem(), fileMenu);
            // The second Escape ends the loop itself, so that the next case starts with a closed
            // menu bar.
            Key(VK_ESCAPE);
            EXPECT_FALSE(menuBar->InMenuLoop());
        }
        Run();
        // The point (300, 300) is on the panel, so a press that got through the menu would be
        // counted here. Run comes first so that a posted click would have arrived too.
        EXPECT_EQ(panelPresses, 0) << "the press that closes a menu reaches nothing else";
        EXPECT_TRUE(clicks.empty());
    }
}

TEST_F(TbxMenuMouse, EntriesThatCannotBeChosenDoNothing) {
    struct TCase {
        TTBXCustomItem* Entry;
        bool MenuStaysOpen;
    };
    // An enabled entry without a handler still counts as chosen and closes the menu, whereas a
    // separator or a disabled entry leaves it open.
    const TCase cases[] = {{separator, true}, {disabledItem, true}, {nothingItem, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Entry->Name());
        Click(form, Centre(menuBar, fileMenu));
        TTBXPopupWindow* popup = Popup();
        ASSERT_TRUE(popup);
        Click(popup, Centre(popup, c.Entry));
        EXPECT_EQ(menuBar->PopupCount() == 1, c.MenuStaysOpen);
        Run();
        EXPECT_TRUE(clicks.empty());
        EXPECT_TRUE(errors.empty());
        // Needed after the cases that leave the menu open: the next click on the File title would
        // close it instead of opening it.
        menuBar->CancelMenu();
    }
}

TEST_F(TbxMenuKeys, AltAloneSelectsTheFirstTitleAndTakesTheKeysUntilAltAgain) {
    std::vector<char32_t> typed;
    // With key preview the form sees characters before its focused control, so the list shows
    // whatever the menu loop lets through.
    form->SetKeyPreview(true);
    form->SetOnKeyPress([&typed](TObject*, char32_t& key) { typed.push_back(key); });

    Key(VK_MENU);
    ASSERT_TRUE(menuBar->InMenuLoop());
    EXPECT_EQ(menuBar->SelectedItem(), fileMenu);
    EXPECT_EQ(menuBar->PopupCount(), 0);
    // The keyboard's title is raised like a hot one.
    Run();
    const TRect title = menuBar->ItemRect(fileMenu);
    const TPoint corner = form->ScreenToClient(menuBar->ClientToScreen(title.TopLeft()));
    EXPECT_EQ(Pixel(form, corner.X, corner.Y), ColorToRGB(clBtnHighlight));
    Key('Q');
    // A key and its character are injected separately, so the loop has to swallow both.
    display->InjectChar(form->SurfaceId(), "q");
    EXPECT_TRUE(typed.empty()) << "the loop takes the keys and their characters";

    Key(VK_MENU);
    EXPECT_FALSE(menuBar->InMenuLoop());
    Key('Q');
    display->InjectChar(form->SurfaceId(), "q");
    // The list was never cleared, so its single entry also proves that the first q did not arrive
    // late.
    EXPECT_EQ(typed, (std::vector<char32_t>{U'q'}));
}

TEST_F(TbxMenuKeys, AltWithAnAccessKeyOpensThatMenuOnItsFirstEntry) {
    struct TCase {
        int Key;
        TTBXCustomItem* Menu;
        TTBXCustomItem* First;
    };
    for (const TCase& c : {TCase{'F', fileMenu, openItem}, TCase{'H', helpMenu, aboutItem}}) {
        SCOPED_TRACE(c.Menu->Name());
        Key(c.Key, ssAlt);
        ASSERT_EQ(menuBar->PopupCount(), 1);
        EXPECT_EQ(Popup()->Item(), c.Menu);
        EXPECT_EQ(Popup()->Selected(), c.First);
        // Each access key is tried from a closed menu bar, not from inside the menu before it.
        menuBar->CancelMenu();
    }
    // A key that no title has goes on to the focused control.
    std::vector<int> keys;
    form->SetKeyPreview(true);
    form->SetOnKeyDown([&keys](TObject*, std::uint16_t& key, TShiftState) { keys.push_back(key); });
    Key('Q', ssAlt);
    EXPECT_FALSE(menuBar->InMenuLoop());
    // The form's handler sees the key only if the menu bar did not consume it after finding no
    // matching title.
    EXPECT_EQ(keys, (std::vector<int>{'Q'}));
}

TEST_F(TbxMenuKeys, ThePointerReportedAgainWhereItRestsKeepsTheKeyboardsEntry) {
    const TPoint rest = Point(400, 300); // on the form, away from the menus
    // The pointer is placed before the menu opens, so that the later report carries the same
    // coordinates and can be told from a move.
    MoveTo(form, rest);
    Key('F', ssAlt);
    ASSERT_EQ(menuBar->PopupCount(), 1);
    // The desktop tells of the pointer again as the menu takes it: that is no move.
    MoveTo(form, rest);
    EXPECT_EQ(Popup()->Selected(), openItem);
    // A move off the menus takes the highlight away.
    MoveTo(form, Point(rest.X + 1, rest.Y));
    // One pixel is enough to count as a move, and as the pointer is then on no entry, nothing
    // stays selected.
    EXPECT_EQ(Popup()->Selected(), nullptr);
}

TEST_F(TbxMenuKeys, ArrowsWalkTheEntriesOverSeparatorsAndAcrossTheTitles) {
    Key('F', ssAlt);
    struct TStep {
        int Key;
        TTBXCustomItem* Menu;
        TTBXCustomItem* Selected;
    };
    // The steps build on each other: each starts from the entry where the one before ended, and
    // the first from openItem, which Alt+F selected. Inserting or removing a step changes what the
    // later ones must expect.
    const TStep steps[] = {
        {VK_DOWN, fileMenu, disabledItem}, // over the separator; disabled entries can be reached
        {VK_DOWN, fileMenu, nothingItem},  {VK_DOWN, fileMenu, exitItem},
        {VK_DOWN, fileMenu, openItem}, // round to the top
        {VK_UP, fileMenu, exitItem},       {VK_UP, fileMenu, nothingItem},
        {VK_RIGHT, helpMenu, aboutItem}, // the next title's menu, on its first entry
        {VK_RIGHT, fileMenu, openItem},  // and round
        {VK_LEFT, helpMenu, aboutItem},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Selected->Name());
        Key(step.Key);
        // Moving to another title replaces the popup, so there is one open menu after every step.
        ASSERT_EQ(menuBar->PopupCount(), 1);
        EXPECT_EQ(Popup()->Item(), step.Menu);
        EXPECT_EQ(Popup()->Selected(), step.Selected);
    }
}

TEST_F(TbxMenuKeys, OnATitleTheArrowsMoveAndOpen) {
    Key(VK_MENU);
    Key(VK_RIGHT);
    EXPECT_EQ(menuBar->SelectedItem(), helpMenu);
    EXPECT_EQ(menuBar->PopupCount(), 0);
    Key(VK_DOWN);
    ASSERT_EQ(menuBar->PopupCount(), 1);
    EXPECT_EQ(Popup()->Item(), helpMenu);
    EXPECT_EQ(Popup()->Selected(), aboutItem);
    // Escape closes the Help menu but leaves its title selected. Left then moves to File without
    // opening it, and Enter opens it on its first entry, just as Down did for Help.
    Key(VK_ESCAPE);
    Key(VK_LEFT);
    Key(VK_RETURN);
    ASSERT_EQ(menuBar->PopupCount(), 1);
    EXPECT_EQ(Popup()->Item(), fileMenu);
    EXPECT_EQ(Popup()->Selected(), openItem);
}

TEST_F(TbxMenuKeys, EnterAndAccessKeysChooseEntriesThatCanBeChosen) {
    struct TCase {
        const char* Name;
        std::vector<int> Keys; // after Alt+F
        std::vector<std::string> Clicks;
    };
    // Every case starts on openItem. Three times Down passes disabledItem and nothingItem and ends
    // on exitItem; once Down ends on disabledItem, where Enter does nothing.
    const TCase cases[] = {
        {"Enter", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, {"exitItem"}},
        {"access key", {'X'}, {"exitItem"}},
        {"Enter on a disabled entry", {VK_DOWN, VK_RETURN}, {}},
        {"access key of a disabled entry", {'D'}, {}},
        {"Enter on an entry without a handler", {'N'}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both lists grow through the whole test, so they are emptied to hold this case's clicks
        // alone.
        clicks.clear();
        menuOpenAtClick.clear();
        Key('F', ssAlt);
        for (int key : c.Keys) Key(key);
        // Read before Run, because the key itself ends the loop; the handler follows later from
        // the queue.
        const bool chosen = !menuBar->InMenuLoop();
        Run();
        EXPECT_EQ(clicks, c.Clicks);
        for (bool open : menuOpenAtClick) EXPECT_FALSE(open);
        // A disabled entry keeps the menu open; the others close it.
        EXPECT_EQ(chosen, std::string(c.Name).find("disabled") == std::string::npos);
        menuBar->CancelMenu();
    }
}

TEST_F(TbxMenuHandlers, AnErrorInAHandlerReachesTheApplicationAfterTheMenuClosed) {
    // These handlers replace the recording ones, so neither item adds to clicks in this test. One
    // throws the platform's Exception and the other a standard one, and both must reach the same
    // application handler.
    exitItem->SetOnClick([](TObject*) { throw Exception("The exit failed"); });
    buttons[2]->SetOnClick([](TObject*) { throw std::runtime_error("The button failed"); });

    Click(form, Centre(menuBar, fileMenu));
    ASSERT_TRUE(Popup());
    Click(Popup(), Centre(Popup(), exitItem));
    Run();
    EXPECT_EQ(errors, (std::vector<std::string>{"The exit failed"}));
    // The flag starts out false, so it means something only together with the check above, which
    // shows that the error handler ran.
    EXPECT_FALSE(menuOpenAtError);
    EXPECT_EQ(menuBar->PopupCount(), 0);

    Click(form, Centre(pictures, buttons[2]));
    Run();
    EXPECT_EQ(errors, (std::vector<std::string>{"The exit failed", "The button failed"}));

    // The menu bar works on afterwards.
    Key('H', ssAlt);
    Key(VK_RETURN);
    Run();
    EXPECT_EQ(clicks, (std::vector<std::string>{"aboutItem"}));
}

} // namespace
