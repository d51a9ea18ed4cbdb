// The stand-in's controls that make a reply fail (garble, status, stall), its error replies, its
// bounded request log and its handling of idle connections.
#include "architecture/game/XMLClass.h"
#include "service/ServiceTestSupport.h"
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <pugixml.hpp>
#include <sys/socket.h>
#include <unistd.h>

using namespace servicetest;
using architecture::game::XMLClass;
using platform::core::Runtime;
using platform::net::HttpClient;

namespace {

class StandinFailControlsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(standin.started); }
    void TearDown() override { platform::core::Reset::all(); }

    // Sends a control through the real transport and returns its reply.
    XMLPtr control(const Database::Data& data) {
        XMLPtr reply;
        bool failed = false;
        dravik::network::HTTP::request(
            standin.server.baseURL() + "/__control?", data, [&](XMLPtr r) { reply = r; }, [&] { failed = true; });
        // A failure ends the wait too, and null is then returned, so callers check the reply
        // before they use it.
        EXPECT_TRUE(pumpUntil([&] { return reply != nullptr || failed; }));
        return reply;
    }

    Standin standin;
};

// A connection to the stand-in that sends nothing.
int openIdle(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // Port and address both go in network byte order.
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connection is closed here and gives -1. Otherwise the descriptor is the caller's to
    // close.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the server has closed the connection: waits up to `ms` for it to become readable and
// then reads the end.
bool closedByServer(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    // A timeout and an error of poll both count as not closed. With `ms` at 0 this only asks for
    // the present state.
    if (::poll(&p, 1, ms) <= 0) return false;
    char c;
    // recv gives 0 at an orderly end of the connection. Waiting data gives 1, and that byte is
    // consumed; a reset gives -1. Both of these count as not closed.
    return ::recv(fd, &c, 1, 0) == 0;
}

// An empty body counts as not well formed.
bool wellFormedXML(const std::string& body) {
    pugi::xml_document doc;
    return !body.empty() && doc.load_buffer(body.data(), body.size());
}

} // namespace

TEST_F(StandinFailControlsTest, EachFailingControlFailsTheRequestOnceAndTheNextOneGoesThrough) {
    struct Case {
        const char* action;
        // What a control needs besides action, op and count, such as the code for a status.
        Database::Data extra;
    } cases[] = {
        {"garble", {}},
        {"status", {{"code", 500}}},
        {"status", {{"code", 404}}},
        {"drop", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.action));
        // The count of 1 ends the rule after one request, which is why the second request further
        // down goes through.
        Database::Data data{{"action", c.action}, {"op", "GetUserData"}, {"count", 1}};
        data.insert(data.end(), c.extra.begin(), c.extra.end());
        XMLPtr ok = control(data);
        ASSERT_TRUE(ok);
        EXPECT_EQ(XMLClass::getAttribute(ok, "Result"), std::optional<std::string>("ok"));

        // Earlier cases have left GetUserData in the log, and the size checked below must cover
        // this case alone.
        standin.server.clearRequests();
        int replies = 0, failures = 0;
        Database::getUserData(2, [&](XMLPtr) { ++replies; }, [&] { ++failures; });
        ASSERT_TRUE(pumpUntilIdle());
        EXPECT_EQ(replies, 0);
        EXPECT_EQ(failures, 1);
        // The request itself was carried out.
        EXPECT_EQ(standin.server.requests("GetUserData").size(), 1u);

        Database::getUserData(2, [&](XMLPtr) { ++replies; }, [&] { ++failures; });
        ASSERT_TRUE(pumpUntilIdle());
        // The counters run on from the first request: replies goes from 0 to 1, while failures
        // staying at 1 shows that the first request did not fail twice and the second did not fail
        // at all.
        EXPECT_EQ(replies, 1);
        EXPECT_EQ(failures, 1);
    }
}

TEST_F(StandinFailControlsTest, AStatusReplyHasThatStatusAndAnEmptyBody) {
    standin.server.status("GetStoreItems", 500);
    // A plain client is used because the transport's failure function is told neither the status
    // nor the body.
    httplib::Client c("127.0.0.1", standin.server.port());
    auto r = c.Get("/Services/Vorlap.svc/GetStoreItems/");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 500);
    EXPECT_TRUE(r->body.empty());
    // A code no HTTP status has is refused, with a 400 and an error row.
    auto bad = c.Get("/__control?action=status&op=GetStoreItems&code=42");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
    EXPECT_NE(bad->body.find("Error=\""), std::string::npos) << bad->body;
}

TEST_F(StandinFailControlsTest, AStalledReplyFailsAfterTheIdleTimeOfTheGamesClockInAHeadlessRun) {
    HttpClient::get().setSettleLoopback(true);
    XMLPtr ok = control({{"action", "stall"}, {"op", "Login"}, {"count", 1}});
    ASSERT_TRUE(ok);
    int replies = 0, failures = 0;
    Database::login("demo_player", "demo-credential-0006", [&](XMLPtr) { ++replies; }, [&] { ++failures; });
    // The reply has to be stalled at the server before the game's clock is moved on.
    ASSERT_TRUE(pumpUntil([&] { return standin.server.heldCount("Login") == 1; }));
    // Stops one second short of the idle time; the two seconds added next take the clock one
    // second past it.
    Runtime::get().advance(HttpClient::kIdleTimeoutMs / 1000.0 - 1.0);
    EXPECT_EQ(failures, 0) << "the game's clock has not reached the idle time yet";
    Runtime::get().advance(2.0);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(replies, 0);
    EXPECT_EQ(dravik::network::HTTP::pendingCount(), 0u);
    // The rest of the reply is let go after the request has failed, and must not call either
    // function any more.
    standin.server.release("Login");
    Runtime::get().advance(1.0);
    EXPECT_EQ(replies, 0);
    EXPECT_EQ(failures, 1);
}

TEST_F(StandinFailControlsTest, AStalledReplySendsAFewBytesThenTheRestWhenReleased) {
    standin.server.stall("GetStoreItems");
    std::string received;
    // Written by the reader thread and read by this one while both run, hence atomic. `received`
    // is a plain string and is only looked at after the join.
    std::atomic<bool> done{false};
    std::thread reader([&] {
        httplib::Client c("127.0.0.1", standin.server.port());
        // Long enough for the client to sit through the stall instead of giving up on it.
        c.set_read_timeout(20, 0);
        auto r = c.Get("/Services/Vorlap.svc/GetStoreItems/", [&](const char* data, size_t n) {
            // Collects the body piece by piece; returning true keeps the transfer going.
            received.append(data, n);
            return true;
        });
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The client blocks in its own thread, so there are no frames to pump and the server is asked
    // every 2 ms, for at most 20 seconds.
    while (standin.server.heldCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(standin.server.heldCount(), 1u);
    EXPECT_FALSE(done);
    standin.server.release("GetStoreItems");
    reader.join();
    EXPECT_TRUE(wellFormedXML(received)) << received;
    EXPECT_EQ(standin.server.heldCount(), 0u);
}

TEST_F(StandinFailControlsTest, EveryReplyTheStandinMakesItselfIsXML) {
    httplib::Client c("127.0.0.1", standin.server.port());
    for (const char* path : {"/no/such/path", "/__images/nothing_here.png", "/Services/Vorlap.svc/", "/__control?action=explode",
                             "/__log"}) {
        SCOPED_TRACE(path);
        auto r = c.Get(path);
        ASSERT_TRUE(r);
        EXPECT_TRUE(wellFormedXML(r->body)) << r->status << " " << r->body;
    }
    EXPECT_EQ(c.Get("/no/such/path")->status, 404);

    // A request line that is no HTTP gets a 400, with an XML body too.
    const int fd = openIdle(standin.server.port());
    ASSERT_GE(fd, 0);
    // The blank line ends the head of the request, so the server need not wait for more of it.
    const std::string junk = "NOT HTTP AT ALL\r\n\r\n";
    ASSERT_EQ(::send(fd, junk.data(), junk.size(), 0), static_cast<ssize_t>(junk.size()));
    std::string answer;
    char buf[4096];
    // Reads until a closing tag has come in, the connection ends, or nothing arrives for 10
    // seconds. Stopping at the tag saves that wait if the server keeps the connection open.
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0) break;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        answer.append(buf, static_cast<size_t>(n));
        if (answer.find("</") != std::string::npos || answer.find("/>") != std::string::npos) break;
    }
    ::close(fd);
    EXPECT_EQ(answer.rfind("HTTP/1.1 400", 0), 0u) << answer;
    const auto bodyAt = answer.find("\r\n\r\n");
    ASSERT_NE(bodyAt, std::string::npos);
    // Skips the four characters of the blank line, which leaves the body alone.
    EXPECT_TRUE(wellFormedXML(answer.substr(bodyAt + 4))) << answer;
}

TEST_F(StandinFailControlsTest, TheRequestLogKeepsTheLastRows) {
    httplib::Client c("127.0.0.1", standin.server.port());
    // One connection can then serve the whole run of requests.
    c.set_keep_alive(true);
    // Five more than the log keeps, so n0 to n4 fall out: the oldest row left is n5 and the newest
    // is the last one sent.
    const std::size_t extra = 5, total = standin::Server::kMaxLogRows + extra;
    for (std::size_t i = 0; i < total; ++i)
        ASSERT_TRUE(c.Get(("/Services/Vorlap.svc/GetAppVar/?name=n" + std::to_string(i)).c_str())) << i;
    auto log = standin.server.requests();
    ASSERT_EQ(log.size(), standin::Server::kMaxLogRows);
    EXPECT_EQ(log.front().target, "/Services/Vorlap.svc/GetAppVar/?name=n" + std::to_string(extra));
    EXPECT_EQ(log.back().target, "/Services/Vorlap.svc/GetAppVar/?name=n" + std::to_string(total - 1));
}

TEST(StandinIdleConnections, AnIdleConnectionIsClosedByTheServer) {
    Standin standin;
    ASSERT_TRUE(standin.started);
    const int fd = openIdle(standin.server.port());
    ASSERT_GE(fd, 0);
    // Closed after a second without a request; the bound only keeps a failing test from hanging.
    EXPECT_TRUE(closedByServer(fd, 20000));
    ::close(fd);
}

TEST(StandinIdleConnections, ThreeHundredIdleClientsDoNotHoldUpARequest) {
    // The idle clients are kept long past the test, so a request answered at all was not held up
    // behind them.
    auto service = std::make_shared<standin::Service>();
    std::string error;
    ASSERT_TRUE(service->loadFixtureFile(standin::Service::defaultFixturePath(), &error)) << error;
    // Built by hand and not through Standin, so that the idle time can be set before the server
    // starts.
    standin::Server server(service);
    server.setIdleSeconds(60);
    ASSERT_TRUE(server.start(0));
    std::vector<int> idle;
    for (int i = 0; i < 300; ++i) {
        const int fd = openIdle(server.port());
        ASSERT_GE(fd, 0) << i;
        idle.push_back(fd);
    }
    httplib::Client c("127.0.0.1", server.port());
    // Connecting and reading may take 20 seconds each, 40 together, which is less than the 60 that
    // idle connections are kept. An answer therefore cannot be owed to the idle clients having
    // timed out.
    c.set_connection_timeout(20, 0);
    c.set_read_timeout(20, 0);
    auto r = c.Get("/Services/Vorlap.svc/GetStoreItems/");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_TRUE(wellFormedXML(r->body));
    // Every idle client is still connected: none had to go for the request to be served.
    int stillOpen = 0;
    // A wait of 0 takes each connection as it is now, and each one still open adds 1.
    for (int fd : idle) stillOpen += !closedByServer(fd, 0);
    EXPECT_EQ(stillOpen, 300);
    for (int fd : idle) ::close(fd);
    server.stop();
}
