#include <gtest/gtest.h>

#include <atomic>

#include "platform/windows/Threads.h"
#include "tests/unit/app/AppFixture.h"

namespace {

// A thread whose body the test writes; like any thread whose Execute uses the derived object,
// it stops the thread in its own destructor.
class TWorker : public TThread {
public:
    explicit TWorker(std::function<void(TWorker&)> body) : FBody(std::move(body)) {}
    ~TWorker() override {
        Terminate();
        WaitFor();
    }
    using TThread::Synchronize;

protected:
    void Execute() override { FBody(*this); }

private:
    std::function<void(TWorker&)> FBody;
};

using ThreadTest = AppFixture;

TEST_F(ThreadTest, SynchronizeRunsOnTheGuiThreadWhileTheCallerWaits) {
    std::thread::id ranOn;
    int value = 0;
    int seenAfter = -1;
    TWorker worker([&](TWorker& self) {
        self.Synchronize([&] {
            ranOn = std::this_thread::get_id();
            value = 42;
        });
        // Only the thread reads value now, and it must see the work done.
        seenAfter = value;
    });
    worker.Start();
    while (!worker.Finished()) Application->HandleMessage();
    worker.WaitFor();
    EXPECT_EQ(ranOn, MainThreadID);
    EXPECT_EQ(seenAfter, 42);
    EXPECT_EQ(display->TickCount(), THeadlessDisplay::StartTick) << "the loop slept, not timed";
}

TEST_F(ThreadTest, SynchronizeOnTheGuiThreadRunsAtOnce) {
    TWorker worker([](TWorker&) {});
    bool ran = false;
    worker.Synchronize([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(ThreadTest, WaitForOnTheGuiThreadKeepsRunningTheThreadsWork) {
    int runs = 0;
    TWorker worker([&](TWorker& self) {
        for (int i = 0; i < 3; ++i) self.Synchronize([&] { ++runs; });
    });
    worker.Start();
    worker.WaitFor(); // no message loop: WaitFor itself must run the work or hang
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(worker.Finished());
}

TEST_F(ThreadTest, ErrorOfTheWorkIsRaisedInTheThread) {
    TWorker worker(
        [](TWorker& self) { self.Synchronize([] { throw EInvalidOperation("Frame is gone"); }); });
    worker.Start();
    worker.WaitFor();
    ASSERT_TRUE(worker.FatalException());
    try {
        std::rethrow_exception(worker.FatalException());
    } catch (const EInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "Frame is gone");
    }
    EXPECT_TRUE(display->MessageBoxes().empty()) << "the GUI does not show it";
}

TEST_F(ThreadTest, DestroyingWhileItWaitsInSynchronizeNeitherHangsNorRunsTheWork) {
    // The loading animation's shape: sleep, then have the GUI run the frame step, again and
    // again; the control, and with it the thread, goes while the thread waits.
    for (int round = 0; round < 50; ++round) {
        int runs = 0;
        auto worker = std::make_unique<TWorker>([&runs](TWorker& self) {
            while (!self.Terminated()) self.Synchronize([&runs] { ++runs; });
        });
        worker->Start();
        // Each call wakes the display once, after it is queued, and the next call comes only
        // after the last one ran: so the wake that follows the second run is the third call's,
        // and the thread is certainly waiting in it.
        while (runs < 2) {
            display->WaitForEvents(UINT32_MAX);
            CheckSynchronize();
        }
        display->WaitForEvents(UINT32_MAX);
        const int ran = runs;
        worker.reset();
        EXPECT_EQ(runs, ran) << "a cancelled call never runs";
    }
    EXPECT_EQ(WakerCount(), 0);
}

TEST_F(ThreadTest, TerminatedThreadsLaterCallsReturnAtOnce) {
    int runs = 0;
    std::atomic<bool> returned{false};
    TWorker worker([&](TWorker& self) {
        while (!self.Terminated()) std::this_thread::yield();
        self.Synchronize([&] { ++runs; });
        returned = true;
    });
    worker.Start();
    worker.Terminate();
    worker.WaitFor();
    EXPECT_TRUE(returned);
    EXPECT_EQ(runs, 0);
}

TEST_F(ThreadTest, MisusesRaise) {
    std::atomic<bool> waitedForItself{false};
    TWorker worker([&](TWorker& self) {
        try {
            self.WaitFor();
        } catch (const EThread&) {
            waitedForItself = true;
        }
    });
    worker.Start();
    EXPECT_THROW(worker.Start(), EThread);
    worker.WaitFor();
    EXPECT_TRUE(waitedForItself);
    EXPECT_THROW(worker.Start(), EThread) << "not again after it ended";

    bool refused = false;
    TWorker waiter([&refused](TWorker& self) {
        self.Synchronize([&] {
            // The thread waits for this work to return: waiting for the thread here could
            // never end.
            try {
                self.WaitFor();
            } catch (const EThread&) {
                refused = true;
            }
        });
    });
    waiter.Start();
    waiter.WaitFor();
    EXPECT_TRUE(refused);
}

} // namespace
