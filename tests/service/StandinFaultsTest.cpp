// The stand-in under misuse: a port already taken, more held replies than it can keep, and
// bytes that are not UTF-8 in what it stores.
#include "service/ServiceTestSupport.h"
#include "standin/Reply.h"
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <httplib.h>
#include <iconv.h>
#include <pugixml.hpp>
#include <sys/wait.h>
#include <thread>

using namespace servicetest;

namespace {

// Waits (on real time: the stand-in runs its own threads) until `done` holds, for at most 20 s.
bool eventually(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return done();
}

// Well-formed XML: the bytes are UTF-8 throughout and the markup parses.
::testing::AssertionResult wellFormed(const std::string& text) {
    iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
    std::string in = text;
    std::vector<char> outBuf(text.size() * 4 + 4);
    char* src = in.data();
    char* dst = outBuf.data();
    size_t inLeft = in.size(), outLeft = outBuf.size();
    const bool utf8 = iconv(cd, &src, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    if (!utf8) return ::testing::AssertionFailure() << "not UTF-8 at byte " << (in.size() - inLeft);
    pugi::xml_document doc;
    auto parsed = doc.load_string(text.c_str());
    if (!parsed) return ::testing::AssertionFailure() << parsed.description() << " in " << text.substr(0, 200);
    return ::testing::AssertionSuccess();
}

std::string get(int port, const std::string& path) {
    httplib::Client c("127.0.0.1", port);
    auto r = c.Get(path.c_str());
    return r ? r->body : "";
}

} // namespace

TEST(StandinFaultsTest, APortInUseIsRefused) {
    Standin first;
    ASSERT_TRUE(first.started);
    standin::Server second(std::make_shared<standin::Service>());
    EXPECT_FALSE(second.start(first.server.port()));

    // The executable says so and ends with a failure instead of listening beside the first.
    const std::string cmd = "timeout 20 " + std::string(ZV_STANDIN_EXE) + " --port " +
                            std::to_string(first.server.port()) + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    char buf[512];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(out.find("listening"), std::string::npos) << out;
    EXPECT_NE(out.find("cannot listen on 127.0.0.1:" + std::to_string(first.server.port())), std::string::npos) << out;
}

TEST(StandinFaultsTest, HeldRepliesAreBoundedAndNeverBlockTheControlAndTheLog) {
    Standin standin;
    ASSERT_TRUE(standin.started);
    const int port = standin.server.port();
    standin.server.hold("*");
    const int bound = standin::Server::kMaxWaiting, extra = 8;
    std::atomic<int> answered{0}, refused{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < bound + extra; ++i) {
        clients.emplace_back([&, port] {
            httplib::Client c("127.0.0.1", port);
            c.set_read_timeout(60, 0);
            auto r = c.Get("/Services/Vorlap.svc/GetStoreItems/");
            if (r && r->status == 200) ++answered;
            if (r && r->status == 503 && r->body.find("release some") != std::string::npos) ++refused;
        });
    }
    ASSERT_TRUE(eventually([&] { return static_cast<int>(standin.server.heldCount()) == bound && refused == extra; }));
    EXPECT_EQ(answered, 0);
    // The refused requests were not carried out, only logged.
    const std::string log = get(port, "/__log");
    EXPECT_TRUE(wellFormed(log));
    EXPECT_NE(log.find("GetStoreItems"), std::string::npos);
    // The control path still answers, and lets every held reply go.
    EXPECT_NE(get(port, "/__control?action=release").find("Result=\"ok\""), std::string::npos);
    for (auto& t : clients) t.join();
    EXPECT_EQ(answered, bound);
    EXPECT_EQ(standin.server.heldCount(), 0u);
    // Once released, holding works again.
    standin.server.hold("GetStoreItems", 1);
    std::thread again([&, port] { get(port, "/Services/Vorlap.svc/GetStoreItems/"); });
    ASSERT_TRUE(eventually([&] { return standin.server.heldCount() == 1; }));
    standin.server.release();
    again.join();
}

TEST(StandinFaultsTest, RepliesStayWellFormedAfterBytesThatAreNotUTF8) {
    Standin standin;
    ASSERT_TRUE(standin.started);
    const int port = standin.server.port();
    const std::string registered = get(port, "/Services/Vorlap.svc/Register/?username=%FF%FE%FDabcd");
    EXPECT_TRUE(wellFormed(registered));
    EXPECT_NE(registered.find("Username=\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "abcd\""), std::string::npos) << registered;
    get(port, "/Services/Vorlap.svc/SearchForUser/?username=%C0%AF%ED%A0%80");
    for (const char* path : {"/__log", "/Services/Vorlap.svc/GetLeaderboard/?prioritizeGroup=false",
                             "/Services/Vorlap.svc/SearchForUser/?username=abcd"}) {
        SCOPED_TRACE(path);
        const std::string reply = get(port, path);
        EXPECT_FALSE(reply.empty());
        EXPECT_TRUE(wellFormed(reply));
    }
}

TEST(StandinFaultsTest, EscapingKeepsUTF8AndReplacesEveryBadByte) {
    const std::string bad = "\xEF\xBF\xBD";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"}, // é € and an emoji
        {"\xFF\xFE", bad + bad},
        {"\xC0\xAF", bad + bad},                   // an overlong "/"
        {"\xED\xA0\x80", bad + bad + bad},         // a UTF-16 surrogate
        {"\xEF\xBF\xBE", bad + bad + bad},         // U+FFFE, not a character XML allows
        {"\xF4\x90\x80\x80", bad + bad + bad + bad}, // past U+10FFFF
        {"ab\xE2\x82", "ab" + bad + bad},          // cut short
        {"\xE2\x82" "c", bad + bad + "c"},
        {"a<b>&\"\x01", "a&#60;b&#62;&amp;&quot;"},
    };
    for (const auto& [given, expected] : cases) {
        SCOPED_TRACE(given);
        EXPECT_EQ(standin::Reply::escape(given), expected);
    }
}
