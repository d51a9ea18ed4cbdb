#pragma once
#include "platform/xml/XMLNode.h"
#include <memory>
#include <optional>
#include <string>

namespace architecture {

// Reading the service's reply envelope.
class XMLHelper {
public:
    // The first non-empty `Error` among the reply's children, whatever their names, in document
    // order; nothing when none has one (or there is no reply).
    static std::optional<std::string> getError(const std::shared_ptr<platform::xml::XMLNode>& xml);
};

} // namespace architecture
