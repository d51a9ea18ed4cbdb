/*
 * Owns a Cairo surface with its context and draws simple shapes and text on it. The shape helpers
 * follow one pattern: start a new path, set the colour, then fill or stroke, which also clears the
 * path, so one shape does not run into the next. Colour and line width stay in the context between
 * calls, so code that draws through cr sets its own.
 */
#include "Canvas.h"
#include <cmath>
#include <pango/pangocairo.h>

namespace artgen {

Canvas::Canvas(int width, int height) : w_(width), h_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
    // Round caps make an open line reach half its width beyond its end points.
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::color(uint32_t rgb, double alpha) {
    // Cairo takes channels from 0 to 1: 0x049FD9 becomes 4/255, 159/255 and 217/255.
    cairo_set_source_rgba(cr_, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          alpha);
}

void Canvas::rect(double x, double y, double w, double h, uint32_t rgb, double alpha) {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, x, y, w, h);
    color(rgb, alpha);
    cairo_fill(cr_);
}

static void roundPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Keeps the corners from overlapping: a 90 by 12 bar with radius 34 gets radius 6, which gives
    // it half-circle ends.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    // Clockwise from the top right corner; Cairo joins one arc to the next with the straight
    // sides.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Canvas::roundRect(double x, double y, double w, double h, double radius, uint32_t rgb, double alpha) {
    cairo_new_path(cr_);
    roundPath(cr_, x, y, w, h, radius);
    color(rgb, alpha);
    cairo_fill(cr_);
}

// The stroke is centred on the rectangle's edge, so half of `width` falls outside it.
void Canvas::roundRectLine(double x, double y, double w, double h, double radius, double width, uint32_t rgb,
                           double alpha) {
    cairo_new_path(cr_);
    roundPath(cr_, x, y, w, h, radius);
    color(rgb, alpha);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::disc(double cx, double cy, double r, uint32_t rgb, double alpha) {
    cairo_new_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
    color(rgb, alpha);
    cairo_fill(cr_);
}

void Canvas::polygon(const std::vector<double>& xy, uint32_t rgb, double alpha) {
    cairo_new_path(cr_);
    // Takes x, y pairs; a leftover single value is ignored.
    for (size_t i = 0; i + 1 < xy.size(); i += 2)
        i == 0 ? cairo_move_to(cr_, xy[i], xy[i + 1]) : cairo_line_to(cr_, xy[i], xy[i + 1]);
    cairo_close_path(cr_);
    color(rgb, alpha);
    cairo_fill(cr_);
}

void Canvas::ring(double cx, double cy, double r, double width, uint32_t rgb, double alpha) {
    cairo_new_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
    color(rgb, alpha);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::line(const std::vector<double>& xy, double width, uint32_t rgb, double alpha, bool closed) {
    cairo_new_path(cr_);
    for (size_t i = 0; i + 1 < xy.size(); i += 2)
        i == 0 ? cairo_move_to(cr_, xy[i], xy[i + 1]) : cairo_line_to(cr_, xy[i], xy[i + 1]);
    if (closed) cairo_close_path(cr_);
    color(rgb, alpha);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

// Angles are in radians and run clockwise on screen because y grows downwards, so M_PI to 2 * M_PI
// is the upper half.
void Canvas::arc(double cx, double cy, double r, double a0, double a1, double width, uint32_t rgb, double alpha) {
    cairo_new_path(cr_);
    cairo_arc(cr_, cx, cy, r, a0, a1);
    color(rgb, alpha);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::star(double cx, double cy, double outer, double inner, uint32_t rgb, double alpha) {
    std::vector<double> xy;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting straight up, with outer and inner radius taking
        // turns.
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 == 0 ? outer : inner;
        xy.push_back(cx + r * std::cos(a));
        xy.push_back(cy + r * std::sin(a));
    }
    polygon(xy, rgb, alpha);
}

void Canvas::text(const std::string& s, double cx, double cy, double size, uint32_t rgb, bool bold, int align,
                  double maxWidth, double alpha) {
    PangoLayout* layout = pango_cairo_create_layout(cr_);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, "Roboto");
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, s.c_str(), -1);
    double px = size;
    int tw = 0, th = 0;
    // Steps down by 8% until the text fits: 50, 46, 42.32 and so on. It also stops once the size
    // is below 6 or after 40 tries, so a very long text can still come out wider than `maxWidth`.
    for (int tries = 0; tries < 40; ++tries) {
        pango_font_description_set_absolute_size(font, px * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_layout_get_pixel_size(layout, &tw, &th);
        if (maxWidth <= 0 || tw <= maxWidth || px < 6) break;
        px *= 0.92;
    }
    // Pango draws from the layout's top left corner. With cx 160 and a text 100 wide, x is 160,
    // 110 or 60 for left, centre and right.
    double x = align < 0 ? cx : align > 0 ? cx - tw : cx - tw / 2.0;
    cairo_move_to(cr_, x, cy - th / 2.0);
    color(rgb, alpha);
    pango_cairo_show_layout(cr_, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
    // Drops the current point that the text left behind.
    cairo_new_path(cr_);
}

void Canvas::person(double cx, double cy, double s, uint32_t rgb, double alpha) {
    // For s = 100 the head spans 42 to 2 above cy and the shoulders 8 to 50 below it. The two do
    // not overlap, so a translucent person has an even tone.
    disc(cx, cy - s * 0.22, s * 0.2, rgb, alpha);
    cairo_new_path(cr_);
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy + s * 0.5);
    cairo_scale(cr_, s * 0.36, s * 0.42);
    cairo_arc(cr_, 0, 0, 1, M_PI, 2 * M_PI);
    cairo_close_path(cr_);
    // Restored before the fill; the path keeps the stretched shape it was built with.
    cairo_restore(cr_);
    color(rgb, alpha);
    cairo_fill(cr_);
}

} // namespace artgen
