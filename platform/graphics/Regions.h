// Regions of integer pixels, as device contexts clip with them and windows collect their
// invalid areas in them: unions, differences and intersections of rectangles.
#pragma once

#include <cairo.h>

#include <vector>

#include "platform/base/Types.h"

class TRegion {
public:
    TRegion();
    explicit TRegion(const TRect& rect);
    TRegion(const TRegion& other);
    TRegion& operator=(const TRegion& other);
    ~TRegion();

    bool IsEmpty() const;
    // The smallest rectangle around the region; (0, 0, 0, 0) for an empty region.
    TRect Bounds() const;
    bool Contains(TPoint p) const;
    // True when every pixel of the rectangle lies in the region (an empty rectangle never does).
    bool Contains(const TRect& rect) const;
    // True when some pixel of the rectangle lies in the region.
    bool Intersects(const TRect& rect) const;

    void Union(const TRect& rect);
    void Union(const TRegion& other);
    void Subtract(const TRect& rect);
    void Subtract(const TRegion& other);
    void Intersect(const TRect& rect);
    void Intersect(const TRegion& other);
    void Offset(int dx, int dy);
    void Clear();

    // The region as disjoint rectangles, in bands from top to bottom.
    std::vector<TRect> Rects() const;

    // Regions are equal when they cover the same pixels, however they were built.
    bool operator==(const TRegion& other) const;

    cairo_region_t* Handle() const { return FHandle; }

private:
    cairo_region_t* FHandle;
};
