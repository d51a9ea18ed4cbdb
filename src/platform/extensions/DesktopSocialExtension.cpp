/*
 * Ends each log-in, graph query and share with the same error text, put off to a timer so that no
 * callback runs inside the call that asked. Log-in outcomes go through the base class's listener
 * list, while queries and shares answer their own `done`.
 */
#include "platform/extensions/DesktopSocialExtension.h"
#include "platform/core/Runtime.h"
#include <nlohmann/json.hpp>

namespace platform::extensions {

namespace {
// Runs `fn` in the timer phase of the next frame.
void nextFrame(std::function<void()> fn) {
    auto t = core::Timer::create(0, 1);
    t->onTimer = std::move(fn);
    t->start();
}
} // namespace

void DesktopSocialExtension::login(bool, const std::vector<std::string>&) {
    // The cast down is needed because `dispatchLogin` is protected: this class may call it only
    // through its own type.
    std::weak_ptr<DesktopSocialExtension> weakSelf =
        std::static_pointer_cast<DesktopSocialExtension>(weak_from_this().lock());
    nextFrame([weakSelf] {
        if (auto s = weakSelf.lock()) s->dispatchLogin({LoginOutcome::Kind::Error, kUnavailable});
    });
}

void DesktopSocialExtension::graphRequest(const std::string&, std::function<void(const GraphReply&)> done) {
    nlohmann::json reply = {{"error", {{"message", kUnavailable}}}};
    nextFrame([done = std::move(done), text = reply.dump()] {
        if (done) done({true, text});
    });
}

void DesktopSocialExtension::share(const LinkShare&, std::function<void(const ShareOutcome&)> done) {
    nextFrame([done = std::move(done)] {
        if (done) done({ShareOutcome::Kind::Error, kUnavailable});
    });
}

} // namespace platform::extensions
