// Helpers of the stock control tests: pictures made in memory, a shown form on the headless
// display (the windows tests' fixture), text measured the way the controls measure it, and a
// bounded wait for what a thread of a control does by itself.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/graphics/Pictures.h"
#include "tests/unit/pictures/PictureFixtures.h"
#include "tests/unit/windows/WindowTestKit.h"

// A picture of one colour, as PNG data.
inline TBytes SolidPng(int width, int height, TRgba color) {
    TStraightImage image{width, height, std::vector<TRgba>(std::size_t(width) * height, color)};
    return EncodePng(image, 6 /* PNG_COLOR_TYPE_RGB_ALPHA */, 8, false);
}

// A picture whose left columns (x < split) are one colour and the others another.
inline TBytes SplitPng(int width, int height, int split, TRgba left, TRgba right) {
    TStraightImage image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.Pixels.push_back(x < split ? left : right);
    return EncodePng(image, 6, 8, false);
}

constexpr TRgba RgbaRed{255, 0, 0, 255};
constexpr TRgba RgbaGreen{0, 255, 0, 255};
constexpr TRgba RgbaBlue{0, 0, 255, 255};

// The size DrawText gives text in a font; flags as for DrawText (DT_CALCRECT is added).
inline TSize MeasureText(const TFont& font, const std::string& text, std::uint32_t flags = 0,
                         int width = 0) {
    TCanvas canvas;
    canvas.Font().Assign(font);
    TRect rect = Rect(0, 0, width, 0);
    canvas.DrawText(text, rect, flags | DT_CALCRECT);
    return {rect.Width(), rect.Height()};
}

// The smallest rectangle of the form's back buffer inside area whose pixels differ from
// background (empty when none do).
inline TRect InkBounds(const TCustomForm& form, const TRect& area, TColor background) {
    TRect ink;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            if (BackBufferPixel(form, x, y) != background)
                ink = UnionRect(ink, Rect(x, y, x + 1, y + 1));
    return ink;
}

// Runs the message loop without waiting until done() holds; false if it still does not after a
// generous while, which only a thread that never gets there leaves behind.
inline bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A form on the headless display, shown, with its client area at the screen's origin.
class StockFixture : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        form->SetColor(clWhite);
        form->SetBounds(0, 0, 300, 200);
        form->Show();
    }

    void Paint() { Application->ProcessMessages(); }
    TColor Pixel(int x, int y) const { return BackBufferPixel(*form, x, y); }
};
