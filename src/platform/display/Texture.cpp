/*
 * Keeps RGBA pixels in TextureData and lets Texture objects show rectangular regions of them,
 * several of which may share one data object. A GPU copy is made the first time sdlTexture() is
 * asked for one and is refreshed when the generation number differs from the uploaded one. On a
 * software renderer the upload may free the pixels in memory, so code that reads them must first
 * check onlyOnRenderer_ and then lock the texture or bring the pixels back. Every TextureData is
 * registered while it lives, so that all GPU copies can be released together.
 */
#include "platform/display/Texture.h"
#include <SDL.h>
#include <SDL_image.h>
#include <cstring>
#include <fstream>
#include <unordered_set>

namespace platform::display {

namespace {
// Holds plain pointers without ownership: constructors insert and the destructor erases.
std::unordered_set<TextureData*>& liveData() {
    static std::unordered_set<TextureData*> s;
    return s;
}
} // namespace

namespace {
// Shared by all textures. sdlTexture() compares it with the mode each texture was given, so a
// change takes effect the next time the texture is requested.
bool& smoothingSetting() {
    static bool on = true;
    return on;
}
} // namespace

void TextureData::setSmoothing(bool on) { smoothingSetting() = on; }
bool TextureData::smoothing() { return smoothingSetting(); }

// Counts from 1, which leaves 0 free to mean that nothing was uploaded.
uint64_t TextureData::nextGeneration() {
    static uint64_t last = 0;
    return ++last;
}

// Negative sizes become 0. Converting to size_t first keeps the byte count from overflowing int
// for large images.
TextureData::TextureData(int w, int h) : w_(std::max(w, 0)), h_(std::max(h, 0)), px_(size_t(w_) * h_ * 4, 0) {
    liveData().insert(this);
}

TextureData::TextureData(int w, int h, std::vector<uint8_t> rgba) : w_(std::max(w, 0)), h_(std::max(h, 0)) {
    // A buffer of the wrong length is replaced by transparent pixels, which keeps px_ at w * h * 4
    // bytes. Texture::empty() relies on this by passing no bytes.
    if (rgba.size() == size_t(w_) * h_ * 4) px_ = std::move(rgba);
    else px_.assign(size_t(w_) * h_ * 4, 0);
    liveData().insert(this);
}

TextureData::~TextureData() {
    // Destroys the GPU copy directly, as reading pixels back would be wasted here.
    destroyGpu();
    liveData().erase(this);
}

void TextureData::releaseGpu() {
    // Must come before the destruction, because the texture may hold the only copy of the pixels.
    bringBack(false);
    destroyGpu();
}

void TextureData::destroyGpu() {
    if (tex_) SDL_DestroyTexture(tex_);
    tex_ = nullptr;
    owner_ = nullptr;
    uploaded_ = 0;
    onlyOnRenderer_ = false;
}

std::vector<uint8_t>& TextureData::pixels() {
    // The caller receives a reference to px_, so from the first such read-back on, uploads no
    // longer free it.
    bringBack(true);
    return px_;
}

const std::vector<uint8_t>& TextureData::pixels() const {
    bringBack(true);
    return px_;
}

void TextureData::bringBack(bool keep) const {
    if (!onlyOnRenderer_) return;
    if (keep) keepPixels_ = true;
    onlyOnRenderer_ = false;
    // Stays fully transparent if the texture cannot be locked.
    px_.assign(size_t(w_) * h_ * 4, 0);
    void* at = nullptr;
    int pitch = 0;
    if (!tex_ || SDL_LockTexture(tex_, nullptr, &at, &pitch) != 0) return;
    // Rows are copied one at a time because the texture's pitch may exceed the row length; the
    // padding column and row are left behind.
    for (int y = 0; y < h_; ++y)
        std::memcpy(&px_[size_t(y) * w_ * 4], static_cast<const uint8_t*>(at) + size_t(y) * pitch, size_t(w_) * 4);
    SDL_UnlockTexture(tex_);
}

uint32_t TextureData::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    const uint8_t* p = nullptr;
    void* at = nullptr;
    int pitch = 0;
    // Reads a single pixel through a lock, without bringing the whole image back.
    const bool locked = onlyOnRenderer_ && SDL_LockTexture(tex_, nullptr, &at, &pitch) == 0;
    if (locked)
        p = static_cast<const uint8_t*>(at) + size_t(y) * pitch + size_t(x) * 4;
    else if (!onlyOnRenderer_)
        p = &px_[(size_t(y) * w_ + x) * 4];
    // Red goes in the top byte and alpha in the lowest: opaque red is 0xFF0000FF. A failed lock
    // gives 0.
    const uint32_t v = p ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3] : 0;
    if (locked) SDL_UnlockTexture(tex_);
    return v;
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

// Tells whether all pixels of a rectangle are equal and puts its first pixel in `rgba`, even when
// they differ. An empty rectangle or one outside the image returns false and leaves `rgba` alone.
// Answers are cached per rectangle and generation.
bool TextureData::uniform(int x, int y, int w, int h, uint32_t& rgba) const {
    // Comparing x with w_ - w avoids the overflow that x + w could cause.
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x > w_ - w || y > h_ - h) return false;
    for (const Uniform& u : uniform_)
        if (u.x == x && u.y == y && u.w == w && u.h == h && u.generation == generation_) {
            rgba = u.rgba;
            return u.same;
        }
    const uint8_t* at = px_.data();
    size_t pitch = size_t(w_) * 4;
    void* locked = nullptr;
    if (onlyOnRenderer_) {
        int p = 0;
        if (!tex_ || SDL_LockTexture(tex_, nullptr, &locked, &p) != 0) return false;
        at = static_cast<const uint8_t*>(locked);
        pitch = size_t(p);
    }
    const uint8_t* first = at + size_t(y) * pitch + size_t(x) * 4;
    bool same = true;
    for (int row = 0; row < h && same; ++row) {
        const uint8_t* p = at + size_t(y + row) * pitch + size_t(x) * 4;
        for (int col = 0; col < w; ++col, p += 4)
            if (std::memcmp(p, first, 4) != 0) {
                same = false;
                break;
            }
    }
    const uint32_t v = (uint32_t(first[0]) << 24) | (uint32_t(first[1]) << 16) | (uint32_t(first[2]) << 8) | first[3];
    if (locked) SDL_UnlockTexture(tex_);
    // Old answers go: those of earlier pixels, and all of them should there be too many.
    std::erase_if(uniform_, [&](const Uniform& u) { return u.generation != generation_; });
    if (uniform_.size() >= 256) uniform_.clear();
    uniform_.push_back({x, y, w, h, generation_, same, v});
    rgba = v;
    return same;
}

// SDL's software renderer maps texture coordinates 0..1 onto texels 0..w-1, so the last column
// and row would never show. There the GPU copy carries one extra column and row, repeating the
// edge, and the same coordinates then cover every texel. It is written in place (a streaming
// texture of that renderer is its own pixels) and is from then on the only copy, until the
// pixels are asked for.
SDL_Texture* TextureData::sdlTexture(SDL_Renderer* r) {
    if (w_ == 0 || h_ == 0) return nullptr;
    // An SDL texture belongs to the renderer that made it, so for another renderer the pixels are
    // saved and the texture is made anew.
    if (tex_ && owner_ != r) releaseGpu();
    if (!tex_) padded_ = isSoftware(r);
    const bool pad = padded_;
    const int tw = w_ + (pad ? 1 : 0), th = h_ + (pad ? 1 : 0);
    if (!tex_) {
        // On little-endian machines this format is the byte order R, G, B, A used in px_.
        tex_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888,
                                 pad ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, tw, th);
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
    if (uploaded_ != generation_) upload();
    return tex_;
}

void TextureData::upload() {
    uploaded_ = generation_;
    if (onlyOnRenderer_) return; // the renderer's copy is the pixels
    if (!padded_) {
        SDL_UpdateTexture(tex_, nullptr, px_.data(), w_ * 4);
        return;
    }
    void* at = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex_, nullptr, &at, &pitch) != 0) return;
    // Runs one row past the image and repeats the last one: a 3x2 image fills a 4x3 texture.
    for (int y = 0; y <= h_; ++y) {
        const uint8_t* src = &px_[size_t(std::min(y, h_ - 1)) * w_ * 4];
        uint8_t* dst = static_cast<uint8_t*>(at) + size_t(y) * pitch;
        std::memcpy(dst, src, size_t(w_) * 4);
        std::memcpy(dst + size_t(w_) * 4, src + size_t(w_ - 1) * 4, 4);
    }
    SDL_UnlockTexture(tex_);
    if (keepPixels_) return;
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<uint8_t>().swap(px_);
    onlyOnRenderer_ = true;
}

std::shared_ptr<Texture> Texture::fromPixels(int w, int h, std::vector<uint8_t> rgba) {
    auto t = std::make_shared<Texture>();
    t->data_ = std::make_shared<TextureData>(w, h, std::move(rgba));
    t->region_ = {0, 0, double(std::max(w, 0)), double(std::max(h, 0))};
    return t;
}

std::shared_ptr<Texture> Texture::empty(int w, int h) { return fromPixels(w, h, {}); }

std::shared_ptr<Texture> Texture::solid(int w, int h, uint32_t rgb, double alpha) {
    auto t = empty(w, h);
    auto& px = t->data_->pixels();
    // Adding 0.5 rounds to the nearest byte: alpha 0.5 becomes 128.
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
// Takes ownership of the surface and frees it on every path; null, as from a failed load, gives
// null.
std::shared_ptr<Texture> fromSurface(SDL_Surface* s) {
    if (!s) return nullptr;
    // Decoders mostly give RGBA already: then the decoded surface is copied from as it is.
    SDL_Surface* c = s;
    // A colour key also forces the conversion, which turns the keyed colour into transparent
    // alpha.
    if (s->format->format != SDL_PIXELFORMAT_ABGR8888 || SDL_HasColorKey(s)) {
        c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(s);
        if (!c) return nullptr;
    }
    if (SDL_MUSTLOCK(c)) SDL_LockSurface(c);
    // Copied row by row into memory reserved for them, never filled with zeros first.
    const size_t row = size_t(c->w) * 4;
    std::vector<uint8_t> px;
    px.reserve(row * size_t(c->h));
    for (int y = 0; y < c->h; ++y) {
        // The surface's pitch may include padding after each row, so row starts are computed from
        // it.
        const uint8_t* from = static_cast<const uint8_t*>(c->pixels) + size_t(y) * c->pitch;
        px.insert(px.end(), from, from + row);
    }
    if (SDL_MUSTLOCK(c)) SDL_UnlockSurface(c);
    auto t = Texture::fromPixels(c->w, c->h, std::move(px));
    SDL_FreeSurface(c);
    return t;
}
} // namespace

std::shared_ptr<Texture> Texture::fromFile(const std::string& path) { return fromSurface(IMG_Load(path.c_str())); }

std::shared_ptr<Texture> Texture::fromMemory(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The stream reads straight from `bytes`, which must stay alive during the call; the 1 makes
    // the loader close the stream.
    return fromSurface(IMG_Load_RW(rw, 1));
}

// Makes a view that shares the parent's pixels; `parent` must not be null. Regions nest: (5, 5)
// inside a parent starting at (10, 20) starts at (15, 25) in the data.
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
    // The frame's offset turns frame coordinates into region coordinates: with frame x at -4, x =
    // 6 reads column 2 of the region. Positions in the frame's empty border give 0.
    if (frame_) {
        fx += int(frame_->x);
        fy += int(frame_->y);
    }
    if (fx < 0 || fy < 0 || fx >= region_.width || fy >= region_.height) return 0;
    int px = int(region_.x) + fx, py = int(region_.y) + fy;
    return data_->pixel(px, py);
}

// Drops only this texture's share; the pixels live on while other textures use them.
void Texture::dispose() { data_.reset(); }

} // namespace platform::display
