/*
 * Performs set arithmetic on integer pixels by handing each operation to the one cairo region an
 * object owns through FHandle. Rectangles go in through ToCairo and come back out through the
 * global ::Bounds, while Check and Created turn a failure status into EOutOfResources. The set
 * operations settle empty operands before calling cairo. Code that swaps the handle makes the new
 * region first and destroys the old one afterwards, so a failed allocation leaves the object as it
 * was.
 */
#include "platform/graphics/Regions.h"

#include "platform/base/Exceptions.h"

namespace {

cairo_rectangle_int_t ToCairo(const TRect& r) {
    return {r.Left, r.Top, r.Width(), r.Height()};
}

// cairo only fails for want of memory; the region is then unusable, so say so at once.
void Check(cairo_status_t status) {
    if (status != CAIRO_STATUS_SUCCESS) throw EOutOfResources("Out of memory for a region");
}

// cairo reports a failed creation through the returned region's status and not through a null
// pointer, so the status is read before the handle is stored.
cairo_region_t* Created(cairo_region_t* region) {
    Check(cairo_region_status(region));
    return region;
}

} // namespace

TRegion::TRegion() : FHandle(Created(cairo_region_create())) {}

// Delegating first makes the object count as constructed, so the destructor still frees FHandle if
// Union throws.
TRegion::TRegion(const TRect& rect) : TRegion() {
    if (!rect.IsEmpty()) Union(rect);
}

TRegion::TRegion(const TRegion& other) : FHandle(Created(cairo_region_copy(other.FHandle))) {}

TRegion& TRegion::operator=(const TRegion& other) {
    if (this != &other) {
        cairo_region_t* copy = Created(cairo_region_copy(other.FHandle));
        cairo_region_destroy(FHandle);
        FHandle = copy;
    }
    return *this;
}

TRegion::~TRegion() {
    cairo_region_destroy(FHandle);
}

bool TRegion::IsEmpty() const {
    return cairo_region_is_empty(FHandle);
}

TRect TRegion::Bounds() const {
    if (IsEmpty()) return {};
    cairo_rectangle_int_t r;
    cairo_region_get_extents(FHandle, &r);
    return ::Bounds(r.x, r.y, r.width, r.height);
}

bool TRegion::Contains(TPoint p) const {
    return cairo_region_contains_point(FHandle, p.X, p.Y);
}

bool TRegion::Contains(const TRect& rect) const {
    if (rect.IsEmpty()) return false;
    cairo_rectangle_int_t r = ToCairo(rect);
    // Partial overlap is not enough: a region from (0, 0) to (10, 10) overlaps a rectangle from
    // (5, 5) to (15, 15) only in part, so this is false while Intersects is true.
    return cairo_region_contains_rectangle(FHandle, &r) == CAIRO_REGION_OVERLAP_IN;
}

bool TRegion::Intersects(const TRect& rect) const {
    if (rect.IsEmpty()) return false;
    cairo_rectangle_int_t r = ToCairo(rect);
    return cairo_region_contains_rectangle(FHandle, &r) != CAIRO_REGION_OVERLAP_OUT;
}

void TRegion::Union(const TRect& rect) {
    if (rect.IsEmpty()) return;
    cairo_rectangle_int_t r = ToCairo(rect);
    Check(cairo_region_union_rectangle(FHandle, &r));
}

void TRegion::Union(const TRegion& other) {
    if (other.IsEmpty()) return;
    Check(cairo_region_union(FHandle, other.FHandle));
}

void TRegion::Subtract(const TRect& rect) {
    if (rect.IsEmpty()) return;
    cairo_rectangle_int_t r = ToCairo(rect);
    Check(cairo_region_subtract_rectangle(FHandle, &r));
}

void TRegion::Subtract(const TRegion& other) {
    if (other.IsEmpty()) return;
    Check(cairo_region_subtract(FHandle, other.FHandle));
}

void TRegion::Intersect(const TRect& rect) {
    if (rect.IsEmpty()) {
        // Nothing is common with an empty set, so the region empties here, whereas Union and
        // Subtract leave it unchanged.
        Clear();
        return;
    }
    cairo_rectangle_int_t r = ToCairo(rect);
    Check(cairo_region_intersect_rectangle(FHandle, &r));
}

void TRegion::Intersect(const TRegion& other) {
    if (other.IsEmpty()) {
        Clear();
        return;
    }
    Check(cairo_region_intersect(FHandle, other.FHandle));
}

void TRegion::Offset(int dx, int dy) {
    cairo_region_translate(FHandle, dx, dy);
}

void TRegion::Clear() {
    cairo_region_t* fresh = Created(cairo_region_create());
    cairo_region_destroy(FHandle);
    FHandle = fresh;
}

std::vector<TRect> TRegion::Rects() const {
    std::vector<TRect> rects;
    int n = cairo_region_num_rectangles(FHandle);
    rects.reserve(n);
    for (int i = 0; i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(FHandle, i, &r);
        rects.push_back(::Bounds(r.x, r.y, r.width, r.height));
    }
    return rects;
}

bool TRegion::operator==(const TRegion& other) const {
    return cairo_region_equal(FHandle, other.FHandle);
}
