// The Velmora demo site: a small stand-in of the web service that Kestavo frames, served on
// 127.0.0.1 only, so that the demo run and the end-to-end tests never leave the machine.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/base/Exceptions.h"

namespace httplib {
class Server;
struct Request;
} // namespace httplib

// The site could not listen on the port it was given.
class EListenError : public Exception {
public:
    using Exception::Exception;
};

// The name of the cookie that carries a visitor's session.
inline constexpr const char* SessionCookieName = "velmora_session";
// The longest delay the slow page accepts.
inline constexpr int MaxSlowDelayMs = 60000;

class TDemoSite {
public:
    // Receives one line per request as it arrives, "GET /gallery/?a=1": the method and the
    // path with its query as the client sent them. Calls never overlap.
    using TRequestLog = std::function<void(const std::string& line)>;

    explicit TDemoSite(TRequestLog log);
    ~TDemoSite();
    TDemoSite(const TDemoSite&) = delete;
    TDemoSite& operator=(const TDemoSite&) = delete;

    // Binds 127.0.0.1 at port (0: any free port) and returns the port bound; raises
    // EListenError when the port cannot be had.
    int Bind(int port);
    // Answers requests on the calling thread until Stop; false when listening failed.
    bool Serve();
    // Ends Serve, also from another thread and also before Serve has begun; slow pages
    // that are still waiting give up at once.
    void Stop();

private:
    void Route();
    std::string SignedInUser(const httplib::Request& request) const;
    std::string StartSession(const std::string& userName);
    void EndSession(const httplib::Request& request);

    std::unique_ptr<httplib::Server> FServer;
    TRequestLog FLog;
    std::mutex FLogLock;
    mutable std::mutex FLock; // FSessions and the wake-up of slow pages
    std::condition_variable FWake;
    std::map<std::string, std::string> FSessions; // session token -> user name
    std::atomic<bool> FStopping{false};
    std::atomic<bool> FServing{false};
};
