// The theme record that every themed control reads: which painting path to take, whether the
// toolbar theme paints frames, whether bevels are single, whether the push button may show a
// focus rectangle, and the text, light, shadow and accent colours.
//
// Start-up. The record is computed once, after the toolbar theme engine has started, by
// InitializeTBYInfo(). The program calls it through RegisterThemedControlClasses() before any
// form is read, and every themed control's constructor calls it as well, so a control made in
// code without the program's start-up (a test, a tool) still finds the record computed. We do
// not use a static initialiser: it would start the theme engine before main(), ahead of the
// display and the system colours it reads. Later calls do nothing, so the start-up runs
// exactly once.
//
// Shutdown. ThemeName is released when the program's globals are destroyed; nothing reads the
// record after that.
//
// Everything here runs on the GUI thread.
#pragma once

#include <string>

#include "platform/base/Colors.h"

struct TTBYThemeInfo {
    // The theme the record was computed for.
    std::string ThemeName;
    // True: the system's visual styles when they are enabled, the classic look when not.
    // False: everything through the current toolbar theme.
    bool NativeStyle = false;
    // On the toolbar-theme path, a control with ThemedFrame has its frame drawn by the theme.
    bool ThemePaintsFrames = false;
    // Panels and the page frame draw their outer bevel only.
    bool SingleBevel = false;
    // The push button may draw a focus rectangle.
    bool ShowFocusRect = false;
    TColor TextColor = 0;
    TColor LightColor = 0;
    TColor ShadowColor = 0;
    TColor AccentColor = 0;
};

// All zero until the start-up has run; written only by UpdateThemeInfo.
extern TTBYThemeInfo ThemeInfo;

// Recomputes info from the name of the toolbar theme engine's current theme. An unchanged name
// (compared exactly) leaves the record alone, so every control may call it on each notice
// and only the first one pays for the table.
void UpdateThemeInfo(TTBYThemeInfo& info);

// The unit's start-up: UpdateThemeInfo(ThemeInfo) the first time, nothing afterwards.
void InitializeTBYInfo();
