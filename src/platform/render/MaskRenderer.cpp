/*
 * Turns an object's mask into triangles in the object's space and picks one of three ways to draw
 * through them: a clip rectangle, the object's own texture on the triangles, or a kept layer. The
 * mask tree is walked first, and what it holds decides the route. Layers live in a map keyed by
 * object address, with a counter beside it, and both last across frames until reset. Pushes and
 * pops on the render context stay balanced on the early returns too, because the caller goes on
 * using the same context.
 */
#include "platform/render/MaskRenderer.h"
#include "platform/display/Canvas.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderTexture.h"
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>
#include <unordered_map>

namespace platform::render {

using namespace platform::display;

namespace {

// Each corner is transformed by itself, so a rotated rectangle stays rotated here. The two
// triangles share the diagonal from a to d.
void addRect(const Rectangle& r, const Matrix& m, std::vector<Point>& out) {
    Point a = m.transform(r.x, r.y), b = m.transform(r.right(), r.y);
    Point c = m.transform(r.x, r.bottom()), d = m.transform(r.right(), r.bottom());
    out.insert(out.end(), {a, b, d, a, d, c});
}

// Walks the mask tree and appends triangles. The flag is set but not cleared here, so a single
// Canvas at any depth makes the whole mask count as a polygon.
void collect(DisplayObject& o, const Matrix& toObject, std::vector<Point>& out, bool& polygon) {
    if (auto* canvas = dynamic_cast<Canvas*>(&o)) {
        polygon = true;
        for (const Point& p : canvas->triangles()) out.push_back(toObject.transform(p.x, p.y));
        return;
    }
    if (auto* quad = dynamic_cast<Quad*>(&o)) {
        addRect({0, 0, quad->quadWidth(), quad->quadHeight()}, toObject, out);
        return;
    }
    if (auto* box = dynamic_cast<DisplayObjectContainer*>(&o); box && box->numChildren() > 0) {
        // The child's own matrix applies first and the path up to the masked object after it; the
        // other order would misplace nested children.
        for (const auto& c : box->children()) collect(*c, c->transformationMatrix().then(toObject), out, polygon);
        return;
    }
    // Other objects, and containers without children, count by their bounds in their own space,
    // which is why toObject still has to be applied.
    Rectangle b = o.getBounds(&o);
    if (!b.isEmpty()) addRect(b, toObject, out);
}

// Triangles cut to a rectangle, as triangles again.
std::vector<Point> clipTriangles(const std::vector<Point>& tris, const Rectangle& rect) {
    std::vector<Point> out;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Point& a = tris[i];
        const Point& b = tris[i + 1];
        const Point& c = tris[i + 2];
        bool inside = true;
        // A triangle that lies wholly inside, edges included, is passed on unchanged and skips the
        // four clipping passes.
        for (const Point* p : {&a, &b, &c})
            if (p->x < rect.x || p->y < rect.y || p->x > rect.right() || p->y > rect.bottom()) inside = false;
        if (inside) {
            out.insert(out.end(), {a, b, c});
            continue;
        }
        auto poly = MaskRenderer::clipToRect({a, b, c}, rect);
        // A triangle cut by a rectangle stays convex, so a fan from its first corner covers it:
        // five corners give 0-1-2, 0-2-3 and 0-3-4. An empty result adds nothing.
        for (size_t k = 1; k + 1 < poly.size(); ++k) out.insert(out.end(), {poly[0], poly[k], poly[k + 1]});
    }
    return out;
}

// The picture of a container drawn through a polygon mask, kept until what the container draws
// changes: the container is recorded into a draw list each frame (cheap), and only a list that
// differs from the kept one is drawn into the layer (a render target and a read-back).
struct Layer {
    // Weak, so that the cache does not keep the object alive, and so that a reused address can be
    // told from the object the layer was made for.
    std::weak_ptr<DisplayObject> owner;
    // The target pixels the texture stands for; a layer is reused only for exactly this rectangle.
    SDL_Rect cut{0, 0, 0, 0};
    DrawList content;
    std::unique_ptr<RenderTexture> texture;
};

std::unordered_map<const DisplayObject*, Layer>& layers() {
    static std::unordered_map<const DisplayObject*, Layer> m;
    return m;
}

size_t& layerDrawCount() {
    static size_t n = 0;
    return n;
}


// Returns the texture holding the object's picture over cut, or null when it could not be drawn.
// The pointer leads into the cache, so use it before the layer can be redrawn or dropped.
const std::shared_ptr<Texture>* cachedLayer(RenderContext& ctx, DisplayObject& object, double parentAlpha,
                                            const SDL_Rect& cut) {
    DrawList content;
    {
        // The offset makes recorded positions relative to the layer's corner: with cut.x at 100, a
        // point at pixel 130 is recorded at 30. The context starts from the outer one's current
        // frame, so the object must still be pushed.
        RenderContext rec(ctx, cut.x, cut.y);
        rec.recordInto(&content);
        rec.push(object);
        object.render(rec, parentAlpha);
        rec.pop();
        rec.flush();
    }
    // The recording context clears the renderer's clip rectangle when it is made and again when it
    // ends, so the outer clip has to be set again here.
    ctx.reapplyClip();
    auto& all = layers();
    auto it = all.find(&object);
    if (it != all.end() && it->second.owner.expired()) {
        all.erase(it); // another object that lives at the same address now
        it = all.end();
    }
    // The sweep runs only when a new layer is needed, so frames that find their layer do not pay
    // for it.
    if (it == all.end()) {
        // Forget the layers of objects that are gone.
        for (auto i = all.begin(); i != all.end();) i = i->second.owner.expired() ? all.erase(i) : std::next(i);
        Layer fresh;
        fresh.owner = object.weak_from_this();
        it = all.emplace(&object, std::move(fresh)).first;
    }
    Layer& layer = it->second;
    const bool sameArea = layer.cut.x == cut.x && layer.cut.y == cut.y && layer.cut.w == cut.w && layer.cut.h == cut.h;
    if (layer.texture && sameArea && content.sameAs(layer.content)) return &layer.texture->texture();
    // A texture of the right size is drawn over again, so a mask that only moves does not allocate
    // a new one.
    if (!layer.texture || layer.texture->width() != cut.w || layer.texture->height() != cut.h)
        layer.texture = std::make_unique<RenderTexture>(cut.w, cut.h);
    ++layerDrawCount();
    // A failed draw drops the entry, so a half-made picture cannot match on a later frame.
    if (!layer.texture->drawList(ctx, content)) {
        all.erase(it);
        return nullptr;
    }
    // Stored only after the draw succeeded, so the kept list always describes what the texture
    // shows.
    layer.cut = cut;
    layer.content = std::move(content);
    return &layer.texture->texture();
}

// Blends along the top edge (a to b) and the bottom edge (c to d), then between them. Corners 0,
// 100, 100 and 200 at fx = fy = 0.5 give 50 and 150, then 100. Clamping comes before the cast,
// which would otherwise wrap.
Uint8 mix(double a, double b, double c, double d, double fx, double fy) {
    double top = a + (b - a) * fx, bottom = c + (d - c) * fx;
    return Uint8(std::clamp(std::lround(top + (bottom - top) * fy), 0L, 255L));
}

// A quad or an image drawn as the mask's triangles.
void drawQuadThrough(RenderContext& ctx, Quad& quad, const std::vector<Point>& tris, double parentAlpha) {
    double w = quad.quadWidth(), h = quad.quadHeight();
    if (w <= 0 || h <= 0) return;
    const Texture* tex = nullptr;
    double u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    Rectangle area{0, 0, w, h};
    if (auto* image = dynamic_cast<Image*>(&quad)) {
        tex = image->texture().get();
        if (!tex || tex->disposed()) return;
        const auto& data = tex->data();
        if (data->width() == 0 || data->height() == 0) return;
        const Rectangle& rg = tex->region();
        // Texture coordinates are fractions of the whole texture data: a region at x 64, 32 wide,
        // in data 256 wide runs from 0.25 to 0.375.
        u0 = rg.x / data->width();
        v0 = rg.y / data->height();
        u1 = (rg.x + rg.width) / data->width();
        v1 = (rg.y + rg.height) / data->height();
        if (const Rectangle* fr = tex->frame()) {
            // A trimmed texture covers only its region of the frame.
            double kx = fr->width != 0 ? w / fr->width : 1, ky = fr->height != 0 ? h / fr->height : 1;
            // With w 200, frame x -10, frame width 100 and region width 80, kx is 2 and the area
            // runs from 20 to 180.
            area = {-fr->x * kx, -fr->y * ky, rg.width * kx, rg.height * ky};
        }
    }
    if (area.width <= 0 || area.height <= 0) return;
    // Cutting to the area keeps tx and ty between 0 and 1, so no texels outside the region are
    // addressed.
    std::vector<Point> cut = clipTriangles(tris, area);
    if (cut.empty()) return;
    std::vector<RenderContext::Vertex> verts;
    verts.reserve(cut.size());
    for (const Point& p : cut) {
        RenderContext::Vertex v;
        v.x = p.x;
        v.y = p.y;
        // Measured across the textured area, while the colour fractions below are measured across
        // the whole quad; the two differ for a trimmed texture.
        double tx = (p.x - area.x) / area.width, ty = (p.y - area.y) / area.height;
        v.u = u0 + (u1 - u0) * tx;
        v.v = v0 + (v1 - v0) * ty;
        // Corner colours and alphas blend across the quad as they do when it is drawn whole.
        double fx = std::clamp(p.x / w, 0.0, 1.0), fy = std::clamp(p.y / h, 0.0, 1.0);
        uint32_t c[4] = {quad.vertexColor(0), quad.vertexColor(1), quad.vertexColor(2), quad.vertexColor(3)};
        // Channels are blended one at a time, as blending the packed number would carry from one
        // channel into the next.
        auto ch = [&](int shift) {
            return uint32_t(mix((c[0] >> shift) & 0xFF, (c[1] >> shift) & 0xFF, (c[2] >> shift) & 0xFF,
                                (c[3] >> shift) & 0xFF, fx, fy));
        };
        v.color = (ch(16) << 16) | (ch(8) << 8) | ch(0);
        double ta = quad.vertexAlpha(0) + (quad.vertexAlpha(1) - quad.vertexAlpha(0)) * fx;
        double ba = quad.vertexAlpha(2) + (quad.vertexAlpha(3) - quad.vertexAlpha(2)) * fx;
        v.alpha = ta + (ba - ta) * fy;
        verts.push_back(v);
    }
    ctx.drawTriangles(verts, tex, parentAlpha * quad.alpha(), quad.blendMode());
}

} // namespace

size_t MaskRenderer::layerDraws() { return layerDrawCount(); }

// The polygon must be convex. Empty input, or a result with fewer than three corners, gives an
// empty list.
std::vector<Point> MaskRenderer::clipToRect(const std::vector<Point>& polygon, const Rectangle& rect) {
    std::vector<Point> poly = polygon, next;
    // One pass per edge: keep what lies on the inner side, add the crossing points.
    for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
        auto inside = [&](const Point& p) {
            switch (edge) {
            case 0: return p.x >= rect.x;
            case 1: return p.x <= rect.right();
            case 2: return p.y >= rect.y;
            default: return p.y <= rect.bottom();
            }
        };
        auto cross = [&](const Point& a, const Point& b) {
            double t;
            switch (edge) {
            case 0: t = (rect.x - a.x) / (b.x - a.x); break;
            case 1: t = (rect.right() - a.x) / (b.x - a.x); break;
            case 2: t = (rect.y - a.y) / (b.y - a.y); break;
            default: t = (rect.bottom() - a.y) / (b.y - a.y); break;
            }
            // Called only when a and b lie on opposite sides of the edge, so the divisor is not
            // zero. For a left edge at 0, a.x = -10 and b.x = 30 give t = 0.25.
            Point p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            // Exactly on the edge, whatever the rounding.
            if (edge == 0) p.x = rect.x;
            else if (edge == 1) p.x = rect.right();
            else if (edge == 2) p.y = rect.y;
            else p.y = rect.bottom();
            return p;
        };
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const Point& a = poly[i];
            const Point& b = poly[(i + 1) % poly.size()];
            bool ia = inside(a), ib = inside(b);
            // The kept corner goes in before the crossing, which preserves the order around the
            // outline. A triangle with one corner outside an edge leaves this pass with four
            // corners.
            if (ia) next.push_back(a);
            if (ia != ib) next.push_back(cross(a, b));
        }
        poly.swap(next);
    }
    if (poly.size() < 3) poly.clear();
    return poly;
}

// Appends to out without clearing it, but does reset polygon. An object without a mask adds
// nothing.
void MaskRenderer::maskTriangles(DisplayObject& object, std::vector<Point>& out, bool& polygon) {
    polygon = false;
    const auto& mask = object.mask();
    if (!mask) return;
    Matrix toObject = mask->parent() ? mask->getTransformationMatrix(&object) : mask->transformationMatrix();
    collect(*mask, toObject, out, polygon);
}

void MaskRenderer::draw(RenderContext& ctx, DisplayObject& object, double parentAlpha) {
    std::vector<Point> tris;
    bool polygon = false;
    maskTriangles(object, tris, polygon);
    if (tris.empty()) return; // a mask with no area shows nothing

    if (!polygon) {
        double l = std::numeric_limits<double>::max(), t = l, r = -l, b = -l;
        for (const Point& p : tris) {
            l = std::min(l, p.x); r = std::max(r, p.x);
            t = std::min(t, p.y); b = std::max(b, p.y);
        }
        ctx.push(object);
        // The clip is given in the object's space and pushClip converts it with the current frame,
        // so the object must be pushed first.
        ctx.pushClip({l, t, r - l, b - t});
        object.render(ctx, parentAlpha);
        ctx.popClip();
        ctx.pop();
        return;
    }

    // Compares the exact type, because a subclass may render more than its quad; such objects take
    // the layer route below.
    const std::type_info& type = typeid(object);
    if (type == typeid(Quad) || type == typeid(Image)) {
        ctx.push(object);
        drawQuadThrough(ctx, static_cast<Quad&>(object), tris, parentAlpha);
        ctx.pop();
        return;
    }

    // Anything else is drawn into a texture first, over the part of the target the mask covers.
    std::vector<Point> px;
    px.reserve(tris.size());
    ctx.push(object);
    for (const Point& p : tris) {
        SDL_FPoint q;
        // One corner that cannot be placed on the target gives up the whole draw, after undoing
        // the push.
        if (!ctx.toPixels(p.x, p.y, q)) {
            ctx.pop();
            return;
        }
        px.push_back({q.x, q.y});
    }
    // Popped before the layer is made, because cachedLayer pushes the object itself and its
    // transformation would otherwise apply twice.
    ctx.pop();
    double l = std::numeric_limits<double>::max(), t = l, r = -l, b = -l;
    for (const Point& p : px) {
        l = std::min(l, p.x); r = std::max(r, p.x);
        t = std::min(t, p.y); b = std::max(b, p.y);
    }
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(ctx.renderer(), &outW, &outH);
    // Rounded outwards so that partly covered pixels are included: 10.3 to 20.2 becomes x 10 and
    // width 11.
    SDL_Rect area{int(std::floor(l)), int(std::floor(t)), 0, 0};
    area.w = int(std::ceil(r)) - area.x;
    area.h = int(std::ceil(b)) - area.y;
    SDL_Rect bounds{0, 0, outW, outH}, cut;
    if (!SDL_IntersectRect(&area, &bounds, &cut)) return;
    // The layer shrinks to the active clip as well, so pixels that could not show are not drawn
    // into it.
    if (const SDL_Rect* clip = ctx.clipRect()) {
        SDL_Rect c2;
        if (!SDL_IntersectRect(&cut, clip, &c2)) return;
        cut = c2;
    }
    const std::shared_ptr<Texture>* layer = cachedLayer(ctx, object, parentAlpha, cut);
    if (!layer) return;
    Rectangle rect{double(cut.x), double(cut.y), double(cut.w), double(cut.h)};
    // Corners beyond the layer are cut off here, which keeps u and v below between 0 and 1 and the
    // picture in place.
    std::vector<Point> inside = clipTriangles(px, rect);
    std::vector<RenderContext::Vertex> verts;
    verts.reserve(inside.size());
    for (const Point& p : inside) {
        RenderContext::Vertex v;
        v.x = p.x;
        v.y = p.y;
        v.u = (p.x - rect.x) / rect.width;
        v.v = (p.y - rect.y) / rect.height;
        verts.push_back(v);
    }
    // The alpha is 1.0 because parentAlpha already went into the layer. With the object popped, an
    // Auto blend mode resolves to the parent's.
    ctx.drawPixelTriangles(verts, layer->get(), 1.0, object.blendMode());
}


void MaskRenderer::reset() {
    // Releases the kept textures, so each layer is drawn afresh when next needed.
    layers().clear();
    layerDrawCount() = 0;
}
} // namespace platform::render
