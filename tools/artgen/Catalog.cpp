/*
 * Builds the list of pictures for the atlases, giving each a name, a sheet, a size and a function
 * that draws it later on a canvas of that size. The glyph functions share one signature, so tables
 * and frame helpers can combine a pictogram with a background: the helper paints the disc, tile or
 * bar and calls the glyph on top, passing its fill colour for the holes. catalog goes through the
 * category and badge tables, adds the single pictures and ends with the splash art. It draws
 * nothing itself, and the drawing functions hold copies of what they need because they run after
 * it has returned.
 */
#include "Catalog.h"
#include "SplashArt.h"
#include <cmath>

namespace artgen {

using namespace palette;

namespace {

using Glyph = void (*)(Canvas&, double cx, double cy, double s, uint32_t fg, uint32_t bg);

// ---- glyphs, drawn in a box of `s` pixels centred on (cx, cy); `bg` colours their holes

void glyphAll(Canvas& c, double cx, double cy, double s, uint32_t fg, uint32_t) {
    // For s = 100 the dots are 22 wide and their centres 30 apart across and 32 down, which leaves
    // gaps of 8 and 10.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) c.disc(cx + (col - 1) * 0.3 * s, cy + (row - 0.5) * 0.32 * s, 0.11 * s, fg);
}

// An outer ring, a narrow ellipse for the meridian and three lines of latitude.
void glyphGlobe(Canvas& c, double cx, double cy, double s, uint32_t fg, uint32_t) {
    const double r = 0.42 * s, w = 0.07 * s;
    c.ring(cx, cy, r, w, fg);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 0.45, 1);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    // The squeeze to 45% applies to the path only. Stroking before this restore would squeeze the
    // pen too and make the line thinner at the sides than at the top.
    cairo_restore(cr);
    c.color(fg);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
    c.line({cx - r, cy, cx + r, cy}, w, fg);
    // At half the radius above the centre, a circle is about 0.87 of the radius wide to either
    // side, so these lines end on the ring.
    c.line({cx - r * 0.87, cy - r * 0.5, cx + r * 0.87, cy - r * 0.5}, w * 0.8, fg);
    c.line({cx - r * 0.87, cy + r * 0.5, cx + r * 0.87, cy + r * 0.5}, w * 0.8, fg);
}

void glyphPeople(Canvas& c, double cx, double cy, double s, uint32_t fg, uint32_t) {
    // The person behind comes first and fainter, so the one in front covers part of it.
    c.person(cx + 0.2 * s, cy - 0.06 * s, 0.68 * s, fg, 0.7);
    c.person(cx - 0.14 * s, cy + 0.02 * s, 0.82 * s, fg);
}

void glyphServer(Canvas& c, double cx, double cy, double s, uint32_t fg, uint32_t bg) {
    // Units 0.24 s tall stand 0.3 s apart, leaving a gap of 0.06 s. The lamp and the slot are
    // painted in `bg`, so they look like holes only when `bg` matches what lies beneath.
    for (int i = -1; i <= 1; ++i) {
        const double y = cy + i * 0.3 * s;
        c.roundRect(cx - 0.4 * s, y - 0.12 * s, 0.8 * s, 0.24 * s, 0.05 * s, fg);
        c.disc(cx + 0.26 * s, y, 0.045 * s, bg);
        c.rect(cx - 0.3 * s, y - 0.02 * s, 0.32 * s, 0.04 * s, bg);
    }
}

void glyphArrows(Canvas& c, double cx, double cy, double s, uint32_t fg, uint32_t) {
    // `a` is the reach of an arrowhead, both back along the shaft and to either side of it. The
    // heads sit at opposite ends, so they stay clear of one another.
    const double w = 0.1 * s, a = 0.17 * s;
    const double top = cy - 0.17 * s, bottom = cy + 0.17 * s;
    c.line({cx - 0.4 * s, top, cx + 0.36 * s, top}, w, fg);
    c.line({cx + 0.36 * s - a, top - a, cx + 0.36 * s, top, cx + 0.36 * s - a, top + a}, w, fg);
    c.line({cx + 0.4 * s, bottom, cx - 0.36 * s, bottom}, w, fg);
    c.line({cx - 0.36 * s + a, bottom - a, cx - 0.36 * s, bottom, cx - 0.36 * s + a, bottom + a}, w, fg);
}

void glyphLock(Canvas& c, double cx, double cy, double s, uint32_t fg, uint32_t bg) {
    const double w = 0.09 * s;
    c.arc(cx, cy - 0.12 * s, 0.2 * s, M_PI, 2 * M_PI, w, fg);
    c.line({cx - 0.2 * s, cy - 0.12 * s, cx - 0.2 * s, cy}, w, fg);
    c.line({cx + 0.2 * s, cy - 0.12 * s, cx + 0.2 * s, cy}, w, fg);
    // The body starts above the lower ends of the shackle's legs and covers them, so no gap shows.
    c.roundRect(cx - 0.32 * s, cy - 0.04 * s, 0.64 * s, 0.46 * s, 0.07 * s, fg);
    c.disc(cx, cy + 0.14 * s, 0.07 * s, bg);
    c.rect(cx - 0.025 * s, cy + 0.14 * s, 0.05 * s, 0.14 * s, bg);
}

void glyphWifi(Canvas& c, double cx, double cy, double s, uint32_t fg, uint32_t) {
    const double oy = cy + 0.3 * s, w = 0.09 * s;
    c.disc(cx, oy, 0.075 * s, fg);
    // A quarter turn centred on straight up, from 135 to 45 degrees. The arcs share the dot's
    // centre and lie 0.18 s apart, twice the line width, so the gaps are as wide as the strokes.
    for (double r : {0.24, 0.42, 0.6}) c.arc(cx, oy, r * s, -0.75 * M_PI, -0.25 * M_PI, w, fg);
}

void glyphTrophy(Canvas& c, double cx, double cy, double s, uint32_t fg, uint32_t) {
    c.polygon({cx - 0.3 * s, cy - 0.38 * s, cx + 0.3 * s, cy - 0.38 * s, cx + 0.22 * s, cy - 0.02 * s, cx + 0.08 * s,
               cy + 0.08 * s, cx - 0.08 * s, cy + 0.08 * s, cx - 0.22 * s, cy - 0.02 * s},
              fg);
    // The left handle is the left half of a circle and the right handle the right half, so both
    // bulge away from the cup.
    c.arc(cx - 0.3 * s, cy - 0.22 * s, 0.12 * s, 0.5 * M_PI, 1.5 * M_PI, 0.06 * s, fg);
    c.arc(cx + 0.3 * s, cy - 0.22 * s, 0.12 * s, -0.5 * M_PI, 0.5 * M_PI, 0.06 * s, fg);
    // The stem starts 0.02 s inside the cup so that no seam shows between them.
    c.rect(cx - 0.05 * s, cy + 0.06 * s, 0.1 * s, 0.18 * s, fg);
    c.roundRect(cx - 0.22 * s, cy + 0.24 * s, 0.44 * s, 0.12 * s, 0.03 * s, fg);
}

void glyphChecks(Canvas& c, double cx, double cy, double s, uint32_t fg, uint32_t) {
    for (int i = -1; i <= 1; ++i) {
        const double x = cx + i * 0.3 * s;
        // A short stroke down and a longer one up, in one line so that the corner is rounded.
        c.line({x - 0.12 * s, cy, x - 0.03 * s, cy + 0.1 * s, x + 0.13 * s, cy - 0.12 * s}, 0.07 * s, fg);
    }
}

void glyphLevelUp(Canvas& c, double cx, double cy, double s, uint32_t fg, uint32_t) {
    // Clockwise from the tip. The shaft ends at 0.3 s below the centre and the bar starts at 0.34
    // s, so the two stay apart.
    c.polygon({cx, cy - 0.4 * s, cx + 0.3 * s, cy - 0.08 * s, cx + 0.12 * s, cy - 0.08 * s, cx + 0.12 * s, cy + 0.3 * s,
               cx - 0.12 * s, cy + 0.3 * s, cx - 0.12 * s, cy - 0.08 * s, cx - 0.3 * s, cy - 0.08 * s},
              fg);
    c.rect(cx - 0.3 * s, cy + 0.34 * s, 0.6 * s, 0.07 * s, fg);
}

void glyphPlus(Canvas& c, double cx, double cy, double s, uint32_t fg, uint32_t) {
    // `a` is the length of an arm from the centre; the round cap adds another half of `w`.
    const double w = 0.13 * s, a = 0.32 * s;
    c.line({cx - a, cy, cx + a, cy}, w, fg);
    c.line({cx, cy - a, cx, cy + a}, w, fg);
}

void glyphBolt(Canvas& c, double cx, double cy, double s, uint32_t fg, uint32_t) {
    // The last three points mirror the first three through the centre, so a change to one needs
    // the same change, with signs turned, in its partner.
    c.polygon({cx + 0.1 * s, cy - 0.45 * s, cx - 0.28 * s, cy + 0.06 * s, cx - 0.02 * s, cy + 0.06 * s, cx - 0.1 * s,
               cy + 0.45 * s, cx + 0.28 * s, cy - 0.06 * s, cx + 0.02 * s, cy - 0.06 * s},
              fg);
}

void glyphQuestion(Canvas& c, double cx, double cy, double s, uint32_t fg, uint32_t) {
    c.text("?", cx, cy, 0.85 * s, fg, true);
}

void glyphSnowflake(Canvas& c, double cx, double cy, double s, uint32_t fg, uint32_t) {
    const double r = 0.4 * s, w = 0.07 * s;
    for (int i = 0; i < 3; ++i) {
        // Three full-length strokes 60 degrees apart, the first one vertical, make the six arms.
        const double a = i * M_PI / 3 + M_PI / 2;
        const double dx = std::cos(a) * r, dy = std::sin(a) * r;
        c.line({cx - dx, cy - dy, cx + dx, cy + dy}, w, fg);
        for (int end : {-1, 1})
            for (int side : {-1, 1}) {
                // Twigs leave an arm at 62% of its length.
                const double bx = cx + end * dx * 0.62, by = cy + end * dy * 0.62;
                // `a` points towards the positive end, so the other end needs half a turn to make
                // its twigs lean outwards as well. They stand 0.7 radians, about 40 degrees, to
                // either side of the arm.
                const double ba = a + (end < 0 ? M_PI : 0) + side * 0.7;
                c.line({bx, by, bx + std::cos(ba) * 0.16 * s, by + std::sin(ba) * 0.16 * s}, w, fg);
            }
    }
}

void glyphBars(Canvas& c, double cx, double cy, double s, uint32_t fg, uint32_t) {
    // The bars grow upwards from `base`, so their heights are subtracted from it: the middle one,
    // 0.68 s tall, reaches 0.34 s above the centre.
    const double base = cy + 0.34 * s, w = 0.18 * s;
    const double heights[] = {0.36, 0.68, 0.5};
    for (int i = 0; i < 3; ++i)
        c.roundRect(cx + (i - 1) * 0.26 * s - w / 2, base - heights[i] * s, w, heights[i] * s, 0.03 * s, fg);
    c.rect(cx - 0.42 * s, base, 0.84 * s, 0.06 * s, fg);
}

void glyphBag(Canvas& c, double cx, double cy, double s, uint32_t fg, uint32_t bg) {
    c.arc(cx, cy - 0.16 * s, 0.16 * s, M_PI, 2 * M_PI, 0.07 * s, fg);
    // Wider at the bottom than at the top, and begun just below the ends of the handle.
    c.polygon({cx - 0.32 * s, cy - 0.14 * s, cx + 0.32 * s, cy - 0.14 * s, cx + 0.38 * s, cy + 0.4 * s, cx - 0.38 * s,
               cy + 0.4 * s},
              fg);
    // The holes sit under the two ends of the handle, which also lie 0.16 s from the middle.
    c.disc(cx - 0.16 * s, cy - 0.02 * s, 0.04 * s, bg);
    c.disc(cx + 0.16 * s, cy - 0.02 * s, 0.04 * s, bg);
}

void glyphCalendar(Canvas& c, double cx, double cy, double s, uint32_t fg, uint32_t bg) {
    c.roundRect(cx - 0.36 * s, cy - 0.3 * s, 0.72 * s, 0.68 * s, 0.08 * s, fg);
    c.rect(cx - 0.36 * s, cy - 0.12 * s, 0.72 * s, 0.04 * s, bg);
    // The two binding rings begin 0.1 s above the page and run down into it.
    c.line({cx - 0.18 * s, cy - 0.4 * s, cx - 0.18 * s, cy - 0.22 * s}, 0.07 * s, fg);
    c.line({cx + 0.18 * s, cy - 0.4 * s, cx + 0.18 * s, cy - 0.22 * s}, 0.07 * s, fg);
    c.star(cx, cy + 0.14 * s, 0.17 * s, 0.07 * s, bg);
}

// ---- the question categories, by the word their art carries in its names

struct Category {
    const char* word;  // in "category_<word>"
    // Kept apart from `word` because two entries differ: routing-switching has icons named
    // switching-routing, and wireless has icons named WiFi.
    const char* iconWord; // in "icon_<word>_lrg" / "_sm"
    const char* label; // the category the game shows with this art
    Glyph glyph;
    // Fills the disc and is also handed to the glyph for its holes.
    uint32_t color;
};

// The art named "datacenter" is shown for category 2 (Collaboration) and the art named
// "collaboration" for category 3 (Data Center), so each picture shows the category it stands for
// on screen.
const Category kCategories[] = {
    {"all", "all", "All Categories", glyphAll, DARK_BLUE},
    {"general", "general", "General", glyphGlobe, BLUE},
    {"datacenter", "datacenter", "Collaboration", glyphPeople, GREEN},
    {"collaboration", "collaboration", "Data Center", glyphServer, STEEL},
    {"routing-switching", "switching-routing", "Routing/Switching", glyphArrows, ORANGE},
    {"security", "security", "Security", glyphLock, INDIGO},
    {"wireless", "WiFi", "Wireless", glyphWifi, TEAL},
};

// The disc fills the top of the picture; the category choice writes the name over the strip
// below it, and its rows stand two picture heights apart.
void categoryButton(Canvas& c, const Category& k) {
    // The centre is fixed, not half the height: in a picture 200 tall the disc spans 4 to 144 and
    // its shadow ends at 149, which leaves the rest for the name.
    const double cx = c.width() / 2.0, cy = 74;
    c.disc(cx, cy + 3, 72, DARK_BLUE, 0.12);
    c.disc(cx, cy, 70, k.color);
    c.ring(cx, cy, 64, 3, WHITE, 0.35);
    k.glyph(c, cx, cy, 86, WHITE, k.color);
}

void categoryIcon(Canvas& c, const Category& k, bool large, bool grey) {
    // Two pixels of margin keep the disc's smooth edge inside the picture: 300 wide gives a radius
    // of 148, 120 wide gives 58.
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width() / 2.0 - 2;
    // The grey form changes the fill only, and since the glyph receives the same value, its holes
    // turn grey too.
    const uint32_t fill = grey ? LIGHT_GRAY : k.color;
    c.disc(cx, cy, r, fill);
    // A pictogram alone: the screens that show these icons write the category's name beside
    // them at a readable size.
    if (large) c.ring(cx, cy, r - 0.09 * r, 0.035 * r, WHITE, 0.35);
    k.glyph(c, cx, cy, (large ? 1.1 : 1.25) * r, WHITE, fill);
}

// ---- achievements

struct Badge {
    // Ends in an underscore because catalog appends on or off, as in ach_friends_on.
    const char* prefix;
    const char* word;
    Glyph glyph;
    uint32_t color;
};

const Badge kBadges[] = {
    {"ach_games_won_", "WINS", glyphTrophy, ORANGE},
    {"ach_quest_row_", "STREAK", glyphChecks, GREEN},
    {"ach_play_lvl_", "LEVEL", glyphLevelUp, BLUE},
    {"ach_quest_cat_", "ALL-ROUND", glyphAll, TEAL},
    {"ach_friends_", "FRIENDS", glyphPeople, INDIGO},
    {"ach_create_gme_", "HOST", glyphPlus, DARK_BLUE},
    {"ach_challenge_", "CHALLENGE", glyphBolt, STEEL},
    {"ach_submit_quest_", "ASK", glyphQuestion, LIGHT_GREEN},
};

void badge(Canvas& c, const Badge& b, bool on) {
    // A 150 pixel badge has a radius of 72, with the white ring 6 pixels inside the edge.
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width() / 2.0 - 3;
    // A badge that is off keeps its glyph and loses its colour; the ring is fainter as well.
    const uint32_t fill = on ? b.color : PALE_GRAY;
    c.disc(cx, cy, r, fill);
    c.ring(cx, cy, r - 6, 4, WHITE, on ? 0.6 : 0.4);
    b.glyph(c, cx, cy, 1.1 * r, WHITE, fill);
}

// ---- power-ups and other tiles

void powerup(Canvas& c, int kind) {
    // All measures are shares of the width, so the 160 and 400 pixel pictures come from the same
    // code.
    const double s = c.width();
    // Indexed by `kind`, which must be 0, 1 or 2.
    const uint32_t fills[] = {BLUE, TEAL, ORANGE};
    // The shadow reaches the bottom of the picture while the tile ends 4% higher, so a dark edge
    // shows below it.
    c.roundRect(s * 0.02, s * 0.04, s * 0.96, s * 0.96, s * 0.22, DARK_BLUE, 0.18);
    c.roundRect(s * 0.02, s * 0.02, s * 0.96, s * 0.94, s * 0.22, fills[kind]);
    const double cx = s / 2, cy = s * 0.49;
    if (kind == 0)
        c.text("50/50", cx, cy, s * 0.3, WHITE, true, 0, s * 0.84);
    else if (kind == 1)
        glyphSnowflake(c, cx, cy, s * 0.72, WHITE, fills[kind]);
    else
        glyphBars(c, cx, cy, s * 0.7, WHITE, fills[kind]);
}

void discIcon(Canvas& c, uint32_t fill, Glyph glyph) {
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width() / 2.0 - 3;
    // The shadow is the same disc moved down by 4% of the radius, so it shows only along the lower
    // edge.
    c.disc(cx, cy + r * 0.04, r, DARK_BLUE, 0.15);
    c.disc(cx, cy, r, fill);
    glyph(c, cx, cy, r * 1.15, WHITE, fill);
}

void chevron(Canvas& c, bool left, uint32_t color) {
    const double w = c.width(), h = c.height();
    // `x0` is the open side and `x1` the tip. For the left one in an 80 pixel picture, they are
    // 57.6 and 22.4.
    const double x0 = left ? w * 0.72 : w * 0.28, x1 = left ? w * 0.28 : w * 0.72;
    c.line({x0, h * 0.12, x1, h * 0.5, x0, h * 0.88}, w * 0.18, color);
}

void backArrow(Canvas& c, uint32_t color, bool shadow) {
    // The coordinates are fixed for an 80 by 80 picture. The offset lets one shape serve as both
    // shadow and arrow.
    auto draw = [&](double dx, double dy, uint32_t col, double a) {
        c.line({62 + dx, 40 + dy, 18 + dx, 40 + dy}, 10, col, a);
        c.line({38 + dx, 20 + dy, 18 + dx, 40 + dy, 38 + dx, 60 + dy}, 10, col, a);
    };
    // Drawn first so that the arrow covers all but its lower edge.
    if (shadow) draw(0, 2.5, DARK_BLUE, 0.35);
    draw(0, 0, color, 1);
}

void modeArt(Canvas& c, int people, const char* word) {
    const double cx = c.width() / 2.0;
    // One person, two facing off, and any other number gives the group of three.
    if (people == 1) {
        c.person(cx, 62, 96, WHITE);
    } else if (people == 2) {
        c.person(cx - 44, 64, 82, WHITE);
        c.person(cx + 44, 64, 82, WHITE);
        c.text("vs", cx, 82, 26, WHITE, true);
    } else {
        // The outer two are fainter and come first, so the middle person stands in front of them.
        c.person(cx - 50, 56, 66, WHITE, 0.75);
        c.person(cx + 50, 56, 66, WHITE, 0.75);
        c.person(cx, 66, 86, WHITE);
    }
    // The word has its own line below the people and shrinks to leave 5 pixels at either side.
    c.text(word, cx, 142, 34, WHITE, true, 0, c.width() - 10);
}

void starburst(Canvas& c) {
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width() / 2.0 - 2;
    cairo_t* cr = c.cr();
    cairo_pattern_t* fade = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    // Strong yellow in the middle, fading to nothing at the rim, so the rays have no visible ends.
    cairo_pattern_add_color_stop_rgba(fade, 0, 1, 0.93, 0.35, 0.85);
    cairo_pattern_add_color_stop_rgba(fade, 1, 0.97, 0.9, 0.11, 0);
    const int rays = 16;
    cairo_new_path(cr);
    for (int i = 0; i < rays; ++i) {
        // Rays are 22.5 degrees apart and about 12.4 wide, a little wider than the gaps between
        // them.
        const double a = i * 2 * M_PI / rays, half = M_PI / rays * 0.55;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * std::cos(a - half), cy + r * std::sin(a - half));
        cairo_line_to(cr, cx + r * std::cos(a + half), cy + r * std::sin(a + half));
        cairo_close_path(cr);
    }
    cairo_set_source(cr, fade);
    // The rays form one path and are filled together, so the fade runs across them as a single
    // picture.
    cairo_fill(cr);
    // The context holds its own reference to the pattern; this gives back the one from its
    // creation.
    cairo_pattern_destroy(fade);
}

void ringShadow(Canvas& c) {
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    cairo_t* cr = c.cr();
    // The fade runs only between radius 196 and 219. Inside it the first stop, which is
    // transparent, carries on, so the middle stays clear.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy + 4, 196, cx, cy + 4, 219);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.1, 0.15, 0.25, 0.0);
    // The darkest point is at 196 + 0.15 * 23, about 199.5, close under the white ring.
    cairo_pattern_add_color_stop_rgba(p, 0.15, 0.1, 0.15, 0.25, 0.32);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.1, 0.15, 0.25, 0.0);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + 4, 219, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The ring's radius of 201 is half the 402 pixels of profile_large.
    c.ring(cx, cy, 201, 3, WHITE, 0.9);
}

void verticalFade(Canvas& c, double alpha) {
    cairo_t* cr = c.cr();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, c.height());
    // Black at the given strength along the top edge, fading to clear at the bottom.
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, c.width(), c.height());
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void periodTag(Canvas& c, const char* word) {
    // A radius of half the inner height makes a pill: 70 tall gives 64 inside and a radius of 32.
    // The line is 4 wide and 3 from the edge, so one pixel stays free around it.
    c.roundRectLine(3, 3, c.width() - 6, c.height() - 6, (c.height() - 6) / 2.0, 4, WHITE);
    c.text(word, c.width() / 2.0, c.height() / 2.0, 30, WHITE, true, 0, c.width() - 30);
}

void tutorialBar(Canvas& c, int step, const char* word, Glyph glyph) {
    c.roundRect(2, 2, c.width() - 4, c.height() - 4, 34, WHITE, 0.14);
    c.roundRectLine(2, 2, c.width() - 4, c.height() - 4, 34, 4, WHITE);
    c.disc(72, c.height() / 2.0, 46, WHITE);
    c.text(std::to_string(step), 72, c.height() / 2.0, 50, BLUE, true);
    // The word starts at 145 and shrinks to end by 445. In a bar 600 wide the glyph's box starts
    // at 483, so the two cannot meet.
    c.text(word, 145, c.height() / 2.0, 58, WHITE, true, -1, 300);
    // The glyph stands on the nearly clear bar, so its holes take a fixed blue and not a colour
    // read from beneath.
    glyph(c, c.width() - 75, c.height() / 2.0, 84, WHITE, BLUE);
}

void submitQuestionArt(Canvas& c) {
    c.roundRect(40, 24, 1000, 520, 44, DARK_BLUE, 0.12);
    c.roundRect(40, 16, 1000, 520, 44, ICY_BLUE);
    c.roundRect(90, 56, 900, 136, 34, WHITE);
    c.disc(166, 124, 46, BLUE);
    c.text("?", 166, 124, 64, WHITE, true);
    c.text("Your question here", 240, 124, 46, GRAY, false, -1);
    const char* letters[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) {
        // Two columns, two rows: i = 3 gives x 560 and y 376. The right column ends at 990, level
        // with the box above.
        const double x = 90 + (i % 2) * 470, y = 226 + (i / 2) * 150;
        c.roundRect(x, y, 430, 116, 40, WHITE);
        c.disc(x + 60, y + 58, 36, i == 0 ? LIGHT_GREEN : LIGHT_GRAY);
        c.text(letters[i], x + 60, y + 58, 40, WHITE, true);
        c.roundRect(x + 118, y + 46, 250, 24, 12, PALE_GRAY);
    }
}

void logo(Canvas& c) {
    const double cx = 78, cy = 100;
    // Three half rings with radii 28, 50 and 72; the middle one is darker.
    for (int i = 0; i < 3; ++i) c.arc(cx, cy, 28 + i * 22, M_PI, 2 * M_PI, 12, i == 1 ? DARK_BLUE : BLUE);
    c.rect(cx - 80, cy + 4, 160, 10, BLUE);
    // Starts just right of the outermost ring, which ends at 156, and shrinks to stay within 510
    // of the picture's 520 pixels.
    c.text("HALVEX", 160, 75, 80, DARK_BLUE, true, -1, 350);
    c.text("networking academy", 162, 128, 26, LIGHT_GRAY, false, -1, 350);
}

void coin(Canvas& c) {
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width() / 2.0 - 2;
    c.disc(cx, cy, r, 0xE8A900);
    // The face is 3 pixels smaller and raised by 1.5, so the darker rim is 1.5 pixels wide at the
    // top and 4.5 at the bottom.
    c.disc(cx, cy - 1.5, r - 3, GOLD);
    c.ring(cx, cy - 1.5, r * 0.74, 3, 0xE8A900);
    c.star(cx, cy - 1.5, r * 0.48, r * 0.2, WHITE);
}

void profileDefault(Canvas& c) {
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width() / 2.0 - 1;
    c.disc(cx, cy, r, ICY_BLUE);
    cairo_t* cr = c.cr();
    // The clip below lasts until the matching restore; without the pair it would cut later drawing
    // too.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_clip(cr);
    // Head and shoulders, the shoulders running out under the disc's edge.
    c.person(cx, cy + 0.25 * r, 1.65 * r, WHITE);
    cairo_restore(cr);
}

// Starts from a std::string because two plain character pointers cannot be added.
std::string str(const char* a, const char* b, const char* c = "") { return std::string(a) + b + c; }

} // namespace

std::vector<Picture> catalog() {
    std::vector<Picture> p;
    // The order of the arguments differs from that of the Picture fields, where the sheet comes
    // second. Without a sheet name a picture goes to "rest".
    auto add = [&](std::string name, int w, int h, std::function<void(Canvas&)> draw, const char* sheet = "rest") {
        p.push_back({std::move(name), sheet, w, h, std::move(draw)});
    };

    // The firm's logo is on the first screen, before the rest of the art is loaded.
    add("halvex_logo", 520, 160, logo, "loading");

    for (const auto& k : kCategories) {
        add(str("category_", k.word), 300, 200, [k](Canvas& c) { categoryButton(c, k); });
        add(str("icon_", k.iconWord, "_lrg"), 300, 300, [k](Canvas& c) { categoryIcon(c, k, true, false); });
        // The entry for all categories has a button and a large icon only; the small icons below
        // are for the real categories.
        if (std::string(k.word) == "all") continue;
        // `k` is captured by value, so the function does not depend on the loop variable.
        add(str("icon_", k.iconWord, "_sm"), 120, 120, [k](Canvas& c) { categoryIcon(c, k, false, false); });
        add(str("icon_", k.iconWord, "_sm_grey"), 120, 120, [k](Canvas& c) { categoryIcon(c, k, false, true); });
    }

    // The centre lies 1.5 pixels below the middle because a star reaches further up than down:
    // here it spans 3 to about 41 of 45 pixels.
    add("ach_star_on", 45, 45, [](Canvas& c) { c.star(22.5, 24, 21, 9, GOLD); });
    add("ach_star_off", 45, 45, [](Canvas& c) { c.star(22.5, 24, 21, 9, PALE_GRAY); });
    for (const auto& b : kBadges) {
        // The two states differ only in the flag, so they have the same size and outline.
        add(str(b.prefix, "on"), 150, 150, [b](Canvas& c) { badge(c, b, true); });
        add(str(b.prefix, "off"), 150, 150, [b](Canvas& c) { badge(c, b, false); });
    }

    add("accept", 50, 50, [](Canvas& c) { c.line({10, 26, 21, 37, 41, 13}, 8, WHITE); });
    add("decline", 50, 50, [](Canvas& c) {
        c.line({13, 13, 37, 37}, 8, WHITE);
        c.line({37, 13, 13, 37}, 8, WHITE);
    });
    // The box is larger than the picture because the plus fills only about 77% of it: 56 gives 43
    // pixels.
    add("add", 50, 50, [](Canvas& c) { glyphPlus(c, 25, 25, 56, WHITE, WHITE); });

    add("back_button", 80, 80, [](Canvas& c) { backArrow(c, WHITE, true); });
    add("back_button_drk", 80, 80, [](Canvas& c) { backArrow(c, DARK_BLUE, false); });
    add("burger_icon", 90, 70, [](Canvas& c) {
        // The bars start at 4, 29 and 54 and the last ends at 66, which leaves 4 pixels above and
        // below.
        for (int i = 0; i < 3; ++i) c.roundRect(0, 4 + i * 25, 90, 12, 6, BLUE);
    });
    add("nav_menu_dwnstate", 900, 150, [](Canvas& c) { c.rect(0, 0, 900, 150, DARK_BLUE, 0.45); });
    add("search_icon", 80, 80, [](Canvas& c) {
        c.ring(33, 33, 22, 8, GRAY);
        // The handle starts under the ring's stroke, so the two join.
        c.line({50, 50, 70, 70}, 11, GRAY);
    });

    add("coin", 80, 80, coin);
    add("facebook_icon", 70, 70, [](Canvas& c) {
        c.roundRect(2, 2, 66, 66, 14, WHITE);
        c.text("f", 38, 40, 62, DARK_BLUE, true);
    });

    // The order must match the `kind` values in powerup, since the index chooses the drawing.
    const char* powerups[] = {"powerup_5050", "powerup_tme_frz", "powerup_ask_audience"};
    for (int i = 0; i < 3; ++i) {
        add(powerups[i], 160, 160, [i](Canvas& c) { powerup(c, i); });
        add(str(powerups[i], "_lrg"), 400, 400, [i](Canvas& c) { powerup(c, i); });
    }

    add("store_icon_sm", 170, 170, [](Canvas& c) { discIcon(c, ORANGE, glyphBag); });
    add("store_icon_lrg", 400, 400, [](Canvas& c) { discIcon(c, ORANGE, glyphBag); });
    add("store_left", 80, 140, [](Canvas& c) { chevron(c, true, GRAY); });
    add("store_right", 80, 140, [](Canvas& c) { chevron(c, false, GRAY); });
    add("event_icon", 170, 170, [](Canvas& c) { discIcon(c, BLUE, glyphCalendar); });

    add("profile_large", 402, 402, profileDefault);
    add("shadow_lrg", 440, 440, ringShadow);

    add("single_player_bttn_txt", 200, 170, [](Canvas& c) { modeArt(c, 1, "SINGLE"); });
    add("versus_bttn_txt", 200, 170, [](Canvas& c) { modeArt(c, 2, "VERSUS"); });
    add("multiplayer_bttn_txt", 200, 170, [](Canvas& c) { modeArt(c, 3, "GROUP"); });

    add("win_animation", 700, 700, starburst);
    add("all_time", 230, 70, [](Canvas& c) { periodTag(c, "ALL-TIME"); });
    add("weekly", 230, 70, [](Canvas& c) { periodTag(c, "WEEKLY"); });
    add("score", 50, 50, [](Canvas& c) { glyphBolt(c, 25, 25, 50, ORANGE, WHITE); });
    add("placeholder", 100, 100, [](Canvas& c) {
        // The disc is painted before the clip is set; the person after it is cut to the same
        // circle, since the shoulders would reach y 102 and the disc ends at 98.
        c.disc(50, 50, 48, PALE_GRAY);
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_arc(cr, 50, 50, 48, 0, 2 * M_PI);
        cairo_clip(cr);
        c.person(50, 62, 80, WHITE);
        cairo_restore(cr);
    });

    add("tutorial_arrow", 150, 150, [](Canvas& c) {
        c.line({128, 128, 30, 30}, 14, WHITE);
        // The head's corner lies on the shaft's end at (30, 30), so the arrow points up and to the
        // left.
        c.line({30, 88, 30, 30, 88, 30}, 14, WHITE);
    });
    struct Step {
        const char* word;
        // Null means that the glyph is picked by index in the switch below.
        Glyph glyph;
    };
    // The position in this table sets the name's number, the number drawn in the bar and the case
    // in the switch, so a moved row needs its case moved too.
    const Step steps[] = {{"Menu", nullptr},    {"Rank", nullptr},   {"Currency", nullptr},
                          {"Events", glyphCalendar}, {"Single", nullptr}, {"Versus", nullptr},
                          {"Group", glyphPeople}};
    for (int i = 0; i < 7; ++i) {
        // A copy for the function below; `steps` itself is gone by the time the picture is drawn.
        Step s = steps[i];
        add("tutorial_bar_" + std::to_string(i + 1), 600, 140, [i, s](Canvas& c) {
            Glyph g = s.glyph;
            if (!g) {
                // Rows 3 and 6 bring their own glyph and skip this, so only row 5 reaches the
                // default.
                switch (i) {
                // A lambda that captures nothing converts to a plain Glyph pointer. Its `c` and
                // `s` are its own parameters and hide the outer canvas and step.
                case 0: g = [](Canvas& c, double cx, double cy, double s, uint32_t fg, uint32_t) {
                            for (int k = -1; k <= 1; ++k)
                                c.roundRect(cx - 0.36 * s, cy + k * 0.26 * s - 0.06 * s, 0.72 * s, 0.12 * s, 0.06 * s, fg);
                        };
                    break;
                case 1: g = [](Canvas& c, double cx, double cy, double s, uint32_t fg, uint32_t) {
                            c.disc(cx, cy, 0.4 * s, fg);
                            // The star is drawn in a fixed colour on a disc in the glyph's own, so
                            // it stands out without using the last parameter.
                            c.star(cx, cy, 0.25 * s, 0.1 * s, BLUE);
                        };
                    break;
                case 2: g = [](Canvas& c, double cx, double cy, double s, uint32_t fg, uint32_t) {
                            c.disc(cx, cy, 0.4 * s, fg);
                            c.star(cx, cy, 0.24 * s, 0.1 * s, GOLD);
                        };
                    break;
                case 4: g = [](Canvas& c, double cx, double cy, double s, uint32_t fg, uint32_t) {
                            c.person(cx, cy, 0.9 * s, fg);
                        };
                    break;
                default: g = [](Canvas& c, double cx, double cy, double s, uint32_t fg, uint32_t) {
                             // Both people have the same size and strength, unlike glyphPeople,
                             // where one stands behind.
                             c.person(cx - 0.22 * s, cy, 0.75 * s, fg);
                             c.person(cx + 0.22 * s, cy, 0.75 * s, fg);
                         };
                }
            }
            tutorialBar(c, i + 1, s.word, g);
        });
    }

    // The drawing uses fixed coordinates up to x 1040 and y 544, so this size cannot shrink on its
    // own.
    add("submit_question", 1080, 560, submitQuestionArt);
    add("menu_shadow", 1200, 60, [](Canvas& c) { verticalFade(c, 0.35); });
    // These skip `add`, so they keep the sheet they were made with. Moving them saves copying
    // their names and functions.
    for (auto& s : splashArt()) p.push_back(std::move(s));
    return p;
}

} // namespace artgen
