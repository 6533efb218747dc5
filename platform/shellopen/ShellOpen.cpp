#include "platform/shellopen/ShellOpen.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <future>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// 0 when the address may be handed to a program, else the result that refuses it.
int CheckAddress(std::string_view address) {
    for (const char ch : address) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return ERROR_FILE_NOT_FOUND;
    }
    for (std::string_view scheme : {"http://", "https://", "mailto:"}) {
        if (StartsWithNoCase(address, scheme))
            return address.size() > scheme.size() ? 0 : ERROR_FILE_NOT_FOUND;
    }
    return address.empty() ? ERROR_FILE_NOT_FOUND : SE_ERR_NOASSOC;
}

// Starts the program args[0] (searched on PATH) with the arguments; 0 or the error number.
int Spawn(const std::vector<std::string>& args, pid_t& pid) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (const int error = posix_spawn_file_actions_init(&actions)) return error;
    posix_spawnattr_t attributes;
    if (const int error = posix_spawnattr_init(&attributes)) {
        posix_spawn_file_actions_destroy(&actions);
        return error;
    }
    // The program reads nothing of ours and inherits none of our descriptors but the output
    // streams, where its messages belong.
    int error = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (error == 0) error = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // A session of its own, so that an interrupt in the terminal we were started from does not
    // end the browser with us; and the signal state of a fresh program, not whatever the
    // calling thread blocks or the process ignores.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    if (error == 0) error = posix_spawnattr_setsigmask(&attributes, &none);
    if (error == 0) error = posix_spawnattr_setsigdefault(&attributes, &all);
    if (error == 0)
        error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                                          POSIX_SPAWN_SETSIGDEF);
    if (error == 0)
        error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

int ResultOfSpawn(int error) {
    switch (error) {
    case 0:
        return ShellOpenSucceeded;
    case ENOMEM:
    case EAGAIN:
    case EMFILE:
    case ENFILE:
        return ShellOpenOutOfResources;
    default:
        return SE_ERR_NOASSOC;
    }
}

// Starts the program on a thread that then waits for it to end: a browser may run for hours,
// and until someone waits for it, an ended child stays behind as a zombie.
int Launch(std::vector<std::string> args) {
    std::promise<int> started;
    std::future<int> result = started.get_future();
    try {
        std::thread([args = std::move(args), started = std::move(started)]() mutable {
            pid_t pid = 0;
            const int error = Spawn(args, pid);
            started.set_value(error);
            if (error != 0) return;
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        return ShellOpenOutOfResources;
    }
    return ResultOfSpawn(result.get());
}

} // namespace

int ShellOpenDefault(const std::string& address) {
    if (const int refused = CheckAddress(address)) return refused;
    return Launch({"xdg-open", address});
}

int OpenInWebBrowser(const std::string& address) {
    if (const int refused = CheckAddress(address)) return refused;
    std::string program;
    if (const char* browsers = std::getenv("BROWSER")) {
        program = browsers;
        if (const auto colon = program.find(':'); colon != std::string::npos) program.resize(colon);
    }
    if (program.empty()) program = "xdg-open";
    return Launch({program, address});
}
