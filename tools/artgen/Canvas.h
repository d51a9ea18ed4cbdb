#pragma once
#include <cairo.h>
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

// The game's calm palette, around its blue 0x049FD9.
namespace palette {
constexpr uint32_t BLUE = 0x049FD9;
constexpr uint32_t DARK_BLUE = 0x2B5592;
constexpr uint32_t ICY_BLUE = 0xC4D6ED;
constexpr uint32_t GREEN = 0x8EBD54;
constexpr uint32_t LIGHT_GREEN = 0xABC233;
constexpr uint32_t ORANGE = 0xFFA000;
constexpr uint32_t YELLOW = 0xF8E71C;
constexpr uint32_t GOLD = 0xFFCC00;
constexpr uint32_t GRAY = 0x58585B;
constexpr uint32_t LIGHT_GRAY = 0x9E9EA2;
constexpr uint32_t PALE_GRAY = 0xD6D6DA;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t RED = 0xCF2030;
constexpr uint32_t TEAL = 0x1BA39C;
constexpr uint32_t STEEL = 0x3F7CAC;
constexpr uint32_t INDIGO = 0x5B6BB5;
} // namespace palette

// One picture being drawn: a transparent Cairo image surface with a few drawing helpers in pixel
// units (y grows downwards). Text goes through Pango in the Roboto family.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return w_; }
    int height() const { return h_; }
    cairo_t* cr() { return cr_; }
    cairo_surface_t* surface() { return surface_; }

    void color(uint32_t rgb, double alpha = 1);
    // Filled shapes.
    void rect(double x, double y, double w, double h, uint32_t rgb, double alpha = 1);
    void roundRect(double x, double y, double w, double h, double radius, uint32_t rgb, double alpha = 1);
    void disc(double cx, double cy, double r, uint32_t rgb, double alpha = 1);
    void polygon(const std::vector<double>& xy, uint32_t rgb, double alpha = 1);
    // Outlines of `width` pixels.
    void ring(double cx, double cy, double r, double width, uint32_t rgb, double alpha = 1);
    void roundRectLine(double x, double y, double w, double h, double radius, double width, uint32_t rgb,
                       double alpha = 1);
    void line(const std::vector<double>& xy, double width, uint32_t rgb, double alpha = 1, bool closed = false);
    void arc(double cx, double cy, double r, double a0, double a1, double width, uint32_t rgb, double alpha = 1);
    // A five-pointed star.
    void star(double cx, double cy, double outer, double inner, uint32_t rgb, double alpha = 1);

    // Text centred on (cx, cy) (horizontally per `align`: -1 left edge at cx, 0 centred, 1 right
    // edge at cx). `size` is the font's em size in pixels. Shrinks to fit `maxWidth` when given.
    void text(const std::string& s, double cx, double cy, double size, uint32_t rgb, bool bold = true,
              int align = 0, double maxWidth = 0, double alpha = 1);

    // A person: a head and rounded shoulders, `s` pixels tall, centred on (cx, cy).
    void person(double cx, double cy, double s, uint32_t rgb, double alpha = 1);

private:
    int w_, h_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

} // namespace artgen
