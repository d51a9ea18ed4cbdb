#pragma once
#include "platform/display/Geometry.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Texture;
struct SDL_Renderer;

namespace platform::display {

// Pixels of one texture in memory: straight (not premultiplied) RGBA, 8 bits a channel, rows top
// to bottom. The GPU copy is made on first draw and again after the pixels change.
//
// With the software renderer the "GPU" copy is an exact copy in ordinary memory, so once it is
// made the pixels are kept there only: `pixels()` brings them back (and from then on they are
// kept in both places, as something works on them), and so does dropping the GPU copy.
class TextureData {
public:
    TextureData(int w, int h);
    // Takes `rgba` as the pixels when it holds w x h of them, else starts transparent.
    TextureData(int w, int h, std::vector<uint8_t> rgba);
    ~TextureData();
    TextureData(const TextureData&) = delete;
    TextureData& operator=(const TextureData&) = delete;

    int width() const { return w_; }
    int height() const { return h_; }
    std::vector<uint8_t>& pixels();
    const std::vector<uint8_t>& pixels() const;
    // Straight RGBA of one pixel (x, y inside the texture), without bringing every pixel back.
    uint32_t pixel(int x, int y) const;
    // Whether the pixels live only in the renderer's copy now.
    bool onlyOnRenderer() const { return onlyOnRenderer_; }
    // Whether every pixel of the rectangle (which lies inside the texture) is the same, which
    // `rgba` then gets. Remembered for the rectangles asked about, until the pixels change.
    bool uniform(int x, int y, int w, int h, uint32_t& rgba) const;
    // Call after changing pixels().
    void touch() { generation_ = nextGeneration(); }
    // The version of the pixels: unique among all textures, new after every `touch`.
    uint64_t generation() const { return generation_; }

    SDL_Texture* sdlTexture(SDL_Renderer* r);
    void releaseGpu();

    // All GPU copies are dropped (the renderer that made them is going away).
    static void releaseAllGpu();
    // Whether scaled textures are filtered (smooth) or take the nearest texel (on by default).
    static void setSmoothing(bool on);
    static bool smoothing();

private:
    int w_, h_;
    // Copies the renderer's copy back into `px_` when the pixels live only there.
    // `keep`: they are kept in memory from then on.
    void bringBack(bool keep) const;
    void upload();
    void destroyGpu();
    mutable std::vector<uint8_t> px_;
    mutable bool onlyOnRenderer_ = false;
    mutable bool keepPixels_ = false; // brought back once: kept in memory from then on
    struct Uniform {
        int x, y, w, h;
        uint64_t generation;
        bool same;
        uint32_t rgba;
    };
    mutable std::vector<Uniform> uniform_;
    static uint64_t nextGeneration();
    uint64_t generation_ = nextGeneration();
    uint64_t uploaded_ = 0;
    SDL_Texture* tex_ = nullptr;
    SDL_Renderer* owner_ = nullptr;
    bool padded_ = false; // the GPU copy repeats the last column and row (software renderer)
    bool smooth_ = true;
};

// A texture, or a region of one (a sub-texture of an atlas). Shared by every image that shows it.
class Texture {
public:
    // A texture of its own pixels.
    static std::shared_ptr<Texture> fromPixels(int w, int h, std::vector<uint8_t> rgba);
    static std::shared_ptr<Texture> empty(int w, int h); // fully transparent
    static std::shared_ptr<Texture> solid(int w, int h, uint32_t rgb, double alpha = 1.0);
    // Decodes a PNG or JPEG file or buffer; null when it cannot be read.
    static std::shared_ptr<Texture> fromFile(const std::string& path);
    static std::shared_ptr<Texture> fromMemory(const std::vector<uint8_t>& bytes);
    // A region of `parent` (in the parent's pixels). `frame` is the untrimmed frame, when trimmed.
    static std::shared_ptr<Texture> fromTexture(const std::shared_ptr<Texture>& parent, Rectangle region,
                                                const Rectangle* frame = nullptr, bool rotated = false);

    double width() const { return frame_ ? frame_->width : region_.width; }
    double height() const { return frame_ ? frame_->height : region_.height; }
    const Rectangle& region() const { return region_; }
    const Rectangle* frame() const { return frame_.get(); }
    bool rotated() const { return rotated_; }
    const std::shared_ptr<TextureData>& data() const { return data_; }

    // Straight-alpha RGBA of one pixel of this texture (for tests and hit tests).
    uint32_t pixelAt(int x, int y) const;

    void dispose();
    bool disposed() const { return !data_; }

private:
    std::shared_ptr<TextureData> data_;
    Rectangle region_;
    std::unique_ptr<Rectangle> frame_;
    bool rotated_ = false;

public:
    Texture() = default;
    Texture(const Texture&) = delete;
};

} // namespace platform::display
