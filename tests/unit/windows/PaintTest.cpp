/*
 * Checks what a form's windows draw, in which order and when, by reading the log of erase and
 * paint messages and the pixels of the form's back buffer. Changes such as SetColor, Hide or
 * Invalidate leave areas invalid until PaintInvalidWindows paints them, while Repaint, or
 * RedrawWindow with RDW_UPDATENOW, paints at once. Settle runs the cycle and empties the log, so
 * that a test then sees just the effect of its next step. Pixels are read in form coordinates, so
 * a panel's offset has to be added to positions inside it.
 */
#include <gtest/gtest.h>

#include "platform/stock/StdCtrls.h"
#include "tests/unit/windows/WindowTestKit.h"

namespace {

const std::vector<std::uint32_t> PaintMessages{WM_ERASEBKGND, WM_PAINT};

class PaintTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        form->Only = PaintMessages;
        // Red marks the bare form: the panels get other colours, so a red pixel means that nothing
        // covers the form there.
        form->SetColor(clRed);
    }

    // The colour identifies the panel in the pixel checks, so windows that touch or overlap in a
    // test need different ones.
    TLogPanel* Panel(TWinControl* parent, const std::string& name, TRect bounds, TColor color) {
        auto* panel = static_cast<TLogPanel*>(AddPanel(parent, name, bounds));
        panel->Only = PaintMessages;
        panel->SetColor(color);
        return panel;
    }

    // Paints everything that is invalid and forgets what that logged.
    void Settle() {
        // The log is cleared after painting, since the painting itself writes to it.
        PaintInvalidWindows();
        log.clear();
    }
};

// The graphic control g has no window. It is drawn as part of the paint of a, which is why it logs
// no erase and comes before the child window a1, although it was added later. Panel a is finished
// with its children before b starts, because the sibling added first lies at the bottom.
TEST_F(PaintTest, ParentsPaintBeforeTheirChildrenAndSiblingsFromTheBottom) {
    auto* a = Panel(form.get(), "a", Rect(10, 10, 110, 90), clBlue);
    Panel(a, "a1", Rect(5, 5, 30, 30), clLime);
    auto* g = new TLogGraphic(form.get(), log, "g");
    g->Only = PaintMessages;
    g->SetBounds(40, 5, 20, 15);
    g->SetParent(a);
    Panel(form.get(), "b", Rect(120, 10, 190, 90), clYellow);
    form->Show();
    PaintInvalidWindows();
    EXPECT_EQ(log, (TLog{"form:erase", "form:paint", "a:erase", "a:paint", "g:paint", "a1:erase",
                         "a1:paint", "b:erase", "b:paint"}));
}

// The label covers x 40 to 79 and y 10 to 49, the child window starts at (50, 20), and the overlap
// belongs to the child. Recolouring the form and the label repaints both within the form's own
// paint, and the child must neither be drawn over nor be asked to paint again.
TEST_F(PaintTest, AParentsPaintLeavesItsChildWindowsAlone) {
    auto* child = Panel(form.get(), "child", Rect(50, 20, 100, 60), clBlue);
    // A graphic control lies under the child window where they overlap.
    auto* label = new TLabel(form.get());
    label->SetAutoSize(false);
    label->SetBounds(40, 10, 40, 40);
    label->SetColor(clYellow);
    label->SetParent(form.get());
    form->Show();
    Settle();
    EXPECT_EQ(BackBufferPixel(*form, 60, 30), clBlue);
    EXPECT_EQ(BackBufferPixel(*form, 45, 15), clYellow);
    EXPECT_EQ(BackBufferPixel(*form, 10, 10), clRed);

    form->SetColor(clLime);
    label->SetColor(clFuchsia);
    PaintInvalidWindows();
    EXPECT_EQ(log, (TLog{"form:erase", "form:paint"}));
    EXPECT_EQ(BackBufferPixel(*form, 10, 10), clLime);
    EXPECT_EQ(BackBufferPixel(*form, 45, 15), clFuchsia);
    EXPECT_EQ(BackBufferPixel(*form, 60, 30), clBlue);
    // These two pixels are on either side of the child's left edge: x 50 is its first column, x 49
    // the last one where the label shows.
    EXPECT_EQ(BackBufferPixel(*form, 50, 20), clBlue);
    EXPECT_EQ(BackBufferPixel(*form, 49, 20), clFuchsia);
    (void)child;
}

TEST_F(PaintTest, HidingOrMovingAWindowRepaintsWhatItUncovers) {
    auto* bottom = Panel(form.get(), "bottom", Rect(0, 0, 100, 100), clBlue);
    auto* top = Panel(form.get(), "top", Rect(20, 20, 60, 60), clLime);
    form->Show();
    Settle();
    // The move keeps the width of 40, so top now covers x 120 to 159. Its old place shows the
    // sibling below it, and once it is hidden its new place shows the form, so both kinds of
    // uncovered window have to repaint.
    top->SetLeft(120);
    PaintInvalidWindows();
    EXPECT_EQ(BackBufferPixel(*form, 30, 30), clBlue);
    EXPECT_EQ(BackBufferPixel(*form, 130, 30), clLime);
    top->Hide();
    PaintInvalidWindows();
    EXPECT_EQ(BackBufferPixel(*form, 130, 30), clRed);
    (void)bottom;
}

TEST_F(PaintTest, InvalidateWaitsForTheCycleWhileRepaintPaintsAtOnce) {
    auto* panel = Panel(form.get(), "panel", Rect(10, 10, 50, 50), clBlue);
    form->Show();
    Settle();
    // Without this check, something left over from showing the form could make the later
    // expectations hold for the wrong reason.
    EXPECT_FALSE(HasInvalidWindows());

    panel->Invalidate();
    panel->Invalidate();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(HasInvalidWindows());
    PaintInvalidWindows();
    EXPECT_EQ(log, (TLog{"panel:erase", "panel:paint"})) << "invalidations merge";
    log.clear();

    // Update paints what is already invalid and so does nothing here, whereas Repaint invalidates
    // first and then paints without waiting for the cycle.
    panel->Update();
    EXPECT_TRUE(log.empty()) << "nothing is invalid";
    panel->Repaint();
    EXPECT_EQ(log, (TLog{"panel:erase", "panel:paint"}));
    EXPECT_FALSE(HasInvalidWindows());
}

// PaintedAtOnce is what the calls themselves log before a paint cycle runs. InvalidAfterwards
// tells whether something is still waiting for one.
struct TRedrawCase {
    const char* Name;
    std::vector<std::uint32_t> Calls; // flags of RedrawWindow on the parent, in turn
    TLog PaintedAtOnce;
    bool InvalidAfterwards;
};

// RDW_UPDATENOW paints at once what is invalid, and children take part only with RDW_ALLCHILDREN,
// which RDW_NOCHILDREN overrides. In the last case both windows are invalidated but the update
// names the parent alone, so the child stays invalid.
TEST_F(PaintTest, RedrawWindowInvalidatesValidatesAndPaintsAsItsFlagsSay) {
    const TRedrawCase cases[] = {
        {"invalidate", {RDW_INVALIDATE}, {}, true},
        {"invalidate and update",
         {RDW_INVALIDATE | RDW_UPDATENOW},
         {"parent:erase", "parent:paint"},
         false},
        {"with the children",
         {RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW},
         {"parent:erase", "parent:paint", "child:erase", "child:paint"},
         false},
        {"the panel's redraw",
         {0x0585},
         {"parent:erase", "parent:paint", "child:erase", "child:paint"},
         false},
        {"no children wins",
         {RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_NOCHILDREN | RDW_UPDATENOW},
         {"parent:erase", "parent:paint"},
         false},
        {"validated again",
         {RDW_INVALIDATE | RDW_ALLCHILDREN, RDW_VALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW},
         {},
         false},
        {"children invalid, parent updated",
         {RDW_INVALIDATE | RDW_ALLCHILDREN, RDW_UPDATENOW},
         {"parent:erase", "parent:paint"},
         true},
    };
    auto* parent = Panel(form.get(), "parent", Rect(10, 10, 100, 90), clBlue);
    Panel(parent, "child", Rect(5, 5, 40, 40), clLime);
    form->Show();
    for (const TRedrawCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Some cases end with invalid windows, which would otherwise be painted in the next case
        // and show up in its log.
        Settle();
        // A null rectangle stands for the whole window.
        for (std::uint32_t flags : c.Calls) RedrawWindow(parent->Handle(), nullptr, flags);
        EXPECT_EQ(log, c.PaintedAtOnce);
        EXPECT_EQ(HasInvalidWindows(), c.InvalidAfterwards);
    }
}

TEST_F(PaintTest, ARectangleLimitsTheRedraw) {
    auto* panel = Panel(form.get(), "panel", Rect(10, 10, 100, 90), clBlue);
    form->Show();
    Settle();
    panel->SetColor(clLime);
    // SetColor has invalidated the whole panel. Validating it drops that request without painting,
    // so the old blue stays in the back buffer until a later call invalidates some part.
    RedrawWindow(panel->Handle(), nullptr, RDW_VALIDATE);
    // The rectangle is in the panel's coordinates. With the panel at (10, 10) it covers 10 to 19
    // on the form, so (15, 15) is repainted and (25, 25) keeps the old colour.
    const TRect part = Rect(0, 0, 10, 10);
    RedrawWindow(panel->Handle(), &part, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(BackBufferPixel(*form, 15, 15), clLime);
    EXPECT_EQ(BackBufferPixel(*form, 25, 25), clBlue);
}

// Reads the back buffer while the panel handles WM_PAINT. Painted directly, the new lime is
// already there; double-buffered, the old blue must still be seen, because the finished picture is
// copied over at the end. After the cycle both ways show the same.
TEST_F(PaintTest, DoubleBufferedWindowsReachTheBackBufferOnlyWhenTheirPaintIsDone) {
    for (bool doubleBuffered : {false, true}) {
        SCOPED_TRACE(doubleBuffered ? "double-buffered" : "direct");
        auto* panel = Panel(form.get(), "panel", Rect(10, 10, 50, 50), clBlue);
        panel->SetDoubleBuffered(doubleBuffered);
        form->Show();
        Settle();
        // Neither outcome expects clNone, so the test also fails if the hook never sees a paint.
        TColor seenDuringPaint = clNone;
        // The hook is set after Settle so that it sees the repaint in lime and not the first
        // paint. It refers to a local of this round, and the panel is deleted before that local
        // goes.
        panel->OnMessage = [&](TMessage& m) {
            if (m.Msg == WM_PAINT) seenDuringPaint = BackBufferPixel(*form, 20, 20);
        };
        panel->SetColor(clLime);
        PaintInvalidWindows();
        EXPECT_EQ(seenDuringPaint, doubleBuffered ? clBlue : clLime);
        EXPECT_EQ(BackBufferPixel(*form, 20, 20), clLime);
        form->Hide();
        delete panel;
    }
}

TEST_F(PaintTest, ACanvasUsedOutsideAPaintDrawsOnlyOnTheControlsVisiblePart) {
    auto* panel = Panel(form.get(), "panel", Rect(10, 10, 110, 90), clBlue);
    Panel(panel, "child", Rect(0, 0, 20, 20), clLime);
    Panel(form.get(), "above", Rect(100, 10, 150, 90), clYellow);
    form->Show();
    Settle();
    TCanvas& canvas = panel->Canvas();
    canvas.Brush().SetColor(clWhite);
    // On the form this rectangle reaches from 0 to 209, far beyond the panel at 10 to 109. The
    // pixels read below lie in the panel, in its child, in the sibling that overlaps its right
    // edge, and outside it; the fill may change just the first.
    canvas.FillRect(Rect(-10, -10, 200, 200));
    EXPECT_EQ(BackBufferPixel(*form, 50, 50), clWhite);
    EXPECT_EQ(BackBufferPixel(*form, 15, 15), clLime) << "child window";
    EXPECT_EQ(BackBufferPixel(*form, 105, 50), clYellow) << "sibling above";
    EXPECT_EQ(BackBufferPixel(*form, 5, 5), clRed) << "outside the control";
    // Nothing was invalidated after Settle, so it is the drawing alone that calls for another
    // cycle. Code that waits for HasInvalidWindows to turn false has to reckon with that.
    EXPECT_TRUE(HasInvalidWindows()) << "what was drawn still waits to be presented";
}

// Describes one panel from the outside in: outer bevel, border, inner bevel, then the face.
struct TBevelCase {
    TBevelCut Outer;
    TBevelCut Inner;
    int BorderWidth;
    std::vector<std::pair<TPoint, TColor>> Pixels; // in the panel, which is 40 x 30
};

// A bevel is one pixel wide, and the corners at the top right and bottom left take the colour of
// the right and bottom edges. With a border of 2 the rings on the left are at x 0 for the outer
// bevel, 1 and 2 for the border and 3 for the inner bevel; on the right, 39, then 38 and 37, then
// 36. The face starts at (4, 4).
TEST_F(PaintTest, PanelsDrawTheirBevelsAndBorderOnTheEdgePixels) {
    const TColor hi = clBtnHighlight, sh = clBtnShadow, face = clBtnFace;
    const TBevelCase cases[] = {
        {bvRaised,
         bvNone,
         0,
         {{{0, 0}, hi},
          {{38, 0}, hi},
          {{39, 0}, sh},
          {{0, 28}, hi},
          {{0, 29}, sh},
          {{39, 29}, sh},
          {{39, 15}, sh},
          {{20, 29}, sh},
          {{1, 1}, face}}},
        {bvLowered,
         bvNone,
         0,
         {{{0, 0}, sh},
          {{39, 0}, hi},
          {{0, 29}, hi},
          {{20, 0}, sh},
          {{39, 15}, hi},
          {{1, 1}, face}}},
        {bvRaised,
         bvLowered,
         2,
         {{{0, 0}, hi},
          {{1, 1}, clTeal},
          {{2, 2}, clTeal},
          {{3, 3}, sh},
          {{36, 3}, hi},
          {{3, 26}, hi},
          {{36, 26}, hi},
          {{4, 4}, clTeal}}},
        {bvNone, bvNone, 0, {{{0, 0}, face}, {{39, 29}, face}}},
    };
    for (const TBevelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Outer << "/" << c.Inner << "/" << c.BorderWidth);
        // The panel has no owner, so the test deletes it at the end of each round, which also
        // clears the place for the next one.
        auto* panel = new TPanel(nullptr);
        panel->SetBounds(0, 0, 40, 30);
        panel->SetBevelOuter(c.Outer);
        panel->SetBevelInner(c.Inner);
        panel->SetBorderWidth(c.BorderWidth);
        // A colour unlike the bevels' makes the border ring and the face recognisable between
        // them.
        if (c.BorderWidth) panel->SetColor(clTeal);
        panel->SetParent(form.get());
        form->Show();
        PaintInvalidWindows();
        for (const auto& [p, color] : c.Pixels)
            EXPECT_EQ(BackBufferPixel(*form, p.X, p.Y), ColorToRGB(color)) << p.X << "," << p.Y;
        delete panel;
    }
}

// The box around the pixels of a colour other than background inside a rectangle.
TRect InkBox(const TCustomForm& form, const TRect& area, TColor background) {
    // Starts inside out, with the left at the area's right and the top at its bottom, so the first
    // pixel found sets all four sides. If none is found the box stays inverted, for example (180,
    // 60, 0, 0), and counts as empty.
    TRect box{area.Right, area.Bottom, area.Left, area.Top};
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            if (BackBufferPixel(form, x, y) != background) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                // Right and bottom are exclusive, hence the added 1: a single pixel at x 7 gives a
                // left of 7 and a right of 8.
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}

// Without bevels the text rectangle is the whole panel, 180 by 60. The caption is centred
// vertically and Alignment sets just its left edge: a text 50 wide and 16 high would have its top
// at 22 and its left at 0, 65 or 130.
TEST_F(PaintTest, APanelCaptionLiesInTheTextRectanglePlacedByAlignment) {
    auto* panel = new TPanel(nullptr);
    panel->SetBounds(0, 0, 180, 60);
    panel->SetBevelOuter(bvNone);
    panel->SetColor(clWhite);
    panel->Font()->SetColor(clBlack);
    panel->SetCaption("Caption");
    panel->SetParent(form.get());
    form->Show();
    // A separate canvas with the same font gives the expected size without relying on what the
    // panel worked out for itself.
    TCanvas measure;
    measure.Font().Assign(*panel->Font());
    const TSize text = measure.TextExtent("Caption");
    const int top = (60 - text.cy) / 2;
    const struct {
        TAlignment Alignment;
        int Left;
    } cases[] = {
        {taLeftJustify, 0}, {taCenter, (180 - text.cx) / 2}, {taRightJustify, 180 - text.cx}};
    for (const auto& c : cases) {
        panel->SetAlignment(c.Alignment);
        PaintInvalidWindows();
        const TRect ink = InkBox(*form, Rect(0, 0, 180, 60), clWhite);
        EXPECT_FALSE(ink.IsEmpty());
        // Glyphs may reach slightly past their measured width, so one pixel is allowed on either
        // side. Vertically the ink has to stay within the line height.
        EXPECT_GE(ink.Left, c.Left - 1);
        EXPECT_LE(ink.Right, c.Left + text.cx + 1);
        EXPECT_GE(ink.Top, top);
        EXPECT_LE(ink.Bottom, top + text.cy);
    }
    delete panel;
}

// While automatic sizing is on, each new caption resizes the label. A left-aligned label grows
// from its left edge; a right-justified one keeps its right edge at 100 plus the first text's
// width, and its left edge moves instead.
TEST_F(PaintTest, LabelsSizeThemselvesToTheirTextAndFillOnlyWhenOpaque) {
    auto* label = new TLabel(form.get());
    label->SetBounds(100, 10, 5, 5);
    label->SetColor(clYellow);
    label->SetParent(form.get());
    TCanvas measure;
    measure.Font().Assign(*label->Font());
    label->SetCaption("Label text");
    const TSize text = measure.TextExtent("Label text");
    EXPECT_EQ(label->BoundsRect(), Bounds(100, 10, text.cx, text.cy));
    label->SetAlignment(taRightJustify);
    label->SetCaption("Text");
    EXPECT_EQ(label->BoundsRect().Right, 100 + text.cx)
        << "a right-justified label keeps its right";
    EXPECT_EQ(label->Width(), measure.TextWidth("Text"));
    // With automatic sizing off the label keeps the width it is given, which leaves a known area
    // of 60 pixels to probe.
    label->SetAutoSize(false);
    label->SetCaption("");
    label->SetWidth(60);
    EXPECT_EQ(label->Width(), 60);

    form->Show();
    PaintInvalidWindows();
    // Halfway across the label and just below its top. It shows the label's yellow while the label
    // is opaque and the form's red once it is transparent.
    const TPoint inside = Point(label->Left() + 30, label->Top() + 2);
    EXPECT_EQ(BackBufferPixel(*form, inside.X, inside.Y), clYellow);
    label->SetTransparent(true);
    PaintInvalidWindows();
    EXPECT_EQ(BackBufferPixel(*form, inside.X, inside.Y), clRed);
}

TEST_F(PaintTest, PaintingPresentsWhatChangedOnTheDisplay) {
    auto owned = std::make_unique<THeadlessDisplay>();
    // SetDisplay takes over ownership, so a plain pointer is kept for the checks. It must not be
    // used after the display is given up at the end.
    THeadlessDisplay* display = owned.get();
    SetDisplay(std::move(owned));
    Display().InputSink = HandleRawInput;
    auto* panel = Panel(form.get(), "panel", Rect(10, 20, 50, 60), clBlue);
    form->Show();
    const TSurfaceId id = form->SurfaceId();
    ASSERT_NE(id, 0);
    PaintInvalidWindows();
    // One cycle makes one present, however many windows it painted.
    EXPECT_EQ(display->Surface(id).PresentCount, 1);
    EXPECT_EQ(display->ReadPixel(id, 30, 30), clBlue);
    EXPECT_EQ(display->ReadPixel(id, 5, 5), clRed);
    panel->SetColor(clLime);
    PaintInvalidWindows();
    EXPECT_EQ(display->Surface(id).PresentCount, 2);
    // Only the changed panel is passed on, in the form's coordinates, and not the whole form.
    EXPECT_EQ(display->Surface(id).LastDirty, Rect(10, 20, 50, 60));
    EXPECT_EQ(display->ReadPixel(id, 30, 30), clLime);
    // The form holds a surface of this display, so it has to go before the display does.
    form.reset();
    SetDisplay(nullptr);
}

} // namespace
