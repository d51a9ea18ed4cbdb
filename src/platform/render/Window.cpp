/*
 * Owns an SDL window, or a memory surface when headless, together with its renderer, and turns
 * stage trees into frames. Each frame is recorded into a DrawList, root first and layers after it,
 * compared with the list last shown, then replayed whole or only inside the damaged rectangles.
 * Partial replay needs the previous picture, which survives in the surface, in a back buffer that
 * outlasts presenting, or in a kept texture copied to the window. stale_ forces a full redraw, and
 * keptValid_ tells whether the earlier picture can be drawn over. Headless, present() only
 * remembers the root, and reading pixels draws it.
 */
#include "platform/render/Window.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/render/BackBuffer.h"
#include "platform/render/FrameDamage.h"
#include "platform/render/PixelMemory.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderContext.h"
#include <algorithm>

namespace platform::render {

Window& Window::get() {
    static Window* w = new Window(); // never destroyed (see NativeStage)
    return *w;
}

// Replaces whatever was open before. When a step fails, the pieces already made stay in their
// members until the next close() frees them.
bool Window::open(int w, int h, bool headless, const std::string& title) {
    close();
    PixelMemory::keepApart();
    viewport_ = {};
    headless_ = headless;
    backBufferKept_ = false;
    w_ = std::max(w, 1);
    h_ = std::max(h, 1);
    if (headless) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_ABGR8888);
        if (!surface_) return false;
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        return renderer_ != nullptr;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // close() leaves the watch installed, so it is added once only; a second one would handle each
    // event twice.
    if (!watching_) {
        SDL_AddEventWatch(&Window::onEvent, this);
        watching_ = true;
    }
    // Multisampling applies to renderers that draw through OpenGL; the others ignore it.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, antiAliasing_ > 1 ? 1 : 0);
    // SDL applies these attributes when it creates a window, so both must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, antiAliasing_ > 1 ? antiAliasing_ : 0);
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (visible_ ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    // A coordinate of 0 counts as not chosen, and the window is centred along that axis.
    window_ = SDL_CreateWindow(title.c_str(), x_ ? x_ : SDL_WINDOWPOS_CENTERED, y_ ? y_ : SDL_WINDOWPOS_CENTERED, w_, h_, flags);
    if (!window_) return false;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    backBufferKept_ = BackBuffer::keptAfterPresent(renderer_);
    return renderer_ != nullptr;
}

// The order matters: textures belong to the renderer and go before it, and the renderer goes
// before the window or surface it draws to. Resetting the pointers makes a repeated call harmless,
// and clearing the frame state makes the next frame a complete one.
void Window::close() {
    display::TextureData::releaseAllGpu();
    if (kept_) SDL_DestroyTexture(kept_);
    kept_ = nullptr;
    keptW_ = keptH_ = 0;
    keptValid_ = false;
    shown_.clear();
    pending_.reset();
    stale_ = true;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    window_ = nullptr;
    surface_ = nullptr;
}

// A headless surface has a fixed size, so open() builds a new surface and renderer, which also
// drops the pending root and the last frame. If nothing is open, the size is just stored.
void Window::setSize(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (w == w_ && h == h_) return;
    if (headless_) {
        bool was = renderer_ != nullptr;
        w_ = w;
        h_ = h;
        if (was) open(w, h, true);
        return;
    }
    w_ = w;
    h_ = h;
    invalidate();
    if (window_) SDL_SetWindowSize(window_, w, h);
}

// The position is stored even without a window, because open() reads it when it creates one.
void Window::setPosition(int x, int y) {
    x_ = x;
    y_ = y;
    if (window_) SDL_SetWindowPosition(window_, x, y);
}

void Window::setAlwaysInFront(bool on) {
    alwaysInFront_ = on;
    if (window_) SDL_SetWindowAlwaysOnTop(window_, on ? SDL_TRUE : SDL_FALSE);
}

void Window::setVisible(bool on) {
    visible_ = on;
    if (!window_) return;
    if (on) SDL_ShowWindow(window_);
    else SDL_HideWindow(window_);
}

void Window::setFullScreen(bool on) {
    fullScreen_ = on;
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::activate() {
    if (window_) SDL_RaiseWindow(window_);
}

void Window::setTitle(const std::string& t) {
    if (window_) SDL_SetWindowTitle(window_, t.c_str());
}

int Window::screenWidth() const {
    if (headless_ || !window_) return simW_;
    SDL_DisplayMode m;
    int i = SDL_GetWindowDisplayIndex(window_);
    // A negative index means SDL could not tell the window's display, so the first one is asked
    // instead.
    if (SDL_GetDesktopDisplayMode(i < 0 ? 0 : i, &m) == 0) return m.w;
    return simW_;
}

int Window::screenHeight() const {
    if (headless_ || !window_) return simH_;
    SDL_DisplayMode m;
    int i = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetDesktopDisplayMode(i < 0 ? 0 : i, &m) == 0) return m.h;
    return simH_;
}

namespace {
// Bounds of every display from one of SDL's queries; the simulated screen when there is none.
std::vector<display::Rectangle> displays(bool simulated, int simW, int simH, int (*query)(int, SDL_Rect*)) {
    std::vector<display::Rectangle> out;
    if (simulated || !SDL_WasInit(SDL_INIT_VIDEO)) {
        out.push_back({0, 0, double(simW), double(simH)});
        return out;
    }
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        // A display whose query fails is left out, so the result can hold fewer entries than there
        // are displays.
        if (query(i, &r) == 0) out.push_back({double(r.x), double(r.y), double(r.w), double(r.h)});
    }
    return out;
}
} // namespace

std::vector<display::Rectangle> Window::displayBounds() const {
    return displays(headless_, simW_, simH_, SDL_GetDisplayBounds);
}

std::vector<display::Rectangle> Window::visibleBounds() const {
    return displays(headless_, simW_, simH_, SDL_GetDisplayUsableBounds);
}

// Draws at once, even when the frame equals the one on screen; present() is the path that skips
// unchanged frames.
void Window::render(display::Stage& root) { drawFrame(root, false); }

// Headless, a later call replaces the remembered root, so frames nobody reads cost no drawing. The
// root is not kept alive: if it is gone by the time pixels are read, no frame is drawn for it.
void Window::present(const std::shared_ptr<display::Stage>& root) {
    if (!root || !renderer_) return;
    if (headless_) {
        pending_ = root; // nobody sees it until a picture is asked for
        return;
    }
    drawFrame(*root, true);
}

void Window::drawFrame(display::Stage& root, bool onlyIfChanged) {
    if (!renderer_) return;
    // Any frame drawn now supersedes the one waiting, so a later pixel read does not draw it
    // again.
    pending_.reset();
    DrawList frame;
    frame.setBackground(root.color());
    record(root, frame, viewport());
    // A layer may add or remove layers while it is asked for its tree: walk a copy. Layers
    // cover the whole window.
    auto layers = layers_;
    // A layer without a tree is skipped, and so is one that yields the root itself, which would
    // otherwise be drawn twice.
    for (auto& l : layers)
        if (display::Stage* tree = l.tree ? l.tree() : nullptr; tree && tree != &root)
            record(*tree, frame, {0, 0, double(w_), double(h_)});
    // What only paints the background over the clear changes nothing: it is not drawn at all.
    frame.dropHiddenFills();
    // shown_ went through dropHiddenFills as well, so the two lists are compared in the same
    // reduced form. Returning here leaves the counters as they were.
    if (onlyIfChanged && !stale_ && frame.sameAs(shown_)) return; // the frame on screen stays
    drawCalls_ = int(frame.batches().size());
    // Headless, and in windows whose back buffer stays, the frame is drawn over the last one;
    // other windows keep it in a picture of their own that is copied to the window.
    const bool inPlace = headless_ || backBufferKept_;
    SDL_Texture* kept = inPlace ? nullptr : keptPicture();
    if (!inPlace && !kept) {
        // Nothing to keep the picture in: the whole frame, straight to the window.
        frame.replay(renderer_);
        pixelsDrawn_ = int64_t(w_) * h_;
        // The kept picture, if there is one, missed this frame, so the next use of it must start
        // with a whole redraw.
        keptValid_ = false;
    } else {
        if (kept) SDL_SetRenderTarget(renderer_, kept);
        drawKept(frame);
        if (kept) {
            SDL_SetRenderTarget(renderer_, nullptr);
            // A clip left over from the replay would cut off part of the copy.
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_RenderCopy(renderer_, kept, nullptr, nullptr);
        }
    }
    if (!headless_) SDL_RenderPresent(renderer_);
    // Must come after drawKept, which still compares the new frame with the old shown_.
    shown_ = std::move(frame);
    stale_ = false;
    ++framesDrawn_;
}

void Window::drawKept(const DrawList& frame) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = w_, h = h_;
    // Drawing only the differences is right only if shown_ describes what the picture holds;
    // otherwise everything is replayed.
    const FrameDamage damage = stale_ || !keptValid_ ? FrameDamage{true, {}} : FrameDamage::between(shown_, frame, w, h);
    if (damage.whole) {
        frame.replay(renderer_);
        pixelsDrawn_ = int64_t(w) * h;
    } else {
        frame.replayWithin(renderer_, damage.rects);
        pixelsDrawn_ = 0;
        // Areas are added up per rectangle: 10x10 and 20x5 give 200.
        for (const SDL_Rect& r : damage.rects) pixelsDrawn_ += int64_t(r.w) * r.h;
    }
    keptValid_ = true;
}

// Null means no picture can be kept, and drawFrame then draws straight to the window. The texture
// has the renderer's output size in pixels, and a change of that size replaces it.
SDL_Texture* Window::keptPicture() {
    if (!renderer_ || !SDL_RenderTargetSupported(renderer_)) return nullptr;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
    if (kept_ && (w != keptW_ || h != keptH_)) {
        SDL_DestroyTexture(kept_);
        kept_ = nullptr;
    }
    if (!kept_) {
        // A fresh target has undefined contents, so the next drawKept must replay the whole frame.
        keptValid_ = false;
        kept_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!kept_) return nullptr;
        // Copied to the window pixel for pixel, as it is.
        SDL_SetTextureBlendMode(kept_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(kept_, SDL_ScaleModeNearest);
        keptW_ = w;
        keptH_ = h;
    }
    return kept_;
}

// Lets pixel reads come from the kept picture, since a window's back buffer may be undefined after
// presenting. Calls come in pairs, on before the read and off after it; without a valid kept
// picture both do nothing.
void Window::targetShown(bool on) {
    if (headless_ || !kept_ || !keptValid_) return;
    SDL_SetRenderTarget(renderer_, on ? kept_ : nullptr);
}

// Fits the tree's stage into vp. With a stage 800 wide and a vp 400 wide starting at x = 50, sx is
// 0.5 and stage x = 200 lands on 200 * 0.5 + 50 = 150. The minus signs are there because the
// context subtracts its offset. A stage without size is drawn at scale 1.
void Window::record(display::Stage& tree, DrawList& frame, const display::Rectangle& vp) {
    double sx = tree.stageWidth() > 0 ? vp.width / tree.stageWidth() : 1;
    double sy = tree.stageHeight() > 0 ? vp.height / tree.stageHeight() : 1;
    RenderContext ctx(renderer_, tree.transformationMatrix(), sx, sy, tree.stageWidth() / 2, tree.stageHeight() / 2,
                      tree.focalLength(), -vp.x, -vp.y);
    ctx.recordInto(&frame);
    tree.render(ctx, 1.0);
    // Moves the last open batch into the list, so the frame is complete before it is compared or
    // replayed.
    ctx.flush();
}

int Window::addLayer(int order, std::function<display::Stage*()> tree) {
    int h = nextLayer_++;
    // Inserting before the first greater order keeps the list sorted and puts equals in order of
    // arrival: adding order 1 to {1, 5} places it second, so it is drawn over the older 1.
    auto at = std::find_if(layers_.begin(), layers_.end(), [order](const Layer& l) { return l.order > order; });
    layers_.insert(at, Layer{h, order, std::move(tree)});
    stale_ = true;
    return h;
}

// An unknown handle removes nothing, but still forces the next frame to be drawn.
void Window::removeLayer(int handle) {
    std::erase_if(layers_, [handle](const Layer& l) { return l.handle == handle; });
    stale_ = true;
}

display::Rectangle Window::viewport() const {
    if (viewport_.width > 0 && viewport_.height > 0) return viewport_;
    return {0, 0, double(w_), double(h_)};
}

// Drawing resets pending_, so several reads in a row draw the frame just once.
void Window::drawPending() {
    if (auto root = pending_.lock()) drawFrame(*root, false);
}

// Window events that may have spoilt what is on screen ask for a new frame; a renderer that
// lost its GPU resources gets every texture uploaded again.
int Window::onEvent(void* self, SDL_Event* e) {
    auto* w = static_cast<Window*>(self);
    if (e->type == SDL_WINDOWEVENT) {
        w->invalidate();
    } else if (e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET) {
        // What the kept picture held is gone with the targets.
        w->keptValid_ = false;
        w->invalidate();
        // The CPU pixels remain the source, so textures can be uploaded again when they are next
        // drawn.
        if (w->handleLostContext_) display::TextureData::releaseAllGpu();
    }
    // SDL ignores what an event watch returns.
    return 1;
}

bool Window::screenshot(const std::string& path) {
    drawPending();
    if (!renderer_) return false;
    // Reading the surface's memory bypasses the renderer, so commands SDL still has queued must be
    // flushed first. The pitch is passed along because rows may be padded.
    if (headless_ && surface_ && surface_->format->format == SDL_PIXELFORMAT_ABGR8888) {
        // Headless, the renderer draws straight into this surface: the picture is written from it.
        SDL_RenderFlush(renderer_);
        if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
        const bool ok = PngWriter::write(path, static_cast<const uint8_t*>(surface_->pixels), w_, h_, surface_->pitch);
        if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
        return ok;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    targetShown(true);
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, s->pixels, s->pitch) == 0;
    targetShown(false);
    // The picture is opaque: what the window shows.
    if (ok) ok = PngWriter::write(path, static_cast<const uint8_t*>(s->pixels), w_, h_, s->pitch);
    SDL_FreeSurface(s);
    return ok;
}

// Returns 0xRRGGBBAA with alpha forced to 0xFF: bytes 255, 128, 0 give 0xFF8000FF. Outside the
// window or without a renderer the result is 0, which stays distinct from black, 0x000000FF.
uint32_t Window::pixel(int x, int y) {
    drawPending();
    if (!renderer_ || x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    uint8_t px[4] = {0, 0, 0, 0};
    SDL_Rect r{x, y, 1, 1};
    targetShown(true);
    SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ABGR8888, px, 4);
    targetShown(false);
    return (uint32_t(px[0]) << 24) | (uint32_t(px[1]) << 16) | (uint32_t(px[2]) << 8) | 0xFF;
}

} // namespace platform::render
