/*
 * Records drawing calls as a list of commands and replays them through Cairo whenever bounds or
 * pixels are wanted. The single interpreter, run, rebuilds the paths and hands each finished group
 * with its style to a callback: replay paints the group, bounds only measures it. The raster
 * methods then turn Cairo's premultiplied pixels into straight RGBA for a texture. A version
 * counter, raised by each recorded command and by clear, tells the bounds cache when to measure
 * again.
 */
#include "platform/display/Graphics.h"
#include "platform/display/Texture.h"
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <functional>

namespace platform::display {

namespace {

// Largest raster side; bigger drawings are cut there rather than allocating without bound.
constexpr int kMaxSide = 8192;

bool finite(double v) { return std::isfinite(v); }

void setSource(cairo_t* cr, uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          std::clamp(alpha, 0.0, 1.0));
}

// Adds an elliptical arc around (cx, cy) with radii (rx, ry) to the path.
void ellipseArc(cairo_t* cr, double cx, double cy, double rx, double ry, double a0, double a1) {
    // Scales a unit circle into the ellipse. Restoring the matrix keeps the path but undoes the
    // scale, so a later stroke has an even width. Neither radius may be zero, as Cairo puts the
    // context into an error state on a singular scale; the callers rule that out first.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, a0, a1);
    cairo_restore(cr);
}

} // namespace

void Graphics::add(Cmd c) {
    // Non-finite coordinates become 0 here, so run and the bounds only meet finite input.
    // Parameters that need another fallback must be settled before this call.
    for (double& v : c.v)
        if (!finite(v)) v = 0;
    cmds_.push_back(c);
    ++version_;
}

void Graphics::clear() {
    cmds_.clear();
    // The version goes up rather than back to 0, so a cache made from an earlier drawing cannot
    // match a new one by chance.
    ++version_;
}

void Graphics::lineStyle(double thickness, uint32_t color, double alpha) {
    Cmd c{Op::LineStyle};
    c.v[0] = finite(thickness) && thickness > 0 ? thickness : 0;
    // A non-finite alpha means opaque; left to add, it would become 0 and hide the line.
    c.v[1] = finite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1;
    c.color = color & 0xFFFFFF;
    add(c);
}

void Graphics::beginFill(uint32_t color, double alpha) {
    Cmd c{Op::BeginFill};
    c.v[0] = finite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1;
    c.color = color & 0xFFFFFF;
    add(c);
}

void Graphics::endFill() { add(Cmd{Op::EndFill}); }

void Graphics::moveTo(double x, double y) { add(Cmd{Op::MoveTo, {x, y}}); }
void Graphics::lineTo(double x, double y) { add(Cmd{Op::LineTo, {x, y}}); }
void Graphics::curveTo(double cx, double cy, double ax, double ay) { add(Cmd{Op::CurveTo, {cx, cy, ax, ay}}); }
void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double ax, double ay) {
    add(Cmd{Op::CubicTo, {c1x, c1y, c2x, c2y, ax, ay}});
}
void Graphics::drawRect(double x, double y, double w, double h) { add(Cmd{Op::Rect, {x, y, w, h}}); }
void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    // Settled before add, which would turn a NaN into 0 and so into square corners.
    if (!finite(eh) || eh < 0) eh = ew;
    add(Cmd{Op::RoundRect, {x, y, w, h, ew, eh}});
}
// A negative radius gives a box with negative sides, which run turns round: x = 10 and r = -3
// record 13 and -6, drawn from 7 to 13.
void Graphics::drawCircle(double x, double y, double r) { add(Cmd{Op::Ellipse, {x - r, y - r, 2 * r, 2 * r}}); }
void Graphics::drawEllipse(double x, double y, double w, double h) { add(Cmd{Op::Ellipse, {x, y, w, h}}); }
void Graphics::drawArc(double cx, double cy, double r, double a0, double a1) { add(Cmd{Op::Arc, {cx, cy, r, a0, a1}}); }
void Graphics::drawPieSlice(double cx, double cy, double r, double a0, double a1) {
    add(Cmd{Op::Pie, {cx, cy, r, a0, a1}});
}

// The style in force for one group of paths. A line of 0 means no stroke, and the fill colour and
// alpha count only while fill is set.
struct Graphics::Style {
    bool fill = false;
    uint32_t fillColor = 0;
    double fillAlpha = 1;
    double line = 0;
    uint32_t lineColor = 0;
    double lineAlpha = 1;
};

void Graphics::run(cairo_t* cr, const std::function<void(cairo_t*, const Style&)>& group) const {
    Style st;
    // Set by commands that add a segment or shape but not by MoveTo, so a lone move never produces
    // a group.
    bool hasPath = false;
    double px = 0, py = 0; // the pen
    cairo_new_path(cr);
    // Hands over the pending path with the style as it stands, so the style commands must call it
    // before they change st. It also clears the path, which the callbacks leave in place.
    auto flush = [&] {
        if (hasPath) group(cr, st);
        cairo_new_path(cr);
        hasPath = false;
    };
    // A flush clears Cairo's current point, so the next segment restarts from the remembered pen.
    // After lineTo(10, 0) and a new line style, lineTo(10, 10) still starts at (10, 0).
    auto ensurePen = [&] {
        if (!cairo_has_current_point(cr)) cairo_move_to(cr, px, py);
    };
    for (const Cmd& c : cmds_) {
        const double* v = c.v;
        switch (c.op) {
        case Op::LineStyle:
            flush();
            st.line = v[0];
            st.lineColor = c.color;
            st.lineAlpha = v[1];
            break;
        case Op::BeginFill:
            flush();
            st.fill = true;
            st.fillColor = c.color;
            st.fillAlpha = v[0];
            break;
        case Op::EndFill:
            flush();
            st.fill = false;
            break;
        case Op::MoveTo:
            cairo_move_to(cr, v[0], v[1]);
            px = v[0];
            py = v[1];
            break;
        case Op::LineTo:
            ensurePen();
            cairo_line_to(cr, v[0], v[1]);
            px = v[0];
            py = v[1];
            hasPath = true;
            break;
        case Op::CurveTo: {
            ensurePen();
            // Quadratic to cubic.
            double x0 = px, y0 = py;
            // Each cubic control point lies two thirds of the way from an end point to the
            // quadratic one. From (0, 0) through (30, 30) to (60, 0) they are (20, 20) and (40,
            // 20).
            double c1x = x0 + 2.0 / 3.0 * (v[0] - x0), c1y = y0 + 2.0 / 3.0 * (v[1] - y0);
            double c2x = v[2] + 2.0 / 3.0 * (v[0] - v[2]), c2y = v[3] + 2.0 / 3.0 * (v[1] - v[3]);
            cairo_curve_to(cr, c1x, c1y, c2x, c2y, v[2], v[3]);
            px = v[2];
            py = v[3];
            hasPath = true;
            break;
        }
        case Op::CubicTo:
            ensurePen();
            cairo_curve_to(cr, v[0], v[1], v[2], v[3], v[4], v[5]);
            px = v[4];
            py = v[5];
            hasPath = true;
            break;
        case Op::Rect:
            cairo_rectangle(cr, v[0], v[1], v[2], v[3]);
            px = v[0];
            py = v[1];
            hasPath = true;
            break;
        case Op::RoundRect: {
            double x = v[0], y = v[1], w = v[2], h = v[3];
            // Half the corner size, but at most half the side, so opposite corners cannot overlap:
            // a width of 100 with a corner width of 300 gives min(150, 50) = 50.
            double rx = std::min(std::fabs(v[4]) / 2, std::fabs(w) / 2);
            double ry = std::min(std::fabs(v[5]) / 2, std::fabs(h) / 2);
            if (rx <= 0 || ry <= 0 || w <= 0 || h <= 0) {
                cairo_rectangle(cr, x, y, w, h);
            } else {
                // Without a new sub-path Cairo would join the previous point to the first arc. The
                // arcs run from the top right corner clockwise, and Cairo adds the straight sides
                // between them.
                cairo_new_sub_path(cr);
                ellipseArc(cr, x + w - rx, y + ry, rx, ry, -M_PI / 2, 0);
                ellipseArc(cr, x + w - rx, y + h - ry, rx, ry, 0, M_PI / 2);
                ellipseArc(cr, x + rx, y + h - ry, rx, ry, M_PI / 2, M_PI);
                ellipseArc(cr, x + rx, y + ry, rx, ry, M_PI, 3 * M_PI / 2);
                cairo_close_path(cr);
            }
            px = x;
            py = y;
            hasPath = true;
            break;
        }
        case Op::Ellipse: {
            double w = std::fabs(v[2]), h = std::fabs(v[3]);
            // Negative sizes are accepted: the box is turned so that x and y are its top left
            // corner.
            double x = std::min(v[0], v[0] + v[2]), y = std::min(v[1], v[1] + v[3]);
            // A flat ellipse adds nothing and leaves the pen where it was; its zero radius must
            // not reach ellipseArc.
            if (w <= 0 || h <= 0) break;
            cairo_new_sub_path(cr);
            ellipseArc(cr, x + w / 2, y + h / 2, w / 2, h / 2, 0, 2 * M_PI);
            cairo_close_path(cr);
            px = x + w;
            py = y + h / 2;
            hasPath = true;
            break;
        }
        case Op::Arc:
        case Op::Pie: {
            double cx = v[0], cy = v[1], r = std::fabs(v[2]), a0 = v[3], a1 = v[4];
            if (r <= 0) break;
            cairo_new_sub_path(cr);
            // Starting at the centre makes Cairo draw the first radius as it joins the arc;
            // closing the path draws the second.
            if (c.op == Op::Pie) cairo_move_to(cr, cx, cy);
            // cairo_arc adds full turns to an end angle below the start. From pi/2 to 0 it would
            // sweep three quarters of a circle, so the reverse call is needed for the quarter turn
            // back.
            if (a1 >= a0) cairo_arc(cr, cx, cy, r, a0, a1);
            else cairo_arc_negative(cr, cx, cy, r, a0, a1);
            if (c.op == Op::Pie) {
                cairo_close_path(cr);
                px = cx;
                py = cy;
            } else {
                px = cx + r * std::cos(a1);
                py = cy + r * std::sin(a1);
            }
            hasPath = true;
            break;
        }
        }
    }
    // The last group has no style change after it to hand it over.
    flush();
}

void Graphics::replay(cairo_t* cr) const {
    run(cr, [](cairo_t* c, const Style& st) {
        // The fill goes first so that the inner half of the line lies on top of it. Both calls
        // preserve the path, since the stroke needs it after the fill and run clears it.
        if (st.fill) {
            setSource(c, st.fillColor, st.fillAlpha);
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill_preserve(c);
        }
        if (st.line > 0) {
            setSource(c, st.lineColor, st.lineAlpha);
            cairo_set_line_width(c, st.line);
            cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(c);
        }
    });
}

Rectangle Graphics::bounds() const {
    if (cmds_.empty()) return {};
    // The cached version starts at the largest 64-bit value, so the first call measures.
    if (boundsVersion_ == version_) return bounds_;
    boundsVersion_ = version_;
    bounds_ = {};
    // Cairo's extents ignore the surface size, so one pixel is enough to measure a drawing of any
    // size.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    // Inverted infinities let the first group set all four edges; if no group arrives, r stays
    // below l and the bounds stay empty.
    double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
    auto grow = [&](double x1, double y1, double x2, double y2) {
        if (x2 < x1 || y2 < y1) return;
        l = std::min(l, x1);
        t = std::min(t, y1);
        r = std::max(r, x2);
        b = std::max(b, y2);
    };
    run(cr, [&](cairo_t* c, const Style& st) {
        double x1, y1, x2, y2;
        // The path counts even when it is neither filled nor lined.
        cairo_path_extents(c, &x1, &y1, &x2, &y2);
        grow(x1, y1, x2, y2);
        if (st.line > 0) {
            cairo_set_line_width(c, st.line);
            cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_extents(c, &x1, &y1, &x2, &y2);
            grow(x1, y1, x2, y2);
        }
    });
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    if (r >= l && b >= t) bounds_ = {l, t, r - l, b - t};
    return bounds_;
}

std::vector<uint8_t> Graphics::unpremultiply(const unsigned char* argb, int w, int h, int stride) {
    std::vector<uint8_t> out(size_t(std::max(w, 0)) * std::max(h, 0) * 4);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = argb + size_t(y) * stride;
        for (int x = 0; x < w; ++x) {
            uint32_t p;
            // Reading the pixel as a native word puts alpha in the top byte on either byte order,
            // and memcpy avoids alignment and aliasing trouble. Rows are found by stride, which
            // may be wider than w * 4.
            std::memcpy(&p, row + size_t(x) * 4, 4);
            uint32_t a = p >> 24;
            uint8_t* o = &out[(size_t(y) * w + x) * 4];
            // Zero alpha carries no colour and would divide by zero below.
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Adding a / 2 rounds to nearest: a premultiplied 64 at alpha 128 gives (16320 + 64) /
            // 128 = 128. The cap covers a channel larger than its alpha.
            o[0] = uint8_t(std::min<uint32_t>(255, (r * 255 + a / 2) / a));
            o[1] = uint8_t(std::min<uint32_t>(255, (g * 255 + a / 2) / a));
            o[2] = uint8_t(std::min<uint32_t>(255, (b * 255 + a / 2) / a));
            o[3] = uint8_t(a);
        }
    }
    return out;
}

namespace {
// Pixel count for a length. The slack keeps rounding noise from adding a pixel: 10.0000001 gives
// 10, while 10.2 gives 11. The negated test also turns NaN into 0, and the cap comes before the
// cast so that a huge length cannot overflow int.
int side(double units) {
    if (!(units > 0)) return 0;
    double c = std::ceil(units - 1e-6);
    return int(std::min<double>(c, kMaxSide));
}
} // namespace

std::vector<uint8_t> Graphics::rasterize(double scale, int& width, int& height, Rectangle& b) const {
    if (!(scale > 0) || !finite(scale)) scale = 1;
    b = bounds();
    // Only the size is capped, not the scale, so an oversized drawing is cropped at the right and
    // bottom rather than shrunk.
    width = side(b.width * scale);
    height = side(b.height * scale);
    if (width <= 0 || height <= 0) return {};
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(s);
    // Scale before translate, so that the offset is in drawing units. With bounds starting at x =
    // 5 and a scale of 2, x = 8 lands on pixel (8 - 5) * 2 = 6.
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -b.x, -b.y);
    replay(cr);
    cairo_destroy(cr);
    // Cairo must finish pending drawing before the pixels are read directly. The data belongs to
    // the surface, which is therefore destroyed only after the conversion.
    cairo_surface_flush(s);
    auto px = unpremultiply(cairo_image_surface_get_data(s), width, height, cairo_image_surface_get_stride(s));
    cairo_surface_destroy(s);
    return px;
}

std::shared_ptr<Texture> Graphics::toTexture(double scale) const {
    int w = 0, h = 0;
    Rectangle b;
    auto px = rasterize(scale, w, h, b);
    if (w <= 0 || h <= 0) return nullptr;
    return Texture::fromPixels(w, h, std::move(px));
}

std::shared_ptr<Texture> Graphics::drawToTexture(int width, int height, const Matrix& m) const {
    width = std::clamp(width, 0, kMaxSide);
    height = std::clamp(height, 0, kMaxSide);
    if (width <= 0 || height <= 0) return Texture::empty(std::max(width, 0), std::max(height, 0));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(s);
    // A singular matrix draws nothing (Cairo would refuse it).
    if (m.a * m.d - m.b * m.c != 0) {
        cairo_matrix_t cm;
        cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
        // Line widths go through this matrix too, so a scale of 2 doubles them.
        cairo_set_matrix(cr, &cm);
        replay(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(s);
    auto px = unpremultiply(cairo_image_surface_get_data(s), width, height, cairo_image_surface_get_stride(s));
    cairo_surface_destroy(s);
    return Texture::fromPixels(width, height, std::move(px));
}

} // namespace platform::display
