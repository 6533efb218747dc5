#include "platform/windows/Application.h"

#include <cerrno>

#include "platform/components/TypInfo.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Pictures.h"
#include "platform/stock/Dialogs.h"
#include "platform/stock/StdCtrls.h"
#include "platform/windows/Forms.h"
#include "platform/windows/Threads.h"
#include "platform/windows/Timers.h"

KESTAVO_DEFINE_CLASS(TApplication, TComponent, [](auto&) {})

TApplication* Application = new TApplication(nullptr);

TApplication::TApplication(TComponent* AOwner)
    : TComponent(AOwner), FTitle(program_invocation_short_name) {}

TApplication::~TApplication() {
    // The forms go first: their timers and windows still talk to the loop's tables.
    Destroying();
    DestroyComponents();
}

void TApplication::Initialize() {
    // Through the global rather than this object, so that a test that replaces the
    // application object needs no second look at the display.
    Display().InputSink = [](const TRawInput& input) {
        Application->Guarded([&input] { HandleRawInput(input); });
    };
    ApplicationHandleException = [](const std::exception& E) { Application->HandleException(E); };
    RegisterGraphicsClasses();
    RegisterPictureClasses();
    RegisterWindowClasses();
    RegisterStockClasses();
}

void TApplication::Run() {
    if (FMainForm) FMainForm->Show();
    while (!Terminated()) HandleMessage();
}

void TApplication::Terminate() {
    FTerminated = true;
    if (HasDisplay()) Display().Wake();
}

void TApplication::HandleMessage() {
    if (ProcessMessage()) return;
    const std::uint32_t now = Display().TickCount();
    std::uint32_t timeout = UINT32_MAX;
    for (const TTimerEntry& timer : FTimers)
        timeout = std::min(timeout, static_cast<std::uint32_t>(std::max<std::int32_t>(
                                        0, static_cast<std::int32_t>(timer.Due - now))));
    Display().WaitForEvents(timeout);
}

void TApplication::ProcessMessages() {
    do {
        Display().WaitForEvents(0);
    } while (ProcessMessage());
}

void TApplication::RunModalLoop(const std::function<bool()>& done) {
    while (!done() && !Terminated()) HandleMessage();
}

void TApplication::HandleException(const std::exception& E, TObject* Sender) {
    if (FOnException)
        FOnException(Sender, E);
    else
        ShowException(E);
}

void TApplication::ShowException(const std::exception& E) {
    std::string message = E.what();
    // A message that ends in a word or a number gets its full stop; one that ends in
    // punctuation of its own (up to '.') is left alone.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    MessageBox(message, FTitle, MB_OK | MB_ICONSTOP);
}

void TApplication::ComponentNotification(TComponent* AComponent, TOperation Operation) {
    TComponent::ComponentNotification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FMainForm) FMainForm = nullptr;
}

bool TApplication::ProcessMessage() {
    if (CheckSynchronize()) return true;
    if (DispatchPostedMessage()) return true;
    if (DispatchDueTimer()) return true;
    if (HasInvalidWindows()) {
        Guarded(PaintInvalidWindows);
        return true;
    }
    return false;
}

bool TApplication::DispatchPostedMessage() {
    TPostedMessage posted;
    {
        std::lock_guard<std::mutex> lock(FQueueLock);
        if (FQueue.empty()) return false;
        posted = FQueue.front();
        FQueue.pop_front();
    }
    // A window destroyed since the post is no longer in the table; SendMessage drops it.
    Guarded([&posted] {
        SendMessage(posted.Window, posted.Message.Msg, posted.Message.WParam,
                    posted.Message.LParam);
    });
    return true;
}

bool TApplication::DispatchDueTimer() {
    const std::uint32_t now = Display().TickCount();
    // The one that has been due longest goes first; among equals, the one set first.
    auto due = FTimers.end();
    for (auto it = FTimers.begin(); it != FTimers.end(); ++it) {
        const auto late = static_cast<std::int32_t>(now - it->Due);
        if (late >= 0 && (due == FTimers.end() || late > static_cast<std::int32_t>(now - due->Due)))
            due = it;
    }
    if (due == FTimers.end()) return false;
    const HWND window = due->Window;
    const std::uintptr_t id = due->Id;
    if (!IsWindow(window)) {
        // The window went without killing its timers; they go with it.
        std::erase_if(FTimers, [window](const TTimerEntry& t) { return t.Window == window; });
        return true;
    }
    // Counting from now, not from when it fell due: a loop that was busy for several
    // intervals delivers one tick, not a burst.
    due->Due = now + due->Interval;
    Guarded([window, id] { SendMessage(window, WM_TIMER, id, 0); });
    return true;
}

void TApplication::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& E) {
        HandleException(E);
    } catch (...) {
        HandleException(Exception("Unknown error"));
    }
}

void PostMessage(HWND window, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    TApplication::TPostedMessage posted{window, TMessage{msg, wParam, lParam, 0}};
    {
        std::lock_guard<std::mutex> lock(Application->FQueueLock);
        Application->FQueue.push_back(posted);
    }
    if (HasDisplay()) Display().Wake();
}
