/*
 * Wraps a Cairo image surface and its drawing context, and turns the finished picture into PNG
 * bytes. The shape methods share one pattern: start a new path, build it, set the colour, then
 * fill or stroke. The new path matters because cr() hands the context to callers who may have left
 * a path behind. The colour stays set in the context after a shape is drawn.
 */
#include "standin/Paint.h"
#include <algorithm>
#include <cmath>
#include <pango/pangocairo.h>

namespace standin {

Paint::Paint(int width, int height)
    : w_(width), h_(height), surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Paint::~Paint() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Paint::color(uint32_t rgb, double alpha) {
    // Channels become fractions of 255, red in the highest byte: 0xFF8000 gives 1, about 0.5 and
    // 0.
    cairo_set_source_rgba(cr_, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          alpha);
}

void Paint::rect(double x, double y, double w, double h, uint32_t rgb, double alpha) {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, x, y, w, h);
    color(rgb, alpha);
    cairo_fill(cr_);
}

void Paint::roundRect(double x, double y, double w, double h, double r, uint32_t rgb, double alpha) {
    // A radius above half the shorter side would make the corner arcs overlap, so it is capped;
    // passing h / 2 for a wide box gives a pill shape.
    r = std::min({r, w / 2, h / 2});
    cairo_new_path(cr_);
    // Cairo joins each arc to the one before with a straight line, which forms the sides.
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr_);
    color(rgb, alpha);
    cairo_fill(cr_);
}

void Paint::disc(double cx, double cy, double r, uint32_t rgb, double alpha) {
    cairo_new_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
    color(rgb, alpha);
    cairo_fill(cr_);
}

void Paint::line(double x0, double y0, double x1, double y1, double width, uint32_t rgb, double alpha) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    cairo_set_line_width(cr_, width);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    color(rgb, alpha);
    cairo_stroke(cr_);
}

void Paint::text(const std::string& s, double cx, double cy, double size, uint32_t rgb, double maxWidth, bool bold) {
    if (s.empty()) return;
    PangoLayout* layout = pango_cairo_create_layout(cr_);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, "Roboto");
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, s.c_str(), int(s.size()));
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    // Text is shrunk but not enlarged: 500 pixels in a maxWidth of 400 gives 0.8 in both
    // directions. A maxWidth of 0 or less sets no limit.
    double scale = (maxWidth > 0 && w > maxWidth) ? maxWidth / w : 1;
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, scale, scale);
    // After the translation the origin is the text's centre, so half the unscaled size leads back
    // to its top left corner.
    cairo_move_to(cr_, -w / 2.0, -h / 2.0);
    color(rgb);
    pango_cairo_show_layout(cr_, layout);
    cairo_restore(cr_);
    pango_font_description_free(font);
    g_object_unref(layout);
}

namespace {
// Cairo may call this several times for one picture, so the bytes are appended to the string that
// png() passes as closure.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}
} // namespace

std::string Paint::png() {
    std::string bytes;
    cairo_surface_flush(surface_);
    cairo_surface_write_to_png_stream(surface_, appendBytes, &bytes);
    return bytes;
}

uint32_t Paint::shade(uint32_t rgb, double amount) {
    auto channel = [&](int shift) {
        const double v = (rgb >> shift) & 0xFF;
        // A channel of 100 becomes 131 with amount 0.2 and 80 with -0.2.
        const double out = amount >= 0 ? v + (255 - v) * amount : v * (1 + amount);
        return uint32_t(std::clamp(std::lround(out), 0L, 255L)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

} // namespace standin
