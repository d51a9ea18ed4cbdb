/*
 * Holds the one social extension in use, creating the desktop one on demand, and keeps each
 * extension's log-in listeners. A subclass reports a log-in through `dispatchLogin`, which walks a
 * snapshot of handles so that listeners may change the list meanwhile.
 */
#include "platform/extensions/SocialExtension.h"
#include "platform/extensions/DesktopSocialExtension.h"
#include <algorithm>

namespace platform::extensions {

namespace {
std::shared_ptr<SocialExtension>& installed() {
    static std::shared_ptr<SocialExtension> e;
    return e;
}
} // namespace

std::shared_ptr<SocialExtension> SocialExtension::current() {
    auto& e = installed();
    if (!e) e = std::make_shared<DesktopSocialExtension>();
    return e;
}

// Listeners belong to the extension they were added to: they do not move to the new one and must
// be added again.
void SocialExtension::install(std::shared_ptr<SocialExtension> extension) {
    installed() = std::move(extension);
}

int SocialExtension::addLoginListener(LoginListener listener) {
    int h = nextHandle_++;
    loginListeners_.emplace_back(h, std::move(listener));
    return h;
}

void SocialExtension::removeLoginListener(int handle) {
    loginListeners_.erase(std::remove_if(loginListeners_.begin(), loginListeners_.end(),
                                         [&](const auto& l) { return l.first == handle; }),
                          loginListeners_.end());
}

void SocialExtension::dispatchLogin(const LoginOutcome& outcome) {
    // Keeps the extension alive while listeners run, in case one of them replaces it.
    auto self = weak_from_this().lock();
    // Example: with listeners 1, 2 and 3, if 1 removes 2 and adds 4, this outcome reaches 1 and 3,
    // and 4 waits for the next one.
    std::vector<int> handles;
    for (const auto& l : loginListeners_) handles.push_back(l.first);
    for (int h : handles) {
        auto it = std::find_if(loginListeners_.begin(), loginListeners_.end(),
                               [&](const auto& l) { return l.first == h; });
        if (it == loginListeners_.end()) continue;
        auto fn = it->second; // copy: the listener may remove itself
        if (fn) fn(outcome);
    }
}


void SocialExtension::reset() { installed().reset(); }
} // namespace platform::extensions
