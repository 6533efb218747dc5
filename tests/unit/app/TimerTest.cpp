/*
 * Checks timers on a simulated clock, first the window timers that send WM_TIMER and then the
 * timer component with its event. Time moves in two ways: a test jumps the clock and then delivers
 * what is due, as if the program had been busy, or it lets the loop wait, which stops at each due
 * time. Jumps show how late ticks are treated, while loop waits give the exact time of each tick.
 */
#include <gtest/gtest.h>

#include "platform/components/TypInfo.h"
#include "platform/windows/Timers.h"
#include "tests/unit/app/AppFixture.h"

namespace {

class TimerTest : public AppFixture {
protected:
    // The ids of the WM_TIMER messages the window received, then forgets them.
    std::vector<std::uintptr_t> Ticks() {
        std::vector<std::uintptr_t> ids;
        for (const TMessage& m : received)
            if (m.Msg == WM_TIMER) ids.push_back(m.WParam);
        // Emptied so that the next check sees only the ticks that came after this one.
        received.clear();
        return ids;
    }
    // Nothing runs between the jump and the delivery, so a jump over several intervals acts like
    // one long busy spell.
    void Advance(std::uint32_t ms) {
        display->AdvanceTime(ms);
        Application->ProcessMessages();
    }
    using Ids = std::vector<std::uintptr_t>;
};

TEST_F(TimerTest, FiresWhenItsIntervalHasPassedAndAgainEveryInterval) {
    EXPECT_EQ(SetTimer(window, 7, 500), 7u);
    Advance(499);
    EXPECT_EQ(Ticks(), Ids{});
    Advance(1);
    EXPECT_EQ(Ticks(), Ids{7});
    Application->ProcessMessages();
    EXPECT_EQ(Ticks(), Ids{}) << "one tick per interval";
    Advance(499);
    EXPECT_EQ(Ticks(), Ids{});
    Advance(1);
    EXPECT_EQ(Ticks(), Ids{7});
    EXPECT_TRUE(KillTimer(window, 7));
    // The result tells whether there was a timer to kill, so the second call answers false.
    EXPECT_FALSE(KillTimer(window, 7));
    Advance(5000);
    EXPECT_EQ(Ticks(), Ids{});
}

TEST_F(TimerTest, BusyLoopGetsOneTickAndTheNextCountsFromIt) {
    SetTimer(window, 1, 100);
    // The ticks due at 100, 200 and 300 become a single one, delivered at 350. The next is due at
    // 450, counted from the delivery, so 449 is still too early.
    Advance(350);
    EXPECT_EQ(Ticks(), Ids{1});
    Advance(99);
    EXPECT_EQ(Ticks(), Ids{});
    Advance(1);
    EXPECT_EQ(Ticks(), Ids{1});
}

TEST_F(TimerTest, SettingARunningTimerAgainRestartsItsCount) {
    SetTimer(window, 1, 100);
    Advance(80);
    // Moves the due time from 100 to 180: nothing comes at 160, and the tick comes at 180.
    SetTimer(window, 1, 100);
    Advance(80);
    EXPECT_EQ(Ticks(), Ids{});
    Advance(20);
    EXPECT_EQ(Ticks(), Ids{1});
}

TEST_F(TimerTest, LongestOverdueFiresFirst) {
    SetTimer(window, 1, 300);
    SetTimer(window, 2, 100);
    SetTimer(window, 3, 300);
    Advance(300);
    // Timer 2 has been due since 100 and goes first, with one tick only. Timers 1 and 3 are both
    // due at 300 and keep the order in which they were set.
    EXPECT_EQ(Ticks(), (Ids{2, 1, 3}));
}

TEST_F(TimerTest, TimerKilledByAnotherTimersTickDoesNotFire) {
    SetTimer(window, 1, 100);
    SetTimer(window, 2, 100);
    onMessage = [this](TMessage& m) {
        // Both are due at 100 and timer 1 goes first. Killing timer 2 must cancel its tick
        // although it is already due.
        if (m.Msg == WM_TIMER && m.WParam == 1) KillTimer(window, 2);
    };
    Advance(100);
    EXPECT_EQ(Ticks(), Ids{1});
}

TEST_F(TimerTest, DueTimeCountsAcrossTheClocksWrap) {
    // Leaves the clock 50 short of UINT32_MAX. The due time then wraps round to 49, and a plain
    // comparison with the clock would take the timer for overdue at once.
    display->AdvanceTime(UINT32_MAX - THeadlessDisplay::StartTick - 50);
    SetTimer(window, 1, 100);
    Advance(99);
    EXPECT_EQ(Ticks(), Ids{});
    Advance(1);
    EXPECT_EQ(Ticks(), Ids{1});
}

TEST_F(TimerTest, TimersOfAWindowGoWithIt) {
    const HWND other = AllocateHWnd([](TMessage&) {});
    EXPECT_EQ(SetTimer(other, 1, 100), 1u);
    DeallocateHWnd(other);
    // A result of 0 means that no timer was set.
    EXPECT_EQ(SetTimer(other, 1, 100), 0u) << "no timer for a window that is gone";
    Advance(100);
    EXPECT_THROW(Application->HandleMessage(), EInvalidOperation)
        << "nothing left that could end the wait";
}

TEST_F(TimerTest, LoopWaitsExactlyUntilTheNextTimerIsDue) {
    SetTimer(window, 1, 250);
    SetTimer(window, 2, 400);
    std::vector<std::uint32_t> times;
    onMessage = [&](TMessage& m) {
        if (m.Msg != WM_TIMER) return;
        times.push_back(Now());
        if (times.size() == 4) Application->Terminate();
    };
    Application->Run();
    // Timer 1 ticks at 250, 500 and 750 and timer 2 at 400. The fourth tick ends the loop before
    // timer 2 is due again at 800.
    EXPECT_EQ(times, (std::vector<std::uint32_t>{250, 400, 500, 750}));
}

// --- The timer component ---

class TimerComponentTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        timer = new TTimer(Application);
    }
    // Runs the message loop until the given time (since the start); the loop's waits end
    // exactly when timers fall due, so ticks are recorded at their due times.
    void RunUntil(std::uint32_t at) {
        bool reached = false;
        // Timer 99 marks the end of the run. The time must lie after Now(), because the
        // subtraction is unsigned and would wrap.
        SetTimer(window, 99, at - Now());
        onMessage = [&reached](TMessage& m) {
            if (m.Msg == WM_TIMER && m.WParam == 99) reached = true;
        };
        while (!reached) Application->HandleMessage();
        // The handler left in onMessage still refers to reached, so timer 99 must be gone before
        // this function returns.
        KillTimer(window, 99);
    }
    // The handler expects the fixture's own timer as sender, so it does not suit any other.
    TNotifyEvent Recorder() {
        return [this](TObject* sender) {
            EXPECT_EQ(sender, timer);
            ticks.push_back(Now());
        };
    }

    TTimer* timer = nullptr;
    std::vector<std::uint32_t> ticks;
};

TEST_F(TimerComponentTest, RunsOnlyWithHandlerIntervalAndEnabled) {
    EXPECT_TRUE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 1000u);
    display->AdvanceTime(300);
    timer->SetOnTimer(Recorder());
    // It starts counting when it gets its handler, not when it was created.
    display->AdvanceTime(999);
    Application->ProcessMessages();
    EXPECT_TRUE(ticks.empty());
    display->AdvanceTime(1);
    Application->ProcessMessages();
    // The handler came at 300 and the default interval is 1000, which makes 1300.
    EXPECT_EQ(ticks, std::vector<std::uint32_t>{1300});

    timer->SetInterval(0);
    display->AdvanceTime(5000);
    Application->ProcessMessages();
    EXPECT_EQ(ticks.size(), 1u) << "a zero interval stops it";
}

TEST_F(TimerComponentTest, ChangingASettingStartsTheCountAgain) {
    timer->SetInterval(500);
    timer->SetOnTimer(Recorder());
    struct Step {
        std::uint32_t At;
        std::function<void(TTimer*)> Change;
    };
    const Step steps[] = {
        {300, [](TTimer* t) { t->SetInterval(400); }},  // next tick at 700
        {800, [](TTimer* t) { t->SetEnabled(false); }}, // after the tick at 700: stopped
        {2000, [](TTimer* t) { t->SetEnabled(true); }}, // next tick at 2400
        {2500, [](TTimer* t) { t->SetInterval(400); }}, // the same interval: 2800 stays
    };
    for (const Step& step : steps) {
        RunUntil(step.At);
        step.Change(timer);
    }
    // Runs to 2900 because the tick would come then, and not at 2800, if setting the same interval
    // had restarted the count.
    RunUntil(2900);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{700, 2400, 2800}));
}

TEST_F(TimerComponentTest, HandlerThatDisablesItFiresOnce) {
    // The start-up timer's pattern: the first tick turns the timer off, then does its work.
    timer->SetInterval(500);
    int runs = 0;
    timer->SetOnTimer([&](TObject*) {
        // The timer is switched off inside its own tick, and the loop must not set it again after
        // the handler returns.
        timer->SetEnabled(false);
        ++runs;
    });
    // Gives the loop something to wait for once the component is off. It runs for 20 intervals of
    // 500, time enough for a second tick to show.
    SetTimer(window, 1, 10000);
    onMessage = [](TMessage& m) {
        if (m.Msg == WM_TIMER) Application->Terminate();
    };
    Application->Run();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Now(), 10000u);
}

TEST_F(TimerComponentTest, ErrorInTheHandlerIsShownAndTheTimerGoesOn) {
    Application->SetTitle("Kestavo");
    timer->SetInterval(100);
    int runs = 0;
    timer->SetOnTimer([&](TObject*) {
        // Only the first tick throws; the second shows that the error did not stop the timer.
        if (++runs == 1)
            throw EOleError("Unspecified error", static_cast<std::int32_t>(0x80004005u));
    });
    display->AdvanceTime(100);
    Application->ProcessMessages();
    display->AdvanceTime(100);
    Application->ProcessMessages();
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(display->MessageBoxes().size(), 1u);
    EXPECT_EQ(display->MessageBoxes()[0].Caption, "Kestavo");
    EXPECT_EQ(display->MessageBoxes()[0].Text, "Unspecified error.");
}

TEST_F(TimerComponentTest, FreeingTheTimerStopsIt) {
    timer->SetInterval(100);
    timer->SetOnTimer(Recorder());
    delete timer;
    // Had the deleted timer still been running, the loop would wait for its tick instead of
    // raising.
    EXPECT_THROW(Application->HandleMessage(), EInvalidOperation) << "no timer left to wait for";
}

TEST_F(TimerComponentTest, TimerOfAFormDescriptionStartsWhenItsPropertiesAreRead) {
    // What the form reader does with "object tmr1: TTimer  Interval = 500  OnTimer = ...".
    const TClassInfo* cls = FindClass("TTimer");
    ASSERT_NE(cls, nullptr) << "Initialize registers the timer class";
    ASSERT_TRUE(cls->Create);
    // A second timer beside the fixture's own, which has no handler here and so does not tick.
    TComponent* created = cls->Create(Application);
    EXPECT_EQ(cls->FindProperty("Interval")->GetOrdinal(created), 1000);
    EXPECT_EQ(cls->FindProperty("Enabled")->GetOrdinal(created), 1);
    display->AdvanceTime(200);
    // Still no handler at this point, so setting the interval does not start the count.
    cls->FindProperty("Interval")->SetOrdinal(created, 500);
    // std::any keeps the exact type it is given, so the lambda is made a TNotifyEvent first.
    cls->FindProperty("OnTimer")->SetMethod(
        created, std::any(TNotifyEvent([this](TObject*) { ticks.push_back(Now()); })));
    RunUntil(1000);
    // The handler was set at 200 and the interval is 500, so the first tick comes at 700; the
    // next, at 1200, lies beyond the run.
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{700}));
}

} // namespace
