/*
 * Defines a component that adds no behaviour to its base class.
 */
#include "components/Banner.h"

namespace components {

ZV_CLASS_DEF(Banner, "components", dravik::components::Component)

} // namespace components
