// The message loop on the GLib main loop: timers on the desktop's clock, other threads waking
// the loop, and modal dialogs with their owner disabled.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/windows/Threads.h"
#include "platform/windows/Timers.h"
#include "tests/e2e/display/DesktopFixture.h"

namespace {

using TLines = std::vector<std::string>;

class TSynchronizer : public TThread {
public:
    std::function<void()> Work;
    ~TSynchronizer() override {
        Terminate();
        WaitFor();
    }

protected:
    void Execute() override {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Synchronize(Work);
    }
};

// Runs whole rounds of the message loop, waiting as it does, until done() or the watchdog.
bool RunLoopUntil(const std::function<bool()>& done) {
    bool barked = false;
    TTimer watchdog(nullptr);
    watchdog.SetInterval(5000);
    watchdog.SetOnTimer([&](TObject*) { barked = true; });
    while (!done() && !barked) Application->HandleMessage();
    return done();
}

} // namespace

class TLoopTest : public TDesktopTest {};

TEST_F(TLoopTest, TimersRunOnTheDesktopClock) {
    TForm* form = NewForm("Kestavo timer", Bounds(100, 100, 200, 100));
    form->Show();
    std::vector<std::uint32_t> ticks;
    TTimer timer(nullptr);
    timer.SetInterval(100);
    const std::uint32_t start = Display().TickCount();
    timer.SetOnTimer([&](TObject*) { ticks.push_back(Display().TickCount()); });
    ASSERT_TRUE(RunLoopUntil([&] { return ticks.size() == 3; }));
    // A tick never comes early. The handler reads the clock a little after the loop did, when
    // it found the timer due and counted the next interval from then: up to a millisecond.
    std::uint32_t previous = start;
    for (const std::uint32_t tick : ticks) {
        EXPECT_GE(tick - previous, 99u);
        previous = tick;
    }
}

TEST_F(TLoopTest, OtherThreadsWakeTheWaitingLoop) {
    TForm* form = NewForm("Kestavo wake", Bounds(100, 100, 200, 100));
    TProbe* probe = NewProbe(form, Bounds(0, 0, 50, 50), clWhite);
    form->Show();
    const HWND target = probe->Handle();

    // A message posted from another thread while the loop sleeps with only the watchdog due.
    std::thread poster([target] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        PostMessage(target, WM_LBUTTONDOWN, 0, MakeLParam(5, 5));
    });
    EXPECT_TRUE(RunLoopUntil([&] { return probe->Log == TLines{"ldown 5,5"}; }));
    poster.join();

    // Work a thread synchronises runs on the GUI thread while the thread waits.
    std::thread::id ranOn;
    TSynchronizer thread;
    thread.Work = [&] { ranOn = std::this_thread::get_id(); };
    thread.Start();
    EXPECT_TRUE(RunLoopUntil([&] { return ranOn != std::thread::id(); }));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(TLoopTest, AModalDialogEndsByItsButtonOrKeyAndItsOwnerGetsNoInput) {
    TForm* main = NewForm("Kestavo owner", Bounds(100, 100, 500, 300));
    TProbe* ownerProbe = NewProbe(main, Bounds(20, 20, 460, 260), clWhite);
    const TXWindow mainWindow = ShowAndActivate(main);

    struct TCase {
        const char* Name;
        std::function<void(TProbe* ok)> Answer;
        TModalResult Expected;
    };
    const TCase cases[] = {
        {"button", [](TProbe* ok) { Click(ok->ClientToScreen(Point(10, 10))); }, mrOk},
        {"Escape", [](TProbe*) { PressKeys("Escape"); }, mrCancel},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* dialog = NewForm("Kestavo modal", Bounds(0, 0, 240, 120), bsDialog, main);
        dialog->SetPosition(poOwnerFormCenter);
        TProbe* ok = NewProbe(dialog, Bounds(20, 20, 100, 40), clGreen);
        ok->SetOnClick([dialog](TObject*) { dialog->SetModalResult(mrOk); });
        dialog->SetKeyPreview(true);
        dialog->SetOnKeyPress([dialog](TObject*, char32_t& key) {
            if (key == 27) dialog->SetModalResult(mrCancel);
        });
        ownerProbe->Log.clear();

        // The user acts while the modal loop runs.
        TTimer user(nullptr);
        user.SetInterval(50);
        user.SetOnTimer([&](TObject*) {
            user.SetEnabled(false);
            const TXWindow window = WaitForWindow("Kestavo modal");
            EXPECT_NE(XWindowProperty(window, "_NET_WM_STATE").find("_NET_WM_STATE_MODAL"),
                      std::string::npos);
            char owner[32];
            std::snprintf(owner, sizeof owner, "0x%lx", mainWindow);
            EXPECT_NE(XWindowProperty(window, "WM_TRANSIENT_FOR").find(owner), std::string::npos);
            // Centred over the owner, where the window system put it.
            const TPoint origin = dialog->ClientOrigin();
            EXPECT_EQ(XWindowInfo(window).Bounds, Bounds(origin.X, origin.Y, 240, 120));
            EXPECT_EQ(dialog->Left() + dialog->Width() / 2, main->Left() + main->Width() / 2);
            // A click on the owner goes nowhere; the window manager keeps the dialog active.
            Click(OnScreen(ownerProbe, 10, 10));
            ActivateWindow(window);
            c.Answer(ok);
        });
        EXPECT_EQ(dialog->ShowModal(), c.Expected);
        EXPECT_EQ(ownerProbe->Log, TLines{});
        delete dialog;
    }

    // The owner takes input again.
    ActivateWindow(mainWindow);
    Click(OnScreen(ownerProbe, 30, 30));
    EXPECT_TRUE(WaitUntil([&] { return ownerProbe->Log.size() == 2; }));
    EXPECT_EQ(ownerProbe->Log, (TLines{"ldown 30,30", "lup 30,30"}));
}
