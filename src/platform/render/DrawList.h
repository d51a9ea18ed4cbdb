#pragma once
#include <SDL.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::display {
class TextureData;
}

namespace platform::render {

// One frame's drawing as the renderer would receive it: batches of triangles, each with its
// texture (and the version of that texture's pixels), blend mode and clip. Two lists that are
// the same draw the same picture, so a frame that records the list of the last one shown need
// not be drawn again.
class DrawList {
public:
    struct Batch {
        std::shared_ptr<display::TextureData> data; // keeps the texture alive until replayed
        SDL_Texture* texture = nullptr;
        uint64_t generation = 0;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        bool clipped = false;
        SDL_Rect clip{0, 0, 0, 0};
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };

    // What the frame is cleared to first.
    void setBackground(uint32_t rgb) { background_ = rgb; }
    uint32_t background() const { return background_; }
    void add(Batch batch) { batches_.push_back(std::move(batch)); }
    const std::vector<Batch>& batches() const { return batches_; }
    bool empty() const { return batches_.empty(); }
    void clear();

    // Whether both draw the same: the same background and, batch by batch, the same texture
    // pixels, blend, clip, corners and indices.
    bool sameAs(const DrawList& other) const;
    // Clears the renderer's current target to the background (unless `clear` is false) and
    // draws every batch. Returns the number of draw calls made.
    int replay(SDL_Renderer* renderer, bool clear = true) const;
    // Draws the frame again inside each rectangle only (clears it to the background and draws
    // the batches that reach into it, clipped to it); the pixels outside are left as they are.
    // Inside, the pixels are those of a whole `replay`. Returns the number of draw calls made.
    int replayWithin(SDL_Renderer* renderer, const std::vector<SDL_Rect>& rects) const;
    // Leaves out the batches at the start that only paint the background colour, opaque, where
    // nothing has been drawn yet: over the clear they change no pixel.
    void dropHiddenFills();

    // Whether two batches are clipped alike.
    static bool sameClip(const Batch& a, const Batch& b);

private:
    // One batch drawn through `clip` (null: unclipped).
    static void draw(SDL_Renderer* r, const Batch& b, const SDL_Rect* clip);
    uint32_t background_ = 0;
    std::vector<Batch> batches_;
};

} // namespace platform::render
