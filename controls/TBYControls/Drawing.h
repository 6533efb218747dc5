// The drawing routines that the panel, the tab strip and the page frame share: bevel colours
// and one-pixel bevels, the classic tab outline, the translation of a rectangle to the
// outermost themed ancestor, the toolbar theme's item-info record, and the choice between the
// toolbar theme's dock background and its plain background. They read ThemeInfo and never
// write it; none of them fails.
#pragma once

#include "controls/TBYInfo.h"
#include "platform/base/Types.h"
#include "platform/graphics/Graphics.h"
#include "platform/toolbars/TBXThemes.h"
#include "platform/windows/Controls.h"
#include "platform/windows/ExtCtrls.h"

// The colour of the top and left lines (first) and of the bottom and right lines (second) of
// a bevel of the kind.
void BevelColors(TBevelCut kind, TColor& first, TColor& second);

// A one-pixel frame on r's outermost pixels; the top-right and bottom-left corners take the
// second colour. bvNone draws nothing and answers false.
bool DrawBevelRect(TCanvas& canvas, TRect r, TBevelCut kind);

// A tab with cut top corners and no bottom line. The left edge starts on the row r.Bottom and
// the right edge lies on the column r.Right, one past the rectangle. With darkRightEdge that
// outer right edge is black and an inner one in the second colour runs beside it. bvNone
// draws too, in the shadow colour.
void DrawTabOutline(TCanvas& canvas, TRect r, TBevelCut kind, bool darkRightEdge);

// Sets r to the client rectangle of the outermost ancestor in the unbroken chain of TTBYPanel
// and TTBYTabSheet parents, in the control's own coordinates, so that a background painted
// over r on the control's canvas lines up with the ancestor's. Callers pass dx = the
// control's Left and dy = its Top. False, r unchanged, when the parent is neither class.
bool GetDockRect(const TWinControl* control, TRect& r, int dx, int dy);

// Clears info and fills the fields the themed controls use: view type TVT_BUTTON with no
// options for a button view, otherwise TVT_NORMALTOOLBAR with toolbar style and an active
// application.
void InitItemInfo(TTBXItemInfo& info, bool enabled, bool pushed, bool selected, bool hot,
                  bool buttonView);

// The dock-background setting a control with UseDockBackground and ParentDockBackground goes
// by: the parent panel's when it follows a TTBYPanel parent, its own otherwise.
bool EffectiveDockBackground(const TControl* control, bool parentDockBackground,
                             bool useDockBackground);
// The ParentDockBackground a control may have when asked for value: only a TTBYPanel parent
// can be followed.
bool AllowedParentDockBackground(const TControl* control, bool value);
// The ParentDockBackground a control keeps when its UseDockBackground is set to value: asking
// for something other than what the parent panel shows means leaving it.
bool KeptParentDockBackground(const TControl* control, bool parentDockBackground, bool value);

// Fills r with the current toolbar theme's dock background when the theme has one of its own
// and useDockBackground is set, and with the theme's plain toolbar background otherwise.
void PaintDockBackground(TCanvas& canvas, const TRect& r, bool useDockBackground);

// Fills r with the current toolbar theme's plain toolbar background.
void PaintThemeBackground(TCanvas& canvas, const TRect& r);
