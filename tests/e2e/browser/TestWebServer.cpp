/*
 * Runs an HTTP server on a background thread, logs its requests and answers them through a
 * handler, with ConformanceResponse as the handler for the conformance pages. The log is shared
 * between server threads and the test, so FLock guards it. TClosedPort supplies the opposite case,
 * an address where connecting fails.
 */
#include "tests/e2e/browser/TestWebServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/conformance/ConformancePages.h"

TTestWebServer::TTestWebServer(TTestHandler handler)
    : FServer(std::make_unique<httplib::Server>()) {
    const auto answer = [this, handler](const httplib::Request& in, httplib::Response& out) {
        TTestRequest request{in.method, in.path, in.get_header_value("Host"),
                             in.get_header_value("Cookie"), in.body};
        {
            // The lock covers the log alone, so a slow handler does not hold up Requests(). A
            // request is logged before its handler runs.
            const std::lock_guard<std::mutex> lock(FLock);
            FRequests.push_back(request);
        }
        const TTestResponse response = handler(request);
        out.status = response.Status;
        for (const auto& [name, value] : response.Headers) out.set_header(name, value);
        out.set_content(response.Body, response.ContentType.c_str());
    };
    // Stopping waits for the connections the browser keeps open: one request each, and none
    // idles long.
    FServer->set_keep_alive_max_count(1);
    FServer->set_keep_alive_timeout(1);
    FServer->Get(".*", answer);
    FServer->Post(".*", answer);
    FPort = FServer->bind_to_any_port("127.0.0.1");
    // Thrown before the thread starts, so there is nothing to join.
    if (FPort <= 0) throw std::runtime_error("The test web server found no port on 127.0.0.1");
    FThread = std::thread([this] { FServer->listen_after_bind(); });
}

TTestWebServer::~TTestWebServer() {
    // Stopping makes listen_after_bind return; without it the join would not end. The join must
    // come before the members go, as the thread uses them.
    FServer->stop();
    FThread.join();
}

std::string TTestWebServer::Origin() const {
    return "http://127.0.0.1:" + std::to_string(FPort);
}

std::string TTestWebServer::OtherOrigin() const {
    return "http://localhost:" + std::to_string(FPort);
}

std::vector<TTestRequest> TTestWebServer::Requests() const {
    const std::lock_guard<std::mutex> lock(FLock);
    return FRequests;
}

TClosedPort::TClosedPort() {
    FSocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port was left at 0, so bind lets the system choose one and getsockname reads it back
    // into address.
    if (FSocket < 0 || bind(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("No port on 127.0.0.1 to keep closed");
    FPort = ntohs(address.sin_port);
}

TClosedPort::~TClosedPort() {
    close(FSocket);
}

TTestResponse ConformanceResponse(const TTestRequest& request) {
    const TConformancePage* page = FindConformancePage(request.Path);
    if (!page) return {404, "text/plain", "Not found: " + request.Path, {}};
    const std::string port = request.Host.substr(request.Host.rfind(':'));
    const bool local = request.Host.rfind("localhost:", 0) == 0;
    const std::string origin = "http://" + request.Host;
    const std::string otherOrigin = (local ? "http://127.0.0.1" : "http://localhost") + port;
    const TConformanceResponse rendered = RenderConformancePage(*page, origin, otherOrigin);
    TTestResponse response{rendered.Status, rendered.ContentType, rendered.Body, {}};
    if (!rendered.Location.empty()) response.Headers.emplace_back("Location", rendered.Location);
    return response;
}
