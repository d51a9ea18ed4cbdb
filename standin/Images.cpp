/*
 * Draws advertisement pictures and player portraits on a Paint canvas and returns them as PNG
 * bytes. Each public method makes its own canvas, paints from back to front and ends with png(),
 * so no canvas is shared between calls. The helpers draw the repeated pieces, such as the network
 * and the pill button, into the canvas they are given. The order of drawing calls matters, since a
 * later shape covers an earlier one.
 */
#include "standin/Images.h"
#include "standin/Paint.h"
#include <algorithm>
#include <cmath>
#include <functional>

namespace standin {

namespace {

constexpr uint32_t WHITE = 0xFFFFFF;

// A small network: five nodes and their links, `s` pixels across, centred on (cx, cy).
void network(Paint& p, double cx, double cy, double s, uint32_t rgb, double alpha) {
    const double nodes[][2] = {{0, -0.38}, {-0.4, -0.05}, {0.4, -0.1}, {-0.2, 0.38}, {0.25, 0.36}};
    const int links[][2] = {{0, 1}, {0, 2}, {1, 3}, {2, 4}, {3, 4}, {1, 2}, {0, 4}};
    // Node positions are fractions of s around the centre, with y growing downwards. Links go
    // first so that the discs cover their ends at full opacity.
    for (const auto& l : links)
        p.line(cx + nodes[l[0]][0] * s, cy + nodes[l[0]][1] * s, cx + nodes[l[1]][0] * s, cy + nodes[l[1]][1] * s,
               s * 0.035, rgb, alpha);
    for (int i = 0; i < 5; ++i) p.disc(cx + nodes[i][0] * s, cy + nodes[i][1] * s, s * (i == 0 ? 0.11 : 0.08), rgb, alpha);
}

// The right edge is upright and the left one leans: with x0 700 and slant 35 the band starts at
// 735 on the top edge and at 700 on the bottom.
void slantedBand(Paint& p, double x0, double x1, double slant, uint32_t rgb, double alpha) {
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, x0 + slant, 0);
    cairo_line_to(cr, x1, 0);
    cairo_line_to(cr, x1, p.height());
    cairo_line_to(cr, x0, p.height());
    cairo_close_path(cr);
    p.color(rgb, alpha);
    cairo_fill(cr);
}

void pill(Paint& p, double cx, double cy, double w, double h, uint32_t fill, const std::string& word, double size,
          uint32_t ink) {
    // The shadow is the same shape moved down by 8% of the height, so it has to be drawn before
    // the fill.
    p.roundRect(cx - w / 2, cy - h / 2 + h * 0.08, w, h, h / 2, 0x000000, 0.15);
    p.roundRect(cx - w / 2, cy - h / 2, w, h, h / 2, fill);
    p.text(word, cx, cy, size, ink, w - h * 0.6);
}

// A white round mark with a cross, `r` pixels in radius.
void closeMark(Paint& p, double cx, double cy, double r, uint32_t ink) {
    p.disc(cx, cy + r * 0.08, r, 0x000000, 0.18);
    p.disc(cx, cy, r, WHITE);
    const double a = r * 0.42;
    p.line(cx - a, cy - a, cx + a, cy + a, r * 0.2, ink);
    p.line(cx + a, cy - a, cx - a, cy + a, r * 0.2, ink);
}

} // namespace

std::string Images::banner(int width, int height, uint32_t rgb, const std::string& label) {
    Paint p(width, height);
    const double h = height, w = width;
    p.rect(0, 0, w, h, rgb);
    p.disc(w * 0.08, h * 0.2, h * 0.9, Paint::shade(rgb, 0.12));
    slantedBand(p, w * 0.7, w, h * 0.35, Paint::shade(rgb, -0.2), 1);
    network(p, w * 0.08, h * 0.5, h * 0.72, WHITE, 0.85);
    p.text(label, w * 0.42, h * 0.5, h * 0.34, WHITE, w * 0.5);
    pill(p, w * 0.86, h * 0.5, std::min(w * 0.2, 240.0), h * 0.38, WHITE, "LEARN MORE", h * 0.13, Paint::shade(rgb, -0.2));
    return p.png();
}

std::string Images::fullPage(int width, int height, uint32_t rgb, const std::string& label) {
    Paint p(width, height);
    const double w = width, cx = w / 2;
    const uint32_t dark = Paint::shade(rgb, -0.22);
    // On a picture taller than 1920 the headline block moves down by a quarter of the extra
    // height: still whole on a 9:16 screen, nearer the middle of a taller one.
    const double dy = std::max(0, height - 1920) / 4.0;
    p.rect(0, 0, w, height, rgb);
    p.disc(cx + 330, 420, 560, Paint::shade(rgb, 0.14));
    p.disc(cx - 420, 1560 + dy, 470, Paint::shade(rgb, -0.1));
    if (height > 1920) network(p, cx + 300, 2130, 260, WHITE, 0.25);
    // The headline block.
    p.disc(cx, 720 + dy, 300, WHITE, 0.18);
    // With a height of 2400, dy is 120 and this network sits at 840 instead of 720.
    network(p, cx, 720 + dy, 440, WHITE, 1);
    p.text(label, cx, 1180 + dy, 140, WHITE, 960);
    p.text("Tap to find out more", cx, 1310 + dy, 54, WHITE, 900, false);
    pill(p, cx, 1520 + dy, 560, 140, WHITE, "LEARN MORE", 56, dark);
    // The close mark, inside the close area of the top right corner.
    closeMark(p, w - 110, 110, 60, dark);
    return p.png();
}

std::string Images::photo(int size, uint32_t rgb, const std::string& name) {
    // One hash picks all three features, read as separate digits: 38 gives skin 2 (38 % 4), hair 1
    // (9 % 4) and style 2 (38 / 16).
    const size_t look = std::hash<std::string>{}(name);
    const uint32_t skins[] = {0xF5D0B0, 0xE2B08A, 0xC68A62, 0x8D5A3B};
    const uint32_t hairs[] = {0x3B2A20, 0x171717, 0x7A4A22, 0xC8A050};
    const uint32_t skin = skins[look % 4], hair = hairs[(look / 4) % 4];
    const int style = int((look / 16) % 3);
    Paint p(size, size);
    const double s = size, c = s / 2;
    cairo_t* cr = p.cr();
    p.disc(c, c, c, Paint::shade(rgb, 0.6));
    // The clip keeps everything up to the matching restore inside the disc, so the corners of the
    // PNG stay transparent.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, c, 0, 2 * M_PI);
    cairo_clip(cr);
    if (style == 2) p.roundRect(c - s * 0.25, s * 0.26, s * 0.5, s * 0.5, s * 0.2, hair); // long hair behind
    // Shoulders, running out under the disc's edge.
    cairo_new_path(cr);
    // A unit circle under an uneven scale gives the ellipse. The scale is undone before the fill,
    // which works because cairo keeps the path outside its saved state.
    cairo_save(cr);
    cairo_translate(cr, c, s * 1.02);
    cairo_scale(cr, s * 0.42, s * 0.36);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    p.color(rgb);
    cairo_fill(cr);
    p.rect(c - s * 0.07, s * 0.52, s * 0.14, s * 0.16, Paint::shade(skin, -0.12));
    p.disc(c, s * 0.44, s * 0.19, skin);
    // Hair on top of the head.
    cairo_new_path(cr);
    // Angles run clockwise from the right because y points down, so 1.15 to 1.85 pi passes over
    // the top of the head. Closing the path joins the ends with a straight hairline; style 1
    // reaches lower at the sides.
    cairo_arc(cr, c, s * 0.44, s * 0.2, M_PI * (style == 1 ? 1.05 : 1.15), M_PI * (style == 1 ? 1.95 : 1.85));
    cairo_close_path(cr);
    p.color(hair);
    cairo_fill(cr);
    if (style == 1) p.disc(c + s * 0.1, s * 0.27, s * 0.07, hair);
    cairo_restore(cr);
    return p.png();
}

} // namespace standin
