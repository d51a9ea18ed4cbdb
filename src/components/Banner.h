#pragma once
#include "dravik/components/Component.h"

namespace components {

// The menu's banner place; the banner advertisement itself belongs to the advertisement model.
class Banner : public dravik::components::Component {
    ZV_CLASS_DECL()
};

} // namespace components
