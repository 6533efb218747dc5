// The About box's picture: a turntable with an object on it and a circular arrow round it,
// the service's 360-degree view. Every colour stays very light, since the box's black text
// runs across the whole picture.
#include <cmath>

#include "tools/picture-generator/PictureGenerator.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

constexpr TRgb Paper{1.0, 1.0, 1.0};
constexpr TRgb Mist{0.93, 0.955, 0.99};
constexpr TRgb Disc{0.91, 0.94, 0.98};
constexpr TRgb DiscEdge{0.85, 0.89, 0.95};
constexpr TRgb Vase{0.90, 0.93, 0.975};
constexpr TRgb VaseShade{0.86, 0.90, 0.955};
constexpr TRgb Arrow{0.83, 0.88, 0.96};

// The point of an ellipse centred on (cx, cy) at an angle.
void EllipsePoint(double cx, double cy, double rx, double ry, double angle, double& x, double& y) {
    x = cx + rx * std::cos(angle);
    y = cy + ry * std::sin(angle);
}

void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * Pi);
    cairo_restore(cr);
}

} // namespace

TSurface DrawAboutBanner() {
    TSurface surface = NewSurface(BannerWidth, BannerHeight);
    TContext context = NewContext(surface.get());
    cairo_t* cr = context.get();

    // A flat glow of mist round the turntable that fades to white before the edges, so the
    // picture has no visible border on the white box.
    const double cx = BannerWidth / 2.0;
    cairo_save(cr);
    cairo_translate(cr, cx, 190);
    cairo_scale(cr, 1.0, 0.36);
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 370);
    cairo_pattern_add_color_stop_rgb(glow, 0, Mist.R, Mist.G, Mist.B);
    cairo_pattern_add_color_stop_rgb(glow, 1, Paper.R, Paper.G, Paper.B);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    cairo_restore(cr);

    // The turntable: a disc seen from above the edge, with its rim below it.
    const double discY = 262, discRx = 200, discRy = 34, rim = 12;
    EllipsePath(cr, cx, discY + rim, discRx, discRy);
    SetSource(cr, DiscEdge);
    cairo_fill(cr);
    cairo_rectangle(cr, cx - discRx, discY, 2 * discRx, rim);
    cairo_fill(cr);
    EllipsePath(cr, cx, discY, discRx, discRy);
    SetSource(cr, Disc);
    cairo_fill(cr);
    SetSource(cr, DiscEdge);
    cairo_set_line_width(cr, 1.5);
    for (int tick = 0; tick < 36; ++tick) {
        double x0, y0, x1, y1;
        const double angle = tick * Pi / 18;
        EllipsePoint(cx, discY, discRx - 4, discRy - 1, angle, x0, y0);
        EllipsePoint(cx, discY, discRx - 16, discRy - 4, angle, x1, y1);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
    }
    cairo_stroke(cr);

    // The circular arrow: most of a flat ellipse round the object, open at the front left,
    // with its head showing the way the turntable goes. Its far half passes behind the
    // object, so it is drawn first.
    const double orbitY = 172, orbitRx = 320, orbitRy = 62;
    auto orbit = [&](double from, double to) {
        cairo_save(cr);
        cairo_translate(cr, cx, orbitY);
        cairo_scale(cr, orbitRx, orbitRy);
        cairo_arc(cr, 0, 0, 1, from, to);
        cairo_restore(cr);
        SetSource(cr, Arrow);
        cairo_set_line_width(cr, 9);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    };
    const double start = Pi * 0.80, end = Pi * 2.62;
    orbit(Pi, 2 * Pi);

    // The object: a vase standing on the disc, lit from the left.
    cairo_move_to(cr, cx - 34, 96);
    cairo_curve_to(cr, cx - 30, 130, cx - 92, 170, cx - 70, 230);
    cairo_curve_to(cr, cx - 60, 258, cx - 30, 264, cx, 264);
    cairo_curve_to(cr, cx + 30, 264, cx + 60, 258, cx + 70, 230);
    cairo_curve_to(cr, cx + 92, 170, cx + 30, 130, cx + 34, 96);
    cairo_close_path(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(cx - 90, 0, cx + 90, 0);
    cairo_pattern_add_color_stop_rgb(body, 0, Vase.R, Vase.G, Vase.B);
    cairo_pattern_add_color_stop_rgb(body, 0.45, Paper.R, Paper.G, Paper.B);
    cairo_pattern_add_color_stop_rgb(body, 1, VaseShade.R, VaseShade.G, VaseShade.B);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    SetSource(cr, DiscEdge);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    EllipsePath(cr, cx, 96, 34, 7);
    SetSource(cr, VaseShade);
    cairo_fill_preserve(cr);
    SetSource(cr, DiscEdge);
    cairo_stroke(cr);

    orbit(start, Pi);
    orbit(2 * Pi, end);
    double tipX, tipY, backX, backY;
    EllipsePoint(cx, orbitY, orbitRx, orbitRy, end + 0.10, tipX, tipY);
    EllipsePoint(cx, orbitY, orbitRx, orbitRy, end - 0.02, backX, backY);
    const double dx = tipX - backX, dy = tipY - backY;
    const double length = std::hypot(dx, dy);
    const double ux = dx / length, uy = dy / length;
    cairo_move_to(cr, tipX + ux * 6, tipY + uy * 6);
    cairo_line_to(cr, backX - uy * 16, backY + ux * 16);
    cairo_line_to(cr, backX + uy * 16, backY - ux * 16);
    cairo_close_path(cr);
    SetSource(cr, Arrow);
    cairo_fill(cr);

    cairo_surface_flush(surface.get());
    return surface;
}
