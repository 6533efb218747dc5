#include "platform/base/Colors.h"

#include <array>
#include <map>
#include <vector>

namespace {

// The classic desktop scheme. Its button face is a warm grey, not pure white.
constexpr std::array<TColor, COLOR_COUNT> kClassicColors = {
    RGB(200, 200, 200), // scroll bar
    RGB(58, 110, 165),  // desktop background
    RGB(10, 36, 106),   // active caption
    RGB(128, 128, 128), // inactive caption
    RGB(212, 208, 200), // menu
    RGB(255, 255, 255), // window
    RGB(0, 0, 0),       // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(255, 255, 255), // caption text
    RGB(212, 208, 200), // active border
    RGB(212, 208, 200), // inactive border
    RGB(128, 128, 128), // application workspace
    RGB(10, 36, 106),   // highlight
    RGB(255, 255, 255), // highlight text
    RGB(212, 208, 200), // button face
    RGB(128, 128, 128), // button shadow
    RGB(128, 128, 128), // grey text
    RGB(0, 0, 0),       // button text
    RGB(212, 208, 200), // inactive caption text
    RGB(255, 255, 255), // button highlight
    RGB(64, 64, 64),    // 3-D dark shadow
    RGB(212, 208, 200), // 3-D light
    RGB(0, 0, 0),       // tooltip text
    RGB(255, 255, 225), // tooltip background
    RGB(181, 181, 181), // (unused slot)
    RGB(0, 0, 128),     // hot-tracked item
    RGB(166, 202, 240), // gradient of the active caption
    RGB(192, 192, 192), // gradient of the inactive caption
    RGB(49, 106, 197),  // menu highlight
    RGB(212, 208, 200), // menu bar
};

std::array<TColor, COLOR_COUNT> gSysColors = kClassicColors;

struct Listeners {
    int nextId = 1;
    std::vector<std::pair<int, TSysColorListener>> list;
};
Listeners& listeners() {
    static Listeners l;
    return l;
}

const std::map<std::string, TColor>& colorNames() {
    static const std::map<std::string, TColor> names = {
        {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen},
        {"clOlive", clOlive}, {"clNavy", clNavy}, {"clPurple", clPurple},
        {"clTeal", clTeal}, {"clGray", clGray}, {"clSilver", clSilver},
        {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
        {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua},
        {"clWhite", clWhite}, {"clNone", clNone}, {"clDefault", clDefault},
        {"clScrollBar", clScrollBar}, {"clBackground", clBackground},
        {"clActiveCaption", clActiveCaption}, {"clInactiveCaption", clInactiveCaption},
        {"clMenu", clMenu}, {"clWindow", clWindow}, {"clWindowFrame", clWindowFrame},
        {"clMenuText", clMenuText}, {"clWindowText", clWindowText},
        {"clCaptionText", clCaptionText}, {"clActiveBorder", clActiveBorder},
        {"clInactiveBorder", clInactiveBorder}, {"clAppWorkSpace", clAppWorkSpace},
        {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText},
        {"clBtnFace", clBtnFace}, {"clBtnShadow", clBtnShadow}, {"clGrayText", clGrayText},
        {"clBtnText", clBtnText}, {"clInactiveCaptionText", clInactiveCaptionText},
        {"clBtnHighlight", clBtnHighlight}, {"cl3DDkShadow", cl3DDkShadow},
        {"cl3DLight", cl3DLight}, {"clInfoText", clInfoText}, {"clInfoBk", clInfoBk},
        {"clHotLight", clHotLight}, {"clGradientActiveCaption", clGradientActiveCaption},
        {"clGradientInactiveCaption", clGradientInactiveCaption},
        {"clMenuHighlight", clMenuHighlight}, {"clMenuBar", clMenuBar},
    };
    return names;
}

} // namespace

TColor GetSysColor(int index) {
    if (index < 0 || index >= COLOR_COUNT) return 0;
    return gSysColors[index];
}

TColor ColorToRGB(TColor color) {
    if (IsSystemColor(color)) return GetSysColor(static_cast<int>(color & 0xFF));
    if (color == clNone || color == clDefault) return clBlack;
    return color & 0x00FFFFFFu;
}

void SetSysColors(std::initializer_list<std::pair<int, TColor>> changes) {
    for (const auto& [index, value] : changes)
        if (index >= 0 && index < COLOR_COUNT) gSysColors[index] = value & 0x00FFFFFFu;
    // Copy first: a listener may add or remove listeners while it runs.
    auto snapshot = listeners().list;
    for (auto& entry : snapshot) entry.second();
}

void ResetSysColors() { gSysColors = kClassicColors; }

int AddSysColorListener(TSysColorListener listener) {
    auto& l = listeners();
    l.list.emplace_back(l.nextId, std::move(listener));
    return l.nextId++;
}

void RemoveSysColorListener(int id) {
    auto& list = listeners().list;
    std::erase_if(list, [id](const auto& entry) { return entry.first == id; });
}

bool IdentToColor(const std::string& ident, TColor& color) {
    auto it = colorNames().find(ident);
    if (it == colorNames().end()) return false;
    color = it->second;
    return true;
}

bool ColorToIdent(TColor color, std::string& ident) {
    for (const auto& [name, value] : colorNames())
        if (value == color) {
            ident = name;
            return true;
        }
    return false;
}
