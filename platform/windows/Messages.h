// Window messages as the window system delivers them: the message record, the message
// numbers of the desktop and of the class library's notices, virtual keys, the key-state
// bits of mouse messages and the records of owner-drawn items.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"
#include "platform/display/Display.h"

class TCanvas;

// A window: an entry in the window system's own window table (0 is no window).
using HWND = int;

struct TMessage {
    std::uint32_t Msg = 0;
    std::uintptr_t WParam = 0;
    std::intptr_t LParam = 0;
    std::intptr_t Result = 0;
};

// ---------------------------------------------------------------------------------------------
// Desktop messages.

enum : std::uint32_t {
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_ENABLE = 0x000A,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_ERASEBKGND = 0x0014,
    WM_SYSCOLORCHANGE = 0x0015,
    WM_SHOWWINDOW = 0x0018,
    WM_SETTINGCHANGE = 0x001A,
    WM_ACTIVATEAPP = 0x001C,
    WM_CANCELMODE = 0x001F,
    WM_SETCURSOR = 0x0020,
    WM_DRAWITEM = 0x002B,
    WM_MEASUREITEM = 0x002C,
    WM_DISPLAYCHANGE = 0x007E,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCHAR = 0x0106,
    WM_COMMAND = 0x0111,
    WM_TIMER = 0x0113,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MBUTTONDBLCLK = 0x0209,
    WM_MOUSEWHEEL = 0x020A,
    WM_THEMECHANGED = 0x031A,
    WM_USER = 0x0400,
};

// ---------------------------------------------------------------------------------------------
// The class library's notices between controls.

enum : std::uint32_t {
    CM_BASE = 0xB000,
    CM_ACTIVATE = CM_BASE + 0,
    CM_DEACTIVATE = CM_BASE + 1,
    CM_DIALOGKEY = CM_BASE + 5,    // WParam: virtual key; LParam: shift state (ss*)
    CM_DIALOGCHAR = CM_BASE + 6,   // WParam: character; LParam: shift state
    CM_FOCUSCHANGED = CM_BASE + 7, // LParam: the control that has the focus now
    CM_PARENTFONTCHANGED = CM_BASE + 8,
    CM_PARENTCOLORCHANGED = CM_BASE + 9,
    CM_VISIBLECHANGED = CM_BASE + 11,
    CM_ENABLEDCHANGED = CM_BASE + 12,
    CM_COLORCHANGED = CM_BASE + 13,
    CM_FONTCHANGED = CM_BASE + 14,
    CM_CURSORCHANGED = CM_BASE + 15,
    CM_TEXTCHANGED = CM_BASE + 18,
    CM_MOUSEENTER = CM_BASE + 19, // LParam: 0 at the control itself, else the control entered
    CM_MOUSELEAVE = CM_BASE + 20, // LParam: 0 at the control itself, else the control left
    CM_SHOWINGCHANGED = CM_BASE + 25,
    CM_ENTER = CM_BASE + 26,
    CM_EXIT = CM_BASE + 27,
    CM_DESIGNHITTEST = CM_BASE + 28,  // WParam: mouse-key state (MK_*); LParam: the point
    CM_WANTSPECIALKEY = CM_BASE + 30, // WParam: virtual key; non-zero result: the control takes it
    CM_SYSCOLORCHANGE = CM_BASE + 36,
};

// Messages reflected to the control they concern: CN_BASE plus the desktop's number.
enum : std::uint32_t {
    CN_BASE = 0xBC00,
    CN_DRAWITEM = CN_BASE + WM_DRAWITEM,
    CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM,
    CN_KEYDOWN = CN_BASE + WM_KEYDOWN,
    CN_KEYUP = CN_BASE + WM_KEYUP,
    CN_CHAR = CN_BASE + WM_CHAR,
    CN_COMMAND = CN_BASE + WM_COMMAND,
};

// ---------------------------------------------------------------------------------------------
// Message parameters.
//
// Mouse messages carry the control's client coordinates as signed 16-bit halves of LParam
// (MakeLParam; read them with SignedLoWord and SignedHiWord) and the key state in WParam.
// Key messages carry the virtual key in WParam and the shift state (ss* bits of the display)
// in LParam. WM_ERASEBKGND and WM_PAINT carry the canvas to draw on in WParam (see
// MessageCanvas). WM_SETFOCUS and WM_KILLFOCUS carry the other window's handle in WParam.

enum : std::uint32_t {
    MK_LBUTTON = 0x0001,
    MK_RBUTTON = 0x0002,
    MK_SHIFT = 0x0004,
    MK_CONTROL = 0x0008,
    MK_MBUTTON = 0x0010,
};

inline TPoint MessagePoint(const TMessage& message) {
    return {SignedLoWord(message.LParam), SignedHiWord(message.LParam)};
}
inline TCanvas* MessageCanvas(const TMessage& message) {
    return reinterpret_cast<TCanvas*>(message.WParam);
}
inline TShiftState KeyDataToShiftState(std::intptr_t keyData) {
    return static_cast<TShiftState>(keyData);
}

// ---------------------------------------------------------------------------------------------
// Virtual keys. Digits and letters are their ASCII codes ('0'..'9', 'A'..'Z').

enum : int {
    VK_LBUTTON = 0x01,
    VK_RBUTTON = 0x02,
    VK_MBUTTON = 0x04,
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_F1 = 0x70,
    VK_F2 = 0x71,
    VK_F3 = 0x72,
    VK_F4 = 0x73,
    VK_F5 = 0x74,
    VK_F6 = 0x75,
    VK_F7 = 0x76,
    VK_F8 = 0x77,
    VK_F9 = 0x78,
    VK_F10 = 0x79,
    VK_F11 = 0x7A,
    VK_F12 = 0x7B,
};

// ---------------------------------------------------------------------------------------------
// Owner-drawn items: a control asks its owner-drawn child to measure or paint itself.

enum : std::uint32_t {
    ODT_MENU = 1,
    ODT_LISTBOX = 2,
    ODT_COMBOBOX = 3,
    ODT_BUTTON = 4,
    ODT_STATIC = 5,
};

enum : std::uint32_t {
    ODA_DRAWENTIRE = 0x1,
    ODA_SELECT = 0x2,
    ODA_FOCUS = 0x4,
};

enum : std::uint32_t {
    ODS_SELECTED = 0x01,
    ODS_GRAYED = 0x02,
    ODS_DISABLED = 0x04,
    ODS_CHECKED = 0x08,
    ODS_FOCUS = 0x10,
    ODS_DEFAULT = 0x20,
};

// Button styles of the window-creation parameters.
enum : std::uint32_t {
    BS_PUSHBUTTON = 0x0,
    BS_DEFPUSHBUTTON = 0x1,
    BS_OWNERDRAW = 0xB,
};

struct DRAWITEMSTRUCT {
    std::uint32_t CtlType = 0;
    std::uint32_t CtlID = 0;
    std::uint32_t itemID = 0;
    std::uint32_t itemAction = 0;
    std::uint32_t itemState = 0;
    HWND hwndItem = 0;
    TCanvas* hDC = nullptr; // the device to paint on, in the item's client coordinates
    TRect rcItem;
    std::uintptr_t itemData = 0;
};

struct MEASUREITEMSTRUCT {
    std::uint32_t CtlType = 0;
    std::uint32_t CtlID = 0;
    std::uint32_t itemID = 0;
    std::uint32_t itemWidth = 0;
    std::uint32_t itemHeight = 0;
    std::uintptr_t itemData = 0;
};
