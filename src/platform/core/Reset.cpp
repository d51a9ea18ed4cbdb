/*
 * Keeps one list of functions per stage and runs the lists in enum order.
 */
#include "platform/core/Reset.h"
#include <array>
#include <vector>

namespace platform::core {
namespace {
// `Runtime` must stay the last enumerator, or a later stage would index past the array.
constexpr size_t kStages = size_t(Reset::Stage::Runtime) + 1;
std::array<std::vector<std::function<void()>>, kStages>& stages() {
    static std::array<std::vector<std::function<void()>>, kStages> v;
    return v;
}
} // namespace

bool Reset::add(Stage stage, std::function<void()> fn) {
    stages()[size_t(stage)].push_back(std::move(fn));
    return true;
}

void Reset::all() {
    for (auto& stage : stages())
        for (auto& fn : stage) fn();
}

} // namespace platform::core
