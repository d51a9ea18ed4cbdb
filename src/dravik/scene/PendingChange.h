#pragma once
#include <memory>
#include <utility>

namespace dravik::scene {

// A manual change of screen that waits for its screen to say it is done: the screen it leaves,
// and whether that screen is removed at the end.
template <class Screen>
class PendingChange {
public:
    void hold(std::shared_ptr<Screen> outgoing, bool removeOnComplete) {
        pending_ = true;
        outgoing_ = std::move(outgoing);
        remove_ = removeOnComplete;
    }
    bool pending() const { return pending_; }
    // Hands the held change to `finish(outgoing, remove)`; nothing when none is held. It is
    // forgotten first, so a manual change started while finishing keeps its own.
    template <class Finish>
    void complete(Finish&& finish) {
        if (!pending_) return;
        auto outgoing = std::move(outgoing_);
        const bool remove = remove_;
        *this = PendingChange{};
        finish(std::move(outgoing), remove);
    }

private:
    bool pending_ = false;
    std::shared_ptr<Screen> outgoing_;
    bool remove_ = true;
};

} // namespace dravik::scene
