// The program entry: the desktop display and the web engine, the units' start-up, the main
// window and the message loop. The program takes no command line and reads no environment of
// its own; its settings are compiled in.
//
// SIGTERM and SIGINT end the program as File > Exit does: the loop ends, the windows are
// destroyed and the exit code is 0.
#include <cstdio>
#include <exception>

#include "controls/TBYControls.h"
#include "platform/browser/EmbeddedWB.h"
#include "platform/browser/webkit/WebKitEngine.h"
#include "platform/display/gtk/OpenGtkDisplay.h"
#include "platform/stock/StdCtrls.h"
#include "platform/toolbars/TBX.h"
#include "platform/toolbars/TBXThemes.h"
#include "platform/windows/Application.h"
#include "resources/Resources.h"
#include "shell/unitMain.h"

int main() {
    if (!OpenGtkDisplay()) {
        std::fprintf(stderr, "kestavo: cannot connect to the desktop: no X display is "
                             "available (DISPLAY is unset or the display cannot be opened).\n");
        return 1;
    }
    WatchTerminationSignals([] { Application->Terminate(); });
    int exitCode = 0;
    try {
        InstallPictureResources();
        SetDefaultBrowserEngineFactory(WebKitEngineFactory());

        // The units' start-up: the toolbar theme engine creates its current theme, then the
        // themed controls compute their theme record from it.
        CurrentTheme();
        RegisterThemedControlClasses();
        RegisterToolbarClasses();
        RegisterBrowserClasses();
        RegisterStockClasses();
        RegisterShellClasses();

        Application->Initialize();
        Application->SetTitle("Kestavo");
        Application->CreateForm<TfrmMain>();
        Application->Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kestavo: %s\n", error.what());
        exitCode = 1;
    }
    // Frees the windows while the display is still there.
    delete Application;
    Application = nullptr;
    return exitCode;
}
