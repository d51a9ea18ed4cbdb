#include "platform/core/Reset.h"
#include <vector>

namespace platform::core {
namespace {
std::vector<std::function<void()>>& fns() {
    static std::vector<std::function<void()>> v;
    return v;
}
} // namespace

bool Reset::add(std::function<void()> fn) {
    fns().push_back(std::move(fn));
    return true;
}

void Reset::all() {
    auto& v = fns();
    for (auto it = v.rbegin(); it != v.rend(); ++it) (*it)();
}

} // namespace platform::core
