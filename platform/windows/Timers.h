// Window-message timers and the timer component. A timer belongs to a window: when it is due,
// the message loop delivers WM_TIMER (WParam: the timer's id) to the window, between other
// messages and never from inside another handler. A timer that fell due several times while
// the loop was busy fires once, and its next due time counts from when it fired. Time is the
// display's clock.
#pragma once

#include <cstdint>

#include "platform/components/Classes.h"
#include "platform/windows/Messages.h"

// Starts the timer id of window, or restarts it with the new interval when it runs; intervals
// below 10 ms count as 10 ms. Returns id.
std::uintptr_t SetTimer(HWND window, std::uintptr_t id, std::uint32_t intervalMs);
// Stops the timer; false when it did not run.
bool KillTimer(HWND window, std::uintptr_t id);

// A component that calls OnTimer every Interval milliseconds while it is Enabled. It runs
// only while it has a handler, a non-zero interval and is enabled; it starts counting as
// soon as all three hold (for a timer of a form description: while the form is read), and a
// change of any of them starts the count again.
class TTimer : public TComponent {
    KESTAVO_CLASS_INFO
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    std::uint32_t Interval() const { return FInterval; }
    void SetInterval(std::uint32_t value);
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent value);

protected:
    // The tick: calls OnTimer.
    virtual void Timer();

private:
    void UpdateTimer();
    void WndProc(TMessage& message);

    bool FEnabled = true;
    std::uint32_t FInterval = 1000;
    TNotifyEvent FOnTimer;
    HWND FWindowHandle = 0;
};
