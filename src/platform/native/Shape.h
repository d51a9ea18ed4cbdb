#pragma once
#include "platform/display/Shape.h"
#include "platform/native/NativeObject.h"
#include <memory>

namespace platform::native {

// A vector drawing on the native display list (drawn with Cairo, like the scene graph's shapes).
class Shape : public NativeObject<display::Shape> {
public:
    static std::shared_ptr<Shape> create() { return std::make_shared<Shape>(); }
};

using ShapePtr = std::shared_ptr<Shape>;

} // namespace platform::native
