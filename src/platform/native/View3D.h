#pragma once
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/native/GpuContext.h"
#include "platform/native/Object3D.h"
#include <cstdint>
#include <memory>

namespace platform::native {

// A 3D view: shows a scene through a camera, drawn with OpenGL into a shared GPU context. It is
// a layer of the window above the scene graph and below the native display list; in every frame
// the window records the scene graph first, then asks this view for its layer, which renders
// the scene at that moment and hands back a picture of it placed at the view's rectangle.
// The view takes no mouse input.
class View3D {
public:
    static constexpr int kLayerOrder = 0;

    View3D(std::shared_ptr<GpuContext> context, Object3DPtr scene, std::shared_ptr<Camera3D> camera);
    ~View3D();
    View3D(const View3D&) = delete;
    View3D& operator=(const View3D&) = delete;

    // Position and size in window pixels.
    void setRect(double x, double y, double width, double height);
    double x() const { return x_; }
    double y() const { return y_; }
    double width() const { return w_; }
    double height() const { return h_; }
    // The background behind the scene; transparent by default, so the scene graph shows through.
    uint32_t backgroundColor = 0;
    double backgroundAlpha = 0;

    // Adds the view to the window's layers (and takes it off again).
    void addToWindow();
    void removeFromWindow();

    // Clears the shared context, draws the scene and takes the picture; returns it placed on
    // the layer's stage.
    display::Stage* render();
    int renders() const { return renders_; }
    size_t lastTriangles() const { return triangles_; }
    // Called after every render (the statistics display listens).
    std::function<void(View3D&)> onRendered;

    const Object3DPtr& scene() const { return scene_; }
    const std::shared_ptr<Camera3D>& camera() const { return camera_; }
    const std::shared_ptr<GpuContext>& context() const { return context_; }

private:
    void draw(const Object3D& node);
    std::shared_ptr<GpuContext> context_;
    Object3DPtr scene_;
    std::shared_ptr<Camera3D> camera_;
    std::shared_ptr<display::Stage> layer_;
    // The picture of the last frame, shown on the layer.
    std::shared_ptr<display::TextureData> pictureData_;
    std::shared_ptr<display::Image> picture_;
    int pictureW_ = 0, pictureH_ = 0;
    void makePicture(int w, int h);
    double x_ = 0, y_ = 0, w_ = 1, h_ = 1;
    int layerHandle_ = 0, renders_ = 0;
    size_t triangles_ = 0;
};

} // namespace platform::native
