// A small web server for the end-to-end tests: HTTP on 127.0.0.1 at a port the system picks,
// answering from a thread of its own, so that the browser under test talks to a real server
// without leaving the machine.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

struct TTestRequest {
    std::string Method; // "GET" or "POST"
    std::string Path;   // without the query
    std::string Host;   // as the browser named the server: "127.0.0.1:port" or "localhost:port"
    std::string Cookie; // the Cookie header, "" without one
    std::string Body;
};

struct TTestResponse {
    int Status = 200;
    std::string ContentType = "text/html; charset=utf-8";
    std::string Body;
    std::vector<std::pair<std::string, std::string>> Headers;
};

// Runs on the server's threads.
using TTestHandler = std::function<TTestResponse(const TTestRequest&)>;

class TTestWebServer {
public:
    // Listening once constructed; raises std::runtime_error when no port can be had.
    explicit TTestWebServer(TTestHandler handler);
    ~TTestWebServer();
    TTestWebServer(const TTestWebServer&) = delete;
    TTestWebServer& operator=(const TTestWebServer&) = delete;

    int Port() const { return FPort; }
    // "http://127.0.0.1:port"
    std::string Origin() const;
    // The same server under the name "localhost": another site to the browser.
    std::string OtherOrigin() const;
    // The requests answered so far, oldest first.
    std::vector<TTestRequest> Requests() const;

private:
    std::unique_ptr<httplib::Server> FServer;
    int FPort = 0;
    std::thread FThread;
    mutable std::mutex FLock;
    std::vector<TTestRequest> FRequests;
};

// A port on 127.0.0.1 that refuses every connection for as long as it lives: bound, but never
// listening, so that no other program can take it meanwhile.
class TClosedPort {
public:
    TClosedPort();
    ~TClosedPort();
    TClosedPort(const TClosedPort&) = delete;
    TClosedPort& operator=(const TClosedPort&) = delete;
    int Port() const { return FPort; }

private:
    int FSocket = -1;
    int FPort = 0;
};

// The conformance pages as ConformancePages.h describes them, for whichever of the server's
// two names the browser used; 404 for a path that is not in the set.
TTestResponse ConformanceResponse(const TTestRequest& request);
