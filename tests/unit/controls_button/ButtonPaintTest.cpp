// The push button's painting on the three paths: what it asks of the toolbar theme, the
// visual-styles state it picks, and the classic look, on exact pixels; captions by measured
// rectangles.
#include "platform/styles/ThemePaint.h"
#include "platform/styles/Themes.h"
#include "tests/unit/controls_button/ButtonFixture.h"

namespace {

// The button's state for one paint: its own settings and the request's item state.
struct TLook {
    // The defaults describe an idle, enabled button, so {"idle"} is a complete look. The cases
    // fill the rest by position: {"pressed default", true, true, false, true} is enabled, down,
    // not hot and default, without the focus flag.
    const char* Name;
    bool Enabled = true;
    bool Down = false;
    bool Hot = false;
    bool Default = false;
    bool FocusFlag = false;
};

// Each test starts with one button of 75 x 25 captioned OK. The rectangles and pixel positions
// expected below rest on that size unless a test sets other bounds.
class ButtonPaintTest : public ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        button = AddButton("OK", Bounds(10, 10, 75, 25));
    }

    // Gives the button the look's settings and answers the request's item state.
    std::uint32_t Apply(const TLook& look) {
        button->SetEnabled(look.Enabled);
        // The message is sent only when the hot state has to change, so a look that repeats the
        // state of the one before causes no second enter or leave.
        if (look.Hot != button->MouseInside())
            button->Perform(look.Hot ? CM_MOUSEENTER : CM_MOUSELEAVE);
        button->SetDefaultLook(look.Default);
        // Down and FocusFlag exist only in the request, Hot and Default only in the button, and
        // Enabled goes into both. A caller that drops the returned value therefore loses part of
        // the look.
        return (look.Down ? ODS_SELECTED : 0u) | (look.FocusFlag ? ODS_FOCUS : 0u) |
               (look.Enabled ? 0u : ODS_DISABLED);
    }

    // Apply runs while the arguments are evaluated, so the button has its settings before the
    // painting starts.
    std::unique_ptr<TBitmap> Draw(const TLook& look) { return DrawDirect(button, Apply(look)); }

    // Where the glyph routines put glyph and caption for the button in R.
    void Place(const TRect& r, TPoint offset, TPoint& glyph, TRect& text) {
        TCanvas measure;
        // Text is measured in the button's own font, so the expected places follow that font's
        // metrics and not fixed numbers.
        measure.Font().Assign(*button->Font());
        PlaceGlyphAndCaption(measure, r, offset, button->Caption(), button->Layout(),
                             button->Margin(), button->Spacing(), glyph, text, 0, button->Images());
    }

    TTestButton* button = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Toolbar-theme path.

TEST_F(ButtonPaintTest, ToolbarThemeRecordPushesOnlyADownButtonThatIsHotOrDefault) {
    UsePath(TPaintPath::ToolbarTheme);
    // Pushed needs the button to be down and also hot or default, so a button held down with the
    // mouse outside it is drawn unpushed. HoverKind follows the mouse alone: even the disabled
    // button reports hkMouseHover.
    const struct {
        TLook Look;
        bool Pushed;
        std::uint8_t Hover;
    } cases[] = {
        {{"idle"}, false, hkNone},
        {{"down, neither hot nor default", true, true}, false, hkNone},
        {{"down and hot", true, true, true}, true, hkMouseHover},
        {{"down and default", true, true, false, true}, true, hkNone},
        {{"hot, not down", true, false, true}, false, hkMouseHover},
        {{"disabled and hot", false, false, true}, false, hkMouseHover},
    };
    for (const auto& c : cases) {
        // Calls left over from the case before would break the count of one Button call below.
        Probe().Calls.clear();
        const std::uint32_t state = Apply(c.Look);
        TTBXItemInfo info;
        info.Selected = true; // stale contents are cleared
        info.IsVertical = true;
        // The record is filled once directly and once in the course of a real paint, and both
        // results are held to the same expectations.
        button->InitButtonItemInfo(info, (state & ODS_SELECTED) != 0);
        DrawDirect(button, state);
        const auto painted = Probe().Of("Button");
        // The loop below reads painted[0], so the test must stop if there is no such call.
        ASSERT_EQ(painted.size(), 1u) << c.Look.Name;
        for (const TTBXItemInfo& i : {info, painted[0].Info}) {
            EXPECT_EQ(i.ViewType, 0x1200) << c.Look.Name;
            EXPECT_EQ(i.ItemOptions, 0x21) << c.Look.Name;
            EXPECT_EQ(i.Enabled, c.Look.Enabled) << c.Look.Name;
            EXPECT_EQ(i.Pushed, c.Pushed) << c.Look.Name;
            EXPECT_EQ(i.HoverKind, c.Hover) << c.Look.Name;
            EXPECT_FALSE(i.Selected) << c.Look.Name;
            EXPECT_FALSE(i.IsVertical) << c.Look.Name;
            EXPECT_FALSE(i.IsPopupParent) << c.Look.Name;
        }
    }
}

TEST_F(ButtonPaintTest, ToolbarThemeBackgroundButtonImageAndCaptionInThatOrder) {
    UsePath(TPaintPath::ToolbarTheme);
    button->SetBounds(20, 30, 90, 28);
    button->SetImages(AddImages(3, 16, 12));
    // The index goes to the theme unchecked.
    button->SetImageIndex(7);
    button->SetCaption("&Close");
    auto bitmap = Draw({"idle"});

    // The calls are checked by their position from here on, which is what pins the painting order,
    // so the count has to be right before any of them is read.
    ASSERT_EQ(Probe().Calls.size(), 4u);
    // The parent's area in the button's own coordinates. The button lies at (20, 30) on a form of
    // 320 x 200, which gives (-20, -30, 300, 170).
    const TRect parentArea = Rect(-20, -30, form->Width() - 20, form->Height() - 30);
    const TProbeCall& background = Probe().Calls[0];
    EXPECT_EQ(background.Op, "Background");
    EXPECT_EQ(background.R, parentArea);
    EXPECT_EQ(background.Area, parentArea);
    EXPECT_EQ(background.Color, ProbeBackground);

    EXPECT_EQ(Probe().Calls[1].Op, "Button");
    EXPECT_EQ(Probe().Calls[1].R, Rect(0, 0, 90, 28));

    TPoint glyph;
    TRect text;
    // The expected places are worked out for the whole face with no offset, as the button is not
    // down.
    Place(Rect(0, 0, 90, 28), Point(0, 0), glyph, text);
    const TProbeCall& image = Probe().Calls[2];
    EXPECT_EQ(image.Op, "Image");
    EXPECT_EQ(image.R, Rect(glyph.X, glyph.Y, glyph.X + 16, glyph.Y + 12));
    EXPECT_EQ(image.Index, 7);

    const TProbeCall& caption = Probe().Calls[3];
    EXPECT_EQ(caption.Op, "Caption");
    EXPECT_EQ(caption.R, text);
    EXPECT_EQ(caption.Text, "&Close");
    EXPECT_EQ(caption.Format, 0u);
    // With no colour of its own the theme picks the caption's colour.
    EXPECT_EQ(caption.Color, static_cast<TColor>(clNone));

    // The button's face covers its parent's background.
    EXPECT_EQ(bitmap->Canvas().Pixels(1, 1), ProbeButton);
    // The probe fills the image's rectangle without looking into the list, so index 7 is harmless
    // although the list holds three images.
    EXPECT_EQ(bitmap->Canvas().Pixels(glyph.X, glyph.Y), ProbeImage);
}

TEST_F(ButtonPaintTest, ToolbarThemeBackgroundFollowsTheParentPanelsDockSetting) {
    auto* panel = new TTBYPanel(form);
    panel->SetParent(form);
    panel->SetBounds(5, 5, 200, 120);
    // The dock background needs a panel that uses it, the theme's metric, and visual styles off.
    // The second and third cases each take one condition away and fall back to the plain
    // background, and the form shows that the metric alone is not enough. With visual styles on no
    // background is asked for.
    const struct {
        const char* Name;
        bool OnPanel;
        bool UseDock;
        bool Metric;
        bool VisualStyles;
        const char* Expected; // "" for no background at all
    } cases[] = {
        {"panel with dock background and the metric", true, true, true, false, "Dock"},
        {"panel with dock background, no metric", true, true, false, false, "Background"},
        {"panel without dock background", true, false, true, false, "Background"},
        {"form, the metric true", false, false, true, false, "Background"},
        {"visual styles on", true, true, true, true, ""},
    };
    for (const auto& c : cases) {
        UsePath(TPaintPath::ToolbarTheme);
        // Comes after UsePath, so that the case's own value has the last word.
        SetVisualStylesEnabled(c.VisualStyles);
        panel->SetParentDockBackground(false);
        panel->SetUseDockBackground(c.UseDock);
        button->SetParent(c.OnPanel ? static_cast<TWinControl*>(panel) : form);
        button->SetBounds(12, 9, 75, 25);
        // Cleared after the changes of parent and bounds, so that calls they may have caused are
        // not taken for the first call of this paint.
        Probe().Calls.clear();
        Probe().DockMetric = c.Metric;
        DrawDirect(button, 0);
        const TWinControl* parent = button->Parent();
        // The same shift as for a form: on the panel of 200 x 120 the button at (12, 9) sees its
        // parent as (-12, -9, 188, 111).
        const TRect area = Rect(-12, -9, parent->Width() - 12, parent->Height() - 9);
        ASSERT_FALSE(Probe().Calls.empty()) << c.Name;
        // An empty expectation means that the button's face has to be the very first call.
        if (*c.Expected == 0) {
            EXPECT_EQ(Probe().Calls[0].Op, "Button") << c.Name;
            continue;
        }
        EXPECT_EQ(Probe().Calls[0].Op, c.Expected) << c.Name;
        EXPECT_EQ(Probe().Calls[0].R, area) << c.Name;
        EXPECT_EQ(Probe().Calls[0].Area, area) << c.Name;
        if (std::string(c.Expected) == "Dock") {
            EXPECT_EQ(Probe().Calls[0].Index, 1) << c.Name;
        }
    }
}

TEST_F(ButtonPaintTest, ToolbarThemeFocusRectangleLiesTwoPixelsInsideAndFollowsTheInputFocus) {
    // A second button to take the focus in the case where the tested one must be without it.
    auto* other = AddButton("Other", Bounds(100, 10, 75, 25));
    ShowAndPaint();
    // The focus rectangle is drawn by xor, so a dot is the face's colour with all 24 bits flipped.
    const TColor inverted = ProbeButton ^ 0xFFFFFF;
    // The second and third cases set the real input focus against the request's flag, and the
    // focus decides both times.
    const struct {
        const char* Name;
        const char* Theme;
        bool Focused;
        bool FocusFlag;
        bool Drawn;
    } cases[] = {
        {"focused", "ButtonProbe", true, true, true},
        {"focused, the request without the flag", "ButtonProbe", true, false, true},
        {"not focused, the request with the flag", "ButtonProbe", false, true, false},
        {"a theme without focus rectangles", "MacOSx", true, true, false},
    };
    for (const auto& c : cases) {
        UsePath(TPaintPath::ToolbarTheme, c.Theme);
        (c.Focused ? static_cast<TWinControl*>(button) : other)->SetFocus();
        auto bitmap = DrawDirect(button, c.FocusFlag ? ODS_FOCUS : 0u);
        TCanvas& canvas = bitmap->Canvas();
        const TColor dotted = c.Drawn ? inverted : ProbeButton;
        // Every other pixel along the rectangle (2, 2, 73, 23) is inverted.
        EXPECT_EQ(canvas.Pixels(2, 2), dotted) << c.Name;
        EXPECT_EQ(canvas.Pixels(2, 12), dotted) << c.Name;
        // The right and bottom edges are exclusive, so (72, 22) is the last corner of the
        // rectangle. The dots checked here have an even sum of x and y, while 3 + 2 in the next
        // check is odd and falls into a gap.
        EXPECT_EQ(canvas.Pixels(72, 22), dotted) << c.Name;
        EXPECT_EQ(canvas.Pixels(3, 2), ProbeButton) << c.Name;
        EXPECT_EQ(canvas.Pixels(1, 1), ProbeButton) << c.Name;
        EXPECT_EQ(canvas.Pixels(3, 3), ProbeButton) << c.Name;
        // The device colours are put back.
        EXPECT_FALSE(button->DrawCanvas().HandleAllocated());
    }
}

// ---------------------------------------------------------------------------------------------
// Visual-styles path.

// The element's left edge and face, away from the rounded corners and the caption.
std::vector<TColor> LeftStrip(TCanvas& canvas, int height) {
    std::vector<TColor> strip;
    // Leaves out five rows at the top and bottom: a height of 25 gives rows 5 to 19, or 90 pixels.
    // A height of 10 or less would give an empty strip, and two empty strips compare as equal.
    for (int y = 5; y < height - 5; ++y)
        for (int x = 0; x < 6; ++x) strip.push_back(canvas.Pixels(x, y));
    return strip;
}

TEST_F(ButtonPaintTest, VisualStylesStateFirstMatchDisabledPressedHotDefaulted) {
    UsePath(TPaintPath::VisualStyles);
    ShowAndPaint();
    HTHEME theme = OpenThemeData(0, "button");
    // Indexed by the state itself. The states run from PBS_NORMAL, which is 1, to PBS_DEFAULTED,
    // which is 5, so slot 0 stays empty.
    std::vector<std::vector<TColor>> references(6);
    for (int state = PBS_NORMAL; state <= PBS_DEFAULTED; ++state) {
        // The same size as the fixture's button, since the strips are compared pixel by pixel.
        TBitmap reference(75, 25);
        DrawThemeBackground(theme, reference.Canvas(), BP_PUSHBUTTON, state, Rect(0, 0, 75, 25),
                            nullptr);
        references[state] = LeftStrip(reference.Canvas(), 25);
    }
    // Each state looks different here, so the comparison below tells them apart.
    for (int a = PBS_NORMAL; a <= PBS_DEFAULTED; ++a)
        for (int b = a + 1; b <= PBS_DEFAULTED; ++b) ASSERT_NE(references[a], references[b]);

    // Each of the first mixed cases also sets a weaker state, which must lose: the disabled button
    // is pressed, hot and default as well and still gets PBS_DISABLED. The last case shows that
    // the request's focus flag gives the defaulted state even without the default look.
    const struct {
        TLook Look;
        int State;
    } cases[] = {
        {{"idle"}, PBS_NORMAL},
        {{"disabled and pressed", false, true, true, true, true}, PBS_DISABLED},
        {{"pressed and hot", true, true, true}, PBS_PRESSED},
        {{"hot and default", true, false, true, true}, PBS_HOT},
        {{"default", true, false, false, true}, PBS_DEFAULTED},
        // No focus rectangle either: the strip holds the columns where one would lie.
        {{"the request's focus flag", true, false, false, false, true}, PBS_DEFAULTED},
    };
    for (const auto& c : cases) {
        auto bitmap = Draw(c.Look);
        EXPECT_EQ(LeftStrip(bitmap->Canvas(), 25), references[c.State]) << c.Look.Name;
    }
}

TEST_F(ButtonPaintTest, VisualStylesPressedGlyphMovesOneRightWhileTheCaptionStays) {
    UsePath(TPaintPath::VisualStyles);
    button->SetBounds(10, 10, 100, 30);
    button->SetImages(AddImages(1));
    button->SetCaption("Close");
    ShowAndPaint();
    const auto red = [](TColor c) { return c == clRed; };
    // Antialiased text has no single colour, so ink is anything with a channel sum below 288. The
    // glyph's pure red has a sum of 255 and would count as dark too, which is why the caption is
    // only looked for to the right of the glyph.
    const auto dark = [](TColor c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 96; };
    auto up = Draw({"up"});
    auto down = Draw({"down", true, true});
    const TRect area = Rect(0, 0, 100, 30);
    const TRect glyphUp = InkBounds(up->Canvas(), area, red);
    const TRect glyphDown = InkBounds(down->Canvas(), area, red);
    EXPECT_EQ(glyphDown, OffsetRect(glyphUp, 1, 0));
    // The full width of 16 shows that the whole glyph was found and not a part of it.
    EXPECT_EQ(glyphUp.Width(), 16);
    // The glyph goes where the routines place it inside the element's content rectangle.
    TRect content;
    GetThemeBackgroundContentRect(OpenThemeData(0, "button"), BP_PUSHBUTTON, PBS_NORMAL, area,
                                  content);
    TPoint glyph;
    TRect text;
    Place(content, Point(0, 0), glyph, text);
    EXPECT_EQ(glyphUp.Left, glyph.X);
    EXPECT_EQ(glyphUp.Top, glyph.Y);
    // The caption's ink, looked for inside the content rectangle, clear of the glyph.
    const TRect captionArea = Rect(glyphDown.Right, content.Top, content.Right, content.Bottom);
    // Both pictures are searched in the same area. It begins at the right edge of the pressed
    // glyph, the one that reaches further, so neither glyph gets into the caption's box.
    const TRect captionUp = InkBounds(up->Canvas(), captionArea, dark);
    const TRect captionDown = InkBounds(down->Canvas(), captionArea, dark);
    EXPECT_FALSE(captionUp.IsEmpty());
    EXPECT_EQ(captionDown, captionUp);
}

// ---------------------------------------------------------------------------------------------
// Classic path.

// How far DrawFrameControl's push-button frame reaches inside its rectangle.
int FrameInset() {
    TRect r = Rect(0, 0, 75, 25);
    TBitmap scratch(75, 25);
    // DFCS_ADJUSTRECT shrinks r to the inside of the frame. Left started at 0, so its new value is
    // the frame's width on that side, and the tests use it for all four sides.
    DrawFrameControl(scratch.Canvas(), r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT);
    return r.Left;
}

// The pixel DrawFrameControl paints at (x, y) for a frame along r.
TColor FramePixel(TRect r, int x, int y) {
    TBitmap scratch(75, 25);
    // The expected colour comes from the platform's own drawing of the frame, so the tests need no
    // fixed colours for its edges.
    DrawFrameControl(scratch.Canvas(), r, DFC_BUTTON, DFCS_BUTTONPUSH);
    return scratch.Canvas().Pixels(x, y);
}

TEST_F(ButtonPaintTest, ClassicBorderFrameAndContentRectangle) {
    // The classic tests make no UsePath call and rely on the path that the fixture's set-up leaves
    // active.
    button->SetImages(AddImages(1));
    // With no margin and no caption the glyph sits at the left edge of the content rectangle, so
    // its position shows where that rectangle begins.
    button->SetMargin(0);
    button->SetCaption("");
    const int inset = FrameInset();
    ASSERT_GT(inset, 0);
    const TColor frame = ColorToRGB(clWindowFrame);
    const struct {
        TLook Look;
        TColor Edge;  // pixel (0, 12)
        // A pressed button has its shadow outline on the outermost pixel, so the face already
        // shows here. The pressed default button has the border there and the outline one pixel
        // further in, so the same point is in the shadow colour.
        TColor Inner; // pixel (1, 2), above the glyph
        // The glyph is centred in height, rounded up: in a content 23 high that is (23 - 16 + 1) /
        // 2 = 4. The default button's glyph thus starts at (1, 5) and the pressed one's at (2, 6).
        TPoint Glyph; // the glyph's top-left corner
    } cases[] = {
        {{"idle"},
         FramePixel(Rect(0, 0, 75, 25), 0, 12),
         FramePixel(Rect(0, 0, 75, 25), 1, 2),
         Point(inset, inset + (25 - 2 * inset - 16 + 1) / 2)},
        // Inside the border, the frame and the content lie one pixel further in.
        {{"the request's focus flag", true, false, false, false, true},
         frame,
         FramePixel(Rect(1, 1, 74, 24), 1, 2),
         Point(1 + inset, 1 + inset + (23 - 2 * inset - 16 + 1) / 2)},
        // The default button lays out over the whole face inside the border, frame or not.
        {{"default", true, false, false, true},
         frame,
         FramePixel(Rect(1, 1, 74, 24), 1, 2),
         Point(1, 1 + (23 - 16 + 1) / 2)},
        // Pressed: an outline in the shadow colour, the content moved by (1, 1).
        {{"pressed", true, true},
         ColorToRGB(clBtnShadow),
         ColorToRGB(clBtnFace),
         Point(2, 2 + (23 - 16 + 1) / 2)},
        {{"pressed default", true, true, false, true},
         frame,
         ColorToRGB(clBtnShadow),
         Point(2, 2 + (23 - 16 + 1) / 2)},
    };
    for (const auto& c : cases) {
        auto bitmap = Draw(c.Look);
        TCanvas& canvas = bitmap->Canvas();
        EXPECT_EQ(canvas.Pixels(0, 12), c.Edge) << c.Look.Name;
        EXPECT_EQ(canvas.Pixels(1, 2), c.Inner) << c.Look.Name;
        const TRect glyph =
            InkBounds(canvas, Rect(0, 0, 75, 25), [](TColor p) { return p == clRed; });
        // Comparing the whole box, not just the corner, also catches a glyph that is cut off or
        // partly painted over.
        EXPECT_EQ(glyph, Bounds(c.Glyph.X, c.Glyph.Y, 16, 16)) << c.Look.Name;
    }
}

TEST_F(ButtonPaintTest, ClassicPressedButtonIsAShadowOutlineFilledWithTheFace) {
    auto bitmap = Draw({"pressed", true, true});
    TCanvas& canvas = bitmap->Canvas();
    const TColor shadow = ColorToRGB(clBtnShadow);
    const TColor face = ColorToRGB(clBtnFace);
    // All four corners and a point on three of the edges. Together with (1, 1) and (73, 23) in the
    // next loop, which are face already, they show an outline one pixel wide.
    for (TPoint p : {Point(0, 0), Point(74, 0), Point(0, 24), Point(74, 24), Point(40, 0),
                     Point(40, 24), Point(74, 12)})
        EXPECT_EQ(canvas.Pixels(p.X, p.Y), shadow) << p.X << "," << p.Y;
    for (TPoint p : {Point(1, 1), Point(73, 23), Point(5, 12), Point(70, 3)})
        EXPECT_EQ(canvas.Pixels(p.X, p.Y), face) << p.X << "," << p.Y;
    // The caption is the one centred in the outline's inside moved by (1, 1).
    auto up = Draw({"up"});
    const auto dark = [](TColor c) { return c == ColorToRGB(clBtnText); };
    // The area keeps away from the button's edge, where a dark line of the frame could be taken
    // for text.
    const TRect textDown = InkBounds(canvas, Rect(3, 3, 72, 22), dark);
    const TRect textUp = InkBounds(up->Canvas(), Rect(3, 3, 72, 22), dark);
    ASSERT_FALSE(textUp.IsEmpty());
    EXPECT_EQ(textDown.Width(), textUp.Width());
    // Moved as far as the rectangles the routines place the caption in for the two looks.
    const int inset = FrameInset();
    TPoint glyph;
    TRect textRectUp;
    TRect textRectDown;
    Place(Rect(inset, inset, 75 - inset, 25 - inset), Point(0, 0), glyph, textRectUp);
    // The inside of the outline is (1, 1, 74, 24), and moved by (1, 1) it becomes (2, 2, 75, 25).
    // Its centre lies one pixel right of and below that of the unpressed content, and the rounding
    // is left to Place.
    Place(Rect(2, 2, 75, 25), Point(0, 0), glyph, textRectDown);
    EXPECT_EQ(textDown, OffsetRect(textUp, textRectDown.Left - textRectUp.Left,
                                   textRectDown.Top - textRectUp.Top));
}

TEST_F(ButtonPaintTest, ClassicFocusRectangleNeedsShowFocusRectDefaultLookAndTheFocusFlag) {
    // ThemeInfo is shared by the whole process, so it is copied here and put back after the loop.
    // The checks in the loop are EXPECTs, which do not leave the test; an ASSERT would skip the
    // last line and leave the changed flag to later tests.
    const TTBYThemeInfo saved = ThemeInfo;
    const TColor face = ColorToRGB(clBtnFace);
    // The first case meets all three conditions, and each of the others takes away exactly one of
    // them.
    const struct {
        TLook Look;
        bool ShowFocusRect;
        bool Drawn;
    } cases[] = {
        {{"default and the flag", true, false, false, true, true}, true, true},
        {{"the flag alone", true, false, false, false, true}, true, false},
        {{"default alone", true, false, false, true, false}, true, false},
        {{"default and the flag, no focus rectangles", true, false, false, true, true},
         false,
         false},
    };
    for (const auto& c : cases) {
        ThemeInfo.ShowFocusRect = c.ShowFocusRect;
        auto bitmap = Draw(c.Look);
        TCanvas& canvas = bitmap->Canvas();
        // Dots on every other pixel of (4, 4, 71, 21): the face xored with itself is black.
        const TColor dotted = c.Drawn ? clBlack : face;
        EXPECT_EQ(canvas.Pixels(4, 4), dotted) << c.Look.Name;
        EXPECT_EQ(canvas.Pixels(4, 12), dotted) << c.Look.Name;
        EXPECT_EQ(canvas.Pixels(70, 20), dotted) << c.Look.Name;
        // A gap between two dots, since 5 + 4 is odd. The point after it lies inside the rectangle
        // and must stay untouched as well.
        EXPECT_EQ(canvas.Pixels(5, 4), face) << c.Look.Name;
        EXPECT_EQ(canvas.Pixels(5, 5), face) << c.Look.Name;
    }
    ThemeInfo = saved;
}

} // namespace
