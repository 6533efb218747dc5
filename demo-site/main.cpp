// kestavo-demo-site: serves the Velmora demo site on 127.0.0.1 until SIGTERM or SIGINT.
//   kestavo-demo-site [--port N] [--log FILE]
// Prints "listening on http://127.0.0.1:PORT" once it listens, then one line per request to
// standard output, or to FILE with --log. Exit codes: 0 after a stop signal, 1 when it
// cannot listen or write its log, 2 for a wrong command line.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <charconv>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "demo-site/DemoSite.h"

namespace {

constexpr const char* Usage = "usage: kestavo-demo-site [--port N] [--log FILE]\n"
                              "  --port N    the port on 127.0.0.1 (0, the default: any free "
                              "port)\n"
                              "  --log FILE  write the request lines to FILE instead of "
                              "standard output\n";

struct TOptions {
    int Port = 0;
    std::string LogPath; // "" for standard output
};

std::optional<int> ParsePort(std::string_view text) {
    int port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535)
        return std::nullopt;
    return port;
}

// The options, or nothing after writing what is wrong to standard error.
std::optional<TOptions> ParseOptions(int argc, char** argv) {
    TOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        const bool takesValue = option == "--port" || option == "--log";
        if (!takesValue) {
            std::cerr << "kestavo-demo-site: unknown argument '" << option << "'\n" << Usage;
            return std::nullopt;
        }
        if (i + 1 == argc) {
            std::cerr << "kestavo-demo-site: " << option << " needs a value\n" << Usage;
            return std::nullopt;
        }
        const std::string_view value = argv[++i];
        if (option == "--log") {
            options.LogPath = value;
            continue;
        }
        const std::optional<int> port = ParsePort(value);
        if (!port) {
            std::cerr << "kestavo-demo-site: '" << value << "' is not a port from 0 to 65535\n"
                      << Usage;
            return std::nullopt;
        }
        options.Port = *port;
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::cout << Usage;
        return 0;
    }
    const std::optional<TOptions> options = ParseOptions(argc, argv);
    if (!options) return 2;

    // A reader of the log that goes away must not end the site.
    signal(SIGPIPE, SIG_IGN);
    // Stop signals are taken by one waiting thread; blocked before the server starts its
    // threads, so that none of them is chosen to receive one.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::ofstream logFile;
    if (!options->LogPath.empty()) {
        logFile.open(options->LogPath, std::ios::out | std::ios::trunc);
        if (!logFile) {
            std::cerr << "kestavo-demo-site: cannot write the log " << options->LogPath << "\n";
            return 1;
        }
    }
    std::ostream& log = options->LogPath.empty() ? std::cout : logFile;

    TDemoSite site([&log](const std::string& line) { log << line << std::endl; });
    int port = 0;
    try {
        port = site.Bind(options->Port);
    } catch (const EListenError& error) {
        std::cerr << "kestavo-demo-site: " << error.Message() << "\n";
        return 1;
    }
    std::cout << "listening on http://127.0.0.1:" << port << std::endl;

    std::atomic<bool> signalled{false};
    std::thread waiter([&] {
        int received = 0;
        sigwait(&stopSignals, &received);
        signalled = true;
        site.Stop();
    });
    const bool served = site.Serve();
    // Serve ends by itself only when listening fails; the waiter is then woken by a signal
    // sent to it alone.
    if (!signalled) pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    if (!served) std::cerr << "kestavo-demo-site: listening on port " << port << " failed\n";
    return served ? 0 : 1;
}
