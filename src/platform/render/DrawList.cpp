#include "platform/render/DrawList.h"
#include "platform/display/Texture.h"
#include <cstring>

namespace platform::render {

void DrawList::clear() {
    background_ = 0;
    batches_.clear();
}

namespace {
bool sameVertices(const std::vector<SDL_Vertex>& a, const std::vector<SDL_Vertex>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(SDL_Vertex)) == 0);
}

bool sameClip(const DrawList::Batch& a, const DrawList::Batch& b) {
    if (a.clipped != b.clipped) return false;
    return !a.clipped || (a.clip.x == b.clip.x && a.clip.y == b.clip.y && a.clip.w == b.clip.w && a.clip.h == b.clip.h);
}
} // namespace

bool DrawList::sameAs(const DrawList& other) const {
    if (background_ != other.background_ || batches_.size() != other.batches_.size()) return false;
    for (size_t i = 0; i < batches_.size(); ++i) {
        const Batch& a = batches_[i];
        const Batch& b = other.batches_[i];
        if (a.texture != b.texture || a.data != b.data || a.generation != b.generation || a.blend != b.blend ||
            !sameClip(a, b) || a.indices != b.indices || !sameVertices(a.vertices, b.vertices))
            return false;
    }
    return true;
}

int DrawList::replay(SDL_Renderer* r, bool clear) const {
    SDL_RenderSetClipRect(r, nullptr);
    if (clear) {
        SDL_SetRenderDrawColor(r, (background_ >> 16) & 0xFF, (background_ >> 8) & 0xFF, background_ & 0xFF, 255);
        SDL_RenderClear(r);
    }
    int calls = 0;
    for (const Batch& b : batches_) {
        SDL_RenderSetClipRect(r, b.clipped ? &b.clip : nullptr);
        if (b.texture) SDL_SetTextureBlendMode(b.texture, b.blend);
        else SDL_SetRenderDrawBlendMode(r, b.blend);
        SDL_RenderGeometry(r, b.texture, b.vertices.data(), int(b.vertices.size()), b.indices.data(),
                           int(b.indices.size()));
        ++calls;
    }
    SDL_RenderSetClipRect(r, nullptr);
    return calls;
}

} // namespace platform::render
