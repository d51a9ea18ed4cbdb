#pragma once
#include "platform/native/TextField.h"
#include "platform/native/Sprite.h"
#include "platform/native/View3D.h"
#include <memory>

namespace platform::native {

// The 3D layer's statistics display: a small panel of the native display list showing the
// frames a second, the frames drawn and the triangles of the last frame of a 3D view.
class Stats3D : public Sprite {
public:
    static std::shared_ptr<Stats3D> create();
    Stats3D();
    // Follows the view's renders.
    void watch(View3D& view);
    const TextFieldPtr& text() const { return text_; }

private:
    void update(View3D& view);
    TextFieldPtr text_;
    double windowStart_ = -1;
    int framesInWindow_ = 0, fps_ = 0;
};

} // namespace platform::native
