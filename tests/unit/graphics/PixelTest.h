// A white bitmap to draw on and ways to read what was drawn, exactly.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "platform/graphics/Graphics.h"

using TPixelSet = std::set<std::pair<int, int>>;

class PixelTest : public ::testing::Test {
public:
    static constexpr int W = 40;
    static constexpr int H = 30;

protected:
    PixelTest() : Bitmap(W, H) {}
    void TearDown() override {
        ResetSysColors();
        // A failing case leaves its picture beside the test run, to be looked at.
        if (HasFailure()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name = std::string(info->test_suite_name()) + "." + info->name();
            for (char& c : name)
                if (c == '/') c = '_';
            Bitmap.SaveToFile(name + "_err.png");
        }
    }

    TCanvas& Canvas() { return Bitmap.Canvas(); }
    // The pixel as the surface holds it, whatever the canvas's origin and clipping.
    TColor At(int x, int y) {
        cairo_surface_flush(Bitmap.Surface());
        const unsigned char* data = cairo_image_surface_get_data(Bitmap.Surface());
        const int stride = cairo_image_surface_get_stride(Bitmap.Surface());
        std::uint32_t v = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // Every pixel of the bitmap in that colour.
    TPixelSet PixelsOf(TColor color) {
        TPixelSet result;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (At(x, y) == ColorToRGB(color)) result.insert({x, y});
        return result;
    }
    TPixelSet PixelsIn(const TRect& r) {
        TPixelSet result;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) result.insert({x, y});
        return result;
    }
    // The pixels of the outermost ring of r.
    TPixelSet Ring(const TRect& r) {
        TPixelSet result = PixelsIn(r);
        for (const auto& p : PixelsIn(InflateRect(r, -1, -1))) result.erase(p);
        return result;
    }
    // The bounds of the pixels in that colour, and whether they fill their bounds solidly.
    TRect BoxOf(TColor color, bool* solid = nullptr) {
        TPixelSet pixels = PixelsOf(color);
        TRect box;
        bool first = true;
        for (auto [x, y] : pixels) {
            if (first) box = Rect(x, y, x + 1, y + 1);
            box = UnionRect(box, Rect(x, y, x + 1, y + 1));
            first = false;
        }
        if (solid) *solid = pixels == PixelsIn(box);
        return box;
    }

    TBitmap Bitmap;
};
