// Virtual time and replies over loopback: settling waits for every reply on its way, except one
// its server says it holds back on purpose.
#include "net/LoopbackServer.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Loopback.h"
#include <gtest/gtest.h>
#include <thread>

using platform::core::Runtime;
using platform::net::HttpClient;

namespace {

// Each test gets its own server, whose routes differ in when the body ends: at once, after a short
// sleep, after the gate opens, or not at all. The client and the runtime are process-wide and
// outlive the fixture.
class LoopbackSettleTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the shared state is reset while the
    // server still exists. No test here turns setSettleLoopback off again itself.
    void TearDown() override { platform::core::Reset::all(); }

    nettest::LoopbackServer server{[](httplib::Server& s, nettest::LoopbackServer& self) {
        s.Get("/quick", [](const httplib::Request&, httplib::Response& res) { res.set_content("<r/>", "application/xml"); });
        // A reply that takes its time, so that one sent after it could overtake it.
        s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            res.set_content("<slow/>", "application/xml");
        });
        // Headers at once, saying the reply is held; the body once the gate opens.
        s.Get("/held", [&self](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Reply-Held", "until released");
            // The declared length of 4 is exactly the size of "<r/>", so the single write
            // completes the body.
            res.set_content_provider(4, "application/xml", [&self](size_t, size_t, httplib::DataSink& sink) {
                self.waitForGate();
                sink.write("<r/>", 4);
                return true;
            });
        });
        // Headers saying the reply is held, and a few bytes; then silence until the gate opens.
        s.Get("/stalled", [&self](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Reply-Held", "stalled");
            // Declares 64 bytes but delivers 3, so this body can never be complete.
            res.set_content_provider(64, "application/xml", [&self](size_t offset, size_t, httplib::DataSink& sink) {
                // httplib calls the provider again until the declared length has gone out: the
                // first call has offset 0, the next one offset 3 and so reaches the wait.
                if (offset == 0) {
                    sink.write("<r>", 3);
                    return true;
                }
                // Returning false ends the response short of its declared length.
                self.waitForGate();
                return false;
            });
        });
    }};
};

} // namespace

TEST_F(LoopbackSettleTest, AReplyOnItsWayArrivesInTheNextFrame) {
    int done = 0;
    HttpClient::get().fetch(server.url("/quick"), {}, [&](HttpClient::Handle, const platform::net::HttpResponse& r) {
        EXPECT_FALSE(r.failed);
        EXPECT_EQ(r.body, "<r/>");
        ++done;
    });
    // Settling is asked for by hand here, because this test leaves the automatic switch alone. It
    // waits for the reply but leaves the callback to the next frame.
    HttpClient::get().settleLoopback();
    EXPECT_EQ(done, 0) << "completions run in the frame, not while settling";
    Runtime::get().frame();
    EXPECT_EQ(done, 1);
}

TEST_F(LoopbackSettleTest, EveryVirtualFrameSettlesWhenSwitchedOn) {
    HttpClient::get().setSettleLoopback(true);
    // Holds the frame number in which each reply was handed over. If the first is n, the others
    // must be n + 1 and n + 2; a reply slipping by a frame would break the sequence.
    std::vector<uint64_t> arrivals;
    for (int i = 0; i < 3; ++i) {
        HttpClient::get().fetch(server.url("/quick"), {}, [&](HttpClient::Handle, const platform::net::HttpResponse&) {
            arrivals.push_back(Runtime::get().frameCount());
        });
        Runtime::get().frame();
    }
    ASSERT_EQ(arrivals.size(), 3u);
    EXPECT_EQ(arrivals[1], arrivals[0] + 1);
    EXPECT_EQ(arrivals[2], arrivals[0] + 2);
}

TEST_F(LoopbackSettleTest, TransfersAskedForTogetherReachTheServerAndEndInTheOrderAsked) {
    HttpClient::get().setSettleLoopback(true);
    std::vector<std::string> ended;
    const std::vector<std::string> paths{"/slow", "/quick", "/slow", "/quick"};
    // The number in the query tells the two "/slow" and the two "/quick" requests apart in the
    // server's record. The callback takes i by value, since the loop has moved on when it runs.
    for (size_t i = 0; i < paths.size(); ++i)
        HttpClient::get().fetch(server.url(paths[i] + "?n=" + std::to_string(i)), {},
                                [&ended, i](HttpClient::Handle, const platform::net::HttpResponse&) {
                                    ended.push_back(std::to_string(i));
                                });
    // One frame is enough for all four, although the two slow replies take 30 ms of real time
    // apiece: settling holds the frame until they are in.
    Runtime::get().frame();
    // If transfers were reported as they happened to finish, "1" could come before "0", whose
    // reply sleeps first.
    EXPECT_EQ(ended, (std::vector<std::string>{"0", "1", "2", "3"}));
    std::vector<std::string> seen;
    for (const auto& r : server.seen()) seen.push_back(r.target);
    EXPECT_EQ(seen, (std::vector<std::string>{"/slow?n=0", "/quick?n=1", "/slow?n=2", "/quick?n=3"}));
}

TEST_F(LoopbackSettleTest, AHeldReplyDoesNotStopTime) {
    HttpClient::get().setSettleLoopback(true);
    int done = 0;
    HttpClient::get().fetch(server.url("/held"), {}, [&](HttpClient::Handle, const platform::net::HttpResponse& r) {
        EXPECT_EQ(r.body, "<r/>");
        ++done;
    });
    Runtime::get().advance(1.0); // would wait for the gate (10 s) if the hold were not said
    EXPECT_EQ(done, 0);
    server.openGate();
    // After the gate opens the server answers in real time on its own thread, so the loop is
    // bounded by the steady clock and a lost reply fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (done == 0 && std::chrono::steady_clock::now() < deadline) {
        // Gives the transfer real time to move; the frame after it runs the completion.
        HttpClient::get().wait(5);
        Runtime::get().frame();
    }
    EXPECT_EQ(done, 1);
}

TEST_F(LoopbackSettleTest, AStalledReplyFailsAfterTheIdleTimeOfTheGamesClock) {
    HttpClient::get().setSettleLoopback(true);
    int done = 0;
    platform::net::HttpResponse got;
    HttpClient::get().fetch(server.url("/stalled"), {}, [&](HttpClient::Handle, const platform::net::HttpResponse& r) {
        got = r;
        ++done;
    });
    // The constant is in milliseconds, while advance() takes seconds.
    const double idle = HttpClient::kIdleTimeoutMs / 1000.0;
    Runtime::get().advance(idle - 0.5); // the few bytes came at once; silence since
    EXPECT_EQ(done, 0);
    // Together the two steps reach idle + 0.5 s, so the limit is bracketed from both sides: not
    // yet at idle - 0.5, over by now.
    Runtime::get().advance(1.0);
    ASSERT_EQ(done, 1);
    EXPECT_TRUE(got.failed);
    // The message shows that the idle limit ended the transfer, not some other failure; the gate
    // is still shut at this point.
    EXPECT_NE(got.error.find("received nothing"), std::string::npos) << got.error;
    EXPECT_EQ(HttpClient::get().pending(), 0u);
    // A further full idle period would bring out a second report of the same transfer.
    Runtime::get().advance(idle);
    EXPECT_EQ(done, 1) << "a transfer ends once";
}

TEST_F(LoopbackSettleTest, AHeldReplyLetGoWithinTheIdleTimeArrives) {
    HttpClient::get().setSettleLoopback(true);
    int done = 0;
    platform::net::HttpResponse got;
    HttpClient::get().fetch(server.url("/held"), {}, [&](HttpClient::Handle, const platform::net::HttpResponse& r) {
        got = r;
        ++done;
    });
    // Stops one second short of the idle limit, so the held transfer must still be alive when the
    // gate opens.
    Runtime::get().advance(HttpClient::kIdleTimeoutMs / 1000.0 - 1.0);
    EXPECT_EQ(done, 0);
    server.openGate();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (done == 0 && std::chrono::steady_clock::now() < deadline) {
        HttpClient::get().wait(5);
        Runtime::get().frame();
    }
    ASSERT_EQ(done, 1);
    EXPECT_FALSE(got.failed);
    EXPECT_EQ(got.body, "<r/>");
}

TEST(LoopbackHostTest, HostsOnThisMachine) {
    using platform::net::isLoopbackHost;
    using platform::net::isLoopbackUrl;
    // Covers the whole 127.x.x.x range, the name in either case, and the IPv6 address with and
    // without brackets.
    for (const char* host : {"localhost", "LocalHost", "127.0.0.1", "127.0.0.2", "127.255.255.255", "127.1.2.3", "::1", "[::1]"}) {
        EXPECT_TRUE(isLoopbackHost(host)) << host;
    }
    // Near misses: a part above 255, too few or too many parts, a sign, an empty part, trailing
    // characters. "1127.0.0.1" and "localhost.example.net" would pass a mere substring or prefix
    // check.
    for (const char* host : {"", "128.0.0.1", "127.0.0.256", "127.0.0", "127.0.0.1.2", "127.0.0.-1", "127.0.0.1x",
                             "127..0.1", "10.0.0.1", "::2", "[::2]", "localhost.example.net", "1127.0.0.1"}) {
        EXPECT_FALSE(isLoopbackHost(host)) << host;
    }
    EXPECT_TRUE(isLoopbackUrl("http://127.0.0.3:8080/Services/Vorlap.svc/Login/?x=1"));
    EXPECT_TRUE(isLoopbackUrl("http://[::1]:9/a"));
    EXPECT_TRUE(isLoopbackUrl("http://localhost"));
    // The host alone decides; a loopback address inside the query does not count.
    EXPECT_FALSE(isLoopbackUrl("https://services.example.net/?next=http://127.0.0.1/"));
    // Here the address is just the beginning of a longer host name.
    EXPECT_FALSE(isLoopbackUrl("http://127.0.0.1.example.net:80/"));
}
