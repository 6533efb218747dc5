// The kestavo-demo-site program as the demo run and the end-to-end tests start it: its
// command line, the line naming its port, its request log, the address it binds and its
// exit on a stop signal.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// How long a step may take before the test gives up on the program; only a hung program
// comes near it.
constexpr std::chrono::seconds Patience{10};

// The program running as a child, its standard output and error read through pipes.
class TSiteProcess {
public:
    explicit TSiteProcess(const std::vector<std::string>& arguments) {
        int out[2], err[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
        FOut = out[0];
        FErr = err[0];
        std::vector<std::string> texts = {KESTAVO_DEMO_SITE_PROGRAM};
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& text : texts) argv.push_back(text.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        // The child starts with no signal blocked or ignored, whatever the test runner did.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none, stops;
        sigemptyset(&none);
        sigemptyset(&stops);
        sigaddset(&stops, SIGTERM);
        sigaddset(&stops, SIGINT);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &stops);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        if (posix_spawn(&FPid, argv[0], &actions, &attributes, argv.data(), environ) != 0)
            FPid = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(err[1]);
    }

    ~TSiteProcess() {
        if (FPid > 0) {
            kill(FPid, SIGKILL);
            waitpid(FPid, nullptr, 0);
        }
        if (FOut >= 0) close(FOut);
        if (FErr >= 0) close(FErr);
    }

    TSiteProcess(const TSiteProcess&) = delete;
    TSiteProcess& operator=(const TSiteProcess&) = delete;

    bool Started() const { return FPid > 0; }
    void Signal(int number) const { kill(FPid, number); }

    // The next line of standard output; nothing once the output has ended.
    std::optional<std::string> ReadLine() {
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (true) {
            const std::size_t end = FOutText.find('\n');
            if (end != std::string::npos) {
                std::string line = FOutText.substr(0, end);
                FOutText.erase(0, end + 1);
                return line;
            }
            if (!ReadSome(FOut, FOutText, deadline)) return std::nullopt;
        }
    }

    // The port named by the first line of standard output; 0 when the line is not there.
    int ReadPort() {
        const std::string prefix = "listening on http://127.0.0.1:";
        const std::optional<std::string> line = ReadLine();
        if (!line || !line->starts_with(prefix)) return 0;
        int port = 0;
        const char* end = line->data() + line->size();
        const auto [stop, error] = std::from_chars(line->data() + prefix.size(), end, port);
        return error == std::errc() && stop == end ? port : 0;
    }

    // The exit code once the program has ended by itself, or nothing when it ended by a
    // signal or did not end in time.
    std::optional<int> ExitCode() {
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        int status = 0;
        while (waitpid(FPid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        FPid = -1;
        if (!WIFEXITED(status)) return std::nullopt;
        return WEXITSTATUS(status);
    }

    // Everything written to standard error, read once the program has ended.
    std::string Errors() {
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        std::string text;
        while (ReadSome(FErr, text, deadline)) {
        }
        return text;
    }

private:
    // Appends what arrives on fd; false at the end of the output or at the deadline.
    static bool ReadSome(int fd, std::string& text,
                         std::chrono::steady_clock::time_point deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd wanted{fd, POLLIN, 0};
        if (poll(&wanted, 1, static_cast<int>(left.count())) <= 0) return false;
        char buffer[4096];
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count <= 0) return false;
        text.append(buffer, static_cast<std::size_t>(count));
        return true;
    }

    pid_t FPid = -1;
    int FOut = -1;
    int FErr = -1;
    std::string FOutText;
};

bool Connects(int family, const char* address, int port) {
    const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    int result = -1;
    if (family == AF_INET) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, address, &to.sin_addr);
        result = connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
    } else {
        sockaddr_in6 to{};
        to.sin6_family = AF_INET6;
        to.sin6_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET6, address, &to.sin6_addr);
        result = connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    close(fd);
    return result == 0;
}

TEST(DemoSiteProgram, NamesItsPortAndLogsEachRequestToStandardOutput) {
    TSiteProcess site({"--port", "0"});
    ASSERT_TRUE(site.Started());
    const int port = site.ReadPort();
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    const httplib::Result result = client.Get("/gallery/?from=test");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(site.ReadLine(), "GET /gallery/?from=test");
    site.Signal(SIGTERM);
    EXPECT_EQ(site.ExitCode(), 0);
}

TEST(DemoSiteProgram, LogsToTheFileItIsGivenAndStartsItAfresh) {
    const std::string path = ::testing::TempDir() + "demo-site-log-" + std::to_string(getpid());
    std::ofstream(path) << "a line of an earlier run\n";
    TSiteProcess site({"--log", path, "--port", "0"});
    ASSERT_TRUE(site.Started());
    const int port = site.ReadPort();
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    ASSERT_TRUE(client.Get("/help/howto.php"));
    ASSERT_TRUE(
        client.Post("/login.php", "user=ann&password=x", "application/x-www-form-urlencoded"));
    site.Signal(SIGTERM);
    EXPECT_EQ(site.ExitCode(), 0);
    EXPECT_EQ(site.ReadLine(), std::nullopt); // nothing after the port line
    std::stringstream log;
    log << std::ifstream(path).rdbuf();
    EXPECT_EQ(log.str(), "GET /help/howto.php\nPOST /login.php\n");
    std::remove(path.c_str());
}

// A stop signal ends the program at once with code 0, even with a connection kept open and
// a slow page still waiting.
TEST(DemoSiteProgram, StopSignalEndsItCleanly) {
    for (const int number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(number);
        TSiteProcess site({"--port", "0"});
        ASSERT_TRUE(site.Started());
        const int port = site.ReadPort();
        ASSERT_GT(port, 0);
        httplib::Client keptOpen("127.0.0.1", port);
        keptOpen.set_keep_alive(true);
        ASSERT_TRUE(keptOpen.Get("/gallery/"));
        int slowStatus = 0;
        std::thread request([&] {
            httplib::Client client("127.0.0.1", port);
            const httplib::Result slow = client.Get("/test/slow.php?ms=60000");
            slowStatus = slow ? slow->status : -1;
        });
        EXPECT_EQ(site.ReadLine(), "GET /gallery/");
        EXPECT_EQ(site.ReadLine(), "GET /test/slow.php?ms=60000");
        site.Signal(number);
        EXPECT_EQ(site.ExitCode(), 0);
        request.join();
        // The waiting page answers that the site is going away, or its connection just ends.
        EXPECT_TRUE(slowStatus == 503 || slowStatus == -1) << slowStatus;
    }
}

TEST(DemoSiteProgram, ListensOnlyOn127001) {
    TSiteProcess site({"--port", "0"});
    ASSERT_TRUE(site.Started());
    const int port = site.ReadPort();
    ASSERT_GT(port, 0);
    EXPECT_TRUE(Connects(AF_INET, "127.0.0.1", port));
    // Other loopback addresses reach every socket bound to all addresses, so refusing them
    // shows the bind is to 127.0.0.1 alone.
    EXPECT_FALSE(Connects(AF_INET, "127.0.0.2", port));
    EXPECT_FALSE(Connects(AF_INET6, "::1", port));
}

TEST(DemoSiteProgram, APortInUseFailsClearly) {
    TSiteProcess first({"--port", "0"});
    ASSERT_TRUE(first.Started());
    const int port = first.ReadPort();
    ASSERT_GT(port, 0);
    TSiteProcess second({"--port", std::to_string(port)});
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.ExitCode(), 1);
    EXPECT_EQ(second.ReadLine(), std::nullopt);
    EXPECT_EQ(second.Errors(), "kestavo-demo-site: Cannot listen on 127.0.0.1:" +
                                   std::to_string(port) + ": the port is taken\n");
    httplib::Client client("127.0.0.1", port);
    const httplib::Result result = client.Get("/gallery/");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
}

TEST(DemoSiteProgram, WrongCommandLinesAreRefused) {
    const std::vector<std::vector<std::string>> commandLines = {
        {"--port"},       {"--port", "http"},    {"--port", "65536"},
        {"--port", "-1"}, {"--port", "80x"},     {"--log"},
        {"8765"},         {"--host", "0.0.0.0"}, {"--port", "0", "--bind", "0.0.0.0"},
    };
    for (const std::vector<std::string>& arguments : commandLines) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        TSiteProcess site(arguments);
        ASSERT_TRUE(site.Started());
        EXPECT_EQ(site.ExitCode(), 2);
        EXPECT_EQ(site.ReadLine(), std::nullopt);
        EXPECT_TRUE(site.Errors().find("usage: kestavo-demo-site") != std::string::npos);
    }
}

} // namespace
