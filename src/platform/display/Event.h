#pragma once
#include "platform/core/Value.h"
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::display {

class EventDispatcher;

// An event with a type text. Display-object events may bubble up the parent chain.
class Event {
public:
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* TRIGGERED = "triggered";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* TOUCH = "touch";
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    explicit Event(std::string type, bool bubbles = false, std::any data = {})
        : type_(std::move(type)), bubbles_(bubbles), data_(std::move(data)) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    const std::any& data() const { return data_; }
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }
    // The handle of the listener now running (for removing it from inside).
    int currentListener() const { return currentListener_; }

    void stopPropagation() { stopsPropagation_ = true; }
    void stopImmediatePropagation() { stopsPropagation_ = stopsImmediate_ = true; }
    bool stopsPropagation() const { return stopsPropagation_; }
    bool stopsImmediatePropagation() const { return stopsImmediate_; }

    void preventDefault() { defaultPrevented_ = true; }
    bool isDefaultPrevented() const { return defaultPrevented_; }

private:
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_;
    std::any data_;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    int currentListener_ = 0;
    bool stopsPropagation_ = false;
    bool stopsImmediate_ = false;
    bool defaultPrevented_ = false;
};

using Listener = std::function<void(Event&)>;

// Listeners by event type. `addEventListener` returns a handle to remove the listener with.
class EventDispatcher {
public:
    virtual ~EventDispatcher() = default;

    int addEventListener(const std::string& type, Listener fn);
    void removeEventListener(const std::string& type, int handle);
    void removeEventListeners(const std::string& type = "");
    bool hasEventListener(const std::string& type) const;

    // Dispatches to this object's listeners (and, for a bubbling event, up the parent chain).
    virtual void dispatchEvent(Event& e);
    void dispatchEventWith(const std::string& type, bool bubbles = false, std::any data = {});

protected:
    // Calls this object's own listeners for `e`.
    void invokeListeners(Event& e);
    // Parent in the bubbling chain (display objects override).
    virtual EventDispatcher* bubbleParent() const { return nullptr; }
    // Keeps the object alive while its listeners run (display objects return themselves).
    virtual std::shared_ptr<void> keepAlive() { return nullptr; }

private:
    struct Entry {
        int handle;
        Listener fn;
        bool removed = false;
    };
    std::unordered_map<std::string, std::vector<std::shared_ptr<Entry>>> listeners_;
};

} // namespace platform::display
