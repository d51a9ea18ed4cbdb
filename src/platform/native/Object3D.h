#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::native {

// A triangle mesh of the 3D layer: positions and normals (three numbers a vertex), three
// indices a triangle, and one colour.
struct Mesh3D {
    std::vector<float> positions, normals;
    std::vector<uint32_t> indices;
    uint32_t color = 0xCCCCCC;
    size_t triangles() const { return indices.size() / 3; }
};

// A node of the 3D layer's scene tree: a position, rotations about the three axes (degrees), a
// uniform scale, meshes of its own and child nodes. A node owns its children.
class Object3D : public std::enable_shared_from_this<Object3D> {
public:
    virtual ~Object3D() = default;
    static std::shared_ptr<Object3D> create() { return std::make_shared<Object3D>(); }

    std::string name;
    double x = 0, y = 0, z = 0;
    double rotationX = 0, rotationY = 0, rotationZ = 0;
    double scale = 1;
    bool visible = true;
    std::vector<Mesh3D> meshes;

    void addChild(const std::shared_ptr<Object3D>& child);
    void removeChild(const std::shared_ptr<Object3D>& child);
    void removeFromParent();
    const std::vector<std::shared_ptr<Object3D>>& children() const { return children_; }
    Object3D* parent() const { return parent_; }
    // Triangles of this node and everything below it.
    size_t triangleCount() const;

private:
    std::vector<std::shared_ptr<Object3D>> children_;
    Object3D* parent_ = nullptr;
};

using Object3DPtr = std::shared_ptr<Object3D>;

// The eye of a 3D view: where it stands and the point it looks at, with a vertical field of view
// in degrees.
struct Camera3D {
    double x = 0, y = 0, z = 1000;
    double lookAtX = 0, lookAtY = 0, lookAtZ = 0;
    double fieldOfView = 60, near = 1, far = 20000;
};

} // namespace platform::native
