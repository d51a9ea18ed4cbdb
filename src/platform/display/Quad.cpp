/*
 * Draws a coloured rectangle without a texture and measures it by transforming its own size into
 * the target's space.
 */
#include "platform/display/Quad.h"
#include "platform/render/RenderContext.h"
#include <algorithm>

namespace platform::display {

Quad::Quad(double w, double h, uint32_t color) : w_(w), h_(h) { colors_.fill(color & 0xFFFFFF); }

Rectangle Quad::getBounds(const DisplayObject* target) {
    Matrix m = getTransformationMatrix(target);
    return m.transformRect({0, 0, w_, h_});
}

void Quad::render(render::RenderContext& ctx, double parentAlpha) {
    ctx.drawQuad(w_, h_, nullptr, colors_.data(), alphas_.data(), parentAlpha * alpha(), blendMode());
}

std::optional<core::Properties::Accessor> Quad::numberProperty(const std::string& name) {
    // The colour travels as a double, which holds each 24-bit value exactly; setting it recolours
    // all four corners.
    if (name == "color") return Accessor{[this] { return double(color()); }, [this](double v) { setColor(uint32_t(v)); }};
    return DisplayObject::numberProperty(name);
}

} // namespace platform::display
