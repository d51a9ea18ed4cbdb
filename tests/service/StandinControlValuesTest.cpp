// The stand-in's /__control endpoint refuses an action with a missing or bad value: HTTP 400 and
// an XML error row that names what is wrong, and no rule is set.
#include "service/ServiceTestSupport.h"
#include <gtest/gtest.h>
#include <httplib.h>
#include <pugixml.hpp>

using namespace servicetest;

namespace {

struct ControlCase {
    const char* query;
    int status;
    const char* said; // in the reply's body
};

} // namespace

TEST(StandinControlValuesTest, MissingOrBadValuesAreRefusedWithTheirReason) {
    Standin standin;
    ASSERT_TRUE(standin.started);
    // A row such as ms=1e3 is right but for one value, so the reason in the reply has to be about
    // that one. An empty value counts as a missing one: "action=" gets the same answer as no
    // query. 99999999999 is beyond a 32-bit integer as well as the limit of 600000, and must be
    // refused, not wrapped or cut short.
    const std::vector<ControlCase> cases = {
        {"", 400, "Error=\"The control needs an action.\""},
        {"action=", 400, "Error=\"The control needs an action.\""},
        {"action=hold", 400, "Error=\"The hold control needs op=NAME.\""},
        {"action=drop&op=", 400, "Error=\"The drop control needs op=NAME.\""},
        {"action=delay&op=GetStoreItems", 400, "Error=\"ms must be a whole number of 0 to 600000.\""},
        {"action=delay&op=GetStoreItems&ms=abc", 400, "Error=\"ms must be a whole number"},
        {"action=delay&op=GetStoreItems&ms=-5", 400, "Error=\"ms must be a whole number"},
        {"action=delay&op=GetStoreItems&ms=1e3", 400, "Error=\"ms must be a whole number"},
        {"action=delay&op=GetStoreItems&ms=99999999999", 400, "Error=\"ms must be a whole number"},
        {"action=hold&op=GetStoreItems&count=two", 400, "Error=\"count must be a whole number of 1 or more.\""},
        {"action=hold&op=GetStoreItems&count=0", 400, "Error=\"count must be a whole number of 1 or more.\""},
        {"action=release&count=", 400, "Error=\"count must be a whole number of 1 or more.\""},
        {"action=invite", 400, "Error=\"userid must be a player's id.\""},
        {"action=invite&userid=x2", 400, "Error=\"userid must be a player's id.\""},
        {"action=invite&userid=2&category=science", 400, "Error=\"category must be a whole number.\""},
        {"action=invite&userid=999999", 400, "Error=\"No such player.\""},
        {"action=befriend&from=2", 400, "Error=\"to must be a player's id.\""},
        {"action=befriend&to=2", 400, "Error=\"from must be a player's id.\""},
        {"action=befriend&from=2&to=999999", 400, "Error=\"No such player.\""},
        {"action=notify&userid=2", 400, "Error=\"The notify control needs message=TEXT.\""},
        {"action=notify&message=hello", 400, "Error=\"userid must be a player's id.\""},
        {"action=invite&userid=2&count=abc", 200, "InviteID=\""}, // count is no value of an invitation
        // Well-formed values still work.
        {"action=delay&op=GetStoreItems&ms=0&count=1", 200, "Result=\"ok\""},
        {"action=notify&userid=2&message=hello", 200, "Result=\"ok\""},
        {"action=release", 200, "Result=\"ok\""},
        {"action=clear", 200, "Result=\"ok\""},
    };
    httplib::Client client("127.0.0.1", standin.server.port());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        auto r = client.Get((std::string("/__control?") + c.query).c_str());
        // Stops when there was no response at all, since `r` is dereferenced below.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status);
        EXPECT_NE(r->body.find(c.said), std::string::npos) << r->body;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test that allows a charset after the type.
        EXPECT_EQ(r->get_header_value("Content-Type").rfind("application/xml", 0), 0u);
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(r->body.c_str()));
    }
    // None of the refused ones left a rule behind: a reply comes at once.
    auto r = client.Get("/Services/Vorlap.svc/GetStoreItems/");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(standin.server.heldCount(), 0u);
}
