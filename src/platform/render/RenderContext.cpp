#include "platform/render/RenderContext.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include <algorithm>
#include <cmath>

namespace platform::render {

using namespace platform::display;

namespace {
Matrix3D local3D(const DisplayObject& o) {
    return Matrix3D::translation(-o.pivotX(), -o.pivotY(), 0)
        .then(Matrix3D::scale(o.scaleX(), o.scaleY(), 1))
        .then(Matrix3D::rotationX(o.rotationX()))
        .then(Matrix3D::rotationY(o.rotationY()))
        .then(Matrix3D::rotationZ(o.rotation()))
        .then(Matrix3D::translation(o.x(), o.y(), o.z()));
}

SDL_BlendMode sdlBlend(BlendMode b) {
    switch (b) {
    case BlendMode::None: return SDL_BLENDMODE_NONE;
    case BlendMode::Add: return SDL_BLENDMODE_ADD;
    default: return SDL_BLENDMODE_BLEND;
    }
}

Uint8 channel(double v) { return Uint8(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); }

// SDL's software renderer steps across triangles in fixed point and loses precision on big ones:
// a textured triangle spanning many more texels than this comes out skewed or striped, or crashes
// it. Bigger ones are cut into pieces of at most this size first (few are that large, so it costs
// little); untextured ones are cut by their size on screen, for the same stepping. Textured pieces
// are measured in texels only: a few texels magnified are drawn exactly, and cutting them would
// make the renderer round each piece's texels apart.
constexpr double kMaxPiece = 256;
// A bound on halving, against absurd coordinates.
constexpr int kMaxCuts = 12;

// How far apart two corners are: in texels of a tw x th texture, or in pixels when untextured.
double reach(const SDL_Vertex& a, const SDL_Vertex& b, double tw, double th) {
    if (tw > 0 || th > 0)
        return std::max(std::abs(double(a.tex_coord.x) - b.tex_coord.x) * tw,
                        std::abs(double(a.tex_coord.y) - b.tex_coord.y) * th);
    return std::max(std::abs(double(a.position.x) - b.position.x), std::abs(double(a.position.y) - b.position.y));
}

SDL_Vertex midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    auto mid = [](Uint8 p, Uint8 q) { return Uint8((p + q + 1) / 2); };
    SDL_Vertex m;
    m.position = {(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2};
    m.tex_coord = {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2};
    m.color = {mid(a.color.r, b.color.r), mid(a.color.g, b.color.g), mid(a.color.b, b.color.b),
               mid(a.color.a, b.color.a)};
    return m;
}

// Adds one triangle, halved across its longest edge until every edge is small enough.
void addTriangle(std::vector<SDL_Vertex>& verts, std::vector<int>& idx, const SDL_Vertex& a, const SDL_Vertex& b,
                 const SDL_Vertex& c, double tw, double th, int cuts = 0) {
    const double ab = reach(a, b, tw, th), bc = reach(b, c, tw, th), ca = reach(c, a, tw, th);
    if (cuts < kMaxCuts && std::max({ab, bc, ca}) > kMaxPiece) {
        if (ab >= bc && ab >= ca) {
            SDL_Vertex m = midpoint(a, b);
            addTriangle(verts, idx, a, m, c, tw, th, cuts + 1);
            addTriangle(verts, idx, m, b, c, tw, th, cuts + 1);
        } else if (bc >= ca) {
            SDL_Vertex m = midpoint(b, c);
            addTriangle(verts, idx, a, b, m, tw, th, cuts + 1);
            addTriangle(verts, idx, a, m, c, tw, th, cuts + 1);
        } else {
            SDL_Vertex m = midpoint(c, a);
            addTriangle(verts, idx, a, b, m, tw, th, cuts + 1);
            addTriangle(verts, idx, m, b, c, tw, th, cuts + 1);
        }
        return;
    }
    const int base = int(verts.size());
    verts.insert(verts.end(), {a, b, c});
    idx.insert(idx.end(), {base, base + 1, base + 2});
}

// How many pieces an edge spanning `length` (texels, or pixels when untextured) is cut into.
int piecesFor(double length) {
    if (!(length > kMaxPiece)) return 1;
    return int(std::min(std::ceil(length / kMaxPiece), 64.0));
}
} // namespace

RenderContext::RenderContext(SDL_Renderer* r, const Stage& root, double sx, double sy)
    : RenderContext(r, root.transformationMatrix(), sx, sy, root.stageWidth() / 2, root.stageHeight() / 2,
                    root.focalLength()) {}

RenderContext::RenderContext(SDL_Renderer* r, const Matrix& base, double sx, double sy, double cameraX,
                             double cameraY, double focalLength, double offsetX, double offsetY)
    : r_(r), sx_(sx), sy_(sy), cx_(cameraX), cy_(cameraY), focal_(focalLength), ox_(offsetX), oy_(offsetY) {
    SDL_RendererInfo info;
    software_ = r_ && SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    Frame f;
    f.m2 = base;
    stack_.push_back(f);
    verts_.reserve(4096);
    idx_.reserve(6144);
    SDL_RenderSetClipRect(r_, nullptr);
}

RenderContext::RenderContext(const RenderContext& outer, double offsetX, double offsetY)
    : r_(outer.r_), software_(outer.software_), sx_(outer.sx_), sy_(outer.sy_), cx_(outer.cx_), cy_(outer.cy_), focal_(outer.focal_),
      ox_(outer.ox_ + offsetX), oy_(outer.oy_ + offsetY) {
    stack_.push_back(outer.stack_.back());
    verts_.reserve(256);
    idx_.reserve(384);
    SDL_RenderSetClipRect(r_, nullptr);
}

RenderContext::~RenderContext() {
    flush();
    SDL_RenderSetClipRect(r_, nullptr);
}

void RenderContext::push(const DisplayObject& obj) {
    const Frame& p = stack_.back();
    Frame f;
    f.blend = obj.blendMode() == BlendMode::Auto ? p.blend : obj.blendMode();
    if (p.in3D || obj.is3D()) {
        f.in3D = true;
        Matrix3D parent = p.in3D ? p.m3 : Matrix3D::from2D(p.m2);
        f.m3 = obj.is3D() ? local3D(obj).then(parent) : Matrix3D::from2D(obj.transformationMatrix()).then(parent);
        f.m2 = obj.transformationMatrix().then(p.m2);
    } else {
        f.m2 = obj.transformationMatrix().then(p.m2);
    }
    stack_.push_back(f);
}

void RenderContext::pop() {
    if (stack_.size() > 1) stack_.pop_back();
}

void RenderContext::pushCamera(double cameraX, double cameraY, double focalLength) {
    cameras_.push_back({cx_, cy_, focal_});
    cx_ = cameraX;
    cy_ = cameraY;
    focal_ = focalLength;
}

void RenderContext::popCamera() {
    if (cameras_.empty()) return;
    cx_ = cameras_.back().cx;
    cy_ = cameras_.back().cy;
    focal_ = cameras_.back().focal;
    cameras_.pop_back();
}

Matrix RenderContext::current2D() const { return stack_.back().m2; }

bool RenderContext::project(double x, double y, SDL_FPoint& out) const {
    const Frame& f = stack_.back();
    if (!f.in3D) {
        Point p = f.m2.transform(x, y);
        out.x = float(p.x * sx_ - ox_);
        out.y = float(p.y * sy_ - oy_);
        return true;
    }
    double X, Y, Z;
    f.m3.transform(x, y, 0, X, Y, Z);
    double d = focal_ + Z;
    if (d <= 1e-3) return false; // behind the camera
    double k = focal_ / d;
    out.x = float((cx_ + (X - cx_) * k) * sx_ - ox_);
    out.y = float((cy_ + (Y - cy_) * k) * sy_ - oy_);
    return true;
}

void RenderContext::setBatch(const std::shared_ptr<TextureData>* data, SDL_Texture* t, SDL_BlendMode b) {
    if (t != batchTex_ || b != batchBlend_) {
        flush();
        batchTex_ = t;
        batchBlend_ = b;
        if (record_) batchData_ = data ? *data : nullptr;
    }
}

void RenderContext::drawQuad(double w, double h, const Texture* tex, const uint32_t colors[4],
                             const double alphas[4], double alpha, BlendMode blend) {
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    if (alpha <= 0 || w == 0 || h == 0) return;
    SDL_Texture* st = nullptr;
    double u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    double qx0 = 0, qy0 = 0, qx1 = w, qy1 = h;
    if (tex) {
        auto& data = tex->data();
        if (!data) return;
        st = data->sdlTexture(r_);
        if (!st) return;
        const Rectangle& rg = tex->region();
        u0 = rg.x / data->width();
        v0 = rg.y / data->height();
        u1 = (rg.x + rg.width) / data->width();
        v1 = (rg.y + rg.height) / data->height();
        if (const Rectangle* fr = tex->frame()) {
            double kx = fr->width != 0 ? w / fr->width : 1, ky = fr->height != 0 ? h / fr->height : 1;
            qx0 = -fr->x * kx;
            qy0 = -fr->y * ky;
            qx1 = qx0 + rg.width * kx;
            qy1 = qy0 + rg.height * ky;
        }
    }
    BlendMode eff = blend == BlendMode::Auto ? stack_.back().blend : blend;

    SDL_Color c[4];
    for (int i = 0; i < 4; ++i) {
        uint32_t col = colors[i];
        c[i] = {Uint8((col >> 16) & 0xFF), Uint8((col >> 8) & 0xFF), Uint8(col & 0xFF), channel(alpha * alphas[i])};
    }
    // Flat objects need one quad; objects in perspective are cut into a grid so the texture does
    // not warp across the two triangles, and so are quads too large to draw in one piece.
    const bool in3D = stack_.back().in3D;
    double texW = 0, texH = 0;
    if (tex) {
        texW = std::abs(u1 - u0) * tex->data()->width();
        texH = std::abs(v1 - v0) * tex->data()->height();
    }
    // The corners on screen, in the order top left, top right, bottom left, bottom right.
    SDL_FPoint at[4];
    const double xs[2] = {qx0, qx1}, ys[2] = {qy0, qy1};
    for (int k = 0; k < 4; ++k)
        if (!project(xs[k & 1], ys[k >> 1], at[k])) return;
    auto apart = [&](int p, int q) { return std::hypot(at[p].x - at[q].x, at[p].y - at[q].y); };
    const int nx = std::max(in3D ? 8 : 1, piecesFor(tex ? texW : std::max(apart(0, 1), apart(2, 3))));
    const int ny = std::max(in3D ? 8 : 1, piecesFor(tex ? texH : std::max(apart(0, 2), apart(1, 3))));
    const bool oneColour = c[0].r == c[1].r && c[0].r == c[2].r && c[0].r == c[3].r && c[0].g == c[1].g &&
                           c[0].g == c[2].g && c[0].g == c[3].g && c[0].b == c[1].b && c[0].b == c[2].b &&
                           c[0].b == c[3].b && c[0].a == c[1].a && c[0].a == c[2].a && c[0].a == c[3].a;
    // A texture of one colour is drawn as that colour, cut into the same pieces.
    if (tex && oneColour && !in3D && (eff == BlendMode::Normal || eff == BlendMode::None) &&
        flatPanel(*tex, at, nx, ny, eff == BlendMode::None, c[0])) {
        for (int k = 1; k < 4; ++k) c[k] = c[0];
        st = nullptr; // drawn as the colour its texels are tinted to
        tex = nullptr;
        u0 = v0 = u1 = v1 = 0;
    }
    setBatch(tex ? &tex->data() : nullptr, st, sdlBlend(eff));
    int base = int(verts_.size());
    if (nx == 1 && ny == 1 && oneColour) {
        // One flat quad of one colour, the common case: its four corners straight away.
        const float us[2] = {float(u0), float(u1)}, vs[2] = {float(v0), float(v1)};
        verts_.resize(size_t(base) + 4);
        SDL_Vertex* out = &verts_[size_t(base)];
        for (int k = 0; k < 4; ++k) out[k] = {at[k], c[0], {us[k & 1], vs[k >> 1]}};
        idx_.insert(idx_.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
        if (verts_.size() > 60000) flush();
        return;
    }
    for (int j = 0; j <= ny; ++j) {
        double fy = double(j) / ny;
        for (int i = 0; i <= nx; ++i) {
            double fx = double(i) / nx;
            SDL_Vertex v;
            if (!project(qx0 + (qx1 - qx0) * fx, qy0 + (qy1 - qy0) * fy, v.position)) {
                verts_.resize(size_t(base));
                return;
            }
            // Bilinear corner colour.
            auto mix = [&](Uint8 a, Uint8 b, Uint8 cc, Uint8 d) {
                double top = a + (b - a) * fx, bot = cc + (d - cc) * fx;
                return Uint8(std::lround(top + (bot - top) * fy));
            };
            v.color = {mix(c[0].r, c[1].r, c[2].r, c[3].r), mix(c[0].g, c[1].g, c[2].g, c[3].g),
                       mix(c[0].b, c[1].b, c[2].b, c[3].b), mix(c[0].a, c[1].a, c[2].a, c[3].a)};
            v.tex_coord = {float(u0 + (u1 - u0) * fx), float(v0 + (v1 - v0) * fy)};
            verts_.push_back(v);
        }
    }
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            int a = base + j * (nx + 1) + i;
            int b = a + 1, d = a + (nx + 1), e = d + 1;
            idx_.insert(idx_.end(), {a, b, d, b, e, d});
        }
    if (verts_.size() > 60000) flush();
}

bool RenderContext::flatPanel(const Texture& tex, const SDL_FPoint at[4], int nx, int ny, bool replaces,
                              SDL_Color& colour) {
    // The software renderer draws an upright, unflipped quad of one colour as a rectangle, textured
    // or not: a solid fill then gives the pixels a copy of texels of that colour gives, as long as
    // it replaces what is there or is opaque or invisible (a partly transparent fill blends with
    // other rounding than a partly transparent copy). Other renderers sample texels on their own
    // terms (smoothly scaled, a region's edge takes in its neighbours): there a texture stays one.
    if (!software_) return false;
    if (at[0].y != at[1].y || at[2].y != at[3].y || at[0].x != at[2].x || at[1].x != at[3].x) return false;
    // Pieces of at least two pixels each way: a copy thinner than a pixel draws nothing where a
    // fill draws one pixel, and pieces are cut at fractions of a pixel.
    if (!(at[1].x - at[0].x >= 2.0 * nx) || !(at[2].y - at[0].y >= 2.0 * ny)) return false;
    const Rectangle& rg = tex.region();
    const int x = int(rg.x), y = int(rg.y), w = int(rg.width), h = int(rg.height);
    if (x != rg.x || y != rg.y || w != rg.width || h != rg.height) return false;
    uint32_t texel = 0;
    if (!tex.data()->uniform(x, y, w, h, texel)) return false;
    // The renderer's colour and alpha modulation of a texel.
    auto mod = [](uint32_t t, Uint8 m) { return Uint8(t * m / 255); };
    const SDL_Color fill{mod(texel >> 24, colour.r), mod((texel >> 16) & 0xFF, colour.g),
                         mod((texel >> 8) & 0xFF, colour.b), mod(texel & 0xFF, colour.a)};
    if (!replaces && fill.a != 255 && fill.a != 0) return false;
    colour = fill;
    return true;
}

void RenderContext::pushClip(const Rectangle& local) {
    flush();
    Rectangle box = current2D().transformRect(local);
    double l = box.x, t = box.y, r = box.right(), b = box.bottom();
    int L = int(std::floor(l * sx_ - ox_ + 0.5)), T = int(std::floor(t * sy_ - oy_ + 0.5));
    int R = int(std::floor(r * sx_ - ox_ + 0.5)), B = int(std::floor(b * sy_ - oy_ + 0.5));
    SDL_Rect rect{L, T, std::max(0, R - L), std::max(0, B - T)};
    if (!clips_.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&rect, &clips_.back(), &out)) out = {rect.x, rect.y, 0, 0};
        rect = out;
    }
    clips_.push_back(rect);
    if (rect.w > 0 && rect.h > 0) SDL_RenderSetClipRect(r_, &rect);
}

void RenderContext::popClip() {
    flush();
    if (!clips_.empty()) clips_.pop_back();
    reapplyClip();
}

void RenderContext::reapplyClip() {
    if (clips_.empty()) SDL_RenderSetClipRect(r_, nullptr);
    else if (clips_.back().w > 0 && clips_.back().h > 0) SDL_RenderSetClipRect(r_, &clips_.back());
}

void RenderContext::drawTriangles(const std::vector<Vertex>& vertices, const Texture* tex, double alpha,
                                  BlendMode blend) {
    emitTriangles(vertices, tex, alpha, blend, false);
}

void RenderContext::drawPixelTriangles(const std::vector<Vertex>& vertices, const Texture* tex, double alpha,
                                       BlendMode blend) {
    emitTriangles(vertices, tex, alpha, blend, true);
}

void RenderContext::emitTriangles(const std::vector<Vertex>& vertices, const Texture* tex, double alpha,
                                  BlendMode blend, bool pixels) {
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    if (alpha <= 0 || vertices.size() < 3) return;
    SDL_Texture* st = nullptr;
    if (tex) {
        auto& data = tex->data();
        if (!data) return;
        st = data->sdlTexture(r_);
        if (!st) return;
    }
    BlendMode eff = blend == BlendMode::Auto ? stack_.back().blend : blend;
    setBatch(tex ? &tex->data() : nullptr, st, sdlBlend(eff));
    const double texW = tex ? tex->data()->width() : 0, texH = tex ? tex->data()->height() : 0;
    size_t n = vertices.size() - vertices.size() % 3;
    const size_t base = verts_.size(), indexBase = idx_.size();
    SDL_Vertex corner[3];
    for (size_t i = 0; i < n; ++i) {
        const Vertex& in = vertices[i];
        SDL_Vertex& v = corner[i % 3];
        if (pixels) {
            v.position = {float(in.x), float(in.y)};
        } else if (!project(in.x, in.y, v.position)) {
            // Nothing of this call stays in the batch: neither its corners nor their indices.
            verts_.resize(base);
            idx_.resize(indexBase);
            return;
        }
        uint32_t c = in.color;
        v.color = {Uint8((c >> 16) & 0xFF), Uint8((c >> 8) & 0xFF), Uint8(c & 0xFF), channel(alpha * in.alpha)};
        // Texture coordinates stay inside the texture (the renderer refuses others).
        v.tex_coord = {float(std::clamp(in.u, 0.0, 1.0)), float(std::clamp(in.v, 0.0, 1.0))};
        if (i % 3 == 2) addTriangle(verts_, idx_, corner[0], corner[1], corner[2], texW, texH);
    }
    if (verts_.size() > 60000) flush();
}

SDL_BlendMode RenderContext::batchBlend() const {
    // The software renderer blends an untextured triangle through a picture of its own, the size
    // of the triangle's box, laid over the target; a batch opaque at every corner gives the same
    // pixels drawn straight in, without that picture.
    if (!software_ || batchTex_ || batchBlend_ != SDL_BLENDMODE_BLEND) return batchBlend_;
    const bool opaque =
        std::all_of(verts_.begin(), verts_.end(), [](const SDL_Vertex& v) { return v.color.a == SDL_ALPHA_OPAQUE; });
    return opaque ? SDL_BLENDMODE_NONE : batchBlend_;
}

void RenderContext::flush() {
    if (idx_.empty()) {
        verts_.clear();
        return;
    }
    const SDL_BlendMode blend = batchBlend();
    if (record_) {
        DrawList::Batch b;
        b.data = batchData_;
        b.texture = batchTex_;
        b.generation = batchData_ ? batchData_->generation() : 0;
        b.blend = blend;
        if (!clips_.empty()) {
            b.clipped = true;
            b.clip = clips_.back();
        }
        b.vertices = std::move(verts_);
        b.indices = std::move(idx_);
        record_->add(std::move(b));
        ++drawCalls_;
        verts_.clear();
        idx_.clear();
        return;
    }
    if (batchTex_) SDL_SetTextureBlendMode(batchTex_, blend);
    else SDL_SetRenderDrawBlendMode(r_, blend);
    SDL_RenderGeometry(r_, batchTex_, verts_.data(), int(verts_.size()), idx_.data(), int(idx_.size()));
    ++drawCalls_;
    verts_.clear();
    idx_.clear();
}

} // namespace platform::render
