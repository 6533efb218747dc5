// The themed controls' unit: the shared drawing routines, the panel, and the tab control with
// its pages.
#pragma once

#include "controls/TBYControls/Drawing.h"
#include "controls/TBYControls/Panel.h"
#include "controls/TBYControls/TabControl.h"

// Makes every themed control class known by name, so form descriptions can create them, and
// runs the theme record's start-up. The program calls it once, before it reads any form.
void RegisterThemedControlClasses();
