// What the end-to-end tests need to act as a user at a real desktop: the GTK display, the
// message loop run until something has happened, real input through the X server (xdotool),
// the X server's view of a window (xwininfo, xprop) and pictures of windows. The X server and
// the window manager are already running (scripts/test starts them); programs are always run
// from an argument vector, never through a shell.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Colors.h"
#include "platform/base/Types.h"
#include "platform/display/Display.h"

// Makes the GTK display current and initialises the application on it, once per process.
// Raises std::runtime_error when there is no X display.
void UseGtkDisplay();

// Runs the message loop until done() holds or timeoutMs has passed; answers done().
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// Runs the loop until every input that the X server has sent so far is handled: what a tool
// such as xdotool did before it ended has been handled when this returns.
void DrainInput();

// Runs a program to its end and answers its standard output. The message loop keeps running
// meanwhile, so a tool that waits for one of our windows sees it answer. Raises
// std::runtime_error when the program cannot start or reports a failure.
std::string RunTool(const std::vector<std::string>& argv);

// A program that runs beside the test (another application's window) until it is destroyed.
class TChildProgram {
public:
    explicit TChildProgram(const std::vector<std::string>& argv);
    ~TChildProgram();
    TChildProgram(const TChildProgram&) = delete;
    TChildProgram& operator=(const TChildProgram&) = delete;

private:
    GSubprocess* FProcess = nullptr;
};

// --- Windows as the X server sees them ---

using TXWindow = unsigned long;

// The shown windows whose title is exactly title.
std::vector<TXWindow> FindWindowsByTitle(const std::string& title);
// The one shown window with that title, once it appears; raises std::runtime_error when none
// does in time.
TXWindow WaitForWindow(const std::string& title, int timeoutMs = 5000);
// The X window of one of the display's surfaces.
TXWindow SurfaceXWindow(TSurfaceId id);
TXWindow RootXWindow();

struct TXWindowInfo {
    TRect Bounds; // on the screen, without the window manager's frame
    bool Viewable = false;
    bool OverrideRedirect = false;
};
TXWindowInfo XWindowInfo(TXWindow window);
// One property of the window as xprop prints it, "" when it is not set.
std::string XWindowProperty(TXWindow window, const std::string& name);

// --- Real input ---
// Each call returns once the X server has taken the input; WaitUntil or DrainInput then runs
// the loop until the application has handled it.

void MoveMouse(TPoint screen);
// count clicks of button (1 left, 2 middle, 3 right, 4 and 5 the wheel) at a screen point,
// close enough together to make a double click.
void Click(TPoint screen, int button = 1, int count = 1);
// Keys in xdotool's notation, each a press and release: "a", "shift+a", "ctrl+b", "Return".
void PressKeys(const std::string& keys);
// Types text character by character, whatever keys it takes.
void TypeText(const std::string& text);
// Asks the window manager to activate the window and waits until it is active.
void ActivateWindow(TXWindow window);

// --- Pictures ---

// What the screen shows of a surface's window now, native children included.
class TWindowPicture {
public:
    explicit TWindowPicture(TSurfaceId id);
    ~TWindowPicture();
    TWindowPicture(const TWindowPicture&) = delete;
    TWindowPicture& operator=(const TWindowPicture&) = delete;

    int Width() const;
    int Height() const;
    // A pixel in client coordinates.
    TColor Pixel(int x, int y) const;
    void SavePng(const std::string& path) const;

private:
    GdkPixbuf* FPixbuf = nullptr;
};
