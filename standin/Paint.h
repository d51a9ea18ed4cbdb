#pragma once
#include <cairo.h>
#include <cstdint>
#include <string>

namespace standin {

// A picture being drawn for the stand-in's image links: a Cairo image surface with the few
// helpers its advertisements and photos use. Text goes through Pango in the Roboto family.
class Paint {
public:
    Paint(int width, int height);
    ~Paint();
    Paint(const Paint&) = delete;
    Paint& operator=(const Paint&) = delete;

    cairo_t* cr() { return cr_; }
    int width() const { return w_; }
    int height() const { return h_; }

    void color(uint32_t rgb, double alpha = 1);
    void rect(double x, double y, double w, double h, uint32_t rgb, double alpha = 1);
    void roundRect(double x, double y, double w, double h, double r, uint32_t rgb, double alpha = 1);
    void disc(double cx, double cy, double r, uint32_t rgb, double alpha = 1);
    void line(double x0, double y0, double x1, double y1, double width, uint32_t rgb, double alpha = 1);
    // Text centred on (cx, cy), `size` pixels to the em, shrunk to fit `maxWidth`.
    void text(const std::string& s, double cx, double cy, double size, uint32_t rgb, double maxWidth,
              bool bold = true);

    // The picture as PNG bytes.
    std::string png();

    // `rgb` moved towards white (amount > 0) or black (amount < 0) by |amount| (0..1).
    static uint32_t shade(uint32_t rgb, double amount);

private:
    int w_, h_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

} // namespace standin
