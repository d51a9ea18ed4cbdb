// The one check of whether a reply carries an error, by scope, and the rules each reader of
// replies gets from it: a row on its own (`xmlHasError` of `Helper`), a model reply's first row
// (`isError`/`getError` of `XMLClass`), the first error among the rows (`getError` of
// `XMLHelper`), a refusal on the reply element or its rows (the service client's wrappers) and
// an invitation's reply, where a missing reply is a refusal too (`User`).
#include "architecture/XMLHelper.h"
#include "architecture/game/User.h"
#include "architecture/game/XMLClass.h"
#include "service/ServiceTestSupport.h"
#include "tools/Helper.h"
#include <gtest/gtest.h>

using namespace servicetest;
using architecture::ErrorScope;
using architecture::XMLHelper;

namespace {

using Text = std::optional<std::string>;

struct Case {
    const char* what;
    const char* reply; // parsed; a text that does not parse, or none, gives no reply
    Text own, firstRow, anyRow, ownOrAnyRow;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"no reply", "", {}, {}, {}, {}},
        {"a garbled reply", "<R><row Error=\"x\"", {}, {}, {}, {}},
        {"an empty reply", "<R/>", {}, {}, {}, {}},
        {"no error anywhere", "<R><row ID=\"1\"/></R>", {}, {}, {}, {}},
        {"an error row", "<R><row Error=\"Nope.\"/></R>", {}, "Nope.", "Nope.", "Nope."},
        {"the reply element's own error", "<R Error=\"Root\"><row ID=\"1\"/></R>", "Root", {}, {}, "Root"},
        {"own and a row's: the own one first", "<R Error=\"Root\"><row Error=\"Row\"/></R>", "Root", "Row", "Row",
         "Root"},
        {"an empty own error and a row's", "<R Error=\"\"><row Error=\"Row text\"/></R>", {}, "Row text", "Row text",
         "Row text"},
        {"only the second row has one", "<R><row ID=\"1\"/><row Error=\"Second\"/></R>", {}, {}, "Second", "Second"},
        {"empty errors do not count", "<R><row Error=\"\"/><row Error=\"\"/></R>", {}, {}, {}, {}},
        {"a child of another name comes first among the rows",
         "<R><QuestionStats Error=\"x\"/><row Error=\"y\"/></R>", {}, "y", "x", "x"},
        {"a single row tested on its own", "<row Error=\"Name taken.\"/>", "Name taken.", {}, {}, "Name taken."},
        {"a single row without an error", "<row Name=\"x\"/>", {}, {}, {}, {}},
        {"a grandchild's error does not count", "<R><row><row Error=\"deep\"/></row></R>", {}, {}, {}, {}},
    };
    return all;
}

XMLPtr parsed(const char* text) { return *text ? platform::xml::XMLNode::parse(text) : nullptr; }

TEST(ReplyErrorTest, EachScopeFindsTheTextItsReadersExpect) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.what);
        auto reply = parsed(c.reply);
        EXPECT_EQ(XMLHelper::error(reply, ErrorScope::Own), c.own);
        EXPECT_EQ(XMLHelper::error(reply, ErrorScope::FirstRow), c.firstRow);
        EXPECT_EQ(XMLHelper::error(reply, ErrorScope::AnyRow), c.anyRow);
        EXPECT_EQ(XMLHelper::error(reply, ErrorScope::OwnOrAnyRow), c.ownOrAnyRow);
        for (auto scope : {ErrorScope::Own, ErrorScope::FirstRow, ErrorScope::AnyRow, ErrorScope::OwnOrAnyRow})
            EXPECT_EQ(XMLHelper::hasError(reply, scope), XMLHelper::error(reply, scope).has_value());
    }
}

TEST(ReplyErrorTest, EveryReaderGetsItsRuleFromTheOneCheck) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.what);
        auto reply = parsed(c.reply);
        EXPECT_EQ(tools::Helper::xmlHasError(reply), c.own.has_value());
        EXPECT_EQ(architecture::game::XMLClass::isError(reply), c.firstRow.has_value());
        EXPECT_EQ(architecture::game::XMLClass::getError(reply), c.firstRow.value_or(""));
        EXPECT_EQ(XMLHelper::getError(reply), c.anyRow);
        // An invitation's reply: refused by any error on the element or its rows, and by none.
        EXPECT_EQ(architecture::game::User::replyHasError(reply), !reply || c.ownOrAnyRow.has_value());
    }
}

} // namespace
