/*
 * Decides whether a late callback may run by locking the weak handle to its owner.
 */
#include "platform/core/Owner.h"

namespace platform::core {

bool Owner::holds() const { return hold() != nullptr; }

std::shared_ptr<const void> Owner::hold() const {
    // Non-null, so callers testing the handle let an unowned callback run.
    static const auto nobody = std::make_shared<const int>(0);
    if (!named_) return nobody;
    auto object = object_.lock();
    if (!object) return nullptr;
    if (current_ && !current_()) return nullptr;
    return object;
}

} // namespace platform::core
