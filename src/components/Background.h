#pragma once
#include "dravik/components/Component.h"
#include <cstdint>

namespace components {

// The opaque backdrop behind a screen: a quad over the visible screen in `color`, moved to the
// bottom of the screen's children so that everything else lies above it.
class Background : public dravik::components::Component {
    ZV_CLASS_DECL()

public:
    uint32_t color = 0xFFFFFF;

    void ready() override;

    std::optional<platform::core::Value> getProperty(const std::string& name) override;
    bool setProperty(const std::string& name, const platform::core::Value& v) override;
};

} // namespace components
