// Every way a request can fail, for every form in which an operation hands its reply on: each
// request ends with its failure function run exactly once, nothing else of its caller run, and the
// request gone from the pending list.
#include "architecture/Database.h"
#include "dravik/network/HTTP.h"
#include "net/LoopbackServer.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Runtime.h"
#include "platform/net/HttpClient.h"
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <map>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using architecture::Database;
using dravik::network::HTTP;
using platform::core::Log;
using platform::core::Runtime;
using platform::net::HttpClient;
using XMLPtr = std::shared_ptr<platform::xml::XMLNode>;

namespace {

// The ways a reply can fail.
enum class Form { Refused, Stall, Status500Empty, Status404WithBody, Garbled, HtmlPage, TooDeep, RepeatedAttribute, Nul, Oversize };

struct FormCase {
    const char* name;
    Form form;
};
// GoogleTest finds this function through the argument's namespace and prints the case by name in
// its messages instead of as raw bytes.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

// Opens all levels before closing them, so deepXML(3) gives three nested elements. The result is
// well formed at any depth, which leaves the nesting as the only ground for rejecting it.
std::string deepXML(int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += "<a>";
    for (int i = 0; i < levels; ++i) s += "</a>";
    return s;
}

// Answers every service path in the given failure form.
void failingRoutes(httplib::Server& s, nettest::LoopbackServer& self, Form form) {
    // The handlers run later on server threads, so form is copied. The server is held by reference
    // because it owns the gate and outlives its own handlers.
    s.Get(R"(/Services/Vorlap\.svc/.*)", [&self, form](const httplib::Request&, httplib::Response& res) {
        switch (form) {
        // Both tests create no server for this form; the case only completes the switch.
        case Form::Refused: break;
        case Form::Stall:
            // Headers and a few bytes, then silence (until the test ends).
            res.set_content_provider(64, "application/xml", [&self](size_t offset, size_t, httplib::DataSink& sink) {
                // The reply declares 64 bytes but sends 3. The first call comes at offset 0 and
                // writes them; the next comes at offset 3 and blocks on the gate, so the client
                // sees a started body that falls silent.
                if (offset == 0) {
                    sink.write("<r>", 3);
                    return true;
                }
                self.waitForGate();
                // Returning false breaks off the body, still short of its 64 bytes.
                return false;
            });
            break;
        // An empty body by itself counts as a valid empty reply, so here only the status can cause
        // the failure.
        case Form::Status500Empty: res.status = 500; break;
        case Form::Status404WithBody:
            // The body would parse, so this form shows that the status decides before the content
            // does.
            res.status = 404;
            res.set_content(R"(<r><row ID="7"/></r>)", "application/xml");
            break;
        case Form::Garbled: res.set_content("Garbled reply <row ID=\"1\"", "application/xml"); break;
        case Form::HtmlPage:
            // Sent with status 200, so the failure has to come from parsing: the br element is
            // never closed, which HTML allows and XML does not.
            res.set_content("<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head>"
                            "<body><h1>Bad Gateway</h1><p>The server had an error<br></body></html>",
                            "text/html");
            break;
        case Form::TooDeep:
            res.set_content(deepXML(static_cast<int>(platform::xml::XMLNode::kMaxDepth) + 1), "application/xml");
            break;
        case Form::RepeatedAttribute: res.set_content(R"(<r><row ID="1" ID="2"/></r>)", "application/xml"); break;
        // The explicit length keeps the zero byte and what follows it: 16 characters, the zero
        // byte and 4 for the closing tag make 21. Built from the literal alone, the string would
        // end after 16.
        case Form::Nul: res.set_content(std::string("<r><row ID=\"1\"/>\0</r>", 21), "application/xml"); break;
        case Form::Oversize: {
            std::string body = "<r>";
            // The padding alone fills the limit, and the two tags push the body 7 bytes past it.
            // It stays well formed, so size is the only thing wrong with it.
            body += std::string(HttpClient::kMaxBodyBytes, ' ');
            body += "</r>";
            res.set_content(body, "application/xml");
            break;
        }
        }
    });
}

// A port on 127.0.0.1 where nothing accepts: bound, never listening.
class RefusingPort {
public:
    // The port is left at 0, so the system picks a free one and getsockname reads back which.
    // Keeping the socket bound stops another process from taking that port and accepting the
    // connection.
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
    // Closing gives the port back, so the object must live until the requests to it have ended.
    ~RefusingPort() { ::close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// What each operation's caller saw.
struct Seen {
    int replies = 0;  // any of the caller's reply functions (reply, completion, text, refusal)
    int failures = 0; // its failure function
};

class FailureFormsTest : public ::testing::TestWithParam<FormCase> {
protected:
    void SetUp() override {
        Log::capture(true);
        Log::clearCaptured();
        // A stall fails after a second of silence on the real clock here (the idle bound is
        // counted in whole seconds by the transport).
        HttpClient::get().setTimeouts(5000, 60000, 1000);
    }
    void TearDown() override { platform::core::Reset::all(); }

    // Alternates a short wait on the transport with one frame until no request is pending. The 20
    // s limit leaves ample room for the one-second stall, and the count is read again at the end,
    // so running out of time returns false.
    static bool pumpUntilIdle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (HTTP::pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            HttpClient::get().wait(10);
            Runtime::get().frame();
        }
        return HTTP::pendingCount() == 0;
    }

    static std::size_t errorLines() {
        std::size_t n = 0;
        // Searching backwards from position 0 can match only at the start of the line. The
        // comparison adds 1 for a match and 0 otherwise.
        for (const auto& l : Log::captured()) n += l.rfind("\nHTTP Error: ", 0) == 0;
        return n;
    }
};

// One operation of each reply form, sent with counting functions.
std::map<std::string, Seen>& sendOneOfEachForm(std::map<std::string, Seen>& seen) {
    // Each helper builds a counting function for one operation. They keep a reference to the map
    // and the bare name pointer, so the map must outlive the requests and the names must be string
    // literals.
    auto reply = [&seen](const char* op) { return [&seen, op](XMLPtr) { ++seen[op].replies; }; };
    auto done = [&seen](const char* op) { return [&seen, op] { ++seen[op].replies; }; };
    auto failed = [&seen](const char* op) { return [&seen, op] { ++seen[op].failures; }; };
    // Raw, RawOrNone, Dropped, Ignored and three kinds of Wrapper (refusal, text, own step).
    Database::getUserData(5, reply("GetUserData"), failed("GetUserData"));
    Database::getUserAchievements(5, reply("GetUserAchievements"), failed("GetUserAchievements"));
    Database::changeIcon(5, 3, done("ChangeIcon"), failed("ChangeIcon"));
    Database::cancelTransfer(5, "tok", failed("CancelTransfer"));
    // The reply and the refusal text share one counter, so a failure wrongly passed to either of
    // them shows up as a reply.
    Database::updateDisplayName(
        5, "pw", "Ann", reply("ChangeDisplayName"), [&seen](const std::string&) { ++seen["ChangeDisplayName"].replies; },
        failed("ChangeDisplayName"));
    Database::getAppVar("motd", [&seen](const std::string&) { ++seen["GetAppVar"].replies; }, failed("GetAppVar"));
    Database::fillRoom(9, reply("FillRoom"), failed("FillRoom"));
    Database::login("ann", "pw", reply("Login"), failed("Login"));
    return seen;
}

} // namespace

// Sends the eight operations at once to an address that fails in the given form, pumps until all
// have ended, then compares the counters.
TEST_P(FailureFormsTest, EveryOperationFormRunsItsFailureOnceAndNothingElse) {
    const Form form = GetParam().form;
    RefusingPort refusing;
    std::unique_ptr<nettest::LoopbackServer> server;
    int port = refusing.port();
    if (form != Form::Refused) {
        server = std::make_unique<nettest::LoopbackServer>(
            [form](httplib::Server& s, nettest::LoopbackServer& self) { failingRoutes(s, self, form); });
        port = server->port();
    }
    ASSERT_TRUE(Database::setServiceAddress("http://127.0.0.1:" + std::to_string(port)));

    std::map<std::string, Seen> seen;
    sendOneOfEachForm(seen);
    const std::size_t sent = HTTP::pendingCount();
    // Nothing has been pumped yet, so all eight requests must still be listed, even those whose
    // connection will be refused.
    ASSERT_EQ(sent, 8u);
    ASSERT_TRUE(pumpUntilIdle());
    // Runs a little further after the list is empty, so a late or second call would still be
    // counted.
    Runtime::get().advance(0.2);

    EXPECT_EQ(HttpClient::get().pending(), 0u);
    for (const char* op : {"GetUserData", "GetUserAchievements", "ChangeIcon", "ChangeDisplayName", "GetAppVar",
                           "FillRoom", "Login"}) {
        // Indexing the map creates a zero entry for an operation that called nothing, so a missing
        // failure reads as 0 and fails here.
        EXPECT_EQ(seen[op].failures, 1) << op;
        EXPECT_EQ(seen[op].replies, 0) << op;
    }
    // An operation whose reply is ignored still reports its failure.
    EXPECT_EQ(seen["CancelTransfer"].failures, 1);
    // One debug line for each failed request says why.
    EXPECT_EQ(errorLines(), sent);
    if (server) server->openGate();
}

TEST_P(FailureFormsTest, PassErrorsHandsTheCallbackTheFailureBeforeTheFailureFunction) {
    const Form form = GetParam().form;
    RefusingPort refusing;
    std::unique_ptr<nettest::LoopbackServer> server;
    std::string url = "http://127.0.0.1:" + std::to_string(refusing.port()) + "/Services/Vorlap.svc/Login/?";
    if (form != Form::Refused) {
        server = std::make_unique<nettest::LoopbackServer>(
            [form](httplib::Server& s, nettest::LoopbackServer& self) { failingRoutes(s, self, form); });
        url = server->url("/Services/Vorlap.svc/Login/?");
    }
    // One shared list records both functions, which checks their order as well as that each ran
    // once.
    std::vector<std::string> events;
    XMLPtr error;
    HTTP::request(
        url, {{"username", "ann"}},
        [&](XMLPtr r) {
            events.push_back("callback");
            error = r;
        },
        [&] { events.push_back("onFailure"); }, true);
    ASSERT_TRUE(pumpUntilIdle());
    Runtime::get().advance(0.2);
    EXPECT_EQ(events, (std::vector<std::string>{"callback", "onFailure"}));
    ASSERT_TRUE(error);
    // The error node has the same name for every form, including bad statuses and unparsable
    // bodies, so a callback can recognise a failure by that name.
    EXPECT_EQ(error->name(), "ioError");
    EXPECT_FALSE(error->attribute("text").value_or("").empty());
    if (server) server->openGate();
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Forms, FailureFormsTest,
                         ::testing::Values(FormCase{"ConnectionRefused", Form::Refused}, FormCase{"Stall", Form::Stall},
                                           FormCase{"Status500Empty", Form::Status500Empty},
                                           FormCase{"Status404WithBody", Form::Status404WithBody},
                                           FormCase{"Garbled", Form::Garbled}, FormCase{"HtmlErrorPage", Form::HtmlPage},
                                           FormCase{"NestingPastTheBound", Form::TooDeep},
                                           FormCase{"RepeatedAttribute", Form::RepeatedAttribute},
                                           FormCase{"Nul", Form::Nul}, FormCase{"Oversize", Form::Oversize}),
                         [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });
