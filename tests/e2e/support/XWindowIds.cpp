/*
 * Both forward to GDK's X11 backend, so GDK must be running on X11.
 */
#include "tests/e2e/support/XWindowIds.h"

#include <gdk/gdkx.h>

unsigned long XWindowOf(GdkWindow* window) {
    return gdk_x11_window_get_xid(window);
}

unsigned long RootXWindowOfDisplay() {
    return gdk_x11_get_default_root_xwindow();
}
