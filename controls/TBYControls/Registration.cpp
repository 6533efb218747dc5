// The one place that makes the themed control classes known to the form-description reader.
// Whoever adds a themed control class adds its StaticClassInfo() call below.
#include "controls/TBYControls.h"

#include "controls/TBYButtons.h"
#include "controls/TBYInfo.h"

void RegisterThemedControlClasses() {
    InitializeTBYInfo();
    TTBYPanel::StaticClassInfo();
    TTBYTabSheet::StaticClassInfo();
    TTBYTabControl::StaticClassInfo();
    TTBYButton::StaticClassInfo();
}
