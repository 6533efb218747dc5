#include "controls/TBYInfo.h"

#include <string_view>
#include <vector>

#include "platform/toolbars/TBXThemes.h"

TTBYThemeInfo ThemeInfo;

namespace {

// One row of the table of known themes: its names and what it changes from the defaults.
struct TThemeRow {
    std::vector<std::string_view> Names;
    void (*Apply)(TTBYThemeInfo& info);
};

void SetColors(TTBYThemeInfo& info, TColor text, TColor light, TColor shadow) {
    info.TextColor = text;
    info.LightColor = light;
    info.ShadowColor = shadow;
}

// Every name stands in one row only. Three values are channel shifts by 64 of other colours,
// kept here as the plain results: Relifer's shadow ($F0F0F0 darker) and accent (its light
// colour darker), and Athen's light colour ($E0A030 lighter, blue held at $FF).
const std::vector<TThemeRow>& ThemeTable() {
    static const std::vector<TThemeRow> table{
        {{"Default"}, [](TTBYThemeInfo& i) { i.NativeStyle = true; }},
        {{"Aluminum"},
         [](TTBYThemeInfo& i) {
             i.ThemePaintsFrames = true;
             SetColors(i, 0x000000, 0xC7C7C7, 0x9F9F9F);
         }},
        {{"Tristan", "Tristan2"}, [](TTBYThemeInfo& i) { i.ThemePaintsFrames = true; }},
        {{"Roma", "Stripes", "Monai", "MonaiXP", "Miranda", "OfficeK"},
         [](TTBYThemeInfo& i) { i.ThemePaintsFrames = true; }},
        {{"OfficeC"}, [](TTBYThemeInfo& i) { i.ThemePaintsFrames = true; }},
        {{"Eos"},
         [](TTBYThemeInfo& i) {
             i.ThemePaintsFrames = true;
             i.TextColor = 0xE0FFFF;
             i.AccentColor = 0x68CAE6;
         }},
        {{"Relifer"},
         [](TTBYThemeInfo& i) {
             i.SingleBevel = true;
             SetColors(i, 0x000000, 0xD8D4D0, 0xB0B0B0);
             i.AccentColor = 0x989490;
         }},
        {{"Athen"},
         [](TTBYThemeInfo& i) {
             i.SingleBevel = true;
             SetColors(i, 0x000000, 0xFFE070, 0xE0A030);
             i.AccentColor = 0xE0A030;
         }},
        {{"Dream"},
         [](TTBYThemeInfo& i) {
             i.SingleBevel = true;
             SetColors(i, 0x000000, 0xDCD8D0, 0x909090);
             i.AccentColor = 0x909090;
         }},
        {{"Nexos3"},
         [](TTBYThemeInfo& i) {
             i.ThemePaintsFrames = true;
             SetColors(i, 0x000000, 0xE5AD8A, 0xCC9A7A);
             i.AccentColor = 0xE0A030;
         }},
        {{"MacOSx"},
         [](TTBYThemeInfo& i) {
             i.SingleBevel = true;
             i.ShowFocusRect = false;
             SetColors(i, 0x000000, 0xE5AD8A, 0xCC9A7A);
             i.AccentColor = 0xE0A030;
         }},
        // Known themes that look right with the defaults.
        {{"Office11Adaptive", "Spectrum11XP", "SpectrumXP", "Whidbey", "Xito", "Nexos4", "Nexos5",
          "Zezio"},
         [](TTBYThemeInfo&) {}},
    };
    return table;
}

void ResetToDefaults(TTBYThemeInfo& info, const std::string& name) {
    info.ThemeName = name;
    info.NativeStyle = false;
    info.ThemePaintsFrames = false;
    info.SingleBevel = false;
    info.ShowFocusRect = true;
    // System-colour references, so a change of the system colours needs no recomputation.
    info.TextColor = clBtnText;
    info.LightColor = clWindow;
    info.ShadowColor = clBtnShadow;
    info.AccentColor = clHighlight;
}

} // namespace

void UpdateThemeInfo(TTBYThemeInfo& info) {
    const std::string& name = CurrentTheme()->Name();
    if (name == info.ThemeName) return;
    // The reset comes first, so nothing of the previous theme survives into a theme whose row
    // does not mention it.
    ResetToDefaults(info, name);
    for (const TThemeRow& row : ThemeTable()) {
        for (std::string_view rowName : row.Names) {
            if (rowName == name) {
                row.Apply(info);
                return;
            }
        }
    }
}

void InitializeTBYInfo() {
    static bool initialized = false;
    if (initialized) return;
    initialized = true;
    UpdateThemeInfo(ThemeInfo);
}
