// Choosing the desktop display. Kept free of GTK types so that the program's entry can pick
// its display without seeing the toolkit.
#pragma once

// Connects to the desktop (the X display named by the environment) and makes the GTK display
// the current one. Returns false, changing nothing, when there is no desktop to connect to, so
// that the program can say so and exit.
bool OpenGtkDisplay();
