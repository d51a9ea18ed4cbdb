#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

namespace platform::extensions {

// The application being invoked: started or brought forward by the system with arguments (a
// tapped notification hands its payload as a JSON object, an opened link hands its text as a
// JSON string). The platform layer that receives such a launch calls `dispatch`.
class Invocation {
public:
    // Puts the class-wide state back to its start (tests).
    static void reset();
    using Arguments = std::vector<nlohmann::json>;
    using Listener = std::function<void(const Arguments&)>;

    static int addListener(Listener listener);
    static void removeListener(int handle);
    static size_t listenerCount();
    // Hands the arguments to every listener registered now.
    static void dispatch(const Arguments& arguments);
};

} // namespace platform::extensions
