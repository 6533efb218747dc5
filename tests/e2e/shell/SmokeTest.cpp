// The real program against the demo site: it asks for the gallery by itself about half a
// second after it starts, and SIGTERM ends it cleanly with exit code 0. Without a display it
// says so and fails.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "demo-site/DemoSite.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The request list is shared with the thread that serves the site, so the callback and the test
// both take the lock before touching it.
TEST(KestavoSmoke, RequestsTheGalleryAndEndsOnSigterm) {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> requests;
    TDemoSite site([&](const std::string& line) {
        std::lock_guard guard(lock);
        requests.push_back(line);
        changed.notify_all();
    });
    // The program is started without arguments, so the site has to sit on this fixed port; it is
    // bound before the program starts and can ask for anything.
    ASSERT_EQ(site.Bind(KESTAVO_DEMO_PORT), KESTAVO_DEMO_PORT);
    std::thread server([&] { site.Serve(); });

    char* argv[] = {const_cast<char*>(KESTAVO_EXECUTABLE), nullptr};
    pid_t pid = 0;
    // posix_spawn returns an error number instead of setting errno; 0 means the child was started.
    ASSERT_EQ(posix_spawn(&pid, KESTAVO_EXECUTABLE, nullptr, nullptr, argv, environ), 0);

    bool gallery = false;
    {
        std::unique_lock guard(lock);
        // The predicate is tested before the first wait, so a request that came early is not
        // missed. After 60 s without one, the result is false.
        gallery = changed.wait_for(guard, 60s, [&] {
            for (const auto& r : requests)
                if (r == "GET /gallery/") return true;
            return false;
        });
    }
    EXPECT_TRUE(gallery) << "the program asked the site for the gallery";
    // A second request needs time to arrive; counted at once, the list would hardly show a repeat.
    std::this_thread::sleep_for(1s);
    {
        std::lock_guard guard(lock);
        int galleries = 0;
        for (const auto& r : requests) galleries += r == "GET /gallery/";
        EXPECT_EQ(galleries, 1) << "the gallery is asked for once";
    }

    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    pid_t done = 0;
    // WNOHANG makes waitpid return 0 while the child still runs, so 300 rounds of 100 ms give it
    // 30 s.
    for (int i = 0; i < 300 && done == 0; ++i) {
        done = waitpid(pid, &status, WNOHANG);
        if (done == 0) std::this_thread::sleep_for(100ms);
    }
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "the program did not end within 30 s of SIGTERM";
    } else {
        // The exit status means something only after a normal exit. A program that let SIGTERM
        // kill it would fail here.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    // Stop comes first because join waits until Serve returns.
    site.Stop();
    server.join();
}

TEST(KestavoSmoke, WithoutADisplayExplainsAndFails) {
    // mkstemp writes the chosen name over the X's, so this must be a writable array.
    char logName[] = "/tmp/kestavo-smoke-XXXXXX";
    const int log = mkstemp(logName);
    ASSERT_GE(log, 0);
    // The test's own environment less every way to reach a desktop.
    std::vector<std::string> kept;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // rfind from position 0 matches only at the start of the entry, so the Wayland variable
        // needs a test of its own.
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0)
            kept.push_back(entry);
    }
    std::vector<char*> env;
    // The pointers lead into the strings of kept, so they are taken only once that vector has
    // stopped growing.
    for (std::string& entry : kept) env.push_back(entry.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, log, STDERR_FILENO);
    char* argv[] = {const_cast<char*>(KESTAVO_EXECUTABLE), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, KESTAVO_EXECUTABLE, &actions, nullptr, argv, env.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(log);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    std::stringstream text;
    text << std::ifstream(logName).rdbuf();
    // The text is already in memory; removing the file before the assertions leaves none behind
    // when one fails.
    unlink(logName);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(text.str().find("no X display is available"), std::string::npos) << text.str();
}

} // namespace
