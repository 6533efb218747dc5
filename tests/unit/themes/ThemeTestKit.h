// Fixtures of the theme tests: the engine's global state put back after each test, a headless
// display for the notices that come from the desktop, and bitmaps with a sentinel colour for
// checking what a painting operation touched.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/graphics/Graphics.h"
#include "platform/styles/Themes.h"
#include "platform/toolbars/TBXThemes.h"
#include "platform/windows/Application.h"
#include "platform/windows/Controls.h"
#include "tests/unit/controls_support/HeadlessApp.h"
#include "tests/unit/controls_support/PixelKit.h"

// Pixels that no longer hold the sentinel, inside or outside a rectangle.
inline int ChangedPixels(TBitmap& bitmap, const TRect& rect, bool inside) {
    int count = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (rect.Contains(Point(x, y)) == inside && PixelOf(bitmap, x, y) != Sentinel) ++count;
    return count;
}

inline bool HasPixel(TBitmap& bitmap, const TRect& rect, TColor color) {
    const TColor c = ColorToRGB(color);
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            if (PixelOf(bitmap, x, y) == c) return true;
    return false;
}

// Leaves the engine, the visual styles and the system colours as a test found them.
class ThemeStateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSysColors();
        SetVisualStylesEnabled(false);
        TBXSetTheme("Default");
        TBXSysParamsChanged();
    }
    void TearDown() override {
        ResetSysColors();
        SetVisualStylesEnabled(false);
        TBXSetTheme("Default");
        TBXSysParamsChanged();
    }
};

// A window control that logs the steps of every theme-change notice it gets.
class TNoticeLog : public TWinControl {
public:
    TNoticeLog(std::vector<std::string>& log, std::string name)
        : TWinControl(nullptr), FLog(log), FTag(std::move(name)) {}
    ~TNoticeLog() override {
        // Leaving the list after the window has gone, as the themed controls do.
        DestroyWindowAndChildren();
        if (Registered) RemoveThemeNotification(this);
    }

    void WndProc(TMessage& message) override {
        if (message.Msg == TBM_THEMECHANGE) {
            FLog.push_back(FTag + ":" + std::to_string(message.WParam) +
                           (message.LParam ? "!" : ""));
            if (OnNotice) OnNotice(message.WParam);
            return;
        }
        TWinControl::WndProc(message);
    }

    bool Registered = true;
    std::function<void(std::uintptr_t)> OnNotice;

private:
    std::vector<std::string>& FLog;
    std::string FTag;
};

// The engine with an application on a fresh headless display, so that activation and the
// desktop's settings can be injected.
class ThemeDisplayFixture : public ThemeStateFixture {
protected:
    void SetUp() override {
        display = StartHeadlessApplication();
        ThemeStateFixture::SetUp();
    }
    void TearDown() override {
        ThemeStateFixture::TearDown();
        EndHeadlessApplication();
    }

    THeadlessDisplay* display = nullptr;
};
