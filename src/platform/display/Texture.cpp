#include "platform/display/Texture.h"
#include <SDL.h>
#include <SDL_image.h>
#include <cstring>
#include <fstream>
#include <unordered_set>

namespace platform::display {

namespace {
std::unordered_set<TextureData*>& liveData() {
    static std::unordered_set<TextureData*> s;
    return s;
}
} // namespace

namespace {
bool& smoothingSetting() {
    static bool on = true;
    return on;
}
} // namespace

void TextureData::setSmoothing(bool on) { smoothingSetting() = on; }
bool TextureData::smoothing() { return smoothingSetting(); }

uint64_t TextureData::nextGeneration() {
    static uint64_t last = 0;
    return ++last;
}

TextureData::TextureData(int w, int h) : w_(std::max(w, 0)), h_(std::max(h, 0)), px_(size_t(w_) * h_ * 4, 0) {
    liveData().insert(this);
}

TextureData::~TextureData() {
    releaseGpu();
    liveData().erase(this);
}

void TextureData::releaseGpu() {
    if (tex_) SDL_DestroyTexture(tex_);
    tex_ = nullptr;
    owner_ = nullptr;
    uploaded_ = 0;
}

void TextureData::releaseAllGpu() {
    for (auto* d : liveData()) d->releaseGpu();
}

namespace {
bool isSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}
} // namespace

// SDL's software renderer maps texture coordinates 0..1 onto texels 0..w-1, so the last column
// and row would never show. There the GPU copy carries one extra column and row, repeating the
// edge, and the same coordinates then cover every texel.
SDL_Texture* TextureData::sdlTexture(SDL_Renderer* r) {
    if (w_ == 0 || h_ == 0) return nullptr;
    if (tex_ && owner_ != r) releaseGpu();
    if (!tex_) padded_ = isSoftware(r);
    const bool pad = padded_;
    const int tw = w_ + (pad ? 1 : 0), th = h_ + (pad ? 1 : 0);
    if (!tex_) {
        tex_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, tw, th);
        if (!tex_) return nullptr;
        SDL_SetTextureBlendMode(tex_, SDL_BLENDMODE_BLEND);
        smooth_ = smoothingSetting();
        SDL_SetTextureScaleMode(tex_, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        owner_ = r;
        uploaded_ = 0;
    } else if (smooth_ != smoothingSetting()) {
        smooth_ = smoothingSetting();
        SDL_SetTextureScaleMode(tex_, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    if (uploaded_ != generation_) {
        if (!pad) {
            SDL_UpdateTexture(tex_, nullptr, px_.data(), w_ * 4);
        } else {
            std::vector<uint8_t> padded(size_t(tw) * th * 4);
            for (int y = 0; y < th; ++y) {
                const uint8_t* src = &px_[size_t(std::min(y, h_ - 1)) * w_ * 4];
                uint8_t* dst = &padded[size_t(y) * tw * 4];
                std::memcpy(dst, src, size_t(w_) * 4);
                std::memcpy(dst + size_t(w_) * 4, src + size_t(w_ - 1) * 4, 4);
            }
            SDL_UpdateTexture(tex_, nullptr, padded.data(), tw * 4);
        }
        uploaded_ = generation_;
    }
    return tex_;
}

std::shared_ptr<Texture> Texture::fromPixels(int w, int h, std::vector<uint8_t> rgba) {
    auto t = std::make_shared<Texture>();
    t->data_ = std::make_shared<TextureData>(w, h);
    if (rgba.size() == t->data_->pixels().size()) t->data_->pixels() = std::move(rgba);
    t->region_ = {0, 0, double(std::max(w, 0)), double(std::max(h, 0))};
    return t;
}

std::shared_ptr<Texture> Texture::empty(int w, int h) { return fromPixels(w, h, {}); }

std::shared_ptr<Texture> Texture::solid(int w, int h, uint32_t rgb, double alpha) {
    auto t = empty(w, h);
    auto& px = t->data_->pixels();
    uint8_t a = uint8_t(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = (rgb >> 16) & 0xFF;
        px[i + 1] = (rgb >> 8) & 0xFF;
        px[i + 2] = rgb & 0xFF;
        px[i + 3] = a;
    }
    return t;
}

namespace {
std::shared_ptr<Texture> fromSurface(SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!c) return nullptr;
    std::vector<uint8_t> px(size_t(c->w) * c->h * 4);
    for (int y = 0; y < c->h; ++y)
        std::memcpy(px.data() + size_t(y) * c->w * 4, static_cast<uint8_t*>(c->pixels) + size_t(y) * c->pitch, size_t(c->w) * 4);
    auto t = Texture::fromPixels(c->w, c->h, std::move(px));
    SDL_FreeSurface(c);
    return t;
}
} // namespace

std::shared_ptr<Texture> Texture::fromFile(const std::string& path) { return fromSurface(IMG_Load(path.c_str())); }

std::shared_ptr<Texture> Texture::fromMemory(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    return fromSurface(IMG_Load_RW(rw, 1));
}

std::shared_ptr<Texture> Texture::fromTexture(const std::shared_ptr<Texture>& parent, Rectangle region,
                                              const Rectangle* frame, bool rotated) {
    auto t = std::make_shared<Texture>();
    t->data_ = parent->data_;
    t->region_ = {parent->region_.x + region.x, parent->region_.y + region.y, region.width, region.height};
    if (frame) t->frame_ = std::make_unique<Rectangle>(*frame);
    t->rotated_ = rotated;
    return t;
}

uint32_t Texture::pixelAt(int x, int y) const {
    if (!data_) return 0;
    int fx = x, fy = y;
    if (frame_) {
        fx += int(frame_->x);
        fy += int(frame_->y);
    }
    if (fx < 0 || fy < 0 || fx >= region_.width || fy >= region_.height) return 0;
    int px = int(region_.x) + fx, py = int(region_.y) + fy;
    if (px >= data_->width() || py >= data_->height()) return 0;
    const uint8_t* p = &data_->pixels()[(size_t(py) * data_->width() + px) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void Texture::dispose() { data_.reset(); }

} // namespace platform::display
