/*
 * Surrounds each shell test with a whole new application. SetUp replaces the global Application
 * and the display, registers the control classes, resets the program's globals and makes scripted
 * engines the default; CreateMainWindow then builds the form on top of that. RunFor moves
 * everything on by processing messages between steps of the virtual clock. Engine goes through the
 * form, so CreateMainWindow has to come first.
 */
#include "tests/unit/shell/ShellFixture.h"

#include "controls/TBYControls.h"
#include "platform/base/Colors.h"
#include "platform/browser/EmbeddedWB.h"
#include "platform/stock/StdCtrls.h"
#include "platform/styles/Themes.h"
#include "platform/toolbars/TBX.h"
#include "platform/toolbars/TBXThemes.h"
#include "platform/windows/Application.h"
#include "resources/Resources.h"
#include "shell/Settings.h"

TScriptedPage PageWithSheets(int sheets) {
    TScriptedPage page;
    page.StyleSheets.resize(static_cast<std::size_t>(sheets));
    return page;
}

void ShellFixture::SetUp() {
    delete Application;
    Application = new TApplication(nullptr);
    auto owned = std::make_unique<THeadlessDisplay>();
    // Borrowed: the display now belongs to SetDisplay, and the pointer is good until TearDown
    // replaces it.
    display = owned.get();
    SetDisplay(std::move(owned));
    ResetSysColors();
    SetVisualStylesEnabled(false);
    TBXSetTheme("Default");
    InstallPictureResources();
    CurrentTheme();
    RegisterThemedControlClasses();
    RegisterToolbarClasses();
    RegisterBrowserClasses();
    RegisterStockClasses();
    RegisterShellClasses();
    Application->Initialize();
    Application->SetTitle("Kestavo");
    ServiceBaseAddress = TestBase;
    ContactEmailAddress = "help@velmora.test";
    ContactPhoneNumber = "+1 555 0199";
    LoggedIn = false;
    site->AddPage(std::string(TestBase) + "/gallery/", PageWithSheets());
    site->AddPage(std::string(TestBase) + "/help/howto.php", PageWithSheets(1));
    SetDefaultBrowserEngineFactory(TScriptedEngine::Factory(site));
}

void ShellFixture::TearDown() {
    // The application goes while its display still stands.
    delete Application;
    Application = new TApplication(nullptr);
    SetDefaultBrowserEngineFactory({});
    SetDisplay(nullptr);
    LoggedIn = false;
}

TfrmMain* ShellFixture::CreateMainWindow() {
    form = Application->CreateForm<TfrmMain>();
    form->Show();
    return form;
}

void ShellFixture::RunFor(std::uint32_t maxMs) {
    // Messages are processed before the first step and after the last. RunFor(0) is one pass, and
    // 15 moves the clock by 20.
    for (std::uint32_t waited = 0;; waited += 10) {
        Application->ProcessMessages();
        if (waited >= maxMs) break;
        display->AdvanceTime(10);
    }
}

TScriptedEngine& ShellFixture::Engine() {
    // The cast is unchecked and relies on the factory that SetUp installed.
    return *static_cast<TScriptedEngine*>(form->ewb->Engine());
}
