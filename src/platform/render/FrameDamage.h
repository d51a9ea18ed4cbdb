#pragma once
#include "platform/render/DrawList.h"
#include <SDL.h>
#include <vector>

namespace platform::render {

// Where two frames can differ: the pixels that must be drawn again to turn the picture of one
// frame into the picture of the next. Batches that are the same in both (and triangles that are
// the same in batches that are otherwise the same) draw the same pixels, so only the boxes of
// what changed count, in both frames (where a thing was and where it is now).
struct FrameDamage {
    bool whole = false;              // simpler to draw everything
    std::vector<SDL_Rect> rects;     // otherwise these, apart from one another, within the target
    bool empty() const { return !whole && rects.empty(); }

    // The damage from `shown` to `next` on a target of w x h pixels.
    static FrameDamage between(const DrawList& shown, const DrawList& next, int w, int h);

    // Past this many rectangles close ones are merged; past this share of the target the whole
    // of it is drawn.
    static constexpr size_t kMaxRects = 6;
    static constexpr double kWholeShare = 0.6;
};

} // namespace platform::render
