#pragma once
#include <memory>

namespace platform::core {

// One implementation of an interface, installed for the whole process by a layer above; while
// nothing is installed, the interface's own defaults answer.
template <class T>
class Installed {
public:
    static void set(std::shared_ptr<T> implementation) { slot() = std::move(implementation); }
    static T& get() {
        static T none;
        auto& s = slot();
        return s ? *s : none;
    }

private:
    static std::shared_ptr<T>& slot() {
        static std::shared_ptr<T> s;
        return s;
    }
};

} // namespace platform::core
