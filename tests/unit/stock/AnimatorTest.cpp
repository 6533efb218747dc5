// The animated-GIF control: frames paced on the display's virtual clock by the control's own
// thread, the loop count, settings from a form description, and tearing the control down
// while its thread waits for the GUI thread.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "platform/stock/RxAnimate.h"
#include "tests/unit/stock/StockTestKit.h"

namespace {

// The headless display, counting the wakes that threads send it: a thread that asks the GUI
// thread to run a frame step queues the step and then wakes the display.
class TWakeCountingDisplay : public THeadlessDisplay {
public:
    void Wake() override {
        {
            std::lock_guard<std::mutex> lock(FLock);
            ++FWakes;
        }
        FSignal.notify_all();
        THeadlessDisplay::Wake();
    }
    int Wakes() {
        std::lock_guard<std::mutex> lock(FLock);
        return FWakes;
    }
    // False if the count does not reach wakes after a generous while.
    bool WaitForWakes(int wakes) {
        std::unique_lock<std::mutex> lock(FLock);
        return FSignal.wait_for(lock, std::chrono::seconds(20), [&] { return FWakes >= wakes; });
    }

private:
    std::mutex FLock;
    std::condition_variable FSignal;
    int FWakes = 0;
};

constexpr int Delays[] = {20, 30, 40}; // ms: red, green, blue
const TColor FrameColors[] = {clRed, clLime, clBlue};

// Frames of 2 x 2 pixels in one colour each.
std::unique_ptr<TGifImage> Gif(std::optional<int> loop, int frames = 3) {
    TGifPlan plan{2, 2, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}, loop, {}};
    for (int i = 0; i < frames; ++i) {
        TGifFramePlan frame;
        frame.Width = frame.Height = 2;
        frame.Indexes.assign(4, static_cast<std::uint8_t>(i));
        frame.DelayCs = Delays[i] / 10;
        plan.Frames.push_back(frame);
    }
    const TBytes file = EncodeGif(plan);
    auto gif = std::make_unique<TGifImage>();
    gif->LoadFromMemory(file.data(), file.size());
    return gif;
}

// A shown form on a display that counts wakes, with a fresh application.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<TWakeCountingDisplay>();
        display = owned.get();
        SetDisplay(std::move(owned));
        delete Application;
        Application = new TApplication(nullptr);
        Application->Initialize();
        NewForm();
    }
    void TearDown() override {
        form.reset();
        delete Application;
        Application = new TApplication(nullptr);
        ApplicationHandleException = nullptr;
        SetDisplay(nullptr);
    }

    void NewForm() {
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetColor(clWhite);
        form->SetBounds(0, 0, 300, 200);
        form->Show();
    }

    void Paint() { Application->ProcessMessages(); }
    TColor Pixel(int x, int y) const { return BackBufferPixel(*form, x, y); }

    TRxGIFAnimator* AddAnimator(std::optional<int> loop = 0) {
        auto* animator = new TRxGIFAnimator(form.get());
        animator->SetBounds(10, 10, 6, 5);
        animator->SetCenter(true);
        animator->SetImage(*Gif(loop));
        animator->SetParent(form.get());
        return animator;
    }

    // Moves the clock on by the frame's delay and waits for the thread to show the next one.
    bool StepFrame(TRxGIFAnimator* animator) {
        const int shown = animator->FrameIndex();
        display->AdvanceTime(Delays[shown]);
        return PumpUntil([&] { return animator->FrameIndex() != shown; });
    }

    TWakeCountingDisplay* display = nullptr;
    std::unique_ptr<TForm> form;
};

TEST_F(AnimatorTest, FramesAdvanceByTheirDelaysOnTheVirtualClock) {
    TRxGIFAnimator* animator = AddAnimator();
    animator->SetAnimate(true);
    for (int expected : {1, 2, 0, 1}) {
        ASSERT_TRUE(StepFrame(animator));
        EXPECT_EQ(animator->FrameIndex(), expected) << "one frame per delay";
        Paint();
        // 2 x 2 pixels centred in 6 x 5: at (2, 1) of the control.
        EXPECT_EQ(Pixel(12, 11), FrameColors[expected]);
        EXPECT_EQ(Pixel(13, 12), FrameColors[expected]);
        EXPECT_EQ(Pixel(11, 11), clWhite);
        EXPECT_EQ(Pixel(12, 13), clWhite);
    }
    // Short of the delay the frame stays, however long the thread has to look at the clock.
    display->AdvanceTime(Delays[1] - 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * Delays[1]));
    Application->ProcessMessages();
    EXPECT_EQ(animator->FrameIndex(), 1);
    display->AdvanceTime(1);
    ASSERT_TRUE(PumpUntil([&] { return animator->FrameIndex() == 2; }));
}

TEST_F(AnimatorTest, StopsAtTheLastFrameAfterTheLoopCountAndStartsOverWhenAnimatedAgain) {
    TRxGIFAnimator* animator = AddAnimator(2);
    animator->SetAnimate(true);
    for (int expected : {1, 2, 0, 1, 2}) {
        ASSERT_TRUE(StepFrame(animator));
        ASSERT_EQ(animator->FrameIndex(), expected);
    }
    display->AdvanceTime(Delays[2]);
    ASSERT_TRUE(PumpUntil([&] { return !animator->Animate(); }));
    EXPECT_EQ(animator->FrameIndex(), 2) << "two plays end at the last frame";
    animator->SetAnimate(true);
    EXPECT_EQ(animator->FrameIndex(), 0);
    ASSERT_TRUE(StepFrame(animator));
    EXPECT_EQ(animator->FrameIndex(), 1);
}

TEST_F(AnimatorTest, GifWithoutLoopExtensionPlaysOnce) {
    TRxGIFAnimator* animator = AddAnimator(std::nullopt);
    animator->SetAnimate(true);
    ASSERT_TRUE(StepFrame(animator));
    ASSERT_TRUE(StepFrame(animator));
    display->AdvanceTime(Delays[2]);
    ASSERT_TRUE(PumpUntil([&] { return !animator->Animate(); }));
    EXPECT_EQ(animator->FrameIndex(), 2);
}

TEST_F(AnimatorTest, SettingsOfADescriptionWaitForThePicture) {
    TForm loaded(nullptr, R"(object frmWait: TForm
  BorderStyle = bsNone
  object gaWait: TRxGIFAnimator
    Left = 415
    Top = 258
    Width = 172
    Height = 128
    Anchors = [akLeft, akTop, akRight]
    Animate = True
    Center = True
    FrameIndex = 2
  end
end
)");
    auto* animator = dynamic_cast<TRxGIFAnimator*>(loaded.FindComponent("gaWait"));
    ASSERT_TRUE(animator);
    EXPECT_TRUE(animator->Animate());
    EXPECT_TRUE(animator->Center());
    EXPECT_EQ(animator->FrameIndex(), 2);
    animator->SetImage(*Gif(0));
    EXPECT_EQ(animator->FrameIndex(), 2) << "the stored frame, now that there is a picture";
    EXPECT_THROW(animator->SetFrameIndex(3), EListError);
    display->AdvanceTime(Delays[2]);
    EXPECT_TRUE(PumpUntil([&] { return animator->FrameIndex() == 0; }));
}

TEST_F(AnimatorTest, TearingDownWhileAFrameWaitsNeitherHangsNorCrashes) {
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        TRxGIFAnimator* animator = AddAnimator();
        animator->SetAnimate(true);
        const int wakes = display->Wakes();
        if (round % 5 != 4) {
            // The frame falls due, the thread queues its step and waits for the GUI thread.
            display->AdvanceTime(Delays[0]);
            ASSERT_TRUE(display->WaitForWakes(wakes + 1));
        }
        switch (round % 5) {
        case 0:
        case 4: // the thread still sleeps
            delete animator;
            break;
        case 1: // with its parent
        {
            auto* holder = new TPanel(form.get());
            holder->SetParent(form.get());
            animator->SetParent(holder);
            delete holder;
        } break;
        case 2: // switched off first: the queued step is out of date
            animator->SetAnimate(false);
            Application->ProcessMessages();
            EXPECT_EQ(animator->FrameIndex(), 0);
            delete animator;
            break;
        case 3: // with the whole form
            NewForm();
            break;
        }
        Application->ProcessMessages();
    }
    EXPECT_EQ(WakerCount(), 0) << "no thread is left that could wake the loop";
}

} // namespace
