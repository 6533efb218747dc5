// Regions: the set operations a device context clips with.
#include <gtest/gtest.h>

#include "platform/graphics/Regions.h"

namespace {

TEST(GraphicsRegion, UnionSubtractIntersect) {
    TRegion r(Rect(0, 0, 10, 10));
    r.Union(Rect(10, 0, 20, 5));
    EXPECT_EQ(r.Bounds(), Rect(0, 0, 20, 10));
    EXPECT_TRUE(r.Contains(Point(19, 4)));
    // The added part has only rows 0 to 4, so this point lies within the bounds but not in the
    // region.
    EXPECT_FALSE(r.Contains(Point(19, 5)));
    EXPECT_FALSE(r.Contains(Point(20, 0))) << "right and bottom are exclusive";

    r.Subtract(Rect(2, 2, 8, 8));
    EXPECT_FALSE(r.Contains(Point(5, 5)));
    EXPECT_TRUE(r.Contains(Point(1, 5)));
    // Containing a rectangle means holding all its pixels, and (2, 2) is in the hole. Intersects
    // needs just one shared pixel.
    EXPECT_FALSE(r.Contains(Rect(0, 0, 3, 3)));
    EXPECT_TRUE(r.Contains(Rect(0, 0, 2, 10)));
    EXPECT_TRUE(r.Intersects(Rect(1, 1, 5, 5)));
    EXPECT_FALSE(r.Intersects(Rect(3, 3, 7, 7)));

    r.Intersect(Rect(0, 0, 4, 4));
    // The hole cuts (2, 2) to (3, 3) out of the 4 by 4 corner, leaving an L built here from two
    // pieces.
    TRegion expected(Rect(0, 0, 4, 2));
    expected.Union(Rect(0, 2, 2, 4));
    EXPECT_EQ(r, expected);

    r.Intersect(Rect(50, 50, 60, 60));
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_EQ(r.Bounds(), TRect{});
}

TEST(GraphicsRegion, EqualityIsByPixelsAndCopiesAreIndependent) {
    TRegion a(Rect(0, 0, 4, 4));
    // Two halves make the same pixels as the single square, however each region was put together.
    TRegion b(Rect(0, 0, 4, 2));
    b.Union(Rect(0, 2, 4, 4));
    EXPECT_EQ(a, b);
    TRegion c = a;
    c.Offset(1, 0);
    EXPECT_FALSE(a == c);
    EXPECT_EQ(c.Bounds(), Rect(1, 0, 5, 4));
    EXPECT_EQ(a.Bounds(), Rect(0, 0, 4, 4));
    c = a;
    EXPECT_EQ(c, a);
    EXPECT_EQ(TRegion(), TRegion(Rect(5, 5, 5, 9))) << "an empty rectangle adds nothing";
}

TEST(GraphicsRegion, RectsCoverTheRegionWithoutOverlap) {
    TRegion r(Rect(0, 0, 6, 6));
    r.Subtract(Rect(2, 2, 4, 4));
    int area = 0;
    TRegion rebuilt;
    for (const TRect& rect : r.Rects()) {
        area += rect.Width() * rect.Height();
        rebuilt.Union(rect);
    }
    // The area is 36 - 4 = 32. An overlap would raise it, though the rebuilt union would hide it;
    // the comparison below catches misplaced rectangles.
    EXPECT_EQ(area, 32);
    EXPECT_EQ(rebuilt, r);
}

} // namespace
