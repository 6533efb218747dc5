#include "platform/stock/RxAnimate.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/display/Display.h"
#include "platform/windows/Threads.h"

namespace {

constexpr int DefaultFrameDelay = 100;

} // namespace

// ---------------------------------------------------------------------------------------------
// The pacing thread. The GUI thread plans the next frame (Schedule) or none (Cancel); the
// thread sleeps until the planned tick and then runs the animator's frame step through
// Synchronize. Each plan has a number, so a step planned before the latest Schedule or Cancel
// is dropped when it reaches the GUI thread.

class TRxGIFAnimator::TPacer : public TThread {
public:
    explicit TPacer(TRxGIFAnimator& owner) : FOwner(owner) {}
    // Execute uses the members of this class, which are gone once ~TThread runs.
    ~TPacer() override { Stop(); }

    void Schedule(std::uint32_t dueTick) {
        {
            std::lock_guard<std::mutex> lock(FLock);
            FDue = dueTick;
            FScheduled = true;
            ++FPlan;
            HoldWaker(true);
        }
        FSignal.notify_all();
    }

    void Cancel() {
        {
            std::lock_guard<std::mutex> lock(FLock);
            FScheduled = false;
            ++FPlan;
        }
        FSignal.notify_all();
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(FLock);
            FStopping = true;
        }
        FSignal.notify_all();
        // Also ends a Synchronize that waits, without running its step.
        Terminate();
        WaitFor();
    }

protected:
    void Execute() override {
        std::unique_lock<std::mutex> lock(FLock);
        while (!FStopping) {
            if (!FScheduled) {
                // Nothing to show: this thread cannot end a wait of the message loop now.
                HoldWaker(false);
                FSignal.wait(lock);
                continue;
            }
            const auto remaining = static_cast<std::int32_t>(FDue - Display().TickCount());
            if (remaining > 0) {
                FSignal.wait_for(lock, std::chrono::milliseconds(remaining));
                continue;
            }
            const std::uint64_t plan = FPlan;
            FScheduled = false;
            lock.unlock();
            Synchronize([this, plan] {
                if (IsCurrent(plan)) FOwner.NextFrame();
            });
            lock.lock();
        }
        // TThread lets go of the waker it took at the start when Execute returns.
        HoldWaker(true);
    }

private:
    bool IsCurrent(std::uint64_t plan) {
        std::lock_guard<std::mutex> lock(FLock);
        return plan == FPlan;
    }

    // Under FLock.
    void HoldWaker(bool hold) {
        if (FHoldsWaker == hold) return;
        FHoldsWaker = hold;
        if (hold)
            AcquireWaker();
        else
            ReleaseWaker();
    }

    TRxGIFAnimator& FOwner;
    std::mutex FLock;
    std::condition_variable FSignal;
    bool FStopping = false;
    bool FScheduled = false;
    std::uint32_t FDue = 0;
    std::uint64_t FPlan = 0;
    // Start() took one for the thread.
    bool FHoldsWaker = true;
};

// ---------------------------------------------------------------------------------------------
// TRxGIFAnimator

KESTAVO_DEFINE_CLASS(TRxGIFAnimator, TGraphicControl, [](auto& c) {
    c.Factory();
    c.Enum("Align", &TRxGIFAnimator::Align, &TRxGIFAnimator::SetAlign);
    c.template Set<TAnchorKind>("Anchors", &TRxGIFAnimator::Anchors, &TRxGIFAnimator::SetAnchors);
    c.Boolean("Animate", &TRxGIFAnimator::Animate, &TRxGIFAnimator::SetAnimate);
    c.Boolean("Center", &TRxGIFAnimator::Center, &TRxGIFAnimator::SetCenter);
    c.Object("Constraints", &TRxGIFAnimator::Constraints);
    c.Boolean("Enabled", &TRxGIFAnimator::Enabled, &TRxGIFAnimator::SetEnabled);
    c.Integer("FrameIndex", &TRxGIFAnimator::FrameIndex, &TRxGIFAnimator::SetFrameIndex);
    c.String("Hint", &TRxGIFAnimator::Hint, &TRxGIFAnimator::SetHint);
    // A form description loads its GIF into the animator's own image (Image.ResourceName),
    // written before FrameIndex so that the stored frame finds its picture; AfterLoad then
    // starts the pacing.
    c.Object("Image", [](TRxGIFAnimator* a) -> TPersistent* { return a->FImage.get(); });
    c.Boolean("ShowHint", &TRxGIFAnimator::ShowHint, &TRxGIFAnimator::SetShowHint);
    c.Boolean("Visible", &TRxGIFAnimator::Visible, &TRxGIFAnimator::SetVisible);
    c.template Event<TNotifyEvent>("OnClick", &TRxGIFAnimator::SetOnClick);
    c.template Event<TNotifyEvent>("OnDblClick", &TRxGIFAnimator::SetOnDblClick);
    c.template Event<TMouseEvent>("OnMouseDown", &TRxGIFAnimator::SetOnMouseDown);
    c.template Event<TMouseMoveEvent>("OnMouseMove", &TRxGIFAnimator::SetOnMouseMove);
    c.template Event<TMouseEvent>("OnMouseUp", &TRxGIFAnimator::SetOnMouseUp);
})

TRxGIFAnimator::TRxGIFAnimator(TComponent* AOwner)
    : TGraphicControl(AOwner), FImage(std::make_unique<TGifImage>()),
      FPacer(std::make_unique<TPacer>(*this)) {
    SetBounds(0, 0, 105, 105);
    FPacer->Start();
}

TRxGIFAnimator::~TRxGIFAnimator() {
    FPacer.reset();
}

void TRxGIFAnimator::SetImage(const TGifImage& value) {
    std::unique_ptr<TGraphic> copy = value.Clone();
    FImage.reset(static_cast<TGifImage*>(copy.release()));
    if (FFrameIndex < 0 || FFrameIndex >= FImage->FrameCount()) FFrameIndex = 0;
    if (FImage->FrameCount() > 0) FImage->SetFrameIndex(FFrameIndex);
    FPlays = 0;
    UpdatePacing();
    Invalidate();
}

void TRxGIFAnimator::SetAnimate(bool value) {
    if (FAnimate == value) return;
    FAnimate = value;
    FPlays = 0;
    // A GIF that has played its plays stands at its last frame; played again, it starts over.
    const int last = FImage->FrameCount() - 1;
    if (value && FImage->LoopCount() > 0 && last > 0 && FFrameIndex == last) {
        FFrameIndex = 0;
        FImage->SetFrameIndex(0);
        Invalidate();
    }
    UpdatePacing();
}

void TRxGIFAnimator::SetCenter(bool value) {
    if (FCenter == value) return;
    FCenter = value;
    Invalidate();
}

void TRxGIFAnimator::SetFrameIndex(int value) {
    if (FImage->FrameCount() == 0) {
        FFrameIndex = value;
        return;
    }
    FImage->SetFrameIndex(value);
    if (FFrameIndex == value) return;
    FFrameIndex = value;
    UpdatePacing();
    Invalidate();
}

void TRxGIFAnimator::AfterLoad() {
    TGraphicControl::AfterLoad();
    UpdatePacing();
}

int TRxGIFAnimator::FrameDelay(int index) const {
    const int delay = FImage->FrameDelay(index);
    return delay > 0 ? delay : DefaultFrameDelay;
}

void TRxGIFAnimator::UpdatePacing() {
    if (FAnimate && FImage->FrameCount() > 1 && !HasState(csLoading) && HasDisplay())
        FPacer->Schedule(Display().TickCount() +
                         static_cast<std::uint32_t>(FrameDelay(FFrameIndex)));
    else
        FPacer->Cancel();
}

void TRxGIFAnimator::NextFrame() {
    int next = FFrameIndex + 1;
    if (next >= FImage->FrameCount()) {
        ++FPlays;
        if (FImage->LoopCount() > 0 && FPlays >= FImage->LoopCount()) {
            FAnimate = false;
            UpdatePacing();
            return;
        }
        next = 0;
    }
    FFrameIndex = next;
    FImage->SetFrameIndex(next);
    UpdatePacing();
    Invalidate();
}

void TRxGIFAnimator::PaintContent() {
    if (FImage->FrameCount() == 0) return;
    TRect dest = Rect(0, 0, FImage->Width(), FImage->Height());
    if (FCenter)
        dest = OffsetRect(dest, DivTrunc(ClientWidth() - dest.Right, 2),
                          DivTrunc(ClientHeight() - dest.Bottom, 2));
    FImage->Draw(Canvas(), dest);
}
