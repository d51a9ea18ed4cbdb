#pragma once
#include "platform/display/Quad.h"
#include "platform/display/Texture.h"

namespace platform::display {

// A quad that shows a texture, tinted by its colour (white = untinted). Textures are shared
// between images: disposing of an image leaves its texture to the texture's owner.
class Image : public Quad {
public:
    explicit Image(std::shared_ptr<Texture> tex);
    static std::shared_ptr<Image> create(std::shared_ptr<Texture> tex) { return std::make_shared<Image>(std::move(tex)); }

    const std::shared_ptr<Texture>& texture() const { return tex_; }
    // Changing the texture keeps the size; call readjustSize to take the new texture's size.
    void setTexture(std::shared_ptr<Texture> t) { tex_ = std::move(t); }
    void readjustSize();

    void render(render::RenderContext& ctx, double parentAlpha) override;

private:
    std::shared_ptr<Texture> tex_;
};

using ImagePtr = std::shared_ptr<Image>;

} // namespace platform::display
