/*
 * Keeps window timers as entries in Application->FTimers, found by window and id together, and
 * builds TTimer on them. Each TTimer allocates its own window and uses timer 1 there; WM_TIMER
 * passes through WndProc and Timer to the handler. Application must exist whenever a timer is set
 * or killed.
 */
#include "platform/windows/Timers.h"

#include <algorithm>

#include "platform/components/TypInfo.h"
#include "platform/windows/Application.h"
#include "platform/windows/Controls.h"

// Timers live in the application's table; only the GUI thread sets and kills them.
std::uintptr_t SetTimer(HWND window, std::uintptr_t id, std::uint32_t intervalMs) {
    if (!IsWindow(window)) return 0;
    // The desktop's floor: a shorter interval would keep the loop from ever waiting.
    intervalMs = std::max<std::uint32_t>(intervalMs, 10);
    // The unsigned sum wraps: at tick 4294967290 an interval of 10 gives a due time of 4.
    const std::uint32_t due = Display().TickCount() + intervalMs;
    auto& timers = Application->FTimers;
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const auto& t) { return t.Window == window && t.Id == id; });
    if (it != timers.end()) {
        it->Interval = intervalMs;
        it->Due = due;
    } else {
        timers.push_back({window, id, intervalMs, due});
    }
    return id;
}

bool KillTimer(HWND window, std::uintptr_t id) {
    return std::erase_if(Application->FTimers,
                         [&](const auto& t) { return t.Window == window && t.Id == id; }) != 0;
}

KESTAVO_DEFINE_CLASS(TTimer, TComponent, [](auto& c) {
    c.Factory();
    c.Boolean("Enabled", &TTimer::Enabled, &TTimer::SetEnabled);
    c.Integer("Interval", &TTimer::Interval, &TTimer::SetInterval);
    c.template Event<TNotifyEvent>("OnTimer", &TTimer::SetOnTimer);
})

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
    FWindowHandle = AllocateHWnd([this](TMessage& message) { WndProc(message); });
}

TTimer::~TTimer() {
    // Cleared directly so that UpdateTimer only kills the timer, while the window handle is still
    // allocated.
    FEnabled = false;
    UpdateTimer();
    DeallocateHWnd(FWindowHandle);
}

void TTimer::SetEnabled(bool value) {
    if (value == FEnabled) return;
    FEnabled = value;
    UpdateTimer();
}

void TTimer::SetInterval(std::uint32_t value) {
    if (value == FInterval) return;
    FInterval = value;
    UpdateTimer();
}

// Has no equality test, so assigning even the same handler restarts the count.
void TTimer::SetOnTimer(TNotifyEvent value) {
    FOnTimer = std::move(value);
    UpdateTimer();
}

void TTimer::Timer() {
    if (FOnTimer) FOnTimer(this);
}

void TTimer::UpdateTimer() {
    KillTimer(FWindowHandle, 1);
    // The zero test matters: SetTimer would raise an interval of 0 to 10 ms and the timer would
    // run.
    if (FInterval != 0 && FEnabled && FOnTimer) SetTimer(FWindowHandle, 1, FInterval);
}

void TTimer::WndProc(TMessage& message) {
    if (message.Msg != WM_TIMER) return;
    try {
        Timer();
    } catch (const std::exception& E) {
        Application->HandleException(E, this);
    }
}
