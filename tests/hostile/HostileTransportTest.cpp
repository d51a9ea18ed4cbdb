// Replies no sound service sends: too large, nested too deep, not well-formed. Each goes through
// the real HTTP client, from a loopback server.
#include "dravik/network/HTTP.h"
#include "net/LoopbackServer.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "support/ServiceTestKit.h"
#include <gtest/gtest.h>

using dravik::network::HTTP;
using platform::core::Log;
using platform::net::HttpClient;
using platform::xml::XMLNode;

namespace {

class HostileTransport : public ::testing::Test {
protected:
    // Captured output lets the tests search for what the client logged; it is emptied first so
    // that no earlier message can satisfy a check.
    void SetUp() override {
        Log::capture(true);
        Log::clearCaptured();
    }
    void TearDown() override { platform::core::Reset::all(); }

    // Counts rather than flags, so a request that reports twice, or both succeeds and fails, shows
    // up.
    struct Outcome {
        int replies = 0;
        int failures = 0;
        std::shared_ptr<XMLNode> reply;
    };

    // Sends one request to `url` and waits until the client has handled its reply or failure.
    static Outcome fetch(const std::string& url) {
        // Both callbacks share ownership of the outcome, so one that runs after fetch has given up
        // waiting still writes to live memory.
        auto out = std::make_shared<Outcome>();
        HTTP::request(
            url, {},
            [out](std::shared_ptr<XMLNode> r) {
                ++out->replies;
                out->reply = std::move(r);
            },
            [out] { ++out->failures; });
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function has to return one.
        EXPECT_TRUE(testsupport::pumpUntilIdle());
        return *out;
    }
};

// The text is well-formed, so depth is the only reason to refuse it: a depth of 2 gives
// <a><a></a></a>.
std::string nested(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += "<a>";
    for (std::size_t i = 0; i < depth; ++i) text += "</a>";
    return text;
}

// The 7 leaves room for the closing </root>, so the result stays just under the size asked for. A
// size too small for even one row gives an empty root.
std::string manyRows(std::size_t bytes) {
    const std::string row = "<row Message=\"0123456789abcdef0123456789abcdef\"/>";
    std::string text = "<root>";
    while (text.size() + row.size() + 7 < bytes) text += row;
    return text + "</root>";
}

} // namespace

TEST_F(HostileTransport, ABodyPastTheBoundIsAFailedRequestWhetherOrNotItsLengthIsAnnounced) {
    // One byte past the bound. It is declared before the server because the handlers refer to it
    // and must not outlive it.
    const std::string big(HttpClient::kMaxBodyBytes + 1, ' ');
    nettest::LoopbackServer server([&](httplib::Server& s, nettest::LoopbackServer&) {
        s.Get("/sized", [&](const httplib::Request&, httplib::Response& res) { res.set_content(big, "application/xml"); });
        // No length is announced here, so the client can notice the excess only by counting what
        // arrives. The provider sends pieces of up to 64 KiB and ends the body with the last one.
        s.Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/xml", [&](size_t offset, httplib::DataSink& sink) {
                const size_t piece = std::min<size_t>(64 * 1024, big.size() - offset);
                sink.write(big.data() + offset, piece);
                if (offset + piece >= big.size()) sink.done();
                return true;
            });
        });
    });
    for (const char* path : {"/sized", "/chunked"}) {
        SCOPED_TRACE(path);
        // Otherwise the message logged for the first path would satisfy the check for the second.
        Log::clearCaptured();
        auto out = fetch(server.url(path));
        EXPECT_EQ(out.replies, 0);
        EXPECT_EQ(out.failures, 1);
        EXPECT_TRUE(Log::capturedContains("HTTP Error: the reply is larger than"));
    }
}

TEST_F(HostileTransport, ABodyWithinTheBoundStillArrives) {
    const std::string body = manyRows(HttpClient::kMaxBodyBytes - 1024);
    nettest::LoopbackServer server([&](httplib::Server& s, nettest::LoopbackServer&) {
        s.Get("/big", [&](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/xml"); });
    });
    auto out = fetch(server.url("/big"));
    ASSERT_EQ(out.replies, 1);
    EXPECT_EQ(out.failures, 0);
    ASSERT_TRUE(out.reply);
    // Shows that the rows themselves were read, and not just a root element.
    EXPECT_GT(out.reply->childCount(), 1000u);
}

TEST_F(HostileTransport, AReplyNestedFortyThousandDeepIsDroppedWithoutHarm) {
    // Debug output on: the print-out of the reply must not be what brings the client down.
    Log::setDebug(true);
    const std::string body = nested(40000);
    nettest::LoopbackServer server([&](httplib::Server& s, nettest::LoopbackServer&) {
        s.Get("/deep", [&](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/xml"); });
    });
    auto out = fetch(server.url("/deep"));
    EXPECT_EQ(out.replies, 0);
    EXPECT_EQ(out.failures, 1);
    // The refused reply must also take its request off the pending list.
    EXPECT_EQ(HTTP::pendingCount(), 0u);
    Log::setDebug(false);
}

TEST_F(HostileTransport, DepthUpToTheBoundIsReadAndPrintedWithSecretsHidden) {
    std::string body;
    // Counting from 1 leaves one level for the row. With a bound of 3 there would be two <a>
    // elements and the row as the third level; the extra <b> below makes it four, which is
    // refused.
    for (std::size_t i = 1; i < XMLNode::kMaxDepth; ++i) body += "<a>";
    body += "<row Password=\"s3cret\"/>";
    for (std::size_t i = 1; i < XMLNode::kMaxDepth; ++i) body += "</a>";
    ASSERT_TRUE(XMLNode::parse(body));
    EXPECT_FALSE(XMLNode::parse("<b>" + body + "</b>"));

    nettest::LoopbackServer server([&](httplib::Server& s, nettest::LoopbackServer&) {
        s.Get("/deep", [&](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/xml"); });
    });
    auto out = fetch(server.url("/deep"));
    EXPECT_EQ(out.replies, 1);
    // Finding the emptied attribute proves that the row was printed, so the next check cannot pass
    // merely because nothing was logged.
    EXPECT_TRUE(Log::capturedContains("Password=\"\""));
    EXPECT_FALSE(Log::capturedContains("s3cret"));
}

TEST_F(HostileTransport, AnElementThatRepeatsAnAttributeIsNotAReply) {
    // XML allows an attribute name once per element. The second text has the repeat on an inner
    // element, with another attribute in between.
    for (const char* text : {"<root a='1' a='2'/>", "<root><row ID='1' Score='2' ID='3'/></root>"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(XMLNode::parse(text));
        EXPECT_FALSE(HTTP::parseReply(text));
    }
    // The same name on two different elements is no repeat.
    EXPECT_TRUE(XMLNode::parse("<root a='1' b='1'><row a='2'/></root>"));

    nettest::LoopbackServer server([&](httplib::Server& s, nettest::LoopbackServer&) {
        s.Get("/twice", [&](const httplib::Request&, httplib::Response& res) {
            res.set_content("<root><row ID='1' ID='2'/></root>", "application/xml");
        });
    });
    auto out = fetch(server.url("/twice"));
    EXPECT_EQ(out.replies, 0);
    // A reply that does not parse is a failed request: whoever waits on it is told.
    EXPECT_EQ(out.failures, 1);
}
