#include "platform/display/Quad.h"
#include "platform/render/RenderContext.h"
#include <algorithm>

namespace platform::display {

Quad::Quad(double w, double h, uint32_t color) : w_(w), h_(h) { colors_.fill(color & 0xFFFFFF); }

Rectangle Quad::getBounds(const DisplayObject* target) {
    Matrix m = getTransformationMatrix(target);
    Point p[4] = {m.transform(0, 0), m.transform(w_, 0), m.transform(0, h_), m.transform(w_, h_)};
    double l = p[0].x, t = p[0].y, r = p[0].x, b = p[0].y;
    for (auto& q : p) {
        l = std::min(l, q.x); t = std::min(t, q.y);
        r = std::max(r, q.x); b = std::max(b, q.y);
    }
    return {l, t, r - l, b - t};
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
