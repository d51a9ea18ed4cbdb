// Reading the reply envelope: the attribute rule, reply-level errors and the first error row.
#include "architecture/XMLHelper.h"
#include "architecture/game/XMLClass.h"
#include "service/ServiceTestSupport.h"
#include <gtest/gtest.h>

using namespace servicetest;
using architecture::XMLHelper;
using architecture::game::XMLClass;

namespace {

// An expected value of nullopt means nothing could be read, while "" means a row was found that
// lacks the attribute. The two must stay distinct.
struct AttributeCase {
    const char* what;
    const char* element; // "" for no element
    const char* name;
    size_t index;
    std::optional<std::string> expected;
};

// A non-empty value on the root wins whatever the index. Otherwise the child at that index is
// read, whatever its name: index 3 with one row gives nullopt, but a row that has only "id" gives
// "" for "ID". An element without children has just its own attributes, and an empty one counts as
// missing.
TEST(EnvelopeTest, AttributeRule) {
    const std::vector<AttributeCase> cases = {
        {"no element", "", "ID", 0, std::nullopt},
        {"a root without attributes reads the first row", "<R><row ID=\"5\"/><row ID=\"6\"/></R>", "ID", 0, "5"},
        {"index 1 reads the second row", "<R><row ID=\"5\"/><row ID=\"6\"/></R>", "ID", 1, "6"},
        {"the root's own value wins", "<R ID=\"9\"><row ID=\"5\"/></R>", "ID", 0, "9"},
        {"the root's own value wins at any index", "<R ID=\"9\"><row ID=\"5\"/><row ID=\"6\"/></R>", "ID", 1, "9"},
        {"an empty own value falls through to the row", "<R ID=\"\"><row ID=\"5\"/></R>", "ID", 0, "5"},
        {"a single row without the attribute", "<row Other=\"1\"/>", "ID", 0, std::nullopt},
        {"a single row with an empty attribute", "<row ID=\"\"/>", "ID", 0, std::nullopt},
        {"a single row's own attribute", "<row ID=\"4\"/>", "ID", 0, "4"},
        {"the indexed row lacks it", "<R><row ID=\"5\"/><row Other=\"x\"/></R>", "ID", 1, ""},
        {"no row at that index", "<R><row ID=\"5\"/></R>", "ID", 3, std::nullopt},
        {"children of any name count", "<R><QuestionStats Correct_Answer=\"40\"/></R>", "Correct_Answer", 0, "40"},
        {"names are case-sensitive", "<R><row id=\"5\"/></R>", "ID", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty text stands for a null element, which must be accepted and give nullopt.
        XMLPtr e = *c.element ? xml(c.element) : nullptr;
        EXPECT_EQ(XMLClass::getAttribute(e, c.name, c.index), c.expected);
        // The static call and the object built on the same element must agree.
        XMLClass object(e);
        EXPECT_EQ(object.att(c.name, c.index), c.expected);
    }
}

// Holds separate expectations because the two readers pick different rows as the source of the
// error.
struct ErrorCase {
    const char* what;
    const char* element;
    bool isError;
    std::string replyError;                 // XMLClass::getError
    std::optional<std::string> firstError;  // XMLHelper::getError
};

// XMLClass looks only at the first child named row, whereas XMLHelper takes the first non-empty
// Error among children of any name. With QuestionStats "x" before row "y", the former reports "y"
// and the latter "x". An Error on the root itself counts for neither.
TEST(EnvelopeTest, ErrorsOfAReply) {
    const std::vector<ErrorCase> cases = {
        {"no error", "<R><row ID=\"1\"/></R>", false, "", std::nullopt},
        {"an error row", "<R><row Error=\"Nope.\"/></R>", true, "Nope.", "Nope."},
        {"an empty Error on the root and a row's error", "<R Error=\"\"><row Error=\"Row text\"/></R>", true,
         "Row text", "Row text"},
        {"the root's own Error is not a row's", "<R Error=\"Root\"><row ID=\"1\"/></R>", false, "", std::nullopt},
        {"only the second child has one", "<R><row ID=\"1\"/><row Error=\"Second\"/></R>", false, "", "Second"},
        {"empty errors do not count", "<R><row Error=\"\"/><row Error=\"\"/></R>", false, "", std::nullopt},
        {"the first row named row is taken", "<R><QuestionStats Error=\"x\"/><row Error=\"y\"/></R>", true, "y", "x"},
        {"a single row has no rows", "<row Error=\"Alone\"/>", false, "", std::nullopt},
        {"an empty reply", "<R/>", false, "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = xml(c.element);
        // A null element would give the same answers as a reply without errors, so a text that
        // failed to parse has to stop the test here.
        ASSERT_TRUE(e);
        EXPECT_EQ(XMLClass::isError(e), c.isError);
        EXPECT_EQ(XMLClass::getError(e), c.replyError);
        EXPECT_EQ(XMLHelper::getError(e), c.firstError);
    }
    // A missing reply is not an error: the text is empty for one reader and nullopt for the other.
    EXPECT_FALSE(XMLClass::isError(nullptr));
    EXPECT_EQ(XMLClass::getError(nullptr), "");
    EXPECT_EQ(XMLHelper::getError(nullptr), std::nullopt);
}

TEST(EnvelopeTest, AModelObjectKeepsItsElementAndIsAnEventSource) {
    auto reply = xml("<R><row ID=\"3\"/></R>");
    auto object = std::make_shared<XMLClass>(reply);
    // The object must hold the very element it was given.
    EXPECT_EQ(object->xml, reply);
    int heard = 0;
    object->addEventListener("photoLoaded", [&](platform::display::Event&) { ++heard; });
    object->dispatchEventWith("photoLoaded");
    // Dispatch is synchronous, so the listener has already run once by now.
    EXPECT_EQ(heard, 1);
}

} // namespace
