// Notices of the desktop that concern the application as a whole rather than one window:
// the application was activated or deactivated, or the desktop's settings (its theme, its
// colours) changed. The window system tells every form first (WM_ACTIVATEAPP,
// WM_SETTINGCHANGE) and then these listeners, so that component packs with state of their
// own (the toolbar theme engine) hear of them even before any form exists.
#pragma once

#include <functional>

enum class TSystemEvent { AppActivate, AppDeactivate, SettingsChanged };

using TSystemEventListener = std::function<void(TSystemEvent)>;
// Listeners are called on the GUI thread in the order they were added; ids are never reused.
int AddSystemEventListener(TSystemEventListener listener);
void RemoveSystemEventListener(int id);

// The window system's call, once per notice.
void NotifySystemEvent(TSystemEvent event);
