/*
 * Keeps listeners by event type and delivers an event first to the dispatching object, then, if it
 * bubbles, to each parent in turn. Delivery runs over a copy of the list, so removal both erases
 * the entry and sets its shared removed flag, which the copy still sees. Handles come from one
 * counter shared by all dispatchers and start at 1, leaving 0 to mean that no listener is running.
 */
#include "platform/display/Event.h"
#include <algorithm>

namespace platform::display {

namespace {
int nextHandle = 1;
}

int EventDispatcher::addEventListener(const std::string& type, Listener fn) {
    auto e = std::make_shared<Entry>();
    e->handle = nextHandle++;
    e->fn = std::move(fn);
    listeners_[type].push_back(e);
    return e->handle;
}

void EventDispatcher::removeEventListener(const std::string& type, int handle) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& v = it->second;
    // The flag is what stops a delivery already under way, since erasing below does not touch its
    // copied list.
    for (auto& e : v)
        if (e->handle == handle) e->removed = true;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& e) { return e->handle == handle; }), v.end());
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    if (type.empty()) {
        for (auto& [k, v] : listeners_)
            for (auto& e : v) e->removed = true;
        listeners_.clear();
        return;
    }
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    for (auto& e : it->second) e->removed = true;
    listeners_.erase(it);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    return it != listeners_.end() && !it->second.empty();
}

void EventDispatcher::invokeListeners(Event& e) {
    auto it = listeners_.find(e.type());
    if (it == listeners_.end() || it->second.empty()) return;
    auto snapshot = it->second; // listeners may change the list
    e.currentTarget_ = this;
    for (auto& entry : snapshot) {
        if (entry->removed) continue;
        e.currentListener_ = entry->handle;
        auto fn = entry->fn;
        fn(e);
        if (e.stopsImmediatePropagation()) break;
    }
    e.currentListener_ = 0;
}

void EventDispatcher::dispatchEvent(Event& e) {
    e.target_ = this;
    // A listener may drop the last outside reference to this object.
    auto self = keepAlive();
    invokeListeners(e);
    if (!e.bubbles() || e.stopsPropagation()) return;
    // Every object of the chain stays alive until the event is done with it.
    std::vector<std::pair<EventDispatcher*, std::shared_ptr<void>>> chain;
    // Collected after the target's own listeners ran, so their reparenting counts, while
    // reparenting by a parent's listener no longer alters the route.
    for (EventDispatcher* p = bubbleParent(); p; p = p->bubbleParent()) chain.emplace_back(p, p->keepAlive());
    for (auto& [p, keep] : chain) {
        p->invokeListeners(e);
        if (e.stopsPropagation()) break;
    }
}

void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, std::any data) {
    Event e(type, bubbles, std::move(data));
    dispatchEvent(e);
}

} // namespace platform::display
