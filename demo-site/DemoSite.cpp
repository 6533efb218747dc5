/*
 * Serves the demo site over cpp-httplib, with sessions held only in memory. The constructor sets
 * up the server and registers every route; the owner then calls Bind, then Serve, which blocks
 * until Stop is called from another thread. Each request is logged first and then goes to its
 * route, where most page handlers turn the session cookie into a user name and hand it to a page
 * function. Handlers run on the server's threads, so the session map is touched only under FLock,
 * which also guards the waiting of the slow page.
 */
#include "demo-site/DemoSite.h"

#include <httplib.h>
#include <sys/socket.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string_view>
#include <thread>
#include <utility>

#include "demo-site/Pages.h"

namespace {

constexpr const char* Host = "127.0.0.1";
// The delay of the slow page when its address names none.
constexpr int DefaultSlowDelayMs = 2000;

// Leaves the status alone, so a caller that sets 400 first, or the 404 handler, keeps its code.
void SendPage(httplib::Response& response, const std::string& html) {
    // Pages depend on the session, so a browser must ask again every time.
    response.set_header("Cache-Control", "no-store");
    response.set_content(html, "text/html; charset=utf-8");
}

// Walks the "a=1; b=2" header pair by pair and returns the value of the first pair with this name,
// or "" when there is none.
std::string CookieValue(const std::string& header, std::string_view name) {
    std::string_view rest = header;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        std::string_view pair = rest.substr(0, end);
        // The test for npos ends the loop: npos + 1 wraps to 0, and the last pair would be read
        // again forever.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
        // The size test keeps the index in range, and the test for "=" turns down a longer name
        // that merely begins with this one.
        if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=')
            return std::string(pair.substr(name.size() + 1));
    }
    return {};
}

// The client takes every address holding "/login.php?cmd=lo" for signing out, so the site
// signs out on every command that begins with "lo" too: both sides then agree on who is
// signed in.
bool AsksToSignOut(const httplib::Request& request) {
    // A request without cmd yields "", which does not match.
    return request.get_param_value("cmd").starts_with("lo");
}

// Joins four 32-bit draws, eight hex digits each, into a token of 32 characters. The lock is
// needed because handlers on several threads share the one random_device.
std::string NewToken() {
    static std::mutex lock;
    static std::random_device source;
    const std::lock_guard<std::mutex> guard(lock);
    std::string token;
    for (int i = 0; i < 4; ++i) {
        // Eight digits and the terminating zero. The padding keeps the length fixed: 0x2a becomes
        // "0000002a".
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(source()));
        token += part;
    }
    return token;
}

} // namespace

TDemoSite::TDemoSite(TRequestLog log)
    : FServer(std::make_unique<httplib::Server>()), FLog(std::move(log)) {
    // Stopping waits for the connections a browser keeps open: they must not idle long.
    FServer->set_keep_alive_timeout(1);
    // Not the library's default SO_REUSEPORT: with it a second site started on a port in use
    // would share the port silently instead of failing. SO_REUSEADDR alone still lets a
    // restarted site take its port back at once.
    FServer->set_socket_options([](int socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // The handlers capture this, so the site must stay at one address; the header deletes copying.
    Route();
}

// Defined here because unique_ptr needs the complete httplib::Server to delete it, and the header
// only declares that class.
TDemoSite::~TDemoSite() = default;

int TDemoSite::Bind(int port) {
    if (port < 0 || port > 65535)
        throw EListenError("The port " + std::to_string(port) + " is not a port number");
    // Both ways of binding end in one value: the port on success, a number that is not positive on
    // failure.
    const int bound = port == 0 ? FServer->bind_to_any_port(Host)
                                : (FServer->bind_to_port(Host, port) ? port : -1);
    if (bound <= 0)
        throw EListenError(port == 0 ? std::string("No free port on ") + Host
                                     : std::string("Cannot listen on ") + Host + ":" +
                                           std::to_string(port) + ": the port is taken");
    return bound;
}

bool TDemoSite::Serve() {
    // Set before FStopping is read, while Stop writes FStopping before it reads FServing.
    // Whichever comes first, either Serve sees the stop and never listens, or Stop sees Serve and
    // waits for it.
    FServing = true;
    // A stop that came first counts as served, so the result is false only when listening failed.
    const bool served = FStopping || FServer->listen_after_bind();
    // Also releases the loop in Stop when listening ended without the server ever running.
    FServing = false;
    return served;
}

void TDemoSite::Stop() {
    {
        const std::lock_guard<std::mutex> lock(FLock);
        // Set under FLock although it is atomic: otherwise a slow page could test it, find it
        // false and go to sleep just after the wake-up was sent.
        FStopping = true;
    }
    FWake.notify_all();
    // The server ignores a stop that comes before it runs, so wait until Serve has started
    // it or has given up.
    while (FServing && !FServer->is_running()) std::this_thread::yield();
    FServer->stop();
}

std::string TDemoSite::SignedInUser(const httplib::Request& request) const {
    const std::string token = CookieValue(request.get_header_value("Cookie"), SessionCookieName);
    if (token.empty()) return {};
    const std::lock_guard<std::mutex> lock(FLock);
    const auto found = FSessions.find(token);
    // An unknown token, such as one from before a restart, counts as a visitor. The name is copied
    // out while the lock is held, since another request may erase the entry.
    return found == FSessions.end() ? std::string() : found->second;
}

std::string TDemoSite::StartSession(const std::string& userName) {
    const std::string token = NewToken();
    const std::lock_guard<std::mutex> lock(FLock);
    FSessions[token] = userName;
    return token;
}

void TDemoSite::EndSession(const httplib::Request& request) {
    const std::string token = CookieValue(request.get_header_value("Cookie"), SessionCookieName);
    const std::lock_guard<std::mutex> lock(FLock);
    // Erasing an empty or unknown token does nothing, so callers need not check for a session
    // first.
    FSessions.erase(token);
}

void TDemoSite::Route() {
    using httplib::Request;
    using httplib::Response;
    httplib::Server& server = *FServer;

    server.set_pre_routing_handler([this](const Request& request, Response&) {
        // A lock of its own, so that a slow log does not hold up session lookups.
        const std::lock_guard<std::mutex> lock(FLogLock);
        FLog(request.method + " " + request.target);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_error_handler(
        httplib::Server::HandlerWithResponse([this](const Request& request, Response& response) {
            // Only a 404 gets a page here; the 400 and 503 answers of the slow page keep the
            // bodies they set.
            if (response.status != 404) return httplib::Server::HandlerResponse::Unhandled;
            SendPage(response, NotFoundPage(SignedInUser(request), request.path));
            return httplib::Server::HandlerResponse::Handled;
        }));

    // Makes a handler from any page function that needs only the user name. The function pointer
    // is captured by value because the handler runs long after this call has returned.
    const auto page = [this](std::string (*render)(const std::string&)) {
        return [this, render](const Request& request, Response& response) {
            SendPage(response, render(SignedInUser(request)));
        };
    };
    server.Get("/gallery/", page(GalleryPage));
    server.Get("/help/howto.php", page(HowToPage));
    server.Get("/edit/tryNow.php", page(TryNowPage));
    server.Get("/buy/", page(ShopPage));
    server.Get("/test/script-error.php", page(ScriptErrorPage));
    server.Get("/test/no-style.php", page(NoStylePage));
    server.Get("/test/frame.php", page(FramePage));
    server.Get(std::string(FrameContentPath),
               [](const Request&, Response& response) { SendPage(response, FrameContentPage()); });

    const auto signOut = [this](const Request& request, Response& response) {
        EndSession(request);
        // Max-Age=0 makes the browser drop the cookie. The path must equal the one used at
        // sign-in, or the browser would keep the old cookie.
        response.set_header("Set-Cookie", std::string(SessionCookieName) +
                                              "=; Path=/; Max-Age=0; HttpOnly; SameSite=Lax");
        SendPage(response, LoginPage({}, TLoginNotice::SignedOut));
    };
    // Serves both sign-in forms. A sign-out command wins over the fields, and a missing field
    // leaves the present session as it is.
    const auto signIn = [this, signOut](const Request& request, Response& response) {
        if (AsksToSignOut(request)) return signOut(request, response);
        const std::string userName = request.get_param_value("user");
        if (userName.empty() || request.get_param_value("password").empty())
            return SendPage(response,
                            LoginPage(SignedInUser(request), TLoginNotice::MissingFields));
        // Signing in as someone else ends the session before.
        EndSession(request);
        response.set_header("Set-Cookie", std::string(SessionCookieName) + "=" +
                                              StartSession(userName) +
                                              "; Path=/; HttpOnly; SameSite=Lax");
        // The name is passed directly, because the request still carries the old cookie and
        // SignedInUser would not find the new session.
        SendPage(response, LoginPage(userName, TLoginNotice::None));
    };
    server.Get("/login.php", [this, signOut](const Request& request, Response& response) {
        if (AsksToSignOut(request)) return signOut(request, response);
        SendPage(response, LoginPage(SignedInUser(request), TLoginNotice::None));
    });
    server.Post("/login.php", signIn);
    server.Get("/buy/login.php", [this](const Request& request, Response& response) {
        SendPage(response, ShopLoginPage(SignedInUser(request), request.get_param_value("plan")));
    });
    server.Post("/buy/login.php", signIn);

    server.Get("/test/slow.php", [this](const Request& request, Response& response) {
        int delayMs = DefaultSlowDelayMs;
        if (request.has_param("ms")) {
            const std::string text = request.get_param_value("ms");
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), delayMs);
            // The whole text must be a number in range: "500x" stops at the x, "" and an overflow
            // set error, and "-1" parses but is refused. 60000 is still accepted, 60001 is not.
            if (error != std::errc() || end != text.data() + text.size() || delayMs < 0 ||
                delayMs > MaxSlowDelayMs) {
                response.status = 400;
                return SendPage(response, BadRequestPage(SignedInUser(request),
                                                         "The delay ms is a whole number of "
                                                         "milliseconds from 0 to " +
                                                             std::to_string(MaxSlowDelayMs) + "."));
            }
        }
        std::unique_lock<std::mutex> lock(FLock);
        // Gives FLock back while it sleeps, so other requests go on. The result is true for a
        // stop, at once if it has already come, and false when the delay has run out.
        const bool stopping = FWake.wait_for(lock, std::chrono::milliseconds(delayMs),
                                             [this] { return FStopping.load(); });
        // SignedInUser takes FLock again below, and a std::mutex locked twice by one thread would
        // deadlock.
        lock.unlock();
        if (stopping) {
            response.status = 503;
            response.set_content("The site is shutting down.\n", "text/plain");
            return;
        }
        SendPage(response, SlowPage(SignedInUser(request), delayMs));
    });

    server.Get(std::string(StyleSheetPath), [](const Request&, Response& response) {
        response.set_content(StyleSheet(), "text/css; charset=utf-8");
    });
    // "/gallery/thumbs/teapot.svg" captures "teapot". Only lower-case letters match, so entry
    // names must keep to them.
    server.Get(R"(/gallery/thumbs/([a-z]+)\.svg)", [](const Request& request, Response& response) {
        const std::optional<std::string> picture = Thumbnail(request.matches[1].str());
        if (!picture) {
            // No body is set: the error handler fills in the page for a 404.
            response.status = 404;
            return;
        }
        response.set_content(*picture, "image/svg+xml");
    });
}
