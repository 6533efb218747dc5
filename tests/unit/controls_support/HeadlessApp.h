// A fresh application object on a fresh headless display for each test, and the state a test
// leaves behind: no display, an application without windows, no exception handler.
#pragma once

#include <memory>

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/windows/Application.h"
#include "platform/windows/Controls.h"

// Sets a new headless display, then replaces the application (Initialize hooks the display's
// input and the exception handler to the new object); returns the display to inject into.
inline THeadlessDisplay* StartHeadlessApplication() {
    auto owned = std::make_unique<THeadlessDisplay>();
    THeadlessDisplay* display = owned.get();
    SetDisplay(std::move(owned));
    delete Application;
    Application = new TApplication(nullptr);
    Application->Initialize();
    return display;
}

// The application goes first, so its forms still have the display they were made on.
inline void EndHeadlessApplication() {
    delete Application;
    Application = new TApplication(nullptr);
    ApplicationHandleException = nullptr;
    SetDisplay(nullptr);
}
