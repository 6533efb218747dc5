// The application object: it owns the forms, knows the main form and runs the message loop.
// One round of the loop runs, in this order, the first of: the work that threads synchronise,
// one posted message, one due window-message timer, the paint cycle of the invalid windows;
// when none of them is pending it waits on the display until input arrives, another thread
// wakes it or the next timer falls due. An error that escapes a handler of a posted message,
// a timer or input reaches HandleException, and the loop carries on; an error of synchronised
// work is raised again in the thread that asked for it.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/components/Classes.h"
#include "platform/windows/Messages.h"

class TForm;

using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

class TApplication : public TComponent {
    KESTAVO_CLASS_INFO
public:
    explicit TApplication(TComponent* AOwner);
    // Frees the forms and every other component the application owns.
    ~TApplication() override;

    // Connects the window system to the current display (its raw input goes to the window
    // system, errors there to HandleException) and registers the classes that form
    // descriptions name.
    void Initialize();

    // The program's name as the user sees it; the message boxes' caption. At first the name of
    // the executable.
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& value) { FTitle = value; }

    // Creates a form owned by the application; its OnCreate has run when this returns. The
    // first form created becomes the main form.
    template <class T> T* CreateForm() {
        T* form = new T(this);
        if (!FMainForm) FMainForm = form;
        return form;
    }
    TForm* MainForm() const { return FMainForm; }

    // Shows the main form and runs the message loop until the application terminates.
    void Run();
    // Ends the message loop after the current message. Safe from any handler and any thread.
    void Terminate();
    bool Terminated() const { return FTerminated.load(); }
    // One round of the message loop (see above).
    void HandleMessage();
    // Handles everything that is pending and returns without waiting.
    void ProcessMessages();
    // The nested loop of a modal form: runs rounds until done() says so or the application
    // terminates.
    void RunModalLoop(const std::function<bool()>& done);

    // The default error handler: OnException when assigned, otherwise ShowException.
    void HandleException(const std::exception& E, TObject* Sender = nullptr);
    // Shows the error's message in a message box under the title.
    void ShowException(const std::exception& E);
    const TExceptionEvent& OnException() const { return FOnException; }
    void SetOnException(TExceptionEvent value) { FOnException = std::move(value); }

protected:
    void ComponentNotification(TComponent* AComponent, TOperation Operation) override;

private:
    struct TPostedMessage {
        HWND Window;
        TMessage Message;
    };
    struct TTimerEntry {
        HWND Window;
        std::uintptr_t Id;
        std::uint32_t Interval;
        std::uint32_t Due;
    };

    friend void PostMessage(HWND window, std::uint32_t msg, std::uintptr_t wParam,
                            std::intptr_t lParam);
    friend std::uintptr_t SetTimer(HWND window, std::uintptr_t id, std::uint32_t intervalMs);
    friend bool KillTimer(HWND window, std::uintptr_t id);

    // Handles one pending thing; false when nothing was pending.
    bool ProcessMessage();
    bool DispatchPostedMessage();
    bool DispatchDueTimer();
    // Runs a handler of the loop, giving what escapes it to HandleException.
    void Guarded(const std::function<void()>& handler);

    std::string FTitle;
    TForm* FMainForm = nullptr;
    std::atomic<bool> FTerminated{false};
    TExceptionEvent FOnException;

    std::mutex FQueueLock;
    std::deque<TPostedMessage> FQueue;
    std::vector<TTimerEntry> FTimers; // in the order they were set
};

// The program's application object, created at start-up. A test may replace it (delete the
// old one, which frees its forms, and create a new one).
extern TApplication* Application;

// Queues a message for a window; the message loop dispatches it to the window's WndProc. Safe
// from any thread: it wakes the loop. A message whose window is destroyed meanwhile is dropped.
void PostMessage(HWND window, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);
