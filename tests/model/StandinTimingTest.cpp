// A versus room waiting for its opponent against the stand-in, on a quick connection and with
// every reply delayed: the same requests at the same virtual times, since virtual time does not
// run ahead while a reply is on its way over loopback.
#include "architecture/game/Room.h"
#include "architecture/game/User.h"
#include "model/ModelTestSupport.h"

using namespace architecture::game;
using architecture::Database;
using modeltest::pumpUntil;
using modeltest::Standin;
using platform::core::Value;

namespace {

struct Trace {
    std::vector<std::pair<int64_t, std::string>> events; // virtual milliseconds from the start, what
    std::vector<std::string> requests;                   // as the stand-in received them
};

Trace waitForAnOpponent(int delayMs) {
    platform::core::Reset::all();
    Trace trace;
    Standin standin;
    EXPECT_TRUE(standin.started);
    standin.service->changeSettings([](standin::Service::Settings& s) { s.botJoinAfterPolls = 3; });
    if (delayMs > 0) standin.server.delay("*", delayMs);
    auto& rt = platform::core::Runtime::get();
    const int64_t start = rt.nowMs();
    auto note = [&](const std::string& what) { trace.events.emplace_back(rt.nowMs() - start, what); };

    Database::registerUser(Value("timing01"), [&](modeltest::XMLPtr r) {
        User::create(r, nullptr, true);
        note("registered");
    });
    EXPECT_TRUE(pumpUntil([] { return User::state().current != nullptr; }));
    bool joined = false;
    Room::joinRanked([&] {
        joined = true;
        note("joined");
    });
    EXPECT_TRUE(pumpUntil([&] { return joined; }));
    auto room = Room::state().current;
    if (!room) return trace;
    room->pingDB(true, [&, weak = std::weak_ptr<Room>(room)] {
        if (auto r = weak.lock()) note("poll with " + std::to_string(r->users.size()) + " players");
    });
    EXPECT_TRUE(pumpUntil([&] { return room->isFull(); }, 30));
    room->stopPing();
    for (const auto& r : standin.server.requests()) trace.requests.push_back(r.operation);
    room.reset();
    platform::core::Reset::all();
    return trace;
}

} // namespace

TEST(StandinTimingTest, ADelayedStandInGivesTheSameRequestsAtTheSameVirtualTimes) {
    const Trace quick = waitForAnOpponent(0);
    const Trace slow = waitForAnOpponent(60);
    ASSERT_GE(quick.events.size(), 5u); // signed up, joined, and polled until the opponent sat down
    EXPECT_EQ(quick.events.back().second, "poll with 2 players");
    EXPECT_EQ(slow.events, quick.events);
    EXPECT_EQ(slow.requests, quick.requests);
}
