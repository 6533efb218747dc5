// Docks, toolbars and items read from a form description.
#include "platform/components/FormReader.h"
#include "tests/unit/toolbars/MainWindowForm.h"

namespace {

using TbxForm = MainWindowFixture;

// Lists the direct children in their order and does not go down into submenus, so each level needs
// a call of its own. The container must not be null.
std::vector<std::string> NamesOf(const TTBXCustomItem* container) {
    std::vector<std::string> names;
    for (int i = 0; i < container->Count(); ++i) names.push_back(container->Items(i)->Name());
    return names;
}

TEST_F(TbxForm, ReadsDocksToolbarsAndTheirItems) {
    TMainWindowForm* form = Load();
    auto* dock1 = form->Find<TTBXDock>("tbxdck1");
    auto* dock2 = form->Find<TTBXDock>("tbxdck2");
    auto* menuBar = form->Find<TTBXToolbar>("tbxtlbr1");
    auto* pictures = form->Find<TTBXToolbar>("tbxtlbr2");
    auto* il85 = form->Find<TPngImageList>("il85");
    // Stops the test here if a name is missing or has another type, since the pointers are used
    // unchecked from now on.
    ASSERT_TRUE(dock1 && dock2 && menuBar && pictures && il85);

    EXPECT_FALSE(dock1->AllowDrag());
    EXPECT_EQ(dock1->Align(), alTop);
    EXPECT_EQ(menuBar->Parent(), dock1);
    EXPECT_TRUE(menuBar->MenuBar());
    EXPECT_TRUE(menuBar->FullSize());
    EXPECT_EQ(menuBar->BorderStyle(), bsNone);
    EXPECT_FALSE(menuBar->CloseButton());
    EXPECT_TRUE(menuBar->ProcessShortCuts());
    EXPECT_EQ(menuBar->ShrinkMode(), tbsmWrap);
    EXPECT_EQ(menuBar->Caption(), "tbxtlbr1");
    EXPECT_EQ(menuBar->Color(), 0x00DC6E3Cu);
    EXPECT_EQ(pictures->Parent(), dock2);
    EXPECT_EQ(pictures->DockPos(), 2);
    EXPECT_FALSE(pictures->ShowCaption());
    EXPECT_FALSE(pictures->MenuBar());
    EXPECT_EQ(pictures->Images(), il85);

    EXPECT_EQ(NamesOf(menuBar->Items()), (std::vector<std::string>{"miHelp", "miFile"}));
    auto* miHelp = form->Find<TTBXSubmenuItem>("miHelp");
    ASSERT_TRUE(miHelp);
    EXPECT_EQ(NamesOf(miHelp), (std::vector<std::string>{"mi2Gallery", "mi2Create", "mi2Buy",
                                                         "tbxsprtrtm2", "miExit"}));
    // Component names say nothing about captions here: miHelp is the File menu, and its access key
    // F is the letter after the ampersand.
    EXPECT_EQ(miHelp->Caption(), "&File");
    EXPECT_EQ(miHelp->AccessKey(), 'F');
    EXPECT_TRUE(form->Find<TTBXSeparatorItem>("tbxsprtrtm2")->IsSeparator());
    EXPECT_EQ(form->Find<TTBXItem>("miExit")->AccessKey(), 'X');
    // 0 stands for an item without an access key.
    EXPECT_EQ(form->Find<TTBXItem>("mi2HowTo")->AccessKey(), 0);
    EXPECT_EQ(form->Find<TTBXItem>("miExit")->GetParentComponent(), miHelp);
    // The parent component is the toolbar itself and not the root item that Items() returns, while
    // the owner is the form however deep an item is nested.
    EXPECT_EQ(miHelp->GetParentComponent(), menuBar);
    EXPECT_EQ(form->Find<TTBXItem>("miExit")->Owner(), form);

    const char* hints[] = {"Gallery", "Create", "How To", "Pricing / Buy", "About"};
    // Guards the loop below, which indexes both the items and the five hints.
    ASSERT_EQ(pictures->Items()->Count(), 5);
    for (int i = 0; i < 5; ++i) {
        const TTBXCustomItem* button = pictures->Items()->Items(i);
        EXPECT_EQ(button->DisplayMode(), nbdmImageAndText);
        EXPECT_EQ(button->ImageIndex(), i);
        EXPECT_EQ(button->Hint(), hints[i]);
        // With no caption, the image-and-text mode adds no width: a button is 85 + 6 = 91 wide,
        // and the last one starts at 2 + 91 * 4 = 366.
        EXPECT_TRUE(button->Caption().empty());
        // The 85 x 85 pictures with the margin, side by side, before any picture is loaded.
        EXPECT_EQ(pictures->ItemRect(button), Bounds(2 + 91 * i, 2, 91, 91));
    }
    // The docks stack without a gap: the second starts at 26, where the first ends. Its height of
    // 95 is a 91 pixel button with 2 above and 2 below.
    EXPECT_EQ(dock1->BoundsRect(), Bounds(0, 0, 1004, 26));
    EXPECT_EQ(dock2->BoundsRect(), Bounds(0, 26, 1004, 95));

    // Handlers are bound by name; an item without one does nothing.
    for (const char* name : {"miGallery", "mi2Gallery", "miAbout2", "mi2Buy", "miExit"})
        form->Find<TTBXCustomItem>(name)->Click();
    // Five clicks leave four entries: mi2Buy has no handler, and miGallery and mi2Gallery both
    // record Gallery.
    EXPECT_EQ(form->Ran, (std::vector<std::string>{"Gallery", "Gallery", "About", "Exit"}));
}

TEST_F(TbxForm, RefusesItemsOutsideToolbarsAndMenus) {
    struct TCase {
        const char* Name;
        const char* Description;
        const char* Message;
    };
    // Each description breaks a single rule and is otherwise complete, so the error can be traced
    // to that rule. Message is a fragment of the expected text, and Name only labels a failure.
    const TCase cases[] = {
        {"an item inside an item",
         "object frmTest: TMainWindowForm\n object t: TTBXToolbar\n  object a: TTBXItem\n"
         "   object b: TTBXItem\n   end\n  end\n end\nend\n",
         "TTBXItem cannot hold items"},
        {"an item on the form", "object frmTest: TMainWindowForm\n object a: TTBXItem\n end\nend\n",
         "lies on a toolbar or in a drop-down menu"},
        {"a sizeable toolbar",
         "object frmTest: TMainWindowForm\n object t: TTBXToolbar\n  BorderStyle = bsSizeable\n"
         " end\nend\n",
         "bsNone or bsSingle"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            // Has to throw: if it returns, the next line records the failure and the loop goes on
            // to the next case.
            Load(c.Description);
            ADD_FAILURE() << "read without an error";
        } catch (const EReadError& e) {
            // Looks for the fragment anywhere in the message, so text around it may change; the
            // whole message is printed on a mismatch.
            EXPECT_NE(e.Message().find(c.Message), std::string::npos) << e.Message();
        }
    }
}

} // namespace
