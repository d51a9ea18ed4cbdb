/*
 * Draws a container, within a camera of its own if it has a projection and is on a stage; the
 * stage width sets the focal length, so 90 degrees across 800 gives 400.
 */
#include "platform/native/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/RenderContext.h"

namespace platform::native {

void Sprite::render(render::RenderContext& ctx, double parentAlpha) {
    const display::Stage* st = stage();
    if (!projection_ || !st) {
        NativeObject::render(ctx, parentAlpha);
        return;
    }
    ctx.pushCamera(projection_->projectionCenter.x, projection_->projectionCenter.y,
                   projection_->focalLength(st->stageWidth()));
    NativeObject::render(ctx, parentAlpha);
    ctx.popCamera();
}

} // namespace platform::native
