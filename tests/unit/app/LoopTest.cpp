/*
 * Checks the message loop on a simulated clock, from the order of posted messages through handler
 * errors and modal forms to message boxes. A test posts messages or sets timers for the fixture's
 * window, runs the loop, and compares what the window received or which boxes the display
 * recorded. Waiting moves the clock to the next timer, so times are exact and no test sleeps for
 * them. A loop that nothing could wake raises, so each test that runs one to its end must leave a
 * timer, a thread or a call to Terminate to finish it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/stock/Dialogs.h"
#include "platform/windows/Forms.h"
#include "platform/windows/Threads.h"
#include "platform/windows/Timers.h"
#include "tests/unit/app/AppFixture.h"

namespace {

using LoopTest = AppFixture;

// Counted from WM_USER, so it cannot be taken for a system message such as WM_TIMER.
constexpr std::uint32_t WM_TEST = WM_USER + 1;

// The tests number their posts in LParam, so this list shows both which messages came and in what
// order.
std::vector<std::intptr_t> LParams(const std::vector<TMessage>& messages) {
    std::vector<std::intptr_t> values;
    for (const TMessage& m : messages) values.push_back(m.LParam);
    return values;
}

TEST_F(LoopTest, PostedMessagesArriveInOrderOnePerRound) {
    PostMessage(window, WM_TEST, 0, 1);
    PostMessage(window, WM_TEST, 0, 2);
    onMessage = [this](TMessage& m) {
        // Posted while message 1 is being handled, so it queues behind message 2, which was
        // already waiting.
        if (m.LParam == 1) PostMessage(window, WM_TEST, 0, 3);
    };
    EXPECT_TRUE(received.empty()) << "posting delivers nothing by itself";
    // One round delivers message 1 alone; ProcessMessages then empties the queue, including the
    // message that the handler added.
    Application->HandleMessage();
    EXPECT_EQ(LParams(received), (std::vector<std::intptr_t>{1}));
    Application->ProcessMessages();
    EXPECT_EQ(LParams(received), (std::vector<std::intptr_t>{1, 2, 3}));
    EXPECT_EQ(received[0].Msg, WM_TEST);
}

TEST_F(LoopTest, MessageForAWindowDestroyedMeanwhileIsDropped) {
    std::vector<std::intptr_t> other;
    const HWND gone = AllocateHWnd([&other](TMessage& m) { other.push_back(m.LParam); });
    PostMessage(gone, WM_TEST, 0, 1);
    PostMessage(window, WM_TEST, 0, 2);
    // Message 1 is already queued when its window goes. It must be skipped without calling the
    // handler, and message 2 must still arrive.
    DeallocateHWnd(gone);
    Application->ProcessMessages();
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(LParams(received), (std::vector<std::intptr_t>{2}));
}

TEST_F(LoopTest, PostsFromOtherThreadsWakeTheLoopAndKeepTheirOrder) {
    // Each thread posts its own numbered sequence; the loop blocks between the posts, since
    // no timer runs, and only the posts (and the threads' ends) wake it.
    constexpr int threads = 4;
    constexpr int posts = 300;
    struct TPoster : TThread {
        HWND Target = 0;
        int Index = 0;
        void Execute() override {
            for (int i = 0; i < posts; ++i) PostMessage(Target, WM_TEST, Index, i);
        }
    };
    std::vector<std::unique_ptr<TPoster>> posters;
    for (int t = 0; t < threads; ++t) {
        posters.push_back(std::make_unique<TPoster>());
        posters.back()->Target = window;
        posters.back()->Index = t;
    }
    // Started only after every poster has its target and index, which the threads read without a
    // lock.
    for (auto& poster : posters) poster->Start();
    while (received.size() < threads * posts) Application->HandleMessage();
    // All messages are in by now, but a thread may still be on its way out of Execute.
    for (auto& poster : posters) poster->WaitFor();

    std::vector<int> next(threads, 0);
    for (const TMessage& m : received) {
        // Asserted before WParam is used as an index into next.
        ASSERT_LT(m.WParam, static_cast<std::uintptr_t>(threads));
        // Messages of different threads may mix in any way; within one thread they must count 0,
        // 1, 2 and so on without a gap.
        EXPECT_EQ(m.LParam, next[m.WParam]++);
    }
    EXPECT_EQ(THeadlessDisplay::StartTick, display->TickCount()) << "no time passed waiting";
}

TEST_F(LoopTest, ErrorInAHandlerIsShownAndTheLoopCarriesOn) {
    Application->SetTitle("Kestavo");
    onMessage = [](TMessage& m) {
        if (m.LParam == 1) throw EOleError("Unspecified error", -2147467259);
    };
    PostMessage(window, WM_TEST, 0, 1);
    PostMessage(window, WM_TEST, 0, 2);
    Application->ProcessMessages();
    // The error of message 1 does not keep message 2 from being delivered.
    EXPECT_EQ(LParams(received), (std::vector<std::intptr_t>{1, 2}));
    ASSERT_EQ(display->MessageBoxes().size(), 1u);
    EXPECT_EQ(display->MessageBoxes()[0].Caption, "Kestavo");
    EXPECT_EQ(display->MessageBoxes()[0].Text, "Unspecified error.");
    EXPECT_EQ(display->MessageBoxes()[0].Flags, MB_OK | MB_ICONSTOP);
}

TEST_F(LoopTest, ShownErrorGetsItsFullStopOnlyAfterAWordOrNumber) {
    const struct {
        const char* Message;
        const char* Shown;
    } cases[] = {
        {"Access is denied", "Access is denied."},    {"Error 80004005", "Error 80004005."},
        {"Already stopped.", "Already stopped."},     {"Stop!", "Stop!"},
        {"Cannot open (busy)", "Cannot open (busy)"}, {"", ""},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that the one box found belongs to this message.
        display->ClearMessageBoxes();
        Application->ShowException(Exception(c.Message));
        ASSERT_EQ(display->MessageBoxes().size(), 1u);
        // A letter or digit at the end gets a full stop, as in "Error 80004005."; other endings,
        // such as the bracket of "(busy)", and an empty text stay as they are.
        EXPECT_EQ(display->MessageBoxes()[0].Text, c.Shown) << c.Message;
    }
}

TEST_F(LoopTest, OnExceptionReplacesTheMessageBox) {
    std::string seen;
    TObject* sender = nullptr;
    Application->SetOnException([&](TObject* s, const std::exception& e) {
        sender = s;
        seen = e.what();
    });
    TTimer* timer = new TTimer(Application);
    timer->SetInterval(100);
    timer->SetOnTimer([](TObject*) { throw EConvertError("bad value"); });
    // Moves the clock only; the tick is delivered by ProcessMessages.
    display->AdvanceTime(100);
    Application->ProcessMessages();
    EXPECT_EQ(seen, "bad value");
    // The handler is told which component's event raised the error, here the timer.
    EXPECT_EQ(sender, timer);
    EXPECT_TRUE(display->MessageBoxes().empty());
}

TEST_F(LoopTest, TerminateFromAPostedMessageEndsRunAfterThatMessage) {
    onMessage = [](TMessage& m) {
        // The message being handled is finished first; message 3 is still queued when Run returns.
        if (m.LParam == 2) Application->Terminate();
    };
    PostMessage(window, WM_TEST, 0, 1);
    PostMessage(window, WM_TEST, 0, 2);
    PostMessage(window, WM_TEST, 0, 3);
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(LParams(received), (std::vector<std::intptr_t>{1, 2}));
}

TEST_F(LoopTest, LoopThatWouldWaitForeverRaises) {
    // There is no message, timer or waker, so the wait could never end.
    EXPECT_THROW(Application->HandleMessage(), EInvalidOperation);
    PostMessage(window, WM_TEST, 0, 1);
    // Run delivers the pending message and raises only when it has to wait again.
    EXPECT_THROW(Application->Run(), EInvalidOperation);
    EXPECT_EQ(received.size(), 1u) << "what was pending ran first";
}

TEST_F(LoopTest, NestedLoopEndsWhenDoneAndLeavesTheOuterLoopRunning) {
    bool done = false;
    SetTimer(window, 1, 300);
    SetTimer(window, 2, 1000);
    onMessage = [&](TMessage& m) {
        if (m.Msg != WM_TIMER) return;
        if (m.WParam == 1) {
            // Killed so that it does not tick again in the outer loop, whose end is timed by the
            // other timer.
            KillTimer(window, 1);
            done = true;
        } else {
            Application->Terminate();
        }
    };
    // The condition is seen to hold after the tick at 300, before the loop waits again; otherwise
    // the clock would read 1000.
    Application->RunModalLoop([&] { return done; });
    EXPECT_EQ(Now(), 300u);
    EXPECT_FALSE(Application->Terminated());
    Application->Run();
    // The second timer was set at 0 and kept its count through the nested loop, so it falls due at
    // 1000 in the outer one.
    EXPECT_EQ(Now(), 1000u);
}

TEST_F(LoopTest, TerminateEndsANestedLoopToo) {
    SetTimer(window, 1, 300);
    onMessage = [](TMessage& m) {
        if (m.Msg == WM_TIMER) Application->Terminate();
    };
    // The condition never holds, so only Terminate can end this loop.
    Application->RunModalLoop([] { return false; });
    EXPECT_EQ(Now(), 300u);
}

// --- Forms ---

TEST_F(LoopTest, FirstCreatedFormIsTheMainFormAndRunShowsIt) {
    TForm* first = Application->CreateForm<TForm>();
    TForm* second = Application->CreateForm<TForm>();
    EXPECT_EQ(Application->MainForm(), first);
    EXPECT_EQ(first->Owner(), Application);
    EXPECT_EQ(second->Owner(), Application);
    // Creating a form does not show it. Run shows the main form and leaves the second one hidden.
    EXPECT_FALSE(first->Visible());

    SetTimer(window, 1, 500);
    onMessage = [](TMessage& m) {
        if (m.Msg == WM_TIMER) Application->Terminate();
    };
    Application->Run();
    EXPECT_TRUE(first->Visible());
    EXPECT_FALSE(second->Visible());
    // An id of 0 means that the form has no surface, so it is checked before the display is asked
    // for the record.
    ASSERT_NE(first->SurfaceId(), 0);
    EXPECT_TRUE(display->Surface(first->SurfaceId()).Visible);

    delete first;
    // The application must forget a main form that is deleted, or it would keep a pointer to freed
    // memory.
    EXPECT_EQ(Application->MainForm(), nullptr);
}

class ModalTest : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        mainForm = Application->CreateForm<TForm>();
        mainForm->Show();
        dialog = new TForm(Application);
        dialog->SetBounds(0, 0, 200, 100);
    }
    TForm* mainForm = nullptr;
    TForm* dialog = nullptr;
};

TEST_F(ModalTest, ShowModalReturnsTheResultSetFromATimer) {
    TTimer* timer = new TTimer(dialog);
    timer->SetInterval(400);
    // ShowModal blocks the test, so the result has to be set by something its own loop delivers.
    // Setting it ends that loop.
    timer->SetOnTimer([this](TObject*) { dialog->SetModalResult(mrOk); });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(Now(), 400u);
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(ModalTest, ShowModalEndsOnTheUsersCloseWhileTheOwnerTakesNoInput) {
    bool ownerClicked = false;
    mainForm->SetOnClick([&](TObject*) { ownerClicked = true; });
    SetTimer(window, 1, 250);
    onMessage = [&](TMessage& m) {
        if (m.Msg != WM_TIMER) return;
        KillTimer(window, 1);
        // The click is made while the dialog is open. The owner is visible but takes no input, so
        // the click is dropped without raising.
        display->InjectMouseDown(mainForm->SurfaceId(), 5, 5);
        display->InjectMouseUp(mainForm->SurfaceId(), 5, 5);
        // ShowModal turns the close request into mrCancel, the result expected below.
        display->InjectCloseRequest(dialog->SurfaceId());
    };
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_FALSE(ownerClicked);
    EXPECT_EQ(Now(), 250u);
}

TEST_F(LoopTest, ErrorOfAnInputHandlerIsShown) {
    TForm* form = Application->CreateForm<TForm>();
    form->SetBounds(0, 0, 200, 100);
    form->SetOnMouseDown([](TObject*, TMouseButton, TShiftState, int, int) {
        throw EInvalidOperation("Cannot do that");
    });
    form->Show();
    // The handler runs inside this call, with no round of the message loop. Its error must become
    // a box there and not reach the test.
    display->InjectMouseDown(form->SurfaceId(), 10, 10);
    ASSERT_EQ(display->MessageBoxes().size(), 1u);
    EXPECT_EQ(display->MessageBoxes()[0].Text, "Cannot do that.");
}

// --- Message boxes ---

TEST_F(LoopTest, MessageBoxAnswersWithItsDefaultButton) {
    const struct {
        int Flags;
        int Answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3 | MB_ICONQUESTION, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL | MB_DEFBUTTON3, IDRETRY}, // no third button: the first
        {MB_OK | MB_DEFBUTTON2, IDOK},
    };
    // The headless display answers at once with the default button: the second of Yes and No is
    // No, and the third of Yes, No and Cancel is Cancel.
    for (const auto& c : cases) EXPECT_EQ(MessageBox("Go on?", "Kestavo", c.Flags), c.Answer);
    EXPECT_EQ(display->MessageBoxes().size(), std::size(cases));
    // Index 4 is the fifth case; its icon and default button are recorded along with the button
    // set.
    EXPECT_EQ(display->MessageBoxes()[4].Flags, MB_YESNOCANCEL | MB_DEFBUTTON3 | MB_ICONQUESTION);
}

TEST_F(LoopTest, PresenterShowsInsteadOfTheRecord) {
    Application->SetTitle("Kestavo");
    std::string shown;
    SetMessageBoxPresenter([&](const std::string& text, const std::string& caption, int flags) {
        shown = caption + "|" + text + "|" + std::to_string(flags);
        return IDNO;
    });
    EXPECT_EQ(MessageBox("Save?", "Editor", MB_YESNO), IDNO);
    EXPECT_EQ(shown, "Editor|Save?|4");
    ShowMessage("Done");
    // ShowMessage has no caption of its own and uses the application's title, with the plain OK
    // flags, 0.
    EXPECT_EQ(shown, "Kestavo|Done|0");
    EXPECT_TRUE(display->MessageBoxes().empty());
    // The presenter refers to the local string shown, so it has to be removed before the test
    // returns. Boxes then go to the display's record again.
    SetMessageBoxPresenter(nullptr);
    ShowMessage("Done");
    ASSERT_EQ(display->MessageBoxes().size(), 1u);
    EXPECT_EQ(display->MessageBoxes()[0].Caption, "Kestavo");
}

} // namespace
