#pragma once
#include "platform/xml/XMLNode.h"
#include <memory>
#include <optional>
#include <string>

namespace architecture {

// Which `Error` attributes of a reply count; only non-empty ones ever do.
enum class ErrorScope {
    Own,         // the element's own: a row tested on its own
    FirstRow,    // the first child named `row` only: a model reply's error
    AnyRow,      // the first among the element's children, whatever their names, in document order
    OwnOrAnyRow, // the element's own, else the first among its children: a refusal
};

// Reading the service's reply envelope.
class XMLHelper {
public:
    // The text of the first non-empty `Error` within `scope`; nothing when there is none (or no
    // reply). The one check every reader of replies goes through.
    static std::optional<std::string> error(const std::shared_ptr<platform::xml::XMLNode>& xml, ErrorScope scope);
    static bool hasError(const std::shared_ptr<platform::xml::XMLNode>& xml, ErrorScope scope) {
        return error(xml, scope).has_value();
    }

    // The first non-empty `Error` among the reply's children, whatever their names, in document
    // order; nothing when none has one (or there is no reply).
    static std::optional<std::string> getError(const std::shared_ptr<platform::xml::XMLNode>& xml) {
        return error(xml, ErrorScope::AnyRow);
    }
};

} // namespace architecture
