#pragma once
// Running frames until something has happened, for tests on virtual time.
#include "dravik/network/HTTP.h"
#include "platform/core/Runtime.h"
#include "platform/net/HttpClient.h"
#include <chrono>
#include <functional>

namespace testsupport {

// Runs frames until `done` holds; gives up after `seconds` of real time. Before each frame the
// replies on their way over loopback are waited for (all but those the stand-in holds), so
// virtual time never runs ahead of them however busy the machine is.
inline bool pumpUntil(const std::function<bool()>& done, int seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        platform::net::HttpClient::get().settleLoopback();
        platform::net::HttpClient::get().wait(5);
        platform::core::Runtime::get().frame();
    }
    return done();
}

inline bool pumpUntilIdle() {
    return pumpUntil([] { return dravik::network::HTTP::pendingCount() == 0; });
}

} // namespace testsupport
