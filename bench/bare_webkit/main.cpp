// bare-webkit: the engine's own floor for bench/e2e-startup. A plain window with a web view
// loads one address and prints the milliseconds from process start to the first completed
// load, then exits.
//   bare-webkit ADDRESS [HOLD_MS]
// HOLD_MS (default 0) keeps the window open that long after the load, so that the benchmark
// can read the peak memory of this process and its web processes before they go.
// Exit codes: 0 after a completed load, 1 when the load fails or there is no display, 2 for
// a wrong command line.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <time.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// The window the program's main window gives its page: the same pixels to lay out and paint.
constexpr int WindowWidth = 1004;
constexpr int WindowHeight = 770;

struct TRun {
    int HoldMs = 0;
    int ExitCode = 1;
    bool Finished = false;
};

// The process's start as the kernel recorded it, in milliseconds of the boot-time clock, so
// that the dynamic loading of GTK and WebKit before main counts too (the kernel keeps it in
// clock ticks, hence a resolution of one tick). -1 when it cannot be read.
double ProcessStartMs() {
    std::ifstream file("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold spaces; the fields after it are plain.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // starttime is field 22; the state after the name is field 3.
    for (int index = 3; index < 22; ++index) fields >> field;
    unsigned long long ticks = 0;
    if (!(fields >> ticks)) return -1;
    return static_cast<double>(ticks) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

gboolean Quit(gpointer) {
    gtk_main_quit();
    return G_SOURCE_REMOVE;
}

void LoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    auto* run = static_cast<TRun*>(data);
    if (event != WEBKIT_LOAD_FINISHED || run->Finished) return;
    run->Finished = true;
    const double started = ProcessStartMs();
    if (started < 0) {
        std::fprintf(stderr, "bare-webkit: cannot read the process start time\n");
    } else {
        std::printf("%.0f\n", NowMs() - started);
        std::fflush(stdout);
        run->ExitCode = 0;
    }
    g_timeout_add(static_cast<guint>(run->HoldMs), Quit, nullptr);
}

// A failed load is followed by FINISHED too; the failure decides the exit code.
gboolean LoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* address, GError* error, gpointer data) {
    auto* run = static_cast<TRun*>(data);
    std::fprintf(stderr, "bare-webkit: loading %s failed: %s\n", address, error->message);
    run->Finished = true;
    run->ExitCode = 1;
    g_timeout_add(0, Quit, nullptr);
    return FALSE;
}

gboolean WindowDeleted(GtkWidget*, GdkEvent*, gpointer) {
    gtk_main_quit();
    return FALSE;
}

} // namespace

int main(int argc, char** argv) {
    TRun run;
    if (argc == 3) {
        const std::string_view text = argv[2];
        const auto [end, error] =
            std::from_chars(text.data(), text.data() + text.size(), run.HoldMs);
        if (error != std::errc() || end != text.data() + text.size() || run.HoldMs < 0) argc = 0;
    }
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: bare-webkit ADDRESS [HOLD_MS]\n");
        return 2;
    }
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "bare-webkit: cannot open the display\n");
        return 1;
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "bare-webkit");
    gtk_window_set_default_size(GTK_WINDOW(window), WindowWidth, WindowHeight);
    g_signal_connect(window, "delete-event", G_CALLBACK(WindowDeleted), nullptr);
    GtkWidget* view = webkit_web_view_new();
    g_signal_connect(view, "load-changed", G_CALLBACK(LoadChanged), &run);
    g_signal_connect(view, "load-failed", G_CALLBACK(LoadFailed), &run);
    gtk_container_add(GTK_CONTAINER(window), view);
    gtk_widget_show_all(window);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
    gtk_main();
    gtk_widget_destroy(window);
    return run.ExitCode;
}
