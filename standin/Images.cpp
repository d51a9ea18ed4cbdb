#include "standin/Images.h"
#include <cairo.h>
#include <cctype>
#include <cmath>

namespace standin {

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void setRGB(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

void centredText(cairo_t* cr, const std::string& text, double cx, double cy, double size) {
    cairo_select_font_face(cr, "Roboto", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_show_text(cr, text.c_str());
}

std::string finish(cairo_surface_t* surface) {
    std::string png;
    cairo_surface_flush(surface);
    cairo_surface_write_to_png_stream(surface, appendBytes, &png);
    cairo_surface_destroy(surface);
    return png;
}

} // namespace

std::string Images::card(int width, int height, uint32_t rgb, const std::string& label) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    setRGB(cr, rgb);
    cairo_paint(cr);
    // A lighter band across the middle, so the card is recognisable as a picture.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.15);
    cairo_rectangle(cr, 0, height * 0.3, width, height * 0.4);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    double size = std::min(height * 0.3, width * 1.6 / std::max<size_t>(label.size(), 1));
    centredText(cr, label, width / 2.0, height / 2.0, size);
    cairo_destroy(cr);
    return finish(surface);
}

std::string Images::photo(int size, uint32_t rgb, const std::string& name) {
    std::string initials;
    bool start = true;
    for (char c : name) {
        if (std::isspace(static_cast<unsigned char>(c)) || c == '_') {
            start = true;
        } else if (start && initials.size() < 2) {
            initials += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            start = false;
        } else {
            start = false;
        }
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    setRGB(cr, rgb);
    cairo_arc(cr, size / 2.0, size / 2.0, size / 2.0, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    centredText(cr, initials, size / 2.0, size / 2.0, size * 0.4);
    cairo_destroy(cr);
    return finish(surface);
}

} // namespace standin
