// The X server's names of GDK windows. Apart from the rest of the kit because the X headers
// declare a type named Display, which the class library's Display() would clash with.
#pragma once

#include <gdk/gdk.h>

unsigned long XWindowOf(GdkWindow* window);
unsigned long RootXWindowOfDisplay();
