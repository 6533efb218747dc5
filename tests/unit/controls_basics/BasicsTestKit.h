// Fixtures of the basic themed-control tests: the theme engine, the visual styles, the system
// colours and the theme record put back after each test; bitmaps with a sentinel colour; and a
// toolbar theme that records what the controls ask of it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "controls/TBYInfo.h"
#include "platform/graphics/Graphics.h"
#include "platform/styles/Themes.h"
#include "platform/toolbars/TBXThemes.h"
#include "tests/unit/controls_support/PixelKit.h"

inline void PrintTo(const TPoint& p, std::ostream* os) {
    *os << "(" << p.X << ", " << p.Y << ")";
}

// A toolbar theme under any name that writes every call into a log and paints nothing.
class TRecordingTheme : public TTBXTheme {
public:
    explicit TRecordingTheme(const std::string& name) : TTBXTheme(name) {}

    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    // What GetBooleanMetric answers for TMB_DOCKBACKGROUND.
    static bool& DockMetric() {
        static bool value = false;
        return value;
    }
    static constexpr TColor ViewColor = RGB(10, 20, 30);

    TColor GetViewColor(int viewType) override {
        Log().push_back("ViewColor " + Hex(viewType));
        return ViewColor;
    }
    void PaintBackground(TCanvas&, const TRect& areaRect, const TRect& rect, const TRect& clipRect,
                         TColor color, bool transparent, int viewType) override {
        Log().push_back("Background " + Str(areaRect) + Str(rect) + Str(clipRect) + " " +
                        Hex(color) + (transparent ? " transparent " : " opaque ") + Hex(viewType));
    }
    void PaintButton(TCanvas&, const TRect& rect, const TTBXItemInfo&) override {
        Log().push_back("Button " + Str(rect));
    }
    void PaintCaption(TCanvas&, const TRect& rect, const TTBXItemInfo&, const std::string&,
                      std::uint32_t, bool) override {
        Log().push_back("Caption " + Str(rect));
    }
    void PaintDock(TCanvas&, const TRect& clientRect, const TRect& dockRect,
                   int position) override {
        Log().push_back("Dock " + Str(clientRect) + Str(dockRect) + " " + std::to_string(position));
    }
    void PaintFrame(TCanvas&, const TRect& rect, const TTBXItemInfo&) override {
        Log().push_back("Frame " + Str(rect));
    }
    void PaintImage(TCanvas&, const TRect& rect, const TTBXItemInfo&, const TCustomImageList*,
                    int) override {
        Log().push_back("Image " + Str(rect));
    }
    void PaintSeparator(TCanvas&, const TRect& rect, const TTBXItemInfo&, bool, bool) override {
        Log().push_back("Separator " + Str(rect));
    }
    void PaintMenuItem(TCanvas&, const TRect&, const TTBXItemInfo&) override {}
    void PaintPopupFrame(TCanvas&, const TRect&) override {}
    bool GetBooleanMetric(int index) override {
        Log().push_back("Metric " + std::to_string(index));
        return index == TMB_DOCKBACKGROUND && DockMetric();
    }
    int GetIntegerMetric(int) override { return 0; }

    static std::string Str(const TRect& r) {
        return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," +
               std::to_string(r.Right) + "," + std::to_string(r.Bottom) + ")";
    }
    static std::string Hex(std::uint32_t v) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "$%X", v);
        return buf;
    }
};

// Makes a theme of that name current, registering a recording theme for it the first time; the
// engine's own "Default" and "Aluminum" stay what they are.
inline void SelectTheme(const std::string& name) {
    if (!IsTBXThemeAvailable(name))
        RegisterTBXTheme(name, [](const std::string& n) -> std::unique_ptr<TTBXTheme> {
            return std::make_unique<TRecordingTheme>(n);
        });
    TBXSetTheme(name);
}

// Puts back the engine's theme, the visual styles, the system colours and the theme record.
class BasicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        FSavedInfo = ThemeInfo;
        TRecordingTheme::Log().clear();
        TRecordingTheme::DockMetric() = false;
    }
    void TearDown() override {
        ResetSysColors();
        SetVisualStylesEnabled(false);
        TBXSetTheme("Default");
        ThemeInfo = FSavedInfo;
    }

private:
    TTBYThemeInfo FSavedInfo;
};
