/*
 * Keeps one process-wide list of listeners, each under a number handed out on registration, and
 * passes launch arguments to them in the order they were added. Dispatch works from a snapshot of
 * the numbers, so listeners may add or remove entries while it runs.
 */
#include "platform/extensions/Invocation.h"
#include <algorithm>
#include <utility>

namespace platform::extensions {

namespace {
struct State {
    std::vector<std::pair<int, Invocation::Listener>> listeners;
    int nextHandle = 1;
};
State& state() {
    static State s;
    return s;
}
} // namespace

int Invocation::addListener(Listener listener) {
    int h = state().nextHandle++;
    state().listeners.emplace_back(h, std::move(listener));
    return h;
}

void Invocation::removeListener(int handle) {
    auto& v = state().listeners;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& l) { return l.first == handle; }), v.end());
}

size_t Invocation::listenerCount() { return state().listeners.size(); }

void Invocation::dispatch(const Arguments& arguments) {
    std::vector<int> handles;
    for (const auto& l : state().listeners) handles.push_back(l.first);
    for (int h : handles) {
        auto& v = state().listeners;
        auto it = std::find_if(v.begin(), v.end(), [&](const auto& l) { return l.first == h; });
        // Removed by an earlier listener during this same dispatch.
        if (it == v.end()) continue;
        auto fn = it->second; // copy: the listener may remove itself
        if (fn) fn(arguments);
    }
}


// Numbering restarts at 1 too, so a handle kept from before can match a new listener.
void Invocation::reset() { state() = State{}; }
} // namespace platform::extensions
