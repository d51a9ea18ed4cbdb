/*
 * Sizes a quad from its texture and draws it with the quad's own colours and alphas; without a
 * texture, or with a disposed one, it draws nothing.
 */
#include "platform/display/Image.h"
#include "platform/render/RenderContext.h"

namespace platform::display {

// The base reads the size before tex is moved into tex_.
Image::Image(std::shared_ptr<Texture> tex)
    : Quad(tex ? tex->width() : 0, tex ? tex->height() : 0, 0xFFFFFF), tex_(std::move(tex)) {}

void Image::readjustSize() {
    if (tex_) setQuadSize(tex_->width(), tex_->height());
}

void Image::render(render::RenderContext& ctx, double parentAlpha) {
    if (!tex_ || tex_->disposed()) return;
    ctx.drawQuad(w_, h_, tex_.get(), colors_.data(), alphas_.data(), parentAlpha * alpha(), blendMode());
}

} // namespace platform::display
