/*
 * Renders a node tree with fixed-function OpenGL and hands the window a stage holding the
 * resulting picture. Once addToWindow has registered the view, the window calls render, which sets
 * up the context, camera and light, lets draw walk the tree, and has the context present into the
 * pixels of picture_. The texture is kept between frames and replaced only when the pixel size
 * changes.
 */
#include "platform/native/View3D.h"
#include "platform/render/Window.h"
#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::native {

View3D::View3D(std::shared_ptr<GpuContext> context, Object3DPtr scene, std::shared_ptr<Camera3D> camera)
    : context_(std::move(context)), scene_(std::move(scene)), camera_(std::move(camera)) {
    layer_ = display::Stage::create(1, 1);
    layer_->setTouchable(false);
}

// The window's callback captures this, so it must be gone before the view is.
View3D::~View3D() { removeFromWindow(); }

void View3D::setRect(double x, double y, double width, double height) {
    x_ = x;
    y_ = y;
    // At least one pixel each way keeps the aspect ratio and the picture scale in render from
    // dividing by zero.
    w_ = std::max(1.0, width);
    h_ = std::max(1.0, height);
}

void View3D::addToWindow() {
    if (layerHandle_) return;
    layerHandle_ = render::Window::get().addLayer(kLayerOrder, [this] { return render(); });
}

void View3D::removeFromWindow() {
    if (layerHandle_) render::Window::get().removeLayer(layerHandle_);
    layerHandle_ = 0;
}

namespace {
// A view matrix looking from the eye at the target, y up (what gluLookAt makes).
void lookAt(const Camera3D& c) {
    double fx = c.lookAtX - c.x, fy = c.lookAtY - c.y, fz = c.lookAtZ - c.z;
    double fl = std::sqrt(fx * fx + fy * fy + fz * fz);
    // With the eye on its target there is no direction to look in, so the matrix stays as it was.
    if (fl <= 0) return;
    fx /= fl, fy /= fl, fz /= fl;
    double ux = 0, uy = 1, uz = 0;
    double sx = fy * uz - fz * uy, sy = fz * ux - fx * uz, sz = fx * uy - fy * ux;
    double sl = std::sqrt(sx * sx + sy * sy + sz * sz);
    // Looking straight up or down makes the cross product with the up vector zero; the x axis then
    // serves as the sideways direction.
    if (sl <= 0) sx = 1, sy = sz = 0, sl = 1;
    sx /= sl, sy /= sl, sz /= sl;
    double vx = sy * fz - sz * fy, vy = sz * fx - sx * fz, vz = sx * fy - sy * fx;
    // OpenGL reads this column by column, so the rows are side, up and backward. From (0, 0, 1000)
    // towards the origin they come out as the identity, leaving only the shift by -1000 in z.
    const GLdouble m[16] = {sx, vx, -fx, 0, sy, vy, -fy, 0, sz, vz, -fz, 0, 0, 0, 0, 1};
    glMultMatrixd(m);
    glTranslated(-c.x, -c.y, -c.z);
}
} // namespace

// A hidden node hides its whole subtree. OpenGL applies the last call first, so a vertex is
// scaled, turned about x, y and z, then moved; children are drawn before the pop and inherit all
// of it.
void View3D::draw(const Object3D& node) {
    if (!node.visible) return;
    glPushMatrix();
    glTranslated(node.x, node.y, node.z);
    glRotated(node.rotationZ, 0, 0, 1);
    glRotated(node.rotationY, 0, 1, 0);
    glRotated(node.rotationX, 1, 0, 0);
    glScaled(node.scale, node.scale, node.scale);
    for (const auto& m : node.meshes) {
        if (m.indices.empty() || m.positions.empty()) continue;
        glColor3ub(GLubyte((m.color >> 16) & 0xFF), GLubyte((m.color >> 8) & 0xFF), GLubyte(m.color & 0xFF));
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, m.positions.data());
        // The normal array is used only if it matches the positions, since OpenGL would otherwise
        // read past its end.
        bool normals = m.normals.size() == m.positions.size();
        if (normals) {
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, 0, m.normals.data());
        }
        glDrawElements(GL_TRIANGLES, GLsizei(m.indices.size()), GL_UNSIGNED_INT, m.indices.data());
        if (normals) glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        triangles_ += m.triangles();
    }
    for (const auto& c : node.children()) draw(*c);
    glPopMatrix();
}

void View3D::makePicture(int w, int h) {
    pictureW_ = w;
    pictureH_ = h;
    layer_->removeChildren();
    auto tex = display::Texture::fromPixels(w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 0));
    pictureData_ = tex->data();
    picture_ = display::Image::create(tex);
    layer_->addChild(picture_);
}

display::Stage* View3D::render() {
    // Without a usable context the frame yields no layer, is not counted and does not reach
    // onRendered.
    if (!context_) return nullptr;
    int pw = int(std::lround(w_)), ph = int(std::lround(h_));
    context_->configureBackBuffer(pw, ph);
    if (!context_->makeCurrent()) return nullptr;
    context_->clear(backgroundColor, backgroundAlpha);
    triangles_ = 0;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const Camera3D cam = camera_ ? *camera_ : Camera3D{};
    // Dividing by 360 halves the angle and turns it into radians: 60 degrees with near at 1 gives
    // a top of about 0.577, and a view twice as wide as high a right of about 1.155.
    double top = cam.near * std::tan(cam.fieldOfView * std::numbers::pi / 360.0);
    double right = top * double(pw) / double(ph);
    glFrustum(-right, right, -top, top, cam.near, cam.far);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    lookAt(cam);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // Node scales stretch the normals too; without this, scaled meshes would be lit too bright or
    // too dark.
    glEnable(GL_NORMALIZE);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    // A light from the upper left, in front, in eye space.
    glPushMatrix();
    // OpenGL transforms a light's position by the current matrix, so the identity keeps it fixed
    // to the camera. The zero in the fourth place makes it a direction.
    glLoadIdentity();
    const GLfloat dir[4] = {-0.4f, 0.6f, 1.0f, 0.0f}, ambient[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, dir);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glPopMatrix();
    if (scene_) draw(*scene_);
    // Must come before present, as pictureData_ is null until the first picture is made.
    if (pw != pictureW_ || ph != pictureH_) makePicture(pw, ph);
    context_->present(pictureData_->pixels());
    pictureData_->touch();
    auto& win = render::Window::get();
    layer_->setStageSize(win.width(), win.height());
    picture_->setPosition(x_, y_);
    // Makes up for rounding to whole pixels: a width of 100.4 is drawn at 100 and stretched by
    // 1.004.
    picture_->setScaleX(w_ / pw);
    picture_->setScaleY(h_ / ph);
    ++renders_;
    if (onRendered) onRendered(*this);
    return layer_.get();
}

} // namespace platform::native
