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

bool Quad::setNumber(const std::string& name, double v) {
    if (name == "color") { setColor(uint32_t(v)); return true; }
    return DisplayObject::setNumber(name, v);
}

std::optional<double> Quad::getNumber(const std::string& name) {
    if (name == "color") return double(color());
    return DisplayObject::getNumber(name);
}

} // namespace platform::display
