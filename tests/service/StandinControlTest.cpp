// The stand-in's reply controls (hold, delay, drop), seen through the real transport.
#include "architecture/game/XMLClass.h"
#include "service/ServiceTestSupport.h"
#include <gtest/gtest.h>

using namespace servicetest;
using architecture::game::XMLClass;

namespace {

class StandinControlTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(standin.started); }
    void TearDown() override { platform::core::Reset::all(); }
    Standin standin;
};

TEST_F(StandinControlTest, ADroppedSignInReachesItsFailureFunction) {
    standin.server.drop("Login");
    int replies = 0, failures = 0;
    Database::login("demo_player", "demo-credential-0006", [&](XMLPtr) { ++replies; }, [&] { ++failures; });
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_EQ(replies, 0);
    EXPECT_EQ(failures, 1);
}

TEST_F(StandinControlTest, OtherDroppedRequestsCallNothing) {
    standin.server.drop("GetUserData", 1);
    int replies = 0;
    Database::getUserData(2, [&](XMLPtr) { ++replies; });
    // Without a failure function the caller learns nothing of a dropped reply, so the transport
    // falling idle is the only thing to wait for.
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_EQ(replies, 0);
    // The rule was for one request only.
    Database::getUserData(2, [&](XMLPtr) { ++replies; });
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_EQ(replies, 1);
}

TEST_F(StandinControlTest, HeldRepliesWaitAndArriveInTheOrderReleased) {
    standin.server.hold("GetUserData");
    standin.server.hold("GetStoreItems");
    std::vector<std::string> order;
    Database::getUserData(2, [&](XMLPtr r) { order.push_back("user " + XMLClass::getAttribute(r, "ID").value_or("")); });
    Database::getStoreItems([&](XMLPtr r) { order.push_back("store " + std::to_string(r->childCount())); });
    // Both replies must be held before the test goes on, or a release could come ahead of its
    // request.
    ASSERT_TRUE(pumpUntil([&] { return standin.server.heldCount() == 2; }));
    // Gives a reply that slipped past its hold twenty frames in which to show up.
    for (int i = 0; i < 20; ++i) platform::core::Runtime::get().frame();
    EXPECT_TRUE(order.empty());

    // Released against the order of sending, and the first is awaited before the second is let go,
    // so the order seen can only come from the releases.
    standin.server.release("GetStoreItems");
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 1; }));
    standin.server.release("GetUserData");
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_EQ(order, (std::vector<std::string>{"store 3", "user 2"}));
}

// On the virtual clock a frame waits for every reply on its way. A released reply is on its way
// as soon as `release` returns, so the next frame brings it, however slowly the stand-in's
// threads are scheduled on a busy machine.
TEST_F(StandinControlTest, AReleasedReplyArrivesInTheNextVirtualFrame) {
    platform::net::HttpClient::get().setSettleLoopback(true);
    standin.server.hold("GetUserData");
    for (int round = 0; round < 20; ++round) {
        int replies = 0;
        Database::getUserData(2, [&](XMLPtr) { ++replies; });
        ASSERT_TRUE(pumpUntil([&] { return standin.server.heldCount("GetUserData") == 1; }));
        // The reply is still held, so this frame has to end without it.
        platform::core::Runtime::get().frame();
        EXPECT_EQ(replies, 0);
        standin.server.release("GetUserData", 1);
        platform::core::Runtime::get().frame();
        EXPECT_EQ(replies, 1) << "round " << round;
    }
}

TEST_F(StandinControlTest, ADelayedReplyStillArrives) {
    standin.server.delay("GetStoreItems", 300);
    XMLPtr got;
    // Taken before the request is sent, so the time measured covers the whole delay. Only a lower
    // bound is checked, as a busy machine may take longer.
    const auto start = std::chrono::steady_clock::now();
    Database::getStoreItems([&](XMLPtr r) { got = r; });
    ASSERT_TRUE(pumpUntil([&] { return got != nullptr; }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(got->childCount(), 3u);
}

TEST_F(StandinControlTest, TheControlEndpointSetsTheSameRules) {
    // Sends a control as an ordinary request and waits for its reply. If none comes, the
    // expectation fails and null is returned.
    auto control = [&](Database::Data data) {
        XMLPtr reply;
        dravik::network::HTTP::request(standin.server.baseURL() + "/__control?", data, [&](XMLPtr r) { reply = r; });
        EXPECT_TRUE(pumpUntil([&] { return reply != nullptr; }));
        return reply;
    };
    XMLPtr r = control({{"action", "drop"}, {"op", "GetUserData"}});
    EXPECT_EQ(XMLClass::getAttribute(r, "Result"), std::optional<std::string>("ok"));
    int replies = 0;
    Database::getUserData(2, [&](XMLPtr) { ++replies; });
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_EQ(replies, 0);
    // The drop rule was given no count, so it is cleared before the next request is expected to
    // come through.
    control({{"action", "clear"}});
    Database::getUserData(2, [&](XMLPtr) { ++replies; });
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_EQ(replies, 1);
    XMLPtr bad = control({{"action", "explode"}});
    EXPECT_TRUE(XMLClass::isError(bad));
}

TEST_F(StandinControlTest, StoppingLetsHeldRepliesGo) {
    // "*" stands in the place of an operation name and holds whatever is asked for.
    standin.server.hold("*");
    Database::getUserData(2, nullptr);
    // Stopping before the reply is held would not test the case.
    ASSERT_TRUE(pumpUntil([&] { return standin.server.heldCount() == 1; }));
    standin.server.stop(); // must not hang on the held reply
    EXPECT_EQ(standin.server.heldCount(), 0u);
}

} // namespace
