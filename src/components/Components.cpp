#include "components/Components.h"
#include "dravik/base/Application.h"
#include "dravik/components/SpinnerRing.h"
#include "dravik/device/Screen.h"
#include <map>

namespace components {

using dravik::base::Application;
using dravik::base::ClassList;

const dravik::base::ClassInfo& Components::screen(const std::string& name) {
    // Node-based: the descriptors keep their addresses while the map grows.
    static std::map<std::string, dravik::base::ClassInfo> tags;
    auto it = tags.find(name);
    if (it == tags.end()) it = tags.emplace(name, dravik::base::ClassInfo{"scenes", name, nullptr, nullptr}).first;
    return it->second;
}

namespace {

ClassList screens(std::initializer_list<const char*> names) {
    ClassList out;
    for (const char* n : names) out.push_back(&Components::screen(n));
    return out;
}

// Every screen, none excluded.
ClassList all() { return {}; }

} // namespace

void Components::init() {
    using dravik::components::SpinnerRing;
    using dravik::device::Screen;

    Application::addComponent(SpinnerRing::staticClass(), all());

    Application::customize(SpinnerRing::staticClass(),
                           {{"x", Screen::centerX()}, {"y", Screen::centerY()}, {"color", 0x049FD9},
                            {"thickness", 25}, {"radius", 100}},
                           screens({"Loading", "Login", "Leaderboards", "CreateGroup", "Friends",
                                    "SubmitQuestionFields", "Register", "Game", "StandaloneLeaderboard",
                                    "Results"}));
    Application::customize(SpinnerRing::staticClass(), {{"thickness", 25}, {"radius", 100}},
                           screens({"PregameSplash"}));
}

} // namespace components
