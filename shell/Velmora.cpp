// The program entry: the desktop display and the web engine, the units' start-up, the main
// window and the message loop. The program takes no command line and reads no environment of
// its own; its settings are compiled in.
//
// SIGTERM and SIGINT end the program as File > Exit does: the loop ends, the windows are
// destroyed and the exit code is 0. A signal handler may do next to nothing, so it only writes
// a byte into a pipe; a thread of the entry's own waits on the pipe and asks the application to
// terminate, which is safe from any thread and wakes the loop.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <thread>

#include "controls/TBYControls.h"
#include "platform/browser/EmbeddedWB.h"
#include "platform/browser/webkit/WebKitEngine.h"
#include "platform/display/gtk/OpenGtkDisplay.h"
#include "platform/stock/StdCtrls.h"
#include "platform/toolbars/TBX.h"
#include "platform/toolbars/TBXThemes.h"
#include "platform/windows/Application.h"
#include "resources/Resources.h"
#include "shell/unitMain.h"

namespace {

int SignalPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // Nothing to do when the pipe is full: a byte is waiting already.
    [[maybe_unused]] const ssize_t written = write(SignalPipe[1], &byte, 1);
    errno = saved;
}

// Waits for the signal handler's byte (1) or the entry's own at the end of the run (0).
void WatchSignals() {
    char byte = 0;
    for (;;) {
        const ssize_t got = read(SignalPipe[0], &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || byte == 0) return;
        Application->Terminate();
    }
}

bool InstallSignalHandlers() {
    if (pipe2(SignalPipe, O_CLOEXEC) != 0) return false;
    fcntl(SignalPipe[1], F_SETFL, O_NONBLOCK);
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(SIGTERM, &action, nullptr) == 0 && sigaction(SIGINT, &action, nullptr) == 0;
}

void StopWatchingSignals(std::thread& watcher) {
    const char byte = 0;
    // The pipe is drained by the watcher, so the end byte always finds room.
    while (write(SignalPipe[1], &byte, 1) < 0 && errno == EINTR) {
    }
    watcher.join();
}

} // namespace

int main() {
    if (!OpenGtkDisplay()) {
        std::fprintf(stderr, "kestavo: cannot connect to the desktop: no X display is "
                             "available (DISPLAY is unset or the display cannot be opened).\n");
        return 1;
    }
    if (!InstallSignalHandlers()) {
        std::perror("kestavo: cannot install the signal handlers");
        return 1;
    }
    std::thread watcher(WatchSignals);
    int exitCode = 0;
    try {
        InstallPictureResources();
        SetDefaultBrowserEngineFactory(WebKitEngineFactory());

        // The units' start-up: the toolbar theme engine creates its current theme, then the
        // themed controls compute their theme record from it.
        CurrentTheme();
        RegisterThemedControlClasses();
        RegisterToolbarClasses();
        RegisterBrowserClasses();
        RegisterStockClasses();
        RegisterShellClasses();

        Application->Initialize();
        Application->SetTitle("Kestavo");
        Application->CreateForm<TfrmMain>();
        Application->Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kestavo: %s\n", error.what());
        exitCode = 1;
    }
    // The watcher goes first, as it may reach for the application object; a signal from here
    // on finds the pipe and nobody listening, and the teardown runs on.
    StopWatchingSignals(watcher);
    // Frees the windows while the display is still there.
    delete Application;
    Application = nullptr;
    return exitCode;
}
