// The toolbar's five pictures. They sit on the blue toolbar, so each is a light, colourful
// shape with a dark outline and a soft shadow, and each reads by its outline alone: a framed
// picture grid, a plus with sparkles, an open book with a question mark, a shopping cart and
// an "i" in a circle.
#include <cmath>
#include <functional>

#include "tools/picture-generator/PictureGenerator.h"

namespace {

// Each Draw function hands WithShadow a callback that paints one picture at fixed coordinates on a
// cleared canvas, and gets back a new surface holding the shadow with the picture over it. Within
// a callback later shapes cover earlier ones, so whatever lies behind is drawn first. Colours,
// line widths, caps and joins stay set on the context until changed or restored, so moving a call
// can alter the shapes after it. Painting calls empty the current path unless they are the
// preserving kind, which lets the next shape start afresh.
constexpr double Pi = 3.14159265358979323846;

constexpr TRgb Outline{0.09, 0.15, 0.30};
constexpr TRgb White{1.0, 1.0, 1.0};
constexpr TRgb PaleBlue{0.86, 0.91, 0.97};
constexpr TRgb Blue{0.13, 0.34, 0.79};
constexpr TRgb Gold{1.0, 0.79, 0.20};

// Adds the outline to the path without painting it, so the caller chooses fill or stroke. The arcs
// run clockwise from the top right corner; cairo joins each to the one before with a straight
// line, which makes the sides, and closing the path makes the top. The radius must not exceed half
// the shorter side, or the corners would overlap.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Without a new sub-path cairo would draw a line from any current point to the first corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -Pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, Pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, Pi / 2, Pi);
    cairo_arc(cr, x + r, y + r, r, Pi, 3 * Pi / 2);
    cairo_close_path(cr);
}

// Fills the current path and strokes it with the outline colour.
void FillAndOutline(cairo_t* cr, TRgb fill, double lineWidth) {
    SetSource(cr, fill);
    // The path has to survive the fill, as the stroke uses it again and then clears it. Half the
    // line width falls outside the path, so a 2.5 outline makes the shape 1.25 larger on each
    // side.
    cairo_fill_preserve(cr);
    SetSource(cr, Outline);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

// A four-pointed sparkle centred on (cx, cy), reaching size from the centre.
void Sparkle(cairo_t* cr, double cx, double cy, double size) {
    // The control points lie close to the centre, which bends the four sides inwards between the
    // tips. For a size of 12 the waist is 3.36, so the first curve is pulled towards points about
    // 1 and 3.36 to the right of the centre.
    const double waist = size * 0.28;
    cairo_move_to(cr, cx, cy - size);
    cairo_curve_to(cr, cx + waist * 0.3, cy - waist, cx + waist, cy - waist * 0.3, cx + size, cy);
    cairo_curve_to(cr, cx + waist, cy + waist * 0.3, cx + waist * 0.3, cy + waist, cx, cy + size);
    cairo_curve_to(cr, cx - waist * 0.3, cy + waist, cx - waist, cy + waist * 0.3, cx - size, cy);
    cairo_curve_to(cr, cx - waist, cy - waist * 0.3, cx - waist * 0.3, cy - waist, cx, cy - size);
    cairo_close_path(cr);
    SetSource(cr, Gold);
    cairo_fill_preserve(cr);
    SetSource(cr, {0.72, 0.47, 0.0});
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// A question mark of the given height with its top at (cx, top), in the current source.
void QuestionMark(cairo_t* cr, double cx, double top, double height, double lineWidth) {
    const double r = height * 0.24;
    // Half the line width is added because the stroke straddles the arc; this puts the upper edge
    // of the ink exactly at top. With top 10, height 22 and width 4.2 the radius is 5.28 and the
    // centre lies at 17.38.
    const double cy = top + r + lineWidth / 2;
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The hook starts just above the centre's height on the left, passes over the top and ends at
    // the lower right, from where the lines lead back to the middle and down. The path must be
    // empty here, or the arc would be joined to what is left in it.
    cairo_arc(cr, cx, cy, r, Pi * 1.05, Pi * 2.35);
    cairo_line_to(cr, cx, cy + r * 1.35);
    cairo_line_to(cr, cx, top + height * 0.72);
    cairo_stroke(cr);
    cairo_arc(cr, cx, top + height - lineWidth * 0.6, lineWidth * 0.62, 0, 2 * Pi);
    cairo_fill(cr);
}

// Draws the picture with draw, then lays a soft shadow of its shape under it.
TSurface WithShadow(const std::function<void(cairo_t*)>& draw) {
    // The picture is first drawn alone on its own surface, because its alpha then serves as the
    // stencil for the shadow.
    TSurface shape = NewSurface(ToolbarPictureSize, ToolbarPictureSize);
    {
        // The inner block ends this context before the surface is used as a mask and as a source.
        TContext cr = NewContext(shape.get());
        draw(cr.get());
    }
    TSurface picture = NewSurface(ToolbarPictureSize, ToolbarPictureSize);
    TContext cr = NewContext(picture.get());
    cairo_set_source_rgba(cr.get(), 0, 0, 0, 0.16);
    // Two offset copies make the edge look soft: the farther one is fainter. Where both cover a
    // pixel the black adds up to 1 - 0.84 * 0.78, about 0.34, and it falls to a single layer at
    // the rim.
    cairo_mask_surface(cr.get(), shape.get(), 2.5, 3.5);
    cairo_set_source_rgba(cr.get(), 0, 0, 0, 0.22);
    cairo_mask_surface(cr.get(), shape.get(), 1.5, 2.0);
    // The shape goes on last and unshifted, so the shadow shows only where the shape leaves pixels
    // clear or translucent.
    cairo_set_source_surface(cr.get(), shape.get(), 0, 0);
    cairo_paint(cr.get());
    cairo_surface_flush(picture.get());
    return picture;
}

// One small landscape of the gallery grid.
void Thumbnail(cairo_t* cr, double x, double y, double w, double h, TRgb skyTop, TRgb skyBottom,
               TRgb hill) {
    // The clip confines the sky's paint, which would otherwise cover the whole canvas. Clips can
    // only shrink, so without the restore at the end the next thumbnail would be cut away by this
    // one.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(sky, 0, skyTop.R, skyTop.G, skyTop.B);
    cairo_pattern_add_color_stop_rgb(sky, 1, skyBottom.R, skyBottom.G, skyBottom.B);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    // The context holds its own reference to the pattern while it is the source, so this one can
    // be dropped.
    cairo_pattern_destroy(sky);
    cairo_arc(cr, x + w * 0.72, y + h * 0.32, h * 0.17, 0, 2 * Pi);
    SetSource(cr, {1.0, 0.86, 0.30});
    cairo_fill(cr);
    // The hill's ridge is two curves meeting in a dip at 0.6 of the width; the path then runs
    // along the bottom corners so that the fill reaches the lower edge.
    cairo_move_to(cr, x, y + h * 0.78);
    cairo_curve_to(cr, x + w * 0.25, y + h * 0.42, x + w * 0.45, y + h * 0.48, x + w * 0.6,
                   y + h * 0.7);
    cairo_curve_to(cr, x + w * 0.75, y + h * 0.55, x + w * 0.9, y + h * 0.6, x + w, y + h * 0.72);
    cairo_line_to(cr, x + w, y + h);
    cairo_line_to(cr, x, y + h);
    cairo_close_path(cr);
    SetSource(cr, hill);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace

TSurface DrawGalleryPicture() {
    return WithShadow([](cairo_t* cr) {
        // A second frame behind, turned a little, says "many pictures".
        cairo_save(cr);
        // Moving the origin first makes the frame turn about (44, 42) instead of the canvas
        // corner. The y axis points down, so the negative angle, about 9 degrees, turns it
        // anticlockwise.
        cairo_translate(cr, 44, 42);
        cairo_rotate(cr, -0.16);
        RoundedRect(cr, -31, -27, 62, 50, 3);
        FillAndOutline(cr, PaleBlue, 2.2);
        cairo_restore(cr);

        RoundedRect(cr, 8, 17, 68, 58, 3.5);
        FillAndOutline(cr, White, 2.5);
        // The grid keeps a margin of 6 inside the white frame: 8 + 6 = 14 and 17 + 6 = 23. Two
        // cells of 26.5 and a gap of 3 fill the width of 56, and two of 21.5 with the gap fill the
        // height of 46.
        const double x0 = 14, y0 = 23, gap = 3;
        const double w = (56 - gap) / 2, h = (46 - gap) / 2;
        Thumbnail(cr, x0, y0, w, h, {0.36, 0.67, 0.95}, {0.74, 0.89, 1.0}, {0.24, 0.66, 0.29});
        Thumbnail(cr, x0 + w + gap, y0, w, h, {0.98, 0.55, 0.30}, {1.0, 0.84, 0.58},
                  {0.55, 0.35, 0.20});
        Thumbnail(cr, x0, y0 + h + gap, w, h, {0.20, 0.62, 0.70}, {0.62, 0.88, 0.86},
                  {0.10, 0.45, 0.42});
        Thumbnail(cr, x0 + w + gap, y0 + h + gap, w, h, {0.45, 0.40, 0.85}, {0.78, 0.74, 0.98},
                  {0.30, 0.56, 0.22});
        cairo_rectangle(cr, x0, y0, 56, 46);
        SetSource(cr, Outline, 0.55);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
}

TSurface DrawStartPicture() {
    return WithShadow([](cairo_t* cr) {
        const double cx = 39, cy = 46, r = 30;
        cairo_arc(cr, cx, cy, r, 0, 2 * Pi);
        cairo_pattern_t* body = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
        cairo_pattern_add_color_stop_rgb(body, 0, 0.42, 0.85, 0.45);
        cairo_pattern_add_color_stop_rgb(body, 1, 0.10, 0.56, 0.22);
        cairo_set_source(cr, body);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(body);
        SetSource(cr, {0.04, 0.32, 0.12});
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);

        const double arm = 19, half = 6;
        // The plus is traced as one twelve-cornered path, 38 long and 12 thick, so that its
        // outline does not cross the middle as it would with two bars.
        cairo_move_to(cr, cx - half, cy - arm);
        cairo_line_to(cr, cx + half, cy - arm);
        cairo_line_to(cr, cx + half, cy - half);
        cairo_line_to(cr, cx + arm, cy - half);
        cairo_line_to(cr, cx + arm, cy + half);
        cairo_line_to(cr, cx + half, cy + half);
        cairo_line_to(cr, cx + half, cy + arm);
        cairo_line_to(cr, cx - half, cy + arm);
        cairo_line_to(cr, cx - half, cy + half);
        cairo_line_to(cr, cx - arm, cy + half);
        cairo_line_to(cr, cx - arm, cy - half);
        cairo_line_to(cr, cx - half, cy - half);
        cairo_close_path(cr);
        // The join stays set for the sparkles below too, whose sharp tips are rounded instead of
        // mitred.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetSource(cr, White);
        cairo_fill_preserve(cr);
        SetSource(cr, {0.04, 0.32, 0.12});
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);

        // The sparkles come last, as they may overlap the disc.
        Sparkle(cr, 69, 16, 12);
        Sparkle(cr, 76, 39, 6.5);
        Sparkle(cr, 51, 8, 5.5);
    });
}

TSurface DrawHowToPicture() {
    return WithShadow([](cairo_t* cr) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The cover, showing below and beside the pages.
        cairo_move_to(cr, 4, 30);
        cairo_line_to(cr, 4, 72);
        cairo_curve_to(cr, 18, 68, 32, 69, 42, 76);
        cairo_curve_to(cr, 52, 69, 66, 68, 80, 72);
        cairo_line_to(cr, 80, 30);
        cairo_close_path(cr);
        FillAndOutline(cr, {0.88, 0.38, 0.16}, 2.2);

        // The side mirrors every x about the spine at 42, so one set of curves draws both pages.
        // They reach 7 and 77, which leaves 3 of the cover showing at each side.
        for (int side = -1; side <= 1; side += 2) {
            const double s = side;
            cairo_move_to(cr, 42, 30);
            cairo_curve_to(cr, 42 + s * 10, 23, 42 + s * 24, 22, 42 + s * 35, 26);
            cairo_line_to(cr, 42 + s * 35, 67);
            cairo_curve_to(cr, 42 + s * 24, 63, 42 + s * 10, 64, 42, 71);
            cairo_close_path(cr);
            FillAndOutline(cr, White, 2.0);
            // FillAndOutline leaves the outline colour and width behind, so the pen for the text
            // lines is set again for each page.
            SetSource(cr, {0.62, 0.72, 0.86});
            cairo_set_line_width(cr, 1.4);
            for (int line = 0; line < 5; ++line) {
                const double y = 35 + line * 6.5;
                // The lines lie at 35, 41.5, 48, 54.5 and 61; the right page drops the first two,
                // as the badge reaches down to 36.
                if (side > 0 && line < 2) continue; // room for the badge
                cairo_move_to(cr, 42 + s * 7, y);
                cairo_curve_to(cr, 42 + s * 14, y - 3, 42 + s * 22, y - 3, 42 + s * 30, y - 1.5);
                cairo_stroke(cr);
            }
        }

        cairo_arc(cr, 63, 21, 15, 0, 2 * Pi);
        FillAndOutline(cr, Gold, 2.2);
        SetSource(cr, Outline);
        QuestionMark(cr, 63, 10, 22, 4.2);
    });
}

TSurface DrawBuyPicture() {
    return WithShadow([](cairo_t* cr) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Goods in the basket, drawn first so that its front hides their lower parts.
        cairo_rectangle(cr, 28, 12, 19, 20);
        FillAndOutline(cr, {0.98, 0.60, 0.18}, 1.8);
        cairo_rectangle(cr, 45, 17, 16, 15);
        FillAndOutline(cr, {0.30, 0.74, 0.36}, 1.8);
        cairo_arc(cr, 66, 22, 8, 0, 2 * Pi);
        FillAndOutline(cr, {0.90, 0.22, 0.22}, 1.8);

        // The basket's top edge at 27 covers the goods from there down; the two boxes reach 32 and
        // the ball 30.
        cairo_move_to(cr, 18, 27);
        cairo_line_to(cr, 79, 27);
        cairo_line_to(cr, 71, 56);
        cairo_line_to(cr, 28, 56);
        cairo_close_path(cr);
        FillAndOutline(cr, White, 3.0);
        SetSource(cr, {0.55, 0.66, 0.82});
        cairo_set_line_width(cr, 1.5);
        for (int i = 1; i < 4; ++i) {
            // The wires divide the 61 wide top and the 43 wide bottom in the same proportions, so
            // they lean with the sides: the middle one runs from 48.5 to 49.5.
            const double t = i / 4.0;
            cairo_move_to(cr, 18 + 61 * t, 27);
            cairo_line_to(cr, 28 + 43 * t, 56);
        }
        // This wire lies halfway between 27 and 56. It joins the upright wires in one path, which
        // a single stroke paints.
        cairo_move_to(cr, 22.5, 41.5);
        cairo_line_to(cr, 75, 41.5);
        cairo_stroke(cr);

        SetSource(cr, Outline);
        cairo_set_line_width(cr, 4);
        // One line makes the handle, the post and the bar under the basket; the round joins set at
        // the start smooth its bends.
        cairo_move_to(cr, 5, 13);
        cairo_line_to(cr, 14, 13);
        cairo_line_to(cr, 27, 58);
        cairo_line_to(cr, 25, 65);
        cairo_line_to(cr, 73, 65);
        cairo_stroke(cr);

        for (double x : {31.0, 67.0}) {
            // The wheel's top at 67 meets the lower edge of the bar, which is centred on 65 and 4
            // thick.
            cairo_arc(cr, x, 73, 6, 0, 2 * Pi);
            FillAndOutline(cr, Outline, 1.0);
            cairo_arc(cr, x, 73, 2.2, 0, 2 * Pi);
            SetSource(cr, White);
            cairo_fill(cr);
        }
    });
}

TSurface DrawAboutPicture() {
    return WithShadow([](cairo_t* cr) {
        const double cx = 42, cy = 42, r = 35;
        cairo_arc(cr, cx, cy, r, 0, 2 * Pi);
        cairo_pattern_t* face = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
        cairo_pattern_add_color_stop_rgb(face, 0, 1.0, 1.0, 1.0);
        cairo_pattern_add_color_stop_rgb(face, 1, PaleBlue.R, PaleBlue.G, PaleBlue.B);
        cairo_set_source(cr, face);
        cairo_fill(cr);
        cairo_pattern_destroy(face);
        // A width of 5 centred 2.5 inside the rim fills exactly the band from 30 to 35. The thin
        // dark line then goes on top, over its outer edge.
        cairo_arc(cr, cx, cy, r - 2.5, 0, 2 * Pi);
        SetSource(cr, Blue);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * Pi);
        SetSource(cr, Outline);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);

        // This colour serves the dot, stem, serif and foot alike. It is opaque, so the parts can
        // overlap without the joints showing.
        SetSource(cr, Blue);
        cairo_arc(cr, cx, 23, 5.5, 0, 2 * Pi);
        cairo_fill(cr);
        // The stem with a serif to its upper left and a foot, as a printed "i".
        RoundedRect(cr, cx - 5, 33, 10, 30, 1.5);
        cairo_fill(cr);
        RoundedRect(cr, cx - 11, 33, 10, 5, 1.5);
        cairo_fill(cr);
        RoundedRect(cr, cx - 11, 59, 22, 5, 1.5);
        cairo_fill(cr);
    });
}
