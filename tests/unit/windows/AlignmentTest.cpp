/*
 * Checks how a parent places its child controls by alignment, anchors and size constraints, and
 * when it reports a resize. Most tests fill a small table, apply each row to controls on the
 * fixture's form and compare the resulting bounds. The form's client area is 200 by 100 there, and
 * the expected numbers rest on that. Nothing asks for a layout: setting a property, a size or a
 * parent must bring it about, so the bounds are read straight afterwards.
 */
#include <gtest/gtest.h>

#include "tests/unit/windows/WindowTestKit.h"

namespace {

struct TChildLayout {
    TAlign Align;
    TRect Bounds; // before it joins the parent; the places decide the order of a stack
    bool Visible = true;
};

struct TStackCase {
    const char* Name;
    std::vector<TChildLayout> Children; // in creation order
    std::vector<TRect> Expected;
};

class AlignmentTest : public FormFixture {};

TEST_F(AlignmentTest, AlignedChildrenStackIntoTheRemainingClientArea) {
    // In the first case the tops take 0 to 20 and 20 to 30, and the bottom one 85 to 100. The left
    // and right controls share the height between, 30 to 85, and the client control gets what is
    // left, 30 to 160 across. The order in the list does not decide this; the kind of alignment
    // does.
    const TStackCase cases[] = {
        {"all kinds",
         {{alTop, Bounds(0, 0, 10, 20)},
          {alTop, Bounds(0, 50, 10, 10)},
          {alBottom, Bounds(0, 80, 10, 15)},
          {alLeft, Bounds(0, 0, 30, 10)},
          {alRight, Bounds(150, 0, 40, 10)},
          {alClient, Bounds(0, 0, 10, 10)}},
         {Rect(0, 0, 200, 20), Rect(0, 20, 200, 30), Rect(0, 85, 200, 100), Rect(0, 30, 30, 85),
          Rect(160, 30, 200, 85), Rect(30, 30, 160, 85)}},
        {"lefts stack from the left, rights from the right",
         {{alLeft, Bounds(0, 0, 10, 10)},
          {alLeft, Bounds(50, 0, 20, 10)},
          {alRight, Bounds(150, 0, 5, 10)},
          {alRight, Bounds(100, 0, 7, 10)}},
         {Rect(0, 0, 10, 100), Rect(10, 0, 30, 100), Rect(195, 0, 200, 100),
          Rect(188, 0, 195, 100)}},
        {"a hidden control takes no room",
         {{alTop, Bounds(0, 0, 10, 20), false},
          {alTop, Bounds(0, 30, 10, 10)},
          {alClient, Bounds(0, 0, 10, 10)}},
         {Bounds(0, 0, 10, 20), Rect(0, 0, 200, 10), Rect(0, 10, 200, 100)}},
        {"bottoms stack upwards",
         {{alBottom, Bounds(0, 80, 10, 10)}, {alBottom, Bounds(0, 10, 10, 30)}},
         {Rect(0, 90, 200, 100), Rect(0, 60, 200, 90)}},
        {"a newcomer in the same place goes first",
         {{alTop, Bounds(0, 0, 10, 20)}, {alTop, Bounds(0, 0, 10, 10)}},
         {Rect(0, 10, 200, 30), Rect(0, 0, 200, 10)}},
    };
    for (const TStackCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<TControl*> children;
        for (const TChildLayout& layout : c.Children) {
            // Without an owner, so the loop at the end of the case has to delete it.
            auto* child = new TPanel(nullptr);
            child->SetBoundsRect(layout.Bounds);
            child->SetVisible(layout.Visible);
            child->SetAlign(layout.Align);
            // The parent comes last, so that the child joins with its place, visibility and
            // alignment already set; its place then decides where it enters the stack.
            child->SetParent(form.get());
            children.push_back(child);
        }
        // Compared after all have joined, because a later child can still move the earlier ones.
        for (std::size_t i = 0; i < children.size(); ++i)
            EXPECT_EQ(children[i]->BoundsRect(), c.Expected[i]) << "child " << i;
        // The next case needs an empty form, or these controls would still take room.
        for (TControl* child : children) delete child;
    }
}

// The second control asks for 50 but is pulled up to 20, right below the first. Its new top of -5
// then sorts it before the first one's 0, and the stack closes up again from the edge.
TEST_F(AlignmentTest, AStackKeepsTheOrderOfThePlacesAndTheMovedControlTakesItsNewOne) {
    auto* first = AddPanel(form.get(), "first", Rect(0, 0, 200, 20));
    auto* second = AddPanel(form.get(), "second", Bounds(0, 50, 200, 10));
    first->SetAlign(alTop);
    second->SetAlign(alTop);
    EXPECT_EQ(second->Top(), 20);
    // Dragged above the first one, the second control goes first.
    second->SetTop(-5);
    EXPECT_EQ(second->BoundsRect(), Rect(0, 0, 200, 10));
    EXPECT_EQ(first->BoundsRect(), Rect(0, 10, 200, 30));
}

struct TFrameCase {
    TBevelCut Outer;
    TBevelCut Inner;
    int BevelWidth;
    int BorderWidth;
    TRect Expected;
};

// The inset on every side is the border width plus one bevel width for each bevel other than
// bvNone. Raised and lowered with bevel 1 and border 2 give 1 + 1 + 2 = 4; bvSpace draws nothing
// but still counts.
TEST_F(AlignmentTest, PanelsAlignTheirChildrenInsideBordersAndBevels) {
    const TFrameCase cases[] = {
        {bvNone, bvNone, 1, 0, Rect(0, 0, 100, 80)},
        {bvRaised, bvNone, 1, 0, Rect(1, 1, 99, 79)},
        {bvRaised, bvLowered, 1, 2, Rect(4, 4, 96, 76)},
        {bvNone, bvSpace, 3, 0, Rect(3, 3, 97, 77)},
        {bvLowered, bvRaised, 2, 1, Rect(5, 5, 95, 75)},
    };
    auto* panel = AddPanel(form.get(), "panel", Rect(0, 0, 100, 80));
    auto* child = AddPanel(panel, "child", Rect(0, 0, 10, 10));
    child->SetAlign(alClient);
    // The same panel and child serve all cases and the panel's size stays the same, so the
    // property setters themselves must realign the child.
    for (const TFrameCase& c : cases) {
        panel->SetBevelOuter(c.Outer);
        panel->SetBevelInner(c.Inner);
        panel->SetBevelWidth(c.BevelWidth);
        panel->SetBorderWidth(c.BorderWidth);
        EXPECT_EQ(child->BoundsRect(), c.Expected) << c.Outer << "/" << c.Inner << " bevel "
                                                   << c.BevelWidth << " border " << c.BorderWidth;
    }
}

struct TAnchorCase {
    const char* Name;
    TAnchors Anchors;
    TRect Expected; // after the parent grows from 200 x 100 to 300 x 150
};

TEST_F(AlignmentTest, AnchoredControlsFollowTheParentsSizeAndComeBackWithoutDrift) {
    // The parent grows by 100 and 50. Both side anchors stretch the width from 50 to 150, and a
    // right anchor alone moves the left side from 10 to 110. With neither, the centre goes from 35
    // of 200 to 52.5 of 300, so the left side is 27.5, cut to 27.
    const TAnchorCase cases[] = {
        {"left top", {akLeft, akTop}, Bounds(10, 10, 50, 20)},
        {"left top right", {akLeft, akTop, akRight}, Bounds(10, 10, 150, 20)},
        {"right bottom", {akRight, akBottom}, Bounds(110, 60, 50, 20)},
        {"all four", {akLeft, akTop, akRight, akBottom}, Bounds(10, 10, 150, 70)},
        {"none keeps the centre in proportion", {}, Bounds(27, 20, 50, 20)},
        {"top only", {akTop}, Bounds(27, 10, 50, 20)},
    };
    for (const TAnchorCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Back to the small size before the child is added, since its distances to the edges are
        // meant for 200 by 100.
        form->SetBounds(0, 0, 200, 100);
        auto* child = AddPanel(form.get(), "child", Bounds(10, 10, 50, 20));
        child->SetAnchors(c.Anchors);
        form->SetBounds(0, 0, 300, 150);
        EXPECT_EQ(child->BoundsRect(), c.Expected);
        form->SetBounds(0, 0, 200, 100);
        // Must be exact despite the cut to 27: scaling that rounded place back would give about
        // 9.67 instead of 10.
        EXPECT_EQ(child->BoundsRect(), Bounds(10, 10, 50, 20));
        delete child;
    }
}

TEST_F(AlignmentTest, ConstraintsLimitTheSizeFromCodeAndFromAlignment) {
    auto* panel = AddPanel(form.get(), "panel", Rect(0, 0, 50, 50));
    panel->Constraints()->SetMinWidth(60);
    panel->Constraints()->SetMaxHeight(30);
    // Setting a constraint applies it to the current size at once.
    EXPECT_EQ(panel->BoundsRect(), Rect(0, 0, 60, 30));
    // The code asks for 10 by 100; the width is raised to 60 and the height lowered to 30, while
    // the position is taken as given.
    panel->SetBounds(5, 5, 10, 100);
    EXPECT_EQ(panel->BoundsRect(), Bounds(5, 5, 60, 30));
    panel->SetAlign(alClient);
    // Alignment offers the whole 200 by 100, and the maximum height still holds.
    EXPECT_EQ(panel->BoundsRect(), Bounds(0, 0, 200, 30));
    // A minimum wins over a smaller maximum.
    panel->Constraints()->SetMaxWidth(40);
    EXPECT_EQ(panel->Width(), 60);
}

// The handler reads the child's width while it runs. An entry of 140 shows that the child was
// realigned before the call; a handler called too early would record 100.
TEST_F(AlignmentTest, TheResizeNotificationFollowsTheChildrensRealignmentAndOnlySizeChanges) {
    auto* panel = AddPanel(form.get(), "panel", Rect(0, 0, 100, 50));
    auto* child = AddPanel(panel, "child", Rect(0, 0, 10, 10));
    child->SetAlign(alClient);
    std::vector<int> childWidths;
    panel->SetOnResize([&](TObject*) { childWidths.push_back(child->Width()); });
    panel->SetBounds(20, 20, 100, 50);
    EXPECT_TRUE(childWidths.empty()) << "a move is no resize";
    panel->SetWidth(140);
    EXPECT_EQ(childWidths, std::vector<int>{140});
}

} // namespace
