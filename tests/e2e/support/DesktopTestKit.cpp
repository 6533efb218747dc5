/*
 * Drives and inspects the desktop for the end-to-end tests: command-line tools send the input and
 * report on X windows, while GDK takes pictures of the program's own surfaces. Tools go through
 * Run, which keeps the message loop turning in WaitUntil until the tool has ended, so the windows
 * under test can react meanwhile. RunTool turns a failed tool into an exception, whereas the title
 * search calls Run directly and reads a failure as no match. UseGtkDisplay has to come first,
 * since waits and surface lookups need the open display.
 */
#include "tests/e2e/support/DesktopTestKit.h"

#include <gtk/gtk.h>

#include <sstream>
#include <stdexcept>

#include "platform/display/gtk/GtkDisplay.h"
#include "platform/display/gtk/OpenGtkDisplay.h"
#include "platform/windows/Application.h"
#include "tests/e2e/support/XWindowIds.h"

namespace {

// Started stays false when the tool could not be launched at all; Succeeded also needs a clean
// exit. Done is set last, once the other fields are final.
struct TToolResult {
    bool Done = false;
    bool Started = false;
    bool Succeeded = false;
    std::string Output;
    std::string Errors;
};

// The pointers are borrowed from argv, which must outlive the result and stay unchanged. The
// closing null marks the end of the list for GLib.
std::vector<const gchar*> ArgumentVector(const std::vector<std::string>& argv) {
    std::vector<const gchar*> args;
    for (const std::string& arg : argv) args.push_back(arg.c_str());
    args.push_back(nullptr);
    return args;
}

std::string CommandLine(const std::vector<std::string>& argv) {
    std::string line;
    for (const std::string& arg : argv) line += (line.empty() ? "" : " ") + arg;
    return line;
}

TToolResult Run(const std::vector<std::string>& argv) {
    TToolResult result;
    GError* error = nullptr;
    GSubprocess* process =
        g_subprocess_newv(ArgumentVector(argv).data(),
                          static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                                        G_SUBPROCESS_FLAGS_STDERR_PIPE),
                          &error);
    if (!process) {
        result.Errors = error->message;
        g_error_free(error);
        return result;
    }
    result.Started = true;
    // Asynchronously, so that the message loop runs while the tool works.
    g_subprocess_communicate_utf8_async(
        process, nullptr, nullptr,
        [](GObject* source, GAsyncResult* res, gpointer data) {
            // This runs inside the message loop of the waiting thread, so result needs no lock.
            auto* r = static_cast<TToolResult*>(data);
            auto* p = G_SUBPROCESS(source);
            gchar* out = nullptr;
            gchar* err = nullptr;
            GError* failure = nullptr;
            // A true answer only says that the output was collected; whether the tool exited with
            // 0 is asked separately.
            if (g_subprocess_communicate_utf8_finish(p, res, &out, &err, &failure)) {
                r->Output = out ? out : "";
                r->Errors = err ? err : "";
                r->Succeeded = g_subprocess_get_successful(p);
            } else {
                r->Errors = failure->message;
                g_error_free(failure);
            }
            g_free(out);
            g_free(err);
            r->Done = true;
        },
        &result);
    if (!WaitUntil([&] { return result.Done; }, 30000)) {
        g_subprocess_force_exit(process);
        // The callback still comes and writes into result.
        while (!result.Done) g_main_context_iteration(nullptr, TRUE);
        // The callback may have filled in an outcome after the time ran out; the timeout overrides
        // it.
        result.Succeeded = false;
        result.Errors = "timed out";
    }
    g_object_unref(process);
    return result;
}

std::string Hex(TXWindow window) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", window);
    return text;
}

// xdotool's window search takes a regular expression; the title must match as it stands.
std::string ExactPattern(const std::string& title) {
    // The anchors keep longer titles out: "Save (1)" becomes "^Save \(1\)$", which does not match
    // "Save (1) copy".
    std::string pattern = "^";
    for (const char c : title) {
        if (std::string_view(".[]{}()\\*+?|^$").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

// Takes the first match of the label, case included, so "Width:" does not hit "Border width:".
// stoi skips the blanks and stops after the digits: "Width: 800" gives 800.
int FieldOf(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) throw std::runtime_error("xwininfo printed no '" + label + "'");
    return std::stoi(text.substr(at + label.size()));
}

} // namespace

void UseGtkDisplay() {
    // Makes repeated calls harmless: once a display is open, nothing is opened or initialised
    // again.
    if (CurrentGtkDisplay()) return;
    if (!OpenGtkDisplay())
        throw std::runtime_error("No X display: run the end-to-end tests under xvfb-run");
    Application->Initialize();
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    const std::uint32_t start = Display().TickCount();
    for (;;) {
        // Messages are handled before the condition is tested, so it sees their effects, and it is
        // tested at least once even with a timeout of 0. The limit is checked only between tests,
        // so a slow condition can overrun it.
        Application->ProcessMessages();
        if (done()) return true;
        if (static_cast<int>(Display().TickCount() - start) >= timeoutMs) return false;
        Display().WaitForEvents(10);
    }
}

void DrainInput() {
    // The round trip brings every event the server sent before its answer into the queue.
    gdk_display_sync(gdk_display_get_default());
    Application->ProcessMessages();
}

std::string RunTool(const std::vector<std::string>& argv) {
    const TToolResult result = Run(argv);
    if (!result.Started || !result.Succeeded)
        throw std::runtime_error(CommandLine(argv) + " failed: " + result.Errors);
    return result.Output;
}

TChildProgram::TChildProgram(const std::vector<std::string>& argv) {
    GError* error = nullptr;
    // Without pipes the child writes to the test's own standard output and error.
    FProcess = g_subprocess_newv(ArgumentVector(argv).data(), G_SUBPROCESS_FLAGS_NONE, &error);
    if (!FProcess) {
        // The text is copied because freeing the error frees its message too.
        const std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error(CommandLine(argv) + " failed: " + message);
    }
}

TChildProgram::~TChildProgram() {
    // The child is killed, then waited for, so it is gone when the destructor returns. A failed
    // constructor throws, so FProcess is not null here.
    g_subprocess_force_exit(FProcess);
    g_subprocess_wait(FProcess, nullptr, nullptr);
    g_object_unref(FProcess);
}

std::vector<TXWindow> FindWindowsByTitle(const std::string& title) {
    // No match is a failure to xdotool.
    const TToolResult result =
        Run({"xdotool", "search", "--onlyvisible", "--name", ExactPattern(title)});
    std::vector<TXWindow> windows;
    std::istringstream lines(result.Output);
    // xdotool prints one decimal id per line; empty output ends the loop at once and gives an
    // empty list.
    for (TXWindow window; lines >> window;) windows.push_back(window);
    return windows;
}

TXWindow WaitForWindow(const std::string& title, int timeoutMs) {
    std::vector<TXWindow> windows;
    if (!WaitUntil(
            [&] {
                windows = FindWindowsByTitle(title);
                // Two windows with the same title keep the wait going as well, since the caller
                // could not tell which one it got. The exception names the count of the last
                // search.
                return windows.size() == 1;
            },
            timeoutMs))
        throw std::runtime_error(std::to_string(windows.size()) + " windows titled '" + title +
                                 "'");
    return windows.front();
}

TXWindow SurfaceXWindow(TSurfaceId id) {
    GtkWindow* window = CurrentGtkDisplay()->SurfaceWindow(id);
    // The widget must be realized by now; before that GTK has no GDK window for it.
    return XWindowOf(gtk_widget_get_window(GTK_WIDGET(window)));
}

TXWindow RootXWindow() {
    return RootXWindowOfDisplay();
}

TXWindowInfo XWindowInfo(TXWindow window) {
    const std::string text = RunTool({"xwininfo", "-id", Hex(window)});
    TXWindowInfo info;
    info.Bounds =
        Bounds(FieldOf(text, "Absolute upper-left X:"), FieldOf(text, "Absolute upper-left Y:"),
               FieldOf(text, "Width:"), FieldOf(text, "Height:"));
    info.Viewable = text.find("Map State: IsViewable") != std::string::npos;
    info.OverrideRedirect = text.find("Override Redirect State: yes") != std::string::npos;
    return info;
}

std::string XWindowProperty(TXWindow window, const std::string& name) {
    const std::string text = RunTool({"xprop", "-id", Hex(window), name});
    // xprop reports an unset property in its text, which becomes an empty string here. Otherwise
    // the whole line comes back, name and type included, for callers to search.
    return text.find("not found") != std::string::npos ? std::string() : text;
}

void MoveMouse(TPoint screen) {
    RunTool({"xdotool", "mousemove", std::to_string(screen.X), std::to_string(screen.Y)});
}

void Click(TPoint screen, int button, int count) {
    // One xdotool run moves and then clicks, in that order. A count of 2 sends two clicks 80 ms
    // apart, as for a double click.
    RunTool({"xdotool", "mousemove", std::to_string(screen.X), std::to_string(screen.Y), "click",
             "--repeat", std::to_string(count), "--delay", "80", std::to_string(button)});
}

void PressKeys(const std::string& keys) {
    RunTool({"xdotool", "key", "--delay", "30", keys});
}

void TypeText(const std::string& text) {
    RunTool({"xdotool", "type", "--delay", "30", text});
}

void ActivateWindow(TXWindow window) {
    // With --sync the tool returns only after the window has become active, so keys sent next
    // reach it.
    RunTool({"xdotool", "windowactivate", "--sync", std::to_string(window)});
}

TWindowPicture::TWindowPicture(TSurfaceId id) {
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(CurrentGtkDisplay()->SurfaceWindow(id)));
    // The pixels are copied now, so later painting does not change this picture; a new state needs
    // a new object.
    FPixbuf = gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window),
                                         gdk_window_get_height(window));
    if (!FPixbuf) throw std::runtime_error("No picture of surface " + std::to_string(id));
}

TWindowPicture::~TWindowPicture() {
    g_object_unref(FPixbuf);
}

int TWindowPicture::Width() const {
    return gdk_pixbuf_get_width(FPixbuf);
}

int TWindowPicture::Height() const {
    return gdk_pixbuf_get_height(FPixbuf);
}

TColor TWindowPicture::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        throw std::runtime_error("Pixel " + std::to_string(x) + "," + std::to_string(y) +
                                 " lies outside the picture");
    // Rows may be padded, so the offset uses the row stride, not the width. With 3 channels and a
    // stride of 304, pixel (2, 1) starts at 304 + 6 = 310.
    const guchar* p = gdk_pixbuf_get_pixels(FPixbuf) + y * gdk_pixbuf_get_rowstride(FPixbuf) +
                      x * gdk_pixbuf_get_n_channels(FPixbuf);
    return RGB(p[0], p[1], p[2]);
}

void TWindowPicture::SavePng(const std::string& path) const {
    GError* error = nullptr;
    // The last null ends the list of save options, which is empty here.
    if (!gdk_pixbuf_save(FPixbuf, path.c_str(), "png", &error, nullptr)) {
        const std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error("Cannot write " + path + ": " + message);
    }
}
