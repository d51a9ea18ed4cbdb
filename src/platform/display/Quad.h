/*
 * Declares a rectangle whose size, corner colours and corner alphas are plain stored values that
 * bounds and drawing read afresh on each call, so setters need no update step.
 */
#pragma once
#include "platform/display/DisplayObject.h"
#include <array>
#include <cstdint>

namespace platform::display {

// A solid rectangle of a colour (0xRRGGBB), optionally with a colour per corner
// (top-left, top-right, bottom-left, bottom-right).
class Quad : public DisplayObject {
public:
    Quad(double w, double h, uint32_t color = 0xFFFFFF);
    static std::shared_ptr<Quad> create(double w, double h, uint32_t color = 0xFFFFFF) {
        return std::make_shared<Quad>(w, h, color);
    }

    // Reports the first corner only, which stands for the whole quad just while the corners are
    // equal.
    uint32_t color() const { return colors_[0]; }
    void setColor(uint32_t c) { colors_.fill(c & 0xFFFFFF); }
    // The mask wraps the index into 0 to 3 instead of failing: 5 reads corner 1 and -1 reads
    // corner 3.
    uint32_t vertexColor(int i) const { return colors_[size_t(i) & 3]; }
    void setVertexColor(int i, uint32_t c) { colors_[size_t(i) & 3] = c & 0xFFFFFF; }
    double vertexAlpha(int i) const { return alphas_[size_t(i) & 3]; }
    void setVertexAlpha(int i, double a) { alphas_[size_t(i) & 3] = a; }

    // Own (unscaled) size.
    double quadWidth() const { return w_; }
    double quadHeight() const { return h_; }
    void setQuadSize(double w, double h) { w_ = w; h_ = h; }

    Rectangle getBounds(const DisplayObject* target) override;
    void render(render::RenderContext& ctx, double parentAlpha) override;
    // Adds "color".
    std::optional<Accessor> numberProperty(const std::string& name) override;

protected:
    double w_, h_;
    std::array<uint32_t, 4> colors_;
    std::array<double, 4> alphas_{1, 1, 1, 1};
};

} // namespace platform::display
