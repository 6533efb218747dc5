// The program's start-up on the headless display with the scripted browser engine: a fresh
// application, the units' start-up and the main window read from its real description,
// pointed at a scripted site. Handlers that the browser calls can also be run directly, to
// state each rule with exact arguments.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/browser/scripted/ScriptedEngine.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "shell/unitMain.h"

inline constexpr const char* TestBase = "http://velmora.test";

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the main window as the program does; its OnCreate has run.
    TfrmMain* CreateMainWindow();
    // Runs the loop until the engine has nothing more to do for the current load, moving the
    // virtual clock by at most maxMs (the start-up timer included).
    void RunFor(std::uint32_t maxMs);
    TScriptedEngine& Engine();
    bool ScrollBarsHidden() const {
        return form->ewb->UserInterfaceOptions().Contains(DontUseScrollBars);
    }

    std::shared_ptr<TScriptedSite> site = std::make_shared<TScriptedSite>();
    THeadlessDisplay* display = nullptr;
    TfrmMain* form = nullptr;
};

// A page with two style sheets, the second of which gets the rules.
TScriptedPage PageWithSheets(int sheets = 2);
