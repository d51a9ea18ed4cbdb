/*
 * Chooses the pixel density for cached drawings from the current transformation and puts the
 * finished texture on screen.
 */
#include "platform/display/Raster.h"
#include "platform/render/RenderContext.h"
#include <algorithm>
#include <cmath>

namespace platform::display {

double Raster::neededResolution(const render::RenderContext& ctx) {
    Matrix m = ctx.current2D();
    // The more magnified axis decides, so neither axis gets too few pixels.
    double need = std::max(std::hypot(m.a, m.b) * ctx.pixelScaleX(), std::hypot(m.c, m.d) * ctx.pixelScaleY());
    if (!std::isfinite(need) || need <= 0) return 0;
    return std::clamp(need, 0.25, 8.0);
}

// A need of 1.1 gives 1.25; the small subtraction keeps rounding noise from lifting 1.25 to 1.5.
double Raster::stepped(double need) { return std::ceil(need * 4 - 1e-6) / 4; }

void Raster::draw(render::RenderContext& ctx, DisplayObject& placement, const Rectangle& area, const Texture& texture,
                  double alpha, BlendMode blend) {
    placement.setPosition(area.x, area.y);
    ctx.push(placement);
    const uint32_t white[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    const double alphas[4] = {1, 1, 1, 1};
    ctx.drawQuad(area.width, area.height, &texture, white, alphas, alpha, blend);
    ctx.pop();
}

} // namespace platform::display
