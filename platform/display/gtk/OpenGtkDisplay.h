// Choosing the desktop display. Kept free of GTK types so that the program's entry can pick
// its display without seeing the toolkit.
#pragma once

#include <functional>

// Connects to the desktop (the X display named by the environment) and makes the GTK display
// the current one. Returns false, changing nothing, when there is no desktop to connect to, so
// that the program can say so and exit.
bool OpenGtkDisplay();

// Runs handler on the GUI thread, from the main loop, each time the process receives SIGTERM
// or SIGINT; until then the signals no longer end the process by themselves. The signals are
// turned into loop events by GLib, so no code runs inside a signal handler.
void WatchTerminationSignals(std::function<void()> handler);
