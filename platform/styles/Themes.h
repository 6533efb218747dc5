// The visual-styles service: whether the program draws with the system's visual styles, and
// the drawing of their elements for the classes "button", "tab" and "progress" in a look of
// our own (light faces, soft one-pixel borders, rounded corners, an accent colour for what is
// hot, selected or filled).
//
// Visual styles are off until the program turns them on; every switch tells the listeners,
// which treat it as a change of the visual style. Part and state ids keep the desktop's
// numbers. Everything here runs on the GUI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/Types.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageList.h"
#include "platform/windows/Controls.h"

// ---------------------------------------------------------------------------------------------
// Parts and states.

// Class "button".
enum : int { BP_PUSHBUTTON = 1, BP_GROUPBOX = 4 };
enum : int { PBS_NORMAL = 1, PBS_HOT = 2, PBS_PRESSED = 3, PBS_DISABLED = 4, PBS_DEFAULTED = 5 };
enum : int { GBS_NORMAL = 1, GBS_DISABLED = 2 };

// Class "tab".
enum : int { TABP_TABITEM = 1, TABP_TOPTABITEM = 5, TABP_PANE = 9 };
enum : int { TIS_NORMAL = 1, TIS_HOT = 2, TIS_SELECTED = 3, TIS_DISABLED = 4 };
enum : int { TTIS_NORMAL = 1, TTIS_HOT = 2, TTIS_SELECTED = 3, TTIS_DISABLED = 4 };

// Class "progress": the bar (its trough) and the chunk (its filled part), each lying or
// standing; they have the one state 1.
enum : int { PP_BAR = 1, PP_BARVERT = 2, PP_CHUNK = 3, PP_CHUNKVERT = 4 };

// ---------------------------------------------------------------------------------------------
// Whether visual styles are in use.

bool VisualStylesEnabled();
// Turns visual styles on or off; a real change tells every listener, in the order they were
// added.
void SetVisualStylesEnabled(bool value);

using TVisualStyleListener = std::function<void()>;
int AddVisualStyleListener(TVisualStyleListener listener);
void RemoveVisualStyleListener(int id);

// ---------------------------------------------------------------------------------------------
// Element drawing.

struct TThemeClass;
// An open theme class. Handles belong to the service and stay valid for the program's life.
using HTHEME = const TThemeClass*;

// The theme class for a list of class names separated by ";" (compared without regard to
// letter case; the first one known wins); nullptr when visual styles are off or no name is
// known. window names the window the class is opened for and may be 0.
HTHEME OpenThemeData(HWND window, const std::string& classList);

// Paints the element of the part in the state over rect, limited to clipRect when it is
// given. False, nothing drawn, for no theme or a part or state the class does not have; the
// other calls answer the same way.
bool DrawThemeBackground(HTHEME theme, TCanvas& canvas, int partId, int stateId, const TRect& rect,
                         const TRect* clipRect);
// The element's text in its colour for the state, in the canvas's font, transparently, with
// DrawText's flags (textFlags2 is reserved and passed as 0). The font colour is left alone.
bool DrawThemeText(HTHEME theme, TCanvas& canvas, int partId, int stateId, const std::string& text,
                   std::uint32_t textFlags, std::uint32_t textFlags2, const TRect& rect);
// An image-list image with its top-left corner at rect's, in the look of the state (a
// disabled state draws the list's disabled look), clipped to rect. An index out of range
// draws nothing and answers false.
bool DrawThemeIcon(HTHEME theme, TCanvas& canvas, int partId, int stateId, const TRect& rect,
                   const TCustomImageList& images, int imageIndex);
// Paints the parent's background under the control onto the control's canvas: the parent
// erases and paints itself, shifted by the control's position, limited to rect (the
// control's coordinates; nullptr: its whole client area). False without a parent.
bool DrawThemeParentBackground(TControl* control, TCanvas& canvas, const TRect* rect);
// The area inside the element's border, where its content goes.
bool GetThemeBackgroundContentRect(HTHEME theme, int partId, int stateId, const TRect& boundingRect,
                                   TRect& contentRect);
// True when the element lets what is under it show through somewhere (rounded corners, an
// open inside), so the caller paints the parent's background first.
bool IsThemeBackgroundPartiallyTransparent(HTHEME theme, int partId, int stateId);
