// Pens, brushes and the canvas: binding to a surface, origin and clipping, lines, rectangles,
// pixels and block transfers.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/graphics/GraphicsPrivate.h"

// ---------------------------------------------------------------------------------------------
// Pens and brushes.

void TPen::Changed() {
    if (FOnChange) FOnChange(this);
}

// Setters notify on a real change only. For the brush of a canvas this matters: a notification
// makes the next SelectObjects overwrite a background colour set by SetBkColor.
void TPen::SetColor(TColor value) {
    if (value == FColor) return;
    FColor = value;
    Changed();
}

void TPen::SetStyle(TPenStyle value) {
    if (value == FStyle) return;
    FStyle = value;
    Changed();
}

// A width below 1 is stored as 1, so DrawLine can rely on at least one pixel.
void TPen::SetWidth(int value) {
    value = std::max(value, 1);
    if (value == FWidth) return;
    FWidth = value;
    Changed();
}

// All fields are copied before the single Changed call, so a listener never sees a half-copied
// pen.
void TPen::Assign(const TPersistent& source) {
    const auto* pen = dynamic_cast<const TPen*>(&source);
    if (!pen) {
        TPersistent::Assign(source);
        return;
    }
    if (FColor == pen->FColor && FStyle == pen->FStyle && FWidth == pen->FWidth) return;
    FColor = pen->FColor;
    FStyle = pen->FStyle;
    FWidth = pen->FWidth;
    Changed();
}

void TBrush::Changed() {
    if (FOnChange) FOnChange(this);
}

void TBrush::SetColor(TColor value) {
    if (value == FColor) return;
    FColor = value;
    Changed();
}

void TBrush::SetStyle(TBrushStyle value) {
    if (value == FStyle) return;
    FStyle = value;
    Changed();
}

void TBrush::Assign(const TPersistent& source) {
    const auto* brush = dynamic_cast<const TBrush*>(&source);
    if (!brush) {
        TPersistent::Assign(source);
        return;
    }
    if (FColor == brush->FColor && FStyle == brush->FStyle) return;
    FColor = brush->FColor;
    FStyle = brush->FStyle;
    Changed();
}

// ---------------------------------------------------------------------------------------------
// Solid fills.

namespace {

// cairo takes components from 0 to 1, so 255 becomes 1.0. The source is set as opaque.
void SetSourceColor(cairo_t* cr, TColor color) {
    TColor c = ColorToRGB(color);
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// Collects one-colour pixel rectangles for a single fill, merging neighbours in a row or a
// column, so that a straight line is one rectangle and a diagonal one costs a rectangle per
// pixel rather than a fill per pixel.
class TPixelPath {
public:
    TPixelPath(cairo_t* cr, TColor color) : FCr(cr), FColor(color) {}
    // Compares with the last rectangle only, which suits pixels arriving in order along a line.
    // Touching is enough to merge: (0,0,1,1) and then (1,0,2,1) become (0,0,2,1). A gap or a
    // diagonal step starts a new rectangle.
    void Add(const TRect& r) {
        if (!FRects.empty()) {
            TRect& cur = FRects.back();
            if (r.Top == cur.Top && r.Bottom == cur.Bottom && r.Left <= cur.Right &&
                r.Right >= cur.Left) {
                cur.Left = std::min(cur.Left, r.Left);
                cur.Right = std::max(cur.Right, r.Right);
                return;
            }
            if (r.Left == cur.Left && r.Right == cur.Right && r.Top <= cur.Bottom &&
                r.Bottom >= cur.Top) {
                cur.Top = std::min(cur.Top, r.Top);
                cur.Bottom = std::max(cur.Bottom, r.Bottom);
                return;
            }
        }
        FRects.push_back(r);
    }
    void Fill() {
        if (FRects.empty()) return;
        cairo_save(FCr);
        // cairo_save does not cover the current path, so leftovers are dropped here or they would
        // be filled too.
        cairo_new_path(FCr);
        for (const TRect& r : FRects) cairo_rectangle(FCr, r.Left, r.Top, r.Width(), r.Height());
        cairo_set_operator(FCr, CAIRO_OPERATOR_SOURCE);
        SetSourceColor(FCr, FColor);
        cairo_fill(FCr);
        cairo_restore(FCr);
    }

private:
    cairo_t* FCr;
    TColor FColor;
    std::vector<TRect> FRects;
};

// On and off lengths of the styled cosmetic pens, in pixels.
struct TDashPattern {
    // How many of Lengths are in use; entries alternate between on and off, starting with on.
    int Count;
    int Lengths[6];
};

// Returns null for a style without a pattern, which DrawLine takes as an unbroken line. The
// patterns are static, so the pointer stays valid.
const TDashPattern* PatternOf(TPenStyle style) {
    static constexpr TDashPattern dash{2, {18, 6}};
    static constexpr TDashPattern dot{2, {3, 3}};
    static constexpr TDashPattern dashDot{4, {9, 6, 3, 6}};
    static constexpr TDashPattern dashDotDot{6, {9, 3, 3, 3, 3, 3}};
    switch (style) {
    case psDash:
        return &dash;
    case psDot:
        return &dot;
    case psDashDot:
        return &dashDot;
    case psDashDotDot:
        return &dashDotDot;
    default:
        return nullptr;
    }
}

// The pixels after which the pattern repeats, for dashDot 9 + 6 + 3 + 6 = 24.
int PatternPeriod(const TDashPattern& p) {
    int sum = 0;
    for (int i = 0; i < p.Count; ++i) sum += p.Lengths[i];
    return sum;
}

// True when the pixel at this position of the pattern is drawn in the pen colour.
bool PatternOn(const TDashPattern& p, int phase) {
    // Example with dashDot and phase 40: 40 % 24 = 16, less 9 is 7, less 6 is 1, which lies within
    // the third length (3). Index 2 is even, so the pixel is on.
    phase %= PatternPeriod(p);
    for (int i = 0; i < p.Count; ++i) {
        if (phase < p.Lengths[i]) return i % 2 == 0;
        phase -= p.Lengths[i];
    }
    // Not reached for a phase of zero or more, as the remainder is below the sum of the lengths.
    return true;
}

} // namespace

// Overwrites the pixels, alpha included, instead of blending. Operator and source are restored
// afterwards, while clip and origin are those the caller's context already has. An empty rectangle
// draws nothing.
void FillSolid(cairo_t* cr, const TRect& rect, TColor color) {
    if (rect.IsEmpty()) return;
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    SetSourceColor(cr, color);
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.Left, rect.Top, rect.Width(), rect.Height());
    cairo_fill(cr);
    cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------------
// The canvas: device, origin, clipping.

TCanvas::TCanvas() {
    // A change only clears the flag; SelectObjects fetches the new colours at the next use. The
    // pen needs no flag because DrawLine reads it directly.
    FBrush.SetOnChange([this](TObject*) { FBrushSelected = false; });
    FFont.SetOnChange([this](TObject*) { FFontSelected = false; });
}

// Delegating first installs the change handlers before a surface is bound.
TCanvas::TCanvas(cairo_surface_t* surface) : TCanvas() {
    SetSurface(surface);
}

TCanvas::~TCanvas() {
    if (FCairo) cairo_destroy(FCairo);
}

// Binds the canvas to a surface, or unbinds it when given null. The canvas destroys only its own
// context, whose reference to the surface ends with it; the caller's reference stays the caller's
// to release.
void TCanvas::SetSurface(cairo_surface_t* surface) {
    if (FCairo) cairo_destroy(FCairo);
    FCairo = nullptr;
    FSurface = surface;
    if (surface) {
        FCairo = cairo_create(surface);
        if (cairo_status(FCairo) != CAIRO_STATUS_SUCCESS) {
            // After a failure the canvas is left unbound, so later drawing raises from
            // RequireSurface instead of going into a context in an error state.
            cairo_destroy(FCairo);
            FCairo = nullptr;
            FSurface = nullptr;
            throw EOutOfResources("Cannot draw on this surface");
        }
        // Shapes cover whole pixels or none, without blended edges.
        cairo_set_antialias(FCairo, CAIRO_ANTIALIAS_NONE);
    }
    // Origin and both clips are in terms of the old surface and do not carry over.
    FOrigin = {};
    FSystemClip.reset();
    FClipRgn.reset();
    ClipChanged();
    // A new device context starts with its own defaults and holds none of our objects.
    FTextColor = clBlack;
    FBkColor = clWhite;
    FBkMode = OPAQUE;
    // With both flags cleared, the next SelectObjects loads brush and font colours over the
    // defaults above.
    FBrushSelected = false;
    FFontSelected = false;
}

// Draws on the same surface as another canvas. The other's whole clipping becomes the system clip
// here, so this canvas can narrow it but not get past it by SelectClipRgn(nullptr). Binding to
// itself is refused early because SetSurface would reset the very values to be copied.
void TCanvas::BindDevice(const TCanvas& device) {
    if (&device == this) return;
    SetSurface(device.FSurface);
    if (!FSurface) return;
    FOrigin = device.FOrigin;
    // Both regions are in surface coordinates, so no offset is applied.
    FSystemClip = device.EffectiveClip();
    FTextColor = device.FTextColor;
    FBkColor = device.FBkColor;
    FBkMode = device.FBkMode;
    ClipChanged();
}

void TCanvas::RequireSurface() const {
    if (!FSurface) throw EInvalidOperation("Canvas does not allow drawing");
}

// Clips are kept in surface coordinates and don't move with the origin. So only the cairo
// translation is out of date, and the effective clip stays valid.
void TCanvas::SetOrigin(TPoint value) {
    if (value == FOrigin) return;
    FOrigin = value;
    FCairoStateValid = false;
}

// Must follow any change to FSystemClip or FClipRgn: the combined region and the state loaded into
// cairo both derive from them and are rebuilt on demand.
void TCanvas::ClipChanged() {
    FEffectiveValid = false;
    FCairoStateValid = false;
}

// Reads the size as that of an image surface; without a surface the result is empty.
TRect TCanvas::SurfaceBounds() const {
    if (!FSurface) return {};
    return ::Bounds(0, 0, cairo_image_surface_get_width(FSurface),
                    cairo_image_surface_get_height(FSurface));
}

// Intersects the surface, the system clip and the program's own clip; an unset one restricts
// nothing. Starting from the surface keeps the result inside its pixels, on which the direct
// memory access in Pixels and DrawFocusRect depends.
void TCanvas::UpdateEffectiveClip() const {
    FEffectiveClip = TRegion(SurfaceBounds());
    if (FSystemClip) FEffectiveClip.Intersect(*FSystemClip);
    if (FClipRgn) FEffectiveClip.Intersect(*FClipRgn);
    FEffectiveValid = true;
}

const TRegion& TCanvas::EffectiveClip() const {
    if (!FEffectiveValid) UpdateEffectiveClip();
    return FEffectiveClip;
}

// Drawing code gets its context here, so that clip and origin are brought up to date first. Clip
// rectangles are in surface coordinates and must be applied under the identity matrix; the
// translation comes after. With origin (10,20), a later (0,0) lands on pixel (10,20). An empty
// region adds no rectangles, and clipping to an empty path shuts out all drawing.
cairo_t* TCanvas::Cairo() {
    RequireSurface();
    if (!FCairoStateValid) {
        cairo_reset_clip(FCairo);
        cairo_identity_matrix(FCairo);
        cairo_new_path(FCairo);
        for (const TRect& r : EffectiveClip().Rects())
            cairo_rectangle(FCairo, r.Left, r.Top, r.Width(), r.Height());
        cairo_clip(FCairo);
        cairo_translate(FCairo, FOrigin.X, FOrigin.Y);
        FCairoStateValid = true;
    }
    return FCairo;
}

// Without a clip of its own the canvas starts from the whole surface, so there is something to
// subtract from. The caches are dropped before the caller edits the region, so the edit must
// follow at once, before anything reads the effective clip.
TRegion& TCanvas::ClipRgnForChange() {
    if (!FClipRgn) FClipRgn = TRegion(SurfaceBounds());
    ClipChanged();
    return *FClipRgn;
}

// The rectangle is in canvas coordinates: with origin (10,20), (0,0,5,5) excludes (10,20,15,25) on
// the surface.
void TCanvas::ExcludeClipRect(const TRect& rect) {
    ClipRgnForChange().Subtract(OffsetRect(rect, FOrigin.X, FOrigin.Y));
}

void TCanvas::IntersectClipRect(const TRect& rect) {
    ClipRgnForChange().Intersect(OffsetRect(rect, FOrigin.X, FOrigin.Y));
}

// Replaces the program's clip with a shifted copy of the region. Null removes that clip but leaves
// the system clip in force.
void TCanvas::SelectClipRgn(const TRegion* region) {
    if (region) {
        FClipRgn = *region;
        FClipRgn->Offset(FOrigin.X, FOrigin.Y);
    } else {
        FClipRgn.reset();
    }
    ClipChanged();
}

// Gives the program's own clip in canvas coordinates, without the system clip. When none is set it
// returns false and leaves region untouched.
bool TCanvas::GetClipRgn(TRegion& region) const {
    if (!FClipRgn) return false;
    region = *FClipRgn;
    region.Offset(-FOrigin.X, -FOrigin.Y);
    return true;
}

// The bounding box of the combined clip in canvas coordinates; for a clip of several rectangles it
// also spans the gaps between them.
TRect TCanvas::ClipRect() const {
    return OffsetRect(EffectiveClip().Bounds(), -FOrigin.X, -FOrigin.Y);
}

// Kept apart from the program's clip so that SelectClipRgn cannot widen drawing beyond it. The
// origin in force at this call places the region.
void TCanvas::SetSystemClip(const TRegion* region) {
    if (region) {
        FSystemClip = *region;
        FSystemClip->Offset(FOrigin.X, FOrigin.Y);
    } else {
        FSystemClip.reset();
    }
    ClipChanged();
}

// ---------------------------------------------------------------------------------------------
// Device state.

void TCanvas::SelectObjects() {
    if (!FBrushSelected) {
        FBkColor = FBrush.Color();
        // A clear brush makes the background transparent, so the gaps of a dashed line leave the
        // surface as it was.
        FBkMode = FBrush.Style() == bsClear ? TRANSPARENT : OPAQUE;
        FBrushSelected = true;
    }
    if (!FFontSelected) {
        FTextColor = FFont.Color();
        FFontSelected = true;
    }
}

// Pending brush and font changes are taken in first; otherwise the next SelectObjects would
// overwrite the colour set here. It then holds until the font changes. SetBkColor and SetBkMode do
// the same with respect to the brush.
void TCanvas::SetTextColor(TColor value) {
    SelectObjects();
    FTextColor = value;
}

void TCanvas::SetBkColor(TColor value) {
    SelectObjects();
    FBkColor = value;
}

void TCanvas::SetBkMode(int value) {
    SelectObjects();
    FBkMode = value;
}

// ---------------------------------------------------------------------------------------------
// Lines and rectangles.

void TCanvas::MoveTo(int x, int y) {
    FPenPos = {x, y};
    // A new start restarts the dash pattern; successive LineTo calls carry it on.
    FPatternPhase = 0;
}

// The end pixel is left out, so the next LineTo draws the shared corner once. The position moves
// even when a clear pen draws nothing.
void TCanvas::LineTo(int x, int y) {
    DrawLine(FPenPos, {x, y});
    FPenPos = {x, y};
}

// Leaves the pen position alone and puts its dash phase back, so a following LineTo continues as
// if this call had not happened. Within the polyline the pattern runs on across corners. Fewer
// than two points draw nothing.
void TCanvas::Polyline(const std::vector<TPoint>& points) {
    if (points.size() < 2) return;
    int savedPhase = FPatternPhase;
    FPatternPhase = 0;
    for (size_t i = 1; i < points.size(); ++i) DrawLine(points[i - 1], points[i]);
    FPatternPhase = savedPhase;
}

// Draws from the first point up to but not including the last, so equal points draw nothing.
// Pixels are sorted into pen colour and gap colour, then filled in at most two calls.
void TCanvas::DrawLine(TPoint from, TPoint to) {
    RequireSurface();
    SelectObjects();
    if (FPen.Style() == psClear) return;
    cairo_t* cr = Cairo();
    const int width = FPen.Width();
    // Only pens one pixel wide are dashed; wider ones are drawn unbroken whatever their style.
    const TDashPattern* pattern = width == 1 ? PatternOf(FPen.Style()) : nullptr;
    const bool fillGaps = pattern && FBkMode == OPAQUE;
    TPixelPath on(cr, FPen.Color());
    TPixelPath off(cr, FBkColor);
    int phase = FPatternPhase;
    // Places the square pen around the line: width 3 gives -1 and covers x-1 to x+1, width 2 also
    // gives -1 and covers x-1 to x.
    const int lo = -(width / 2);

    // Bresenham over every octant, stopping before the end point.
    int x = from.X, y = from.Y;
    const int dx = std::abs(to.X - from.X), sx = from.X < to.X ? 1 : -1;
    const int dy = -std::abs(to.Y - from.Y), sy = from.Y < to.Y ? 1 : -1;
    // dy is negative, so err balances the two axes. For (0,0) to (3,1), dx is 3, dy is -1 and err
    // starts at 2. The loop visits (0,0), (1,0) and (2,1), then stops on reaching (3,1).
    int err = dx + dy;
    while (x != to.X || y != to.Y) {
        TRect pixel = ::Bounds(x + lo, y + lo, width, width);
        if (!pattern || PatternOn(*pattern, phase))
            on.Add(pixel);
        else if (fillGaps)
            off.Add(pixel);
        // The phase counts steps, not length, so dashes on a diagonal look longer than on a
        // horizontal line.
        ++phase;
        // Taken once before either update, because both tests must judge the same error value; a
        // diagonal step passes both.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    off.Fill();
    on.Fill();
    // Lets the next LineTo go on within the pattern; an unbroken line resets it.
    FPatternPhase = pattern ? phase % PatternPeriod(*pattern) : 0;
}

// Right and bottom are exclusive, and corners may come in either order. The brush fills the inside
// and the pen draws the outermost pixels; an empty rectangle draws nothing.
void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    RequireSurface();
    SelectObjects();
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (right == left || bottom == top) return;
    const bool outline = FPen.Style() != psClear;
    if (FBrush.Style() != bsClear) {
        // For (0,0,10,10) an outline leaves pixels 1 to 8 to the brush. With a clear pen the fill
        // covers 0 to 8, so the last column and row stay untouched.
        TRect inside = outline ? Rect(left + 1, top + 1, right - 1, bottom - 1)
                               : Rect(left, top, right - 1, bottom - 1);
        FillSolid(Cairo(), inside, FBrush.Color());
    }
    if (!outline) return;
    if (right - left == 1 || bottom - top == 1) {
        // A ring one pixel thin is the rectangle itself; lines along it would leave out ends.
        TPixelPath thin(Cairo(), FPen.Color());
        thin.Add(Rect(left, top, right, bottom));
        thin.Fill();
        return;
    }
    // The ring of outermost pixels, each visited once: every side stops short of the corner
    // the next side starts from.
    const TPoint ring[] = {
        {left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}};
    // The pattern starts afresh at the top left corner and runs round all four sides; the phase of
    // the MoveTo and LineTo sequence is put back afterwards.
    int savedPhase = FPatternPhase;
    FPatternPhase = 0;
    for (int i = 1; i < 5; ++i) DrawLine(ring[i - 1], ring[i]);
    FPatternPhase = savedPhase;
}

void TCanvas::FillRect(const TRect& rect) {
    RequireSurface();
    SelectObjects();
    if (FBrush.Style() == bsClear) return;
    FillSolid(Cairo(), rect, FBrush.Color());
}

// Draws a border one pixel thick inside the rectangle, in the brush colour; the pen plays no part.
void TCanvas::FrameRect(const TRect& rect) {
    RequireSurface();
    SelectObjects();
    if (FBrush.Style() == bsClear || rect.IsEmpty()) return;
    // The sides share corners, and in a thin rectangle they coincide. As all go into one opaque
    // fill, the overlap has no effect.
    TPixelPath frame(Cairo(), FBrush.Color());
    frame.Add(Rect(rect.Left, rect.Top, rect.Right, rect.Top + 1));
    frame.Add(Rect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom));
    frame.Add(Rect(rect.Left, rect.Top, rect.Left + 1, rect.Bottom));
    frame.Add(Rect(rect.Right - 1, rect.Top, rect.Right, rect.Bottom));
    frame.Fill();
}

// ---------------------------------------------------------------------------------------------
// Pixels and block transfers.

TColor TCanvas::Pixels(int x, int y) {
    RequireSurface();
    TPoint p{x + FOrigin.X, y + FOrigin.Y};
    // Besides honouring the clip, this keeps the read below inside the surface memory, since the
    // effective clip never exceeds the surface.
    if (!EffectiveClip().Contains(p)) return CLR_INVALID;
    // cairo may hold back drawing, so it is flushed before the memory is read directly.
    cairo_surface_flush(FSurface);
    const unsigned char* data = cairo_image_surface_get_data(FSurface);
    const int stride = cairo_image_surface_get_stride(FSurface);
    std::uint32_t v = *reinterpret_cast<const std::uint32_t*>(data + p.Y * stride + p.X * 4);
    int r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
    // Without an alpha channel the top byte is undefined, so the pixel counts as opaque.
    int a = cairo_image_surface_get_format(FSurface) == CAIRO_FORMAT_ARGB32 ? (v >> 24) : 255;
    // Alpha 0 is skipped to avoid dividing by zero. Half of a is added to round: a stored 64 with
    // alpha 128 gives (16320 + 64) / 128 = 128.
    if (a != 255 && a != 0) {
        // The surface stores premultiplied components.
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
    }
    return RGB(r, g, b);
}

// Goes through cairo, so a pixel outside the clip is silently ignored.
void TCanvas::SetPixels(int x, int y, TColor color) {
    RequireSurface();
    FillSolid(Cairo(), ::Bounds(x, y, 1, 1), color);
}

// Copies with stretching when the sizes differ. Each rectangle is in the coordinates of its own
// canvas.
void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect) {
    RequireSurface();
    source.RequireSurface();
    if (dest.IsEmpty() || sourceRect.IsEmpty()) return;
    TRect from = OffsetRect(sourceRect, source.FOrigin.X, source.FOrigin.Y);
    cairo_surface_t* pixels = source.FSurface;
    cairo_surface_t* snapshot = nullptr;
    if (pixels == FSurface) {
        // Reading and writing the same pixels in one transfer is undefined for cairo; copying
        // the source part first makes overlapping moves behave like a block transfer.
        snapshot = cairo_surface_create_similar_image(pixels, CAIRO_FORMAT_ARGB32, from.Width(),
                                                      from.Height());
        cairo_t* c = cairo_create(snapshot);
        cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(c, pixels, -from.Left, -from.Top);
        cairo_paint(c);
        cairo_destroy(c);
        pixels = snapshot;
        // The snapshot holds just the source part, so the rectangle now starts at (0,0).
        from = OffsetRect(from, -from.Left, -from.Top);
    }
    cairo_t* cr = Cairo();
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, dest.Left, dest.Top, dest.Width(), dest.Height());
    // cairo_paint covers everything within the clip, so the clip is narrowed to the destination;
    // cairo_restore undoes this.
    cairo_clip(cr);
    cairo_translate(cr, dest.Left, dest.Top);
    cairo_scale(cr, static_cast<double>(dest.Width()) / from.Width(),
                static_cast<double>(dest.Height()) / from.Height());
    // Together the steps map source to destination: from (10,0,20,10) to (100,50,120,70) the scale
    // is 2, so source column 15 lands at (15 - 10) * 2 + 100 = 110.
    cairo_set_source_surface(cr, pixels, -from.Left, -from.Top);
    // Nearest-pixel sampling keeps the source colours exact when stretching, without mixed ones in
    // between.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
    if (snapshot) cairo_surface_destroy(snapshot);
}

void TCanvas::DrawFocusRect(const TRect& rect) {
    // The routine below combines background and text colour with the pixels, so pending brush and
    // font changes must be taken in first.
    SelectObjects();
    ::DrawFocusRect(*this, rect);
}
