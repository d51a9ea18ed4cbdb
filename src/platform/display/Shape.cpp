#include "platform/display/Shape.h"
#include "platform/render/RenderContext.h"
#include <algorithm>
#include <cmath>

namespace platform::display {

Shape::Shape() : placement_(std::make_shared<DisplayObject>()) {}

void Shape::redraw(double scale) {
    drawnVersion_ = graphics_.version();
    resolution_ = scale;
    texture_.reset();
    area_ = {};
    Rectangle b = graphics_.bounds();
    if (b.isEmpty()) return;
    // The drawing's bounds, rounded out to whole pixels, and one transparent pixel around them so
    // the edges stay whole however the renderer samples the outermost pixels.
    double l = std::floor(b.x * scale) - 1, t = std::floor(b.y * scale) - 1;
    double r = std::ceil(b.right() * scale) + 1, bt = std::ceil(b.bottom() * scale) + 1;
    int w = int(std::min(r - l, 8192.0)), h = int(std::min(bt - t, 8192.0));
    Matrix m;
    m.a = m.d = scale;
    m.tx = -l;
    m.ty = -t;
    texture_ = graphics_.drawToTexture(w, h, m);
    area_ = {l / scale, t / scale, w / scale, h / scale};
    ++redraws_;
}

std::shared_ptr<Texture> Shape::texture() {
    if (drawnVersion_ != graphics_.version() || resolution_ <= 0) redraw(resolution_ > 0 ? resolution_ : 1);
    return texture_;
}

Rectangle Shape::getBounds(const DisplayObject* target) {
    return getTransformationMatrix(target).transformRect(graphics_.bounds());
}

void Shape::render(render::RenderContext& ctx, double parentAlpha) {
    if (graphics_.empty()) return;
    Matrix m = ctx.current2D();
    double need = std::max(std::hypot(m.a, m.b) * ctx.pixelScaleX(), std::hypot(m.c, m.d) * ctx.pixelScaleY());
    if (!std::isfinite(need) || need <= 0) return;
    need = std::clamp(need, 0.25, 8.0);
    if (drawnVersion_ != graphics_.version() || resolution_ < need - 1e-9 || resolution_ > need * 1.6)
        redraw(std::ceil(need * 4 - 1e-6) / 4);
    if (!texture_) return;
    placement_->setPosition(area_.x, area_.y);
    ctx.push(*placement_);
    uint32_t white[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    double alphas[4] = {1, 1, 1, 1};
    ctx.drawQuad(area_.width, area_.height, texture_.get(), white, alphas, parentAlpha * alpha(), blendMode());
    ctx.pop();
}

void Shape::dispose() {
    texture_.reset();
    drawnVersion_ = ~uint64_t(0);
    DisplayObject::dispose();
}

} // namespace platform::display
