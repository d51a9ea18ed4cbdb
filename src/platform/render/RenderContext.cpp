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
} // namespace

RenderContext::RenderContext(SDL_Renderer* r, const Stage& root, double sx, double sy)
    : RenderContext(r, root.transformationMatrix(), sx, sy, root.stageWidth() / 2, root.stageHeight() / 2,
                    root.focalLength()) {}

RenderContext::RenderContext(SDL_Renderer* r, const Matrix& base, double sx, double sy, double cameraX,
                             double cameraY, double focalLength, double offsetX, double offsetY)
    : r_(r), sx_(sx), sy_(sy), cx_(cameraX), cy_(cameraY), focal_(focalLength), ox_(offsetX), oy_(offsetY) {
    Frame f;
    f.m2 = base;
    stack_.push_back(f);
    verts_.reserve(4096);
    idx_.reserve(6144);
    SDL_RenderSetClipRect(r_, nullptr);
}

RenderContext::RenderContext(const RenderContext& outer, double offsetX, double offsetY)
    : r_(outer.r_), sx_(outer.sx_), sy_(outer.sy_), cx_(outer.cx_), cy_(outer.cy_), focal_(outer.focal_),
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
    setBatch(tex ? &tex->data() : nullptr, st, sdlBlend(eff));

    SDL_Color c[4];
    for (int i = 0; i < 4; ++i) {
        uint32_t col = colors[i];
        c[i] = {Uint8((col >> 16) & 0xFF), Uint8((col >> 8) & 0xFF), Uint8(col & 0xFF), channel(alpha * alphas[i])};
    }
    // Flat objects need one quad; objects in perspective are cut into a grid so the texture does
    // not warp across the two triangles.
    const int n = stack_.back().in3D ? 8 : 1;
    int base = int(verts_.size());
    if (n == 1 && c[0].r == c[1].r && c[0].r == c[2].r && c[0].r == c[3].r && c[0].g == c[1].g &&
        c[0].g == c[2].g && c[0].g == c[3].g && c[0].b == c[1].b && c[0].b == c[2].b && c[0].b == c[3].b &&
        c[0].a == c[1].a && c[0].a == c[2].a && c[0].a == c[3].a) {
        // One flat quad of one colour, the common case: its four corners straight away.
        const Matrix& m = stack_.back().m2;
        const double xs[2] = {qx0, qx1}, ys[2] = {qy0, qy1};
        const float us[2] = {float(u0), float(u1)}, vs[2] = {float(v0), float(v1)};
        verts_.resize(size_t(base) + 4);
        SDL_Vertex* out = &verts_[size_t(base)];
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                Point p = m.transform(xs[i], ys[j]);
                SDL_Vertex& v = out[j * 2 + i];
                v.position = {float(p.x * sx_ - ox_), float(p.y * sy_ - oy_)};
                v.color = c[0];
                v.tex_coord = {us[i], vs[j]};
            }
        idx_.insert(idx_.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
        if (verts_.size() > 60000) flush();
        return;
    }
    for (int j = 0; j <= n; ++j) {
        double fy = double(j) / n;
        for (int i = 0; i <= n; ++i) {
            double fx = double(i) / n;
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
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            int a = base + j * (n + 1) + i;
            int b = a + 1, d = a + (n + 1), e = d + 1;
            idx_.insert(idx_.end(), {a, b, d, b, e, d});
        }
    if (verts_.size() > 60000) flush();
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
    size_t n = vertices.size() - vertices.size() % 3;
    const size_t base = verts_.size(), indexBase = idx_.size();
    for (size_t i = 0; i < n; ++i) {
        const Vertex& in = vertices[i];
        SDL_Vertex v;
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
        verts_.push_back(v);
        idx_.push_back(int(base + i));
    }
    if (verts_.size() > 60000) flush();
}

void RenderContext::flush() {
    if (idx_.empty()) {
        verts_.clear();
        return;
    }
    if (record_) {
        DrawList::Batch b;
        b.data = batchData_;
        b.texture = batchTex_;
        b.generation = batchData_ ? batchData_->generation() : 0;
        b.blend = batchBlend_;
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
    if (batchTex_) SDL_SetTextureBlendMode(batchTex_, batchBlend_);
    else SDL_SetRenderDrawBlendMode(r_, batchBlend_);
    SDL_RenderGeometry(r_, batchTex_, verts_.data(), int(verts_.size()), idx_.data(), int(idx_.size()));
    ++drawCalls_;
    verts_.clear();
    idx_.clear();
}

} // namespace platform::render
