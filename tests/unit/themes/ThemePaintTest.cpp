/*
 * Paints with the themes into a small bitmap in memory and reads the pixels back. The bitmap is
 * first filled with a marker colour, Sentinel, so that a pixel still holding it counts as
 * untouched; ChangedPixels counts the others inside a rectangle (true) or outside it (false). One
 * broad test runs a table of operations through themes, styles, view types and item states and
 * checks only the general rules, while the later tests pin down exact lines, colours and
 * gradients. Drawing depends on engine-wide state, namely the current theme, the visual styles,
 * the system colours and the white-face indicator, so a test sets what it needs before it paints.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/graphics/ImageList.h"
#include "tests/unit/themes/ThemeTestKit.h"

namespace {

// The colour of the only test image; the image cases compare painted pixels with it.
constexpr TColor Red = RGB(255, 0, 0);

// Gives each test a 120 by 90 bitmap filled with Sentinel and an image list whose index 0 is a
// solid red square.
class ThemePaintTest : public ThemeStateFixture {
protected:
    void SetUp() override {
        ThemeStateFixture::SetUp();
        Fill(bitmap, Sentinel);
        // The size is set before the bitmap is added, so that the list takes it as one image of 16
        // by 16.
        images.SetWidth(16);
        images.SetHeight(16);
        TBitmap red(16, 16);
        Fill(red, Red);
        images.Add(red);
    }

    // The theme, the visual styles and the state of the engine a case runs under.
    void Use(const std::string& theme, bool styles) {
        TBXSetTheme(theme);
        SetVisualStylesEnabled(styles);
    }

    // Fills in only the view type and the enabled flag; the other fields keep their defaults,
    // which describe an item that is neither hot, pushed nor selected.
    static TTBXItemInfo Item(int viewType, bool enabled = true) {
        TTBXItemInfo info;
        info.ViewType = viewType;
        info.Enabled = enabled;
        return info;
    }

    TBitmap bitmap{120, 90};
    // Refers to the canvas of the member above, so bitmap has to stay declared first: members are
    // initialised in the order of their declaration.
    TCanvas& canvas = bitmap.Canvas();
    TPngImageList images{nullptr};
};

// ---------------------------------------------------------------------------------------------
// Every operation stays inside its rectangle, in both themes, with visual styles off and on, in
// every state of the item; it leaves the canvas's clipping, pen, brush and font as they were.

struct TOperation {
    const char* Name;
    // Takes the theme, the canvas, the rectangle to stay inside, the item and the image list. An
    // operation ignores what it has no use for.
    std::function<void(TTBXTheme&, TCanvas&, const TRect&, const TTBXItemInfo&,
                       const TCustomImageList&)>
        Paint;
    // Whether it must draw something for an enabled hot item.
    bool DrawsWhenHot;
};

// Each entry wraps one painting method with arguments that strain its limits, such as text too
// wide or a rectangle too small. A new entry is run in all combinations by
// EveryOperationStaysInsideItsRectangle without further changes.
const TOperation Operations[] = {
    {"background",
     [](TTBXTheme& t, TCanvas& c, const TRect& r, const TTBXItemInfo& i, const TCustomImageList&) {
         t.PaintBackground(c, r, r, r, t.GetViewColor(i.ViewType), false, i.ViewType);
     },
     true},
    {"transparent background",
     [](TTBXTheme& t, TCanvas& c, const TRect& r, const TTBXItemInfo& i, const TCustomImageList&) {
         // With the transparent flag set the theme may leave the canvas alone, so this entry does
         // not demand any drawing.
         t.PaintBackground(c, r, r, r, clNone, true, i.ViewType);
     },
     false},
    {"button",
     [](TTBXTheme& t, TCanvas& c, const TRect& r, const TTBXItemInfo& i, const TCustomImageList&) {
         t.PaintButton(c, r, i);
     },
     true},
    {"caption",
     [](TTBXTheme& t, TCanvas& c, const TRect& r, const TTBXItemInfo& i, const TCustomImageList&) {
         c.Font().SetColor(clNone);
         // DT_NOCLIP tells DrawText not to clip, so the wide text stays inside only if the theme
         // restricts the drawing itself.
         t.PaintCaption(c, r, i, "Wide caption that does not fit", DT_SINGLELINE | DT_NOCLIP,
                        false);
     },
     true},
    {"rotated caption",
     [](TTBXTheme& t, TCanvas& c, const TRect& r, const TTBXItemInfo& i, const TCustomImageList&) {
         t.PaintCaption(c, r, i, "Wide caption that does not fit", 0, true);
     },
     true},
    {"dock",
     [](TTBXTheme& t, TCanvas& c, const TRect& r, const TTBXItemInfo&, const TCustomImageList&) {
         t.PaintDock(c, r, r, dpBottom);
     },
     true},
    {"frame",
     [](TTBXTheme& t, TCanvas& c, const TRect& r, const TTBXItemInfo& i, const TCustomImageList&) {
         t.PaintFrame(c, r, i);
     },
     true},
    {"image",
     [](TTBXTheme& t, TCanvas& c, const TRect& r, const TTBXItemInfo& i,
        const TCustomImageList& l) { t.PaintImage(c, r, i, &l, 0); },
     true},
    {"image larger than its rectangle",
     [](TTBXTheme& t, TCanvas& c, const TRect& r, const TTBXItemInfo& i,
        const TCustomImageList& l) {
         // The 16-pixel image meets a rectangle of 5 by 7. Centred there without clipping, it
         // would begin about five pixels further left, outside the area the test allows.
         t.PaintImage(c, Rect(r.Left, r.Top, r.Left + 5, r.Top + 7), i, &l, 0);
     },
     false},
    {"separator",
     [](TTBXTheme& t, TCanvas& c, const TRect& r, const TTBXItemInfo& i, const TCustomImageList&) {
         // The first flag lays the separator across instead of upright, the second makes it a
         // plain line that runs to both ends. Both forms go into one entry.
         t.PaintSeparator(c, r, i, false, false);
         t.PaintSeparator(c, r, i, true, true);
     },
     true},
    {"one pixel separator",
     [](TTBXTheme& t, TCanvas& c, const TRect& r, const TTBXItemInfo& i, const TCustomImageList&) {
         // The usual pair of lines needs two pixels. With only one available the theme must
         // neither spill over nor leave the separator out.
         t.PaintSeparator(c, Rect(r.Left, r.Top, r.Left + 1, r.Bottom), i, false, true);
     },
     true},
    {"menu item",
     [](TTBXTheme& t, TCanvas& c, const TRect& r, const TTBXItemInfo& i, const TCustomImageList&) {
         t.PaintMenuItem(c, r, i);
     },
     true},
    {"popup frame",
     [](TTBXTheme& t, TCanvas& c, const TRect& r, const TTBXItemInfo&, const TCustomImageList&) {
         t.PaintPopupFrame(c, r);
     },
     true},
};

// A named change to a fresh item. States do not add up, because the test builds a new item before
// each Set.
struct TItemState {
    const char* Name;
    std::function<void(TTBXItemInfo&)> Set;
};

// The combined states check precedence as well: a disabled item under the mouse is still disabled.
const TItemState States[] = {
    {"idle", [](TTBXItemInfo&) {}},
    {"hot", [](TTBXItemInfo& i) { i.HoverKind = hkMouseHover; }},
    {"keyboard hot", [](TTBXItemInfo& i) { i.HoverKind = hkKeyboardHover; }},
    {"pushed", [](TTBXItemInfo& i) { i.Pushed = true; }},
    {"selected", [](TTBXItemInfo& i) { i.Selected = true; }},
    {"selected hot", [](TTBXItemInfo& i) { i.Selected = true, i.HoverKind = hkMouseHover; }},
    {"open", [](TTBXItemInfo& i) { i.IsPopupParent = true; }},
    {"disabled", [](TTBXItemInfo& i) { i.Enabled = false; }},
    {"disabled hot", [](TTBXItemInfo& i) { i.Enabled = false, i.HoverKind = hkMouseHover; }},
};

// Runs 2 themes, 2 style settings, 4 view types, 9 states and 13 operations, which makes 1872
// paintings. The trace names the combination that failed.
TEST_F(ThemePaintTest, EveryOperationStaysInsideItsRectangle) {
    // Leaves a margin of 10 pixels on each side of the 120 by 90 bitmap, where paint that
    // overflows can be seen.
    const TRect rect = Rect(10, 10, 110, 80);
    // A negative height sets the size of the characters themselves. At 30 pixels the test caption
    // is far wider than the 100 pixels it gets.
    canvas.Font().SetHeight(-30);
    for (const char* theme : {"Default", "Aluminum"})
        for (bool styles : {false, true}) {
            Use(theme, styles);
            for (int viewType : {TVT_NORMALTOOLBAR, TVT_MENUBAR, TVT_BUTTON, PVT_POPUPMENU})
                for (const TItemState& state : States)
                    for (const TOperation& op : Operations) {
                        SCOPED_TRACE(std::string(theme) + (styles ? " styled " : " classic ") +
                                     std::to_string(viewType) + " " + state.Name + " " + op.Name);
                        Fill(bitmap, Sentinel);
                        // Gives the canvas a clip region of its own, so that an operation which
                        // merely resets the clipping, instead of restoring it, is caught. The
                        // corner lies outside rect and hides none of the permitted drawing.
                        canvas.ExcludeClipRect(Rect(0, 0, 5, 5));
                        TRegion before;
                        ASSERT_TRUE(canvas.GetClipRgn(before));
                        // Sets known colours on all three tools, to be compared after the
                        // painting. For the font, clNone also asks the theme to choose the
                        // caption's colour.
                        canvas.Font().SetColor(clNone);
                        canvas.Brush().SetColor(clLime);
                        canvas.Pen().SetColor(clFuchsia);

                        TTBXItemInfo info = Item(viewType);
                        info.ItemOptions = IO_TOOLBARSTYLE | IO_APPACTIVE;
                        state.Set(info);
                        op.Paint(*CurrentTheme(), canvas, rect, info, images);

                        // Counts outside rect: not one pixel there may differ from Sentinel.
                        EXPECT_EQ(ChangedPixels(bitmap, rect, false), 0);
                        // Other states may rightly draw nothing; an idle Default button, for one,
                        // is flat. The Enabled check leaves out the disabled item under the mouse.
                        if (op.DrawsWhenHot && IsHot(info) && info.Enabled) {
                            EXPECT_GT(ChangedPixels(bitmap, rect, true), 0);
                        }
                        TRegion after;
                        ASSERT_TRUE(canvas.GetClipRgn(after));
                        EXPECT_TRUE(after == before);
                        EXPECT_EQ(canvas.Font().Color(), clNone);
                        EXPECT_EQ(canvas.Brush().Color(), clLime);
                        EXPECT_EQ(canvas.Pen().Color(), clFuchsia);
                        // Removes the clip region, so that the next case can fill the whole bitmap
                        // and starts without this exclusion.
                        canvas.SelectClipRgn(nullptr);
                    }
        }
}

// ---------------------------------------------------------------------------------------------
// Default, classic: the exact lines.

TEST_F(ThemePaintTest, DefaultHotItemIsRaisedAndPushedItemSunkenByOnePixel) {
    const TRect r = Rect(10, 10, 50, 40);
    struct {
        const char* Name;
        std::function<void(TTBXItemInfo&)> Set;
        // The colours of the two edge pairs. Swapping highlight and shadow is what turns a raised
        // item into a sunken one.
        TColor TopLeft, BottomRight;
    } cases[] = {
        {"hot", [](TTBXItemInfo& i) { i.HoverKind = hkMouseHover; }, clBtnHighlight, clBtnShadow},
        {"pushed", [](TTBXItemInfo& i) { i.Pushed = true, i.HoverKind = hkMouseHover; },
         clBtnShadow, clBtnHighlight},
        {"open menu title", [](TTBXItemInfo& i) { i.IsPopupParent = true; }, clBtnShadow,
         clBtnHighlight},
    };
    for (const auto& c : cases) {
        for (int viewType : {TVT_NORMALTOOLBAR, TVT_MENUBAR}) {
            SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(viewType));
            Fill(bitmap, Sentinel);
            TTBXItemInfo info = Item(viewType);
            c.Set(info);
            CurrentTheme()->PaintButton(canvas, r, info);
            // The table holds system colour constants while the bitmap holds plain RGB values, so
            // they are resolved before the comparison.
            const TColor tl = ColorToRGB(c.TopLeft), br = ColorToRGB(c.BottomRight);
            // The top and left lines stop one pixel short, because the right and bottom lines own
            // the shared corners. With r from (10,10) to (50,40), the top line covers x 10 to 48
            // and the pixel (49,10) has the right edge's colour.
            for (int x = r.Left; x < r.Right - 1; ++x) EXPECT_EQ(PixelOf(bitmap, x, r.Top), tl);
            for (int y = r.Top; y < r.Bottom - 1; ++y) EXPECT_EQ(PixelOf(bitmap, r.Left, y), tl);
            for (int y = r.Top; y < r.Bottom; ++y) EXPECT_EQ(PixelOf(bitmap, r.Right - 1, y), br);
            for (int x = r.Left; x < r.Right; ++x) EXPECT_EQ(PixelOf(bitmap, x, r.Bottom - 1), br);
            // The face stays the toolbar's: a one-pixel edge and nothing else.
            EXPECT_EQ(ChangedPixels(bitmap, InflateRect(r, -1, -1), true), 0);
        }
    }
}

TEST_F(ThemePaintTest, DefaultIdleAndDisabledItemsAreFlat) {
    // The unary plus turns each lambda into a plain function pointer. Without it the two would
    // have different types and the list could not be deduced.
    for (auto set : {+[](TTBXItemInfo&) {},
                     +[](TTBXItemInfo& i) { i.Enabled = false, i.HoverKind = hkMouseHover; }}) {
        Fill(bitmap, Sentinel);
        TTBXItemInfo info = Item(TVT_NORMALTOOLBAR);
        set(info);
        CurrentTheme()->PaintButton(canvas, Rect(10, 10, 50, 40), info);
        EXPECT_EQ(ChangedPixels(bitmap, Rect(0, 0, 120, 90), true), 0);
    }
}

TEST_F(ThemePaintTest, DefaultMenuHighlight) {
    const TRect r = Rect(10, 10, 110, 30);
    TTBXItemInfo info = Item(PVT_POPUPMENU);
    CurrentTheme()->PaintMenuItem(canvas, r, info);
    // An idle entry leaves the background showing, so the bitmap needs no new fill before the
    // highlighted one is painted.
    EXPECT_EQ(ChangedPixels(bitmap, r, true), 0);
    info.HoverKind = hkKeyboardHover;
    CurrentTheme()->PaintMenuItem(canvas, r, info);
    // Checks the whole rectangle, edges included: the highlight has no margin or frame. Keyboard
    // hover is enough to bring it up.
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            ASSERT_EQ(PixelOf(bitmap, x, y), ColorToRGB(clHighlight));
}

// A separator is an etched pair of lines straddling the middle of its rectangle, two pixels
// short of each end unless it is a plain line.
TEST_F(ThemePaintTest, DefaultSeparatorIsCentred) {
    const TTBXItemInfo info = Item(TVT_NORMALTOOLBAR);
    // The rectangle spans x 20 to 40, so its middle is 30: the shadow falls on column 29 and the
    // light on column 30. With two pixels left free at each end of y 10 to 40, the lines cover
    // rows 12 to 37.
    CurrentTheme()->PaintSeparator(canvas, Rect(20, 10, 40, 40), info, false, false);
    const TColor shadow = ColorToRGB(clBtnShadow), light = ColorToRGB(clBtnHighlight);
    for (int y = 10; y < 40; ++y) {
        const bool drawn = y >= 12 && y < 38;
        EXPECT_EQ(PixelOf(bitmap, 29, y), drawn ? shadow : Sentinel) << y;
        EXPECT_EQ(PixelOf(bitmap, 30, y), drawn ? light : Sentinel) << y;
    }
    EXPECT_EQ(ChangedPixels(bitmap, Rect(29, 12, 31, 38), false), 0);

    Fill(bitmap, Sentinel);
    // Lying across, the middle of y 20 to 30 is 25, which gives rows 24 and 25. As a plain line it
    // covers the full width, x 10 to 59.
    CurrentTheme()->PaintSeparator(canvas, Rect(10, 20, 60, 30), info, true, true);
    for (int x = 10; x < 60; ++x) {
        EXPECT_EQ(PixelOf(bitmap, x, 24), shadow);
        EXPECT_EQ(PixelOf(bitmap, x, 25), light);
    }
    EXPECT_EQ(ChangedPixels(bitmap, Rect(10, 24, 60, 26), false), 0);
}

TEST_F(ThemePaintTest, DefaultBackgroundFillsTheClippedRectangleInTheColour) {
    TTBXTheme& theme = *CurrentTheme();
    EXPECT_EQ(theme.GetViewColor(TVT_NORMALTOOLBAR), ColorToRGB(clBtnFace));
    EXPECT_EQ(theme.GetViewColor(PVT_POPUPMENU), ColorToRGB(clMenu));
    // The two overlap in (20,10) to (60,30), and only that part may be painted.
    const TRect r = Rect(10, 10, 60, 40), clip = Rect(20, 0, 120, 30);
    theme.PaintBackground(canvas, r, r, clip, RGB(7, 8, 9), false, TVT_NORMALTOOLBAR);
    const TRect painted = IntersectRect(r, clip);
    EXPECT_EQ(ChangedPixels(bitmap, painted, false), 0);
    for (int y = painted.Top; y < painted.Bottom; ++y)
        for (int x = painted.Left; x < painted.Right; ++x)
            ASSERT_EQ(PixelOf(bitmap, x, y), RGB(7, 8, 9));
    // With clNone the theme falls back on its own colour for the view type. The pixel checked next
    // lay outside the first clip, so this call must have painted it.
    theme.PaintBackground(canvas, r, r, r, clNone, false, TVT_NORMALTOOLBAR);
    EXPECT_EQ(PixelOf(bitmap, 10, 10), ColorToRGB(clBtnFace));
}

// Dock and background gradients run over the whole area, so pieces painted one by one match
// the area painted at once.
TEST_F(ThemePaintTest, PiecesOfOneAreaLineUp) {
    const TRect area = Rect(0, 0, 120, 90);
    // The pieces cover the area exactly once: 3600, 3000 and 4200 pixels make the 10800 of 120 by
    // 90. They start at different places in both directions, so a gradient that began anew in each
    // piece would show up.
    const TRect pieces[] = {Rect(0, 0, 120, 30), Rect(0, 30, 50, 90), Rect(50, 30, 120, 90)};
    const std::function<void(TTBXTheme&, TCanvas&, const TRect&)> paints[] = {
        [&](TTBXTheme& t, TCanvas& c, const TRect& r) { t.PaintDock(c, r, area, dpTop); },
        [&](TTBXTheme& t, TCanvas& c, const TRect& r) { t.PaintDock(c, r, area, dpLeft); },
        [&](TTBXTheme& t, TCanvas& c, const TRect& r) {
            // The whole area comes first and the piece serves as both rectangle and clip, so the
            // theme can place the piece within the larger background.
            t.PaintBackground(c, area, r, r, clNone, false, TVT_NORMALTOOLBAR);
        },
    };
    for (const char* theme : {"Default", "Aluminum"})
        for (bool styles : {false, true}) {
            Use(theme, styles);
            for (const auto& paint : paints) {
                SCOPED_TRACE(std::string(theme) + (styles ? " styled" : " classic"));
                TBitmap whole(120, 90);
                paint(*CurrentTheme(), whole.Canvas(), area);
                Fill(bitmap, Sentinel);
                for (const TRect& piece : pieces) paint(*CurrentTheme(), canvas, piece);
                // Adds up the mismatches, so that a failing case reports one number instead of
                // thousands of pixels.
                int differences = 0;
                for (int y = 0; y < 90; ++y)
                    for (int x = 0; x < 120; ++x)
                        differences += PixelOf(bitmap, x, y) != PixelOf(whole, x, y);
                EXPECT_EQ(differences, 0);
            }
        }
}

TEST_F(ThemePaintTest, DefaultDockIsPlainInClassicAndAGradientWithVisualStyles) {
    // Rows 0 and 25 are the first and last of the dock, where a gradient has its end colours.
    const TRect dock = Rect(0, 0, 120, 26);
    // Relies on the fixture's starting state, the Default theme without visual styles.
    CurrentTheme()->PaintDock(canvas, dock, dock, dpTop);
    EXPECT_EQ(PixelOf(bitmap, 60, 0), ColorToRGB(clBtnFace));
    EXPECT_EQ(PixelOf(bitmap, 60, 25), ColorToRGB(clBtnFace));
    SetVisualStylesEnabled(true);
    CurrentTheme()->PaintDock(canvas, dock, dock, dpTop);
    // With styles the top row starts from a mixture with the window colour, and the last row
    // arrives at the plain button face.
    EXPECT_EQ(PixelOf(bitmap, 60, 0), Blend(clWindow, clBtnFace, 60));
    EXPECT_EQ(PixelOf(bitmap, 60, 25), ColorToRGB(clBtnFace));
    EXPECT_EQ(PixelOf(bitmap, 0, 12), PixelOf(bitmap, 119, 12)); // runs down, not across
}

// ---------------------------------------------------------------------------------------------
// Images and the white-button-face indicator.

struct TImageCase {
    const char* Name;
    int ViewType;
    std::function<void(TTBXItemInfo&)> Set;
    // The value the test gives the white-button-face indicator before painting.
    bool White;
    TColor Expected; // clNone: neither full strength nor faded (the disabled look)
};

// A quarter of the way from red toward the white window colour.
constexpr TColor Faded = RGB(255, 64, 64);

// An idle image on a toolbar or push button is faded unless the indicator is set. Hot, pushed and
// selected items and menu entries show it at full strength. Faded follows from red by moving green
// and blue a quarter of the way from 0 to 255, about 64.
const TImageCase ImageCases[] = {
    {"idle, white face", TVT_NORMALTOOLBAR, [](TTBXItemInfo&) {}, true, Red},
    {"idle", TVT_NORMALTOOLBAR, [](TTBXItemInfo&) {}, false, Faded},
    {"idle push button", TVT_BUTTON, [](TTBXItemInfo&) {}, false, Faded},
    {"hot", TVT_NORMALTOOLBAR, [](TTBXItemInfo& i) { i.HoverKind = hkMouseHover; }, false, Red},
    {"pushed", TVT_NORMALTOOLBAR, [](TTBXItemInfo& i) { i.Pushed = true; }, false, Red},
    {"selected", TVT_NORMALTOOLBAR, [](TTBXItemInfo& i) { i.Selected = true; }, false, Red},
    {"menu entry", PVT_POPUPMENU, [](TTBXItemInfo&) {}, false, Red},
    {"disabled", TVT_NORMALTOOLBAR, [](TTBXItemInfo& i) { i.Enabled = false; }, false, clNone},
    {"disabled, white face", TVT_NORMALTOOLBAR, [](TTBXItemInfo& i) { i.Enabled = false; }, true,
     clNone},
};

TEST_F(ThemePaintTest, ImagesFollowTheStateAndTheIndicator) {
    // Exactly the size of the image, so the corner pixels (20,20) and (35,35) must carry its
    // colour too.
    const TRect r = Rect(20, 20, 36, 36);
    for (const char* theme : {"Default", "Aluminum"})
        for (const TImageCase& c : ImageCases) {
            SCOPED_TRACE(std::string(theme) + " " + c.Name);
            Use(theme, false);
            // Comes after Use, because a recomputation by the engine would replace a value set
            // earlier.
            TBXSetButtonFaceIsWhite(c.White);
            Fill(bitmap, RGB(255, 255, 255));
            TTBXItemInfo info = Item(c.ViewType);
            c.Set(info);
            CurrentTheme()->PaintImage(canvas, r, info, &images, 0);
            const TColor pixel = PixelOf(bitmap, 28, 28);
            if (c.Expected == clNone) {
                EXPECT_NE(pixel, Red);
                EXPECT_NE(pixel, Faded);
            } else {
                EXPECT_EQ(pixel, c.Expected);
                EXPECT_EQ(PixelOf(bitmap, 20, 20), c.Expected);
                EXPECT_EQ(PixelOf(bitmap, 35, 35), c.Expected);
            }
        }
}

TEST_F(ThemePaintTest, AnImageIndexOutOfRangeOrNoListDrawsNothing) {
    const TTBXItemInfo info = Item(TVT_NORMALTOOLBAR);
    // The list holds one image, so index 1 is the first one past its end.
    CurrentTheme()->PaintImage(canvas, Rect(0, 0, 16, 16), info, &images, 1);
    CurrentTheme()->PaintImage(canvas, Rect(0, 0, 16, 16), info, &images, -1);
    CurrentTheme()->PaintImage(canvas, Rect(0, 0, 16, 16), info, nullptr, 0);
    EXPECT_EQ(ChangedPixels(bitmap, Rect(0, 0, 120, 90), true), 0);
}

// ---------------------------------------------------------------------------------------------
// Caption colours: with the font colour clNone the theme picks one from the record.

constexpr TColor BtnText = RGB(200, 0, 0);
// The substitute system colours all differ from one another and from black and white, so a pixel
// found in the caption tells which system colour the theme took.
constexpr TColor MenuText = RGB(0, 150, 0);
constexpr TColor HighlightText = RGB(0, 0, 220);
constexpr TColor GrayText = RGB(150, 0, 150);
constexpr TColor BtnShadow = RGB(90, 90, 0);
constexpr TColor BtnHighlight = RGB(0, 200, 200);

struct TCaptionCase {
    const char* Name;
    const char* Theme;
    bool Styles;
    int ViewType;
    bool Enabled;
    bool Hot;
    // With clNone the theme chooses the colour; any other value must be used as given.
    TColor FontColor;
    // Colours that must occur in the painted caption, while those in Absent must not occur at all.
    // Listing the likely wrong choice there catches a caption painted in two colours.
    std::vector<TColor> Present;
    std::vector<TColor> Absent;
};

// The disabled menu entry is hot as well, which shows that the disabled colour wins over the
// highlight. Classic Default embosses disabled toolbar text using the button shadow, whereas the
// styled one takes the grey text colour. Under visual styles a highlighted menu entry keeps the
// normal menu colour.
const TCaptionCase CaptionCases[] = {
    {"toolbar", "Default", false, TVT_NORMALTOOLBAR, true, false, clNone, {BtnText}, {MenuText}},
    {"hot toolbar",
     "Default",
     false,
     TVT_NORMALTOOLBAR,
     true,
     true,
     clNone,
     {BtnText},
     {HighlightText}},
    {"disabled toolbar, embossed",
     "Default",
     false,
     TVT_NORMALTOOLBAR,
     false,
     false,
     clNone,
     {BtnShadow},
     {BtnText, GrayText}},
    {"menu entry",
     "Default",
     false,
     PVT_POPUPMENU,
     true,
     false,
     clNone,
     {MenuText},
     {HighlightText}},
    {"highlighted menu entry",
     "Default",
     false,
     PVT_POPUPMENU,
     true,
     true,
     clNone,
     {HighlightText},
     {MenuText}},
    {"disabled menu entry",
     "Default",
     false,
     PVT_POPUPMENU,
     false,
     true,
     clNone,
     {GrayText},
     {HighlightText, MenuText}},
    {"styled highlighted menu entry",
     "Default",
     true,
     PVT_POPUPMENU,
     true,
     true,
     clNone,
     {MenuText},
     {HighlightText}},
    {"styled disabled toolbar",
     "Default",
     true,
     TVT_NORMALTOOLBAR,
     false,
     false,
     clNone,
     {GrayText},
     {BtnShadow}},
    {"aluminum", "Aluminum", false, TVT_BUTTON, true, true, clNone, {RGB(0, 0, 0)}, {BtnText}},
    {"disabled aluminum",
     "Aluminum",
     false,
     TVT_BUTTON,
     false,
     false,
     clNone,
     {RGB(0x9F, 0x9F, 0x9F)},
     {RGB(0, 0, 0)}},
    {"font colour given",
     "Default",
     false,
     PVT_POPUPMENU,
     true,
     true,
     RGB(10, 20, 250),
     {RGB(10, 20, 250)},
     {HighlightText}},
    {"font colour given, aluminum",
     "Aluminum",
     false,
     TVT_BUTTON,
     true,
     false,
     RGB(10, 20, 250),
     {RGB(10, 20, 250)},
     {RGB(0, 0, 0)}},
};

TEST_F(ThemePaintTest, CaptionColours) {
    SetSysColors({{COLOR_BTNTEXT, BtnText},
                  {COLOR_MENUTEXT, MenuText},
                  {COLOR_HIGHLIGHTTEXT, HighlightText},
                  {COLOR_GRAYTEXT, GrayText},
                  {COLOR_BTNSHADOW, BtnShadow},
                  {COLOR_BTNHIGHLIGHT, BtnHighlight}});
    const TRect r = Rect(10, 10, 110, 80);
    // Large bold letters have strokes thick enough to contain pixels of the pure colour, which
    // HasPixel needs even where the edges of the text are smoothed.
    canvas.Font().SetHeight(-48);
    canvas.Font().SetStyle(TFontStyles{fsBold});
    for (const TCaptionCase& c : CaptionCases) {
        SCOPED_TRACE(c.Name);
        Use(c.Theme, c.Styles);
        Fill(bitmap, RGB(255, 255, 255));
        TTBXItemInfo info = Item(c.ViewType, c.Enabled);
        if (c.Hot) info.HoverKind = hkMouseHover;
        canvas.Font().SetColor(c.FontColor);
        CurrentTheme()->PaintCaption(canvas, r, info, "WM", DT_SINGLELINE | DT_CENTER, false);
        // The theme may change the font's colour while it draws but has to put it back, clNone
        // included.
        EXPECT_EQ(canvas.Font().Color(), c.FontColor);
        for (TColor color : c.Present) EXPECT_TRUE(HasPixel(bitmap, r, color)) << color;
        for (TColor color : c.Absent) EXPECT_FALSE(HasPixel(bitmap, r, color)) << color;
    }
}

// The ink's bounding box, in bitmap coordinates.
TRect InkBounds(TBitmap& bitmap, TColor background) {
    // Starts inside out, with the left and top at the far edges and the right and bottom at 0, so
    // the first ink pixel sets all four sides. A bitmap without ink returns this inverted box.
    TRect box{bitmap.Width(), bitmap.Height(), 0, 0};
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (PixelOf(bitmap, x, y) != background)
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                       std::max(box.Bottom, y + 1)};
    return box;
}

TEST_F(ThemePaintTest, RotatedCaptionRunsUpward) {
    const TTBXItemInfo info = Item(TVT_NORMALTOOLBAR);
    canvas.Font().SetColor(clBlack);
    Fill(bitmap, clWhite);
    // Each call gets a rectangle that is long in the direction of its text, so that neither
    // caption is cut and the two lengths can be compared.
    CurrentTheme()->PaintCaption(canvas, Rect(0, 0, 120, 20), info, "WWWW", 0, false);
    const TRect across = InkBounds(bitmap, clWhite);
    Fill(bitmap, clWhite);
    CurrentTheme()->PaintCaption(canvas, Rect(0, 0, 20, 90), info, "WWWW", 0, true);
    const TRect up = InkBounds(bitmap, clWhite);
    EXPECT_GT(across.Width(), across.Height());
    EXPECT_GT(up.Height(), up.Width());
    // The text's length now runs along the height, from the rectangle's bottom.
    EXPECT_EQ(up.Height(), across.Width());
    // The gap before the first letter moves from the left side to the bottom: if the level text
    // starts at x 2, the rotated ink ends at 88 in the 90-pixel height. Text running downward
    // would begin at the top instead.
    EXPECT_EQ(up.Bottom, 90 - across.Left);
}

} // namespace
