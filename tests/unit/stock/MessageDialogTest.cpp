// The message box's own dialog: its buttons for each box type, and the answer it gives for
// the keys a user presses while it runs modally.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/stock/Dialogs.h"
#include "platform/stock/StdCtrls.h"
#include "platform/windows/Timers.h"
#include "tests/unit/stock/StockTestKit.h"

namespace {

// Collects the buttons in the order of Controls, on which the index checks below rely: buttons[0]
// has to be the leftmost one. The pointers remain the dialog's, so they are good only while it
// lives.
std::vector<TButton*> ButtonsOf(TForm& dialog) {
    std::vector<TButton*> buttons;
    for (int i = 0; i < dialog.ControlCount(); ++i)
        if (auto* b = dynamic_cast<TButton*>(dialog.Controls(i))) buttons.push_back(b);
    return buttons;
}

TLabel* LabelOf(TForm& dialog) {
    for (int i = 0; i < dialog.ControlCount(); ++i)
        if (auto* l = dynamic_cast<TLabel*>(dialog.Controls(i))) return l;
    return nullptr;
}

} // namespace

class MessageDialog : public DisplayFixture {};

TEST_F(MessageDialog, ButtonsFollowTheBoxType) {
    std::unique_ptr<TForm> dialog(
        CreateMessageDialog("Save the changes?", "Kestavo", MB_YESNOCANCEL | MB_DEFBUTTON2));
    EXPECT_EQ(dialog->Caption(), "Kestavo");
    EXPECT_EQ(dialog->BorderStyle(), bsDialog);
    const std::vector<TButton*> buttons = ButtonsOf(*dialog);
    // Stops the test on a wrong count, since the loop and the layout checks index up to
    // buttons[2].
    ASSERT_EQ(buttons.size(), 3u);
    const struct {
        const char* caption;
        TModalResult result;
        bool isDefault, isCancel;
    } expected[] = {{"&Yes", IDYES, false, false},
                    {"&No", IDNO, true, false},
                    {"Cancel", IDCANCEL, false, true}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].caption);
        EXPECT_EQ(buttons[i]->Caption(), expected[i].caption);
        EXPECT_EQ(buttons[i]->ModalResult(), expected[i].result);
        EXPECT_EQ(buttons[i]->Default(), expected[i].isDefault);
        EXPECT_EQ(buttons[i]->Cancel(), expected[i].isCancel);
    }
    EXPECT_EQ(buttons[1]->TabOrder(), 0) << "the default button takes the focus when shown";

    // The text stands above the row of buttons, and the row fits the client area.
    TLabel* label = LabelOf(*dialog);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), "Save the changes?");
    EXPECT_GT(label->Width(), 0);
    // Right and Bottom lie one past the last pixel, so equal values mean that two controls touch
    // without overlapping.
    EXPECT_LE(label->BoundsRect().Bottom, buttons[0]->Top());
    EXPECT_GE(buttons[0]->Left(), 0);
    EXPECT_LE(buttons[2]->BoundsRect().Right, dialog->ClientWidth());
    EXPECT_LE(buttons[2]->BoundsRect().Bottom, dialog->ClientHeight());
}

TEST_F(MessageDialog, LongTextWrapsInsteadOfWideningTheBox) {
    std::string text;
    // Makes 200 characters without a line break, so a second line can come only from wrapping at a
    // space.
    for (int i = 0; i < 40; ++i) text += "word ";
    std::unique_ptr<TForm> wide(CreateMessageDialog(text, "Kestavo", MB_OK));
    TLabel* label = LabelOf(*wide);
    ASSERT_NE(label, nullptr);
    EXPECT_LE(label->Width(), 420);
    EXPECT_GT(label->Height(), label->Canvas().TextHeight("w")) << "two lines at least";
}

// Runs the dialog modally and presses one key on it once it is up; answers its result.
class MessageDialogKeys : public DisplayFixture,
                          public ::testing::WithParamInterface<std::tuple<int, int, int>> {};

TEST_P(MessageDialogKeys, AnswerTheChosenButton) {
    const auto [flags, key, answer] = GetParam();
    std::unique_ptr<TForm> dialog(CreateMessageDialog("Question", "Kestavo", flags));
    // Declared before it is assigned because the handler captures it by reference and needs the
    // window's own handle to stop the timer.
    HWND presser = 0;
    presser = AllocateHWnd([&](TMessage& m) {
        if (m.Msg != WM_TIMER) return;
        // A timer goes on firing every 50 ms until it is killed; a second shot could send another
        // key while the dialog closes.
        KillTimer(presser, 1); // one key only
        display->InjectKey(dialog->SurfaceId(), key, 0);
    });
    // Has to start before ShowModal, which returns only once the dialog is answered. The modal
    // loop delivers the timer message, so the key arrives when the dialog is already up.
    SetTimer(presser, 1, 50);
    const int result = dialog->ShowModal();
    DeallocateHWnd(presser);
    EXPECT_EQ(result, answer);
}

// Return picks the default button, the first one unless MB_DEFBUTTON2 moves it: IDYES becomes
// IDNO. Escape picks the cancelling answer, which also exists without a Cancel button: IDOK for a
// lone OK and IDNO for Yes and No.
INSTANTIATE_TEST_SUITE_P(Keys, MessageDialogKeys,
                         ::testing::Values(std::make_tuple(MB_OK, VK_RETURN, IDOK),
                                           std::make_tuple(MB_OK, VK_ESCAPE, IDOK),
                                           std::make_tuple(MB_YESNO, VK_RETURN, IDYES),
                                           std::make_tuple(MB_YESNO | MB_DEFBUTTON2, VK_RETURN,
                                                           IDNO),
                                           std::make_tuple(MB_YESNO, VK_ESCAPE, IDNO),
                                           std::make_tuple(MB_OKCANCEL, VK_ESCAPE, IDCANCEL),
                                           std::make_tuple(MB_YESNOCANCEL, VK_ESCAPE, IDCANCEL)));
