/*
 * Holds one frame's batches in drawing order and plays them back through SDL, whole or inside
 * given rectangles. Comparison and replay both go by that order, since later batches paint over
 * earlier ones. A partial replay first works out which pixels each batch may touch, then skips the
 * batches that miss a rectangle.
 */
#include "platform/render/DrawList.h"
#include "platform/display/Texture.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform::render {

void DrawList::clear() {
    background_ = 0;
    batches_.clear();
}

namespace {
// Compares bytes, not float values: 0.0 and -0.0 count as different, which at worst costs a
// redraw. The empty test keeps a null data pointer away from memcmp.
bool sameVertices(const std::vector<SDL_Vertex>& a, const std::vector<SDL_Vertex>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(SDL_Vertex)) == 0);
}


// The pixels a batch may touch: the box of its corners, one pixel wider, within its clip.
bool reach(const DrawList::Batch& b, SDL_Rect& out) {
    if (b.vertices.empty()) return false;
    float l = b.vertices[0].position.x, t = b.vertices[0].position.y, r = l, bo = t;
    for (const SDL_Vertex& v : b.vertices) {
        l = std::min(l, v.position.x);
        t = std::min(t, v.position.y);
        r = std::max(r, v.position.x);
        bo = std::max(bo, v.position.y);
    }
    if (!(std::isfinite(l) && std::isfinite(t) && std::isfinite(r) && std::isfinite(bo))) {
        // A box with a side that is not finite is taken as practically unbounded. Quarter and half
        // of the int range keep x + w from overflowing: the right edge comes to 536870911.
        out = {INT32_MIN / 4, INT32_MIN / 4, INT32_MAX / 2, INT32_MAX / 2};
    } else {
        const double L = std::max(std::floor(double(l)) - 1, -1e8), T = std::max(std::floor(double(t)) - 1, -1e8);
        // Corners from x = 10.2 to 20.7 give L = 9 and R = 22, so a width of 13.
        const double R = std::min(std::ceil(double(r)) + 1, 1e8), B = std::min(std::ceil(double(bo)) + 1, 1e8);
        out = {int(L), int(T), int(R - L), int(B - T)};
    }
    if (b.clipped) {
        SDL_Rect cut;
        if (!SDL_IntersectRect(&out, &b.clip, &cut)) return false;
        out = cut;
    }
    return true;
}
} // namespace

bool DrawList::sameClip(const Batch& a, const Batch& b) {
    if (a.clipped != b.clipped) return false;
    return !a.clipped || (a.clip.x == b.clip.x && a.clip.y == b.clip.y && a.clip.w == b.clip.w && a.clip.h == b.clip.h);
}

// Stops at the first batch that could change a pixel. With fill, fill, sprite, fill, all fills in
// the background colour, the first two go; the last stays because it covers the sprite.
void DrawList::dropHiddenFills() {
    const Uint8 r = (background_ >> 16) & 0xFF, g = (background_ >> 8) & 0xFF, bl = background_ & 0xFF;
    size_t k = 0;
    for (; k < batches_.size(); ++k) {
        const Batch& b = batches_[k];
        if (b.texture || (b.blend != SDL_BLENDMODE_NONE && b.blend != SDL_BLENDMODE_BLEND)) break;
        const bool plain = std::all_of(b.vertices.begin(), b.vertices.end(), [&](const SDL_Vertex& v) {
            return v.color.r == r && v.color.g == g && v.color.b == bl && v.color.a == 255;
        });
        if (!plain) break;
    }
    batches_.erase(batches_.begin(), batches_.begin() + long(k));
}

bool DrawList::sameAs(const DrawList& other) const {
    if (background_ != other.background_ || batches_.size() != other.batches_.size()) return false;
    for (size_t i = 0; i < batches_.size(); ++i) {
        const Batch& a = batches_[i];
        const Batch& b = other.batches_[i];
        // The same texture pointer can hold new pixels, which the generation tells apart. The
        // arrays are compared last, after the cheap fields.
        if (a.texture != b.texture || a.data != b.data || a.generation != b.generation || a.blend != b.blend ||
            !sameClip(a, b) || a.indices != b.indices || !sameVertices(a.vertices, b.vertices))
            return false;
    }
    return true;
}

void DrawList::draw(SDL_Renderer* r, const Batch& b, const SDL_Rect* clip) {
    SDL_RenderSetClipRect(r, clip);
    // Textured geometry takes its blend mode from the texture, plain geometry from the renderer.
    // Both settings persist between calls, so they are set again for each batch.
    if (b.texture) SDL_SetTextureBlendMode(b.texture, b.blend);
    else SDL_SetRenderDrawBlendMode(r, b.blend);
    SDL_RenderGeometry(r, b.texture, b.vertices.data(), int(b.vertices.size()), b.indices.data(),
                       int(b.indices.size()));
}

int DrawList::replay(SDL_Renderer* r, bool clear) const {
    SDL_RenderSetClipRect(r, nullptr);
    if (clear) {
        SDL_SetRenderDrawColor(r, (background_ >> 16) & 0xFF, (background_ >> 8) & 0xFF, background_ & 0xFF, 255);
        SDL_RenderClear(r);
    }
    int calls = 0;
    for (const Batch& b : batches_) {
        draw(r, b, b.clipped ? &b.clip : nullptr);
        ++calls;
    }
    SDL_RenderSetClipRect(r, nullptr);
    return calls;
}

int DrawList::replayWithin(SDL_Renderer* r, const std::vector<SDL_Rect>& rects) const {
    std::vector<SDL_Rect> reaches(batches_.size());
    std::vector<bool> drawn(batches_.size());
    for (size_t i = 0; i < batches_.size(); ++i) drawn[i] = reach(batches_[i], reaches[i]);
    int calls = 0;
    for (const SDL_Rect& area : rects) {
        if (area.w <= 0 || area.h <= 0) continue;
        SDL_RenderSetClipRect(r, &area);
        // Drawing an untextured batch for the previous rectangle may have left another blend mode
        // behind, so this is set again for each one; the fill must replace the old pixels.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, (background_ >> 16) & 0xFF, (background_ >> 8) & 0xFF, background_ & 0xFF, 255);
        // A fill and not SDL_RenderClear, which ignores the clip rectangle and would wipe the
        // pixels outside.
        SDL_RenderFillRect(r, &area);
        for (size_t i = 0; i < batches_.size(); ++i) {
            SDL_Rect cut;
            if (!drawn[i] || !SDL_IntersectRect(&reaches[i], &area, &cut)) continue;
            const Batch& b = batches_[i];
            // For a clipped batch, cut becomes its own clip within the area. An unclipped one
            // keeps its reach within the area: a reach of x 90 to 130 in an area of 0 to 100 is
            // drawn through 90 to 100.
            if (b.clipped && !SDL_IntersectRect(&b.clip, &area, &cut)) continue;
            draw(r, b, &cut);
            ++calls;
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
    return calls;
}

} // namespace platform::render
