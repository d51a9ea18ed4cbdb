#pragma once
#include "platform/display/DisplayObject.h"
#include <memory>
#include <string>

namespace dravik::scene {

// The layout bundle as screens and widgets see it: a set of timeline clips grouped by bundle
// name. The asset loader makes one from the zipped bundle and sets it as `layoutBundle` of
// GpuScene and Component.
class LayoutBundle {
public:
    virtual ~LayoutBundle() = default;
    // A new clip `clipName` of the bundle `bundleName`, or null when the bundle has none.
    virtual std::shared_ptr<platform::display::DisplayObject> createClip(const std::string& bundleName,
                                                                         const std::string& clipName) = 0;
};

} // namespace dravik::scene
