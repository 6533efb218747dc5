// Threads of the program and the one way they reach the GUI: Synchronize, which has the GUI
// thread run a piece of work from its message loop while the calling thread waits.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

#include "platform/base/Object.h"

// The thread that runs the message loop: the one that started the program.
extern const std::thread::id MainThreadID;

// A thread of its own that runs Execute. C++ runs no code after the most derived constructor,
// so the thread begins with Start(), never from the constructor: Execute must not run on an
// object that is still being built. For the same reason a derived class whose Execute uses the
// derived object stops the thread in its own destructor (Terminate, then WaitFor): by the time
// ~TThread runs, the derived part is gone. ~TThread does the same for a thread still running,
// so an object must not be destroyed from inside work that its own thread synchronises.
class TThread : public TObject {
public:
    TThread() = default;
    ~TThread() override;

    // Starts the thread; a second start raises EThread.
    void Start();
    // Asks Execute to end (it looks at Terminated()) and cancels this thread's Synchronize:
    // a call that waits ends without running its work, later calls return at once.
    void Terminate();
    bool Terminated() const { return FTerminated.load(); }
    bool Finished() const { return FFinished.load(); }
    // Waits until Execute has returned. On the GUI thread it keeps running the work that
    // threads synchronise meanwhile, so a thread that waits in Synchronize cannot deadlock it.
    // Waiting for itself, or from inside work the thread synchronises (it could never end),
    // raises EThread.
    void WaitFor();
    // The exception that ended Execute, if one did.
    std::exception_ptr FatalException() const { return FFatalException; }

protected:
    virtual void Execute() = 0;
    // Runs method on the GUI thread and waits until it has run; an exception it raises is
    // raised again here. Called on the GUI thread, it runs method at once.
    void Synchronize(const std::function<void()>& method);

private:
    void Run();

    std::thread FHandle;
    std::atomic<std::thread::id> FThreadID;
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFinished{false};
    std::exception_ptr FFatalException;
};

// Runs the work that threads have queued with Synchronize; true when there was some. The message
// loop calls it on the GUI thread.
bool CheckSynchronize();
