/*
 * Compares two draw lists and gives back the rectangles to draw again. Equal batches at the start
 * and end are set aside, and what remains in the middle is turned into boxes by the Collector,
 * from both the old and the new frame. The boxes are then merged until they are few and apart, and
 * their total area decides between partial and whole redrawing. The result suits
 * DrawList::replayWithin, which redraws all batches reaching into a rectangle, changed or not.
 */
#include "platform/render/FrameDamage.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform::render {

namespace {

using Batch = DrawList::Batch;

bool sameVertex(const SDL_Vertex& a, const SDL_Vertex& b) { return std::memcmp(&a, &b, sizeof(SDL_Vertex)) == 0; }

// Everything but the corners: a batch with these the same draws the same triangles where its
// corners are the same.
bool sameKind(const Batch& a, const Batch& b) {
    return a.texture == b.texture && a.data == b.data && a.generation == b.generation && a.blend == b.blend &&
           DrawList::sameClip(a, b) && a.indices == b.indices && a.vertices.size() == b.vertices.size();
}

bool sameBatch(const Batch& a, const Batch& b) {
    return sameKind(a, b) &&
           (a.vertices.empty() || std::memcmp(a.vertices.data(), b.vertices.data(),
                                              a.vertices.size() * sizeof(SDL_Vertex)) == 0);
}

struct Collector {
    int w, h;
    std::vector<SDL_Rect> rects;

    // The pixels that the corners given by `idx` (within `b`) may touch.
    template <class Indices> void add(const Batch& b, const Indices& idx) {
        // The box starts inside out, so the first finite corner sets all four sides.
        float l = std::numeric_limits<float>::max(), t = l, r = -l, bo = -l;
        bool any = false;
        for (int i : idx) {
            if (i < 0 || size_t(i) >= b.vertices.size()) continue;
            const SDL_FPoint& p = b.vertices[size_t(i)].position;
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                // A corner that is not finite could stretch the triangle anywhere, so the box
                // grows past any target and is cut to it below.
                l = t = -1e9f;
                r = bo = 1e9f;
                any = true;
                continue;
            }
            l = std::min(l, p.x);
            t = std::min(t, p.y);
            r = std::max(r, p.x);
            bo = std::max(bo, p.y);
            any = true;
        }
        if (!any) return;
        // A pixel is drawn when its centre is inside; one more pixel around allows for rounding.
        const double L = std::max(double(std::floor(l)) - 1, 0.0), T = std::max(double(std::floor(t)) - 1, 0.0);
        const double R = std::min(double(std::ceil(r)) + 1, double(w)), B = std::min(double(std::ceil(bo)) + 1, double(h));
        // Drops what lies off the target. On a target 100 wide, corners from x = 120 to 130 give L
        // = 119 and R = 100, so nothing is added.
        if (R <= L || B <= T) return;
        SDL_Rect box{int(L), int(T), int(R - L), int(B - T)};
        if (b.clipped) {
            SDL_Rect cut;
            if (!SDL_IntersectRect(&box, &b.clip, &cut)) return;
            box = cut;
        }
        rects.push_back(box);
    }

    void addBatch(const Batch& b) { add(b, b.indices); }

    // The triangles that differ between two batches of the same kind, in both.
    void addChangedTriangles(const Batch& a, const Batch& b) {
        // Indices are taken in threes; one or two left over at the end form no triangle.
        for (size_t k = 0; k + 2 < a.indices.size(); k += 3) {
            bool same = true;
            for (size_t j = k; j < k + 3 && same; ++j) {
                const int i = a.indices[j];
                if (i < 0 || size_t(i) >= a.vertices.size()) continue;
                // One index serves both batches, since the same kind means equal index lists and
                // equal vertex counts.
                same = sameVertex(a.vertices[size_t(i)], b.vertices[size_t(i)]);
            }
            if (same) continue;
            const int tri[3] = {a.indices[k], a.indices[k + 1], a.indices[k + 2]};
            // The old place must be repainted with what was behind it, and the new place with the
            // triangle itself.
            add(a, tri);
            add(b, tri);
        }
    }
};

// Widened before multiplying, so a large rectangle can't overflow int.
int64_t area(const SDL_Rect& r) { return int64_t(r.w) * r.h; }

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// Merges rectangles that overlap (their union then costs nothing more to draw than both), then
// the pair whose union adds the least until few are left.
void merge(std::vector<SDL_Rect>& rects) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size() && !merged; ++j) {
                SDL_Rect u = unite(rects[i], rects[j]);
                // The area test also joins neighbours that only touch: two 10 x 10 squares side by
                // side have a union of 200, no more than their sum. Each merge restarts the scan,
                // because the grown rectangle may now meet one already passed.
                if (SDL_HasIntersection(&rects[i], &rects[j]) || area(u) <= area(rects[i]) + area(rects[j])) {
                    rects[i] = u;
                    rects.erase(rects.begin() + long(j));
                    merged = true;
                }
            }
    }
    while (rects.size() > FrameDamage::kMaxRects) {
        size_t bi = 0, bj = 1;
        int64_t best = std::numeric_limits<int64_t>::max();
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                // The pixels the union would cover beyond the two rectangles, which is the extra
                // drawing that joining them costs.
                const int64_t extra = area(unite(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
                if (extra < best) {
                    best = extra;
                    bi = i;
                    bj = j;
                }
            }
        rects[bi] = unite(rects[bi], rects[bj]);
        rects.erase(rects.begin() + long(bj));
        // The recursion ends because each union removes a rectangle from the list.
        merge(rects); // the union may now overlap others
    }
}

} // namespace

FrameDamage FrameDamage::between(const DrawList& shown, const DrawList& next, int w, int h) {
    FrameDamage out;
    if (w <= 0 || h <= 0) return out;
    if (shown.background() != next.background()) {
        // A new background can show through anywhere, so no box could bound the change.
        out.whole = true;
        return out;
    }
    const auto& a = shown.batches();
    const auto& b = next.batches();
    const size_t n = std::min(a.size(), b.size());
    size_t p = 0;
    while (p < n && sameBatch(a[p], b[p])) ++p;
    // Limited to n - p so that no batch counts in both the start and the end. With A, A shown and
    // A, A, A next, p is 2 and s stays 0, leaving one added batch.
    size_t s = 0;
    while (s < n - p && sameBatch(a[a.size() - 1 - s], b[b.size() - 1 - s])) ++s;
    Collector c{w, h, {}};
    const size_t ma = a.size() - p - s, mb = b.size() - p - s;
    // Equal counts let the batches be paired by position, so a moved sprite costs just its changed
    // triangles.
    if (ma == mb) {
        for (size_t k = p; k < p + ma; ++k) {
            if (sameBatch(a[k], b[k])) continue;
            if (sameKind(a[k], b[k])) {
                c.addChangedTriangles(a[k], b[k]);
            } else {
                // A different texture, generation, blend, clip or shape can alter every pixel of
                // the batch, so both boxes count in full.
                c.addBatch(a[k]);
                c.addBatch(b[k]);
            }
        }
    } else {
        // With unequal counts there is no sure pairing, so everything between the equal ends is
        // damaged. From A, B, C to A, X, B, C the equal ends take A and B, C, and X alone is left.
        for (size_t k = p; k < p + ma; ++k) c.addBatch(a[k]);
        for (size_t k = p; k < p + mb; ++k) c.addBatch(b[k]);
    }
    merge(c.rects);
    int64_t total = 0;
    for (const SDL_Rect& r : c.rects) total += area(r);
    // The merged rectangles don't overlap, so their sum is the true area covered. On 100 x 100
    // pixels, more than 6000 means drawing the whole frame, and rects is left empty.
    if (double(total) > kWholeShare * double(w) * double(h)) {
        out.whole = true;
        return out;
    }
    out.rects = std::move(c.rects);
    return out;
}

} // namespace platform::render
