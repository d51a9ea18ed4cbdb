// A service reply as the transport reads it, then the envelope's reading rules over it.
#include "FuzzInput.h"
#include "architecture/XMLHelper.h"
#include "architecture/game/XMLClass.h"
#include "dravik/network/HTTP.h"
#include "platform/xml/XMLNode.h"

using architecture::game::XMLClass;
using platform::xml::XMLNode;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    auto reply = dravik::network::HTTP::parseReply(body);
    if (!reply) return 0;

    // Index 7 lies past the last child of a short reply, so the case with no child is reached as
    // well. A null value is accepted only when the attribute is missing or empty and no child
    // stands at that index.
    for (const char* name : {"ID", "Error", "QuestionSetID", "Password", "Message"}) {
        for (size_t index : {0u, 1u, 7u}) {
            auto value = XMLClass::getAttribute(reply, name, index);
            if (!value) FUZZ_CHECK(reply->attribute(name).value_or("").empty() && !reply->childAt(index));
        }
    }
    // The flag and the text must agree: an error is reported exactly when getError gives some
    // text.
    const bool error = XMLClass::isError(reply);
    FUZZ_CHECK(error == !XMLClass::getError(reply).empty());
    // Having no error is told by an empty optional, never by an optional that holds an empty
    // string.
    auto first = architecture::XMLHelper::getError(reply);
    if (first) FUZZ_CHECK(!first->empty());

    const auto rows = reply->children();
    FUZZ_CHECK(rows.size() == reply->childCount());
    for (const auto& row : rows) (void)row->attributes();
    (void)reply->text();

    // What is printed reads back as the same tree, and hidden secrets stay hidden.
    const std::string printed = reply->toXMLString();
    // The second printing is compared with the first, not with the input, whose spacing or quoting
    // may differ from what the printer writes.
    if (!printed.empty()) {
        auto again = XMLNode::parse(printed);
        FUZZ_CHECK(again);
        FUZZ_CHECK(again->childCount() == reply->childCount());
        FUZZ_CHECK(again->toXMLString() == printed);
    }
    // Only the root's attributes are checked here; a secret passes when it is absent or blank.
    const std::string shown = reply->toXMLString(dravik::network::HTTP::secretAttributes());
    if (!shown.empty()) {
        auto hidden = XMLNode::parse(shown);
        FUZZ_CHECK(hidden);
        for (const auto& name : dravik::network::HTTP::secretAttributes())
            FUZZ_CHECK(hidden->attribute(name).value_or("").empty());
    }
    return 0;
}
