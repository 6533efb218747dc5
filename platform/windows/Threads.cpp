#include "platform/windows/Threads.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/display/Display.h"

const std::thread::id MainThreadID = std::this_thread::get_id();

namespace {

// A call waiting in Synchronize; it lives on the waiting thread's stack until Done.
struct TSyncRequest {
    const std::function<void()>* Method = nullptr;
    const TThread* Thread = nullptr;
    bool Done = false; // run or cancelled
    std::exception_ptr Error;
};

// One lock guards the queue, every request's Done and every thread's end, so that the GUI
// thread waiting in WaitFor hears of either.
std::mutex SyncLock;
std::condition_variable SyncSignal;
std::deque<TSyncRequest*> SyncQueue;
// The threads whose synchronised work runs on the GUI thread now, innermost last (work may
// wait for another thread, which runs more work meanwhile). GUI thread only.
std::vector<const TThread*> RunningWork;

bool OnMainThread() {
    return std::this_thread::get_id() == MainThreadID;
}

} // namespace

TThread::~TThread() {
    if (FHandle.joinable()) {
        Terminate();
        WaitFor();
    }
}

void TThread::Start() {
    if (FHandle.joinable() || FFinished) throw EThread("The thread has already been started");
    AcquireWaker();
    try {
        FHandle = std::thread([this] { Run(); });
    } catch (...) {
        ReleaseWaker();
        throw;
    }
}

void TThread::Terminate() {
    {
        std::lock_guard<std::mutex> lock(SyncLock);
        FTerminated = true;
        std::erase_if(SyncQueue, [this](TSyncRequest* request) {
            if (request->Thread != this) return false;
            request->Done = true;
            return true;
        });
    }
    SyncSignal.notify_all();
}

void TThread::WaitFor() {
    if (FThreadID.load() == std::this_thread::get_id())
        throw EThread("A thread cannot wait for itself");
    if (!FHandle.joinable()) return;
    if (OnMainThread()) {
        // The thread waits for its work to return, and the work would wait for the thread.
        if (std::find(RunningWork.begin(), RunningWork.end(), this) != RunningWork.end())
            throw EThread("A thread cannot be waited for from inside work it synchronises");
        for (;;) {
            CheckSynchronize();
            std::unique_lock<std::mutex> lock(SyncLock);
            SyncSignal.wait(lock, [this] { return FFinished || !SyncQueue.empty(); });
            if (FFinished) break;
        }
    }
    FHandle.join();
}

void TThread::Synchronize(const std::function<void()>& method) {
    if (OnMainThread()) {
        method();
        return;
    }
    TSyncRequest request;
    request.Method = &method;
    request.Thread = this;
    {
        std::lock_guard<std::mutex> lock(SyncLock);
        if (FTerminated) return;
        SyncQueue.push_back(&request);
    }
    SyncSignal.notify_all();
    if (HasDisplay()) Display().Wake();
    {
        std::unique_lock<std::mutex> lock(SyncLock);
        SyncSignal.wait(lock, [&request] { return request.Done; });
    }
    if (request.Error) std::rethrow_exception(request.Error);
}

void TThread::Run() {
    // Set by the thread itself: FHandle is written by the starting thread and may not be
    // assigned yet.
    FThreadID = std::this_thread::get_id();
    try {
        Execute();
    } catch (...) {
        FFatalException = std::current_exception();
    }
    {
        std::lock_guard<std::mutex> lock(SyncLock);
        FFinished = true;
    }
    SyncSignal.notify_all();
    ReleaseWaker();
}

bool CheckSynchronize() {
    bool ran = false;
    for (;;) {
        TSyncRequest* request;
        {
            std::lock_guard<std::mutex> lock(SyncLock);
            if (SyncQueue.empty()) break;
            request = SyncQueue.front();
            SyncQueue.pop_front();
        }
        RunningWork.push_back(request->Thread);
        try {
            (*request->Method)();
        } catch (...) {
            request->Error = std::current_exception();
        }
        RunningWork.pop_back();
        {
            std::lock_guard<std::mutex> lock(SyncLock);
            request->Done = true;
        }
        SyncSignal.notify_all();
        ran = true;
    }
    return ran;
}
