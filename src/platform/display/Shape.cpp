/*
 * Keeps a rasterised copy of a vector drawing and shows it as a texture. Both render() and
 * texture() compare the drawing's version with the one last drawn and call redraw() when it
 * differs; render() also redraws when the resolution no longer suits.
 */
#include "platform/display/Shape.h"
#include "platform/display/Raster.h"
#include "platform/render/RenderContext.h"
#include <algorithm>
#include <cmath>

namespace platform::display {

Shape::Shape() : placement_(std::make_shared<DisplayObject>()) {}

void Shape::redraw(double scale) {
    // Recorded before the early return, so an empty drawing also counts as up to date.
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
    // At scale 2, bounds from 0 to 10.2 span pixels -1 to 22, so w is 23 and the area starts at
    // -0.5 and is 11.5 wide.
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
    double need = Raster::neededResolution(ctx);
    if (need <= 0) return;
    if (drawnVersion_ != graphics_.version() || Raster::stale(resolution_, need)) redraw(Raster::stepped(need));
    if (!texture_) return;
    Raster::draw(ctx, *placement_, area_, *texture_, parentAlpha * alpha(), blendMode());
}

void Shape::dispose() {
    texture_.reset();
    // Marks the drawing as not rasterised, since its texture is gone.
    drawnVersion_ = ~uint64_t(0);
    DisplayObject::dispose();
}

} // namespace platform::display
