/*
 * Renders display objects or a recorded list into a temporary SDL target and reads the pixels back
 * into an ordinary in-memory texture. Its drawing methods differ in the callback they hand to
 * renderInto, which makes the target, switches the renderer to it and back, and converts between
 * stored straight alpha and drawn premultiplied alpha. Methods that borrow another context's
 * renderer flush that context first and reapply its clip afterwards. While blank_ is set, nothing
 * is uploaded before drawing.
 */
#include "platform/render/RenderTexture.h"
#include "platform/display/Stage.h"
#include "platform/render/DrawList.h"
#include "platform/render/MaskRenderer.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Window.h"
#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace platform::render {

using namespace platform::display;

namespace {
// Draws one object in the context's current space, through its mask when it has one.
void drawObject(RenderContext& ctx, DisplayObject& obj, double parentAlpha) {
    if (!obj.visible() || obj.alpha() <= 0 || obj.scaleX() == 0 || obj.scaleY() == 0) return;
    if (obj.mask()) {
        MaskRenderer::draw(ctx, obj, parentAlpha);
        return;
    }
    ctx.push(obj);
    obj.render(ctx, parentAlpha);
    ctx.pop();
}
} // namespace

// Negative sizes become 0, and renderInto then refuses to draw. w_ and h_ are declared before
// tex_, so they are already set when it is built from them.
RenderTexture::RenderTexture(int width, int height)
    : w_(std::max(width, 0)), h_(std::max(height, 0)), tex_(Texture::empty(w_, h_)) {}

void RenderTexture::clear() {
    auto& data = tex_->data();
    if (!data) return;
    std::fill(data->pixels().begin(), data->pixels().end(), uint8_t(0));
    data->touch();
    blank_ = true;
}

template <class DrawFn> bool RenderTexture::renderInto(SDL_Renderer* r, bool keep, DrawFn&& draw) {
    auto& data = tex_->data();
    if (!r || !data || w_ == 0 || h_ == 0 || !SDL_RenderTargetSupported(r)) return false;
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w_, h_);
    if (!target) return false;
    std::vector<uint8_t>& px = data->pixels();
    // Drawing blends into premultiplied colours; what is kept goes in premultiplied as well.
    if (keep && !blank_) {
        std::vector<uint8_t> pre(px.size());
        for (size_t i = 0; i < px.size(); i += 4) {
            unsigned a = px[i + 3];
            // Rounded integer scaling: 200 at alpha 128 gives (25600 + 127) / 255 = 100, which the
            // way back turns into (25500 + 64) / 128 = 199.
            for (int c = 0; c < 3; ++c) pre[i + c] = uint8_t((px[i + c] * a + 127) / 255);
            pre[i + 3] = uint8_t(a);
        }
        SDL_UpdateTexture(target, nullptr, pre.data(), w_ * 4);
    }
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    bool ok = SDL_SetRenderTarget(r, target) == 0;
    if (ok) {
        // A new target has undefined contents, so it is cleared in exactly the cases where the
        // upload above was skipped.
        if (!keep || blank_) {
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
            SDL_RenderClear(r);
        }
        draw();
        ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ABGR8888, px.data(), w_ * 4) == 0;
        if (ok) {
            // Back to straight alpha, as every texture holds its pixels.
            for (size_t i = 0; i < px.size(); i += 4) {
                unsigned a = px[i + 3];
                if (a == 0) {
                    px[i] = px[i + 1] = px[i + 2] = 0;
                } else if (a < 255) {
                    // The cap matters when a colour channel exceeds its alpha: the division would
                    // then pass 255 and wrap in uint8_t.
                    for (int c = 0; c < 3; ++c) px[i + c] = uint8_t(std::min(255u, (px[i + c] * 255 + a / 2) / a));
                }
            }
            data->touch();
            blank_ = false;
        }
    }
    // Runs after a failed switch or read too, so the caller gets its own target back either way.
    SDL_SetRenderTarget(r, previous);
    SDL_DestroyTexture(target);
    return ok;
}

bool RenderTexture::draw(DisplayObject& object, const Matrix& matrix, double alpha) {
    SDL_Renderer* r = Window::get().renderer();
    // Without a stage the camera sits over the texture's centre with a horizontal view angle of 1
    // radian: a width of 200 gives a focal length of about 183.
    double camX = w_ / 2.0, camY = h_ / 2.0, focal = w_ / (2.0 * std::tan(0.5));
    if (Stage* s = object.stage()) {
        camX = s->stageWidth() / 2;
        camY = s->stageHeight() / 2;
        focal = s->focalLength();
    }
    return renderInto(r, true, [&] {
        RenderContext ctx(r, matrix, 1, 1, camX, camY, focal);
        drawObject(ctx, object, alpha);
        ctx.flush();
    });
}

// The object is pushed and rendered directly, not through drawObject, so its mask is not applied
// here.
bool RenderTexture::drawFrom(RenderContext& outer, DisplayObject& object, double parentAlpha, int x, int y) {
    outer.flush();
    SDL_Renderer* r = outer.renderer();
    bool ok = renderInto(r, false, [&] {
        RenderContext ctx(outer, x, y);
        ctx.push(object);
        object.render(ctx, parentAlpha);
        ctx.pop();
        ctx.flush();
    });
    outer.reapplyClip();
    return ok;
}

bool RenderTexture::drawList(RenderContext& outer, const DrawList& list) {
    outer.flush();
    SDL_Renderer* r = outer.renderer();
    bool ok = renderInto(r, false, [&] { list.replay(r, false); });
    outer.reapplyClip();
    return ok;
}

} // namespace platform::render
