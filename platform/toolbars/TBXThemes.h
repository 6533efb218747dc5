// The toolbar theme engine: named themes that paint toolbar items, docks, menus and the
// backgrounds of the controls that want to match them; the current theme; the list of window
// controls that hear about changes; and the indicator that the system's button face is pure
// white.
//
// Every painting caller fetches CurrentTheme() for each paint and keeps nothing: a theme
// switch or a change of the system's colours or visual styles takes effect on the next paint.
//
// The change protocol. After the system colours, the desktop's settings or the visual style
// change, the engine first refreshes its own state (whether it draws with visual styles, and
// the white-button-face indicator), then sends TBM_THEMECHANGE to every control on its list
// three times in a row, with WParam TSC_BEFOREVIEWCHANGE, TSC_VIEWCHANGE and
// TSC_AFTERVIEWCHANGE (LParam 0). Selecting another theme sends the same three. When the
// application is activated it sends TSC_APPACTIVATE, when it is deactivated TSC_APPDEACTIVATE.
// The notices go out synchronously through the window system's ordinary dispatch, so what a
// handler raises reaches the application's error handler and the round goes on.
//
// The engine starts on its first use: it registers "Default" and "Aluminum" and makes
// "Default" current. Everything here runs on the GUI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Colors.h"
#include "platform/base/Types.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageList.h"
#include "platform/styles/ThemePaint.h" // the colour helpers Blend and Lighten
#include "platform/windows/Controls.h"

// ---------------------------------------------------------------------------------------------
// What is being painted.

// View types: the kind of surface an item or a background belongs to. The high bits name the
// family (toolbar, popup, dock); a theme that knows no better paints a view like its family.
enum : int {
    VT_UNKNOWN = 0x0000,
    VT_TOOLBAR = 0x1000,
    TVT_NORMALTOOLBAR = 0x1001, // a docked toolbar of buttons
    TVT_MENUBAR = 0x1002,       // a toolbar acting as the window's menu bar
    TVT_BUTTON = 0x1200,        // a stand-alone push button drawn in the toolbar look
    VT_POPUP = 0x2000,
    PVT_POPUPMENU = 0x2001, // a drop-down menu
    VT_DOCK = 0x8000,
};

// Item options, bits.
enum : int {
    IO_TOOLBARSTYLE = 0x01, // the item looks like a toolbar button, not like a menu entry
    IO_SUBMENU = 0x04,      // the item opens a drop-down menu
    IO_APPACTIVE = 0x20,    // the application is active
};

// Hover states of an item.
enum : std::uint8_t {
    hkNone = 0,
    hkKeyboardHover = 1, // reached with the keyboard (menus)
    hkMouseHover = 2,    // under the mouse pointer
};

// The state of one item as the painting operations read it. Callers set what they know and
// leave the rest zero.
struct TTBXItemInfo {
    int ViewType = VT_UNKNOWN;
    int ItemOptions = 0;
    bool Enabled = false;
    bool Pushed = false; // held down by the mouse, or the open title of a menu
    std::uint8_t HoverKind = hkNone;
    bool Selected = false;      // checked, or the active one of a group
    bool IsVertical = false;    // the item lies in a vertical toolbar
    bool IsPopupParent = false; // the item's drop-down menu is open
};

// True when the item counts as hot: the mouse or the keyboard is on it.
constexpr bool IsHot(const TTBXItemInfo& info) {
    return info.HoverKind != hkNone;
}

// The edges of a dock.
enum TTBDockPosition { dpTop, dpBottom, dpLeft, dpRight };

// Boolean metrics.
enum : int {
    // The dock background differs from the plain toolbar background, so controls that want
    // to continue a dock under them should paint it with PaintDock.
    TMB_DOCKBACKGROUND = 5,
};

// Integer metrics, in pixels.
enum : int {
    TMI_POPUPFRAME = 0,     // width of a drop-down menu's frame on each side
    TMI_SEPARATORSIZE = 1,  // the room a separator item takes across the line of items
    TMI_ITEMMARGIN = 2,     // space between a toolbar item's edge and its picture or caption
    TMI_MENUITEMMARGIN = 3, // space between a menu entry's edge and its caption
};

// ---------------------------------------------------------------------------------------------
// A theme.

class TTBXTheme {
public:
    explicit TTBXTheme(std::string name) : FName(std::move(name)) {}
    TTBXTheme(const TTBXTheme&) = delete;
    TTBXTheme& operator=(const TTBXTheme&) = delete;
    virtual ~TTBXTheme() = default;

    // The name the theme was registered under.
    const std::string& Name() const { return FName; }

    // The background colour of a view, resolved to a plain colour.
    virtual TColor GetViewColor(int viewType) = 0;
    // Fills rect, clipped to clipRect, with the theme's background of the view. areaRect is
    // the whole area the background belongs to, so that a gradient painted piecewise lines
    // up. color is the colour to paint in (clNone: the view colour). With transparent only the
    // theme's decoration is drawn over what is there.
    virtual void PaintBackground(TCanvas& canvas, const TRect& areaRect, const TRect& rect,
                                 const TRect& clipRect, TColor color, bool transparent,
                                 int viewType) = 0;
    // The face of a button in the state of the record, within rect: toolbar buttons, menu-bar
    // titles (TVT_MENUBAR) and the push buttons of TVT_BUTTON. An idle enabled button of a
    // toolbar shows the background.
    virtual void PaintButton(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info) = 0;
    // The caption within rect with DrawText's format flags (DT_...) in the canvas's font. When
    // the font colour is clNone the theme picks the colour from the record; otherwise the
    // font's colour is used. rotated draws it turned a quarter anticlockwise (vertical
    // toolbars). The font colour is left as it was.
    virtual void PaintCaption(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info,
                              const std::string& caption, std::uint32_t format, bool rotated) = 0;
    // Fills clientRect with the dock background; dockRect is the whole dock, which the
    // background lines up with. position is a TTBDockPosition.
    virtual void PaintDock(TCanvas& canvas, const TRect& clientRect, const TRect& dockRect,
                           int position) = 0;
    // A frame along the edges of rect, in the state of the record (panels, pages, toolbars
    // with a border).
    virtual void PaintFrame(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info) = 0;
    // The image at the index with its top-left corner at rect's: disabled, or hot, pushed,
    // selected, or idle. An idle picture of a toolbar item is drawn at full strength while
    // TBXButtonFaceIsWhite() holds and faded toward the window colour while it does not.
    // Nothing outside rect is touched; an index out of range draws nothing.
    virtual void PaintImage(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info,
                            const TCustomImageList* imageList, int imageIndex) = 0;
    // A separator line centred in rect: a vertical line when horizontal is false (between
    // items of a horizontal toolbar), a horizontal one otherwise. lineSeparator asks for the
    // plain line of a menu, without the theme's spacing.
    virtual void PaintSeparator(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info,
                                bool horizontal, bool lineSeparator) = 0;
    // The background of one drop-down menu entry within rect: the highlight while it is hot.
    virtual void PaintMenuItem(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info) = 0;
    // The frame of a drop-down menu window along rect's edges, TMI_POPUPFRAME pixels wide;
    // the inside is PaintBackground's with PVT_POPUPMENU.
    virtual void PaintPopupFrame(TCanvas& canvas, const TRect& rect) = 0;

    // False for an index the theme does not know.
    virtual bool GetBooleanMetric(int index) = 0;
    // 0 for an index the theme does not know.
    virtual int GetIntegerMetric(int index) = 0;

private:
    std::string FName;
};

// ---------------------------------------------------------------------------------------------
// The engine.

// The current theme; never nullptr, its name never empty.
TTBXTheme* CurrentTheme();

using TTBXThemeFactory = std::function<std::unique_ptr<TTBXTheme>(const std::string& name)>;
// Registers a theme under a name; the factory makes it when it is selected. An empty name or
// one already registered raises EInvalidOperation.
void RegisterTBXTheme(const std::string& name, TTBXThemeFactory factory);
bool IsTBXThemeAvailable(const std::string& name);
// The registered names, in the order of registration.
std::vector<std::string> GetAvailableTBXThemes();
// Makes the named theme current (names are compared exactly) and runs the change protocol;
// the current name does nothing; an unknown one raises EInvalidOperation.
void TBXSetTheme(const std::string& name);

// The theme-change notice and its steps (WParam).
enum : std::uint32_t { TBM_THEMECHANGE = 1338 };
enum : std::uintptr_t {
    TSC_BEFOREVIEWCHANGE = 1,
    TSC_VIEWCHANGE = 2,
    TSC_AFTERVIEWCHANGE = 3,
    TSC_APPACTIVATE = 4,
    TSC_APPDEACTIVATE = 5,
};

// The notification list. A control is on it at most once; adding it again changes nothing.
// Remove a control before it is freed; one removed while a notice goes round gets nothing
// more, and neither does one whose window is already destroyed.
void AddThemeNotification(TWinControl* control);
void RemoveThemeNotification(TWinControl* control);

// The change protocol: refresh, then the three steps to every listed control. The engine runs
// it itself on a change of the system colours, a switch of the visual styles and a change of
// the desktop's settings reported by the display.
void TBXSysParamsChanged();

// Whether the engine draws with the system's visual styles, as of its last refresh.
bool TBXUsingVisualStyles();

// The indicator that the system's button face is pure white: computed when the engine starts
// and at every refresh, and settable by the program in between.
bool TBXButtonFaceIsWhite();
void TBXSetButtonFaceIsWhite(bool value);
