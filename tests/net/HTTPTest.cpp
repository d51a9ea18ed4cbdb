/*
 * Tests HTTP in two stages: first the pure steps that build a query, join it to a URL and parse a
 * reply, then whole requests against a loopback server or a port that refuses. Requests are
 * asynchronous, so a test sends them, pumps the transport and the runtime's frames until a
 * condition holds, and then checks counters its callbacks filled. The log, the pending list and
 * the transport are shared by the process, so the fixture clears the log before each test and
 * resets the platform after it.
 */
#include "dravik/network/HTTP.h"
#include "net/LoopbackServer.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/net/HttpClient.h"
#include <arpa/inet.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using dravik::network::HTTP;
using platform::core::Log;
using platform::core::Runtime;
using platform::core::Value;
using platform::net::HttpClient;
using platform::xml::XMLNode;
using XMLPtr = std::shared_ptr<XMLNode>;

namespace {

class HTTPTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::capture(true);
        Log::clearCaptured();
    }
    void TearDown() override { platform::core::Reset::all(); }

    // Runs frames (the network is on real time) until `done` holds; at most about 10 s.
    static bool pumpUntil(const std::function<bool()>& done) {
        // Uses the real clock because the replies come over real sockets; advancing the runtime's
        // own time would not bring them sooner.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            HttpClient::get().wait(10);
            Runtime::get().frame();
        }
        // Asks once more after the loop, so a condition met by the last frame counts even when the
        // deadline has passed.
        return done();
    }
    // A request leaves the pending list whether it succeeds or fails, so this fits both outcomes;
    // the counters then tell which it was.
    static bool pumpUntilIdle() { return pumpUntil([] { return HTTP::pendingCount() == 0; }); }

    // Returns the captured lines that begin with the prefix, in logging order. The HTTP lines
    // start with a line break, so the prefixes passed in must include it.
    static std::vector<std::string> linesWith(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& l : Log::captured())
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

// A port on 127.0.0.1 where nothing accepts: bound, never listening, so connecting is refused.
class RefusingPort {
public:
    // Binding to port 0 lets the system choose a free port. The socket stays open for the object's
    // lifetime, so no other program can start listening there while a request is under way.
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/Services/Login/?"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Registers a fixed reply for one path. Body and status are copied into the handler, because it
// runs on a server thread after this function's arguments are gone.
void reply(httplib::Server& s, const std::string& path, const std::string& body, int status = 200) {
    s.Get(path, [body, status](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_content(body, "application/xml");
    });
}

} // namespace

// ---- building the request and reading the reply, without a network ----

TEST_F(HTTPTest, QueryTurnsEveryValueIntoFormEncodedText) {
    // Covers each kind of value in one query: booleans become words, an empty Value becomes
    // "null", a space becomes "+", and other reserved or non-ASCII bytes become percent codes, so
    // "ü" turns into its two UTF-8 bytes, %C3%BC. The last number does not fit in 32 bits. The
    // pairs must keep the order in which they were given.
    const HTTP::Data data{{"userid", 42},       {"isRanked", true},  {"flag", false},
                          {"eventid", Value()}, {"name", "a b&c=d"}, {"word", "Grüße/?"},
                          {"big", int64_t(-9000000000)}};
    EXPECT_EQ(HTTP::query(data),
              "userid=42&isRanked=true&flag=false&eventid=null&name=a+b%26c%3Dd&word=Gr%C3%BC%C3%9Fe%2F%3F"
              "&big=-9000000000");
    EXPECT_EQ(HTTP::query({}), "");
    EXPECT_EQ(HTTP::query({{"a key", "v"}}), "a+key=v");
}

TEST_F(HTTPTest, QueryFollowsTheURLDirectlyOrAfterAQuestionMark) {
    // A URL that already ends in a question mark gets the query appended directly, one without
    // gets the mark inserted, and an empty query leaves the URL untouched with no dangling mark.
    struct Case {
        std::string url, query, expected;
    } cases[] = {
        {"https://h/S.svc/Login/?", "a=1", "https://h/S.svc/Login/?a=1"},
        {"https://h/S.svc/GetStoreItems/", "a=1", "https://h/S.svc/GetStoreItems/?a=1"},
        {"https://h/S.svc/GetPreviouslyEnteredEvents", "a=1", "https://h/S.svc/GetPreviouslyEnteredEvents?a=1"},
        {"https://h/S.svc/GetStoreItems/", "", "https://h/S.svc/GetStoreItems/"},
    };
    for (const auto& c : cases) EXPECT_EQ(HTTP::fullURL(c.url, c.query), c.expected);
}

TEST_F(HTTPTest, QueryForTheLogLeavesOutCredentialValues) {
    // With the second argument true, the four credential keys keep their place but lose their
    // values, while username and userid stay readable.
    const HTTP::Data data{{"username", "ann"}, {"password", "pw-123"}, {"token", "tok-456"},
                          {"fbToken", "fb-789"}, {"code", "C0D3"}, {"userid", 5}};
    const std::string q = HTTP::query(data, true);
    EXPECT_EQ(q, "username=ann&password=&token=&fbToken=&code=&userid=5");
    // What goes on the wire still carries them.
    EXPECT_NE(HTTP::query(data).find("password=pw-123"), std::string::npos);
}

TEST_F(HTTPTest, EscapedAndHalfEscapedMarkupParseToTheSameReply) {
    // The same document is parsed in three spellings: plain, with every angle bracket escaped, and
    // with only some of them escaped.
    const std::string plain = R"(<root><row ID="1" Username="ann"/><row ID="2"><QuestionStats Correct_Answer="40"/></row></root>)";
    std::string escaped, half;
    for (size_t i = 0; i < plain.size(); ++i) {
        const char c = plain[i];
        if (c == '<') {
            escaped += "&lt;";
            half += (i % 2) ? "&lt;" : "<";
        } else if (c == '>') {
            escaped += "&gt;";
            // The position decides which brackets are escaped, so the mix is the same on every
            // run: the ">" at index 5 stays plain, while the one at index 33, a multiple of three,
            // becomes an entity.
            half += (i % 3) ? ">" : "&gt;";
        } else {
            escaped += c;
            half += c;
        }
    }
    auto a = HTTP::parseReply(plain), b = HTTP::parseReply(escaped), c = HTTP::parseReply(half);
    ASSERT_TRUE(a && b && c);
    // The three calls return separate trees, so they are compared by their serialized text.
    EXPECT_EQ(b->toXMLString(), a->toXMLString());
    EXPECT_EQ(c->toXMLString(), a->toXMLString());
    // Reads one nested value directly, since the comparisons above would also hold if all three
    // trees had lost it.
    EXPECT_EQ(b->childAt(1)->firstChild("QuestionStats")->attribute("Correct_Answer"), std::optional<std::string>("40"));
}

TEST_F(HTTPTest, AnAmpersandEscapedLessThanStaysText) {
    // "&amp;lt;" holds no "&lt;", so only the parser touches it and it reads as the text "&lt;".
    auto r = HTTP::parseReply(R"(&lt;root&gt;&lt;row Text="a &amp;lt; b"/&gt;&lt;/root&gt;)");
    ASSERT_TRUE(r);
    // Unescaping the brackets must not be repeated on its own result: a second pass would turn
    // this text into a real "<" inside the attribute.
    EXPECT_EQ(r->firstChild()->attribute("Text"), std::optional<std::string>("a &lt; b"));
}

TEST_F(HTTPTest, EmptyBodyIsAnEmptyReplyAndMalformedIsNone) {
    auto empty = HTTP::parseReply("");
    // An empty body gives a node without attributes or children, not a null pointer, so callers
    // can tell "nothing to report" from "unreadable".
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->attributes().empty());
    EXPECT_EQ(empty->childCount(), 0u);
    // Null stands for both kinds of unreadable body: a tag that is never closed, and plain text
    // with no element at all.
    EXPECT_EQ(HTTP::parseReply("<root><row></root>"), nullptr);
    EXPECT_EQ(HTTP::parseReply("Service unavailable"), nullptr);
}

// ---- against a server on loopback ----

TEST_F(HTTPTest, SendsAGetWithQueryAndContentTypeHeader) {
    nettest::LoopbackServer server([](httplib::Server& s, nettest::LoopbackServer&) {
        reply(s, "/Services/Vorlap.svc/JoinRoom/", R"(<r><row ID="1"/></r>)");
    });
    XMLPtr got;
    HTTP::request(server.url("/Services/Vorlap.svc/JoinRoom/?"),
                  {{"userid", 12}, {"numPlayers", 2}, {"name", "A & B"}, {"eventid", Value()}},
                  [&](XMLPtr r) { got = r; });
    // The request is listed as soon as it is sent, before any frame has run.
    EXPECT_EQ(HTTP::pendingCount(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return got != nullptr; }));
    EXPECT_EQ(HTTP::pendingCount(), 0u);
    EXPECT_EQ(got->firstChild()->attribute("ID"), std::optional<std::string>("1"));

    auto seen = server.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].contentType, "application/xml; charset=utf-8");
    // The raw target shows the encoding on the wire, with the query joined after the single
    // question mark of the URL. The decoded parameters below show that the server reads the
    // original text back.
    EXPECT_EQ(seen[0].target, "/Services/Vorlap.svc/JoinRoom/?userid=12&numPlayers=2&name=A+%26+B&eventid=null");
    auto param = [&](const char* k) { return seen[0].params.find(k)->second; };
    EXPECT_EQ(param("name"), "A & B");
    EXPECT_EQ(param("eventid"), "null");
}

TEST_F(HTTPTest, RepliesArrivingInTheOppositeOrderReachTheirOwnCallbacksOnce) {
    // The gate forces the order: the first request is held inside the server until the second
    // reply has been handled, so replies matched to callbacks by order of sending would be mixed
    // up here.
    nettest::LoopbackServer server([](httplib::Server& s, nettest::LoopbackServer& self) {
        s.Get("/first", [&self](const httplib::Request&, httplib::Response& res) {
            self.waitForGate(); // held until the second reply has been handled
            res.set_content(R"(<r><row Which="first"/></r>)", "application/xml");
        });
        reply(s, "/second", R"(<r><row Which="second"/></r>)");
    });
    std::vector<std::string> order;
    int firstCalls = 0, secondCalls = 0;
    HTTP::request(server.url("/first"), {{"n", 1}}, [&](XMLPtr r) {
        ++firstCalls;
        order.push_back(r->firstChild()->attribute("Which").value_or("?"));
    });
    HTTP::request(server.url("/second"), {{"n", 2}}, [&](XMLPtr r) {
        ++secondCalls;
        order.push_back(r->firstChild()->attribute("Which").value_or("?"));
    });
    EXPECT_EQ(HTTP::pendingCount(), 2u);
    ASSERT_TRUE(pumpUntil([&] { return secondCalls == 1; }));
    // The second reply must neither run the first callback nor remove the first request from the
    // list.
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(HTTP::pendingCount(), 1u);
    server.openGate();
    ASSERT_TRUE(pumpUntilIdle());
    // The extra time would expose a callback that runs a second time after its request has ended.
    Runtime::get().advance(0.2);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
}

TEST_F(HTTPTest, BodiesReachTheCallbackAsTheirReply) {
    const std::string plain = R"(<r><row ID="5" Username="bo"/></r>)";
    nettest::LoopbackServer server([&](httplib::Server& s, nettest::LoopbackServer&) {
        reply(s, "/plain", plain);
        reply(s, "/escaped", R"(&lt;r&gt;&lt;row ID="5" Username="bo"/&gt;&lt;/r&gt;)");
        reply(s, "/half", R"(&lt;r><row ID="5" Username="bo"/&gt;</r&gt;)");
        reply(s, "/empty", "");
        // Any status of 200-299 is a reply.
        reply(s, "/status203", plain, 203);
    });
    // Each path keeps a list of replies instead of the latest one, so a callback that ran twice
    // would show as a size of 2.
    std::map<std::string, std::vector<XMLPtr>> got;
    for (const char* path : {"/plain", "/escaped", "/half", "/empty", "/status203"})
        HTTP::request(server.url(path), {}, [&got, path](XMLPtr r) { got[path].push_back(r); });
    ASSERT_TRUE(pumpUntilIdle());

    // The expected text comes from parsing the plain body directly, which ties the network path to
    // the parser tested earlier.
    const std::string expected = HTTP::parseReply(plain)->toXMLString();
    for (const char* path : {"/plain", "/escaped", "/half", "/status203"}) {
        ASSERT_EQ(got[path].size(), 1u) << path;
        ASSERT_TRUE(got[path][0]) << path;
        EXPECT_EQ(got[path][0]->toXMLString(), expected) << path;
    }
    ASSERT_EQ(got["/empty"].size(), 1u);
    ASSERT_TRUE(got["/empty"][0]);
    EXPECT_EQ(got["/empty"][0]->childCount(), 0u);
    EXPECT_TRUE(got["/empty"][0]->attributes().empty());
}

TEST_F(HTTPTest, MalformedBodyIsAFailureNotAReply) {
    nettest::LoopbackServer server([](httplib::Server& s, nettest::LoopbackServer&) {
        // The row is never closed, so a transfer that succeeds with status 200 still has to end as
        // a failure.
        reply(s, "/bad", "<r><row ID=\"1\"></r>");
    });
    int calls = 0, failures = 0;
    HTTP::request(server.url("/bad"), {}, [&](XMLPtr) { ++calls; }, [&] { ++failures; });
    ASSERT_TRUE(pumpUntilIdle());
    Runtime::get().advance(0.2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(failures, 1);
    // A body that cannot be parsed is logged as an error only, so the log never shows one request
    // both ways.
    EXPECT_TRUE(linesWith("\nHTTP Response: ").empty());
    ASSERT_EQ(linesWith("\nHTTP Error: ").size(), 1u);
    EXPECT_NE(linesWith("\nHTTP Error: ")[0].find("does not parse"), std::string::npos);
}

TEST_F(HTTPTest, AStatusOutsideTheSuccessRangeIsAFailureWhateverTheBody) {
    nettest::LoopbackServer server([](httplib::Server& s, nettest::LoopbackServer&) {
        // The empty body and the well-formed ones would all be accepted with a success status, so
        // only the status can fail these three requests.
        reply(s, "/empty500", "", 500);
        reply(s, "/body500", R"(<r><row ID="5"/></r>)", 500);
        reply(s, "/redirect", R"(<r/>)", 302);
    });
    std::map<std::string, int> calls, failures;
    for (const char* path : {"/empty500", "/body500", "/redirect"})
        HTTP::request(server.url(path), {}, [&calls, path](XMLPtr) { ++calls[path]; }, [&failures, path] { ++failures[path]; });
    ASSERT_TRUE(pumpUntilIdle());
    for (const char* path : {"/empty500", "/body500", "/redirect"}) {
        EXPECT_EQ(calls[path], 0) << path;
        EXPECT_EQ(failures[path], 1) << path;
    }
    auto lines = linesWith("\nHTTP Error: ");
    ASSERT_EQ(lines.size(), 3u);
    // The three transfers run side by side and may end in any order; each line names its status.
    auto saying = [&](const std::string& status) {
        // Counts the lines that mention a status, which makes the check independent of the order
        // in which the transfers finish: two lines for 500 and one for 302.
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(status) != std::string::npos; });
    };
    EXPECT_EQ(saying("HTTP status 500"), 2);
    EXPECT_EQ(saying("HTTP status 302"), 1);
}

TEST_F(HTTPTest, RefusedConnectionRunsOnFailureOnly) {
    // Declared before the request and alive to the end of the test, so the port stays reserved
    // until the connection has been refused.
    RefusingPort refused;
    int calls = 0, failures = 0;
    HTTP::request(refused.url(), {{"username", "ann"}}, [&](XMLPtr) { ++calls; }, [&] { ++failures; });
    ASSERT_TRUE(pumpUntilIdle());
    Runtime::get().advance(0.2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(linesWith("\nHTTP Error: ").size(), 1u);
}

TEST_F(HTTPTest, FailureWithoutOnFailureGivesOnlyTheDebugLine) {
    RefusingPort refused;
    int calls = 0;
    // The failure function is left out, so the error path has to cope with having none to call;
    // the request must still be logged and leave the list.
    HTTP::request(refused.url(), {}, [&](XMLPtr) { ++calls; });
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(linesWith("\nHTTP Error: ").size(), 1u);
}

TEST_F(HTTPTest, PassErrorsHandsTheFailureToTheCallbackToo) {
    RefusingPort refused;
    std::vector<std::string> events;
    XMLPtr error;
    // The last argument asks for failures to reach the callback as well. It then receives an error
    // node in place of a reply, and it runs before the failure function.
    HTTP::request(
        refused.url(), {},
        [&](XMLPtr r) {
            events.push_back("callback");
            error = r;
        },
        [&] { events.push_back("onFailure"); }, true);
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_EQ(events, (std::vector<std::string>{"callback", "onFailure"}));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->name(), "ioError");
    EXPECT_FALSE(error->attribute("text").value_or("").empty());
}

TEST_F(HTTPTest, TransferPastItsTimeOutIsAFailure) {
    nettest::LoopbackServer server([](httplib::Server& s, nettest::LoopbackServer& self) {
        s.Get("/stalls", [&self](const httplib::Request&, httplib::Response& res) {
            self.waitForGate();
            res.set_content("<r/>", "application/xml");
        });
    });
    // The handler holds its reply at the gate, which this test never opens itself, so the 300 ms
    // limit for the transfer passes long before the gate's own 10 s bound.
    HttpClient::get().setTimeouts(2000, 300);
    int calls = 0, failures = 0;
    HTTP::request(server.url("/stalls"), {}, [&](XMLPtr) { ++calls; }, [&] { ++failures; });
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(failures, 1);
}

TEST_F(HTTPTest, OnlyWebSchemesAreFetched) {
    // The transport fetches http and https only: a file link fails instead of reading the disk.
    int calls = 0, failures = 0;
    HTTP::request("file:///etc/hostname", {}, [&](XMLPtr) { ++calls; }, [&] { ++failures; });
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(failures, 1);
}

TEST_F(HTTPTest, ACallbackCanSendTheNextRequest) {
    nettest::LoopbackServer server([](httplib::Server& s, nettest::LoopbackServer&) {
        reply(s, "/one", R"(<r><row Step="1"/></r>)");
        reply(s, "/two", R"(<r><row Step="2"/></r>)");
    });
    std::vector<std::string> steps;
    // The second request is sent while the first one's callback is still running, so the pending
    // list has to accept a new entry at that moment.
    HTTP::request(server.url("/one"), {}, [&](XMLPtr r) {
        steps.push_back(r->firstChild()->attribute("Step").value_or(""));
        HTTP::request(server.url("/two"), {}, [&](XMLPtr r2) {
            steps.push_back(r2->firstChild()->attribute("Step").value_or(""));
        });
    });
    // Waits for both steps, as the first reply alone says nothing about the request sent from
    // inside its callback.
    ASSERT_TRUE(pumpUntil([&] { return steps.size() == 2; }));
    EXPECT_EQ(steps, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(HTTP::pendingCount(), 0u);
}

TEST_F(HTTPTest, DebugLinesShowNoCredentials) {
    nettest::LoopbackServer server([](httplib::Server& s, nettest::LoopbackServer&) {
        // These replies carry credentials of their own, so the reply lines are tested as well as
        // the request lines. The code XFER-99 travels in both directions.
        reply(s, "/Login/", R"(<r><row ID="3" Username="ann" Password="srv-cred-1"/></r>)");
        reply(s, "/Transfer/", R"(<r><row NewPassword="srv-cred-2" Code="XFER-99"/></r>)");
    });
    XMLPtr login, transfer;
    HTTP::request(server.url("/Login/?"), {{"username", "ann"}, {"password", "typed-secret"}},
                  [&](XMLPtr r) { login = r; });
    HTTP::request(server.url("/Transfer/?"),
                  {{"username", "ann"}, {"token", "dev-token"}, {"fbToken", "fb-access"}, {"code", "XFER-99"}},
                  [&](XMLPtr r) { transfer = r; });
    ASSERT_TRUE(pumpUntilIdle());
    ASSERT_TRUE(login && transfer);

    auto requestLines = linesWith("\nHTTP Request : ");
    auto replyLines = linesWith("\nHTTP Response: \n");
    ASSERT_EQ(requestLines.size(), 2u);
    ASSERT_EQ(replyLines.size(), 2u);
    // The two replies may come back in either order; the requests go out in order.
    EXPECT_EQ(requestLines[0], "\nHTTP Request : " + server.url("/Login/?") + "username=ann&password=");
    // Puts the login reply first, whichever arrived first. Only that reply has a Username
    // attribute, so its absence from the first line means the two must be swapped.
    if (replyLines[0].find("Username") == std::string::npos) std::swap(replyLines[0], replyLines[1]);
    // Looks through every captured line, not just the request and reply lines, so a secret logged
    // in any other message is found too.
    for (const auto& l : Log::captured()) {
        for (const char* secret : {"typed-secret", "dev-token", "fb-access", "XFER-99", "srv-cred-1", "srv-cred-2"})
            EXPECT_EQ(l.find(secret), std::string::npos) << secret << " in: " << l;
    }
    // Keys and attribute names stay visible.
    EXPECT_NE(requestLines[1].find("token=&"), std::string::npos);
    // Only the values are left out: the attribute name and the ordinary username must survive, or
    // the log would be of little use for tracing a request.
    EXPECT_NE(replyLines[0].find("Password"), std::string::npos);
    EXPECT_NE(replyLines[0].find("ann"), std::string::npos);
    // The callbacks still get the values; the service received them.
    EXPECT_EQ(login->firstChild()->attribute("Password"), std::optional<std::string>("srv-cred-1"));
    // Masking applies to the log text alone, so the parsed tree handed to the callback must still
    // hold the real value.
    EXPECT_EQ(transfer->firstChild()->attribute("Code"), std::optional<std::string>("XFER-99"));
    bool sawPassword = false;
    // The requests may be recorded in either order, so the one with a password is searched for by
    // its key.
    for (const auto& s : server.seen())
        if (s.params.count("password")) sawPassword = s.params.find("password")->second == "typed-secret";
    EXPECT_TRUE(sawPassword);
}

TEST_F(HTTPTest, ResetDropsPendingRequests) {
    nettest::LoopbackServer server([](httplib::Server& s, nettest::LoopbackServer& self) {
        s.Get("/held", [&self](const httplib::Request&, httplib::Response& res) {
            self.waitForGate();
            res.set_content("<r/>", "application/xml");
        });
    });
    int calls = 0;
    HTTP::request(server.url("/held"), {}, [&](XMLPtr) { ++calls; });
    EXPECT_EQ(HTTP::pendingCount(), 1u);
    // Resets while the server is still holding the reply, so the request is dropped in
    // mid-transfer. Both the pending list and the transport must be empty straight away, without a
    // frame.
    platform::core::Reset::all();
    EXPECT_EQ(HTTP::pendingCount(), 0u);
    EXPECT_EQ(HttpClient::get().pending(), 0u);
    // Lets the held handler finish, so that a late answer to the dropped request is possible; the
    // callback must still not run.
    server.openGate();
    Runtime::get().advance(0.2);
    EXPECT_EQ(calls, 0);
}
