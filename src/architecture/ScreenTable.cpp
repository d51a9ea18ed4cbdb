/*
 * Resolves a screen name to its class through a process-wide map that stays empty until `bind`
 * fills it. The fixed name list decides what may be bound, and lookups drop a leading "scenes."
 * before they search. A name that comes from text is filtered once more first, so a bound class
 * can still come back as null there.
 */
#include "architecture/ScreenTable.h"
#include <algorithm>
#include <map>

namespace architecture {

namespace {

struct State {
    std::map<std::string, const dravik::base::ClassInfo*> bindings;
};
State& state() {
    static State s;
    return s;
}
std::map<std::string, const dravik::base::ClassInfo*>& bindings() { return state().bindings; }

} // namespace

const std::vector<std::string>& ScreenTable::names() {
    static const std::vector<std::string> list{
        "Loading",     "Register",      "Login",   "ForgotPassword",        "Menu",
        "Profile",     "MultiplayerMenu", "CategorySelection", "PregameSplash", "Game",
        "Results",     "CreateGroup",   "Challenges", "Friends",           "Settings",
        "Leaderboards", "StandaloneLeaderboard", "Events", "Store",         "Achievements",
        "SubmitQuestion", "SubmitQuestionFields", "Credits"};
    return list;
}

bool ScreenTable::bind(const std::string& name, const dravik::base::ClassInfo& info) {
    const auto& n = names();
    if (std::find(n.begin(), n.end(), name) == n.end()) return false;
    // The map keeps only the address, so `info` has to outlive the binding; binding a name again
    // replaces its class. The name is matched as given: "scenes.Store" is refused here although
    // `find` accepts it.
    bindings()[name] = &info;
    return true;
}

namespace {
std::string bareName(const std::string& name) {
    static const std::string prefix = "scenes.";
    return name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name;
}
} // namespace

const dravik::base::ClassInfo* ScreenTable::find(const std::string& name) {
    auto it = bindings().find(bareName(name));
    return it == bindings().end() ? nullptr : it->second;
}

bool ScreenTable::needsARoad(const std::string& name) {
    static const std::vector<std::string> list{"Game",        "PregameSplash", "Results",
                                               "Loading",     "CreateGroup",   "SubmitQuestionFields"};
    return std::find(list.begin(), list.end(), bareName(name)) != list.end();
}

const dravik::base::ClassInfo* ScreenTable::findFromText(const std::string& name) {
    return needsARoad(name) ? nullptr : find(name);
}

void ScreenTable::reset() { state() = {}; }

} // namespace architecture
